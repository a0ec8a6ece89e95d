// The IO Label page of the global settings: the labels of all 176 input and
// output ports (Dante, AES/EBU and analog, six string items of 17 bytes per
// port). Its bound text editors show, edit, store and refresh the labels by
// themselves; the page only builds them and keeps every label within 17
// printable ASCII characters, the item's full capacity without a terminating
// zero.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class EditorWindow;
class IMemAPI;
class TextEditController;
class Ui_IOLabelSettingsTab;

class IOLabelSettingsTab : public QWidget {
    Q_OBJECT

public:
    IOLabelSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~IOLabelSettingsTab() override;

    // The 176 label editors in form order: Dante In 1-64, AES/EBU In 1-16,
    // Analog In 1-8, Dante Out 1-64, AES/EBU Out 1-16, Analog Out 1-8.
    QList<TextEditController*> editors() const;

private:
    std::unique_ptr<Ui_IOLabelSettingsTab> m_pUi;
};

// The System page of the scene settings: the automatic mute of the eight
// studio speaker outputs per channel (item 67), the metering point of the
// monitor matrix outputs (item 51), the talkback IIR filter link (item 59),
// and the label and lock of every Dante, AES/EBU and analog output port
// (items 170/169, 167/166, 164/163). The form's controllers show and edit
// those items themselves; the labels are only shown here.
//
// The page adds two rules: a studio speaker column whose output format
// (item 11) is 0 is disabled and its check boxes hidden, and the channel rows
// 5 to 8 and the Dante outputs 17 to 64 follow the sample rate (item 177).
// The constructor applies the first rule at once; the containers of the
// second stay as the form builds them (shown) until item 177 first changes.
//
// Threads: updateValue may be called on a device worker thread; there it only
// emits _updateValue, queued to the same slot on the GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "RDQ4/IMemAPI.h"

class EditorWindow;
class Ui_SystemSettingsTab;

class SystemSettingsTab : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    SystemSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI);
    ~SystemSettingsTab() override;

    // Enables or disables studio speaker column `sls` (0 to 7) from item 11.
    void updateSlsColumn(int sls);

signals:
    void _updateValue(int address, int addressX, int addressY);

public slots:
    void updateValue(int address, int addressX, int addressY) override;

private:
    int read(int item, int x) const;

    std::unique_ptr<Ui_SystemSettingsTab> m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    // By studio speaker output j: the column header, and the cell bases and
    // buttons of channel rows 1 to 8 ([j][row]).
    QList<QWidget*> m_slsLabelList;
    QList<QList<QWidget*>> m_slsBaseList;
    QList<QList<QWidget*>> m_slsButtonList;
};

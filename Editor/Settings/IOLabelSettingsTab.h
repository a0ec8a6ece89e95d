// Placeholder of IOLabelSettingsTab, the IO Label page of the global settings: a blank page of the
// page's size, built, placed and shown by its container; its port labels land with the page's own
// work.
#pragma once

#include <QWidget>

class EditorWindow;
class IMemAPI;

class IOLabelSettingsTab : public QWidget {
    Q_OBJECT

public:
    IOLabelSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

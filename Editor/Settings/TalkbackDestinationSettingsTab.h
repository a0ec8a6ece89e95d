// Placeholder of TalkbackDestinationSettingsTab, the Talkback Destination page of the scene settings:
// a blank page of the page's size, built, placed and shown by its container; its controls land with
// the page's own work.
#pragma once

#include <QWidget>

class EditorWindow;
class IMemAPI;

class TalkbackDestinationSettingsTab : public QWidget {
    Q_OBJECT

public:
    TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

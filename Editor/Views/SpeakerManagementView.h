// Placeholder of view SpeakerManagementView: constructed and shown by the main window; its
// controls and behaviour land with the view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class SpeakerManagementView : public EditorView {
    Q_OBJECT

public:
    SpeakerManagementView(EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

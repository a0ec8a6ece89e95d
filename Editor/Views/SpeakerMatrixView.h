// Placeholder of view SpeakerMatrixView: constructed and shown by the main window; its
// controls and behaviour land with the view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class SpeakerMatrixView : public EditorView {
    Q_OBJECT

public:
    SpeakerMatrixView(EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Placeholder of view PatchView: constructed and shown by the main window; its
// controls and behaviour land with the view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class PatchView : public EditorView {
    Q_OBJECT

public:
    PatchView(EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

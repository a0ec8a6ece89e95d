// Placeholder of view MonitorMatrixView: constructed and shown by the main window; its
// controls and behaviour land with the view's own work.
#pragma once

#include "EditorView.h"

class EditorWindow;

class MonitorMatrixView : public EditorView {
    Q_OBJECT

public:
    MonitorMatrixView(EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;
};

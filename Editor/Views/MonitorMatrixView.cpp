#include "Views/MonitorMatrixView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

MonitorMatrixView::MonitorMatrixView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void MonitorMatrixView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Monitor matrix"));
}

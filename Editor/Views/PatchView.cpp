#include "Views/PatchView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

PatchView::PatchView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void PatchView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Patch"));
}

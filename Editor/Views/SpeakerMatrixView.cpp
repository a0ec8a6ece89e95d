#include "Views/SpeakerMatrixView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

SpeakerMatrixView::SpeakerMatrixView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void SpeakerMatrixView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Speaker matrix"));
}

#include "Views/SpeakerManagementView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

SpeakerManagementView::SpeakerManagementView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void SpeakerManagementView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Speaker management"));
}

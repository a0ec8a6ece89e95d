#include "Views/SubView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

SubView::SubView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void SubView::moveSnapShotButtons() {}

void SubView::setTalkbackButtonBehavior(int behavior)
{
    m_talkbackButtonBehavior = behavior;
}

void SubView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Sub"));
}

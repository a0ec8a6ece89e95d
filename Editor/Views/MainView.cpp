#include "Views/MainView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

MainView::MainView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void MainView::setTalkbackButtonBehavior(int behavior)
{
    m_talkbackButtonBehavior = behavior;
}

void MainView::setShowVoiceOver(int channel, bool show)
{
    if (channel >= 0 && channel < 8)
        m_showVoiceOver[channel] = show;
}

bool MainView::showVoiceOver(int channel) const
{
    return channel >= 0 && channel < 8 && m_showVoiceOver[channel];
}

void MainView::updateCoughStatus() {}

void MainView::setLockSPLLevel(bool lock)
{
    m_lockSPLLevel = lock;
}

void MainView::selectStrip(int channel)
{
    m_selectedStrip = channel;
}

void MainView::initMonitorControl() {}

void MainView::channelCopy()
{
    ++m_channelCopyCount;
}

void MainView::channelPaste()
{
    ++m_channelPasteCount;
}

void MainView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Main"));
}

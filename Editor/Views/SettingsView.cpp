#include "Views/SettingsView.h"

#include "EditorWindow.h"
#include "Placeholders/PlaceholderPaint.h"

SettingsView::SettingsView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    resize(1360, 726);
}

void SettingsView::refreshSceneList()
{
    ++m_refreshSceneListCount;
}

void SettingsView::updateSceneList() {}
void SettingsView::setKnobOperationType(int) {}
void SettingsView::setRecallConfirmation(bool) {}
void SettingsView::setStoreConfirmation(bool) {}
void SettingsView::setTalkbackButtonBehavior(int) {}
void SettingsView::setShowVoiceOver(int, bool) {}
void SettingsView::setLockSPLLevel(bool) {}

void SettingsView::paintEvent(QPaintEvent*)
{
    Placeholder::paintPanel(this, tr("Settings"));
}

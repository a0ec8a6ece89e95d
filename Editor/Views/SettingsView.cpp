/*
 * Switches among the Scene, Global and Editor settings pages. The constructor builds all three at
 * the same spot below the tab strip. updateTab shows the selection bar and page that match the tab
 * group's value. The other methods each pass one call through, unchanged, to the Scene or Editor
 * page.
 */
#include "Views/SettingsView.h"

#include "EditorWindow.h"
#include "Settings/EditorSettingsTab.h"
#include "Settings/GlobalSettingsTab.h"
#include "Settings/SceneSettingsTab.h"
#include "ui_SettingsView.h"

SettingsView::SettingsView(EditorWindow* window, IMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_SettingsView)
{
    m_pUi->setupUi(this);
    // The pages fill the view below the tab strip.
    m_pSceneSettingsTab = new SceneSettingsTab(this, window, memAPI);
    m_pSceneSettingsTab->move(0, 34);
    m_pGlobalSettingsTab = new GlobalSettingsTab(this, window, memAPI);
    m_pGlobalSettingsTab->move(0, 34);
    m_pEditorSettingsTab = new EditorSettingsTab(this, window, memAPI);
    m_pEditorSettingsTab->move(0, 34);
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &SettingsView::updateTab);
}

// m_pUi is a unique_ptr, so the defaulted destructor frees the form; it is defined here, where
// Ui_SettingsView is a complete type.
SettingsView::~SettingsView() = default;

void SettingsView::updateTab()
{
    const int tab = m_pUi->m_pTabButtonGroup->value();
    // m_currentTab starts at -1, so the constructor's call applies a first value of 0..2; a
    // repeated value does nothing.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    QWidget* const bars[] = {m_pUi->m_pSceneSelect, m_pUi->m_pGlobalSelect, m_pUi->m_pEditorSelect};
    // A value outside 0..2 hides every bar and every page.
    for (int i = 0; i < 3; ++i)
        bars[i]->setVisible(i == tab);
    QWidget* const pages[] = {m_pSceneSettingsTab, m_pGlobalSettingsTab, m_pEditorSettingsTab};
    for (int i = 0; i < 3; ++i)
        pages[i]->setVisible(i == tab);
}

void SettingsView::refreshSceneList()
{
    m_pSceneSettingsTab->refreshSceneList();
}

void SettingsView::updateSceneList()
{
    m_pSceneSettingsTab->updateSceneList();
}

void SettingsView::setKnobOperationType(int type)
{
    m_pEditorSettingsTab->setKnobOperationType(type);
}

void SettingsView::setLockSPLLevel(bool lock)
{
    m_pEditorSettingsTab->setLockSPLLevel(lock);
}

void SettingsView::setRecallConfirmation(bool on)
{
    m_pEditorSettingsTab->setRecallConfirmation(on);
}

void SettingsView::setShowVoiceOver(int channel, bool show)
{
    m_pEditorSettingsTab->setShowVoiceOver(channel, show);
}

void SettingsView::setStoreConfirmation(bool on)
{
    m_pEditorSettingsTab->setStoreConfirmation(on);
}

void SettingsView::setTalkbackButtonBehavior(int behavior)
{
    m_pEditorSettingsTab->setTalkbackButtonBehavior(behavior);
}

/*
 * Builds the Scene settings page: once the form is set up, each of the six pages is created as a
 * child placed under the tab row, and the tab group's value then decides which selection bar and
 * page are visible. updateTab runs once before the tab group is connected; because m_currentTab
 * starts at -1, that first call always applies. The two scene-list calls go only to the MISC page.
 */
#include "Settings/SceneSettingsTab.h"

#include "Settings/MISCSettingsTab.h"
#include "Settings/MonitorMatrixSettingsTab.h"
#include "Settings/SpeakerMatrixSettingsTab.h"
#include "Settings/SystemSettingsTab.h"
#include "Settings/TalkbackDestinationSettingsTab.h"
#include "Settings/UserAssignableSettingsTab.h"
#include "ui_SceneSettingsTab.h"

namespace {

// Directly below the tab row.
const QPoint kPageOrigin(0, 29);

// Creates the page with the container as its Qt parent, which then owns it, and moves it to the
// origin below the tabs.
template <class Page>
Page* placePage(QWidget* container, EditorWindow* window, IMemAPI* memAPI)
{
    auto* page = new Page(container, window, memAPI);
    page->move(kPageOrigin);
    return page;
}

} // namespace

SceneSettingsTab::SceneSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_SceneSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    m_pMISCSettingsTab = placePage<MISCSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    m_pSystemSettingsTab = placePage<SystemSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    m_pMonitorMatrixSettingsTab = placePage<MonitorMatrixSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    m_pSpeakerMatrixSettingsTab = placePage<SpeakerMatrixSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    m_pTalkbackDestinationSettingsTab = placePage<TalkbackDestinationSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    m_pUserAssignableSettingsTab = placePage<UserAssignableSettingsTab>(this, m_pEditorWindow, m_pMemAPI);
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &SceneSettingsTab::updateTab);
}

SceneSettingsTab::~SceneSettingsTab() = default;

void SceneSettingsTab::updateTab()
{
    const int tab = m_pUi->m_pTabButtonGroup->value();
    // Skips repeated signals for the same tab, so pages are not hidden and shown again for
    // nothing.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    QWidget* const bars[] = {
        m_pUi->m_pMISCSelect,          m_pUi->m_pSystemSelect,
        m_pUi->m_pMonitorMatrixSelect, m_pUi->m_pSpeakerMatrixSelect,
        m_pUi->m_pTalkbackDestinationSelect, m_pUi->m_pUserAssignableSelect,
    };
    // The bar and page arrays follow the tab group's value order, so index i is visible only when
    // it equals tab; a value outside 0 to 5 hides all six.
    for (int i = 0; i < 6; ++i)
        bars[i]->setVisible(i == tab);
    QWidget* const pages[] = {
        m_pMISCSettingsTab,          m_pSystemSettingsTab,
        m_pMonitorMatrixSettingsTab, m_pSpeakerMatrixSettingsTab,
        m_pTalkbackDestinationSettingsTab, m_pUserAssignableSettingsTab,
    };
    for (int i = 0; i < 6; ++i)
        pages[i]->setVisible(i == tab);
}

void SceneSettingsTab::refreshSceneList()
{
    m_pMISCSettingsTab->refreshSceneList();
}

void SceneSettingsTab::updateSceneList()
{
    m_pMISCSettingsTab->updateSceneList();
}

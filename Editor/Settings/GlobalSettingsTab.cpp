/*
 * Creates the General, IO Label and GPI pages as children stacked at the same position and shows
 * one at a time. updateTab runs once at construction and again on each value update of the tab
 * button group.
 */
#include "Settings/GlobalSettingsTab.h"

#include "Settings/GPISettingsTab.h"
#include "Settings/GeneralSettingsTab.h"
#include "Settings/IOLabelSettingsTab.h"
#include "ui_GlobalSettingsTab.h"

GlobalSettingsTab::GlobalSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GlobalSettingsTab)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    // The pages start directly below the tab row.
    m_pGeneralSettingsTab = new GeneralSettingsTab(this, m_pEditorWindow, m_pMemAPI);
    m_pGeneralSettingsTab->move(0, 29);
    m_pIOLabelSettingsTab = new IOLabelSettingsTab(this, m_pEditorWindow, m_pMemAPI);
    m_pIOLabelSettingsTab->move(0, 29);
    m_pGPISettingsTab = new GPISettingsTab(this, m_pEditorWindow, m_pMemAPI);
    m_pGPISettingsTab->move(0, 29);
    updateTab();
    connect(m_pUi->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &GlobalSettingsTab::updateTab);
}

GlobalSettingsTab::~GlobalSettingsTab() = default;

void GlobalSettingsTab::updateTab()
{
    const int tab = m_pUi->m_pTabButtonGroup->value();
    // m_currentTab starts at -1, so the first call with a valid tab always applies; later repeats
    // of the same value change nothing.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    QWidget* const bars[] = {m_pUi->m_pGeneralSelect, m_pUi->m_pIOLabelSelect, m_pUi->m_pGPISelect};
    // Bars and pages share the index order: tab 2 shows the GPI bar and page and hides the other
    // two of each.
    for (int i = 0; i < 3; ++i)
        bars[i]->setVisible(i == tab);
    QWidget* const pages[] = {m_pGeneralSettingsTab, m_pIOLabelSettingsTab, m_pGPISettingsTab};
    for (int i = 0; i < 3; ++i)
        pages[i]->setVisible(i == tab);
}

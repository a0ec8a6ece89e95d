/*
 * Hosts the centre panel's two tabs, selected channel and monitor control, as children at the same
 * place, and shows the one chosen by the tab button group. It observes SMD_DevFsInfo and refreshes
 * the selected-channel tab's insert captions when it changes. It forwards the channel, meter,
 * voice-over, cough and monitor calls to the tab that handles them.
 */
#include "Views/CenterSection.h"

#include <QThread>

#include "Controls/ButtonGroupController.h"
#include "ParameterMemory/SmdItems.h"
#include "Views/MonitorControlTab.h"
#include "Views/SelectedChannelTab.h"
#include "ui_CenterSection.h"

CenterSection::CenterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CenterSection>())
    , m_window(window)
    , m_memAPI(memAPI)
{
    // The hop first, so a worker's change during the registration has a slot.
    connect(this, &CenterSection::_updateValue, this, &CenterSection::updateValue, Qt::QueuedConnection);

    m_ui->setupUi(this);
    // Both tabs sit at the same point below the tab buttons; updateTab shows only the one matching
    // the group's value.
    m_selectedChannelTab = new SelectedChannelTab(this, window, memAPI);
    m_selectedChannelTab->move(0, 25);
    m_monitorControlTab = new MonitorControlTab(this, window, memAPI);
    m_monitorControlTab->move(0, 25);

    // Sets the visibility from the group's value before its changes are followed.
    updateTab();
    connect(m_ui->m_pTabButtonGroup, &ButtonGroupController::valueUpdated, this, &CenterSection::updateTab);
    if (m_memAPI != nullptr)
        m_memAPI->addObserver(this, SMD_DevFsInfo, 0, 0);
}

CenterSection::~CenterSection()
{
    // Removes the one registration made in the constructor, with the same item, x and y.
    if (m_memAPI != nullptr)
        m_memAPI->removeObserver(this, SMD_DevFsInfo, 0, 0);
}

void CenterSection::updateTab()
{
    const int tab = m_ui->m_pTabButtonGroup->value();
    // A repeated signal for the tab already current changes nothing.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    // Each tab's shadow is visible while that tab is not the current one.
    m_ui->m_pSelectedChannelShadow->setVisible(tab != SelectedChannel);
    m_ui->m_pMonitorControlShadow->setVisible(tab != MonitorControl);
    m_selectedChannelTab->setVisible(tab == SelectedChannel);
    m_monitorControlTab->setVisible(tab == MonitorControl);
}

void CenterSection::updateValue(int address, int addressX, int addressY)
{
    // A worker thread's call is re-emitted and comes back to this method on the GUI thread through
    // the queued connection made in the constructor.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    // SMD_DevFsInfo is the only item observed here; a change of it rewrites both insert captions
    // of the selected-channel tab.
    if (address == SMD_DevFsInfo) {
        m_selectedChannelTab->updateInsertReturnCaption();
        m_selectedChannelTab->updateInsertSendCaption();
    }
}

// ---------------------------------------------------------------------------
// Forwarders

void CenterSection::setChannel(int channel)
{
    // The forwarders hold no state: channel, meter, voice-over and cough calls go to the
    // selected-channel tab, and the SPL lock and monitor initialisation go to the monitor control
    // tab.
    m_selectedChannelTab->setChannel(channel);
}

void CenterSection::setChannelMeter(int code)
{
    m_selectedChannelTab->setChannelMeter(code);
}

void CenterSection::setGRMeter(int code)
{
    m_selectedChannelTab->setGRMeter(code);
}

void CenterSection::setCompOutMeter(int code)
{
    m_selectedChannelTab->setCompOutMeter(code);
}

void CenterSection::setShowVoiceOver(int channel, bool show)
{
    m_selectedChannelTab->setShowVoiceOver(channel, show);
}

void CenterSection::updateCoughStatus()
{
    m_selectedChannelTab->updateCoughStatus();
}

void CenterSection::setLockSPLLevel(bool lock)
{
    m_monitorControlTab->setLockSPLLevel(lock);
}

void CenterSection::initMonitorControl()
{
    m_monitorControlTab->initMonitorControl();
}

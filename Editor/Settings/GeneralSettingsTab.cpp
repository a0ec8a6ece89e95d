/*
 * Keeps the General page's lock-status indicators in step with the stored word clock source and
 * the online state. The constructor shows the current state at once, registers for
 * SMD_DevWclkSource and reruns the refresh on each online change. Notifications that arrive on
 * another thread are re-queued to the GUI thread before any widget is touched.
 */
#include "Settings/GeneralSettingsTab.h"

#include <QThread>

#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "ui_GeneralSettingsTab.h"

GeneralSettingsTab::GeneralSettingsTab(QWidget* parent, EditorWindow* editorWindow, IMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_GeneralSettingsTab)
    , m_pEditorWindow(editorWindow)
    , m_pMemAPI(memAPI)
{
    m_pUi->setupUi(this);
    updateWordClockSource();
    if (m_pMemAPI != nullptr)
        m_pMemAPI->addObserver(this, SMD_DevWclkSource, 0, 0);
    // Queued, so the re-emit in updateValue crosses to the GUI thread and reenters there.
    connect(this, &GeneralSettingsTab::_updateValue, this, &GeneralSettingsTab::updateValue, Qt::QueuedConnection);
    if (m_pEditorWindow != nullptr)
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &GeneralSettingsTab::updateWordClockSource);
}

GeneralSettingsTab::~GeneralSettingsTab()
{
    // First, so no worker thread reaches the page while it is torn down.
    if (m_pMemAPI != nullptr)
        m_pMemAPI->removeObserver(this, SMD_DevWclkSource, 0, 0);
}

void GeneralSettingsTab::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY);
        return;
    }
    if (address == SMD_DevWclkSource)
        updateWordClockSource();
}

void GeneralSettingsTab::updateWordClockSource()
{
    QWidget* const status[] = {
        m_pUi->m_pWordClockSourceInternalLockStatus, m_pUi->m_pWordClockSourceAES1LockStatus,
        m_pUi->m_pWordClockSourceAES2LockStatus,     m_pUi->m_pWordClockSourceWordClockLockStatus,
        m_pUi->m_pWordClockSourceDanteLockStatus,
    };
    // Offline the processor's lock report is stale: every row shows its "---".
    const bool online = m_pEditorWindow != nullptr && m_pEditorWindow->isOnline();
    // Offline or without the interface the source is -1, which matches no row, so every status is
    // hidden.
    const int source = online && m_pMemAPI != nullptr ? m_pMemAPI->getValue(SMD_DevWclkSource, 0, 0) : -1;
    // The source value is the row index: source 2, for example, shows only the AES2 status and
    // hides the other four.
    for (int row = 0; row < 5; ++row)
        status[row]->setVisible(row == source);
}

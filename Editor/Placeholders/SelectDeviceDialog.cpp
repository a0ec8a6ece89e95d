/*
 * Only records what the main window asks of it (interface address, passcode retries, preselected
 * address), so tests can read it back.
 */
#include "Placeholders/SelectDeviceDialog.h"

#include "EditorWindow.h"

SelectDeviceDialog::SelectDeviceDialog(EditorWindow* window, IMemAPI* memAPI, SCPDeviceManager* deviceManager)
    : QDialog(window)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
    , m_pDeviceManager(deviceManager)
{
    setObjectName(QStringLiteral("SelectDeviceDialog"));
    setWindowTitle(tr("Select Device"));
    hide();
}

bool SelectDeviceDialog::selectInterfaceByAddress(const QString& address)
{
    // No interface list yet: keep the address so it is stored back unchanged.
    if (address.isEmpty())
        return false;
    m_interfaceAddress = address;
    return true;
}

bool SelectDeviceDialog::selectDeviceByAddress(const QString& address)
{
    m_preselectedAddress = address;
    // The address is kept for tests, but the result is a miss every time.
    return false;
}

bool SelectDeviceDialog::retryWithPasscode(const QString& passcode)
{
    // Counted and stored even though the retry cannot start.
    ++m_retryCount;
    m_retriedPasscode = passcode;
    return false;
}

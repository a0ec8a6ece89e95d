#include "SCPDevice/SCPDeviceManager.h"

#include <algorithm>
#include <cstring>

std::atomic<SCPDeviceManager*> SCPDeviceManager::s_instance{nullptr};

SCPDeviceManager::SCPDeviceManager()
{
    SCPDeviceManager* none = nullptr;
    if (!s_instance.compare_exchange_strong(none, this))
        return;
    os_SemaphoreAttributes s;
    std::memset(&s, 0, sizeof s);
    s.initialCount = 1;
    s.name = "SCPDeviceManagerDeviceList";
    if (os_createSemaphore(&m_listLock, &s) != OS_SUCCESS)
        OS_TRACE("SCPDeviceManager: no list lock");
}

SCPDeviceManager::~SCPDeviceManager()
{
    if (!isInstance())
        return;
    destroyDevices();
    if (m_listLock != OS_NO_ID)
        os_deleteSemaphore(m_listLock);
    s_instance.store(nullptr);
}

SCPDeviceManager* SCPDeviceManager::instance()
{
    return s_instance.load();
}

void SCPDeviceManager::destroyDevices()
{
    os_waitSemaphore(m_listLock);
    while (!m_devices.empty()) {
        SCPDevice* device = m_devices.front();
        m_devices.pop_front();
        delete device;
    }
    os_signalSemaphore(m_listLock);
    std::lock_guard<std::mutex> lock(m_establishedLock);
    m_established.clear();
}

std::vector<SCPDevice*> SCPDeviceManager::devices()
{
    if (!isInstance())
        return std::vector<SCPDevice*>();
    os_waitSemaphore(m_listLock);
    std::vector<SCPDevice*> copy(m_devices.begin(), m_devices.end());
    os_signalSemaphore(m_listLock);
    return copy;
}

// The established list changes on several devices' tasks at once; its lock is
// never held while the observer runs.
void SCPDeviceManager::deviceConnected(SCPDevice* device)
{
    {
        std::lock_guard<std::mutex> lock(m_establishedLock);
        if (std::find(m_established.begin(), m_established.end(), device) != m_established.end())
            return;
        m_established.push_back(device);
    }
    if (ISCPDeviceManagerObserver* o = currentObserver())
        o->connectDevice(device);
}

void SCPDeviceManager::deviceDisconnected(SCPDevice* device)
{
    {
        std::lock_guard<std::mutex> lock(m_establishedLock);
        auto it = std::find(m_established.begin(), m_established.end(), device);
        if (it == m_established.end())
            return;
        m_established.erase(it);
    }
    if (ISCPDeviceManagerObserver* o = currentObserver())
        o->disconnectDevice(device);
}

void SCPDeviceManager::deviceFailed(SCPDevice* device)
{
    {
        std::lock_guard<std::mutex> lock(m_establishedLock);
        if (std::find(m_established.begin(), m_established.end(), device) != m_established.end())
            return;
    }
    if (ISCPDeviceManagerObserver* o = currentObserver())
        o->failedDevice(device);
}

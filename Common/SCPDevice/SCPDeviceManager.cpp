#include "SCPDevice/SCPDeviceManager.h"

#include <algorithm>
#include <cstring>

namespace {

const char kServiceName[] = "_kvn-scp";
// Retries of the discovery library's transient results (not started yet,
// registration busy) before a start gives up on them.
const int kRetries = 50;
const uint32_t kCallbackRetryMs = 200;
const uint32_t kRegisterRetryMs = 20;

uint32_t ipv4Of(const vsock_address& a)
{
    uint32_t v;
    std::memcpy(&v, a.address, 4);
    return v;
}

} // namespace

std::atomic<SCPDeviceManager*> SCPDeviceManager::s_instance{nullptr};
std::atomic<uint16_t> SCPDeviceManager::s_discoveryPort{SCPDeviceManager::kDiscoveryPort};

void SCPDeviceManager::setDiscoveryPort(uint16_t port)
{
    s_discoveryPort.store(port);
}

SCPDeviceManager::SCPDeviceManager()
{
    SCPDeviceManager* none = nullptr;
    if (!s_instance.compare_exchange_strong(none, this))
        return;
    m_vsockStarted = vsock_init() >= 0;
    if (!m_vsockStarted)
        OS_TRACE("SCPDeviceManager: socket layer did not start");
    os_SemaphoreAttributes s;
    std::memset(&s, 0, sizeof s);
    s.initialCount = 1;
    s.name = "SCPDeviceManagerDeviceList";
    if (os_createSemaphore(&m_listLock, &s) != OS_SUCCESS)
        OS_TRACE("SCPDeviceManager: no list lock");
}

// Discovery ends before the devices go, so no answer can reach the list
// while it is being emptied.
SCPDeviceManager::~SCPDeviceManager()
{
    if (!isInstance())
        return;
    os_stopTask(&m_reaperTask);
    if (m_discoveryStarted)
        qwnt_clearServices();
    endDiscovery(nullptr);
    destroyDevices();
    if (m_vsockStarted)
        vsock_term();
    if (m_listLock != OS_NO_ID)
        os_deleteSemaphore(m_listLock);
    s_instance.store(nullptr);
}

bool SCPDeviceManager::start(const uint8_t localMac[6], const vsock_address& localAddress,
                             const vsock_address& netmask)
{
    if (!isInstance())
        return false;
    stop();
    if (ipv4Of(localAddress) == 0 || ipv4Of(netmask) == 0)
        return true;
    std::memcpy(m_localMac, localMac, 6);
    m_localAddress = localAddress;
    m_netmask = netmask;
    const int32_t init = qwnt_init();
    // A start that found the library running still counts one up.
    m_discoveryStarted = init == QWNT_OK || init == QWNT_E_BUSY;
    if (!m_discoveryStarted) {
        OS_TRACE("SCPDeviceManager: discovery did not start (%x)", static_cast<unsigned>(init));
        return true;
    }
    for (int attempt = 0;; ++attempt) {
        const int32_t rc = qwnt_registerCallback(onDiscovery);
        // Busy: this thread's callback is registered already.
        if (rc >= 0 || rc == QWNT_E_BUSY)
            break;
        if (attempt >= kRetries) {
            OS_TRACE("SCPDeviceManager: no discovery callback (%x)", static_cast<unsigned>(rc));
            break;
        }
        os_sleep(kCallbackRetryMs);
    }
    os_sleep(100);
    registerService();
    return true;
}

void SCPDeviceManager::registerService()
{
    if (!isInstance() || !m_stopped)
        return;
    m_stopped = false;
    QwntRegistration r;
    std::memset(&r, 0, sizeof r);
    r.kind = QWNT_KIND_LOOK_FOR;
    std::memcpy(r.mac, m_localMac, 6);
    r.localAddress = m_localAddress;
    r.netmask = m_netmask;
    r.port = s_discoveryPort.load();
    r.nameLength = static_cast<uint8_t>(sizeof kServiceName - 1);
    r.name = reinterpret_cast<const uint8_t*>(kServiceName);
    r.periodMs = kQueryPeriodMs;
    int32_t rc = QWNT_OK;
    for (int attempt = 0; attempt < kRetries; ++attempt) {
        rc = qwnt_registerService(&r, 1);
        if (rc == QWNT_E_BUSY)
            qwnt_clearServices();
        else if (rc != QWNT_E_NOTREADY)
            break;
        os_sleep(kRegisterRetryMs);
    }
    if (rc != QWNT_OK)
        OS_TRACE("SCPDeviceManager: query not registered (%x)", static_cast<unsigned>(rc));
    if (__atomic_load_n(&m_reaperTask, __ATOMIC_SEQ_CST) == OS_NO_ID) {
        os_TaskAttributes a;
        std::memset(&a, 0, sizeof a);
        a.entry = reaperEntry;
        a.stackSize = 4096;
        a.name = "SCPDeviceManagerIdle";
        uint16_t id = OS_NO_ID;
        if (os_createTask(&id, &a) == OS_SUCCESS && os_startTask(id, this) != OS_SUCCESS) {
            os_deleteTask(id);
            id = OS_NO_ID;
        }
        __atomic_store_n(&m_reaperTask, id, __ATOMIC_SEQ_CST);
    }
}

int32_t SCPDeviceManager::stop()
{
    if (!isInstance() || m_stopped)
        return 0;
    m_stopped = true;
    os_stopTask(&m_reaperTask);
    if (m_discoveryStarted) {
        for (int attempt = 0; attempt < kRetries; ++attempt) {
            const int32_t rc = qwnt_clearServices();
            if (rc != QWNT_E_NOTREADY) {
                if (rc != QWNT_OK && rc != QWNT_E_NOTHING)
                    OS_TRACE("SCPDeviceManager: clearing the query gave %x", static_cast<unsigned>(rc));
                break;
            }
            os_sleep(kRegisterRetryMs);
        }
    }
    int32_t result = 0;
    endDiscovery(&result);
    destroyDevices();
    return result;
}

void SCPDeviceManager::endDiscovery(int32_t* result)
{
    if (!m_discoveryStarted)
        return;
    m_discoveryStarted = false;
    const int32_t rc = qwnt_end();
    if (result)
        *result = rc;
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
    m_answerers.clear();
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

bool SCPDeviceManager::withDevice(const uint8_t mac[6], const vsock_address& address,
                                  const std::function<void(SCPDevice*)>& use)
{
    if (!isInstance() || !mac)
        return false;
    os_waitSemaphore(m_listLock);
    SCPDevice* found = nullptr;
    for (SCPDevice* device : m_devices) {
        if (matches(device, mac, address)) {
            found = device;
            break;
        }
    }
    if (found && use)
        use(found);
    os_signalSemaphore(m_listLock);
    return found != nullptr;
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

// ---- Discovery ---------------------------------------------------------------------

void SCPDeviceManager::parseServiceData(const uint8_t* data, size_t length, std::string strings[4])
{
    for (int i = 0; i < 4; ++i)
        strings[i].clear();
    size_t at = 0;
    for (int i = 0; i < 4 && data; ++i) {
        if (at >= length)
            return;
        const size_t n = data[at++];
        if (n > length - at)
            return;
        strings[i].assign(reinterpret_cast<const char*>(data + at), n);
        at += n;
    }
}

void SCPDeviceManager::onDiscovery(const QwntLocalHost* host, int32_t alive)
{
    SCPDeviceManager* manager = instance();
    if (!manager || !host)
        return;
    if (alive) {
        std::string strings[4];
        parseServiceData(host->data, std::min<size_t>(host->dataLength, sizeof host->data), strings);
        manager->addDevice(host->mac, host->address, host->senderAddress, host->fieldB, strings);
    } else {
        manager->startLostTimer(host->mac, host->address, host->senderAddress);
    }
}

bool SCPDeviceManager::sameAddress(const vsock_address& a, const vsock_address& b)
{
    return a.family == b.family && std::memcmp(a.address, b.address, sizeof a.address) == 0 && a.scopeId == b.scopeId;
}

// The same device: the whole address record, and the MAC's first four bytes.
bool SCPDeviceManager::matches(SCPDevice* device, const uint8_t mac[6], const vsock_address& address)
{
    return sameAddress(device->remoteAddress(), address) && std::memcmp(device->remoteMac(), mac, 4) == 0;
}

// Discovery tells of a record only when what it says changes, and reports
// lost only the identity a record holds when it falls silent. When a record's
// MAC changes, the identity it held before does not answer there any more,
// and no report would ever say so while the new one keeps answering: its
// silence is timed here. Should it answer again, the record changes back and
// the answer is told, which stops the timer. Identities heard through other
// records (another host claiming the same address) are not affected.
void SCPDeviceManager::noteAnswer(const uint8_t mac[6], const vsock_address& address, const vsock_address& sender)
{
    for (Answerer& a : m_answerers) {
        if (!sameAddress(a.address, address) || !sameAddress(a.sender, sender))
            continue;
        if (std::memcmp(a.mac, mac, 4) != 0) {
            for (SCPDevice* device : m_devices)
                if (matches(device, a.mac, address))
                    device->startDisplacedTimer();
        }
        std::memcpy(a.mac, mac, 6);
        return;
    }
    // Discovery holds no more records than this at a time (each one is
    // reported lost before it goes), so the oldest entry beyond is stale.
    if (m_answerers.size() >= QWNT_MAX_HOSTS)
        m_answerers.erase(m_answerers.begin());
    Answerer a;
    a.address = address;
    a.sender = sender;
    std::memcpy(a.mac, mac, 6);
    m_answerers.push_back(a);
}

void SCPDeviceManager::addDevice(const uint8_t mac[6], const vsock_address& address, const vsock_address& sender,
                                 uint8_t flags, const std::string strings[4])
{
    os_waitSemaphore(m_listLock);
    noteAnswer(mac, address, sender);
    for (SCPDevice* device : m_devices) {
        if (!matches(device, mac, address))
            continue;
        device->stopLostTimer();
        device->stopDisplacedTimer();
        device->updateDiscovery(flags, strings[0], strings[1], strings[2], strings[3]);
        if (ISCPDeviceManagerObserver* o = currentObserver())
            o->updateDevice(device);
        device->requestProtocolVersion();
        device->requestParamSetVersion();
        device->requestVersion();
        device->requestProductName();
        device->requestDeviceName();
        os_signalSemaphore(m_listLock);
        return;
    }
    // A new identity. Any host can answer with another MAC each time: at an
    // address that already has a device without a link, the new one takes
    // its place (a device with a link stays). At the cap, a device that
    // stopped answering (reported lost, or another identity answers in its
    // place) and has no link is as good as gone and makes room;
    // otherwise nothing new is listed. Discovery tells a host only when its
    // answer changes, so an answer ignored here would not come back while
    // the host keeps answering: room is made where it can be.
    SCPDevice* replaced = nullptr;
    for (SCPDevice* device : m_devices) {
        if (sameAddress(device->remoteAddress(), address) && device->isWithoutLink()) {
            replaced = device;
            break;
        }
    }
    if (replaced == nullptr && m_devices.size() >= kMaxDevices) {
        for (SCPDevice* device : m_devices) {
            if ((device->isGoing() || device->isDisplaced()) && device->isWithoutLink()) {
                replaced = device;
                break;
            }
        }
    }
    if (replaced == nullptr && m_devices.size() >= kMaxDevices) {
        if (!m_fullTold)
            OS_TRACE("SCPDeviceManager: %u devices listed, further ones ignored", static_cast<unsigned>(kMaxDevices));
        m_fullTold = true;
        os_signalSemaphore(m_listLock);
        return;
    }
    SCPDevice* device =
        new SCPDevice(m_localMac, m_localAddress, mac, address, flags, strings[0], strings[1], strings[2], strings[3]);
    if (!device->isUsable()) {
        // It could never connect: no row that fails on every attempt.
        OS_TRACE("SCPDeviceManager: no locks for a new device");
        delete device;
        os_signalSemaphore(m_listLock);
        return;
    }
    if (replaced != nullptr) {
        if (ISCPDeviceManagerObserver* o = currentObserver())
            o->lostDevice(replaced);
        m_devices.remove(replaced);
        delete replaced;
    }
    m_devices.push_back(device);
    m_fullTold = m_fullTold && m_devices.size() >= kMaxDevices;
    os_signalSemaphore(m_listLock);
    // Only stop() destroys a device that is not lost, and it ends discovery
    // (this task) first, so the device is still there.
    if (ISCPDeviceManagerObserver* o = currentObserver())
        o->detectDevice(device);
}

void SCPDeviceManager::startLostTimer(const uint8_t mac[6], const vsock_address& address,
                                      const vsock_address& sender)
{
    os_waitSemaphore(m_listLock);
    for (SCPDevice* device : m_devices) {
        if (matches(device, mac, address)) {
            device->startLostTimer();
            break;
        }
    }
    // Discovery drops the record now; a later answer makes a new one.
    for (auto it = m_answerers.begin(); it != m_answerers.end(); ++it) {
        if (sameAddress(it->address, address) && sameAddress(it->sender, sender)) {
            m_answerers.erase(it);
            break;
        }
    }
    os_signalSemaphore(m_listLock);
}

void SCPDeviceManager::reaperEntry(void* self)
{
    static_cast<SCPDeviceManager*>(self)->runReaper();
    os_exitTask();
}

// At most one lost device per cycle; its link closes inside its destruction,
// here, with the list lock held. A device that another identity replaced at
// its address and that has not answered since, for the lost period, goes as
// well, but not while it has a link: the link shows it is there, and closes
// on its own when it is not. Once the link is gone, so is the device.
void SCPDeviceManager::runReaper()
{
    uint32_t got;
    while (os_waitFlag(&got, 0, kReaperPeriodMs) != OS_E_TERMINATED) {
        if (!isInstance())
            return;
        os_waitSemaphore(m_listLock);
        for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
            SCPDevice* device = *it;
            if (!device->isLost() && !(device->isDisplacedTooLong() && device->isWithoutLink()))
                continue;
            if (ISCPDeviceManagerObserver* o = currentObserver())
                o->lostDevice(device);
            m_devices.erase(it);
            delete device;
            break;
        }
        os_signalSemaphore(m_listLock);
    }
}

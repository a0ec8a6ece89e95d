#include "SCPDevice/SCPDevice.h"

#include "SCPDevice/SCPDeviceManager.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kQuestions[] = {
    "devinfo protocolver", "devinfo paramsetver", "devinfo version", "devinfo productname", "devinfo devicename",
};
const char kLinkMode[] = "scpmode keepalive 10000";
const char kKeepAlive1[] = "devstatus runmode";
const char kKeepAlive2[] = "devstatus error";

const uint32_t kTaskStack = 4096;
const uint32_t kIdlePeriodMs = 20;
const uint32_t kSendPeriodMs = 10;
const uint32_t kReceivePeriodMs = 20;
// The receive task's poll wakes this often even when nothing happens.
const int kReceiveIdleMs = 1000;
// The send task's event flag bit: sendLine queued into an empty buffer.
const uint32_t kSendWake = 0x1;
const int kConnectSliceMs = 20;
const size_t kReceiveBlock = 2048;
// Reads that fail with an unexpected error are retried this often per cycle.
const int kReceiveRetries = 16;

uint16_t selfId()
{
    uint16_t id = 0;
    if (os_getTaskId(&id) != OS_SUCCESS)
        return 0;
    return id;
}

bool terminationRequested()
{
    uint32_t got;
    return os_waitFlag(&got, 0, 0) == OS_E_TERMINATED;
}

// A task that may not run further cycles still waits for its stop.
void waitForTermination()
{
    uint32_t got;
    while (os_waitFlag(&got, 0, OS_WAIT_FOREVER) != OS_E_TERMINATED) {
    }
}

bool linkLost(int error)
{
    return error == ECONNRESET || error == ECONNABORTED || error == EPIPE || error == ENOTCONN;
}

sockaddr_in ipv4(const vsock_address& address, uint16_t port)
{
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    std::memcpy(&sa.sin_addr, address.address, 4);
    return sa;
}

uint16_t createTask(void (*entry)(void*), const char* name, void* self)
{
    os_TaskAttributes a;
    std::memset(&a, 0, sizeof a);
    a.entry = entry;
    a.stackSize = kTaskStack;
    a.name = name;
    uint16_t id = OS_NO_ID;
    if (os_createTask(&id, &a) < 0)
        return OS_NO_ID;
    if (os_startTask(id, self) < 0) {
        os_deleteTask(id);
        return OS_NO_ID;
    }
    return id;
}

void storeId(uint16_t& stored, uint16_t id)
{
    __atomic_store_n(&stored, id, __ATOMIC_SEQ_CST);
}

} // namespace

// The device lock is re-entrant by the holder's task id, so the consumer may
// call back into the device (sendLine, setModel, disconnect) from receiveLine.
class SCPDevice::DeviceLock {
public:
    explicit DeviceLock(SCPDevice& device)
        : m_device(device)
    {
        const uint16_t me = selfId();
        if (me != 0 && m_device.m_holder.load() == me)
            return;
        if (os_waitSemaphore(m_device.m_deviceLock) != OS_SUCCESS)
            return;
        m_device.m_holder.store(me != 0 ? me : OS_NO_ID);
        m_taken = true;
    }
    ~DeviceLock() { release(); }
    void release()
    {
        if (!m_taken)
            return;
        m_taken = false;
        m_device.m_holder.store(OS_NO_ID);
        os_signalSemaphore(m_device.m_deviceLock);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SCPDevice& m_device;
    bool m_taken = false;
};

namespace {

class SemaphoreGuard {
public:
    explicit SemaphoreGuard(uint16_t id)
        : m_id(id)
        , m_taken(os_waitSemaphore(id) == OS_SUCCESS)
    {
    }
    ~SemaphoreGuard()
    {
        if (m_taken)
            os_signalSemaphore(m_id);
    }
    SemaphoreGuard(const SemaphoreGuard&) = delete;
    SemaphoreGuard& operator=(const SemaphoreGuard&) = delete;

private:
    uint16_t m_id;
    bool m_taken;
};

bool makeSemaphore(uint16_t& id, const char* name)
{
    os_SemaphoreAttributes s;
    std::memset(&s, 0, sizeof s);
    s.initialCount = 1;
    s.name = name;
    return os_createSemaphore(&id, &s) == OS_SUCCESS;
}

} // namespace

SCPDevice::SCPDevice(const uint8_t localMac[6], const vsock_address& localAddress, const uint8_t remoteMac[6],
                     const vsock_address& remoteAddress, uint8_t flags, const std::string& maker,
                     const std::string& modelName, const std::string& name, const std::string& fourth)
    : m_localAddress(localAddress)
    , m_remoteAddress(remoteAddress)
    , m_flags(flags)
    , m_maker(maker)
    , m_modelName(modelName)
    , m_name(name)
    , m_fourth(fourth)
{
    std::memcpy(m_localMac, localMac, 6);
    std::memcpy(m_remoteMac, remoteMac, 6);
    os_stopTimer(&m_lostTimer);
    os_stopTimer(&m_displacedTimer);
    os_stopTimer(&m_commandTimer);
    os_stopTimer(&m_keepAliveTimer);
    const bool device = makeSemaphore(m_deviceLock, "SCPDeviceConnect");
    const bool send = makeSemaphore(m_sendLock, "SCPDeviceSend");
    const bool receive = makeSemaphore(m_receiveLock, "SCPDeviceReceive");
    // Without its locks the link never opens: connect() refuses.
    m_locksMade = device && send && receive;
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SCPDevice::~SCPDevice()
{
    if (m_locksMade) {
        // From here on no close dials again and connect() refuses.
        DeviceLock lock(*this);
        m_destroying = true;
    }
    // The connect task is the one that starts the idle task, so it goes first;
    // after these two no task of this device can start another.
    os_stopTask(&m_connectTask);
    os_stopTask(&m_idleTask);
    if (m_locksMade) {
        m_holder.store(OS_NO_ID);
        disconnect();
    }
    os_stopTask(&m_retiredConnectTask);
    if (m_deviceLock != OS_NO_ID)
        os_deleteSemaphore(m_deviceLock);
    if (m_sendLock != OS_NO_ID)
        os_deleteSemaphore(m_sendLock);
    if (m_receiveLock != OS_NO_ID)
        os_deleteSemaphore(m_receiveLock);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// ---- Public operations -------------------------------------------------------

bool SCPDevice::connect()
{
    if (!m_locksMade)
        return false;
    DeviceLock lock(*this);
    if (m_destroying)
        return false;
    if (m_closing) {
        // The close is being told (perhaps to the caller itself): the socket
        // still exists, but the link is gone. Dial as soon as it is closed.
        m_redial = true;
        return true;
    }
    if (m_socket.load() >= 0)
        return true;
    return openLink();
}

// Device lock held, no socket: makes one and starts the connect task.
bool SCPDevice::openLink()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        OS_TRACE("SCPDevice: socket failed (%d)", errno);
        return false;
    }
    {
        SemaphoreGuard send(m_sendLock);
        SemaphoreGuard receive(m_receiveLock);
        m_socket.store(fd);
        m_peerGone = false;
    }
    m_established.store(false);
    disconnectRequest.store(0);
    const uint16_t me = selfId();
    if (me != 0 && taskId(m_connectTask) == me) {
        // Dialling again from the close of a failed attempt, on that attempt's
        // own task: it ends right after, and the next connect task joins it.
        storeId(m_retiredConnectTask, __atomic_exchange_n(&m_connectTask, OS_NO_ID, __ATOMIC_SEQ_CST));
    } else {
        // A connect task left from a failed attempt has finished with the lock.
        os_stopTask(&m_connectTask);
    }
    const uint16_t task = createTask(connectTaskEntry, "SCPDeviceSocketConnect", this);
    if (task == OS_NO_ID) {
        SemaphoreGuard send(m_sendLock);
        SemaphoreGuard receive(m_receiveLock);
        m_socket.store(-1);
        ::close(fd);
        return false;
    }
    storeId(m_connectTask, task);
    return true;
}

void SCPDevice::disconnect()
{
    if (!m_locksMade)
        return;
    const uint16_t me = selfId();
    if (me != 0 && m_holder.load() == me) {
        // Inside the consumer: waiting for the link's tasks here could deadlock.
        disconnectRequest.store(1);
        return;
    }
    {
        DeviceLock lock(*this);
        if (m_closing) {
            // Another thread is closing it; a connect() that came meanwhile
            // is withdrawn (and told as failed when the close is done).
            if (m_redial) {
                m_redial = false;
                m_redialWithdrawn = true;
            }
            return;
        }
        if (m_announcing) {
            // connectDevice is being reported; the idle task closes right after.
            disconnectRequest.store(1);
            return;
        }
        m_closing = true;
    }
    stopTimer(m_commandTimer);
    stopTimer(m_keepAliveTimer);
    os_stopTask(&m_connectTask);
    os_stopTask(&m_sendTask);
    stopReceiveTask();
    closeLink();
}

void SCPDevice::sendLine(const std::string& line)
{
    if (!m_locksMade || m_socket.load() < 0)
        return;
    SemaphoreGuard send(m_sendLock);
    if (m_socket.load() < 0)
        return;
    const bool wake = m_sendBuffer.empty();
    m_sendBuffer.append(line);
    m_sendBuffer.push_back('\n');
    if (wake) {
        const uint16_t task = taskId(m_sendTask);
        if (task != OS_NO_ID)
            os_setFlag(task, kSendWake);
    }
}

void SCPDevice::setModel(SCPDeviceModel* model)
{
    if (!m_locksMade)
        return;
    DeviceLock lock(*this);
    SCPDeviceModel* old = m_model;
    m_model = model;
    if (old && old != model)
        delete old;
}

void SCPDevice::requestDisconnect()
{
    disconnectRequest.store(1);
}

std::string SCPDevice::getMaker() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_maker;
}

std::string SCPDevice::getModelName() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_modelName;
}

std::string SCPDevice::getName() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_name;
}

std::string SCPDevice::getDeviceName()
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_answers[DeviceName];
}

std::string SCPDevice::getVersion()
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_answers[Version];
}

// ---- For the device list -------------------------------------------------------

void SCPDevice::startLostTimer()
{
    startTimer(m_lostTimer, kLostMs);
}

void SCPDevice::stopLostTimer()
{
    stopTimer(m_lostTimer);
}

bool SCPDevice::isLost()
{
    return timerExpired(m_lostTimer);
}

bool SCPDevice::isGoing()
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    const int32_t state = os_pollTimer(&m_lostTimer);
    return state == OS_SUCCESS || state == OS_TIMER_EXPIRED;
}

void SCPDevice::startDisplacedTimer()
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    const int32_t state = os_pollTimer(&m_displacedTimer);
    if (state != OS_SUCCESS && state != OS_TIMER_EXPIRED)
        os_startTimer(&m_displacedTimer, kLostMs);
}

void SCPDevice::stopDisplacedTimer()
{
    stopTimer(m_displacedTimer);
}

bool SCPDevice::isDisplaced()
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    const int32_t state = os_pollTimer(&m_displacedTimer);
    return state == OS_SUCCESS || state == OS_TIMER_EXPIRED;
}

bool SCPDevice::isDisplacedTooLong()
{
    return timerExpired(m_displacedTimer);
}

void SCPDevice::requestProtocolVersion()
{
    request(ProtocolVersion);
}

void SCPDevice::requestParamSetVersion()
{
    request(ParamSetVersion);
}

void SCPDevice::requestVersion()
{
    request(Version);
}

void SCPDevice::requestProductName()
{
    request(ProductName);
}

void SCPDevice::requestDeviceName()
{
    request(DeviceName);
}

void SCPDevice::request(Answer which)
{
    if (m_socket.load() < 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_infoLock);
        m_answered[which] = false;
    }
    sendLine(kQuestions[which]);
}

bool SCPDevice::isWithoutLink()
{
    if (!m_locksMade)
        return true;
    // A socket in use needs no lock to tell; a close that dials again swaps
    // its socket under the device lock, so only the lock tells the gap apart.
    if (m_socket.load() >= 0)
        return false;
    DeviceLock lock(*this);
    return m_socket.load() < 0 && !m_closing;
}

void SCPDevice::updateDiscovery(uint8_t flags, const std::string& maker, const std::string& modelName,
                                const std::string& name, const std::string& fourth)
{
    m_flags.store(flags);
    std::lock_guard<std::mutex> lock(m_infoLock);
    m_maker = maker;
    m_modelName = modelName;
    m_name = name;
    m_fourth = fourth;
}

// ---- Timers ----------------------------------------------------------------------

void SCPDevice::startTimer(os_Timer& timer, uint32_t ms)
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    os_startTimer(&timer, ms);
}

void SCPDevice::stopTimer(os_Timer& timer)
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    os_stopTimer(&timer);
}

bool SCPDevice::timerExpired(os_Timer& timer)
{
    std::lock_guard<std::mutex> lock(m_timerLock);
    return os_pollTimer(&timer) == OS_TIMER_EXPIRED;
}

uint16_t SCPDevice::taskId(const uint16_t& stored) const
{
    return __atomic_load_n(&stored, __ATOMIC_SEQ_CST);
}

// ---- Closing ---------------------------------------------------------------------

// Called by the one thread that claimed the close, with the send, receive and
// connect tasks already stopped. The observer hears of the close without the
// device lock (it may take its own lock and call disconnect under it) and
// before the consumer is deleted (so it can still detach it). A connect() that
// came while the close was being told dials once the socket is gone, so it
// ends in connectDevice or failedDevice like any other.
void SCPDevice::closeLink()
{
    int fd;
    bool established;
    {
        DeviceLock lock(*this);
        fd = m_socket.load();
        established = m_established.load();
    }
    if (fd >= 0) {
        if (SCPDeviceManager* manager = SCPDeviceManager::instance()) {
            if (established)
                manager->deviceDisconnected(this);
            else
                manager->deviceFailed(this);
        }
    }
    DeviceLock lock(*this);
    SCPDeviceModel* model = m_model;
    m_model = nullptr;
    delete model;
    {
        SemaphoreGuard send(m_sendLock);
        SemaphoreGuard receive(m_receiveLock);
        if (m_socket.load() >= 0)
            ::close(m_socket.load());
        m_socket.store(-1);
        m_sendBuffer.clear();
        m_receiveBuffer.clear();
        m_peerGone = false;
    }
    m_established.store(false);
    disconnectRequest.store(0);
    // The idle task may have restarted them while the observer was told.
    stopTimer(m_commandTimer);
    stopTimer(m_keepAliveTimer);
    {
        std::lock_guard<std::mutex> info(m_infoLock);
        for (bool& answered : m_answered)
            answered = false;
    }
    m_closing = false;
    bool failed = m_redialWithdrawn;
    m_redialWithdrawn = false;
    if (m_redial) {
        m_redial = false;
        if (m_destroying || !openLink())
            failed = true;
    }
    lock.release();
    if (failed) {
        if (SCPDeviceManager* manager = SCPDeviceManager::instance())
            manager->deviceFailed(this);
    }
}

// The connect task's own failure: no send or receive task exists yet.
void SCPDevice::failConnect()
{
    {
        DeviceLock lock(*this);
        if (m_closing)
            return; // a disconnect is under way and stops this task
        m_closing = true;
    }
    stopTimer(m_commandTimer);
    stopTimer(m_keepAliveTimer);
    closeLink();
}

// ---- Tasks -------------------------------------------------------------------------

void SCPDevice::connectTaskEntry(void* self)
{
    static_cast<SCPDevice*>(self)->runConnect();
    os_exitTask();
}

void SCPDevice::idleTaskEntry(void* self)
{
    static_cast<SCPDevice*>(self)->runIdle();
    os_exitTask();
}

void SCPDevice::sendTaskEntry(void* self)
{
    static_cast<SCPDevice*>(self)->runSend();
    os_exitTask();
}

void SCPDevice::receiveTaskEntry(void* self)
{
    static_cast<SCPDevice*>(self)->runReceive();
    os_exitTask();
}

// The socket stays this task's while it runs: whoever closes the link stops
// this task first.
void SCPDevice::runConnect()
{
    // The attempt before this one, when it dialled this one from its own close.
    os_stopTask(&m_retiredConnectTask);
    const int fd = m_socket.load();
    if (fd < 0)
        return;
    if (!connectSocket(fd)) {
        if (!terminationRequested())
            failConnect();
        return;
    }
    startLinkTasks();
}

// Binds to the interface's address and connects without blocking, in slices
// that watch for a stop request, for at most kConnectLimitMs.
bool SCPDevice::connectSocket(int fd)
{
    const sockaddr_in local = ipv4(m_localAddress, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        OS_TRACE("SCPDevice: bind failed (%d)", errno);
        return false;
    }
    const sockaddr_in remote = ipv4(m_remoteAddress, kPort);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EINTR) {
        OS_TRACE("SCPDevice: connect failed (%d)", errno);
        return false;
    }
    uint32_t start = 0;
    os_getTickMs(&start);
    for (;;) {
        if (terminationRequested())
            return false;
        pollfd p;
        p.fd = fd;
        p.events = POLLOUT;
        p.revents = 0;
        const int ready = ::poll(&p, 1, kConnectSliceMs);
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (error == 0)
                return true;
            OS_TRACE("SCPDevice: connect failed (%d)", error);
            return false;
        }
        if (ready < 0 && errno != EINTR)
            return false;
        uint32_t now = 0;
        os_getTickMs(&now);
        if (now - start >= kConnectLimitMs) {
            OS_TRACE("SCPDevice: connect timed out");
            return false;
        }
    }
}

void SCPDevice::startLinkTasks()
{
    {
        DeviceLock lock(*this);
        if (m_socket.load() < 0 || m_closing)
            return;
        if (taskId(m_idleTask) == OS_NO_ID)
            storeId(m_idleTask, createTask(idleTaskEntry, "SCPDeviceIdle", this));
        storeId(m_sendTask, createTask(sendTaskEntry, "SCPDeviceSocketSend", this));
        storeId(m_receiveTask, createTask(receiveTaskEntry, "SCPDeviceSocketReceive", this));
        if (taskId(m_idleTask) == OS_NO_ID || taskId(m_sendTask) == OS_NO_ID || taskId(m_receiveTask) == OS_NO_ID)
            OS_TRACE("SCPDevice: a link task could not start");
        startTimer(m_commandTimer, kCommandMs);
    }
    for (const char* question : kQuestions)
        sendLine(question);
    sendLine(kLinkMode);
    // Should the idle task be missing, nothing would ever close the link.
    if (taskId(m_idleTask) == OS_NO_ID)
        failConnect();
}

// Sleeps until sendLine queues something, then sends at most every 10 ms
// until the buffer is empty, so an idle link costs no wake-ups here.
void SCPDevice::runSend()
{
    uint32_t got;
    for (;;) {
        // Lines may have been queued before this task existed.
        for (;;) {
            bool empty = false;
            {
                SemaphoreGuard send(m_sendLock);
                const int fd = m_socket.load();
                if (fd < 0)
                    goto failed;
                if (!m_sendBuffer.empty()) {
                    const ssize_t n =
                        ::send(fd, m_sendBuffer.data(), m_sendBuffer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0) {
                        m_sendBuffer.erase(0, static_cast<size_t>(n));
                    } else if (n < 0 && linkLost(errno)) {
                        OS_TRACE("SCPDevice: send failed (%d)", errno);
                        goto failed;
                    }
                }
                empty = m_sendBuffer.empty();
            }
            if (empty)
                break;
            if (os_waitFlag(&got, 0, kSendPeriodMs) == OS_E_TERMINATED)
                return;
        }
        if (os_waitFlag(&got, kSendWake, OS_WAIT_FOREVER) == OS_E_TERMINATED)
            return;
    }
failed:
    waitForTermination();
}

// Sleeps in poll until the socket has data (or the link is being closed),
// then reads everything available and lets 20 ms pass before the next read,
// so bytes arrive in batches and an idle link costs no wake-ups here.
void SCPDevice::runReceive()
{
    uint32_t got;
    char block[kReceiveBlock];
    for (;;) {
        if (terminationRequested())
            return;
        const int fd = m_socket.load();
        if (fd < 0)
            break;
        pollfd p[2];
        p[0].fd = fd;
        p[0].events = POLLIN;
        p[0].revents = 0;
        p[1].fd = m_wakeFd;
        p[1].events = POLLIN;
        p[1].revents = 0;
        if (::poll(p, m_wakeFd >= 0 ? 2 : 1, kReceiveIdleMs) <= 0 || p[0].revents == 0)
            continue;
        bool failed = false;
        bool ended = false;
        {
            SemaphoreGuard receive(m_receiveLock);
            if (m_socket.load() < 0)
                break;
            // A full buffer is left to the idle task; the peer waits meanwhile.
            int retries = 0;
            while (m_receiveBuffer.size() <= SCPLineBuffer::kLimit) {
                const ssize_t n = ::recv(fd, block, sizeof block, MSG_DONTWAIT);
                if (n > 0) {
                    m_receiveBuffer.append(block, static_cast<size_t>(n));
                    continue;
                }
                if (n == 0) {
                    ended = true; // the peer closed its side
                    break;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                if (errno == EINTR)
                    continue;
                if (linkLost(errno)) {
                    OS_TRACE("SCPDevice: receive failed (%d)", errno);
                    failed = true;
                    break;
                }
                OS_TRACE("SCPDevice: receive error (%d)", errno);
                if (++retries >= kReceiveRetries)
                    break;
            }
            // Nothing more can come after an end or a reset: the link is
            // closed at once rather than left to the command timer, while
            // edits would go into a dead socket.
            if (failed || ended)
                m_peerGone = true;
        }
        if (failed || ended)
            break;
        if (os_waitFlag(&got, 0, kReceivePeriodMs) == OS_E_TERMINATED)
            return;
    }
    waitForTermination();
}

void SCPDevice::stopReceiveTask()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
        (void)ignored;
    }
    os_stopTask(&m_receiveTask);
    if (m_wakeFd >= 0) {
        uint64_t value;
        ssize_t ignored = ::read(m_wakeFd, &value, sizeof value);
        (void)ignored;
    }
}

void SCPDevice::runIdle()
{
    uint32_t got;
    std::vector<std::string> lines;
    while (os_waitFlag(&got, 0, kIdlePeriodMs) != OS_E_TERMINATED) {
        lines.clear();
        bool overflow = false;
        bool peerGone = false;
        {
            SemaphoreGuard receive(m_receiveLock);
            m_receiveBuffer.cut(lines);
            overflow = m_receiveBuffer.overflowed();
            if (overflow)
                m_receiveBuffer.clear();
            // Read with the lines: every complete line before the end is in them.
            peerGone = m_peerGone;
        }
        for (const std::string& line : lines)
            handleLine(line);
        if (overflow) {
            OS_TRACE("SCPDevice: line longer than %u bytes", static_cast<unsigned>(SCPLineBuffer::kLimit));
            disconnectRequest.store(1);
        }
        if (peerGone)
            disconnectRequest.store(1);
        if (timerExpired(m_commandTimer))
            disconnectRequest.store(1);
        if (timerExpired(m_keepAliveTimer)) {
            sendKeepAlive();
            startTimer(m_keepAliveTimer, kKeepAliveMs);
        }
        if (m_established.load() && taskId(m_connectTask) != OS_NO_ID)
            os_stopTask(&m_connectTask);
        {
            DeviceLock lock(*this);
            if (m_model && !m_closing)
                m_model->idle();
        }
        if (disconnectRequest.exchange(0))
            disconnect();
    }
}

void SCPDevice::handleLine(const std::string& line)
{
    bool complete = true;
    {
        std::lock_guard<std::mutex> lock(m_infoLock);
        for (int i = 0; i < AnswerCount; ++i) {
            if (!m_answered[i] && scpParseAnswer(line, kQuestions[i], &m_answers[i]))
                m_answered[i] = true;
            complete = complete && m_answered[i];
        }
    }
    if (m_established.load()) {
        stopTimer(m_commandTimer);
        {
            DeviceLock lock(*this);
            if (m_model && !m_closing)
                m_model->receiveLine(line);
        }
        startTimer(m_commandTimer, kCommandMs);
        return;
    }
    if (!complete)
        return;
    {
        DeviceLock lock(*this);
        if (m_socket.load() < 0 || m_closing)
            return;
        stopTimer(m_commandTimer);
        m_established.store(true);
        m_announcing = true;
    }
    if (SCPDeviceManager* manager = SCPDeviceManager::instance())
        manager->deviceConnected(this);
    {
        DeviceLock lock(*this);
        m_announcing = false;
    }
    sendKeepAlive();
    startTimer(m_keepAliveTimer, kKeepAliveMs);
    startTimer(m_commandTimer, kCommandMs);
}

void SCPDevice::sendKeepAlive()
{
    sendLine(kKeepAlive1);
    sendLine(kKeepAlive2);
}

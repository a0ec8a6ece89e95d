/*
 * Runs the server with two tasks: a receive task reads datagrams from the request port and turns
 * each into a read, write or error connector in m_transfers, or queues it in m_waiting; a tick
 * task runs idle on each transfer, deletes closed ones and serves the queue. The recursive
 * m_connectorLock serialises both tasks over the list and the queue; m_fileLock guards the file
 * table, and startRequest takes it inside the connector lock. A process-wide list counts live
 * servers for teardown checks.
 */
#include "TFTPServer/TFTPServer.h"

#include "TFTPServer/TFTPConnector.h"
#include "TFTPServer/TFTPRequest.h"
#include "TFTPServer/TFTPSocket.h"

#include "OSLayer/OSLayer.h"

#include <algorithm>

using namespace tftp;

namespace {

// The servers alive in the process. The lock lives as long as the process,
// so no server can find it half created or already gone.
std::mutex& liveLock()
{
    static std::mutex lock;
    return lock;
}

std::list<TFTPServer*>& liveServers()
{
    static std::list<TFTPServer*> servers;
    return servers;
}

uint32_t nowMs()
{
    uint32_t ms = 0;
    os_getTickMs(&ms);
    return ms;
}

bool startTask(uint16_t* id, const char* name, os_TaskEntry entry, void* argument)
{
    os_TaskAttributes a = {};
    a.entry = entry;
    a.stackSize = 4096;
    a.name = name;
    if (os_createTask(id, &a) < 0)
        return false;
    if (os_startTask(*id, argument) < 0) {
        os_stopTask(id);
        return false;
    }
    return true;
}

} // namespace

TFTPServer::TFTPServer(ITFTPServerObserver* observer, const vsock_address& localAddress, const vsock_address& peer,
                       uint16_t port, uint32_t sizeLimit)
    : m_observer(observer)
    , m_port(port)
    , m_files(sizeLimit)
    , m_tickTask(OS_NO_ID)
    , m_receiveTask(OS_NO_ID)
{
    {
        // Registered before any early return, so the destructor's removal always finds it, even
        // for a server that did not open.
        std::lock_guard<std::mutex> lock(liveLock());
        liveServers().push_back(this);
    }
    // A non-IPv4 peer leaves m_peerValid false, and every request then counts as a stranger's and
    // gets ERROR 2.
    m_peerValid = ipv4Of(peer, &m_peerIp);
    if (!ipv4Of(localAddress, &m_localIp))
        return;
    m_socket = openUdp(m_localIp, port);
    if (m_socket < 0)
        return;
    m_wake = openWake();
    // The tick task may already run when the receive task fails to start, so the stop flag is set
    // and the wake raised before both are stopped.
    if (m_wake < 0 || !startTask(&m_tickTask, "SCPDeviceIdle", &TFTPServer::tickTask, this)
        || !startTask(&m_receiveTask, "TFTPServerSocketReceive", &TFTPServer::receiveTask, this)) {
        OS_TRACE("tftp: server tasks did not start");
        m_stopping = true;
        wake(m_wake);
        os_stopTask(&m_tickTask);
        os_stopTask(&m_receiveTask);
        closeFd(m_socket);
    }
}

TFTPServer::~TFTPServer()
{
    // Tasks stop before transfers are deleted, so no tick or request touches a deleted connector;
    // the descriptors close only once the tasks are gone.
    m_stopping = true;
    wake(m_wake);
    os_stopTask(&m_tickTask);
    os_stopTask(&m_receiveTask);
    {
        std::lock_guard<std::recursive_mutex> lock(m_connectorLock);
        for (TFTPConnector* t : m_transfers)
            delete t;
        m_transfers.clear();
    }
    closeFd(m_socket);
    closeFd(m_wake);
    std::lock_guard<std::mutex> lock(liveLock());
    liveServers().remove(this);
}

std::unique_ptr<TFTPServer> TFTPServer::openOnFreePort(ITFTPServerObserver* observer, const vsock_address& localAddress,
                                                       const vsock_address& peer, uint32_t sizeLimit,
                                                       uint16_t firstPort, uint16_t lastPort)
{
    // A 32-bit counter: with uint16_t and lastPort 65535, port <= lastPort would always hold and
    // the loop would never end. Each server that fails to open is destroyed as the loop moves on.
    for (uint32_t port = firstPort; port <= lastPort; ++port) {
        std::unique_ptr<TFTPServer> server(new TFTPServer(observer, localAddress, peer, uint16_t(port), sizeLimit));
        if (server->isOpen())
            return server;
    }
    return nullptr;
}

bool TFTPServer::isOpen() const
{
    return m_socket >= 0 && m_receiveTask != OS_NO_ID;
}

bool TFTPServer::putFile(const std::string& name, const std::vector<char>& bytes)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    return m_files.put(name, bytes);
}

std::vector<char> TFTPServer::getFile(const std::string& name, bool* found) const
{
    std::vector<char> bytes;
    std::lock_guard<std::mutex> lock(m_fileLock);
    bool ok = m_files.get(name, &bytes);
    if (found)
        *found = ok;
    return bytes;
}

void TFTPServer::setExpectedFiles(const std::set<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    m_files.setWritable(names);
}

bool TFTPServer::reserveIncoming(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    return m_files.reserve(bytes);
}

void TFTPServer::releaseIncoming(uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    m_files.release(bytes);
}

bool TFTPServer::storeReceived(const std::string& name, const std::vector<char>& bytes, uint64_t reserved)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    // The write's own reservation goes first: with limit 100, total 40 and this write holding 50
    // for a 50-byte file, 90 + 50 > 100 would refuse it, while after release 90 fits. The
    // reservation is given back even when receive refuses.
    m_files.release(reserved);
    return m_files.receive(name, bytes);
}

size_t TFTPServer::transferCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_connectorLock);
    return m_transfers.size();
}

size_t TFTPServer::liveCount()
{
    std::lock_guard<std::mutex> lock(liveLock());
    return liveServers().size();
}

void TFTPServer::tick()
{
    std::lock_guard<std::recursive_mutex> lock(m_connectorLock);
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        TFTPConnector* t = *it;
        if (t->isClosed()) {
            delete t;
            it = m_transfers.erase(it);
        } else {
            t->idle();
            ++it;
        }
    }
    // Runs after the clean-up, so places just freed go to waiting requests.
    serveWaiting();
}

void TFTPServer::reapClosed()
{
    // No lock of its own: its caller here, handleRequest, holds m_connectorLock.
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if ((*it)->isClosed()) {
            delete *it;
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
}

void TFTPServer::tickTask(void* argument)
{
    TFTPServer* server = static_cast<TFTPServer*>(argument);
    uint32_t got = 0;
    // tick runs once before the first wait; only OS_E_TERMINATED from os_waitFlag ends the loop,
    // and any other result, a time-out included, leads to another tick.
    do {
        server->tick();
    } while (os_waitFlag(&got, 0xE0000, 20) != OS_E_TERMINATED);
    os_exitTask();
}

void TFTPServer::receiveTask(void* argument)
{
    static_cast<TFTPServer*>(argument)->receiveLoop();
    os_exitTask();
}

void TFTPServer::receiveLoop()
{
    uint8_t buffer[kReceiveBufferSize];
    while (!m_stopping) {
        // A false wait ends the loop for good; inside, datagrams are drained until receiveFrom
        // returns 0 or less, and m_stopping is checked again so no request starts during teardown.
        if (!waitReadable(m_socket, m_wake))
            break;
        for (;;) {
            uint32_t ip = 0;
            uint16_t port = 0;
            long n = receiveFrom(m_socket, buffer, sizeof buffer, &ip, &port);
            if (n <= 0 || m_stopping)
                break;
            handleRequest(ip, port, buffer, size_t(n));
        }
    }
}

void TFTPServer::handleRequest(uint32_t peerIp, uint16_t peerPort, const uint8_t* bytes, size_t length)
{
    // Closed transfers do not count, so a new request from the port of a finished transfer starts
    // a new one.
    std::lock_guard<std::recursive_mutex> lock(m_connectorLock);
    // A repeated request of a running or waiting transfer.
    for (TFTPConnector* t : m_transfers)
        if (!t->isClosed() && t->peerIp() == peerIp && t->peerPort() == peerPort)
            return;
    for (const Waiting& w : m_waiting)
        if (w.peerIp == peerIp && w.peerPort == peerPort)
            return;
    // A transfer that just finished must not count against the bound until
    // the next tick: its task goes now.
    reapClosed();
    startRequest(peerIp, peerPort, bytes, length, true);
}

void TFTPServer::startRequest(uint32_t peerIp, uint16_t peerPort, const uint8_t* bytes, size_t length, bool mayWait)
{
    // Every kind of connector counts, error ones included: with 4 in the list the request is busy.
    const bool busy = m_transfers.size() >= kMaxTransfers;
    TFTPConnector* transfer = nullptr;
    {
        std::lock_guard<std::mutex> files(m_fileLock);
        bool fromPeer = m_peerValid && peerIp == m_peerIp;
        RequestDecision d = decideRequest(bytes, length, fromPeer, m_files, busy);
        // Only a request refused as busy may wait, only once (serveWaiting passes false), and only
        // while fewer than 8 wait; the ninth is refused at once.
        if (d.busy && mayWait && m_waiting.size() < kMaxWaiting) {
            // The peer may simply be ahead of us: its last transfer is over on
            // its side, but the transfer's task has not yet read the final
            // packet. Wait a moment for a free place.
            m_waiting.push_back({peerIp, peerPort, Packet(bytes, bytes + length), nowMs()});
            return;
        }
        switch (d.kind) {
        case RequestDecision::Read: {
            std::vector<char> file;
            m_files.get(d.name, &file);
            transfer = new TFTPReadConnector(this, m_localIp, peerIp, peerPort, d.name, std::move(file));
            break;
        }
        case RequestDecision::Write:
            transfer = new TFTPWriteConnector(this, m_localIp, peerIp, peerPort, d.name, d.maxBytes);
            break;
        case RequestDecision::Refuse:
            transfer = new TFTPErrorConnector(this, m_localIp, peerIp, peerPort, d.code, d.message, d.report);
            break;
        }
    }
    m_transfers.push_back(transfer);
    // The transfer is listed before start; one whose start returns false leaves the list and is
    // deleted at once, so it holds no place.
    if (!transfer->start()) {
        m_transfers.remove(transfer);
        delete transfer;
    }
}

void TFTPServer::serveWaiting()
{
    const uint32_t now = nowMs();
    while (!m_waiting.empty()) {
        Waiting& w = m_waiting.front();
        // Unsigned subtraction survives the tick count wrapping: since 4294967000 and now 500 give
        // 796 ms, not expired.
        const bool expired = uint32_t(now - w.since) >= kMaxWaitMs;
        // The queue is oldest first, so when its front has neither expired nor found a place, no
        // later entry would either.
        if (!expired && m_transfers.size() >= kMaxTransfers)
            return;
        // Started now, or (still no place) refused as busy.
        Waiting next = std::move(w);
        // w was moved into next first because pop_front destroys the element w refers to; an
        // expired request with still no place is refused as busy by startRequest.
        m_waiting.pop_front();
        startRequest(next.peerIp, next.peerPort, next.request.data(), next.request.size(), false);
    }
}

void TFTPServer::notifyFileReceived(const vsock_address& peer, const std::string& name)
{
    // With no observer, events are dropped.
    if (m_observer)
        m_observer->fileReceived(this, peer, name);
}

void TFTPServer::notifyReceiveTimeout(const vsock_address& peer, const std::string& name)
{
    if (m_observer)
        m_observer->receiveTimeout(this, peer, name);
}

void TFTPServer::notifyFileSent(const vsock_address& peer, const std::string& name)
{
    if (m_observer)
        m_observer->fileSent(this, peer, name);
}

void TFTPServer::notifySendTimeout(const vsock_address& peer, const std::string& name)
{
    if (m_observer)
        m_observer->sendTimeout(this, peer, name);
}

void TFTPServer::notifyTransferError(const vsock_address& peer, int code, const std::string& message)
{
    if (m_observer)
        m_observer->transferError(this, peer, code, message);
}

/*
 * Runs one TFTP transfer with one peer from a UDP port of its own, feeding received datagrams, and
 * the ticks from idle, to a session that returns a Step. run sends that step's packet and, when
 * the step ends the transfer, closes and reports to the server. The receive task and idle both
 * drive the session under m_mutex, and m_closed, set once, stops both. Destructors of the read and
 * write transfers stop the task before their own members go.
 */
#include "TFTPServer/TFTPConnector.h"

#include "TFTPServer/TFTPServer.h"
#include "TFTPServer/TFTPSocket.h"

#include "OSLayer/OSLayer.h"

using namespace tftp;

// Milliseconds from the OS tick; stays 0 when the call fails.
static uint32_t now()
{
    uint32_t ms = 0;
    os_getTickMs(&ms);
    return ms;
}

TFTPConnector::TFTPConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort)
    : m_server(server)
    , m_localIp(localIp)
    , m_peerIp(peerIp)
    , m_peerPort(peerPort)
    , m_receiveTask(OS_NO_ID)
{
}

TFTPConnector::~TFTPConnector()
{
    // The task must stop before the sockets close, since its loop waits on both.
    stopTask();
    closeFd(m_socket);
    closeFd(m_wake);
}

void TFTPConnector::stopTask()
{
    close();
    int32_t rc = os_stopTask(&m_receiveTask);
    if (rc < 0)
        OS_TRACE("tftp: stopping a transfer task gave %d", rc);
}

void TFTPConnector::close()
{
    // Only the first close wakes the task; later calls do nothing.
    if (!m_closed.exchange(true))
        wake(m_wake);
}

uint16_t TFTPConnector::localPort() const
{
    return m_socket < 0 ? 0 : boundPort(m_socket);
}

bool TFTPConnector::start()
{
    return openSocket(true);
}

bool TFTPConnector::openSocket(bool withReceiveTask)
{
    // Port 0 lets the system pick a free port, which localPort then reports.
    m_socket = openUdp(m_localIp, 0);
    if (m_socket < 0)
        return false;
    if (!withReceiveTask)
        return true;
    m_wake = openWake();
    os_TaskAttributes a = {};
    a.entry = &TFTPConnector::receiveTask;
    a.stackSize = 4096;
    a.name = "TFTPConnectorSocketReceive";
    // On failure the wake socket, if it opened, is left for the destructor to close.
    if (m_wake < 0 || os_createTask(&m_receiveTask, &a) < 0) {
        OS_TRACE("tftp: no receive task for a transfer");
        closeFd(m_socket);
        return false;
    }
    // The task gets its transfer directly: the transfer outlives it, since
    // destruction stops the task first.
    if (os_startTask(m_receiveTask, this) < 0) {
        os_stopTask(&m_receiveTask);
        closeFd(m_socket);
        return false;
    }
    return true;
}

bool TFTPConnector::sendPacket(const Packet& packet)
{
    if (isClosed())
        return false;
    return sendTo(m_socket, m_peerIp, m_peerPort, packet);
}

void TFTPConnector::sendError(int code, const std::string& message, bool report)
{
    if (!isClosed())
        sendTo(m_socket, m_peerIp, m_peerPort, makeError(uint16_t(code), message));
    close();
    if (report)
        m_server->notifyTransferError(peer(), code, message);
}

void TFTPConnector::run(const Step& step, const std::string& name)
{
    // A step without a packet counts as sent.
    bool sent = step.packet.empty() || sendPacket(step.packet);
    // An error step ends the transfer with its own code and message, whether or not its packet
    // went out.
    if (step.end == Step::Error) {
        close();
        m_server->notifyTransferError(peer(), step.code, step.message);
        return;
    }
    if (!sent) {
        // Nobody would hear of the transfer again: say so at once.
        close();
        m_server->notifyTransferError(peer(), ErrUndefined, "Send");
        return;
    }
    switch (step.end) {
    case Step::Running:
    case Step::Error:
        return;
    case Step::FileSent:
        close();
        m_server->notifyFileSent(peer(), name);
        return;
    case Step::SendTimeout:
        close();
        m_server->notifySendTimeout(peer(), name);
        return;
    case Step::FileReceived:
        close();
        m_server->notifyFileReceived(peer(), name);
        return;
    case Step::ReceiveTimeout:
        close();
        m_server->notifyReceiveTimeout(peer(), name);
        return;
    }
}

void TFTPConnector::receiveTask(void* argument)
{
    static_cast<TFTPConnector*>(argument)->receiveLoop();
    os_exitTask();
}

void TFTPConnector::receiveLoop()
{
    uint8_t buffer[kReceiveBufferSize];
    // One datagram per wake-up: the exchange is lock-step, so a second read
    // would almost always find nothing; poll reports what is left.
    while (!isClosed()) {
        if (!waitReadable(m_socket, m_wake))
            break;
        uint32_t ip = 0;
        uint16_t port = 0;
        // The sender's address and port come back in host order, to be compared with the peer's.
        long n = receiveFrom(m_socket, buffer, sizeof buffer, &ip, &port);
        if (n <= 0)
            continue;
        // A datagram from any other address or port gets an unknown-transfer-ID error and does not
        // reach the session.
        if (ip != m_peerIp || port != m_peerPort) {
            // Not this transfer's peer: tell the sender, leave the transfer alone.
            sendTo(m_socket, ip, port, makeError(ErrUnknownTransferID, ""));
            continue;
        }
        // Serializes with idle and start; the closed flag is checked again because idle may have
        // ended the transfer while this task waited for the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!isClosed())
            receivePacket(buffer, size_t(n));
    }
}

// ---------------------------------------------------------------- error

TFTPErrorConnector::TFTPErrorConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort,
                                       int code, std::string message, bool report)
    : TFTPConnector(server, localIp, peerIp, peerPort)
    , m_code(code)
    , m_message(std::move(message))
    , m_report(report)
{
}

bool TFTPErrorConnector::start()
{
    // Sent from a port of its own like every answer to a request; there is
    // nothing to receive, so no task.
    if (openSocket(false))
        sendError(m_code, m_message, m_report);
    else
        close();
    // Always false, as no transfer is left running after the one error packet.
    return false;
}

void TFTPErrorConnector::receivePacket(const uint8_t*, size_t)
{
    // Any packet is answered with an illegal-operation error, which also closes the connector.
    sendError(ErrIllegalOperation, "ErrorConnector");
}

// ---------------------------------------------------------------- transfers

TFTPTransferConnector::TFTPTransferConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp,
                                             uint16_t peerPort, std::string name)
    : TFTPConnector(server, localIp, peerIp, peerPort)
    , m_name(std::move(name))
{
}

bool TFTPTransferConnector::start()
{
    // A socket or task failure is reported as code 0 "Socket", the same way a transfer error is.
    if (!openSocket(true)) {
        close();
        m_server->notifyTransferError(peer(), ErrUndefined, "Socket");
        return false;
    }
    // The receive task is already running and could deliver a packet during the first step.
    std::lock_guard<std::mutex> lock(m_mutex);
    carryOut(m_session->start(now()));
    // True only if the first step did not end the transfer.
    return !isClosed();
}

void TFTPTransferConnector::carryOut(Step step)
{
    // When the session has finished, sessionEnded runs before the final packet is sent and before
    // the server is told.
    if (m_session->finished())
        sessionEnded();
    run(step, m_name);
}

void TFTPTransferConnector::receivePacket(const uint8_t* bytes, size_t length)
{
    carryOut(m_session->receive(bytes, length, now()));
}

void TFTPTransferConnector::idle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isClosed())
        carryOut(m_session->tick(now()));
}

TFTPReadConnector::TFTPReadConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort,
                                     std::string name, std::vector<char> file)
    : TFTPTransferConnector(server, localIp, peerIp, peerPort, std::move(name))
{
    m_session.reset(new ReadSession(std::move(file)));
}

TFTPReadConnector::~TFTPReadConnector()
{
    // Stopping here, not in the base destructor, keeps the session alive while the task could
    // still use it.
    stopTask();
}

TFTPWriteConnector::TFTPWriteConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort,
                                       std::string name, uint64_t maxBytes)
    : TFTPTransferConnector(server, localIp, peerIp, peerPort, std::move(name))
{
    m_session.reset(new WriteSession(
        [this](const std::vector<char>& bytes) {
            // The reservation goes to storeReceived and m_reserved is zeroed, so sessionEnded does
            // not release the same bytes again.
            uint64_t held = m_reserved;
            m_reserved = 0;
            return m_server->storeReceived(m_name, bytes, held);
        },
        maxBytes,
        [this](size_t bytes) {
            // Each chunk is reserved with the server first; if the server refuses, the session is
            // told false and nothing is added.
            if (!m_server->reserveIncoming(bytes))
                return false;
            m_reserved += bytes;
            return true;
        }));
}

TFTPWriteConnector::~TFTPWriteConnector()
{
    stopTask();
    // Releases whatever reservation a transfer that ended without storing still holds.
    sessionEnded();
}

void TFTPWriteConnector::sessionEnded()
{
    // For example, 1024 bytes reserved and no store: 1024 bytes are released and m_reserved
    // becomes 0, so a second call releases nothing.
    m_server->releaseIncoming(m_reserved);
    m_reserved = 0;
}

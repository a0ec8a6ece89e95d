// One transfer of the TFTP server: its own UDP socket (the transfer's port),
// its own receive task, and the block exchange (TFTPSession.h). The server
// creates it for an accepted request, calls start() once, idle() every tick,
// and destroys it at the first tick after it closed.
#pragma once

#include "TFTPServer/TFTPAddress.h"
#include "TFTPServer/TFTPSession.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFTPServer;

class TFTPConnector {
public:
    TFTPConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort);
    virtual ~TFTPConnector();
    TFTPConnector(const TFTPConnector&) = delete;
    TFTPConnector& operator=(const TFTPConnector&) = delete;

    // Opens the socket, starts the receive task, sends the first packet.
    // False when the transfer is over already (the server destroys it).
    virtual bool start();
    // One datagram from the peer, on the transfer's receive task.
    virtual void receivePacket(const uint8_t* bytes, size_t length) = 0;
    // Retransmission and time-out, on the server's tick task.
    virtual void idle() {}

    bool isClosed() const { return m_closed.load(); }
    // Ends the transfer: no packet is handled or sent any more. The socket
    // and the task go when the object is destroyed.
    void close();

    uint32_t peerIp() const { return m_peerIp; }
    uint16_t peerPort() const { return m_peerPort; }
    uint16_t localPort() const;
    vsock_address peer() const { return tftp::ipv4Address(m_peerIp); }

protected:
    // Closes and waits for the receive task to end; every derived destructor
    // calls it first, so the task never sees a half-destroyed transfer.
    void stopTask();
    bool openSocket(bool withReceiveTask);
    bool sendPacket(const tftp::Packet& packet);
    // Sends ERROR code/message, reports it and closes.
    void sendError(int code, const std::string& message, bool report = true);
    // Carries out what a session asked for, in order: the packet, then the
    // report; a packet that cannot be sent ends the transfer with an error.
    void run(const tftp::Step& step, const std::string& name);

    TFTPServer* m_server;
    uint32_t m_localIp;
    uint32_t m_peerIp;
    uint16_t m_peerPort;
    // Serialises the receive task and the tick on this transfer.
    std::mutex m_mutex;

private:
    static void receiveTask(void* argument);
    void receiveLoop();

    int m_socket = -1;
    int m_wake = -1;
    uint16_t m_receiveTask;
    std::atomic<bool> m_closed{false};
};

// Answers a refused request with one ERROR packet from a fresh port and ends.
class TFTPErrorConnector : public TFTPConnector {
public:
    // `report`: whether the observer hears of it (not for strangers).
    TFTPErrorConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort, int code,
                       std::string message, bool report);
    bool start() override;
    void receivePacket(const uint8_t* bytes, size_t length) override;

private:
    int m_code;
    std::string m_message;
    bool m_report;
};

// A transfer of the file `name` driven by its session; reads and writes
// differ only in the session.
class TFTPTransferConnector : public TFTPConnector {
public:
    bool start() override;
    void receivePacket(const uint8_t* bytes, size_t length) override;
    void idle() override;

protected:
    TFTPTransferConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort, std::string name);
    // The session just ended; called before its last packet goes out and
    // before anybody hears of the end.
    virtual void sessionEnded() {}
    // Runs one step of the session.
    void carryOut(tftp::Step step);

    std::string m_name;
    // Set by the derived constructor. The derived destructor stops the
    // receive task (see stopTask) before the session goes.
    std::unique_ptr<tftp::Session> m_session;
};

// Sends a file the peer reads.
class TFTPReadConnector : public TFTPTransferConnector {
public:
    TFTPReadConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort, std::string name,
                      std::vector<char> file);
    ~TFTPReadConnector() override;
};

// Receives a file the peer writes, at most `maxBytes` (0 = any). The bytes
// it holds are reserved with the server until the file is stored or the
// transfer ends.
class TFTPWriteConnector : public TFTPTransferConnector {
public:
    TFTPWriteConnector(TFTPServer* server, uint32_t localIp, uint32_t peerIp, uint16_t peerPort, std::string name,
                       uint64_t maxBytes);
    ~TFTPWriteConnector() override;

protected:
    // Gives the bytes held back to the server at once: a refused write must
    // not keep others from the room.
    void sessionEnded() override;

private:
    // Touched only by the session, under m_mutex, and by the destructor.
    uint64_t m_reserved = 0;
};

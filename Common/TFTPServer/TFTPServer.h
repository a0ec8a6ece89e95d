// An in-memory TFTP server (RFC 1350, 512-byte blocks, no options) that one
// processor reads its files from and writes its files to.
//
//   auto server = TFTPServer::openOnFreePort(observer, localAddress, deviceAddress, 32u << 20);
//   if (!server) ... no port ...
//   server->putFile("setup", bytes);              // files the processor may read
//   server->setExpectedFiles({"setup", ...});     // names it may write
//   ... tell the processor server->port() ...
//   bool found; std::vector<char> got = server->getFile("setup", &found);
//
// Only the processor's address is served: requests from any other address
// are refused with ERROR 2 and never reach the observer. At most
// kMaxTransfers run at once; a few more requests wait up to kMaxWaitMs for
// a place, the rest are refused with ERROR 0 "Busy"; neither gets a task or
// reaches the observer. File names are keys of the table, nothing else.
// Needs the task layer (os_init) running.
#pragma once

#include "TFTPServer/ITFTPServerObserver.h"
#include "TFTPServer/TFTPAddress.h"
#include "TFTPServer/TFTPFileTable.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TFTPConnector;

class TFTPServer {
public:
    static constexpr uint16_t kFirstPort = 50111;
    static constexpr uint16_t kLastPort = 61000;
    // The processor moves one file at a time; a few at once leave room for a
    // retry while an old transfer winds down. Each transfer is a task, and a
    // burst of requests (a source address is easily forged on a LAN) must
    // never take the task ids the rest of the program needs.
    static constexpr size_t kMaxTransfers = 4;
    // Requests that wait for a place, and for how long at most (about when a
    // peer repeats its request anyway).
    static constexpr size_t kMaxWaiting = 8;
    static constexpr uint32_t kMaxWaitMs = 1000;

    // Binds `port` on the local IPv4 address and serves `peer` only; a size
    // limit of 0 stores any amount. Test isOpen() before use.
    TFTPServer(ITFTPServerObserver* observer, const vsock_address& localAddress, const vsock_address& peer,
               uint16_t port, uint32_t sizeLimit);
    virtual ~TFTPServer();
    TFTPServer(const TFTPServer&) = delete;
    TFTPServer& operator=(const TFTPServer&) = delete;

    // The first port from `firstPort` to `lastPort` that opens; null when none.
    static std::unique_ptr<TFTPServer> openOnFreePort(ITFTPServerObserver* observer, const vsock_address& localAddress,
                                                      const vsock_address& peer, uint32_t sizeLimit,
                                                      uint16_t firstPort = kFirstPort, uint16_t lastPort = kLastPort);

    bool isOpen() const;
    uint16_t port() const { return m_port; }

    // Offers a file for reading; false when the total would pass the size
    // limit (a file already offered under the name then stays as it was).
    bool putFile(const std::string& name, const std::vector<char>& bytes);
    // A copy of a stored file (offered or received); empty and found = false
    // when there is none.
    std::vector<char> getFile(const std::string& name, bool* found = nullptr) const;
    // The names the processor may write in the running operation (replaces
    // the previous set). A write of any other name, or of a name offered
    // with putFile, is refused.
    void setExpectedFiles(const std::set<std::string>& names);

    // One tick of every transfer: retransmissions, time-outs, clean-up of
    // finished transfers. The tick task calls it every 20 ms.
    void tick();

    // Transfers alive (finished ones go at the next tick), and servers alive
    // in the process: for teardown checks.
    size_t transferCount() const;
    static size_t liveCount();

    // For the transfers.
    void notifyFileReceived(const vsock_address& peer, const std::string& name);
    void notifyReceiveTimeout(const vsock_address& peer, const std::string& name);
    void notifyFileSent(const vsock_address& peer, const std::string& name);
    void notifySendTimeout(const vsock_address& peer, const std::string& name);
    void notifyTransferError(const vsock_address& peer, int code, const std::string& message);
    // A write transfer's bytes in progress (see TFTPFileTable::reserve), and
    // its complete file, stored once its `reserved` bytes were given back.
    bool reserveIncoming(uint64_t bytes);
    void releaseIncoming(uint64_t bytes);
    bool storeReceived(const std::string& name, const std::vector<char>& bytes, uint64_t reserved);

private:
    static void tickTask(void* argument);
    static void receiveTask(void* argument);
    void receiveLoop();
    void handleRequest(uint32_t peerIp, uint16_t peerPort, const uint8_t* bytes, size_t length);
    // Under the connector lock: destroys the finished transfers; decides a
    // request and starts its transfer (or lets it wait, with `mayWait`, when
    // all places are taken); starts waiting requests for free places and
    // refuses those that waited too long.
    void reapClosed();
    void startRequest(uint32_t peerIp, uint16_t peerPort, const uint8_t* bytes, size_t length, bool mayWait);
    void serveWaiting();

    ITFTPServerObserver* m_observer;
    uint32_t m_localIp = 0;
    uint32_t m_peerIp = 0;
    bool m_peerValid = false;
    uint16_t m_port;

    mutable std::mutex m_fileLock;
    TFTPFileTable m_files;

    // Guards the transfer list, request handling and the tick.
    mutable std::recursive_mutex m_connectorLock;
    std::list<TFTPConnector*> m_transfers;
    struct Waiting {
        uint32_t peerIp;
        uint16_t peerPort;
        std::vector<uint8_t> request;
        uint32_t since;
    };
    std::deque<Waiting> m_waiting;

    uint16_t m_tickTask;
    uint16_t m_receiveTask;
    int m_socket = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
};

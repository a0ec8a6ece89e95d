// Test helpers: a plain POSIX UDP peer, an observer that records, and a way
// to run the real TFTP clients.
#pragma once

#include "TFTPServer/ITFTPServerObserver.h"
#include "TFTPServer/TFTPPacket.h"
#include "TestWaits.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tftptest {

// Host-order values; address() converts them with htonl. Two loopback addresses let a test act as
// a second, unknown host.
constexpr uint32_t kLocalhost = 0x7f000001;  // 127.0.0.1
constexpr uint32_t kStranger = 0x7f000002;   // 127.0.0.2

// A UDP socket of its own on a loopback address, any port.
class UdpPeer {
public:
    // Binds to port 0, so the system picks a free port; port() reads it back.
    explicit UdpPeer(uint32_t ip = kLocalhost)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = address(ip, 0);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~UdpPeer() { ::close(m_fd); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    void send(uint16_t port, const std::vector<uint8_t>& bytes, uint32_t ip = kLocalhost)
    {
        sockaddr_in a = address(ip, port);
        ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // Next datagram within `timeoutMs`; its source port in `from`.
    bool receive(std::vector<uint8_t>* bytes, uint16_t* from = nullptr, int timeoutMs = kTestWait)
    {
        pollfd p{m_fd, POLLIN, 0};
        // Waits up to timeoutMs. A timeout or an error returns false.
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        // Any part of a datagram longer than 4096 bytes is dropped by recvfrom.
        uint8_t buf[4096];
        sockaddr_in a;
        socklen_t len = sizeof a;
        // poll said data is ready, so MSG_DONTWAIT keeps this read from blocking.
        ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &len);
        if (n < 0)
            return false;
        bytes->assign(buf, buf + n);
        if (from)
            *from = ntohs(a.sin_port);
        return true;
    }
    // Whether a datagram is waiting right now.
    bool pending()
    {
        pollfd p{m_fd, POLLIN, 0};
        // A timeout of 0 checks without waiting.
        return ::poll(&p, 1, 0) > 0;
    }
    uint16_t port() const
    {
        sockaddr_in a;
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }

private:
    static sockaddr_in address(uint32_t ip, uint16_t port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(ip);
        return a;
    }
    int m_fd;
};

struct Event {
    // One kind per observer callback.
    enum Kind { FileReceived, ReceiveTimeout, FileSent, SendTimeout, TransferError } kind;
    std::string name;  // or the message of an error
    int code = 0;
    uint32_t peerIp = 0;
};

class Recorder : public ITFTPServerObserver {
public:
    void fileReceived(TFTPServer*, const vsock_address& p, const std::string& n) override { add({Event::FileReceived, n, 0, ip(p)}); }
    void receiveTimeout(TFTPServer*, const vsock_address& p, const std::string& n) override { add({Event::ReceiveTimeout, n, 0, ip(p)}); }
    void fileSent(TFTPServer*, const vsock_address& p, const std::string& n) override { add({Event::FileSent, n, 0, ip(p)}); }
    void sendTimeout(TFTPServer*, const vsock_address& p, const std::string& n) override { add({Event::SendTimeout, n, 0, ip(p)}); }
    void transferError(TFTPServer*, const vsock_address& p, int code, const std::string& m) override { add({Event::TransferError, m, code, ip(p)}); }

    // Waits until `count` events arrived; a hook runs inside each call first.
    bool waitFor(size_t count, int timeoutMs = kTestWait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is checked under the lock before any waiting, so events that arrived earlier
        // count too. Returns false if `count` is not reached in time.
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
    }
    std::vector<Event> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns a copy, so the caller can read it while callbacks keep adding events.
        return m_events;
    }
    std::function<void(const Event&)> onEvent;

private:
    static uint32_t ip(const vsock_address& a)
    {
        return uint32_t(a.address[0]) << 24 | uint32_t(a.address[1]) << 16 | uint32_t(a.address[2]) << 8 | a.address[3];
    }
    void add(const Event& e)
    {
        // The hook runs before the lock is taken and before the event is stored. It can therefore
        // call events() without deadlocking, and waitFor sees the event only after the hook
        // returns.
        if (onEvent)
            onEvent(e);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// Runs a shell command; its exit code, with stdout and stderr in `output`.
inline int run(const std::string& command, std::string* output = nullptr)
{
    // Stderr goes into the same pipe as stdout, so `output` holds both.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = ::pclose(p);
    if (output)
        *output = out;
    // A command ended by a signal gives -1, as does a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tftptest

// Discovery test support: a fake tick, a recorder of host events, a packet
// builder, and a tiny simulated host that answers from 127.0.0.2 with plain
// POSIX sockets (so the library's own socket layer is what gets tested).
#pragma once

#include "OSLayer/OSLayer.h"
#include "TestWaits.h"
#include "qwnt/qwnt.h"
#include "vsock/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The tick seen by every timer while a test runs; starts just before the
// 32-bit wrap so alive and query timers cross it.
struct FakeTick {
    static std::atomic<uint32_t>& now()
    {
        // 0xFFFFF000 is 4096 ms before the wrap, so a 5000 ms period started here ends at tick
        // 904.
        static std::atomic<uint32_t> t{0xFFFFF000u};
        return t;
    }
    // Matches the hook's signature; the context pointer is unused.
    static uint32_t read(void*) { return now().load(); }
    static void install()
    {
        // Resets the tick on each install, so every test starts the same distance before the wrap
        // whatever earlier tests advanced.
        now() = 0xFFFFF000u;
        os_setTickHook(read, nullptr);
    }
    static void remove() { os_setTickHook(nullptr, nullptr); }
    // Unsigned atomic addition wraps modulo 2^32, which is how the tick crosses zero.
    static void advance(uint32_t ms) { now() += ms; }
};

// Holds a copy of every field of a host record, so an event stays valid after the callback's
// record is reused.
struct HostEvent {
    int32_t alive;
    uint8_t messageKind;
    uint8_t fieldA, fieldB;
    vsock_address address;
    vsock_address sender;
    vsock_address network;
    std::string name;
    Bytes data;
    Bytes mac;
};

class HostLog {
public:
    static HostLog& instance()
    {
        static HostLog log;
        return log;
    }
    // The record is copied before the lock is taken; name and data are copied by their lengths,
    // and the MAC is always six bytes.
    static void callback(const QwntLocalHost* h, int32_t alive)
    {
        HostEvent e;
        e.alive = alive;
        e.messageKind = h->messageKind;
        e.fieldA = h->fieldA;
        e.fieldB = h->fieldB;
        e.address = h->address;
        e.sender = h->senderAddress;
        e.network = h->networkAddress;
        e.name.assign(reinterpret_cast<const char*>(h->name), h->nameLength);
        e.data.assign(h->data, h->data + h->dataLength);
        e.mac.assign(h->mac, h->mac + 6);
        HostLog& l = instance();
        std::lock_guard<std::mutex> lock(l.m_mutex);
        l.m_events.push_back(e);
        // Notified under the lock, so a waiter cannot miss an event between its check and its
        // wait.
        l.m_changed.notify_all();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    // Waits (safety limit only) until at least n events are recorded.
    std::vector<HostEvent> waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns after kTestWait even if fewer events arrived; the caller checks the returned
        // copy itself.
        m_changed.wait_for(lock, std::chrono::milliseconds(kTestWait), [&] { return m_events.size() >= n; });
        return m_events;
    }
    // Waits (safety limit only) until some event satisfies `pred`.
    template <class P>
    std::vector<HostEvent> waitUntil(P pred)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested against every event recorded so far, not only the newest one.
        m_changed.wait_for(lock, std::chrono::milliseconds(kTestWait), [&] {
            for (const HostEvent& e : m_events)
                if (pred(e))
                    return true;
            return false;
        });
        return m_events;
    }
    std::vector<HostEvent> all()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<HostEvent> m_events;
};

struct PacketFields {
    uint8_t flags = 0x80; // an answer
    uint8_t addressKind = 4;
    Bytes address = {127, 0, 0, 2};
    Bytes mac = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::string name = "_kvn-scp";
    Bytes data;
};

inline Bytes makePacket(const PacketFields& s)
{
    const size_t n = s.name.size(), d = s.data.size();
    // The layout is a 4-byte magic, a 2-byte length, flags, address kind, a 16-byte address, a
    // 6-byte MAC, the name length and name, and a 2-byte data length and the data: 33 bytes plus
    // name and data.
    Bytes p(33 + n + d, 0);
    std::memcpy(p.data(), "QWNT", 4);
    // L counts everything after the 6-byte header: the defaults give 41 bytes and L 35.
    const size_t l = p.size() - 6;
    p[4] = uint8_t(l >> 8);
    p[5] = uint8_t(l);
    p[6] = s.flags;
    p[7] = s.addressKind;
    // At most 16 address bytes are copied, and a shorter address leaves the rest zero.
    std::memcpy(&p[8], s.address.data(), std::min<size_t>(16, s.address.size()));
    std::memcpy(&p[24], s.mac.data(), 6);
    // The name length is a single byte, so a name is limited to 255 bytes.
    p[30] = uint8_t(n);
    std::memcpy(&p[31], s.name.data(), n);
    p[31 + n] = uint8_t(d >> 8);
    p[32 + n] = uint8_t(d);
    if (d)
        std::memcpy(&p[33 + n], s.data.data(), d);
    return p;
}

inline Bytes ip4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return {a, b, c, d};
}

inline vsock_address addr4(const char* text)
{
    // Starts zeroed, and the parse result is not checked.
    vsock_address a{};
    vsock_parseAddress(4, text, &a);
    return a;
}

// A UDP socket bound to `address`:`port` (port 0: ephemeral).
class UdpSocket {
public:
    UdpSocket(const char* address, uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, address, &sa.sin_addr);
        // Only the bind result is kept; socket and address errors are not checked.
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
        socklen_t len = sizeof sa;
        // Reads back the port the system chose when 0 was asked for.
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        // Every socket starts with the test wait as its receive time-out, so receive never blocks
        // forever.
        setTimeoutMs(kTestWait);
    }
    ~UdpSocket() { close(m_fd); }
    bool bound() const { return m_bound; }
    uint16_t port() const { return m_port; }
    void setTimeoutMs(int ms)
    {
        // Milliseconds split into seconds and microseconds: 1500 becomes 1 s and 500000 us.
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    void sendTo(const char* address, uint16_t port, const Bytes& data)
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, address, &sa.sin_addr);
        sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    // One datagram, or an empty vector after the time-out.
    Bytes receive(std::string* fromAddress = nullptr, uint16_t* fromPort = nullptr)
    {
        Bytes buf(65536);
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        ssize_t n = recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&sa), &len);
        // recvfrom gives -1 on a time-out, which becomes an empty vector.
        buf.resize(n < 0 ? 0 : size_t(n));
        if (fromAddress) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
            *fromAddress = text;
        }
        if (fromPort)
            *fromPort = ntohs(sa.sin_port);
        return buf;
    }

private:
    int m_fd = -1;
    bool m_bound = false;
    uint16_t m_port = 0;
};

// A free UDP port on every address.
inline uint16_t freePort()
{
    // The socket closes on return, so the port is free, though nothing holds it for the caller.
    UdpSocket s("0.0.0.0", 0);
    return s.port();
}

// Platform layers running with the fake tick; discovery started by the test.
class DiscoveryLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake tick is installed before os_init, so every timer created afterwards reads it.
        FakeTick::install();
        ASSERT_EQ(os_init(), OS_SUCCESS);
        ASSERT_EQ(vsock_init(), VSOCK_OK);
        HostLog::instance().clear();
    }
    void TearDown() override
    {
        // qwnt_end is called again as long as it reports discovery still started.
        while (qwnt_end() == QWNT_STILL_STARTED) {
        }
        // The count is taken after discovery ends and before vsock_term, so sockets left open by
        // discovery are reported.
        EXPECT_EQ(vsock_countOpen(), 0) << "discovery left a socket open";
        vsock_term();
        EXPECT_EQ(os_countTasks(), 0);
        EXPECT_EQ(os_countSemaphores(), 0);
        EXPECT_EQ(os_shutdown(), OS_SUCCESS);
        FakeTick::remove();
    }
    static QwntRegistration lookFor(uint16_t port, uint32_t period = 5000, const char* local = "127.0.0.1")
    {
        QwntRegistration r{};
        r.kind = QWNT_KIND_LOOK_FOR;
        const uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
        std::memcpy(r.mac, mac, 6);
        r.localAddress = addr4(local);
        r.netmask = addr4("255.0.0.0");
        r.port = port;
        r.name = reinterpret_cast<const uint8_t*>("_kvn-scp");
        r.nameLength = 8;
        r.periodMs = period;
        return r;
    }
};

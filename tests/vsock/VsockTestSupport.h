// A fixture with the task layer and vsock running, an event recorder, and a
// plain POSIX UDP peer on 127.0.0.1 for traffic to and from vsock sockets.
#pragma once

#include "OSLayer/OSLayer.h"
#include "TestWaits.h"
#include "vsock/vsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Records one callback call: the entry index, event code and value, and the thread it ran on, for
// tests that check where events are reported.
struct RecordedEvent {
    int32_t index;
    int32_t code;
    int32_t value;
    std::thread::id thread;
};

// Keeps one process-wide list of events from every vsock socket. The callback appends to it under
// the mutex and wakes waitFor, and SetUp clears it so each test starts empty.
class EventLog {
public:
    static EventLog& instance()
    {
        // A function-local static is built once, thread-safe since C++11, and is shared by the
        // callback and the tests.
        static EventLog log;
        return log;
    }
    static void callback(int32_t index, const vsock_event* ev)
    {
        EventLog& l = instance();
        std::lock_guard<std::mutex> lock(l.m_mutex);
        l.m_events.push_back({index, ev->code, ev->value, std::this_thread::get_id()});
        // notify_all wakes every waiter, so each one rechecks the count for its own code.
        l.m_changed.notify_all();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    // Waits (with a generous safety limit, never for timing) until `n` events
    // with `code` have been recorded; returns them all.
    std::vector<RecordedEvent> waitFor(int32_t code, size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked under the lock, so events logged before the wait began still
        // count. On timeout the shorter list is returned and the caller's size check fails.
        m_changed.wait_for(lock, std::chrono::milliseconds(kTestWait), [&] { return countLocked(code) >= n; });
        std::vector<RecordedEvent> out;
        for (const auto& e : m_events)
            if (e.code == code)
                out.push_back(e);
        return out;
    }
    std::vector<RecordedEvent> all()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    size_t countLocked(int32_t code) const
    {
        size_t n = 0;
        for (const auto& e : m_events)
            n += e.code == code ? 1 : 0;
        return n;
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<RecordedEvent> m_events;
};

inline vsock_address ipv4(const char* text)
{
    // Zeroed first so that any bytes vsock_parseAddress leaves unset are zero.
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    EXPECT_EQ(vsock_parseAddress(4, text, &a), VSOCK_OK) << text;
    return a;
}

inline vsock_endpoint endpoint(const char* text, uint16_t port)
{
    vsock_endpoint e;
    std::memset(&e, 0, sizeof e);
    e.port = port;
    e.address = ipv4(text);
    return e;
}

inline vsock_callbackInfo callbackInfo()
{
    vsock_callbackInfo cb;
    std::memset(&cb, 0, sizeof cb);
    // Both fields are required, since vsock_open refuses zero flags or a null callback.
    cb.flags = VSOCK_DELIVER_EVENTS;
    cb.callback = EventLog::callback;
    return cb;
}

inline int32_t openUdp(const char* address, uint16_t port)
{
    vsock_openParams p;
    std::memset(&p, 0, sizeof p);
    p.kind = VSOCK_KIND_UDP;
    p.local = endpoint(address, port);
    vsock_callbackInfo cb = callbackInfo();
    return vsock_open(&p, &cb);
}

// A plain UDP socket on 127.0.0.1 with an ephemeral port.
class Peer {
public:
    Peer()
    {
        // Binding to port 0 lets the system choose an ephemeral port, which getsockname then reads
        // back.
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        socklen_t len = sizeof sa;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        // kTestWait is in milliseconds and is split into seconds and microseconds. The timeout
        // keeps receive from blocking forever.
        timeval tv{kTestWait / 1000, (kTestWait % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Peer() { close(m_fd); }
    uint16_t port() const { return m_port; }
    void sendTo(uint16_t port, const std::vector<uint8_t>& data, const char* to = "127.0.0.1")
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, to, &sa.sin_addr);
        sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    // Blocks (up to the safety limit) for one datagram; returns its bytes and sender port.
    std::vector<uint8_t> receive(uint16_t* fromPort = nullptr)
    {
        std::vector<uint8_t> buf(65536);
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        ssize_t n = recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&sa), &len);
        // A failed or timed-out recvfrom yields an empty vector, which then fails the test's
        // comparison.
        buf.resize(n < 0 ? 0 : size_t(n));
        if (fromPort)
            *fromPort = ntohs(sa.sin_port);
        return buf;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A port that was free a moment ago.
inline uint16_t freeUdpPort()
{
    // The peer closes on return, so the port is free again, but something else may bind it before
    // the caller does.
    Peer p;
    return p.port();
}

class VsockRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(os_init(), OS_SUCCESS);
        ASSERT_EQ(vsock_init(), VSOCK_OK);
        EventLog::instance().clear();
    }
    void TearDown() override
    {
        // Each test must close its own sockets. After vsock_term the task layer must be back to
        // zero tasks and semaphores before os_shutdown.
        EXPECT_EQ(vsock_countOpen(), 0) << "a test left a socket open";
        vsock_term();
        EXPECT_EQ(vsock_getState(), 0);
        EXPECT_EQ(os_countTasks(), 0);
        EXPECT_EQ(os_countSemaphores(), 0);
        EXPECT_EQ(os_shutdown(), OS_SUCCESS);
    }
};

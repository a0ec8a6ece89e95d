// Shared pieces of the end-to-end tests of the control link: a clock the tests
// move by hand, an observer and a consumer that record what they hear, and raw
// peers at loopback addresses of their own (the link always dials port 49280,
// so tests that run side by side each need their own address).
#pragma once

#include "OSLayer/OSLayer.h"
#include "SCPDevice/SCPDevice.h"
#include "SCPDevice/SCPDeviceManager.h"
#include "SCPDevice/SCPDeviceModel.h"
#include "SimProcessor/SimProcessor.h"
#include "TestWaits.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace linktest {

const int kWaitMs = kTestWait;

// ---- Clock ------------------------------------------------------------------
// The real monotonic tick plus an offset that a test moves forward.
inline std::atomic<uint32_t>& clockOffset()
{
    static std::atomic<uint32_t> offset{0};
    return offset;
}

inline uint32_t testTick(void*)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms) + clockOffset().load();
}

inline void advanceClock(uint32_t ms)
{
    clockOffset().fetch_add(ms);
}

class TaskLayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        os_init();
        os_setTickHook(testTick, nullptr);
    }
    void TearDown() override
    {
        os_setTickHook(nullptr, nullptr);
        os_shutdown();
    }
};

// ---- Waiting ------------------------------------------------------------------
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = kWaitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs `body` and aborts the whole test program when it does not finish in
// time: a deadlock must fail the test, not hang the run.
inline void withinTime(int timeoutMs, const char* what, const std::function<void()>& body)
{
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        if (!waitUntil([&] { return done.load(); }, timeoutMs)) {
            std::fprintf(stderr, "deadlock: %s did not finish within %d ms\n", what, timeoutMs);
            std::abort();
        }
    });
    body();
    done.store(true);
    watchdog.join();
}

// ---- Recording observer and consumer ----------------------------------------------
struct Event {
    std::string kind; // detect, lost, update, connect, failed, disconnect, modelDeleted
    SCPDevice* device;
};

class Recorder : public ISCPDeviceManagerObserver {
public:
    // Runs on the observer's thread before the event is recorded.
    std::function<void(const std::string& kind, SCPDevice* device)> hook;

    void detectDevice(SCPDevice* d) override { record("detect", d); }
    void lostDevice(SCPDevice* d) override { record("lost", d); }
    void updateDevice(SCPDevice* d) override { record("update", d); }
    void connectDevice(SCPDevice* d) override { record("connect", d); }
    void failedDevice(SCPDevice* d) override { record("failed", d); }
    void disconnectDevice(SCPDevice* d) override { record("disconnect", d); }

    void record(const std::string& kind, SCPDevice* d)
    {
        if (hook)
            hook(kind, d);
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.push_back(Event{kind, d});
    }
    int count(const std::string& kind) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const Event& e : m_events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    bool waitFor(const std::string& kind, int n = 1, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return count(kind) >= n; }, timeoutMs);
    }
    std::vector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }
    std::vector<std::string> kinds() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        for (const Event& e : m_events)
            out.push_back(e.kind);
        return out;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Event> m_events;
};

// What a consumer was given; it outlives the consumer, which the link deletes.
class ModelLog {
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(line);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    int count(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const std::string& l : m_lines)
            n += l == line ? 1 : 0;
        return n;
    }
    bool waitFor(const std::string& line, int n = 1, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return count(line) >= n; }, timeoutMs);
    }

    // Called on the idle task under the device lock, before the line is kept.
    std::function<void(SCPDeviceModel& model, const std::string& line)> onLine;
    std::atomic<int> idles{0};

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// A consumer that keeps every line it is given.
class RecordingModel : public SCPDeviceModel {
public:
    RecordingModel(SCPDevice* device, Recorder* recorder, std::shared_ptr<ModelLog> log)
        : SCPDeviceModel(device)
        , m_recorder(recorder)
        , m_log(std::move(log))
    {
    }
    ~RecordingModel() override
    {
        if (m_recorder)
            m_recorder->record("modelDeleted", static_cast<SCPDevice*>(device));
    }
    bool setValue(int, int, int, int) override { return false; }
    int getValue(int, int, int, bool* ok) override
    {
        if (ok)
            *ok = false;
        return 0;
    }
    bool setString(int, int, int, const std::string&) override { return false; }
    std::string getString(int, int, int, bool* ok) override
    {
        if (ok)
            *ok = false;
        return std::string();
    }
    void receiveLine(const std::string& line) override
    {
        if (m_log->onLine)
            m_log->onLine(*this, line);
        m_log->add(line);
    }
    void idle() override { ++m_log->idles; }

private:
    Recorder* m_recorder;
    std::shared_ptr<ModelLog> m_log;
};

// ---- Addresses and raw peers -----------------------------------------------------------
inline vsock_address ipv4Address(const std::string& text)
{
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    a.family = 4;
    inet_pton(AF_INET, text.c_str(), a.address);
    return a;
}

inline std::string loopbackAddress(int n)
{
    return "127.0." + std::to_string(n / 250) + "." + std::to_string(2 + n % 250);
}

// Each test process takes the first loopback address where port 49280 is free,
// starting at a place of its own, so tests running side by side do not meet.
template <typename TryBind>
std::string claimAddress(TryBind tryBind)
{
    const int start = static_cast<int>(getpid() % 997);
    for (int i = 0; i < 2000; ++i) {
        const std::string address = loopbackAddress(1 + (start + i) % 2000);
        if (tryBind(address))
            return address;
    }
    return std::string();
}

// A processor that never answers the way a real one does: a bare socket bound
// to ADDRESS:49280 that listens (or not) and lets the test read and write bytes.
class RawPeer {
public:
    ~RawPeer()
    {
        if (m_link >= 0)
            close(m_link);
        for (int fd : m_fillers)
            close(fd);
        if (m_fd >= 0)
            close(m_fd);
    }
    // listen == false: bound only, so connections are refused.
    bool bindSomewhere(bool listen, int backlog = 8)
    {
        m_address = claimAddress([&](const std::string& address) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in sa = endpoint(address, SCPDevice::kPort);
            if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
                close(fd);
                return false;
            }
            m_fd = fd;
            return true;
        });
        if (m_address.empty())
            return false;
        return !listen || ::listen(m_fd, backlog) == 0;
    }
    // Fills the accept queue of a listener with backlog 0 so the next SYN is
    // dropped and a connect to it hangs.
    bool fillBacklog()
    {
        for (int i = 0; i < 4; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in sa = endpoint(m_address, SCPDevice::kPort);
            ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
            m_fillers.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    }
    bool accept(int timeoutMs = kWaitMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        m_link = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        return m_link >= 0;
    }
    // Reads until `want` bytes came, the peer closed or the time ran out.
    std::string read(size_t want, int timeoutMs = kWaitMs)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < want) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
            pollfd p{m_link, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0)
                break;
            char block[4096];
            const ssize_t n = recv(m_link, block, std::min(sizeof block, want - got.size()), 0);
            if (n <= 0)
                break;
            got.append(block, static_cast<size_t>(n));
        }
        return got;
    }
    bool write(const std::string& bytes)
    {
        return send(m_link, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True when the editor closed its side within the time.
    bool waitClosed(int timeoutMs = kWaitMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            pollfd p{m_link, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char block[4096];
                const ssize_t n = recv(m_link, block, sizeof block, 0);
                if (n <= 0)
                    return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
    }
    const std::string& address() const { return m_address; }

    static sockaddr_in endpoint(const std::string& address, uint16_t port)
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
        return sa;
    }

private:
    int m_fd = -1;
    int m_link = -1;
    std::vector<int> m_fillers;
    std::string m_address;
};

// Starts a simulated processor at a loopback address of this test's own.
inline bool startSim(std::unique_ptr<SimProcessor>& sim, SimIdentity identity = SimIdentity())
{
    std::string error;
    const std::string address = claimAddress([&](const std::string& a) {
        SimProcessorOptions o;
        o.address = a;
        o.discoveryPort = 0;
        o.identity = identity;
        auto candidate = std::make_unique<SimProcessor>(o);
        if (!candidate->start()) {
            error = candidate->lastError();
            return false;
        }
        sim = std::move(candidate);
        return true;
    });
    if (address.empty())
        std::fprintf(stderr, "no address for the simulated processor: %s\n", error.c_str());
    return !address.empty();
}

// A manager (for the link's notifications) and one device aimed at `address`.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tasks = os_countTasks();
        m_semaphores = os_countSemaphores();
        manager = std::make_unique<SCPDeviceManager>();
        manager->observer = &recorder;
    }
    void TearDown() override
    {
        device.reset();
        manager.reset();
        EXPECT_EQ(m_tasks, os_countTasks()) << "tasks left behind";
        EXPECT_EQ(m_semaphores, os_countSemaphores()) << "semaphores left behind";
    }
    void makeDevice(const std::string& address)
    {
        const uint8_t localMac[6] = {0x02, 0, 0, 0, 0, 0x01};
        const uint8_t remoteMac[6] = {0x02, 0, 0, 0, 0, 0x02};
        device = std::make_unique<SCPDevice>(localMac, ipv4Address("127.0.0.1"), remoteMac, ipv4Address(address), 0,
                                             "Korvan", "RDQ4", "Sim", "");
    }
    // Like the device-selection dialog: a consumer is made when the link is up.
    void attachModelOnConnect()
    {
        recorder.hook = [this](const std::string& kind, SCPDevice* d) {
            if (kind == "connect")
                new RecordingModel(d, &recorder, log);
        };
    }

    Recorder recorder;
    std::unique_ptr<SCPDeviceManager> manager;
    std::unique_ptr<SCPDevice> device;
    // Waits for two more idle cycles of the consumer, so whatever the idle
    // task did with the lines seen so far (restarting its timers) is done
    // before the test moves the clock.
    bool settle()
    {
        const int seen = log->idles.load();
        return waitUntil([&] { return log->idles.load() >= seen + 2; });
    }

    std::shared_ptr<ModelLog> log = std::make_shared<ModelLog>();

private:
    int32_t m_tasks = 0;
    int32_t m_semaphores = 0;
};

} // namespace linktest

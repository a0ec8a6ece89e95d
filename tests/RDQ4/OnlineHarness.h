// The editor's core put together the way the editor runs it, against the
// simulated processor on loopback: the device list finds the processor, the
// link connects, and on connectDevice a processor model is made on the link's
// idle task, attached to the parameter API and (optionally) synchronised.
// Shared by the end-to-end test and the latency benchmark; no test framework
// inside. Discovery broadcasts: run only inside a private network namespace.
#pragma once

#include "OSLayer/OSLayer.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "SCPDevice/SCPDeviceManager.h"
#include "SimProcessor/SimProcessor.h"
#include "TestWaits.h"

#include <arpa/inet.h>
#include <atomic>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace online {

inline vsock_address ipv4(const std::string& text) {
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    a.family = 4;
    inet_pton(AF_INET, text.c_str(), a.address);
    return a;
}

// A UDP port free at 127.0.0.1 right now (for a discovery run of our own, so
// programs running side by side never hear each other's processors).
inline uint16_t freeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    socklen_t length = sizeof sa;
    uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length) == 0)
        port = ntohs(sa.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// Starts a simulated processor on the first loopback address (from a place of
// this process's own) where port 49280 is free.
inline std::unique_ptr<SimProcessor> startSimulator(uint16_t discoveryPort) {
    const int start = static_cast<int>(getpid() % 997);
    for (int i = 0; i < 2000; ++i) {
        const int n = 1 + (start + i) % 2000;
        SimProcessorOptions o;
        o.address = "127.0." + std::to_string(n / 250) + "." + std::to_string(2 + n % 250);
        o.discoveryPort = discoveryPort;
        std::unique_ptr<SimProcessor> sim(new SimProcessor(o));
        if (sim->start())
            return sim;
    }
    return nullptr;
}

// The task layer's tick: the monotonic clock plus an offset that tests move
// forward, so a silent link is noticed without waiting for it.
inline std::atomic<uint32_t>& clockOffset() {
    static std::atomic<uint32_t> offset{0};
    return offset;
}

inline uint32_t tick(void*) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<uint32_t>(ms) + clockOffset().load();
}

inline void advanceClock(uint32_t ms) {
    clockOffset().fetch_add(ms);
}

inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The device-selection dialog's part in connecting.
class Connector : public ISCPDeviceManagerObserver {
public:
    explicit Connector(RDQ4MemAPI& api) : api_(api), serializer_(api) {}

    // Runs on the link's idle task right after the model was attached (the
    // first synchronisation starts here).
    std::function<void(RDQ4SCPDeviceModel&)> onConnected;

    void detectDevice(SCPDevice* device) override {
        std::lock_guard<std::mutex> lock(lock_);
        devices_.push_back(device);
        changed_.notify_all();
    }
    void lostDevice(SCPDevice* device) override {
        std::lock_guard<std::mutex> lock(lock_);
        for (auto i = devices_.begin(); i != devices_.end();)
            i = *i == device ? devices_.erase(i) : i + 1;
    }
    void updateDevice(SCPDevice*) override {}
    void connectDevice(SCPDevice* device) override {
        // The link owns the model from here on and deletes it when it closes.
        RDQ4SCPDeviceModel* model = new RDQ4SCPDeviceModel(device);
        model->projectSerializer = &serializer_;
        model->setTransferAddresses(ipv4("127.0.0.1"), device->remoteAddress());
        api_.attachDeviceModel(model);
        if (onConnected)
            onConnected(*model);
        std::lock_guard<std::mutex> lock(lock_);
        ++connects_;
        changed_.notify_all();
    }
    void failedDevice(SCPDevice*) override {
        std::lock_guard<std::mutex> lock(lock_);
        ++failures_;
        changed_.notify_all();
    }
    void disconnectDevice(SCPDevice*) override {
        // Before the link deletes its model.
        api_.detachDeviceModel();
        std::lock_guard<std::mutex> lock(lock_);
        ++disconnects_;
        changed_.notify_all();
    }

    SCPDevice* waitForDevice(int timeoutMs) {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !devices_.empty(); });
        return devices_.empty() ? nullptr : devices_.front();
    }
    bool waitForConnects(int n, int timeoutMs) {
        std::unique_lock<std::mutex> lock(lock_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return connects_ >= n; });
    }
    bool waitForDisconnects(int n, int timeoutMs) {
        std::unique_lock<std::mutex> lock(lock_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return disconnects_ >= n; });
    }
    int failures() {
        std::lock_guard<std::mutex> lock(lock_);
        return failures_;
    }
    ProjectSerializer& serializer() { return serializer_; }

private:
    RDQ4MemAPI& api_;
    ProjectSerializer serializer_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<SCPDevice*> devices_;
    int connects_ = 0;
    int disconnects_ = 0;
    int failures_ = 0;
};

// The synchronisation observer, as EditorWindow's would be (any thread).
class SyncWatch : public IRDQ4SynchronizeObserver {
public:
    void synchronizeEnter() override { add(enters_); }
    void synchronizeComplete() override { add(completes_); }
    void synchronizeProgress(int) override {}
    void synchronizeError() override { add(errors_); }
    void compatibleCodeMismatch(bool) override {}

    // Waits until `n` synchronisations have completed; false on an error or time-out.
    bool waitForCompletes(int n, int timeoutMs) {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return completes_ >= n || errors_ > 0; });
        return completes_ >= n && errors_ == 0;
    }
    int errors() {
        std::lock_guard<std::mutex> lock(lock_);
        return errors_;
    }

private:
    void add(int& counter) {
        std::lock_guard<std::mutex> lock(lock_);
        ++counter;
        changed_.notify_all();
    }
    std::mutex lock_;
    std::condition_variable changed_;
    int enters_ = 0;
    int completes_ = 0;
    int errors_ = 0;
};

// Discovery on loopback with a processor of our own. Call os_init first.
class OnlineRig {
public:
    static constexpr int kWaitMs = kTestWait;

    explicit OnlineRig(RDQ4MemAPI& api) : connector(api) {}
    ~OnlineRig() { stop(); }

    // Starts the processor and discovery, waits until it is found; false with `error` set.
    bool start() {
        const uint16_t port = freeUdpPort();
        sim = startSimulator(port);
        if (!port || !sim) {
            error = "no loopback address or port for the simulated processor";
            return false;
        }
        SCPDeviceManager::setDiscoveryPort(port);
        manager.reset(new SCPDeviceManager);
        manager->observer = &connector;
        const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x01};
        if (!manager->start(mac, ipv4("127.0.0.1"), ipv4("255.0.0.0"))) {
            error = "the device list did not start";
            return false;
        }
        device = connector.waitForDevice(kWaitMs);
        if (!device) {
            error = "the simulated processor was not found";
            return false;
        }
        return true;
    }
    // Connects and waits until the model is attached (the n-th connect).
    bool connect(int n) {
        // Moving the clock past a lost link can also outrun the discovery
        // answers, and then the list drops the processor and finds it again
        // as a new device: always dial the one the list holds now.
        device = connector.waitForDevice(kWaitMs);
        if (!device) {
            error = "the simulated processor is not in the device list";
            return false;
        }
        if (!device->connect()) {
            error = "connect refused";
            return false;
        }
        if (!connector.waitForConnects(n, kWaitMs)) {
            error = "the link did not come up";
            return false;
        }
        return true;
    }
    void stop() {
        if (manager) {
            manager->stop();
            manager.reset();
        }
        device = nullptr;
    }

    Connector connector;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SCPDeviceManager> manager;
    SCPDevice* device = nullptr;
    std::string error;
};

}  // namespace online

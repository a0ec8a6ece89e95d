// The processor model against the simulated processor: a control link of the
// test's own (a TCP client on 127.0.0.1) stands in for the device's link. The
// test thread plays the device's receive and idle tasks through cycle(), so
// lines and ticks reach the model in a known order; TFTP and the simulated
// processor run on their own threads.
#pragma once

#include "DeviceModelFakes.h"
#include "SimProcessor/SimDeviceCommands.h"
#include "SimProcessor/SimProcessor.h"
#include "TFTPServer/TFTPAddress.h"
#include "TestWaits.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>

// The link: owns the attached model like a device does, and deletes it when
// the processor closes the link.
class SimLink : public ISCPDeviceLink {
public:
    ~SimLink() override
    {
        delete model;
        if (fd >= 0)
            close(fd);
    }
    bool connectTo(const std::string& address, uint16_t port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &remote.sin_addr);
        return fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0
               && connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    void setModel(SCPDeviceModel* m) override
    {
        delete model;
        model = m;
    }
    void sendLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(sendLock);
        sent.push_back(line);
        if (fd < 0 || closed)
            return;
        const std::string bytes = line + "\n";
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    std::string getDeviceName() override { return "RDQ4 Simulator"; }
    std::string getVersion() override { return "1.0.0"; }
    void requestDisconnect() override { disconnectRequested = true; }

    // One pass of the receive and idle tasks: takes what arrived (waiting up
    // to waitMs for it), hands each line to the model, then ticks the model.
    void cycle(int waitMs = 0)
    {
        if (!closed) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, waitMs) > 0) {
                char block[4096];
                const ssize_t n = recv(fd, block, sizeof block, 0);
                if (n <= 0) {
                    closed = true;
                    std::lock_guard<std::mutex> lock(deviceLock);
                    delete model; // the device deletes its model when the link closes
                    model = nullptr;
                    return;
                }
                in.append(block, size_t(n));
            }
        }
        std::lock_guard<std::mutex> lock(deviceLock);
        size_t end;
        while ((end = in.find_first_of("\r\n")) != std::string::npos) {
            const std::string line = in.substr(0, end);
            in.erase(0, end + 1);
            if (!line.empty() && model)
                model->receiveLine(line);
        }
        if (model)
            model->idle();
    }
    // Cycles until pred holds (checked after each cycle) or timeoutMs passed.
    bool cycleUntil(const std::function<bool()>& pred, int timeoutMs = kTestWait)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            cycle(5);
            if (pred())
                return true;
        }
        return pred();
    }
    std::vector<std::string> sentLines()
    {
        std::lock_guard<std::mutex> lock(sendLock);
        return sent;
    }

    SCPDeviceModel* model = nullptr;
    int fd = -1;
    bool closed = false;
    bool disconnectRequested = false;
    std::mutex deviceLock;
    std::mutex sendLock;
    std::vector<std::string> sent;
    std::string in;
};

// The model with the synchronisation requests recorded (their handling is
// another part's) and the command and firmware state in view.
class CommandModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;

    bool isRecallPending() const { return recallPending.load(); }
    bool isStorePending() const { return storePending.load(); }
    void setWithScenes(bool on) { withScenes = on; }
    void setBulk(bool on) { syncBulk = on; }
    bool isRecallBusy() const { return recallBusy; }
    bool isChangedWhileBusy() const { return changedWhileBusy; }
    void setRecallBusy(bool busy, bool changed)
    {
        recallBusy = busy;
        changedWhileBusy = changed;
    }
    void setLockGuards(bool scene, bool snapshot)
    {
        sceneLockFromDevice = scene;
        snapshotLockFromDevice = snapshot;
    }
    std::map<int, bool> sceneLocksQueued()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sceneLockQueue;
    }
    std::map<int, bool> snapshotLocksQueued()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return snapshotLockQueue;
    }
    std::pair<bool, bool> deferred()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return {deferCurrentScene, deferCurrentSnapshot};
    }
    bool hasFirmwareServer()
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        return firmwareServer != nullptr;
    }
    uint16_t firmwarePort()
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        return firmwareServer ? firmwareServer->port() : 0;
    }

    std::vector<std::tuple<int, int, int>> syncStarts;

protected:
    bool startSynchronize(int direction, int kind, int index) override
    {
        syncStarts.emplace_back(direction, kind, index);
        return true;
    }
};

// Firmware observer calls from any thread, with the error code read at the call.
class FirmwareRecorder : public IRDQ4FirmwareUpdateObserver {
public:
    void firmwareUpdateEnter() override { add("enter"); }
    void firmwareUpdateComplete() override { add("complete"); }
    void firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent) override
    {
        add("progress " + std::to_string(numOfModule) + " " + std::to_string(moduleIndex) + " " +
            std::to_string(mainPercent) + " " + std::to_string(subPercent));
    }
    void firmwareUpdateError() override
    {
        RDQ4SCPDeviceModel* m = model.load();
        add("error " + std::to_string(m ? m->firmwareError.load() : -1));
    }

    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return events_;
    }
    bool has(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(lock_);
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(lock_);
        events_.clear();
    }
    std::atomic<RDQ4SCPDeviceModel*> model{nullptr};

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(lock_);
        events_.push_back(event);
    }
    std::mutex lock_;
    std::vector<std::string> events_;
};

inline vsock_address loopback(const char* address)
{
    in_addr a{};
    inet_pton(AF_INET, address, &a);
    return tftp::ipv4Address(ntohl(a.s_addr));
}

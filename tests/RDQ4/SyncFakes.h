// Fakes for synchronisation tests: the model with its files in a map instead
// of the project serializer, a thread-safe synchronisation observer, and a
// control link over a real TCP socket to the simulated processor, ticked by
// the test thread as the link's idle task would tick it.
#pragma once

#include "DeviceModelFakes.h"
#include "TFTPServer/TFTPServer.h"
#include "TestWaits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

// The model with the editor's files in `editorFiles` (a missing name cannot
// be written) and the files it read in `readFiles` (the content "BAD" is refused).
class SyncModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;
    using RDQ4SCPDeviceModel::startSynchronize;

    std::map<std::string, std::vector<char>> editorFiles;
    std::map<std::string, std::vector<char>> readFiles;
    std::vector<std::string> readOrder;
    // The same names into a list the test owns (it outlives a closed link).
    std::vector<std::string>* readLog = nullptr;
    std::mutex filesLock;

    void setSyncRunning(bool on) { syncRunning = on; }
    void deferCurrent(bool scene, bool snapshot)
    {
        std::lock_guard<std::mutex> lock(mutex);
        deferCurrentScene = scene;
        deferCurrentSnapshot = snapshot;
    }
    bool bulk() const { return syncBulk.load(); }
    size_t queuedRequests()
    {
        std::lock_guard<std::mutex> lock(syncLock);
        return syncRequests.size();
    }
    bool hasServer() const { return syncServer.server.load() != nullptr; }
    std::vector<std::tuple<int, int, int>> requests()
    {
        std::lock_guard<std::mutex> lock(syncLock);
        std::vector<std::tuple<int, int, int>> out;
        for (const SyncRequest& r : syncRequests)
            out.emplace_back(r.direction, r.kind, r.index);
        return out;
    }
    std::tuple<int, int, int> running() const { return {syncDirection.load(), syncKind.load(), syncIndex.load()}; }
    // What the TFTP server's task reports on a failed transfer, from `server`
    // (null: the running server).
    void reportTransferError(TFTPServer* server = nullptr)
    {
        vsock_address peer{};
        syncTransfer.transferError(server ? server : syncServer.server.load(), peer, 0, "Send");
    }

protected:
    bool hasSyncFiles() const override { return true; }
    bool writeSyncFile(const std::string& name, std::vector<char>& bytes) override
    {
        std::lock_guard<std::mutex> lock(filesLock);
        auto i = editorFiles.find(name);
        if (i == editorFiles.end())
            return false;
        bytes = i->second;
        return true;
    }
    bool readSyncFile(const std::string& name, const std::vector<char>& bytes) override
    {
        std::lock_guard<std::mutex> lock(filesLock);
        if (std::string(bytes.begin(), bytes.end()) == "BAD")
            return false;
        readFiles[name] = bytes;
        readOrder.push_back(name);
        if (readLog)
            readLog->push_back(name);
        return true;
    }
};

// Records the observer calls from any thread, with the error code read at the call.
class SyncRecorder : public IRDQ4SynchronizeObserver {
public:
    explicit SyncRecorder(RDQ4SCPDeviceModel* model = nullptr) : model(model) {}
    void synchronizeEnter() override { add("enter"); }
    void synchronizeComplete() override { add("complete"); }
    void synchronizeProgress(int percent) override
    {
        add("progress");
        std::lock_guard<std::mutex> lock(lock_);
        progress.push_back(percent);
    }
    void synchronizeError() override
    {
        std::lock_guard<std::mutex> lock(lock_);
        events.push_back("error");
        errorCode = model ? model->syncError.load() : -1;
    }
    void compatibleCodeMismatch(bool newer) override { add(newer ? "newer" : "older"); }

    int count(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(lock_);
        return int(std::count(events.begin(), events.end(), what));
    }
    std::vector<int> percents()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return progress;
    }
    int error()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return errorCode;
    }

    RDQ4SCPDeviceModel* model;

private:
    void add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(lock_);
        events.push_back(what);
    }
    std::mutex lock_;
    std::vector<std::string> events;
    std::vector<int> progress;
    int errorCode = 0;
};

inline std::vector<char> bytesOf(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// A control link over TCP: lines out with LF, lines in cut at CR or LF. The
// test thread runs cycle() as the idle task; a disconnect request, or the
// processor closing the link, deletes the model like the device does.
class SocketLink : public ISCPDeviceLink {
public:
    ~SocketLink() override
    {
        delete model;
        if (fd >= 0)
            close(fd);
    }
    bool open(const std::string& address, uint16_t port)
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return false;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            return false;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }
    void setModel(SCPDeviceModel* m) override
    {
        delete model;
        model = m;
    }
    void sendLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(sendLock);
        if (fd < 0)
            return;
        const std::string bytes = line + "\n";
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += size_t(n);
        }
        if (afterSend)
            afterSend(line);
    }
    std::string getDeviceName() override { return "RDQ4 Simulator"; }
    std::string getVersion() override { return "1.0.0"; }
    void requestDisconnect() override { disconnectRequested = true; }

    // One idle cycle: the lines that arrived, the tick, then a requested close.
    void cycle()
    {
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            while (poll(&p, 1, 0) > 0) {
                char buffer[4096];
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closeLink();
                    return;
                }
                in.append(buffer, size_t(n));
            }
            size_t start = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                if (in[i] == '\r' || in[i] == '\n') {
                    if (i > start && model)
                        model->receiveLine(in.substr(start, i - start));
                    start = i + 1;
                }
            }
            in.erase(0, start);
        }
        if (model)
            model->idle();
        if (disconnectRequested)
            closeLink();
    }
    // Cycles every millisecond until `done` or `ms` of real time.
    bool runUntil(const std::function<bool()>& done, int ms = kTestWait)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            cycle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void closeLink()
    {
        delete model;
        model = nullptr;
        std::lock_guard<std::mutex> lock(sendLock);
        if (fd >= 0)
            close(fd);
        fd = -1;
        closed = true;
    }

    // Runs on the sending thread after each line went out (without the send lock).
    std::function<void(const std::string&)> afterSend;
    SCPDeviceModel* model = nullptr;
    int fd = -1;
    std::string in;
    std::mutex sendLock;
    std::atomic<bool> disconnectRequested{false};
    bool closed = false;
};

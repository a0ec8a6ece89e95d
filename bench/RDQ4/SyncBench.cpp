// A whole-memory synchronisation in each direction against the simulated
// processor on loopback, with a full library (20 scenes of 20 snapshots):
// wall time, bytes moved, and the floor set by the protocol's round trips.
//
// Run inside a private network namespace: bash scripts/netns.sh build/bench/RDQ4/RDQ4SyncBench
#include "BenchStats.h"
#include "OSLayer/OSLayer.h"
#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneManager.h"
#include "RDQ4/SnapshotManager.h"
#include "SimProcessor/SimSync.h"
#include "TFTPServer/TFTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// The link: TCP to the processor, polled every millisecond like a fast idle task.
class BenchLink : public ISCPDeviceLink {
public:
    // The link owns whichever model it holds and deletes it here; main clears it first with
    // setModel(nullptr), so this normally deletes nothing.
    ~BenchLink() override
    {
        delete model;
        if (fd >= 0)
            close(fd);
    }
    // Blocking connect to the simulator's control port. TCP_NODELAY turns off Nagle's algorithm,
    // so each short protocol line leaves at once instead of waiting to join the next; without it
    // every link exchange in the sync would pay extra delay.
    bool open(const std::string& address, uint16_t port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &to.sin_addr);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    // Handing over a new model deletes the old one. Passing nullptr deletes the current model and
    // replaces it with nothing.
    void setModel(SCPDeviceModel* m) override
    {
        delete model;
        model = m;
    }
    // The mutex keeps two callers from mixing the bytes of their lines. MSG_NOSIGNAL makes a
    // closed peer a failed send rather than SIGPIPE.
    void sendLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(sendLock);
        const std::string bytes = line + "\n";
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    std::string getDeviceName() override { return "bench"; }
    std::string getVersion() override { return "1"; }
    // Asking to disconnect only raises failed, which makes runUntil give up on its next check.
    void requestDisconnect() override { failed = true; }
    // First reads everything already queued, polling with zero timeout so it never blocks. Then
    // splits at '\n' or '\r' and skips empty pieces, so "a\r\nb" gives receiveLine("a") and leaves
    // "b" in `in` for the next cycle. idle() runs once per cycle.
    void cycle()
    {
        pollfd p{fd, POLLIN, 1};
        while (poll(&p, 1, 0) > 0) {
            char buffer[65536];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // Zero means the processor closed the connection; negative is a receive error. Both
            // end the sync through failed.
            if (n <= 0) {
                failed = true;
                return;
            }
            in.append(buffer, size_t(n));
        }
        size_t start = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '\n' || in[i] == '\r') {
                if (i > start)
                    model->receiveLine(in.substr(start, i - start));
                start = i + 1;
            }
        }
        in.erase(0, start);
        model->idle();
    }

    SCPDeviceModel* model = nullptr;
    int fd = -1;
    // Bytes received after the last line end, kept until the line is complete.
    std::string in;
    std::mutex sendLock;
    std::atomic<bool> failed{false};
};

// Counts finished syncs and errors in atomics that runUntil polls.
class Done : public IRDQ4SynchronizeObserver {
public:
    void synchronizeEnter() override {}
    void synchronizeComplete() override { ++complete; }
    void synchronizeProgress(int) override {}
    void synchronizeError() override { ++errors; }
    void compatibleCodeMismatch(bool) override {}
    std::atomic<int> complete{0};
    std::atomic<int> errors{0};
};

// Drives the link on this thread until `count` completions have been seen. count is cumulative
// across runs. Stops with false on any sync error, a dead link, or after 10 s.
bool runUntil(BenchLink& link, Done& done, int count)
{
    const double until = bench::nowSeconds() + 10;
    while (done.complete.load() < count) {
        if (done.errors.load() || link.failed.load() || bench::nowSeconds() > until)
            return false;
        link.cycle();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Blocks of 512 bytes in lock-step, one round trip each, plus the request.
uint64_t tftpRoundTrips(const std::map<std::string, std::vector<uint8_t>>& files, const std::vector<std::string>& names)
{
    uint64_t trips = 0;
    for (const std::string& name : names) {
        auto i = files.find(name);
        if (i != files.end())
            trips += 1 + i->second.size() / 512 + 1;
    }
    return trips;
}

// One UDP round trip between two threads on loopback (a block and its
// acknowledgement), in microseconds: the unit of the TFTP floor.
double udpRoundTripUs()
{
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
    // Port 0 lets the kernel choose a port, and getsockname reads it back into a for the client's
    // sends.
    bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(server, reinterpret_cast<sockaddr*>(&a), &length);
    constexpr int kPings = 2000;
    std::thread echo([&] {
        char buffer[600];
        for (int i = 0; i < kPings; ++i) {
            sockaddr_in from{};
            socklen_t n = sizeof from;
            const ssize_t got = recvfrom(server, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
            // Replies with at most 4 bytes, the size of a TFTP acknowledgement, to the 516-byte
            // block (4-byte header plus 512 data bytes).
            sendto(server, buffer, size_t(got > 4 ? 4 : got), 0, reinterpret_cast<sockaddr*>(&from), n);
        }
    });
    char block[516] = {};
    std::vector<double> samples;
    for (int i = 0; i < kPings; ++i) {
        const double t0 = bench::nowSeconds();
        sendto(client, block, sizeof block, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        recv(client, block, sizeof block, 0);
        samples.push_back((bench::nowSeconds() - t0) * 1e6);
    }
    echo.join();
    close(server);
    close(client);
    // The median is returned, so a few scheduler stalls do not inflate the floor.
    return bench::summarize(samples).median;
}

} // namespace

int main()
{
    os_init();
    RDQ4MemAPI api;
    ProjectSerializer serializer(api);
    SceneManager* scenes = api.getSceneManager();
    // Builds the full library: 20 scenes, each storing 20 snapshots. Each snapshot first writes
    // item 87 on channel p % 8 with (s*20+p) % 100 - 50. For s=1, p=3 that is 23 - 50 = -27.
    for (int s = 0; s < 20; ++s) {
        std::unique_ptr<ISnapshotManager> snapshots = scenes->snapshotManager();
        for (int p = 0; p < 20; ++p) {
            api.setValueLocal(87, p % 8, 0, (s * 20 + p) % 100 - 50);
            snapshots->storeSnapshot(p);
        }
        scenes->storeScene(s);
    }

    SimProcessorOptions options;
    options.address = "127.0.0.2";
    // Port 0 for both lets the simulator pick free ports, read back through sim.controlPort().
    options.controlPort = 0;
    options.discoveryPort = 0;
    SimProcessor sim(options);
    if (!sim.start()) {
        std::printf("simulated processor: %s\n", sim.lastError().c_str());
        return 1;
    }
    SimSync sync(sim);
    BenchLink link;
    if (!link.open(sim.address(), sim.controlPort()))
        return 1;
    auto* model = new RDQ4SCPDeviceModel(&link);
    Done done;
    model->observers()->synchronize.set(&done);
    model->projectSerializer = &serializer;
    model->setTransferAddresses(tftp::ipv4Address(0x7f000001), tftp::ipv4Address(0x7f000002));

    const std::vector<std::string> all = SimSync::namesOf("ALL");
    std::vector<double> toDevice;
    std::vector<double> toEditor;
    uint64_t bytesToDevice = 0;
    uint64_t bytesToEditor = 0;
    int completed = 0;
    constexpr int kSamples = 5;
    // The first sample starts the sync with syncEditorToDevice. Later ones resend the whole memory
    // through resumeDeviceLink. Byte counts are overwritten each time, so the last sample's
    // figures are printed.
    for (int i = 0; i < kSamples; ++i) {
        uint64_t before = sync.bytesMoved();
        double t0 = bench::nowSeconds();
        if (i == 0)
            model->syncEditorToDevice(1, "");
        else
            model->resumeDeviceLink(); // the whole memory to the processor again
        // Each direction completes one sync, so the targets run 1, 2, 3, … up to 10.
        if (!runUntil(link, done, ++completed)) {
            std::printf("editor to processor failed: code %d\n", model->syncError.load());
            return 1;
        }
        toDevice.push_back((bench::nowSeconds() - t0) * 1e3);
        bytesToDevice = sync.bytesMoved() - before;

        before = sync.bytesMoved();
        t0 = bench::nowSeconds();
        sync.notifyTransferred("ALL"); // the processor's data comes back
        if (!runUntil(link, done, ++completed)) {
            std::printf("processor to editor failed: code %d\n", model->syncError.load());
            return 1;
        }
        toEditor.push_back((bench::nowSeconds() - t0) * 1e3);
        bytesToEditor = sync.bytesMoved() - before;
    }

    // The part of the editor-to-processor time spent writing the files.
    std::vector<double> writing;
    // Serialises every synced file into a throwaway stream to separate encoding time from
    // transfer. A name other than "setup" or "scene_current" gives its scene number from character
    // 6 on, so "scene_12" gives 12.
    for (int i = 0; i < kSamples; ++i) {
        const double t0 = bench::nowSeconds();
        for (const std::string& name : all) {
            RDQ4Stream stream;
            if (name == "setup")
                serializer.writeSetup(stream);
            else
                serializer.writeSyncScene(name == "scene_current" ? 0 : std::stoi(name.substr(6)), stream);
        }
        writing.push_back((bench::nowSeconds() - t0) * 1e3);
    }

    // Counted from the files the simulator holds after the last sync.
    const uint64_t trips = tftpRoundTrips(sync.files(), all);
    std::printf("full library: 20 scenes x 20 snapshots; %zu files, %llu bytes to the processor, %llu bytes back\n",
                all.size(), (unsigned long long)bytesToDevice, (unsigned long long)bytesToEditor);
    const double rtt = udpRoundTripUs();
    // Floor per direction is trips times one loopback round trip: 2000 trips at 20 us would be 40
    // ms.
    std::printf("loopback UDP round trip (block + acknowledgement): %.1f us; TFTP floor %.0f ms per direction\n", rtt,
                double(trips) * rtt / 1e3);
    std::printf("floor: 4 link round trips (StartToSync, TransSyncData, EndToSync, and Authorize on the first),\n"
                "       %llu TFTP round trips (request + 512-byte blocks in lock-step), and on a real link one\n"
                "       idle-task period (20 ms) per answer taken: 3 x 20 ms = 60 ms worst case beyond the wire\n",
                (unsigned long long)trips);
    bench::report("editor to processor, whole memory (ms)", bench::summarize(toDevice), "ms", 1000);
    bench::report("processor to editor, whole memory (ms)", bench::summarize(toEditor), "ms", 1000);
    bench::report("  of which writing the 22 files (ms)", bench::summarize(writing), "ms");
    // Locals are destroyed in reverse order, so done would be gone before ~BenchLink deleted the
    // model that holds it as observer. Deleting the model here avoids that.
    link.setModel(nullptr);
    return 0;
}

// The control link on loopback against a bare socket peer in this process:
// lines per second each way, the time from sendLine to the peer's read, and
// the CPU an established but idle link costs over 10 s.
//
// Usage: SCPDeviceLinkBench [address]   (default 127.0.0.77; port 49280 there must be free)
// The program enters a private network namespace of its own (discovery runs
// beside the idle link), so it needs root or unprivileged user namespaces.
#include "PrivateNetwork/PrivateNetwork.h"
#include "BenchStats.h"

#include "OSLayer/OSLayer.h"
#include "SCPDevice/SCPDevice.h"
#include "SCPDevice/SCPDeviceManager.h"
#include "SCPDevice/SCPDeviceModel.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> g_connects{0};
std::atomic<long> g_lines{0};

class Observer : public ISCPDeviceManagerObserver {
public:
    void detectDevice(SCPDevice*) override {}
    void lostDevice(SCPDevice*) override {}
    void updateDevice(SCPDevice*) override {}
    void connectDevice(SCPDevice* device) override;
    void failedDevice(SCPDevice*) override {}
    void disconnectDevice(SCPDevice*) override {}
};

// Counts what it is given.
class CountingModel : public SCPDeviceModel {
public:
    explicit CountingModel(SCPDevice* device)
        : SCPDeviceModel(device)
    {
    }
    bool setValue(int, int, int, int) override { return false; }
    int getValue(int, int, int, bool*) override { return 0; }
    bool setString(int, int, int, const std::string&) override { return false; }
    std::string getString(int, int, int, bool*) override { return std::string(); }
    void receiveLine(const std::string&) override { g_lines.fetch_add(1); }
};

void Observer::connectDevice(SCPDevice* device)
{
    new CountingModel(device);
    g_connects.fetch_add(1);
}

double now()
{
    return bench::nowSeconds();
}

double cpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class Peer {
public:
    bool listenAt(const std::string& address)
    {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(SCPDevice::kPort);
        inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
        return bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(m_listen, 4) == 0;
    }
    bool accept()
    {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0)
            return false;
        m_link = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_link >= 0;
    }
    // Reads until `lines` line ends came; false on time-out.
    bool readLines(long lines, int timeoutMs = 20000)
    {
        char block[65536];
        const double end = now() + timeoutMs / 1000.0;
        while (lines > 0) {
            pollfd p{m_link, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                const ssize_t n = recv(m_link, block, sizeof block, 0);
                if (n <= 0)
                    return false;
                for (ssize_t i = 0; i < n; ++i)
                    lines -= block[i] == '\n' ? 1 : 0;
            }
            if (now() > end)
                return false;
        }
        return true;
    }
    bool write(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(m_link, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    void drain()
    {
        char block[65536];
        while (recv(m_link, block, sizeof block, MSG_DONTWAIT) > 0) {
        }
    }
    ~Peer()
    {
        if (m_link >= 0)
            close(m_link);
        if (m_listen >= 0)
            close(m_listen);
    }

private:
    int m_listen = -1;
    int m_link = -1;
};

vsock_address ipv4(const std::string& text)
{
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    a.family = 4;
    inet_pton(AF_INET, text.c_str(), a.address);
    return a;
}

void bareTask(void*)
{
    uint32_t got;
    while (os_waitFlag(&got, 0, 20) != OS_E_TERMINATED) {
    }
    os_exitTask();
}

// CPU share of one task that only wakes every 20 ms, measured over 10 s.
double floorShare()
{
    os_TaskAttributes a;
    std::memset(&a, 0, sizeof a);
    a.entry = bareTask;
    a.stackSize = 4096;
    a.name = "Floor";
    uint16_t id = OS_NO_ID;
    os_createTask(&id, &a);
    os_startTask(id, nullptr);
    const double c1 = cpuSeconds();
    const double t1 = now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double share = (cpuSeconds() - c1) / (now() - t1) * 100.0;
    os_stopTask(&id);
    return share;
}

} // namespace

int main(int argc, char** argv)
{
    // Discovery broadcasts: run inside a private network namespace.
    if (!privatenet::enter(argc, argv))
        return 1;
    const std::string address = argc > 1 ? argv[1] : "127.0.0.77";
    os_init();
    // Every wake-up has a price on this machine; the link's idle task must wake
    // every 20 ms, so its cost is shown beside that of a task doing nothing else.
    const double floor = floorShare();
    Observer observer;
    const uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
    SCPDeviceManager manager;
    manager.observer = &observer;
    Peer peer;
    if (!peer.listenAt(address)) {
        std::fprintf(stderr, "cannot listen at %s:%u\n", address.c_str(), SCPDevice::kPort);
        return 1;
    }
    SCPDevice device(mac, ipv4("127.0.0.1"), mac, ipv4(address), 0, "Korvan", "RDQ4", "Bench", "");
    device.connect();
    if (!peer.accept() || !peer.readLines(6)) {
        std::fprintf(stderr, "no opening exchange\n");
        return 1;
    }
    peer.write("OK devinfo protocolver \"1\"\nOK devinfo paramsetver \"1\"\nOK devinfo version \"1\"\n"
               "OK devinfo productname \"RDQ4\"\nOK devinfo devicename \"Bench\"\n");
    const double waitEnd = now() + 5;
    while (g_connects.load() == 0 && now() < waitEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_connects.load() == 0) {
        std::fprintf(stderr, "link not established\n");
        return 1;
    }
    peer.readLines(2); // the keep-alive pair

    const int samples = 5;
    const std::string line = "set RDQ4:Current/ChProcIn/Fader/Level 3 0 -120";

    // Idle link first, while nothing else has run for long. The floor is one
    // bare task of the task layer waking every 20 ms, as the idle task must.
    // The peer sends one line every 5 s, as a processor answers keep-alives.
    auto idleShare = [&]() {
        const double c0 = cpuSeconds();
        const double t0 = now();
        for (int i = 0; i < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            peer.drain();
            peer.write("OK devstatus runmode normal\n");
        }
        return (cpuSeconds() - c0) / (now() - t0) * 100.0;
    };
    {
        const double share = idleShare();
        bench::report("idle established link, CPU of one core over 10 s", bench::Stats{share, share, share}, "%", 0.5);
        bench::report("floor: a bare task waking every 20 ms, 10 s", bench::Stats{floor, floor, floor}, "%");
        std::printf("%-56s %.2f\n", "ratio link / floor", floor > 0 ? share / floor : 0.0);
        // Discovery on loopback beside it: its task, the socket task and the reaper.
        manager.start(mac, ipv4("127.0.0.1"), ipv4("255.0.0.0"));
        const double both = idleShare();
        bench::report("idle link and discovery, CPU of one core over 10 s", bench::Stats{both, both, both}, "%", 0.5);
        std::printf("%-56s %.2f\n", "ratio link and discovery / floor", floor > 0 ? both / floor : 0.0);
    }

    // Editor to device: lines queued with sendLine until the peer read them all.
    {
        const long n = 100000;
        std::vector<double> rates;
        for (int s = 0; s < samples; ++s) {
            const double t0 = now();
            for (long i = 0; i < n; ++i)
                device.sendLine(line);
            if (!peer.readLines(n)) {
                std::fprintf(stderr, "editor to device: lines missing\n");
                return 1;
            }
            rates.push_back(double(n) / (now() - t0));
        }
        bench::report("editor to device, lines per second", bench::summarize(rates), "lines/s");
    }

    // Device to editor: lines the peer writes until the consumer got them all.
    {
        const long n = 100000;
        std::string bytes;
        for (long i = 0; i < n; ++i)
            bytes += "NOTIFY " + line + "\n";
        std::vector<double> rates;
        for (int s = 0; s < samples; ++s) {
            const long before = g_lines.load();
            const double t0 = now();
            if (!peer.write(bytes)) {
                std::fprintf(stderr, "device to editor: write failed\n");
                return 1;
            }
            while (g_lines.load() - before < n && now() - t0 < 20)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (g_lines.load() - before < n) {
                std::fprintf(stderr, "device to editor: lines missing\n");
                return 1;
            }
            rates.push_back(double(n) / (now() - t0));
        }
        bench::report("device to editor, lines per second", bench::summarize(rates), "lines/s");
    }

    // sendLine to the peer's read of it, one line at a time.
    {
        std::vector<double> ms;
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + i % 7));
            const double t0 = now();
            device.sendLine(line);
            if (!peer.readLines(1))
                return 1;
            ms.push_back((now() - t0) * 1000.0);
        }
        bench::report("sendLine to the wire (loopback read), latency", bench::summarize(ms), "ms");
    }

    device.disconnect();
    return 0;
}

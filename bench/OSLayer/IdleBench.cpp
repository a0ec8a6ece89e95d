// Idle cost of the platform layer: the socket task with one open UDP socket on
// loopback and three periodic tasks (20, 100 and 100 ms, like a link's idle
// task, the device list and discovery) with nothing to do. Prints the CPU time
// of the whole process as a share of one core and the wake-ups per second
// (voluntary context switches of all threads), median and spread of 5 runs of
// 2 s (10 s in all). Target: under 0.5% of one core.
#include "BenchStats.h"
#include "OSLayer/OSLayer.h"
#include "vsock/vsock.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Periodic {
    uint32_t period;
    uint16_t id = OS_NO_ID;
};

void periodicBody(void* arg)
{
    const Periodic* p = static_cast<const Periodic*>(arg);
    uint32_t got;
    while (os_waitFlag(&got, 0xE0000, p->period) != OS_E_TERMINATED) {
    }
    os_exitTask();
}

void onEvent(int32_t, const vsock_event*) {}

double cpuSeconds()
{
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Sum of the voluntary context switches of every thread of the process.
long wakeUps()
{
    long total = 0;
    DIR* d = opendir("/proc/self/task");
    if (!d)
        return 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/status", e->d_name);
        FILE* f = std::fopen(path, "r");
        if (!f)
            continue;
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0)
                total += std::strtol(line + 24, nullptr, 10);
        std::fclose(f);
    }
    closedir(d);
    return total;
}

} // namespace

int main()
{
    os_init();
    vsock_init();
    vsock_openParams p{};
    p.kind = VSOCK_KIND_UDP;
    vsock_parseAddress(4, "127.0.0.1", &p.local.address);
    vsock_callbackInfo cb{};
    cb.flags = VSOCK_DELIVER_EVENTS;
    cb.callback = onEvent;
    int32_t s = vsock_open(&p, &cb);

    Periodic tasks[3] = {{20}, {100}, {100}};
    for (Periodic& t : tasks) {
        os_TaskAttributes a{};
        a.entry = periodicBody;
        a.stackSize = 4096;
        a.name = "Idle";
        os_createTask(&t.id, &a);
        os_startTask(t.id, &t);
    }

    const int samples = 5;
    const double seconds = 2.0;
    std::vector<double> cpu, wakes;
    for (int i = 0; i < samples; ++i) {
        const double c0 = cpuSeconds();
        const long w0 = wakeUps();
        const double t0 = bench::nowSeconds();
        os_sleep(uint32_t(seconds * 1000));
        const double t1 = bench::nowSeconds();
        const long w1 = wakeUps();
        const double c1 = cpuSeconds();
        cpu.push_back(100.0 * (c1 - c0) / (t1 - t0));
        wakes.push_back(double(w1 - w0) / (t1 - t0));
    }
    bench::report("idle: CPU of one core (VSOCK + 3 periodic tasks)", bench::summarize(cpu), "%", 0.5);
    bench::report("idle: wake-ups per second, all threads", bench::summarize(wakes), "/s");

    for (Periodic& t : tasks)
        os_stopTask(&t.id);
    vsock_close(s);
    vsock_term();
    os_shutdown();
    return 0;
}

// The editor started as a user starts it, measured from outside: the time from
// starting the process until the main window has finished its first paint
// (the user-type dialog answered "Offline" as soon as it has painted), and the
// peak resident memory (VmHWM) 3 s after that. Beside it, in pairs, the floor:
// a minimal Qt Widgets program that shows one window of the same size, started
// and measured the same way. Both offscreen and on a private Xvfb server.
//
// A small library preloaded into both programs (StartupProbe) tells the moment
// of the paint over a pipe; the bench never touches the editor otherwise. Each
// start gets a settings and runtime folder of its own. The editor opens its
// socket layer at start, so the bench enters a private network namespace.
//
// Usage: StartupBench [pairs]   (15 pairs by default, after one warm-up pair)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "PrivateNetwork/PrivateNetwork.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPaintTimeoutMs = 60000;
constexpr double kMemoryDelaySeconds = 3.0;

struct Run {
    bool ok = false;
    double startupMs = 0;
    double peakMiB = 0;
};

// One start of `program`: until the window of class `windowClass` has painted,
// then VmHWM 3 s later.
Run startOnce(const std::string& program, const char* windowClass, const std::vector<std::string>& platformEnv)
{
    Run run;
    bench::TempFolder home;
    int fds[2];
    if (home.path().empty() || pipe(fds) != 0)
        return run;
    std::vector<std::string> env = platformEnv;
    env.push_back("LD_PRELOAD=" RDQ4_STARTUP_PROBE);
    env.push_back("RDQ4_PROBE_FD=" + std::to_string(fds[1]));
    env.push_back(std::string("RDQ4_PROBE_WINDOW=") + windowClass);
    env.push_back("HOME=" + home.path());
    env.push_back("XDG_CONFIG_HOME=" + home.folder("config"));
    env.push_back("XDG_CACHE_HOME=" + home.folder("cache"));
    env.push_back("XDG_DATA_HOME=" + home.folder("data"));
    env.push_back("XDG_RUNTIME_DIR=" + home.folder("runtime"));
    const double t0 = bench::monotonicSeconds();
    const pid_t pid = bench::spawn({program}, env, fds[1]);
    close(fds[1]);
    std::string line;
    double painted = 0;
    while (bench::readLine(fds[0], line, kPaintTimeoutMs)) {
        if (line.compare(0, 7, "window ") == 0) {
            painted = std::stod(line.substr(7));
            break;
        }
    }
    close(fds[0]);
    if (painted > 0) {
        const double wait = painted + kMemoryDelaySeconds - bench::monotonicSeconds();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        const long hwm = bench::statusKiB(pid, "VmHWM");
        run.ok = hwm > 0;
        run.startupMs = (painted - t0) * 1e3;
        run.peakMiB = double(hwm) / 1024.0;
    }
    bench::stop(pid);
    return run;
}

void measurePlatform(const char* name, const std::vector<std::string>& env, int pairs)
{
    std::printf("-- %s, %d pairs after one warm-up pair\n", name, pairs);
    std::vector<double> editorMs, floorMs, editorMiB, floorMiB;
    int failures = 0;
    for (int i = -1; i < pairs; ++i) {
        // The order within a pair alternates, so neither side always follows
        // the other's page-cache and allocator footprint.
        const bool editorFirst = i % 2 == 0;
        Run editor, floor;
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == editorFirst)
                editor = startOnce(RDQ4_EDITOR_PROGRAM, "EditorWindow", env);
            else
                floor = startOnce(RDQ4_FLOOR_PROGRAM, "QWidget", env);
        }
        if (!editor.ok || !floor.ok) {
            ++failures;
            continue;
        }
        if (i < 0)
            continue;
        editorMs.push_back(editor.startupMs);
        floorMs.push_back(floor.startupMs);
        editorMiB.push_back(editor.peakMiB);
        floorMiB.push_back(floor.peakMiB);
    }
    if (failures > 0)
        std::printf("%d pairs failed (a program did not paint within %d s)\n", failures, kPaintTimeoutMs / 1000);
    if (editorMs.empty())
        return;
    const std::string prefix = std::string(name) + ": ";
    bench::report(prefix + "minimal program, start to painted (floor)", bench::summarize(floorMs), "ms");
    bench::reportRatio(prefix + "editor, start to main window painted", bench::summarize(editorMs),
                       bench::summarize(floorMs), "ms", 3.0);
    bench::report(prefix + "minimal program, VmHWM 3 s after (floor)", bench::summarize(floorMiB), "MiB");
    bench::reportRatio(prefix + "editor, VmHWM 3 s after the window", bench::summarize(editorMiB),
                       bench::summarize(floorMiB), "MiB", 3.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    measurePlatform("offscreen", {"QT_QPA_PLATFORM=offscreen", "DISPLAY", "WAYLAND_DISPLAY"}, pairs);
    bench::XvfbServer xvfb;
    if (xvfb.start())
        measurePlatform("Xvfb", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.display(), "WAYLAND_DISPLAY"}, pairs);
    else
        std::printf("-- Xvfb: not measured (no /usr/bin/Xvfb, or it did not start)\n");
    return 0;
}

// The editor's CPU while meters stream, and while it idles online.
//
// Meters: the main window shows the main view online; the simulated processor
// streams every meter the editor asks for ("mtrstart PATH 30": the 36 output
// levels of the meter strip, and the channel, gain-reduction and compressor
// output meters of the eight strips) at the interval asked, every level moving
// with each frame, the selected channel's compressor on. Measured: the CPU time
// of the editor's threads (the GUI thread, the link's tasks and Qt's threads;
// not the simulated processor's thread nor the thread that makes the frames)
// over phases of a few seconds, alternating with the floor: the same stream
// with meter observers that draw nothing in place of the meter strip's and the
// main view's.
//
// Idle: the same window online on the main view, the processor streaming
// nothing; beside it, over the same seconds, the minimal Qt Widgets program of
// StartupBench, idle after showing its window.
//
// Offscreen, with a private settings folder, against the simulated processor
// on loopback inside a private network namespace of its own.
//
// Usage: MeterStreamBench [phases] [seconds]   (6 phases of 5 s each by default)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "OffscreenBenchApp.h"
#include "EditorWindow.h"
#include "OnlineHarness.h"
#include "ParameterMemory/SmdItems.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/MainView.h"
#include "Views/MeterSection.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kMeterTargetPercent = 5.0;
constexpr double kIdleTargetPercent = 0.5;
constexpr int kOutLevelPoints = SMD_MATRIX_BUS_COUNT;
constexpr int kChannelPoints = SMD_CHANNEL_COUNT;

// The processor's side of the meter streams: what the editor asked for, and a
// thread that sends a frame of each asked stream at its interval.
class MeterSource {
public:
    explicit MeterSource(SimProcessor& sim) : m_sim(sim)
    {
        m_sim.setCommandHandler("mtrstart", [this](const SimCommand& c, std::vector<std::string>&) {
            m_simThread = bench::currentThreadId();
            if (c.words.size() >= 3) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_intervals[c.words[1]] = std::max(1, std::atoi(c.words[2].c_str()));
            }
        });
        m_sim.setCommandHandler("mtrstop", [this](const SimCommand& c, std::vector<std::string>&) {
            m_simThread = bench::currentThreadId();
            if (c.words.size() >= 2) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_intervals.erase(c.words[1]);
            }
        });
        m_thread = std::thread([this] { run(); });
    }
    ~MeterSource()
    {
        m_running = false;
        m_thread.join();
        m_sim.setCommandHandler("mtrstart", nullptr);
        m_sim.setCommandHandler("mtrstop", nullptr);
    }
    void setStreaming(bool on) { m_streaming = on; }
    pid_t simThread() const { return m_simThread; }
    pid_t sourceThread() const { return m_sourceThread; }
    size_t streamsAsked()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_intervals.size();
    }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        m_sourceThread = bench::currentThreadId();
        std::mt19937 random(68);
        std::vector<int> out(kOutLevelPoints, 90), channel(kChannelPoints, 90), reduction(kChannelPoints, 10),
            compOut(kChannelPoints, 90);
        auto walk = [&](std::vector<int>& levels, int lo, int hi) {
            for (int& level : levels)
                level = std::min(hi, std::max(lo, level + int(random() % 13) - 6));
        };
        std::map<std::string, Clock::time_point> due;
        while (m_running) {
            std::map<std::string, int> intervals;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                intervals = m_intervals;
            }
            const Clock::time_point now = Clock::now();
            Clock::time_point next = now + std::chrono::milliseconds(5);
            for (const auto& stream : intervals) {
                Clock::time_point& at = due[stream.first];
                if (at < now - std::chrono::milliseconds(stream.second))
                    at = now;
                if (at <= now) {
                    at += std::chrono::milliseconds(stream.second);
                    if (m_streaming)
                        send(stream.first, out, channel, reduction, compOut, walk);
                }
                next = std::min(next, at);
            }
            std::this_thread::sleep_until(next);
        }
    }
    template <typename Walk>
    void send(const std::string& path, std::vector<int>& out, std::vector<int>& channel, std::vector<int>& reduction,
              std::vector<int>& compOut, Walk& walk)
    {
        const std::vector<int>* levels = nullptr;
        const char* word = RDQ4Protocol::Level;
        if (path == RDQ4Protocol::OutLevelMeterPath) {
            walk(out, 40, 127);
            levels = &out;
        } else if (path == RDQ4Protocol::ChannelMeterPath) {
            walk(channel, 40, 127);
            levels = &channel;
        } else if (path == RDQ4Protocol::GRMeterPath) {
            walk(reduction, 0, 60);
            levels = &reduction;
            word = RDQ4Protocol::GainReduction;
        } else if (path == RDQ4Protocol::CompOutMeterPath) {
            walk(compOut, 40, 127);
            levels = &compOut;
        } else {
            return;
        }
        std::string line = "NOTIFY mtr " + path + " " + word;
        char hex[16];
        for (int level : *levels) {
            std::snprintf(hex, sizeof hex, " %X", level);
            line += hex;
        }
        m_sim.sendLine(line);
    }

    SimProcessor& m_sim;
    std::mutex m_lock;
    std::map<std::string, int> m_intervals;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_streaming{false};
    std::atomic<pid_t> m_simThread{0};
    std::atomic<pid_t> m_sourceThread{0};
    std::thread m_thread;
};

class NullMeterObserver : public IRDQ4MeterObserver {
public:
    void updateMeter() override {}
};

// Runs the GUI thread's event loop for `seconds` and returns the CPU the
// editor's threads used meanwhile, in percent of one core.
double editorCpuPercent(double seconds, const MeterSource& source)
{
    const std::set<pid_t> excluded = {source.simThread(), source.sourceThread()};
    const double t0 = bench::nowSeconds();
    const double cpu0 = bench::processCpuNs(getpid(), excluded);
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu1 = bench::processCpuNs(getpid(), excluded);
    const double wall = bench::nowSeconds() - t0;
    return (cpu1 - cpu0) / (wall * 1e9) * 100.0;
}

void settle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

int run(int argc, char** argv, int phases, double seconds)
{
    OffscreenBenchApp app(argc, argv);

    os_init();
    int status = 0;
    {
        RDQ4MemAPI api;
        online::OnlineRig rig(api);
        if (!rig.start() || !rig.connect(1)) {
            std::fprintf(stderr, "setup failed: %s\n", rig.error.c_str());
            return 1;
        }
        MeterSource source(*rig.sim);
        {
            // Gain reduction is shown for the selected channel while its compressor is on.
            api.setValue(SMD_ChProcInCompOn, 0, 0, 1);
            EditorWindow window(&api, nullptr);
            window.setUserType(EditorWindow::Administrator);
            window.show();
            window.setOnline(true);
            settle(1.0);
            if (source.streamsAsked() != 4 || source.simThread() == 0) {
                std::fprintf(stderr, "the editor asked for %zu meter streams, not 4\n", source.streamsAsked());
                return 1;
            }

            NullMeterObserver null;
            auto drawNothing = [&](bool on) {
                api.setOutLevelMeterObserver(on ? static_cast<IRDQ4MeterObserver*>(&null) : window.meterSection());
                IRDQ4MeterObserver* channels = on ? static_cast<IRDQ4MeterObserver*>(&null) : window.mainView();
                api.setChannelMeterObserver(channels);
                api.setGRMeterObserver(channels);
                api.setCompOutMeterObserver(channels);
            };

            std::printf("-- meters: %d phases of %.0f s each, editor and floor alternating\n", phases, seconds);
            source.setStreaming(true);
            settle(0.5);
            std::vector<double> editor, floor, added;
            for (int i = 0; i < phases; ++i) {
                double e = 0, f = 0;
                for (int k = 0; k < 2; ++k) {
                    const bool floorNow = (k == 0) == (i % 2 == 0);
                    drawNothing(floorNow);
                    settle(0.3);
                    (floorNow ? f : e) = editorCpuPercent(seconds, source);
                }
                editor.push_back(e);
                floor.push_back(f);
                added.push_back(e - f);
            }
            drawNothing(false);
            bench::report("meters: null observers that draw nothing (floor)", bench::summarize(floor), "% core");
            bench::report("meters: the editor's meter strip and main view", bench::summarize(editor), "% core");
            bench::report("meters: added by drawing (per pair)", bench::summarize(added), "% core");
            bench::reportBound("meters: added, median of the pairs", bench::summarize(added).median, "% core",
                               kMeterTargetPercent);

            // Idle: nothing streams; the minimal program idles beside.
            source.setStreaming(false);
            bench::TempFolder home;
            const pid_t minimal = bench::spawn(
                {RDQ4_FLOOR_PROGRAM},
                {"QT_QPA_PLATFORM=offscreen", "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.folder("runtime"),
                 "XDG_CONFIG_HOME=" + home.folder("config")});
            settle(2.0);
            std::printf("-- idle online, meters stopped: %d phases of %.0f s each, the minimal program beside\n",
                        phases, 2 * seconds);
            std::vector<double> idle, idleFloor, idleAdded;
            for (int i = 0; i < phases; ++i) {
                const double m0 = bench::processCpuNs(minimal);
                const double t0 = bench::nowSeconds();
                const double e = editorCpuPercent(2 * seconds, source);
                const double m = (bench::processCpuNs(minimal) - m0) / ((bench::nowSeconds() - t0) * 1e9) * 100.0;
                idle.push_back(e);
                idleFloor.push_back(m);
                idleAdded.push_back(e - m);
            }
            bench::stop(minimal);
            bench::report("idle: the minimal program (floor)", bench::summarize(idleFloor), "% core");
            bench::report("idle: the editor online, main view, no meters", bench::summarize(idle), "% core");
            bench::report("idle: added (per phase)", bench::summarize(idleAdded), "% core");
            bench::reportBound("idle: added, median of the phases", bench::summarize(idleAdded).median, "% core",
                               kIdleTargetPercent);
            window.goOffline();
        }
        rig.stop();
    }
    os_shutdown();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (!privatenet::enter(argc, argv))
        return 1;
    const int phases = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 6;
    const double seconds = argc > 2 && std::atof(argv[2]) > 0 ? std::atof(argv[2]) : 5.0;
    return run(argc, argv, phases, seconds);
}

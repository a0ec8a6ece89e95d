// Wire to pixel: a "NOTIFY set" line of a channel fader's level, sent by the
// simulated processor, until the channel strip's fader in the shown main view
// has repainted with the new value. Each report is timed twice in the same
// pass: when a plain value observer on the same cell is called on the link's
// task (the wire-to-observer path of RDQ4LinkLatencyBench, the floor) and when
// the fader has painted. The reports start at spread moments of the link's
// 20 ms cycle, as in RDQ4LinkLatencyBench: without that gap every report would
// start just after a tick and wait a whole cycle.
//
// The GUI thread runs its own event loop (sleeping between events, as the
// editor does); a driver thread sends the reports. Offscreen, with a private
// settings folder, against the simulated processor on loopback inside a
// private network namespace of its own.
//
// Usage: WireToPixelBench [reports]   (1000 by default)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "OffscreenBenchApp.h"
#include "Controls/FaderController.h"
#include "EditorWindow.h"
#include "OnlineHarness.h"
#include "ParameterMemory/SmdItems.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kItem = SMD_ChProcInFaderLevel;
constexpr int kWaitMs = 5000;
constexpr double kTargetP50 = 20;
constexpr double kTargetP99 = 35;

// The moments one report reaches the observer and the pixels. The observer
// sees the raw value the line carried; the fader shows the step of its table,
// which differs from the step it showed before the report.
class Arrivals {
public:
    void arm(int x, int raw, int stepBefore)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_x = x;
        m_raw = raw;
        m_stepBefore = stepBefore;
        m_observed = m_painted = false;
    }
    void observed(int x, int raw) { stamp(x, raw == m_raw, m_observed, m_observedAt); }
    void painted(int x, int step) { stamp(x, step != m_stepBefore, m_painted, m_paintedAt); }
    bool wait(Clock::time_point* observedAt, Clock::time_point* paintedAt)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return m_observed && m_painted; }))
            return false;
        *observedAt = m_observedAt;
        *paintedAt = m_paintedAt;
        return true;
    }

private:
    void stamp(int x, bool wanted, bool& flag, Clock::time_point& at)
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_lock);
        if (flag || x != m_x || !wanted)
            return;
        at = now;
        flag = true;
        m_changed.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_x = -1;
    int m_raw = 0;
    int m_stepBefore = 0;
    bool m_observed = false;
    bool m_painted = false;
    Clock::time_point m_observedAt, m_paintedAt;
};

// The floor: a value observer as RDQ4LinkLatencyBench's, called on the link's task.
class ValueStamp : public IMemAPIValueObserver {
public:
    ValueStamp(RDQ4MemAPI& api, Arrivals& arrivals) : m_api(api), m_arrivals(arrivals) {}
    void updateValue(int address, int x, int y) override
    {
        m_arrivals.observed(x, m_api.readValue(address, x, y, nullptr, false));
    }

private:
    RDQ4MemAPI& m_api;
    Arrivals& m_arrivals;
};

// Stamps a fader once its paint, with the value it shows, is done.
class PaintStamp : public QObject {
public:
    PaintStamp(FaderController* fader, Arrivals& arrivals) : m_fader(fader), m_arrivals(arrivals)
    {
        fader->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_fader || event->type() != QEvent::Paint)
            return false;
        // Painted first, stamped after: the paint itself belongs to the path.
        static_cast<QObject*>(m_fader)->event(event);
        m_arrivals.painted(m_fader->addressX(), m_fader->value());
        return true;
    }

private:
    FaderController* m_fader;
    Arrivals& m_arrivals;
};

// A gap of 0 to 22 ms, spread evenly over the reports.
void pause(int i)
{
    std::this_thread::sleep_for(std::chrono::milliseconds((i * 7) % 23));
}

void print(const char* name, const std::vector<double>& ms, bool withTarget)
{
    const double p50 = bench::percentile(ms, 0.50), p99 = bench::percentile(ms, 0.99);
    const double max = bench::summarize(ms).max;
    std::printf("%-44s n=%zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms", name, ms.size(), p50, p99, max);
    if (withTarget)
        std::printf("  target p50 <= %.0f: %s, p99 <= %.0f: %s", kTargetP50, bench::verdict(p50 <= kTargetP50),
                    kTargetP99, bench::verdict(p99 <= kTargetP99));
    std::printf("\n");
    std::fflush(stdout);
}

int run(int argc, char** argv, int reports)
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
        {
            EditorWindow window(&api, nullptr);
            window.setUserType(EditorWindow::Administrator);
            window.show();
            window.setOnline(true);

            Arrivals arrivals;
            ValueStamp observer(api, arrivals);
            std::vector<std::unique_ptr<PaintStamp>> stamps;
            for (FaderController* fader : window.findChildren<FaderController*>(QStringLiteral("m_pChFader"))) {
                if (fader->addressName() == QLatin1String("SMD_ITEM_UID_ChProcInFaderLevel") && fader->isVisible())
                    stamps.emplace_back(new PaintStamp(fader, arrivals));
            }
            if (stamps.size() != size_t(SMD_CHANNEL_COUNT)) {
                std::fprintf(stderr, "found %zu channel faders shown, not %d\n", stamps.size(), SMD_CHANNEL_COUNT);
                return 1;
            }
            for (int x = 0; x < SMD_CHANNEL_COUNT; ++x)
                api.addObserver(&observer, kItem, x, 0);

            const std::string path = RDQ4Protocol::ItemPathTable.pathOf(kItem);
            // Raw values as the line carries them: the two ends of the scale.
            const int lo = smd_item(kItem)->minimum, hi = smd_item(kItem)->maximum;
            std::vector<double> wireToObserver, wireToPixel, added;
            std::thread driver([&] {
                // The window's first paints and registrations settle first.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                for (int i = 0; i < reports; ++i) {
                    const int x = i % SMD_CHANNEL_COUNT;
                    // A value other than the one the cell holds, so each report is a change.
                    const int value = (i / SMD_CHANNEL_COUNT) % 2 ? lo : hi;
                    pause(i);
                    arrivals.arm(x, value, api.getValue(kItem, x, 0));
                    const Clock::time_point t0 = Clock::now();
                    rig.sim->notifySet(path, x, 0, std::to_string(value));
                    Clock::time_point observedAt, paintedAt;
                    if (!arrivals.wait(&observedAt, &paintedAt)) {
                        std::fprintf(stderr, "report %d never reached the %s\n", i,
                                     api.readValue(kItem, x, 0, nullptr, false) == value ? "fader's pixels"
                                                                                         : "observer");
                        status = 1;
                        break;
                    }
                    wireToObserver.push_back(std::chrono::duration<double, std::milli>(observedAt - t0).count());
                    wireToPixel.push_back(std::chrono::duration<double, std::milli>(paintedAt - t0).count());
                    added.push_back(std::chrono::duration<double, std::milli>(paintedAt - observedAt).count());
                }
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
            });
            QApplication::exec();
            driver.join();
            for (int x = 0; x < SMD_CHANNEL_COUNT; ++x)
                api.removeObserver(&observer, kItem, x, 0);

            if (status == 0) {
                print("wire-to-observer (floor)", wireToObserver, false);
                print("wire-to-pixel (NOTIFY -> fader painted)", wireToPixel, true);
                print("added by the GUI (observer -> painted)", added, false);
            }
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
    const int reports = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 1000;
    return run(argc, argv, reports);
}

// A view switch as the user makes it: a click on a view tab of the main window
// until the new view has painted, for each of the eight views, the window
// switching round all views in turn. Printed per view: median, p99 and max of
// the rounds after a first, unrecorded one (whose times are printed apart: the
// first show of a view polishes it). The floor is one repaint() of an empty
// 1360 x 726 widget.
//
// Runs the measurement twice, in a child process each: offscreen, and on a
// private Xvfb server (where Qt talks to an X server as on a desktop). Each
// child has a private settings folder; nothing leaves the process but the
// X connection.
//
// Usage: ViewSwitchBench [rounds]   (100 rounds by default)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "EditorView.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kTargetP99Ms = 16.0;

const char* const kTabs[EditorWindow::kViewCount] = {
    "m_pMainButton",  "m_pSubButton",   "m_pMonitorMatrixButton", "m_pSpeakerMatrixButton",
    "m_pSpeakerManagementButton", "m_pPatchButton", "m_pSettingsButton", "m_pInformationButton"};
const char* const kViewNames[EditorWindow::kViewCount] = {
    "main", "sub", "monitor matrix", "speaker matrix", "speaker management", "patch", "settings", "information"};

// Runs the event loop until everything posted so far has been handled.
void drain()
{
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Notes the first paint of one widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The left button pressed and released over the middle of `button`, as the
// platform delivers a click.
void click(QWidget* button)
{
    const QPointF local(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(local.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

int measure(int rounds)
{
    bench::TempFolder runtime;
    bench::usePrivateRuntimeFolder(runtime);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    int argc = 1;
    char name[] = "ViewSwitchBench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const std::string platform = QGuiApplication::platformName().toStdString();

    // The floor: one repaint of an empty widget of a view's size.
    std::vector<double> floorMs;
    {
        QWidget empty;
        empty.resize(1360, 726);
        empty.show();
        for (int i = 0; i < 50 && !empty.isVisible(); ++i)
            drain();
        drain();
        for (int i = 0; i < 200; ++i) {
            const double t0 = bench::nowSeconds();
            empty.repaint();
            floorMs.push_back((bench::nowSeconds() - t0) * 1e3);
        }
    }
    drain();

    RDQ4MemAPI api;
    EditorWindow window(&api, nullptr);
    window.setUserType(EditorWindow::Administrator);
    window.show();
    drain();
    QWidget* tabs[EditorWindow::kViewCount];
    PaintWatch watches[EditorWindow::kViewCount];
    for (int v = 0; v < EditorWindow::kViewCount; ++v) {
        tabs[v] = window.findChild<QWidget*>(QString::fromLatin1(kTabs[v]));
        if (tabs[v] == nullptr) {
            std::fprintf(stderr, "no tab %s\n", kTabs[v]);
            return 1;
        }
        window.view(v)->installEventFilter(&watches[v]);
    }
    // Let the window settle (its first paint, the group's registrations).
    for (int i = 0; i < 20; ++i)
        drain();

    std::vector<double> firstMs(EditorWindow::kViewCount, 0);
    std::vector<std::vector<double>> ms(EditorWindow::kViewCount);
    int stuck = 0;
    for (int round = -1; round < rounds && stuck == 0; ++round) {
        // Round by round: 1, 2, ... 7, then 0 (the window starts on 0).
        for (int k = 1; k <= EditorWindow::kViewCount; ++k) {
            const int v = k % EditorWindow::kViewCount;
            drain();
            watches[v].painted = false;
            const double t0 = bench::nowSeconds();
            click(tabs[v]);
            while (!watches[v].painted) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (bench::nowSeconds() - t0 > 30) {
                    std::fprintf(stderr, "view %d never painted\n", v);
                    ++stuck;
                    break;
                }
            }
            const double elapsed = (bench::nowSeconds() - t0) * 1e3;
            if (window.currentView() != v) {
                std::fprintf(stderr, "the click did not select view %d\n", v);
                return 1;
            }
            if (round < 0)
                firstMs[size_t(v)] = elapsed;
            else
                ms[size_t(v)].push_back(elapsed);
        }
    }

    const bench::Stats floor = bench::summarize(floorMs);
    std::printf("-- %s, %d rounds after a first one\n", platform.c_str(), rounds);
    bench::report(platform + ": repaint() of an empty 1360 x 726 widget (floor)", floor, "ms");
    std::printf("%-56s p99 %.3f ms\n", (platform + ": floor").c_str(), bench::percentile(floorMs, 0.99));
    bool allMet = true;
    for (int v = 0; v < EditorWindow::kViewCount; ++v) {
        const bench::Stats s = bench::summarize(ms[size_t(v)]);
        const double p99 = bench::percentile(ms[size_t(v)], 0.99);
        const bool met = p99 <= kTargetP99Ms;
        allMet = allMet && met;
        std::printf("%-56s median %7.2f ms  p99 %7.2f ms  max %7.2f ms  first %7.2f ms  p99/floor %5.1fx  "
                    "target p99 <= %.0f ms: %s\n",
                    (platform + ": switch to the " + kViewNames[v] + " view").c_str(), s.median, p99, s.max,
                    firstMs[size_t(v)], floor.median > 0 ? p99 / floor.median : 0.0, kTargetP99Ms,
                    bench::verdict(met));
    }
    std::printf("%-56s %s\n", (platform + ": every view").c_str(), bench::verdict(allMet));
    std::fflush(stdout);
    return stuck == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 100;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0)
            rounds = std::atoi(argv[i]);
    if (std::getenv("RDQ4_VIEW_SWITCH_CHILD") != nullptr)
        return measure(rounds);

    // Each platform in a process of its own: Qt takes one per process.
    const std::string self = bench::executablePath();
    const std::string roundsText = std::to_string(rounds);
    int status = 0;
    auto runChild = [&](const std::vector<std::string>& env) {
        std::vector<std::string> childEnv = env;
        childEnv.push_back("RDQ4_VIEW_SWITCH_CHILD=1");
        const pid_t pid = bench::spawn({self, roundsText}, childEnv);
        int code = 0;
        if (pid <= 0 || waitpid(pid, &code, 0) != pid || !WIFEXITED(code) || WEXITSTATUS(code) != 0)
            status = 1;
    };
    runChild({"QT_QPA_PLATFORM=offscreen", "DISPLAY", "WAYLAND_DISPLAY"});
    bench::XvfbServer xvfb;
    if (xvfb.start())
        runChild({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.display(), "WAYLAND_DISPLAY"});
    else
        std::printf("-- xcb: not measured (no /usr/bin/Xvfb, or it did not start)\n");
    return status;
}

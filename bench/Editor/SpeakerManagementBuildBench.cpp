// What the speaker management view costs to build: about 1,340 widgets, 800 of
// them bound controls. Printed: the construction time and the resident memory
// it adds, for the view alone (built into a window that already exists, then
// bound to the parameter API as the window binds it), for the whole main window
// with all its views, and as the floor an empty Qt window. Beside them, built
// the same way, the scene settings tab with its six pages (part of the window
// from start) and the setup wizard (built only when the user asks for New), so
// the pages' share of the window is known.
//
// Runs offscreen with a private settings folder; nothing leaves the process.
#include "BenchStats.h"
#include "EditorWindow.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Settings/SceneSettingsTab.h"
#include "Views/SpeakerManagementView.h"
#include "Wizard/SetupWizard.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <utility>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSamples = 7;

double residentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not taken back, in MiB: unlike the
// resident size it counts a build that reuses memory freed by an earlier one.
double heapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Builds with `make`, keeps the result while memory is read, then lets `drop`
// free it; prints the times in ms and the memory growth in MiB, and returns
// the median time and the heap a build holds (median of the builds).
std::pair<double, double> measure(const char* name, const std::function<void()>& make, const std::function<void()>& drop, double target)
{
    std::vector<double> times, memory, heap;
    for (int s = 0; s < kSamples; ++s) {
        QCoreApplication::processEvents();
        const double before = residentMiB();
        const double heapBefore = heapInUseMiB();
        const double t0 = bench::nowSeconds();
        make();
        const double t1 = bench::nowSeconds();
        memory.push_back(residentMiB() - before);
        heap.push_back(heapInUseMiB() - heapBefore);
        times.push_back((t1 - t0) * 1e3);
        drop();
        QCoreApplication::processEvents();
    }
    bench::report(std::string(name) + ": construction", bench::summarize(times), "ms", target);
    // Later builds reuse what the first one freed: the first is the cost.
    std::printf("%-56s first build %.2f MiB (later builds %.2f..%.2f)\n",
                (std::string(name) + ": resident memory added").c_str(), memory.front(),
                bench::summarize(std::vector<double>(memory.begin() + 1, memory.end())).min,
                bench::summarize(std::vector<double>(memory.begin() + 1, memory.end())).max);
    bench::report(std::string(name) + ": heap held", bench::summarize(heap), "MiB");
    return {bench::summarize(times).median, bench::summarize(heap).median};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    std::printf("resident at start: %.1f MiB\n", residentMiB());

    std::unique_ptr<QWidget> empty;
    const std::pair<double, double> floor = measure("empty Qt window (floor)", [&] {
                empty.reset(new QWidget);
                empty->resize(1360, 760);
                empty->winId();  // a native window, as the main window has
            },
            [&] { empty.reset(); }, 0);

    RDQ4MemAPI api;
    std::unique_ptr<EditorWindow> window;
    const std::pair<double, double> whole = measure(
        "main window with all views", [&] { window.reset(new EditorWindow(&api, nullptr)); },
        [&] { window.reset(); }, 0);
    std::printf("%-56s construction +%.2f ms, heap +%.2f MiB over the empty window (no target)\n",
                "main window with all views - floor", whole.first - floor.first, whole.second - floor.second);

    {
        // What the window holds: every page built at start counts here.
        EditorWindow counted(&api, nullptr);
        std::printf("the whole window: %d widgets, %d QObjects\n", int(counted.findChildren<QWidget*>().size()),
                    int(counted.findChildren<QObject*>().size()));
    }

    EditorWindow host(&api, nullptr);
    std::unique_ptr<SpeakerManagementView> view;
    measure("speaker management view, built and bound",
            [&] {
                view.reset(new SpeakerManagementView(&host, &api));
                EditorWindow::setMemAPIRecursive(view.get(), &api);
            },
            [&] { view.reset(); }, 100);
    std::printf("widgets in the view: %d\n",
                [&] {
                    SpeakerManagementView v(&host, &api);
                    return int(v.findChildren<QWidget*>().size());
                }());

    std::unique_ptr<SceneSettingsTab> scene;
    const std::pair<double, double> pages = measure(
        "scene settings tab with its six pages, built and bound",
        [&] {
            scene.reset(new SceneSettingsTab(&host, &host, &api));
            EditorWindow::setMemAPIRecursive(scene.get(), &api);
        },
        [&] { scene.reset(); }, 0);
    const int pageWidgets = [&] {
        SceneSettingsTab t(&host, &host, &api);
        return int(t.findChildren<QWidget*>().size());
    }();
    std::printf("widgets in the scene settings tab: %d\n", pageWidgets);
    std::printf("%-56s construction %.0f %%, heap %.0f %% of the window's over the empty window\n",
                "scene settings pages' share", 100.0 * pages.first / (whole.first - floor.first),
                100.0 * pages.second / (whole.second - floor.second));

    std::unique_ptr<SetupWizard> wizard;
    measure("setup wizard (built on New), built", [&] { wizard.reset(new SetupWizard(&host, &api)); },
            [&] { wizard.reset(); }, 0);
    std::printf("widgets in the setup wizard: %d\n", [&] {
        SetupWizard w(&host, &api);
        return int(w.findChildren<QWidget*>().size());
    }());
    return 0;
}

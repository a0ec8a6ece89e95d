// How long the GUI thread takes to catch up with a processor-side recall of
// every crosspoint of a matrix view: the link's worker writes all cells while
// the GUI thread runs its event loop; the figure ends when the GUI thread has
// handled everything the recall posted, the grid's repaint included.
//   - monitor matrix (view 2 shown): on flags and send levels of the 32 inputs
//     and 8 strips, 2,880 cells, each change telling the view 1,296 times;
//   - speaker matrix (view 3 shown): the 32 x 32 crosspoints, 1,024 cells, each
//     change telling the view 1,024 times.
// Printed for each: the recall on the worker, the drain left after it, the
// whole, and as a floor the same recall with no window at all.
//
// Runs offscreen with a private settings folder; nothing leaves the process.
#include "BenchStats.h"
#include "Controls/MatrixController.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "ParameterMemory/SmdMemory.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "Views/MonitorMatrixView.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSamples = 7;

// The crosspoint items of a matrix: on flags (and send levels) per row.
struct Block {
    int item;
    int instances;
    int elements;
    bool level;
};
const std::vector<Block> kMonitorCrosspoints = {
    {SMD_MonMtrxMatrxinOn, SMD_MATRIX_IN_COUNT, SMD_MATRIX_BUS_COUNT, false},
    {SMD_MonMtrxMatrxinMixLevel, SMD_MATRIX_IN_COUNT, SMD_MATRIX_BUS_COUNT, true},
    {SMD_MonMtrxStripMixOn, SMD_CHANNEL_COUNT, SMD_MATRIX_BUS_COUNT, false},
    {SMD_MonMtrxStripMixLevel, SMD_CHANNEL_COUNT, SMD_MATRIX_BUS_COUNT, true}};
const std::vector<Block> kSpeakerCrosspoints = {
    {SMD_SpProcMtrxInPatch, SMD_SPEAKER_MATRIX_IN_COUNT, SMD_SPEAKER_MATRIX_OUT_COUNT, false}};

// Every crosspoint as the processor reports it: one write per cell with the
// change scan after it, on the calling thread. `round` alternates the values
// so each write is a change.
void recall(RDQ4MemAPI& api, const std::vector<Block>& blocks, int round)
{
    SmdMemory& engine = *api.engine();
    for (const Block& b : blocks) {
        const SmdItemDesc* desc = smd_item(uint32_t(b.item));
        const bool level = b.level;
        for (int x = 0; x < b.instances; ++x)
            for (int y = 0; y < b.elements; ++y) {
                int32_t v = level ? (round & 1 ? desc->minimum : desc->maximum) : (round & 1);
                SmdScopedLock lock(engine);
                engine.write(SMD_FLAG_CLAMP, SMD_NOTIFY_ALL, uint32_t(y), &v, desc, uint32_t(x));
            }
    }
}

// Runs the event loop until everything posted before this call has been
// handled, paints included.
void drain()
{
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

// One matrix: the floor with no window, then the recall with the view shown.
void measure(const char* name, const std::vector<Block>& blocks, void (EditorWindow::*select)())
{
    double floorMs = 0;
    {
        RDQ4MemAPI bare;
        std::vector<double> ms;
        for (int s = 0; s < kSamples; ++s) {
            const double t0 = bench::nowSeconds();
            recall(bare, blocks, s);
            ms.push_back((bench::nowSeconds() - t0) * 1e3);
        }
        floorMs = bench::summarize(ms).median;
        bench::report((std::string(name) + ": recall of all crosspoints, no window (floor)").c_str(),
                      bench::summarize(ms), "ms");
    }

    RDQ4MemAPI api;
    std::unique_ptr<EditorWindow> window(new EditorWindow(&api, nullptr));
    window->setUserType(EditorWindow::Administrator);
    window->show();
    (window.get()->*select)();
    drain();

    std::vector<double> worker, after, whole;
    for (int s = 0; s < kSamples; ++s) {
        std::atomic<bool> finished{false};
        double tWorkerEnd = 0;
        const double t0 = bench::nowSeconds();
        std::thread link([&] {
            recall(api, blocks, s);
            tWorkerEnd = bench::nowSeconds();
            finished.store(true);
        });
        // The GUI thread keeps handling what arrives while the recall runs.
        while (!finished.load())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        link.join();
        drain();
        const double t1 = bench::nowSeconds();
        worker.push_back((tWorkerEnd - t0) * 1e3);
        after.push_back((t1 - tWorkerEnd) * 1e3);
        whole.push_back((t1 - t0) * 1e3);
    }
    const std::string prefix = std::string(name) + ": ";
    bench::report((prefix + "recall on the link worker, view shown").c_str(), bench::summarize(worker), "ms");
    bench::report((prefix + "GUI drain left after the recall").c_str(), bench::summarize(after), "ms", 50);
    bench::report((prefix + "recall until the GUI thread has caught up").c_str(), bench::summarize(whole), "ms");
    if (floorMs > 0)
        std::printf("%scaught up / floor: %.1f\n", prefix.c_str(), bench::summarize(whole).median / floorMs);
    window.reset();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    measure("monitor matrix", kMonitorCrosspoints, &EditorWindow::selectMonitorMatrixView);
    measure("speaker matrix", kSpeakerCrosspoints, &EditorWindow::selectSpeakerMatrixView);
    return 0;
}

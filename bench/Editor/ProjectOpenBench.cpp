// Opening the largest project (20 scenes of 20 snapshots, about 5 MB) through
// EditorWindow::openFile, until the shown window has repainted with the new
// values. Two such projects, whose current values differ in every channel
// strip, in the output labels and in the monitor matrix, are opened in turn,
// so every open changes what the main view shows.
//
// Floors, in the same run: reading the file's bytes (open, size, one read), and
// the core read of the same bytes (RDQ4Stream + ProjectSerializer on an API
// with no window, as RDQ4ProjectBench reads).
//
// Printed twice: the first open in a new process (each figure from processes
// of its own, as a user opens a file after starting the editor), and opens
// repeated in one process. Offscreen, with a private settings folder; nothing
// leaves the process.
//
// Usage: ProjectOpenBench [processes]   (9 by default)
//        ProjectOpenBench --child core|window FILE   (one first open, for a profiler)
//        ProjectOpenBench --write FOLDER             (writes the two projects there)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "../../tests/RDQ4/ProjectFixtures.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTargetRatio = 3.0;
constexpr double kTargetMs = 100.0;
constexpr int kRepeats = 9;

// The current values that tell project A from project B (`variant` 0 or 1).
void setCurrentValues(RDQ4MemAPI& api, int variant)
{
    auto spread = [&](int item, int x, int y, int step) {
        const int lo = api.getMinimum(item, x, y), hi = api.getMaximum(item, x, y);
        const int span = hi - lo;
        const int v = variant == 0 ? lo + (span * (1 + (x + step) % 3)) / 4 : hi - (span * (1 + (x + step) % 3)) / 5;
        api.setValue(item, x, y, v);
    };
    for (int x = 0; x < SMD_CHANNEL_COUNT; ++x) {
        spread(SMD_ChProcInFaderLevel, x, 0, 0);
        spread(SMD_ChProcInOutputPan, x, 0, 1);
        spread(SMD_ChProcInTrim, x, 0, 2);
        api.setValue(SMD_ChProcInPhase, x, 0, (x + variant) & 1);
        api.setValue(SMD_ChProcInFaderOn, x, 0, (x + variant) & 1);
        api.setValue(SMD_ChProcInCompOn, x, 0, (x + variant + 1) & 1);
        spread(SMD_ChProcInCompThreshold, x, 0, 3);
        for (int band = 0; band < SMD_CHANNEL_EQ_BAND_COUNT; ++band)
            spread(SMD_ChProcInEqGain, x, band, band);
        api.setString(SMD_ChProcInName, x, 0, (variant == 0 ? "Vox " : "Gtr ") + std::to_string(x + 1));
    }
    for (int x = 0; x < SMD_MATRIX_OUT_COUNT; ++x)
        api.setString(SMD_MonMtrxOutLabel, x, 0, (variant == 0 ? "Out " : "Spk ") + std::to_string(x + 1));
    for (int x = 0; x < SMD_MATRIX_IN_COUNT; ++x)
        for (int y = 0; y < SMD_MATRIX_BUS_COUNT; ++y)
            spread(SMD_MonMtrxMatrxinMixLevel, x, y, y);
    spread(SMD_MonProcMainMonOutLevel, 0, 0, 0);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The floor every open pays: the file's bytes in memory, one read of its size.
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        if (fd >= 0)
            close(fd);
        return bytes;
    }
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    bytes.resize(done);
    return bytes;
}

double msSince(double t0)
{
    return (bench::nowSeconds() - t0) * 1e3;
}

// Page faults of this process so far: on a fresh process most of a large
// read's time is the kernel handing out the pages it fills.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Counts paints anywhere in the application.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until everything posted has been handled and a pass
// over the loop painted nothing more.
void drainPaints(PaintCounter& counter)
{
    for (;;) {
        const int before = counter.paints;
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.paints == before)
            return;
    }
}

// The editor's window, shown on the main view, ready to open files.
struct Editor {
    QTemporaryDir settings;
    RDQ4MemAPI api;
    PaintCounter counter;
    std::unique_ptr<EditorWindow> window;

    Editor()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        qApp->installEventFilter(&counter);
        window.reset(new EditorWindow(&api, nullptr));
        window->setUserType(EditorWindow::Administrator);
        window->show();
        for (int i = 0; i < 5; ++i)
            drainPaints(counter);
    }
    ~Editor() { qApp->removeEventFilter(&counter); }

    // Milliseconds from openFile until the window has repainted; < 0 on failure.
    double open(const std::string& path)
    {
        const int paints = counter.paints;
        const double t0 = bench::nowSeconds();
        if (!window->openFile(QString::fromStdString(path)))
            return -1;
        drainPaints(counter);
        const double ms = msSince(t0);
        return counter.paints > paints ? ms : -1;
    }
};

int childMain(const std::string& mode, const std::string& path)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    int argc = 1;
    char name[] = "ProjectOpenBench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    long faults = pageFaults();
    double t0 = bench::nowSeconds();
    const std::vector<uint8_t> bytes = readBytes(path);
    const double readMs = msSince(t0);
    const long readFaults = pageFaults() - faults;
    if (bytes.empty())
        return 1;
    double ms = -1;
    if (mode == "core") {
        RDQ4MemAPI api;
        faults = pageFaults();
        t0 = bench::nowSeconds();
        if (projectfixtures::readProject(api, bytes))
            ms = msSince(t0);
    } else {
        Editor editor;
        faults = pageFaults();
        ms = editor.open(path);
    }
    faults = pageFaults() - faults;
    if (ms < 0)
        return 1;
    std::printf("%.4f %.4f %ld %ld\n", readMs, ms, readFaults, faults);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::TempFolder runtime;
    bench::usePrivateRuntimeFolder(runtime);
    if (argc == 4 && std::string(argv[1]) == "--child")
        return childMain(argv[2], argv[3]);
    const int processes = argc == 2 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 9;

    bench::TempFolder temporary;
    const std::string folder = argc == 3 && std::string(argv[1]) == "--write" ? argv[2] : temporary.path();
    std::string paths[2];
    size_t size = 0;
    {
        RDQ4MemAPI maker;
        projectfixtures::fillLibrary(maker);
        for (int variant = 0; variant < 2; ++variant) {
            setCurrentValues(maker, variant);
            const std::vector<uint8_t> bytes = projectfixtures::writeProject(maker);
            paths[variant] = folder + "/project-" + std::to_string(variant) + ".rdq4";
            if (bytes.empty() || !writeFile(paths[variant], bytes)) {
                std::fprintf(stderr, "cannot write the projects\n");
                return 1;
            }
            size = bytes.size();
        }
    }
    std::printf("projects of %zu bytes, 20 scenes x 20 snapshots\n", size);
    if (folder != temporary.path())
        return 0;

    // The first open in a new process: each figure from processes of its own.
    const std::string self = bench::executablePath();
    std::vector<double> fileMs, coreMs, windowMs, fileFaults, coreFaults, windowFaults;
    for (int i = 0; i < processes; ++i) {
        for (const char* mode : {"core", "window"}) {
            int fds[2];
            if (pipe(fds) != 0)
                return 1;
            // The child writes its figures to our pipe as its standard output.
            const pid_t pid = fork();
            if (pid == 0) {
                dup2(fds[1], 1);
                close(fds[0]);
                close(fds[1]);
                execl(self.c_str(), self.c_str(), "--child", mode, paths[i % 2].c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            close(fds[1]);
            std::string line;
            const bool got = bench::readLine(fds[0], line, 120000);
            close(fds[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            double read = 0, ms = 0;
            long readFaults = 0, faults = 0;
            if (!got || std::sscanf(line.c_str(), "%lf %lf %ld %ld", &read, &ms, &readFaults, &faults) != 4) {
                std::fprintf(stderr, "a %s process failed\n", mode);
                return 1;
            }
            fileMs.push_back(read);
            fileFaults.push_back(double(readFaults));
            const bool core = std::string(mode) == "core";
            (core ? coreMs : windowMs).push_back(ms);
            (core ? coreFaults : windowFaults).push_back(double(faults));
        }
    }
    std::printf("-- first open in a new process, %d processes each\n", processes);
    const bench::Stats file = bench::summarize(fileMs);
    const bench::Stats core = bench::summarize(coreMs);
    const bench::Stats opened = bench::summarize(windowMs);
    bench::report("reading the file's bytes (floor)", file, "ms");
    bench::report("core read of the same bytes, no window (floor)", core, "ms");
    bench::reportRatio("openFile until the window has repainted / core read", opened, core, "ms", kTargetRatio);
    bench::reportRatio("openFile until the window has repainted / file read", opened, file, "ms", 0);
    bench::report("openFile until the window has repainted", opened, "ms", kTargetMs);
    std::printf("page faults (median): file read %.0f, core read %.0f, openFile until repainted %.0f\n",
                bench::summarize(fileFaults).median, bench::summarize(coreFaults).median,
                bench::summarize(windowFaults).median);

    // Opens repeated in this process, the projects alternating.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    std::vector<double> fileRepeat, coreRepeat, windowRepeat;
    {
        RDQ4MemAPI bare;
        for (int i = 0; i < kRepeats + 1; ++i) {
            double t0 = bench::nowSeconds();
            const std::vector<uint8_t> bytes = readBytes(paths[i % 2]);
            const double readMs = msSince(t0);
            t0 = bench::nowSeconds();
            if (!projectfixtures::readProject(bare, bytes))
                return 1;
            if (i > 0) {
                fileRepeat.push_back(readMs);
                coreRepeat.push_back(msSince(t0));
            }
        }
    }
    {
        Editor editor;
        for (int i = 0; i < kRepeats + 1; ++i) {
            const double ms = editor.open(paths[i % 2]);
            if (ms < 0) {
                std::fprintf(stderr, "openFile failed or painted nothing\n");
                return 1;
            }
            if (i > 0)
                windowRepeat.push_back(ms);
        }
    }
    std::printf("-- opens repeated in one process, %d each after a first one\n", kRepeats);
    const bench::Stats coreR = bench::summarize(coreRepeat);
    bench::report("reading the file's bytes (floor)", bench::summarize(fileRepeat), "ms");
    bench::report("core read of the same bytes, no window (floor)", coreR, "ms");
    bench::reportRatio("openFile until the window has repainted / core read", bench::summarize(windowRepeat), coreR,
                       "ms", kTargetRatio);
    bench::report("openFile until the window has repainted", bench::summarize(windowRepeat), "ms", kTargetMs);
    return 0;
}

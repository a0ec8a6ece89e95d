// The main view and the device link's task: the view is destroyed while the
// channel, gain-reduction and compressor-output streams are parsed on a
// worker thread. Its destructor lets go of the three meter observers, which
// must wait for a meter call still running into it. Also run under
// ThreadSanitizer.
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/MeterBar.h"
#include "RDQ4/ItemPathTable.h"
#include "TestWaits.h"
#include "Views/ChannelSection.h"
#include "Views/ChannelStrip.h"
#include "Views/MainView.h"

namespace {

using namespace RDQ4Protocol;

std::string frame(const char* path, const char* word, int first)
{
    std::string line = std::string("NOTIFY mtr ") + path + " " + word;
    for (int i = 0; i < 8; ++i)
        line += " " + QString::number(first + i, 16).toStdString();
    return line;
}

} // namespace

class TestMainViewThreads : public QObject {
    Q_OBJECT

private slots:
    // Qt is not built with ThreadSanitizer, so the sanitizer cannot see the
    // lock of Qt's event queue; two threads that post and take events at the
    // same time look like a race inside Qt. The worker therefore streams only
    // while the GUI thread leaves the queue alone (it builds, shows and
    // destroys views), and waits at a gate of its own while the GUI thread
    // processes events.
    void viewsAreDestroyedWhileMetersStream()
    {
        RDQ4MemAPI api;
        AttachedProcessor processor(api);
        // A queue large enough that the worker never has to grow it.
        {
            QObject sink;
            for (int i = 0; i < 4000; ++i)
                QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
            QCoreApplication::processEvents();
        }

        std::mutex gateLock;
        std::condition_variable gateChanged;
        bool open = false;
        bool atGate = false;
        bool stop = false;
        std::atomic<int> frames{0};
        std::thread worker([&] {
            for (int n = 0;; ++n) {
                {
                    std::unique_lock<std::mutex> lock(gateLock);
                    atGate = true;
                    gateChanged.notify_all();
                    gateChanged.wait(lock, [&] { return open || stop; });
                    atGate = false;
                    if (stop)
                        return;
                }
                processor.model.receiveLine(frame(ChannelMeterPath, Level, 40 + n % 50));
                processor.model.receiveLine(frame(GRMeterPath, GainReduction, n % 100));
                processor.model.receiveLine(frame(CompOutMeterPath, Level, 10 + n % 50));
                ++frames;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        auto setStreaming = [&](bool streaming) {
            std::unique_lock<std::mutex> lock(gateLock);
            open = streaming;
            gateChanged.notify_all();
            if (!streaming)
                gateChanged.wait(lock, [&] { return atGate; });
        };

        for (int round = 0; round < 20; ++round) {
            auto view = std::make_unique<MainView>(nullptr, &api);
            view->show();
            QCoreApplication::processEvents();
            const int before = frames.load();
            setStreaming(true);
            while (frames.load() < before + 3)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            view.reset();
            setStreaming(false);
            // Hops queued for views already gone are dropped with them.
            QCoreApplication::processEvents();
        }
        {
            std::lock_guard<std::mutex> lock(gateLock);
            stop = true;
            gateChanged.notify_all();
        }
        worker.join();

        // The observers went with the last view: a frame now reaches nobody,
        // and a view built afterwards still gets the latest one.
        processor.model.receiveLine(frame(ChannelMeterPath, Level, 70));
        MainView view(nullptr, &api);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, kTestWait));
        processor.model.receiveLine(frame(ChannelMeterPath, Level, 71));
        QTRY_COMPARE_WITH_TIMEOUT(view.channelSection()->strip(7)->meterBar()->level(), 78, kTestWait);
    }
};

QTEST_MAIN(TestMainViewThreads)
#include "tst_MainViewThreads.moc"

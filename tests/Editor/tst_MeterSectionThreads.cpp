// The meter strip and the device link's task: meter vectors and parameter
// changes that a processor model parses on a worker thread reach the strip
// through its hop, and strips are built and destroyed while they stream (the
// strip lets go of the meter observer in its destructor). Also run under
// ThreadSanitizer.
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/MeterBar.h"
#include "Controls/MeterTalkbackLabel.h"
#include "TestWaits.h"
#include "Views/MeterSection.h"

namespace {

std::string meterNotify(int first)
{
    std::string line = "NOTIFY mtr RDQ4:Current/MonProc/MtrxOut/OutLevelMeter level";
    for (int i = 0; i < MeterSection::kMeters; ++i)
        line += " " + QString::number(first + i, 16).toStdString();
    return line;
}

std::string orderNotify(int slot, int channel)
{
    return "NOTIFY set RDQ4:Current/MonProc/MtrxOut/Meter/Order " + std::to_string(slot) + " 0 "
           + std::to_string(channel);
}

// A processor attached to the API over a link that only records.
struct Attached {
    explicit Attached(RDQ4MemAPI& api)
        : m_api(api)
        , model(&link)
    {
        m_api.attachDeviceModel(&model);
    }
    ~Attached() { m_api.detachDeviceModel(); }
    RDQ4MemAPI& m_api;
    RecordingLink link;
    RDQ4SCPDeviceModel model;
};

} // namespace

class TestMeterSectionThreads : public QObject {
    Q_OBJECT

private slots:
    void changesFromTheLinkTaskHopToTheStrip()
    {
        RDQ4MemAPI api;
        Attached processor(api);
        MeterSection strip(nullptr, nullptr, &api);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip, kTestWait));

        std::thread worker([&] {
            // Frames faster than the GUI thread takes them: the latest is shown.
            for (int first = 10; first <= 60; ++first)
                processor.model.receiveLine(meterNotify(first));
            // The first two main-monitor slots swap their columns.
            processor.model.receiveLine(orderNotify(0, 1));
            processor.model.receiveLine(orderNotify(1, 0));
        });
        worker.join();
        for (int i = 0; i < MeterSection::kMeters; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(strip.meterBar(i)->level(), 60 + i, kTestWait);
        QTRY_COMPARE_WITH_TIMEOUT(strip.channelWidget(1)->pos(), QPoint(38, 12), kTestWait);
        QCOMPARE(strip.channelWidget(0)->pos(), QPoint(75, 12));
    }

    // Each strip is destroyed while the worker streams into it: its
    // destructor must wait for a meter call that is still running.
    //
    // Qt is not built with ThreadSanitizer, so the sanitizer cannot see the
    // lock of Qt's event queue; two threads that post and take events at the
    // same time look like a race inside Qt. The worker therefore streams only
    // while the GUI thread leaves the queue alone (it builds, shows and
    // destroys strips), and waits at a gate of its own while the GUI thread
    // processes events.
    void stripsAreDestroyedWhileMetersStream()
    {
        RDQ4MemAPI api;
        Attached processor(api);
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
                processor.model.receiveLine(meterNotify(40 + n % 50));
                if (n % 4 == 0)
                    processor.model.receiveLine(orderNotify(0, (n / 4) % 2));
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

        for (int round = 0; round < 40; ++round) {
            auto strip = std::make_unique<MeterSection>(nullptr, nullptr, &api);
            strip->show();
            QCoreApplication::processEvents();
            const int before = frames.load();
            setStreaming(true);
            while (frames.load() < before + 3)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            strip.reset();
            setStreaming(false);
            // Hops queued for strips already gone are dropped with them.
            QCoreApplication::processEvents();
        }
        {
            std::lock_guard<std::mutex> lock(gateLock);
            stop = true;
            gateChanged.notify_all();
        }
        worker.join();

        // The observer went with the last strip: a frame now reaches nobody,
        // and a strip built afterwards still gets the latest one.
        processor.model.receiveLine(meterNotify(70));
        MeterSection strip(nullptr, nullptr, &api);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip, kTestWait));
        processor.model.receiveLine(meterNotify(71));
        QTRY_COMPARE_WITH_TIMEOUT(strip.meterBar(0)->level(), 71, kTestWait);
    }
};

QTEST_MAIN(TestMeterSectionThreads)
#include "tst_MeterSectionThreads.moc"

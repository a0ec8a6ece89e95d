// The meter strip and the device link's task: meter vectors and parameter
// changes that a processor model parses on a worker thread reach the strip
// through its hop, and strips are built and destroyed while they stream (the
// strip lets go of the meter observer in its destructor). Also run under
// ThreadSanitizer.
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include "AttachedProcessor.h"
#include "Controls/MeterBar.h"
#include "Controls/MeterTalkbackLabel.h"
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
        QVERIFY(QTest::qWaitForWindowExposed(&strip));

        std::thread worker([&] {
            processor.model.receiveLine(meterNotify(60));
            // The first two main-monitor slots swap their columns.
            processor.model.receiveLine(orderNotify(0, 1));
            processor.model.receiveLine(orderNotify(1, 0));
        });
        worker.join();
        for (int i = 0; i < MeterSection::kMeters; ++i)
            QTRY_COMPARE(strip.meterBar(i)->level(), 60 + i);
        QTRY_COMPARE(strip.channelWidget(1)->pos(), QPoint(38, 12));
        QCOMPARE(strip.channelWidget(0)->pos(), QPoint(75, 12));
    }

    void stripsComeAndGoWhileMetersStream()
    {
        RDQ4MemAPI api;
        Attached processor(api);
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            for (int n = 0; !stop.load(); ++n) {
                processor.model.receiveLine(meterNotify(40 + n % 50));
                if (n % 8 == 0)
                    processor.model.receiveLine(orderNotify(0, (n / 8) % 2));
            }
        });
        int lit = 0;
        for (int round = 0; round < 30; ++round) {
            auto strip = std::make_unique<MeterSection>(nullptr, nullptr, &api);
            strip->show();
            QElapsedTimer shown;
            shown.start();
            while (shown.elapsed() < 15)
                QCoreApplication::processEvents();
            lit += strip->meterBar(35)->level() > 0 ? 1 : 0;
            strip.reset();
        }
        stop = true;
        worker.join();
        // Queued hops of strips already gone are dropped with them.
        QCoreApplication::processEvents();
        QVERIFY(lit > 0);
    }
};

QTEST_MAIN(TestMeterSectionThreads)
#include "tst_MeterSectionThreads.moc"

// The link's task and a GUI thread in the model at once: the link task feeds
// lines and ticks, the GUI thread edits, reads and swaps observers.
#include "DeviceModelFakes.h"
#include "ParameterMemory/SmdItems.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Stress test in which one thread feeds protocol lines (value notifications and acknowledgements,
// names, meter levels, device status) plus idle ticks into the model while a second thread sets
// and reads the same items, toggles batch, suspend and meter states, and swaps the meter observer.
// ReadingObserver is registered for value, meter and device-status callbacks and reads back from
// the model inside each one. It counts only callbacks whose read returned usable data. The test
// asserts that at least one such report arrived after both threads join.
class ReadingObserver : public ISCPDeviceModelObserver, public IRDQ4MeterObserver, public IRDQ4DeviceStatusObserver {
public:
    explicit ReadingObserver(RDQ4SCPDeviceModel* m) : model(m) {}
    // Reading the model from inside its own notification checks that getters can be called during
    // a callback.
    void updateDeviceValue(SCPDeviceModel* m, int item, int x, int y) override
    {
        bool ok = false;
        m->getValue(item, x, y, &ok);
        reports += ok ? 1 : 0;
    }
    void updateMeter() override { reports += int(model->getChannelMeter().size() <= 8); }
    void updateRunMode() override { reports += int(!model->getRunMode().empty()); }
    void updateError() override {}
    void updateFs() override { reports += int(!model->getFs().empty()); }
    void updateLockStatus() override {}
    void updatePower1() override {}
    void updatePower2() override {}
    RDQ4SCPDeviceModel* model;
    // Atomic because callbacks can run on either the link thread or the GUI thread.
    std::atomic<int> reports{0};
};

} // namespace

TEST(DeviceModelThreads, LinesGettersAndFlagsFromTwoThreads)
{
    FakeLink link;
    TestModel* model = new TestModel(&link);
    ReadingObserver observer(model);
    model->observer = &observer;
    model->observers()->channelMeter.set(&observer);
    model->observers()->deviceStatus.set(&observer);

    constexpr int kRounds = 2000;
    std::thread linkTask([&] {
        for (int k = 0; k < kRounds; ++k) {
            // Values cycle through 0 to 99, and k % 8 spreads the fader lines over channels 0 to
            // 7.
            const std::string v = std::to_string(k % 100);
            model->receiveLine("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level " + std::to_string(k % 8) + " 0 " + v);
            model->receiveLine("OK set RDQ4:Current/ChProcIn/Fader/Level " + std::to_string(k % 8) + " 0 " + v);
            model->receiveLine("NOTIFY set RDQ4:Current/ChProc/Name 1 0 \"n" + v + "\"");
            model->receiveLine("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter level 1 2 3 " + v);
            // Run mode flips every round: odd k sends normal and even k sends emergency.
            model->receiveLine(std::string("OK devstatus runmode ") + (k % 2 ? "normal" : "emergency"));
            model->receiveLine("NOTIFY devstatus fs " + v);
            model->receiveLine("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 " + std::to_string(k % 3));
            model->receiveLine("NOTIFY set RDQ4:Current/Dev/Dante/DevLockSts 0 0 " + std::to_string(k % 2));
            model->idle();
        }
    });
    std::thread gui([&] {
        for (int k = 0; k < kRounds; ++k) {
            model->setValue(SMD_ChProcInFaderLevel, k % 8, 0, k);
            model->setString(SMD_ChProcInName, 1, 0, "gui");
            bool ok;
            model->getValue(SMD_ChProcInFaderLevel, k % 8, 0, &ok);
            model->getString(SMD_ChProcInName, 1, 0, &ok);
            model->getChannelMeter();
            model->getRunMode();
            model->getFs();
            model->getRunStatus();
            model->isDanteLocked();
            // Every 50th round, so the meter observer is cleared at k = 0, 100, … and restored at
            // k = 50, 150, …, racing meter lines against both states.
            if (k % 50 == 0) {
                model->beginBatchSend();
                model->endBatchSend();
                model->suspendDeviceLink();
                model->resumeDeviceLink();
                model->stopChannelMeter();
                model->observers()->channelMeter.set((k % 100 == 0) ? nullptr : &observer);
            }
        }
    });
    linkTask.join();
    gui.join();
    EXPECT_GT(observer.reports.load(), 0);
    // Runs only after both joins, so no thread is still using the model.
    link.setModel(nullptr);
}

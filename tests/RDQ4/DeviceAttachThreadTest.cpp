// Attach and detach from one thread while the link's thread reports values
// (and so runs change scans): once detachDeviceModel returns, that model never
// writes the memory again and may be deleted at once.
#include "DeviceModelFakes.h"
#include "MemAPIFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using RDQ4Protocol::ItemPathTable;

TEST(DeviceAttachThreads, DetachedModelsNeverWriteAndMayBeDeleted) {
    FakeClock clock;
    RDQ4MemAPI api;
    RecordingObserver observer;  // called on both threads under the engine lock
    api.addObserver(&observer, 87, 0, 0);
    FakeLink link;
    const std::string line = std::string("NOTIFY set ") + ItemPathTable.pathOf(87) + " 0 0 ";

    constexpr int kRounds = 60;
    std::atomic<int> round{0};             // the link thread's model for this round is ready
    std::atomic<int> detached{0};          // the GUI side detached the model of this round
    std::atomic<RDQ4SCPDeviceModel*> current{nullptr};
    std::atomic<int> linesAfterDetach{0};

    std::thread linkThread([&] {
        for (int r = 1; r <= kRounds; ++r) {
            // A new link session: the old model goes (deleted by the link).
            auto* model = new TestModel(&link);
            current = model;
            round = r;
            int v = 0;
            while (detached.load() < r) {
                model->receiveLine(line + std::to_string(-100 + (v++ % 200)));
                model->idle();
            }
            // Lines the model still reports after its detach reach nobody.
            for (int k = 0; k < 20; ++k) {
                model->receiveLine(line + std::to_string(50 + k));
                ++linesAfterDetach;
            }
        }
        link.setModel(nullptr);
    });

    for (int r = 1; r <= kRounds; ++r) {
        while (round.load() < r)
            std::this_thread::yield();
        RDQ4SCPDeviceModel* model = current.load();
        api.attachDeviceModel(model);
        for (int k = 0; k < 20; ++k) {
            api.setValue(88, k % 8, 0, k % 2);
            api.setString(79, k % 8, 0, k % 2 ? "A" : "B");
            api.getRunMode();
            api.getGRMeter();
            api.beginPasteParam();
            api.endPasteParam();
        }
        api.detachDeviceModel();
        const int held = api.getValue(87, 0, 0);
        detached = r;
        // The model may be deleted now; the API must not touch it again.
        for (int k = 0; k < 20; ++k) {
            api.setValue(88, 0, 0, k % 2);
            api.setString(79, 0, 0, "C");
            EXPECT_TRUE(api.getGRMeter().empty());
        }
        while (linesAfterDetach.load() < r * 20)
            std::this_thread::yield();
        EXPECT_EQ(held, api.getValue(87, 0, 0)) << "round " << r;
    }
    linkThread.join();
    EXPECT_EQ(nullptr, api.attachedModel());
}

}  // namespace

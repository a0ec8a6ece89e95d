// Attach and detach from one thread while the link's thread reports values
// (and so runs change scans): a detach waits for a report in progress, and once
// detachDeviceModel returns, that model never writes the memory again and may
// be deleted at once.
#include "DeviceModelFakes.h"
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using RDQ4Protocol::ItemPathTable;

// On the link's thread, inside the change scan of a reported value: holds the
// report open until the other thread has begun its detach, then checks that
// the detach has not got past it.
class ReportHolder : public IMemAPIValueObserver {
public:
    ReportHolder(RDQ4MemAPI& api, std::atomic<int>& round, std::atomic<RDQ4SCPDeviceModel*>& current)
        : api(api), round(round), current(current) {}
    void updateValue(int, int, int) override {
        if (std::this_thread::get_id() != linkThread.load())
            return;
        const int r = round.load();
        if (armed.load() == r && detachCalled.load() < r) {
            inside = r;
            for (long k = 0; k < 1000000 && detachCalled.load() < r; ++k)
                std::this_thread::yield();
        }
        for (int k = 0; k < 200; ++k)
            std::this_thread::yield();
        if (api.attachedModel() != current.load())
            ++overtaken;
    }
    RDQ4MemAPI& api;
    std::atomic<int>& round;
    std::atomic<RDQ4SCPDeviceModel*>& current;
    std::atomic<std::thread::id> linkThread{};
    std::atomic<int> armed{0};  // hold the reports of this round
    std::atomic<int> inside{0};
    std::atomic<int> detachCalled{0};
    std::atomic<int> overtaken{0};
};

TEST(DeviceAttachThreads, DetachedModelsNeverWriteAndMayBeDeleted) {
    FakeClock clock;
    RDQ4MemAPI api;
    FakeLink link;
    const std::string line = std::string("NOTIFY set ") + ItemPathTable.pathOf(SMD_ChProcInTrim) + " 0 0 ";

    constexpr int kRounds = 60;
    std::atomic<int> round{0};             // the link thread's model for this round is ready
    std::atomic<int> detached{0};          // the GUI side detached the model of this round
    std::atomic<RDQ4SCPDeviceModel*> current{nullptr};
    std::atomic<int> linesAfterDetach{0};
    ReportHolder holder(api, round, current);
    api.addObserver(&holder, SMD_ChProcInTrim, 0, 0);

    std::thread linkThread([&] {
        holder.linkThread = std::this_thread::get_id();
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
            api.setValue(SMD_ChProcInPhase, k % 8, 0, k % 2);
            api.setString(SMD_ChProcInName, k % 8, 0, k % 2 ? "A" : "B");
            api.getRunMode();
            api.getGRMeter();
            api.beginPasteParam();
            api.endPasteParam();
        }
        // Detach while a report is being applied on the link's thread.
        holder.armed = r;
        while (holder.inside.load() < r)
            std::this_thread::yield();
        holder.detachCalled = r;
        api.detachDeviceModel();
        const int held = api.getValue(SMD_ChProcInTrim, 0, 0);
        detached = r;
        // The model may be deleted now; the API must not touch it again.
        for (int k = 0; k < 20; ++k) {
            api.setValue(SMD_ChProcInPhase, 0, 0, k % 2);
            api.setString(SMD_ChProcInName, 0, 0, "C");
            EXPECT_TRUE(api.getGRMeter().empty());
        }
        while (linesAfterDetach.load() < r * 20)
            std::this_thread::yield();
        EXPECT_EQ(held, api.getValue(SMD_ChProcInTrim, 0, 0)) << "round " << r;
    }
    linkThread.join();
    EXPECT_EQ(0, holder.overtaken.load());
    EXPECT_EQ(nullptr, api.attachedModel());
}

}  // namespace

// The whole core driven the way the editor drives it, against the simulated
// processor on loopback: the device list finds the processor, the link comes
// up and the model is attached on its connect notification, memories are
// synchronised in both directions, edits and processor changes travel through
// RDQ4MemAPI, a scene is recalled, a channel pasted, a matrix batch run, and
// the link is lost and made again. Discovery broadcasts, so the program enters
// a private network namespace of its own when it is not in one.
#include "ParameterMemory/SmdItems.h"
#include "PrivateNetwork/PrivateNetwork.h"
#include "OnlineHarness.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/ParamEdit.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneManager.h"
#include "SimProcessor/SimDeviceCommands.h"
#include "SimProcessor/SimSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

using RDQ4Protocol::ItemPathTable;
constexpr int kWaitMs = 10000;

std::string path(int item) {
    return ItemPathTable.pathOf(item);
}

// Value observer calls with their threads (calls come from the link's task).
class ThreadedObserver : public IMemAPIValueObserver {
public:
    void updateValue(int address, int x, int y) override {
        std::lock_guard<std::mutex> lock(lock_);
        calls_.push_back({address, x, y, std::this_thread::get_id()});
    }
    int count(int address, int x) {
        std::lock_guard<std::mutex> lock(lock_);
        return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
            return c.address == address && c.x == x;
        }));
    }
    bool allOn(int address, std::thread::id notThis) {
        std::lock_guard<std::mutex> lock(lock_);
        for (const Call& c : calls_)
            if (c.address == address && c.thread == notThis)
                return false;
        return true;
    }

private:
    struct Call {
        int address, x, y;
        std::thread::id thread;
    };
    std::mutex lock_;
    std::vector<Call> calls_;
};

class OnlineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        os_init();
        os_setTickHook(&online::tick, nullptr);
        api.reset(new RDQ4MemAPI);
        api->setSynchronizeObserver(&watch);
        rig.reset(new online::OnlineRig(*api));
        // Each link's first synchronisation: the whole memory to the processor.
        rig->connector.onConnected = [](RDQ4SCPDeviceModel& model) { model.syncEditorToDevice(1, ""); };
    }
    void TearDown() override {
        // The processor's extensions go before the processor (the rig owns it).
        simSync.reset();
        commands.reset();
        rig.reset();
        api.reset();
        os_setTickHook(nullptr, nullptr);
        os_shutdown();
    }
    // The simulated processor's scene commands, then its synchronisation (which
    // takes the "event" word for the synchronisation exchange).
    void equipProcessor() {
        commands.reset(new SimDeviceCommands(*rig->sim));
        simSync.reset(new SimSync(*rig->sim));
    }
    // True when the processor received a line starting with `head` after `from` lines.
    bool received(const std::string& head, std::size_t from = 0) {
        const std::vector<std::string> lines = rig->sim->receivedLines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].compare(0, head.size(), head) == 0)
                return true;
        return false;
    }
    bool waitForLine(const std::string& head, std::size_t from = 0) {
        return online::waitUntil([&] { return received(head, from); }, kWaitMs);
    }
    std::size_t lineCount() { return rig->sim->receivedLines().size(); }

    online::SyncWatch watch;
    std::unique_ptr<RDQ4MemAPI> api;
    std::unique_ptr<online::OnlineRig> rig;
    std::unique_ptr<SimDeviceCommands> commands;
    std::unique_ptr<SimSync> simSync;
};

TEST_F(OnlineEndToEnd, EditsScenesPastesBatchesAndTheLossOfTheLink) {
    ChEdit channels(api.get());
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 6, 0, 77));

    // Find, connect, synchronise editor to processor.
    ASSERT_TRUE(rig->start()) << rig->error;
    equipProcessor();
    ASSERT_TRUE(rig->connect(1)) << rig->error;
    ASSERT_NE(nullptr, api->attachedModel());
    ASSERT_TRUE(watch.waitForCompletes(1, kWaitMs)) << "editor to processor";
    ASSERT_TRUE(simSync->file("setup").has_value());

    // A local change the processor never hears of, then processor to editor:
    // the processor's memory (the one it was sent) comes back.
    api->setSendEnabled(false);
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 6, 0, 11));
    api->setSendEnabled(true);
    api->attachedModel()->syncDeviceToEditor(1, "", true);
    ASSERT_TRUE(watch.waitForCompletes(2, kWaitMs)) << "processor to editor";
    EXPECT_EQ(77, api->getValue(SMD_ChProcInTrim, 6, 0));

    // An edit arrives at the processor as the exact line.
    std::size_t from = lineCount();
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 2, 0, 37));
    EXPECT_TRUE(waitForLine("set " + path(87) + " 2 0 37", from));

    // A change at the processor: heard once, on the link's task, never echoed.
    ThreadedObserver observer;
    api->addObserver(&observer, SMD_ChProcInPhase, 3, 0);
    from = lineCount();
    rig->sim->notifySet(path(88), 3, 0, "1");
    ASSERT_TRUE(online::waitUntil([&] { return observer.count(88, 3) > 0; }, kWaitMs));
    EXPECT_EQ(1, api->getValue(SMD_ChProcInPhase, 3, 0));
    // A later edit leaves after anything the report could have queued.
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 4, 0, 5));
    ASSERT_TRUE(waitForLine("set " + path(87) + " 4 0 5", from));
    EXPECT_FALSE(received("set " + path(88) + " 3 ", from));
    EXPECT_EQ(1, observer.count(88, 3));
    EXPECT_TRUE(observer.allOn(88, std::this_thread::get_id()));
    api->removeObserver(&observer, SMD_ChProcInPhase, 3, 0);

    // A scene recalled online: a command, then the processor's current scene
    // comes over by synchronisation.
    commands->setSceneStored(2, true);
    from = lineCount();
    ASSERT_TRUE(api->getSceneManager()->recallScene(1));
    EXPECT_TRUE(waitForLine("ssrecall_ex scene 2", from));
    EXPECT_TRUE(watch.waitForCompletes(3, kWaitMs)) << "the recalled scene";
    EXPECT_EQ(2, commands->currentScene());

    // A channel paste leaves as one paste event.
    ASSERT_TRUE(api->setValue(SMD_ChProcInEqGain, 1, 2, 33));
    ASSERT_TRUE(channels.copy(1));
    from = lineCount();
    ASSERT_TRUE(channels.paste(5));
    EXPECT_TRUE(waitForLine("event RDQ4:PasteParamEx", from));
    EXPECT_EQ(33, api->getValue(SMD_ChProcInEqGain, 5, 2));

    // A matrix batch: one command, and the cells locally.
    from = lineCount();
    api->batchSetMatrix(0, 1, 0, 0, 1, 1);
    EXPECT_TRUE(waitForLine("event RDQ4:BatchSetMatrix", from));
    EXPECT_EQ(1, api->getValue(SMD_MonMtrxMatrxinOn, 1, 1));
    EXPECT_FALSE(received("set " + path(18) + " ", from));

    // The link is lost: the model is detached before its link deletes it.
    ASSERT_TRUE(rig->sim->dropLink(SimDrop::Rst));
    // The reset closes the link at once; the clock stays where it is.
    ASSERT_TRUE(rig->connector.waitForDisconnects(1, kWaitMs));
    EXPECT_EQ(nullptr, api->attachedModel());
    EXPECT_EQ(4, api->getSynchronizeError());
    EXPECT_TRUE(api->setValue(SMD_ChProcInTrim, 2, 0, 40));  // offline: local only

    // And made again: synchronised, then edits flow once more.
    ASSERT_TRUE(rig->connect(2)) << rig->error;
    ASSERT_TRUE(watch.waitForCompletes(4, kWaitMs)) << "after reconnecting";
    from = lineCount();
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 2, 0, 41));
    EXPECT_TRUE(waitForLine("set " + path(87) + " 2 0 41", from));
    EXPECT_EQ(0, watch.errors());
}

// A scene locked in the editor and renamed at the processor: the editor's
// library follows the processor (the next save and synchronisation would
// otherwise carry the old name back), while the user still cannot rename it.
TEST_F(OnlineEndToEnd, AProcessorRenameReachesASceneLockedInTheEditor) {
    SceneManager& scenes = *api->getSceneManager();
    ASSERT_TRUE(scenes.storeScene(1));
    ASSERT_TRUE(rig->start()) << rig->error;
    equipProcessor();
    ASSERT_TRUE(rig->connect(1)) << rig->error;
    ASSERT_TRUE(watch.waitForCompletes(1, kWaitMs)) << "editor to processor";

    const std::string namePath = "RDQ4:Current/Dev/Scene/Name";
    std::size_t from = lineCount();
    ASSERT_TRUE(scenes.setSceneLock(1, true));
    ASSERT_TRUE(waitForLine("set RDQ4:Current/Dev/Scene/Lock 1 0 1", from));

    rig->sim->notifySet(namePath, 1, 0, "\"Desk name\"");
    const auto name = [&] {
        std::string n;
        return scenes.getSceneInfo(1, &n, nullptr, nullptr) ? n : std::string("<none>");
    };
    ASSERT_TRUE(online::waitUntil([&] { return name() == "Desk name"; }, kWaitMs)) << name();
    EXPECT_TRUE(scenes.isSceneLocked(1));

    // A project saved now holds the processor's name (and the lock).
    RDQ4Stream stream;
    ASSERT_TRUE(ProjectSerializer(*api).writeProject(stream));
    {
        RDQ4MemAPI reader;
        ASSERT_TRUE(ProjectSerializer(reader).readProject(stream));
        std::string saved;
        bool locked = false;
        ASSERT_TRUE(reader.getSceneManager()->getSceneInfo(1, &saved, nullptr, &locked));
        EXPECT_EQ("Desk name", saved);
        EXPECT_TRUE(locked);
    }

    // The user's rename of the locked scene is still refused, and nothing
    // about the name goes back to the processor.
    EXPECT_FALSE(scenes.renameScene(1, "Mine"));
    EXPECT_EQ("Desk name", name());
    from = lineCount();
    ASSERT_TRUE(api->setValue(SMD_ChProcInTrim, 2, 0, 12));
    ASSERT_TRUE(waitForLine("set " + path(87) + " 2 0 12", from));
    for (const std::string& line : rig->sim->receivedLines())
        EXPECT_NE(0u, line.rfind("set " + namePath, 0)) << line;
    EXPECT_EQ(0, watch.errors());
}

}  // namespace

int main(int argc, char** argv) {
    // Discovery must never reach a real network.
    if (!privatenet::listingTests(argc, argv) && !privatenet::enter(argc, argv))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Synchronisation over the real control link: the model is made on the link's
// connect notification and starts the first synchronisation there, as the
// device-selection dialog does; the simulated processor moves the files by TFTP.
#include "../SCPDevice/LinkFixture.h"
#include "SyncFakes.h"

#include "SimProcessor/SimSync.h"

using namespace linktest;

namespace {

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new TaskLayerEnvironment);

class SyncOverLink : public LinkTest {
protected:
    // Connects; on connect a model is made and `start` runs on the link's task.
    void connectAndStart(const std::function<void(SyncModel*)>& start)
    {
        ASSERT_TRUE(startSim(sim));
        simSync.reset(new SimSync(*sim));
        for (const std::string& name : SimSync::namesOf("ALL"))
            simSync->setFile(name, std::vector<uint8_t>(700, uint8_t(name.size())));
        makeDevice(sim->address());
        recorder.hook = [this, start](const std::string& kind, SCPDevice* d) {
            if (kind != "connect")
                return;
            SyncModel* model = new SyncModel(d);
            for (const std::string& name : SimSync::namesOf("ALL"))
                model->editorFiles[name] = bytesOf(name + std::string(600, '.'));
            sync.model = model;
            model->observers()->synchronize.set(&sync);
            model->setTransferAddresses(ipv4Address("127.0.0.1"), ipv4Address(sim->address()));
            start(model);
        };
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(recorder.waitFor("connect"));
    }
    void TearDown() override
    {
        device.reset(); // deletes the model before the recorder and the processor go
        simSync.reset();
        LinkTest::TearDown();
    }

    SyncRecorder sync;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SimSync> simSync;
};

} // namespace

TEST_F(SyncOverLink, BothDirectionsThenTheLossOfTheLink)
{
    connectAndStart([](SyncModel* m) { m->syncDeviceToEditor(1, "", true); });
    ASSERT_TRUE(waitUntil([&] { return sync.count("complete") == 1 || sync.count("error") > 0; }));
    ASSERT_EQ(sync.count("complete"), 1) << sync.error();
    EXPECT_EQ(sync.percents().size(), 23u);

    // The processor reports a scene changed by another editor: fetched at once.
    ASSERT_TRUE(simSync->notifyTransferred("scene_4"));
    ASSERT_TRUE(waitUntil([&] { return sync.count("complete") == 2; }));

    // The link drops in the middle of the next transfer: reported once, code 4.
    simSync->setStall("scene_2", 0);
    ASSERT_TRUE(simSync->notifyTransferred("ALL"));
    ASSERT_TRUE(waitUntil([&] {
        const auto log = simSync->log();
        return std::find(log.begin(), log.end(), "stalled scene_2") != log.end();
    }));
    ASSERT_TRUE(sim->dropLink(SimDrop::Rst));
    advanceClock(SCPDevice::kCommandMs); // the link notices the silence
    ASSERT_TRUE(recorder.waitFor("disconnect"));
    ASSERT_TRUE(waitUntil([&] { return sync.count("error") == 1; }));
    EXPECT_EQ(sync.error(), 4);
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
}

TEST_F(SyncOverLink, ARefusedPasscodeClosesTheLink)
{
    connectAndStart([this](SyncModel* m) {
        simSync->setPasscode("1234");
        m->syncEditorToDevice(1, "9999");
    });
    ASSERT_TRUE(recorder.waitFor("disconnect"));
    EXPECT_EQ(sync.error(), 6);
    EXPECT_EQ(sync.count("error"), 1);
    const std::vector<std::string> lines = sim->receivedLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "event RDQ4:Authorize 1 \"9999\""), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "event RDQ4:StartToSync"), lines.end());
}

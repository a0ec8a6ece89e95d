// Two threads asking for a synchronisation at the same moment (the GUI and
// the link's task) start exactly one; the other request waits or is dropped.
#include "SyncFakes.h"

#include <gtest/gtest.h>

#include <thread>

TEST(DeviceSyncThreads, TwoCallersStartOneSynchronisation)
{
    for (int round = 0; round < 50; ++round) {
        SyncRecorder recorder;
        FakeLink link;
        SyncModel* model = new SyncModel(&link);
        recorder.model = model;
        model->observers()->synchronize.set(&recorder);
        std::atomic<bool> go{false};
        std::thread gui([&] {
            while (!go.load()) {
            }
            model->syncEditorToDevice(1, "1234");
        });
        std::thread task([&] {
            while (!go.load()) {
            }
            model->startSynchronize(1, 3, -1);
        });
        go = true;
        gui.join();
        task.join();
        ASSERT_EQ(recorder.count("enter"), 1);
        std::lock_guard<std::mutex> lock(link.sendLock);
        ASSERT_EQ(link.lines.size(), 1u);
        const bool authorized = link.lines[0] == "event RDQ4:Authorize 1 \"1234\"";
        // Whoever came second: the plain request waits, the first-sync call is dropped.
        EXPECT_EQ(model->requests().size(), authorized ? 1u : 0u) << link.lines[0];
        if (!authorized) {
            EXPECT_EQ(link.lines[0], "event RDQ4:StartToSync");
        }
    }
}

// The scene library across threads: the snapshot list it hands out holds the
// engine lock for as long as it lives, and list observers come and go on the
// GUI thread while the processor's idle task changes the library.
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(SnapshotListLock, AWriterWaitsUntilTheListIsReleased) {
    RDQ4MemAPI api;
    std::atomic<bool> written{false};
    std::unique_ptr<ISnapshotManager> list = api.getSceneManager()->snapshotManager();
    ASSERT_TRUE(list);
    std::thread writer([&] {
        api.setValue(SMD_ChProcInTrim, 0, 0, 10);
        written = true;
    });
    // The holder still works through the list and the API (the lock is re-entrant).
    EXPECT_TRUE(list->storeSnapshot(0));
    for (int i = 0; i < 50; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(written.load());
    list.reset();
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(10, api.getValue(SMD_ChProcInTrim, 0, 0));
}

namespace {
struct Counting : ISceneListObserver, ISnapshotListObserver {
    std::atomic<int> calls{0};
    void onUpdateList() override { ++calls; }
};
}  // namespace

TEST(SceneLibraryThreads, ObserversComeAndGoWhileTheIdleTaskChangesTheLibrary) {
    RDQ4MemAPI api;
    SceneManager& scenes = *api.getSceneManager();
    Counting stays;
    scenes.addSceneListObserver(&stays);
    std::atomic<bool> done{false};
    std::thread idle([&] {
        // What the processor model does when it reports its scene list.
        for (int i = 0; i < 300; ++i) {
            scenes.createScene(i % 20, i % 6);
            scenes.deleteScene((i + 7) % 20);
            scenes.renameScene(i % 20, "remote");
        }
        done = true;
    });
    while (!done) {
        Counting passing;
        scenes.addSceneListObserver(&passing);
        scenes.snapshotManager()->addSnapshotListObserver(&passing);
        scenes.snapshotManager()->removeSnapshotListObserver(&passing);
        scenes.removeSceneListObserver(&passing);
    }
    idle.join();
    EXPECT_GE(stays.calls.load(), 300);
    scenes.removeSceneListObserver(&stays);
}

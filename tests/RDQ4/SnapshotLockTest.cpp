// The snapshot list handed out by the scene library holds the engine lock for
// as long as it lives: a writer on another thread waits for it.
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
        api.setValue(87, 0, 0, 10);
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
    EXPECT_EQ(10, api.getValue(87, 0, 0));
}

/*
 * Exercises the snapshot list that the scene library hands out, on the SceneLibraryTest fixture,
 * so each test starts from a fresh parameter API with one counting observer on each list. The
 * tests store, match, rename, recall, lock, copy, paste and clear snapshots and count the list
 * notifications each step raises. They also check that recall and store go to the device commands
 * once those are attached, and that a format change or initialize() empties the snapshots.
 */
#include "ParameterMemory/SmdItems.h"
#include "SceneTestFixture.h"

#include <functional>

namespace {

using SnapshotListTest = SceneLibraryTest;

// ---- snapshots -----------------------------------------------------------------------

TEST_F(SnapshotListTest, SnapshotStoreMatchAndRecall) {
    auto list = scenes.snapshotManager();
    // The count is reset after the list is fetched, so only the store below is counted, and it
    // must raise exactly one notification.
    snapshotObserver.calls = 0;
    ASSERT_TRUE(list->storeSnapshot(0));
    EXPECT_EQ(1, snapshotObserver.calls);
    // Storing position 0 makes it the recent snapshot, so the recent number reads 0 and the
    // snapshot state stops being modified.
    EXPECT_EQ(0, api.getValue(SMD_DevSnapshotRecentNum, 0, 0));
    EXPECT_FALSE(api.isSnapshotModified());
    EXPECT_EQ("Snapshot 1", snapshotName(0));
    EXPECT_TRUE(list->matchesSnapshot(0));

    // Outside the snapshot list: still matches.
    ASSERT_TRUE(api.setValue(SMD_MonProcMainMonMonoAssignDim, 0, 0, otherValue(api, SMD_MonProcMainMonMonoAssignDim)));
    // The mono assign item is outside the snapshot list, so changing it keeps the match; the
    // channel 1 input trim is in every snapshot, so changing it breaks the match.
    EXPECT_TRUE(list->matchesSnapshot(0));
    const int original = api.getValue(SMD_ChProcInTrim, 1, 0);
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, otherValue(api, SMD_ChProcInTrim, 1)));
    EXPECT_FALSE(list->matchesSnapshot(0));
    EXPECT_TRUE(api.isSnapshotModified());

    // Renaming and then storing onto the same slot keeps the new name, and the slot now holds the
    // changed trim, so it matches again.
    ASSERT_TRUE(list->renameSnapshot(0, "Quiet"));
    ASSERT_TRUE(list->storeSnapshot(0));
    EXPECT_EQ("Quiet", snapshotName(0));
    EXPECT_TRUE(list->matchesSnapshot(0));

    // After the trim is put back, recall applies the stored (changed) trim, so the value no longer
    // equals the original; position 1 holds nothing, so its recall fails.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 1, 0, original));
    EXPECT_TRUE(list->recallSnapshot(0));
    EXPECT_NE(original, api.getValue(SMD_ChProcInTrim, 1, 0));
    EXPECT_FALSE(list->recallSnapshot(1));
}

TEST_F(SnapshotListTest, NoRecentSnapshotIsNotPositionZero) {
    auto list = scenes.snapshotManager();
    ASSERT_TRUE(list->storeSnapshot(0));
    ASSERT_TRUE(list->deleteSnapshot(0));
    // Deleting the recent snapshot leaves the recent number at -1, not 0.
    ASSERT_EQ(-1, api.getValue(SMD_DevSnapshotRecentNum, 0, 0));
    ASSERT_TRUE(list->storeSnapshot(1));
    // Position 0 is pointed at slot 1 while no snapshot is recent: the match goes by the slot
    // shown at the position, and -1 never matches.
    ASSERT_TRUE(api.setValue(SMD_DevSnapshot, 0, 0, 1));  // position 0 now shows slot 1
    ASSERT_TRUE(api.setValue(SMD_DevSnapshotRecentNum, 0, 0, -1));
    EXPECT_TRUE(list->matchesSnapshot(0));
    EXPECT_FALSE(list->matchesSnapshot(-1));
    // A scene capture with no recent snapshot marks the snapshot state changed.
    ASSERT_TRUE(scenes.storeScene(0));
    // Storing a scene while no snapshot is recent reports the snapshot state as modified.
    EXPECT_TRUE(api.isSnapshotModified());
}

TEST_F(SnapshotListTest, SnapshotListScenarios) {
    // Each step names a list call, its expected result and how many list notifications it must
    // raise.
    struct Step {
        const char* what;
        std::function<bool(ISnapshotManager&)> run;
        bool result;
        int notifications;
    };
    // The steps share one list and run in order. A locked slot refuses store, rename, delete and
    // paste but still recalls. The pasted copy carries the lock, so it can be deleted only after
    // it is unlocked. Clearing notifies even on an empty list, and it drops the clipboard.
    const std::vector<Step> steps = {
        {"paste without clipboard", [](ISnapshotManager& l) { return l.pasteSnapshot(1); }, false, 0},
        {"store 0", [](ISnapshotManager& l) { return l.storeSnapshot(0); }, true, 1},
        {"lock tells the list observers", [](ISnapshotManager& l) { return l.setSnapshotLock(0, true); }, true, 1},
        {"store onto locked", [](ISnapshotManager& l) { return l.storeSnapshot(0); }, false, 0},
        {"rename locked", [](ISnapshotManager& l) { return l.renameSnapshot(0, "x"); }, false, 0},
        {"delete locked", [](ISnapshotManager& l) { return l.deleteSnapshot(0); }, false, 0},
        {"recall locked", [](ISnapshotManager& l) { return l.recallSnapshot(0); }, true, 0},
        {"copy", [](ISnapshotManager& l) { return l.copySnapshot(0); }, true, 0},
        {"paste onto locked", [](ISnapshotManager& l) { return l.pasteSnapshot(0); }, false, 0},
        {"paste onto 3", [](ISnapshotManager& l) { return l.pasteSnapshot(3); }, true, 1},
        {"count", [](ISnapshotManager& l) { return l.snapshotCount() == 2; }, true, 0},
        {"lock missing", [](ISnapshotManager& l) { return l.setSnapshotLock(7, true); }, false, 0},
        {"pasted copy is locked", [](ISnapshotManager& l) { return l.deleteSnapshot(3); }, false, 0},
        {"unlock 3", [](ISnapshotManager& l) { return l.setSnapshotLock(3, false); }, true, 1},
        {"delete 3", [](ISnapshotManager& l) { return l.deleteSnapshot(3); }, true, 1},
        {"clear", [](ISnapshotManager& l) { return l.clearSnapshots(); }, true, 1},
        {"clear empty", [](ISnapshotManager& l) { return l.clearSnapshots(); }, true, 1},
        {"clipboard gone", [](ISnapshotManager& l) { return l.hasCopiedSnapshot(); }, false, 0},
    };
    auto list = scenes.snapshotManager();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The count restarts for every step, so a wrong count is tied to the traced step.
        snapshotObserver.calls = 0;
        EXPECT_EQ(step.result, step.run(*list));
        EXPECT_EQ(step.notifications, snapshotObserver.calls);
    }
}

TEST_F(SnapshotListTest, OnlineSnapshotRecall) {
    RecordingSceneDevice device;
    scenes.setDeviceCommands(&device);
    auto list = scenes.snapshotManager();
    // With device commands attached, recall and store are forwarded: a refused recall fails, an
    // accepted recall leaves the local recent number unchanged, and an accepted store adds no
    // local snapshot.
    device.accept = false;
    EXPECT_FALSE(list->recallSnapshot(2));
    device.accept = true;
    const int recent = api.getValue(SMD_DevSnapshotRecentNum, 0, 0);
    EXPECT_TRUE(list->recallSnapshot(2));  // accepted, nothing stored locally
    EXPECT_EQ(recent, api.getValue(SMD_DevSnapshotRecentNum, 0, 0));
    EXPECT_TRUE(list->storeSnapshot(2));
    EXPECT_EQ(0, list->snapshotCount());
}

TEST_F(SnapshotListTest, FormatChangeClearsTheCurrentSnapshotsAndClipboard) {
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(0));
    ASSERT_TRUE(scenes.storeScene(0));
    ASSERT_TRUE(scenes.copyScene(0));
    // A change to the file-system info item empties the snapshots and the scene clipboard, and
    // scene 0 still reads "Scene 1".
    ASSERT_TRUE(api.setValue(SMD_DevFsInfo, 0, 0, otherValue(api, SMD_DevFsInfo)));
    EXPECT_EQ(0, scenes.snapshotManager()->snapshotCount());
    EXPECT_FALSE(scenes.hasCopiedScene());
    EXPECT_EQ("Scene 1", sceneName(0));
}

TEST_F(SnapshotListTest, InitializeEmptiesLibraryAndSnapshots) {
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(0));
    ASSERT_TRUE(scenes.storeScene(0));
    ASSERT_TRUE(api.initialize());
    EXPECT_EQ("<none>", sceneName(0));
    EXPECT_EQ(0, scenes.snapshotManager()->snapshotCount());
}

}  // namespace

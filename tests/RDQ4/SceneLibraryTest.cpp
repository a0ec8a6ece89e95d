/*
 * Tests the scene library held in scenes, working on the parameter memory api. It covers storing
 * and recalling scene positions, locks, the clipboard, renaming, deleting, the recent-scene number
 * in SMD_DevSceneRecentNum, and how many notifications reach sceneObserver and snapshotObserver.
 * With device commands attached, store and recall become commands to a RecordingSceneDevice. The
 * library then changes only through the processor's reports, which come through createScene and
 * the deviceLibrary view. Those reports pass the user's locks and send nothing back. Project
 * writes and reads through ProjectSerializer show which state belongs to a stored scene and which
 * to the library.
 */
#include "ParameterMemory/SmdItems.h"
#include "SceneTestFixture.h"

#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4Stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

namespace {

TEST_F(SceneLibraryTest, StoreNamesByPositionAndKeepsTheNameOnRestore) {
    ASSERT_NE(nullptr, api.getSceneManager());
    // Each successful store names the scene "Scene N" with N one above the position, sets the
    // recent number to that position, notifies scene observers once and snapshot observers not at
    // all, and marks the api modified.
    EXPECT_TRUE(scenes.storeScene(0));
    EXPECT_TRUE(scenes.storeScene(19));
    EXPECT_EQ("Scene 1", sceneName(0));
    EXPECT_EQ("Scene 20", sceneName(19));
    EXPECT_EQ(19, api.getValue(SMD_DevSceneRecentNum, 0, 0));
    EXPECT_EQ(2, sceneObserver.calls);
    EXPECT_EQ(0, snapshotObserver.calls);
    EXPECT_TRUE(api.isModified());

    EXPECT_TRUE(scenes.renameScene(0, "Morning"));
    // Storing over an existing scene keeps its name.
    EXPECT_TRUE(scenes.storeScene(0));
    EXPECT_EQ("Morning", sceneName(0));
    EXPECT_EQ("<none>", sceneName(1));
    EXPECT_EQ("<none>", sceneName(-1));
    EXPECT_EQ("<none>", sceneName(20));
}

TEST_F(SceneLibraryTest, RecallRestoresValuesAndTellsOnlyTheSnapshotList) {
    const int original = api.getValue(SMD_ChProcInTrim, 2, 0);
    const int sceneOriginal = api.getValue(SMD_MonProcMainMonMonoAssignDim, 0, 0);
    ASSERT_TRUE(scenes.storeScene(3));
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, otherValue(api, SMD_ChProcInTrim, 2)));
    ASSERT_TRUE(api.setValue(SMD_MonProcMainMonMonoAssignDim, 0, 0, otherValue(api, SMD_MonProcMainMonMonoAssignDim)));
    // The counters are reset so that only the recall's notifications count.
    sceneObserver.calls = snapshotObserver.calls = 0;

    EXPECT_TRUE(scenes.recallScene(3));
    EXPECT_EQ(original, api.getValue(SMD_ChProcInTrim, 2, 0));
    EXPECT_EQ(sceneOriginal, api.getValue(SMD_MonProcMainMonMonoAssignDim, 0, 0));
    // Recall also sets the recent number.
    EXPECT_EQ(3, api.getValue(SMD_DevSceneRecentNum, 0, 0));
    EXPECT_EQ(0, sceneObserver.calls);
    // Recall replaces the current snapshot list, so only snapshot observers hear it.
    EXPECT_EQ(1, snapshotObserver.calls);
    EXPECT_EQ("Scene 4", sceneName(3));  // stays in the library

    // Recall fails on an empty position and on a negative one.
    EXPECT_FALSE(scenes.recallScene(4));  // nothing stored there
    EXPECT_FALSE(scenes.recallScene(-1));
}

TEST_F(SceneLibraryTest, LockCopyPasteDeleteRenameScenarios) {
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool result;
        int sceneNotifications;
    };
    RecordingSceneDevice unused;
    // The steps run in order and share the library state. Every refused step must also notify
    // nothing. A lock refuses store, rename, delete and paste onto the locked position, but not
    // copy or recall. A pasted copy carries the lock along. Clearing succeeds and notifies even
    // when the library is already empty.
    const std::vector<Step> steps = {
        {"paste without clipboard", [&] { return scenes.pasteScene(1); }, false, 0},
        {"copy of an empty position", [&] { return scenes.copyScene(1); }, false, 0},
        {"store 0", [&] { return scenes.storeScene(0); }, true, 1},
        {"lock a missing scene", [&] { return scenes.setSceneLock(1, true); }, false, 0},
        {"lock 0 tells the list observers", [&] { return scenes.setSceneLock(0, true); }, true, 1},
        {"store onto locked", [&] { return scenes.storeScene(0); }, false, 0},
        {"rename locked", [&] { return scenes.renameScene(0, "x"); }, false, 0},
        {"delete locked", [&] { return scenes.deleteScene(0); }, false, 0},
        {"copy locked", [&] { return scenes.copyScene(0); }, true, 0},
        {"paste onto 5", [&] { return scenes.pasteScene(5); }, true, 1},
        {"paste onto locked", [&] { return scenes.pasteScene(0); }, false, 0},
        {"recall locked is allowed", [&] { return scenes.recallScene(0); }, true, 0},
        {"store after recalling a locked scene", [&] { return scenes.storeScene(2); }, true, 1},
        {"unlock", [&] { return scenes.setSceneLock(0, false); }, true, 1},
        {"rename to 30 bytes", [&] { return scenes.renameScene(0, std::string(30, 'n')); }, true, 1},
        {"the pasted copy of a locked scene is locked", [&] { return scenes.deleteScene(5); }, false, 0},
        {"unlock 5", [&] { return scenes.setSceneLock(5, false); }, true, 1},
        {"delete 5", [&] { return scenes.deleteScene(5); }, true, 1},
        {"delete 5 again", [&] { return scenes.deleteScene(5); }, false, 0},
        {"clear", [&] { return scenes.clearScenes(); }, true, 1},
        {"clear an empty library", [&] { return scenes.clearScenes(); }, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sceneObserver.calls = 0;
        EXPECT_EQ(step.result, step.run());
        EXPECT_EQ(step.sceneNotifications, sceneObserver.calls);
    }
    // Clearing also drops the clipboard.
    EXPECT_TRUE(scenes.hasCopiedScene() == false);  // clear drops the clipboard
}

TEST_F(SceneLibraryTest, LockedFlagStaysWithTheStoredSceneNotTheEditScene) {
    ASSERT_TRUE(scenes.storeScene(0));
    ASSERT_TRUE(scenes.setSceneLock(0, true));
    ASSERT_TRUE(scenes.recallScene(0));
    // The lock stays on stored position 0 and does not pass to the edit scene that recall filled.
    EXPECT_FALSE(scenes.editScene().isLocked());
    EXPECT_TRUE(scenes.isSceneLocked(0));
    RDQ4Stream stream;
    EXPECT_TRUE(ProjectSerializer(api).writeProject(stream));
}

TEST_F(SceneLibraryTest, RenameCutsTo17BytesAndHandsThemToTheProcessor) {
    ASSERT_TRUE(scenes.storeScene(0));
    RecordingSceneDevice device;
    scenes.setDeviceCommands(&device);
    // The 30-byte name is cut to its first 17 bytes. The processor is told the cut name once,
    // through setSceneName.
    ASSERT_TRUE(scenes.renameScene(0, "abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ("abcdefghijklmnopq", sceneName(0));
    ASSERT_EQ(1u, device.names.size());
    EXPECT_EQ("abcdefghijklmnopq", device.names[0]);
}

TEST_F(SceneLibraryTest, DeletingTheRecentSceneClearsTheRecentNumber) {
    ASSERT_TRUE(scenes.storeScene(1));
    ASSERT_TRUE(scenes.storeScene(2));
    ASSERT_EQ(2, api.getValue(SMD_DevSceneRecentNum, 0, 0));
    // Deleting a position other than the recent one leaves the recent number alone. Deleting the
    // recent one sets it to -1.
    EXPECT_TRUE(scenes.deleteScene(1));
    EXPECT_EQ(2, api.getValue(SMD_DevSceneRecentNum, 0, 0));
    EXPECT_TRUE(scenes.deleteScene(2));
    EXPECT_EQ(-1, api.getValue(SMD_DevSceneRecentNum, 0, 0));
}

TEST_F(SceneLibraryTest, SwappedPositionsShowEachOthersScenes) {
    ASSERT_TRUE(scenes.storeScene(0));
    ASSERT_TRUE(scenes.storeScene(1));
    ASSERT_TRUE(scenes.renameScene(0, "first"));
    ASSERT_TRUE(scenes.renameScene(1, "second"));
    sceneObserver.calls = 0;
    // Writing 1 into SMD_DevScene entry 0 makes positions 0 and 1 show each other's scenes, and
    // scene observers hear at least once.
    ASSERT_TRUE(api.setValue(SMD_DevScene, 0, 0, 1));
    EXPECT_EQ("second", sceneName(0));
    EXPECT_EQ("first", sceneName(1));
    EXPECT_GE(sceneObserver.calls, 1);
}

TEST_F(SceneLibraryTest, ObserversRegisteredTwiceHearTwiceAndLeaveOneAtATime) {
    CountingSceneObserver twice;
    // A null observer is refused. Registering the same observer twice gives it two calls per
    // store. Each remove takes away one registration, and a remove with none left returns false.
    EXPECT_FALSE(scenes.addSceneListObserver(nullptr));
    scenes.addSceneListObserver(&twice);
    scenes.addSceneListObserver(&twice);
    scenes.storeScene(0);
    EXPECT_EQ(2, twice.calls);
    EXPECT_TRUE(scenes.removeSceneListObserver(&twice));
    scenes.storeScene(0);
    EXPECT_EQ(3, twice.calls);
    EXPECT_TRUE(scenes.removeSceneListObserver(&twice));
    EXPECT_FALSE(scenes.removeSceneListObserver(&twice));
}

// The snapshot page registers once and keeps hearing the current list, whichever
// scene is current; a stored scene never carries registrations of its own.
TEST_F(SceneLibraryTest, SnapshotObserversFollowTheCurrentSceneAcrossRecalls) {
    // The registrations belong to the library's current snapshot list, not to the stored scene. An
    // observer added after the store still hears after the recall, and one removed before the
    // recall stays silent.
    auto late = std::unique_ptr<CountingSnapshotObserver>(new CountingSnapshotObserver);
    CountingSnapshotObserver leaving;
    scenes.snapshotManager()->addSnapshotListObserver(&leaving);
    ASSERT_TRUE(scenes.storeScene(0));
    // Registered after the store: must not be lost by recalling scene 0.
    scenes.snapshotManager()->addSnapshotListObserver(late.get());
    // Removed after the store: must not come back with scene 0.
    scenes.snapshotManager()->removeSnapshotListObserver(&leaving);
    ASSERT_TRUE(scenes.recallScene(0));
    snapshotObserver.calls = late->calls = leaving.calls = 0;

    EXPECT_TRUE(scenes.snapshotManager()->storeSnapshot(0));
    EXPECT_EQ(1, snapshotObserver.calls);
    EXPECT_EQ(1, late->calls);
    EXPECT_EQ(0, leaving.calls);

    // A destroyed observer that removed itself is never called again.
    scenes.snapshotManager()->removeSnapshotListObserver(late.get());
    // The destroyed observer has been removed, so the store, recall and snapshot store below must
    // not reach it.
    late.reset();
    ASSERT_TRUE(scenes.storeScene(1));
    ASSERT_TRUE(scenes.recallScene(1));
    EXPECT_TRUE(scenes.snapshotManager()->storeSnapshot(1));

    // A project load replaces the current scene too.
    RDQ4Stream stream;
    ASSERT_TRUE(ProjectSerializer(api).writeProject(stream));
    snapshotObserver.calls = 0;
    ASSERT_TRUE(ProjectSerializer(api).readProject(stream));
    // readProject replaces the current scene and tells snapshot observers once. The fixture's
    // observer still hears the next snapshot store.
    EXPECT_EQ(1, snapshotObserver.calls);
    EXPECT_TRUE(scenes.snapshotManager()->storeSnapshot(2));
    EXPECT_EQ(2, snapshotObserver.calls);
}

TEST_F(SceneLibraryTest, OnlineStoreAndRecallAreCommands) {
    RecordingSceneDevice device;
    scenes.setDeviceCommands(&device);
    // With a device attached, storeScene only sends updateScene. The library gets no entry and no
    // notification until the processor reports one.
    EXPECT_TRUE(scenes.storeScene(4));
    EXPECT_EQ("<none>", sceneName(4));  // the library follows the processor's report
    EXPECT_EQ(0, sceneObserver.calls);
    const int before = api.getValue(SMD_ChProcInTrim, 0, 0);
    device.accept = false;
    EXPECT_FALSE(scenes.recallScene(4));
    EXPECT_EQ(before, api.getValue(SMD_ChProcInTrim, 0, 0));
    // Exactly these two commands go out, in this order. The refused recall leaves the parameters
    // unchanged.
    ASSERT_EQ((std::vector<std::string>{"updateScene 4", "recallScene 4"}), device.calls);

    // The processor's report drives the library.
    EXPECT_TRUE(scenes.createScene(4, 2));
    EXPECT_FALSE(scenes.createScene(5, 6));
    int code = -1;
    std::string name;
    ASSERT_TRUE(scenes.getSceneInfo(4, &name, &code, nullptr));
    EXPECT_EQ("Scene 5", name);
    EXPECT_EQ(2, code);
    scenes.setDeviceCommands(nullptr);
    // With the device detached, a scene created only from a report has no data, so it cannot be
    // recalled.
    EXPECT_FALSE(scenes.recallScene(4));  // a scene without data cannot be recalled
}

TEST_F(SceneLibraryTest, TheProcessorModelsViewOfTheLibrary) {
    IDeviceModelSceneLibrary& library = *scenes.deviceLibrary();
    ASSERT_TRUE(scenes.storeScene(6));
    sceneObserver.calls = 0;
    // setSceneFs changes only the code, so the scene keeps its data and still recalls. Of the
    // three calls, only the successful one notifies. The refused calls, code 6 and empty position
    // 7, do not.
    EXPECT_TRUE(library.setSceneFs(6, 4));
    EXPECT_FALSE(library.setSceneFs(6, 6));
    EXPECT_FALSE(library.setSceneFs(7, 1));
    int code = -1;
    ASSERT_TRUE(library.getSceneInfo(6, nullptr, &code, nullptr));
    EXPECT_EQ(4, code);
    EXPECT_EQ(1, sceneObserver.calls);
    EXPECT_TRUE(scenes.recallScene(6));  // kept its data

    EXPECT_TRUE(library.createScene(8, 3));
    EXPECT_TRUE(library.renameScene(8, "from the processor"));
    EXPECT_TRUE(library.setSceneLock(8, true));
    EXPECT_TRUE(library.isSceneLocked(8));
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(1));
    {
        // The view returned by snapshotManager works on the same snapshot list as scenes, so
        // clearing through it empties that list.
        std::unique_ptr<IDeviceModelSnapshotList> list = library.snapshotManager();
        ASSERT_TRUE(list);
        EXPECT_EQ(1, list->snapshotCount());
        EXPECT_TRUE(list->clearSnapshots());
    }
    EXPECT_EQ(0, scenes.snapshotManager()->snapshotCount());
}

// The lock keeps the user's edits off a stored entry; what the processor
// reports it has already done, so the library follows it whatever the lock,
// and nothing of it goes back to the processor.
TEST_F(SceneLibraryTest, TheProcessorsReportsPassTheEditorsLocks) {
    ASSERT_TRUE(scenes.storeScene(2));
    ASSERT_TRUE(scenes.storeScene(3));
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(1));
    RecordingSceneDevice device;
    scenes.setDeviceCommands(&device);
    ASSERT_TRUE(scenes.setSceneLock(2, true));
    ASSERT_TRUE(scenes.setSceneLock(3, true));
    ASSERT_TRUE(scenes.snapshotManager()->setSnapshotLock(1, true));
    ASSERT_TRUE(api.setValue(SMD_DevSceneRecentNum, 0, 0, 3));
    device.calls.clear();
    sceneObserver.calls = snapshotObserver.calls = 0;
    api.clearModified();

    IDeviceModelSceneLibrary& library = *scenes.deviceLibrary();
    // The processor's rename passes the lock and cuts the name to 17 bytes. It keeps the lock,
    // notifies once, marks the api modified and sends no command.
    EXPECT_TRUE(library.renameScene(2, "Renamed on the desk, long"));
    EXPECT_EQ("Renamed on the de", sceneName(2));  // cut to 17 bytes
    EXPECT_TRUE(library.isSceneLocked(2));
    EXPECT_EQ(1, sceneObserver.calls);
    EXPECT_TRUE(api.isModified());
    {
        std::unique_ptr<IDeviceModelSnapshotList> list = library.snapshotManager();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->renameSnapshot(1, "Desk"));
        EXPECT_FALSE(list->renameSnapshot(4, "nothing there"));
    }
    EXPECT_EQ("Desk", snapshotName(1));
    EXPECT_EQ(1, snapshotObserver.calls);
    // Deleting locked recent scene 3 by report also resets the recent number to -1. A second
    // delete, or a rename of the now-empty position, fails.
    EXPECT_TRUE(library.deleteScene(3));
    EXPECT_EQ("<none>", sceneName(3));
    EXPECT_EQ(-1, api.getValue(SMD_DevSceneRecentNum, 0, 0));
    EXPECT_FALSE(library.deleteScene(3));
    EXPECT_FALSE(library.renameScene(3, "nothing there"));
    EXPECT_TRUE(device.calls.empty());

    // The user's own edits of the locked entries stay refused.
    EXPECT_FALSE(scenes.renameScene(2, "mine"));
    EXPECT_FALSE(scenes.deleteScene(2));
    EXPECT_FALSE(scenes.snapshotManager()->renameSnapshot(1, "mine"));
    EXPECT_EQ("Renamed on the de", sceneName(2));
    EXPECT_EQ("Desk", snapshotName(1));
    EXPECT_TRUE(device.calls.empty());
}

}  // namespace

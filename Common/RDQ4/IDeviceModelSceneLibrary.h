// What the processor model needs of the scene library to mirror the
// processor's scene and snapshot lists. The scene manager implements it.
// Scene and snapshot positions count from 0 (number - 1).
//
// Everything here applies what the processor reports, so the editor's locks
// do not refuse it: a lock keeps the user's edits off a stored entry, while
// the processor has already made the change the library is told of.
#pragma once

#include <memory>
#include <string>

// The snapshot list of the current scene. The object holds the engine lock for
// as long as it lives, so the model keeps it only for one short step.
class IDeviceModelSnapshotList {
public:
    virtual ~IDeviceModelSnapshotList() = default;
    virtual int snapshotCount() = 0;
    virtual bool getSnapshotInfo(int snapshot, std::string* name, bool* lock) = 0;
    // False when no snapshot is stored at `snapshot`.
    virtual bool renameSnapshot(int snapshot, const std::string& name) = 0;
    virtual bool isSnapshotLocked(int snapshot) = 0;
    virtual bool setSnapshotLock(int snapshot, bool lock) = 0;
    // Removes every snapshot of the list.
    virtual bool clearSnapshots() = 0;
    // Recalls the stored snapshot into the live memory. Online the library
    // first asks the model (recallSnapshot) and recalls only when it agrees.
    virtual bool recallSnapshot(int snapshot) = 0;
};

class IDeviceModelSceneLibrary {
public:
    virtual ~IDeviceModelSceneLibrary() = default;
    // The processor holds a scene at `scene` recorded at sample-rate code `fsCode`:
    // creates an empty scene there.
    virtual bool createScene(int scene, int fsCode) = 0;
    // Updates the sample-rate code of the scene stored at `scene`, keeping its data.
    virtual bool setSceneFs(int scene, int fsCode) = 0;
    // The processor holds no scene at `scene`. False when the library had none either.
    virtual bool deleteScene(int scene) = 0;
    // False when no scene is stored at `scene`.
    virtual bool getSceneInfo(int scene, std::string* name, int* fsCode, bool* lock) = 0;
    // False when no scene is stored at `scene`.
    virtual bool renameScene(int scene, const std::string& name) = 0;
    virtual bool isSceneLocked(int scene) = 0;
    virtual bool setSceneLock(int scene, bool lock) = 0;
    // The snapshot list of the current scene, or null.
    virtual std::unique_ptr<IDeviceModelSnapshotList> snapshotManager() = 0;
    // The scene and snapshot the processor reports as its current ones (-1: none).
    virtual bool setRecentScene(int scene) = 0;
    virtual bool setRecentSnapshot(int snapshot) = 0;
};

// What the scene library asks of an attached processor. While one is attached
// (SceneManager::setDeviceCommands) the library is online: storing becomes a
// command to the processor, recalling a command followed by the local recall,
// and paste, delete, rename and lock are passed on. Positions count from 0.
//
// Store, recall and lock are called while the engine lock is held (lock order:
// engine lock, then the model's own mutex); send and rename after it was
// released. The processor model ignores the calls it causes itself while it
// applies the processor's scene report.
#pragma once

#include <string>

class ISceneDeviceCommands {
public:
    virtual ~ISceneDeviceCommands() = default;

    virtual bool updateScene(int position) = 0;
    virtual bool recallScene(int position) = 0;
    // Sends the scene file of the position (the empty section when none is stored).
    virtual void sendScene(int position) = 0;
    virtual void setSceneName(int position, const std::string& name) = 0;
    virtual void setSceneLock(int position, bool locked) = 0;

    virtual bool updateSnapshot(int position) = 0;
    virtual bool recallSnapshot(int position) = 0;
    virtual void sendSnapshot(int position) = 0;
    virtual void setSnapshotName(int position, const std::string& name) = 0;
    virtual void setSnapshotLock(int position, bool locked) = 0;
};

// What the parameter API needs of the scene library. The scene manager
// implements it; the API owns the library for its whole life.
#pragma once

class IMemAPISceneLibrary {
public:
    virtual ~IMemAPISceneLibrary() = default;
    // Drops the clipboard scene.
    virtual void discardCopiedScene() = 0;
    // Removes every stored scene and the clipboard scene; the edit scene stays.
    virtual bool clearScenes() = 0;
    // Removes every snapshot of the edit scene (and its clipboard snapshot).
    virtual bool clearEditSnapshots() = 0;
    // Every notified item passes here: the library refreshes its list
    // observers when an index table (194 snapshots, 195 scenes) changed.
    virtual void itemChanged(int address) = 0;
};

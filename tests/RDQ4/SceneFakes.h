// Recording stand-ins for the scene library's observers and for an attached
// processor, plus small helpers over the parameter API.
#pragma once

#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"

#include <string>
#include <tuple>
#include <vector>

struct CountingSceneObserver : ISceneListObserver {
    int calls = 0;
    void onUpdateList() override { ++calls; }
};

struct CountingSnapshotObserver : ISnapshotListObserver {
    int calls = 0;
    void onUpdateList() override { ++calls; }
};

// Records every command; answers store and recall with `accept`.
struct RecordingSceneDevice : ISceneDeviceCommands {
    bool accept = true;
    std::vector<std::string> calls;
    std::vector<std::string> names;
    bool updateScene(int n) override { return log("updateScene", n), accept; }
    bool recallScene(int n) override { return log("recallScene", n), accept; }
    void sendScene(int n) override { log("sendScene", n); }
    void setSceneName(int n, const std::string& name) override { log("setSceneName", n), names.push_back(name); }
    void setSceneLock(int n, bool) override { log("setSceneLock", n); }
    bool updateSnapshot(int n) override { return log("updateSnapshot", n), accept; }
    bool recallSnapshot(int n) override { return log("recallSnapshot", n), accept; }
    void sendSnapshot(int n) override { log("sendSnapshot", n); }
    void setSnapshotName(int n, const std::string& name) override {
        log("setSnapshotName", n), names.push_back(name);
    }
    void setSnapshotLock(int n, bool) override { log("setSnapshotLock", n); }
    void log(const char* what, int n) { calls.push_back(std::string(what) + " " + std::to_string(n)); }
};

// A value inside the item's range that differs from the current one.
inline int otherValue(RDQ4MemAPI& api, int item, int x = 0) {
    const int now = api.getValue(item, x, 0);
    const int lo = api.getMinimum(item, x, 0), hi = api.getMaximum(item, x, 0);
    return now != hi ? hi : lo;
}

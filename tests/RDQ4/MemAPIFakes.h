// Recording stand-ins for what the parameter API calls: observers, an attached
// processor, the scene library and key functions.
#pragma once

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using Cell = std::tuple<int, int, int>;

struct RecordingObserver : IMemAPIValueObserver {
    std::vector<Cell> calls;
    void updateValue(int address, int addressX, int addressY) override {
        calls.emplace_back(address, addressX, addressY);
    }
    int countFor(int address, int addressX) const {
        int n = 0;
        for (const Cell& c : calls)
            n += std::get<0>(c) == address && std::get<1>(c) == addressX;
        return n;
    }
};

struct RecordingDevice : IMemAPIDeviceModel {
    std::vector<std::tuple<int, int, int, int>> values;
    std::vector<std::tuple<int, int, int, std::string>> texts;
    bool setValue(int address, int addressX, int addressY, int rawValue) override {
        values.emplace_back(address, addressX, addressY, rawValue);
        return true;
    }
    bool setString(int address, int addressX, int addressY, const std::string& text) override {
        texts.emplace_back(address, addressX, addressY, text);
        return true;
    }
};

struct SceneLibraryLog {
    int discardCopied = 0;
    int clearScenes = 0;
    int clearEditSnapshots = 0;
    std::vector<int> itemsChanged;
};

struct RecordingSceneLibrary : IMemAPISceneLibrary {
    SceneLibraryLog* log;
    explicit RecordingSceneLibrary(SceneLibraryLog* l) : log(l) {}
    void discardCopiedScene() override { ++log->discardCopied; }
    bool clearScenes() override { ++log->clearScenes; return true; }
    bool clearEditSnapshots() override { ++log->clearEditSnapshots; return true; }
    void itemChanged(int address) override { log->itemsChanged.push_back(address); }
};

// A key function that writes its value to a target cell and shows it as lamp;
// it observes the target like the real ones and tells the API when it changes.
struct FakeKeyFunction : IKeyFunction {
    RDQ4MemAPI& api;
    int index;
    int parameter;
    int target;
    inline static int alive = 0;
    FakeKeyFunction(RDQ4MemAPI& a, int i, int p, int t) : api(a), index(i), parameter(p), target(t) {
        ++alive;
        if (target >= 0)
            api.addObserver(this, target, parameter, 0);
    }
    ~FakeKeyFunction() override {
        --alive;
        if (target >= 0)
            api.removeObserver(this, target, parameter, 0);
    }
    void updateValue(int, int, int) override { api.refreshKeysOfFunction(this, IMemAPI::kUserAssignableItem); }
    void execute(int value) override { api.setValue(target, parameter, 0, value); }
    int state() override { return api.getValue(target, parameter, 0) != 0 ? 1 : 0; }
};

// Function 18 of the real set recalls a snapshot and has no target.
struct FakeSnapshotRecall : FakeKeyFunction {
    FakeSnapshotRecall(RDQ4MemAPI& a, int p) : FakeKeyFunction(a, 17, p, -1) {}
    bool recallsSnapshot() const override { return true; }
    void execute(int) override {}
    int state() override { return api.getValue(SMD_DevSnapshotRecentNum, 0, 0) == parameter ? 1 : 0; }
};

// Function 4 (solo switch) of a distinct class, to tell classes apart.
struct FakeSoloKey : FakeKeyFunction {
    FakeSoloKey(RDQ4MemAPI& a, int p) : FakeKeyFunction(a, 3, p, 42) {}
};

inline KeyFunctionFactory fakeKeyFactory() {
    return [](int index, RDQ4MemAPI& api, int parameter) -> std::unique_ptr<IKeyFunction> {
        switch (index) {
        case 0:
            return std::unique_ptr<IKeyFunction>(new FakeKeyFunction(api, 0, parameter, 0));
        case 3:
            return std::unique_ptr<IKeyFunction>(new FakeSoloKey(api, parameter));
        case 12:  // headphone mute on SMD_MonProcHpOn
            return std::unique_ptr<IKeyFunction>(new FakeKeyFunction(api, 12, parameter, 54));
        case 17:
            return std::unique_ptr<IKeyFunction>(new FakeSnapshotRecall(api, parameter));
        default:
            return nullptr;
        }
    };
}

inline int32_t keyWord(int function, int parameter) {
    return (function << 16) | (parameter & 0xFFFF);
}

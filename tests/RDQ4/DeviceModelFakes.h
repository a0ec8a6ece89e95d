// Fakes around the processor model: a recording link, a clock, the parameter
// side's value observer, the status and meter observers and a scene library.
#pragma once

#include "OSLayer/OSLayer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

// The link: records every line and owns the attached model like a device does.
class FakeLink : public ISCPDeviceLink {
public:
    // The link owns the model attached to it: a model built on this link attaches itself, as the
    // lifecycle test shows, and it is deleted here when the link goes out of scope.
    ~FakeLink() override { delete model; }
    // The previous model is deleted before the new one is stored. A second model attached to the
    // same link therefore destroys the first, and setModel(nullptr) destroys the current model and
    // leaves the link empty, as the fuzz target and the destruction tests use it.
    void setModel(SCPDeviceModel* m) override
    {
        delete model;
        model = m;
    }
    void sendLine(const std::string& line) override
    {
        // Every sendLine call appends under the same lock, so lines sent from more than one thread
        // are not interleaved inside the vector.
        std::lock_guard<std::mutex> lock(sendLock); // the device's send lock
        lines.push_back(line);
    }
    std::string getDeviceName() override { return "Studio A"; }
    std::string getVersion() override { return "V1.02"; }
    // Only records the request; nothing is disconnected and no model is detached.
    void requestDisconnect() override { disconnectRequested = true; }

    // This is an owning raw pointer, deleted both by the destructor and by setModel.
    SCPDeviceModel* model = nullptr;
    std::mutex sendLock;
    // Holds the lines in the order they were sent. Tests compare them against exact command
    // strings such as "set <path> x y value".
    std::vector<std::string> lines;
    bool disconnectRequested = false;
};

// Replaces the task layer's tick for as long as it lives.
class FakeClock {
public:
    // Registers tick() with this object as its context, so the task layer's tick reads now_ and
    // starts at 1000 by default. The destructor installs a null hook rather than restoring an
    // earlier one.
    explicit FakeClock(uint32_t start = 1000) : now_(start) { os_setTickHook(&FakeClock::tick, this); }
    ~FakeClock() { os_setTickHook(nullptr, nullptr); }
    // The clock is unsigned 32-bit, so it wraps modulo 2^32. For example, (0xFFFFFFFF - 100) + 200
    // gives 99, which is the wrap the time-out test drives.
    void advance(uint32_t ms) { now_ += ms; }
    uint32_t now() const { return now_; }

private:
    // This is a static trampoline: the context is the FakeClock pointer handed over at
    // registration, and the value is read with an atomic load.
    static uint32_t tick(void* context) { return static_cast<FakeClock*>(context)->now_.load(); }
    std::atomic<uint32_t> now_;
};

// The model with its hooks recorded and a simple drain of the plain, text and
// scene-name queues, so tests can put elements in flight as the real tick does.
class TestModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;

    // True when the model's mutex is free (observers must never run under it).
    bool mutexFree()
    {
        // On success the lock is released at once, so the check leaves the mutex as it found it
        // and only reports whether it was free at that moment.
        if (!mutex.try_lock())
            return false;
        mutex.unlock();
        return true;
    }

    // Test access to state that other parts of the model drive.
    void setBulk(bool on) { syncBulk = on; }
    // With direction 0 the tick holds the queue back; with direction 1 it still flushes. The hold
    // test checks both through the flush counter.
    void setSyncRunning(bool on, int direction)
    {
        syncRunning = on;
        syncDirection = direction;
    }
    void setFirmwareRunning(bool on) { firmwareRunning = on; }
    // Both timers are started with the model's own time-out constants, so advancing the fake clock
    // by exactly that amount makes the next idle() report the error.
    void startSyncTimer() { os_startTimer(&syncTimer, kSyncTimeoutMs); }
    void startFirmwareTimer() { os_startTimer(&firmwareTimer, kFirmwareTimeoutMs); }
    void setRecallBusy(bool on) { recallBusy = on; }
    bool isRecallBusy() const { return recallBusy; }
    bool isChangedWhileBusy() const { return changedWhileBusy; }
    void setStorePending(bool on) { storePending = on; }
    void setRecallPending(bool on) { recallPending = on; }
    bool isStorePending() const { return storePending; }
    bool isRecallPending() const { return recallPending; }
    bool isIgnoringIncoming()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ignoreIncoming;
    }
    // The lookup uses find, count and at, so querying an absent cell creates no empty entries in
    // the nested item, x and y maps.
    bool hasPlainResync(int item, int x, int y)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto i = plainResync.find(item);
        return i != plainResync.end() && i->second.count(x) && i->second.at(x).count(y);
    }
    // Like hasPlainResync, this reads the awaiting map without inserting anything, under the
    // model's mutex.
    bool isPlainAwaiting(int item, int x, int y)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto i = plainAwaiting.find(item);
        return i != plainAwaiting.end() && i->second.count(x) && i->second.at(x).count(y);
    }
    // Counts the y entries across every item and x row of the plain cache. The fuzz target caps
    // this at 20000, and the bounds test expects 147 plus RelatedItemCount.
    std::size_t cachedPlainCells()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::size_t n = 0;
        for (const auto& item : plainValues)
            for (const auto& x : item.second)
                n += x.second.size();
        return n;
    }
    std::size_t sceneNamesQueued()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sceneNameQueue.size();
    }
    std::size_t snapshotNamesQueued()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return snapshotNameQueue.size();
    }
    // Writes straight into the model's lock queue under its mutex. A second call for the same
    // scene overwrites the first, so only one lock value per scene is queued.
    void queueSceneLock(int scene, bool lock)
    {
        std::lock_guard<std::mutex> guard(mutex);
        sceneLockQueue[scene] = lock;
    }

    // Hook calls, as "name" or "name N".
    std::vector<std::string> hooks;
    // Counts flushQueues calls, so tests can see whether an idle tick flushed or held the queue,
    // for example during a batch send or a synchronisation towards the processor.
    int flushes = 0;
    // Holds one (direction, kind, index) tuple per startSynchronize call, in call order.
    std::vector<std::tuple<int, int, int>> syncStarts;

protected:
    // Walks the plain queue item by item, then by x and y. Each cell not already awaiting an
    // answer is sent as "set <path> x y value", stamped as awaiting and removed from the queue.
    // For example, a queue of {113: {2: {0: -100}}} sends "set RDQ4:Current/ChProcIn/Fader/Level 2
    // 0 -100".
    void flushQueues() override
    {
        ++flushes;
        for (auto i = plainQueue.begin(); i != plainQueue.end();) {
            for (auto x = i->second.begin(); x != i->second.end();) {
                for (auto y = x->second.begin(); y != x->second.end();) {
                    // A cell whose earlier line is still unanswered stays queued, so at most one
                    // line per cell is in flight. The newest queued value goes out on the first
                    // flush after the answer or the time-out.
                    if (plainAwaiting[i->first][x->first].count(y->first)) {
                        ++y;
                        continue;
                    }
                    send(std::string("set ") + RDQ4Protocol::ItemPathTable.pathOf(i->first) + " " +
                         std::to_string(x->first) + " " + std::to_string(y->first) + " " + std::to_string(y->second));
                    // The send time stored here is what the answer time-out measures against.
                    plainAwaiting[i->first][x->first][y->first] = now();
                    // erase returns the following cell, so the walk continues without using an
                    // invalidated iterator.
                    y = x->second.erase(y);
                }
                // An x row is removed only when all its cells went out; a row holding a waiting
                // cell stays queued.
                x = x->second.empty() ? i->second.erase(x) : std::next(x);
            }
            i = i->second.empty() ? plainQueue.erase(i) : std::next(i);
        }
        // Drop the empty rows the awaiting lookups above created.
        for (auto i = plainAwaiting.begin(); i != plainAwaiting.end();) {
            for (auto x = i->second.begin(); x != i->second.end();)
                x = x->second.empty() ? i->second.erase(x) : std::next(x);
            i = i->second.empty() ? plainAwaiting.erase(i) : std::next(i);
        }
        // Scene names follow the same one-in-flight rule per scene number. The name is escaped and
        // quoted, so scene 2 named Mine is sent as set RDQ4:Current/Dev/Scene/Name 2 0 "Mine".
        for (auto n = sceneNameQueue.begin(); n != sceneNameQueue.end();) {
            if (sceneNameAwaiting.count(n->first)) {
                ++n;
                continue;
            }
            send("set RDQ4:Current/Dev/Scene/Name " + std::to_string(n->first) + " 0 \"" +
                 escapeString(n->second.c_str()) + "\"");
            sceneNameAwaiting[n->first] = now();
            n = sceneNameQueue.erase(n);
        }
    }
    // Records the request and reports success without starting any transfer, so tests can inspect
    // what the model asked for.
    bool startSynchronize(int direction, int kind, int index) override
    {
        syncStarts.emplace_back(direction, kind, index);
        return true;
    }
    void onAuthorizeSuccess(const std::vector<std::string>&) override { hooks.push_back("authorizeSuccess"); }
    // t[4] is the fifth token, for example Full in "OKm event RDQ4:Authorize Failure Full". The
    // dispatch test shows a four-token failure line reaches no hook.
    void onAuthorizeFailure(const std::vector<std::string>& t) override { hooks.push_back("authorizeFailure " + t[4]); }
    void onStartToSync(const std::vector<std::string>&) override { hooks.push_back("startToSync"); }
    void onTransSyncDataAnswer(const std::vector<std::string>&) override { hooks.push_back("transSyncDataAnswer"); }
    void onTransSyncDataNotify(const std::vector<std::string>&) override { hooks.push_back("transSyncDataNotify"); }
    void onEndToSync(const std::vector<std::string>&) override { hooks.push_back("endToSync"); }
    void onEndToUpdate(const std::vector<std::string>&) override { hooks.push_back("endToUpdate"); }
    void onUpdateStatus(const std::vector<std::string>&) override { hooks.push_back("updateStatus"); }
    void onSceneStored(int n) override { hooks.push_back("sceneStored " + std::to_string(n)); }
    void onSnapshotStored(int n) override { hooks.push_back("snapshotStored " + std::to_string(n)); }
    void onSceneRecalled(const std::vector<std::string>&) override { hooks.push_back("sceneRecalled"); }
    void onSnapshotRecalled(int n) override { hooks.push_back("snapshotRecalled " + std::to_string(n)); }
    void onCurrentScene(int n) override { hooks.push_back("currentScene " + std::to_string(n)); }
    void onCurrentSnapshot(int n) override { hooks.push_back("currentSnapshot " + std::to_string(n)); }
    void onCurrentSceneAnswer(int n) override { hooks.push_back("currentSceneAnswer " + std::to_string(n)); }
    void onCurrentSnapshotAnswer(int n) override { hooks.push_back("currentSnapshotAnswer " + std::to_string(n)); }
    void onStoreAnswer(const std::vector<std::string>&) override { hooks.push_back("storeAnswer"); }
    void onRecallAnswer(const std::vector<std::string>&) override { hooks.push_back("recallAnswer"); }
};

// The parameter side: records each report with the value read back at once.
class RecordingValueObserver : public ISCPDeviceModelObserver {
public:
    // One report as read back at the moment it arrived: value and ok come from getValue, and text
    // comes from getString when that read succeeds.
    struct Call {
        int item, x, y;
        int value;
        bool ok;
        std::string text;
    };
    // Flags any call made while the model's mutex is held, then reads the cell back at once, so
    // the recorded value is what the cache held when the report was made. Every model given this
    // observer in these tests is a TestModel.
    void updateDeviceValue(SCPDeviceModel* model, int item, int x, int y) override
    {
        TestModel* m = static_cast<TestModel*>(model);
        if (!m->mutexFree())
            calledUnderMutex = true;
        Call c{item, x, y, 0, false, {}};
        c.value = model->getValue(item, x, y, &c.ok);
        bool textOk = false;
        std::string text = model->getString(item, x, y, &textOk);
        // A successful text read sets ok even when the numeric read failed. This is how a name
        // cell carried by both the plain and the text table is recorded twice with its text.
        if (textOk) {
            c.ok = true;
            c.text = text;
        }
        calls.push_back(c);
    }
    std::vector<Call> calls;
    bool calledUnderMutex = false;
};

// One object serves the device, run and Dante status interfaces and counts each call by name. The
// mutex check runs only when model is set, which the fixture does and the fuzz target does not.
class CountingStatusObserver : public IRDQ4DeviceStatusObserver,
                               public IRDQ4RunStatusObserver,
                               public IRDQ4DanteStatusObserver {
public:
    void updateRunMode() override { count("runMode"); }
    void updateError() override { count("error"); }
    void updateFs() override { count("fs"); }
    void updateLockStatus() override { count("lockStatus"); }
    void updatePower1() override { count("power1"); }
    void updatePower2() override { count("power2"); }
    void updateRunStatus() override { count("runStatus"); }
    void updateDanteLockStatus() override { count("dante"); }
    std::map<std::string, int> counts;
    TestModel* model = nullptr;
    bool calledUnderMutex = false;

private:
    // A name not yet seen starts at zero through operator[]. Tests compare the whole map, so an
    // unexpected callback shows up as an extra key.
    void count(const char* what)
    {
        ++counts[what];
        if (model && !model->mutexFree())
            calledUnderMutex = true;
    }
};

// One instance can watch any one meter. Tests attach separate instances to tell the channel,
// gain-reduction, compressor-output and output-level meters apart.
class CountingMeterObserver : public IRDQ4MeterObserver {
public:
    explicit CountingMeterObserver(TestModel* model = nullptr) : model(model) {}
    void updateMeter() override
    {
        ++calls;
        if (model && !model->mutexFree())
            calledUnderMutex = true;
    }
    TestModel* model;
    int calls = 0;
    bool calledUnderMutex = false;
};

// One recorder takes both synchronisation and firmware events in one ordered list, so tests can
// check the order across the two transfers.
class RecordingSyncObserver : public IRDQ4SynchronizeObserver, public IRDQ4FirmwareUpdateObserver {
public:
    void synchronizeEnter() override { events.push_back("enter"); }
    void synchronizeComplete() override { events.push_back("complete"); }
    void synchronizeProgress(int percent) override { events.push_back("progress " + std::to_string(percent)); }
    void synchronizeError() override { events.push_back("syncError"); }
    void compatibleCodeMismatch(bool newFirmware) override
    {
        events.push_back(newFirmware ? "mismatch newer" : "mismatch older");
    }
    void firmwareUpdateEnter() override { events.push_back("firmwareEnter"); }
    void firmwareUpdateComplete() override { events.push_back("firmwareComplete"); }
    void firmwareUpdateProgress(int, int, int, int) override { events.push_back("firmwareProgress"); }
    void firmwareUpdateError() override { events.push_back("firmwareError"); }
    std::vector<std::string> events;
};

// A scene library of 20 positions; each snapshot list has 20 positions and a count.
class FakeSceneLibrary : public IDeviceModelSceneLibrary {
public:
    // A default Scene is not stored and has generation 0. deleteScene resets a scene to this
    // state, and createScene counts up from whatever generation it finds.
    struct Scene {
        bool stored = false;
        std::string name;
        int fs = 0;
        bool locked = false;
        int generation = 0; // bumped when a scene is (re)created empty
    };
    struct Snapshot {
        std::string name;
        bool locked = false;
    };

    // Each live List raises the library's openLists and lowers it when destroyed. The fixture and
    // the fuzz target require zero at the end, proving the model releases every list it takes.
    class List : public IDeviceModelSnapshotList {
    public:
        explicit List(FakeSceneLibrary& lib) : lib_(lib) { ++lib_.openLists; }
        ~List() override { --lib_.openLists; }
        int snapshotCount() override { return lib_.snapshotCount; }
        // Positions are checked against snapshotCount, not against the 20-entry array.
        bool getSnapshotInfo(int s, std::string* name, bool* lock) override
        {
            if (s < 0 || s >= lib_.snapshotCount)
                return false;
            *name = lib_.snapshots[s].name;
            *lock = lib_.snapshots[s].locked;
            return true;
        }
        // Like the real library, this calls back into the model's setSnapshotName. The model must
        // not echo that call back to the processor, since the snapshot test expects nothing
        // queued. The index must lie in 0..19.
        bool renameSnapshot(int s, const std::string& name) override
        {
            lib_.calls.push_back("renameSnapshot " + std::to_string(s));
            lib_.snapshots[s].name = name;
            if (lib_.model)
                lib_.model->setSnapshotName(unsigned(s), name); // the library's call-back
            return true;
        }
        bool isSnapshotLocked(int s) override { return lib_.snapshots[s].locked; }
        bool setSnapshotLock(int s, bool lock) override
        {
            lib_.calls.push_back("setSnapshotLock " + std::to_string(s));
            lib_.snapshots[s].locked = lock;
            return true;
        }
        bool clearSnapshots() override
        {
            lib_.calls.push_back("clearSnapshots");
            lib_.snapshotCount = 0;
            return true;
        }
        // Online, as the library does: asks the model first, recalls only on its yes.
        bool recallSnapshot(int s) override
        {
            if (lib_.model && !lib_.model->recallSnapshot(unsigned(s)))
                return false;
            lib_.calls.push_back("recallSnapshot " + std::to_string(s));
            return true;
        }

    private:
        FakeSceneLibrary& lib_;
    };

    bool createScene(int s, int fsCode) override
    {
        calls.push_back("createScene " + std::to_string(s));
        // The scene is recreated empty: no name, unlocked, with the given rate and a generation
        // one above the previous. Tests use the generation to tell a re-creation from a rate
        // update.
        scenes[s] = Scene{true, "", fsCode, false, scenes[s].generation + 1};
        return true;
    }
    bool setSceneFs(int s, int fsCode) override
    {
        calls.push_back("setSceneFs " + std::to_string(s));
        scenes[s].fs = fsCode;
        return true;
    }
    // Resets every field, generation included.
    bool deleteScene(int s) override
    {
        calls.push_back("deleteScene " + std::to_string(s));
        scenes[s] = Scene{};
        return true;
    }
    // For an unstored scene this returns false and leaves the outputs untouched.
    bool getSceneInfo(int s, std::string* name, int* fsCode, bool* lock) override
    {
        if (!scenes[s].stored)
            return false;
        *name = scenes[s].name;
        *fsCode = scenes[s].fs;
        *lock = scenes[s].locked;
        return true;
    }
    bool renameScene(int s, const std::string& name) override
    {
        calls.push_back("renameScene " + std::to_string(s));
        scenes[s].name = name;
        // The library's call-back into the model. The scene test checks that it leaves no scene
        // name queued.
        if (model)
            model->setSceneName(unsigned(s), name); // the library's call-back
        return true;
    }
    bool isSceneLocked(int s) override { return scenes[s].locked; }
    bool setSceneLock(int s, bool lock) override
    {
        calls.push_back("setSceneLock " + std::to_string(s));
        scenes[s].locked = lock;
        return true;
    }
    // Each call creates a new List, so openLists stays raised until the returned pointer is
    // destroyed.
    std::unique_ptr<IDeviceModelSnapshotList> snapshotManager() override
    {
        return std::unique_ptr<IDeviceModelSnapshotList>(new List(*this));
    }
    bool setRecentScene(int s) override
    {
        calls.push_back("setRecentScene " + std::to_string(s));
        return true;
    }
    bool setRecentSnapshot(int s) override
    {
        calls.push_back("setRecentSnapshot " + std::to_string(s));
        return true;
    }

    // There are twenty scene and twenty snapshot positions, indexed 0..19. Tests feed index 20 to
    // check the model drops it before it reaches these arrays.
    Scene scenes[20];
    Snapshot snapshots[20];
    int snapshotCount = 0;
    // Counts Lists currently alive.
    int openLists = 0;
    // When this is null, the rename and recall call-backs to the model are skipped.
    RDQ4SCPDeviceModel* model = nullptr;
    std::vector<std::string> calls;
};

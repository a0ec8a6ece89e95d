// The snapshot lists: every scene keeps up to 20 stored snapshots of the
// channel and monitor settings, a one-snapshot clipboard and its edit snapshot.
//
// Positions 0-19 are what the user sees; SMD_DevSnapshot maps each position to
// the library slot a snapshot is stored under, so reordering positions moves no
// snapshot. Item 175 holds the position of the recent snapshot (-1 for none).
//
// Threads: the stored snapshots, the clipboard and their data are guarded by
// the engine lock; list observers are told once the operation's work is done,
// on the calling thread, under the engine lock (see ListObservers).
#pragma once

#include "ParameterMemory/SmdItems.h"
#include "ParameterMemory/SmdMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class RDQ4MemAPI;
class RDQ4Stream;

// Common base of the scene and snapshot library interfaces.
class ISceneEdit {
public:
    virtual ~ISceneEdit() = default;
};

class ISnapshotListObserver {
public:
    virtual ~ISnapshotListObserver() = default;
    // The snapshot list changed (stored, deleted, renamed, locked, reordered, replaced).
    virtual void onUpdateList() = 0;
};

// Registrations of list observers, in order, duplicates allowed. Observers are
// added and removed on the GUI thread while the processor's idle task may be
// notifying. A walk holds the (recursive) guard while it calls observers, so
// once remove() returns that observer is neither being called nor called again
// and may be destroyed. An observer may add or remove registrations from inside
// its own call; the walk visits the ones that existed when it began and skips
// those removed meanwhile. Callers that notify take the engine lock first, the
// same order as every other path into the guard.
template <typename Observer>
class ListObservers {
public:
    bool add(Observer* observer) {
        if (!observer)
            return false;
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        list_.push_back(observer);
        return true;
    }
    bool remove(Observer* observer) {
        if (!observer)
            return false;
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        auto it = std::find(list_.begin(), list_.end(), observer);
        if (it == list_.end())
            return false;
        if (walkDepth_ > 0) {
            *it = nullptr;  // a walk on this thread indexes the list
            hasHoles_ = true;
        } else {
            list_.erase(it);
        }
        return true;
    }
    void notify() {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        const std::size_t n = list_.size();
        ++walkDepth_;
        for (std::size_t i = 0; i < n && i < list_.size(); ++i)
            if (Observer* observer = list_[i])
                observer->onUpdateList();
        if (--walkDepth_ == 0 && hasHoles_) {
            list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
            hasHoles_ = false;
        }
    }

private:
    std::recursive_mutex mutex_;
    std::vector<Observer*> list_;
    int walkDepth_ = 0;
    bool hasHoles_ = false;
};

// The scene library keeps one for the current scene's snapshot list; a list not
// bound to it keeps its own.
using SnapshotObserverList = ListObservers<ISnapshotListObserver>;

class ISnapshotManager : public ISceneEdit {
public:
    virtual bool storeSnapshot(int position) = 0;
    virtual bool recallSnapshot(int position) = 0;
    virtual bool copySnapshot(int position) = 0;
    virtual bool pasteSnapshot(int position) = 0;
    virtual bool deleteSnapshot(int position) = 0;
    virtual bool clearSnapshots() = 0;
    virtual bool renameSnapshot(int position, const std::string& name) = 0;
    virtual bool hasCopiedSnapshot() = 0;
    virtual bool setSnapshotLock(int position, bool locked) = 0;
    virtual bool isSnapshotLocked(int position) = 0;
    ~ISnapshotManager() override = default;
    virtual int snapshotCount() = 0;
    // False when no snapshot is stored at the position; the outputs are written only on true.
    virtual bool getSnapshotInfo(int position, std::string* name, bool* locked) = 0;
    virtual bool addSnapshotListObserver(ISnapshotListObserver* observer) = 0;
    virtual bool removeSnapshotListObserver(ISnapshotListObserver* observer) = 0;
    // True when the live memory equals the snapshot stored at the position.
    virtual bool matchesSnapshot(int position) = 0;
};

// One snapshot: chunk data of the set "snapshot" over its item list.
class Snapshot {
public:
    static constexpr std::size_t kMaxNameLength = 17;
    // Size of a block's fixed part in front of the data.
    static constexpr uint32_t kBlockHeaderSize = 48;
    // Number of the edit snapshot's block and of the current snapshot's file.
    static constexpr int kEditNumber = 255;

    Snapshot();
    Snapshot(const Snapshot& other) = default;
    Snapshot& operator=(const Snapshot&) = default;
    virtual ~Snapshot() = default;

    // Copies the item list's values from live memory; a locked snapshot refuses.
    bool capture(RDQ4MemAPI& api);
    // Imports the data into live memory and clears the API's snapshot-changed flag.
    bool apply(RDQ4MemAPI& api);
    // True when live memory equals the data (trailing padding of data read from a
    // file is not compared).
    bool matches(RDQ4MemAPI& api) const;
    // A locked snapshot refuses; a longer name is cut to 17 bytes.
    bool setName(const std::string& name);
    // The same whatever the lock: for a name the processor already holds.
    void assignName(const std::string& name);
    const std::string& name() const { return name_; }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool hasData() const { return !data_.empty(); }
    const std::vector<uint8_t>& data() const { return data_; }
    const SmdItemList* itemList() const { return itemList_; }

    // Writes the block: length, version, flags, number, name, data, padding.
    bool writeBlock(RDQ4Stream& stream, int number) const;
    // Reads one block that must end at or before `end` (a stream offset). The
    // block length is checked against `end` before anything else is read; data,
    // when present, must be a well-formed chunk pair. A block with no data (its
    // fixed part only) reads as a snapshot without data. Nothing of this
    // snapshot changes unless the whole block is good.
    bool readBlock(RDQ4Stream& stream, uint64_t end, int* number);

protected:
    explicit Snapshot(const SmdItemList* list);

private:
    const SmdItemList* itemList_;
    std::vector<uint8_t> data_;
    bool locked_ = false;
    std::string name_;
};

// A snapshot over the list the processor exchanges.
class SnapshotForSync : public Snapshot {
public:
    SnapshotForSync();
};

class SnapshotManager : public ISnapshotManager {
public:
    static constexpr int kPositions = SMD_SNAPSHOT_COUNT;

    explicit SnapshotManager(RDQ4MemAPI& api);
    // Copies the other's api and, with copySnapshots, its stored snapshots; never
    // its clipboard and never its observers: a copy is not anybody's current list.
    SnapshotManager(const SnapshotManager& other, bool copySnapshots);
    ~SnapshotManager() override;
    SnapshotManager(const SnapshotManager&) = delete;
    SnapshotManager& operator=(const SnapshotManager&) = delete;

    bool storeSnapshot(int position) override;
    bool recallSnapshot(int position) override;
    bool copySnapshot(int position) override;
    bool pasteSnapshot(int position) override;
    bool deleteSnapshot(int position) override;
    bool clearSnapshots() override;
    bool renameSnapshot(int position, const std::string& name) override;
    bool hasCopiedSnapshot() override;
    bool setSnapshotLock(int position, bool locked) override;
    bool isSnapshotLocked(int position) override;
    int snapshotCount() override;
    bool getSnapshotInfo(int position, std::string* name, bool* locked) override;
    bool addSnapshotListObserver(ISnapshotListObserver* observer) override;
    bool removeSnapshotListObserver(ISnapshotListObserver* observer) override;
    bool matchesSnapshot(int position) override;

    // The stored snapshot at the position, or null (also for a position outside 0-19).
    Snapshot* findSnapshot(int position);
    // The library slot of a position (SMD_DevSnapshot); -1 outside 0-19.
    int snapshotSlot(int position);
    void notifyListObservers();
    void discardCopiedSnapshot();
    // The processor reports a new name for the snapshot at the position: applied
    // whatever the lock (the processor already holds it), nothing sent back.
    // False without a snapshot there.
    bool applyDeviceSnapshotName(int position, const std::string& name);

    // Makes this list report to `observers` (the scene library's registrations
    // for the current list); null gives it back its own.
    void bindObservers(SnapshotObserverList* observers);

    // Stored snapshots by library slot, for the file code.
    const std::map<int, std::unique_ptr<Snapshot>>& stored() const { return snapshots_; }
    void replaceStored(std::map<int, std::unique_ptr<Snapshot>> snapshots);
    // Removes every stored snapshot and the clipboard without telling anybody.
    void discardAll();

    bool writeBlocks(RDQ4Stream& stream);
    // The file "snapshot_N" of position: CRC, length, block, or the empty section.
    bool writeSyncSnapshot(int position, RDQ4Stream& stream);
    // Reads "snapshot_N" of position from the processor.
    bool readSyncSnapshot(int position, RDQ4Stream& stream);

    RDQ4MemAPI& api() { return api_; }

private:
    SmdMemory& engine();

    RDQ4MemAPI& api_;
    std::unique_ptr<Snapshot> copiedSnapshot_;
    std::map<int, std::unique_ptr<Snapshot>> snapshots_;
    SnapshotObserverList ownObservers_;
    std::atomic<SnapshotObserverList*> observers_;
};

// The snapshot list of the current scene as handed out by the scene library:
// forwards every call and holds one level of the engine lock for its whole
// life, so nothing can replace the current scene under it. Destroy it on the
// thread that created it, soon: every other thread that needs the engine waits.
class SnapshotManagerWrapper : public ISnapshotManager {
public:
    SnapshotManagerWrapper(SnapshotManager& target, SmdMemory& engine);
    ~SnapshotManagerWrapper() override;
    SnapshotManagerWrapper(const SnapshotManagerWrapper&) = delete;
    SnapshotManagerWrapper& operator=(const SnapshotManagerWrapper&) = delete;

    bool storeSnapshot(int position) override { return target_.storeSnapshot(position); }
    bool recallSnapshot(int position) override { return target_.recallSnapshot(position); }
    bool copySnapshot(int position) override { return target_.copySnapshot(position); }
    bool pasteSnapshot(int position) override { return target_.pasteSnapshot(position); }
    bool deleteSnapshot(int position) override { return target_.deleteSnapshot(position); }
    bool clearSnapshots() override { return target_.clearSnapshots(); }
    bool renameSnapshot(int position, const std::string& name) override {
        return target_.renameSnapshot(position, name);
    }
    bool hasCopiedSnapshot() override { return target_.hasCopiedSnapshot(); }
    bool setSnapshotLock(int position, bool locked) override { return target_.setSnapshotLock(position, locked); }
    bool isSnapshotLocked(int position) override { return target_.isSnapshotLocked(position); }
    int snapshotCount() override { return target_.snapshotCount(); }
    bool getSnapshotInfo(int position, std::string* name, bool* locked) override {
        return target_.getSnapshotInfo(position, name, locked);
    }
    bool addSnapshotListObserver(ISnapshotListObserver* observer) override {
        return target_.addSnapshotListObserver(observer);
    }
    bool removeSnapshotListObserver(ISnapshotListObserver* observer) override {
        return target_.removeSnapshotListObserver(observer);
    }
    bool matchesSnapshot(int position) override { return target_.matchesSnapshot(position); }

private:
    SnapshotManager& target_;
    SmdMemory& engine_;
    std::thread::id owner_;
};

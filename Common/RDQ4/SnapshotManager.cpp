/*
 * Keeps a scene's snapshots: a Snapshot holds one exported "snapshot" chunk of engine items with a
 * name and a lock flag, and SnapshotManager stores them by library slot, mapping each user
 * position to its slot through SMD_DevSnapshot, with a one-snapshot clipboard. Offline, store and
 * recall capture from and import into live memory; with a processor attached, store and recall
 * become processor commands, while paste, delete, rename and lock are also sent on. Library work
 * runs under the re-entrant engine lock, and list observers are told afterwards, with the lock
 * taken again for the call. SnapshotManagerWrapper holds the engine lock for its whole lifetime.
 */
#include "RDQ4/SnapshotManager.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ChunkCheck.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"
#include "RDQ4/SceneItemSets.h"
#include "RDQ4/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace {

// The sync section's two 4-byte fields; a section whose length equals this carries no block and
// stands for an empty slot.
constexpr uint32_t kSectionHeader = 8;  // CRC and length in front of a block

// Null when there is no scene manager or no processor is attached, and callers then work offline
// on the library and live memory.
ISceneDeviceCommands* deviceCommands(RDQ4MemAPI& api) {
    SceneManager* scenes = api.getSceneManager();
    return scenes ? scenes->deviceCommands() : nullptr;
}

// Cuts by bytes: a 20-byte name with n = 17 keeps its first 17 bytes, and a shorter name passes
// unchanged.
std::string cutName(const std::string& name, std::size_t n) {
    return name.size() > n ? name.substr(0, n) : name;
}

}  // namespace

// ---- Snapshot -----------------------------------------------------------------------

Snapshot::Snapshot() : itemList_(rdq4_snapshotItems()) {}

// matches() uses this so that the live capture covers the same items as the stored data;
// SnapshotForSync uses it with the sync item set.
Snapshot::Snapshot(const SmdItemList* list) : itemList_(list) {}

SnapshotForSync::SnapshotForSync() : Snapshot(rdq4_syncSnapshotItems()) {}

// Sizes the chunk, then exports it and trims to the bytes written. data_ is replaced only on
// success, so a failed or empty export keeps the previous data.
bool Snapshot::capture(RDQ4MemAPI& api) {
    if (locked_)
        return false;
    SmdMemory& engine = *api.engine();
    uint32_t size = 0;
    if (engine.chunkSize(&size, SMD_CHUNK_VERSION, itemList_, SMD_ALL_INSTANCES) < 0)
        return false;
    std::vector<uint8_t> bytes(size);
    uint32_t written = 0;
    if (engine.exportChunk(bytes.data(), size, "snapshot", 0, SMD_CHUNK_VERSION, itemList_, SMD_ALL_INSTANCES,
                           &written) < 0 ||
        written == 0)
        return false;
    bytes.resize(written);
    data_.swap(bytes);
    return true;
}

// A placeholder without data refuses. After the import, live memory equals the snapshot, so the
// modified flag is cleared.
bool Snapshot::apply(RDQ4MemAPI& api) {
    if (data_.empty())
        return false;
    if (api.engine()->importChunk(data_.data(), static_cast<uint32_t>(data_.size()), "snapshot", SMD_NOTIFY_ALL,
                                  SMD_ALL_INSTANCES, 0, 0) < 0)
        return false;
    api.setSnapshotModified(false);
    return true;
}

// The fresh live snapshot is unlocked, so its capture is not refused. The comparison is a prefix
// test: stored data of 120 bytes whose first 100 equal a 100-byte live capture matches. A failed
// live capture reports no match.
bool Snapshot::matches(RDQ4MemAPI& api) const {
    Snapshot live(itemList_);
    if (!live.capture(api))
        return false;
    const std::vector<uint8_t>& now = live.data_;
    return data_.size() >= now.size() && std::equal(now.begin(), now.end(), data_.begin());
}

bool Snapshot::setName(const std::string& name) {
    if (locked_)
        return false;
    assignName(name);
    return true;
}

void Snapshot::assignName(const std::string& name) {
    name_ = cutName(name, kMaxNameLength);
}

// Layout: length placeholder, version 1, flags with bit 0 as the lock, the number cut to 8 bits,
// two reserved words, name, data and padding to 4 bytes; patchLength then writes the real length
// at s.
bool Snapshot::writeBlock(RDQ4Stream& stream, int number) const {
    const uint64_t s = stream.writePosition();
    stream.write4(0).write1(1).write2(locked_ ? 1 : 0).write1(static_cast<uint8_t>(number)).write4(0).write4(0);
    stream.writeString32(name_).writeBytes(data_.data(), data_.size());
    return stream.padTo4() && stream.patchLength(s);
}

// Checks that end lies within the stream and leaves room for the fixed part before anything is
// read. The data is whatever the declared length holds past the fixed part, and the version and
// reserved fields are read but not used.
bool Snapshot::readBlock(RDQ4Stream& stream, uint64_t end, int* number) {
    const uint64_t s = stream.readPosition();
    if (end > stream.size() || s > end || end - s < kBlockHeaderSize)
        return false;
    uint32_t length = 0;
    uint8_t version = 0, num = 0;
    uint16_t flags = 0;
    uint32_t reserved = 0;
    std::string name;
    stream.read4(length);
    if (!stream || length < kBlockHeaderSize || length > end - s)
        return false;
    stream.read1(version).read2(flags).read1(num).read4(reserved).read4(reserved).readString32(name);
    std::vector<uint8_t> data;
    stream.readBytes(data, length - kBlockHeaderSize);
    if (!stream)
        return false;
    // A block of its fixed part only is a snapshot without data (a placeholder).
    if (!data.empty() && !rdq4_chunkPairWellFormed(data.data(), data.size(), "snapshot"))
        return false;
    // Members change only after every check has passed, so a rejected block leaves this snapshot
    // as it was.
    data_.swap(data);
    locked_ = (flags & 1) != 0;
    name_ = cutName(name, kMaxNameLength);
    if (number)
        *number = num;
    return true;
}

// ---- SnapshotManager ----------------------------------------------------------------

SnapshotManager::SnapshotManager(RDQ4MemAPI& api) : api_(api), observers_(&ownObservers_) {}

// Observers are never copied: each copy starts with its own list. The clipboard is not copied
// either, and copySnapshots false gives an empty list on the same api.
SnapshotManager::SnapshotManager(const SnapshotManager& other, bool copySnapshots)
    : api_(other.api_), observers_(&ownObservers_) {
    if (copySnapshots)
        for (const auto& entry : other.snapshots_)
            snapshots_[entry.first].reset(new Snapshot(*entry.second));
}

SnapshotManager::~SnapshotManager() = default;

SmdMemory& SnapshotManager::engine() { return *api_.engine(); }

// Null falls back to the manager's own list. The pointer is atomic, so add and remove read it
// without the engine lock.
void SnapshotManager::bindObservers(SnapshotObserverList* observers) {
    observers_ = observers ? observers : &ownObservers_;
}

// Out-of-range positions give -1; a failed read of SMD_DevSnapshot gives slot 0, not -1.
int SnapshotManager::snapshotSlot(int position) {
    if (position < 0 || position >= kPositions)
        return -1;
    bool ok = false;
    const int slot = api_.getValue(SMD_DevSnapshot, position, 0, &ok);
    return ok ? slot : 0;
}

// The engine lock is re-entrant, so callers already holding it may call this.
Snapshot* SnapshotManager::findSnapshot(int position) {
    SmdScopedLock lock(engine());
    const int slot = snapshotSlot(position);
    if (slot < 0)
        return nullptr;
    auto it = snapshots_.find(slot);
    return it == snapshots_.end() ? nullptr : it->second.get();
}

void SnapshotManager::notifyListObservers() {
    SmdScopedLock lock(engine());
    observers_.load()->notify();
}

void SnapshotManager::discardCopiedSnapshot() {
    SmdScopedLock lock(engine());
    copiedSnapshot_.reset();
}

void SnapshotManager::discardAll() {
    SmdScopedLock lock(engine());
    snapshots_.clear();
    copiedSnapshot_.reset();
}

void SnapshotManager::replaceStored(std::map<int, std::unique_ptr<Snapshot>> snapshots) {
    SmdScopedLock lock(engine());
    snapshots_.swap(snapshots);
    copiedSnapshot_.reset();
}

// With a processor, only the command is sent and its result returned; the library changes later
// when the processor reports back. A locked snapshot is refused here, as its capture would be
// offline. A new snapshot is named with the 1-based position: position 4 gives "Snapshot 5".
bool SnapshotManager::storeSnapshot(int position) {
    {
        SmdScopedLock lock(engine());
        const int slot = snapshotSlot(position);
        if (slot < 0)
            return false;
        Snapshot* existing = findSnapshot(position);
        if (ISceneDeviceCommands* commands = deviceCommands(api_)) {
            if (existing && existing->isLocked())
                return false;
            return commands->updateSnapshot(position);
        }
        if (existing) {
            if (!existing->capture(api_))
                return false;
        } else {
            // Captured before it joins the list, so a failed capture leaves no
            // snapshot without data behind.
            std::unique_ptr<Snapshot> created(new Snapshot);
            if (!created->capture(api_))
                return false;
            char name[128];
            std::snprintf(name, sizeof name, "Snapshot %d", position + 1);
            created->setName(name);
            snapshots_[slot] = std::move(created);
        }
    }
    // Runs after the lock is released. The modified flag is cleared last, because live memory now
    // equals the stored snapshot.
    api_.setModified();
    notifyListObservers();
    api_.setValue(SMD_DevSnapshotRecentNum, 0, 0, position);
    api_.setSnapshotModified(false);
    return true;
}

// With a processor, the command must succeed. A locally stored copy is then applied as well, and
// without one the command's success alone is returned. Offline with nothing stored, the result is
// false. The recent number changes only when the local import succeeds.
bool SnapshotManager::recallSnapshot(int position) {
    SmdScopedLock lock(engine());
    if (snapshotSlot(position) < 0)
        return false;
    bool result = false;
    if (ISceneDeviceCommands* commands = deviceCommands(api_)) {
        if (!commands->recallSnapshot(position))
            return false;
        result = true;
    }
    if (Snapshot* snapshot = findSnapshot(position)) {
        result = snapshot->apply(api_);
        if (result)
            api_.setValue(SMD_DevSnapshotRecentNum, 0, 0, position);
    }
    return result;
}

bool SnapshotManager::copySnapshot(int position) {
    SmdScopedLock lock(engine());
    Snapshot* snapshot = findSnapshot(position);
    if (!snapshot)
        return false;
    // The clipboard owns its copy, so later edits to the stored snapshot or its deletion leave it
    // unchanged.
    copiedSnapshot_.reset(new Snapshot(*snapshot));
    return true;
}

// Replaces any unlocked snapshot in the slot. The clipboard is kept for further pastes, and the
// processor is told after the lock is released.
bool SnapshotManager::pasteSnapshot(int position) {
    {
        SmdScopedLock lock(engine());
        const int slot = snapshotSlot(position);
        if (!copiedSnapshot_ || slot < 0)
            return false;
        Snapshot* existing = findSnapshot(position);
        if (existing && existing->isLocked())
            return false;
        snapshots_[slot].reset(new Snapshot(*copiedSnapshot_));
    }
    if (ISceneDeviceCommands* commands = deviceCommands(api_))
        commands->sendSnapshot(position);
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SnapshotManager::deleteSnapshot(int position) {
    {
        SmdScopedLock lock(engine());
        Snapshot* existing = findSnapshot(position);
        if (!existing || existing->isLocked())
            return false;
        // existing was found, so the slot is valid here.
        snapshots_.erase(snapshotSlot(position));
    }
    // The recent number is reset only when it was read successfully and points at the deleted
    // position.
    bool ok = false;
    if (api_.getValue(SMD_DevSnapshotRecentNum, 0, 0, &ok) == position && ok)
        api_.setValue(SMD_DevSnapshotRecentNum, 0, 0, -1);
    if (ISceneDeviceCommands* commands = deviceCommands(api_))
        commands->sendSnapshot(position);
    api_.setModified();
    notifyListObservers();
    return true;
}

// Drops every snapshot, locked ones included, and the clipboard; nothing is sent to the processor.
bool SnapshotManager::clearSnapshots() {
    discardAll();
    api_.setModified();
    notifyListObservers();
    return true;
}

// The processor receives the cut name, so both hold the same 17-byte form. A locked snapshot
// refuses the rename.
bool SnapshotManager::renameSnapshot(int position, const std::string& name) {
    std::string result;
    {
        SmdScopedLock lock(engine());
        Snapshot* existing = findSnapshot(position);
        if (!existing || !existing->setName(name))
            return false;
        result = existing->name();
    }
    if (ISceneDeviceCommands* commands = deviceCommands(api_))
        commands->setSnapshotName(position, result);
    api_.setModified();
    notifyListObservers();
    return true;
}

// Ignores the lock and sends nothing back, because the processor already holds this name.
bool SnapshotManager::applyDeviceSnapshotName(int position, const std::string& name) {
    {
        SmdScopedLock lock(engine());
        Snapshot* existing = findSnapshot(position);
        if (!existing)
            return false;
        existing->assignName(name);
    }
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SnapshotManager::hasCopiedSnapshot() {
    SmdScopedLock lock(engine());
    return copiedSnapshot_ != nullptr;
}

// Whoever changed the lock (the processor or the editor), the views showing
// the list must follow it, as they follow a rename.
bool SnapshotManager::setSnapshotLock(int position, bool locked) {
    {
        SmdScopedLock lock(engine());
        Snapshot* existing = findSnapshot(position);
        if (!existing)
            return false;
        existing->setLocked(locked);
        api_.setModified();
        // Unlike paste and rename, the processor is told while the lock is still held.
        if (ISceneDeviceCommands* commands = deviceCommands(api_))
            commands->setSnapshotLock(position, locked);
    }
    notifyListObservers();
    return true;
}

bool SnapshotManager::isSnapshotLocked(int position) {
    SmdScopedLock lock(engine());
    Snapshot* existing = findSnapshot(position);
    return existing && existing->isLocked();
}

int SnapshotManager::snapshotCount() {
    SmdScopedLock lock(engine());
    return static_cast<int>(snapshots_.size());
}

bool SnapshotManager::getSnapshotInfo(int position, std::string* name, bool* locked) {
    SmdScopedLock lock(engine());
    Snapshot* existing = findSnapshot(position);
    if (!existing)
        return false;
    if (name)
        *name = existing->name();
    if (locked)
        *locked = existing->isLocked();
    return true;
}

bool SnapshotManager::addSnapshotListObserver(ISnapshotListObserver* observer) {
    return observers_.load()->add(observer);
}

bool SnapshotManager::removeSnapshotListObserver(ISnapshotListObserver* observer) {
    return observers_.load()->remove(observer);
}

bool SnapshotManager::matchesSnapshot(int position) {
    // "No recent snapshot" (-1) matches nothing; it is not position 0.
    SmdScopedLock lock(engine());
    Snapshot* existing = findSnapshot(position);
    return existing && existing->matches(api_);
}

// Blocks come out in ascending slot order, and each is numbered with its slot, not its position.
bool SnapshotManager::writeBlocks(RDQ4Stream& stream) {
    SmdScopedLock lock(engine());
    for (const auto& entry : snapshots_)
        if (!entry.second->writeBlock(stream, entry.first))
            return false;
    return stream.ok();
}

// Section: CRC placeholder at s, then a length starting at 8. A stored snapshot's block follows
// and patchLengthAfter rewrites the length; an empty slot leaves length 8. The CRC covers the
// bytes from p on.
bool SnapshotManager::writeSyncSnapshot(int position, RDQ4Stream& stream) {
    SmdScopedLock lock(engine());
    const int slot = snapshotSlot(position);
    if (slot < 0)
        return false;
    const uint64_t s = stream.writePosition();
    stream.write4(0);
    const uint64_t p = stream.writePosition();
    stream.write4(kSectionHeader);
    if (Snapshot* existing = findSnapshot(position)) {
        if (!existing->writeBlock(stream, slot) || !stream.patchLengthAfter(s))
            return false;
    }
    return stream.writeCrc(p);
}

// A length above 8 must hold one block that ends exactly at s + length and carries this slot's
// number. A length of 8 empties the slot and returns true even when nothing was stored; a shorter
// length fails.
bool SnapshotManager::readSyncSnapshot(int position, RDQ4Stream& stream) {
    bool result = false;
    bool changed = false;
    {
        SmdScopedLock lock(engine());
        const int slot = snapshotSlot(position);
        const uint64_t s = stream.readPosition();
        uint32_t crc = 0, length = 0;
        if (slot < 0 || !stream.read4(crc).read4(length))
            return false;
        if (length > kSectionHeader) {
            std::unique_ptr<Snapshot> received(new Snapshot);
            int number = -1;
            // The block must fill the declared length exactly.
            if (length <= stream.size() - s && received->readBlock(stream, s + length, &number) &&
                stream.readPosition() == s + length && number == slot) {
                snapshots_[slot] = std::move(received);
                result = true;
                changed = true;
            }
        } else if (length == kSectionHeader) {
            changed = snapshots_.erase(slot) != 0;
            result = true;
        }
    }
    // Observers are told only when the library changed, for example not when an empty section met
    // an empty slot.
    if (changed) {
        notifyListObservers();
        api_.setSnapshotModified(false);
    }
    return result;
}

// ---- SnapshotManagerWrapper ----------------------------------------------------------

SnapshotManagerWrapper::SnapshotManagerWrapper(SnapshotManager& target, SmdMemory& engine)
    : target_(target), engine_(engine), owner_(std::this_thread::get_id()) {
    // The lock is held until destruction, so every call through this wrapper runs under the engine
    // lock.
    engine_.lock();
}

// Must be destroyed on the thread that created it.
SnapshotManagerWrapper::~SnapshotManagerWrapper() {
    // The engine lock is a recursive mutex: only the thread that took it may let it go.
    assert(owner_ == std::this_thread::get_id());
    engine_.unlock();
}

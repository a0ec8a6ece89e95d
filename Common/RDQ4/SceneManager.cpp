/*
 * Holds the current scene, which is kept unlocked, and a library of stored scenes keyed by the
 * slot that the engine value SMD_DevScene gives for each list position. It moves scene state
 * between the engine and these objects as chunks named "scene". A Scene pairs its chunk, name,
 * lock flag and sample-rate code with its own edit snapshot and stored snapshots; capture and
 * apply go through the engine, while writeSection and readSection go through stream sections.
 * SceneManager runs each change under the engine lock, hands it to the processor when
 * deviceCommands returns one, and notifies observers once the locked block has ended.
 * DeviceSceneLibrary routes the processor's scene renames and deletions to the applyDevice
 * methods, which neither check the lock nor send the change back.
 */
#include "RDQ4/SceneManager.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ChunkCheck.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Stream.h"

#include <algorithm>
#include <cstdio>

namespace {

// The number of user keys whose functions apply rebuilds after a scene import.
constexpr int kKeyCount = SMD_USER_KEY_COUNT;
// A section holding only its CRC and length fields. The length counts from the CRC field, so 4 + 4
// = 8.
constexpr uint32_t kEmptySectionLength = 8;

// Writes the CRC field as 0, then the length 8 at p. writeCrc(p) then puts the CRC of those 4
// length bytes into the zeroed field at p - 4. readSection answers 1 for such a section, and
// readSyncScene deletes the stored scene when it gets one.
void writeEmptySection(RDQ4Stream& stream) {
    stream.write4(0);
    const uint64_t p = stream.writePosition();
    stream.write4(kEmptySectionLength);
    stream.writeCrc(p);
}

// The current snapshot list as the processor model uses it; holds the engine
// lock through the wrapper for as long as it lives.
// Names and deletions reported by the processor go past the editor's locks.
class DeviceSnapshotList : public IDeviceModelSnapshotList {
public:
    // `target` is the list the wrapper `list` holds the engine lock over.
    DeviceSnapshotList(std::unique_ptr<ISnapshotManager> list, SnapshotManager& target)
        : list_(std::move(list)), target_(target) {}
    int snapshotCount() override { return list_->snapshotCount(); }
    bool getSnapshotInfo(int n, std::string* name, bool* lock) override { return list_->getSnapshotInfo(n, name, lock); }
    // Renames bypass the wrapper list_ and go to target_, the SnapshotManager behind it. Every
    // other call goes through list_.
    bool renameSnapshot(int n, const std::string& name) override { return target_.applyDeviceSnapshotName(n, name); }
    bool isSnapshotLocked(int n) override { return list_->isSnapshotLocked(n); }
    bool setSnapshotLock(int n, bool lock) override { return list_->setSnapshotLock(n, lock); }
    bool clearSnapshots() override { return list_->clearSnapshots(); }
    bool recallSnapshot(int n) override { return list_->recallSnapshot(n); }

private:
    std::unique_ptr<ISnapshotManager> list_;
    SnapshotManager& target_;
};

// The processor model's view of the library. Each call forwards to SceneManager, except
// deleteScene and renameScene, which go to the applyDevice methods.
class DeviceSceneLibrary : public IDeviceModelSceneLibrary {
public:
    explicit DeviceSceneLibrary(SceneManager& scenes) : scenes_(scenes) {}
    bool createScene(int n, int code) override { return scenes_.createScene(n, code); }
    bool setSceneFs(int n, int code) override { return scenes_.setSceneFs(n, code); }
    bool deleteScene(int n) override { return scenes_.applyDeviceSceneDeletion(n); }
    bool getSceneInfo(int n, std::string* name, int* code, bool* lock) override {
        return scenes_.getSceneInfo(n, name, code, lock);
    }
    bool renameScene(int n, const std::string& name) override { return scenes_.applyDeviceSceneName(n, name); }
    bool isSceneLocked(int n) override { return scenes_.isSceneLocked(n); }
    bool setSceneLock(int n, bool lock) override { return scenes_.setSceneLock(n, lock); }
    std::unique_ptr<IDeviceModelSnapshotList> snapshotManager() override {
        std::unique_ptr<ISnapshotManager> list = scenes_.snapshotManager();
        if (!list)
            return nullptr;
        // The wrapper holds the engine lock: the current scene stays the same while it lives.
        SnapshotManager& target = scenes_.editScene().snapshots();
        return std::unique_ptr<IDeviceModelSnapshotList>(new DeviceSnapshotList(std::move(list), target));
    }
    bool setRecentScene(int n) override { return scenes_.setRecentScene(n); }
    bool setRecentSnapshot(int n) override { return scenes_.setRecentSnapshot(n); }

private:
    SceneManager& scenes_;
};

}  // namespace

// ---- Scene ------------------------------------------------------------------------

Scene::Scene(RDQ4MemAPI& api, int sampleRateCode)
    : sampleRateCode_(sampleRateCode), snapshots_(new SnapshotManager(api)), editSnapshot_(new Snapshot) {}

// Copies the chunk, name, lock and sample-rate code, and builds new snapshot objects from other's.
// The copy holds no snapshot object of other, which stores, recalls and clipboard copies rely on.
Scene::Scene(const Scene& other)
    : data_(other.data_),
      sampleRateCode_(other.sampleRateCode_),
      locked_(other.locked_),
      name_(other.name_),
      snapshots_(new SnapshotManager(*other.snapshots_, true)),
      editSnapshot_(new Snapshot(*other.editSnapshot_)) {}

Scene::~Scene() = default;

// A copy whose kept edit snapshot is dropped for a fresh SnapshotForSync, so capture and
// writeBlock run through that type.
SceneForSync::SceneForSync(const Scene& scene) : Scene(scene) {
    replaceEditSnapshot(std::unique_ptr<Snapshot>(new SnapshotForSync));
}

// Two engine calls under the lock: chunkSize for the scene items, then exportChunk into a buffer
// of that size. A failure, or zero bytes written, leaves data_ as it was. data_ is replaced before
// the edit snapshot is captured, so a failed snapshot capture returns false with the new chunk
// already stored.
bool Scene::capture(RDQ4MemAPI& api) {
    // A locked scene keeps its contents.
    if (locked_)
        return false;
    SmdMemory& engine = *api.engine();
    SmdScopedLock lock(engine);
    uint32_t size = 0;
    if (engine.chunkSize(&size, SMD_CHUNK_VERSION, smd_sceneItems(), SMD_ALL_INSTANCES) < 0)
        return false;
    std::vector<uint8_t> bytes(size);
    uint32_t written = 0;
    if (engine.exportChunk(bytes.data(), size, "scene", 0, SMD_CHUNK_VERSION, smd_sceneItems(), SMD_ALL_INSTANCES,
                           &written) < 0 ||
        written == 0)
        return false;
    bytes.resize(written);
    data_.swap(bytes);
    // writeSection keeps only the low 3 bits of this code.
    sampleRateCode_ = api.readValue(SMD_DevFsInfo, 0, 0, nullptr, false);
    const bool result = editSnapshot_->capture(api);
    // The snapshot-modified flag is the negation of matchesSnapshot for the number in
    // SMD_DevSnapshotRecentNum.
    api.setSnapshotModified(!snapshots_->matchesSnapshot(api.getValue(SMD_DevSnapshotRecentNum, 0, 0)));
    return result;
}

// Applies the edit snapshot first, then the scene chunk. A scene without a chunk, such as one
// built by createScene, fails only after its snapshot has been applied.
bool Scene::apply(RDQ4MemAPI& api, uint32_t passFlags) {
    SmdMemory& engine = *api.engine();
    SmdScopedLock lock(engine);
    if (!editSnapshot_->apply(api) || data_.empty())
        return false;
    if (engine.importChunk(data_.data(), static_cast<uint32_t>(data_.size()), "scene", SMD_NOTIFY_ALL,
                           SMD_ALL_INSTANCES, 0, passFlags) < 0)
        return false;
    // The key configuration came in with the scene, past the API's write path.
    for (int key = 0; key < kKeyCount; ++key)
        api.rebuildKeyFunction(key, api.readValue(SMD_UserAssignFunction, key, 0, nullptr, false));
    // Any copied snapshot is dropped once the scene import has succeeded.
    snapshots_->discardCopiedSnapshot();
    api.setSnapshotModified(!snapshots_->matchesSnapshot(api.getValue(SMD_DevSnapshotRecentNum, 0, 0)));
    return true;
}

// Refuses a locked scene. assignName does the truncation.
bool Scene::setName(const std::string& name) {
    if (locked_)
        return false;
    assignName(name);
    return true;
}

void Scene::assignName(const std::string& name) {
    // Longer names are cut to their first kMaxNameLength bytes.
    name_ = name.size() > kMaxNameLength ? name.substr(0, kMaxNameLength) : name;
}

// Layout: at s, a CRC and a section length, both written as 0 and patched last. At b, a scene
// block: its length, version 1, flags, the number in one byte, two zero words, the 32-byte name
// and the chunk, padded to 4. After that come the edit snapshot block and each stored snapshot
// block.
bool Scene::writeSection(RDQ4Stream& stream, int number) {
    const uint64_t s = stream.writePosition();
    stream.write4(0).write4(0);
    const uint64_t b = stream.writePosition();
    // Bit 0 is the lock and bits 13 to 15 are the sample-rate code. A locked scene with code 2
    // gives 1 | 2 << 13 = 0x4001.
    const uint16_t flags = static_cast<uint16_t>((locked_ ? 1 : 0) | ((sampleRateCode_ & 7) << 13));
    stream.write4(0).write1(1).write2(flags).write1(static_cast<uint8_t>(number)).write4(0).write4(0);
    stream.writeString32(name_).writeBytes(data_.data(), data_.size());
    // The block length is patched after padding, so it counts its own length field, the header,
    // the chunk and the padding.
    if (!stream.padTo4() || !stream.patchLength(b))
        return false;
    if (!editSnapshot_->writeBlock(stream, Snapshot::kEditNumber) || !snapshots_->writeBlocks(stream))
        return false;
    // The section length (end - s) goes into s + 4 before the CRC is taken from s + 4 to the end,
    // because the CRC covers the length field. The CRC lands at s.
    return stream.patchLengthAfter(s) && stream.writeCrc(s + 4);
}

// Returns -1 for a malformed section, 1 for an empty one and 0 for a scene. The chunk, code, lock,
// name and stored snapshots are replaced only after every block has been read. The edit snapshot,
// however, is read in place before the stored snapshots.
int Scene::readSection(RDQ4Stream& stream, int* number, bool checkCrc) {
    const uint64_t s = stream.readPosition();
    const uint64_t size = stream.size();
    uint32_t crc = 0, length = 0;
    // s > size is tested first so that size - s cannot wrap. Eight bytes are needed for the CRC
    // and the length.
    if (s > size || size - s < 8 || !stream.read4(crc).read4(length))
        return -1;
    // The length counts from s, so it must cover its own 8 bytes and fit the content. For s = 100
    // in 1000 bytes, lengths from 8 to 900 pass.
    if (length < kEmptySectionLength || length > size - s)
        return -1;
    // The CRC spans length - 4 bytes from s + 4, the same range writeCrc covered. readSyncScene
    // passes false and skips this check.
    if (checkCrc && RDQ4Stream::crc32(stream.contentData() + s + 4, length - 4) != crc)
        return -1;
    if (length == kEmptySectionLength)
        return 1;
    const uint64_t end = s + length;
    const uint64_t b = stream.readPosition();
    uint32_t blockLength = 0, reserved = 0;
    uint8_t version = 0, num = 0;
    uint16_t flags = 0;
    std::string name;
    if (end - b < 4 || !stream.read4(blockLength))
        return -1;
    // The block length must cover the fixed header and stay inside the section.
    if (blockLength < kBlockHeaderSize || blockLength > end - b)
        return -1;
    // The reads are chained: a short read fails the stream, and the single check below catches any
    // of them.
    stream.read1(version).read2(flags).read1(num).read4(reserved).read4(reserved).readString32(name);
    std::vector<uint8_t> data;
    stream.readBytes(data, blockLength - kBlockHeaderSize);
    if (!stream)
        return -1;
    // The code is the top 3 bits of the flags, so 0 to 7. For example, 0x4001 gives 2.
    const int code = flags >> 13;
    if (code > kMaxSampleRateCode)
        return -1;
    // An empty chunk is accepted. A non-empty chunk must pass the chunk check before it is
    // adopted.
    if (!data.empty() && !rdq4_chunkPairWellFormed(data.data(), data.size(), "scene"))
        return -1;
    int editNumber = 0;
    if (!editSnapshot_->readBlock(stream, end, &editNumber))
        return -1;
    std::map<int, std::unique_ptr<Snapshot>> snapshots;
    // Everything left up to end is stored snapshot blocks. A slot at or past kPositions, or a slot
    // seen twice, fails the whole section.
    while (stream.readPosition() < end) {
        std::unique_ptr<Snapshot> snapshot(new Snapshot);
        int slot = -1;
        if (!snapshot->readBlock(stream, end, &slot) || slot >= SnapshotManager::kPositions || snapshots.count(slot))
            return -1;
        snapshots[slot] = std::move(snapshot);
    }
    data_.swap(data);
    sampleRateCode_ = code;
    locked_ = (flags & 1) != 0;
    name_ = name.size() > kMaxNameLength ? name.substr(0, kMaxNameLength) : name;
    snapshots_->replaceStored(std::move(snapshots));
    if (number)
        *number = num;
    return 0;
}

// For n 0, the live engine state is captured into a fresh SnapshotForSync instead of the kept edit
// snapshot. For n from 1, this writes the stored snapshot at position n - 1.
bool Scene::writeSyncSnapshot(int n, RDQ4Stream& stream, RDQ4MemAPI& api) {
    if (n == 0) {
        SnapshotForSync current;
        return current.capture(api) && current.writeBlock(stream, Snapshot::kEditNumber);
    }
    return snapshots_->writeSyncSnapshot(n - 1, stream);
}

bool Scene::readSyncSnapshot(int n, RDQ4Stream& stream, RDQ4MemAPI& api) {
    if (n != 0)
        return snapshots_->readSyncSnapshot(n - 1, stream);
    // The CRC and length fields are read past without being checked.
    uint32_t crc = 0, length = 0;
    if (!stream.read4(crc).read4(length))
        return false;
    // Reads into a copy, bounded by the end of the content. The edit snapshot is replaced only by
    // a copy that was read and holds data, and that copy is then unlocked and applied.
    Snapshot received(*editSnapshot_);
    int number = 0;
    if (!received.readBlock(stream, stream.size(), &number) || !received.hasData())
        return false;
    received.setLocked(false);
    *editSnapshot_ = received;
    return editSnapshot_->apply(api);
}

// ---- SceneManager -----------------------------------------------------------------

SceneManager::SceneManager(RDQ4MemAPI& api) : api_(api), deviceView_(new DeviceSceneLibrary(*this)) {
    // Exports the default chunk of smd_sceneDefaultItems once. If either engine call fails,
    // defaultData_ stays empty and importDefaults reports false from then on.
    setEditScene(std::unique_ptr<Scene>(new Scene(api)));
    SmdMemory& engine = *api.engine();
    uint32_t size = 0;
    if (engine.chunkSize(&size, SMD_CHUNK_VERSION, smd_sceneDefaultItems(), SMD_ALL_INSTANCES) >= 0) {
        std::vector<uint8_t> bytes(size);
        uint32_t written = 0;
        if (engine.exportChunk(bytes.data(), size, "default", 0, SMD_CHUNK_VERSION, smd_sceneDefaultItems(),
                               SMD_ALL_INSTANCES, &written) >= 0) {
            bytes.resize(written);
            defaultData_.swap(bytes);
        }
    }
}

SceneManager::~SceneManager() = default;

SmdMemory& SceneManager::engine() { return *api_.engine(); }

void SceneManager::setEditScene(std::unique_ptr<Scene> scene) {
    // The current scene is never locked: a lock belongs to a stored scene, and
    // a locked current scene could be neither captured, stored nor saved.
    scene->setLocked(false);
    scene->editSnapshot().setLocked(false);
    // The new scene is bound to snapshotObservers_ before the old one is unbound, so the snapshot
    // observers follow the current scene.
    scene->snapshots().bindObservers(&snapshotObservers_);
    if (editScene_)
        editScene_->snapshots().bindObservers(nullptr);
    editScene_ = std::move(scene);
}

// Maps a list position to a library slot through SMD_DevScene. It returns -1 outside 0 to
// kPositions - 1, and 0 when the engine read fails.
int SceneManager::sceneSlot(int position) {
    if (position < 0 || position >= kPositions)
        return -1;
    bool ok = false;
    const int slot = api_.getValue(SMD_DevScene, position, 0, &ok);
    return ok ? slot : 0;
}

Scene* SceneManager::findScene(int position) {
    // Takes the engine lock itself and is also called with the lock already held, so the lock is
    // taken nested.
    SmdScopedLock lock(engine());
    const int slot = sceneSlot(position);
    if (slot < 0)
        return nullptr;
    auto it = scenes_.find(slot);
    return it == scenes_.end() ? nullptr : it->second.get();
}

void SceneManager::notifyListObservers() {
    SmdScopedLock lock(engine());
    listObservers_.notify();
}

void SceneManager::notifySnapshotListObservers() {
    editScene_->snapshots().notifyListObservers();
}

// Reimports the default chunk exported at construction, with full notification.
bool SceneManager::importDefaults() {
    return !defaultData_.empty() &&
           engine().importChunk(defaultData_.data(), static_cast<uint32_t>(defaultData_.size()), "default",
                                SMD_NOTIFY_ALL, SMD_ALL_INSTANCES, 0, 0) >= 0;
}

bool SceneManager::storeScene(int position) {
    {
        SmdScopedLock lock(engine());
        const int slot = sceneSlot(position);
        if (slot < 0)
            return false;
        Scene* existing = findScene(position);
        if (existing && existing->isLocked())
            return false;
        // With a processor attached, the store is left to it and its answer is returned at once.
        // Nothing is captured, marked modified or notified here.
        if (ISceneDeviceCommands* commands = deviceCommands())
            return commands->updateScene(position);
        // An overwritten scene keeps its name. A new one is named after its position, so position
        // 0 gives "Scene 1".
        std::string name;
        if (existing) {
            name = existing->name();
        } else {
            char text[128];
            std::snprintf(text, sizeof text, "Scene %d", position + 1);
            name = text;
        }
        // A copy of the unlocked current scene, snapshots included, is what gets captured.
        // Capture's lock refusal therefore cannot apply, and the current scene itself is left
        // unchanged.
        std::unique_ptr<Scene> copy(new Scene(*editScene_));
        if (!copy->capture(api_))
            return false;
        copy->setName(name);
        scenes_[slot] = std::move(copy);
    }
    api_.setModified();
    notifyListObservers();
    api_.setValue(SMD_DevSceneRecentNum, 0, 0, position);
    return true;
}

bool SceneManager::recallScene(int position) {
    bool result = false;
    {
        SmdScopedLock lock(engine());
        if (sceneSlot(position) < 0)
            return false;
        if (ISceneDeviceCommands* commands = deviceCommands()) {
            result = commands->recallScene(position);
        } else {
            // Without a processor, this applies the stored scene with SMD_PASS_RECALL and
            // reimports the defaults. It then makes an unlocked copy of the stored scene the
            // current one; the stored scene keeps its lock.
            Scene* scene = findScene(position);
            if (!scene || !scene->apply(api_, SMD_PASS_RECALL))
                return false;
            importDefaults();
            setEditScene(std::unique_ptr<Scene>(new Scene(*scene)));
            result = true;
        }
    }
    // After success, the scene clipboard is emptied and the recent-scene value is set, outside the
    // lock.
    if (result) {
        discardCopiedScene();
        api_.setValue(SMD_DevSceneRecentNum, 0, 0, position);
        notifySnapshotListObservers();
    }
    return result;
}

bool SceneManager::copyScene(int position) {
    SmdScopedLock lock(engine());
    Scene* scene = findScene(position);
    if (!scene)
        return false;
    // The clipboard holds its own copy, so later changes to the stored scene do not reach it.
    copiedScene_.reset(new Scene(*scene));
    return true;
}

bool SceneManager::pasteScene(int position) {
    {
        SmdScopedLock lock(engine());
        const int slot = sceneSlot(position);
        if (!copiedScene_ || slot < 0)
            return false;
        Scene* existing = findScene(position);
        if (existing && existing->isLocked())
            return false;
        // The clipboard is copied again, not moved, so it can be pasted more than once.
        scenes_[slot].reset(new Scene(*copiedScene_));
    }
    if (ISceneDeviceCommands* commands = deviceCommands())
        commands->sendScene(position);
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::deleteScene(int position) {
    {
        SmdScopedLock lock(engine());
        Scene* existing = findScene(position);
        if (!existing || existing->isLocked())
            return false;
        scenes_.erase(sceneSlot(position));
    }
    bool ok = false;
    // The recent-scene value is reset to -1 only when it could be read and it named the deleted
    // position.
    if (api_.getValue(SMD_DevSceneRecentNum, 0, 0, &ok) == position && ok)
        api_.setValue(SMD_DevSceneRecentNum, 0, 0, -1);
    if (ISceneDeviceCommands* commands = deviceCommands())
        commands->sendScene(position);
    api_.setModified();
    notifyListObservers();
    return true;
}

// Empties the library and the clipboard but leaves the current scene. Nothing is sent to the
// processor.
bool SceneManager::clearScenes() {
    {
        SmdScopedLock lock(engine());
        scenes_.clear();
        copiedScene_.reset();
    }
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::renameScene(int position, const std::string& name) {
    std::string result;
    {
        SmdScopedLock lock(engine());
        Scene* existing = findScene(position);
        if (!existing || !existing->setName(name))
            return false;
        // The name actually stored, possibly truncated, is what goes to the processor.
        result = existing->name();
    }
    if (ISceneDeviceCommands* commands = deviceCommands())
        commands->setSceneName(position, result);
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::applyDeviceSceneName(int position, const std::string& name) {
    {
        SmdScopedLock lock(engine());
        Scene* existing = findScene(position);
        if (!existing)
            return false;
        existing->assignName(name);
    }
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::applyDeviceSceneDeletion(int position) {
    {
        SmdScopedLock lock(engine());
        if (!findScene(position))
            return false;
        scenes_.erase(sceneSlot(position));
    }
    bool ok = false;
    if (api_.getValue(SMD_DevSceneRecentNum, 0, 0, &ok) == position && ok)
        api_.setValue(SMD_DevSceneRecentNum, 0, 0, -1);
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::hasCopiedScene() {
    SmdScopedLock lock(engine());
    return copiedScene_ != nullptr;
}

// Like a rename, a lock from the processor or the editor reaches the views
// showing the scene list.
bool SceneManager::setSceneLock(int position, bool locked) {
    {
        // No lock check here: this call both locks and unlocks. Unlike a rename, the processor is
        // told inside the locked block.
        SmdScopedLock lock(engine());
        Scene* existing = findScene(position);
        if (!existing)
            return false;
        existing->setLocked(locked);
        api_.setModified();
        if (ISceneDeviceCommands* commands = deviceCommands())
            commands->setSceneLock(position, locked);
    }
    notifyListObservers();
    return true;
}

bool SceneManager::isSceneLocked(int position) {
    SmdScopedLock lock(engine());
    Scene* existing = findScene(position);
    return existing && existing->isLocked();
}

bool SceneManager::createScene(int position, int sampleRateCode) {
    if (sampleRateCode < 0 || sampleRateCode > Scene::kMaxSampleRateCode)
        return false;
    {
        SmdScopedLock lock(engine());
        const int slot = sceneSlot(position);
        if (slot < 0)
            return false;
        // A scene with no chunk, replacing any scene already in that slot.
        std::unique_ptr<Scene> scene(new Scene(api_, sampleRateCode));
        char name[128];
        std::snprintf(name, sizeof name, "Scene %d", position + 1);
        scene->setName(name);
        scenes_[slot] = std::move(scene);
    }
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::setSceneFs(int position, int sampleRateCode) {
    if (sampleRateCode < 0 || sampleRateCode > Scene::kMaxSampleRateCode)
        return false;
    {
        SmdScopedLock lock(engine());
        Scene* existing = findScene(position);
        if (!existing)
            return false;
        existing->setSampleRateCode(sampleRateCode);
    }
    api_.setModified();
    notifyListObservers();
    return true;
}

bool SceneManager::getSceneInfo(int position, std::string* name, int* sampleRateCode, bool* locked) {
    SmdScopedLock lock(engine());
    Scene* existing = findScene(position);
    if (!existing)
        return false;
    // Each output pointer may be null, and is then skipped.
    if (name)
        *name = existing->name();
    if (sampleRateCode)
        *sampleRateCode = existing->sampleRateCode();
    if (locked)
        *locked = existing->isLocked();
    return true;
}

std::unique_ptr<ISnapshotManager> SceneManager::snapshotManager() {
    SmdScopedLock lock(engine());
    // A new wrapper over the current scene's snapshot manager is made on each call.
    return std::unique_ptr<ISnapshotManager>(new SnapshotManagerWrapper(editScene_->snapshots(), engine()));
}

bool SceneManager::setRecentScene(int position) {
    return api_.setValue(SMD_DevSceneRecentNum, 0, 0, position);
}

bool SceneManager::setRecentSnapshot(int position) {
    return api_.setValue(SMD_DevSnapshotRecentNum, 0, 0, position);
}

bool SceneManager::addSceneListObserver(ISceneListObserver* observer) {
    return listObservers_.add(observer);
}

bool SceneManager::removeSceneListObserver(ISceneListObserver* observer) {
    return listObservers_.remove(observer);
}

void SceneManager::discardCopiedScene() {
    SmdScopedLock lock(engine());
    copiedScene_.reset();
}

bool SceneManager::clearEditSnapshots() {
    // Goes through the wrapper so the clearing runs under the engine lock. Returns false when no
    // wrapper is returned.
    std::unique_ptr<ISnapshotManager> snapshots = snapshotManager();
    return snapshots && snapshots->clearSnapshots();
}

void SceneManager::itemChanged(int address) {
    // Engine changes to a position-to-slot table reach the matching observers: SMD_DevSnapshot
    // reaches the snapshot list and SMD_DevScene the scene list.
    if (address == SMD_DevSnapshot)
        notifySnapshotListObservers();
    else if (address == SMD_DevScene)
        notifyListObservers();
}

// ---- files --------------------------------------------------------------------------

std::size_t SceneManager::estimateSize() {
    // A size for reserving the stream: 64 KiB, plus per scene 128 bytes of headers with its chunk
    // and edit snapshot data, plus 52 bytes and the data of each stored snapshot. A 10000-byte
    // scene with a 2000-byte edit snapshot and two 2000-byte snapshots counts 64 + 10000 + 64 +
    // 2000 + 2 × 2052 = 16232.
    SmdScopedLock lock(engine());
    // Headers and padding of a section or block stay below 64 bytes.
    auto sceneSize = [](Scene& scene) {
        std::size_t n = 64 + scene.data().size() + 64 + scene.editSnapshot().data().size();
        for (const auto& entry : scene.snapshots().stored())
            n += 52 + entry.second->data().size();
        return n;
    };
    std::size_t total = 64 * 1024 + sceneSize(*editScene_);
    for (const auto& entry : scenes_)
        total += sceneSize(*entry.second);
    return total;
}

bool SceneManager::writeScenes(RDQ4Stream& stream) {
    SmdScopedLock lock(engine());
    // The current scene is captured and written first, as number 0. Every stored scene follows in
    // ascending slot order, with its slot as its number. stream.ok() catches any earlier failed
    // write.
    if (!editScene_->capture(api_) || !editScene_->writeSection(stream, 0))
        return false;
    for (const auto& entry : scenes_)
        if (!entry.second->writeSection(stream, entry.first))
            return false;
    return stream.ok();
}

bool SceneManager::installLibrary(std::unique_ptr<Scene> edit, std::map<int, std::unique_ptr<Scene>> scenes,
                                  uint32_t passFlags) {
    // Swaps in a new current scene and library in one locked step, empties the clipboard, and
    // applies the new current scene with passFlags. The previous library ends up in the local map
    // and is destroyed on return.
    SmdScopedLock lock(engine());
    setEditScene(std::move(edit));
    scenes_.swap(scenes);
    copiedScene_.reset();
    return editScene_->apply(api_, passFlags);
}

bool SceneManager::readSyncScene(int n, RDQ4Stream& stream) {
    // n 0 is the current scene and n from 1 the scene at position n - 1. The section is read
    // without its CRC check. A received current scene is applied with no pass flags, and the
    // result of that apply is ignored. A stored scene must carry the slot number of its position,
    // or it is rejected and the library is left unchanged. An empty section deletes the scene at
    // that position.
    if (n < 0 || n > kPositions)
        return false;
    int c = -1;
    bool changed = false;
    {
        SmdScopedLock lock(engine());
        std::unique_ptr<Scene> received(new Scene(api_));
        int number = -1;
        c = received->readSection(stream, &number, false);
        if (c == 0 && n == 0) {
            setEditScene(std::move(received));
            editScene_->apply(api_, 0);
            changed = true;
        } else if (c == 0) {
            const int slot = sceneSlot(n - 1);
            if (number != slot) {
                c = -1;
            } else {
                scenes_[slot] = std::move(received);
                changed = true;
            }
        } else if (c == 1 && n >= 1) {
            changed = scenes_.erase(sceneSlot(n - 1)) != 0;
        }
        // An empty current scene changes nothing: the library keeps its scenes.
    }
    // Runs after the lock. A stored scene notifies the list observers. For the current scene, the
    // clipboard is emptied and the snapshot list and SMD_DevSceneRecentNum observers are told.
    if (changed) {
        if (n >= 1) {
            notifyListObservers();
        } else {
            discardCopiedScene();
            notifySnapshotListObservers();
            api_.notifyObservers(SMD_DevSceneRecentNum, 0);
        }
    }
    // True for a loaded or an empty section, even when nothing changed.
    return c >= 0;
}

bool SceneManager::readSyncSnapshot(int n, RDQ4Stream& stream) {
    if (n < 0 || n > SnapshotManager::kPositions)
        return false;
    SmdScopedLock lock(engine());
    return editScene_->readSyncSnapshot(n, stream, api_);
}

bool SceneManager::writeSyncScene(int n, RDQ4Stream& stream) {
    if (n < 0 || n > kPositions)
        return false;
    SmdScopedLock lock(engine());
    if (n >= 1) {
        if (Scene* scene = findScene(n - 1))
            return scene->writeSection(stream, sceneSlot(n - 1));
        // A position without a scene gets an empty 8-byte section, which readSyncScene on the
        // other side treats as a deletion.
        writeEmptySection(stream);
        return stream.ok();
    }
    // The defaults are reimported into the engine before a SceneForSync copy of the current scene
    // captures the engine state. The current scene itself is neither captured nor changed.
    importDefaults();
    SceneForSync current(*editScene_);
    return current.capture(api_) && current.writeSection(stream, Scene::kCurrentNumber);
}

bool SceneManager::writeSyncSnapshot(int n, RDQ4Stream& stream) {
    if (n < 0 || n > SnapshotManager::kPositions)
        return false;
    SmdScopedLock lock(engine());
    // As in writeSyncScene, the defaults are reimported before the live state is captured for n 0.
    if (n == 0)
        importDefaults();
    return editScene_->writeSyncSnapshot(n, stream, api_) && stream.ok();
}

// The scene library: up to 20 stored scenes, the edit scene (the scene the
// user works in, always present), a one-scene clipboard, and through the edit
// scene the snapshot list the user works with.
//
// Positions 0-19 are what the user sees; SMD_DevScene maps each position to the
// library slot a scene is stored under. Item 174 holds the position of the
// recent scene (-1 for none).
//
// Offline every operation works on the library and the live memory. With a
// processor attached (setDeviceCommands) store and recall are commands to the
// processor, whose reports then drive the library through deviceLibrary()
// (past the locks, which only keep the user's edits off stored scenes);
// paste, delete, rename and lock are passed on.
//
// Threads: library, clipboard and edit scene are guarded by the engine lock
// (re-entrant); list observers are told once the operation's work is done, on
// the calling thread, with the engine lock taken again for the call (keep
// onUpdateList short: post to the GUI thread and read back there). Observers
// may be added and removed on any thread; once a removal returned, the
// observer is not called again. List
// observers are registered with the library, not with a scene: the snapshot
// list observers always hear the current scene's list, whichever scene that is.
#pragma once

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IDeviceModelSceneLibrary.h"
#include "RDQ4/IMemAPISceneLibrary.h"
#include "RDQ4/ISceneDeviceCommands.h"
#include "RDQ4/SnapshotManager.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RDQ4MemAPI;
class RDQ4Stream;

class ISceneListObserver {
public:
    virtual ~ISceneListObserver() = default;
    virtual void onUpdateList() = 0;
};

class ISceneManager : public ISceneEdit {
public:
    virtual bool storeScene(int position) = 0;
    virtual bool recallScene(int position) = 0;
    virtual bool copyScene(int position) = 0;
    virtual bool pasteScene(int position) = 0;
    virtual bool deleteScene(int position) = 0;
    virtual bool clearScenes() = 0;
    virtual bool renameScene(int position, const std::string& name) = 0;
    virtual bool hasCopiedScene() = 0;
    virtual bool setSceneLock(int position, bool locked) = 0;
    virtual bool isSceneLocked(int position) = 0;
    // An empty scene at the position (the processor reported one there).
    virtual bool createScene(int position, int sampleRateCode) = 0;
    // False when no scene is stored there; the outputs are written only on true.
    virtual bool getSceneInfo(int position, std::string* name, int* sampleRateCode, bool* locked) = 0;
    // The current scene's snapshot list, holding the engine lock until it is
    // destroyed (on the same thread); null without an edit scene.
    virtual std::unique_ptr<ISnapshotManager> snapshotManager() = 0;
    virtual bool setRecentScene(int position) = 0;
    virtual bool setRecentSnapshot(int position) = 0;
    virtual bool addSceneListObserver(ISceneListObserver* observer) = 0;
    virtual bool removeSceneListObserver(ISceneListObserver* observer) = 0;
};

class Scene {
public:
    static constexpr std::size_t kMaxNameLength = 17;
    // Size of the scene block's fixed part in front of the data.
    static constexpr uint32_t kBlockHeaderSize = 48;
    static constexpr int kCurrentNumber = 255;
    static constexpr int kMaxSampleRateCode = 5;

    explicit Scene(RDQ4MemAPI& api, int sampleRateCode = 0);
    Scene(const Scene& other);
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

    // Copies the scene set from live memory, with the edit snapshot; a locked scene refuses.
    bool capture(RDQ4MemAPI& api);
    // Imports the edit snapshot and the scene set into live memory and rebuilds the key functions.
    bool apply(RDQ4MemAPI& api, uint32_t passFlags);
    // A locked scene refuses; a longer name is cut to 17 bytes.
    bool setName(const std::string& name);
    // The same whatever the lock: for a name the processor already holds.
    void assignName(const std::string& name);
    const std::string& name() const { return name_; }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    int sampleRateCode() const { return sampleRateCode_; }
    void setSampleRateCode(int code) { sampleRateCode_ = code; }
    bool hasData() const { return !data_.empty(); }
    const std::vector<uint8_t>& data() const { return data_; }
    SnapshotManager& snapshots() { return *snapshots_; }
    Snapshot& editSnapshot() { return *editSnapshot_; }

    // Scene section: CRC, lengths, scene block, edit snapshot, stored snapshots.
    bool writeSection(RDQ4Stream& stream, int number);
    // Reads one scene section into this (fresh) scene: 0 read, 1 the empty
    // section, -1 error. Every length is checked against the bytes that remain
    // and the parts must fill the section exactly; with checkCrc the section's
    // CRC must match. Stored snapshot numbers must be 0-19, the sample-rate code
    // 0-5. On -1 the scene is in an unspecified state: discard it.
    int readSection(RDQ4Stream& stream, int* number, bool checkCrc);

    // "snapshot_current" (n = 0) or "snapshot_n".
    bool writeSyncSnapshot(int n, RDQ4Stream& stream, RDQ4MemAPI& api);
    bool readSyncSnapshot(int n, RDQ4Stream& stream, RDQ4MemAPI& api);

protected:
    void replaceEditSnapshot(std::unique_ptr<Snapshot> snapshot) { editSnapshot_ = std::move(snapshot); }

private:
    std::vector<uint8_t> data_;
    int sampleRateCode_ = 0;
    bool locked_ = false;
    std::string name_;
    std::unique_ptr<SnapshotManager> snapshots_;
    std::unique_ptr<Snapshot> editSnapshot_;
};

// A copy of a scene prepared for the processor: its edit snapshot is taken
// over the processor's snapshot list.
class SceneForSync : public Scene {
public:
    explicit SceneForSync(const Scene& scene);
};

class SceneManager : public ISceneManager, public IMemAPISceneLibrary {
public:
    static constexpr int kPositions = SMD_SCENE_COUNT;

    // Takes the "default" set (the momentary items) from live memory, which
    // then holds the factory settings.
    explicit SceneManager(RDQ4MemAPI& api);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- ISceneManager ----------------------------------------------------------
    bool storeScene(int position) override;
    bool recallScene(int position) override;
    bool copyScene(int position) override;
    bool pasteScene(int position) override;
    bool deleteScene(int position) override;
    bool clearScenes() override;
    bool renameScene(int position, const std::string& name) override;
    bool hasCopiedScene() override;
    bool setSceneLock(int position, bool locked) override;
    bool isSceneLocked(int position) override;
    bool createScene(int position, int sampleRateCode) override;
    bool getSceneInfo(int position, std::string* name, int* sampleRateCode, bool* locked) override;
    std::unique_ptr<ISnapshotManager> snapshotManager() override;
    bool setRecentScene(int position) override;
    bool setRecentSnapshot(int position) override;
    bool addSceneListObserver(ISceneListObserver* observer) override;
    bool removeSceneListObserver(ISceneListObserver* observer) override;

    // ---- IMemAPISceneLibrary ----------------------------------------------------
    void discardCopiedScene() override;
    bool clearEditSnapshots() override;
    void itemChanged(int address) override;

    // ---- library ------------------------------------------------------------------
    Scene* findScene(int position);
    // The library slot of a position (SMD_DevScene); -1 outside 0-19.
    int sceneSlot(int position);
    Scene& editScene() { return *editScene_; }
    const std::map<int, std::unique_ptr<Scene>>& stored() const { return scenes_; }
    void notifyListObservers();
    void notifySnapshotListObservers();

    // The sample-rate code the processor reports for the scene at the position;
    // the scene keeps its data. False without a scene there or for a code outside 0-5.
    bool setSceneFs(int position, int sampleRateCode);
    // The processor reports a new name for the scene at the position, or no
    // scene there. Applied whatever the lock: the lock keeps the user's edits
    // off a stored scene, but the processor has already made this change and
    // the library must not disagree with it (the next save or synchronisation
    // would carry the old state). Nothing goes back to the processor. False
    // without a scene at the position.
    bool applyDeviceSceneName(int position, const std::string& name);
    bool applyDeviceSceneDeletion(int position);
    // The library as the processor model sees it (owned by the library).
    IDeviceModelSceneLibrary* deviceLibrary() { return deviceView_.get(); }

    // Attaches (null: detaches) the processor the library mirrors. Not owned.
    void setDeviceCommands(ISceneDeviceCommands* commands) { commands_.store(commands); }
    ISceneDeviceCommands* deviceCommands() const { return commands_.load(); }

    // ---- files ----------------------------------------------------------------------
    // Imports the "default" set taken at creation into live memory.
    bool importDefaults();
    // About the bytes writeScenes will write (a hint for the stream).
    std::size_t estimateSize();
    // Captures the edit scene and writes it (number 0) and every stored scene.
    bool writeScenes(RDQ4Stream& stream);
    // Puts a complete, already checked library in place: the edit scene (which
    // becomes unlocked and reports to the library's snapshot observers) and the
    // stored scenes; the clipboard is dropped. Then applies the edit scene.
    // Called under the engine lock; tells no observer.
    bool installLibrary(std::unique_ptr<Scene> edit, std::map<int, std::unique_ptr<Scene>> scenes,
                        uint32_t passFlags);
    bool readSyncScene(int n, RDQ4Stream& stream);
    bool readSyncSnapshot(int n, RDQ4Stream& stream);
    bool writeSyncScene(int n, RDQ4Stream& stream);
    bool writeSyncSnapshot(int n, RDQ4Stream& stream);

private:
    SmdMemory& engine();
    void setEditScene(std::unique_ptr<Scene> scene);

    RDQ4MemAPI& api_;
    std::unique_ptr<Scene> editScene_;
    std::unique_ptr<Scene> copiedScene_;
    std::map<int, std::unique_ptr<Scene>> scenes_;
    ListObservers<ISceneListObserver> listObservers_;
    // Registrations of the current scene's snapshot list.
    SnapshotObserverList snapshotObservers_;
    std::vector<uint8_t> defaultData_;
    std::atomic<ISceneDeviceCommands*> commands_{nullptr};
    std::unique_ptr<IDeviceModelSceneLibrary> deviceView_;
};

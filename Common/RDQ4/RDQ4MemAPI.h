// The parameter API of the editor: IMemAPI on top of the parameter memory
// engine. One object lives for the whole run of the program; it owns the
// engine, the scene library, the observer registrations and the key functions.
//
// Values that cross IMemAPI are table indexes for the items that have a value
// table and raw engine values for all others; texts are always made from raw
// values. Every write runs the change scan inside it, so observers hear of a
// change (on the writing thread, under the engine lock) before it is forwarded
// to an attached processor.
//
// Collaborators reached through narrow interfaces:
//   - IMemAPISceneLibrary: the scene manager (owned; a SceneManager from the
//     start, replaceable with setSceneLibrary);
//   - IMemAPIDeviceModel: where edits are forwarded (not owned): the attached
//     processor model (attachDeviceModel), or any other sink (setDeviceModel);
//   - RDQ4SCPDeviceModel: the attached processor (attachDeviceModel), which
//     reports its values back through ISCPDeviceModelObserver.
//   - KeyFunctionFactory: builds the function of a key's configuration word
//     (createKeyFunction, the UAFunction classes, from the start).
#pragma once

#include "ParameterMemory/SmdMemory.h"
#include "RDQ4/FirmwareFile.h"
#include "RDQ4/IKeyFunction.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/IMemAPIDeviceModel.h"
#include "RDQ4/IMemAPISceneLibrary.h"
#include "RDQ4/ISceneDeviceCommands.h"
#include "RDQ4/RDQ4DeviceObserverSet.h"
#include "RDQ4/RDQ4DeviceObservers.h"
#include "RDQ4/RDQ4ObserverRegistry.h"
#include "SCPDevice/SCPDeviceModel.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RDQ4SCPDeviceModel;
class SceneManager;

class RDQ4MemAPI : public IMemAPI, public ISCPDeviceModelObserver {
public:
    // Creates the engine on the static parameter image (which then holds the
    // factory settings) and keeps a factory copy for defaults and initialize().
    RDQ4MemAPI();
    ~RDQ4MemAPI() override;
    RDQ4MemAPI(const RDQ4MemAPI&) = delete;
    RDQ4MemAPI& operator=(const RDQ4MemAPI&) = delete;

    // ---- IMemAPI -------------------------------------------------------------
    std::string getAddressName(int address) override;
    int getAddress(const std::string& uid) override;
    bool isString(int address, int addressX, int addressY) override;
    bool isReadOnly(int address, int addressX, int addressY) override;
    bool isModified() override;
    void clearModified() override;
    // Marks the project unsaved (the scene library's own edits).
    void setModified() { modified_.store(true); }
    bool initialize() override;
    bool setValue(int address, int addressX, int addressY, int value) override;
    int getValue(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getMinimum(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getMaximum(int address, int addressX, int addressY, bool* ok = nullptr) override;
    int getDefault(int address, int addressX, int addressY, bool* ok = nullptr) override;
    bool setString(int address, int addressX, int addressY, const std::string& text) override;
    std::string getString(int address, int addressX, int addressY, bool* ok = nullptr) override;
    std::string getDefaultString(int address, int addressX, int addressY, bool* ok = nullptr) override;
    bool addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override;
    bool removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) override;

    // ---- value path ------------------------------------------------------------
    // setValue without the index conversion when convertIndex is false.
    bool writeValue(int address, int addressX, int addressY, int value, bool convertIndex);
    // Like setValue but never forwarded to a processor, and items 0-198 only.
    bool setValueLocal(int address, int addressX, int addressY, int value);
    // getValue without the index conversion when toIndex is false.
    int readValue(int address, int addressX, int addressY, bool* ok, bool toIndex);
    // Raw value as text through the item's value-text converter.
    std::string valueText(int address, int addressX, int addressY, int rawValue);

    // ---- change scan and observers --------------------------------------------
    // The engine's change hook: reports every changed (item, instance) since the
    // last scan. True when something was reported.
    bool processChanges();
    // Tells every observer of (address, addressX) about each element of it.
    void notifyObservers(int address, int addressX);
    void setSnapshotModified(bool modified);
    bool isSnapshotModified() const { return snapshotModified_.load(); }
    // Notifies item `address` at every key whose function has the class of `function`.
    void refreshKeysOfFunction(IKeyFunction* function, int address);
    // Notifies IMemAPI::kUserAssignableItem at every key that recalls a snapshot.
    void refreshSnapshotRecallKeys();

    // ---- user-assignable keys ----------------------------------------------------
    // Replaces key `key`'s function by the one the configuration word names
    // (function number in bits 31-16, parameter in bits 15-0). A word with function
    // 0 leaves the key configured without function. False when the function number
    // is unknown. Run for every write of SMD_UserAssignFunction, and by the scene
    // code for each key after a scene was loaded.
    bool rebuildKeyFunction(int key, int32_t word);
    void setKeyFunctionFactory(KeyFunctionFactory factory);
    // The function of a key, or null (for tests and the key panel).
    IKeyFunction* keyFunction(int key);
    bool hasKeySlot(int key);

    // ---- collaborators -----------------------------------------------------------
    SmdMemory* engine() { return engine_.get(); }
    // The factory settings as the chunk pair "default" of all items (empty when
    // the copy could not be made).
    const std::vector<uint8_t>& defaultImage() const { return defaultImage_; }
    void setSceneLibrary(std::unique_ptr<IMemAPISceneLibrary> library);
    IMemAPISceneLibrary* sceneLibrary() { return sceneLibrary_.get(); }
    // The scene library when it is the real one, else null.
    SceneManager* getSceneManager();
    // Sets (or with null clears) the sink that edits are forwarded to, without
    // attaching a processor (attachDeviceModel sets it to the model).
    void setDeviceModel(IMemAPIDeviceModel* model);
    IMemAPIDeviceModel* deviceModel() const { return deviceModel_.load(); }
    // Forwarding to an attached processor happens only while enabled (default).
    void setSendEnabled(bool enabled) { sendEnabled_.store(enabled); }
    bool isSendEnabled() const { return sendEnabled_.load(); }

    // ---- device attachment (RDQ4MemAPIDevice.cpp) ---------------------------------
    // Attach and detach run under the engine lock, so they never overlap a
    // change scan, a value from the processor or a forwarded edit on another
    // thread; the status and meter observers hear of the change after the
    // lock is released. attachDeviceModel(null) detaches silently (no
    // observer called). The model is not owned; detach it before it is
    // deleted. An attached model reports to this API's observers, also after
    // its detach.
    void attachDeviceModel(RDQ4SCPDeviceModel* model);
    void detachDeviceModel();
    RDQ4SCPDeviceModel* attachedModel() const { return model_.load(); }

    // The observers the attached model reports to (now, and at every attach).
    // Each setter returns only when no call of the observer it replaces is
    // still running on another thread, so the caller may destroy that one at
    // once; an observer may clear itself from inside its own call. Never call
    // them from a value observer (it runs under the engine lock, which a
    // running status or meter call may need), nor from the synchronizeEnter of
    // a scene or snapshot that the scene library sends on its own (told under
    // the engine lock, the one observer call that is).
    void setDeviceStatusObserver(IRDQ4DeviceStatusObserver* observer);
    void setRunStatusObserver(IRDQ4RunStatusObserver* observer);
    void setDanteStatusObserver(IRDQ4DanteStatusObserver* observer);
    void setSynchronizeObserver(IRDQ4SynchronizeObserver* observer);
    void setFirmwareUpdateObserver(IRDQ4FirmwareUpdateObserver* observer);
    void setOutLevelMeterObserver(IRDQ4MeterObserver* observer);
    void setChannelMeterObserver(IRDQ4MeterObserver* observer);
    void setGRMeterObserver(IRDQ4MeterObserver* observer);
    void setCompOutMeterObserver(IRDQ4MeterObserver* observer);

    // Brackets (pairs; without a model only suspend/resume change anything):
    // a paste or reset of channel settings leaves as one paste batch;
    // a batch send holds the queue until its end; a suspended link keeps edits
    // local and ignores the processor, and its resume sends the whole memory.
    void beginPasteParam();
    void endPasteParam();
    void beginBatchSend();
    void endBatchSend();
    void suspendDeviceLink();
    void resumeDeviceLink();

    // Meter requests; callers use an interval of 30. A stop empties the
    // model's frame of that meter before the stop line goes out.
    void startChannelMeter(int interval);
    void startCompOutMeter(int interval);
    void startGRMeter(int interval);
    void startOutLevelMeter(int interval);
    void stopChannelMeter();
    void stopCompOutMeter();
    void stopGRMeter();
    void stopOutLevelMeter();

    // The processor's state; neutral answers offline (empty, 0, false, null).
    std::vector<unsigned int> getChannelMeter();
    std::vector<unsigned int> getCompOutMeter();
    std::vector<unsigned int> getGRMeter();
    std::vector<unsigned int> getOutLevelMeter();
    char getDanteLockStatus();
    std::string getDeviceName();
    std::string getVersion();
    std::string getRunMode();
    int getRunStatus();
    // Offline: the codes kept at the last detach (4, link lost, when the model had none).
    int getSynchronizeError();
    int getFirmwareUpdateError();
    // The processor's last firmware-update status text.
    std::string getFirmwareUpdateStatus();
    // The 6 bytes of the processor's MAC address, or null offline. The bytes
    // belong to the link: copy them at once.
    const uint8_t* getDeviceMacAddress();
    // Passcode, mode and firmware requests (sent whatever the send switch says).
    bool checkPasscode(const std::string& passcode);
    bool setPasscode(const std::string& passcode);
    void sendDevMode(const std::string& word);
    bool startFirmwareUpdate(const std::vector<FirmwareFile>& files);

    // ---- matrix batch (RDQ4MemAPIDevice.cpp) -----------------------------------------
    // One command to the processor for a block of crosspoints (sent whatever
    // the send switch says), then the same operation on the memory with local
    // writes. matrix 0 monitor, 1 speaker; operation 0 quick assign, 1 on,
    // 2 off; any other matrix or operation does nothing. Cells outside the
    // matrix are skipped.
    void batchSetMatrix(int matrix, int operation, int firstRow, int firstColumn, int lastRow, int lastColumn);

    // ---- ISCPDeviceModelObserver ----------------------------------------------------------
    // A value or text the attached processor reported: written into the memory
    // (observers hear of it on this thread), never sent back.
    void updateDeviceValue(SCPDeviceModel* model, int address, int addressX, int addressY) override;

private:
    static void changeHook(void* context);

    int32_t writeItem(int address, int x, int y, int value, bool convertIndex, bool forward);
    int32_t swapLibraryIndex(int address, int x, int value, int* partner);
    void forward(int address, int x, int y, int rawValue);
    int factoryValue(int address, int x, int y, bool* ok);
    void clearKeyFunctions();
    std::vector<int> keysWhere(bool (*match)(IKeyFunction*, IKeyFunction*), IKeyFunction* other);

    void renotifyDependents(int item);
    void renotifyIfShowsLabel(int address, int x, int y, int labelItem);
    // Tells a dependent cell's observers unless the running scan already did.
    void notifyDependent(int address, int x);
    // Cells the innermost running scan has notified (null outside a scan).
    std::set<std::pair<int, int>>* scanNotified_ = nullptr;

    // The factory image lives in an engine of its own that is never written.
    std::vector<uint8_t> factoryImage_;
    std::unique_ptr<SmdMemory> factory_;
    std::unique_ptr<SmdMemory> engine_;
    std::vector<uint8_t> defaultImage_;
    std::unique_ptr<IMemAPISceneLibrary> sceneLibrary_;
    RDQ4ObserverRegistry observers_;
    // A key present with a null function is configured without function; an
    // absent key was never configured since the last initialize().
    std::map<int, std::unique_ptr<IKeyFunction>> keyFunctions_;
    KeyFunctionFactory keyFunctionFactory_;
    std::atomic<bool> modified_{false};
    std::atomic<bool> snapshotModified_{false};
    std::atomic<IMemAPIDeviceModel*> deviceModel_{nullptr};
    std::atomic<bool> sendEnabled_{true};

    // Device attachment: written under the engine lock, read from any thread.
    std::atomic<RDQ4SCPDeviceModel*> model_{nullptr};
    // Held instead of the engine lock around the model calls that tell an
    // observer on the caller's thread; attach and detach pass through it.
    // Lock order: start lock, then engine lock.
    std::recursive_mutex startLock_;
    // Shared with every model attached here (which may outlive this API).
    const std::shared_ptr<RDQ4DeviceObserverSet> deviceObservers_ = std::make_shared<RDQ4DeviceObserverSet>();
    // The parts of attach and detach under the engine lock; false when
    // nothing changed that the observers must hear of.
    bool attachLocked(RDQ4SCPDeviceModel* model);
    bool detachLocked();
    // Tells the status (and the meter) observers to read the state again; no
    // lock held.
    void tellStatusObservers(bool meters);
    std::atomic<int> keptSynchronizeError_{0};
    std::atomic<int> keptFirmwareUpdateError_{0};
    // The scene library's way to the attached processor: lives as long as the
    // API and reaches whichever model is attached at the moment of each call.
    class SceneCommands;
    std::shared_ptr<ISceneDeviceCommands> sceneCommands_;
    void writeDeviceText(int address, int x, const std::string& text);
};

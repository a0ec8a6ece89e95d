// The processor model: the RDQ4-specific consumer of one established control
// link. It keeps the last known value of every parameter the protocol carries,
// reads the processor's answers and notifications, keeps the device status and
// meters, and reports changes through ISCPDeviceModelObserver (values) and the
// status and meter observers.
//
// Threads: receiveLine, idle and the destructor run on the link's idle task
// with the device lock held; setValue/setString, the getters, the flag
// operations and the meter commands run on the parameter API's callers. The
// mutex guards the value stores, queues, status texts, meter frames and the
// queue flags; observers are always called after the mutex is released, and
// a GUI thread that replaces one waits for its running calls (see
// RDQ4DeviceObserverSet).
// Lock order: device lock, engine lock, model mutex, device send lock.
//
// Time: timers and answer time-outs read the task layer's tick (os_getTickMs),
// which tests replace with os_setTickHook.
#pragma once

#include "OSLayer/OSLayer.h"
#include "RDQ4/FirmwareFile.h"
#include "RDQ4/IDeviceModelSceneLibrary.h"
#include "RDQ4/IMemAPIDeviceModel.h"
#include "RDQ4/RDQ4DeviceObserverSet.h"
#include "RDQ4/RDQ4DeviceObservers.h"
#include "SCPDevice/SCPDeviceModel.h"
#include "TFTPServer/TFTPServer.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class ProjectSerializer;
class TFTPServer;

// The parameter API forwards edits through IMemAPIDeviceModel, whose two
// operations are the link consumer's own setValue and setString.
class RDQ4SCPDeviceModel : public SCPDeviceModel, public IMemAPIDeviceModel {
public:
    // An unanswered "set" line is given up after this long, so the element is
    // sent again and the processor's values for it are reported again.
    static constexpr uint32_t kAnswerTimeoutMs = 15000;
    static constexpr uint32_t kSyncTimeoutMs = 240000;
    static constexpr uint32_t kFirmwareTimeoutMs = 180000;
    // The processor's data-format code this editor speaks.
    static constexpr int kCompatibleCode = 2;

    explicit RDQ4SCPDeviceModel(ISCPDeviceLink* device);
    ~RDQ4SCPDeviceModel() override;

    // ---- SCPDeviceModel ----------------------------------------------------------
    bool setValue(int item, int x, int y, int value) override;
    int getValue(int item, int x, int y, bool* ok) override;
    bool setString(int item, int x, int y, const std::string& text) override;
    std::string getString(int item, int x, int y, bool* ok) override;
    void receiveLine(const std::string& line) override;
    void idle() override;

    // ---- flag operations (parameter API) ------------------------------------------
    void beginPasteParam();
    void endPasteParam();
    void beginBatchSend();
    void endBatchSend();
    void suspendDeviceLink();
    void resumeDeviceLink();

    // ---- incoming values -------------------------------------------------------------
    // Applies a value line whose path is token i ("OK get/set", "OKm set",
    // "NOTIFY set"). x and y are checked against the item before anything is cached.
    void applyValueLine(const std::vector<std::string>& tokens, unsigned i);
    // Clears the awaiting-answer state of the answered element ("OK"/"OKm" "set").
    void acknowledgeSet(const std::vector<std::string>& tokens, unsigned i);
    // Clears the awaiting-answer state of an element the processor refused
    // ("ERROR" "set" path x y ...), so it can be sent again.
    void rejectSet(const std::vector<std::string>& tokens, unsigned i);
    static std::string escapeString(const char* text);
    void clearCache();
    void requestSceneInfo(int scene);
    void requestAllSceneInfo();
    void requestLiveValues();
    void requestDeviceValues();
    void setSceneName(unsigned scene, std::string name);
    void setSnapshotName(unsigned snapshot, std::string name);

    // ---- device status and meters ------------------------------------------------------
    void parseDevStatus(const std::vector<std::string>& tokens, unsigned i);
    void parseMeter(const std::vector<std::string>& tokens);
    void updateRunModeWord(const std::string& word);
    std::string getRunMode();
    int getErrorCode() const { return errorCode.load(); }
    std::string getFs();
    std::string getLockStatus();
    std::string getPower1();
    std::string getPower2();
    uint32_t getRunStatus() const { return runStatus.load(); }
    bool isDanteLocked() const { return danteLocked.load(); }
    std::string getPasscode();
    std::vector<unsigned int> getChannelMeter();
    std::vector<unsigned int> getCompOutMeter();
    std::vector<unsigned int> getGRMeter();
    std::vector<unsigned int> getOutLevelMeter();
    std::string getDeviceName();
    std::string getVersion();
    void startChannelMeter(int n);
    void startCompOutMeter(int n);
    void startGRMeter(int n);
    void startOutLevelMeter(int n);
    void stopChannelMeter();
    void stopCompOutMeter();
    void stopGRMeter();
    void stopOutLevelMeter();

    // ---- collaborators and observers (written by the parameter API) ---------------------
    std::atomic<IDeviceModelSceneLibrary*> sceneManager{nullptr};
    std::atomic<ProjectSerializer*> projectSerializer{nullptr};
    // The status, meter, synchronisation and firmware observers this model
    // tells: a set of its own until a parameter API attaches it and hands it
    // the API's. The model keeps that one after a detach, so the loss of a
    // running transfer, reported as the link deletes the model, still reaches
    // the observers the API holds at that moment.
    std::shared_ptr<RDQ4DeviceObserverSet> observers() const;
    void useObservers(std::shared_ptr<RDQ4DeviceObserverSet> set);

    // ---- synchronisation and firmware state read by other threads ------------------------
    std::atomic<int32_t> syncError{0};
    std::atomic<int32_t> firmwareError{0};

    // ==== scene, snapshot and device commands ====================================
    // Scene and snapshot indexes count from 0; the processor's numbers from 1.
    // One store and one recall are in flight at a time: a second one is refused
    // (false, nothing sent) until the processor has answered the first.
    bool recallScene(unsigned index);
    bool recallSnapshot(unsigned index);
    bool updateScene(unsigned index);
    bool updateSnapshot(unsigned index);
    // Queued; the tick sends them. Ignored while the model itself applies a
    // lock the processor reported.
    void setSceneLock(unsigned index, bool locked);
    void setSnapshotLock(unsigned index, bool locked);
    // Makes the unit blink its identification lamp.
    void identify();
    // "devmode" and the word; a word that is empty or holds a blank, quote or
    // control character is not sent (it would break the line).
    void sendDevMode(std::string word);
    // One command for a block of crosspoints: matrix 0 monitor, 1 speaker;
    // operation 0 quick assign, 1 on, 2 off; rows and columns from 0.
    void batchSetMatrix(int matrix, int op, int firstRow, int firstCol, int lastRow, int lastCol);
    // Four digits, or empty for no passcode; anything else is refused.
    bool setPasscode(const std::string& code);
    // True when `text` equals the passcode the processor last reported.
    bool checkPasscode(std::string text);
    // True for a unit that announces the maker "Korvan" and the model "RDQ4"
    // (exact, case-sensitive). The template takes the link object (getMaker,
    // getModelName) of the device list.
    static bool isSupportedDevice(const std::string& maker, const std::string& modelName);
    template <typename Device>
    static bool isSupportedDevice(Device* device)
    {
        return device && isSupportedDevice(device->getMaker(), device->getModelName());
    }

    // ==== firmware update ==========================================================
    static constexpr uint32_t kFirmwareSizeLimit = 64u << 20;
    // The link's two ends, as the TFTP server needs them: the local interface
    // address the server binds to and the processor's address, the only peer
    // it serves. Written by the creator before any transfer starts.
    void setTransferAddresses(const vsock_address& local, const vsock_address& device);
    // Serves the package's entries and asks the processor to fetch them. False
    // while an update runs, without transfer addresses, when no port opens,
    // when the entries pass the size limit or one is too large for TFTP
    // (65535 blocks of 512 bytes); then nothing was sent and no observer was
    // called.
    bool startFirmwareUpdate(const std::vector<FirmwareFile>& files);
    bool isFirmwareRunning() const { return firmwareRunning.load(); }
    // The processor's last status text.
    std::string getFirmwareStatus();

protected:
    template <typename T>
    using Map1 = std::map<int, T>;
    template <typename T>
    using Map2 = std::map<int, std::map<int, T>>;
    template <typename T>
    using Map3 = std::map<int, std::map<int, std::map<int, T>>>;

    // An awaiting-answer flag is an entry holding the tick its line was sent
    // (the sender stores now()); an absent entry is a cleared flag. The tick
    // drops entries older than kAnswerTimeoutMs.
    using SentAt = uint32_t;

    // The task layer's millisecond tick.
    uint32_t now() const;

    // Hooks of the outgoing queue, synchronisation, command and firmware code.
    // The dispatch and the tick call them; their bodies live with that code
    // (until it exists they do nothing, and the failure hooks only end the
    // running transfer with its code and tell the observer).
    virtual void flushQueues();                                   // mutex held
    virtual bool startSynchronize(int direction, int kind, int index);
    virtual void failSynchronize(int code);
    virtual void failFirmwareUpdate(int code);
    virtual void onAuthorizeSuccess(const std::vector<std::string>& tokens);
    virtual void onAuthorizeFailure(const std::vector<std::string>& tokens);
    virtual void onStartToSync(const std::vector<std::string>& tokens);
    virtual void onTransSyncDataAnswer(const std::vector<std::string>& tokens);
    virtual void onTransSyncDataNotify(const std::vector<std::string>& tokens);
    virtual void onEndToSync(const std::vector<std::string>& tokens);
    virtual void onEndToUpdate(const std::vector<std::string>& tokens);
    virtual void onUpdateStatus(const std::vector<std::string>& tokens);
    virtual void onSceneStored(int number);
    virtual void onSnapshotStored(int number);
    virtual void onSceneRecalled(const std::vector<std::string>& tokens);
    virtual void onSnapshotRecalled(int number);
    virtual void onCurrentScene(int number);
    virtual void onCurrentSnapshot(int number);
    // "OK"/"OKm" answers to a store or recall; the pending state has already ended.
    virtual void onStoreAnswer(const std::vector<std::string>& tokens);
    virtual void onRecallAnswer(const std::vector<std::string>& tokens);

    // ---- the mutex "RDQ4SCPDeviceModel" and what it guards -------------------------------
    std::mutex mutex;

    bool holdQueue = false;
    bool ignoreIncoming = false;
    bool pasteBatch = false;
    bool deferCurrentScene = false;
    bool deferCurrentSnapshot = false;

    Map3<int> plainValues;
    Map3<int> plainQueue;
    Map3<int> plainPaste;
    Map3<SentAt> plainAwaiting;
    Map3<bool> plainResync;
    Map3<int> functionValues;
    Map3<int> functionQueue;
    Map3<SentAt> functionAwaiting;
    Map3<bool> functionResync;
    Map3<int> effectValues;
    Map3<int> effectQueue;
    Map3<int> effectPaste;
    Map2<SentAt> effectAwaiting;
    Map2<bool> effectResync;
    Map2<int> libraryValues;
    Map2<int> libraryQueue;
    Map1<SentAt> libraryAwaiting;
    Map1<bool> libraryResync;
    Map3<int> colourValues;
    Map3<int> colourQueue;
    Map2<SentAt> colourAwaiting;
    Map2<bool> colourResync;
    Map3<std::string> textValues;
    Map3<std::string> textQueue;
    Map3<SentAt> textAwaiting;
    Map3<bool> textResync;
    Map1<bool> sceneFsResync;
    Map1<std::string> sceneNameQueue;
    Map1<SentAt> sceneNameAwaiting;
    Map1<bool> sceneNameResync;
    Map1<bool> sceneLockQueue;
    Map1<SentAt> sceneLockAwaiting;
    Map1<bool> sceneLockResync;
    Map1<std::string> snapshotNameQueue;
    Map1<SentAt> snapshotNameAwaiting;
    Map1<bool> snapshotNameResync;
    Map1<bool> snapshotLockQueue;
    Map1<SentAt> snapshotLockAwaiting;
    Map1<bool> snapshotLockResync;

    std::vector<unsigned int> outLevelMeter;
    std::vector<unsigned int> channelMeter;
    std::vector<unsigned int> grMeter;
    std::vector<unsigned int> compOutMeter;
    std::string runMode;
    std::string fs;
    std::string lockStatus;
    std::string power1;
    std::string power2;
    std::string passcode;

    // ---- written in one store, read from any thread -------------------------------------
    std::atomic<int32_t> errorCode{0};
    std::atomic<uint32_t> runStatus{0};
    std::atomic<bool> danteLocked{false};

    // ---- synchronisation, firmware and command state ---------------------------------------
    // Touched by the idle task, TFTP tasks and command callers: atomics.
    std::atomic<bool> syncRunning{false};
    std::atomic<bool> syncBulk{false};
    std::atomic<int32_t> syncDirection{0};
    std::atomic<int32_t> syncKind{0};
    std::atomic<int32_t> syncIndex{-1};
    std::atomic<bool> withScenes{true};
    std::atomic<bool> authorizePending{false};
    std::atomic<bool> firmwareRunning{false};
    std::atomic<bool> storePending{false};
    std::atomic<bool> recallPending{false};
    os_Timer syncTimer{};
    os_Timer firmwareTimer{};

    // Echo guards: set while the model itself writes a device value into the
    // scene library, so the library's call-back is not queued back.
    std::atomic<bool> sceneNameFromDevice{false};
    std::atomic<bool> sceneLockFromDevice{false};
    std::atomic<bool> snapshotNameFromDevice{false};
    std::atomic<bool> snapshotLockFromDevice{false};
    // Idle task only.
    bool recallBusy = false;
    bool changedWhileBusy = false;

    // ==== outgoing change queue (RDQ4SCPDeviceModelQueue.cpp) =============================
    // A text as a quoted token of a "set" line: CR dropped, then escaped.
    static std::string quotedText(const std::string& text);
    // Elements that left in a paste batch, with the tick the batch was sent:
    // a late answer to an older "set" line must not overwrite the pasted value.
    using PasteKey = std::tuple<int, int, int>;
    std::map<PasteKey, SentAt> pasteSentAt;
    // True (mutex held) while a pasted value of the element is queued or was
    // sent less than kAnswerTimeoutMs ago.
    bool pastedElement(int item, int x, int y) const;
    void flushPasteBatches();
    // ==== end of outgoing change queue =====================================================

    // ==== scene, snapshot and device commands ====================================
    // The answers to "sscurrent_ex" queries (taken also in the bulk phase of a
    // synchronisation, unlike the notifications).
    virtual void onCurrentSceneAnswer(int number);
    virtual void onCurrentSnapshotAnswer(int number);
    // Recalls the processor's snapshot in the local library (processor-side
    // recall, or the answer to our own); idle task.
    void applySnapshotLocally(int index);
    // The thread that applies a processor's snapshot recall locally: the
    // library's call-back to recallSnapshot from it is answered true without
    // a line. Any other caller is a user's recall.
    std::atomic<std::thread::id> snapshotApplier{};

    // ==== firmware update ==========================================================
    // Opens the server with the entries, starts the time-out and marks the
    // update running; false, with nothing running, when any of that fails.
    bool openFirmwareServer(const std::vector<FirmwareFile>& files, uint16_t* port);
    // Called by the tick on the idle task: time-out, and the clean-up after a
    // transfer error.
    void pollFirmware();
    // A TFTP transfer of `server` failed (on one of its tasks).
    void firmwareTransferError(TFTPServer* server);

    class FirmwareServerObserver : public ITFTPServerObserver {
    public:
        explicit FirmwareServerObserver(RDQ4SCPDeviceModel& model) : model_(model) {}
        void fileReceived(TFTPServer*, const vsock_address&, const std::string&) override {}
        void receiveTimeout(TFTPServer*, const vsock_address&, const std::string&) override {}
        void fileSent(TFTPServer*, const vsock_address&, const std::string&) override {}
        void sendTimeout(TFTPServer*, const vsock_address&, const std::string&) override {}
        void transferError(TFTPServer* server, const vsock_address&, int, const std::string&) override
        {
            model_.firmwareTransferError(server);
        }

    private:
        RDQ4SCPDeviceModel& model_;
    };

    // Guards the firmware server pointer, the firmware timer, the status text
    // and the transfer addresses. A server is never destroyed while it is held:
    // the server's tasks take it when they report, and destroying a server
    // waits for them.
    std::mutex firmwareLock;
    // Serialises whole starts (opening a server takes a while); no TFTP task takes it.
    std::mutex firmwareStartLock;
    // Held around the firmware observer's calls and the check before them, so
    // that no progress is told after the end or the failure of an update.
    // Re-entrant for an observer that calls back into the model.
    std::recursive_mutex firmwareReportLock;
    vsock_address transferLocal{};
    vsock_address transferDevice{};
    std::string firmwareStatus;
    // A transfer error ended the update; the idle task closes the server.
    std::atomic<bool> firmwareServerFailed{false};
    FirmwareServerObserver firmwareServerObserver{*this};
    // Declared after everything its tasks touch: destroyed before any of it.
    std::unique_ptr<TFTPServer> firmwareServer;

private:
    // Read and replaced with std::atomic_load and std::atomic_store only.
    std::shared_ptr<RDQ4DeviceObserverSet> observerSet_;

    struct Report {
        int item;
        int x;
        int y;
    };
    void report(const std::vector<Report>& reports);
    void applySceneInfo(const std::string& path, int s, const std::string& value);
    void expireAwaiting(uint32_t tick);
    void clearAwaiting(const std::vector<std::string>& tokens, unsigned i);
    void applyRunStatus(const std::vector<std::string>& tokens, unsigned i);
    void dispatchNotify(const std::vector<std::string>& t);
    void dispatchOk(const std::vector<std::string>& t);
    void dispatchOkM(const std::vector<std::string>& t);
    void stopMeter(std::vector<unsigned int>& meter, const char* path);
    void storeStatusText(std::string& member, const std::string& value, void (IRDQ4DeviceStatusObserver::*op)());
    std::string copyText(const std::string& member);

    // Reused across lines: receiveLine runs on one task only.
    std::vector<std::string> tokens_;

    // ==== synchronisation (RDQ4SCPDeviceModelSync.cpp) ======================================
public:
    // Size limit of the synchronisation's TFTP server.
    static constexpr uint32_t kSyncSizeLimit = 32u << 20;

    // The first synchronisation of a link, with the processor's passcode (sent
    // only as four digits, otherwise as four blanks). Nothing while one runs.
    void syncDeviceToEditor(int authorizeArgument, const std::string& passcode, bool withScenes);
    void syncEditorToDevice(int authorizeArgument, const std::string& passcode);
    // One stored scene or snapshot (index 0..19) to the processor; nothing
    // while a synchronisation runs (these are not queued).
    void sendScene(unsigned index);
    void sendSnapshot(unsigned index);
    // The transfer addresses come from setTransferAddresses (firmware update
    // section); without them no synchronisation transfer opens (error 1).
    bool isSynchronizing() const { return syncRunning.load(); }
    // The TFTP port of the running transfer, 0 without one.
    uint16_t syncPort() const;

protected:
    // The synchronisation files, written and read through the project
    // serializer ("setup", "scene_current", "scene_N", "snapshot_current",
    // "snapshot_N"). False when the serializer refuses or is missing.
    virtual bool hasSyncFiles() const;
    virtual bool writeSyncFile(const std::string& name, std::vector<char>& bytes);
    virtual bool readSyncFile(const std::string& name, const std::vector<char>& bytes);
    // Names of the files a request moves, in order; empty when it moves none.
    static std::vector<std::string> syncFileNames(int kind, int index);
    static std::string transferWord(int kind, int index);

    enum class SyncPhase { Idle, Authorizing, Starting, Transferring, Finishing };
    struct SyncRequest {
        int direction;
        int kind;
        int index;
    };
    struct Authorization {
        int argument;
        std::string passcode;
        bool withScenes;
    };
    // Claims the idle state and starts; while one runs the request is queued
    // (queue = true, duplicates merged) or dropped.
    bool beginSynchronize(int direction, int kind, int index, const Authorization* authorization, bool queue);
    void restartSyncTimer();
    void stopSyncTimer();
    // Polls the time-out and stops it when expired (the tick).
    bool syncTimerExpired();
    void deleteSyncServer();
    // From the TFTP tasks.
    void onSyncFileDone(TFTPServer* server, const std::string& name, int direction);
    void onSyncTransferFailed(TFTPServer* server);
    // Reports progress 0 of kinds 1 and 2 (before the transfer line goes out).
    void reportSyncStart(int kind);
    // Counts a file of kinds 1 and 2 once and reports the progress.
    void countSyncFile(const std::string& name);

    class SyncTransferObserver : public ITFTPServerObserver {
    public:
        explicit SyncTransferObserver(RDQ4SCPDeviceModel& model) : model_(model) {}
        void fileReceived(TFTPServer* s, const vsock_address&, const std::string& name) override
        {
            model_.onSyncFileDone(s, name, 1);
        }
        void fileSent(TFTPServer* s, const vsock_address&, const std::string& name) override
        {
            model_.onSyncFileDone(s, name, 0);
        }
        // A transfer that gave up or broke fails the synchronisation at once.
        void receiveTimeout(TFTPServer* s, const vsock_address&, const std::string&) override
        {
            model_.onSyncTransferFailed(s);
        }
        void sendTimeout(TFTPServer* s, const vsock_address&, const std::string&) override
        {
            model_.onSyncTransferFailed(s);
        }
        void transferError(TFTPServer* s, const vsock_address&, int, const std::string&) override
        {
            model_.onSyncTransferFailed(s);
        }

    private:
        RDQ4SCPDeviceModel& model_;
    };

    // Guards the start of a request, the request queue and the authorisation,
    // so two threads cannot start two synchronisations.
    mutable std::mutex syncLock;
    std::atomic<SyncPhase> syncPhase{SyncPhase::Idle};
    std::list<SyncRequest> syncRequests;
    int authorizeArgument = 0;
    std::string authorizePasscode;
    // Guards the syncTimer record (idle task, TFTP tasks, callers).
    std::mutex syncTimerLock;
    // Guards the progress bookkeeping (TFTP tasks).
    std::mutex progressLock;
    int syncFilesDone = 0;
    bool syncCounted[22] = {};

    SyncTransferObserver syncTransfer{*this};
    // Declared last: deleted before any other member goes, after the
    // destructor has reported the loss of a running synchronisation.
    struct ServerSlot {
        std::atomic<TFTPServer*> server{nullptr};
        ~ServerSlot();
    };
    ServerSlot syncServer;
    // ==== end of synchronisation ==============================================================
};

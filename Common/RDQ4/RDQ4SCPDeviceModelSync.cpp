// Synchronisation: whole blocks of parameter memory moved between the editor
// and the processor as TFTP files (the editor is the server), driven by the
// "event" exchange on the link:
//
//   [Authorize -> Success -> two gets] StartToSync -> OK -> TransSyncData
//   -> files move -> OK -> follow-up reads, EndToSync -> OK -> complete
//
// Requests that arrive while one runs wait in syncRequests (duplicates merged).
// Each answer is taken only in the step that waits for it, so a repeated or
// stray answer cannot open a second server or send a second set of reads.
//
// Threads: requests come from the link's tasks and the GUI thread, answers on
// the idle task, transfer progress and errors on the TFTP server's tasks.
// syncLock makes the claim of the idle state atomic; the server is deleted
// only on the idle task (never from inside a TFTP call-back) with no lock held.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"
#include "TFTPServer/TFTPPacket.h"
#include "TFTPServer/TFTPServer.h"

#include <algorithm>
#include <cmath>

using namespace RDQ4Protocol;

namespace {

// Progress slot of a counted file: setup 0, scene_current 1, scene_N N + 1.
int countedSlot(const std::string& name)
{
    // Slots run from 0 to 21 and index syncCounted. For example, SceneFileNames[4] maps to slot 6.
    // Snapshot files and unknown names return -1 and are never counted.
    if (name == SetupFileName)
        return 0;
    if (name == SceneCurrentFileName)
        return 1;
    for (int n = 0; n < 20; ++n) {
        if (name == SceneFileNames[n])
            return n + 2;
    }
    return -1;
}

bool validIndex(int index)
{
    // Stored scenes and snapshots are numbered 0 to 19, matching the 20-entry loops over
    // SceneFileNames and SnapshotFileNames.
    return index >= 0 && index <= 19;
}

// Four digits pass; anything else is sent as four blanks.
std::string authorizeCode(const std::string& passcode)
{
    // For example, "0123" is sent as it is, while "123" or "12a4" is replaced by EmptyPasscode.
    if (passcode.size() == 4 && std::all_of(passcode.begin(), passcode.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return passcode;
    return EmptyPasscode;
}

} // namespace

RDQ4SCPDeviceModel::ServerSlot::~ServerSlot()
{
    // exchange empties the slot in the same step that takes the pointer, so the server is deleted
    // at most once. A server left behind after a failure on a TFTP task ends here.
    delete server.exchange(nullptr);
}

// ---- requests ---------------------------------------------------------------------------------

std::vector<std::string> RDQ4SCPDeviceModel::syncFileNames(int kind, int index)
{
    // Kind 1 gives 22 names (setup, current scene and the 20 stored scenes), which matches the
    // divisor of 22 in countSyncFile. Kind 2 gives the first two of those. Kinds 5 and 7 with an
    // index outside 0 to 19 give an empty list.
    switch (kind) {
    case 1: {
        std::vector<std::string> names{SetupFileName, SceneCurrentFileName};
        for (int n = 0; n < 20; ++n)
            names.push_back(SceneFileNames[n]);
        return names;
    }
    case 2: return {SetupFileName, SceneCurrentFileName};
    case 3: return {SetupFileName};
    case 4: return {SceneCurrentFileName};
    case 5: return validIndex(index) ? std::vector<std::string>{SceneFileNames[index]} : std::vector<std::string>{};
    case 6: return {SnapshotCurrentFileName};
    case 7: return validIndex(index) ? std::vector<std::string>{SnapshotFileNames[index]} : std::vector<std::string>{};
    default: return {};
    }
}

std::string RDQ4SCPDeviceModel::transferWord(int kind, int index)
{
    switch (kind) {
    case 1: return All;
    case 2: return CurrentSetupWord;
    case 3: return SetupWord;
    case 4: return SceneCurrentFileName;
    case 5: return validIndex(index) ? SceneFileNames[index] : "";
    case 6: return SnapshotCurrentFileName;
    case 7: return validIndex(index) ? SnapshotFileNames[index] : "";
    default: return "";
    }
}

bool RDQ4SCPDeviceModel::hasSyncFiles() const
{
    // Without a project serializer, every synchronisation request is refused with false.
    return projectSerializer.load() != nullptr;
}

uint16_t RDQ4SCPDeviceModel::syncPort() const
{
    TFTPServer* server = syncServer.server.load();
    // Returns 0 while no transfer server is open.
    return server ? server->port() : 0;
}

void RDQ4SCPDeviceModel::syncDeviceToEditor(int argument, const std::string& code, bool scenes)
{
    // Direction 1 pulls from the processor: kind 1 (all 22 files) when scenes is true, otherwise
    // kind 2 (setup and current scene). queue is false, so the request is refused while another
    // synchronisation runs.
    const Authorization authorization{argument, code, scenes};
    beginSynchronize(1, scenes ? 1 : 2, -1, &authorization, false);
}

void RDQ4SCPDeviceModel::syncEditorToDevice(int argument, const std::string& code)
{
    // Direction 0 pushes all 22 files. withScenes is always true here, so later notices from the
    // processor also pull scenes.
    const Authorization authorization{argument, code, true};
    beginSynchronize(0, 1, -1, &authorization, false);
}

void RDQ4SCPDeviceModel::sendScene(unsigned index)
{
    // An index above 19 is dropped without starting anything.
    if (index <= 19)
        beginSynchronize(0, 5, int(index), nullptr, false);
}

void RDQ4SCPDeviceModel::sendSnapshot(unsigned index)
{
    if (index <= 19)
        beginSynchronize(0, 7, int(index), nullptr, false);
}

bool RDQ4SCPDeviceModel::startSynchronize(int direction, int kind, int index)
{
    // This is the queuing form, used for follow-ups: a recall that has settled, a transfer notice,
    // or the next queued request. A duplicate of a waiting request is merged into it.
    return beginSynchronize(direction, kind, index, nullptr, true);
}

bool RDQ4SCPDeviceModel::beginSynchronize(int direction, int kind, int index, const Authorization* authorization,
                                          bool queue)
{
    // Returns false when there is no serializer, or when a synchronisation runs and queue is
    // false. It returns true when the request starts or is queued.
    if (!hasSyncFiles())
        return false;
    {
        // The running flag is tested and set inside one syncLock section, so two threads cannot
        // both claim the idle state.
        std::lock_guard<std::mutex> lock(syncLock);
        if (syncRunning.load()) {
            if (!queue)
                return false;
            // Requests are equal when direction, kind and index all match. For example, two
            // notices for the same scene leave one queued entry.
            const bool known = std::any_of(syncRequests.begin(), syncRequests.end(), [&](const SyncRequest& r) {
                return r.direction == direction && r.kind == kind && r.index == index;
            });
            if (!known)
                syncRequests.push_back({direction, kind, index});
            return true;
        }
        // The authorization is stored before syncRunning is set. The phase below and the Success
        // handler therefore see authorizePending.
        if (authorization) {
            authorizeArgument = authorization->argument;
            authorizePasscode = authorization->passcode;
            withScenes = authorization->withScenes;
            authorizePending = true;
        }
        syncDirection = direction;
        syncKind = kind;
        syncIndex = index;
        syncError = 0;
        syncBulk = true;
        syncPhase = authorizePending.load() ? SyncPhase::Authorizing : SyncPhase::Starting;
        syncRunning = true;
    }
    // Kinds 1 and 2 (whole setups) clear the cache before observers hear synchronizeEnter. This
    // runs outside syncLock.
    if (kind == 1 || kind == 2)
        clearCache();

    observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeEnter);
    if (authorizePending.load()) {
        int argument;
        std::string code;
        {
            // The argument and code are copied under syncLock so that send runs with no lock held.
            std::lock_guard<std::mutex> lock(syncLock);
            argument = authorizeArgument;
            code = authorizeCode(authorizePasscode);
        }
        send(std::string(Event) + " " + Authorize + " " + std::to_string(argument) + " " + quotedText(code));
    } else {
        send(std::string(Event) + " " + StartToSync);
    }
    // The timer is restarted after every step that waits for an answer. It is also restarted by
    // transfer progress and by transfer notices.
    restartSyncTimer();
    return true;
}

// ---- the time-out ----------------------------------------------------------------------------

void RDQ4SCPDeviceModel::restartSyncTimer()
{
    // The timer is touched from the idle task, the request threads and the TFTP tasks, so every
    // access goes through syncTimerLock.
    std::lock_guard<std::mutex> lock(syncTimerLock);
    os_startTimer(&syncTimer, kSyncTimeoutMs);
}

void RDQ4SCPDeviceModel::stopSyncTimer()
{
    std::lock_guard<std::mutex> lock(syncTimerLock);
    os_stopTimer(&syncTimer);
}

bool RDQ4SCPDeviceModel::syncTimerExpired()
{
    std::lock_guard<std::mutex> lock(syncTimerLock);
    // The timer is stopped in the same locked step that reports the expiry, so one expiry is
    // reported only once.
    if (os_pollTimer(&syncTimer) != OS_TIMER_EXPIRED)
        return false;
    os_stopTimer(&syncTimer);
    return true;
}

void RDQ4SCPDeviceModel::deleteSyncServer()
{
    // exchange takes the pointer out of the slot in the same step that frees it, so a second call
    // finds null and deletes nothing.
    delete syncServer.server.exchange(nullptr);
}

// ---- failure ---------------------------------------------------------------------------------

void RDQ4SCPDeviceModel::failSynchronize(int code)
{
    {
        std::lock_guard<std::mutex> lock(syncLock);
        // Only the first failure of a running synchronisation acts; later failures return here.
        if (!syncRunning.load())
            return;
        syncError = code;
        syncBulk = false;
        syncPhase = SyncPhase::Idle;
        // Queued requests are dropped together with the failed one, and a pending authorization is
        // discarded.
        syncRequests.clear();
        authorizePending = false;
        syncRunning = false;
    }
    stopSyncTimer();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ignoreIncoming = false;
    }
    // The time-out comes from the tick; every other failure may come from a
    // TFTP task, whose server is left to the destructor.
    if (code == 3)
        deleteSyncServer();
    observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeError);
    // Every failure that gets this far asks the link to disconnect, after observers hear
    // synchronizeError.
    if (device)
        device->requestDisconnect();
}

// ---- answers ---------------------------------------------------------------------------------

void RDQ4SCPDeviceModel::onAuthorizeSuccess(const std::vector<std::string>&)
{
    // exchange consumes the pending flag, so a repeated Success is dropped. The compare-exchange
    // moves the phase from Authorizing to Starting only once.
    if (!authorizePending.exchange(false))
        return;
    SyncPhase expected = SyncPhase::Authorizing;
    if (!syncRunning.load() || !syncPhase.compare_exchange_strong(expected, SyncPhase::Starting))
        return;
    // The two reads go out before StartToSync, in this order.
    send(std::string(Get) + " " + CompatibleCodePath + " 0 0");
    send(std::string(Get) + " " + DanteLockStatusPath + " 0 0");
    send(std::string(Event) + " " + StartToSync);
    restartSyncTimer();
}

void RDQ4SCPDeviceModel::onAuthorizeFailure(const std::vector<std::string>& t)
{
    // The pending flag is consumed before the phase check. t[4] carries the reason: Full gives
    // code 5 and Mismatch gives code 6.
    if (!authorizePending.exchange(false))
        return;
    if (!syncRunning.load() || syncPhase.load() != SyncPhase::Authorizing || t.size() < 5)
        return;
    if (t[4] == Full)
        failSynchronize(5);
    else if (t[4] == Mismatch)
        failSynchronize(6);
    // Any other reason: the time-out ends it.
}

void RDQ4SCPDeviceModel::onStartToSync(const std::vector<std::string>&)
{
    SyncPhase expected = SyncPhase::Starting;
    // The phase moves from Transferring onward only once. A repeated OK to StartToSync returns
    // here, so no second server is opened.
    if (!syncRunning.load() || !syncPhase.compare_exchange_strong(expected, SyncPhase::Transferring))
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ignoreIncoming = false;
    }
    // A server left by an earlier failure goes before a new one opens.
    deleteSyncServer();

    vsock_address local{};
    vsock_address peer{};
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        local = transferLocal;
        peer = transferDevice;
    }
    uint32_t ip = 0;
    // Both addresses must be IPv4. ip is only scratch space and is not read afterwards.
    const bool addressed = tftp::ipv4Of(local, &ip) && tftp::ipv4Of(peer, &ip);
    std::unique_ptr<TFTPServer> server;
    if (addressed)
        server = TFTPServer::openOnFreePort(&syncTransfer, local, peer, kSyncSizeLimit);
    if (!server) {
        stopSyncTimer();
        failSynchronize(1);
        return;
    }
    {
        // Progress is reset under progressLock before the processor hears of the transfer, because
        // the transfer reports from the server's tasks.
        std::lock_guard<std::mutex> lock(progressLock);
        syncFilesDone = 0;
        std::fill(std::begin(syncCounted), std::end(syncCounted), false);
    }

    const int direction = syncDirection.load();
    const int kind = syncKind.load();
    const int index = syncIndex.load();
    const std::vector<std::string> names = syncFileNames(kind, index);
    const std::string port = std::to_string(server->port());
    TFTPServer* raw = server.get();

    if (direction == 1) {
        // The server is told which names to accept. It is stored in the slot before the line goes
        // out, so onSyncFileDone and onSyncTransferFailed match it from the first report.
        raw->setExpectedFiles(std::set<std::string>(names.begin(), names.end()));
        syncServer.server = server.release();
        // With no names (a bad index), no TransSyncData line is sent and the phase stays
        // Transferring.
        if (!names.empty()) {
            reportSyncStart(kind);
            send(std::string(Event) + " " + TransSyncData + " " + DeviceToEditor + " " + transferWord(kind, index) +
                 " " + port);
        }
    } else {
        // Every file is whole before the processor hears of the transfer: a
        // file that cannot be written fails the synchronisation instead of
        // being served empty or cut short.
        for (const std::string& name : names) {
            std::vector<char> bytes;
            // TFTP block numbers do not wrap: a file of 65535 full blocks or
            // more could never be read to its end.
            if (!writeSyncFile(name, bytes) || bytes.size() >= uint64_t(tftp::kMaxBlock) * tftp::kBlockSize ||
                !raw->putFile(name, bytes)) {
                // The server goes into the slot rather than being freed here. A later
                // onStartToSync or the slot's destructor deletes it, since code 2 leaves it in
                // place.
                syncServer.server = server.release();
                stopSyncTimer();
                failSynchronize(2);
                return;
            }
        }
        syncServer.server = server.release();
        if (!names.empty()) {
            reportSyncStart(kind);
            send(std::string(Event) + " " + TransSyncData + " " + EditorToDevice + " " + transferWord(kind, index) +
                 " " + port);
        }
    }
    restartSyncTimer();
}

void RDQ4SCPDeviceModel::onTransSyncDataAnswer(const std::vector<std::string>&)
{
    SyncPhase expected = SyncPhase::Transferring;
    // The phase moves from Transferring to Finishing once, so a repeated answer cannot read the
    // files again or resend the follow-up reads.
    if (!syncRunning.load() || !syncPhase.compare_exchange_strong(expected, SyncPhase::Finishing))
        return;
    const int kind = syncKind.load();

    if (TFTPServer* server = syncServer.server.load()) {
        if (syncDirection.load() == 0) {
            // The processor's answer says it has every file; a final
            // acknowledgement still on its way must not hold progress short of 100.
            for (const std::string& name : syncFileNames(kind, syncIndex.load()))
                countSyncFile(name);
        } else {
            // Each expected file is taken from the server and loaded through readSyncFile. A file
            // that is missing or rejected fails the synchronisation with code 2.
            for (const std::string& name : syncFileNames(kind, syncIndex.load())) {
                bool found = false;
                const std::vector<char> bytes = server->getFile(name, &found);
                if (!found || !readSyncFile(name, bytes)) {
                    stopSyncTimer();
                    failSynchronize(2);
                    return;
                }
                // Stored before its final acknowledgement, so the report of
                // its arrival may still be on its way.
                countSyncFile(name);
            }
        }
        // The server is freed here, on the idle task, once its files are used.
        deleteSyncServer();
    }

    // Follow-up reads depend on kind: device values for kinds 1 and 2, scene info as well for kind
    // 2, live values for kind 4. EndToSync goes out after them.
    if (kind == 1) {
        requestDeviceValues();
    } else if (kind == 2) {
        requestDeviceValues();
        requestAllSceneInfo();
    } else if (kind == 4) {
        requestLiveValues();
    }
    send(std::string(Event) + " " + EndToSync);

    {
        // Under mutex, syncBulk is cleared and the reads deferred during the bulk transfer are
        // sent. Only entries marked true produce a line. For example, plainResync[item][2][5] =
        // true sends Get with the item's path, then "2 5". Every mark map is emptied afterwards.
        std::lock_guard<std::mutex> lock(mutex);
        syncBulk = false;
        if (deferCurrentScene) {
            send(std::string(SsCurrent) + " " + Scene);
            deferCurrentScene = false;
        }
        if (deferCurrentSnapshot) {
            send(std::string(SsCurrent) + " " + Snapshot);
            deferCurrentSnapshot = false;
        }
        const std::string sp = " ";
        for (const auto& item : plainResync)
            for (const auto& x : item.second)
                for (const auto& y : x.second)
                    if (y.second)
                        send(std::string(Get) + sp + ItemPathTable.pathOf(item.first) + sp + std::to_string(x.first) +
                             sp + std::to_string(y.first));
        for (const auto& item : functionResync)
            for (const auto& x : item.second)
                for (const auto& y : x.second)
                    if (y.second)
                        send(std::string(Get) + sp + FunctionItemTable.pathOf(item.first) + sp +
                             std::to_string(x.first) + sp + std::to_string(y.first));
        for (const auto& item : effectResync)
            for (const auto& x : item.second)
                if (x.second)
                    send(std::string(Get) + sp + EffectOrderTable.pathOf(item.first) + sp + std::to_string(x.first) +
                         " 0");
        for (const auto& item : libraryResync)
            if (item.second)
                send(std::string(Get) + sp + LibraryIndexTable.pathOf(item.first) + " 0 0");
        for (const auto& item : colourResync)
            for (const auto& x : item.second)
                if (x.second)
                    send(std::string(Get) + sp + ColourTable.pathOf(item.first) + sp + std::to_string(x.first) + " 0");
        for (const auto& item : textResync)
            for (const auto& x : item.second)
                for (const auto& y : x.second)
                    if (y.second)
                        send(std::string(Get) + sp + StringItemTable.pathOf(item.first) + sp +
                             std::to_string(x.first) + sp + std::to_string(y.first));
        // Each scene or snapshot mark map is paired with its path. Each sends "Get path n 0" and
        // is cleared inside the loop.
        const struct {
            Map1<bool>& marks;
            const char* path;
        } infos[] = {{sceneFsResync, SceneFsPath},
                     {sceneNameResync, SceneNamePath},
                     {sceneLockResync, SceneLockPath},
                     {snapshotNameResync, SnapshotNamePath},
                     {snapshotLockResync, SnapshotLockPath}};
        for (const auto& info : infos) {
            for (const auto& n : info.marks)
                if (n.second)
                    send(std::string(Get) + sp + info.path + sp + std::to_string(n.first) + " 0");
            info.marks.clear();
        }
        plainResync.clear();
        functionResync.clear();
        effectResync.clear();
        libraryResync.clear();
        colourResync.clear();
        textResync.clear();
    }
    // The timer now guards the wait for the answer to EndToSync.
    restartSyncTimer();
}

void RDQ4SCPDeviceModel::onEndToSync(const std::vector<std::string>&)
{
    // syncRunning is checked again under syncLock, because failSynchronize may end the run between
    // this check and the lock.
    if (!syncRunning.load() || syncPhase.load() != SyncPhase::Finishing)
        return;
    stopSyncTimer();
    bool hasNext = false;
    SyncRequest next{};
    {
        std::lock_guard<std::mutex> lock(syncLock);
        if (!syncRunning.load())
            return;
        syncBulk = false;
        syncPhase = SyncPhase::Idle;
        syncRunning = false;
        if (!syncRequests.empty()) {
            next = syncRequests.front();
            syncRequests.pop_front();
            hasNext = true;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        ignoreIncoming = false;
    }
    observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeComplete);
    // The next queued request starts only after observers hear synchronizeComplete. If another
    // thread claims the idle state first, that call queues the request again.
    if (hasNext)
        startSynchronize(next.direction, next.kind, next.index);
}

void RDQ4SCPDeviceModel::onTransSyncDataNotify(const std::vector<std::string>& t)
{
    // Any such notice keeps a running synchronisation's timer alive. Only a notice whose t[3] is
    // EditorToDevice and that carries a word in t[4] starts a pull from the processor (direction
    // 1).
    if (syncRunning.load())
        restartSyncTimer();
    if (t.size() < 5 || !hasSyncFiles() || t[3] != EditorToDevice)
        return;
    const std::string& word = t[4];
    const bool scenes = withScenes.load();
    if (word == All || word == CurrentSetupWord) {
        startSynchronize(1, scenes ? 1 : 2, -1);
    } else if (word == SetupWord) {
        startSynchronize(1, 3, -1);
    } else if (word == SceneCurrentFileName) {
        startSynchronize(1, 4, -1);
    } else if (word == SnapshotCurrentFileName) {
        startSynchronize(1, 6, -1);
    } else {
        for (int n = 0; n < 20; ++n) {
            if (word == SceneFileNames[n]) {
                // Without scenes, a stored scene is not pulled as a file; only its info is
                // requested.
                if (scenes)
                    startSynchronize(1, 5, n);
                else
                    requestSceneInfo(n);
                return;
            }
            if (word == SnapshotFileNames[n]) {
                startSynchronize(1, 7, n);
                return;
            }
        }
    }
}

// ---- transfer progress (TFTP tasks) ----------------------------------------------------------

void RDQ4SCPDeviceModel::onSyncFileDone(TFTPServer* server, const std::string& name, int direction)
{
    // Reports from a server other than the current one, or for the other direction, are ignored.
    if (!syncRunning.load() || server != syncServer.server.load() || syncDirection.load() != direction)
        return;
    countSyncFile(name);
    restartSyncTimer();
}

void RDQ4SCPDeviceModel::reportSyncStart(int kind)
{
    // The transfers report from their own tasks as soon as the processor
    // hears of them, so the 0 is told before the line goes out, under the
    // lock that orders every report.
    if (kind != 1 && kind != 2)
        return;
    std::lock_guard<std::mutex> lock(progressLock);
    observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeProgress, 0);
}

void RDQ4SCPDeviceModel::countSyncFile(const std::string& name)
{
    const int kind = syncKind.load();
    {
        // Each transfer reports on its own task: counting and reporting under
        // one lock keeps the percentages rising.
        std::lock_guard<std::mutex> lock(progressLock);
        const int slot = countedSlot(name);
        // Kind 1 counts all 22 slots; kind 2 counts only slots 0 and 1. syncCounted stops a file
        // being counted twice when both the answer and the TFTP report count it.
        const bool counts = slot >= 0 && (kind == 1 || (kind == 2 && slot <= 1));
        if (counts && !syncCounted[slot]) {
            syncCounted[slot] = true;
            ++syncFilesDone;
            // Kind 1: one file gives 1/22 × 100 + 0.5 = 5.05, reported as 5, and 11 files give 50.
            // Kind 2: one file gives 50 and two give 100.
            const double share = kind == 1 ? syncFilesDone / 22.0 : syncFilesDone * 0.5;
            observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeProgress, int(share * 100.0 + 0.5));
        }
    }
}

void RDQ4SCPDeviceModel::onSyncTransferFailed(TFTPServer* server)
{
    // Only a failure of the current server, during a run, fails the synchronisation, with code 1.
    if (!syncRunning.load() || server != syncServer.server.load())
        return;
    failSynchronize(1);
}

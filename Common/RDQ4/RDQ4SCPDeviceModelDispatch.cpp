// The processor's lines: answers ("OK", "OKm"), notifications ("NOTIFY") and
// refusals ("ERROR"). Anything else, and any line too short or with numbers
// out of range for its form, is ignored.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"

using namespace RDQ4Protocol;

namespace {

// Only error answers to a "set" line are acted on. An "ERROR" head with any other command falls
// through every branch of receiveLine and is dropped.
constexpr const char* kErrorHead = "ERROR";

bool inRange(int n, int low, int high)
{
    return n >= low && n <= high;
}

} // namespace

// The line is tokenized and routed by its first token. Fewer than two tokens means no command
// word, so nothing is done. The dispatchers below rely on this and read t[1] without checking.
void RDQ4SCPDeviceModel::receiveLine(const std::string& line)
{
    const std::vector<std::string> t = tokenizeLine(line);
    if (t.size() < 2)
        return;
    // For a refused "set", tokens from index 2 on are handed to rejectSet, the same offset
    // acknowledgeSet and applyValueLine use for accepted ones.
    if (t[0] == Notify)
        dispatchNotify(t);
    else if (t[0] == Ok)
        dispatchOk(t);
    else if (t[0] == OkM)
        dispatchOkM(t);
    else if (t[0] == kErrorHead && t[1] == Set)
        rejectSet(t, 2);
}

void RDQ4SCPDeviceModel::dispatchNotify(const std::vector<std::string>& t)
{
    const std::string& command = t[1];
    if (command == Meter) {
        parseMeter(t);
    } else if (command == Set) {
        applyValueLine(t, 2);
    } else if (command == DevStatus) {
        parseDevStatus(t, 2);
    } else if (command == Event) {
        if (t.size() < 3)
            return;
        // The snapshot list lives only inside this if, and nothing is cleared when there is no
        // scene library or it hands back no list.
        if (t[2] == ClearSnapshotLib) {
            if (IDeviceModelSceneLibrary* library = sceneManager.load()) {
                if (std::unique_ptr<IDeviceModelSnapshotList> list = library->snapshotManager())
                    list->clearSnapshots();
            }
        } else if (t[2] == TransSyncData) {
            onTransSyncDataNotify(t);
        } else if (t[2] == UpdateStatus) {
            // Progress is passed on only while a firmware update runs. Outside an update the
            // notification is ignored.
            if (t.size() >= 8 && firmwareRunning.load())
                onUpdateStatus(t);
        }
    } else if (command == SsUpdate || command == SsRecall || command == SsCurrent) {
        if (t.size() < 4)
            return;
        const bool scene = t[2] == Scene;
        const bool snapshot = t[2] == Snapshot;
        // The number is read once for all three commands, and each branch checks its own range.
        // The current scene or snapshot accepts 0, which reaches the library as 0 - 1 = -1, while
        // 20 reaches it as index 19.
        const int n = readDecimal(t[3]);
        if (command == SsUpdate) {
            if (scene && inRange(n, 1, 20))
                onSceneStored(n);
            else if (snapshot && inRange(n, 1, 20))
                onSnapshotStored(n);
        } else if (command == SsRecall) {
            // A scene recall notification ignores its number and fetches the whole current scene
            // again. A snapshot recall is applied locally at index n - 1.
            if (scene)
                onSceneRecalled(t);
            else if (snapshot && inRange(n, 1, 20))
                onSnapshotRecalled(n);
        } else {
            if (scene && inRange(n, 0, 20))
                onCurrentScene(n);
            else if (snapshot && inRange(n, 0, 20))
                onCurrentSnapshot(n);
        }
    }
}

void RDQ4SCPDeviceModel::dispatchOk(const std::vector<std::string>& t)
{
    const std::string& command = t[1];
    if (command == Get) {
        applyValueLine(t, 2);
    } else if (command == Set) {
        // The acknowledgement is passed on before the value is applied, both reading from token 2.
        acknowledgeSet(t, 2);
        applyValueLine(t, 2);
    } else if (command == DevStatus) {
        parseDevStatus(t, 2);
    } else if (command == DevMode) {
        if (t.size() >= 3)
            updateRunModeWord(t[2]);
    } else if (command == Event) {
        if (t.size() < 3)
            return;
        const std::string& name = t[2];
        if (name == Authorize) {
            if (t.size() >= 4 && t[3] == Success)
                onAuthorizeSuccess(t);
        } else if (name == StartToSync) {
            onStartToSync(t);
        } else if (name == TransSyncData) {
            onTransSyncDataAnswer(t);
        } else if (name == EndToSync) {
            onEndToSync(t);
        } else if (name == EndToUpdate) {
            onEndToUpdate(t);
        }
    } else if (command == SsUpdate) {
        // The claim taken by updateScene or updateSnapshot is released before the answer is
        // parsed. A short or malformed answer still frees the next store, where keeping it would
        // refuse every later store.
        storePending = false;
        onStoreAnswer(t);
    } else if (command == SsRecall) {
        // The same goes for recallScene and recallSnapshot: the pending recall ends with any
        // answer.
        recallPending = false;
        onRecallAnswer(t);
    } else if (command == SsCurrent) {
        // Unlike the notification, this answer goes straight to the library even during a bulk
        // sync, because it skips the deferral in onCurrentScene.
        if (t.size() < 4)
            return;
        const int n = readDecimal(t[3]);
        if (!inRange(n, 0, 20))
            return;
        if (t[2] == Scene)
            onCurrentSceneAnswer(n);
        else if (t[2] == Snapshot)
            onCurrentSnapshotAnswer(n);
    }
}

void RDQ4SCPDeviceModel::dispatchOkM(const std::vector<std::string>& t)
{
    const std::string& command = t[1];
    if (command == Set) {
        acknowledgeSet(t, 2);
        applyValueLine(t, 2);
    } else if (command == DevMode) {
        if (t.size() >= 3)
            updateRunModeWord(t[2]);
    } else if (command == Event) {
        // Only an authorization failure with at least five tokens is handled, and any other "OKm
        // event" is dropped.
        if (t.size() >= 5 && t[2] == Authorize && t[3] == Failure)
            onAuthorizeFailure(t);
    } else if (command == SsUpdate) {
        // The pending flag is cleared even when the answer is too short to handle.
        storePending = false;
        if (t.size() >= 3)
            onStoreAnswer(t);
    } else if (command == SsRecall) {
        recallPending = false;
        if (t.size() >= 3)
            onRecallAnswer(t);
    }
}

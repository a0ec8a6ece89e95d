// Scene, snapshot and device commands, and what the processor's answers and
// notifications about scenes and snapshots do to the scene library.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"

#include <cstdint>

using namespace RDQ4Protocol;

namespace {

constexpr unsigned kLastIndex = 19;

bool inRange(int n, int low, int high)
{
    return n >= low && n <= high;
}

std::string numbered(const char* command, const char* kind, unsigned index)
{
    return std::string(command) + " " + kind + " " + std::to_string(index + 1);
}

// Claims a pending state; false when it was already held.
bool claim(std::atomic<bool>& pending)
{
    bool expected = false;
    return pending.compare_exchange_strong(expected, true);
}

// A word that travels as one plain token.
bool isPlainWord(const std::string& word)
{
    if (word.empty())
        return false;
    for (unsigned char c : word) {
        if (c <= 0x20 || c == 0x7F || c == '"')
            return false;
    }
    return true;
}

} // namespace

// ---- commands ---------------------------------------------------------------------------------

bool RDQ4SCPDeviceModel::recallScene(unsigned index)
{
    if (index > kLastIndex || !claim(recallPending))
        return false;
    // Pending before the line leaves, so an early answer cannot be lost.
    send(numbered(SsRecall, Scene, index));
    return true;
}

bool RDQ4SCPDeviceModel::recallSnapshot(unsigned index)
{
    if (index > kLastIndex)
        return false;
    // The library asking back while the model applies the processor's own
    // recall: agree, and tell the processor nothing.
    if (snapshotApplier.load() == std::this_thread::get_id())
        return true;
    // A user's recall while another is unanswered is refused: accepting it
    // without a line would recall the snapshot here but not on the processor.
    if (!claim(recallPending))
        return false;
    send(numbered(SsRecall, Snapshot, index));
    return true;
}

bool RDQ4SCPDeviceModel::updateScene(unsigned index)
{
    if (index > kLastIndex || !claim(storePending))
        return false;
    send(numbered(SsUpdate, Scene, index));
    return true;
}

bool RDQ4SCPDeviceModel::updateSnapshot(unsigned index)
{
    if (index > kLastIndex || !claim(storePending))
        return false;
    send(numbered(SsUpdate, Snapshot, index));
    return true;
}

void RDQ4SCPDeviceModel::setSceneLock(unsigned index, bool locked)
{
    if (index > kLastIndex || sceneLockFromDevice.load())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    sceneLockQueue[int(index)] = locked;
}

void RDQ4SCPDeviceModel::setSnapshotLock(unsigned index, bool locked)
{
    if (index > kLastIndex || snapshotLockFromDevice.load())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    snapshotLockQueue[int(index)] = locked;
}

void RDQ4SCPDeviceModel::identify()
{
    const std::string line = std::string(Set) + " " + IdentifyPath + " 0 0";
    send(line + " 1");
    send(line + " 0");
}

void RDQ4SCPDeviceModel::sendDevMode(std::string word)
{
    if (!isPlainWord(word))
        return;
    send(std::string(DevMode) + " " + word);
}

void RDQ4SCPDeviceModel::batchSetMatrix(int matrix, int op, int firstRow, int firstCol, int lastRow, int lastCol)
{
    static const char* const kMatrices[] = {Monitor, Speaker};
    static const char* const kOperations[] = {QuickAssign, On, Off};
    if (!inRange(matrix, 0, 1) || !inRange(op, 0, 2))
        return;
    // Numbers count from 1 on the wire; widened so INT_MAX cannot overflow.
    auto wire = [](int n) { return std::to_string(int64_t(n) + 1); };
    send(std::string(Event) + " " + BatchSetMatrix + " \"" + kMatrices[matrix] + "\" \"" + kOperations[op] + "\" " +
         wire(firstRow) + " " + wire(firstCol) + " " + wire(lastRow) + " " + wire(lastCol));
}

bool RDQ4SCPDeviceModel::setPasscode(const std::string& code)
{
    if (!code.empty()) {
        if (code.size() != 4)
            return false;
        for (char c : code) {
            if (c < '0' || c > '9')
                return false;
        }
    }
    const std::string value = code.empty() ? std::string(EmptyPasscode) : code;
    send(std::string(Set) + " " + PasscodePath + " 0 0 \"" + value + "\"");
    return true;
}

bool RDQ4SCPDeviceModel::checkPasscode(std::string text)
{
    std::lock_guard<std::mutex> lock(mutex);
    return text == passcode;
}

bool RDQ4SCPDeviceModel::isSupportedDevice(const std::string& maker, const std::string& modelName)
{
    return maker == MakerName && modelName == DeviceWord;
}

// ---- answers and notifications ----------------------------------------------------------------

void RDQ4SCPDeviceModel::onStoreAnswer(const std::vector<std::string>& t)
{
    if (t.size() < 3)
        return;
    const bool scene = t[2] == Scene;
    const bool snapshot = t[2] == Snapshot;
    if (t[0] == OkM) {
        // Stored otherwise than asked: ask which one is current now.
        if (scene || snapshot)
            send(std::string(SsCurrent) + " " + t[2]);
        return;
    }
    if (t.size() < 4)
        return;
    const int n = readDecimal(t[3]);
    if (!inRange(n, 1, 20))
        return;
    if (scene)
        onSceneStored(n);
    else if (snapshot)
        onSnapshotStored(n);
}

void RDQ4SCPDeviceModel::onSceneStored(int number)
{
    // Fetch the stored scene, or with a library without scene data only its
    // rate, name and lock.
    if (withScenes.load())
        startSynchronize(1, 5, number - 1);
    else
        requestSceneInfo(number - 1);
}

void RDQ4SCPDeviceModel::onSnapshotStored(int number)
{
    startSynchronize(1, 7, number - 1);
}

void RDQ4SCPDeviceModel::onRecallAnswer(const std::vector<std::string>& t)
{
    if (t.size() < 3)
        return;
    const bool scene = t[2] == Scene;
    const bool snapshot = t[2] == Snapshot;
    if (t[0] == OkM) {
        if (scene || snapshot)
            send(std::string(SsCurrent) + " " + t[2]);
        if (scene)
            startSynchronize(1, 4, -1);
        else if (snapshot)
            startSynchronize(1, 6, -1);
        return;
    }
    if (scene) {
        startSynchronize(1, 4, -1);
    } else if (snapshot && t.size() >= 4) {
        const int n = readDecimal(t[3]);
        if (inRange(n, 1, 20))
            applySnapshotLocally(n - 1);
    }
}

void RDQ4SCPDeviceModel::onSceneRecalled(const std::vector<std::string>&)
{
    startSynchronize(1, 4, -1);
}

void RDQ4SCPDeviceModel::onSnapshotRecalled(int number)
{
    applySnapshotLocally(number - 1);
}

void RDQ4SCPDeviceModel::onCurrentScene(int number)
{
    if (syncBulk.load()) {
        // Asked again once the bulk data is in.
        std::lock_guard<std::mutex> lock(mutex);
        deferCurrentScene = true;
        return;
    }
    onCurrentSceneAnswer(number);
}

void RDQ4SCPDeviceModel::onCurrentSnapshot(int number)
{
    if (syncBulk.load()) {
        std::lock_guard<std::mutex> lock(mutex);
        deferCurrentSnapshot = true;
        return;
    }
    onCurrentSnapshotAnswer(number);
}

void RDQ4SCPDeviceModel::onCurrentSceneAnswer(int number)
{
    if (IDeviceModelSceneLibrary* library = sceneManager.load())
        library->setRecentScene(number - 1);
}

void RDQ4SCPDeviceModel::onCurrentSnapshotAnswer(int number)
{
    if (IDeviceModelSceneLibrary* library = sceneManager.load())
        library->setRecentSnapshot(number - 1);
}

void RDQ4SCPDeviceModel::applySnapshotLocally(int index)
{
    IDeviceModelSceneLibrary* library = sceneManager.load();
    if (!library)
        return;
    // The list holds the engine lock while it lives.
    std::unique_ptr<IDeviceModelSnapshotList> list = library->snapshotManager();
    if (!list)
        return;
    snapshotApplier = std::this_thread::get_id();
    list->recallSnapshot(index);
    snapshotApplier = std::thread::id();
    // Values the processor sends from now on may still belong to the recall;
    // the current snapshot is fetched once they have settled.
    recallBusy = true;
    changedWhileBusy = false;
}

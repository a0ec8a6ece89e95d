/*
 * Keeps the client-side cache of a processor's parameter memory and moves values between the
 * parameter API and the control protocol. A locally set value goes into a value map and into an
 * outgoing queue, or during a paste batch into a paste map. Awaiting maps hold the send time of
 * each line still unanswered; answers and expiry clear them. applyValueLine takes a tokenized line
 * and the index of its path, writes the cache under the mutex, and reports changed cells to the
 * observer after releasing it, skipping cells with a local change still queued or awaiting. Scene
 * and snapshot lines go to the scene library, wrapped in the FromDevice flags that make the name
 * setters drop the echoes.
 */
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "RDQ4/NestedMaps.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"

using namespace RDQ4Protocol;

namespace {

using namespace rdq4maps;

// True when (x, y) is a cell of the item: the processor cannot make the caches
// grow beyond the parameter image.
bool isCell(int item, int x, int y)
{
    // An unknown item and negative indexes are not cells; applyValueLine sets x and y to -1 when
    // their tokens do not parse, so this check refuses those lines.
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(item));
    if (!desc || x < 0 || y < 0)
        return false;
    return static_cast<uint32_t>(x) < smd_instanceCount(*desc) && static_cast<uint32_t>(y) < smd_elementCount(*desc);
}

// Drops every awaiting entry sent at least `limit` ms before `tick`.
bool expired(uint32_t sentAt, uint32_t tick, uint32_t limit)
{
    // Unsigned subtraction keeps the age right across a wrap of the tick: sentAt 0xFFFFFF00 and
    // tick 0x100 give an age of 0x200.
    return uint32_t(tick - sentAt) >= limit;
}

template <typename Map>
void expire1(Map& m, uint32_t tick, uint32_t limit)
{
    for (auto i = m.begin(); i != m.end();) {
        if (expired(i->second, tick, limit))
            i = m.erase(i);
        else
            ++i;
    }
}

template <typename Map>
void expire2(Map& m, uint32_t tick, uint32_t limit)
{
    for (auto i = m.begin(); i != m.end();) {
        expire1(i->second, tick, limit);
        // An inner map left empty by expiry is erased as well, so no empty entries remain at the
        // outer level.
        i = i->second.empty() ? m.erase(i) : std::next(i);
    }
}

template <typename Map>
void expire3(Map& m, uint32_t tick, uint32_t limit)
{
    for (auto i = m.begin(); i != m.end();) {
        expire2(i->second, tick, limit);
        i = i->second.empty() ? m.erase(i) : std::next(i);
    }
}

bool inSceneRange(int n)
{
    // Twenty positions, 0 to 19, the same as the loop in requestAllSceneInfo.
    return n >= 0 && n <= 19;
}

} // namespace

// ---- object and lifecycle -------------------------------------------------------------------

RDQ4SCPDeviceModel::RDQ4SCPDeviceModel(ISCPDeviceLink* device)
    : SCPDeviceModel(device), observerSet_(std::make_shared<RDQ4DeviceObserverSet>())
{
    os_stopTimer(&syncTimer);
    os_stopTimer(&firmwareTimer);
}

RDQ4SCPDeviceModel::~RDQ4SCPDeviceModel()
{
    // No transfer task may report into a model that is going away.
    deleteSyncServer();
    // The link is already closing: report the loss of a running transfer once.
    if (syncRunning.exchange(false)) {
        syncBulk = false;
        syncError = 4;
        authorizePending = false;
        observers()->synchronize.call(&IRDQ4SynchronizeObserver::synchronizeError);
    }
    if (firmwareRunning.exchange(false)) {
        firmwareError = 4;
        observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateError);
    }
    os_stopTimer(&syncTimer);
    os_stopTimer(&firmwareTimer);
}

std::shared_ptr<RDQ4DeviceObserverSet> RDQ4SCPDeviceModel::observers() const
{
    // The caller gets its own reference, so a set that useObservers replaces meanwhile stays alive
    // as long as the caller holds it.
    return std::atomic_load(&observerSet_);
}

void RDQ4SCPDeviceModel::useObservers(std::shared_ptr<RDQ4DeviceObserverSet> set)
{
    // A null set is ignored and never replaces the current one.
    if (set)
        std::atomic_store(&observerSet_, std::move(set));
}

uint32_t RDQ4SCPDeviceModel::now() const
{
    uint32_t tick = 0;
    // The status of the call is ignored; tick is preset to 0.
    os_getTickMs(&tick);
    return tick;
}

void RDQ4SCPDeviceModel::beginPasteParam()
{
    std::lock_guard<std::mutex> lock(mutex);
    // While this flag is set, setValue sends cells of paste keys to the paste maps instead of the
    // queue.
    pasteBatch = true;
}

void RDQ4SCPDeviceModel::endPasteParam()
{
    std::lock_guard<std::mutex> lock(mutex);
    pasteBatch = false;
}

void RDQ4SCPDeviceModel::beginBatchSend()
{
    std::lock_guard<std::mutex> lock(mutex);
    // While this flag is set, idle flushes nothing.
    holdQueue = true;
}

void RDQ4SCPDeviceModel::endBatchSend()
{
    std::lock_guard<std::mutex> lock(mutex);
    holdQueue = false;
}

void RDQ4SCPDeviceModel::suspendDeviceLink()
{
    std::lock_guard<std::mutex> lock(mutex);
    // While this flag is set, applyValueLine drops value lines, after it has checked for a busy
    // recall.
    ignoreIncoming = true;
}

void RDQ4SCPDeviceModel::resumeDeviceLink()
{
    // The whole memory goes to the processor; its acceptance of the start
    // clears ignoreIncoming.
    if (!syncRunning.load() && projectSerializer.load()) {
        startSynchronize(0, 1, -1);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    ignoreIncoming = false;
}

void RDQ4SCPDeviceModel::idle()
{
    bool sendNothing;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing is sent while a batch holds the queue or while a transfer runs with direction 0.
        sendNothing = holdQueue || (syncRunning.load() && syncDirection.load() == 0);
        // A line the processor never answered does not hold its element forever.
        expireAwaiting(now());
        if (!sendNothing)
            flushQueues();
    }
    // A timed-out transfer fails, and the firmware poll is skipped for this round.
    if (syncTimerExpired()) {
        if (syncRunning.load())
            failSynchronize(3);
        return;
    }
    pollFirmware();
}

void RDQ4SCPDeviceModel::expireAwaiting(uint32_t tick)
{
    // Each map is expired to its own depth: three levels for item, x and y; two for item and x;
    // one for a single key.
    const uint32_t limit = kAnswerTimeoutMs;
    expire3(plainAwaiting, tick, limit);
    expire3(functionAwaiting, tick, limit);
    expire2(effectAwaiting, tick, limit);
    expire1(libraryAwaiting, tick, limit);
    expire2(colourAwaiting, tick, limit);
    expire3(textAwaiting, tick, limit);
    expire1(sceneNameAwaiting, tick, limit);
    expire1(sceneLockAwaiting, tick, limit);
    expire1(snapshotNameAwaiting, tick, limit);
    expire1(snapshotLockAwaiting, tick, limit);
}

// ---- hooks of the outgoing queue, synchronisation and commands ------------------------------

// The queue: RDQ4SCPDeviceModelQueue.cpp; synchronisation: RDQ4SCPDeviceModelSync.cpp;
// the command and firmware hooks: RDQ4SCPDeviceModelCommands.cpp and
// RDQ4SCPDeviceModelFirmware.cpp.

// ---- values from the parameter API ------------------------------------------------------------

bool RDQ4SCPDeviceModel::setValue(int item, int x, int y, int value)
{
    // Negative indexes are refused before any map can create an entry for them.
    if (x < 0 || y < 0)
        return false;
    // Device-only items can never be written through the parameter API.
    if (DeviceOnlyTable.contains(item))
        return false;
    if (ItemPathTable.contains(item)) {
        std::lock_guard<std::mutex> lock(mutex);
        // In a paste batch a paste-key cell goes to plainPaste, and any queued or awaiting entry
        // for it is dropped; applyValueLine then keeps the pasted value when a late answer to an
        // older set line arrives.
        if (pasteBatch && (channelPasteKey(item, y) || speakerOutPasteKey(item, y))) {
            plainPaste[item][x][y] = value;
            erase3(plainQueue, item, x, y);
            erase3(plainAwaiting, item, x, y);
        } else {
            plainQueue[item][x][y] = value;
        }
        // The cache takes the value at once, so getValue returns it before any answer comes.
        plainValues[item][x][y] = value;
        return true;
    }
    if (FunctionItemTable.contains(item)) {
        std::lock_guard<std::mutex> lock(mutex);
        functionQueue[item][x][y] = value;
        functionValues[item][x][y] = value;
        return true;
    }
    if (EffectOrderTable.contains(item)) {
        std::lock_guard<std::mutex> lock(mutex);
        // The five letters of an order share one line, so the paste key is checked at element 0
        // and the awaiting entry is dropped for the whole channel.
        if (pasteBatch && y < 5 && (channelPasteKey(item, 0) || speakerOutPasteKey(item, 0))) {
            effectPaste[item][x][y] = value;
            erase3(effectQueue, item, x, y);
            erase2(effectAwaiting, item, x);
        } else {
            effectQueue[item][x][y] = value;
        }
        effectValues[item][x][y] = value;
        return true;
    }
    if (LibraryIndexTable.contains(item)) {
        std::lock_guard<std::mutex> lock(mutex);
        // Library values have no element; they are keyed by item and instance only, and y is
        // ignored.
        libraryQueue[item][x] = value;
        libraryValues[item][x] = value;
        return true;
    }
    if (ColourTable.contains(item)) {
        std::lock_guard<std::mutex> lock(mutex);
        colourQueue[item][x][y] = value;
        colourValues[item][x][y] = value;
        return true;
    }
    // False for an item found in none of the tables.
    return false;
}

bool RDQ4SCPDeviceModel::setString(int item, int x, int y, const std::string& text)
{
    if (!StringItemTable.contains(item) || x < 0 || y < 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    textQueue[item][x][y] = text;
    textValues[item][x][y] = text;
    return true;
}

int RDQ4SCPDeviceModel::getValue(int item, int x, int y, bool* ok)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The three-level caches are searched in this order, and the first that holds the cell
    // answers.
    const Map3<int>* maps3[] = {&plainValues, &functionValues, &effectValues};
    for (const Map3<int>* m : maps3) {
        if (has3(*m, item, x, y)) {
            if (ok)
                *ok = true;
            return m->at(item).at(x).at(y);
        }
    }
    // Library values answer only at element 0.
    if (y == 0 && has2(libraryValues, item, x)) {
        if (ok)
            *ok = true;
        return libraryValues.at(item).at(x);
    }
    if (has3(colourValues, item, x, y)) {
        if (ok)
            *ok = true;
        return colourValues.at(item).at(x).at(y);
    }
    if (ok)
        *ok = false;
    // A miss returns 0 with *ok false.
    return 0;
}

std::string RDQ4SCPDeviceModel::getString(int item, int x, int y, bool* ok)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (has3(textValues, item, x, y)) {
        if (ok)
            *ok = true;
        return textValues.at(item).at(x).at(y);
    }
    if (ok)
        *ok = false;
    return std::string();
}

// ---- incoming values ------------------------------------------------------------------------

void RDQ4SCPDeviceModel::report(const std::vector<Report>& reports)
{
    // The observer is loaded once, and reports are dropped when there is none; the callers do not
    // hold the mutex here, so the observer may call getValue, which takes it.
    ISCPDeviceModelObserver* o = observer.load();
    if (!o)
        return;
    for (const Report& r : reports)
        o->updateDeviceValue(this, r.item, r.x, r.y);
}

void RDQ4SCPDeviceModel::applyValueLine(const std::vector<std::string>& tokens, unsigned i)
{
    const std::size_t count = tokens.size();
    if (i >= count)
        return;
    const std::string& path = tokens[i];
    // A value line needs path, x, y and value tokens, so index i + 3 must exist.
    const bool hasValue = std::size_t(i) + 3 < count;

    // Any line with a value other than the run status marks a change during a busy recall, even
    // one that the ignoreIncoming check below then drops.
    if (hasValue && path != RunStatusPath && recallBusy)
        changedWhileBusy = true;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (ignoreIncoming)
            return;
    }
    if (!hasValue)
        return;

    // Instance and element must be whole numbers; anything else is garbage and
    // never addresses a cell (values themselves read as atoi reads them).
    int x = -1;
    int y = -1;
    const bool addressed = readIndex(tokens[i + 1], &x) && readIndex(tokens[i + 2], &y);
    if (!addressed)
        x = y = -1;
    const std::string& value = tokens[i + 3];
    const bool bulk = syncBulk.load();
    // An answer to one of our own "set" lines (not a processor-side change).
    const bool setAnswer = i == 2 && tokens[0] != Notify && tokens[1] == Set;
    std::vector<Report> reports;

    // Plain values, with the partner item of the for-GUI mirrors.
    const int plainItem = ItemPathTable.itemOf(path);
    if (plainItem >= 0) {
        const int partner = relatedItem(plainItem);
        // The item and its partner must both have the cell, because the value is written to both.
        if (isCell(plainItem, x, y) && isCell(partner, x, y)) {
            const int v = readDecimal(value);
            bool reportIt = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // During a bulk transfer, an item outside the device value list is only marked for
                // resync, and the value is dropped.
                if (bulk && !inDeviceValueList(plainItem)) {
                    plainResync[plainItem][x][y] = true;
                } else if (setAnswer && pastedElement(plainItem, x, y)) {
                    // A late answer to a line older than the paste: the pasted value stands.
                } else {
                    plainValues[plainItem][x][y] = v;
                    if (partner != plainItem)
                        plainValues[partner][x][y] = v;
                    // The cache takes the device value, but no report goes out while a local
                    // change to the cell is queued or awaiting.
                    reportIt = !has3(plainQueue, plainItem, x, y) && !has3(plainAwaiting, plainItem, x, y);
                }
            }
            if (reportIt) {
                // The partner is reported before the item itself.
                if (partner != plainItem)
                    reports.push_back({partner, x, y});
                reports.push_back({plainItem, x, y});
            }
        }
    }

    // Function words, in hexadecimal.
    const int functionItem = FunctionItemTable.itemOf(path);
    if (functionItem >= 0 && isCell(functionItem, x, y)) {
        const int v = static_cast<int>(readHex(value));
        bool reportIt = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk && !inDeviceValueList(functionItem)) {
                functionResync[functionItem][x][y] = true;
            } else {
                functionValues[functionItem][x][y] = v;
                reportIt = !has3(functionQueue, functionItem, x, y) && !has3(functionAwaiting, functionItem, x, y);
            }
        }
        if (reportIt)
            reports.push_back({functionItem, x, y});
    }

    // Effect order: the five letters of one channel.
    const int effectItem = EffectOrderTable.itemOf(path);
    // The line must carry exactly five letters at element 0, and instance x must have element 4,
    // so all five cells exist.
    if (effectItem >= 0 && y == 0 && value.size() == 5 && isCell(effectItem, x, 4)) {
        bool reportIt = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk && !inDeviceValueList(effectItem)) {
                effectResync[effectItem][x] = true;
            } else if (setAnswer && pastedElement(effectItem, x, 0)) {
                // A late answer to a line older than the paste: the pasted order stands.
            } else {
                for (int k = 0; k < 5; ++k)
                    effectValues[effectItem][x][k] = effectValue(value[std::size_t(k)]);
                reportIt = !has2(effectQueue, effectItem, x) && !has2(effectAwaiting, effectItem, x);
            }
        }
        if (reportIt) {
            for (int k = 0; k < 5; ++k)
                reports.push_back({effectItem, x, k});
        }
    }

    // Library indexes: all twenty instances on one line.
    const int libraryItem = LibraryIndexTable.itemOf(path);
    // All twenty values come from tokens i + 3 to i + 22, so i + 22 must exist; x and y must be 0,
    // and instance 19 must exist.
    if (libraryItem >= 0 && std::size_t(i) + 22 < count && x == 0 && y == 0 && isCell(libraryItem, 19, 0)) {
        bool reportIt = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk && !inDeviceValueList(libraryItem)) {
                libraryResync[libraryItem] = true;
            } else {
                for (int k = 0; k < 20; ++k)
                    libraryValues[libraryItem][k] = readDecimal(tokens[i + 3 + unsigned(k)]);
                // Queue and awaiting state are keyed by item here, so any pending instance of the
                // item holds back all twenty reports.
                reportIt = !libraryQueue.count(libraryItem) && !libraryAwaiting.count(libraryItem);
            }
        }
        if (reportIt) {
            for (int k = 0; k < 20; ++k)
                reports.push_back({libraryItem, k, 0});
        }
    }

    // Colour: the three elements of one key.
    const int colourItem = ColourTable.itemOf(path);
    // The three values come from tokens i + 3 to i + 5, and element 2 must exist at instance x.
    if (colourItem >= 0 && std::size_t(i) + 5 < count && y == 0 && isCell(colourItem, x, 2)) {
        bool reportIt = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk && !inDeviceValueList(colourItem)) {
                colourResync[colourItem][x] = true;
            } else {
                for (int k = 0; k < 3; ++k)
                    colourValues[colourItem][x][k] = readDecimal(tokens[i + 3 + unsigned(k)]);
                reportIt = !has2(colourQueue, colourItem, x) && !has2(colourAwaiting, colourItem, x);
            }
        }
        if (reportIt) {
            for (int k = 0; k < 3; ++k)
                reports.push_back({colourItem, x, k});
        }
    }

    // Texts, already unquoted by the tokenizer.
    const int textItem = StringItemTable.itemOf(path);
    if (textItem >= 0 && isCell(textItem, x, y)) {
        bool reportIt = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk && !inDeviceValueList(textItem)) {
                textResync[textItem][x][y] = true;
            } else {
                textValues[textItem][x][y] = value;
                reportIt = !has3(textQueue, textItem, x, y) && !has3(textAwaiting, textItem, x, y);
            }
        }
        if (reportIt)
            reports.push_back({textItem, x, y});
    }

    // All reports go out at once, after every lock has been released, in the order plain,
    // function, effect, library, colour, text.
    report(reports);

    // Device values.
    if (path == RunStatusPath) {
        applyRunStatus(tokens, i);
    } else if (path == PasscodePath) {
        if (addressed && x == 0 && y == 0) {
            std::lock_guard<std::mutex> lock(mutex);
            // The empty-passcode marker is stored as an empty string.
            passcode = value == EmptyPasscode ? std::string() : value;
        }
    } else if (path == CompatibleCodePath) {
        const int code = readDecimal(value);
        // The flag passed is true when the received code is greater than kCompatibleCode.
        if (code != kCompatibleCode)
            observers()->synchronize.call(&IRDQ4SynchronizeObserver::compatibleCodeMismatch, code > kCompatibleCode);
    } else if (path == DanteLockStatusPath) {
        danteLocked = readDecimal(value) != 0;
        observers()->danteStatus.call(&IRDQ4DanteStatusObserver::updateDanteLockStatus);
    }

    // Scene and snapshot information.
    if (sceneManager.load() && addressed && inSceneRange(x) && y == 0)
        applySceneInfo(path, x, value);
}

void RDQ4SCPDeviceModel::applySceneInfo(const std::string& path, int s, const std::string& value)
{
    IDeviceModelSceneLibrary* library = sceneManager.load();
    const bool bulk = syncBulk.load();
    if (path == SceneFsPath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk) {
                sceneFsResync[s] = true;
                return;
            }
        }
        const int code = readDecimal(value);
        // A negative code deletes the scene at that position.
        if (code < 0) {
            library->deleteScene(s);
            return;
        }
        // A scene already stored there keeps its data; only its rate is news.
        std::string name;
        int storedCode = 0;
        bool locked = false;
        if (library->getSceneInfo(s, &name, &storedCode, &locked)) {
            if (storedCode != code)
                library->setSceneFs(s, code);
        } else {
            library->createScene(s, code);
        }
    } else if (path == SceneNamePath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk) {
                sceneNameResync[s] = true;
                return;
            }
            // A local name change that is queued or awaiting wins over the name the processor
            // reports.
            if (sceneNameQueue.count(s) || sceneNameAwaiting.count(s))
                return;
        }
        std::string name;
        int code = 0;
        bool locked = false;
        // Renames when the scene is unknown or named differently; the flag around the call makes
        // setSceneName drop the change if the library passes it back, so it is not queued to the
        // processor again.
        if (!library->getSceneInfo(s, &name, &code, &locked) || name != value) {
            sceneNameFromDevice = true;
            library->renameScene(s, value);
            sceneNameFromDevice = false;
        }
    } else if (path == SceneLockPath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk) {
                sceneLockResync[s] = true;
                return;
            }
            if (sceneLockQueue.count(s) || sceneLockAwaiting.count(s))
                return;
        }
        // Any nonzero value means locked.
        const bool lockIt = readDecimal(value) != 0;
        if (library->isSceneLocked(s) != lockIt) {
            sceneLockFromDevice = true;
            library->setSceneLock(s, lockIt);
            sceneLockFromDevice = false;
        }
    } else if (path == SnapshotNamePath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk) {
                snapshotNameResync[s] = true;
                return;
            }
            if (snapshotNameQueue.count(s) || snapshotNameAwaiting.count(s))
                return;
        }
        // Any position of the list may be named, not only those below the count.
        std::unique_ptr<IDeviceModelSnapshotList> list = library->snapshotManager();
        // Without a snapshot list the line is ignored.
        if (!list)
            return;
        std::string name;
        bool locked = false;
        if (!list->getSnapshotInfo(s, &name, &locked) || name != value) {
            snapshotNameFromDevice = true;
            list->renameSnapshot(s, value);
            snapshotNameFromDevice = false;
        }
    } else if (path == SnapshotLockPath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (bulk) {
                snapshotLockResync[s] = true;
                return;
            }
            if (snapshotLockQueue.count(s) || snapshotLockAwaiting.count(s))
                return;
        }
        std::unique_ptr<IDeviceModelSnapshotList> list = library->snapshotManager();
        if (!list)
            return;
        const bool lockIt = readDecimal(value) != 0;
        if (list->isSnapshotLocked(s) != lockIt) {
            snapshotLockFromDevice = true;
            list->setSnapshotLock(s, lockIt);
            snapshotLockFromDevice = false;
        }
    }
}

void RDQ4SCPDeviceModel::clearAwaiting(const std::vector<std::string>& tokens, unsigned i)
{
    // The same four tokens as a value line are needed.
    if (std::size_t(i) + 3 >= tokens.size())
        return;
    const std::string& path = tokens[i];
    int x = 0;
    int y = 0;
    // Indexes that do not parse clear nothing.
    if (!readIndex(tokens[i + 1], &x) || !readIndex(tokens[i + 2], &y))
        return;
    std::lock_guard<std::mutex> lock(mutex);
    // The path is checked against every table, and each match clears its awaiting entry at the
    // same key depth that applyValueLine checks.
    int item = ItemPathTable.itemOf(path);
    if (item >= 0)
        erase3(plainAwaiting, item, x, y);
    item = FunctionItemTable.itemOf(path);
    if (item >= 0)
        erase3(functionAwaiting, item, x, y);
    item = EffectOrderTable.itemOf(path);
    if (item >= 0 && y == 0)
        erase2(effectAwaiting, item, x);
    item = LibraryIndexTable.itemOf(path);
    if (item >= 0 && x == 0 && y == 0)
        libraryAwaiting.erase(item);
    item = ColourTable.itemOf(path);
    if (item >= 0 && y == 0)
        erase2(colourAwaiting, item, x);
    item = StringItemTable.itemOf(path);
    if (item >= 0)
        erase3(textAwaiting, item, x, y);
    if (inSceneRange(x) && y == 0) {
        if (path == SceneNamePath)
            sceneNameAwaiting.erase(x);
        else if (path == SceneLockPath)
            sceneLockAwaiting.erase(x);
        else if (path == SnapshotNamePath)
            snapshotNameAwaiting.erase(x);
        else if (path == SnapshotLockPath)
            snapshotLockAwaiting.erase(x);
    }
}

void RDQ4SCPDeviceModel::acknowledgeSet(const std::vector<std::string>& tokens, unsigned i)
{
    // An acknowledgement ends only the wait; the cache is not touched here.
    clearAwaiting(tokens, i);
}

void RDQ4SCPDeviceModel::rejectSet(const std::vector<std::string>& tokens, unsigned i)
{
    // A rejection ends the wait the same way and leaves the cached value as it is.
    clearAwaiting(tokens, i);
}

std::string RDQ4SCPDeviceModel::escapeString(const char* text)
{
    return RDQ4Protocol::escapeString(text);
}

void RDQ4SCPDeviceModel::clearCache()
{
    // Clears the caches, queues, paste and awaiting state, and the pending flags; the link, batch
    // and transfer flags are left unchanged.
    std::lock_guard<std::mutex> lock(mutex);
    deferCurrentScene = false;
    deferCurrentSnapshot = false;
    storePending = false;
    recallPending = false;
    pasteSentAt.clear();
    plainValues.clear();
    plainQueue.clear();
    plainPaste.clear();
    plainAwaiting.clear();
    plainResync.clear();
    functionValues.clear();
    functionQueue.clear();
    functionAwaiting.clear();
    functionResync.clear();
    effectValues.clear();
    effectQueue.clear();
    effectPaste.clear();
    effectAwaiting.clear();
    effectResync.clear();
    libraryValues.clear();
    libraryQueue.clear();
    libraryAwaiting.clear();
    libraryResync.clear();
    colourValues.clear();
    colourQueue.clear();
    colourAwaiting.clear();
    colourResync.clear();
    textValues.clear();
    textQueue.clear();
    textAwaiting.clear();
    textResync.clear();
    sceneFsResync.clear();
    sceneNameQueue.clear();
    sceneNameAwaiting.clear();
    sceneNameResync.clear();
    sceneLockQueue.clear();
    sceneLockAwaiting.clear();
    sceneLockResync.clear();
    snapshotNameQueue.clear();
    snapshotNameAwaiting.clear();
    snapshotNameResync.clear();
    snapshotLockQueue.clear();
    snapshotLockAwaiting.clear();
    snapshotLockResync.clear();
}

void RDQ4SCPDeviceModel::requestSceneInfo(int scene)
{
    // Three get lines per scene, all at element 0.
    const std::string n = std::to_string(scene);
    send(std::string(Get) + " " + SceneFsPath + " " + n + " 0");
    send(std::string(Get) + " " + SceneNamePath + " " + n + " 0");
    send(std::string(Get) + " " + SceneLockPath + " " + n + " 0");
}

void RDQ4SCPDeviceModel::requestAllSceneInfo()
{
    for (int n = 0; n < 20; ++n)
        requestSceneInfo(n);
}

namespace {

void requestList(SCPDeviceModel& model, const ValueListRow* rows, std::size_t count)
{
    // One get line per cell, instance by instance; a row with a zero count sends nothing.
    for (std::size_t r = 0; r < count; ++r) {
        for (int x = 0; x < rows[r].xCount; ++x) {
            for (int y = 0; y < rows[r].yCount; ++y)
                model.send(std::string(Get) + " " + rows[r].path + " " + std::to_string(x) + " " + std::to_string(y));
        }
    }
}

} // namespace

void RDQ4SCPDeviceModel::requestLiveValues()
{
    requestList(*this, LiveValueList, LiveValueListCount);
}

void RDQ4SCPDeviceModel::requestDeviceValues()
{
    requestList(*this, DeviceValueList, DeviceValueListCount);
    // The run status and the passcode are asked for after the list.
    send(std::string(Get) + " " + RunStatusPath + " 0 0");
    send(std::string(Get) + " " + PasscodePath + " 0 0");
}

void RDQ4SCPDeviceModel::setSceneName(unsigned scene, std::string name)
{
    // Drops the echo of a rename driven by the processor, and scene numbers above 19; the queue
    // keeps only the latest name per scene.
    if (sceneNameFromDevice.load() || scene > 19)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    sceneNameQueue[int(scene)] = std::move(name);
}

void RDQ4SCPDeviceModel::setSnapshotName(unsigned snapshot, std::string name)
{
    // The same rules as setSceneName, applied to snapshot positions.
    if (snapshotNameFromDevice.load() || snapshot > 19)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    snapshotNameQueue[int(snapshot)] = std::move(name);
}

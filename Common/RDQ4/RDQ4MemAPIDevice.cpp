// The parameter API's side of an attached processor: attach and detach, the
// observers it hands on, the brackets, meters and state it passes through, the
// processor's values coming in, and the matrix batch.
//
// Every operation that reaches the model does so under the engine lock, and
// attach and detach take it too: a model detached on one thread (the link's,
// just before the link deletes it) is therefore never still in use by a call
// that began on another. The lock order stays engine lock, then the model's
// mutex, then the link's send lock; the model never calls in here while it
// holds its mutex. No status, meter, synchronisation or firmware observer is
// called under the engine lock here: an observer reads the state through the
// getters, from whatever thread it was called on. The two starts that tell an
// observer on the caller's thread (firmware, and the synchronisation of a
// resume) hold the start lock instead, which detach passes through before the
// link may delete the model. The one exception is a scene or snapshot sent on
// its own: the scene library asks for it with the engine lock held, and its
// synchronizeEnter is told there.
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include "RDQ4/ISceneDeviceCommands.h"
#include "RDQ4/RDQ4SCPDeviceModel.h"
#include "RDQ4/SceneManager.h"
#include "SCPDevice/SCPDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kLinkLost = 4;

bool isEngineItem(int address) {
    return static_cast<unsigned>(address) < SMD_ITEM_COUNT;
}

bool isCellIndex(int v) {
    return v >= 0 && v < static_cast<int>(SMD_ALL_INSTANCES);
}

}  // namespace

// ---- the scene library's commands ----------------------------------------------------

// The library calls some of these after it released the engine lock, so each
// call takes it and asks for the model attached right then: a detach on
// another thread can never leave the library holding a deleted model.
class RDQ4MemAPI::SceneCommands : public ISceneDeviceCommands {
public:
    explicit SceneCommands(RDQ4MemAPI& api) : api_(api) {}

    bool updateScene(int position) override {
        return call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.updateScene(i); });
    }
    bool recallScene(int position) override {
        return call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.recallScene(i); });
    }
    void sendScene(int position) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.sendScene(i), true; });
    }
    void setSceneName(int position, const std::string& name) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.setSceneName(i, name), true; });
    }
    void setSceneLock(int position, bool locked) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.setSceneLock(i, locked), true; });
    }
    bool updateSnapshot(int position) override {
        return call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.updateSnapshot(i); });
    }
    bool recallSnapshot(int position) override {
        return call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.recallSnapshot(i); });
    }
    void sendSnapshot(int position) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.sendSnapshot(i), true; });
    }
    void setSnapshotName(int position, const std::string& name) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.setSnapshotName(i, name), true; });
    }
    void setSnapshotLock(int position, bool locked) override {
        call(position, false, [&](RDQ4SCPDeviceModel& m, unsigned i) { return m.setSnapshotLock(i, locked), true; });
    }

private:
    template <typename Op>
    bool call(int position, bool offline, Op op) {
        SmdScopedLock lock(*api_.engine_);
        RDQ4SCPDeviceModel* model = api_.model_.load();
        if (model == nullptr || position < 0)
            return offline;
        return op(*model, static_cast<unsigned>(position));
    }
    RDQ4MemAPI& api_;
};

// ---- attach and detach -------------------------------------------------------------

void RDQ4MemAPI::setDeviceModel(IMemAPIDeviceModel* model) {
    SmdScopedLock lock(*engine_);
    deviceModel_.store(model);
}

void RDQ4MemAPI::attachDeviceModel(RDQ4SCPDeviceModel* model) {
    const bool attached = attachLocked(model);
    // A start still running on a model attached before has ended.
    { std::lock_guard<std::recursive_mutex> barrier(startLock_); }
    if (attached)
        tellStatusObservers(false);
}

bool RDQ4MemAPI::attachLocked(RDQ4SCPDeviceModel* model) {
    SmdScopedLock lock(*engine_);
    model_.store(model);
    deviceModel_.store(model);
    if (model == nullptr)
        return false;
    if (SceneManager* scenes = getSceneManager()) {
        model->sceneManager.store(scenes->deviceLibrary());
        // Online, storing and recalling become commands to the processor.
        if (!sceneCommands_)
            sceneCommands_ = std::make_shared<SceneCommands>(*this);
        scenes->setDeviceCommands(sceneCommands_.get());
    }
    model->observer.store(this);
    model->useObservers(deviceObservers_);
    return true;
}

void RDQ4MemAPI::detachDeviceModel() {
    if (!detachLocked())
        return;
    // A start still running on the model has ended: its link may delete it.
    { std::lock_guard<std::recursive_mutex> barrier(startLock_); }
    // The observers now read the offline answers.
    tellStatusObservers(true);
}

bool RDQ4MemAPI::detachLocked() {
    SmdScopedLock lock(*engine_);
    RDQ4SCPDeviceModel* model = model_.load();
    if (model == nullptr)
        return false;
    const int syncError = model->syncError.load();
    const int firmwareError = model->firmwareError.load();
    keptSynchronizeError_.store(syncError != 0 ? syncError : kLinkLost);
    keptFirmwareUpdateError_.store(firmwareError != 0 ? firmwareError : kLinkLost);
    model_.store(nullptr);
    if (deviceModel_.load() == model)
        deviceModel_.store(nullptr);
    if (SceneManager* scenes = getSceneManager())
        scenes->setDeviceCommands(nullptr);
    // The model may report a late line before its link deletes it: it must
    // not reach this API any more.
    ISCPDeviceModelObserver* self = this;
    model->observer.compare_exchange_strong(self, nullptr);
    return true;
}

void RDQ4MemAPI::tellStatusObservers(bool meters) {
    RDQ4DeviceObserverSet& o = *deviceObservers_;
    // Each call takes the observer set at that moment: one that clears itself
    // from a call hears nothing more.
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updateRunMode);
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updateError);
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updateFs);
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updateLockStatus);
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updatePower1);
    o.deviceStatus.call(&IRDQ4DeviceStatusObserver::updatePower2);
    o.runStatus.call(&IRDQ4RunStatusObserver::updateRunStatus);
    o.danteStatus.call(&IRDQ4DanteStatusObserver::updateDanteLockStatus);
    if (!meters)
        return;
    for (auto* slot : {&o.outLevelMeter, &o.channelMeter, &o.grMeter, &o.compOutMeter})
        slot->call(&IRDQ4MeterObserver::updateMeter);
}

// ---- observer setters -----------------------------------------------------------------

// No lock of this API is held while a setter waits for the running calls.
void RDQ4MemAPI::setDeviceStatusObserver(IRDQ4DeviceStatusObserver* o) { deviceObservers_->deviceStatus.set(o); }
void RDQ4MemAPI::setRunStatusObserver(IRDQ4RunStatusObserver* o) { deviceObservers_->runStatus.set(o); }
void RDQ4MemAPI::setDanteStatusObserver(IRDQ4DanteStatusObserver* o) { deviceObservers_->danteStatus.set(o); }
void RDQ4MemAPI::setSynchronizeObserver(IRDQ4SynchronizeObserver* o) { deviceObservers_->synchronize.set(o); }
void RDQ4MemAPI::setFirmwareUpdateObserver(IRDQ4FirmwareUpdateObserver* o) { deviceObservers_->firmwareUpdate.set(o); }
void RDQ4MemAPI::setOutLevelMeterObserver(IRDQ4MeterObserver* o) { deviceObservers_->outLevelMeter.set(o); }
void RDQ4MemAPI::setChannelMeterObserver(IRDQ4MeterObserver* o) { deviceObservers_->channelMeter.set(o); }
void RDQ4MemAPI::setGRMeterObserver(IRDQ4MeterObserver* o) { deviceObservers_->grMeter.set(o); }
void RDQ4MemAPI::setCompOutMeterObserver(IRDQ4MeterObserver* o) { deviceObservers_->compOutMeter.set(o); }

// ---- brackets ---------------------------------------------------------------------------

// Runs `op` on the attached model under the engine lock; `offline` without one.
#define RDQ4_WITH_MODEL(op, offline)                         \
    SmdScopedLock lock(*engine_);                            \
    RDQ4SCPDeviceModel* model = model_.load();               \
    if (model == nullptr)                                    \
        return offline;                                      \
    return op;

void RDQ4MemAPI::beginPasteParam() { RDQ4_WITH_MODEL(model->beginPasteParam(), ) }
void RDQ4MemAPI::endPasteParam() { RDQ4_WITH_MODEL(model->endPasteParam(), ) }
void RDQ4MemAPI::beginBatchSend() { RDQ4_WITH_MODEL(model->beginBatchSend(), ) }
void RDQ4MemAPI::endBatchSend() { RDQ4_WITH_MODEL(model->endBatchSend(), ) }

void RDQ4MemAPI::suspendDeviceLink() {
    SmdScopedLock lock(*engine_);
    sendEnabled_.store(false);
    if (RDQ4SCPDeviceModel* model = model_.load())
        model->suspendDeviceLink();
}

void RDQ4MemAPI::resumeDeviceLink() {
    // The resume starts a synchronisation, whose observer hears of it here.
    std::lock_guard<std::recursive_mutex> start(startLock_);
    RDQ4SCPDeviceModel* model = nullptr;
    {
        SmdScopedLock lock(*engine_);
        sendEnabled_.store(true);
        model = model_.load();
    }
    if (model)
        model->resumeDeviceLink();
}

// ---- meters and device state --------------------------------------------------------------

void RDQ4MemAPI::startChannelMeter(int interval) { RDQ4_WITH_MODEL(model->startChannelMeter(interval), ) }
void RDQ4MemAPI::startCompOutMeter(int interval) { RDQ4_WITH_MODEL(model->startCompOutMeter(interval), ) }
void RDQ4MemAPI::startGRMeter(int interval) { RDQ4_WITH_MODEL(model->startGRMeter(interval), ) }
void RDQ4MemAPI::startOutLevelMeter(int interval) { RDQ4_WITH_MODEL(model->startOutLevelMeter(interval), ) }
void RDQ4MemAPI::stopChannelMeter() { RDQ4_WITH_MODEL(model->stopChannelMeter(), ) }
void RDQ4MemAPI::stopCompOutMeter() { RDQ4_WITH_MODEL(model->stopCompOutMeter(), ) }
void RDQ4MemAPI::stopGRMeter() { RDQ4_WITH_MODEL(model->stopGRMeter(), ) }
void RDQ4MemAPI::stopOutLevelMeter() { RDQ4_WITH_MODEL(model->stopOutLevelMeter(), ) }

std::vector<unsigned int> RDQ4MemAPI::getChannelMeter() {
    RDQ4_WITH_MODEL(model->getChannelMeter(), std::vector<unsigned int>())
}
std::vector<unsigned int> RDQ4MemAPI::getCompOutMeter() {
    RDQ4_WITH_MODEL(model->getCompOutMeter(), std::vector<unsigned int>())
}
std::vector<unsigned int> RDQ4MemAPI::getGRMeter() {
    RDQ4_WITH_MODEL(model->getGRMeter(), std::vector<unsigned int>())
}
std::vector<unsigned int> RDQ4MemAPI::getOutLevelMeter() {
    RDQ4_WITH_MODEL(model->getOutLevelMeter(), std::vector<unsigned int>())
}
char RDQ4MemAPI::getDanteLockStatus() {
    RDQ4_WITH_MODEL(static_cast<char>(model->isDanteLocked() ? 1 : 0), char(0))
}
std::string RDQ4MemAPI::getDeviceName() { RDQ4_WITH_MODEL(model->getDeviceName(), std::string()) }
std::string RDQ4MemAPI::getVersion() { RDQ4_WITH_MODEL(model->getVersion(), std::string()) }
std::string RDQ4MemAPI::getRunMode() { RDQ4_WITH_MODEL(model->getRunMode(), std::string()) }
int RDQ4MemAPI::getRunStatus() { RDQ4_WITH_MODEL(static_cast<int>(model->getRunStatus()), 0) }
int RDQ4MemAPI::getSynchronizeError() {
    RDQ4_WITH_MODEL(static_cast<int>(model->syncError.load()), keptSynchronizeError_.load())
}
int RDQ4MemAPI::getFirmwareUpdateError() {
    RDQ4_WITH_MODEL(static_cast<int>(model->firmwareError.load()), keptFirmwareUpdateError_.load())
}

std::string RDQ4MemAPI::getFirmwareUpdateStatus() { RDQ4_WITH_MODEL(model->getFirmwareStatus(), std::string()) }

const uint8_t* RDQ4MemAPI::getDeviceMacAddress() {
    SmdScopedLock lock(*engine_);
    RDQ4SCPDeviceModel* model = model_.load();
    SCPDevice* link = model ? dynamic_cast<SCPDevice*>(model->device) : nullptr;
    return link ? link->remoteMac() : nullptr;
}

bool RDQ4MemAPI::checkPasscode(const std::string& passcode) {
    RDQ4_WITH_MODEL(model->checkPasscode(passcode), false)
}
bool RDQ4MemAPI::setPasscode(const std::string& passcode) { RDQ4_WITH_MODEL(model->setPasscode(passcode), false) }
void RDQ4MemAPI::sendDevMode(const std::string& word) { RDQ4_WITH_MODEL(model->sendDevMode(word), ) }
bool RDQ4MemAPI::startFirmwareUpdate(const std::vector<FirmwareFile>& files) {
    // The start tells the firmware observer on this thread.
    std::lock_guard<std::recursive_mutex> start(startLock_);
    RDQ4SCPDeviceModel* model = attachedModel();
    return model != nullptr && model->startFirmwareUpdate(files);
}

// ---- values from the processor ----------------------------------------------------------------

void RDQ4MemAPI::updateDeviceValue(SCPDeviceModel* from, int address, int addressX, int addressY) {
    SmdScopedLock lock(*engine_);
    RDQ4SCPDeviceModel* model = model_.load();
    if (model == nullptr || static_cast<SCPDeviceModel*>(model) != from || !isEngineItem(address) ||
        !isCellIndex(addressX) || !isCellIndex(addressY))
        return;
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(address));
    const uint32_t x = static_cast<uint32_t>(addressX);

    if (isString(address, addressX, addressY)) {
        bool ok = false;
        const std::string text = from->getString(address, addressX, addressY, &ok);
        if (ok)
            writeDeviceText(address, addressX, text);
        return;
    }

    bool ok = false;
    int32_t value = from->getValue(address, addressX, addressY, &ok);
    if (!ok)
        return;
    // The source selectors run their rules only on a change; a report of the
    // value already held must still run them, so it goes by way of 0.
    if ((address == SMD_MonMtrxMainMonSourceSel || address == SMD_MonMtrxHpMainMonSourceSel) && value != 0) {
        int32_t zero = 0;
        engine_->write(SMD_FLAG_CLAMP, 0, static_cast<uint32_t>(addressY), &zero, desc, x);
    }
    if (engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_ALL, static_cast<uint32_t>(addressY), &value, desc, x) < 0)
        return;
    if (address == SMD_UserAssignFunction)
        rebuildKeyFunction(addressX, value);
}

// Engine lock held. A text longer than the item is dropped whole.
void RDQ4MemAPI::writeDeviceText(int address, int addressX, const std::string& text) {
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(address));
    const uint32_t x = static_cast<uint32_t>(addressX);
    const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
    const std::size_t n = smd_elementCount(*desc);
    if (length > n)
        return;
    int32_t status = SMD_OK;
    for (std::size_t i = 1; i < n && status >= 0; ++i) {
        int32_t c = i < length ? static_cast<unsigned char>(text[i]) : 0;
        status = engine_->write(SMD_FLAG_CLAMP, 0, static_cast<uint32_t>(i), &c, desc, x);
    }
    // Element 0 last, by way of 1: one change report for the instance.
    if (status >= 0) {
        int32_t one = 1;
        status = engine_->write(SMD_FLAG_CLAMP, 0, 0, &one, desc, x);
    }
    if (status >= 0) {
        int32_t c = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
        engine_->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &c, desc, x);
    }
}

// ---- matrix batch -----------------------------------------------------------------------------

void RDQ4MemAPI::batchSetMatrix(int matrix, int operation, int firstRow, int firstColumn, int lastRow,
                                int lastColumn) {
    // The processor takes matrices 0 and 1 and operations 0-2 only; anything
    // else would leave the memory apart from it, so nothing is done.
    if ((matrix != 0 && matrix != 1) || operation < 0 || operation > 2)
        return;
    const bool monitor = matrix == 0;
    const bool highRate = readValue(SMD_DevFsInfo, 0, 0, nullptr, false) > 3;
    // At the high rates the matrix has 16 inputs and its upper outputs move up by 16.
    const int64_t split = highRate ? 16 : 32;
    const int matrixItem = monitor ? SMD_MonMtrxMatrxinOn : SMD_SpProcMtrxInPatch;
    const int value = operation == 2 ? 0 : 1;

    // Only rows and columns that can name a cell are visited, so a wild range
    // costs nothing; every cell is still checked by its write.
    const int64_t rowLimit = monitor ? split + 8 : split;
    const int64_t columnLimit = 36;
    auto writeCell = [&](int64_t row, int64_t column) {
        if (row < 0 || row >= rowLimit || column < 0 || column >= columnLimit)
            return;
        const int64_t element = highRate && column >= 16 ? column + 16 : column;
        // Rows past the speaker matrix's inputs are not its cells; they are
        // never written into the monitor matrix's strip rows.
        if (row < split)
            setValueLocal(matrixItem, static_cast<int>(row), static_cast<int>(element), value);
        else
            setValueLocal(SMD_MonMtrxStripMixOn, static_cast<int>(row - split), static_cast<int>(element), value);
    };

    {
        SmdScopedLock lock(*engine_);
        if (RDQ4SCPDeviceModel* model = model_.load())
            model->batchSetMatrix(matrix, operation, firstRow, firstColumn, lastRow, lastColumn);
    }

    if (firstRow > lastRow)
        return;
    const int64_t r0 = std::max<int64_t>(firstRow, 0);
    const int64_t r1 = std::min<int64_t>(lastRow, rowLimit - 1);
    if (operation == 0 && firstRow == lastRow) {
        for (int64_t c = std::max<int64_t>(firstColumn, 0); c <= std::min<int64_t>(lastColumn, columnLimit - 1); ++c)
            writeCell(firstRow, c);
    } else if (operation == 0 && firstColumn == lastColumn) {
        for (int64_t r = r0; r <= r1; ++r)
            writeCell(r, firstColumn);
    } else if (operation == 0) {
        // A diagonal from the first cell, following the rows (not cut at lastColumn).
        const int64_t step = lastColumn > firstColumn ? 1 : -1;
        for (int64_t r = r0; r <= r1; ++r)
            writeCell(r, static_cast<int64_t>(firstColumn) + step * (r - firstRow));
    } else {
        const int64_t c0 = std::max<int64_t>(std::min(firstColumn, lastColumn), 0);
        const int64_t c1 = std::min<int64_t>(std::max(firstColumn, lastColumn), columnLimit - 1);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c)
                writeCell(r, c);
    }
}

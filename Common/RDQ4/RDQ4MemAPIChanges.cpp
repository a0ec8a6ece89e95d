// The change scan of the parameter API: from the engine's change words to the
// observers, the label dependencies, the unsaved and snapshot-changed flags and
// the lamps of the user-assignable keys.
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"

#include <typeinfo>

namespace {

// Port cells that show a label: every patch item, with the instances it has.
struct PatchCells {
    int item;
    int instances;
    int elements;
};

constexpr int kNoLabel = -1;

// The label item that names a routing source code.
int labelOfSource(int code) {
    if (code <= 8)
        return SMD_InPatchAnalogDescript;
    if (code <= 24)
        return SMD_InPatchAesDescript;
    if (code <= 88)
        return SMD_InPatchDanteDescript;
    if (code <= 96)
        return SMD_ChProcInName;  // channel strip outputs carry the channel's name
    if (code <= 104)
        return SMD_OutPatchAnalogDescript;  // insert sends: see showsLabel
    if (code >= 144 && code <= 175)
        return SMD_MonMtrxOutLabel;
    if (code >= 181 && code <= 219)
        return SMD_SpProcMtrxOutLabel;
    return kNoLabel;
}

bool showsLabel(int code, int labelItem) {
    // An insert send is named after the output port that carries it, whichever
    // kind of output that is.
    if (code >= 97 && code <= 104)
        return labelItem == SMD_OutPatchAnalogDescript || labelItem == SMD_OutPatchAesDescript ||
               labelItem == SMD_OutPatchDanteDescript;
    return labelOfSource(code) == labelItem;
}

}  // namespace

bool RDQ4MemAPI::processChanges() {
    if (!engine_)
        return false;
    uint32_t categories = 0;
    if (engine_->takeChangeFlags(1, &categories) < 0 || categories == 0)
        return false;
    bool reported = false;
    bool refreshRecallKeys = false;
    // A rule can change a cell that also depends on another changed item; its
    // observers hear it once per scan, so dependents wait until the end.
    std::set<std::pair<int, int>> notified;
    std::set<std::pair<int, int>>* outer = scanNotified_;
    scanNotified_ = &notified;
    std::vector<int> withDependents;
    for (uint32_t item = 0; item < SMD_ITEM_COUNT; ++item) {
        const SmdItemDesc* desc = &smd_itemTable[item];
        if ((desc->categoryMask & categories) == 0)
            continue;
        bool renotified = false;
        // The next changed instance is looked for only after the previous one was
        // notified: a write made by an observer is then found as it would be by
        // testing every instance in turn.
        uint32_t x = 0;
        for (uint32_t from = 0; engine_->takeNextDirty(1, from, desc, &x) == 1; from = x + 1) {
            const int i = static_cast<int>(item);
            if (rdq4present::isSavedItem(i))
                modified_.store(true);
            notified.insert({i, static_cast<int>(x)});
            notifyObservers(i, static_cast<int>(x));
            if (!renotified) {
                withDependents.push_back(i);
                renotified = true;
            }
            reported = true;
            if (rdq4present::isSnapshotItem(i) && !snapshotModified_.exchange(true))
                refreshRecallKeys = true;
        }
    }
    for (int i : withDependents)
        renotifyDependents(i);
    scanNotified_ = outer;
    if (refreshRecallKeys)
        refreshSnapshotRecallKeys();
    return reported;
}

void RDQ4MemAPI::notifyObservers(int address, int addressX) {
    // Engine lock before the registry's: observers read values back, and a
    // scan on another thread holds the engine lock when it reaches the registry.
    SmdScopedLock lock(*engine_);
    const int n = static_cast<unsigned>(address) < SMD_ITEM_COUNT
                      ? static_cast<int>(smd_elementCount(smd_itemTable[address]))
                      : 1;
    observers_.notify(address, addressX, n);

    if (address == SMD_SpProcLfeTrimOn || address == SMD_SpProcLfeTrim) {
        // The LFE trim shows on every speaker-matrix input of the LFE type (2).
        for (int x = 0; x < SMD_SPEAKER_MATRIX_IN_COUNT; ++x)
            if (readValue(SMD_SpProcMtrxInType, x, 0, nullptr, false) == 2)
                notifyObservers(SMD_SpProcMtrxInTrim, x);
    }
    if (address == SMD_DevSnapshotRecentNum)
        refreshSnapshotRecallKeys();
    if (sceneLibrary_)
        sceneLibrary_->itemChanged(address);
}

void RDQ4MemAPI::renotifyIfShowsLabel(int address, int x, int y, int labelItem) {
    if (showsLabel(readValue(address, x, y, nullptr, true), labelItem))
        notifyDependent(address, x);
}

void RDQ4MemAPI::notifyDependent(int address, int x) {
    if (scanNotified_ && !scanNotified_->insert({address, x}).second)
        return;
    notifyObservers(address, x);
}

void RDQ4MemAPI::renotifyDependents(int item) {
    auto outputs = [this](int label) {
        for (int x = 0; x < SMD_DANTE_OUT_COUNT; ++x)
            renotifyIfShowsLabel(SMD_OutPatchDanteOutPatch, x, 0, label);
        for (int x = 0; x < SMD_AES_OUT_COUNT; ++x)
            renotifyIfShowsLabel(SMD_OutPatchAesOutPatch, x, 0, label);
        for (int x = 0; x < SMD_ANALOG_OUT_COUNT; ++x)
            renotifyIfShowsLabel(SMD_OutPatchAnalogOutPatch, x, 0, label);
    };
    auto channelInputs = [this](int label) {
        for (int x = 0; x < SMD_CHANNEL_COUNT; ++x) {
            renotifyIfShowsLabel(SMD_ChProcInInPatch, x, 0, label);
            renotifyIfShowsLabel(SMD_ChProcInInsertRtnInPatch, x, 0, label);
        }
    };
    switch (item) {
    case SMD_MonMtrxMainMonOutFormat:
    case SMD_MonMtrxCueOutFormat:
    case SMD_MonMtrxSlsOutFormat:
        // The output formats rename the monitor-matrix outputs.
        for (int x = 0; x < SMD_SPEAKER_MATRIX_IN_COUNT; ++x)
            renotifyIfShowsLabel(SMD_SpProcMtrxInInPatch, x, 0, SMD_MonMtrxOutLabel);
        for (int x = 0; x < SMD_DIRECT_SEND_COUNT; ++x)
            renotifyIfShowsLabel(SMD_SpProcSubInInPatch, x, 0, SMD_MonMtrxOutLabel);
        outputs(SMD_MonMtrxOutLabel);
        break;
    case SMD_MonMtrxOutLabel:
    case SMD_ChProcInName:
    case SMD_SpProcMtrxOutLabel:
    case SMD_InPatchAnalogDescript:
    case SMD_InPatchAesDescript:
    case SMD_InPatchDanteDescript:
    case SMD_OutPatchAnalogDescript:
    case SMD_OutPatchAesDescript:
    case SMD_OutPatchDanteDescript:
        channelInputs(item);
        for (int x = 0; x < SMD_MATRIX_IN_COUNT; ++x)
            renotifyIfShowsLabel(SMD_MonMtrxMtrxInInPatch, x, 0, item);
        for (int x = 0; x < SMD_SPEAKER_MATRIX_IN_COUNT; ++x)
            renotifyIfShowsLabel(SMD_SpProcMtrxInInPatch, x, 0, item);
        for (int x = 0; x < SMD_DIRECT_SEND_COUNT; ++x)
            renotifyIfShowsLabel(SMD_SpProcSubInInPatch, x, 0, item);
        for (int x = 0; x < SMD_TALKBACK_MIC_COUNT; ++x)
            for (int y = 0; y < 2; ++y)
                renotifyIfShowsLabel(SMD_ComProcTbMicInPatch, x, y, item);
        outputs(item);
        break;
    case SMD_MonProcMainMonOutLevel:
        notifyDependent(SMD_MonProcMainMonSplOffsetLevel, 0);  // the SPL offset is shown against the monitor level
        break;
    case SMD_SpProcFormat:
    case SMD_SpProcProcess:
        // Speaker format and processing rename the speaker-matrix outputs.
        channelInputs(SMD_SpProcMtrxOutLabel);
        for (int x = 0; x < SMD_MATRIX_IN_COUNT; ++x)
            renotifyIfShowsLabel(SMD_MonMtrxMtrxInInPatch, x, 0, SMD_SpProcMtrxOutLabel);
        outputs(SMD_SpProcMtrxOutLabel);
        break;
    case SMD_DevFsInfo:
        for (int x = 0; x < SMD_SPEAKER_MATRIX_OUT_COUNT; ++x)
            notifyDependent(SMD_SpProcMtrxOutDelay, x);  // delays are shown in time at the sample rate
        break;
    default:
        break;
    }
}

// ---- registrations ----------------------------------------------------------------

bool RDQ4MemAPI::addObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) {
    (void)addressY;
    return observers_.add(observer, address, addressX);
}

bool RDQ4MemAPI::removeObserver(IMemAPIValueObserver* observer, int address, int addressX, int addressY) {
    (void)addressY;
    return observers_.remove(observer, address, addressX);
}

// ---- keys -------------------------------------------------------------------------

std::vector<int> RDQ4MemAPI::keysWhere(bool (*match)(IKeyFunction*, IKeyFunction*), IKeyFunction* other) {
    // Collected first: an observer called for one key may rebuild another.
    std::vector<int> keys;
    for (const auto& slot : keyFunctions_)
        if (slot.second && match(slot.second.get(), other))
            keys.push_back(slot.first);
    return keys;
}

void RDQ4MemAPI::refreshSnapshotRecallKeys() {
    SmdScopedLock lock(*engine_);
    for (int key : keysWhere([](IKeyFunction* f, IKeyFunction*) { return f->recallsSnapshot(); }, nullptr))
        notifyObservers(kUserAssignableItem, key);
}

void RDQ4MemAPI::refreshKeysOfFunction(IKeyFunction* function, int address) {
    if (function == nullptr)
        return;
    SmdScopedLock lock(*engine_);
    for (int key : keysWhere([](IKeyFunction* f, IKeyFunction* g) { return typeid(*f) == typeid(*g); }, function))
        notifyObservers(address, key);
}

void RDQ4MemAPI::setSnapshotModified(bool modified) {
    snapshotModified_.store(modified);
    refreshSnapshotRecallKeys();
}

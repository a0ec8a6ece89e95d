// The change scan of the parameter API: from the engine's change words to the
// observers, the label dependencies, the unsaved and snapshot-changed flags and
// the lamps of the user-assignable keys.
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

constexpr int kChannelIn = 152;      // ChProcInInPatch
constexpr int kInsertReturn = 154;   // ChProcInInsertRtnInPatch
constexpr int kMatrixIn = 155;       // MonMtrxMtrxInInPatch
constexpr int kSpeakerIn = 157;      // SpProcMtrxInInPatch
constexpr int kSubIn = 150;          // SpProcSubInInPatch
constexpr int kTalkbackMic = 148;    // ComProcTbMicInPatch
constexpr int kDanteOut = 168;       // OutPatchDanteOutPatch
constexpr int kAesOut = 165;         // OutPatchAesOutPatch
constexpr int kAnalogOut = 162;      // OutPatchAnalogOutPatch

constexpr int kMatrixOutLabel = 12;  // MonMtrxOutLabel
constexpr int kChannelName = 79;     // ChProcInName
constexpr int kSpeakerOutLabel = 137;
constexpr int kAnalogInLabel = 159;
constexpr int kAesInLabel = 160;
constexpr int kDanteInLabel = 161;
constexpr int kAnalogOutLabel = 164;
constexpr int kAesOutLabel = 167;
constexpr int kDanteOutLabel = 170;
constexpr int kNoLabel = -1;

// The label item that names a routing source code.
int labelOfSource(int code) {
    if (code <= 8)
        return kAnalogInLabel;
    if (code <= 24)
        return kAesInLabel;
    if (code <= 88)
        return kDanteInLabel;
    if (code <= 96)
        return kChannelName;  // channel strip outputs carry the channel's name
    if (code <= 104)
        return kAnalogOutLabel;  // insert sends: see showsLabel
    if (code >= 144 && code <= 175)
        return kMatrixOutLabel;
    if (code >= 181 && code <= 219)
        return kSpeakerOutLabel;
    return kNoLabel;
}

bool showsLabel(int code, int labelItem) {
    // An insert send is named after the output port that carries it, whichever
    // kind of output that is.
    if (code >= 97 && code <= 104)
        return labelItem == kAnalogOutLabel || labelItem == kAesOutLabel || labelItem == kDanteOutLabel;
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

    if (address == 121 || address == 122) {
        // The LFE trim shows on every speaker-matrix input of the LFE type.
        for (int x = 0; x < 32; ++x)
            if (readValue(126, x, 0, nullptr, false) == 2)
                notifyObservers(127, x);
    }
    if (address == 175)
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
        for (int x = 0; x < 64; ++x)
            renotifyIfShowsLabel(kDanteOut, x, 0, label);
        for (int x = 0; x < 16; ++x)
            renotifyIfShowsLabel(kAesOut, x, 0, label);
        for (int x = 0; x < 8; ++x)
            renotifyIfShowsLabel(kAnalogOut, x, 0, label);
    };
    auto channelInputs = [this](int label) {
        for (int x = 0; x < 8; ++x) {
            renotifyIfShowsLabel(kChannelIn, x, 0, label);
            renotifyIfShowsLabel(kInsertReturn, x, 0, label);
        }
    };
    switch (item) {
    case 5:
    case 10:
    case 11:
        // The output formats rename the monitor-matrix outputs.
        for (int x = 0; x < 32; ++x)
            renotifyIfShowsLabel(kSpeakerIn, x, 0, kMatrixOutLabel);
        for (int x = 0; x < 6; ++x)
            renotifyIfShowsLabel(kSubIn, x, 0, kMatrixOutLabel);
        outputs(kMatrixOutLabel);
        break;
    case kMatrixOutLabel:
    case kChannelName:
    case kSpeakerOutLabel:
    case kAnalogInLabel:
    case kAesInLabel:
    case kDanteInLabel:
    case kAnalogOutLabel:
    case kAesOutLabel:
    case kDanteOutLabel:
        channelInputs(item);
        for (int x = 0; x < 32; ++x)
            renotifyIfShowsLabel(kMatrixIn, x, 0, item);
        for (int x = 0; x < 32; ++x)
            renotifyIfShowsLabel(kSpeakerIn, x, 0, item);
        for (int x = 0; x < 6; ++x)
            renotifyIfShowsLabel(kSubIn, x, 0, item);
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                renotifyIfShowsLabel(kTalkbackMic, x, y, item);
        outputs(item);
        break;
    case 28:
        notifyDependent(31, 0);  // the SPL offset is shown against the monitor level
        break;
    case 123:
    case 124:
        // Speaker format and processing rename the speaker-matrix outputs.
        channelInputs(kSpeakerOutLabel);
        for (int x = 0; x < 32; ++x)
            renotifyIfShowsLabel(kMatrixIn, x, 0, kSpeakerOutLabel);
        outputs(kSpeakerOutLabel);
        break;
    case 177:
        for (int x = 0; x < 32; ++x)
            notifyDependent(139, x);  // delays are shown in time at the sample rate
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

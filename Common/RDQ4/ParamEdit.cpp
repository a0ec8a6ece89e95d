/*
 * Implements channel copy, paste and reset by moving item values through RDQ4MemAPI: capture()
 * reads each listed item element by element into a Buffer, apply() writes a Buffer back with
 * setValue, and PasteBracket wraps writes in beginPasteParam/endPasteParam. The active item list
 * and a buffer must match in length, so ChEdit captures its defaults under the 30-item reset list,
 * then switches to the 26-item copy list and swaps back only for the duration of a reset.
 */
#include "RDQ4/ParamEdit.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

namespace {

constexpr int kInsertSendBase = 97;  // routing source code of channel 0's insert send

// An item without a descriptor counts as a single element, so it is still read and written at
// element 0.
int elementsOf(int item) {
    const SmdItemDesc* desc = smd_item(static_cast<uint32_t>(item));
    return desc ? static_cast<int>(smd_elementCount(*desc)) : 1;
}

// Keeps a paste batch open for one scope, also on an early return.
class PasteBracket {
public:
    // Begin in the constructor and end in the destructor pair the calls on every path out of
    // paste() or setDefault(), refusals included.
    explicit PasteBracket(RDQ4MemAPI* api) : api_(api) { api_->beginPasteParam(); }
    ~PasteBracket() { api_->endPasteParam(); }
    PasteBracket(const PasteBracket&) = delete;
    PasteBracket& operator=(const PasteBracket&) = delete;

private:
    RDQ4MemAPI* api_;
};

}  // namespace

// ---- ParamEdit --------------------------------------------------------------------

ParamEdit::ParamEdit(RDQ4MemAPI* api, const int* itemList, int itemCount)
    : api(api), itemList(itemList), itemCount(itemCount) {}

void ParamEdit::useList(const int* list, int count) {
    itemList = list;
    itemCount = count;
}

bool ParamEdit::capture(unsigned channel, Buffer& buffer) {
    buffer.clear();
    bool ok = false;
    // Each listed item gets one inner vector, even after a failed read, so the buffer length
    // always equals itemCount.
    for (int i = 0; i < itemCount; ++i) {
        const int item = itemList[i];
        const int n = elementsOf(item);
        std::vector<int> values;
        for (int j = 0; j < n; ++j) {
            ok = false;
            values.push_back(api->getValue(item, static_cast<int>(channel), j, &ok));
            // A failed read is kept as 0 and ends this item: a paste then
            // writes only the elements that were read.
            if (!ok)
                break;
        }
        buffer.push_back(std::move(values));
    }
    // With itemCount 0 the loop never runs: the buffer stays empty and false is returned.
    return ok;
}

bool ParamEdit::apply(unsigned channel, const Buffer& buffer) {
    // A buffer captured under another list is refused here, e.g. the 30-entry defaults while the
    // 26-item copy list is active; otherwise positions would pair values with the wrong items.
    if (itemCount <= 0 || static_cast<std::size_t>(itemCount) != buffer.size())
        return false;
    bool result = false;
    for (int i = 0; i < itemCount; ++i) {
        const std::vector<int>& values = buffer[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < values.size(); ++j) {
            result = api->setValue(itemList[i], static_cast<int>(channel), static_cast<int>(j), values[j]);
            // A failed write skips only the rest of this item's elements; later items are still
            // written.
            if (!result)
                break;
        }
    }
    return result;
}

bool ParamEdit::copy(unsigned channel) {
    if (channel >= kChannels)
        return false;
    return capture(channel, copyBuffer);
}

bool ParamEdit::paste(unsigned channel) {
    // The bracket opens before the channel test, so a refused channel still produces an empty
    // begin/end pair.
    PasteBracket bracket(api);
    return channel < kChannels && apply(channel, copyBuffer);
}

bool ParamEdit::setDefault(unsigned channel) {
    PasteBracket bracket(api);
    return channel < kChannels && apply(channel, defaults);
}

bool ParamEdit::hasCopy() {
    return !copyBuffer.empty();
}

// ---- ChEdit -------------------------------------------------------------------------

const int ChEdit::kDefaultList[30] = {
    SMD_ChProcInSourceSel, SMD_ChProcInTrim, SMD_ChProcInPhase, SMD_ChProcInEffectOrder, SMD_ChProcInFilterHpfOn,
    SMD_ChProcInFilterHpfFreq, SMD_ChProcInFilterLpfOn, SMD_ChProcInFilterLpfFreq, SMD_ChProcInEqOn,
    SMD_ChProcInEqCurveType, SMD_ChProcInEqFreq, SMD_ChProcInEqGain, SMD_ChProcInEqQPeak, SMD_ChProcInEqQShelv,
    SMD_ChProcInEqQNotch, SMD_ChProcInEqType, SMD_ChProcInCompOn, SMD_ChProcInCompThreshold, SMD_ChProcInCompRatio,
    SMD_ChProcInCompAttack, SMD_ChProcInCompRelease, SMD_ChProcInCompKnee, SMD_ChProcInCompInGain,
    SMD_ChProcInCompOutGain, SMD_ChProcInInsertOn, SMD_ChProcInInsertTrim, SMD_ChProcInFaderOn,
    SMD_ChProcInFaderLevel, SMD_ChProcInOutputPan, SMD_ChProcInInsertRtnInPatch,
};
const int ChEdit::kCopyList[26] = {
    SMD_ChProcInTrim, SMD_ChProcInPhase, SMD_ChProcInEffectOrder, SMD_ChProcInFilterHpfOn, SMD_ChProcInFilterHpfFreq,
    SMD_ChProcInFilterLpfOn, SMD_ChProcInFilterLpfFreq, SMD_ChProcInEqOn, SMD_ChProcInEqCurveType, SMD_ChProcInEqFreq,
    SMD_ChProcInEqGain, SMD_ChProcInEqQPeak, SMD_ChProcInEqQShelv, SMD_ChProcInEqQNotch, SMD_ChProcInEqType,
    SMD_ChProcInCompOn, SMD_ChProcInCompThreshold, SMD_ChProcInCompRatio, SMD_ChProcInCompAttack,
    SMD_ChProcInCompRelease, SMD_ChProcInCompKnee, SMD_ChProcInCompInGain, SMD_ChProcInCompOutGain,
    SMD_ChProcInInsertOn, SMD_ChProcInInsertTrim, SMD_ChProcInOutputPan,
};

ChEdit::ChEdit(RDQ4MemAPI* api) : ParamEdit(api, kDefaultList, 30) {
    // Must run while the 30-item reset list is still active, so that defaults line up with
    // kDefaultList.
    capture(0, defaults);
    for (unsigned c = 0; c < kChannels; ++c)
        defaultNames.push_back(api->getString(SMD_ChProcInName, static_cast<int>(c), 0));
    useList(kCopyList, 26);
}

bool ChEdit::setDefault(unsigned channel) {
    // Channel 8's insert-send code would be the PFL bus: outside the eight
    // channels nothing is touched at all.
    if (channel >= kChannels)
        return false;
    PasteBracket bracket(api);
    const int c = static_cast<int>(channel);

    // apply() accepts the 30-entry defaults only under the reset list; the copy list is restored
    // right after so copy and paste keep their 26 items.
    useList(kDefaultList, 30);
    const bool applied = apply(channel, defaults);
    useList(kCopyList, 26);
    bool named = true;
    if (channel < defaultNames.size())
        named = api->setString(SMD_ChProcInName, c, 0, defaultNames[channel]);

    // A reset channel has no insert in use, so no output may still carry its
    // send: the first output of each kind that does is set to no source.
    struct Patch {
        int item;
        int count;
    };
    // Per ItemUids, 162, 165 and 168 are OutPatchAnalogOutPatch, OutPatchAesOutPatch and
    // OutPatchDanteOutPatch, scanned over 8, 16 and 64 outputs.
    const Patch patches[] = {{162, 8}, {165, 16}, {168, 64}};  // analog, AES/EBU, Dante outputs
    for (const Patch& p : patches) {
        for (int x = 0; x < p.count; ++x) {
            bool ok = false;
            // Channel c's send has code 97 + c, e.g. 100 for channel 3. The result of the clearing
            // setValue does not enter the return value.
            if (api->getValue(p.item, x, 0, &ok) == kInsertSendBase + c && ok) {
                api->setValue(p.item, x, 0, 0);
                break;
            }
        }
    }
    return applied && named;
}

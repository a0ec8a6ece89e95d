/*
 * Builds the two snapshot item lists as terminated arrays in the engine's list format, and tests
 * whether an item belongs to the setup, scene or snapshot set by scanning such a list. Both
 * snapshot lists start from the same shared head of groups and then append their own groups. Each
 * list is built from a group vector on first use and kept in a function-local static, so the
 * pointers handed out stay valid for the rest of the program. The sync list carries items the
 * plain one leaves out, such as SMD_MonProcHpLevel and SMD_MonProcMainMonDimOn.
 */
#include "RDQ4/SceneItemSets.h"

#include <vector>
#include "ParameterMemory/SmdItems.h"

namespace {

// Groups of {instance count, items...} turned into an engine item list.
struct Group {
    uint32_t count;
    std::vector<uint32_t> items;
};

// Flattens the groups in order. Each group gives an entry whose tag is SMD_LIST_COUNT with the
// count ORed in and value 0, then one SMD_LIST_ITEM entry per item. A single SMD_LIST_END entry
// closes the whole list. Example: {{8, {A, B}}, {2, {C}}} gives COUNT|8, A, B, COUNT|2, C, END,
// which is six entries.
std::vector<SmdItemList> build(const std::vector<Group>& groups) {
    std::vector<SmdItemList> list;
    for (const Group& g : groups) {
        list.push_back({SMD_LIST_COUNT | g.count, 0});
        for (uint32_t item : g.items)
            list.push_back({SMD_LIST_ITEM, item});
    }
    // listed stops only at this entry, so a list without it would be scanned past its end.
    list.push_back({SMD_LIST_END, 0});
    return list;
}

// The groups both snapshot lists begin with: 36 channel and strip items at 8 instances, then the
// talkback patch at 2. It is returned by reference to a static, so each list copies it instead of
// rebuilding it.
const std::vector<Group>& commonHead() {
    static const std::vector<Group> g = {
        {8, {SMD_MonMtrxStripTrim, SMD_MonMtrxStripMixLevel, SMD_MonMtrxStripMixOn, SMD_MonMtrxStripSelectLRMono,
             SMD_ChProcInName, SMD_ChProcInSourceSel, SMD_ChProcInTrim, SMD_ChProcInPhase, SMD_ChProcInEffectOrder,
             SMD_ChProcInFilterHpfOn, SMD_ChProcInFilterHpfFreq, SMD_ChProcInFilterLpfOn, SMD_ChProcInFilterLpfFreq,
             SMD_ChProcInEqOn, SMD_ChProcInEqCurveType, SMD_ChProcInEqFreq, SMD_ChProcInEqGain, SMD_ChProcInEqQPeak,
             SMD_ChProcInEqQShelv, SMD_ChProcInEqQNotch, SMD_ChProcInEqType, SMD_ChProcInCompOn,
             SMD_ChProcInCompThreshold, SMD_ChProcInCompRatio, SMD_ChProcInCompAttack, SMD_ChProcInCompRelease,
             SMD_ChProcInCompKnee, SMD_ChProcInCompInGain, SMD_ChProcInCompOutGain, SMD_ChProcInInsertOn,
             SMD_ChProcInInsertTrim, SMD_ChProcInFaderOn, SMD_ChProcInFaderLevel, SMD_ChProcInOutputPan,
             SMD_ChProcInInPatch, SMD_ChProcInInsertRtnInPatch}},
        {2, {SMD_ComProcTbMicInPatch}},
    };
    return g;
}

const std::vector<SmdItemList>& plainList() {
    // Built once by an immediately invoked lambda on the first call. Copying the head leaves the
    // shared head unchanged for syncList.
    static const std::vector<SmdItemList> list = [] {
        std::vector<Group> g = commonHead();
        // The cue and SLS on-switches appear here only as their ForGui items. In the same groups,
        // syncList uses SMD_ComProcCueOn and SMD_ComProcSlsOn instead.
        g.push_back({8, {SMD_ComProcCueChAtt, SMD_ComProcCueOnForGui}});
        g.push_back({8, {SMD_MonMtrxCueSourceSel, SMD_MonMtrxCueSourceLabel, SMD_MonMtrxCueSourceTrim,
                         SMD_MonMtrxHpCueSourceSel}});
        g.push_back({8, {SMD_MonMtrxMainMonSourceSel, SMD_MonMtrxMainMonSourceSourceLabel,
                         SMD_MonMtrxMainMonSourceTrim, SMD_MonMtrxHpMainMonSourceSel}});
        g.push_back({32, {SMD_MonMtrxMatrxinTrim, SMD_MonMtrxMatrxinMixLevel, SMD_MonMtrxMatrxinOn,
                          SMD_MonMtrxMtrxInInPatch}});
        g.push_back({32, {SMD_MonProcMainMonChAtt, SMD_MonProcMainMonSoloSwOn}});
        g.push_back({16, {SMD_OutPatchAesOutPatch}});
        g.push_back({8, {SMD_OutPatchAnalogOutPatch}});
        g.push_back({64, {SMD_OutPatchDanteOutPatch}});
        g.push_back({8, {SMD_ComProcSlsChAtt, SMD_ComProcSlsOnForGui}});
        g.push_back({32, {SMD_SpProcMtrxInTrim, SMD_SpProcMtrxInPatch, SMD_SpProcMtrxOutLabel, SMD_SpProcMtrxOutTrim,
                          SMD_SpProcMtrxOutDelay, SMD_SpProcMtrxOutEqFreq, SMD_SpProcMtrxOutEqGain,
                          SMD_SpProcMtrxOutEqQPeak, SMD_SpProcMtrxOutEqQShelv, SMD_SpProcMtrxOutEqQNotch,
                          SMD_SpProcMtrxOutEqType, SMD_SpProcMtrxInInPatch}});
        g.push_back({6, {SMD_SpProcSubInInPatch, SMD_SpProcSubOutTrim}});
        // Single-instance items: 15 here against 21 in the sync list. The sync list swaps
        // SumForGui for SumExt and adds the output level, dim on, lip-sync delay, monitor on, and
        // headphone level and switch.
        g.push_back({1, {SMD_MonMtrxMainMonSourceSumForGui, SMD_MonMtrxHpMainMonSourceSum, SMD_MonProcMainMonRefLevel,
                         SMD_MonProcMainMonSplOffsetLevel, SMD_MonProcMainMonDimLevel,
                         SMD_MonProcMainMonLipSyncDlyExt, SMD_MonProcMainMonOutChOrder, SMD_MonProcMainMonSoloSwMode,
                         SMD_MonProcDownMixChAtt, SMD_MonProcOscSourceSel, SMD_MonProcOscTrim,
                         SMD_ChProcInMeterPosition, SMD_SpProcMtrxInFilterTempIir, SMD_SpProcLfeFilter,
                         SMD_SpProcLfeTrimOn}});
        g.push_back({10, {SMD_DevGenfuncForGui}});
        return build(g);
    }();
    return list;
}

// Follows the same group order as plainList up to the SMD_DevGenfunc group, so up to there the two
// lists differ only in the items those groups carry. The four groups after it then append the
// ForGui and ForRecall items.
const std::vector<SmdItemList>& syncList() {
    static const std::vector<SmdItemList> list = [] {
        std::vector<Group> g = commonHead();
        g.push_back({8, {SMD_ComProcCueChAtt, SMD_ComProcCueOn}});
        g.push_back({8, {SMD_MonMtrxCueSourceSel, SMD_MonMtrxCueSourceLabel, SMD_MonMtrxCueSourceTrim,
                         SMD_MonMtrxHpCueSourceSel}});
        g.push_back({8, {SMD_MonMtrxMainMonSourceSel, SMD_MonMtrxMainMonSourceSourceLabel,
                         SMD_MonMtrxMainMonSourceTrim, SMD_MonMtrxHpMainMonSourceSel}});
        g.push_back({32, {SMD_MonMtrxMatrxinTrim, SMD_MonMtrxMatrxinMixLevel, SMD_MonMtrxMatrxinOn,
                          SMD_MonMtrxMtrxInInPatch}});
        g.push_back({32, {SMD_MonProcMainMonChAtt, SMD_MonProcMainMonSoloSwOn}});
        g.push_back({16, {SMD_OutPatchAesOutPatch}});
        g.push_back({8, {SMD_OutPatchAnalogOutPatch}});
        g.push_back({64, {SMD_OutPatchDanteOutPatch}});
        g.push_back({8, {SMD_ComProcSlsChAtt, SMD_ComProcSlsOn}});
        g.push_back({32, {SMD_SpProcMtrxInTrim, SMD_SpProcMtrxInPatch, SMD_SpProcMtrxOutLabel, SMD_SpProcMtrxOutTrim,
                          SMD_SpProcMtrxOutDelay, SMD_SpProcMtrxOutEqFreq, SMD_SpProcMtrxOutEqGain,
                          SMD_SpProcMtrxOutEqQPeak, SMD_SpProcMtrxOutEqQShelv, SMD_SpProcMtrxOutEqQNotch,
                          SMD_SpProcMtrxOutEqType, SMD_SpProcMtrxInInPatch}});
        g.push_back({6, {SMD_SpProcSubInInPatch, SMD_SpProcSubOutTrim}});
        g.push_back({1, {SMD_MonMtrxMainMonSourceSumExt, SMD_MonMtrxHpMainMonSourceSum, SMD_MonProcMainMonOutLevel,
                         SMD_MonProcMainMonRefLevel, SMD_MonProcMainMonSplOffsetLevel, SMD_MonProcMainMonDimLevel,
                         SMD_MonProcMainMonDimOn, SMD_MonProcMainMonLipSyncDly, SMD_MonProcMainMonLipSyncDlyExt,
                         SMD_MonProcMainMonOnCommon, SMD_MonProcMainMonOutChOrder, SMD_MonProcMainMonSoloSwMode,
                         SMD_MonProcDownMixChAtt, SMD_MonProcHpLevel, SMD_MonProcHpOn, SMD_MonProcOscSourceSel,
                         SMD_MonProcOscTrim, SMD_ChProcInMeterPosition, SMD_SpProcMtrxInFilterTempIir,
                         SMD_SpProcLfeFilter, SMD_SpProcLfeTrimOn}});
        g.push_back({10, {SMD_DevGenfunc}});
        g.push_back({8, {SMD_ComProcCueOnForGui}});
        g.push_back({8, {SMD_ComProcSlsOnForGui}});
        g.push_back({10, {SMD_DevGenfuncForGui}});
        g.push_back({1, {SMD_MonProcMainMonOnCommonForGui, SMD_MonProcMainMonDimOnForGui,
                         SMD_MonMtrxMainMonSourceSumForGui, SMD_MonProcMainMonOutLevelForRecall,
                         SMD_MonProcMainMonOnCommonForRecall, SMD_MonProcMainMonDimOnForRecall}});
        return build(g);
    }();
    return list;
}

// A linear scan up to the SMD_LIST_END entry. Only entries whose tag equals SMD_LIST_ITEM exactly
// are compared, so count entries never match and instance counts play no part. The list must be
// non-null and terminated.
bool listed(const SmdItemList* list, int item) {
    for (const SmdItemList* e = list; e->tag != SMD_LIST_END; ++e)
        if (e->tag == SMD_LIST_ITEM && static_cast<int>(e->value) == item)
            return true;
    return false;
}

}  // namespace

// These are pointers into the static vectors, which are never changed after they are built, so
// callers may keep them.
const SmdItemList* rdq4_snapshotItems() { return plainList().data(); }
const SmdItemList* rdq4_syncSnapshotItems() { return syncList().data(); }

bool isSetupItem(int item) { return listed(smd_setupItems(), item); }
bool isSceneItem(int item) { return listed(smd_sceneItems(), item); }
// Tested against the plain list only. Items found only in the sync list, such as SMD_ComProcCueOn
// or SMD_DevGenfunc, therefore answer false here.
bool isSnapshotItem(int item) { return listed(rdq4_snapshotItems(), item); }

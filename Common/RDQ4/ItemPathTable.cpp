/*
 * Defines the constant tables behind the protocol vocabulary and the lookups over them. Each
 * PathTable wraps a row array from the anonymous namespace, so those arrays are reachable only
 * through the named tables. pathOf finds an item by binary search and depends on rows being in
 * ascending item order, while itemOf finds a path by a linear scan. The related-item, value-list
 * and paste-key tables are plain arrays searched linearly, and the first matching row wins.
 * Effect-order letters convert in both directions, and the scene and snapshot file names are
 * picked by index.
 */
#include "RDQ4/ItemPathTable.h"

#include <cstring>
#include "ParameterMemory/SmdItems.h"

namespace RDQ4Protocol {

// A lower-bound search over the half-open range [lo, hi). With items 10, 20, 30, 40 and a search
// for 30: mid 2 holds 30, which is not below 30, so hi becomes 2. Then mid 1 holds 20, so lo
// becomes 2 and the loop ends at 2, which holds 30. A search for 35 ends at lo 3, which holds 40,
// so the result is null. A table with count 0 skips the loop and returns null. If rows are out of
// item order, an item that is present can come back null.
const char* PathTable::pathOf(int item) const
{
    // Rows are few and sorted; a binary search keeps this allocation- and lock-free.
    std::size_t lo = 0, hi = count_;
    // The loop ends with lo at the first row whose item is not below the wanted item. When several
    // rows share an item, that is the lowest-indexed of them.
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (rows_[mid].item < item)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo equals count_ when the item is larger than every row, so the bound check has to come
    // first to keep rows_[count_] from being read.
    return lo < count_ && rows_[lo].item == item ? rows_[lo].path : nullptr;
}

// A linear scan, since the rows are ordered by item and not by path. std::string == const char*
// compares the whole text exactly.
int PathTable::itemOf(const std::string& path) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (path == rows_[i].path)
            return rows_[i].item;
    }
    // -1 is the "no such path" answer. Callers must test for it before using the result as an
    // item.
    return -1;
}

namespace {

// pathOf searches this array by item, so a new row must go at its item's position, not where its
// path would sort. Each ForGui item of RelatedItemTable has a row here and none of its partners
// does. So a received path resolves to the ForGui item, and relatedItem supplies the partner.
const PathRow kItemPathRows[] = {
    {SMD_MonMtrxMainMonSourceSel, "RDQ4:Current/MonMtrx/MainMon/Source/Mon/Sel"},
    {SMD_MonMtrxMainMonSourceTrim, "RDQ4:Current/MonMtrx/Source/Trim/Level"},
    {SMD_MonMtrxCueSourceSel, "RDQ4:Current/MonMtrx/MainMon/Source/Cue/Sel"},
    {SMD_MonMtrxCueSourceTrim, "RDQ4:Current/MonMtrx/CueMix/Trim/Level"},
    {SMD_MonMtrxHpMainMonSourceSel, "RDQ4:Current/MonMtrx/Head/Source/Mon/Sel"},
    {SMD_MonMtrxHpMainMonSourceSum, "RDQ4:Current/MonMtrx/Head/Source/Sum"},
    {SMD_MonMtrxHpCueSourceSel, "RDQ4:Current/MonMtrx/Head/Source/Cue/Sel"},
    {SMD_MonMtrxMatrxinTrim, "RDQ4:Current/MonMtrx/MtrxIn/Trim/Level"},
    {SMD_MonMtrxMatrxinMixLevel, "RDQ4:Current/MonMtrx/MtrxIn/Mix/Level"},
    {SMD_MonMtrxMatrxinOn, "RDQ4:Current/MonMtrx/MtrxIn/Mix/On"},
    {SMD_MonMtrxStripTrim, "RDQ4:Current/MonMtrx/Strip/Trim/Level"},
    {SMD_MonMtrxStripMixLevel, "RDQ4:Current/MonMtrx/Strip/Mix/Level"},
    {SMD_MonMtrxStripMixOn, "RDQ4:Current/MonMtrx/Strip/Mix/On"},
    {SMD_MonMtrxStripSelectLRMono, "RDQ4:Current/MonMtrx/Strip/Mix/Sel"},
    {SMD_MonProcMainMonMonoAssignDim, "RDQ4:Current/MonProc/MainMon/Mono2StDim/Level"},
    {SMD_MonProcMainMonStereoAssignDim, "RDQ4:Current/MonProc/MainMon/St2MonoDim/Level"},
    {SMD_MonProcMainMonOutLevel, "RDQ4:Current/MonProc/MainMon/Out/Level"},
    {SMD_MonProcMainMonRefLevel, "RDQ4:Current/MonProc/MainMon/RefLevel/Level"},
    {SMD_MonProcMainMonSplOffsetLevel, "RDQ4:Current/MonProc/MainMon/Out/SPLOffset"},
    {SMD_MonProcMainMonRecallBehave, "RDQ4:Current/MonProc/MainMon/Recall/Level/Mode"},
    {SMD_MonProcMainMonLaunchBehave, "RDQ4:Current/MonProc/MainMon/Launch/Level/Mode"},
    {SMD_MonProcMainMonDimLevel, "RDQ4:Current/MonProc/MainMon/Dim/Level"},
    {SMD_MonProcMainMonDimOnForGui, "RDQ4:Current/MonProc/MainMon/Dim/On"},
    {SMD_MonProcMainMonChAtt, "RDQ4:Current/MonProc/MainMon/Trim/Level"},
    {SMD_MonProcMainMonSoloSwMode, "RDQ4:Current/MonProc/MainMon/Speaker/SoloSw/Mode"},
    {SMD_MonProcMainMonSoloSwOn, "RDQ4:Current/MonProc/MainMon/Speaker/SoloSw/On"},
    {SMD_MonProcMainMonOnCommonForGui, "RDQ4:Current/MonProc/MainMon/On"},
    {SMD_MonProcMainMonDMixInt, "RDQ4:Current/MonProc/MainMon/DMixInt/On"},
    {SMD_MonProcMainMonOutChOrder, "RDQ4:Current/MonProc/MainMon/Out/ChOrder"},
    {SMD_MonProcMtrxOutOscInt, "RDQ4:Current/MonProc/MtrxOut/OSCInt"},
    {SMD_MonProcMtrxOutMeterOrder, "RDQ4:Current/MonProc/MtrxOut/Meter/Order"},
    {SMD_MonProcMtrxOutMeterPosition, "RDQ4:Current/MonProc/MtrxOut/Meter/Position"},
    {SMD_MonProcDownMixChAtt, "RDQ4:Current/MonProc/DownMix/Trim/Level"},
    {SMD_MonProcHpLevel, "RDQ4:Current/MonProc/Head/Level"},
    {SMD_MonProcHpOn, "RDQ4:Current/MonProc/Head/On"},
    {SMD_MonProcOscSourceSel, "RDQ4:Current/MonProc/OSC/Source/Sel"},
    {SMD_MonProcOscTrim, "RDQ4:Current/MonProc/OSC/Trim/Level"},
    {SMD_ComProcTbMixDim, "RDQ4:Current/ComProc/TB/MixDim/Level"},
    {SMD_ComProcTbDimLink, "RDQ4:Current/ComProc/TB/DimLink/On"},
    {SMD_ComProcTbSpfLink, "RDQ4:Current/ComProc/TB/SpfLink/On"},
    {SMD_ComProcCueChAtt, "RDQ4:Current/MonProc/Cue/Trim/Level"},
    {SMD_ComProcCueOnForGui, "RDQ4:Current/ComProc/Cue/On"},
    {SMD_ComProcSlsChAtt, "RDQ4:Current/MonProc/SLS/Trim/Level"},
    {SMD_ComProcSlsOnForGui, "RDQ4:Current/ComProc/SLS/On"},
    {SMD_ComProcSlsAutoCutConf, "RDQ4:Current/ComProc/SLS/AutoCutConf"},
    {SMD_ComProcTbDestOnForGui, "RDQ4:Current/ComProc/TB/Dest/On"},
    {SMD_ComProcTbDestBus, "RDQ4:Current/ComProc/TB/Dest/Bus"},
    {SMD_ComProcTbDestMic, "RDQ4:Current/ComProc/TB/Dest/Mic"},
    {SMD_ComProcTbDestSend, "RDQ4:Current/ComProc/TB/Dest/Send"},
    {SMD_ComProcTbDestLevel, "RDQ4:Current/ComProc/TB/Trim/Level"},
    {SMD_ComProcCueLight, "RDQ4:Current/ComProc/CueLight/On"},
    {SMD_ComProcGpiOutBehave, "RDQ4:Current/ComProc/GPIOut/Behave"},
    {SMD_ComProcGpiInTrig, "RDQ4:Current/ComProc/GPIIn/Trig"},
    {SMD_ChProcInName, "RDQ4:Current/ChProc/Name"},
    {SMD_ChProcInSourceSel, "RDQ4:Current/ChProcIn/Source/Sel"},
    {SMD_ChProcInCoughOnForGui, "RDQ4:Current/ComProc/Cough/On"},
    {SMD_ChProcInCoughForceOnForGui, "RDQ4:Current/ComProc/Cough/ForceOn"},
    {SMD_ChProcInRtbForGui, "RDQ4:Current/ComProc/RTB/On"},
    {SMD_ChProcInTrim, "RDQ4:Current/ChProcIn/Trim/Level"},
    {SMD_ChProcInPhase, "RDQ4:Current/ChProcIn/Phase"},
    {SMD_ChProcInFilterHpfOn, "RDQ4:Current/ChProcIn/Filter/HPF/On"},
    {SMD_ChProcInFilterHpfFreq, "RDQ4:Current/ChProcIn/Filter/HPF/Freq"},
    {SMD_ChProcInFilterLpfOn, "RDQ4:Current/ChProcIn/Filter/LPF/On"},
    {SMD_ChProcInFilterLpfFreq, "RDQ4:Current/ChProcIn/Filter/LPF/Freq"},
    {SMD_ChProcInEqOn, "RDQ4:Current/ChProcIn/EQ/On"},
    {SMD_ChProcInEqCurveType, "RDQ4:Current/ChProcIn/EQ/CurveType"},
    {SMD_ChProcInEqFreq, "RDQ4:Current/ChProcIn/EQ/Freq"},
    {SMD_ChProcInEqGain, "RDQ4:Current/ChProcIn/EQ/Gain"},
    {SMD_ChProcInEqQPeak, "RDQ4:Current/ChProcIn/EQ/Q/Peak"},
    {SMD_ChProcInEqQShelv, "RDQ4:Current/ChProcIn/EQ/Q/Shelv"},
    {SMD_ChProcInEqQNotch, "RDQ4:Current/ChProcIn/EQ/Q/Notch"},
    {SMD_ChProcInEqType, "RDQ4:Current/ChProcIn/EQ/Type"},
    {SMD_ChProcInCompOn, "RDQ4:Current/ChProcIn/Comp/On"},
    {SMD_ChProcInCompThreshold, "RDQ4:Current/ChProcIn/Comp/Threshold"},
    {SMD_ChProcInCompRatio, "RDQ4:Current/ChProcIn/Comp/Ratio"},
    {SMD_ChProcInCompAttack, "RDQ4:Current/ChProcIn/Comp/Attack"},
    {SMD_ChProcInCompRelease, "RDQ4:Current/ChProcIn/Comp/Release"},
    {SMD_ChProcInCompKnee, "RDQ4:Current/ChProcIn/Comp/Knee"},
    {SMD_ChProcInCompInGain, "RDQ4:Current/ChProcIn/Comp/InGain"},
    {SMD_ChProcInCompOutGain, "RDQ4:Current/ChProcIn/Comp/OutGain"},
    {SMD_ChProcInInsertOn, "RDQ4:Current/ChProcIn/Insert/On"},
    {SMD_ChProcInInsertTrim, "RDQ4:Current/ChProcIn/Insert/Trim/Level"},
    {SMD_ChProcInFaderOn, "RDQ4:Current/ChProcIn/Fader/On"},
    {SMD_ChProcInFaderLevel, "RDQ4:Current/ChProcIn/Fader/Level"},
    {SMD_ChProcInOutputPfl, "RDQ4:Current/ChProcIn/Output/PFL"},
    {SMD_ChProcInOutputAfl, "RDQ4:Current/ChProcIn/Output/AFL"},
    {SMD_ChProcInOutputPan, "RDQ4:Current/ChProcIn/Output/Pan"},
    {SMD_ChProcInMuteSwMode, "RDQ4:Current/ChProc/MuteSwMode"},
    {SMD_ChProcInMeterPosition, "RDQ4:Current/ChProc/Meter/Position"},
    {SMD_SpProcSel, "RDQ4:Current/SpProc/Sel"},
    {SMD_SpProcLfeFilter, "RDQ4:Current/SpProc/LFE/Filter/On"},
    {SMD_SpProcLfeTrimOn, "RDQ4:Current/SpProc/LFE/Trim/On"},
    {SMD_SpProcLfeTrim, "RDQ4:Current/SpProc/LFE/Trim/Level"},
    {SMD_SpProcSubOutTrim, "RDQ4:Current/SpProc/SubOut/Trim/Level"},
    {SMD_SpProcMtrxInType, "RDQ4:Current/SpProc/MtrxIn/Type"},
    {SMD_SpProcMtrxInTrim, "RDQ4:Current/SpProc/MtrxIn/Trim/Level"},
    {SMD_SpProcMtrxInFilterChangeIIR, "RDQ4:Current/SpProc/MtrxIn/Filter/ChangeIIR"},
    {SMD_SpProcMtrxInFilterMethod, "RDQ4:Current/SpProc/MtrxIn/Filter/Method"},
    {SMD_SpProcMtrxInFilterType, "RDQ4:Current/SpProc/MtrxIn/Filter/Type"},
    {SMD_SpProcMtrxInFilterTypeLfe, "RDQ4:Current/SpProc/MtrxIn/Filter/Type/LFE"},
    {SMD_SpProcMtrxInFilterTempIir, "RDQ4:Current/SpProc/MtrxIn/Filter/TempIIR"},
    {SMD_SpProcMtrxInFilterLpfFreq, "RDQ4:Current/SpProc/MtrxIn/Filter/Freq"},
    {SMD_SpProcMtrxInFilterHpfSlope, "RDQ4:Current/SpProc/MtrxIn/IIRFilter/HPF/Slope"},
    {SMD_SpProcMtrxInFilterLpfSlope, "RDQ4:Current/SpProc/MtrxIn/IIRFilter/LPF/Slope"},
    {SMD_SpProcMtrxInPatch, "RDQ4:Current/SpProc/MtrxIn/Patch"},
    {SMD_SpProcMtrxOutTrim, "RDQ4:Current/SpProc/MtrxOut/Trim/Level"},
    {SMD_SpProcMtrxOutDelay, "RDQ4:Current/SpProc/MtrxOut/Delay"},
    {SMD_SpProcMtrxOutEqFreq, "RDQ4:Current/SpProc/MtrxOut/EQ/Freq"},
    {SMD_SpProcMtrxOutEqGain, "RDQ4:Current/SpProc/MtrxOut/EQ/Gain"},
    {SMD_SpProcMtrxOutEqQPeak, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Peak"},
    {SMD_SpProcMtrxOutEqQShelv, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Shelv"},
    {SMD_SpProcMtrxOutEqQNotch, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Notch"},
    {SMD_SpProcMtrxOutEqType, "RDQ4:Current/SpProc/MtrxOut/EQ/Type"},
    {SMD_ComProcTbMicInPatch, "RDQ4:Current/ComProc/TB/Mic/InPatch"},
    {SMD_ComProcTbMicLock, "RDQ4:Current/ComProc/TB/Mic/Lock"},
    {SMD_SpProcSubInInPatch, "RDQ4:Current/SpProc/SubIn/InPatch"},
    {SMD_SpProcSubInLock, "RDQ4:Current/SpProc/SubIn/Lock"},
    {SMD_ChProcInInPatch, "RDQ4:Current/ChProcIn/InPatch"},
    {SMD_ChProcInLock, "RDQ4:Current/ChProcIn/Lock"},
    {SMD_ChProcInInsertRtnInPatch, "RDQ4:Current/ChProcIn/Insert/Rtn/InPatch"},
    {SMD_MonMtrxMtrxInInPatch, "RDQ4:Current/MonMtrx/MtrxIn/InPatch"},
    {SMD_MonMtrxMtrxInLock, "RDQ4:Current/MonMtrx/MtrxIn/Lock"},
    {SMD_SpProcMtrxInInPatch, "RDQ4:Current/SpProc/MtrxIn/InPatch"},
    {SMD_SpProcMtrxInLock, "RDQ4:Current/SpProc/MtrxIn/Lock"},
    {SMD_OutPatchAnalogOutPatch, "RDQ4:Current/OutPatch/Analog/OutPacth"},
    {SMD_OutPatchAnalogLock, "RDQ4:Current/OutPatch/Analog/Lock"},
    {SMD_OutPatchAesOutPatch, "RDQ4:Current/OutPatch/AES/OutPacth"},
    {SMD_OutPatchAesLock, "RDQ4:Current/OutPatch/AES/Lock"},
    {SMD_OutPatchDanteOutPatch, "RDQ4:Current/OutPatch/Dante/OutPacth"},
    {SMD_OutPatchDanteLock, "RDQ4:Current/OutPatch/Dante/Lock"},
    {SMD_DevEmergencyMode, "RDQ4:Current/Dev/Scene/UseEmg"},
    {SMD_DevFsInfo, "RDQ4:Current/Dev/Fs"},
    {SMD_DevWclkSource, "RDQ4:Current/Dev/WClk/Source"},
    {SMD_DevClkSourceLockSts, "RDQ4:Current/Dev/ClkSource/LockSts"},
    {SMD_DevIpSelectMode, "IO:Current/Dev/IPSelectMode"},
    {SMD_DevIpAddress, "IO:Current/Dev/IPAddress"},
    {SMD_DevSubnetMask, "IO:Current/Dev/SubnetMask"},
    {SMD_DevDefaultGateway, "IO:Current/Dev/DefaultGateway"},
    {SMD_DevIpAddressNextBoot, "IO:NextBoot/Dev/IPAddress"},
    {SMD_DevSubnetMaskNextBoot, "IO:NextBoot/Dev/SubnetMask"},
    {SMD_DevDefaultGatewayNextBoot, "IO:NextBoot/Dev/DefaultGateway"},
    {SMD_DevClientType, "RDQ4:Current/Dev/Connect/Node/Type"},
    {SMD_DevGenfuncForGui, "RDQ4:Current/Dev/GenFunc/On"},
    {SMD_DevInputAnalogLevel, "RDQ4:Current/Dev/Input/Analog/Level"},
    {SMD_DevInputAesSrcOn, "RDQ4:Current/Dev/Input/AES/SRC/On"},
    {SMD_MonProcMainMonLipSyncDlyExt, "RDQ4:Current/MonProc/MainMon/LipSyncDly/Time"},
    {SMD_MonMtrxMainMonSourceSumForGui, "RDQ4:Current/MonMtrx/MainMon/Source/Sum"},
};

// SMD_ChProcInName also has a row in kItemPathRows with the same path. itemOf on either table
// finds it, and which table is asked decides whether the value is handled as a number or as text.
const PathRow kStringItemRows[] = {
    {SMD_MonMtrxMainMonSourceSourceLabel, "RDQ4:Current/MonMtrx/Source/Label"},
    {SMD_MonMtrxCueSourceLabel, "RDQ4:Current/MonMtrx/CueMix/Label"},
    {SMD_MonMtrxOutLabel, "RDQ4:Current/MonMtrx/MtrxOut/Label"},
    {SMD_ChProcInName, "RDQ4:Current/ChProc/Name"},
    {SMD_SpProcMtrxOutLabel, "RDQ4:Current/SpProc/MtrxOut/Label"},
    {SMD_InPatchAnalogDescript, "RDQ4:Current/InPatch/Analog/Descript"},
    {SMD_InPatchAesDescript, "RDQ4:Current/InPatch/AES/Descript"},
    {SMD_InPatchDanteDescript, "RDQ4:Current/InPatch/Dante/Descript"},
    {SMD_OutPatchAnalogDescript, "RDQ4:Current/OutPatch/Analog/Descript"},
    {SMD_OutPatchAesDescript, "RDQ4:Current/OutPatch/AES/Descript"},
    {SMD_OutPatchDanteDescript, "RDQ4:Current/OutPatch/Dante/Descript"},
    {SMD_UserAssignLabel, "RDQ4:Current/Dev/UserAssign/Label"},
    {SMD_DevNickName, "RDQ4:Current/Dev/Nickname"},
};

// The rows need ascending item order like every PathTable. SMD_DevSystemAlarm and its path also
// appear in kDeviceOnlyRows and in DeviceValueList, so the spelling must stay equal in all three.
const PathRow kFunctionItemRows[] = {
    {SMD_ComProcGpiOutFunc, "RDQ4:Current/ComProc/GPIOut/Func"},
    {SMD_ComProcGpiInFunc, "RDQ4:Current/ComProc/GPIIn/Func"},
    {SMD_UserAssignFunction, "RDQ4:Current/Dev/UserAssign/Func"},
    {SMD_DevSystemAlarm, "RDQ4:Current/Dev/Alarm"},
};

// A single row. EffectOrderTable is built with the literal count 1, so adding a row here also
// means changing that count.
const PathRow kEffectOrderRows[] = {
    {SMD_ChProcInEffectOrder, "RDQ4:Current/ChProcIn/EffctOrder"},
};

// Built with the literal count 2 for LibraryIndexTable. The two rows must stay in ascending item
// order for pathOf.
const PathRow kLibraryIndexRows[] = {
    {SMD_DevSnapshot, "RDQ4:Current/Dev/Snapshot/LibIndex"},
    {SMD_DevScene, "RDQ4:Current/Dev/Scene/LibIndex"},
};

// A single row, matched by the literal count 1 given to ColourTable.
const PathRow kColourRows[] = {
    {SMD_UserAssignColor, "RDQ4:Current/Dev/UserAssign/Color"},
};

// Each path here repeats one from kItemPathRows or kFunctionItemRows. This table only marks
// membership, so a path changed in one place must be changed in the other, or contains and itemOf
// will disagree between the tables.
const PathRow kDeviceOnlyRows[] = {
    {SMD_DevClkSourceLockSts, "RDQ4:Current/Dev/ClkSource/LockSts"},
    {SMD_DevIpSelectMode, "IO:Current/Dev/IPSelectMode"},
    {SMD_DevIpAddress, "IO:Current/Dev/IPAddress"},
    {SMD_DevSubnetMask, "IO:Current/Dev/SubnetMask"},
    {SMD_DevDefaultGateway, "IO:Current/Dev/DefaultGateway"},
    {SMD_DevClientType, "RDQ4:Current/Dev/Connect/Node/Type"},
    {SMD_DevSystemAlarm, "RDQ4:Current/Dev/Alarm"},
};

} // namespace

// The sizeof ratio yields the row count at compile time, so rows added to these arrays are counted
// automatically. That does not hold for the three tables below that use literal counts.
const PathTable ItemPathTable(kItemPathRows, sizeof kItemPathRows / sizeof kItemPathRows[0]);
const PathTable StringItemTable(kStringItemRows, sizeof kStringItemRows / sizeof kStringItemRows[0]);
const PathTable FunctionItemTable(kFunctionItemRows, sizeof kFunctionItemRows / sizeof kFunctionItemRows[0]);
// These counts are written as literals and must equal the lengths of their arrays. A larger count
// would let pathOf and itemOf read past the array.
const PathTable EffectOrderTable(kEffectOrderRows, 1);
const PathTable LibraryIndexTable(kLibraryIndexRows, 2);
const PathTable ColourTable(kColourRows, 1);
const PathTable DeviceOnlyTable(kDeviceOnlyRows, sizeof kDeviceOnlyRows / sizeof kDeviceOnlyRows[0]);

// relatedItem scans all ten rows and returns the partner of the first row whose item matches. If
// an item were listed twice, only its first partner would ever be returned.
const RelatedRow RelatedItemTable[10] = {
    {SMD_MonProcMainMonDimOnForGui, SMD_MonProcMainMonDimOn},
    {SMD_MonProcMainMonOnCommonForGui, SMD_MonProcMainMonOnCommon},
    {SMD_ComProcCueOnForGui, SMD_ComProcCueOn},
    {SMD_ComProcSlsOnForGui, SMD_ComProcSlsOn},
    {SMD_ComProcTbDestOnForGui, SMD_ComProcTbDestOn},
    {SMD_ChProcInCoughOnForGui, SMD_ChProcInCoughOn},
    {SMD_ChProcInCoughForceOnForGui, SMD_ChProcInCoughForceOn},
    {SMD_ChProcInRtbForGui, SMD_ChProcInRtb},
    {SMD_DevGenfuncForGui, SMD_DevGenfunc},
    {SMD_MonMtrxMainMonSourceSumForGui, SMD_MonMtrxMainMonSourceSumExt},
};

// When no row matches, the item itself comes back, so callers can apply the result without first
// checking for a partner. For example, SMD_ChProcInCoughOnForGui yields SMD_ChProcInCoughOn, and
// SMD_ChProcInTrim yields SMD_ChProcInTrim.
int relatedItem(int item)
{
    for (const RelatedRow& row : RelatedItemTable) {
        if (row.item == item)
            return row.partner;
    }
    return item;
}

// Row order matters here because the live list is the first LiveValueListCount rows (10), from
// SMD_MonProcMainMonDMixInt to SMD_SpProcSel. Moving a row across that boundary adds it to or
// drops it from the live list. The path strings repeat those of the path tables and must stay
// identical to them.
const ValueListRow DeviceValueList[21] = {
    {SMD_MonProcMainMonDMixInt, "RDQ4:Current/MonProc/MainMon/DMixInt/On", 1, 1},
    {SMD_MonProcMtrxOutOscInt, "RDQ4:Current/MonProc/MtrxOut/OSCInt", 32, 1},
    {SMD_ComProcTbDestOnForGui, "RDQ4:Current/ComProc/TB/Dest/On", 8, 1},
    {SMD_ComProcCueLight, "RDQ4:Current/ComProc/CueLight/On", 8, 1},
    {SMD_ChProcInCoughOnForGui, "RDQ4:Current/ComProc/Cough/On", 8, 1},
    {SMD_ChProcInCoughForceOnForGui, "RDQ4:Current/ComProc/Cough/ForceOn", 8, 1},
    {SMD_ChProcInRtbForGui, "RDQ4:Current/ComProc/RTB/On", 8, 1},
    {SMD_ChProcInOutputPfl, "RDQ4:Current/ChProcIn/Output/PFL", 8, 1},
    {SMD_ChProcInOutputAfl, "RDQ4:Current/ChProcIn/Output/AFL", 8, 1},
    {SMD_SpProcSel, "RDQ4:Current/SpProc/Sel", 1, 1},
    {SMD_DevClkSourceLockSts, "RDQ4:Current/Dev/ClkSource/LockSts", 5, 1},
    {SMD_DevIpSelectMode, "IO:Current/Dev/IPSelectMode", 1, 1},
    {SMD_DevIpAddress, "IO:Current/Dev/IPAddress", 4, 1},
    {SMD_DevSubnetMask, "IO:Current/Dev/SubnetMask", 4, 1},
    {SMD_DevDefaultGateway, "IO:Current/Dev/DefaultGateway", 4, 1},
    {SMD_DevIpAddressNextBoot, "IO:NextBoot/Dev/IPAddress", 4, 1},
    {SMD_DevSubnetMaskNextBoot, "IO:NextBoot/Dev/SubnetMask", 4, 1},
    {SMD_DevDefaultGatewayNextBoot, "IO:NextBoot/Dev/DefaultGateway", 4, 1},
    {SMD_DevClientType, "RDQ4:Current/Dev/Connect/Node/Type", 16, 1},
    {SMD_DevNickName, "RDQ4:Current/Dev/Nickname", 1, 1},
    {SMD_DevSystemAlarm, "RDQ4:Current/Dev/Alarm", 1, 1},
};

// Scans all DeviceValueListCount rows. SMD_DevIpAddress, for example, is found here at row 12.
bool inDeviceValueList(int item)
{
    for (std::size_t i = 0; i < DeviceValueListCount; ++i) {
        if (DeviceValueList[i].item == item)
            return true;
    }
    return false;
}

// Scans only the first LiveValueListCount rows. SMD_DevIpAddress therefore gives false here but
// true from inDeviceValueList, while SMD_SpProcSel, the tenth row, gives true from both.
bool inLiveValueList(int item)
{
    for (std::size_t i = 0; i < LiveValueListCount; ++i) {
        if (LiveValueList[i].item == item)
            return true;
    }
    return false;
}

// Rows are keyed by (item, y), where y is the element of the item. The group does not always
// follow y in order: SMD_ChProcInEqQShelv with y 1 maps to "eq4", and SMD_ChProcInEqQNotch with y
// 0 maps to "eq2". New rows must therefore give the group explicitly. The declared bound of 46
// must match ChannelPasteKeyCount.
const PasteKeyRow ChannelPasteKeyTable[46] = {
    {SMD_ChProcInSourceSel, 0, "source", "sel"},
    {SMD_ChProcInTrim, 0, "trim", "trim"},
    {SMD_ChProcInPhase, 0, "phase", "phase"},
    {SMD_ChProcInEffectOrder, 0, "efford", "order"},
    {SMD_ChProcInFilterHpfOn, 0, "hpf", "on"},
    {SMD_ChProcInFilterHpfFreq, 0, "hpf", "freq"},
    {SMD_ChProcInFilterLpfOn, 0, "lpf", "on"},
    {SMD_ChProcInFilterLpfFreq, 0, "lpf", "freq"},
    {SMD_ChProcInEqOn, 0, "eq", "on"},
    {SMD_ChProcInEqCurveType, 0, "eq", "ctype"},
    {SMD_ChProcInEqFreq, 0, "eq1", "freq"},
    {SMD_ChProcInEqFreq, 1, "eq2", "freq"},
    {SMD_ChProcInEqFreq, 2, "eq3", "freq"},
    {SMD_ChProcInEqFreq, 3, "eq4", "freq"},
    {SMD_ChProcInEqGain, 0, "eq1", "gain"},
    {SMD_ChProcInEqGain, 1, "eq2", "gain"},
    {SMD_ChProcInEqGain, 2, "eq3", "gain"},
    {SMD_ChProcInEqGain, 3, "eq4", "gain"},
    {SMD_ChProcInEqQPeak, 0, "eq1", "q_peak"},
    {SMD_ChProcInEqQPeak, 1, "eq2", "q_peak"},
    {SMD_ChProcInEqQPeak, 2, "eq3", "q_peak"},
    {SMD_ChProcInEqQPeak, 3, "eq4", "q_peak"},
    {SMD_ChProcInEqQShelv, 0, "eq1", "q_shelv"},
    {SMD_ChProcInEqQShelv, 1, "eq4", "q_shelv"},
    {SMD_ChProcInEqQNotch, 0, "eq2", "q_notch"},
    {SMD_ChProcInEqQNotch, 1, "eq3", "q_notch"},
    {SMD_ChProcInEqType, 0, "eq1", "type"},
    {SMD_ChProcInEqType, 1, "eq2", "type"},
    {SMD_ChProcInEqType, 2, "eq3", "type"},
    {SMD_ChProcInEqType, 3, "eq4", "type"},
    {SMD_ChProcInCompOn, 0, "comp", "on"},
    {SMD_ChProcInCompThreshold, 0, "comp", "thresh"},
    {SMD_ChProcInCompRatio, 0, "comp", "ratio"},
    {SMD_ChProcInCompAttack, 0, "comp", "attack"},
    {SMD_ChProcInCompRelease, 0, "comp", "release"},
    {SMD_ChProcInCompKnee, 0, "comp", "knee"},
    {SMD_ChProcInCompInGain, 0, "comp", "ingain"},
    {SMD_ChProcInCompOutGain, 0, "comp", "outgain"},
    {SMD_ChProcInInsertOn, 0, "inst", "on"},
    {SMD_ChProcInInsertTrim, 0, "inst", "trim"},
    {SMD_ChProcInFaderOn, 0, "fader", "on"},
    {SMD_ChProcInFaderLevel, 0, "fader", "level"},
    {SMD_ChProcInOutputPfl, 0, "output", "pfl"},
    {SMD_ChProcInOutputAfl, 0, "output", "afl"},
    {SMD_ChProcInOutputPan, 0, "output", "pan"},
    {SMD_ChProcInInsertRtnInPatch, 0, "inst", "inpatch"},
};

// Same layout as the channel table, with six bands. Here SMD_SpProcMtrxOutEqQShelv with y 1 maps
// to "eq6", and SMD_SpProcMtrxOutEqQNotch with y 0 to 3 maps to "eq2" to "eq5". The declared bound
// of 32 must match SpeakerOutPasteKeyCount.
const PasteKeyRow SpeakerOutPasteKeyTable[32] = {
    {SMD_SpProcMtrxOutTrim, 0, "trim", "trim"},
    {SMD_SpProcMtrxOutDelay, 0, "delay", "delay"},
    {SMD_SpProcMtrxOutEqFreq, 0, "eq1", "freq"},
    {SMD_SpProcMtrxOutEqFreq, 1, "eq2", "freq"},
    {SMD_SpProcMtrxOutEqFreq, 2, "eq3", "freq"},
    {SMD_SpProcMtrxOutEqFreq, 3, "eq4", "freq"},
    {SMD_SpProcMtrxOutEqFreq, 4, "eq5", "freq"},
    {SMD_SpProcMtrxOutEqFreq, 5, "eq6", "freq"},
    {SMD_SpProcMtrxOutEqGain, 0, "eq1", "gain"},
    {SMD_SpProcMtrxOutEqGain, 1, "eq2", "gain"},
    {SMD_SpProcMtrxOutEqGain, 2, "eq3", "gain"},
    {SMD_SpProcMtrxOutEqGain, 3, "eq4", "gain"},
    {SMD_SpProcMtrxOutEqGain, 4, "eq5", "gain"},
    {SMD_SpProcMtrxOutEqGain, 5, "eq6", "gain"},
    {SMD_SpProcMtrxOutEqQPeak, 0, "eq1", "q_peak"},
    {SMD_SpProcMtrxOutEqQPeak, 1, "eq2", "q_peak"},
    {SMD_SpProcMtrxOutEqQPeak, 2, "eq3", "q_peak"},
    {SMD_SpProcMtrxOutEqQPeak, 3, "eq4", "q_peak"},
    {SMD_SpProcMtrxOutEqQPeak, 4, "eq5", "q_peak"},
    {SMD_SpProcMtrxOutEqQPeak, 5, "eq6", "q_peak"},
    {SMD_SpProcMtrxOutEqQShelv, 0, "eq1", "q_shelv"},
    {SMD_SpProcMtrxOutEqQShelv, 1, "eq6", "q_shelv"},
    {SMD_SpProcMtrxOutEqQNotch, 0, "eq2", "q_notch"},
    {SMD_SpProcMtrxOutEqQNotch, 1, "eq3", "q_notch"},
    {SMD_SpProcMtrxOutEqQNotch, 2, "eq4", "q_notch"},
    {SMD_SpProcMtrxOutEqQNotch, 3, "eq5", "q_notch"},
    {SMD_SpProcMtrxOutEqType, 0, "eq1", "type"},
    {SMD_SpProcMtrxOutEqType, 1, "eq2", "type"},
    {SMD_SpProcMtrxOutEqType, 2, "eq3", "type"},
    {SMD_SpProcMtrxOutEqType, 3, "eq4", "type"},
    {SMD_SpProcMtrxOutEqType, 4, "eq5", "type"},
    {SMD_SpProcMtrxOutEqType, 5, "eq6", "type"},
};

namespace {

// A linear scan that returns the first row whose item and y both match. An item that has rows but
// is asked for with a y it lacks gives null, the same as an item that has no rows at all.
const PasteKeyRow* findPasteKey(const PasteKeyRow* rows, std::size_t count, int item, int y)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].item == item && rows[i].y == y)
            return &rows[i];
    }
    return nullptr;
}

} // namespace

// For example, (SMD_ChProcInEqGain, 2) returns the row with group "eq3" and key "gain".
// (SMD_ChProcInEqQShelv, 2) returns null because that item has only y 0 and 1.
const PasteKeyRow* channelPasteKey(int item, int y)
{
    return findPasteKey(ChannelPasteKeyTable, ChannelPasteKeyCount, item, y);
}

// For example, (SMD_SpProcMtrxOutEqFreq, 4) returns group "eq5", key "freq". Any channel item
// returns null here because this table holds only speaker-output items.
const PasteKeyRow* speakerOutPasteKey(int item, int y)
{
    return findPasteKey(SpeakerOutPasteKeyTable, SpeakerOutPasteKeyCount, item, y);
}

// The inverse of effectValue for values 1 to 5. Any other value, including 0, becomes '-'.
char effectLetter(int value)
{
    switch (value) {
    case 1: return 'F';
    case 2: return 'E';
    case 3: return 'C';
    case 4: return 'I';
    case 5: return 'V';
    default: return '-';
    }
}

// The match is case-sensitive, so 'f' gives 0. Because '-' also gives 0 and effectLetter(0) gives
// '-', an unknown element converts back and forth unchanged as 0 and '-'.
int effectValue(char letter)
{
    switch (letter) {
    case 'F': return 1;
    case 'E': return 2;
    case 'C': return 3;
    case 'I': return 4;
    case 'V': return 5;
    default: return 0;
    }
}

// The index is the scene number minus one, so scene 1 is "scene_1". There is no bounds check, so
// callers must keep the index within 0 to 19.
const char* const SceneFileNames[20] = {
    "scene_1", "scene_2", "scene_3", "scene_4", "scene_5", "scene_6", "scene_7",
    "scene_8", "scene_9", "scene_10", "scene_11", "scene_12", "scene_13", "scene_14",
    "scene_15", "scene_16", "scene_17", "scene_18", "scene_19", "scene_20",
};

// Indexed the same way as SceneFileNames, so index 19 is "snapshot_20". The index must likewise
// stay within 0 to 19.
const char* const SnapshotFileNames[20] = {
    "snapshot_1", "snapshot_2", "snapshot_3", "snapshot_4", "snapshot_5", "snapshot_6", "snapshot_7",
    "snapshot_8", "snapshot_9", "snapshot_10", "snapshot_11", "snapshot_12", "snapshot_13", "snapshot_14",
    "snapshot_15", "snapshot_16", "snapshot_17", "snapshot_18", "snapshot_19", "snapshot_20",
};

} // namespace RDQ4Protocol

#include "RDQ4/ItemPathTable.h"

#include <cstring>

namespace RDQ4Protocol {

const char* PathTable::pathOf(int item) const
{
    // Rows are few and sorted; a binary search keeps this allocation- and lock-free.
    std::size_t lo = 0, hi = count_;
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (rows_[mid].item < item)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < count_ && rows_[lo].item == item ? rows_[lo].path : nullptr;
}

int PathTable::itemOf(const std::string& path) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (path == rows_[i].path)
            return rows_[i].item;
    }
    return -1;
}

namespace {

const PathRow kItemPathRows[] = {
    {0, "RDQ4:Current/MonMtrx/MainMon/Source/Mon/Sel"}, // MonMtrxMainMonSourceSel
    {4, "RDQ4:Current/MonMtrx/Source/Trim/Level"}, // MonMtrxMainMonSourceTrim
    {6, "RDQ4:Current/MonMtrx/MainMon/Source/Cue/Sel"}, // MonMtrxCueSourceSel
    {9, "RDQ4:Current/MonMtrx/CueMix/Trim/Level"}, // MonMtrxCueSourceTrim
    {13, "RDQ4:Current/MonMtrx/Head/Source/Mon/Sel"}, // MonMtrxHpMainMonSourceSel
    {14, "RDQ4:Current/MonMtrx/Head/Source/Sum"}, // MonMtrxHpMainMonSourceSum
    {15, "RDQ4:Current/MonMtrx/Head/Source/Cue/Sel"}, // MonMtrxHpCueSourceSel
    {16, "RDQ4:Current/MonMtrx/MtrxIn/Trim/Level"}, // MonMtrxMatrxinTrim
    {17, "RDQ4:Current/MonMtrx/MtrxIn/Mix/Level"}, // MonMtrxMatrxinMixLevel
    {18, "RDQ4:Current/MonMtrx/MtrxIn/Mix/On"}, // MonMtrxMatrxinOn
    {19, "RDQ4:Current/MonMtrx/Strip/Trim/Level"}, // MonMtrxStripTrim
    {20, "RDQ4:Current/MonMtrx/Strip/Mix/Level"}, // MonMtrxStripMixLevel
    {21, "RDQ4:Current/MonMtrx/Strip/Mix/On"}, // MonMtrxStripMixOn
    {22, "RDQ4:Current/MonMtrx/Strip/Mix/Sel"}, // MonMtrxStripSelectLRMono
    {26, "RDQ4:Current/MonProc/MainMon/Mono2StDim/Level"}, // MonProcMainMonMonoAssignDim
    {27, "RDQ4:Current/MonProc/MainMon/St2MonoDim/Level"}, // MonProcMainMonStereoAssignDim
    {28, "RDQ4:Current/MonProc/MainMon/Out/Level"}, // MonProcMainMonOutLevel
    {30, "RDQ4:Current/MonProc/MainMon/RefLevel/Level"}, // MonProcMainMonRefLevel
    {31, "RDQ4:Current/MonProc/MainMon/Out/SPLOffset"}, // MonProcMainMonSplOffsetLevel
    {32, "RDQ4:Current/MonProc/MainMon/Recall/Level/Mode"}, // MonProcMainMonRecallBehave
    {33, "RDQ4:Current/MonProc/MainMon/Launch/Level/Mode"}, // MonProcMainMonLaunchBehave
    {34, "RDQ4:Current/MonProc/MainMon/Dim/Level"}, // MonProcMainMonDimLevel
    {36, "RDQ4:Current/MonProc/MainMon/Dim/On"}, // MonProcMainMonDimOnForGui
    {40, "RDQ4:Current/MonProc/MainMon/Trim/Level"}, // MonProcMainMonChAtt
    {41, "RDQ4:Current/MonProc/MainMon/Speaker/SoloSw/Mode"}, // MonProcMainMonSoloSwMode
    {42, "RDQ4:Current/MonProc/MainMon/Speaker/SoloSw/On"}, // MonProcMainMonSoloSwOn
    {44, "RDQ4:Current/MonProc/MainMon/On"}, // MonProcMainMonOnCommonForGui
    {46, "RDQ4:Current/MonProc/MainMon/DMixInt/On"}, // MonProcMainMonDMixInt
    {47, "RDQ4:Current/MonProc/MainMon/Out/ChOrder"}, // MonProcMainMonOutChOrder
    {49, "RDQ4:Current/MonProc/MtrxOut/OSCInt"}, // MonProcMtrxOutOscInt
    {50, "RDQ4:Current/MonProc/MtrxOut/Meter/Order"}, // MonProcMtrxOutMeterOrder
    {51, "RDQ4:Current/MonProc/MtrxOut/Meter/Position"}, // MonProcMtrxOutMeterPosition
    {52, "RDQ4:Current/MonProc/DownMix/Trim/Level"}, // MonProcDownMixChAtt
    {53, "RDQ4:Current/MonProc/Head/Level"}, // MonProcHpLevel
    {54, "RDQ4:Current/MonProc/Head/On"}, // MonProcHpOn
    {55, "RDQ4:Current/MonProc/OSC/Source/Sel"}, // MonProcOscSourceSel
    {56, "RDQ4:Current/MonProc/OSC/Trim/Level"}, // MonProcOscTrim
    {57, "RDQ4:Current/ComProc/TB/MixDim/Level"}, // ComProcTbMixDim
    {58, "RDQ4:Current/ComProc/TB/DimLink/On"}, // ComProcTbDimLink
    {59, "RDQ4:Current/ComProc/TB/SpfLink/On"}, // ComProcTbSpfLink
    {60, "RDQ4:Current/MonProc/Cue/Trim/Level"}, // ComProcCueChAtt
    {62, "RDQ4:Current/ComProc/Cue/On"}, // ComProcCueOnForGui
    {63, "RDQ4:Current/MonProc/SLS/Trim/Level"}, // ComProcSlsChAtt
    {65, "RDQ4:Current/ComProc/SLS/On"}, // ComProcSlsOnForGui
    {67, "RDQ4:Current/ComProc/SLS/AutoCutConf"}, // ComProcSlsAutoCutConf
    {69, "RDQ4:Current/ComProc/TB/Dest/On"}, // ComProcTbDestOnForGui
    {70, "RDQ4:Current/ComProc/TB/Dest/Bus"}, // ComProcTbDestBus
    {71, "RDQ4:Current/ComProc/TB/Dest/Mic"}, // ComProcTbDestMic
    {72, "RDQ4:Current/ComProc/TB/Dest/Send"}, // ComProcTbDestSend
    {73, "RDQ4:Current/ComProc/TB/Trim/Level"}, // ComProcTbDestLevel
    {74, "RDQ4:Current/ComProc/CueLight/On"}, // ComProcCueLight
    {76, "RDQ4:Current/ComProc/GPIOut/Behave"}, // ComProcGpiOutBehave
    {77, "RDQ4:Current/ComProc/GPIIn/Trig"}, // ComProcGpiInTrig
    {79, "RDQ4:Current/ChProc/Name"}, // ChProcInName
    {80, "RDQ4:Current/ChProcIn/Source/Sel"}, // ChProcInSourceSel
    {82, "RDQ4:Current/ComProc/Cough/On"}, // ChProcInCoughOnForGui
    {84, "RDQ4:Current/ComProc/Cough/ForceOn"}, // ChProcInCoughForceOnForGui
    {86, "RDQ4:Current/ComProc/RTB/On"}, // ChProcInRtbForGui
    {87, "RDQ4:Current/ChProcIn/Trim/Level"}, // ChProcInTrim
    {88, "RDQ4:Current/ChProcIn/Phase"}, // ChProcInPhase
    {90, "RDQ4:Current/ChProcIn/Filter/HPF/On"}, // ChProcInFilterHpfOn
    {91, "RDQ4:Current/ChProcIn/Filter/HPF/Freq"}, // ChProcInFilterHpfFreq
    {92, "RDQ4:Current/ChProcIn/Filter/LPF/On"}, // ChProcInFilterLpfOn
    {93, "RDQ4:Current/ChProcIn/Filter/LPF/Freq"}, // ChProcInFilterLpfFreq
    {94, "RDQ4:Current/ChProcIn/EQ/On"}, // ChProcInEqOn
    {95, "RDQ4:Current/ChProcIn/EQ/CurveType"}, // ChProcInEqCurveType
    {96, "RDQ4:Current/ChProcIn/EQ/Freq"}, // ChProcInEqFreq
    {97, "RDQ4:Current/ChProcIn/EQ/Gain"}, // ChProcInEqGain
    {98, "RDQ4:Current/ChProcIn/EQ/Q/Peak"}, // ChProcInEqQPeak
    {99, "RDQ4:Current/ChProcIn/EQ/Q/Shelv"}, // ChProcInEqQShelv
    {100, "RDQ4:Current/ChProcIn/EQ/Q/Notch"}, // ChProcInEqQNotch
    {101, "RDQ4:Current/ChProcIn/EQ/Type"}, // ChProcInEqType
    {102, "RDQ4:Current/ChProcIn/Comp/On"}, // ChProcInCompOn
    {103, "RDQ4:Current/ChProcIn/Comp/Threshold"}, // ChProcInCompThreshold
    {104, "RDQ4:Current/ChProcIn/Comp/Ratio"}, // ChProcInCompRatio
    {105, "RDQ4:Current/ChProcIn/Comp/Attack"}, // ChProcInCompAttack
    {106, "RDQ4:Current/ChProcIn/Comp/Release"}, // ChProcInCompRelease
    {107, "RDQ4:Current/ChProcIn/Comp/Knee"}, // ChProcInCompKnee
    {108, "RDQ4:Current/ChProcIn/Comp/InGain"}, // ChProcInCompInGain
    {109, "RDQ4:Current/ChProcIn/Comp/OutGain"}, // ChProcInCompOutGain
    {110, "RDQ4:Current/ChProcIn/Insert/On"}, // ChProcInInsertOn
    {111, "RDQ4:Current/ChProcIn/Insert/Trim/Level"}, // ChProcInInsertTrim
    {112, "RDQ4:Current/ChProcIn/Fader/On"}, // ChProcInFaderOn
    {113, "RDQ4:Current/ChProcIn/Fader/Level"}, // ChProcInFaderLevel
    {114, "RDQ4:Current/ChProcIn/Output/PFL"}, // ChProcInOutputPfl
    {115, "RDQ4:Current/ChProcIn/Output/AFL"}, // ChProcInOutputAfl
    {116, "RDQ4:Current/ChProcIn/Output/Pan"}, // ChProcInOutputPan
    {117, "RDQ4:Current/ChProc/MuteSwMode"}, // ChProcInMuteSwMode
    {118, "RDQ4:Current/ChProc/Meter/Position"}, // ChProcInMeterPosition
    {119, "RDQ4:Current/SpProc/Sel"}, // SpProcSel
    {120, "RDQ4:Current/SpProc/LFE/Filter/On"}, // SpProcLfeFilter
    {121, "RDQ4:Current/SpProc/LFE/Trim/On"}, // SpProcLfeTrimOn
    {122, "RDQ4:Current/SpProc/LFE/Trim/Level"}, // SpProcLfeTrim
    {125, "RDQ4:Current/SpProc/SubOut/Trim/Level"}, // SpProcSubOutTrim
    {126, "RDQ4:Current/SpProc/MtrxIn/Type"}, // SpProcMtrxInType
    {127, "RDQ4:Current/SpProc/MtrxIn/Trim/Level"}, // SpProcMtrxInTrim
    {128, "RDQ4:Current/SpProc/MtrxIn/Filter/ChangeIIR"}, // SpProcMtrxInFilterChangeIIR
    {129, "RDQ4:Current/SpProc/MtrxIn/Filter/Method"}, // SpProcMtrxInFilterMethod
    {130, "RDQ4:Current/SpProc/MtrxIn/Filter/Type"}, // SpProcMtrxInFilterType
    {131, "RDQ4:Current/SpProc/MtrxIn/Filter/Type/LFE"}, // SpProcMtrxInFilterTypeLfe
    {132, "RDQ4:Current/SpProc/MtrxIn/Filter/TempIIR"}, // SpProcMtrxInFilterTempIir
    {133, "RDQ4:Current/SpProc/MtrxIn/Filter/Freq"}, // SpProcMtrxInFilterLpfFreq
    {134, "RDQ4:Current/SpProc/MtrxIn/IIRFilter/HPF/Slope"}, // SpProcMtrxInFilterHpfSlope
    {135, "RDQ4:Current/SpProc/MtrxIn/IIRFilter/LPF/Slope"}, // SpProcMtrxInFilterLpfSlope
    {136, "RDQ4:Current/SpProc/MtrxIn/Patch"}, // SpProcMtrxInPatch
    {138, "RDQ4:Current/SpProc/MtrxOut/Trim/Level"}, // SpProcMtrxOutTrim
    {139, "RDQ4:Current/SpProc/MtrxOut/Delay"}, // SpProcMtrxOutDelay
    {140, "RDQ4:Current/SpProc/MtrxOut/EQ/Freq"}, // SpProcMtrxOutEqFreq
    {141, "RDQ4:Current/SpProc/MtrxOut/EQ/Gain"}, // SpProcMtrxOutEqGain
    {142, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Peak"}, // SpProcMtrxOutEqQPeak
    {143, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Shelv"}, // SpProcMtrxOutEqQShelv
    {144, "RDQ4:Current/SpProc/MtrxOut/EQ/Q/Notch"}, // SpProcMtrxOutEqQNotch
    {145, "RDQ4:Current/SpProc/MtrxOut/EQ/Type"}, // SpProcMtrxOutEqType
    {148, "RDQ4:Current/ComProc/TB/Mic/InPatch"}, // ComProcTbMicInPatch
    {149, "RDQ4:Current/ComProc/TB/Mic/Lock"}, // ComProcTbMicLock
    {150, "RDQ4:Current/SpProc/SubIn/InPatch"}, // SpProcSubInInPatch
    {151, "RDQ4:Current/SpProc/SubIn/Lock"}, // SpProcSubInLock
    {152, "RDQ4:Current/ChProcIn/InPatch"}, // ChProcInInPatch
    {153, "RDQ4:Current/ChProcIn/Lock"}, // ChProcInLock
    {154, "RDQ4:Current/ChProcIn/Insert/Rtn/InPatch"}, // ChProcInInsertRtnInPatch
    {155, "RDQ4:Current/MonMtrx/MtrxIn/InPatch"}, // MonMtrxMtrxInInPatch
    {156, "RDQ4:Current/MonMtrx/MtrxIn/Lock"}, // MonMtrxMtrxInLock
    {157, "RDQ4:Current/SpProc/MtrxIn/InPatch"}, // SpProcMtrxInInPatch
    {158, "RDQ4:Current/SpProc/MtrxIn/Lock"}, // SpProcMtrxInLock
    {162, "RDQ4:Current/OutPatch/Analog/OutPacth"}, // OutPatchAnalogOutPatch
    {163, "RDQ4:Current/OutPatch/Analog/Lock"}, // OutPatchAnalogLock
    {165, "RDQ4:Current/OutPatch/AES/OutPacth"}, // OutPatchAesOutPatch
    {166, "RDQ4:Current/OutPatch/AES/Lock"}, // OutPatchAesLock
    {168, "RDQ4:Current/OutPatch/Dante/OutPacth"}, // OutPatchDanteOutPatch
    {169, "RDQ4:Current/OutPatch/Dante/Lock"}, // OutPatchDanteLock
    {176, "RDQ4:Current/Dev/Scene/UseEmg"}, // DevEmergencyMode
    {177, "RDQ4:Current/Dev/Fs"}, // DevFsInfo
    {178, "RDQ4:Current/Dev/WClk/Source"}, // DevWclkSource
    {179, "RDQ4:Current/Dev/ClkSource/LockSts"}, // DevClkSourceLockSts
    {180, "IO:Current/Dev/IPSelectMode"}, // DevIpSelectMode
    {181, "IO:Current/Dev/IPAddress"}, // DevIpAddress
    {182, "IO:Current/Dev/SubnetMask"}, // DevSubnetMask
    {183, "IO:Current/Dev/DefaultGateway"}, // DevDefaultGateway
    {184, "IO:NextBoot/Dev/IPAddress"}, // DevIpAddressNextBoot
    {185, "IO:NextBoot/Dev/SubnetMask"}, // DevSubnetMaskNextBoot
    {186, "IO:NextBoot/Dev/DefaultGateway"}, // DevDefaultGatewayNextBoot
    {187, "RDQ4:Current/Dev/Connect/Node/Type"}, // DevClientType
    {191, "RDQ4:Current/Dev/GenFunc/On"}, // DevGenfuncForGui
    {192, "RDQ4:Current/Dev/Input/Analog/Level"}, // DevInputAnalogLevel
    {193, "RDQ4:Current/Dev/Input/AES/SRC/On"}, // DevInputAesSrcOn
    {196, "RDQ4:Current/MonProc/MainMon/LipSyncDly/Time"}, // MonProcMainMonLipSyncDlyExt
    {198, "RDQ4:Current/MonMtrx/MainMon/Source/Sum"}, // MonMtrxMainMonSourceSumForGui
};

const PathRow kStringItemRows[] = {
    {2, "RDQ4:Current/MonMtrx/Source/Label"},
    {7, "RDQ4:Current/MonMtrx/CueMix/Label"},
    {12, "RDQ4:Current/MonMtrx/MtrxOut/Label"},
    {79, "RDQ4:Current/ChProc/Name"},
    {137, "RDQ4:Current/SpProc/MtrxOut/Label"},
    {159, "RDQ4:Current/InPatch/Analog/Descript"},
    {160, "RDQ4:Current/InPatch/AES/Descript"},
    {161, "RDQ4:Current/InPatch/Dante/Descript"},
    {164, "RDQ4:Current/OutPatch/Analog/Descript"},
    {167, "RDQ4:Current/OutPatch/AES/Descript"},
    {170, "RDQ4:Current/OutPatch/Dante/Descript"},
    {172, "RDQ4:Current/Dev/UserAssign/Label"},
    {188, "RDQ4:Current/Dev/Nickname"},
};

const PathRow kFunctionItemRows[] = {
    {75, "RDQ4:Current/ComProc/GPIOut/Func"},
    {78, "RDQ4:Current/ComProc/GPIIn/Func"},
    {171, "RDQ4:Current/Dev/UserAssign/Func"},
    {189, "RDQ4:Current/Dev/Alarm"},
};

const PathRow kEffectOrderRows[] = {
    {89, "RDQ4:Current/ChProcIn/EffctOrder"},
};

const PathRow kLibraryIndexRows[] = {
    {194, "RDQ4:Current/Dev/Snapshot/LibIndex"},
    {195, "RDQ4:Current/Dev/Scene/LibIndex"},
};

const PathRow kColourRows[] = {
    {173, "RDQ4:Current/Dev/UserAssign/Color"},
};

const PathRow kDeviceOnlyRows[] = {
    {179, "RDQ4:Current/Dev/ClkSource/LockSts"},
    {180, "IO:Current/Dev/IPSelectMode"},
    {181, "IO:Current/Dev/IPAddress"},
    {182, "IO:Current/Dev/SubnetMask"},
    {183, "IO:Current/Dev/DefaultGateway"},
    {187, "RDQ4:Current/Dev/Connect/Node/Type"},
    {189, "RDQ4:Current/Dev/Alarm"},
};

} // namespace

const PathTable ItemPathTable(kItemPathRows, sizeof kItemPathRows / sizeof kItemPathRows[0]);
const PathTable StringItemTable(kStringItemRows, sizeof kStringItemRows / sizeof kStringItemRows[0]);
const PathTable FunctionItemTable(kFunctionItemRows, sizeof kFunctionItemRows / sizeof kFunctionItemRows[0]);
const PathTable EffectOrderTable(kEffectOrderRows, 1);
const PathTable LibraryIndexTable(kLibraryIndexRows, 2);
const PathTable ColourTable(kColourRows, 1);
const PathTable DeviceOnlyTable(kDeviceOnlyRows, sizeof kDeviceOnlyRows / sizeof kDeviceOnlyRows[0]);

const RelatedRow RelatedItemTable[10] = {
    {36, 35}, {44, 43}, {62, 61}, {65, 64}, {69, 68}, {82, 81}, {84, 83}, {86, 85}, {191, 190}, {198, 197},
};

int relatedItem(int item)
{
    for (const RelatedRow& row : RelatedItemTable) {
        if (row.item == item)
            return row.partner;
    }
    return item;
}

const ValueListRow DeviceValueList[21] = {
    {46, "RDQ4:Current/MonProc/MainMon/DMixInt/On", 1, 1},
    {49, "RDQ4:Current/MonProc/MtrxOut/OSCInt", 32, 1},
    {69, "RDQ4:Current/ComProc/TB/Dest/On", 8, 1},
    {74, "RDQ4:Current/ComProc/CueLight/On", 8, 1},
    {82, "RDQ4:Current/ComProc/Cough/On", 8, 1},
    {84, "RDQ4:Current/ComProc/Cough/ForceOn", 8, 1},
    {86, "RDQ4:Current/ComProc/RTB/On", 8, 1},
    {114, "RDQ4:Current/ChProcIn/Output/PFL", 8, 1},
    {115, "RDQ4:Current/ChProcIn/Output/AFL", 8, 1},
    {119, "RDQ4:Current/SpProc/Sel", 1, 1},
    {179, "RDQ4:Current/Dev/ClkSource/LockSts", 5, 1},
    {180, "IO:Current/Dev/IPSelectMode", 1, 1},
    {181, "IO:Current/Dev/IPAddress", 4, 1},
    {182, "IO:Current/Dev/SubnetMask", 4, 1},
    {183, "IO:Current/Dev/DefaultGateway", 4, 1},
    {184, "IO:NextBoot/Dev/IPAddress", 4, 1},
    {185, "IO:NextBoot/Dev/SubnetMask", 4, 1},
    {186, "IO:NextBoot/Dev/DefaultGateway", 4, 1},
    {187, "RDQ4:Current/Dev/Connect/Node/Type", 16, 1},
    {188, "RDQ4:Current/Dev/Nickname", 1, 1},
    {189, "RDQ4:Current/Dev/Alarm", 1, 1},
};

bool inDeviceValueList(int item)
{
    for (std::size_t i = 0; i < DeviceValueListCount; ++i) {
        if (DeviceValueList[i].item == item)
            return true;
    }
    return false;
}

bool inLiveValueList(int item)
{
    for (std::size_t i = 0; i < LiveValueListCount; ++i) {
        if (LiveValueList[i].item == item)
            return true;
    }
    return false;
}

const PasteKeyRow ChannelPasteKeyTable[46] = {
    {80, 0, "source", "sel"},
    {87, 0, "trim", "trim"},
    {88, 0, "phase", "phase"},
    {89, 0, "efford", "order"},
    {90, 0, "hpf", "on"},
    {91, 0, "hpf", "freq"},
    {92, 0, "lpf", "on"},
    {93, 0, "lpf", "freq"},
    {94, 0, "eq", "on"},
    {95, 0, "eq", "ctype"},
    {96, 0, "eq1", "freq"},
    {96, 1, "eq2", "freq"},
    {96, 2, "eq3", "freq"},
    {96, 3, "eq4", "freq"},
    {97, 0, "eq1", "gain"},
    {97, 1, "eq2", "gain"},
    {97, 2, "eq3", "gain"},
    {97, 3, "eq4", "gain"},
    {98, 0, "eq1", "q_peak"},
    {98, 1, "eq2", "q_peak"},
    {98, 2, "eq3", "q_peak"},
    {98, 3, "eq4", "q_peak"},
    {99, 0, "eq1", "q_shelv"},
    {99, 1, "eq4", "q_shelv"},
    {100, 0, "eq2", "q_notch"},
    {100, 1, "eq3", "q_notch"},
    {101, 0, "eq1", "type"},
    {101, 1, "eq2", "type"},
    {101, 2, "eq3", "type"},
    {101, 3, "eq4", "type"},
    {102, 0, "comp", "on"},
    {103, 0, "comp", "thresh"},
    {104, 0, "comp", "ratio"},
    {105, 0, "comp", "attack"},
    {106, 0, "comp", "release"},
    {107, 0, "comp", "knee"},
    {108, 0, "comp", "ingain"},
    {109, 0, "comp", "outgain"},
    {110, 0, "inst", "on"},
    {111, 0, "inst", "trim"},
    {112, 0, "fader", "on"},
    {113, 0, "fader", "level"},
    {114, 0, "output", "pfl"},
    {115, 0, "output", "afl"},
    {116, 0, "output", "pan"},
    {154, 0, "inst", "inpatch"},
};

const PasteKeyRow SpeakerOutPasteKeyTable[32] = {
    {138, 0, "trim", "trim"},
    {139, 0, "delay", "delay"},
    {140, 0, "eq1", "freq"},
    {140, 1, "eq2", "freq"},
    {140, 2, "eq3", "freq"},
    {140, 3, "eq4", "freq"},
    {140, 4, "eq5", "freq"},
    {140, 5, "eq6", "freq"},
    {141, 0, "eq1", "gain"},
    {141, 1, "eq2", "gain"},
    {141, 2, "eq3", "gain"},
    {141, 3, "eq4", "gain"},
    {141, 4, "eq5", "gain"},
    {141, 5, "eq6", "gain"},
    {142, 0, "eq1", "q_peak"},
    {142, 1, "eq2", "q_peak"},
    {142, 2, "eq3", "q_peak"},
    {142, 3, "eq4", "q_peak"},
    {142, 4, "eq5", "q_peak"},
    {142, 5, "eq6", "q_peak"},
    {143, 0, "eq1", "q_shelv"},
    {143, 1, "eq6", "q_shelv"},
    {144, 0, "eq2", "q_notch"},
    {144, 1, "eq3", "q_notch"},
    {144, 2, "eq4", "q_notch"},
    {144, 3, "eq5", "q_notch"},
    {145, 0, "eq1", "type"},
    {145, 1, "eq2", "type"},
    {145, 2, "eq3", "type"},
    {145, 3, "eq4", "type"},
    {145, 4, "eq5", "type"},
    {145, 5, "eq6", "type"},
};

namespace {

const PasteKeyRow* findPasteKey(const PasteKeyRow* rows, std::size_t count, int item, int y)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].item == item && rows[i].y == y)
            return &rows[i];
    }
    return nullptr;
}

} // namespace

const PasteKeyRow* channelPasteKey(int item, int y)
{
    return findPasteKey(ChannelPasteKeyTable, ChannelPasteKeyCount, item, y);
}

const PasteKeyRow* speakerOutPasteKey(int item, int y)
{
    return findPasteKey(SpeakerOutPasteKeyTable, SpeakerOutPasteKeyCount, item, y);
}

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

const char* const SceneFileNames[20] = {
    "scene_1", "scene_2", "scene_3", "scene_4", "scene_5", "scene_6", "scene_7",
    "scene_8", "scene_9", "scene_10", "scene_11", "scene_12", "scene_13", "scene_14",
    "scene_15", "scene_16", "scene_17", "scene_18", "scene_19", "scene_20",
};

const char* const SnapshotFileNames[20] = {
    "snapshot_1", "snapshot_2", "snapshot_3", "snapshot_4", "snapshot_5", "snapshot_6", "snapshot_7",
    "snapshot_8", "snapshot_9", "snapshot_10", "snapshot_11", "snapshot_12", "snapshot_13", "snapshot_14",
    "snapshot_15", "snapshot_16", "snapshot_17", "snapshot_18", "snapshot_19", "snapshot_20",
};

} // namespace RDQ4Protocol

/*
 * Maps integer item addresses to their UID text and back, and answers two per-address questions,
 * text or read-only, from fixed tables rather than parameter memory. kUids is indexed by address,
 * so uid() is a bounds-checked array read and address() is its inverse by linear search;
 * addressName() wraps uid() in a std::string. isString() filters by address range and element
 * before deferring to DefaultStringRegistry, and isReadOnly() scans a short constant list. Nothing
 * here is mutable, so the functions need no call order and share no state beyond the constant
 * tables.
 */
#include "RDQ4/ItemUids.h"

#include "RDQ4/DefaultString.h"

#include <cstring>

namespace {

// A constant array of literals: usable from static initialisers of other
// translation units without any ordering concern.
constexpr const char* kUids[ItemUids::kUidCount] = {
    "SMD_ITEM_UID_MonMtrxMainMonSourceSel",  // 0
    "SMD_ITEM_UID_MonMtrxMainMonSourceSum",  // 1
    "SMD_ITEM_UID_MonMtrxMainMonSourceSourceLabel",  // 2
    "SMD_ITEM_UID_MonMtrxMainMonSourceFormat",  // 3
    "SMD_ITEM_UID_MonMtrxMainMonSourceTrim",  // 4
    "SMD_ITEM_UID_MonMtrxMainMonOutFormat",  // 5
    "SMD_ITEM_UID_MonMtrxCueSourceSel",  // 6
    "SMD_ITEM_UID_MonMtrxCueSourceLabel",  // 7
    "SMD_ITEM_UID_MonMtrxCueSourceFormat",  // 8
    "SMD_ITEM_UID_MonMtrxCueSourceTrim",  // 9
    "SMD_ITEM_UID_MonMtrxCueOutFormat",  // 10
    "SMD_ITEM_UID_MonMtrxSlsOutFormat",  // 11
    "SMD_ITEM_UID_MonMtrxOutLabel",  // 12
    "SMD_ITEM_UID_MonMtrxHpMainMonSourceSel",  // 13
    "SMD_ITEM_UID_MonMtrxHpMainMonSourceSum",  // 14
    "SMD_ITEM_UID_MonMtrxHpCueSourceSel",  // 15
    "SMD_ITEM_UID_MonMtrxMatrxinTrim",  // 16
    "SMD_ITEM_UID_MonMtrxMatrxinMixLevel",  // 17
    "SMD_ITEM_UID_MonMtrxMatrxinOn",  // 18
    "SMD_ITEM_UID_MonMtrxStripTrim",  // 19
    "SMD_ITEM_UID_MonMtrxStripMixLevel",  // 20
    "SMD_ITEM_UID_MonMtrxStripMixOn",  // 21
    "SMD_ITEM_UID_MonMtrxStripSelectLRMono",  // 22
    "SMD_ITEM_UID_MonMtrxSourceInfo",  // 23
    "SMD_ITEM_UID_MonMtrxAssDimCategoryInfo",  // 24
    "SMD_ITEM_UID_MonMtrxOutChInfo",  // 25
    "SMD_ITEM_UID_MonProcMainMonMonoAssignDim",  // 26
    "SMD_ITEM_UID_MonProcMainMonStereoAssignDim",  // 27
    "SMD_ITEM_UID_MonProcMainMonOutLevel",  // 28
    "SMD_ITEM_UID_MonProcMainMonOutLevelForRecall",  // 29
    "SMD_ITEM_UID_MonProcMainMonRefLevel",  // 30
    "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel",  // 31
    "SMD_ITEM_UID_MonProcMainMonRecallBehave",  // 32
    "SMD_ITEM_UID_MonProcMainMonLaunchBehave",  // 33
    "SMD_ITEM_UID_MonProcMainMonDimLevel",  // 34
    "SMD_ITEM_UID_MonProcMainMonDimOn",  // 35
    "SMD_ITEM_UID_MonProcMainMonDimOnForGui",  // 36
    "SMD_ITEM_UID_MonProcMainMonDimOnForRecall",  // 37
    "SMD_ITEM_UID_MonProcMainMonDimOnForTb",  // 38
    "SMD_ITEM_UID_MonProcMainMonLipSyncDly",  // 39
    "SMD_ITEM_UID_MonProcMainMonChAtt",  // 40
    "SMD_ITEM_UID_MonProcMainMonSoloSwMode",  // 41
    "SMD_ITEM_UID_MonProcMainMonSoloSwOn",  // 42
    "SMD_ITEM_UID_MonProcMainMonOnCommon",  // 43
    "SMD_ITEM_UID_MonProcMainMonOnCommonForGui",  // 44
    "SMD_ITEM_UID_MonProcMainMonOnCommonForRecall",  // 45
    "SMD_ITEM_UID_MonProcMainMonDMixInt",  // 46
    "SMD_ITEM_UID_MonProcMainMonOutChOrder",  // 47
    "SMD_ITEM_UID_MonProcMtrxOutTbInt",  // 48
    "SMD_ITEM_UID_MonProcMtrxOutOscInt",  // 49
    "SMD_ITEM_UID_MonProcMtrxOutMeterOrder",  // 50
    "SMD_ITEM_UID_MonProcMtrxOutMeterPosition",  // 51
    "SMD_ITEM_UID_MonProcDownMixChAtt",  // 52
    "SMD_ITEM_UID_MonProcHpLevel",  // 53
    "SMD_ITEM_UID_MonProcHpOn",  // 54
    "SMD_ITEM_UID_MonProcOscSourceSel",  // 55
    "SMD_ITEM_UID_MonProcOscTrim",  // 56
    "SMD_ITEM_UID_ComProcTbMixDim",  // 57
    "SMD_ITEM_UID_ComProcTbDimLink",  // 58
    "SMD_ITEM_UID_ComProcTbSpfLink",  // 59
    "SMD_ITEM_UID_ComProcCueChAtt",  // 60
    "SMD_ITEM_UID_ComProcCueOn",  // 61
    "SMD_ITEM_UID_ComProcCueOnForGui",  // 62
    "SMD_ITEM_UID_ComProcSlsChAtt",  // 63
    "SMD_ITEM_UID_ComProcSlsOn",  // 64
    "SMD_ITEM_UID_ComProcSlsOnForGui",  // 65
    "SMD_ITEM_UID_ComProcSlsAutoCut",  // 66
    "SMD_ITEM_UID_ComProcSlsAutoCutConf",  // 67
    "SMD_ITEM_UID_ComProcTbDestOn",  // 68
    "SMD_ITEM_UID_ComProcTbDestOnForGui",  // 69
    "SMD_ITEM_UID_ComProcTbDestBus",  // 70
    "SMD_ITEM_UID_ComProcTbDestMic",  // 71
    "SMD_ITEM_UID_ComProcTbDestSend",  // 72
    "SMD_ITEM_UID_ComProcTbDestLevel",  // 73
    "SMD_ITEM_UID_ComProcCueLight",  // 74
    "SMD_ITEM_UID_ComProcGpiOutFunc",  // 75
    "SMD_ITEM_UID_ComProcGpiOutBehave",  // 76
    "SMD_ITEM_UID_ComProcGpiInTrig",  // 77
    "SMD_ITEM_UID_ComProcGpiInFunc",  // 78
    "SMD_ITEM_UID_ChProcInName",  // 79
    "SMD_ITEM_UID_ChProcInSourceSel",  // 80
    "SMD_ITEM_UID_ChProcInCoughOn",  // 81
    "SMD_ITEM_UID_ChProcInCoughOnForGui",  // 82
    "SMD_ITEM_UID_ChProcInCoughForceOn",  // 83
    "SMD_ITEM_UID_ChProcInCoughForceOnForGui",  // 84
    "SMD_ITEM_UID_ChProcInRtb",  // 85
    "SMD_ITEM_UID_ChProcInRtbForGui",  // 86
    "SMD_ITEM_UID_ChProcInTrim",  // 87
    "SMD_ITEM_UID_ChProcInPhase",  // 88
    "SMD_ITEM_UID_ChProcInEffectOrder",  // 89
    "SMD_ITEM_UID_ChProcInFilterHpfOn",  // 90
    "SMD_ITEM_UID_ChProcInFilterHpfFreq",  // 91
    "SMD_ITEM_UID_ChProcInFilterLpfOn",  // 92
    "SMD_ITEM_UID_ChProcInFilterLpfFreq",  // 93
    "SMD_ITEM_UID_ChProcInEqOn",  // 94
    "SMD_ITEM_UID_ChProcInEqCurveType",  // 95
    "SMD_ITEM_UID_ChProcInEqFreq",  // 96
    "SMD_ITEM_UID_ChProcInEqGain",  // 97
    "SMD_ITEM_UID_ChProcInEqQPeak",  // 98
    "SMD_ITEM_UID_ChProcInEqQShelv",  // 99
    "SMD_ITEM_UID_ChProcInEqQNotch",  // 100
    "SMD_ITEM_UID_ChProcInEqType",  // 101
    "SMD_ITEM_UID_ChProcInCompOn",  // 102
    "SMD_ITEM_UID_ChProcInCompThreshold",  // 103
    "SMD_ITEM_UID_ChProcInCompRatio",  // 104
    "SMD_ITEM_UID_ChProcInCompAttack",  // 105
    "SMD_ITEM_UID_ChProcInCompRelease",  // 106
    "SMD_ITEM_UID_ChProcInCompKnee",  // 107
    "SMD_ITEM_UID_ChProcInCompInGain",  // 108
    "SMD_ITEM_UID_ChProcInCompOutGain",  // 109
    "SMD_ITEM_UID_ChProcInInsertOn",  // 110
    "SMD_ITEM_UID_ChProcInInsertTrim",  // 111
    "SMD_ITEM_UID_ChProcInFaderOn",  // 112
    "SMD_ITEM_UID_ChProcInFaderLevel",  // 113
    "SMD_ITEM_UID_ChProcInOutputPfl",  // 114
    "SMD_ITEM_UID_ChProcInOutputAfl",  // 115
    "SMD_ITEM_UID_ChProcInOutputPan",  // 116
    "SMD_ITEM_UID_ChProcInMuteSwMode",  // 117
    "SMD_ITEM_UID_ChProcInMeterPosition",  // 118
    "SMD_ITEM_UID_SpProcSel",  // 119
    "SMD_ITEM_UID_SpProcLfeFilter",  // 120
    "SMD_ITEM_UID_SpProcLfeTrimOn",  // 121
    "SMD_ITEM_UID_SpProcLfeTrim",  // 122
    "SMD_ITEM_UID_SpProcFormat",  // 123
    "SMD_ITEM_UID_SpProcProcess",  // 124
    "SMD_ITEM_UID_SpProcSubOutTrim",  // 125
    "SMD_ITEM_UID_SpProcMtrxInType",  // 126
    "SMD_ITEM_UID_SpProcMtrxInTrim",  // 127
    "SMD_ITEM_UID_SpProcMtrxInFilterChangeIIR",  // 128
    "SMD_ITEM_UID_SpProcMtrxInFilterMethod",  // 129
    "SMD_ITEM_UID_SpProcMtrxInFilterType",  // 130
    "SMD_ITEM_UID_SpProcMtrxInFilterTypeLfe",  // 131
    "SMD_ITEM_UID_SpProcMtrxInFilterTempIir",  // 132
    "SMD_ITEM_UID_SpProcMtrxInFilterLpfFreq",  // 133
    "SMD_ITEM_UID_SpProcMtrxInFilterHpfSlope",  // 134
    "SMD_ITEM_UID_SpProcMtrxInFilterLpfSlope",  // 135
    "SMD_ITEM_UID_SpProcMtrxInPatch",  // 136
    "SMD_ITEM_UID_SpProcMtrxOutLabel",  // 137
    "SMD_ITEM_UID_SpProcMtrxOutTrim",  // 138
    "SMD_ITEM_UID_SpProcMtrxOutDelay",  // 139
    "SMD_ITEM_UID_SpProcMtrxOutEqFreq",  // 140
    "SMD_ITEM_UID_SpProcMtrxOutEqGain",  // 141
    "SMD_ITEM_UID_SpProcMtrxOutEqQPeak",  // 142
    "SMD_ITEM_UID_SpProcMtrxOutEqQShelv",  // 143
    "SMD_ITEM_UID_SpProcMtrxOutEqQNotch",  // 144
    "SMD_ITEM_UID_SpProcMtrxOutEqType",  // 145
    "SMD_ITEM_UID_SpProcMtrxOutChInfo",  // 146
    "SMD_ITEM_UID_SpProcSubOutChInfo",  // 147
    "SMD_ITEM_UID_ComProcTbMicInPatch",  // 148
    "SMD_ITEM_UID_ComProcTbMicLock",  // 149
    "SMD_ITEM_UID_SpProcSubInInPatch",  // 150
    "SMD_ITEM_UID_SpProcSubInLock",  // 151
    "SMD_ITEM_UID_ChProcInInPatch",  // 152
    "SMD_ITEM_UID_ChProcInLock",  // 153
    "SMD_ITEM_UID_ChProcInInsertRtnInPatch",  // 154
    "SMD_ITEM_UID_MonMtrxMtrxInInPatch",  // 155
    "SMD_ITEM_UID_MonMtrxMtrxInLock",  // 156
    "SMD_ITEM_UID_SpProcMtrxInInPatch",  // 157
    "SMD_ITEM_UID_SpProcMtrxInLock",  // 158
    "SMD_ITEM_UID_InPatchAnalogDescript",  // 159
    "SMD_ITEM_UID_InPatchAesDescript",  // 160
    "SMD_ITEM_UID_InPatchDanteDescript",  // 161
    "SMD_ITEM_UID_OutPatchAnalogOutPatch",  // 162
    "SMD_ITEM_UID_OutPatchAnalogLock",  // 163
    "SMD_ITEM_UID_OutPatchAnalogDescript",  // 164
    "SMD_ITEM_UID_OutPatchAesOutPatch",  // 165
    "SMD_ITEM_UID_OutPatchAesLock",  // 166
    "SMD_ITEM_UID_OutPatchAesDescript",  // 167
    "SMD_ITEM_UID_OutPatchDanteOutPatch",  // 168
    "SMD_ITEM_UID_OutPatchDanteLock",  // 169
    "SMD_ITEM_UID_OutPatchDanteDescript",  // 170
    "SMD_ITEM_UID_UserAssignFunction",  // 171
    "SMD_ITEM_UID_UserAssignLabel",  // 172
    "SMD_ITEM_UID_UserAssignColor",  // 173
    "SMD_ITEM_UID_DevSceneRecentNum",  // 174
    "SMD_ITEM_UID_DevSnapshotRecentNum",  // 175
    "SMD_ITEM_UID_DevEmergencyMode",  // 176
    "SMD_ITEM_UID_DevFsInfo",  // 177
    "SMD_ITEM_UID_DevWclkSource",  // 178
    "SMD_ITEM_UID_DevClkSourceLockSts",  // 179
    "SMD_ITEM_UID_DevIpSelectMode",  // 180
    "SMD_ITEM_UID_DevIpAddress",  // 181
    "SMD_ITEM_UID_DevSubnetMask",  // 182
    "SMD_ITEM_UID_DevDefaultGateway",  // 183
    "SMD_ITEM_UID_DevIpAddressNextBoot",  // 184
    "SMD_ITEM_UID_DevSubnetMaskNextBoot",  // 185
    "SMD_ITEM_UID_DevDefaultGatewayNextBoot",  // 186
    "SMD_ITEM_UID_DevClientType",  // 187
    "SMD_ITEM_UID_DevNickName",  // 188
    "SMD_ITEM_UID_DevSystemAlarm",  // 189
    "SMD_ITEM_UID_DevGenfunc",  // 190
    "SMD_ITEM_UID_DevGenfuncForGui",  // 191
    "SMD_ITEM_UID_DevInputAnalogLevel",  // 192
    "SMD_ITEM_UID_DevInputAesSrcOn",  // 193
    "SMD_ITEM_UID_DevSnapshot",  // 194
    "SMD_ITEM_UID_DevScene",  // 195
    "SMD_ITEM_UID_MonProcMainMonLipSyncDlyExt",  // 196
    "SMD_ITEM_UID_MonMtrxMainMonSourceSumExt",  // 197
    "SMD_ITEM_UID_MonMtrxMainMonSourceSumForGui",  // 198
    "",  // 199: no item
    "ITEM_UID_UserAssignable",  // 200
};

// Addresses whose every element is read-only, whatever x and y: in kUids these are
// MonMtrxSourceInfo, MonMtrxAssDimCategoryInfo, MonMtrxOutChInfo, SpProcMtrxOutChInfo and
// SpProcSubOutChInfo. Other UIDs ending in Info, such as DevFsInfo at 177, are not listed, so
// isReadOnly() reports them as writable. Adding an address here is all it takes to make
// isReadOnly() report it.
constexpr int kReadOnlyItems[] = {23, 24, 25, 146, 147};

}  // namespace

namespace ItemUids {

const char* uid(int address)
{
    // One test covers both ends: a negative address and any address from kUidCount upwards return
    // the empty literal instead of indexing kUids, so callers may pass unchecked addresses.
    if (address < 0 || address >= kUidCount)
        return "";
    return kUids[address];
}

// The same lookup as uid(), returned as a std::string; an address outside the table yields an
// empty string, not an error.
std::string addressName(int address)
{
    return uid(address);
}

// Inverse of uid(): walks kUids from address 0 upwards and returns the first index whose text
// equals uid exactly, so a repeated UID would resolve to its lowest address. Example:
// "SMD_ITEM_UID_DevScene" is found at index 195 and returns 195; "smd_item_uid_devscene" matches
// nothing and returns -1.
int address(const std::string& uid)
{
    // Returned before the scan because entry 199 holds an empty literal; without this test an
    // empty argument would resolve to 199 instead of -1.
    if (uid.empty())
        return -1;
    for (int i = 0; i < kUidCount; ++i) {
        // The length test is a cheap filter, so compare() runs only for same-length candidates;
        // compare() alone would give the same answer.
        if (uid.size() == std::strlen(kUids[i]) && uid.compare(kUids[i]) == 0)
            return i;
    }
    // Reached when no entry matches, including texts that differ only in case or carry extra
    // spaces.
    return -1;
}

// Only element addressY 0 of an address can be text; addressX plays no part, so the answer is the
// same for every x of an item.
bool isString(int address, int /*addressX*/, int addressY)
{
    // The unsigned cast folds the negative check into one comparison: -1 becomes the largest
    // unsigned value and fails, as do 199 and 200, the empty entry and the user-assignable virtual
    // item. Any addressY other than 0 also returns false before the registry is asked.
    if (static_cast<unsigned>(address) > 198u || addressY != 0)
        return false;
    // For addresses 0..198 at element 0 the answer comes entirely from DefaultStringRegistry, so
    // which items count as text is decided there, not in this file.
    return DefaultStringRegistry::contains(address);
}

// As in isString, x and y are ignored: a listed address is read-only in every instance and
// element, an unlisted one in none.
bool isReadOnly(int address, int /*addressX*/, int /*addressY*/)
{
    // Linear scan of the five-entry list; negative and out-of-range addresses simply find no match
    // and return false.
    for (int item : kReadOnlyItems) {
        if (item == address)
            return true;
    }
    return false;
}

}  // namespace ItemUids

// Descriptors of the parameter image: the 199 items, the 34 channel groups
// and the item numbers every other layer uses to name a parameter.
#pragma once

#include <cstdint>

// Engine status: negative is failure; callers OR statuses together.
enum : int32_t {
    SMD_OK = 0,
    SMD_CHANGED = 1,
    SMD_CLAMPED_MAX = 2,
    SMD_CLAMPED_MIN = 3,
    SMD_MIRRORED = 0x8001,
};
constexpr int32_t SMD_E_INVALID = int32_t(0x80000000u);
constexpr int32_t SMD_E_BIT_INDEX = int32_t(0x80000001u);
constexpr int32_t SMD_E_ABOVE_MAX = int32_t(0x80000002u);
constexpr int32_t SMD_E_BELOW_MIN = int32_t(0x80000003u);
constexpr int32_t SMD_E_QUERY = int32_t(0x80000005u);
constexpr int32_t SMD_E_DESCRIPTOR = int32_t(0x80000007u);
constexpr int32_t SMD_E_NO_CHUNK = int32_t(0x80000009u);
constexpr int32_t SMD_E_OLD_ITEM = int32_t(0x8000000Au);
constexpr int32_t SMD_E_MALFORMED = int32_t(0x8000000Bu);

enum : uint8_t { SMD_KIND_SIGNED = 0, SMD_KIND_UNSIGNED = 1, SMD_KIND_BITS = 2 };

constexpr uint32_t SMD_RULE_ON_WRITE = 1u << 24;
constexpr uint32_t SMD_RULE_ON_IMPORT = 1u << 25;
constexpr uint32_t SMD_RULE_SELECT_ALL = 0xFFFFFFu;
constexpr uint16_t SMD_ARRAY_BIT = 0x8000u;
constexpr uint16_t SMD_NO_ALIAS = 0xFFFFu;
constexpr uint32_t SMD_ALL_INSTANCES = 0xFFFFu;

constexpr uint32_t SMD_ITEM_COUNT = 199;
constexpr uint32_t SMD_GROUP_COUNT = 34;
constexpr uint32_t SMD_IMAGE_SIZE = 18120;

struct SmdItemDesc {
    uint16_t id;
    uint16_t alias;
    uint8_t elementSize;
    uint8_t kind;
    uint16_t arrayWord;
    int16_t group;
    uint32_t ruleFlags;
    uint32_t clientMask;
    uint32_t categoryMask;
    int32_t maximum;
    int32_t minimum;
    int32_t defaultValue;
    uint8_t* storage;
    const char* name;
};

struct SmdGroupDesc {
    uint16_t id;
    uint16_t instanceCount;
    uint32_t stride;
};

enum SmdItemId : uint16_t {
    SMD_MonMtrxMainMonSourceSel = 0,
    SMD_MonMtrxMainMonSourceSum = 1,
    SMD_MonMtrxMainMonSourceSourceLabel = 2,
    SMD_MonMtrxMainMonSourceFormat = 3, // inputs the source occupies
    SMD_MonMtrxMainMonSourceTrim = 4,
    SMD_MonMtrxMainMonOutFormat = 5, // main-monitor output channel count
    SMD_MonMtrxCueSourceSel = 6,
    SMD_MonMtrxCueSourceLabel = 7,
    SMD_MonMtrxCueSourceFormat = 8, // inputs the source occupies
    SMD_MonMtrxCueSourceTrim = 9,
    SMD_MonMtrxCueOutFormat = 10, // per cue bus: 0 none, 1 mono, 2 stereo
    SMD_MonMtrxSlsOutFormat = 11, // per studio-speaker bus: 0 none, 1 mono, 2 stereo
    SMD_MonMtrxOutLabel = 12,
    SMD_MonMtrxHpMainMonSourceSel = 13,
    SMD_MonMtrxHpMainMonSourceSum = 14,
    SMD_MonMtrxHpCueSourceSel = 15,
    SMD_MonMtrxMatrxinTrim = 16,
    SMD_MonMtrxMatrxinMixLevel = 17,
    SMD_MonMtrxMatrxinOn = 18,
    SMD_MonMtrxStripTrim = 19,
    SMD_MonMtrxStripMixLevel = 20,
    SMD_MonMtrxStripMixOn = 21,
    SMD_MonMtrxStripSelectLRMono = 22, // 0 Mono, 1 L, 2 R
    SMD_MonMtrxSourceInfo = 23,
    SMD_MonMtrxAssDimCategoryInfo = 24,
    SMD_MonMtrxOutChInfo = 25,
    SMD_MonProcMainMonMonoAssignDim = 26,
    SMD_MonProcMainMonStereoAssignDim = 27,
    SMD_MonProcMainMonOutLevel = 28,
    SMD_MonProcMainMonOutLevelForRecall = 29,
    SMD_MonProcMainMonRefLevel = 30,
    SMD_MonProcMainMonSplOffsetLevel = 31,
    SMD_MonProcMainMonRecallBehave = 32,
    SMD_MonProcMainMonLaunchBehave = 33,
    SMD_MonProcMainMonDimLevel = 34,
    SMD_MonProcMainMonDimOn = 35,
    SMD_MonProcMainMonDimOnForGui = 36,
    SMD_MonProcMainMonDimOnForRecall = 37,
    SMD_MonProcMainMonDimOnForTb = 38,
    SMD_MonProcMainMonLipSyncDly = 39,
    SMD_MonProcMainMonChAtt = 40,
    SMD_MonProcMainMonSoloSwMode = 41, // 0 solo, 1 mute
    SMD_MonProcMainMonSoloSwOn = 42,
    SMD_MonProcMainMonOnCommon = 43,
    SMD_MonProcMainMonOnCommonForGui = 44,
    SMD_MonProcMainMonOnCommonForRecall = 45,
    SMD_MonProcMainMonDMixInt = 46,
    SMD_MonProcMainMonOutChOrder = 47,
    SMD_MonProcMtrxOutTbInt = 48, // per output: talkback destinations
    SMD_MonProcMtrxOutOscInt = 49,
    SMD_MonProcMtrxOutMeterOrder = 50, // per main-monitor slot: the channel shown there
    SMD_MonProcMtrxOutMeterPosition = 51,
    SMD_MonProcDownMixChAtt = 52, // one value for both downmix outputs
    SMD_MonProcHpLevel = 53,
    SMD_MonProcHpOn = 54,
    SMD_MonProcOscSourceSel = 55, // 5 and above: pink noise
    SMD_MonProcOscTrim = 56,
    SMD_ComProcTbMixDim = 57,
    SMD_ComProcTbDimLink = 58,
    SMD_ComProcTbSpfLink = 59,
    SMD_ComProcCueChAtt = 60,
    SMD_ComProcCueOn = 61,
    SMD_ComProcCueOnForGui = 62,
    SMD_ComProcSlsChAtt = 63,
    SMD_ComProcSlsOn = 64,
    SMD_ComProcSlsOnForGui = 65,
    SMD_ComProcSlsAutoCut = 66,
    SMD_ComProcSlsAutoCutConf = 67,
    SMD_ComProcTbDestOn = 68,
    SMD_ComProcTbDestOnForGui = 69,
    SMD_ComProcTbDestBus = 70,
    SMD_ComProcTbDestMic = 71,
    SMD_ComProcTbDestSend = 72,
    SMD_ComProcTbDestLevel = 73,
    SMD_ComProcCueLight = 74,
    SMD_ComProcGpiOutFunc = 75, // function << 16 | parameter
    SMD_ComProcGpiOutBehave = 76, // 0 Make, 1 Break, 2 Pulse
    SMD_ComProcGpiInTrig = 77, // 0 High, 1 Low, 2 On Edge, 3 Off Edge
    SMD_ComProcGpiInFunc = 78, // function << 16 | parameter
    SMD_ChProcInName = 79,
    SMD_ChProcInSourceSel = 80,
    SMD_ChProcInCoughOn = 81,
    SMD_ChProcInCoughOnForGui = 82,
    SMD_ChProcInCoughForceOn = 83,
    SMD_ChProcInCoughForceOnForGui = 84,
    SMD_ChProcInRtb = 85,
    SMD_ChProcInRtbForGui = 86,
    SMD_ChProcInTrim = 87,
    SMD_ChProcInPhase = 88,
    SMD_ChProcInEffectOrder = 89, // y 0..4: module code per chain position
    SMD_ChProcInFilterHpfOn = 90,
    SMD_ChProcInFilterHpfFreq = 91,
    SMD_ChProcInFilterLpfOn = 92,
    SMD_ChProcInFilterLpfFreq = 93,
    SMD_ChProcInEqOn = 94,
    SMD_ChProcInEqCurveType = 95, // 0 PRECISE, 1 AGGRESSIVE, 2 SMOOTH, 3 LEGACY
    SMD_ChProcInEqFreq = 96, // y = band - 1
    SMD_ChProcInEqGain = 97, // y = band - 1
    SMD_ChProcInEqQPeak = 98, // y = band - 1
    SMD_ChProcInEqQShelv = 99, // y 0: band 1, y 1: band 4
    SMD_ChProcInEqQNotch = 100, // y 0: band 2, y 1: band 3
    SMD_ChProcInEqType = 101, // y = band - 1; 1: shelf (bands 1, 4) or notch (bands 2, 3)
    SMD_ChProcInCompOn = 102,
    SMD_ChProcInCompThreshold = 103,
    SMD_ChProcInCompRatio = 104, // its maximum is the infinite ratio
    SMD_ChProcInCompAttack = 105,
    SMD_ChProcInCompRelease = 106,
    SMD_ChProcInCompKnee = 107, // 0 hard, 1..5 soft
    SMD_ChProcInCompInGain = 108,
    SMD_ChProcInCompOutGain = 109,
    SMD_ChProcInInsertOn = 110,
    SMD_ChProcInInsertTrim = 111,
    SMD_ChProcInFaderOn = 112,
    SMD_ChProcInFaderLevel = 113,
    SMD_ChProcInOutputPfl = 114,
    SMD_ChProcInOutputAfl = 115,
    SMD_ChProcInOutputPan = 116,
    SMD_ChProcInMuteSwMode = 117,
    SMD_ChProcInMeterPosition = 118,
    SMD_SpProcSel = 119,
    SMD_SpProcLfeFilter = 120,
    SMD_SpProcLfeTrimOn = 121,
    SMD_SpProcLfeTrim = 122,
    SMD_SpProcFormat = 123, // channel count of speaker set A..D
    SMD_SpProcProcess = 124, // 1: the speaker set goes through the speaker matrix
    SMD_SpProcSubOutTrim = 125,
    SMD_SpProcMtrxInType = 126, // 0 none, 1 main, 2 LFE
    SMD_SpProcMtrxInTrim = 127,
    SMD_SpProcMtrxInFilterChangeIIR = 128,
    SMD_SpProcMtrxInFilterMethod = 129, // 0 IIR, 1 FIR
    SMD_SpProcMtrxInFilterType = 130, // 0 HPF, 1 LPF, 2 through
    SMD_SpProcMtrxInFilterTypeLfe = 131, // 0 LPF, 1 through
    SMD_SpProcMtrxInFilterTempIir = 132,
    SMD_SpProcMtrxInFilterLpfFreq = 133,
    SMD_SpProcMtrxInFilterHpfSlope = 134,
    SMD_SpProcMtrxInFilterLpfSlope = 135,
    SMD_SpProcMtrxInPatch = 136,
    SMD_SpProcMtrxOutLabel = 137,
    SMD_SpProcMtrxOutTrim = 138,
    SMD_SpProcMtrxOutDelay = 139,
    SMD_SpProcMtrxOutEqFreq = 140, // y = band - 1
    SMD_SpProcMtrxOutEqGain = 141, // y = band - 1
    SMD_SpProcMtrxOutEqQPeak = 142, // y = band - 1
    SMD_SpProcMtrxOutEqQShelv = 143, // y 0: band 1, y 1: band 6
    SMD_SpProcMtrxOutEqQNotch = 144, // y = band - 2 (bands 2 to 5)
    SMD_SpProcMtrxOutEqType = 145, // y = band - 1; 0 peak, 1 shelf (bands 1, 6) or notch (bands 2 to 5)
    SMD_SpProcMtrxOutChInfo = 146,
    SMD_SpProcSubOutChInfo = 147,
    SMD_ComProcTbMicInPatch = 148,
    SMD_ComProcTbMicLock = 149,
    SMD_SpProcSubInInPatch = 150,
    SMD_SpProcSubInLock = 151,
    SMD_ChProcInInPatch = 152,
    SMD_ChProcInLock = 153,
    SMD_ChProcInInsertRtnInPatch = 154,
    SMD_MonMtrxMtrxInInPatch = 155,
    SMD_MonMtrxMtrxInLock = 156,
    SMD_SpProcMtrxInInPatch = 157,
    SMD_SpProcMtrxInLock = 158,
    SMD_InPatchAnalogDescript = 159,
    SMD_InPatchAesDescript = 160,
    SMD_InPatchDanteDescript = 161,
    SMD_OutPatchAnalogOutPatch = 162,
    SMD_OutPatchAnalogLock = 163,
    SMD_OutPatchAnalogDescript = 164,
    SMD_OutPatchAesOutPatch = 165,
    SMD_OutPatchAesLock = 166,
    SMD_OutPatchAesDescript = 167,
    SMD_OutPatchDanteOutPatch = 168,
    SMD_OutPatchDanteLock = 169,
    SMD_OutPatchDanteDescript = 170,
    SMD_UserAssignFunction = 171, // function << 16 | parameter
    SMD_UserAssignLabel = 172,
    SMD_UserAssignColor = 173, // y 0..2: red, green, blue
    SMD_DevSceneRecentNum = 174,
    SMD_DevSnapshotRecentNum = 175,
    SMD_DevEmergencyMode = 176,
    SMD_DevFsInfo = 177, // 0..5: 44.1, 48, 88.2, 96, 176.4, 192 kHz; 4 and 5 halve the channels
    SMD_DevWclkSource = 178, // 0 Internal .. 4 Dante
    SMD_DevClkSourceLockSts = 179,
    SMD_DevIpSelectMode = 180,
    SMD_DevIpAddress = 181,
    SMD_DevSubnetMask = 182,
    SMD_DevDefaultGateway = 183,
    SMD_DevIpAddressNextBoot = 184,
    SMD_DevSubnetMaskNextBoot = 185,
    SMD_DevDefaultGatewayNextBoot = 186,
    SMD_DevClientType = 187,
    SMD_DevNickName = 188,
    SMD_DevSystemAlarm = 189,
    SMD_DevGenfunc = 190,
    SMD_DevGenfuncForGui = 191,
    SMD_DevInputAnalogLevel = 192,
    SMD_DevInputAesSrcOn = 193,
    SMD_DevSnapshot = 194,
    SMD_DevScene = 195,
    SMD_MonProcMainMonLipSyncDlyExt = 196,
    SMD_MonMtrxMainMonSourceSumExt = 197,
    SMD_MonMtrxMainMonSourceSumForGui = 198,
};

// Lengths of the lists the items address: the instances (addressX) or the
// elements (addressY) named beside each. Code that walks a list uses these.
constexpr int SMD_MONITOR_SOURCE_COUNT = 8;      // x of SMD_MonMtrxMainMonSource*, SMD_MonMtrxHpMainMonSourceSel
constexpr int SMD_CUE_COUNT = 8;                 // x of SMD_MonMtrxCue*, SMD_MonMtrxHpCueSourceSel, SMD_ComProcCue*
constexpr int SMD_STUDIO_SPEAKER_COUNT = 8;      // x of SMD_MonMtrxSlsOutFormat, SMD_ComProcSls*
constexpr int SMD_MATRIX_IN_COUNT = 32;          // x of SMD_MonMtrxMatrxin*, SMD_MonMtrxMtrxIn*
constexpr int SMD_MATRIX_BUS_COUNT = 36;         // y of SMD_MonMtrxMatrxinMixLevel/On, SMD_MonMtrxStripMix*
constexpr int SMD_MATRIX_OUT_COUNT = 32;         // x of SMD_MonMtrxOutLabel, SMD_MonProcMtrxOut*, SMD_MonProcMainMonChAtt
constexpr int SMD_TALKBACK_DEST_COUNT = 8;       // x of SMD_ComProcTbDest*
constexpr int SMD_TALKBACK_MIC_COUNT = 2;        // x of SMD_ComProcTbMicInPatch
constexpr int SMD_GPI_OUT_COUNT = 10;            // x of SMD_ComProcGpiOut*
constexpr int SMD_GPI_IN_COUNT = 16;             // x of SMD_ComProcGpiIn*
constexpr int SMD_CHANNEL_COUNT = 8;             // x of SMD_ChProcIn* (not MeterPosition), SMD_MonMtrxStrip*
constexpr int SMD_CHANNEL_CHAIN_LENGTH = 5;      // y of SMD_ChProcInEffectOrder
constexpr int SMD_CHANNEL_EQ_BAND_COUNT = 4;     // y of SMD_ChProcInEqFreq, Gain, QPeak, Type
constexpr int SMD_SPEAKER_SET_COUNT = 4;         // x of SMD_SpProcFormat, SMD_SpProcProcess
constexpr int SMD_SPEAKER_MATRIX_IN_COUNT = 32;  // x of SMD_SpProcMtrxIn*
constexpr int SMD_SPEAKER_MATRIX_OUT_COUNT = 32; // x of SMD_SpProcMtrxOut*, y of SMD_SpProcMtrxInPatch
constexpr int SMD_SPEAKER_EQ_BAND_COUNT = 6;     // y of SMD_SpProcMtrxOutEqFreq, Gain, QPeak, Type
constexpr int SMD_DIRECT_SEND_COUNT = 6;         // x of SMD_SpProcSubOutTrim, SMD_SpProcSubIn*
constexpr int SMD_ANALOG_IN_COUNT = 8;           // x of SMD_InPatchAnalogDescript
constexpr int SMD_AES_IN_COUNT = 16;             // x of SMD_InPatchAesDescript
constexpr int SMD_DANTE_IN_COUNT = 64;           // x of SMD_InPatchDanteDescript
constexpr int SMD_ANALOG_OUT_COUNT = 8;          // x of SMD_OutPatchAnalog*
constexpr int SMD_AES_OUT_COUNT = 16;            // x of SMD_OutPatchAes*
constexpr int SMD_DANTE_OUT_COUNT = 64;          // x of SMD_OutPatchDante*
constexpr int SMD_USER_KEY_COUNT = 35;           // x of SMD_UserAssign*
constexpr int SMD_SNAPSHOT_COUNT = 20;           // x of SMD_DevSnapshot
constexpr int SMD_SCENE_COUNT = 20;              // x of SMD_DevScene

// The tables; the group table ends with an entry of id 0.
extern const SmdItemDesc smd_itemTable[SMD_ITEM_COUNT];
extern const SmdGroupDesc smd_groupTable[SMD_GROUP_COUNT + 1];

// Descriptor of an item number, or null for 199 and above.
inline const SmdItemDesc* smd_item(uint32_t item)
{
    return item < SMD_ITEM_COUNT ? &smd_itemTable[item] : nullptr;
}

// First group of the table with that number, or null.
const SmdGroupDesc* smd_findGroup(const SmdGroupDesc* table, int32_t group);

inline uint32_t smd_elementCount(const SmdItemDesc& d)
{
    return (d.arrayWord & SMD_ARRAY_BIT) ? (d.arrayWord & 0x7FFFu) : 1u;
}

// Instance count from the built-in group table (1 without a group, 0 when the group is missing).
uint32_t smd_instanceCount(const SmdItemDesc& d);

// The static image the descriptors point into, and its size.
uint8_t* smd_imageBase();
uint32_t smd_imageSize();

// Item numbers of one input channel's processing, as the channel strips, the
// selected-channel tab and their graphs address them (addressX = channel 0..7),
// and of the output patches whose sources the selected channel's insert send
// may feed.
#pragma once

namespace ChannelItem {

enum : int {
    kName = 79,
    kSourceSel = 80,
    kCoughOn = 81,
    kCoughOnForGui = 82,
    kCoughForceOn = 83,
    kCoughForceOnForGui = 84,
    kTrim = 87,
    kPhase = 88,
    kEffectOrder = 89,        // y 0..4: module code per chain position
    kFilterHpfOn = 90,
    kFilterHpfFreq = 91,
    kFilterLpfOn = 92,
    kFilterLpfFreq = 93,
    kEqOn = 94,
    kEqCurveType = 95,        // 0 PRECISE, 1 AGGRESSIVE, 2 SMOOTH, 3 LEGACY
    kEqFreq = 96,             // y = band - 1
    kEqGain = 97,             // y = band - 1
    kEqQPeak = 98,            // y = band - 1
    kEqQShelv = 99,           // y 0: band 1, y 1: band 4
    kEqQNotch = 100,          // y 0: band 2, y 1: band 3
    kEqType = 101,            // y = band - 1; 1: shelf (bands 1, 4) or notch (bands 2, 3)
    kCompOn = 102,
    kCompThreshold = 103,
    kCompRatio = 104,         // its maximum is the infinite ratio
    kCompAttack = 105,
    kCompRelease = 106,
    kCompKnee = 107,          // 0 hard, 1..5 soft
    kCompInGain = 108,
    kCompOutGain = 109,
    kInsertOn = 110,
    kInsertTrim = 111,
    kFaderOn = 112,
    kFaderLevel = 113,
    kOutputPfl = 114,
    kOutputAfl = 115,
    kOutputPan = 116,
    kInsertRtnInPatch = 154,
    kOutPatchAnalog = 162,    // x 0..7
    kOutPatchAes = 165,       // x 0..15
    kOutPatchDante = 168,     // x 0..63
};

constexpr int kChannelCount = 8;
constexpr int kEqBandCount = 4;
constexpr int kAnalogOutputs = 8;
constexpr int kAesOutputs = 16;
constexpr int kDanteOutputs = 64;

}  // namespace ChannelItem

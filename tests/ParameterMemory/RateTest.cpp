// Sample-rate change: format cuts, channel resets and unpatching.
#include "ChunkBuilder.h"
#include "EngineFixture.h"

#include <string>

namespace {

// Builds a string from cell x of a text item by reading every element y up to the item's element
// count and appending only the nonzero ones, so a name padded with zeros compares equal to its
// plain text.
std::string text(TestEngine& e, uint32_t item, uint32_t x)
{
    std::string s;
    for (uint32_t y = 0; y < smd_elementCount(smd_itemTable[item]); ++y)
        if (int32_t c = e.get(item, x, y))
            s.push_back(char(c));
    return s;
}

// A fresh engine is expected to run at rate 1 already: writing 1 again returns 0, and the whole
// image must stay byte-for-byte equal, including the source format of 32 that rate 4 would cut.
TEST(RateRule, SameRateChangesNothing)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 32);
    std::vector<uint8_t> before = e.image;
    EXPECT_EQ(e.set(SMD_DevFsInfo, 0, 0, 1), 0);
    EXPECT_TRUE(e.image == before);
}

// A rate that arrives through a scene import is stored without the rate rules: importChunk returns
// 0, the rate reads 4, and source format 20 survives even though a direct write of rate 4 would
// cut it.
TEST(RateRule, ImportTakesTheSetUnchanged)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 20);
    ChunkBuilder c;
    // One rate item of element size 1 and kind 1, carrying the single one-byte value 4.
    c.item(SMD_DevFsInfo, 1, 1).value(4, 1);
    std::vector<uint8_t> d = c.pair("scene");
    ASSERT_EQ(e.memory->importChunk(d.data(), uint32_t(d.size()), "scene", 6, SMD_ALL_INSTANCES, 0, 0), 0);
    EXPECT_EQ(e.get(SMD_DevFsInfo), 4);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceFormat, 0), 20);
}

// Sources 0 and 1, each with format 8, fill the sixteen channels left at rate 4. Source 2 and the
// cue source therefore lose their formats, and source 2 loses its label. Source 3 never had a
// format, yet its trim is reset too.
TEST(RateRule, CutsSourcesBeyondSixteenChannels)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 8);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 8);
    e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 2);
    e.set(SMD_MonMtrxCueSourceFormat, 0, 0, 2);
    e.set(SMD_MonMtrxMainMonSourceSourceLabel, 2, 0, 'A');
    e.set(SMD_MonMtrxMainMonSourceTrim, 3, 0, 40); // format 0 already: still reset
    // The write returns 1 because the rate changed, while lastRuleStatus 0 reports that every rule
    // step it triggered succeeded.
    EXPECT_EQ(e.set(SMD_DevFsInfo, 0, 0, 4), 1);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceFormat, 0), 8);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceFormat, 1), 8);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceFormat, 2), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxCueSourceFormat, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSourceLabel, 2, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceTrim, 3), 0);
    // Channel 15, inside the sixteen kept channels, still reports 2; channel 16, where source 2
    // began, reports 0.
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 15), 2);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 16), 0);
    // After the change the active flag is cleared again, while the requested rate 4 stays recorded
    // in pendingRate.
    EXPECT_EQ(e.context().rateChangeActive, 0);
    EXPECT_EQ(e.context().pendingRate, 4);
}

// Rate 4 cuts the 32 main outputs to 2, and the cue and speaker outputs lose their formats. Their
// channel settings return to defaults, which makes CueOn 1. Every probed talkback send (0, 15 and
// 47) of all eight talkbacks is cleared.
TEST(RateRule, CutsOutputsAndTheirSettings)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonOutFormat, 0, 0, 32);
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 2); // does not fit beside 32 main outputs
    e.set(SMD_ComProcCueChAtt, 0, 0, -30);
    e.set(SMD_ComProcCueOn, 0, 0, 0);
    e.set(SMD_MonMtrxSlsOutFormat, 7, 0, 1);
    e.set(SMD_ComProcSlsChAtt, 7, 0, 30);
    for (uint32_t k = 0; k < 8; ++k) {
        e.set(SMD_ComProcTbDestSend, k, 0, 1);
        e.set(SMD_ComProcTbDestSend, k, 15, 1);
        e.set(SMD_ComProcTbDestSend, k, 47, 1);
    }
    e.set(SMD_DevFsInfo, 0, 0, 4);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonOutFormat), 2);
    EXPECT_EQ(e.get(SMD_MonMtrxCueOutFormat, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxSlsOutFormat, 7), 0);
    EXPECT_EQ(e.get(SMD_ComProcCueChAtt, 0), 0);
    EXPECT_EQ(e.get(SMD_ComProcCueOn, 0), 1);
    EXPECT_EQ(e.get(SMD_ComProcSlsChAtt, 7), 0);
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(e.get(SMD_ComProcTbDestSend, k, 0), 0);
        EXPECT_EQ(e.get(SMD_ComProcTbDestSend, k, 15), 0);
        EXPECT_EQ(e.get(SMD_ComProcTbDestSend, k, 47), 0);
    }
    // Only outputs 0 and 1, the two main outputs left, report channel information 1. The other 30
    // read 0, so nothing of the cut cue outputs remains.
    std::vector<int32_t> info;
    for (uint32_t o = 0; o < 32; ++o)
        info.push_back(e.get(SMD_MonMtrxOutChInfo, o));
    std::vector<int32_t> expected = {1, 1};
    expected.resize(32, 0);
    EXPECT_EQ(info, expected);
}

TEST(RateRule, TalkbackSendsWithoutTargetAreCleared)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonOutFormat, 0, 0, 6);
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 2);
    // All 48 sends of talkback 2 are switched on so the check below can find the exact boundary;
    // each failure message names the send.
    for (uint32_t s = 0; s < 48; ++s)
        e.set(SMD_ComProcTbDestSend, 2, s, 1);
    e.set(SMD_DevFsInfo, 0, 0, 5);
    // 6 + 2 = 8 outputs used: sends 0-15 keep their buses, 16-23 reach the 8 free outputs.
    for (uint32_t s = 0; s < 48; ++s)
        EXPECT_EQ(e.get(SMD_ComProcTbDestSend, 2, s), s < 24 ? 1 : 0) << s;
}

// Rate 4 keeps channel strips 0-3 only. Strips 4-7 return to their defaults: name CH n, trim 0, EQ
// frequency 35500 and effect order 1 to 5. Strip 3 keeps its trim.
TEST(RateRule, VanishedChannelsReset)
{
    TestEngine e;
    e.set(SMD_ChProcInName, 4, 0, 'X');
    e.set(SMD_ChProcInTrim, 5, 0, 10);
    e.set(SMD_ChProcInEqFreq, 6, 2, 500);
    e.set(SMD_ChProcInTrim, 3, 0, 10);
    e.set(SMD_ChProcInEffectOrder, 5, 2, 0);
    e.set(SMD_ChProcInEffectOrder, 7, 4, 0);
    e.set(SMD_MonProcMtrxOutMeterOrder, 3, 0, 7);
    e.set(SMD_MonMtrxMatrxinMixLevel, 20, 3, -100);
    e.set(SMD_MonMtrxMatrxinMixLevel, 3, 20, -100);
    e.set(SMD_MonMtrxMatrxinMixLevel, 3, 34, -100);
    e.set(SMD_OutPatchDanteLock, 20, 0, 1);
    e.set(SMD_SpProcMtrxOutEqFreq, 20, 1, 999);
    e.set(SMD_DevFsInfo, 0, 0, 4);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    for (uint32_t ch = 4; ch < 8; ++ch)
        EXPECT_EQ(text(e, SMD_ChProcInName, ch), "CH " + std::to_string(ch + 1));
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 5), 0);
    EXPECT_EQ(e.get(SMD_ChProcInEqFreq, 6, 2), 35500);
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 3), 10) << "channels 1-4 stay";
    for (uint32_t ch = 4; ch < 8; ++ch)
        for (uint32_t y = 0; y < 5; ++y)
            EXPECT_EQ(e.get(SMD_ChProcInEffectOrder, ch, y), int32_t(y) + 1) << ch << " " << y;
    // Other items lose only their entries past the new limits. Meter order 3 returns to 3, and mix
    // levels with row or column 20 reset, while column 34 of row 3 keeps -100. Dante lock 20
    // returns to 0, and band 1 of speaker output 20's EQ returns to 3150.
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutMeterOrder, 3), 3);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, 20, 3), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, 3, 20), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, 3, 34), -100);
    EXPECT_EQ(e.get(SMD_OutPatchDanteLock, 20), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutEqFreq, 20, 1), 3150);

    // Back to a low rate restores nothing.
    e.set(SMD_DevFsInfo, 0, 0, 1);
    // Going back to rate 1 after rate 4 brings no cleared value back: strip 5's trim stays 0 and
    // strip 4 keeps its default name.
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 5), 0);
    EXPECT_EQ(text(e, SMD_ChProcInName, 4), "CH 5");
}

// Starting from rate 0, the test pokes patch codes straight into the image. Rate 2 must then clear
// Dante output 40 with its lock and unpatch every input code above Dante input 32, clearing the
// lock beside it. The monitor matrix, meter and speaker output codes must stay.
TEST(RateRule, UnpatchesCodesThatNoLongerExist)
{
    TestEngine e;
    e.set(SMD_DevFsInfo, 0, 0, 0);
    poke(e, SMD_OutPatchDanteOutPatch, 40, 0, 5);
    poke(e, SMD_OutPatchDanteLock, 40, 0, 1);
    poke(e, SMD_ChProcInInPatch, 0, 0, 25 + 40); // Dante input 41
    poke(e, SMD_ChProcInLock, 0, 0, 1);
    poke(e, SMD_MonMtrxMtrxInInPatch, 3, 0, 25 + 35);
    poke(e, SMD_ChProcInInsertRtnInPatch, 2, 0, 25 + 63);
    poke(e, SMD_ComProcTbMicInPatch, 1, 1, 25 + 32);
    poke(e, SMD_OutPatchAnalogOutPatch, 0, 0, 150); // monitor matrix output 7
    poke(e, SMD_OutPatchAesOutPatch, 0, 0, 120);    // meter output 13
    poke(e, SMD_OutPatchAnalogOutPatch, 1, 0, 190); // speaker matrix output 10
    poke(e, SMD_OutPatchAnalogOutPatch, 2, 0, 25 + 5);
    poke(e, SMD_OutPatchAnalogOutPatch, 3, 0, 25 + 31); // Dante input 32 stays
    e.set(SMD_DevFsInfo, 0, 0, 2);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteOutPatch, 40), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteLock, 40), 0);
    EXPECT_EQ(e.get(SMD_ChProcInInPatch, 0, 0), 0);
    EXPECT_EQ(e.get(SMD_ChProcInLock, 0, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, 3), 0);
    EXPECT_EQ(e.get(SMD_ChProcInInsertRtnInPatch, 2), 0);
    EXPECT_EQ(e.get(SMD_ComProcTbMicInPatch, 1, 1), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 0), 150);
    EXPECT_EQ(e.get(SMD_OutPatchAesOutPatch, 0), 120);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 1), 190);
    // Codes 30 (Dante input 6) and 56 (Dante input 32) are still valid at rate 2 and stay patched.
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 2), 30);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 3), 56);

    // At 176.4 kHz the upper channel strips, meters, matrix and speaker outputs go too.
    poke(e, SMD_OutPatchAnalogOutPatch, 4, 0, 89 + 5);  // channel strip output 6
    poke(e, SMD_OutPatchAnalogOutPatch, 5, 0, 89 + 3);  // channel strip output 4 stays
    poke(e, SMD_OutPatchAnalogOutPatch, 6, 0, 144 + 20); // monitor matrix output 21
    // Strip output codes are 89 plus the index and monitor matrix codes are 144 plus the index.
    // Rate 4 therefore removes 94 and 164, keeps 92 and 150, and drops code 56 as well.
    e.set(SMD_DevFsInfo, 0, 0, 4);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 4), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 5), 92);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 6), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 0), 150);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 3), 0) << "Dante input 32 is gone at 16 ports";
}

// The rate-change state belongs to the engine and is cleared even when a step fails.
TEST(RateRule, StateClearedAfterAFailedStep)
{
    // The second engine is never written: its zero state shows the rate-change fields are held per
    // engine rather than shared.
    TestEngine e, other;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 8);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 8);
    e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 2);
    // The poked trim of 1000 bypasses the write check, so the rule step that rewrites it fails.
    poke(e, SMD_MonMtrxMainMonSourceTrim, 0, 0, 1000); // re-applying this trim fails
    EXPECT_EQ(e.set(SMD_DevFsInfo, 0, 0, 4), 1) << "the rate is stored";
    // A negative lastRuleStatus reports the failed step, yet rate 4 is kept and the active flag is
    // cleared.
    EXPECT_LT(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_DevFsInfo), 4);
    EXPECT_EQ(e.context().rateChangeActive, 0);
    EXPECT_EQ(other.context().rateChangeActive, 0);
    EXPECT_EQ(other.context().pendingRate, 0);
}

} // namespace

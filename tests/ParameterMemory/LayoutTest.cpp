// Monitor-matrix layout: information rebuilds, re-layouts, selections, trims and levels.
#include "EngineFixture.h"

namespace {

std::vector<int32_t> column(TestEngine& e, uint32_t item, uint32_t n = 32)
{
    std::vector<int32_t> v;
    // Element 0 of instances 0 to n - 1.
    for (uint32_t x = 0; x < n; ++x)
        v.push_back(e.get(item, x));
    return v;
}

TEST(LayoutRules, SourceInformation)
{
    TestEngine e;
    // Two stereo main sources take inputs 0 to 3 and the stereo cue source the next two, 4 and 5;
    // every later input stays 0.
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 2);
    e.set(SMD_MonMtrxCueSourceFormat, 0, 0, 2);
    std::vector<int32_t> expected = {1, 1, 2, 2, 9, 9};
    expected.resize(32, 0);
    EXPECT_EQ(column(e, SMD_MonMtrxSourceInfo), expected);
    // 0 once the rules have run for every set.
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
}

TEST(LayoutRules, OutputInformation)
{
    TestEngine e;
    // Outputs 0 and 1 keep their factory information 1; the stereo cue output 1 takes outputs 2
    // and 3 and the mono SLS output 0 takes output 4.
    e.set(SMD_MonMtrxCueOutFormat, 1, 0, 2);
    e.set(SMD_MonMtrxSlsOutFormat, 0, 0, 1);
    std::vector<int32_t> expected = {1, 1, 3, 3, 10};
    expected.resize(32, 0);
    EXPECT_EQ(column(e, SMD_MonMtrxOutChInfo), expected);
    // A main output format beyond 32 leaves every output unassigned.
    poke(e, SMD_MonMtrxMainMonOutFormat, 0, 0, 33);
    // poke stored 33 without running any rule; this ordinary write makes the output information
    // rebuild, and the result is all zero.
    e.set(SMD_MonMtrxCueOutFormat, 2, 0, 1);
    EXPECT_EQ(column(e, SMD_MonMtrxOutChInfo), std::vector<int32_t>(32, 0));
}

TEST(LayoutRules, AssignmentDimCategories)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2); // stereo on inputs 0 and 1
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 1); // mono on input 2
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 1);        // cue output 1 on output 2, width 1
    // Input 0 holds 2 at element 2 but 0 at element 32; input 2 holds 1 at elements 0, 1 and 34.
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 0, 2), 2);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 0, 32), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 2, 0), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 2, 1), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 2, 34), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 2, 2), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxAssDimCategoryInfo, 3, 34), 0) << "unused input";
}

TEST(LayoutRules, GrowingASourceMovesTheFollowingInputs)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2);
    for (uint32_t i = 2; i < 32; ++i) {
        // poke places distinct values on inputs 2 to 31 without triggering any rule, so the shift
        // can be traced input by input.
        poke(e, SMD_MonMtrxMatrxinTrim, i, 0, int32_t(i));
        poke(e, SMD_MonMtrxMatrxinMixLevel, i, 5, -int32_t(i));
        poke(e, SMD_MonMtrxMatrxinOn, i, 7, 1);
        poke(e, SMD_MonMtrxMtrxInInPatch, i, 0, int32_t(i) + 1);
        poke(e, SMD_MonMtrxMtrxInLock, i, 0, 1);
    }
    // Source 0 grows from 2 to 6 channels; set returns 1 and the rule status stays 0.
    EXPECT_EQ(e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 6), 1);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    for (uint32_t i = 6; i < 32; ++i) {
        SCOPED_TRACE(i);
        // Everything from input 2 onward moved up four places: input 10 now holds trim 6 and patch
        // 7, the values poked on input 6.
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, i), int32_t(i) - 4);
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, i, 5), -int32_t(i - 4));
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, i, 7), 1);
        EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, i), int32_t(i) - 3);
        EXPECT_EQ(e.get(SMD_MonMtrxMtrxInLock, i), 1);
    }
    for (uint32_t i = 2; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The four inputs taken over by source 0 are cleared and tagged with its information 1.
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, i), 0);
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, i, 5), 0);
        EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, i), 0);
        EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, i), 1);
    }
    // The downmix of six channels into the fixed buses.
    const int32_t left[6] = {0, -1351, -30, -1351, -60, -1351};
    const int32_t right[6] = {-1351, 0, -30, -1351, -1351, -60};
    // Buses 32 and 35 receive the six channels of source 0 at the levels listed in left and right.
    for (uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, k, 32), left[k]) << k;
        EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, k, 35), right[k]) << k;
    }
}

TEST(LayoutRules, ShrinkingASourceMovesTheFollowingInputsDown)
{
    TestEngine e;
    // Source 0 on inputs 0 to 3, source 1 on 4 and 5; source 1's trim reaches both its inputs,
    // hence input 5 reads 12.
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 4);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 2);
    e.set(SMD_MonMtrxMainMonSourceTrim, 1, 0, 12);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 5), 12);
    poke(e, SMD_MonMtrxMtrxInInPatch, 4, 0, 44);
    // Shrinking source 0 to one channel moves source 1 down three places, to inputs 1 and 2, and
    // frees input 3.
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, 1), 44) << "source 2 now starts at input 1";
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 2), 12);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 1), 2);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 3), 0);
}

// A source that has channels but did not fit owns no inputs; changing it must leave its
// neighbour's inputs alone, and its downmix has nothing to set.
TEST(LayoutRules, SourceWithoutInputsKeepsItsNeighbourIntact)
{
    TestEngine e;
    // 16 + 14 = 30 inputs used, leaving 2; a four-channel third source does not fit, so input 31
    // stays 0.
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 16);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 14);
    e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 4); // does not fit
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 31), 0);
    poke(e, SMD_MonMtrxMtrxInInPatch, 29, 0, 77);
    std::vector<uint8_t> before = e.image;
    // Three channels still do not fit; input 29, the last of source 1, keeps its patch 77 and
    // information 2.
    EXPECT_EQ(e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 3), 1);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, 29), 77);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 29), 2);
    EXPECT_EQ(e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 2), 1) << "now fits on inputs 30 and 31";
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxSourceInfo, 30), 3);
    EXPECT_EQ(e.get(SMD_MonMtrxMtrxInInPatch, 29), 77);
}

TEST(LayoutRules, CueOutputToZeroClearsItsSettings)
{
    TestEngine e;
    // The stereo cue output 0 takes outputs 2 and 3, after the two factory main outputs.
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 2);
    EXPECT_EQ(e.get(SMD_MonMtrxOutChInfo, 3), 2);
    e.set(SMD_ComProcCueChAtt, 0, 0, -50);
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 2), -50);
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 3), -50);
    e.set(SMD_ComProcCueOn, 0, 0, 0);
    // A talkback send and on for destination 3 set output 2's talkback word to 0x10.
    e.set(SMD_ComProcTbDestSend, 3, 0, 1);
    e.set(SMD_ComProcTbDestOn, 3, 0, 1);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 2), 0x10);
    // Points an analog patch at output 3, one of the outputs about to be removed.
    poke(e, SMD_OutPatchAnalogOutPatch, 0, 0, 144 + 3);
    // Removing the cue output resets its attenuation, on state, talkback send, output information
    // and routing.
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 0);
    EXPECT_EQ(e.get(SMD_ComProcCueChAtt, 0), 0);
    EXPECT_EQ(e.get(SMD_ComProcCueOn, 0), 1);
    EXPECT_EQ(e.get(SMD_ComProcCueOnForGui, 0), 1);
    EXPECT_EQ(e.get(SMD_ComProcTbDestSend, 3, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxOutChInfo, 2), 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 2), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 0), 0) << "the removed output's routing is cleared";
}

TEST(LayoutRules, OutputRoutingFollowsItsRecord)
{
    TestEngine e;
    // Cue output 1 on outputs 2 and 3; a label and patches are then placed on them.
    e.set(SMD_MonMtrxCueOutFormat, 1, 0, 2); // outputs 2, 3
    e.set(SMD_MonMtrxOutLabel, 2, 0, 'Q');
    // Each patch value is a per-type base plus an output index; only the index is expected to
    // move.
    poke(e, SMD_OutPatchDanteOutPatch, 10, 0, 144 + 2);
    poke(e, SMD_OutPatchAesOutPatch, 1, 0, 108 + 3);
    poke(e, SMD_OutPatchAnalogOutPatch, 4, 0, 144 + 5);
    poke(e, SMD_OutPatchAnalogOutPatch, 5, 0, 144 + 31); // the last record is pushed out
    e.set(SMD_MonMtrxCueOutFormat, 0, 0, 2);             // inserted before: cue 2 moves to 4, 5
    // Every output moved up two places: 144 + 2 becomes 144 + 4 and 108 + 3 becomes 108 + 5, while
    // 144 + 31 would pass the last output and is cleared.
    EXPECT_EQ(e.get(SMD_MonMtrxOutChInfo, 4), 3);
    EXPECT_EQ(e.get(SMD_MonMtrxOutLabel, 4, 0), 'Q');
    EXPECT_EQ(e.get(SMD_MonMtrxOutLabel, 2, 0), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteOutPatch, 10), 144 + 4);
    EXPECT_EQ(e.get(SMD_OutPatchAesOutPatch, 1), 108 + 5);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 4), 144 + 7);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 5), 0);
}

TEST(LayoutRules, MainSourceSelection)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 2);
    // A cue selection made first, to be cleared by the main selection.
    e.set(SMD_MonMtrxCueSourceSel, 4, 0, 1);
    e.set(SMD_MonMtrxMainMonSourceSel, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxCueSourceSel, 4), 0);
    // Source 0 switches on input 0 at element 0, input 1 at element 1 and input 0 at element 33.
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 0), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 1), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 33), 1);
    // Without the sum a second main selection replaces the first: source 0's points go off and
    // source 1's inputs 2 and 3 come on.
    EXPECT_EQ(e.set(SMD_MonMtrxMainMonSourceSel, 1, 0, 1), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSel, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 1), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 32), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 2, 0), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 3, 1), 1);
    // With the sum on, a further selection adds to the first.
    e.set(SMD_MonMtrxMainMonSourceSumForGui, 0, 0, 1);
    e.set(SMD_MonMtrxMainMonSourceSel, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSel, 1), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 0), 1);
    // A cue selection deselects every main source while main sources have channels.
    e.set(SMD_MonMtrxCueSourceSel, 2, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSel, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSel, 1), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 2, 0), 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDMixInt), 0);
}

TEST(LayoutRules, MonoSourceAlsoFeedsOutputOne)
{
    TestEngine e;
    // A mono source on input 0 is expected on elements 0 and 1; deselecting removes both.
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 1);
    e.set(SMD_MonMtrxMainMonSourceSel, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 0), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 1), 1);
    e.set(SMD_MonMtrxMainMonSourceSel, 0, 0, 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 0, 1), 0);
}

TEST(LayoutRules, HeadphoneSelections)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 2);
    // Headphone cue and main selections exclude each other, and the main one reaches only elements
    // 34 and 35.
    e.set(SMD_MonMtrxHpCueSourceSel, 1, 0, 1);
    e.set(SMD_MonMtrxHpMainMonSourceSel, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxHpCueSourceSel, 1), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 34), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 35), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 32), 0) << "headphones route to buses 34 and 35 only";
    e.set(SMD_MonMtrxHpCueSourceSel, 1, 0, 1);
    EXPECT_EQ(e.get(SMD_MonMtrxHpMainMonSourceSel, 0), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinOn, 1, 34), 0);
}

TEST(LayoutRules, TrimsFollowTheirSource)
{
    TestEngine e;
    e.set(SMD_MonMtrxMainMonSourceFormat, 0, 0, 3);
    e.set(SMD_MonMtrxMainMonSourceFormat, 1, 0, 3);
    e.set(SMD_MonMtrxMainMonSourceFormat, 2, 0, 2); // inputs 6 and 7
    // Setting input 7's trim spreads to input 6 and to source 2's trim, but not to input 5 of
    // source 1.
    e.set(SMD_MonMtrxMatrxinTrim, 7, 0, 33);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 6), 33);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceTrim, 2), 33);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 5), 0);
    // The stereo cue source follows the eight main inputs, on inputs 8 and 9.
    e.set(SMD_MonMtrxCueSourceFormat, 0, 0, 2);
    e.set(SMD_MonMtrxCueSourceTrim, 0, 0, -20);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 8), -20);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 9), -20);
    e.set(SMD_MonMtrxMatrxinTrim, 20, 0, 50); // unused input: nothing else changes
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinTrim, 21), 0);
}

TEST(LayoutRules, BusAttenuations)
{
    TestEngine e;
    e.set(SMD_MonMtrxSlsOutFormat, 1, 0, 2); // outputs 2, 3 code 11
    // Output 3's attenuation copies to its partner output 2 and to the SLS output's own
    // attenuation.
    e.set(SMD_MonProcMainMonChAtt, 3, 0, -40);
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 2), -40);
    EXPECT_EQ(e.get(SMD_ComProcSlsChAtt, 1), -40);
    e.set(SMD_MonProcMainMonChAtt, 0, 0, -10); // main outputs keep their own
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 1), 0);
    // The SLS attenuation also flows back to its outputs.
    e.set(SMD_ComProcSlsChAtt, 1, 0, 20);
    EXPECT_EQ(e.get(SMD_MonProcMainMonChAtt, 3), 20);
}

TEST(LayoutRules, MainOutputFollowUp)
{
    TestEngine e;
    // Settings on output 4 that a six-channel main format resets: solo, oscillator, a meter order
    // that returns to its index 4, and the output channel order.
    e.set(SMD_MonProcMainMonSoloSwOn, 4, 0, 1);
    e.set(SMD_MonProcMtrxOutOscInt, 4, 0, 1);
    e.set(SMD_MonProcMtrxOutMeterOrder, 4, 0, 9);
    e.set(SMD_MonProcMainMonOutChOrder, 0, 0, 9);
    e.set(SMD_MonMtrxMainMonOutFormat, 0, 0, 6);
    EXPECT_EQ(e.get(SMD_MonProcMainMonSoloSwOn, 4), 0);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutOscInt, 4), 0);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutMeterOrder, 4), 4);
    EXPECT_EQ(e.get(SMD_MonProcMainMonOutChOrder), 0);
    // Outputs 0 to 5 now carry main information 1.
    EXPECT_EQ(e.get(SMD_MonMtrxOutChInfo, 5), 1);
}

} // namespace

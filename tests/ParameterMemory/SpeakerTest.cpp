// Speaker-processing rules: set information, re-layouts, process switch and filter resets.
#include "EngineFixture.h"

namespace {

// Collects instances 0 to n-1 of an item through the two-argument get, so a whole per-output table
// can be compared with one vector.
std::vector<int32_t> infos(TestEngine& e, uint32_t item, uint32_t n)
{
    std::vector<int32_t> v;
    for (uint32_t x = 0; x < n; ++x)
        v.push_back(e.get(item, x));
    return v;
}

TEST(SpeakerRules, SetInformation)
{
    TestEngine e;
    e.set(SMD_SpProcProcess, 1, 0, 0);
    e.set(SMD_SpProcProcess, 2, 0, 0);
    e.set(SMD_SpProcFormat, 0, 0, 2);
    e.set(SMD_SpProcFormat, 1, 0, 6);
    e.set(SMD_SpProcFormat, 2, 0, 2);
    e.set(SMD_SpProcFormat, 3, 0, 8);
    // Set 0 (processed, format 2) takes matrix outputs 0 and 1 and marks them 1. Set 3 (processed,
    // format 8) takes outputs 2 to 9 and marks them 4, so each mark is the set index plus one. The
    // direct sets 1 and 2 take no matrix outputs, and the remaining 22 outputs read 0.
    std::vector<int32_t> matrix = {1, 1, 4, 4, 4, 4, 4, 4, 4, 4};
    matrix.resize(32, 0);
    EXPECT_EQ(infos(e, SMD_SpProcMtrxOutChInfo, 32), matrix);
    // Set 1 (direct, format 6) fills all six direct outputs, so every one is marked 2. Set 2 needs
    // two more and gets none.
    EXPECT_EQ(infos(e, SMD_SpProcSubOutChInfo, 6), std::vector<int32_t>(6, 2));
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
}

// A set that did not fit owns no direct outputs: resizing it leaves set 2's alone.
TEST(SpeakerRules, SetWithoutOutputsKeepsItsNeighbourIntact)
{
    TestEngine e;
    e.set(SMD_SpProcProcess, 1, 0, 0);
    e.set(SMD_SpProcProcess, 2, 0, 0);
    e.set(SMD_SpProcFormat, 1, 0, 6);
    e.set(SMD_SpProcFormat, 2, 0, 2);
    // Direct output 5 belongs to set 1. Its trim and the routing value 213 + 5 must survive the
    // later resize and process switch of set 2.
    e.set(SMD_SpProcSubOutTrim, 5, 0, 77);
    poke(e, SMD_OutPatchAnalogOutPatch, 0, 0, 213 + 5);
    e.set(SMD_SpProcFormat, 2, 0, 1);
    EXPECT_EQ(e.get(SMD_SpProcSubOutTrim, 5), 77);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 0), 218);
    EXPECT_EQ(e.get(SMD_SpProcSubOutChInfo, 5), 2);
    e.set(SMD_SpProcProcess, 2, 0, 1); // to processed: nothing of set 2 moves either
    EXPECT_EQ(e.get(SMD_SpProcSubOutTrim, 5), 77);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
}

TEST(SpeakerRules, ProcessSwitchMovesOutputsWithTheirSettings)
{
    TestEngine e;
    // Before the switch, set 0 owns matrix outputs 0-1, set 1 owns direct outputs 0-1 and set 2
    // owns matrix outputs 2-5. Turning set 0 direct frees matrix 0-1, so set 2 slides down to 0-3.
    // Set 0 takes direct 0-1 and pushes set 1 to direct 2-3.
    e.set(SMD_SpProcFormat, 0, 0, 2); // processed: outputs 0, 1
    e.set(SMD_SpProcProcess, 1, 0, 0);
    e.set(SMD_SpProcFormat, 1, 0, 2); // direct: direct outputs 0, 1
    e.set(SMD_SpProcFormat, 2, 0, 4); // processed: outputs 2-5
    // Each setting below sits on an output that moves, so the expectations can trace where it
    // went: matrix 2 to 0, matrix 5 to 3, direct 1 to 3.
    e.set(SMD_SpProcMtrxOutEqGain, 2, 0, 50);
    e.set(SMD_SpProcMtrxOutEqFreq, 0, 3, 700);
    // For this item the second index is the matrix output, so the cell at output 3 should end up
    // at output 1.
    e.set(SMD_SpProcMtrxInPatch, 7, 3, 1);
    e.set(SMD_SpProcMtrxOutLabel, 5, 0, 'L');
    e.set(SMD_SpProcSubOutTrim, 1, 0, 9);
    e.set(SMD_SpProcSubInLock, 1, 0, 1);
    poke(e, SMD_OutPatchAnalogOutPatch, 0, 0, 181 + 2);
    poke(e, SMD_ChProcInInPatch, 1, 1, 181 + 0);
    poke(e, SMD_OutPatchDanteOutPatch, 9, 0, 213 + 1);
    e.set(SMD_SpProcSel, 0, 0, 3);

    e.set(SMD_SpProcProcess, 0, 0, 0);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_SpProcSel), 0);
    std::vector<int32_t> matrix = {3, 3, 3, 3};
    matrix.resize(32, 0);
    EXPECT_EQ(infos(e, SMD_SpProcMtrxOutChInfo, 32), matrix);
    EXPECT_EQ(infos(e, SMD_SpProcSubOutChInfo, 6), (std::vector<int32_t>{1, 1, 2, 2, 0, 0}));
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutEqGain, 0, 0), 50) << "output 2 moved to 0";
    // Output 0's band 3 had been set to 700. It now holds whatever old output 2 held there.
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutEqFreq, 0, 3), 12500) << "old output 0 overwritten";
    EXPECT_EQ(e.get(SMD_SpProcMtrxInPatch, 7, 1), 1);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInPatch, 7, 3), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutLabel, 3, 0), 'L');
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutLabel, 5, 0), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutEqFreq, 31, 0), 800) << "the freed outputs are reset";
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 0), 181) << "routing follows the output";
    EXPECT_EQ(e.get(SMD_ChProcInInPatch, 1, 1), 0) << "the removed output's routing is cleared";
    EXPECT_EQ(e.get(SMD_SpProcSubOutTrim, 3), 9);
    EXPECT_EQ(e.get(SMD_SpProcSubOutTrim, 1), 0);
    EXPECT_EQ(e.get(SMD_SpProcSubInLock, 1), 1) << "locks stay with the port";
    // The routing value 213 + 1 follows direct output 1 to its new place 3, while the lock stays
    // on port 1.
    EXPECT_EQ(e.get(SMD_OutPatchDanteOutPatch, 9), 213 + 3);
}

TEST(SpeakerRules, FormatChangeClearsSelection)
{
    TestEngine e;
    e.set(SMD_SpProcFormat, 1, 0, 2);
    e.set(SMD_SpProcSel, 0, 0, 2);
    // Set 0 now claims output 0, so set 1's two outputs shift to 1 and 2. The selection made
    // before the change is dropped.
    e.set(SMD_SpProcFormat, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_SpProcSel), 0);
    EXPECT_EQ(infos(e, SMD_SpProcMtrxOutChInfo, 3), (std::vector<int32_t>{1, 2, 2}));
}

TEST(SpeakerRules, FilterResets)
{
    TestEngine e;
    // ChangeIIR holds only while the method is 1: setting the method back to 0 clears it.
    e.set(SMD_SpProcMtrxInFilterChangeIIR, 3, 0, 1);
    e.set(SMD_SpProcMtrxInFilterMethod, 3, 0, 1);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterChangeIIR, 3), 1);
    e.set(SMD_SpProcMtrxInFilterMethod, 3, 0, 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterChangeIIR, 3), 0);

    e.set(SMD_SpProcMtrxInType, 4, 0, 2);
    e.set(SMD_SpProcMtrxInFilterType, 4, 0, 0);
    e.set(SMD_SpProcMtrxInFilterHpfSlope, 4, 0, 3);
    e.set(SMD_SpProcMtrxInFilterMethod, 4, 0, 1);
    // Going from type 2 to 1 keeps the filter settings. Going to type 0 resets the filter type to
    // 2 and zeroes the slope and the method.
    e.set(SMD_SpProcMtrxInType, 4, 0, 1);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterHpfSlope, 4), 3);
    e.set(SMD_SpProcMtrxInType, 4, 0, 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterType, 4), 2);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterHpfSlope, 4), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxInFilterMethod, 4), 0);
}

TEST(SpeakerRules, RateCutsProcessedSets)
{
    TestEngine e;
    // The processed sets need 10 + 8 = 18 matrix outputs. At rate 4 only outputs 1-16 remain, so
    // set 0 (10) still fits. Set 2 would end at 18 and is cut to format 0. The direct set 1 does
    // not count against the limit.
    e.set(SMD_SpProcFormat, 0, 0, 10);
    e.set(SMD_SpProcProcess, 1, 0, 0);
    e.set(SMD_SpProcFormat, 1, 0, 4); // direct: not counted
    e.set(SMD_SpProcFormat, 2, 0, 8);
    e.set(SMD_SpProcMtrxOutTrim, 17, 0, 44);
    e.set(SMD_DevFsInfo, 0, 0, 4);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0);
    EXPECT_EQ(e.get(SMD_SpProcFormat, 0), 10);
    EXPECT_EQ(e.get(SMD_SpProcFormat, 1), 4);
    EXPECT_EQ(e.get(SMD_SpProcFormat, 2), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutChInfo, 10), 0);
    EXPECT_EQ(e.get(SMD_SpProcMtrxOutTrim, 17), 0) << "outputs 17-32 vanish at this rate";
}

} // namespace

// Mirrors, followers, auto-cut, talkback, the rule primitives and the post-load pass.
#include "ChunkBuilder.h"
#include "EngineFixture.h"

namespace {

// Writing either twin updates the other. The screen dim reaches the base and its recall copy.
// Strip 6's ChProcInRtb reaches only twin 6. The screen source-sum reaches its external copy. Each
// write returns 1.
TEST(MirrorRule, FollowsWhicheverSideWasWritten)
{
    TestEngine e;
    EXPECT_EQ(e.set(SMD_MonProcMainMonDimOnForGui, 0, 0, 1), 1);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOn), 1);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForRecall), 1);
    EXPECT_EQ(e.set(SMD_ChProcInRtb, 6, 0, 1), 1);
    EXPECT_EQ(e.get(SMD_ChProcInRtbForGui, 6), 1);
    EXPECT_EQ(e.get(SMD_ChProcInRtbForGui, 5), 0);
    EXPECT_EQ(e.set(SMD_MonMtrxMainMonSourceSumForGui, 0, 0, 1), 1);
    EXPECT_EQ(e.get(SMD_MonMtrxMainMonSourceSumExt), 1);
}

// Probe reaches the hook as a void pointer; each time the hook runs, it tests and clears client
// 1's dirty mark on CueOn cell 2.
TEST(MirrorRule, RuleMadeChangesReachTheScanOfTheWrite)
{
    TestEngine e;
    struct Probe {
        TestEngine* e;
        int baseSeen = 0;
    } probe{&e};
    e.memory->setChangeHook(
        [](void* c) {
            Probe& p = *static_cast<Probe*>(c);
            p.baseSeen += p.e->memory->testAndClearDirty(1, 2, smd_item(SMD_ComProcCueOn));
        },
        &probe);
    e.set(SMD_ComProcCueOnForGui, 2, 0, 0, SMD_NOTIFY_OWN_CLIENT);
    // baseSeen 1 shows that the mirror's write to CueOn was already marked when the hook ran for
    // the screen-twin write.
    EXPECT_EQ(probe.baseSeen, 1);
    // With notify bits 0 the written cell is not marked, the rule-made one is.
    e.clearDirty();
    e.set(SMD_ComProcCueOnForGui, 2, 0, 1, 0);
    EXPECT_EQ(e.memory->testAndClearDirty(1, 2, smd_item(SMD_ComProcCueOnForGui)), 0);
    EXPECT_EQ(e.memory->testAndClearDirty(1, 2, smd_item(SMD_ComProcCueOn)), 1);
    EXPECT_EQ(e.memory->testAndClearDirty(5, 2, smd_item(SMD_ComProcCueOn)), 0) << "rules never mark client 5";
}

// One GPI setup: function code, trigger, and whether the screen dim is expected to be taken over.
struct GpiCase {
    uint32_t function;
    uint32_t trigger;
    bool controlled;
};

// Of the listed cases, only function 0x00080000 with trigger 0 or 1 takes control. Triggers 2 and
// 3 and the other two function codes leave the screen write in force.
TEST(MirrorRule, GpiControl)
{
    const GpiCase cases[] = {
        {0x00080000, 0, true},  {0x00080000, 1, true},  {0x00080000, 2, false},
        {0x00080000, 3, false}, {0x00080001, 1, false}, {0x00070000, 1, false},
    };
    for (const GpiCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.function << " trigger " << c.trigger);
        TestEngine e;
        // The GPI input 3 setup is written with notify 0, so it marks no client.
        e.set(SMD_ComProcGpiInFunc, 3, 0, int32_t(c.function), 0);
        e.set(SMD_ComProcGpiInTrig, 3, 0, int32_t(c.trigger), 0);
        int32_t st = e.set(SMD_MonProcMainMonDimOnForGui, 0, 0, 1);
        if (c.controlled) {
            // Under GPI control the write still succeeds and carries SMD_MIRRORED, but the screen
            // twin is overwritten from the base, so both read 0.
            EXPECT_EQ(st & SMD_MIRRORED, SMD_MIRRORED);
            EXPECT_GE(st, 0);
            EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForGui), 0) << "restored from the base";
            EXPECT_EQ(e.get(SMD_MonProcMainMonDimOn), 0);
            // The base written by the GPI side shows in the screen twin.
            e.set(SMD_MonProcMainMonDimOn, 0, 0, 1);
            EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForGui), 1);
        } else {
            EXPECT_EQ(st, 1);
            EXPECT_EQ(e.get(SMD_MonProcMainMonDimOn), 1);
        }
    }
}

// A base write to the output level is copied to its recall item. A screen write to the common on
// reaches both the base and the recall copy.
TEST(FollowerRule, RecallCopies)
{
    TestEngine e;
    e.set(SMD_MonProcMainMonOutLevel, 0, 0, -300);
    EXPECT_EQ(e.get(SMD_MonProcMainMonOutLevelForRecall), -300);
    e.set(SMD_MonProcMainMonOnCommonForGui, 0, 0, 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonOnCommon), 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonOnCommonForRecall), 0);
}

// Auto-cut entries 2 and 5 are linked to strip 3 through y 3 of their configuration, and each
// follows the strip's cough. The screen cough is forced off first so the linked auto-cut starts at
// 0.
TEST(AutoCutRule, FollowsCoughAndConfiguration)
{
    TestEngine e;
    e.set(SMD_ChProcInCoughOnForGui, 3, 0, 0);
    e.set(SMD_ComProcSlsAutoCutConf, 2, 3, 1);
    e.set(SMD_ComProcSlsAutoCutConf, 5, 3, 1);
    EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 2), 0);
    e.set(SMD_ChProcInCoughOn, 3, 0, 1);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, c), (c == 2 || c == 5) ? 1 : 0) << c;
    e.set(SMD_ChProcInCoughOn, 3, 0, 0);
    EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 2), 0);
    // The forced cough through its screen twin: the mirror runs before the auto-cut.
    e.set(SMD_ChProcInCoughForceOnForGui, 3, 0, 1);
    EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 5), 1);
}

// Talkback 0 (bus 1, mic 2) writes mask 0x28 on every output it reaches, and talkback 1 (bus 1,
// mic 1) writes 0x24. Where both reach output 2 the masks are ORed, and switching talkback 0 off
// removes only its part.
TEST(TalkbackRule, MasksAreOredPerOutput)
{
    TestEngine e;
    // Output 5 belongs to cue bus 1 (information 2); the free outputs are 2-4 and 6-31.
    e.set(SMD_MonMtrxOutChInfo, 5, 0, 2, 0);
    e.set(SMD_ComProcTbDestBus, 0, 0, 1);
    e.set(SMD_ComProcTbDestMic, 0, 0, 2);
    e.set(SMD_ComProcTbDestSend, 0, 16, 1); // first free output: 2
    e.set(SMD_ComProcTbDestSend, 0, 0, 1);  // cue bus 1
    e.set(SMD_ComProcTbDestOn, 0, 0, 1);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 2), 0x28);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 5), 0x28);
    e.set(SMD_ComProcTbDestBus, 1, 0, 1);
    e.set(SMD_ComProcTbDestMic, 1, 0, 1);
    e.set(SMD_ComProcTbDestSend, 1, 19, 1); // fourth free output: 6, past the cue output 5
    e.set(SMD_ComProcTbDestSend, 1, 16, 1);
    // Talkback 1 is switched on through its screen twin; the mirror sets TbDestOn to 1, and that
    // feeds the masks.
    e.set(SMD_ComProcTbDestOnForGui, 1, 0, 1);
    EXPECT_EQ(e.get(SMD_ComProcTbDestOn, 1), 1);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 2), 0x2C) << "0x28 | 0x24, not their sum";
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 6), 0x24);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 3), 0);
    e.set(SMD_ComProcTbDestOn, 0, 0, 0);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 5), 0);
    EXPECT_EQ(e.get(SMD_MonProcMtrxOutTbInt, 2), 0x24);
}

// The main dim for talkback follows talkback 4 being on while the dim link is 1, the fresh
// engine's setting. Setting the link to 0, or switching talkback 4 off through its screen twin,
// clears it.
TEST(TalkbackRule, DimForTalkback)
{
    TestEngine e;
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForTb), 0);
    e.set(SMD_ComProcTbDestOn, 4, 0, 1);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForTb), 1);
    e.set(SMD_ComProcTbDimLink, 0, 0, 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForTb), 0);
    e.set(SMD_ComProcTbDimLink, 0, 0, 1);
    e.set(SMD_ComProcTbDestOnForGui, 4, 0, 0);
    EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForTb), 0);
}

// The primitives refuse a cell outside the item instead of writing into its neighbour.
TEST(RulePrimitives, RefuseCellsOutsideTheItem)
{
    TestEngine e;
    uint32_t clients = 0, categories = 0;
    // The env points at the two masks that rule writes fill with the clients and categories to
    // notify.
    SmdRuleEnv env{e.memory->accessor(), &clients, &categories, 0};
    std::vector<uint8_t> before = e.image;
    const SmdItemDesc* trim = smd_item(SMD_ChProcInTrim);
    // Refused cases: x 8 past the last strip, y 1 on a scalar, y 4 past EqGain's elements, value
    // 241 out of the trim's range, a read at x 8, and a reset whose span overruns the
    // configuration item.
    EXPECT_EQ(smd_ruleWrite(env, trim, 8, 0, 5, false), SMD_E_INVALID);
    EXPECT_EQ(smd_ruleWrite(env, trim, 0, 1, 5, false), SMD_E_INVALID) << "y of a scalar";
    EXPECT_EQ(smd_ruleWrite(env, smd_item(SMD_ChProcInEqGain), 0, 4, 5, false), SMD_E_INVALID);
    EXPECT_EQ(smd_ruleWrite(env, trim, 0, 0, 241, false), SMD_E_INVALID) << "out of range";
    int32_t v;
    EXPECT_EQ(smd_ruleRead(env, trim, 8, 0, &v), SMD_E_INVALID);
    EXPECT_EQ(smd_resetCells(env, smd_item(SMD_ComProcSlsAutoCutConf), 0, 1, 0, 9), SMD_E_INVALID);
    // None of the refusals touches the image or the client mask.
    EXPECT_TRUE(e.image == before);
    EXPECT_EQ(clients, 0u);
    // A signed value read back and written again is unchanged; 64185 is -1351 on 16 bits.
    EXPECT_EQ(smd_ruleWrite(env, smd_item(SMD_MonMtrxMatrxinMixLevel), 1, 2, 64185, false), 0);
    EXPECT_EQ(e.get(SMD_MonMtrxMatrxinMixLevel, 1, 2), -1351);
    EXPECT_EQ(smd_ruleWrite(env, smd_item(SMD_ComProcGpiInFunc), 0, 0, int32_t(0x80000000u), false),
              SMD_E_INVALID);
    EXPECT_EQ(clients, 0x2Eu);
    EXPECT_EQ(categories, 0x1u);
}

// unpatchCode clears every cell of the Dante output patch holding 150, here cells 3 and 40, along
// with the lock at the same index, and leaves the analog patch alone. replaceValue then rewrites
// 150 as 151 wherever the analog patch holds it.
TEST(RulePrimitives, ReplaceAndUnpatch)
{
    TestEngine e;
    e.set(SMD_OutPatchDanteOutPatch, 3, 0, 150, 0);
    e.set(SMD_OutPatchDanteLock, 3, 0, 1, 0);
    e.set(SMD_OutPatchDanteOutPatch, 40, 0, 150, 0);
    e.set(SMD_OutPatchAnalogOutPatch, 1, 0, 150, 0);
    uint32_t clients = 0, categories = 0;
    SmdRuleEnv env{e.memory->accessor(), &clients, &categories, 0};
    EXPECT_EQ(smd_unpatchCode(env, smd_item(SMD_OutPatchDanteOutPatch), 150, smd_item(SMD_OutPatchDanteLock)), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteOutPatch, 3), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteLock, 3), 0);
    EXPECT_EQ(e.get(SMD_OutPatchDanteOutPatch, 40), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 1), 150);
    EXPECT_EQ(smd_replaceValue(env, smd_item(SMD_OutPatchAnalogOutPatch), 150, 151), 0);
    EXPECT_EQ(e.get(SMD_OutPatchAnalogOutPatch, 1), 151);
}

// Builds a scene chunk for one item with count values, each v written on size bytes; kind is
// passed to the builder's item entry.
std::vector<uint8_t> pairOf(uint16_t item, uint8_t size, uint8_t kind, uint16_t count, int32_t v)
{
    ChunkBuilder c;
    c.count(count).item(item, size, kind);
    for (int i = 0; i < count; ++i)
        c.value(v, size);
    return c.pair("scene");
}

// Each block uses a fresh engine. Importing the screen cough runs its mirror. Importing the base
// cough leaves the screen twin at 1, yet the post-load pass still recomputes the auto-cut. A
// speaker selection of 2 is reset to 0 after an import.
TEST(PostLoadPass, ImportRulesAndRecomputation)
{
    {
        TestEngine e;
        e.set(SMD_ComProcSlsAutoCutConf, 1, 3, 1, 0);
        EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 1), 1);
        std::vector<uint8_t> d = pairOf(SMD_ChProcInCoughOnForGui, 1, 1, 8, 0);
        ASSERT_EQ(e.memory->importChunk(d.data(), uint32_t(d.size()), "scene", 6, SMD_ALL_INSTANCES, 0, 0), 0);
        EXPECT_EQ(e.get(SMD_ChProcInCoughOn, 3), 0) << "82 has import rules: its mirror ran";
        EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 1), 0);
    }
    {
        TestEngine e;
        e.set(SMD_ComProcSlsAutoCutConf, 1, 3, 1, 0);
        std::vector<uint8_t> d = pairOf(SMD_ChProcInCoughOn, 1, 1, 8, 0);
        ASSERT_EQ(e.memory->importChunk(d.data(), uint32_t(d.size()), "scene", 6, SMD_ALL_INSTANCES, 0, 0), 0);
        EXPECT_EQ(e.get(SMD_ChProcInCoughOnForGui, 3), 1) << "81 has no import rules";
        EXPECT_EQ(e.get(SMD_ComProcSlsAutoCut, 1), 0) << "the pass recomputes the auto-cut";
    }
    {
        TestEngine e;
        e.set(SMD_SpProcSel, 0, 0, 2, 0);
        std::vector<uint8_t> d = pairOf(SMD_MonProcMainMonOutLevel, 2, 0, 1, -400);
        ASSERT_EQ(e.memory->importChunk(d.data(), uint32_t(d.size()), "scene", 6, SMD_ALL_INSTANCES, 0, 0), 0);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOutLevelForRecall), -400);
        EXPECT_EQ(e.get(SMD_SpProcSel), 0) << "speaker set 2 has no channels";
    }
}

// Expected state after a post-load pass: recall behaviour, pass flags, then the level, dim and
// common-on values with their twins and recall copies.
struct RecallCase {
    int32_t behaviour;
    uint32_t passFlags;
    int32_t level, levelRecall;
    int32_t dimGui, dimRecall;
    int32_t onGui, on, onRecall;
};

// State before the import: level -100 remembered -300, dim on with remembered dim off,
// common on 0 with its twin 0 and remembered on 1.
TEST(PostLoadPass, RecallBehaviours)
{
    // Behaviour 0 takes level and dim from the recall copies but copies the current common-on into
    // its recall. Behaviour 1 sets the level to -1351 with dim off and common-on 1. Behaviour 2
    // keeps the current values and copies them into the recalls, while 3 restores all three.
    // FILE_LOAD makes behaviour 2 act like 3.
    const RecallCase cases[] = {
        {0, SMD_PASS_RECALL, -300, -300, 0, 0, 0, 0, 0},
        {1, SMD_PASS_RECALL, -1351, -1351, 0, 0, 1, 1, 1},
        {2, SMD_PASS_RECALL, -100, -100, 1, 1, 0, 0, 0},
        {3, SMD_PASS_RECALL, -300, -300, 0, 0, 1, 1, 1},
        {2, SMD_PASS_FILE_LOAD, -300, -300, 0, 0, 1, 1, 1},
        {2, 0, -100, -100, 1, 1, 0, 0, 0},
    };
    for (const RecallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour << " flags " << c.passFlags);
        TestEngine e;
        e.set(SMD_MonProcMainMonRecallBehave, 0, 0, c.behaviour, 0);
        uint8_t* img = e.image.data();
        // Writes element 0 of an item directly into the image at its storage offset, so no rule or
        // mirror runs; it shadows the fixture's poke.
        auto poke = [&](uint32_t item, int32_t v) {
            const SmdItemDesc& d = smd_itemTable[item];
            smd_storeElement(img + (d.storage - smd_imageBase()), d.elementSize, uint32_t(v));
        };
        poke(SMD_MonProcMainMonOutLevel, -100);
        poke(SMD_MonProcMainMonOutLevelForRecall, -300);
        poke(SMD_MonProcMainMonDimOn, 1);
        poke(SMD_MonProcMainMonDimOnForGui, 1);
        poke(SMD_MonProcMainMonDimOnForRecall, 0);
        poke(SMD_MonProcMainMonOnCommon, 0);
        poke(SMD_MonProcMainMonOnCommonForGui, 0);
        poke(SMD_MonProcMainMonOnCommonForRecall, 1);
        // The imported LFE trim touches none of the monitor items, so every change checked below
        // comes from the post-load pass with the given flags.
        std::vector<uint8_t> d = pairOf(SMD_SpProcLfeTrim, 2, 0, 1, 3);
        ASSERT_EQ(e.memory->importChunk(d.data(), uint32_t(d.size()), "scene", 6, SMD_ALL_INSTANCES, 0, c.passFlags),
                  0);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOutLevel), c.level);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOutLevelForRecall), c.levelRecall);
        EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForGui), c.dimGui);
        // The dim base is expected to equal its screen twin in every case.
        EXPECT_EQ(e.get(SMD_MonProcMainMonDimOn), c.dimGui);
        EXPECT_EQ(e.get(SMD_MonProcMainMonDimOnForRecall), c.dimRecall);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOnCommonForGui), c.onGui);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOnCommon), c.on);
        EXPECT_EQ(e.get(SMD_MonProcMainMonOnCommonForRecall), c.onRecall);
    }
}

} // namespace

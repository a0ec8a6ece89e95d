// Invariants of the item and group tables and the image layout.
#include "EngineFixture.h"

#include <bitset>
#include <set>

namespace {

TEST(ItemTable, IdsInOrderAndGroupsKnown)
{
    // Walks every descriptor and checks the fields that the other layers index or mask on.
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
        const SmdItemDesc& d = smd_itemTable[i];
        // Every id equals the row's index, so an id can index the table directly.
        EXPECT_EQ(d.id, i);
        EXPECT_GE(d.group, 0);
        EXPECT_LE(d.group, 34);
        // Group 0 means "no group" and is not looked up. Any other group must exist in the group
        // table.
        if (d.group != 0) {
            EXPECT_NE(smd_findGroup(smd_groupTable, d.group), nullptr) << i;
        }
        EXPECT_TRUE(d.elementSize == 1 || d.elementSize == 2 || d.elementSize == 4) << i;
        EXPECT_LE(d.kind, SMD_KIND_UNSIGNED) << "no item is a bit array: " << i;
        EXPECT_EQ(d.clientMask, 0x2Eu) << i;
        // Exactly one category bit is set, and together with the 0x100 ceiling below it lies among
        // bits 0 to 8.
        EXPECT_EQ(std::bitset<32>(d.categoryMask).count(), 1u) << i;
        EXPECT_LE(d.categoryMask, 0x100u) << i;
        EXPECT_NE(d.name, nullptr);
    }
    // One past the last id, the lookup returns null rather than a row.
    EXPECT_EQ(smd_item(SMD_ITEM_COUNT), nullptr);
}

TEST(ItemTable, GroupInstanceCounts)
{
    // Index 0 is a placeholder for "no group", so expected[g] lines up with group id g.
    const uint16_t expected[35] = {0, 8, 8, 8, 8, 32, 32, 8, 32, 8, 8, 8, 2, 8, 10, 16, 8,
                                   4, 32, 6, 8, 16, 64, 8, 16, 64, 35, 5, 4, 16, 10, 4, 8, 20, 20};
    for (uint32_t g = 1; g <= 34; ++g) {
        // The group table is stored in id order, with group g at index g - 1.
        EXPECT_EQ(smd_groupTable[g - 1].id, g);
        EXPECT_EQ(smd_groupTable[g - 1].instanceCount, expected[g]) << "group " << g;
    }
    // A row with id 0 follows the 34 groups and ends the table.
    EXPECT_EQ(smd_groupTable[34].id, 0);
}

// The list lengths the other layers walk agree with the tables they stand for.
TEST(ItemTable, ListLengthsMatchTheTables)
{
    // elements chooses whether the constant is compared with the element count (second index) or
    // the instance count (first index).
    struct Length {
        const char* name;
        int length;
        SmdItemId item;
        bool elements; // y rather than x
    };
    // Several constants are checked against more than one item, so each item that a length stands
    // for has to agree with it.
    const Length lengths[] = {
        {"SMD_MONITOR_SOURCE_COUNT", SMD_MONITOR_SOURCE_COUNT, SMD_MonMtrxMainMonSourceSel, false},
        {"SMD_MONITOR_SOURCE_COUNT", SMD_MONITOR_SOURCE_COUNT, SMD_MonMtrxHpMainMonSourceSel, false},
        {"SMD_CUE_COUNT", SMD_CUE_COUNT, SMD_MonMtrxCueSourceSel, false},
        {"SMD_CUE_COUNT", SMD_CUE_COUNT, SMD_MonMtrxCueOutFormat, false},
        {"SMD_CUE_COUNT", SMD_CUE_COUNT, SMD_MonMtrxHpCueSourceSel, false},
        {"SMD_CUE_COUNT", SMD_CUE_COUNT, SMD_ComProcCueOnForGui, false},
        {"SMD_STUDIO_SPEAKER_COUNT", SMD_STUDIO_SPEAKER_COUNT, SMD_MonMtrxSlsOutFormat, false},
        {"SMD_STUDIO_SPEAKER_COUNT", SMD_STUDIO_SPEAKER_COUNT, SMD_ComProcSlsAutoCut, false},
        {"SMD_MATRIX_IN_COUNT", SMD_MATRIX_IN_COUNT, SMD_MonMtrxMatrxinOn, false},
        {"SMD_MATRIX_IN_COUNT", SMD_MATRIX_IN_COUNT, SMD_MonMtrxMtrxInInPatch, false},
        {"SMD_MATRIX_BUS_COUNT", SMD_MATRIX_BUS_COUNT, SMD_MonMtrxMatrxinOn, true},
        {"SMD_MATRIX_BUS_COUNT", SMD_MATRIX_BUS_COUNT, SMD_MonMtrxStripMixOn, true},
        {"SMD_MATRIX_OUT_COUNT", SMD_MATRIX_OUT_COUNT, SMD_MonMtrxOutLabel, false},
        {"SMD_MATRIX_OUT_COUNT", SMD_MATRIX_OUT_COUNT, SMD_MonProcMainMonChAtt, false},
        {"SMD_MATRIX_OUT_COUNT", SMD_MATRIX_OUT_COUNT, SMD_MonProcMtrxOutMeterOrder, false},
        {"SMD_TALKBACK_DEST_COUNT", SMD_TALKBACK_DEST_COUNT, SMD_ComProcTbDestOnForGui, false},
        {"SMD_TALKBACK_MIC_COUNT", SMD_TALKBACK_MIC_COUNT, SMD_ComProcTbMicInPatch, false},
        {"SMD_GPI_OUT_COUNT", SMD_GPI_OUT_COUNT, SMD_ComProcGpiOutFunc, false},
        {"SMD_GPI_IN_COUNT", SMD_GPI_IN_COUNT, SMD_ComProcGpiInTrig, false},
        {"SMD_CHANNEL_COUNT", SMD_CHANNEL_COUNT, SMD_ChProcInName, false},
        {"SMD_CHANNEL_COUNT", SMD_CHANNEL_COUNT, SMD_MonMtrxStripMixOn, false},
        {"SMD_CHANNEL_CHAIN_LENGTH", SMD_CHANNEL_CHAIN_LENGTH, SMD_ChProcInEffectOrder, true},
        {"SMD_CHANNEL_EQ_BAND_COUNT", SMD_CHANNEL_EQ_BAND_COUNT, SMD_ChProcInEqFreq, true},
        {"SMD_CHANNEL_EQ_BAND_COUNT", SMD_CHANNEL_EQ_BAND_COUNT, SMD_ChProcInEqType, true},
        {"SMD_SPEAKER_SET_COUNT", SMD_SPEAKER_SET_COUNT, SMD_SpProcFormat, false},
        {"SMD_SPEAKER_MATRIX_IN_COUNT", SMD_SPEAKER_MATRIX_IN_COUNT, SMD_SpProcMtrxInType, false},
        {"SMD_SPEAKER_MATRIX_IN_COUNT", SMD_SPEAKER_MATRIX_IN_COUNT, SMD_SpProcMtrxInPatch, false},
        {"SMD_SPEAKER_MATRIX_OUT_COUNT", SMD_SPEAKER_MATRIX_OUT_COUNT, SMD_SpProcMtrxInPatch, true},
        {"SMD_SPEAKER_MATRIX_OUT_COUNT", SMD_SPEAKER_MATRIX_OUT_COUNT, SMD_SpProcMtrxOutLabel, false},
        {"SMD_SPEAKER_EQ_BAND_COUNT", SMD_SPEAKER_EQ_BAND_COUNT, SMD_SpProcMtrxOutEqFreq, true},
        {"SMD_SPEAKER_EQ_BAND_COUNT", SMD_SPEAKER_EQ_BAND_COUNT, SMD_SpProcMtrxOutEqType, true},
        {"SMD_DIRECT_SEND_COUNT", SMD_DIRECT_SEND_COUNT, SMD_SpProcSubOutTrim, false},
        {"SMD_DIRECT_SEND_COUNT", SMD_DIRECT_SEND_COUNT, SMD_SpProcSubInInPatch, false},
        {"SMD_ANALOG_IN_COUNT", SMD_ANALOG_IN_COUNT, SMD_InPatchAnalogDescript, false},
        {"SMD_AES_IN_COUNT", SMD_AES_IN_COUNT, SMD_InPatchAesDescript, false},
        {"SMD_DANTE_IN_COUNT", SMD_DANTE_IN_COUNT, SMD_InPatchDanteDescript, false},
        {"SMD_ANALOG_OUT_COUNT", SMD_ANALOG_OUT_COUNT, SMD_OutPatchAnalogOutPatch, false},
        {"SMD_AES_OUT_COUNT", SMD_AES_OUT_COUNT, SMD_OutPatchAesOutPatch, false},
        {"SMD_DANTE_OUT_COUNT", SMD_DANTE_OUT_COUNT, SMD_OutPatchDanteOutPatch, false},
        {"SMD_USER_KEY_COUNT", SMD_USER_KEY_COUNT, SMD_UserAssignFunction, false},
        {"SMD_SNAPSHOT_COUNT", SMD_SNAPSHOT_COUNT, SMD_DevSnapshot, false},
        {"SMD_SCENE_COUNT", SMD_SCENE_COUNT, SMD_DevScene, false},
    };
    for (const Length& l : lengths) {
        const SmdItemDesc& d = smd_itemTable[l.item];
        // A mismatch names the constant, so a resized table shows which length to update.
        const uint32_t actual = l.elements ? smd_elementCount(d) : smd_instanceCount(d);
        EXPECT_EQ(actual, uint32_t(l.length)) << l.name << " against item " << l.item;
    }
}

// Every cell of every item has bytes of its own and the records of a group are equal.
TEST(ItemTable, EveryCellHasOwnStorage)
{
    // One entry per image byte holds the owning item's id, with -1 meaning unclaimed.
    std::vector<int> owner(smd_imageSize(), -1);
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
        const SmdItemDesc& d = smd_itemTable[i];
        // Ungrouped items have stride 0, so a second instance would land on the first one's bytes
        // and fail the overlap check.
        uint32_t stride = d.group ? smd_findGroup(smd_groupTable, d.group)->stride : 0;
        for (uint32_t x = 0; x < smd_instanceCount(d); ++x)
            for (uint32_t y = 0; y < smd_elementCount(d); ++y)
                for (uint32_t b = 0; b < d.elementSize; ++b) {
                    // Byte offset = item start + instance times group record stride + element
                    // times element size + byte. For example, x 1, stride 40, y 2, size 2, b 1
                    // gives start + 45.
                    size_t at = size_t(d.storage - smd_imageBase()) + size_t(x) * stride + y * d.elementSize + b;
                    // Asserts stop at the first bad byte so that later writes cannot index outside
                    // the vector.
                    ASSERT_LT(at, owner.size()) << i;
                    ASSERT_EQ(owner[at], -1) << "item " << i << " overlaps item " << owner[at];
                    owner[at] = int(i);
                }
    }
    // Every byte of the image must be claimed, so no gap or padding is left between cells.
    for (size_t b = 0; b < owner.size(); ++b)
        EXPECT_NE(owner[b], -1) << "byte " << b << " belongs to no cell";
}

TEST(ItemTable, DefaultsInsideRanges)
{
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
        const SmdItemDesc& d = smd_itemTable[i];
        // The loop also goes one element past the end, and elementDefault must still succeed
        // there.
        for (uint32_t y = 0; y < smd_elementCount(d) + 1; ++y) {
            int32_t v;
            ASSERT_EQ(elementDefault(&d, &v, y), 0);
            // Four-byte unsigned ranges are compared as unsigned, because such a bound may not fit
            // a signed comparison.
            if (d.kind == SMD_KIND_UNSIGNED && d.elementSize == 4) {
                EXPECT_GE(uint32_t(v), uint32_t(d.minimum)) << i;
                EXPECT_LE(uint32_t(v), uint32_t(d.maximum)) << i;
            } else {
                EXPECT_GE(v, d.minimum) << i;
                EXPECT_LE(v, d.maximum) << i;
            }
        }
    }
}

TEST(ItemTable, AliasesAndRuleBits)
{
    std::set<uint32_t> importRules;
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
        const SmdItemDesc& d = smd_itemTable[i];
        // Only two items carry an alias, each pointing to its ForGui counterpart. Every other row
        // must hold SMD_NO_ALIAS.
        uint16_t alias = SMD_NO_ALIAS;
        if (i == SMD_MonMtrxMainMonSourceSum)
            alias = SMD_MonMtrxMainMonSourceSumForGui;
        else if (i == SMD_MonProcMainMonLipSyncDly)
            alias = SMD_MonProcMainMonLipSyncDlyExt;
        EXPECT_EQ(d.alias, alias) << i;
        if (d.ruleFlags) {
            // An item that has any rule flag must have all of the SMD_RULE_SELECT_ALL bits set.
            EXPECT_EQ(d.ruleFlags & SMD_RULE_SELECT_ALL, SMD_RULE_SELECT_ALL) << i;
        }
        if (d.ruleFlags & SMD_RULE_ON_IMPORT)
            importRules.insert(i);
    }
    // Exactly these items run their rules on import: a flag added or lost anywhere else fails the
    // set comparison.
    const std::set<uint32_t> expectedImportRules = {
        SMD_MonProcMainMonDimOnForGui, SMD_MonProcMainMonOnCommonForGui, SMD_ComProcCueOnForGui,
        SMD_ComProcSlsOnForGui, SMD_ComProcTbDestOnForGui, SMD_ChProcInCoughOnForGui,
        SMD_ChProcInCoughForceOnForGui, SMD_ChProcInRtbForGui, SMD_DevGenfuncForGui,
        SMD_MonMtrxMainMonSourceSumForGui,
    };
    EXPECT_EQ(importRules, expectedImportRules);
}

// One expected descriptor shape, laid out like the fields the loop compares.
struct ShapeCase {
    uint32_t item;
    uint8_t size;
    uint8_t kind;
    uint32_t instances;
    uint32_t elements;
    int32_t minimum;
    int32_t maximum;
};

TEST(ItemTable, NotableShapes)
{
    const ShapeCase cases[] = {
        {SMD_DevNickName, 1, 1, 1, 26, 0, 255},
        {SMD_ChProcInName, 1, 1, 8, 17, 0, 255},
        {SMD_InPatchDanteDescript, 1, 1, 64, 17, 0, 255},
        {SMD_ComProcGpiOutFunc, 4, 1, 10, 1, 0, 0x7FFFFFFF},
        {SMD_ComProcGpiInFunc, 4, 1, 16, 1, 0, 0x7FFFFFFF},
        {SMD_UserAssignFunction, 4, 1, 35, 1, 0, 0x7FFFFFFF},
        {SMD_DevSystemAlarm, 4, 1, 1, 1, 0, 0x7FFFFFFF},
        {SMD_ChProcInOutputPan, 1, 0, 8, 1, -63, 63},
        {SMD_MonMtrxMatrxinMixLevel, 2, 0, 32, 36, -1351, 120},
        {SMD_DevIpAddress, 1, 1, 4, 1, 0, 255},
        {SMD_MonMtrxHpCueSourceSel, 1, 1, 8, 1, 0, 1},
    };
    for (const ShapeCase& c : cases) {
        const SmdItemDesc& d = smd_itemTable[c.item];
        EXPECT_EQ(d.elementSize, c.size) << c.item;
        EXPECT_EQ(d.kind, c.kind) << c.item;
        EXPECT_EQ(smd_instanceCount(d), c.instances) << c.item;
        EXPECT_EQ(smd_elementCount(d), c.elements) << c.item;
        EXPECT_EQ(d.minimum, c.minimum) << c.item;
        EXPECT_EQ(d.maximum, c.maximum) << c.item;
    }
    uint32_t texts = 0;
    // Counts one-byte, 17-element items with a maximum of 255. The 26-element nick name is not
    // counted because its element count differs.
    for (const SmdItemDesc& d : smd_itemTable)
        if (smd_elementCount(d) == 17 && d.maximum == 255 && d.elementSize == 1)
            ++texts;
    EXPECT_EQ(texts, 12u) << "twelve 17-byte texts besides the 26-byte nick name";
    // The headphone cue source shares its internal name with the cue source yet has storage of its own.
    EXPECT_STREQ(smd_itemTable[SMD_MonMtrxHpCueSourceSel].name, smd_itemTable[SMD_MonMtrxCueSourceSel].name);
    // Equal names must not mean shared cells.
    EXPECT_NE(smd_itemTable[SMD_MonMtrxHpCueSourceSel].storage, smd_itemTable[SMD_MonMtrxCueSourceSel].storage);
}

} // namespace

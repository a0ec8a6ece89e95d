// The protocol path tables against the parameter memory engine's item table.
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/ItemPathTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace RDQ4Protocol;

namespace {

// The item of each path row by its engine name, with its cell counts, as the
// protocol documentation lists them.
struct NamedRow {
    // Check the RDQ4Protocol path tables against the engine's SMD item descriptors. kNamedRows
    // pins each ItemPathTable row to its SmdItemId and its cell counts. kValueTables lists the
    // tables whose rows carry values, and kNeverSent lists the items that may appear in none of
    // them. The tests check row order and counts, that each path maps to its item and back,
    // coverage of every engine item, related-item partners, exact path matching, read-back lists,
    // paste keys, effect letters and scene file names.
    int item;
    // Each row's item must equal int(id), so the protocol number is the engine's own item number.
    SmdItemId id;
    // The x count is compared with smd_instanceCount and the y count with smd_elementCount; text
    // items skip the y check.
    int xCount;
    int yCount;
};
// Row i must describe ItemPathTable[i], so both must stay in the same rising item order.
const NamedRow kNamedRows[] = {
    {0, SMD_MonMtrxMainMonSourceSel, 8, 1},
    {4, SMD_MonMtrxMainMonSourceTrim, 8, 1},
    {6, SMD_MonMtrxCueSourceSel, 8, 1},
    {9, SMD_MonMtrxCueSourceTrim, 8, 1},
    {13, SMD_MonMtrxHpMainMonSourceSel, 8, 1},
    {14, SMD_MonMtrxHpMainMonSourceSum, 1, 1},
    {15, SMD_MonMtrxHpCueSourceSel, 8, 1},
    {16, SMD_MonMtrxMatrxinTrim, 32, 1},
    {17, SMD_MonMtrxMatrxinMixLevel, 32, 36},
    {18, SMD_MonMtrxMatrxinOn, 32, 36},
    {19, SMD_MonMtrxStripTrim, 8, 1},
    {20, SMD_MonMtrxStripMixLevel, 8, 36},
    {21, SMD_MonMtrxStripMixOn, 8, 36},
    {22, SMD_MonMtrxStripSelectLRMono, 8, 36},
    {26, SMD_MonProcMainMonMonoAssignDim, 1, 1},
    {27, SMD_MonProcMainMonStereoAssignDim, 1, 1},
    {28, SMD_MonProcMainMonOutLevel, 1, 1},
    {30, SMD_MonProcMainMonRefLevel, 1, 1},
    {31, SMD_MonProcMainMonSplOffsetLevel, 1, 1},
    {32, SMD_MonProcMainMonRecallBehave, 1, 1},
    {33, SMD_MonProcMainMonLaunchBehave, 1, 1},
    {34, SMD_MonProcMainMonDimLevel, 1, 1},
    {36, SMD_MonProcMainMonDimOnForGui, 1, 1},
    {40, SMD_MonProcMainMonChAtt, 32, 1},
    {41, SMD_MonProcMainMonSoloSwMode, 1, 1},
    {42, SMD_MonProcMainMonSoloSwOn, 32, 1},
    {44, SMD_MonProcMainMonOnCommonForGui, 1, 1},
    {46, SMD_MonProcMainMonDMixInt, 1, 1},
    {47, SMD_MonProcMainMonOutChOrder, 1, 1},
    {49, SMD_MonProcMtrxOutOscInt, 32, 1},
    {50, SMD_MonProcMtrxOutMeterOrder, 32, 1},
    {51, SMD_MonProcMtrxOutMeterPosition, 1, 1},
    {52, SMD_MonProcDownMixChAtt, 1, 1},
    {53, SMD_MonProcHpLevel, 1, 1},
    {54, SMD_MonProcHpOn, 1, 1},
    {55, SMD_MonProcOscSourceSel, 1, 1},
    {56, SMD_MonProcOscTrim, 1, 1},
    {57, SMD_ComProcTbMixDim, 1, 1},
    {58, SMD_ComProcTbDimLink, 1, 1},
    {59, SMD_ComProcTbSpfLink, 1, 1},
    {60, SMD_ComProcCueChAtt, 8, 1},
    {62, SMD_ComProcCueOnForGui, 8, 1},
    {63, SMD_ComProcSlsChAtt, 8, 1},
    {65, SMD_ComProcSlsOnForGui, 8, 1},
    {67, SMD_ComProcSlsAutoCutConf, 8, 8},
    {69, SMD_ComProcTbDestOnForGui, 8, 1},
    {70, SMD_ComProcTbDestBus, 8, 1},
    {71, SMD_ComProcTbDestMic, 8, 1},
    {72, SMD_ComProcTbDestSend, 8, 48},
    {73, SMD_ComProcTbDestLevel, 2, 2},
    {74, SMD_ComProcCueLight, 8, 1},
    {76, SMD_ComProcGpiOutBehave, 10, 1},
    {77, SMD_ComProcGpiInTrig, 16, 1},
    {79, SMD_ChProcInName, 8, 1},
    {80, SMD_ChProcInSourceSel, 8, 1},
    {82, SMD_ChProcInCoughOnForGui, 8, 1},
    {84, SMD_ChProcInCoughForceOnForGui, 8, 1},
    {86, SMD_ChProcInRtbForGui, 8, 1},
    {87, SMD_ChProcInTrim, 8, 1},
    {88, SMD_ChProcInPhase, 8, 1},
    {90, SMD_ChProcInFilterHpfOn, 8, 1},
    {91, SMD_ChProcInFilterHpfFreq, 8, 1},
    {92, SMD_ChProcInFilterLpfOn, 8, 1},
    {93, SMD_ChProcInFilterLpfFreq, 8, 1},
    {94, SMD_ChProcInEqOn, 8, 1},
    {95, SMD_ChProcInEqCurveType, 8, 1},
    {96, SMD_ChProcInEqFreq, 8, 4},
    {97, SMD_ChProcInEqGain, 8, 4},
    {98, SMD_ChProcInEqQPeak, 8, 4},
    {99, SMD_ChProcInEqQShelv, 8, 2},
    {100, SMD_ChProcInEqQNotch, 8, 2},
    {101, SMD_ChProcInEqType, 8, 4},
    {102, SMD_ChProcInCompOn, 8, 1},
    {103, SMD_ChProcInCompThreshold, 8, 1},
    {104, SMD_ChProcInCompRatio, 8, 1},
    {105, SMD_ChProcInCompAttack, 8, 1},
    {106, SMD_ChProcInCompRelease, 8, 1},
    {107, SMD_ChProcInCompKnee, 8, 1},
    {108, SMD_ChProcInCompInGain, 8, 1},
    {109, SMD_ChProcInCompOutGain, 8, 1},
    {110, SMD_ChProcInInsertOn, 8, 1},
    {111, SMD_ChProcInInsertTrim, 8, 1},
    {112, SMD_ChProcInFaderOn, 8, 1},
    {113, SMD_ChProcInFaderLevel, 8, 1},
    {114, SMD_ChProcInOutputPfl, 8, 1},
    {115, SMD_ChProcInOutputAfl, 8, 1},
    {116, SMD_ChProcInOutputPan, 8, 1},
    {117, SMD_ChProcInMuteSwMode, 8, 1},
    {118, SMD_ChProcInMeterPosition, 1, 1},
    {119, SMD_SpProcSel, 1, 1},
    {120, SMD_SpProcLfeFilter, 1, 1},
    {121, SMD_SpProcLfeTrimOn, 1, 1},
    {122, SMD_SpProcLfeTrim, 1, 1},
    {125, SMD_SpProcSubOutTrim, 6, 1},
    {126, SMD_SpProcMtrxInType, 32, 1},
    {127, SMD_SpProcMtrxInTrim, 32, 1},
    {128, SMD_SpProcMtrxInFilterChangeIIR, 32, 1},
    {129, SMD_SpProcMtrxInFilterMethod, 32, 1},
    {130, SMD_SpProcMtrxInFilterType, 32, 1},
    {131, SMD_SpProcMtrxInFilterTypeLfe, 32, 1},
    {132, SMD_SpProcMtrxInFilterTempIir, 1, 1},
    {133, SMD_SpProcMtrxInFilterLpfFreq, 32, 1},
    {134, SMD_SpProcMtrxInFilterHpfSlope, 32, 1},
    {135, SMD_SpProcMtrxInFilterLpfSlope, 32, 1},
    {136, SMD_SpProcMtrxInPatch, 32, 32},
    {138, SMD_SpProcMtrxOutTrim, 32, 1},
    {139, SMD_SpProcMtrxOutDelay, 32, 1},
    {140, SMD_SpProcMtrxOutEqFreq, 32, 6},
    {141, SMD_SpProcMtrxOutEqGain, 32, 6},
    {142, SMD_SpProcMtrxOutEqQPeak, 32, 6},
    {143, SMD_SpProcMtrxOutEqQShelv, 32, 2},
    {144, SMD_SpProcMtrxOutEqQNotch, 32, 4},
    {145, SMD_SpProcMtrxOutEqType, 32, 6},
    {148, SMD_ComProcTbMicInPatch, 2, 2},
    {149, SMD_ComProcTbMicLock, 2, 2},
    {150, SMD_SpProcSubInInPatch, 6, 1},
    {151, SMD_SpProcSubInLock, 6, 1},
    {152, SMD_ChProcInInPatch, 8, 2},
    {153, SMD_ChProcInLock, 8, 2},
    {154, SMD_ChProcInInsertRtnInPatch, 8, 1},
    {155, SMD_MonMtrxMtrxInInPatch, 32, 1},
    {156, SMD_MonMtrxMtrxInLock, 32, 1},
    {157, SMD_SpProcMtrxInInPatch, 32, 1},
    {158, SMD_SpProcMtrxInLock, 32, 1},
    {162, SMD_OutPatchAnalogOutPatch, 8, 1},
    {163, SMD_OutPatchAnalogLock, 8, 1},
    {165, SMD_OutPatchAesOutPatch, 16, 1},
    {166, SMD_OutPatchAesLock, 16, 1},
    {168, SMD_OutPatchDanteOutPatch, 64, 1},
    {169, SMD_OutPatchDanteLock, 64, 1},
    {176, SMD_DevEmergencyMode, 1, 1},
    {177, SMD_DevFsInfo, 1, 1},
    {178, SMD_DevWclkSource, 1, 1},
    {179, SMD_DevClkSourceLockSts, 5, 1},
    {180, SMD_DevIpSelectMode, 1, 1},
    {181, SMD_DevIpAddress, 4, 1},
    {182, SMD_DevSubnetMask, 4, 1},
    {183, SMD_DevDefaultGateway, 4, 1},
    {184, SMD_DevIpAddressNextBoot, 4, 1},
    {185, SMD_DevSubnetMaskNextBoot, 4, 1},
    {186, SMD_DevDefaultGatewayNextBoot, 4, 1},
    {187, SMD_DevClientType, 16, 1},
    {191, SMD_DevGenfuncForGui, 10, 1},
    {192, SMD_DevInputAnalogLevel, 4, 1},
    {193, SMD_DevInputAesSrcOn, 8, 1},
    {196, SMD_MonProcMainMonLipSyncDlyExt, 1, 1},
    {198, SMD_MonMtrxMainMonSourceSumForGui, 1, 1},
};

// An item counts as carried when any of these six tables holds it. DeviceOnlyTable and
// RelatedItemTable are not among them.
const PathTable* const kValueTables[] = {&ItemPathTable,     &FunctionItemTable, &EffectOrderTable,
                                         &LibraryIndexTable, &ColourTable,       &StringItemTable};

bool inAnyValueTable(int item)
{
    // Stops at the first table that contains the item; overlaps between tables do not matter.
    for (const PathTable* t : kValueTables) {
        if (t->contains(item))
            return true;
    }
    return false;
}

// Items that never travel as a value line of their own.
const std::set<int> kNeverSent = {
    SMD_MonMtrxMainMonSourceSum, SMD_MonMtrxMainMonSourceFormat, SMD_MonMtrxMainMonOutFormat,
    SMD_MonMtrxCueSourceFormat, SMD_MonMtrxCueOutFormat, SMD_MonMtrxSlsOutFormat, SMD_MonMtrxSourceInfo,
    SMD_MonMtrxAssDimCategoryInfo, SMD_MonMtrxOutChInfo, SMD_MonProcMainMonOutLevelForRecall,
    SMD_MonProcMainMonDimOnForRecall, SMD_MonProcMainMonDimOnForTb, SMD_MonProcMainMonLipSyncDly,
    SMD_MonProcMainMonOnCommonForRecall, SMD_MonProcMtrxOutTbInt, SMD_ComProcSlsAutoCut, SMD_SpProcFormat,
    SMD_SpProcProcess, SMD_SpProcMtrxOutChInfo, SMD_SpProcSubOutChInfo, SMD_DevSceneRecentNum, SMD_DevSnapshotRecentNum,
    SMD_MonProcMainMonDimOn, SMD_MonProcMainMonOnCommon, SMD_ComProcCueOn, SMD_ComProcSlsOn, SMD_ComProcTbDestOn,
    SMD_ChProcInCoughOn, SMD_ChProcInCoughForceOn, SMD_ChProcInRtb, SMD_DevGenfunc, SMD_MonMtrxMainMonSourceSumExt,
};

} // namespace

TEST(ItemPathTable, HasEveryRowInItemOrderAndNamesTheEngineItems)
{
    // Both counts are pinned, so a row added to one side and not the other fails here first.
    ASSERT_EQ(ItemPathTable.size(), 147u);
    ASSERT_EQ(sizeof kNamedRows / sizeof kNamedRows[0], 147u);
    for (std::size_t i = 0; i < ItemPathTable.size(); ++i) {
        const PathRow& row = ItemPathTable[i];
        SCOPED_TRACE(row.path);
        if (i > 0) {
            // Strictly rising items mean the table is sorted and holds no duplicate items.
            EXPECT_LT(ItemPathTable[i - 1].item, row.item);
        }
        EXPECT_EQ(row.item, kNamedRows[i].item);
        const SmdItemDesc* desc = smd_item(uint32_t(row.item));
        // The descriptor is asserted before it is dereferenced below.
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(row.item, int(kNamedRows[i].id));
        EXPECT_EQ(int(smd_instanceCount(*desc)), kNamedRows[i].xCount);
        // A text item's elements are its bytes; the wire carries the whole text at y 0.
        if (!StringItemTable.contains(row.item)) {
            EXPECT_EQ(int(smd_elementCount(*desc)), kNamedRows[i].yCount);
        }
    }
}

TEST(ItemPathTable, EveryPathMapsBackToItsItem)
{
    for (const PathTable* t : kValueTables) {
        for (const PathRow& row : *t) {
            SCOPED_TRACE(row.path);
            // Checked in both directions. If two rows shared a path, itemOf would return the first
            // one, and the later row would fail here.
            EXPECT_EQ(t->itemOf(row.path), row.item);
            EXPECT_STREQ(t->pathOf(row.item), row.path);
            EXPECT_NE(smd_item(uint32_t(row.item)), nullptr);
        }
    }
    for (const PathRow& row : DeviceOnlyTable) {
        SCOPED_TRACE(row.path);
        // Device-only rows name carried items and reuse their path. ItemPathTable is looked up
        // first, then FunctionItemTable.
        ASSERT_TRUE(inAnyValueTable(row.item));
        const char* path = ItemPathTable.pathOf(row.item) ? ItemPathTable.pathOf(row.item)
                                                          : FunctionItemTable.pathOf(row.item);
        EXPECT_STREQ(path, row.path);
    }
}

TEST(ItemPathTable, EveryItemIsCarriedUnlessItIsNeverSent)
{
    std::size_t carried = 0;
    for (int item = 0; item < int(SMD_ITEM_COUNT); ++item) {
        SCOPED_TRACE(item);
        // Exactly one must hold for each engine item: either it is carried, or it is in
        // kNeverSent.
        EXPECT_NE(inAnyValueTable(item), kNeverSent.count(item) != 0);
        carried += inAnyValueTable(item) ? 1 : 0;
    }
    // Pins the number of carried items, so a change to any table or to kNeverSent shows up here.
    EXPECT_EQ(carried, 199u - kNeverSent.size());
    // Sentinel items are in none of the value tables.
    EXPECT_FALSE(inAnyValueTable(IMemAPI::kNoItem));
    EXPECT_FALSE(inAnyValueTable(IMemAPI::kUserAssignableItem));
}

TEST(ItemPathTable, RelatedItemsArePathlessPartnersOfCarriedItems)
{
    for (const RelatedRow& row : RelatedItemTable) {
        SCOPED_TRACE(row.item);
        // An item is carried and its partner has no path, so the partner can only be reached
        // through relatedItem.
        EXPECT_TRUE(inAnyValueTable(row.item));
        EXPECT_FALSE(inAnyValueTable(row.partner));
        EXPECT_EQ(relatedItem(row.item), row.partner);
        // The partner must hold every cell its item can report.
        const SmdItemDesc* a = smd_item(uint32_t(row.item));
        const SmdItemDesc* b = smd_item(uint32_t(row.partner));
        // Taking the counts from the descriptors, the partner needs at least as many instances and
        // elements as the item.
        EXPECT_LE(smd_instanceCount(*a), smd_instanceCount(*b));
        EXPECT_LE(smd_elementCount(*a), smd_elementCount(*b));
    }
    // An item without a partner maps to itself.
    EXPECT_EQ(relatedItem(SMD_ChProcInFaderLevel), SMD_ChProcInFaderLevel);
    // The Sum path resolves to the ForGui item, whose partner is the Ext item listed in
    // kNeverSent.
    EXPECT_EQ(ItemPathTable.itemOf("RDQ4:Current/MonMtrx/MainMon/Source/Sum"), SMD_MonMtrxMainMonSourceSumForGui);
    EXPECT_EQ(relatedItem(SMD_MonMtrxMainMonSourceSumForGui), SMD_MonMtrxMainMonSourceSumExt);
}

TEST(ItemPathTable, PathsMatchExactlyAndTheFirstRowWins)
{
    EXPECT_EQ(ItemPathTable.itemOf("RDQ4:Current/ChProc/Name"), SMD_ChProcInName);
    // The name path appears in two tables, and both resolve it to the same item.
    EXPECT_EQ(StringItemTable.itemOf("RDQ4:Current/ChProc/Name"), SMD_ChProcInName);
    EXPECT_EQ(ItemPathTable.itemOf("RDQ4:Current/ChProcIn/EQ/Freq"), SMD_ChProcInEqFreq);
    // Matching is case-sensitive, does no trimming, and returns -1 for an unknown or empty path.
    EXPECT_EQ(ItemPathTable.itemOf("rdq4:Current/ChProcIn/EQ/Freq"), -1);
    EXPECT_EQ(ItemPathTable.itemOf("RDQ4:Current/ChProcIn/EQ/Freq "), -1);
    EXPECT_EQ(ItemPathTable.itemOf(""), -1);
    // Spellings of the processor, kept as they are.
    EXPECT_EQ(ItemPathTable.itemOf("RDQ4:Current/OutPatch/Dante/OutPacth"), SMD_OutPatchDanteOutPatch);
    EXPECT_EQ(EffectOrderTable.itemOf("RDQ4:Current/ChProcIn/EffctOrder"), SMD_ChProcInEffectOrder);
    EXPECT_EQ(FunctionItemTable.itemOf("RDQ4:Current/Dev/Alarm"), SMD_DevSystemAlarm);
    // The alarm item is device-only; the next-boot address is carried but not device-only.
    EXPECT_TRUE(DeviceOnlyTable.contains(SMD_DevSystemAlarm));
    EXPECT_FALSE(DeviceOnlyTable.contains(SMD_DevIpAddressNextBoot));
}

TEST(ItemPathTable, ReadBackListsFollowTheItemTables)
{
    // Starting at -1 lets the first row have any non-negative item while the list must still rise
    // strictly.
    int previous = -1;
    for (std::size_t i = 0; i < DeviceValueListCount; ++i) {
        const ValueListRow& row = DeviceValueList[i];
        SCOPED_TRACE(row.path);
        EXPECT_LT(previous, row.item);
        previous = row.item;
        // The lookup order is ItemPathTable, then StringItemTable, then FunctionItemTable, and
        // some table must know the item.
        const char* path = ItemPathTable.pathOf(row.item);
        if (!path)
            path = StringItemTable.pathOf(row.item);
        if (!path)
            path = FunctionItemTable.pathOf(row.item);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, row.path);
        const SmdItemDesc* desc = smd_item(uint32_t(row.item));
        EXPECT_EQ(row.xCount, int(smd_instanceCount(*desc)));
        // The live list is the first LiveValueListCount rows of the device list.
        EXPECT_EQ(inLiveValueList(row.item), i < LiveValueListCount);
        EXPECT_TRUE(inDeviceValueList(row.item));
    }
    // The fader level is carried but never read back.
    EXPECT_FALSE(inDeviceValueList(SMD_ChProcInFaderLevel));
}

TEST(ItemPathTable, PasteKeysNameChannelAndSpeakerCells)
{
    struct Case {
        int item, y;
        const char* group;
        const char* key;
        bool speaker;
    } cases[] = {
        {SMD_ChProcInEqFreq, 2, "eq3", "freq", false},
        {SMD_ChProcInEqQNotch, 1, "eq3", "q_notch", false},
        {SMD_SpProcMtrxOutEqQShelv, 1, "eq6", "q_shelv", true},
        {SMD_ChProcInSourceSel, 0, "source", "sel", false},
        {SMD_ChProcInInsertRtnInPatch, 0, "inst", "inpatch", false},
        {SMD_ChProcInEffectOrder, 0, "efford", "order", false},
        {SMD_SpProcMtrxOutEqQNotch, 3, "eq5", "q_notch", true},
        {SMD_SpProcMtrxOutDelay, 0, "delay", "delay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + "/" + std::to_string(c.y));
        // The flag chooses between the channel table and the speaker-output table.
        const PasteKeyRow* row = c.speaker ? speakerOutPasteKey(c.item, c.y) : channelPasteKey(c.item, c.y);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->group, c.group);
        EXPECT_STREQ(row->key, c.key);
    }
    // ChProcInEqQNotch has two elements, so y 2 has no key. A channel item looked up in the
    // speaker table has none either.
    EXPECT_EQ(channelPasteKey(SMD_ChProcInEqQNotch, 2), nullptr);
    EXPECT_EQ(speakerOutPasteKey(SMD_ChProcInEqFreq, 0), nullptr);

    // Every key is a distinct cell of a carried item.
    std::set<std::pair<int, int>> seen;
    auto check = [&](const PasteKeyRow* rows, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(rows[i].item);
            // insert().second is false when the pair was already seen, which catches an (item, y)
            // cell given two keys.
            EXPECT_TRUE(seen.insert({rows[i].item, rows[i].y}).second);
            EXPECT_TRUE(ItemPathTable.contains(rows[i].item) || EffectOrderTable.contains(rows[i].item));
            // y must lie inside the item's element count.
            EXPECT_LT(uint32_t(rows[i].y), smd_elementCount(*smd_item(uint32_t(rows[i].item))));
        }
    };
    check(ChannelPasteKeyTable, ChannelPasteKeyCount);
    check(SpeakerOutPasteKeyTable, SpeakerOutPasteKeyCount);
}

TEST(ItemPathTable, EffectLettersAndFileNames)
{
    const char letters[] = "FECIV";
    for (int v = 1; v <= 5; ++v) {
        // Values 1 to 5 map to the letters in order, and each letter maps back to its value.
        EXPECT_EQ(effectLetter(v), letters[v - 1]);
        EXPECT_EQ(effectValue(letters[v - 1]), v);
    }
    // Values out of range give '-'. '-' and unknown letters, lowercase included, give 0.
    EXPECT_EQ(effectLetter(0), '-');
    EXPECT_EQ(effectLetter(6), '-');
    EXPECT_EQ(effectValue('-'), 0);
    EXPECT_EQ(effectValue('f'), 0);
    // File names count from 1, so index 0 is scene_1 and index 19 is scene_20.
    EXPECT_STREQ(SceneFileNames[0], "scene_1");
    EXPECT_STREQ(SceneFileNames[19], "scene_20");
    EXPECT_STREQ(SnapshotFileNames[9], "snapshot_10");
}

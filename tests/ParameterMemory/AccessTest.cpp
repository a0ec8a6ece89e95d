// Typed reads, writes and queries with their status codes.
#include "EngineFixture.h"

namespace {

// One write case: the target item and cell, a starting value, the flags and value of the write
// under test, and the expected status, stored cell and value word.
struct WriteCase {
    const char* what;
    uint32_t item;
    uint32_t x;
    uint32_t y;
    int32_t initial; // written first with clamp, notify 0
    uint32_t flags;
    int32_t value;
    int32_t status;
    int32_t stored; // read back at (x, y); initial when refused
    int32_t valueWord; // the caller's value word afterwards
};

TEST(Access, WriteTable)
{
    const int32_t I32MAX = 0x7FFFFFFF;
    // Status 1 means the cell changed and 0 means it was left as it was. Worked: 100 is below the
    // HPF minimum of 200, so the clamped case stores 200. In the refused relative case, 100+200
    // gives 300, which is left in the value word while the cell keeps 100.
    const WriteCase cases[] = {
        {"same value changes nothing", SMD_ChProcInTrim, 0, 0, 5, SMD_FLAG_CLAMP, 5, 0, 5, 5},
        {"new value changes", SMD_ChProcInTrim, 0, 0, 5, SMD_FLAG_CLAMP, 6, 1, 6, 6},
        {"300 clamped into 0..255", SMD_UserAssignColor, 0, 0, 0, SMD_FLAG_CLAMP, 300, 1, 255, 255},
        {"300 refused without clamp", SMD_UserAssignColor, 0, 0, 0, 0, 300, SMD_E_INVALID, 0, 300},
        {"-5 clamped into 0..1", SMD_ChProcInPhase, 0, 0, 1, SMD_FLAG_CLAMP, -5, 1, 0, 0},
        {"u32 above max refused", SMD_ComProcGpiInFunc, 0, 0, 0, 0, int32_t(0x90000000u), SMD_E_ABOVE_MAX, 0,
         int32_t(0x90000000u)},
        {"u32 above max clamped", SMD_ComProcGpiInFunc, 0, 0, 0, SMD_FLAG_CLAMP, int32_t(0x90000000u), 1, I32MAX,
         I32MAX},
        {"u32 below min refused", SMD_ChProcInFilterHpfFreq, 0, 0, 800, 0, 100, SMD_E_BELOW_MIN, 800, 100},
        {"u32 below min clamped", SMD_ChProcInFilterHpfFreq, 0, 0, 800, SMD_FLAG_CLAMP, 100, 1, 200, 200},
        {"u32 relative below 0", SMD_ComProcGpiInFunc, 0, 0, 5, SMD_FLAG_RELATIVE, -10, 1, 0, 0},
        {"u32 relative", SMD_ComProcGpiInFunc, 0, 0, 5, SMD_FLAG_RELATIVE, 10, 1, 15, 15},
        {"signed relative", SMD_ChProcInTrim, 0, 0, 5, SMD_FLAG_RELATIVE, -20, 1, -15, -15},
        // A 32-bit sum would wrap to a large negative value and clamp to the minimum.
        {"signed relative sum past int32", SMD_ChProcInTrim, 0, 0, 100, SMD_FLAG_RELATIVE | SMD_FLAG_CLAMP, I32MAX,
         1, 240, 240},
        {"signed relative out of range refused", SMD_ChProcInTrim, 0, 0, 100, SMD_FLAG_RELATIVE, 200,
         SMD_E_INVALID, 100, 300},
        {"signed 8-bit stores sign", SMD_ChProcInOutputPan, 7, 0, 0, 0, -63, 1, -63, -63},
        {"x given for an item without group", SMD_SpProcSel, 1, 0, 0, 0, 1, SMD_E_INVALID, 0, 1},
        {"all instances of an item without group", SMD_SpProcSel, SMD_ALL_INSTANCES, 0, 0, 0, 1, SMD_E_INVALID,
         0, 1},
        {"x beyond 8 instances", SMD_ChProcInTrim, 8, 0, 0, 0, 1, SMD_E_INVALID, 0, 1},
        {"x beyond a one-item group", SMD_DevInputAesSrcOn, 8, 0, 0, 0, 1, SMD_E_INVALID, 0, 1},
        {"y beyond an array", SMD_ChProcInEqGain, 0, 4, 0, 0, 1, SMD_E_INVALID, 0, 1},
        {"y ignored for a scalar", SMD_ChProcInTrim, 2, 9, 0, 0, 7, 1, 7, 7},
        {"force on an equal value", SMD_ChProcInTrim, 0, 0, 3, SMD_FLAG_FORCE, 3, 0, 3, 3},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        // For rows that write all instances, the result is read back from instance 0.
        uint32_t ix = c.x == SMD_ALL_INSTANCES ? 0 : c.x;
        // Rows with x of 8 or more skip the starting write, unless they are all-instance rows. If
        // x is beyond the item's instances, the starting value goes to instance 0 instead.
        if (c.x < 8 || c.x == SMD_ALL_INSTANCES) {
            e.set(c.item, c.x < smd_instanceCount(smd_itemTable[c.item]) ? c.x : 0, c.y, c.initial, 0);
        }
        int32_t v = c.value;
        // The arguments are flags, notify bits 0, y, the value word, the descriptor and x. With
        // notify 0 no client is marked.
        EXPECT_EQ(e.memory->write(c.flags, 0, c.y, &v, smd_item(c.item), c.x), c.status);
        EXPECT_EQ(v, c.valueWord);
        int32_t back = 0;
        // The query fails for an instance that does not exist, so the stored value is checked only
        // where it can be read.
        if (e.memory->query(SMD_QUERY_VALUE, c.y, &back, smd_item(c.item), ix) >= 0) {
            EXPECT_EQ(back, c.stored);
        }
    }
}

TEST(Access, AllInstanceWriteCoversEveryInstance)
{
    for (uint32_t item : {SMD_OutPatchDanteOutPatch, SMD_UserAssignColor, SMD_ChProcInTrim}) {
        TestEngine e;
        e.memory->setChangeHook(&TestEngine::countHook, &e);
        uint32_t n = smd_instanceCount(smd_itemTable[item]);
        int32_t v = 17;
        // One write covering every instance reports 1 once. The hook runs once per instance and
        // every instance is marked for client 1.
        EXPECT_EQ(e.memory->write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &v, smd_item(item), SMD_ALL_INSTANCES),
                  1);
        for (uint32_t x = 0; x < n; ++x) {
            EXPECT_EQ(e.get(item, x), 17) << "item " << item << " x " << x;
            EXPECT_EQ(e.memory->testAndClearDirty(1, x, smd_item(item)), 1);
        }
        EXPECT_EQ(e.hookCalls, int(n));
        // The further instances are not marked for client 5.
        EXPECT_EQ(e.memory->testAndClearDirty(5, 0, smd_item(item)), 0) << "notify own only";
    }
}

// Worked: instance 0 holds 10 and instance 5 holds 100. Adding 5 to all instances leaves every
// instance at 15, instance 5 included, so the sum is formed once from instance 0 and stored
// everywhere.
TEST(Access, AllInstanceRelativeWriteAddsOnce)
{
    TestEngine e;
    e.set(SMD_ChProcInTrim, 0, 0, 10, 0);
    e.set(SMD_ChProcInTrim, 5, 0, 100, 0);
    int32_t v = 5;
    e.memory->write(SMD_FLAG_RELATIVE, 0, 0, &v, smd_item(SMD_ChProcInTrim), SMD_ALL_INSTANCES);
    for (uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(e.get(SMD_ChProcInTrim, x), 15) << x;
}

TEST(Access, Queries)
{
    TestEngine e;
    struct {
        int32_t code;
        uint32_t item;
        int32_t status;
        int32_t value;
    } cases[] = {
        {SMD_QUERY_ELEMENT_SIZE, SMD_ChProcInEqFreq, 0, 4},
        {SMD_QUERY_KIND, SMD_ChProcInOutputPan, 0, 0},
        {SMD_QUERY_MAXIMUM, SMD_ComProcGpiInFunc, 0, 0x7FFFFFFF},
        {SMD_QUERY_MINIMUM, SMD_MonMtrxMatrxinMixLevel, 0, -1351},
        {SMD_QUERY_DEFAULT, SMD_ChProcInEqFreq, 0, 10000},
        {SMD_QUERY_INSTANCES, SMD_OutPatchDanteOutPatch, 0, 64},
        {SMD_QUERY_INSTANCES, SMD_SpProcSel, 0, 1},
        {SMD_QUERY_ELEMENTS, SMD_ComProcTbDestSend, 0, 48},
        {SMD_QUERY_ELEMENTS, SMD_ChProcInTrim, 0, 1},
        {SMD_QUERY_VALUE, SMD_MonProcMainMonDimLevel, 0, -200},
        {9, SMD_ChProcInTrim, SMD_E_QUERY, -1},
    };
    for (auto& c : cases) {
        int32_t v = -1;
        // Each query returns status 0 and its value. The unknown code 9 returns SMD_E_QUERY and
        // leaves v at its -1.
        EXPECT_EQ(e.memory->query(c.code, 0, &v, smd_item(c.item), 0), c.status) << c.code << " " << c.item;
        EXPECT_EQ(v, c.value) << c.code << " " << c.item;
    }
    int32_t v;
    // A null descriptor gives SMD_E_DESCRIPTOR.
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 0, &v, nullptr, 0), SMD_E_DESCRIPTOR);
    // A y of 17 is past the array of this item and gives SMD_E_INVALID.
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 17, &v, smd_item(SMD_ChProcInName), 0), SMD_E_INVALID);
    uint16_t count = 0;
    // groupCount reports how many instances the item's group has.
    EXPECT_EQ(e.memory->groupCount(smd_item(SMD_UserAssignLabel), &count), 0);
    EXPECT_EQ(count, 35);
    EXPECT_EQ(e.memory->groupCount(smd_item(SMD_DevFsInfo), &count), 0);
    EXPECT_EQ(count, 1);
}

// Descriptors that point outside the template, or describe impossible cells, are refused.
TEST(Access, BadDescriptors)
{
    TestEngine e;
    // Each case below copies the trim descriptor and breaks a single field, so the failure can
    // come only from that field.
    SmdItemDesc d = smd_itemTable[SMD_ChProcInTrim];
    int32_t v = 0;
    SmdItemDesc outside = d;
    // Storage that starts exactly at the end of the image is outside it.
    outside.storage = smd_imageBase() + smd_imageSize();
    EXPECT_EQ(e.memory->write(0, 0, 0, &v, &outside, 0), SMD_E_DESCRIPTOR);
    SmdItemDesc size3 = d;
    // An element size of 3 is rejected at query time as well as at write time.
    size3.elementSize = 3;
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 0, &v, &size3, 0), SMD_E_DESCRIPTOR);
    SmdItemDesc kind5 = d;
    kind5.kind = 5;
    EXPECT_EQ(e.memory->write(0, 0, 0, &v, &kind5, 0), SMD_E_DESCRIPTOR);
    SmdItemDesc noGroup = d;
    // A group number with no group behind it gives SMD_E_INVALID, not SMD_E_DESCRIPTOR.
    noGroup.group = 40;
    EXPECT_EQ(e.memory->write(0, 0, 0, &v, &noGroup, 0), SMD_E_INVALID);
    SmdItemDesc lastCellPastEnd = smd_itemTable[SMD_DevScene];
    // The start is still inside the image, but instance 19's cell would end past it, so the whole
    // cell range is checked.
    lastCellPastEnd.storage = smd_imageBase() + smd_imageSize() - 1;
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 0, &v, &lastCellPastEnd, 19), SMD_E_DESCRIPTOR);
}

// Bit arrays: the value is a pair of 16-bit words, state low and bit index high.
TEST(Access, BitArray)
{
    TestEngine e;
    SmdItemDesc bits = smd_itemTable[SMD_ComProcGpiInFunc];
    // The GPI item is treated as a bit array with maximum 0xFFFF, writing to instance 2.
    bits.kind = SMD_KIND_BITS;
    bits.maximum = 0x0000FFFF;
    auto pair = [](uint32_t state, uint32_t index) { return int32_t((index << 16) | state); };
    struct {
        int32_t value;
        uint32_t flags;
        int32_t status;
    } cases[] = {
        {pair(1, 3), 0, 1},
        {pair(1, 3), 0, 0},
        {pair(1, 20), 0, SMD_E_ABOVE_MAX},
        {pair(1, 40), 0, SMD_E_BIT_INDEX | SMD_E_ABOVE_MAX},
        {pair(1, 0xFFFF), 0, SMD_E_BIT_INDEX | SMD_E_ABOVE_MAX},
        {pair(1, 4), SMD_FLAG_RELATIVE, SMD_E_INVALID},
        {pair(1, 15), 0, 1},
        {pair(0, 3), 0, 1},
    };
    // Worked: bit 3 is set (1), set again (0), bit 15 is set (1) and bit 3 is cleared (1). That
    // leaves only bit 15, so the cell reads 0x8000.
    for (auto& c : cases) {
        int32_t v = c.value;
        EXPECT_EQ(e.memory->write(c.flags, 0, 0, &v, &bits, 2), c.status) << std::hex << c.value;
    }
    EXPECT_EQ(e.get(SMD_ComProcGpiInFunc, 2), 0x8000);
    int32_t v = pair(0, 15);
    // A query takes the bit index from the high word of v and returns that bit's state in the low
    // word: bit 15 reads 1.
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 0, &v, &bits, 2), 0);
    EXPECT_EQ(v & 0xFFFF, 1);
    v = pair(0, 33);
    // The query refuses bit index 33 with SMD_E_BIT_INDEX.
    EXPECT_EQ(e.memory->query(SMD_QUERY_VALUE, 0, &v, &bits, 2), SMD_E_BIT_INDEX);
}

} // namespace

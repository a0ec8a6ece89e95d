// Factory settings of a new engine.
#include "EngineFixture.h"

#include <string>

namespace {

std::string text(TestEngine& e, uint32_t item, uint32_t x)
{
    std::string s;
    // Reads every element of instance x as one character, so the expected strings carry their NUL
    // padding; the length comes from the item table's element count.
    for (uint32_t y = 0; y < smd_elementCount(smd_itemTable[item]); ++y)
        s.push_back(char(e.get(item, x, y)));
    return s;
}

TEST(Defaults, FactoryImage)
{
    TestEngine e;
    // "CH 1" and 13 NULs make the 17 elements.
    EXPECT_EQ(text(e, SMD_ChProcInName, 0), std::string("CH 1") + std::string(13, '\0'));
    EXPECT_EQ(text(e, SMD_ChProcInName, 7), std::string("CH 8") + std::string(13, '\0'));
    EXPECT_EQ(text(e, SMD_MonMtrxMainMonSourceSourceLabel, 3), std::string(17, '\0'));
    EXPECT_EQ(text(e, SMD_UserAssignLabel, 0), std::string("01") + std::string(15, '\0'));
    EXPECT_EQ(text(e, SMD_UserAssignLabel, 34), std::string("35") + std::string(15, '\0'));
    // Relies on the item numbers from SMD_DevIpAddress to SMD_DevDefaultGatewayNextBoot being
    // contiguous; instances 0 to 3 of each hold 255.
    for (uint32_t item = SMD_DevIpAddress; item <= SMD_DevDefaultGatewayNextBoot; ++item)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(e.get(item, x), 255) << item;
    for (uint32_t x = 0; x < 32; ++x) {
        // Only the first two outputs carry information 1 at factory settings.
        EXPECT_EQ(e.get(SMD_MonMtrxOutChInfo, x), x < 2 ? 1 : 0);
        EXPECT_EQ(e.get(SMD_MonProcMtrxOutMeterOrder, x), int32_t(x));
    }
    for (uint32_t x = 0; x < 20; ++x) {
        EXPECT_EQ(e.get(SMD_DevScene, x), int32_t(x));
        EXPECT_EQ(e.get(SMD_DevSnapshot, x), int32_t(x));
    }
    const int32_t eqFreq[4] = {1250, 3550, 35500, 63000};
    const int32_t spFreq[6] = {800, 3150, 6300, 12500, 25000, 100000};
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(e.get(SMD_ChProcInEqFreq, 5, y), eqFreq[y]);
    for (uint32_t y = 0; y < 6; ++y)
        EXPECT_EQ(e.get(SMD_SpProcMtrxOutEqFreq, 31, y), spFreq[y]);
    EXPECT_EQ(e.get(SMD_UserAssignColor, 4, 1), 219);
    EXPECT_EQ(e.get(SMD_ChProcInEffectOrder, 2, 4), 5);
    EXPECT_EQ(e.get(SMD_MonProcMainMonOutLevel), -1351);
    EXPECT_EQ(e.get(SMD_ChProcInFilterLpfFreq, 1), 160000);
    EXPECT_EQ(e.get(SMD_DevFsInfo), 1);
}

TEST(Defaults, NothingMarkedAtCreation)
{
    TestEngine e;
    for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i)
        EXPECT_EQ(e.memory->testAndClearDirty(1, 0, smd_item(i)), 0) << i;
    // Preset to 1, so the test also fails if takeChangeFlags leaves the word unwritten.
    uint32_t w = 1;
    e.memory->takeChangeFlags(1, &w);
    EXPECT_EQ(w, 0u);
}

TEST(Defaults, ElementDefaultLookup)
{
    struct {
        uint32_t item;
        uint32_t y;
        int32_t value;
    } cases[] = {
        {SMD_SpProcMtrxOutEqFreq, 6, 200}, {SMD_SpProcMtrxOutEqFreq, 0, 800}, {SMD_ChProcInEqFreq, 2, 35500},
        {SMD_ChProcInEqType, 3, 1},        {SMD_ChProcInEffectOrder, 4, 5},   {SMD_ChProcInEffectOrder, 5, 0},
        {SMD_MonMtrxOutChInfo, 0, 0},      {SMD_DevScene, 0, 0},              {SMD_UserAssignColor, 0, 255},
    };
    for (auto& c : cases) {
        // -1 shows whether elementDefault wrote anything.
        int32_t v = -1;
        EXPECT_EQ(elementDefault(smd_item(c.item), &v, c.y), 0);
        EXPECT_EQ(v, c.value) << c.item << " y " << c.y;
    }
    int32_t v;
    // A null descriptor gives SMD_E_INVALID.
    EXPECT_EQ(elementDefault(nullptr, &v, 0), SMD_E_INVALID);
}

// Engines on separate working images do not see each other's writes.
TEST(Defaults, TwoEnginesAreIndependent)
{
    // Each TestEngine owns its image, so a write through a must leave b at its factory 0.
    TestEngine a, b;
    a.set(SMD_ChProcInTrim, 2, 0, 44);
    EXPECT_EQ(a.get(SMD_ChProcInTrim, 2), 44);
    EXPECT_EQ(b.get(SMD_ChProcInTrim, 2), 0);
}

} // namespace

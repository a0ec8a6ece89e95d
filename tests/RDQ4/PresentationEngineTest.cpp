// The value tables against the real parameter memory: the SPL limit reads the
// engine, and every table step must be a value the engine accepts.
#include "RDQ4/ParameterTable.h"

#include "ParameterMemory/SmdMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Engine {
    std::vector<uint8_t> image = std::vector<uint8_t>(smd_imageSize());
    std::unique_ptr<SmdMemory> memory{new SmdMemory(smd_imageBase(), image.data(), smd_imageSize(), 0)};

    void set(uint32_t item, int32_t v)
    {
        ASSERT_GE(memory->write(SMD_FLAG_CLAMP, 0, 0, &v, smd_item(item), 0), 0) << item;
    }
};

TEST(ParameterTableEngine, SplOffsetReadsMonitorLevelAndOffset)
{
    Engine engine;
    engine.set(SMD_MonProcMainMonOutLevelForRecall, -200);
    engine.set(SMD_MonProcMainMonSplOffsetLevel, 700);
    SmdMemoryCellReader reader(*engine.memory);
    int32_t v = 550;
    ASSERT_TRUE(ParameterTableRegistry::toValue(&reader, SMD_MonProcMainMonSplOffsetLevel, v));
    EXPECT_EQ(v, 599);
    v = 800;
    ASSERT_TRUE(ParameterTableRegistry::toValue(&reader, SMD_MonProcMainMonSplOffsetLevel, v));
    EXPECT_EQ(v, 800);
    engine.set(SMD_MonProcMainMonOutLevelForRecall, -1351);
    v = 800;
    ASSERT_TRUE(ParameterTableRegistry::toValue(&reader, SMD_MonProcMainMonSplOffsetLevel, v));
    EXPECT_EQ(v, 0);

    int32_t untouched = 42;
    EXPECT_FALSE(reader.readCell(SMD_ITEM_COUNT, 0, 0, untouched));
    EXPECT_FALSE(reader.readCell(SMD_MonProcMainMonOutLevelForRecall, 1, 0, untouched));
    EXPECT_FALSE(reader.readCell(-1, 0, 0, untouched));
    EXPECT_EQ(untouched, 42);
}

TEST(ParameterTableEngine, LipSyncRangeFollowsTheItemLimit)
{
    int32_t max = 0;
    ASSERT_TRUE(ParameterTableRegistry::maximum(nullptr, SMD_MonProcMainMonLipSyncDly, 0, 0, max));
    EXPECT_EQ(max, smd_itemTable[SMD_MonProcMainMonLipSyncDly].maximum / 2);
    EXPECT_EQ(max, 2500);
}

// Any index written lands on a step after the engine's clamp (so it reads
// back as an index; the shared frequency table reaches past the HPF's limit),
// and the table's default is the engine's factory value.
TEST(ParameterTableEngine, TablesFitTheEngineItems)
{
    for (int item : ParameterTableRegistry::items()) {
        SCOPED_TRACE(item);
        const ParameterTable* t = ParameterTableRegistry::find(item);
        const SmdItemDesc& d = smd_itemTable[item];
        for (int32_t step : t->steps()) {
            const int32_t stored = step < d.minimum ? d.minimum : step > d.maximum ? d.maximum : step;
            const int32_t index = t->toIndex(stored);
            EXPECT_EQ(t->toValue(index, nullptr), stored) << "step " << step << " stored as " << stored;
        }
        for (uint32_t y = 0; y < smd_elementCount(d); ++y) {
            const int32_t index = t->defaultValue(item, 0, static_cast<int>(y), nullptr);
            int32_t factory = 0;
            ASSERT_GE(elementDefault(&d, &factory, y), 0);
            if (item == SMD_MonProcMainMonSplOffsetLevel || item == SMD_SpProcMtrxOutDelay ||
                item == SMD_DevSceneRecentNum || item == SMD_DevSnapshotRecentNum)
                continue;  // tables that report only 0..0
            EXPECT_EQ(t->toValue(index, nullptr), factory) << "element " << y;
        }
    }
}

}  // namespace

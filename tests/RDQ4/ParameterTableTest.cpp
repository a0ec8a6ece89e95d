#include "RDQ4/ParameterTable.h"

#include "PresentationFakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>
#include <vector>

namespace {

const ParameterTable& table(int item)
{
    const ParameterTable* t = ParameterTableRegistry::find(item);
    EXPECT_NE(t, nullptr) << item;
    static const PTSceneRecentNum none;
    return t ? *t : none;
}

const std::type_info& typeOf(int item)
{
    const ParameterTable& t = table(item);
    return typeid(t);
}

TEST(ParameterTableRegistry, HoldsTheTwentyThreeItemsAndNothingElse)
{
    const std::vector<int> expected = {96, 91, 93, 140, 113, 28, 30, 53, 31, 103, 105, 106,
                                       104, 98, 99, 100, 39, 142, 143, 144, 139, 174, 175};
    EXPECT_EQ(ParameterTableRegistry::items(), expected);
    int count = 0;
    for (int item = -5; item <= 205; ++item)
        count += ParameterTableRegistry::find(item) != nullptr;
    EXPECT_EQ(count, ParameterTableRegistry::kEntryCount);
}

TEST(ParameterTableRegistry, SharedAndSeparateTables)
{
    EXPECT_EQ(&table(91), &table(96));
    EXPECT_EQ(&table(93), &table(96));
    EXPECT_EQ(&table(140), &table(96));
    EXPECT_EQ(&table(30), &table(28));
    EXPECT_EQ(&table(53), &table(28));
    EXPECT_EQ(&table(175), &table(174));
    for (auto pair : {std::pair{98, 142}, std::pair{99, 143}, std::pair{100, 144}}) {
        EXPECT_NE(&table(pair.first), &table(pair.second));
        EXPECT_EQ(typeOf(pair.first), typeOf(pair.second));
        EXPECT_EQ(table(pair.first).steps(), table(pair.second).steps());
    }
    EXPECT_EQ(typeOf(96), typeid(PTFreq));
    EXPECT_EQ(typeOf(113), typeid(PTFaderLv));
    EXPECT_EQ(typeOf(28), typeid(PTMasterLv));
    EXPECT_EQ(typeOf(31), typeid(PTSPL));
    EXPECT_EQ(typeOf(103), typeid(PTCompThreshold));
    EXPECT_EQ(typeOf(104), typeid(PTCompRatio));
    EXPECT_EQ(typeOf(105), typeid(PTCompAttack));
    EXPECT_EQ(typeOf(106), typeid(PTCompRelease));
    EXPECT_EQ(typeOf(98), typeid(PTEqQPeak));
    EXPECT_EQ(typeOf(99), typeid(PTEqQShelv));
    EXPECT_EQ(typeOf(100), typeid(PTEqQNotch));
    EXPECT_EQ(typeOf(39), typeid(PTLipSyncDelay));
    EXPECT_EQ(typeOf(139), typeid(PTSpMatrixDelay));
    EXPECT_EQ(typeOf(174), typeid(PTSceneRecentNum));
}

// Counts, ends, default and strict ascent of every list table.
TEST(ParameterTable, ListTablesHaveTheirShape)
{
    const struct {
        int item;
        size_t count;
        int32_t first, last;
        int32_t defaultIndex, defaultRaw;
    } cases[] = {
        {91, 241, 200, 200000, 48, 800},      // frequency; default of the HPF
        {98, 45, 100, 16000, 23, 1400},       // Q peak
        {99, 45, 100, 10000, 14, 4000},       // Q shelf
        {100, 57, 100, 63000, 20, 1000},      // Q notch
        {113, 256, -1351, 120, 190, 0},       // fader
        {28, 512, -1351, 120, 0, -1351},      // master level
        {105, 284, 10, 80000, 175, 3148},     // attack
        {106, 301, 62, 9990, 227, 2906},      // release
        {104, 121, 100, 65535, 0, 100},       // ratio
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const ParameterTable& t = table(c.item);
        const std::vector<int32_t>& v = t.steps();
        ASSERT_EQ(v.size(), c.count);
        EXPECT_EQ(v.front(), c.first);
        EXPECT_EQ(v.back(), c.last);
        for (size_t i = 1; i < v.size(); ++i)
            ASSERT_LT(v[i - 1], v[i]) << "at " << i;
        EXPECT_EQ(t.minimum(0, 0, nullptr), 0);
        EXPECT_EQ(t.maximum(0, 0, nullptr), static_cast<int32_t>(c.count) - 1);
        const int32_t d = t.defaultValue(c.item, 0, 0, nullptr);
        EXPECT_EQ(d, c.defaultIndex);
        EXPECT_EQ(t.toValue(d, nullptr), c.defaultRaw);
        // Every step maps to its own index and back.
        for (size_t i = 0; i < v.size(); ++i) {
            ASSERT_EQ(t.toIndex(v[i]), static_cast<int32_t>(i));
            ASSERT_EQ(t.toValue(static_cast<int32_t>(i), nullptr), v[i]);
            ASSERT_EQ(t.snap(v[i], nullptr), v[i]);
        }
    }
}

// Entries the construction rules must produce (interpolation, runs, decades).
TEST(ParameterTable, StepsAtConstructionSeams)
{
    const struct {
        int item;
        int32_t index, raw;
    } cases[] = {
        {96, 80, 2000},    {96, 81, 2050},   {96, 136, 10000}, {96, 160, 20000}, {96, 239, 194000},
        {98, 20, 1000},    {98, 40, 10000},  {100, 56, 63000}, {99, 5, 2000},    {99, 6, 2400},
        {113, 1, -1150},   {113, 2, -900},   {113, 3, -867},   {113, 4, -833},   {113, 5, -800},
        {113, 137, -100},  {113, 190, 0},    {113, 191, 2},    {113, 223, 60},   {113, 227, 68},
        {113, 254, 118},
        {28, 1, -1130},    {28, 2, -905},    {28, 7, -805},    {28, 8, -790},    {28, 24, -600},
        {28, 25, -591},    {28, 38, -500},   {28, 58, -400},   {28, 59, -396},   {28, 91, -300},
        {28, 92, -299},    {28, 322, -69},
        {104, 60, 400},    {104, 61, 410},   {104, 96, 2000},  {104, 97, 2300},  {104, 98, 2400},
        {104, 112, 7000},  {104, 113, 8000}, {104, 117, 20000}, {104, 119, 50000}, {104, 120, 65535},
        {105, 27, 37},     {105, 28, 39},    {106, 1, 63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table(c.item).toValue(c.index, nullptr), c.raw) << c.item << " index " << c.index;
}

TEST(ParameterTable, IndexClampsAndRawPassesThrough)
{
    const ParameterTable& f = table(96);
    const struct {
        int32_t index, raw;
    } toValue[] = {{-1, 200}, {INT_MIN, 200}, {0, 200}, {240, 200000}, {241, 200000}, {1000, 200000},
                   {INT_MAX, 200000}};
    for (const auto& c : toValue)
        EXPECT_EQ(f.toValue(c.index, nullptr), c.raw) << c.index;

    // A raw value that is no step comes back as it was, for the caller to use as index.
    EXPECT_EQ(f.toIndex(10000), 136);
    EXPECT_EQ(f.toIndex(10010), 10010);
    EXPECT_EQ(f.toIndex(-5), -5);
    EXPECT_EQ(table(28).toIndex(-396), 59);
    EXPECT_EQ(table(28).toIndex(-395), -395);
}

TEST(ParameterTable, SnapGoesToTheNearerStepAndTheLowerOnATie)
{
    const struct {
        int item;
        int32_t raw, snapped;
    } cases[] = {
        {96, 1015, 1000},      // 15 from both: the lower wins
        {96, 1016, 1030},
        {96, 1014, 1000},
        {96, 1000, 1000},
        {96, 100, 200},        // below the first
        {96, INT_MIN, 200},
        {96, 300000, 200000},  // above the last
        {96, INT_MAX, 200000},
        {104, 405, 400},       // tie between 400 and 410
        {104, 406, 410},
        {104, 40000, 30000},   // tie between 30000 and 50000
        {104, 65534, 65535},
        {113, -1250, -1150},   // 101 above -1351, 100 below -1150
        {113, -1251, -1351},   // 100 above -1351, 101 below -1150
        {28, -1351, -1351},
        {103, -55, -55},       // formula tables have no steps: unchanged
        {31, 12345, 12345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table(c.item).snap(c.raw, nullptr), c.snapped) << c.item << " raw " << c.raw;
}

TEST(ParameterTable, FormulaTables)
{
    const ParameterTable& threshold = table(103);
    EXPECT_EQ(threshold.toValue(-600, nullptr), -6000);
    EXPECT_EQ(threshold.toIndex(-55), -5);  // truncation toward zero
    EXPECT_EQ(threshold.toIndex(-6000), -600);
    EXPECT_EQ(threshold.minimum(0, 0, nullptr), -600);
    EXPECT_EQ(threshold.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(threshold.defaultValue(103, 0, 0, nullptr), 0);
    EXPECT_EQ(threshold.toValue(INT_MAX, nullptr), INT_MAX);  // saturates, no wrap
    EXPECT_EQ(threshold.toValue(INT_MIN, nullptr), INT_MIN);

    const ParameterTable& lipSync = table(39);
    EXPECT_EQ(lipSync.minimum(0, 0, nullptr), 0);
    EXPECT_EQ(lipSync.maximum(0, 0, nullptr), 2500);
    EXPECT_EQ(lipSync.toValue(2500, nullptr), 5000);
    EXPECT_EQ(lipSync.toIndex(4999), 2499);
    EXPECT_EQ(lipSync.toIndex(-3), -1);

    const ParameterTable& spDelay = table(139);
    EXPECT_EQ(spDelay.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(spDelay.toValue(7, nullptr), 14);
    EXPECT_EQ(spDelay.toIndex(15), 7);

    const ParameterTable& recent = table(174);
    EXPECT_EQ(recent.toIndex(0), -1);
    EXPECT_EQ(recent.toIndex(20), 19);
    EXPECT_EQ(recent.toValue(-1, nullptr), 0);
    EXPECT_EQ(recent.toValue(19, nullptr), 20);
    EXPECT_EQ(recent.maximum(0, 0, nullptr), 0);

    const ParameterTable& spl = table(31);
    EXPECT_EQ(spl.toIndex(777), 777);
    EXPECT_EQ(spl.minimum(0, 0, nullptr), 0);
    EXPECT_EQ(spl.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(spl.defaultValue(31, 0, 0, nullptr), 0);
}

TEST(ParameterTable, FrequencyDefaultsPerItemAndBand)
{
    const ParameterTable& f = table(96);
    const struct {
        int item, y;
        int32_t index, raw;
    } cases[] = {
        {91, 0, 48, 800},      {93, 0, 232, 160000},  {96, 0, 64, 1250},     {96, 1, 100, 3550},
        {96, 2, 180, 35500},   {96, 3, 200, 63000},   {96, 4, 0, 200},       {96, -1, 0, 200},
        {140, 0, 48, 800},     {140, 1, 96, 3150},    {140, 2, 120, 6300},   {140, 3, 144, 12500},
        {140, 4, 168, 25000},  {140, 5, 216, 100000}, {140, 6, 0, 200},      {113, 0, 0, 200},
    };
    for (const auto& c : cases) {
        int32_t index = f.defaultValue(c.item, 0, c.y, nullptr);
        EXPECT_EQ(index, c.index) << c.item << "/" << c.y;
        EXPECT_EQ(f.toValue(index, nullptr), c.raw) << c.item << "/" << c.y;
        int32_t viaRegistry = -99;
        if (c.item != 113) {
            EXPECT_TRUE(ParameterTableRegistry::defaultValue(nullptr, c.item, 2, c.y, viaRegistry));
            EXPECT_EQ(viaRegistry, c.index);
        }
    }
}

// The SPL offset keeps monitor level + offset within 40.0 .. 120.0 dB.
TEST(ParameterTable, SplOffsetIsLimitedByTheMonitorLevel)
{
    const struct {
        int32_t level, current, index, raw;
    } cases[] = {
        {-200, 700, 550, 599},   // sum 350, moving down: one beyond the floor
        {-200, 700, 800, 800},   // sum 600: inside
        {-200, 500, 450, 599},   // moving down from inside to outside
        {-200, 300, 500, 600},   // moving up from outside: the floor
        {-200, 550, 550, 599},   // unchanged but outside: one beyond
        {0, 1100, 1300, 1201},   // moving up past the ceiling
        {0, 1300, 1250, 1200},   // moving down from above: the ceiling
        {0, 1250, 1250, 1201},
        {0, 500, 1200, 1200},    // exactly the ceiling
        {-200, 500, 0, 0},       // 0 is "off"
        {-1351, 500, 800, 0},    // monitor at -oo
        {-1351, 500, 1, 0},
    };
    const ParameterTable& spl = table(31);
    for (const auto& c : cases) {
        FakeCellReader engine;
        engine.set(29, 0, 0, c.level);
        engine.set(31, 0, 0, c.current);
        EXPECT_EQ(spl.toValue(c.index, &engine), c.raw)
            << "level " << c.level << " current " << c.current << " index " << c.index;
    }
    // Unreadable cells count as 0.
    FakeCellReader empty;
    EXPECT_EQ(spl.toValue(300, &empty), 400);
    EXPECT_EQ(spl.toValue(300, nullptr), 400);
    EXPECT_EQ(spl.toValue(500, &empty), 500);
}

TEST(ParameterTableRegistry, LookupsWithAndWithoutTable)
{
    for (int item : {97, 0, 198, 199, 200, -1}) {
        int32_t v = 4711;
        EXPECT_FALSE(ParameterTableRegistry::toValue(nullptr, item, v));
        EXPECT_FALSE(ParameterTableRegistry::snap(nullptr, item, v));
        EXPECT_FALSE(ParameterTableRegistry::toIndex(item, v));
        EXPECT_FALSE(ParameterTableRegistry::minimum(nullptr, item, 0, 0, v));
        EXPECT_FALSE(ParameterTableRegistry::maximum(nullptr, item, 0, 0, v));
        EXPECT_FALSE(ParameterTableRegistry::defaultValue(nullptr, item, 0, 0, v));
        EXPECT_EQ(v, 4711) << item;
    }
    int32_t v = 190;
    EXPECT_TRUE(ParameterTableRegistry::toValue(nullptr, 113, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ParameterTableRegistry::toIndex(113, v));
    EXPECT_EQ(v, 190);
    v = 1016;
    EXPECT_TRUE(ParameterTableRegistry::snap(nullptr, 91, v));
    EXPECT_EQ(v, 1030);
    EXPECT_TRUE(ParameterTableRegistry::minimum(nullptr, 103, 0, 0, v));
    EXPECT_EQ(v, -600);
    EXPECT_TRUE(ParameterTableRegistry::maximum(nullptr, 53, 0, 0, v));
    EXPECT_EQ(v, 511);
    EXPECT_TRUE(ParameterTableRegistry::defaultValue(nullptr, 106, 3, 0, v));
    EXPECT_EQ(v, 227);
    FakeCellReader engine;
    engine.set(29, 0, 0, -200);
    engine.set(31, 0, 0, 700);
    v = 550;
    EXPECT_TRUE(ParameterTableRegistry::toValue(&engine, 31, v));
    EXPECT_EQ(v, 599);
}

}  // namespace

/*
 * Tests the parameter-table registry and the tables it holds. The tests check which items have a
 * table and which items share one table object, and the step lists of list tables: count, ends,
 * default, strict ascent and the index/raw round trip. They also cover snapping to the nearest
 * step, the fixed-factor formula tables, frequency defaults per item and band, and the SPL offset,
 * whose result depends on two cells read through a FakeCellReader. Registry lookups write their
 * result in place and return false, with the output untouched, for items that have no table.
 */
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

// typeid on a reference gives the dynamic type only when ParameterTable is polymorphic. The
// comparisons with concrete table types below rely on that.
const std::type_info& typeOf(int item)
{
    const ParameterTable& t = table(item);
    return typeid(t);
}

TEST(ParameterTableRegistry, HoldsTheTwentyThreeItemsAndNothingElse)
{
    // EXPECT_EQ on two vectors also compares order, so items() must list the items in exactly this
    // sequence.
    const std::vector<int> expected = {
        SMD_ChProcInEqFreq,          SMD_ChProcInFilterHpfFreq,        SMD_ChProcInFilterLpfFreq,
        SMD_SpProcMtrxOutEqFreq,     SMD_ChProcInFaderLevel,           SMD_MonProcMainMonOutLevel,
        SMD_MonProcMainMonRefLevel,  SMD_MonProcHpLevel,               SMD_MonProcMainMonSplOffsetLevel,
        SMD_ChProcInCompThreshold,   SMD_ChProcInCompAttack,           SMD_ChProcInCompRelease,
        SMD_ChProcInCompRatio,       SMD_ChProcInEqQPeak,              SMD_ChProcInEqQShelv,
        SMD_ChProcInEqQNotch,        SMD_MonProcMainMonLipSyncDly,     SMD_SpProcMtrxOutEqQPeak,
        SMD_SpProcMtrxOutEqQShelv,   SMD_SpProcMtrxOutEqQNotch,        SMD_SpProcMtrxOutDelay,
        SMD_DevSceneRecentNum,       SMD_DevSnapshotRecentNum,
    };
    EXPECT_EQ(ParameterTableRegistry::items(), expected);
    int count = 0;
    // Scanning -5..205 catches any registration in that range beyond the listed items, because the
    // number found must equal kEntryCount.
    for (int item = -5; item <= 205; ++item)
        count += ParameterTableRegistry::find(item) != nullptr;
    EXPECT_EQ(count, ParameterTableRegistry::kEntryCount);
}

TEST(ParameterTableRegistry, SharedAndSeparateTables)
{
    // Equal addresses mean one shared object. The filter and matrix-out frequencies reuse the
    // channel EQ frequency table, the monitor reference and headphone levels reuse the master
    // level table, and snapshots reuse the scene table.
    EXPECT_EQ(&table(SMD_ChProcInFilterHpfFreq), &table(SMD_ChProcInEqFreq));
    EXPECT_EQ(&table(SMD_ChProcInFilterLpfFreq), &table(SMD_ChProcInEqFreq));
    EXPECT_EQ(&table(SMD_SpProcMtrxOutEqFreq), &table(SMD_ChProcInEqFreq));
    EXPECT_EQ(&table(SMD_MonProcMainMonRefLevel), &table(SMD_MonProcMainMonOutLevel));
    EXPECT_EQ(&table(SMD_MonProcHpLevel), &table(SMD_MonProcMainMonOutLevel));
    EXPECT_EQ(&table(SMD_DevSnapshotRecentNum), &table(SMD_DevSceneRecentNum));
    // The Q tables of channel input and matrix output are separate objects of the same type with
    // identical step lists.
    for (auto pair : {std::pair{SMD_ChProcInEqQPeak, SMD_SpProcMtrxOutEqQPeak},
                      std::pair{SMD_ChProcInEqQShelv, SMD_SpProcMtrxOutEqQShelv},
                      std::pair{SMD_ChProcInEqQNotch, SMD_SpProcMtrxOutEqQNotch}}) {
        EXPECT_NE(&table(pair.first), &table(pair.second));
        EXPECT_EQ(typeOf(pair.first), typeOf(pair.second));
        EXPECT_EQ(table(pair.first).steps(), table(pair.second).steps());
    }
    EXPECT_EQ(typeOf(SMD_ChProcInEqFreq), typeid(PTFreq));
    EXPECT_EQ(typeOf(SMD_ChProcInFaderLevel), typeid(PTFaderLv));
    EXPECT_EQ(typeOf(SMD_MonProcMainMonOutLevel), typeid(PTMasterLv));
    EXPECT_EQ(typeOf(SMD_MonProcMainMonSplOffsetLevel), typeid(PTSPL));
    EXPECT_EQ(typeOf(SMD_ChProcInCompThreshold), typeid(PTCompThreshold));
    EXPECT_EQ(typeOf(SMD_ChProcInCompRatio), typeid(PTCompRatio));
    EXPECT_EQ(typeOf(SMD_ChProcInCompAttack), typeid(PTCompAttack));
    EXPECT_EQ(typeOf(SMD_ChProcInCompRelease), typeid(PTCompRelease));
    EXPECT_EQ(typeOf(SMD_ChProcInEqQPeak), typeid(PTEqQPeak));
    EXPECT_EQ(typeOf(SMD_ChProcInEqQShelv), typeid(PTEqQShelv));
    EXPECT_EQ(typeOf(SMD_ChProcInEqQNotch), typeid(PTEqQNotch));
    EXPECT_EQ(typeOf(SMD_MonProcMainMonLipSyncDly), typeid(PTLipSyncDelay));
    EXPECT_EQ(typeOf(SMD_SpProcMtrxOutDelay), typeid(PTSpMatrixDelay));
    EXPECT_EQ(typeOf(SMD_DevSceneRecentNum), typeid(PTSceneRecentNum));
}

// Counts, ends, default and strict ascent of every list table.
TEST(ParameterTable, ListTablesHaveTheirShape)
{
    // count is the number of steps, first and last are the raw ends, and defaultIndex is what
    // defaultValue returns, which toValue turns into defaultRaw.
    const struct {
        int item;
        size_t count;
        int32_t first, last;
        int32_t defaultIndex, defaultRaw;
    } cases[] = {
        {SMD_ChProcInFilterHpfFreq, 241, 200, 200000, 48, 800},   // frequency; default of the HPF
        {SMD_ChProcInEqQPeak, 45, 100, 16000, 23, 1400},          // Q peak
        {SMD_ChProcInEqQShelv, 45, 100, 10000, 14, 4000},         // Q shelf
        {SMD_ChProcInEqQNotch, 57, 100, 63000, 20, 1000},         // Q notch
        {SMD_ChProcInFaderLevel, 256, -1351, 120, 190, 0},        // fader
        {SMD_MonProcMainMonOutLevel, 512, -1351, 120, 0, -1351},  // master level
        {SMD_ChProcInCompAttack, 284, 10, 80000, 175, 3148},      // attack
        {SMD_ChProcInCompRelease, 301, 62, 9990, 227, 2906},      // release
        {SMD_ChProcInCompRatio, 121, 100, 65535, 0, 100},         // ratio
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const ParameterTable& t = table(c.item);
        const std::vector<int32_t>& v = t.steps();
        // The ASSERT keeps front(), back() and the index loops off a vector of the wrong size. On
        // failure it ends the whole test, not only this case.
        ASSERT_EQ(v.size(), c.count);
        EXPECT_EQ(v.front(), c.first);
        EXPECT_EQ(v.back(), c.last);
        // Strict ascent lets each raw step map to exactly one index, which toIndex and snap depend
        // on.
        for (size_t i = 1; i < v.size(); ++i)
            ASSERT_LT(v[i - 1], v[i]) << "at " << i;
        // List tables work in index space, so the range is 0..count-1. For example, the 256 fader
        // steps give a maximum of 255.
        EXPECT_EQ(t.minimum(0, 0, nullptr), 0);
        EXPECT_EQ(t.maximum(0, 0, nullptr), static_cast<int32_t>(c.count) - 1);
        // The default is an index. For the fader it is 190, which maps to raw 0.
        const int32_t d = t.defaultValue(c.item, 0, 0, nullptr);
        EXPECT_EQ(d, c.defaultIndex);
        EXPECT_EQ(t.toValue(d, nullptr), c.defaultRaw);
        // Every step maps to its own index and back.
        for (size_t i = 0; i < v.size(); ++i) {
            // Each step must round-trip index to raw and back, and snap must leave an exact step
            // unchanged.
            ASSERT_EQ(t.toIndex(v[i]), static_cast<int32_t>(i));
            ASSERT_EQ(t.toValue(static_cast<int32_t>(i), nullptr), v[i]);
            ASSERT_EQ(t.snap(v[i], nullptr), v[i]);
        }
    }
}

// Entries the construction rules must produce (interpolation, runs, decades).
TEST(ParameterTable, StepsAtConstructionSeams)
{
    // Each case pins one index to the raw value the table must hold there. Fader indices 2..5 give
    // -900, -867, -833, -800, so the steps of 33 or 34 check rounding inside an interpolated run.
    // The ratio's index 120 jumps to 65535, its last entry.
    const struct {
        int item;
        int32_t index, raw;
    } cases[] = {
        {SMD_ChProcInEqFreq, 80, 2000}, {SMD_ChProcInEqFreq, 81, 2050}, {SMD_ChProcInEqFreq, 136, 10000},
        {SMD_ChProcInEqFreq, 160, 20000}, {SMD_ChProcInEqFreq, 239, 194000},
        {SMD_ChProcInEqQPeak, 20, 1000}, {SMD_ChProcInEqQPeak, 40, 10000}, {SMD_ChProcInEqQNotch, 56, 63000},
        {SMD_ChProcInEqQShelv, 5, 2000}, {SMD_ChProcInEqQShelv, 6, 2400},
        {SMD_ChProcInFaderLevel, 1, -1150}, {SMD_ChProcInFaderLevel, 2, -900}, {SMD_ChProcInFaderLevel, 3, -867},
        {SMD_ChProcInFaderLevel, 4, -833}, {SMD_ChProcInFaderLevel, 5, -800}, {SMD_ChProcInFaderLevel, 137, -100},
        {SMD_ChProcInFaderLevel, 190, 0}, {SMD_ChProcInFaderLevel, 191, 2}, {SMD_ChProcInFaderLevel, 223, 60},
        {SMD_ChProcInFaderLevel, 227, 68}, {SMD_ChProcInFaderLevel, 254, 118},
        {SMD_MonProcMainMonOutLevel, 1, -1130}, {SMD_MonProcMainMonOutLevel, 2, -905},
        {SMD_MonProcMainMonOutLevel, 7, -805}, {SMD_MonProcMainMonOutLevel, 8, -790},
        {SMD_MonProcMainMonOutLevel, 24, -600}, {SMD_MonProcMainMonOutLevel, 25, -591},
        {SMD_MonProcMainMonOutLevel, 38, -500}, {SMD_MonProcMainMonOutLevel, 58, -400},
        {SMD_MonProcMainMonOutLevel, 59, -396}, {SMD_MonProcMainMonOutLevel, 91, -300},
        {SMD_MonProcMainMonOutLevel, 92, -299}, {SMD_MonProcMainMonOutLevel, 322, -69},
        {SMD_ChProcInCompRatio, 60, 400}, {SMD_ChProcInCompRatio, 61, 410}, {SMD_ChProcInCompRatio, 96, 2000},
        {SMD_ChProcInCompRatio, 97, 2300}, {SMD_ChProcInCompRatio, 98, 2400}, {SMD_ChProcInCompRatio, 112, 7000},
        {SMD_ChProcInCompRatio, 113, 8000}, {SMD_ChProcInCompRatio, 117, 20000},
        {SMD_ChProcInCompRatio, 119, 50000}, {SMD_ChProcInCompRatio, 120, 65535},
        {SMD_ChProcInCompAttack, 27, 37}, {SMD_ChProcInCompAttack, 28, 39},
        {SMD_ChProcInCompRelease, 1, 63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table(c.item).toValue(c.index, nullptr), c.raw) << c.item << " index " << c.index;
}

// toValue clamps the index to 0..240 for the 241 frequency steps, and INT_MIN and INT_MAX check
// that clamping does not overflow.
TEST(ParameterTable, IndexClampsAndRawPassesThrough)
{
    const ParameterTable& f = table(SMD_ChProcInEqFreq);
    const struct {
        int32_t index, raw;
    } toValue[] = {{-1, 200}, {INT_MIN, 200}, {0, 200}, {240, 200000}, {241, 200000}, {1000, 200000},
                   {INT_MAX, 200000}};
    for (const auto& c : toValue)
        EXPECT_EQ(f.toValue(c.index, nullptr), c.raw) << c.index;

    // A raw value that is no step comes back as it was, for the caller to use as index.
    EXPECT_EQ(f.toIndex(10000), 136);
    // 10010 is no step, so it comes back unchanged. The same holds for -395, which lies next to
    // the step -396 at index 59.
    EXPECT_EQ(f.toIndex(10010), 10010);
    EXPECT_EQ(f.toIndex(-5), -5);
    EXPECT_EQ(table(SMD_MonProcMainMonOutLevel).toIndex(-396), 59);
    EXPECT_EQ(table(SMD_MonProcMainMonOutLevel).toIndex(-395), -395);
}

// Snap picks the nearer neighbouring step and the lower one on a tie. Values outside the list go
// to the nearer end.
TEST(ParameterTable, SnapGoesToTheNearerStepAndTheLowerOnATie)
{
    const struct {
        int item;
        int32_t raw, snapped;
    } cases[] = {
        {SMD_ChProcInEqFreq, 1015, 1000},                  // 15 from both: the lower wins
        {SMD_ChProcInEqFreq, 1016, 1030},
        {SMD_ChProcInEqFreq, 1014, 1000},
        {SMD_ChProcInEqFreq, 1000, 1000},
        {SMD_ChProcInEqFreq, 100, 200},                    // below the first
        {SMD_ChProcInEqFreq, INT_MIN, 200},
        {SMD_ChProcInEqFreq, 300000, 200000},              // above the last
        {SMD_ChProcInEqFreq, INT_MAX, 200000},
        {SMD_ChProcInCompRatio, 405, 400},                 // tie between 400 and 410
        {SMD_ChProcInCompRatio, 406, 410},
        {SMD_ChProcInCompRatio, 40000, 30000},             // tie between 30000 and 50000
        {SMD_ChProcInCompRatio, 65534, 65535},
        {SMD_ChProcInFaderLevel, -1250, -1150},            // 101 above -1351, 100 below -1150
        {SMD_ChProcInFaderLevel, -1251, -1351},            // 100 above -1351, 101 below -1150
        {SMD_MonProcMainMonOutLevel, -1351, -1351},
        {SMD_ChProcInCompThreshold, -55, -55},             // formula tables have no steps: unchanged
        {SMD_MonProcMainMonSplOffsetLevel, 12345, 12345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table(c.item).snap(c.raw, nullptr), c.snapped) << c.item << " raw " << c.raw;
}

// Formula tables scale by a fixed factor instead of holding steps.
TEST(ParameterTable, FormulaTables)
{
    const ParameterTable& threshold = table(SMD_ChProcInCompThreshold);
    // The threshold multiplies the index by 10, for example -600 to -6000. toIndex divides by 10
    // and truncates toward zero, so -55 gives -5, and results past the int range saturate.
    EXPECT_EQ(threshold.toValue(-600, nullptr), -6000);
    EXPECT_EQ(threshold.toIndex(-55), -5);  // truncation toward zero
    EXPECT_EQ(threshold.toIndex(-6000), -600);
    EXPECT_EQ(threshold.minimum(0, 0, nullptr), -600);
    EXPECT_EQ(threshold.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(threshold.defaultValue(SMD_ChProcInCompThreshold, 0, 0, nullptr), 0);
    EXPECT_EQ(threshold.toValue(INT_MAX, nullptr), INT_MAX);  // saturates, no wrap
    EXPECT_EQ(threshold.toValue(INT_MIN, nullptr), INT_MIN);

    // Lip-sync delay doubles the index (2500 gives 5000) and halves on the way back with
    // truncation, so 4999 gives 2499 and -3 gives -1.
    const ParameterTable& lipSync = table(SMD_MonProcMainMonLipSyncDly);
    EXPECT_EQ(lipSync.minimum(0, 0, nullptr), 0);
    EXPECT_EQ(lipSync.maximum(0, 0, nullptr), 2500);
    EXPECT_EQ(lipSync.toValue(2500, nullptr), 5000);
    EXPECT_EQ(lipSync.toIndex(4999), 2499);
    EXPECT_EQ(lipSync.toIndex(-3), -1);

    // The matrix delay uses the same factor of two, 7 to 14 and 15 to 7, but its maximum is 0.
    const ParameterTable& spDelay = table(SMD_SpProcMtrxOutDelay);
    EXPECT_EQ(spDelay.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(spDelay.toValue(7, nullptr), 14);
    EXPECT_EQ(spDelay.toIndex(15), 7);

    // The recent-number table offsets by one: raw is index + 1, so raw 0 maps to index -1 and raw
    // 20 to index 19.
    const ParameterTable& recent = table(SMD_DevSceneRecentNum);
    EXPECT_EQ(recent.toIndex(0), -1);
    EXPECT_EQ(recent.toIndex(20), 19);
    EXPECT_EQ(recent.toValue(-1, nullptr), 0);
    EXPECT_EQ(recent.toValue(19, nullptr), 20);
    EXPECT_EQ(recent.maximum(0, 0, nullptr), 0);

    // The SPL offset's toIndex is the identity. Its range and default are all 0, because the real
    // limit comes from the monitor level in toValue.
    const ParameterTable& spl = table(SMD_MonProcMainMonSplOffsetLevel);
    EXPECT_EQ(spl.toIndex(777), 777);
    EXPECT_EQ(spl.minimum(0, 0, nullptr), 0);
    EXPECT_EQ(spl.maximum(0, 0, nullptr), 0);
    EXPECT_EQ(spl.defaultValue(SMD_MonProcMainMonSplOffsetLevel, 0, 0, nullptr), 0);
}

// The four frequency items share one table, so the item and the band y select the default. A y
// outside the item's bands, such as 4 or -1 for channel EQ and 6 for matrix out, yields index 0
// (raw 200), and so does an item with no frequency defaults, such as the fader.
TEST(ParameterTable, FrequencyDefaultsPerItemAndBand)
{
    const ParameterTable& f = table(SMD_ChProcInEqFreq);
    const struct {
        int item, y;
        int32_t index, raw;
    } cases[] = {
        {SMD_ChProcInFilterHpfFreq, 0, 48, 800},      {SMD_ChProcInFilterLpfFreq, 0, 232, 160000},
        {SMD_ChProcInEqFreq, 0, 64, 1250},            {SMD_ChProcInEqFreq, 1, 100, 3550},
        {SMD_ChProcInEqFreq, 2, 180, 35500},          {SMD_ChProcInEqFreq, 3, 200, 63000},
        {SMD_ChProcInEqFreq, 4, 0, 200},              {SMD_ChProcInEqFreq, -1, 0, 200},
        {SMD_SpProcMtrxOutEqFreq, 0, 48, 800},        {SMD_SpProcMtrxOutEqFreq, 1, 96, 3150},
        {SMD_SpProcMtrxOutEqFreq, 2, 120, 6300},      {SMD_SpProcMtrxOutEqFreq, 3, 144, 12500},
        {SMD_SpProcMtrxOutEqFreq, 4, 168, 25000},     {SMD_SpProcMtrxOutEqFreq, 5, 216, 100000},
        {SMD_SpProcMtrxOutEqFreq, 6, 0, 200},         {SMD_ChProcInFaderLevel, 0, 0, 200},
    };
    for (const auto& c : cases) {
        int32_t index = f.defaultValue(c.item, 0, c.y, nullptr);
        EXPECT_EQ(index, c.index) << c.item << "/" << c.y;
        EXPECT_EQ(f.toValue(index, nullptr), c.raw) << c.item << "/" << c.y;
        int32_t viaRegistry = -99;
        // The fader is skipped for the registry check, because the registry would answer from the
        // fader's own table. The other items must give the same index with x = 2 as the table gave
        // with x = 0.
        if (c.item != SMD_ChProcInFaderLevel) {
            EXPECT_TRUE(ParameterTableRegistry::defaultValue(nullptr, c.item, 2, c.y, viaRegistry));
            EXPECT_EQ(viaRegistry, c.index);
        }
    }
}

// The SPL offset keeps monitor level + offset within 40.0 .. 120.0 dB.
TEST(ParameterTable, SplOffsetIsLimitedByTheMonitorLevel)
{
    // level is the monitor level cell, current is the stored offset, index is the requested offset
    // and raw is the result. Limits are on the sum, 400..1200. Moving down below the floor yields
    // one beyond it: -200 + 599 = 399. Moving up from below yields the floor: -200 + 600 = 400.
    // Above the ceiling the result mirrors this with 1201 and 1200.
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
    const ParameterTable& spl = table(SMD_MonProcMainMonSplOffsetLevel);
    for (const auto& c : cases) {
        FakeCellReader engine;
        engine.set(SMD_MonProcMainMonOutLevelForRecall, 0, 0, c.level);
        engine.set(SMD_MonProcMainMonSplOffsetLevel, 0, 0, c.current);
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
    // Each of these items, including the two special item constants and -1, has no table. Every
    // registry call must return false and leave v at 4711.
    for (int item : {int(SMD_ChProcInEqGain), int(SMD_MonMtrxMainMonSourceSel), int(SMD_MonMtrxMainMonSourceSumForGui),
                     IMemAPI::kNoItem, IMemAPI::kUserAssignableItem, -1}) {
        int32_t v = 4711;
        EXPECT_FALSE(ParameterTableRegistry::toValue(nullptr, item, v));
        EXPECT_FALSE(ParameterTableRegistry::snap(nullptr, item, v));
        EXPECT_FALSE(ParameterTableRegistry::toIndex(item, v));
        EXPECT_FALSE(ParameterTableRegistry::minimum(nullptr, item, 0, 0, v));
        EXPECT_FALSE(ParameterTableRegistry::maximum(nullptr, item, 0, 0, v));
        EXPECT_FALSE(ParameterTableRegistry::defaultValue(nullptr, item, 0, 0, v));
        EXPECT_EQ(v, 4711) << item;
    }
    // The registry converts in place, so v carries fader index 190 to raw 0 and back to 190.
    int32_t v = 190;
    EXPECT_TRUE(ParameterTableRegistry::toValue(nullptr, SMD_ChProcInFaderLevel, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ParameterTableRegistry::toIndex(SMD_ChProcInFaderLevel, v));
    EXPECT_EQ(v, 190);
    // The HPF uses the shared frequency table, so 1016 snaps to 1030 as in the snap test.
    v = 1016;
    EXPECT_TRUE(ParameterTableRegistry::snap(nullptr, SMD_ChProcInFilterHpfFreq, v));
    EXPECT_EQ(v, 1030);
    EXPECT_TRUE(ParameterTableRegistry::minimum(nullptr, SMD_ChProcInCompThreshold, 0, 0, v));
    EXPECT_EQ(v, -600);
    // The headphone level has the 512-step master table, so its maximum index is 511.
    EXPECT_TRUE(ParameterTableRegistry::maximum(nullptr, SMD_MonProcHpLevel, 0, 0, v));
    EXPECT_EQ(v, 511);
    EXPECT_TRUE(ParameterTableRegistry::defaultValue(nullptr, SMD_ChProcInCompRelease, 3, 0, v));
    EXPECT_EQ(v, 227);
    // The same cells and request as the first SPL case, routed through the registry, give the same
    // 599.
    FakeCellReader engine;
    engine.set(SMD_MonProcMainMonOutLevelForRecall, 0, 0, -200);
    engine.set(SMD_MonProcMainMonSplOffsetLevel, 0, 0, 700);
    v = 550;
    EXPECT_TRUE(ParameterTableRegistry::toValue(&engine, SMD_MonProcMainMonSplOffsetLevel, v));
    EXPECT_EQ(v, 599);
}

}  // namespace

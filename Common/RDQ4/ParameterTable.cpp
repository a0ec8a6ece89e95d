/*
 * Translates between a control's step index and the raw value the engine stores, for items whose
 * steps are uneven or scaled. ParameterTable keeps a sorted step list: toValue reads it by
 * position, toIndex and snap binary-search it, and an empty list makes the base an identity that
 * formula subclasses replace with arithmetic. One TableSet, built on first use, holds a single
 * instance of each table and maps item numbers to them; the ParameterTableRegistry functions look
 * the item up and, when it has no table, return false and leave value untouched. PTSPL alone
 * consults the engine, through IParameterCellReader, which SmdMemoryCellReader implements over
 * SmdMemory.
 */
#include "RDQ4/ParameterTable.h"

#include "ParameterMemory/SmdItems.h"
#include "ParameterMemory/SmdMemory.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Equals the first fader and master step; PTSPL gives offset 0 whenever the recall output level
// reads exactly this value.
constexpr int32_t kLowestLevel = -1351;

// Steps must ascend, because snap() and toIndex() binary-search this list; index 175 is the
// default.
const int32_t kAttack[284] = {
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
    34, 35, 36, 37, 39, 40, 41, 42, 43, 45, 46, 47,
    49, 50, 52, 54, 55, 57, 59, 60, 62, 64, 66, 68,
    70, 72, 74, 77, 79, 81, 84, 86, 89, 92, 95, 97,
    100, 103, 107, 110, 113, 117, 120, 124, 128, 131, 135, 140,
    144, 148, 153, 157, 162, 167, 172, 177, 183, 189, 194, 200,
    206, 212, 219, 225, 232, 239, 247, 254, 262, 270, 278, 287,
    295, 304, 313, 323, 333, 343, 353, 364, 375, 387, 398, 410,
    423, 436, 449, 463, 477, 491, 506, 522, 537, 554, 571, 588,
    606, 624, 643, 663, 683, 704, 725, 747, 770, 793, 818, 842,
    868, 894, 922, 950, 979, 1008, 1039, 1071, 1103, 1137, 1171, 1207,
    1244, 1281, 1320, 1360, 1402, 1444, 1488, 1534, 1580, 1628, 1678, 1729,
    1781, 1836, 1891, 1949, 2008, 2069, 2132, 2197, 2264, 2333, 2404, 2477,
    2552, 2630, 2710, 2792, 2877, 2965, 3055, 3148, 3243, 3342, 3444, 3548,
    3656, 3767, 3882, 4000, 4122, 4247, 4376, 4509, 4646, 4788, 4933, 5083,
    5238, 5397, 5561, 5730, 5905, 6084, 6269, 6460, 6656, 6859, 7067, 7282,
    7504, 7732, 7967, 8209, 8459, 8716, 8981, 9254, 9536, 9826, 10120, 10430,
    10750, 11080, 11410, 11760, 12120, 12490, 12870, 13260, 13660, 14080, 14500, 14950,
    15400, 15870, 16350, 16850, 17360, 17890, 18430, 18990, 19570, 20170, 20780, 21410,
    22060, 22730, 23420, 24140, 24870, 25630, 26410, 27210, 28040, 28890, 29770, 30670,
    31610, 32570, 33560, 34580, 35630, 36710, 37830, 38980, 40170, 41390, 42650, 43940,
    45280, 46660, 48070, 49540, 51040, 52600, 54190, 55840, 57540, 59290, 61090, 62950,
    64870, 66840, 68870, 70970, 73120, 75350, 77640, 80000,
};

const int32_t kRelease[301] = {
    62, 63, 64, 65, 66, 68, 69, 70, 71, 72, 74, 75,
    76, 77, 79, 80, 81, 83, 84, 86, 87, 89, 90, 92,
    93, 95, 97, 98, 100, 102, 103, 105, 107, 109, 111, 112,
    114, 116, 118, 120, 122, 125, 127, 129, 131, 133, 136, 138,
    140, 143, 145, 148, 150, 153, 155, 158, 161, 163, 166, 169,
    172, 175, 178, 181, 184, 187, 190, 194, 197, 200, 204, 207,
    211, 214, 218, 222, 226, 229, 233, 237, 241, 245, 250, 254,
    258, 263, 267, 272, 276, 281, 286, 291, 296, 301, 306, 311,
    317, 322, 327, 333, 339, 344, 350, 356, 362, 369, 375, 381,
    388, 394, 401, 408, 415, 422, 429, 437, 444, 452, 459, 467,
    475, 483, 492, 500, 509, 517, 526, 535, 544, 553, 563, 573,
    582, 592, 602, 613, 623, 634, 645, 656, 667, 678, 690, 701,
    713, 726, 738, 751, 763, 776, 790, 803, 817, 831, 845, 859,
    874, 889, 904, 920, 935, 951, 967, 984, 1001, 1018, 1035, 1053,
    1071, 1089, 1108, 1127, 1146, 1165, 1185, 1206, 1226, 1247, 1268, 1290,
    1312, 1334, 1357, 1380, 1404, 1428, 1452, 1477, 1502, 1528, 1554, 1580,
    1607, 1635, 1663, 1691, 1720, 1749, 1779, 1809, 1840, 1872, 1904, 1936,
    1969, 2003, 2037, 2072, 2107, 2143, 2180, 2217, 2255, 2293, 2332, 2372,
    2412, 2454, 2495, 2538, 2581, 2625, 2670, 2716, 2762, 2809, 2857, 2906,
    2955, 3006, 3057, 3109, 3162, 3216, 3271, 3327, 3384, 3441, 3500, 3560,
    3621, 3682, 3745, 3809, 3874, 3940, 4007, 4076, 4145, 4216, 4288, 4361,
    4435, 4511, 4588, 4666, 4746, 4827, 4909, 4993, 5078, 5165, 5253, 5342,
    5434, 5526, 5621, 5716, 5814, 5913, 6014, 6117, 6221, 6327, 6435, 6545,
    6656, 6770, 6885, 7003, 7122, 7244, 7367, 7493, 7621, 7751, 7883, 8018,
    8154, 8293, 8435, 8579, 8725, 8874, 9025, 9179, 9336, 9495, 9657, 9822,
    9990,
};

// The first decade of frequency steps, 200 to 2000; freqSteps() derives the rest from it.
const int32_t kFreqFirstDecade[81] = {
    200, 205, 212, 218, 224, 230, 236, 244, 250, 259, 265, 274,
    280, 290, 300, 307, 315, 325, 335, 345, 355, 365, 375, 387,
    400, 410, 425, 434, 450, 460, 475, 487, 500, 516, 530, 546,
    560, 579, 600, 613, 630, 649, 670, 688, 710, 729, 750, 772,
    800, 818, 850, 866, 900, 917, 950, 972, 1000, 1030, 1060, 1090,
    1120, 1150, 1180, 1220, 1250, 1300, 1320, 1370, 1400, 1450, 1500, 1540,
    1600, 1630, 1700, 1730, 1800, 1830, 1900, 1940, 2000,
};

// A run of equally spaced steps, first..last inclusive.
struct Run {
    int32_t first;
    int32_t last;
    int32_t step;
};

// Concatenates the runs; a run reaches its last value only when last - first is a multiple of
// step, e.g. {-905, -805, 20} yields six values, -905 to -805. A single value is written as a run
// with step 1.
template <size_t N>
std::vector<int32_t> expand(const Run (&runs)[N])
{
    std::vector<int32_t> out;
    for (const Run& r : runs) {
        for (int32_t v = r.first; v <= r.last; v += r.step)
            out.push_back(v);
    }
    return out;
}

// The result has 81 + 160 = 241 steps, index 0 at 200 and index 240 at 200000.
std::vector<int32_t> freqSteps()
{
    // Entries 0..80 are listed; entry k + 80 is ten times entry k (entry 80,
    // 2000, is both the last listed and ten times the first).
    std::vector<int32_t> out(std::begin(kFreqFirstDecade), std::end(kFreqFirstDecade));
    // For k above 80 the loop reads entries it appended itself, which is what extends the second
    // decade into a third.
    for (size_t k = 1; k <= 160; ++k)
        out.push_back(out[k] * 10);
    return out;
}

// One decade of Q, repeated x1, x10, x100 and cut after 63000.
std::vector<int32_t> qSteps(size_t count)
{
    // count 45 gives two full decades plus 10000 to 16000 of the third; count 57 gives 17 of the
    // third, ending at 63000, the cut named above.
    static const int32_t decade[20] = {100, 110, 125, 140, 160, 180, 200, 220, 250, 280,
                                       320, 350, 400, 450, 500, 560, 630, 700, 800, 900};
    std::vector<int32_t> out;
    // The condition is tested before any value is added, so count 0 returns an empty list.
    for (int32_t scale = 1; out.size() < count; scale *= 10) {
        for (int32_t q : decade) {
            if (out.size() < count)
                out.push_back(q * scale);
        }
    }
    return out;
}

// Fader law: straight lines between fixed points, rounded half away from zero.
std::vector<int32_t> faderSteps()
{
    struct Point {
        int index;
        int32_t value;
    };
    // Index 255 is the last point, so the law has 256 steps, and index 190, the table's default,
    // maps to 0.
    static const Point points[] = {{0, -1351}, {1, -1150}, {2, -900},  {5, -800},  {9, -700},  {14, -600},
                                   {21, -500}, {31, -400}, {49, -300}, {84, -200}, {110, -150}, {137, -100},
                                   {163, -50}, {190, 0},   {223, 60},  {255, 120}};
    std::vector<int32_t> out;
    out.push_back(points[0].value);
    for (size_t p = 1; p < std::size(points); ++p) {
        const Point& a = points[p - 1];
        const Point& b = points[p];
        for (int k = a.index + 1; k <= b.index; ++k) {
            // Exact integer rounding of a + (b-a)(k-i)/(j-i).
            int64_t num = int64_t(b.value - a.value) * (k - a.index);
            int64_t den = b.index - a.index;
            // (2|num| + den) / (2 den) is floor(|num|/den + 1/2). Example: k = 3 between (2, -900)
            // and (5, -800) gives num 100, den 3, q = 203 / 6 = 33, so the step is -867.
            int64_t q = (2 * std::llabs(num) + den) / (2 * den);
            out.push_back(a.value + static_cast<int32_t>(num < 0 ? -q : q));
        }
    }
    return out;
}

// 512 steps from -1351 at index 0 up to 120; the coarse runs cover the low end and the final run
// counts every unit from -299.
std::vector<int32_t> masterSteps()
{
    static const Run runs[] = {{-1351, -1351, 1}, {-1130, -1130, 1}, {-905, -805, 20}, {-790, -700, 15},
                               {-690, -600, 10},  {-591, -591, 1},   {-584, -500, 7},  {-495, -400, 5},
                               {-396, -396, 1},   {-393, -300, 3},   {-299, 120, 1}};
    return expand(runs);
}

// 121 steps from 100 to 65535.
std::vector<int32_t> ratioSteps()
{
    static const Run runs[] = {{100, 400, 5},     {410, 500, 10},    {520, 700, 20},    {750, 1000, 50},
                               {1100, 2000, 100}, {2300, 2300, 1},   {2400, 4000, 200}, {4500, 7000, 500},
                               {8000, 10000, 1000}, {15000, 20000, 5000}, {30000, 30000, 1}, {50000, 50000, 1},
                               {65535, 65535, 1}};
    return expand(runs);
}

// 45 steps: 100, 300, 500, 1000, 1500, 2000, then 2400 to 10000 by 200; default index 14 is 4000.
std::vector<int32_t> shelvSteps()
{
    static const Run runs[] = {{100, 500, 200}, {1000, 2000, 500}, {2400, 10000, 200}};
    return expand(runs);
}

// Truncation, not flooring: raw -15 gives -1, so toIndex of a negative raw value moves toward
// zero.
int32_t truncDiv(int32_t raw, int32_t divisor)
{
    return raw / divisor;  // C++ division truncates toward zero
}

int32_t saturate(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace

// ------------------------------------------------------------------ engine

bool SmdMemoryCellReader::readCell(int item, int x, int y, int32_t& value)
{
    // Negative coordinates are refused before the casts to unsigned; a negative query result also
    // fails, and in both cases value keeps what the caller set.
    if (item < 0 || x < 0 || y < 0)
        return false;
    int32_t v = 0;
    if (memory_.query(SMD_QUERY_VALUE, static_cast<uint32_t>(y), &v, smd_item(static_cast<uint32_t>(item)),
                      static_cast<uint32_t>(x)) < 0)
        return false;
    value = v;
    return true;
}

// ------------------------------------------------------------- ParameterTable

ParameterTable::ParameterTable(int32_t minIdx, int32_t maxIdx, int32_t defaultIdx)
    : maxIndex(maxIdx), minIndex(minIdx), defaultIndex(defaultIdx)
{
}

// minIndex 0 and maxIndex size - 1 follow from the list, so the index range is never stored apart
// from its steps.
ParameterTable::ParameterTable(std::vector<int32_t> steps, int32_t defaultIdx)
    : maxIndex(static_cast<int32_t>(steps.size()) - 1), minIndex(0), defaultIndex(defaultIdx),
      values(std::move(steps))
{
}

int32_t ParameterTable::toValue(int32_t index, IParameterCellReader* /*engine*/) const
{
    // With no list the index is the raw value; formula subclasses override this.
    if (values.empty())
        return index;
    // Out-of-range indices clamp to the end steps, e.g. fader index 300 gives 120 and -5 gives
    // -1351.
    if (index < 0)
        return values.front();
    if (static_cast<size_t>(index) >= values.size())
        return values.back();
    return values[static_cast<size_t>(index)];
}

int32_t ParameterTable::snap(int32_t raw, IParameterCellReader* /*engine*/) const
{
    if (values.empty())
        return raw;
    // upper_bound finds the first step greater than raw, so a raw equal to a step gets down 0 and
    // returns that step.
    auto above = std::upper_bound(values.begin(), values.end(), raw);
    if (above == values.end())
        return values.back();
    if (above == values.begin())
        return *above;
    int32_t below = *(above - 1);
    // 64-bit distances: raw may be anywhere in the int32 range.
    int64_t up = int64_t(*above) - raw;
    int64_t down = int64_t(raw) - below;
    // Ties go to the lower step: ratio raw 2150 lies 150 from both 2000 and 2300 and gives 2000;
    // shelving raw 700 gives 500, being 200 above it and 300 below 1000.
    return up < down ? *above : below;
}

int32_t ParameterTable::toIndex(int32_t raw) const
{
    // Only an exact step match becomes an index (fader raw 0 gives 190); a raw value between steps
    // comes back as itself, e.g. fader raw 1 gives 1.
    auto it = std::lower_bound(values.begin(), values.end(), raw);
    if (it != values.end() && *it == raw)
        return static_cast<int32_t>(it - values.begin());
    return raw;
}

// The range ignores x, y and engine; tables built with the (min, max, default) constructor report
// whatever they were given.
int32_t ParameterTable::minimum(int, int, IParameterCellReader*) const
{
    return minIndex;
}

int32_t ParameterTable::maximum(int, int, IParameterCellReader*) const
{
    return maxIndex;
}

int32_t ParameterTable::defaultValue(int, int, int, IParameterCellReader*) const
{
    return defaultIndex;
}

// ---------------------------------------------------------------- list tables

PTFreq::PTFreq() : ParameterTable(freqSteps(), 0) {}

// These are indices, not frequencies: the HPF default, index 48, is 800 in the list; a band y
// outside its array falls back to index 0.
int32_t PTFreq::defaultValue(int item, int /*x*/, int y, IParameterCellReader* /*engine*/) const
{
    static const int32_t eqBands[] = {64, 100, 180, 200};
    static const int32_t spEqBands[] = {48, 96, 120, 144, 168, 216};
    switch (item) {
    case SMD_ChProcInFilterHpfFreq:
        return 48;
    case SMD_ChProcInFilterLpfFreq:
        return 232;
    case SMD_ChProcInEqFreq:
        if (y >= 0 && y < static_cast<int>(std::size(eqBands)))
            return eqBands[y];
        break;
    case SMD_SpProcMtrxOutEqFreq:
        if (y >= 0 && y < static_cast<int>(std::size(spEqBands)))
            return spEqBands[y];
        break;
    default:
        break;
    }
    return defaultIndex;
}

PTEqQPeak::PTEqQPeak() : ParameterTable(qSteps(45), 23) {}
PTEqQShelv::PTEqQShelv() : ParameterTable(shelvSteps(), 14) {}
PTEqQNotch::PTEqQNotch() : ParameterTable(qSteps(57), 20) {}
PTFaderLv::PTFaderLv() : ParameterTable(faderSteps(), 190) {}
PTMasterLv::PTMasterLv() : ParameterTable(masterSteps(), 0) {}
PTCompAttack::PTCompAttack()
    : ParameterTable(std::vector<int32_t>(std::begin(kAttack), std::end(kAttack)), 175)
{
}
PTCompRelease::PTCompRelease()
    : ParameterTable(std::vector<int32_t>(std::begin(kRelease), std::end(kRelease)), 227)
{
}
PTCompRatio::PTCompRatio() : ParameterTable(ratioSteps(), 0) {}

// ------------------------------------------------------------- formula tables

PTCompThreshold::PTCompThreshold() : ParameterTable(-600, 0, 0) {}
// Index -600..0 maps to raw -6000..0 in steps of 10.
int32_t PTCompThreshold::toValue(int32_t index, IParameterCellReader*) const
{
    return saturate(int64_t(index) * 10);
}
int32_t PTCompThreshold::toIndex(int32_t raw) const
{
    return truncDiv(raw, 10);
}

// The maximum index is the raw limit halved with truncation: a raw maximum of 1001 gives index
// 500, which reads back as raw 1000.
PTLipSyncDelay::PTLipSyncDelay(int32_t rawMaximum) : ParameterTable(0, rawMaximum / 2, 0) {}
int32_t PTLipSyncDelay::toValue(int32_t index, IParameterCellReader*) const
{
    return saturate(int64_t(index) * 2);
}
int32_t PTLipSyncDelay::toIndex(int32_t raw) const
{
    // An odd raw value drops to the even step below it: 7 gives index 3, which reads back as 6.
    return truncDiv(raw, 2);
}

// Reports 0 as both minimum and maximum index; only the conversions scale by 2.
PTSpMatrixDelay::PTSpMatrixDelay() : ParameterTable(0, 0, 0) {}
int32_t PTSpMatrixDelay::toValue(int32_t index, IParameterCellReader*) const
{
    return saturate(int64_t(index) * 2);
}
int32_t PTSpMatrixDelay::toIndex(int32_t raw) const
{
    return truncDiv(raw, 2);
}

PTSceneRecentNum::PTSceneRecentNum() : ParameterTable(0, 0, 0) {}
int32_t PTSceneRecentNum::toValue(int32_t index, IParameterCellReader*) const
{
    // Index 0 stands for raw 1; saturate keeps toIndex of raw INT32_MIN from wrapping when 1 is
    // subtracted.
    return saturate(int64_t(index) + 1);
}
int32_t PTSceneRecentNum::toIndex(int32_t raw) const
{
    return saturate(int64_t(raw) - 1);
}

PTSPL::PTSPL() : ParameterTable(0, 0, 0) {}

int32_t PTSPL::toValue(int32_t index, IParameterCellReader* engine) const
{
    // Index 0 is passed through without reading the engine.
    if (index == 0)
        return 0;
    // A failed read leaves the variable at 0.
    int32_t level = 0;
    int32_t current = 0;
    // With no reader both reads are skipped, so level and current stay 0 and only the
    // kLowest/kHighest limits apply.
    if (engine)
        engine->readCell(SMD_MonProcMainMonOutLevelForRecall, 0, 0, level);
    if (level == kLowestLevel)
        return 0;
    if (engine)
        engine->readCell(SMD_MonProcMainMonSplOffsetLevel, 0, 0, current);
    // direction compares the requested offset with the one now stored: 1 moving up, -1 moving
    // down, 0 unchanged.
    const int direction = index > current ? 1 : index < current ? -1 : 0;
    const int64_t sum = int64_t(level) + index;
    // When level + index would fall below kLowest the offset is pulled to the boundary: kLowest -
    // level when moving up, one lower when moving down or unchanged.
    if (sum < kLowest)
        return saturate(direction == 1 ? int64_t(kLowest) - level : int64_t(kLowest) - 1 - level);
    // The mirror rule above kHighest: kHighest + 1 - level when moving up or unchanged, kHighest -
    // level when moving down.
    if (sum > kHighest)
        return saturate(direction >= 0 ? int64_t(kHighest) + 1 - level : int64_t(kHighest) - level);
    return index;
}

// ------------------------------------------------------------------- registry

namespace {

// One object per table; freq, master and recent each serve several items through byItem, and every
// other table serves one.
struct TableSet {
    PTFreq freq;
    PTFaderLv fader;
    PTMasterLv master;
    PTSPL spl;
    PTCompThreshold threshold;
    PTCompAttack attack;
    PTCompRelease release;
    PTCompRatio ratio;
    PTEqQPeak qPeak;
    PTEqQShelv qShelv;
    PTEqQNotch qNotch;
    // The range follows the item's raw limit (a constant table, so safe here).
    PTLipSyncDelay lipSync{smd_itemTable[SMD_MonProcMainMonLipSyncDly].maximum};
    // The speaker EQ has Q tables of its own, alike in content.
    PTEqQPeak spQPeak;
    PTEqQShelv spQShelv;
    PTEqQNotch spQNotch;
    PTSpMatrixDelay spDelay;
    PTSceneRecentNum recent;

    // Entries not named in the constructor stay null, which find() reports as no table.
    std::array<const ParameterTable*, SMD_ITEM_COUNT> byItem{};
    // Items in the order of the entries list, each once, for callers that enumerate the tables.
    std::vector<int> order;

    TableSet()
    {
        const std::pair<int, const ParameterTable*> entries[] = {
            {SMD_ChProcInEqFreq, &freq},
            {SMD_ChProcInFilterHpfFreq, &freq},
            {SMD_ChProcInFilterLpfFreq, &freq},
            {SMD_SpProcMtrxOutEqFreq, &freq},
            {SMD_ChProcInFaderLevel, &fader},
            {SMD_MonProcMainMonOutLevel, &master},
            {SMD_MonProcMainMonRefLevel, &master},
            {SMD_MonProcHpLevel, &master},
            {SMD_MonProcMainMonSplOffsetLevel, &spl},
            {SMD_ChProcInCompThreshold, &threshold},
            {SMD_ChProcInCompAttack, &attack},
            {SMD_ChProcInCompRelease, &release},
            {SMD_ChProcInCompRatio, &ratio},
            {SMD_ChProcInEqQPeak, &qPeak},
            {SMD_ChProcInEqQShelv, &qShelv},
            {SMD_ChProcInEqQNotch, &qNotch},
            {SMD_MonProcMainMonLipSyncDly, &lipSync},
            {SMD_SpProcMtrxOutEqQPeak, &spQPeak},
            {SMD_SpProcMtrxOutEqQShelv, &spQShelv},
            {SMD_SpProcMtrxOutEqQNotch, &spQNotch},
            {SMD_SpProcMtrxOutDelay, &spDelay},
            {SMD_DevSceneRecentNum, &recent},
            {SMD_DevSnapshotRecentNum, &recent},
        };
        for (const auto& e : entries) {
            byItem[static_cast<size_t>(e.first)] = e.second;
            order.push_back(e.first);
        }
    }
};

const TableSet& tables()
{
    // Built once on the first call from any thread, since C++ serialises that initialisation;
    // afterwards the set is only read through a const reference.
    static const TableSet set;
    return set;
}

}  // namespace

const ParameterTable* ParameterTableRegistry::find(int item)
{
    // Negative or too large item numbers return null instead of indexing byItem.
    if (item < 0 || item >= static_cast<int>(SMD_ITEM_COUNT))
        return nullptr;
    return tables().byItem[static_cast<size_t>(item)];
}

const std::vector<int>& ParameterTableRegistry::items()
{
    return tables().order;
}

// value carries the index in and the raw value out.
bool ParameterTableRegistry::toValue(IParameterCellReader* engine, int item, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->toValue(value, engine);
    return true;
}

// value carries any raw value in and the nearest step out; engine is passed through though the
// base snap() ignores it.
bool ParameterTableRegistry::snap(IParameterCellReader* engine, int item, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->snap(value, engine);
    return true;
}

// Needs no engine: the lookup uses only the table's own steps or formula.
bool ParameterTableRegistry::toIndex(int item, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->toIndex(value);
    return true;
}

bool ParameterTableRegistry::minimum(IParameterCellReader* engine, int item, int x, int y, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->minimum(x, y, engine);
    return true;
}

bool ParameterTableRegistry::maximum(IParameterCellReader* engine, int item, int x, int y, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->maximum(x, y, engine);
    return true;
}

// item is forwarded so a table shared by several items, as PTFreq is, can pick a per-item default.
bool ParameterTableRegistry::defaultValue(IParameterCellReader* engine, int item, int x, int y, int32_t& value)
{
    const ParameterTable* t = find(item);
    if (!t)
        return false;
    value = t->defaultValue(item, x, y, engine);
    return true;
}

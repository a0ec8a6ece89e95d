// Monitor-matrix layout rules: source and output information, assignment-dim
// categories, the re-layout of matrix input and output records with their routing
// codes, source selection, trims and bus levels.
#include "ParameterMemory/SmdLayout.h"

namespace {

// Level that downmixLevel returns for a channel and side its tables do not feed, and for any
// channel, side or source width the tables do not cover.
constexpr int32_t kOff = -1351;
// Matrix inputs: the records of SMD_MonMtrxSourceInfo. There is one row of bus levels and
// on-switches for each input.
constexpr uint32_t kInputs = 32;
// Buses of each input row. Columns 0..31 are the output channels of SMD_MonMtrxOutChInfo. Columns
// 32 and 33 take the main routing and downmix pair. Columns 34 and 35 take the headphone pair.
constexpr uint32_t kBuses = 36;
constexpr uint32_t kStrips = 8;

// Destinations that can carry a monitor-matrix or meter output code.
const uint16_t kMatrixOutPatches[] = {SMD_SpProcSubInInPatch, SMD_SpProcMtrxInInPatch, SMD_OutPatchAnalogOutPatch,
                                      SMD_OutPatchAesOutPatch, SMD_OutPatchDanteOutPatch};

// Codes that patch cells in kMatrixOutPatches hold for a matrix output and for its meter output.
// For example, output 3 gives 147 and meter 111.
int32_t matrixOutCode(uint32_t index) { return 144 + int32_t(index); }
int32_t meterOutCode(uint32_t index) { return 108 + int32_t(index); }

// Copies one input record (its trim, its 36 bus levels and switches, its patch and lock) to
// another index. The source index keeps its values, so smd_relayout must reset or overwrite it
// afterwards.
void moveMatrixInput(SmdRuleOps& r, uint32_t from, uint32_t to)
{
    r.put(SMD_MonMtrxMatrxinTrim, to, 0, r.get(SMD_MonMtrxMatrxinTrim, from));
    for (uint32_t b = 0; b < kBuses; ++b) {
        r.put(SMD_MonMtrxMatrxinMixLevel, to, b, r.get(SMD_MonMtrxMatrxinMixLevel, from, b));
        r.put(SMD_MonMtrxMatrxinOn, to, b, r.get(SMD_MonMtrxMatrxinOn, from, b));
    }
    r.put(SMD_MonMtrxMtrxInInPatch, to, 0, r.get(SMD_MonMtrxMtrxInInPatch, from));
    r.put(SMD_MonMtrxMtrxInLock, to, 0, r.get(SMD_MonMtrxMtrxInLock, from));
}

// Puts every cell that moveMatrixInput copies back to its default. A record freed by a re-layout
// then carries nothing of the input that used to sit there.
void resetMatrixInput(SmdRuleOps& r, uint32_t at)
{
    r.reset(SMD_MonMtrxMatrxinTrim, at);
    r.resetCells(SMD_MonMtrxMatrxinMixLevel, at, at + 1, 0, kBuses);
    r.resetCells(SMD_MonMtrxMatrxinOn, at, at + 1, 0, kBuses);
    r.reset(SMD_MonMtrxMtrxInInPatch, at);
    r.reset(SMD_MonMtrxMtrxInLock, at);
}

// An output record is spread over several items: its 17-element label, column `from` of every
// input and strip row, and its channel attenuation. After copying those, destinations patched to
// the old output or meter code are renumbered to the new index.
void moveMatrixOutput(SmdRuleOps& r, uint32_t from, uint32_t to)
{
    for (uint32_t y = 0; y < 17; ++y)
        r.put(SMD_MonMtrxOutLabel, to, y, r.get(SMD_MonMtrxOutLabel, from, y));
    for (uint32_t i = 0; i < kInputs; ++i) {
        r.put(SMD_MonMtrxMatrxinMixLevel, i, to, r.get(SMD_MonMtrxMatrxinMixLevel, i, from));
        r.put(SMD_MonMtrxMatrxinOn, i, to, r.get(SMD_MonMtrxMatrxinOn, i, from));
    }
    for (uint32_t s = 0; s < kStrips; ++s) {
        r.put(SMD_MonMtrxStripMixLevel, s, to, r.get(SMD_MonMtrxStripMixLevel, s, from));
        r.put(SMD_MonMtrxStripMixOn, s, to, r.get(SMD_MonMtrxStripMixOn, s, from));
        r.put(SMD_MonMtrxStripSelectLRMono, s, to, r.get(SMD_MonMtrxStripSelectLRMono, s, from));
    }
    r.put(SMD_MonProcMainMonChAtt, to, 0, r.get(SMD_MonProcMainMonChAtt, from));
    // smd_followCode first clears cells that already hold the destination code, which belong to
    // the record being overwritten, and then renames. The moved output therefore never shares its
    // code with stale routing.
    smd_followCode(r, kMatrixOutPatches, 5, matrixOutCode(from), matrixOutCode(to));
    smd_followCode(r, kMatrixOutPatches, 5, meterOutCode(from), meterOutCode(to));
}

// Mirrors moveMatrixOutput for a freed index. The column is reset in every row, and any
// destination still patched to this output or meter code is unpatched.
void resetMatrixOutput(SmdRuleOps& r, uint32_t at)
{
    r.resetCells(SMD_MonMtrxOutLabel, at, at + 1, 0, 17);
    for (uint32_t i = 0; i < kInputs; ++i) {
        r.reset(SMD_MonMtrxMatrxinMixLevel, i, at);
        r.reset(SMD_MonMtrxMatrxinOn, i, at);
    }
    for (uint32_t s = 0; s < kStrips; ++s) {
        r.reset(SMD_MonMtrxStripMixLevel, s, at);
        r.reset(SMD_MonMtrxStripMixOn, s, at);
        r.reset(SMD_MonMtrxStripSelectLRMono, s, at);
    }
    r.reset(SMD_MonProcMainMonChAtt, at);
    smd_clearCode(r, kMatrixOutPatches, 5, matrixOutCode(at));
    smd_clearCode(r, kMatrixOutPatches, 5, meterOutCode(at));
}

// At sample rates 4 and 5, which halve the channels per SMD_DevFsInfo, only records 0..15 are
// usable; otherwise 0..31 are. The value is the last index a re-layout may move into.
uint32_t matrixLastIndex(SmdRuleEnv& env)
{
    uint32_t rate = smd_currentRate(env);
    return (rate == 4 || rate == 5) ? 15 : 31;
}

// Each record kind pairs the information item that names a record's owner with the routines
// smd_relayout uses to shift and clear records.
const SmdRecordKind kMatrixInputs = {SMD_MonMtrxSourceInfo, kInputs, moveMatrixInput, resetMatrixInput};
const SmdRecordKind kMatrixOutputs = {SMD_MonMtrxOutChInfo, 32, moveMatrixOutput, resetMatrixOutput};

// Code of a source: 1-8 main sources (item 3), 9-16 cue sources (item 8).
int32_t sourceCode(uint32_t formatItem, uint32_t x)
{
    // Example: cue source x 2 gives code 11, and main source x 2 gives code 3.
    return formatItem == SMD_MonMtrxMainMonSourceFormat ? int32_t(x) + 1 : int32_t(x) + 9;
}

// Code of an output bus: 1 main (item 5), 2-9 cue (item 10), 10-17 studio speakers (item 11).
int32_t busCode(uint32_t formatItem, uint32_t x)
{
    // The main output is a single bus, so x is ignored for it. For example, cue x 0 gives 2 and
    // studio speaker x 7 gives 17.
    if (formatItem == SMD_MonMtrxMainMonOutFormat)
        return 1;
    return formatItem == SMD_MonMtrxCueOutFormat ? int32_t(x) + 2 : int32_t(x) + 10;
}

// Downmix level of channel k of an N-channel source into the left (0) or right (1) bus.
int32_t downmixLevel(uint32_t n, uint32_t k, uint32_t side)
{
    // Each pair gives the levels into the left and right buses.
    struct Pair {
        int32_t l, r;
    };
    // Channels 0, 1 and 2 go left only, right only, and to both at -30. These apply to any width
    // from 2 up, but only to channels the source has.
    static const Pair base[3] = {{0, kOff}, {kOff, 0}, {-30, -30}};
    static const Pair four[1] = {{-60, -60}};
    static const Pair five[2] = {{-60, kOff}, {kOff, -60}};
    static const Pair six[3] = {{kOff, kOff}, {-60, kOff}, {kOff, -60}};
    static const Pair seven[4] = {{-30, kOff}, {kOff, -30}, {-60, kOff}, {kOff, -60}};
    static const Pair eight[5] = {{kOff, kOff}, {-30, kOff}, {kOff, -30}, {-60, kOff}, {kOff, -60}};
    // Traces: n 1 feeds every channel at 0 on both sides. n 6 with k 4 picks six[1], so left -60
    // and right kOff. n 2 with k 2 matches no branch and stays kOff on both sides.
    Pair p{kOff, kOff};
    if (n == 1)
        p = {0, 0};
    else if (k < 3 && k < n)
        p = base[k];
    else if (n == 4 && k == 3)
        p = four[0];
    else if (n == 5 && k < 5)
        p = five[k - 3];
    else if (n == 6 && k < 6)
        p = six[k - 3];
    else if (n == 7 && k < 7)
        p = seven[k - 3];
    else if (n == 8 && k < 8)
        p = eight[k - 3];
    // Side 0 is the left bus and any other value is the right bus.
    return side == 0 ? p.l : p.r;
}

// Switches inputs that are not main sources (and every strip) off for the main
// output channels and the four fixed buses.
void switchOffNonMain(SmdRuleOps& r)
{
    // Formats above 32 are capped to 32. smd_outputInfo places the main channels first, at outputs
    // 0..m-1, so these are the columns cleared here.
    int32_t mainFormat = r.get(SMD_MonMtrxMainMonOutFormat);
    uint32_t m = mainFormat > 32 ? 32u : uint32_t(mainFormat);
    for (uint32_t i = 0; i < kInputs; ++i) {
        int32_t code = r.get(SMD_MonMtrxSourceInfo, i);
        // Codes 1..8 are main sources and keep their switches. Cue sources and unassigned inputs
        // (code 0) are switched off.
        if (code >= 1 && code <= 8)
            continue;
        for (uint32_t o = 0; o < m; ++o)
            r.put(SMD_MonMtrxMatrxinOn, i, o, 0);
        for (uint32_t b = 32; b < kBuses; ++b)
            r.put(SMD_MonMtrxMatrxinOn, i, b, 0);
    }
    for (uint32_t s = 0; s < kStrips; ++s) {
        for (uint32_t o = 0; o < m; ++o)
            r.put(SMD_MonMtrxStripMixOn, s, o, 0);
        for (uint32_t b = 32; b < kBuses; ++b)
            r.put(SMD_MonMtrxStripMixOn, s, b, 0);
    }
}

// Routing of a main source into the main outputs (or the headphone buses).
void routeMainSource(SmdRuleOps& r, uint32_t x, int32_t on, bool headphones)
{
    // The inputs of source x are collected in index order, so k below is the channel number within
    // the source.
    int32_t code = int32_t(x) + 1;
    uint32_t inputs[kInputs];
    uint32_t n = 0;
    for (uint32_t i = 0; i < kInputs; ++i)
        if (r.get(SMD_MonMtrxSourceInfo, i) == code)
            inputs[n++] = i;
    for (uint32_t k = 0; k < n && r.ok(); ++k) {
        uint32_t in = inputs[k];
        // Headphone routing feeds only buses 34 and 35, whatever the width of the source.
        if (headphones) {
            r.put(SMD_MonMtrxMatrxinOn, in, 34, on);
            r.put(SMD_MonMtrxMatrxinOn, in, 35, on);
            continue;
        }
        // Channel k goes to the first main output (code 1) at index k or later. Because main
        // outputs are laid out first, that is output k while k is below the main format.
        for (uint32_t o = k; o < 32; ++o)
            if (r.get(SMD_MonMtrxOutChInfo, o) == 1) {
                r.put(SMD_MonMtrxMatrxinOn, in, o, on);
                break;
            }
        r.put(SMD_MonMtrxMatrxinOn, in, 32, on);
        r.put(SMD_MonMtrxMatrxinOn, in, 33, on);
        // A mono source is also switched onto output 1, so it reaches both of the first two main
        // outputs.
        if (n == 1)
            r.put(SMD_MonMtrxMatrxinOn, in, 1, on);
    }
}

// Serves both the loudspeaker and the headphone selections; `headphones` picks which three items
// are used. Only v 1 counts as a selection; any other value just routes source x with v.
void selectMain(SmdRuleOps& r, uint32_t x, int32_t v, bool headphones)
{
    uint32_t selItem = headphones ? SMD_MonMtrxHpMainMonSourceSel : SMD_MonMtrxMainMonSourceSel;
    uint32_t cueItem = headphones ? SMD_MonMtrxHpCueSourceSel : SMD_MonMtrxCueSourceSel;
    uint32_t sumItem = headphones ? SMD_MonMtrxHpMainMonSourceSum : SMD_MonMtrxMainMonSourceSumExt;
    // Selecting a main source clears every cue selection on the same side. When the sum item is 0,
    // selection is exclusive: every other source is deselected and unrouted before x is routed on.
    if (v == 1) {
        for (uint32_t i = 0; i < 8; ++i)
            r.put(cueItem, i, 0, 0);
        if (r.get(sumItem) == 0)
            for (uint32_t i = 0; i < 8; ++i)
                if (i != x) {
                    r.put(selItem, i, 0, 0);
                    routeMainSource(r, i, 0, headphones);
                }
    }
    routeMainSource(r, x, v, headphones);
}

// Selecting a cue source deselects and unroutes every main source, but only when at least one main
// source has channels. Other cue selections are always cleared, and the downmix item is reset to 0
// on selection.
void selectCue(SmdRuleOps& r, uint32_t x, int32_t v)
{
    if (v == 1) {
        bool anyMain = false;
        for (uint32_t i = 0; i < 8; ++i)
            if (r.get(SMD_MonMtrxMainMonSourceFormat, i) != 0)
                anyMain = true;
        if (anyMain)
            for (uint32_t i = 0; i < 8; ++i) {
                r.put(SMD_MonMtrxMainMonSourceSel, i, 0, 0);
                routeMainSource(r, i, 0, false);
            }
    }
    for (uint32_t i = 0; i < 8; ++i)
        if (i != x)
            r.put(SMD_MonMtrxCueSourceSel, i, 0, 0);
    if (v == 1)
        r.put(SMD_MonProcMainMonDMixInt, 0, 0, 0);
}

// Same pattern on the headphone side, except the main headphone selections are cleared on any cue
// selection without checking formats.
void selectHpCue(SmdRuleOps& r, uint32_t x, int32_t v)
{
    if (v == 1)
        for (uint32_t i = 0; i < 8; ++i) {
            r.put(SMD_MonMtrxHpMainMonSourceSel, i, 0, 0);
            routeMainSource(r, i, 0, true);
        }
    for (uint32_t i = 0; i < 8; ++i)
        if (i != x)
            r.put(SMD_MonMtrxHpCueSourceSel, i, 0, 0);
}

// Every selected source of the four selections is deselected and its selection rule runs with 0.
void deselectAll(SmdRuleOps& r)
{
    // Each selection is cleared before its rule runs with 0. That rule then unroutes the source or
    // clears its siblings. The loop stops after the first failed step.
    for (uint32_t i = 0; i < 8 && r.ok(); ++i) {
        if (r.get(SMD_MonMtrxMainMonSourceSel, i)) {
            r.put(SMD_MonMtrxMainMonSourceSel, i, 0, 0);
            selectMain(r, i, 0, false);
        }
        if (r.get(SMD_MonMtrxCueSourceSel, i)) {
            r.put(SMD_MonMtrxCueSourceSel, i, 0, 0);
            selectCue(r, i, 0);
        }
        if (r.get(SMD_MonMtrxHpMainMonSourceSel, i)) {
            r.put(SMD_MonMtrxHpMainMonSourceSel, i, 0, 0);
            selectMain(r, i, 0, true);
        }
        if (r.get(SMD_MonMtrxHpCueSourceSel, i)) {
            r.put(SMD_MonMtrxHpCueSourceSel, i, 0, 0);
            selectHpCue(r, i, 0);
        }
    }
}

// A source's trim is applied to every input it occupies. An unknown code changes nothing.
void applySourceTrim(SmdRuleOps& r, int32_t code, int32_t trim)
{
    for (uint32_t i = 0; i < kInputs; ++i)
        if (r.get(SMD_MonMtrxSourceInfo, i) == code)
            r.put(SMD_MonMtrxMatrxinTrim, i, 0, trim);
}

// A bus attenuation is applied to every output channel the bus occupies.
void applyBusAtt(SmdRuleOps& r, int32_t code, int32_t att)
{
    for (uint32_t o = 0; o < 32; ++o)
        if (r.get(SMD_MonMtrxOutChInfo, o) == code)
            r.put(SMD_MonProcMainMonChAtt, o, 0, att);
}

} // namespace

// Patch items that can hold a speaker-matrix or direct speaker output code. The speaker rules
// declared in SmdLayout.h pass these to smd_followCode and smd_clearCode.
const uint16_t smd_speakerOutPatches[6] = {SMD_ChProcInInPatch,        SMD_ChProcInInsertRtnInPatch,
                                           SMD_MonMtrxMtrxInInPatch,   SMD_OutPatchAnalogOutPatch,
                                           SMD_OutPatchAesOutPatch,    SMD_OutPatchDanteOutPatch};

// Each listed item is walked over every instance and element. An item whose group is missing has 0
// instances and is skipped.
void smd_followCode(SmdRuleOps& r, const uint16_t* patches, uint32_t count, int32_t from, int32_t to)
{
    if (from == to)
        return;
    // Two passes per item: clear every cell holding `to`, then rename cells holding `from`.
    // Clearing after the rename would wipe the cells just renamed.
    for (uint32_t p = 0; p < count && r.ok(); ++p) {
        const SmdItemDesc& d = smd_itemTable[patches[p]];
        uint32_t n = smd_instanceCount(d), m = smd_elementCount(d);
        for (uint32_t x = 0; x < n; ++x)
            for (uint32_t y = 0; y < m; ++y)
                if (r.get(d.id, x, y) == to)
                    r.put(d.id, x, y, 0);
        for (uint32_t x = 0; x < n; ++x)
            for (uint32_t y = 0; y < m; ++y)
                if (r.get(d.id, x, y) == from)
                    r.put(d.id, x, y, to);
    }
}

void smd_clearCode(SmdRuleOps& r, const uint16_t* patches, uint32_t count, int32_t code)
{
    // Each patch item is handed to SmdRuleOps::unpatch in turn, and the loop stops once a call
    // fails.
    for (uint32_t p = 0; p < count && r.ok(); ++p)
        r.unpatch(patches[p], code, SMD_ITEM_COUNT);
}

// Relies on kind.infoItem still describing the layout before the change, since that is how it
// finds where the code's records sit.
int32_t smd_relayout(SmdRuleEnv& env, const SmdRecordKind& kind, int32_t code, uint32_t oldCount,
                     uint32_t newCount, uint32_t last)
{
    if (oldCount == newCount)
        return SMD_OK;
    SmdRuleOps r(env);
    // The last record of this code, else of the nearest code before it that has records.
    int32_t p = -1;
    bool own = false;
    // Codes are scanned downward from `code`, and the loop stops at the first code with records. p
    // is that code's highest index; own is true only if it is `code` itself.
    for (int32_t c = code; c >= 1 && p < 0; --c) {
        for (uint32_t i = 0; i < kind.count; ++i)
            if (r.get(kind.infoItem, i) == c)
                p = int32_t(i);
        own = p >= 0 && c == code;
    }
    if (!r.ok())
        return r.status;
    // A set that has channels but no records did not fit: it has no position of its
    // own, and taking its neighbour's would move or wipe the neighbour's records.
    if (oldCount != 0 && !own)
        return SMD_OK;
    // Growing inserts right after p, or at 0 when no earlier code has records. Shrinking removes
    // the last d records of the code, which end at p.
    bool grow = newCount > oldCount;
    uint32_t s = p < 0 ? 0 : (grow ? uint32_t(p) + 1 : uint32_t(p));
    if (s > last)
        return SMD_OK;
    // Example: code 3 at records 4..5 grows from 2 to 4 with last 31. Then s is 6 and d is 2;
    // records 6..29 move up to 8..31 (the old 30 and 31 are lost), and 6 and 7 are reset.
    if (grow) {
        uint32_t d = newCount - oldCount;
        // When there is no room for d new records before `last`, nothing moves.
        if (s + d > last + 1)
            return SMD_OK;
        for (uint32_t from = last - d + 1; from-- > s;)
            kind.move(r, from, from + d);
        for (uint32_t i = s; i < s + d; ++i)
            kind.reset(r, i);
    } else {
        // Example: code 3 at records 4..7 shrinks from 4 to 2. Then p is 7, records 8..31 move
        // down to 6..29, and 30 and 31 are reset. The check keeps from - d at or above 0.
        uint32_t d = oldCount - newCount;
        if (uint32_t(p) + 1 < d)
            return SMD_OK;
        for (uint32_t from = s + 1; from <= last; ++from)
            kind.move(r, from, from - d);
        for (uint32_t i = 0; i < d; ++i)
            kind.reset(r, last - i);
    }
    return r.status;
}

int32_t smd_assignmentDim(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    // The codes are read once, before the categories are written.
    int32_t inCode[kInputs], outCode[32];
    uint32_t inWidth[kInputs], busWidth[kBuses];
    for (uint32_t i = 0; i < kInputs; ++i)
        inCode[i] = r.get(SMD_MonMtrxSourceInfo, i);
    for (uint32_t o = 0; o < 32; ++o)
        outCode[o] = r.get(SMD_MonMtrxOutChInfo, o);
    // An input's width is the number of inputs sharing its code, that is, its source's channel
    // count. Unassigned inputs get width 0 and always category 0.
    for (uint32_t i = 0; i < kInputs; ++i) {
        inWidth[i] = 0;
        if (inCode[i] != 0)
            for (uint32_t j = 0; j < kInputs; ++j)
                inWidth[i] += inCode[j] == inCode[i];
    }
    for (uint32_t o = 0; o < 32; ++o) {
        busWidth[o] = 0;
        if (outCode[o] != 0)
            for (uint32_t j = 0; j < 32; ++j)
                busWidth[o] += outCode[j] == outCode[o];
    }
    // The four fixed buses always count as stereo.
    for (uint32_t b = 32; b < kBuses; ++b)
        busWidth[b] = 2;
    for (uint32_t i = 0; i < kInputs; ++i)
        for (uint32_t b = 0; b < kBuses; ++b) {
            // Category 1 is a mono input into a stereo bus, and 2 a stereo input into a mono bus;
            // every other pair gets 0. A mono main source also gets 1 on outputs 0 and 1, matching
            // the extra route in routeMainSource.
            int32_t cat = 0;
            if (inWidth[i] == 1 && busWidth[b] == 2)
                cat = 1;
            else if (inWidth[i] == 2 && busWidth[b] == 1)
                cat = 2;
            if (inWidth[i] == 1 && inCode[i] >= 1 && inCode[i] <= 8 && b < 2)
                cat = 1;
            r.put(SMD_MonMtrxAssDimCategoryInfo, i, b, cat);
        }
    return r.status;
}

int32_t smd_sourceInfo(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    uint32_t i = 0;
    // Inputs are packed in the order main 0..7 (codes 1..8), then cue 0..7 (codes 9..16). Example:
    // main formats 2 and 6 give inputs 0..1 code 1 and 2..7 code 2.
    for (uint32_t s = 0; s < 16 && r.ok(); ++s) {
        uint32_t item = s < 8 ? SMD_MonMtrxMainMonSourceFormat : SMD_MonMtrxCueSourceFormat;
        uint32_t n = uint32_t(r.get(item, s % 8));
        // The first source that does not fit ends the packing, so later sources get no inputs even
        // when they would fit.
        if (i + n > kInputs)
            break;
        for (uint32_t k = 0; k < n; ++k)
            r.put(SMD_MonMtrxSourceInfo, i + k, 0, int32_t(s) + 1);
        i += n;
    }
    for (; i < kInputs; ++i)
        r.put(SMD_MonMtrxSourceInfo, i, 0, 0);
    if (!r.ok())
        return r.status;
    // The categories depend on the new input codes, so they are recomputed last.
    return smd_assignmentDim(env);
}

int32_t smd_outputInfo(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    uint32_t o = 0;
    uint32_t mainFormat = uint32_t(r.get(SMD_MonMtrxMainMonOutFormat));
    // A main format above 32 leaves every output at code 0. Otherwise the main channels come
    // first, then cue buses (codes 2..9) and studio-speaker buses (codes 10..17), packed like the
    // sources.
    if (mainFormat <= 32) {
        for (; o < mainFormat; ++o)
            r.put(SMD_MonMtrxOutChInfo, o, 0, 1);
        for (uint32_t b = 0; b < 16 && r.ok(); ++b) {
            uint32_t item = b < 8 ? SMD_MonMtrxCueOutFormat : SMD_MonMtrxSlsOutFormat;
            uint32_t n = uint32_t(r.get(item, b % 8));
            if (o + n > 32)
                break;
            for (uint32_t k = 0; k < n; ++k)
                r.put(SMD_MonMtrxOutChInfo, o + k, 0, int32_t(b) + 2);
            o += n;
        }
    }
    for (; o < 32; ++o)
        r.put(SMD_MonMtrxOutChInfo, o, 0, 0);
    if (!r.ok())
        return r.status;
    return smd_assignmentDim(env);
}

int32_t smd_inputRelayout(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat, uint32_t newFormat)
{
    return smd_relayout(env, kMatrixInputs, sourceCode(formatItem, x), oldFormat, newFormat, matrixLastIndex(env));
}

int32_t smd_outputRelayout(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat,
                           uint32_t newFormat)
{
    return smd_relayout(env, kMatrixOutputs, busCode(formatItem, x), oldFormat, newFormat, matrixLastIndex(env));
}

int32_t smd_sourceFollowUp(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t oldFormat,
                           uint32_t newFormat)
{
    // Formats above 32 are refused before anything is changed.
    if (newFormat > 32)
        return SMD_E_INVALID;
    SmdRuleOps r(env);
    // Every selection is cleared first, so no routing built for the old width survives the change.
    deselectAll(r);
    bool main = formatItem == SMD_MonMtrxMainMonSourceFormat;
    if (main) {
        if (oldFormat != newFormat) {
            // The downmix needs the source's inputs; a source without any has nothing to set.
            int32_t code = sourceCode(formatItem, x);
            uint32_t k = 0;
            // SMD_MonMtrxSourceInfo is read here, so the levels land on the inputs it currently
            // gives this source. Channel k of a new stereo source gets left 0 and right kOff on k
            // 0, and the reverse on k 1.
            for (uint32_t i = 0; i < kInputs && k < newFormat; ++i) {
                if (r.get(SMD_MonMtrxSourceInfo, i) != code)
                    continue;
                for (uint32_t side = 0; side < 2; ++side) {
                    int32_t level = downmixLevel(newFormat, k, side);
                    // Buses 34..35 and 32..33 receive the same downmix pair.
                    r.put(SMD_MonMtrxMatrxinMixLevel, i, 34 + side, level);
                    r.put(SMD_MonMtrxMatrxinMixLevel, i, 32 + side, level);
                }
                ++k;
            }
        }
        if (newFormat != 0) {
            switchOffNonMain(r);
        } else {
            r.reset(SMD_MonMtrxMainMonSourceTrim, x);
            r.resetCells(SMD_MonMtrxMainMonSourceSourceLabel, x, x + 1, 0, 17);
        }
        // Inputs may have moved in the re-layout, so every source's trim is applied again from its
        // trim item.
        for (uint32_t s = 0; s < 8; ++s)
            applySourceTrim(r, int32_t(s) + 1, r.get(SMD_MonMtrxMainMonSourceTrim, s));
    } else {
        if (newFormat == 0) {
            r.reset(SMD_MonMtrxCueSourceTrim, x);
            r.resetCells(SMD_MonMtrxCueSourceLabel, x, x + 1, 0, 17);
        }
        for (uint32_t s = 0; s < 8; ++s)
            applySourceTrim(r, int32_t(s) + 9, r.get(SMD_MonMtrxCueSourceTrim, s));
    }
    return r.status;
}

int32_t smd_outputFollowUp(SmdRuleEnv& env, uint32_t formatItem, uint32_t x, uint32_t newFormat)
{
    if (newFormat > 32)
        return SMD_E_INVALID;
    SmdRuleOps r(env);
    deselectAll(r);
    if (!r.ok())
        return r.status;
    if (formatItem == SMD_MonMtrxMainMonOutFormat) {
        // A change of the main width clears all 32 solo switches, the channel order and the
        // oscillator routing. It restores the meter order to the identity, so slot o shows channel
        // o.
        for (uint32_t o = 0; o < 32; ++o)
            r.put(SMD_MonProcMainMonSoloSwOn, o, 0, 0);
        // smd_talkbackMasks is only called after an earlier step succeeded; its status is ORed
        // into the result.
        if (r.ok())
            r.status |= smd_talkbackMasks(env);
        r.put(SMD_MonProcMainMonOutChOrder, 0, 0, 0);
        for (uint32_t o = 0; o < 32; ++o)
            r.put(SMD_MonProcMtrxOutOscInt, o, 0, 0);
        for (uint32_t o = 0; o < 32; ++o)
            r.put(SMD_MonProcMtrxOutMeterOrder, o, 0, int32_t(o));
        return r.status;
    }
    // For cue and studio-speaker buses the talkback masks are always recomputed, and the
    // oscillator routing is cleared.
    r.status |= smd_talkbackMasks(env);
    for (uint32_t o = 0; o < 32; ++o)
        r.put(SMD_MonProcMtrxOutOscInt, o, 0, 0);
    if (formatItem == SMD_MonMtrxCueOutFormat) {
        // A removed cue bus resets its attenuation and switches, and the talkback send column x of
        // all 8 destinations. An added cue bus reapplies switchOffNonMain.
        if (newFormat == 0) {
            r.reset(SMD_ComProcCueChAtt, x);
            r.reset(SMD_ComProcCueOn, x);
            r.reset(SMD_ComProcCueOnForGui, x);
            for (uint32_t k = 0; k < 8; ++k)
                r.reset(SMD_ComProcTbDestSend, k, x);
        } else {
            switchOffNonMain(r);
        }
    } else if (newFormat == 0) {
        r.reset(SMD_ComProcSlsChAtt, x);
        r.reset(SMD_ComProcSlsOn, x);
        r.reset(SMD_ComProcSlsOnForGui, x);
        r.reset(SMD_ComProcSlsAutoCut, x);
        r.resetCells(SMD_ComProcSlsAutoCutConf, x, x + 1, 0, 8);
        for (uint32_t k = 0; k < 8; ++k)
            r.reset(SMD_ComProcTbDestSend, k, x + 8);
    }
    return r.status;
}

// Rule-table entries.

int32_t smd_ruleMainSourceSel(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t v,
                              uint32_t x)
{
    SmdRuleOps r(env);
    selectMain(r, x, v, false);
    return r.status;
}

int32_t smd_ruleHpMainSourceSel(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t v,
                                uint32_t x)
{
    SmdRuleOps r(env);
    selectMain(r, x, v, true);
    return r.status;
}

int32_t smd_ruleCueSourceSel(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t v,
                             uint32_t x)
{
    SmdRuleOps r(env);
    selectCue(r, x, v);
    return r.status;
}

int32_t smd_ruleHpCueSourceSel(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t v,
                               uint32_t x)
{
    SmdRuleOps r(env);
    selectHpCue(r, x, v);
    return r.status;
}

// Rule entries receive the item descriptor, the old value o, the new value n and instance x. The
// old and new formats are passed as unsigned counts.
int32_t smd_ruleInputRelayout(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t o, int32_t n,
                              uint32_t x)
{
    return smd_inputRelayout(env, d.id, x, uint32_t(o), uint32_t(n));
}

int32_t smd_ruleSourceInfo(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_sourceInfo(env);
}

int32_t smd_ruleMainSourceFollowUp(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t o, int32_t n,
                                   uint32_t x)
{
    return smd_sourceFollowUp(env, d.id, x, uint32_t(o), uint32_t(n));
}

int32_t smd_ruleCueSourceFollowUp(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t o, int32_t n,
                                  uint32_t x)
{
    return smd_sourceFollowUp(env, d.id, x, uint32_t(o), uint32_t(n));
}

int32_t smd_ruleOutputRelayout(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t o, int32_t n,
                               uint32_t x)
{
    return smd_outputRelayout(env, d.id, x, uint32_t(o), uint32_t(n));
}

int32_t smd_ruleOutputInfo(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_outputInfo(env);
}

int32_t smd_ruleOutputFollowUp(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t, int32_t n,
                               uint32_t x)
{
    return smd_outputFollowUp(env, d.id, x, uint32_t(n));
}

int32_t smd_ruleSourceTrim(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t, int32_t t,
                           uint32_t x)
{
    SmdRuleOps r(env);
    applySourceTrim(r, sourceCode(d.id == SMD_MonMtrxMainMonSourceTrim ? SMD_MonMtrxMainMonSourceFormat
                                                                     : SMD_MonMtrxCueSourceFormat,
                                  x),
                    t);
    return r.status;
}

int32_t smd_ruleMatrixInTrim(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t t,
                             uint32_t x)
{
    // A trim written on one matrix input is spread to every input of the same source and stored in
    // that source's trim item. Example: code 10 updates SMD_MonMtrxCueSourceTrim at x 1.
    SmdRuleOps r(env);
    int32_t code = r.get(SMD_MonMtrxSourceInfo, x);
    // Inputs with no source (code 0) or a code outside 1..16 change nothing.
    if (code < 1 || code > 16)
        return r.status;
    applySourceTrim(r, code, t);
    if (code <= 8)
        r.put(SMD_MonMtrxMainMonSourceTrim, uint32_t(code - 1), 0, t);
    else
        r.put(SMD_MonMtrxCueSourceTrim, uint32_t(code - 9), 0, t);
    return r.status;
}

int32_t smd_ruleOutputAtt(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t a, uint32_t x)
{
    SmdRuleOps r(env);
    int32_t code = r.get(SMD_MonMtrxOutChInfo, x);
    // Only cue (2..9) and studio-speaker (10..17) outputs are linked. The main bus (code 1) and
    // unassigned outputs keep their own attenuation.
    if (code >= 2 && code <= 17) {
        applyBusAtt(r, code, a);
        if (code <= 9)
            r.put(SMD_ComProcCueChAtt, uint32_t(code - 2), 0, a);
        else
            r.put(SMD_ComProcSlsChAtt, uint32_t(code - 10), 0, a);
    }
    return r.status;
}

int32_t smd_ruleBusAtt(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc& d, int32_t, int32_t a, uint32_t x)
{
    SmdRuleOps r(env);
    // The reverse link: a cue or studio-speaker attenuation is written to every output channel of
    // that bus.
    applyBusAtt(r, busCode(d.id == SMD_ComProcCueChAtt ? SMD_MonMtrxCueOutFormat : SMD_MonMtrxSlsOutFormat, x), a);
    return r.status;
}

// Sample-rate change: cuts formats that no longer fit, resets the channels that
// disappear and removes routings from sources that no longer exist.
#include "ParameterMemory/SmdLayout.h"

namespace {

// Used as the y1 of a ResetRow to mean the item's full element count.
constexpr uint32_t kAll = 0xFFFF;

// One reset range: instances x0 to x1 and elements y0 to y1, each half-open, as passed to
// resetCells.
struct ResetRow {
    uint16_t item;
    uint8_t x0, x1;
    uint16_t y0, y1; // y1 kAll: every element
};

// Cells of the channels that disappear at 176.4 and 192 kHz, in the order they are reset.
const ResetRow kResetRows[] = {
    {SMD_MonMtrxOutLabel, 16, 32, 0, kAll},
    {SMD_MonMtrxMatrxinTrim, 16, 32, 0, kAll},
    {SMD_MonMtrxMatrxinMixLevel, 0, 16, 16, 32},
    {SMD_MonMtrxMatrxinMixLevel, 16, 32, 0, 36},
    {SMD_MonMtrxMatrxinOn, 0, 16, 16, 32},
    {SMD_MonMtrxMatrxinOn, 16, 32, 0, 36},
    {SMD_MonMtrxStripTrim, 4, 8, 0, kAll},
    {SMD_MonMtrxStripMixLevel, 4, 8, 0, 36},
    {SMD_MonMtrxStripMixLevel, 0, 4, 16, 32},
    {SMD_MonMtrxStripMixOn, 4, 8, 0, 36},
    {SMD_MonMtrxStripMixOn, 0, 4, 16, 32},
    {SMD_MonMtrxStripSelectLRMono, 4, 8, 0, 36},
    {SMD_MonMtrxStripSelectLRMono, 0, 4, 16, 32},
    {SMD_MonMtrxSourceInfo, 16, 32, 0, kAll},
    {SMD_MonMtrxAssDimCategoryInfo, 0, 16, 16, 32},
    {SMD_MonMtrxAssDimCategoryInfo, 16, 32, 0, 36},
    {SMD_MonMtrxOutChInfo, 16, 32, 0, kAll},
    {SMD_MonProcMainMonChAtt, 16, 32, 0, kAll},
    {SMD_MonProcMainMonSoloSwOn, 16, 32, 0, kAll},
    {SMD_MonProcMtrxOutTbInt, 16, 32, 0, kAll},
    {SMD_MonProcMtrxOutOscInt, 16, 32, 0, kAll},
    {SMD_ComProcSlsAutoCutConf, 0, 8, 4, 8},
    {SMD_ChProcInSourceSel, 4, 8, 0, kAll},
    {SMD_ChProcInCoughOn, 4, 8, 0, kAll},
    {SMD_ChProcInCoughOnForGui, 4, 8, 0, kAll},
    {SMD_ChProcInCoughForceOn, 4, 8, 0, kAll},
    {SMD_ChProcInCoughForceOnForGui, 4, 8, 0, kAll},
    {SMD_ChProcInRtb, 4, 8, 0, kAll},
    {SMD_ChProcInRtbForGui, 4, 8, 0, kAll},
    {SMD_ChProcInTrim, 4, 8, 0, kAll},
    {SMD_ChProcInPhase, 4, 8, 0, kAll},
    {SMD_ChProcInFilterHpfFreq, 4, 8, 0, kAll},
    {SMD_ChProcInFilterHpfOn, 4, 8, 0, kAll},
    {SMD_ChProcInFilterLpfFreq, 4, 8, 0, kAll},
    {SMD_ChProcInFilterLpfOn, 4, 8, 0, kAll},
    {SMD_ChProcInEqOn, 4, 8, 0, kAll},
    {SMD_ChProcInEqCurveType, 4, 8, 0, kAll},
    {SMD_ChProcInEqFreq, 4, 8, 0, kAll},
    {SMD_ChProcInEqGain, 4, 8, 0, kAll},
    {SMD_ChProcInEqQPeak, 4, 8, 0, kAll},
    {SMD_ChProcInEqQShelv, 4, 8, 0, kAll},
    {SMD_ChProcInEqQNotch, 4, 8, 0, kAll},
    {SMD_ChProcInEqType, 4, 8, 0, kAll},
    {SMD_ChProcInCompOn, 4, 8, 0, kAll},
    {SMD_ChProcInCompThreshold, 4, 8, 0, kAll},
    {SMD_ChProcInCompRatio, 4, 8, 0, kAll},
    {SMD_ChProcInCompAttack, 4, 8, 0, kAll},
    {SMD_ChProcInCompRelease, 4, 8, 0, kAll},
    {SMD_ChProcInCompKnee, 4, 8, 0, kAll},
    {SMD_ChProcInCompInGain, 4, 8, 0, kAll},
    {SMD_ChProcInCompOutGain, 4, 8, 0, kAll},
    {SMD_ChProcInInsertOn, 4, 8, 0, kAll},
    {SMD_ChProcInInsertTrim, 4, 8, 0, kAll},
    {SMD_ChProcInFaderOn, 4, 8, 0, kAll},
    {SMD_ChProcInFaderLevel, 4, 8, 0, kAll},
    {SMD_ChProcInOutputPfl, 4, 8, 0, kAll},
    {SMD_ChProcInOutputAfl, 4, 8, 0, kAll},
    {SMD_ChProcInOutputPan, 4, 8, 0, kAll},
    {SMD_SpProcMtrxInType, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInTrim, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterChangeIIR, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterMethod, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterType, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterTypeLfe, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterLpfFreq, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterHpfSlope, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInFilterLpfSlope, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInPatch, 0, 16, 16, 32},
    {SMD_SpProcMtrxInPatch, 16, 32, 0, 32},
    {SMD_SpProcMtrxOutLabel, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutTrim, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutDelay, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqFreq, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqGain, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqQPeak, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqQShelv, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqQNotch, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutEqType, 16, 32, 0, kAll},
    {SMD_SpProcMtrxOutChInfo, 16, 32, 0, kAll},
    {SMD_ChProcInInPatch, 4, 8, 0, kAll},
    {SMD_ChProcInLock, 4, 8, 0, kAll},
    {SMD_ChProcInInsertRtnInPatch, 4, 8, 0, kAll},
    {SMD_MonMtrxMtrxInInPatch, 16, 32, 0, kAll},
    {SMD_MonMtrxMtrxInLock, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInInPatch, 16, 32, 0, kAll},
    {SMD_SpProcMtrxInLock, 16, 32, 0, kAll},
    {SMD_OutPatchDanteOutPatch, 16, 64, 0, kAll},
    {SMD_OutPatchDanteLock, 16, 64, 0, kAll},
};
// Catches any row added to or dropped from the table.
static_assert(sizeof(kResetRows) / sizeof(kResetRows[0]) == 88, "88 reset rows");

// Destinations searched for routing codes that no longer exist: patch and lock.
const uint16_t kDestinations[][2] = {
    {SMD_ComProcTbMicInPatch, SMD_ComProcTbMicLock},     {SMD_SpProcSubInInPatch, SMD_SpProcSubInLock},
    {SMD_ChProcInInPatch, SMD_ChProcInLock},             {SMD_MonMtrxMtrxInInPatch, SMD_MonMtrxMtrxInLock},
    {SMD_SpProcMtrxInInPatch, SMD_SpProcMtrxInLock},     {SMD_ChProcInInsertRtnInPatch, SMD_ITEM_COUNT},
    {SMD_OutPatchAnalogOutPatch, SMD_OutPatchAnalogLock}, {SMD_OutPatchAesOutPatch, SMD_OutPatchAesLock},
    {SMD_OutPatchDanteOutPatch, SMD_OutPatchDanteLock},
};

// Clears the rate-change state however the rule leaves, so it cannot steer later layouts.
struct RateChangeScope {
    // Marks a rate change as active with its target rate. The destructor clears the flag,
    // including on an early return.
    SmdContext& c;
    RateChangeScope(SmdContext& context, uint32_t rate) : c(context)
    {
        c.rateChangeActive = 1;
        c.pendingRate = uint8_t(rate);
    }
    ~RateChangeScope() { c.rateChangeActive = 0; }
};

// True for the rate codes that remove channels and cut formats.
bool highRate(uint32_t rate) { return rate == 4 || rate == 5; }

// Sets the source format to 0, then relayouts from oldFormat, updates the source info and runs the
// follow-up. Each step runs only while the status is non-negative; positive statuses are OR-ed
// together.
int32_t cutSource(SmdRuleEnv& env, uint32_t item, uint32_t x, uint32_t oldFormat)
{
    SmdRuleOps r(env);
    r.put(item, x, 0, 0);
    if (!r.ok())
        return r.status;
    int32_t st = smd_inputRelayout(env, item, x, oldFormat, 0);
    if (st >= 0)
        st |= smd_sourceInfo(env);
    if (st >= 0)
        st |= smd_sourceFollowUp(env, item, x, oldFormat, 0);
    return st;
}

// Works like cutSource, but the output goes to newFormat, which need not be 0.
int32_t cutOutput(SmdRuleEnv& env, uint32_t item, uint32_t x, uint32_t oldFormat, uint32_t newFormat)
{
    SmdRuleOps r(env);
    r.put(item, x, 0, int32_t(newFormat));
    if (!r.ok())
        return r.status;
    int32_t st = smd_outputRelayout(env, item, x, oldFormat, newFormat);
    if (st >= 0)
        st |= smd_outputInfo(env);
    if (st >= 0)
        st |= smd_outputFollowUp(env, item, x, newFormat);
    return st;
}

// Formats share a budget of 16. sum keeps the formats that were cut, so once it passes 16, every
// later entry is cut as well. For example, formats 6, 6, 6, 2 give sums 6, 12, 18, 20, so the
// third and fourth are cut. Main monitor sources 0–7 come first, then cue sources.
int32_t formatCuts(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    uint32_t sum = 0;
    for (uint32_t s = 0; s < 16 && r.ok(); ++s) {
        uint32_t item = s < 8 ? SMD_MonMtrxMainMonSourceFormat : SMD_MonMtrxCueSourceFormat;
        uint32_t format = uint32_t(r.get(item, s % 8));
        sum += format;
        if (r.ok() && sum > 16)
            r.status |= cutSource(env, item, s % 8, format);
    }
    uint32_t mainFormat = uint32_t(r.get(SMD_MonMtrxMainMonOutFormat));
    // A main monitor output above 16 is cut to 2.
    if (r.ok() && mainFormat > 16)
        r.status |= cutOutput(env, SMD_MonMtrxMainMonOutFormat, 0, mainFormat, 2);
    // The output budget starts from mainFormat as it was read, then adds cue outputs 0–7 and SLS
    // outputs 0–7.
    sum = mainFormat;
    for (uint32_t b = 0; b < 16 && r.ok(); ++b) {
        uint32_t item = b < 8 ? SMD_MonMtrxCueOutFormat : SMD_MonMtrxSlsOutFormat;
        uint32_t format = uint32_t(r.get(item, b % 8));
        sum += format;
        if (r.ok() && sum > 16)
            r.status |= cutOutput(env, item, b % 8, format, 0);
    }
    sum = 0;
    for (uint32_t s = 0; s < 4 && r.ok(); ++s) {
        // Only speaker processes whose process value is 1 count toward the budget.
        if (r.get(SMD_SpProcProcess, s) != 1)
            continue;
        uint32_t format = uint32_t(r.get(SMD_SpProcFormat, s));
        sum += format;
        if (r.ok() && sum > 16) {
            r.put(SMD_SpProcFormat, s, 0, 0);
            if (r.ok())
                r.status |= smd_speakerRelayout(env, s, format, 0, true);
            if (r.ok())
                r.status |= smd_speakerInfo(env);
        }
    }
    return r.status;
}

// Talkback sends from the first one that has no target left are cleared.
void resetTalkbackSends(SmdRuleOps& r)
{
    uint32_t e = uint32_t(r.get(SMD_MonMtrxMainMonOutFormat));
    uint32_t first = 0;
    bool found = e > 15;
    for (uint32_t b = 0; b < 16 && !found; ++b) {
        e += uint32_t(r.get(b < 8 ? SMD_MonMtrxCueOutFormat : SMD_MonMtrxSlsOutFormat, b % 8));
        if (e > 15) {
            first = b < 8 ? b + 1 : (b - 8) + 9;
            found = true;
        }
    }
    if (!found)
        first = 32 - e;
    for (uint32_t k = 0; k < 8; ++k)
        r.resetCells(SMD_ComProcTbDestSend, k, k + 1, first, 48);
}

// Called only for rate codes 2 to 5. The low-rate branch resets Dante instances 32 to 63.
void channelResets(SmdRuleOps& r, uint32_t rate)
{
    if (highRate(rate)) {
        // At high rate, the meter order of outputs 0 to 31 is set back to identity.
        for (uint32_t o = 0; o < 32; ++o)
            r.put(SMD_MonProcMtrxOutMeterOrder, o, 0, int32_t(o));
        for (uint32_t ch = 4; ch < 8 && r.ok(); ++ch) {
            // The rest of the array is zero, so ch 4 to 7 get the names "CH 5" to "CH 8", padded
            // with 13 zero bytes.
            char text[17] = {'C', 'H', ' ', char('1' + ch)};
            for (uint32_t y = 0; y < 17; ++y)
                r.put(SMD_ChProcInName, ch, y, uint8_t(text[y]));
        }
        for (const ResetRow& row : kResetRows) {
            // A kAll row is resolved to the element count of its own item.
            uint32_t y1 = row.y1 == kAll ? smd_elementCount(smd_itemTable[row.item]) : row.y1;
            r.resetCells(row.item, row.x0, row.x1, row.y0, y1);
        }
        // The effect order goes back to factory like every other setting of the vanished channels.
        r.resetCells(SMD_ChProcInEffectOrder, 4, 8, 0, 5);
    } else {
        r.resetCells(SMD_OutPatchDanteOutPatch, 32, 64, 0, 1);
        r.resetCells(SMD_OutPatchDanteLock, 32, 64, 0, 1);
    }
}

// A code counts as gone when it falls in one of six ranges whose lower ends move with w or c. With
// w 16 and c 4 these are 41–88, 93–96, 101–104, 124–139, 160–175 and 197–212.
bool codeGone(int32_t code, uint32_t w, uint32_t c)
{
    auto in = [code](int32_t lo, int32_t hi) { return code >= lo && code <= hi; };
    return in(25 + int32_t(w), 88) || in(89 + int32_t(c), 96) || in(97 + int32_t(c), 104) ||
           in(108 + int32_t(w), 139) || in(144 + int32_t(w), 175) || in(181 + int32_t(w), 212);
}

// Every cell of each destination patch item is checked. A gone code is set to 0, and so is the
// cell with the same x and y in the lock item. Insert return has SMD_ITEM_COUNT in place of a lock
// item, so only its patch is cleared. r.ok() stops the scan only between instances.
void unpatchGone(SmdRuleOps& r, uint32_t rate)
{
    uint32_t w = highRate(rate) ? 16 : 32;
    uint32_t c = highRate(rate) ? 4 : 8;
    for (const auto& dest : kDestinations) {
        const SmdItemDesc& patch = smd_itemTable[dest[0]];
        uint32_t n = smd_instanceCount(patch), m = smd_elementCount(patch);
        for (uint32_t x = 0; x < n && r.ok(); ++x)
            for (uint32_t y = 0; y < m; ++y) {
                if (!codeGone(r.get(patch.id, x, y), w, c))
                    continue;
                r.put(patch.id, x, y, 0);
                if (dest[1] < SMD_ITEM_COUNT)
                    r.put(dest[1], x, y, 0);
            }
    }
}

} // namespace

// Only the new rate n is used; the other arguments are ignored. Writing an unchanged rate does
// nothing.
int32_t smd_ruleRateChange(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t o, int32_t n, uint32_t)
{
    if (o == n)
        return SMD_OK;
    uint32_t rate = uint32_t(n);
    {
        // The block limits the scope to formatCuts, so the rate-change flag is already cleared
        // when the resets run. A failed cut returns at once.
        RateChangeScope scope(*env.acc->context, rate);
        if (highRate(rate)) {
            int32_t st = formatCuts(env);
            if (st < 0)
                return st;
        }
    }
    // Rate codes outside 2 to 5 get no resets or unpatching.
    if (rate < 2 || rate > 5)
        return SMD_OK;
    SmdRuleOps r(env);
    // Talkback sends are reset only at high rate, after the format cuts have set the output
    // formats they are counted from.
    if (highRate(rate))
        resetTalkbackSends(r);
    channelResets(r, rate);
    // Runs after the channel resets and uses w and c for the new rate.
    unpatchGone(r, rate);
    return r.status;
}

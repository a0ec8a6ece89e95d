// Speaker-processing rules: channel information of the speaker sets, re-layout of
// speaker-matrix and direct outputs, process switch and filter resets.
#include "ParameterMemory/SmdLayout.h"

namespace {

// The record counts given to smd_relayout for speaker-matrix and direct outputs.
constexpr uint32_t kMatrixOutputs = 32;
constexpr uint32_t kDirectOutputs = 6;

// Speaker-matrix output i appears in patches as code 181 + i, and direct output i as 213 + i.
// Since 181 + 32 = 213, the two ranges adjoin without overlap.
int32_t speakerOutCode(uint32_t index) { return 181 + int32_t(index); }
int32_t directOutCode(uint32_t index) { return 213 + int32_t(index); }

// The EQ items that are moved or reset with an output, each over its full element count.
const uint16_t kEqItems[] = {SMD_SpProcMtrxOutEqFreq,    SMD_SpProcMtrxOutEqGain,  SMD_SpProcMtrxOutEqQPeak,
                             SMD_SpProcMtrxOutEqQShelv,  SMD_SpProcMtrxOutEqQNotch, SMD_SpProcMtrxOutEqType};

// Copies the whole record of output `from` to `to`: the 32 input patch cells, 17 label elements,
// trim, delay and EQ. Patch references across the 6 items of smd_speakerOutPatches then follow
// code 181 + from to 181 + to. The source record is not cleared here.
void moveSpeakerOutput(SmdRuleOps& r, uint32_t from, uint32_t to)
{
    for (uint32_t i = 0; i < 32; ++i)
        r.put(SMD_SpProcMtrxInPatch, i, to, r.get(SMD_SpProcMtrxInPatch, i, from));
    for (uint32_t y = 0; y < 17; ++y)
        r.put(SMD_SpProcMtrxOutLabel, to, y, r.get(SMD_SpProcMtrxOutLabel, from, y));
    r.put(SMD_SpProcMtrxOutTrim, to, 0, r.get(SMD_SpProcMtrxOutTrim, from));
    r.put(SMD_SpProcMtrxOutDelay, to, 0, r.get(SMD_SpProcMtrxOutDelay, from));
    for (uint16_t item : kEqItems)
        for (uint32_t y = 0; y < smd_elementCount(smd_itemTable[item]); ++y)
            r.put(item, to, y, r.get(item, from, y));
    smd_followCode(r, smd_speakerOutPatches, 6, speakerOutCode(from), speakerOutCode(to));
}

// Restores the same cells to element defaults and clears patch references to this output.
void resetSpeakerOutput(SmdRuleOps& r, uint32_t at)
{
    for (uint32_t i = 0; i < 32; ++i)
        r.reset(SMD_SpProcMtrxInPatch, i, at);
    r.resetCells(SMD_SpProcMtrxOutLabel, at, at + 1, 0, 17);
    r.reset(SMD_SpProcMtrxOutTrim, at);
    r.reset(SMD_SpProcMtrxOutDelay, at);
    for (uint16_t item : kEqItems)
        r.resetCells(item, at, at + 1, 0, smd_elementCount(smd_itemTable[item]));
    smd_clearCode(r, smd_speakerOutPatches, 6, speakerOutCode(at));
}

// The lock of a direct output belongs to the output port and stays in place.
void moveDirectOutput(SmdRuleOps& r, uint32_t from, uint32_t to)
{
    r.put(SMD_SpProcSubOutTrim, to, 0, r.get(SMD_SpProcSubOutTrim, from));
    r.put(SMD_SpProcSubInInPatch, to, 0, r.get(SMD_SpProcSubInInPatch, from));
    smd_followCode(r, smd_speakerOutPatches, 6, directOutCode(from), directOutCode(to));
}

void resetDirectOutput(SmdRuleOps& r, uint32_t at)
{
    r.reset(SMD_SpProcSubOutTrim, at);
    r.reset(SMD_SpProcSubInInPatch, at);
    smd_clearCode(r, smd_speakerOutPatches, 6, directOutCode(at));
}

// Binds each output kind's channel-info item and count to its move and reset callbacks for
// smd_relayout.
const SmdRecordKind kSpeakerOutputs = {SMD_SpProcMtrxOutChInfo, kMatrixOutputs, moveSpeakerOutput,
                                       resetSpeakerOutput};
const SmdRecordKind kDirectOutputsKind = {SMD_SpProcSubOutChInfo, kDirectOutputs, moveDirectOutput,
                                          resetDirectOutput};

} // namespace

// Set numbers are passed as set + 1, the value smd_speakerInfo writes into channel info. Processed
// sets lay out on matrix outputs up to index 15 at rates 4 or 5 and 31 otherwise. Unprocessed sets
// use direct outputs 0..5.
int32_t smd_speakerRelayout(SmdRuleEnv& env, uint32_t set, uint32_t oldFormat, uint32_t newFormat, bool processed)
{
    if (processed) {
        uint32_t rate = smd_currentRate(env);
        uint32_t last = (rate == 4 || rate == 5) ? 15 : 31;
        return smd_relayout(env, kSpeakerOutputs, int32_t(set) + 1, oldFormat, newFormat, last);
    }
    return smd_relayout(env, kDirectOutputsKind, int32_t(set) + 1, oldFormat, newFormat, kDirectOutputs - 1);
}

// Packs sets 0..3 in order: a processed set of format f takes the next f matrix outputs, and any
// other set takes the next f direct outputs. A set that does not fit is skipped, while later sets
// may still fit. For example, unprocessed formats 6 then 2 fill direct outputs 0..5 with 1 and
// skip the second set. Leftover outputs are set to 0.
int32_t smd_speakerInfo(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    uint32_t i = 0, j = 0;
    for (uint32_t s = 0; s < 4 && r.ok(); ++s) {
        uint32_t f = uint32_t(r.get(SMD_SpProcFormat, s));
        if (f == 0)
            continue;
        if (r.get(SMD_SpProcProcess, s) == 1) {
            if (i + f > kMatrixOutputs)
                continue;
            for (uint32_t k = 0; k < f; ++k)
                r.put(SMD_SpProcMtrxOutChInfo, i + k, 0, int32_t(s) + 1);
            i += f;
        } else {
            if (j + f > kDirectOutputs)
                continue;
            for (uint32_t k = 0; k < f; ++k)
                r.put(SMD_SpProcSubOutChInfo, j + k, 0, int32_t(s) + 1);
            j += f;
        }
    }
    for (; j < kDirectOutputs; ++j)
        r.put(SMD_SpProcSubOutChInfo, j, 0, 0);
    for (; i < kMatrixOutputs; ++i)
        r.put(SMD_SpProcMtrxOutChInfo, i, 0, 0);
    return r.status;
}

int32_t smd_ruleSpeakerRelayout(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t o, int32_t n,
                                uint32_t x)
{
    SmdRuleOps r(env);
    // The set's current Process value picks which kind of outputs is re-laid out from the old
    // format to the new.
    bool processed = r.get(SMD_SpProcProcess, x) == 1;
    if (!r.ok())
        return r.status;
    return smd_speakerRelayout(env, x, uint32_t(o), uint32_t(n), processed);
}

int32_t smd_ruleSpeakerInfo(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_speakerInfo(env);
}

int32_t smd_ruleSpeakerSelReset(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t,
                                uint32_t)
{
    SmdRuleOps r(env);
    // Any format or process change clears the speaker selection to 0.
    r.put(SMD_SpProcSel, 0, 0, 0);
    return r.status;
}

int32_t smd_ruleProcessSwitch(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t o, int32_t p,
                              uint32_t x)
{
    SmdRuleOps r(env);
    uint32_t f = uint32_t(r.get(SMD_SpProcFormat, x));
    // Nothing is done when the process value did not change or the set has format 0.
    if (!r.ok() || o == p || f == 0)
        return r.status;
    int32_t st = SMD_OK;
    // Switching to processed lays the set out on matrix outputs from 0 to f, then removes it from
    // direct outputs. Switching to 0 does the reverse. The second step runs only when the first
    // succeeded, and other values of p do nothing.
    if (p == 1) {
        st = smd_speakerRelayout(env, x, 0, f, true);
        if (st >= 0)
            st |= smd_speakerRelayout(env, x, f, 0, false);
    } else if (p == 0) {
        st = smd_speakerRelayout(env, x, f, 0, true);
        if (st >= 0)
            st |= smd_speakerRelayout(env, x, 0, f, false);
    }
    return st;
}

int32_t smd_ruleFilterMethodReset(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t n,
                                  uint32_t x)
{
    SmdRuleOps r(env);
    // Only a new method of 0 resets the IIR change setting of input x.
    if (n == 0)
        r.reset(SMD_SpProcMtrxInFilterChangeIIR, x);
    return r.status;
}

int32_t smd_ruleInputTypeReset(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t n,
                               uint32_t x)
{
    SmdRuleOps r(env);
    // Only a new type of 0 acts: it resets input x's seven filter items to their defaults, the
    // method included.
    if (n != 0)
        return SMD_OK;
    for (uint16_t item : {SMD_SpProcMtrxInFilterChangeIIR, SMD_SpProcMtrxInFilterMethod, SMD_SpProcMtrxInFilterType,
                          SMD_SpProcMtrxInFilterTypeLfe, SMD_SpProcMtrxInFilterLpfFreq,
                          SMD_SpProcMtrxInFilterHpfSlope, SMD_SpProcMtrxInFilterLpfSlope})
        r.reset(item, x);
    return r.status;
}

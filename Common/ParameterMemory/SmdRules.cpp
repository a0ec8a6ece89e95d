// Rule dispatch, the rule primitives, mirrors, followers, auto-cut, talkback and
// the pass that runs after every chunk import.
#include "ParameterMemory/SmdEngine.h"

namespace {

// Shared guard for reads and writes: a null descriptor gives SMD_E_DESCRIPTOR and an element index
// y at or past the element count gives SMD_E_INVALID before any cell is resolved. The instance
// index x is not checked here and goes straight to smd_resolveCell.
int32_t ruleCell(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x, uint32_t y, SmdCell* cell)
{
    if (!d)
        return SMD_E_DESCRIPTOR;
    if (y >= smd_elementCount(*d))
        return SMD_E_INVALID;
    return smd_resolveCell(*env.acc, d, x, y, cell);
}

// The value on the element's width: signed items sign-extend, so a value read from a
// signed cell in any widening is taken back unchanged.
int64_t normalise(const SmdItemDesc& d, int32_t v)
{
    // For example, a signed 1-byte element given 255 yields -1, while an unsigned element given -1
    // yields 4294967295. Widths other than 1 and 2 keep the 32-bit value as it is.
    if (d.kind == SMD_KIND_SIGNED) {
        if (d.elementSize == 1)
            return int8_t(v);
        if (d.elementSize == 2)
            return int16_t(v);
        return v;
    }
    return uint32_t(v);
}

// Signed items are compared in 64 bits. All other kinds compare as unsigned 32-bit, so their
// minimum and maximum are reinterpreted: a stored maximum of -1 acts as 0xFFFFFFFF.
bool inRange(const SmdItemDesc& d, int64_t v)
{
    if (d.kind == SMD_KIND_SIGNED)
        return v >= d.minimum && v <= d.maximum;
    return uint32_t(v) >= uint32_t(d.minimum) && uint32_t(v) <= uint32_t(d.maximum);
}

} // namespace

// On failure *value is left untouched and the negative status from ruleCell is returned.
int32_t smd_ruleRead(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x, uint32_t y, int32_t* value)
{
    SmdCell cell;
    int32_t st = ruleCell(env, d, x, y, &cell);
    if (st < 0)
        return st;
    *value = smd_loadElement(cell.p, *d);
    return SMD_OK;
}

// The steps run in a fixed order: an optional reset to the element default for y, then narrowing,
// the range check, and an early return when the cell already holds the value. Only a real change
// stores, marks and ORs the item's client and category bits into the caller's accumulators. An
// out-of-range value returns SMD_E_INVALID with nothing written.
int32_t smd_ruleWrite(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x, uint32_t y, int32_t value, bool reset)
{
    SmdCell cell;
    int32_t st = ruleCell(env, d, x, y, &cell);
    if (st < 0)
        return st;
    if (reset)
        elementDefault(d, &value, y);
    int64_t v = normalise(*d, value);
    if (!inRange(*d, v))
        return SMD_E_INVALID;
    if (smd_loadElement(cell.p, *d) == int32_t(v))
        return SMD_OK;
    smd_storeElement(cell.p, d->elementSize, uint32_t(v));
    // Marking comes after the store and carries the dispatch's exclusion. Unchanged cells reach
    // neither the mark nor the accumulators.
    smd_markRuleChange(*env.acc->context, x, *d, env.exclusion);
    *env.clientAcc |= d->clientMask;
    *env.categoryAcc |= d->categoryMask;
    return SMD_OK;
}

// Resets the half-open block [x0,x1) × [y0,y1) to element defaults. An empty range returns SMD_OK.
// Once a negative status is ORed in, its sign bit stays set, so both loops stop at the first
// failed write.
int32_t smd_resetCells(SmdRuleEnv& env, const SmdItemDesc* d, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    int32_t st = SMD_OK;
    for (uint32_t x = x0; x < x1 && st >= 0; ++x)
        for (uint32_t y = y0; y < y1 && st >= 0; ++y)
            st |= smd_ruleWrite(env, d, x, y, 0, true);
    return st;
}

// Matching uses normalised values on both sides, so a signed 1-byte cell holding -1 matches an
// oldValue of 255. The first failing read or write ends the scan, and cells already replaced stay
// replaced.
int32_t smd_replaceValue(SmdRuleEnv& env, const SmdItemDesc* d, int32_t oldValue, int32_t newValue)
{
    if (!d)
        return SMD_E_DESCRIPTOR;
    uint32_t n = smd_ctxInstanceCount(*env.acc->context, *d), m = smd_elementCount(*d);
    for (uint32_t x = 0; x < n; ++x)
        for (uint32_t y = 0; y < m; ++y) {
            int32_t v;
            int32_t st = smd_ruleRead(env, d, x, y, &v);
            if (st >= 0 && normalise(*d, v) == normalise(*d, oldValue))
                st = smd_ruleWrite(env, d, x, y, newValue, false);
            if (st < 0)
                return st;
        }
    return SMD_OK;
}

// Unlike smd_replaceValue, the match against code is a raw compare. Each matching patch cell is
// zeroed, and so is the same (x,y) cell of lock when one is given. A lock with fewer elements than
// patch makes that write fail with SMD_E_INVALID, which ends the scan.
int32_t smd_unpatchCode(SmdRuleEnv& env, const SmdItemDesc* patch, int32_t code, const SmdItemDesc* lock)
{
    if (!patch)
        return SMD_E_DESCRIPTOR;
    uint32_t n = smd_ctxInstanceCount(*env.acc->context, *patch), m = smd_elementCount(*patch);
    for (uint32_t x = 0; x < n; ++x)
        for (uint32_t y = 0; y < m; ++y) {
            int32_t v;
            int32_t st = smd_ruleRead(env, patch, x, y, &v);
            if (st >= 0 && v == code) {
                st = smd_ruleWrite(env, patch, x, y, 0, false);
                if (st >= 0 && lock)
                    st = smd_ruleWrite(env, lock, x, y, 0, false);
            }
            if (st < 0)
                return st;
        }
    return SMD_OK;
}

namespace {

// Ties a base item to its ForGui twin and to the GPI function number that gpiControlled looks for
// in the high half of a GPI function word.
struct MirrorPair {
    uint16_t base;
    uint16_t gui;
    uint16_t gpiFunction;
};

// smd_mirror looks a pair up by either member and keeps the last match.
const MirrorPair kMirrors[] = {
    {SMD_MonProcMainMonDimOn, SMD_MonProcMainMonDimOnForGui, 8},
    {SMD_MonProcMainMonOnCommon, SMD_MonProcMainMonOnCommonForGui, 7},
    {SMD_ComProcCueOn, SMD_ComProcCueOnForGui, 9},
    {SMD_ComProcSlsOn, SMD_ComProcSlsOnForGui, 10},
    {SMD_ComProcTbDestOn, SMD_ComProcTbDestOnForGui, 6},
    {SMD_ChProcInCoughOn, SMD_ChProcInCoughOnForGui, 1},
    {SMD_ChProcInCoughForceOn, SMD_ChProcInCoughForceOnForGui, 2},
    {SMD_ChProcInRtb, SMD_ChProcInRtbForGui, 3},
    {SMD_DevGenfunc, SMD_DevGenfuncForGui, 11},
    {SMD_MonMtrxMainMonSourceSumExt, SMD_MonMtrxMainMonSourceSumForGui, 14},
};

// A GPI input with trigger 0 or 1 assigned to the function at this instance drives the base item.
bool gpiControlled(SmdRuleOps& r, uint32_t function, uint32_t x)
{
    // Each of the 16 GPI inputs packs a function number in the high 16 bits and an instance in the
    // low 16. For example, word 0x00080003 with trigger 1 claims the item whose pair has function
    // 8 at instance 3. A failed read ends the scan with false, so callers must check r.ok()
    // afterwards.
    for (uint32_t i = 0; i < 16 && r.ok(); ++i) {
        uint32_t word = uint32_t(r.get(SMD_ComProcGpiInFunc, i));
        int32_t trigger = r.get(SMD_ComProcGpiInTrig, i);
        if ((word >> 16) == function && (word & 0xFFFFu) == x && (trigger == 0 || trigger == 1))
            return true;
    }
    return false;
}

// Adapts the rule-table signature: the changed item's id is taken as the written item.
int32_t ruleMirror(SmdRuleEnv& env, uint32_t, uint32_t y, const SmdItemDesc& d, int32_t, int32_t, uint32_t x)
{
    return smd_mirror(env, d.id, x, y);
}

// Keeps the saved ForRecall copy of the main monitor output level equal to the live level after
// each change.
int32_t ruleFollow29(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    SmdRuleOps r(env);
    r.put(SMD_MonProcMainMonOutLevelForRecall, 0, 0, r.get(SMD_MonProcMainMonOutLevel));
    return r.status;
}

int32_t ruleFollow37(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    SmdRuleOps r(env);
    // The copy always reads the base DimOn, even when the GUI twin triggered the rule. The mirror
    // entries come earlier in smd_ruleTable, so the base has already followed the twin unless a
    // GPI input holds it.
    r.put(SMD_MonProcMainMonDimOnForRecall, 0, 0, r.get(SMD_MonProcMainMonDimOn));
    return r.status;
}

int32_t ruleFollow45(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    SmdRuleOps r(env);
    r.put(SMD_MonProcMainMonOnCommonForRecall, 0, 0, r.get(SMD_MonProcMainMonOnCommon));
    return r.status;
}

// Recomputes every bus from scratch whichever cell changed.
int32_t ruleAutoCut(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_autoCut(env);
}

int32_t ruleTalkbackMasks(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_talkbackMasks(env);
}

int32_t ruleDimForTalkback(SmdRuleEnv& env, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return smd_dimForTalkback(env);
}

} // namespace

// An item without a pair is a no-op. Without GPI control, the written member is copied to the
// other in either direction. Under GPI control, the base is always copied onto the twin, undoing a
// screen write to the twin, and SMD_MIRRORED is ORed into a successful status.
int32_t smd_mirror(SmdRuleEnv& env, uint32_t written, uint32_t x, uint32_t y)
{
    const MirrorPair* pair = nullptr;
    for (const MirrorPair& m : kMirrors)
        if (m.base == written || m.gui == written)
            pair = &m;
    if (!pair)
        return SMD_OK;
    SmdRuleOps r(env);
    bool controlled = gpiControlled(r, pair->gpiFunction, x);
    // A failed GPI scan returns before anything is written.
    if (!r.ok())
        return r.status;
    if (!controlled) {
        uint32_t other = written == pair->base ? pair->gui : pair->base;
        r.put(other, x, y, r.get(written, x, y));
        return r.status;
    }
    // The GPI input owns the base item: the screen twin only shows it.
    r.put(pair->gui, x, y, r.get(pair->base, x, y));
    return r.ok() ? (r.status | SMD_MIRRORED) : r.status;
}

int32_t smd_autoCut(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    // For each of the 8 studio-speaker buses c, the cut is 1 when any of channels 0..7 with
    // AutoCutConf[c][i] == 1 has cough or forced cough on. For example, conf[2][5] = 1 and
    // CoughOn[5] = 1 give AutoCut[2] = 1. Every bus is written on each run, so cuts also clear.
    for (uint32_t c = 0; c < 8; ++c) {
        int32_t cut = 0;
        for (uint32_t i = 0; i < 8; ++i)
            if (r.get(SMD_ComProcSlsAutoCutConf, c, i) == 1 &&
                (r.get(SMD_ChProcInCoughOn, i) != 0 || r.get(SMD_ChProcInCoughForceOn, i) != 0))
                cut = 1;
        r.put(SMD_ComProcSlsAutoCut, c, 0, cut);
    }
    return r.status;
}

// Rebuilds the talkback bits of all 32 matrix outputs. Channel info is read once before the
// destinations are walked.
int32_t smd_talkbackMasks(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    uint32_t masks[32] = {};
    int32_t info[32];
    for (uint32_t o = 0; o < 32; ++o)
        info[o] = r.get(SMD_MonMtrxOutChInfo, o);
    for (uint32_t k = 0; k < 8 && r.ok(); ++k) {
        if (!r.get(SMD_ComProcTbDestOn, k))
            continue;
        bool busB = r.get(SMD_ComProcTbDestBus, k) == 1;
        // Bus A sets 0x10 with the mic number in bits 0-1, and bus B sets 0x20 with the mic number
        // in bits 2-3. For example, bus B with mic 2 gives 0x20 | 0x08 = 0x28.
        uint32_t mask = busB ? 0x20 : 0x10;
        uint32_t mic = uint32_t(r.get(SMD_ComProcTbDestMic, k)) & 3u;
        mask |= busB ? (mic << 2) : mic;
        for (uint32_t s = 0; s < 48; ++s) {
            if (!r.get(SMD_ComProcTbDestSend, k, s))
                continue;
            // Sends 0..15 reach every output whose channel info is s + 2. Sends 16..47 reach at
            // most one output, the (s - 16)-th output whose info is 0.
            if (s < 16) {
                for (uint32_t o = 0; o < 32; ++o)
                    if (info[o] == int32_t(s) + 2)
                        masks[o] |= mask;
            } else {
                // Only outputs with info 0 advance seen. So s = 18 picks the third free output,
                // and when there are fewer free outputs nothing is set.
                uint32_t n = s - 16, seen = 0;
                for (uint32_t o = 0; o < 32; ++o)
                    if (info[o] == 0 && seen++ == n) {
                        masks[o] |= mask;
                        break;
                    }
            }
        }
    }
    // Every output is written, zeros included, so bits from destinations now off are cleared.
    for (uint32_t o = 0; o < 32; ++o)
        r.put(SMD_MonProcMtrxOutTbInt, o, 0, int32_t(masks[o]));
    return r.status;
}

int32_t smd_dimForTalkback(SmdRuleEnv& env)
{
    SmdRuleOps r(env);
    int32_t any = 0;
    for (uint32_t k = 0; k < 8; ++k)
        if (r.get(SMD_ComProcTbDestOn, k))
            any = 1;
    // The talkback dim is 1 only when the dim link is nonzero and at least one of the 8
    // destinations is on.
    r.put(SMD_MonProcMainMonDimOnForTb, 0, 0, (r.get(SMD_ComProcTbDimLink) != 0) ? any : 0);
    return r.status;
}

namespace {

// Failures inside a recall behaviour are deliberately not reported: the pass goes on.
void recallBehaviour(SmdRuleEnv& env, int32_t behaviour)
{
    {
        SmdRuleOps r(env);
        // Behaviours 0 and 3 restore the live level from the saved copy. Behaviour 1 forces both
        // to -1351, and behaviour 2 keeps the live level and refreshes the saved copy. Other
        // values leave the level alone.
        if (behaviour == 0 || behaviour == 3) {
            r.put(SMD_MonProcMainMonOutLevel, 0, 0, r.get(SMD_MonProcMainMonOutLevelForRecall));
        } else if (behaviour == 1) {
            r.put(SMD_MonProcMainMonOutLevel, 0, 0, -1351);
            r.put(SMD_MonProcMainMonOutLevelForRecall, 0, 0, -1351);
        } else if (behaviour == 2) {
            r.put(SMD_MonProcMainMonOutLevelForRecall, 0, 0, r.get(SMD_MonProcMainMonOutLevel));
        }
    }
    {
        SmdRuleOps r(env);
        // Except under behaviour 2, the saved dim state goes to the GUI twin, and smd_mirror then
        // carries it to the base, or pulls the base back over it under GPI control.
        if (behaviour != 2) {
            r.put(SMD_MonProcMainMonDimOnForGui, 0, 0, r.get(SMD_MonProcMainMonDimOnForRecall));
            if (r.ok())
                smd_mirror(env, SMD_MonProcMainMonDimOnForGui, 0, 0);
        }
        // Uses its own status, independent of r, so the saved dim copy is refreshed from the live
        // base under every behaviour.
        SmdRuleOps r2(env);
        r2.put(SMD_MonProcMainMonDimOnForRecall, 0, 0, r2.get(SMD_MonProcMainMonDimOn));
    }
    {
        SmdRuleOps r(env);
        // Behaviour 2 leaves the common switch alone. Behaviour 0 forces the twin off, and every
        // other value restores it from the saved copy, followed by the same mirror and refresh as
        // the dim.
        if (behaviour == 2)
            return;
        if (behaviour == 0)
            r.put(SMD_MonProcMainMonOnCommonForGui, 0, 0, 0);
        else
            r.put(SMD_MonProcMainMonOnCommonForGui, 0, 0, r.get(SMD_MonProcMainMonOnCommonForRecall));
        if (r.ok())
            smd_mirror(env, SMD_MonProcMainMonOnCommonForGui, 0, 0);
        SmdRuleOps r2(env);
        r2.put(SMD_MonProcMainMonOnCommonForRecall, 0, 0, r2.get(SMD_MonProcMainMonOnCommon));
    }
}

} // namespace

// Bit 0x1 applies the stored recall behaviour, and bit 0x2 applies behaviour 3. When both bits are
// set, 0x1 runs first.
int32_t smd_postLoadPass(SmdRuleEnv& env, uint32_t passFlags)
{
    if (passFlags & 0x1) {
        SmdRuleOps r(env);
        int32_t behaviour = r.get(SMD_MonProcMainMonRecallBehave);
        // A failed read of the behaviour aborts the pass before anything is written.
        if (!r.ok())
            return r.status;
        recallBehaviour(env, behaviour);
    }
    if (passFlags & 0x2)
        recallBehaviour(env, 3);
    // Only a talkback-mask failure aborts here. The dim and auto-cut statuses are ORed into the
    // result.
    int32_t st = smd_talkbackMasks(env);
    if (st < 0)
        return st;
    st |= smd_dimForTalkback(env);
    st |= smd_autoCut(env);
    SmdRuleOps r(env);
    // The saved copies are refreshed from the live values whatever behaviour ran.
    r.put(SMD_MonProcMainMonOutLevelForRecall, 0, 0, r.get(SMD_MonProcMainMonOutLevel));
    r.put(SMD_MonProcMainMonDimOnForRecall, 0, 0, r.get(SMD_MonProcMainMonDimOn));
    r.put(SMD_MonProcMainMonOnCommonForRecall, 0, 0, r.get(SMD_MonProcMainMonOnCommon));
    int32_t sel = r.get(SMD_SpProcSel);
    // The selection survives only when it names set 1..4 whose format is nonzero. For example, sel
    // 3 with SpProcFormat[2] == 0 becomes 0.
    if (r.ok() && !(sel >= 1 && sel <= 4 && r.get(SMD_SpProcFormat, uint32_t(sel - 1)) != 0))
        r.put(SMD_SpProcSel, 0, 0, 0);
    return st | r.status;
}

// While a rate change is active, the pending rate wins. A failed read of DevFsInfo yields 0.
uint32_t smd_currentRate(SmdRuleEnv& env)
{
    const SmdContext& c = *env.acc->context;
    if (c.rateChangeActive)
        return c.pendingRate;
    int32_t v = 0;
    smd_ruleRead(env, smd_item(SMD_DevFsInfo), 0, 0, &v);
    return uint32_t(v);
}

// Dispatch runs every entry matching the changed item, in table order. So a source format change
// runs input re-layout, then source info, then follow-up, and mirror entries run before the
// follow, auto-cut and talkback entries of the same item. The extra slot holds the SMD_NO_ALIAS
// terminator.
const SmdRuleEntry smd_ruleTable[SMD_RULE_TABLE_SIZE + 1] = {
    {SMD_MonProcMainMonDimOn, ruleMirror},               // 0
    {SMD_MonProcMainMonDimOnForGui, ruleMirror},
    {SMD_MonProcMainMonOnCommon, ruleMirror},
    {SMD_MonProcMainMonOnCommonForGui, ruleMirror},
    {SMD_ComProcCueOn, ruleMirror},
    {SMD_ComProcCueOnForGui, ruleMirror},
    {SMD_ComProcSlsOn, ruleMirror},
    {SMD_ComProcSlsOnForGui, ruleMirror},
    {SMD_ComProcTbDestOn, ruleMirror},
    {SMD_ComProcTbDestOnForGui, ruleMirror},
    {SMD_ChProcInCoughOn, ruleMirror},                   // 10
    {SMD_ChProcInCoughOnForGui, ruleMirror},
    {SMD_ChProcInCoughForceOn, ruleMirror},
    {SMD_ChProcInCoughForceOnForGui, ruleMirror},
    {SMD_ChProcInRtb, ruleMirror},
    {SMD_ChProcInRtbForGui, ruleMirror},
    {SMD_DevGenfunc, ruleMirror},
    {SMD_DevGenfuncForGui, ruleMirror},
    {SMD_MonProcMainMonOutLevel, ruleFollow29},
    {SMD_MonProcMainMonDimOn, ruleFollow37},
    {SMD_MonProcMainMonDimOnForGui, ruleFollow37},       // 20
    {SMD_MonProcMainMonOnCommon, ruleFollow45},
    {SMD_MonProcMainMonOnCommonForGui, ruleFollow45},
    {SMD_ChProcInCoughOn, ruleAutoCut},
    {SMD_ChProcInCoughOnForGui, ruleAutoCut},
    {SMD_ChProcInCoughForceOn, ruleAutoCut},
    {SMD_ChProcInCoughForceOnForGui, ruleAutoCut},
    {SMD_ComProcSlsAutoCutConf, ruleAutoCut},
    {SMD_MonMtrxMainMonSourceSel, smd_ruleMainSourceSel},
    {SMD_MonMtrxMainMonSourceSumExt, ruleMirror},
    {SMD_MonMtrxMainMonSourceSumForGui, ruleMirror},     // 30
    {SMD_MonMtrxCueSourceSel, smd_ruleCueSourceSel},
    {SMD_MonMtrxHpMainMonSourceSel, smd_ruleHpMainSourceSel},
    {SMD_MonMtrxHpCueSourceSel, smd_ruleHpCueSourceSel},
    {SMD_MonMtrxMainMonSourceFormat, smd_ruleInputRelayout},
    {SMD_MonMtrxMainMonSourceFormat, smd_ruleSourceInfo},
    {SMD_MonMtrxMainMonSourceFormat, smd_ruleMainSourceFollowUp},
    {SMD_MonMtrxCueSourceFormat, smd_ruleInputRelayout},
    {SMD_MonMtrxCueSourceFormat, smd_ruleSourceInfo},
    {SMD_MonMtrxCueSourceFormat, smd_ruleCueSourceFollowUp},
    {SMD_MonMtrxMainMonOutFormat, smd_ruleOutputRelayout}, // 40
    {SMD_MonMtrxMainMonOutFormat, smd_ruleOutputInfo},
    {SMD_MonMtrxMainMonOutFormat, smd_ruleOutputFollowUp},
    {SMD_MonMtrxCueOutFormat, smd_ruleOutputRelayout},
    {SMD_MonMtrxCueOutFormat, smd_ruleOutputInfo},
    {SMD_MonMtrxCueOutFormat, smd_ruleOutputFollowUp},
    {SMD_MonMtrxSlsOutFormat, smd_ruleOutputRelayout},
    {SMD_MonMtrxSlsOutFormat, smd_ruleOutputInfo},
    {SMD_MonMtrxSlsOutFormat, smd_ruleOutputFollowUp},
    {SMD_SpProcMtrxInFilterMethod, smd_ruleFilterMethodReset},
    {SMD_SpProcMtrxInType, smd_ruleInputTypeReset},      // 50
    {SMD_SpProcFormat, smd_ruleSpeakerRelayout},
    {SMD_SpProcFormat, smd_ruleSpeakerInfo},
    {SMD_SpProcFormat, smd_ruleSpeakerSelReset},
    {SMD_SpProcProcess, smd_ruleProcessSwitch},
    {SMD_SpProcProcess, smd_ruleSpeakerInfo},
    {SMD_SpProcProcess, smd_ruleSpeakerSelReset},
    {SMD_MonMtrxMainMonSourceTrim, smd_ruleSourceTrim},
    {SMD_MonMtrxCueSourceTrim, smd_ruleSourceTrim},
    {SMD_MonMtrxMatrxinTrim, smd_ruleMatrixInTrim},
    {SMD_DevFsInfo, smd_ruleRateChange},                 // 60
    {SMD_MonProcMainMonChAtt, smd_ruleOutputAtt},
    {SMD_ComProcCueChAtt, smd_ruleBusAtt},
    {SMD_ComProcSlsChAtt, smd_ruleBusAtt},
    {SMD_ComProcTbDestOn, ruleTalkbackMasks},
    {SMD_ComProcTbDestOnForGui, ruleTalkbackMasks},
    {SMD_ComProcTbDestSend, ruleTalkbackMasks},
    {SMD_ComProcTbDestBus, ruleTalkbackMasks},
    {SMD_ComProcTbDestMic, ruleTalkbackMasks},
    {SMD_ComProcTbDimLink, ruleDimForTalkback},
    {SMD_ComProcTbDestOn, ruleDimForTalkback},           // 70
    {SMD_ComProcTbDestOnForGui, ruleDimForTalkback},
    {SMD_NO_ALIAS, nullptr},
};
// Holds only the terminator with mask 0, so the mask branch of dispatch finds no rules when a
// context points here.
const SmdMaskRule smd_maskRuleTable[1] = {{0, nullptr}};

int32_t smd_dispatchRules(SmdAccessor& a, uint32_t selector, uint32_t flags, uint32_t y, const SmdItemDesc& d,
                          int32_t oldValue, int32_t newValue, uint32_t x, uint32_t* clientAcc,
                          uint32_t* categoryAcc, uint32_t exclusion)
{
    // One environment is shared by all rules of this call, so every write they make ORs into the
    // same client and category accumulators.
    SmdRuleEnv env{&a, clientAcc, categoryAcc, exclusion};
    const SmdContext& c = *a.context;
    int32_t status = SMD_OK;
    // SMD_RULE_SELECT_ALL picks the item rules registered for d.id. Any other selector picks the
    // mask rules whose mask intersects it. No failure stops the loop: each matching rule runs, and
    // the statuses are ORed.
    if (selector == SMD_RULE_SELECT_ALL) {
        for (const SmdRuleEntry* e = c.itemRules; e->item != SMD_NO_ALIAS; ++e)
            if (e->item == d.id && e->fn)
                status |= e->fn(env, flags, y, d, oldValue, newValue, x);
    } else {
        for (const SmdMaskRule* m = c.maskRules; m->mask != 0; ++m)
            if ((m->mask & selector) && m->fn)
                status |= m->fn(env, flags, y, d, oldValue, newValue, x);
    }
    return status;
}

// Cell resolution, the value step of a write, change marking and notification.
#include "ParameterMemory/SmdEngine.h"

const SmdGroupDesc* smd_findGroup(const SmdGroupDesc* table, int32_t group)
{
    // The table ends at an entry whose id is 0; an unknown group gives null.
    for (const SmdGroupDesc* g = table; g->id != 0; ++g)
        if (g->id == group)
            return g;
    return nullptr;
}

uint32_t smd_instanceCount(const SmdItemDesc& d)
{
    // An item without a group has one instance; an unknown group gives 0 instances.
    if (d.group == 0)
        return 1;
    const SmdGroupDesc* g = smd_findGroup(smd_groupTable, d.group);
    return g ? g->instanceCount : 0;
}

uint32_t smd_ctxInstanceCount(const SmdContext& c, const SmdItemDesc& d)
{
    if (d.group == 0)
        return 1;
    const SmdGroupDesc* g = smd_findGroup(c.groups, d.group);
    // A group with stride 0 counts as having no instances in this context, just as smd_resolveCell
    // rejects it.
    return (g && g->stride != 0) ? g->instanceCount : 0;
}

int32_t smd_resolveCell(const SmdAccessor& a, const SmdItemDesc* d, uint32_t x, uint32_t y, SmdCell* cell)
{
    if (!d)
        return SMD_E_DESCRIPTOR;
    if (d->elementSize != 1 && d->elementSize != 2 && d->elementSize != 4)
        return SMD_E_DESCRIPTOR;
    if (d->kind > SMD_KIND_BITS)
        return SMD_E_DESCRIPTOR;
    // Compare as addresses without forming pointers outside the block.
    uintptr_t base = reinterpret_cast<uintptr_t>(a.templateBase);
    uintptr_t at = reinterpret_cast<uintptr_t>(d->storage);
    if (!d->storage || at < base || at - base >= a.imageSize)
        return SMD_E_DESCRIPTOR;
    // Descriptors point into the template block, and the same offset is used in the accessor's
    // image, which has the template's layout.
    uint64_t offset = at - base;
    if (d->group != 0) {
        const SmdGroupDesc* g = smd_findGroup(a.context->groups, d->group);
        if (!g || g->stride == 0 || g->instanceCount == 0)
            return SMD_E_INVALID;
        if (x >= g->instanceCount)
            return SMD_E_INVALID;
        // The offset is built in 64 bits; for example storage at template offset 40, stride 16 and
        // x = 2 give 72, and array element y = 3 of size 2 then gives 78.
        offset += uint64_t(x) * g->stride;
    } else if (x != 0) {
        return SMD_E_INVALID;
    }
    if (d->arrayWord & SMD_ARRAY_BIT) {
        if (y >= smd_elementCount(*d))
            return SMD_E_INVALID;
        offset += uint64_t(y) * d->elementSize;
    }
    // The whole element must fit: with the offsets above, 78 + 2 must not exceed imageSize.
    if (offset + d->elementSize > a.imageSize)
        return SMD_E_DESCRIPTOR;
    cell->p = a.image + offset;
    return SMD_OK;
}

int32_t smd_loadElement(const uint8_t* p, const SmdItemDesc& d)
{
    uint32_t raw = 0;
    // Bytes are read little-endian, from the highest address down.
    for (int i = d.elementSize - 1; i >= 0; --i)
        raw = (raw << 8) | p[i];
    if (d.kind == SMD_KIND_SIGNED) {
        // Signed 1- and 2-byte values are sign-extended: bytes FE FF read as a 2-byte signed value
        // give -2; 4-byte values are reinterpreted as they are.
        if (d.elementSize == 1)
            return int8_t(raw);
        if (d.elementSize == 2)
            return int16_t(raw);
    }
    return int32_t(raw);
}

void smd_storeElement(uint8_t* p, uint8_t size, uint32_t v)
{
    // Stores little-endian and keeps only the low size bytes of v.
    for (uint8_t i = 0; i < size; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

namespace {

// Bit-array values travel as two 16-bit words: state low, bit index high.
uint32_t bitState(int32_t v) { return uint32_t(v) & 0xFFFFu; }
uint32_t bitIndex(int32_t v) { return uint32_t(v) >> 16; }

int32_t readCell(const SmdCell& cell, const SmdItemDesc& d, int32_t request, int32_t* out)
{
    int32_t raw = smd_loadElement(cell.p, d);
    if (d.kind != SMD_KIND_BITS) {
        *out = raw;
        return SMD_OK;
    }
    // The caller's value supplies the bit index; the result is that index in the high word and the
    // bit's state (0 or 1) in the low word.
    uint32_t index = bitIndex(request);
    if (index >= uint32_t(d.elementSize) * 8)
        return SMD_E_BIT_INDEX;
    *out = int32_t((bitIndex(request) << 16) | ((uint32_t(raw) >> index) & 1u));
    return SMD_OK;
}

// Computes the value to store from the current value C and the caller's value.
int32_t valueStep(const SmdItemDesc& d, uint32_t flags, int32_t current, int32_t* value)
{
    bool clamp = flags & SMD_FLAG_CLAMP;
    bool relative = flags & SMD_FLAG_RELATIVE;
    int32_t status = SMD_OK;
    if (d.kind == SMD_KIND_BITS) {
        // Bit items take only absolute writes; the maximum acts as a mask of the bits that may be
        // written, and both index errors can be reported together.
        if (relative)
            return SMD_E_INVALID;
        uint32_t index = bitIndex(*value);
        if (index >= uint32_t(d.elementSize) * 8)
            status = SMD_E_BIT_INDEX;
        // The index is checked before it is used as a shift.
        if (index >= 32 || !(uint32_t(d.maximum) & (1u << index)))
            status |= SMD_E_ABOVE_MAX;
        return status;
    }
    if (d.kind == SMD_KIND_UNSIGNED && d.elementSize == 4) {
        // Unsigned 4-byte values are computed in 64 bits and first saturated to 0..0xFFFFFFFF,
        // with or without the clamp flag: current 0xFFFFFFF0 plus 0x20 becomes 0xFFFFFFFF with
        // SMD_CLAMPED_MAX.
        int64_t n = relative ? int64_t(uint32_t(current)) + int64_t(*value) : int64_t(uint32_t(*value));
        if (n < 0) {
            n = 0;
            status = SMD_CLAMPED_MIN;
        } else if (n > 0xFFFFFFFFll) {
            n = 0xFFFFFFFFll;
            status = SMD_CLAMPED_MAX;
        }
        uint32_t u = uint32_t(n);
        // Minimum and maximum are compared as unsigned here; without the clamp flag, *value holds
        // the rejected value when the error is returned.
        if (u < uint32_t(d.minimum)) {
            if (!clamp) {
                *value = int32_t(u);
                return SMD_E_BELOW_MIN;
            }
            u = uint32_t(d.minimum);
            status = SMD_CLAMPED_MIN;
        } else if (u > uint32_t(d.maximum)) {
            if (!clamp) {
                *value = int32_t(u);
                return SMD_E_ABOVE_MAX;
            }
            u = uint32_t(d.maximum);
            status = SMD_CLAMPED_MAX;
        }
        *value = int32_t(u);
        return status;
    }
    // Sums in 64 bits: a relative step near the int32 limits must not wrap into range.
    int64_t n = relative ? int64_t(current) + int64_t(*value) : int64_t(*value);
    if (n < d.minimum) {
        // Without the clamp flag, the out-of-range value is handed back as its low 32 bits:
        // 0x7FFFFFF0 plus 0x20 comes back as 0x80000010 with SMD_E_INVALID.
        if (!clamp) {
            *value = int32_t(uint32_t(uint64_t(n)));
            return SMD_E_INVALID;
        }
        n = d.minimum;
        status = SMD_CLAMPED_MIN;
    } else if (n > d.maximum) {
        if (!clamp) {
            *value = int32_t(uint32_t(uint64_t(n)));
            return SMD_E_INVALID;
        }
        n = d.maximum;
        status = SMD_CLAMPED_MAX;
    }
    *value = int32_t(n);
    return status;
}

// Stores the value; 1 when any byte (or the bit) changed.
int32_t storeCell(const SmdCell& cell, const SmdItemDesc& d, int32_t value)
{
    // The old bytes are saved so that change detection compares what is really in the image.
    uint8_t before[4] = {0, 0, 0, 0};
    for (uint8_t i = 0; i < d.elementSize; ++i)
        before[i] = cell.p[i];
    if (d.kind == SMD_KIND_BITS) {
        uint32_t raw = uint32_t(smd_loadElement(cell.p, d));
        uint32_t bit = 1u << bitIndex(value); // index checked by the value step
        // Only the addressed bit is set or cleared; the other bits of the element keep their
        // values.
        raw = bitState(value) ? (raw | bit) : (raw & ~bit);
        smd_storeElement(cell.p, d.elementSize, raw);
    } else {
        smd_storeElement(cell.p, d.elementSize, uint32_t(value));
    }
    // A write that leaves every byte the same returns SMD_OK, which lets smd_writeCell skip
    // marking and notification.
    for (uint8_t i = 0; i < d.elementSize; ++i)
        if (before[i] != cell.p[i])
            return SMD_CHANGED;
    return SMD_OK;
}

} // namespace

int32_t smd_queryNoLock(const SmdAccessor& a, int32_t code, uint32_t y, int32_t* out, const SmdItemDesc* d,
                        uint32_t x)
{
    if (!d)
        return SMD_E_DESCRIPTOR;
    switch (code) {
    case SMD_QUERY_ELEMENT_SIZE:
        *out = d->elementSize;
        return SMD_OK;
    case SMD_QUERY_KIND:
        *out = d->kind;
        return SMD_OK;
    case SMD_QUERY_MAXIMUM:
        *out = d->maximum;
        return SMD_OK;
    case SMD_QUERY_MINIMUM:
        *out = d->minimum;
        return SMD_OK;
    case SMD_QUERY_DEFAULT:
        *out = d->defaultValue;
        return SMD_OK;
    case SMD_QUERY_INSTANCES: {
        uint32_t n = smd_ctxInstanceCount(*a.context, *d);
        if (n == 0)
            return SMD_E_INVALID;
        *out = int32_t(n);
        return SMD_OK;
    }
    case SMD_QUERY_ELEMENTS:
        *out = int32_t(smd_elementCount(*d));
        return SMD_OK;
    // For this query *out is an input as well: for bit items it carries the bit index, and it is
    // then overwritten with the result.
    case SMD_QUERY_VALUE: {
        SmdCell cell;
        int32_t st = smd_resolveCell(a, d, x, y, &cell);
        if (st < 0)
            return st;
        return readCell(cell, *d, *out, out);
    }
    default:
        return SMD_E_QUERY;
    }
}

void smd_markChanged(SmdContext& c, bool notifyOwn, bool notifyOthers, uint32_t x, const SmdItemDesc& d,
                     uint32_t exclusion)
{
    // Out-of-range item ids and instances are ignored silently.
    if (d.id >= SMD_ITEM_COUNT || x >= smd_ctxInstanceCount(c, d))
        return;
    if (!notifyOwn)
        exclusion |= SMD_OWN_CLIENT_BIT;
    if (!notifyOthers)
        exclusion |= SMD_OTHER_CLIENT_BITS;
    // Each item has one change word per instance, starting at changeWordStart[id]; the item's
    // client bits are ORed in, minus the excluded ones.
    c.changeWords[c.changeWordStart[d.id] + x] |= d.clientMask & ~exclusion;
}

void smd_markRuleChange(SmdContext& c, uint32_t x, const SmdItemDesc& d, uint32_t exclusion)
{
    if (d.id >= SMD_ITEM_COUNT || x >= smd_ctxInstanceCount(c, d))
        return;
    // Like smd_markChanged, but the SMD_CLIENT5_BIT client is always left out.
    c.changeWords[c.changeWordStart[d.id] + x] |= d.clientMask & ~(exclusion | SMD_CLIENT5_BIT);
}

void smd_notifyClients(SmdContext& c, bool notifyOwn, bool notifyOthers, uint32_t clientMask, uint32_t categories)
{
    for (uint32_t k = 0; k < 32; ++k) {
        if (!(clientMask & (1u << k)))
            continue;
        bool own = k == SMD_OWN_CLIENT;
        if (!((notifyOwn && own) || (notifyOthers && !own)))
            continue;
        // The client list ends at key 0; every entry with key k collects the categories.
        for (uint32_t i = 0; c.notifier.clients[i].key != 0; ++i)
            if (c.notifier.clients[i].key == k)
                c.notifier.clients[i].categoryWord |= categories;
        // The hook runs once for each selected client bit, so one call can run it several times.
        if (c.notifier.hook)
            c.notifier.hook(c.notifier.hookContext);
    }
}

int32_t smd_writeCell(SmdAccessor& a, uint32_t flags, uint32_t notifyBits, uint32_t y, int32_t* value,
                      const SmdItemDesc& d, uint32_t x, uint32_t exclusion, bool importMode, uint32_t* clientAcc,
                      uint32_t* categoryAcc)
{
    SmdCell cell;
    int32_t st = smd_resolveCell(a, &d, x, y, &cell);
    if (st < 0)
        return st;
    // The value before the write is kept for the rules, which receive both the old and the new
    // value.
    int32_t current = smd_loadElement(cell.p, d);
    st = valueStep(d, flags, current, value);
    if (st < 0)
        return st;
    int32_t stored = storeCell(cell, d, *value);
    // A write that changes nothing and is not forced returns here: no marking, no rules and no
    // notification.
    if (stored == SMD_OK && !(flags & SMD_FLAG_FORCE))
        return SMD_OK;

    SmdContext& c = *a.context;
    bool own = notifyBits & SMD_NOTIFY_OWN_CLIENT;
    bool others = notifyBits & SMD_NOTIFY_OTHER_CLIENTS;
    // The client and category masks accumulate in the caller's variables, so several writes and
    // their rules can be reported together.
    smd_markChanged(c, own, others, x, d, exclusion);
    *clientAcc |= d.clientMask;
    *categoryAcc |= d.categoryMask;

    int32_t result = stored;
    // Import writes and ordinary writes each run only the rules enabled for their mode in the
    // item's rule flags.
    uint32_t ruleBit = importMode ? SMD_RULE_ON_IMPORT : SMD_RULE_ON_WRITE;
    if (d.ruleFlags & ruleBit) {
        int32_t rs = smd_dispatchRules(a, d.ruleFlags & SMD_RULE_SELECT_ALL, flags, y, d, current, *value, x,
                                       clientAcc, categoryAcc, exclusion);
        // The value is stored and will be notified: a rule failure must not make the
        // write look failed, or callers would not forward a value the image holds.
        if (rs < 0)
            c.lastRuleStatus |= rs;
        else
            result |= rs;
    }
    // In import mode nothing is notified here; the accumulated masks stay in *clientAcc and
    // *categoryAcc for the caller.
    if (!importMode)
        smd_notifyClients(c, own, others, *clientAcc, *categoryAcc);
    return result;
}

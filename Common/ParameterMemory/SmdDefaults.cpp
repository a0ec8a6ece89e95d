// Factory settings of the image and the per-element default lookup.
#include "ParameterMemory/SmdEngine.h"

#include <cstdio>

namespace {

const int32_t kEqFreq[4] = {1250, 3550, 35500, 63000};
const int32_t kEqType[4] = {1, 0, 0, 1};
const int32_t kSpeakerEqFreq[6] = {800, 3150, 6300, 12500, 25000, 100000};
const int32_t kKeyColor[3] = {127, 219, 255};

// Writes straight into the image with no marks, rules or notification. A cell that does not
// resolve is skipped.
void put(SmdAccessor& a, uint32_t item, uint32_t x, uint32_t y, int32_t v)
{
    SmdCell cell;
    const SmdItemDesc& d = smd_itemTable[item];
    if (smd_resolveCell(a, &d, x, y, &cell) >= 0)
        smd_storeElement(cell.p, d.elementSize, uint32_t(v));
}

// Fills every element of a text item with the characters up to the NUL, then zeros. A text longer
// than the item is cut with no terminator.
void putText(SmdAccessor& a, uint32_t item, uint32_t x, const char* text)
{
    uint32_t n = smd_elementCount(smd_itemTable[item]);
    bool ended = false;
    for (uint32_t y = 0; y < n; ++y) {
        uint8_t ch = ended ? 0 : uint8_t(text[y]);
        if (ch == 0)
            ended = true;
        put(a, item, x, y, ch);
    }
}

} // namespace

// Starts from the descriptor default and overrides it by element index for a few items. For
// example, SMD_ChProcInEffectOrder gives element 2 the value 3, while indices past each table keep
// the descriptor default.
int32_t elementDefault(const SmdItemDesc* desc, int32_t* value, uint32_t y)
{
    if (!desc)
        return SMD_E_INVALID;
    int32_t v = desc->defaultValue;
    switch (desc->id) {
    case SMD_ChProcInEffectOrder:
        if (y < 5)
            v = int32_t(y) + 1;
        break;
    case SMD_ChProcInEqFreq:
        if (y < 4)
            v = kEqFreq[y];
        break;
    case SMD_ChProcInEqType:
        if (y < 4)
            v = kEqType[y];
        break;
    case SMD_SpProcMtrxOutEqFreq:
        if (y < 6)
            v = kSpeakerEqFreq[y];
        break;
    default:
        break;
    }
    *value = v;
    return SMD_OK;
}

// For example, x = 0 gives "CH 1" and x = 9 gives "CH 10".
void smd_setChannelName(SmdAccessor& a, uint32_t x)
{
    char text[24];
    std::snprintf(text, sizeof(text), "CH %01u", unsigned(x + 1));
    putText(a, SMD_ChProcInName, x, text);
}

void smd_buildDefaults(SmdAccessor& a)
{
    // Every cell of every instance first gets its element default. The loops below then overwrite
    // chosen instances with fixed values, names and labels.
    for (uint32_t item = 0; item < SMD_ITEM_COUNT; ++item) {
        const SmdItemDesc& d = smd_itemTable[item];
        uint32_t instances = smd_ctxInstanceCount(*a.context, d);
        uint32_t elements = smd_elementCount(d);
        for (uint32_t x = 0; x < instances; ++x)
            for (uint32_t y = 0; y < elements; ++y) {
                int32_t v;
                elementDefault(&d, &v, y);
                put(a, item, x, y, v);
            }
    }
    for (uint32_t x = 0; x < 32; ++x)
        put(a, SMD_MonMtrxOutChInfo, x, 0, x < 2 ? 1 : 0);
    for (uint32_t x = 0; x < 32; ++x)
        put(a, SMD_MonProcMtrxOutMeterOrder, x, 0, int32_t(x));
    for (uint32_t x = 0; x < 8; ++x)
        smd_setChannelName(a, x);
    for (uint32_t x = 0; x < 35; ++x) {
        char text[24];
        std::snprintf(text, sizeof(text), "%02u", unsigned(x + 1));
        putText(a, SMD_UserAssignLabel, x, text);
        for (uint32_t y = 0; y < 3; ++y)
            put(a, SMD_UserAssignColor, x, y, kKeyColor[y]);
    }
    for (uint32_t x = 0; x < 20; ++x) {
        put(a, SMD_DevSnapshot, x, 0, int32_t(x));
        put(a, SMD_DevScene, x, 0, int32_t(x));
    }
}

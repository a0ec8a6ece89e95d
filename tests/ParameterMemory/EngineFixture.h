// An engine on a working image of its own, so tests never share state.
#pragma once

#include "ParameterMemory/SmdEngine.h"
#include "ParameterMemory/SmdMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// image is declared before memory, so the vector exists when SmdMemory is built on image.data();
// swapping the two members would hand it a pointer from an unconstructed vector.
struct TestEngine {
    std::vector<uint8_t> image = std::vector<uint8_t>(smd_imageSize());
    std::unique_ptr<SmdMemory> memory{new SmdMemory(smd_imageBase(), image.data(), smd_imageSize(), 0)};
    int hookCalls = 0;

    // context is the TestEngine that was given to setChangeHook.
    static void countHook(void* context) { ++static_cast<TestEngine*>(context)->hookCalls; }

    int32_t get(uint32_t item, uint32_t x = 0, uint32_t y = 0)
    {
        int32_t v = 0;
        // On a failed query the EXPECT records the failure and 0 is returned.
        int32_t st = memory->query(SMD_QUERY_VALUE, y, &v, smd_item(item), x);
        EXPECT_GE(st, 0) << "read of item " << item << " x " << x << " y " << y;
        return v;
    }
    int32_t set(uint32_t item, uint32_t x, uint32_t y, int32_t v, uint32_t notify = SMD_NOTIFY_OWN_CLIENT,
                uint32_t flags = SMD_FLAG_CLAMP)
    {
        // Returns write's status unchanged, so tests can check it.
        return memory->write(flags, notify, y, &v, smd_item(item), x);
    }
    void clearDirty()
    {
        // Clears the marks of keys 1, 2, 3 and 5 for every instance of every item, then drains the
        // change words of the same keys.
        for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i)
            for (uint32_t x = 0; x < smd_instanceCount(smd_itemTable[i]); ++x)
                for (uint16_t k : {1, 2, 3, 5})
                    memory->testAndClearDirty(k, x, smd_item(i));
        uint32_t w;
        for (uint16_t k : {1, 2, 3, 5})
            memory->takeChangeFlags(k, &w);
    }
    SmdContext& context() { return *memory->accessor()->context; }
};

// Stores a raw value straight into the image: no range check, no tracking, no rules.
inline void poke(TestEngine& e, uint32_t item, uint32_t x, uint32_t y, int32_t v)
{
    const SmdItemDesc& d = smd_itemTable[item];
    // Items outside a group have stride 0, so x then adds nothing to the offset.
    uint32_t stride = d.group ? smd_findGroup(smd_groupTable, d.group)->stride : 0;
    // Offset = storage minus image base, plus x strides, plus y elements; with stride 100 and
    // element size 2, x 3 and y 1 land 302 bytes past the item's storage.
    size_t at = size_t(d.storage - smd_imageBase()) + size_t(x) * stride + size_t(y) * d.elementSize;
    smd_storeElement(e.image.data() + at, d.elementSize, uint32_t(v));
}

// Engine timings: scalar writes with the change hook set, and whole-image work.
#include "BenchStats.h"
#include "ParameterMemory/SmdMemory.h"

#include <vector>

namespace {

volatile int g_hookCalls = 0;
void hook(void*) { g_hookCalls = g_hookCalls + 1; }

} // namespace

int main()
{
    std::vector<uint8_t> image(smd_imageSize());
    SmdMemory memory(smd_imageBase(), image.data(), smd_imageSize(), 0);
    memory.setChangeHook(&hook, nullptr);
    const SmdItemDesc* fader = smd_item(SMD_ChProcInFaderLevel);

    int32_t level = 0;
    auto write = [&](uint32_t notify) {
        // Alternate the value so every write changes the image and runs the whole path.
        level = level == 0 ? -10 : 0;
        int32_t v = level;
        memory.write(SMD_FLAG_CLAMP, notify, 0, &v, fader, 3);
    };
    bench::report("scalar write, hook set, notify bits 2", bench::measureNs(15, 200000, [&] { write(2); }), "ns",
                  1000);
    bench::report("scalar write, hook set, notify bits 6", bench::measureNs(15, 200000, [&] { write(6); }), "ns",
                  1000);

    bench::Stats readAll = bench::measureNs(15, 20, [&] {
        int32_t sum = 0;
        for (uint32_t i = 0; i < SMD_ITEM_COUNT; ++i) {
            const SmdItemDesc* d = smd_item(i);
            uint32_t n = smd_instanceCount(*d), m = smd_elementCount(*d);
            for (uint32_t x = 0; x < n; ++x)
                for (uint32_t y = 0; y < m; ++y) {
                    int32_t v;
                    memory.query(SMD_QUERY_VALUE, y, &v, d, x);
                    sum += v;
                }
        }
        g_hookCalls = g_hookCalls + (sum & 1);
    });
    readAll.median /= 1000;
    readAll.min /= 1000;
    readAll.max /= 1000;
    bench::report("read of every cell of every item", readAll, "us");
    return 0;
}

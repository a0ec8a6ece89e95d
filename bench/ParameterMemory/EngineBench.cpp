// Engine timings: scalar writes with the change hook set, and whole-image work.
#include "BenchStats.h"
#include "ParameterMemory/SmdMemory.h"

#include <algorithm>
#include <vector>

namespace {

// Declared volatile so each hook call does a real read and store that the compiler cannot drop,
// which keeps the hook's cost inside the scalar-write timings.
volatile int g_hookCalls = 0;
void hook(void*) { g_hookCalls = g_hookCalls + 1; }

} // namespace

int main()
{
    std::vector<uint8_t> image(smd_imageSize());
    // The memory works on the caller's buffer `image`, so `image` has to outlive it.
    SmdMemory memory(smd_imageBase(), image.data(), smd_imageSize(), 0);
    memory.setChangeHook(&hook, nullptr);
    const SmdItemDesc* fader = smd_item(SMD_ChProcInFaderLevel);

    int32_t level = 0;
    // Writes the fader level of instance 3, element 0, with the given notify bits, the same
    // argument order as `put` below.
    auto write = [&](uint32_t notify) {
        // Alternate the value so every write changes the image and runs the whole path.
        level = level == 0 ? -10 : 0;
        int32_t v = level;
        memory.write(SMD_FLAG_CLAMP, notify, 0, &v, fader, 3);
    };
    // The last argument is the report's target, here 1000 ns per write.
    bench::report("scalar write, hook set, notify bits 2", bench::measureNs(15, 200000, [&] { write(2); }), "ns",
                  1000);
    bench::report("scalar write, hook set, notify bits 6", bench::measureNs(15, 200000, [&] { write(6); }), "ns",
                  1000);

    // Turns nanosecond stats into microseconds; only median, min and max are scaled.
    auto inMicroseconds = [](bench::Stats st) {
        st.median /= 1000;
        st.min /= 1000;
        st.max /= 1000;
        return st;
    };

    uint32_t allSize = 0;
    // Sizes the buffer from the engine before exporting, so the export always has room for every
    // item and instance.
    memory.chunkSize(&allSize, SMD_CHUNK_VERSION, smd_allItems(), SMD_ALL_INSTANCES);
    std::vector<uint8_t> all(allSize);
    uint32_t written = 0;
    bench::report("export of all items (\"default\")", inMicroseconds(bench::measureNs(15, 50, [&] {
                      // `written` receives the bytes actually exported; the import below reads
                      // back exactly that many.
                      memory.exportChunk(all.data(), allSize, "default", 0, SMD_CHUNK_VERSION, smd_allItems(),
                                         SMD_ALL_INSTANCES, &written);
                  })),
                  "us");
    bench::report("import of all items (\"default\"), notify bits 6", inMicroseconds(bench::measureNs(15, 20, [&] {
                      memory.importChunk(all.data(), written, "default", SMD_NOTIFY_ALL, SMD_ALL_INSTANCES, 0, 0);
                  })),
                  "us", 1000);

    uint32_t sceneSize = 0;
    memory.chunkSize(&sceneSize, SMD_CHUNK_VERSION, smd_sceneItems(), SMD_ALL_INSTANCES);
    std::vector<uint8_t> scene(sceneSize);
    // Export and import share one timed body, and each import reads only the `n` bytes its own
    // export produced.
    bench::report("export and import of the scene set", inMicroseconds(bench::measureNs(15, 20, [&] {
                      uint32_t n = 0;
                      memory.exportChunk(scene.data(), sceneSize, "scene", 0, SMD_CHUNK_VERSION, smd_sceneItems(),
                                         SMD_ALL_INSTANCES, &n);
                      memory.importChunk(scene.data(), n, "scene", SMD_NOTIFY_ALL, SMD_ALL_INSTANCES, 0,
                                         SMD_PASS_RECALL);
                  })),
                  "us", 1000);

    // Worst cases of the layout rules on a memory with every format, routing and send filled.
    std::vector<uint8_t> fullImage(smd_imageSize());
    // A second memory with no change hook, and `put` passes notify bits 0, so filling it calls no
    // hook.
    SmdMemory full(smd_imageBase(), fullImage.data(), smd_imageSize(), 0);
    auto put = [&](uint32_t item, uint32_t x, uint32_t y, int32_t v) {
        full.write(SMD_FLAG_CLAMP, 0, y, &v, smd_item(item), x);
    };
    put(SMD_MonMtrxMainMonOutFormat, 0, 0, 16);
    for (uint32_t i = 0; i < 8; ++i) {
        put(SMD_MonMtrxMainMonSourceFormat, i, 0, 4);
        put(SMD_MonMtrxCueSourceFormat, i, 0, 2);
        put(SMD_MonMtrxCueOutFormat, i, 0, 2);
        put(SMD_MonMtrxSlsOutFormat, i, 0, 2);
    }
    for (uint32_t s = 0; s < 4; ++s)
        put(SMD_SpProcFormat, s, 0, 8);
    for (uint32_t k = 0; k < 8; ++k) {
        put(SMD_ComProcTbDestOn, k, 0, 1);
        for (uint32_t s = 0; s < 48; ++s)
            put(SMD_ComProcTbDestSend, k, s, 1);
    }
    const uint16_t patches[] = {SMD_ComProcTbMicInPatch, SMD_SpProcSubInInPatch,  SMD_ChProcInInPatch,
                                SMD_ChProcInInsertRtnInPatch, SMD_MonMtrxMtrxInInPatch, SMD_SpProcMtrxInInPatch,
                                SMD_OutPatchAnalogOutPatch, SMD_OutPatchAesOutPatch, SMD_OutPatchDanteOutPatch};
    int32_t code = 0;
    for (uint16_t item : patches) {
        const SmdItemDesc* d = smd_item(item);
        for (uint32_t x = 0; x < smd_instanceCount(*d); ++x)
            for (uint32_t y = 0; y < smd_elementCount(*d); ++y)
                put(item, x, y, 25 + (code++ % 194));
    }
    const std::vector<uint8_t> filled = fullImage;
    bench::report("sample rate 1 -> 4, every format, routing and send filled",
                  inMicroseconds(bench::measureNs(15, 10, [&] {
                      // Restoring the filled image before each write means every pass changes 1 to
                      // 4 again. Without it, later passes would write 4 over 4. The copy's time is
                      // counted too.
                      std::copy(filled.begin(), filled.end(), fullImage.begin());
                      put(SMD_DevFsInfo, 0, 0, 4);
                  })),
                  "us", 5000);

    // Main source 1 from 0 to 8 channels pushes 24 filled matrix inputs along.
    put(SMD_MonMtrxMainMonSourceFormat, 0, 0, 0);
    // Snapshot taken with main source 1 at 0 channels, so each timed pass grows it from 0 to 8.
    const std::vector<uint8_t> beforeGrow = fullImage;
    bench::report("monitor source format 0 -> 8, matrix filled", inMicroseconds(bench::measureNs(15, 10, [&] {
                      std::copy(beforeGrow.begin(), beforeGrow.end(), fullImage.begin());
                      put(SMD_MonMtrxMainMonSourceFormat, 0, 0, 8);
                  })),
                  "us", 5000);
    put(SMD_MonMtrxMainMonOutFormat, 0, 0, 2);
    // Snapshot taken with the output format at 2, so each timed pass changes it from 2 to 8.
    const std::vector<uint8_t> beforeOut = fullImage;
    bench::report("monitor output format 2 -> 8, outputs routed", inMicroseconds(bench::measureNs(15, 10, [&] {
                      std::copy(beforeOut.begin(), beforeOut.end(), fullImage.begin());
                      put(SMD_MonMtrxMainMonOutFormat, 0, 0, 8);
                  })),
                  "us", 5000);
    return 0;
}

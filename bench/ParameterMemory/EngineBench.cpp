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

    auto inMicroseconds = [](bench::Stats st) {
        st.median /= 1000;
        st.min /= 1000;
        st.max /= 1000;
        return st;
    };

    uint32_t allSize = 0;
    memory.chunkSize(&allSize, SMD_CHUNK_VERSION, smd_allItems(), SMD_ALL_INSTANCES);
    std::vector<uint8_t> all(allSize);
    uint32_t written = 0;
    bench::report("export of all items (\"default\")", inMicroseconds(bench::measureNs(15, 50, [&] {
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
    bench::report("export and import of the scene set", inMicroseconds(bench::measureNs(15, 20, [&] {
                      uint32_t n = 0;
                      memory.exportChunk(scene.data(), sceneSize, "scene", 0, SMD_CHUNK_VERSION, smd_sceneItems(),
                                         SMD_ALL_INSTANCES, &n);
                      memory.importChunk(scene.data(), n, "scene", SMD_NOTIFY_ALL, SMD_ALL_INSTANCES, 0,
                                         SMD_PASS_RECALL);
                  })),
                  "us", 1000);
    return 0;
}

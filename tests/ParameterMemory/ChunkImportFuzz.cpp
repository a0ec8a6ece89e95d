// Fuzz target: chunk import of arbitrary data. A pair is loaded whole or not at all,
// so every refused import must leave the image exactly as it was.
#include "ParameterMemory/SmdMemory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<uint8_t> image(smd_imageSize());
    static SmdMemory memory(smd_imageBase(), image.data(), smd_imageSize(), 0);
    static const std::vector<uint8_t> factory = image;
    static std::vector<uint8_t> before(smd_imageSize());
    const char* sets[] = {"default", "setup", "scene", "snapshot"};
    uint32_t length = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(size);
    for (uint32_t i = 0; i < 4; ++i) {
        image = factory; // every input starts from the factory settings
        before = image;
        int32_t st = memory.importChunk(data, length, sets[i], SMD_NOTIFY_ALL, SMD_ALL_INSTANCES, 0, i & 3);
        if (st < 0 && before != image)
            std::abort();
    }
    return 0;
}

// Project open on arbitrary bytes. Beyond not crashing: an open that fails must
// leave memory and library exactly as they were.
//
// A mutated file almost always fails its CRCs first; inputs of even size have
// the CRCs of their sections put right before the open, so the mutations reach
// the length checks and readers behind them.
#include "ProjectFixtures.h"

#include <cstdlib>

namespace {

uint32_t rd32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void repairCrcs(std::vector<uint8_t>& b) {
    std::size_t s = 40;
    while (s + 8 <= b.size()) {
        const uint32_t length = rd32(b, s + 4);
        if (length < 8 || length > b.size() - s)
            return;
        const uint32_t crc = RDQ4Stream::crc32(b.data() + s + 4, length - 4);
        for (int i = 0; i < 4; ++i)
            b[s + i] = uint8_t(crc >> (8 * i));
        s += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RDQ4MemAPI* api = new RDQ4MemAPI;
    if (size > 0xFFFFFFFFu)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    if (size % 2 == 0)
        repairCrcs(bytes);
    const std::string before = projectfixtures::fingerprint(*api);
    if (!projectfixtures::readProject(*api, bytes) && projectfixtures::fingerprint(*api) != before)
        std::abort();
    return 0;
}

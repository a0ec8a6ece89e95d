#include "RDQ4/ChunkCheck.h"

#include "ParameterMemory/SmdChunk.h"
#include "ParameterMemory/SmdItems.h"

#include <cstring>

namespace {

uint32_t rd32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                     : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

uint16_t rd16be(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

void makeName(char out[SMD_CHUNK_NAME_SIZE], const char* prefix, const char* setName) {
    std::memset(out, 0, SMD_CHUNK_NAME_SIZE);
    out[0] = prefix[0];
    out[1] = prefix[1];
    for (uint32_t i = 0; i < SMD_CHUNK_NAME_SIZE - 2 && setName[i]; ++i)
        out[2 + i] = setName[i];
}

bool nameMatches(const uint8_t* field, const char* wanted) {
    for (uint32_t i = 0; i < SMD_CHUNK_NAME_SIZE; ++i) {
        if (field[i] != uint8_t(wanted[i]))
            return false;
        if (field[i] == 0)
            return true;
    }
    return true;
}

struct Chunk {
    const uint8_t* payload = nullptr;
    uint64_t length = 0;
    uint32_t version = 0;
};

bool find(const uint8_t* data, uint64_t length, const char* wanted, Chunk* out) {
    static const char kEnd[SMD_CHUNK_NAME_SIZE] = "END_CHUNK";
    uint64_t pos = 0;
    while (pos < length) {
        if (length - pos < SMD_CHUNK_HEADER_SIZE)
            return false;
        const uint8_t* h = data + pos;
        const bool big = h[16] != 0;
        const uint64_t payload = rd32(h + 28, big);
        if (payload > length - pos - SMD_CHUNK_HEADER_SIZE)
            return false;
        if (payload == 0 && nameMatches(h, kEnd))
            return false;
        if (nameMatches(h, wanted)) {
            out->payload = h + SMD_CHUNK_HEADER_SIZE;
            out->length = payload;
            out->version = rd32(h + 24, big);
            return true;
        }
        pos += SMD_CHUNK_HEADER_SIZE + payload;
    }
    return false;
}

bool listFits(const Chunk& list, uint64_t valueLength) {
    const bool oldFormat = list.version < SMD_CHUNK_VERSION;
    uint64_t count = 1, pos = 0, values = 0;
    auto word = [&](uint16_t* w) {
        if (pos + 2 > list.length)
            return false;
        *w = rd16be(list.payload + pos);
        pos += 2;
        return true;
    };
    while (pos < list.length) {
        uint16_t w = 0;
        if (!word(&w))
            return false;
        if (w & 0x8000u) {
            uint16_t n = 0;
            if (w != 0x8001u || !word(&n))
                return false;
            count = n;
            continue;
        }
        const SmdItemDesc* own = smd_item(w);
        uint64_t size = 0, elements = 1;
        if (oldFormat) {
            if (own == nullptr)
                return false;
            size = own->elementSize;
            elements = smd_elementCount(*own);
        } else {
            uint16_t type = 0;
            if (!word(&type))
                return false;
            size = type & 0xFFu;
            if (type & 0x4000u) {
                uint16_t n = 0;
                if (!word(&n))
                    return false;
                elements = n ? n : 1;
            }
        }
        if (size != 1 && size != 2 && size != 4)
            return false;
        values += count * elements * size;
        if (values > valueLength)
            return false;
    }
    return true;
}

}  // namespace

bool rdq4_chunkPairWellFormed(const uint8_t* data, std::size_t length, const char* setName) {
    if (data == nullptr || setName == nullptr)
        return false;
    char name[SMD_CHUNK_NAME_SIZE];
    Chunk list, values;
    makeName(name, "F_", setName);
    if (!find(data, length, name, &list))
        return false;
    makeName(name, "D_", setName);
    if (!find(data, length, name, &values))
        return false;
    return listFits(list, values.length);
}

#include "RDQ4/ChunkCheck.h"

#include "ParameterMemory/SmdMemory.h"

bool rdq4_chunkPairWellFormed(const uint8_t* data, std::size_t length, const char* setName) {
    // The engine takes 32-bit lengths: a larger buffer could never be imported.
    if (data == nullptr || setName == nullptr || length > UINT32_MAX)
        return false;
    return SmdMemory::checkChunk(data, static_cast<uint32_t>(length), setName, SMD_ALL_INSTANCES) == SMD_OK;
}

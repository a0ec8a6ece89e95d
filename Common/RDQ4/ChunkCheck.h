// Checks the shape of a chunk pair before anything is imported, so a file can
// be refused as a whole before the first byte of memory changes. The test is
// the engine's own (SmdMemory::checkChunk): both chunks found, every header
// and list entry inside the data, the values the list names inside the value
// chunk; a pair that passes imports without error.
#pragma once

#include <cstddef>
#include <cstdint>

// True when `data` holds a well-formed chunk pair of `setName`, read for all
// instances as the stored sets are.
bool rdq4_chunkPairWellFormed(const uint8_t* data, std::size_t length, const char* setName);

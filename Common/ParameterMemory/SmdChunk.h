// Item lists and the chunk format of every data set that leaves the engine.
//
// A data set travels as a chunk pair: "F_<set>" lists the items with their
// element types and instance counts (big-endian 16-bit words), "D_<set>"
// carries the values (little-endian unless the header's byte-order flag is set).
// Each chunk starts with a 32-byte header: name[16], byte-order flag, three zero
// bytes, header value, format version (10100), payload length.
#pragma once

#include <cstdint>

// One entry of an item list: {SMD_LIST_ITEM, item number}, {SMD_LIST_COUNT | n, 0}
// (the following items have n instances) or {SMD_LIST_END, 0}.
struct SmdItemList {
    uint32_t tag;
    uint32_t value;
};

constexpr uint32_t SMD_LIST_END = 0;
constexpr uint32_t SMD_LIST_ITEM = 1;
constexpr uint32_t SMD_LIST_COUNT = 0x80000000u;

constexpr uint32_t SMD_CHUNK_VERSION = 10100;
constexpr uint32_t SMD_CHUNK_HEADER_SIZE = 32;
constexpr uint32_t SMD_CHUNK_NAME_SIZE = 16;

// Post-load pass flags of importChunk: bit 0 applies the stored recall behaviour
// (a scene recall), bit 1 applies recall behaviour 3 (a project file load).
constexpr uint32_t SMD_PASS_RECALL = 0x1;
constexpr uint32_t SMD_PASS_FILE_LOAD = 0x2;

// Every item but 1 and 189 ("default"), the setup, scene defaults and scene sets.
const SmdItemList* smd_allItems();
const SmdItemList* smd_setupItems();
const SmdItemList* smd_sceneDefaultItems();
const SmdItemList* smd_sceneItems();

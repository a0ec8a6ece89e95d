/*
 * Routes the parameter API's presentation lookups to the item UID, value table, value text and
 * default string registries. Each value-table call that reads cells wraps the engine in an
 * SmdMemoryCellReader on the stack for that one call. Two fixed item lists decide which items
 * count as saved and which a snapshot holds. The last pair exports the engine's complete chunk
 * under the name "default" and imports such a chunk back.
 */
#include "RDQ4/RDQ4Presentation.h"

#include "RDQ4/DefaultString.h"
#include "RDQ4/ItemUids.h"
#include "RDQ4/ParameterTable.h"
#include "RDQ4/ValueToString.h"

#include <algorithm>

namespace rdq4present {

std::string uidOf(int address) {
    return ItemUids::addressName(address);
}

int addressOfUid(const std::string& uid) {
    return ItemUids::address(uid);
}

bool tableToValue(SmdMemory& engine, int item, int32_t& v) {
    // The reader is destroyed when this function returns, so the pointer passed is valid only
    // during the call.
    SmdMemoryCellReader reader(engine);
    return ParameterTableRegistry::toValue(&reader, item, v);
}

// Unlike its neighbours, this takes no engine and reads no cells.
bool tableToIndex(int item, int32_t& v) {
    return ParameterTableRegistry::toIndex(item, v);
}

bool tableSnap(SmdMemory& engine, int item, int32_t& v) {
    SmdMemoryCellReader reader(engine);
    return ParameterTableRegistry::snap(&reader, item, v);
}

bool tableMinimum(SmdMemory& engine, int item, int x, int y, int32_t& v) {
    SmdMemoryCellReader reader(engine);
    return ParameterTableRegistry::minimum(&reader, item, x, y, v);
}

bool tableMaximum(SmdMemory& engine, int item, int x, int y, int32_t& v) {
    SmdMemoryCellReader reader(engine);
    return ParameterTableRegistry::maximum(&reader, item, x, y, v);
}

bool tableDefault(SmdMemory& engine, int item, int x, int y, int32_t& v) {
    SmdMemoryCellReader reader(engine);
    return ParameterTableRegistry::defaultValue(&reader, item, x, y, v);
}

std::string valueToText(int item, int32_t raw, IMemAPI* api, int x, int y) {
    return ValueToStringRegistry::toText(item, raw, api, x, y);
}

int32_t valueFromText(int item, const std::string& text, IMemAPI* api, int x, int y, bool* ok) {
    return ValueToStringRegistry::fromText(item, text, api, x, y, ok);
}

bool defaultLabel(int item, IMemAPI* api, int x, int y, std::string& label) {
    const DefaultString* generator = DefaultStringRegistry::generator(item);
    if (generator == nullptr)
        return false;
    // label is written only when a generator exists; on false it is left as it was.
    label = generator->label(api, x, y);
    return true;
}

bool isSavedItem(int item) {
    static const int kNotSaved[] = {1,   28,  35,  36,  38,  39,  43,  44,  46,  48,  49,  61,  64,
                                    66,  68,  69,  74,  81,  82,  83,  84,  85,  86,  114, 115, 119,
                                    179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 197};
    // An item is saved when it lies in 0 .. SMD_ITEM_COUNT - 1 and is missing from kNotSaved; a
    // negative or too large item is never saved. The search is linear.
    return item >= 0 && item < static_cast<int>(SMD_ITEM_COUNT) &&
           std::find(std::begin(kNotSaved), std::end(kNotSaved), item) == std::end(kNotSaved);
}

bool isSnapshotItem(int item) {
    // The list is unsorted and searched linearly; no range check is needed, since a number missing
    // from the list, out of range or not, is not a snapshot item.
    static const int kSnapshotItems[] = {
        19,  20,  21,  22,  79,  80,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,
        99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116, 152, 154,
        148, 60,  62,  6,   7,   9,   15,  0,   2,   4,   13,  16,  17,  18,  155, 40,  42,  165,
        162, 168, 63,  65,  127, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 157, 150, 125,
        198, 14,  30,  31,  34,  196, 47,  41,  52,  55,  56,  118, 132, 120, 121, 191};
    return std::find(std::begin(kSnapshotItems), std::end(kSnapshotItems), item) != std::end(kSnapshotItems);
}

std::vector<uint8_t> exportDefaults(SmdMemory& engine) {
    std::vector<uint8_t> chunk;
    uint32_t size = 0;
    // This call only sizes the chunk; a failing call or a size of zero gives an empty vector.
    if (engine.chunkSize(&size, SMD_CHUNK_VERSION, smd_allItems(), SMD_ALL_INSTANCES) < 0 || size == 0)
        return chunk;
    try {
        // A failed allocation must not throw out of the export.
        chunk.resize(size);
    } catch (...) {
        return {};  // no copy: a reset then finds nothing to load
    }
    uint32_t written = 0;
    if (engine.exportChunk(chunk.data(), size, "default", 0, SMD_CHUNK_VERSION, smd_allItems(), SMD_ALL_INSTANCES,
                           &written) < 0)
        return {};
    // The export may write less than the size asked for, so the vector is trimmed to the bytes
    // written.
    chunk.resize(written);
    return chunk;
}

int32_t importDefaults(SmdMemory& engine, const std::vector<uint8_t>& chunk) {
    // The chunk name must match the "default" of exportDefaults; the engine's status is returned
    // as is.
    return engine.importChunk(chunk.data(), static_cast<uint32_t>(chunk.size()), "default", SMD_NOTIFY_ALL,
                              SMD_ALL_INSTANCES, 0, 0);
}

}  // namespace rdq4present

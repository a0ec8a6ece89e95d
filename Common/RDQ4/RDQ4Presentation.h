// The lookups the parameter API makes in the presentation tables (item UIDs,
// value tables, value texts, default labels), the item sets that decide the
// unsaved and snapshot-changed flags, and the factory chunk of the engine.
// One place, so the API's value path reads as the algorithm it is.
#pragma once

#include "ParameterMemory/SmdMemory.h"
#include "RDQ4/IMemAPI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rdq4present {

std::string uidOf(int address);
int addressOfUid(const std::string& uid);

// Value tables: each returns false (leaving v alone) for an item without one.
bool tableToValue(SmdMemory& engine, int item, int32_t& v);
bool tableToIndex(int item, int32_t& v);
bool tableSnap(SmdMemory& engine, int item, int32_t& v);
bool tableMinimum(SmdMemory& engine, int item, int x, int y, int32_t& v);
bool tableMaximum(SmdMemory& engine, int item, int x, int y, int32_t& v);
bool tableDefault(SmdMemory& engine, int item, int x, int y, int32_t& v);

// Value texts always work on raw values.
std::string valueToText(int item, int32_t raw, IMemAPI* api, int x, int y);
int32_t valueFromText(int item, const std::string& text, IMemAPI* api, int x, int y, bool* ok);
// The default label of a text item; false when the item has no generator.
bool defaultLabel(int item, IMemAPI* api, int x, int y, std::string& label);

// Changes of these items count as unsaved (they are stored in setup, scenes or snapshots).
bool isSavedItem(int item);
// The items a snapshot holds.
bool isSnapshotItem(int item);

// The factory settings as the chunk pair "default" of all items, and back.
std::vector<uint8_t> exportDefaults(SmdMemory& engine);
int32_t importDefaults(SmdMemory& engine, const std::vector<uint8_t>& chunk);

}  // namespace rdq4present

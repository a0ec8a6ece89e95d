// Stand-ins until the value tables, value texts, default labels and UID table
// join this library: no value tables, decimal texts, no default labels, UIDs
// from the engine's item names.
#include "RDQ4/RDQ4Presentation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace rdq4present {

std::string uidOf(int address) {
    if (address == IMemAPI::kUserAssignableItem)
        return "ITEM_UID_UserAssignable";
    const SmdItemDesc* d = smd_item(static_cast<uint32_t>(address));
    return (address >= 0 && d) ? std::string("SMD_ITEM_UID_") + d->name : std::string();
}

int addressOfUid(const std::string& uid) {
    if (uid.empty())
        return -1;
    for (int a = 0; a < IMemAPI::kAddressCount; ++a)
        if (uidOf(a) == uid)
            return a;
    return -1;
}

bool isStringItem(int item) {
    static const int kStrings[] = {2, 7, 12, 79, 137, 159, 160, 161, 164, 167, 170, 172, 188};
    return std::find(std::begin(kStrings), std::end(kStrings), item) != std::end(kStrings);
}

bool tableToValue(SmdMemory&, int, int32_t&) { return false; }
bool tableToIndex(int, int32_t&) { return false; }
bool tableSnap(SmdMemory&, int, int32_t&) { return false; }
bool tableMinimum(SmdMemory&, int, int, int, int32_t&) { return false; }
bool tableMaximum(SmdMemory&, int, int, int, int32_t&) { return false; }
bool tableDefault(SmdMemory&, int, int, int, int32_t&) { return false; }

std::string valueToText(int, int32_t raw, IMemAPI*, int, int) {
    return std::to_string(raw);
}

int32_t valueFromText(int, const std::string& text, IMemAPI*, int, int, bool* ok) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    const bool good = end != text.c_str() && errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX;
    if (ok)
        *ok = good;
    return good ? static_cast<int32_t>(v) : 0;
}

bool defaultLabel(int, IMemAPI*, int, int, std::string&) { return false; }

bool isSavedItem(int item) {
    static const int kNotSaved[] = {1,   28,  35,  36,  38,  39,  43,  44,  46,  48,  49,  61,  64,
                                    66,  68,  69,  74,  81,  82,  83,  84,  85,  86,  114, 115, 119,
                                    179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 197};
    return item >= 0 && item < static_cast<int>(SMD_ITEM_COUNT) &&
           std::find(std::begin(kNotSaved), std::end(kNotSaved), item) == std::end(kNotSaved);
}

bool isSnapshotItem(int item) {
    static const int kSnapshotItems[] = {
        19,  20,  21,  22,  79,  80,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,
        99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116, 152, 154,
        148, 60,  62,  6,   7,   9,   15,  0,   2,   4,   13,  16,  17,  18,  155, 40,  42,  165,
        162, 168, 63,  65,  127, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 157, 150, 125,
        198, 14,  30,  31,  34,  196, 47,  41,  52,  55,  56,  118, 132, 120, 121, 191};
    return std::find(std::begin(kSnapshotItems), std::end(kSnapshotItems), item) != std::end(kSnapshotItems);
}

std::vector<uint8_t> exportDefaults(SmdMemory&) { return {}; }
int32_t importDefaults(SmdMemory&, const std::vector<uint8_t>&) { return SMD_E_NO_CHUNK; }

}  // namespace rdq4present

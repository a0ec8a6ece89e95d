// Item UIDs and the classification of addresses that needs no parameter
// memory. RDQ4MemAPI answers getAddressName, getAddress, isString and
// isReadOnly with these; forms store the UID text in a control and turn it
// into an address once.
#pragma once

#include <string>

#include "RDQ4/IMemAPI.h"

namespace ItemUids {

// Entries 0..198 are the engine items, 199 is empty ("no item"), 200 is the
// virtual item of the user-assignable keys.
constexpr int kUidCount = IMemAPI::kAddressCount;

// The UID of an address as a C string; "" for 199 and for any address outside
// 0..200. Never null. Safe from any thread and before main().
const char* uid(int address);

std::string addressName(int address);

// The address of a UID (exact, case-sensitive match), -1 when unknown or empty.
int address(const std::string& uid);

// A text item, addressed at element 0. Other elements of the same cell are
// single character codes and count as numbers.
bool isString(int address, int addressX, int addressY);

// Information items computed by the engine's rules; bound controls refuse edits.
bool isReadOnly(int address, int addressX, int addressY);

}  // namespace ItemUids

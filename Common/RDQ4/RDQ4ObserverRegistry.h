// The value observers of the parameter API, keyed by (address, addressX).
//
// A change scan on a processor's thread calls observers while the GUI thread
// registers and removes them. The registry is guarded by one recursive mutex
// that a walk holds while it calls observers, so once remove() returns no call
// to that observer is in flight or still to come, and its owner may destroy it.
// On the walking thread itself an observer may add or remove registrations
// (its own or others') from inside its call: the walk visits the entries that
// existed when it started and skips those removed meanwhile.
//
// Lock order: callers that also hold the engine lock take it first.
#pragma once

#include "RDQ4/IMemAPI.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class RDQ4ObserverRegistry {
public:
    // addressY is not part of a registration.
    static uint32_t key(int address, int addressX) {
        return (static_cast<uint32_t>(static_cast<uint16_t>(addressX)) << 16) |
               static_cast<uint16_t>(address);
    }

    // Appends a registration (the same observer may be registered twice).
    bool add(IMemAPIValueObserver* observer, int address, int addressX);
    // Removes the first registration of the observer for the key.
    bool remove(IMemAPIValueObserver* observer, int address, int addressX);
    // Drops every registration (the observers are not owned).
    void clear();

    // Calls updateValue(address, addressX, y) for y = 0 .. elementCount - 1 on
    // every observer of the key, one observer's calls before the next one's.
    void notify(int address, int addressX, int elementCount);

    // Registrations of one key (for tests and diagnostics).
    int count(int address, int addressX);

private:
    void compact();

    std::recursive_mutex mutex_;
    // Removed entries become null while a walk runs and are compacted after it.
    std::map<uint32_t, std::vector<IMemAPIValueObserver*>> lists_;
    int walkDepth_ = 0;
    bool hasHoles_ = false;
};

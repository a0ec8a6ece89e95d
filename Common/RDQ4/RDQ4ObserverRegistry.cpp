/*
 * Keeps per-key lists of observer pointers and calls them under one recursive mutex. add and
 * remove change the lists, and notify walks one list by index while counting its nesting in
 * walkDepth_. While that count is above zero, remove and clear called from inside an observer on
 * the same thread set entries to null instead of erasing them, and they mark hasHoles_. When the
 * outermost walk ends with holes marked, compact strips the nulls from every list. count skips
 * nulls, so it reports live registrations even in the middle of a walk.
 */
#include "RDQ4/RDQ4ObserverRegistry.h"

#include <algorithm>

bool RDQ4ObserverRegistry::add(IMemAPIValueObserver* observer, int address, int addressX) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    try {
        // operator[] creates an empty list for a new key; if allocating there or in push_back
        // fails, add returns false instead of throwing.
        lists_[key(address, addressX)].push_back(observer);
    } catch (...) {
        return false;
    }
    return true;
}

bool RDQ4ObserverRegistry::remove(IMemAPIValueObserver* observer, int address, int addressX) {
    // Null entries are the holes a walk leaves, and find would otherwise match one of them.
    if (observer == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    auto list = lists_.find(key(address, addressX));
    if (list == lists_.end())
        return false;
    auto entry = std::find(list->second.begin(), list->second.end(), observer);
    if (entry == list->second.end())
        return false;
    if (walkDepth_ > 0) {
        // A walk on this thread indexes these lists: keep positions stable.
        *entry = nullptr;
        hasHoles_ = true;
    } else {
        // Outside a walk the entry is erased at once; a list left empty stays in the map.
        list->second.erase(entry);
    }
    return true;
}

void RDQ4ObserverRegistry::clear() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Inside a walk every list keeps its size, so notify's index stays valid; all entries become
    // null, and the walk's re-read after each call ends it.
    if (walkDepth_ > 0) {
        for (auto& list : lists_)
            std::fill(list.second.begin(), list.second.end(), nullptr);
        hasHoles_ = true;
    } else {
        lists_.clear();
    }
}

int RDQ4ObserverRegistry::count(int address, int addressX) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    auto list = lists_.find(key(address, addressX));
    if (list == lists_.end())
        return 0;
    // Holes are not counted, so a removal made during a walk shows at once.
    return static_cast<int>(
        std::count_if(list->second.begin(), list->second.end(), [](IMemAPIValueObserver* o) { return o != nullptr; }));
}

void RDQ4ObserverRegistry::notify(int address, int addressX, int elementCount) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    auto list = lists_.find(key(address, addressX));
    if (list == lists_.end() || list->second.empty())
        return;
    // Map nodes stay put; the vector may grow (and move) under us, so walk by
    // index and only up to the entries that existed when the walk began.
    std::vector<IMemAPIValueObserver*>& entries = list->second;
    const std::size_t n = entries.size();
    // Raised before the first call, so that remove and clear reentering on this thread through the
    // recursive mutex leave holes instead of shifting entries.
    ++walkDepth_;
    for (std::size_t i = 0; i < n; ++i) {
        IMemAPIValueObserver* observer = entries[i];
        // Re-reading the entry after each call ends a removed observer's remaining calls: with
        // elementCount 3 and an observer that removes itself during y = 1, it gets the calls for y
        // = 0 and y = 1 only.
        for (int y = 0; y < elementCount && observer != nullptr; ++y) {
            observer->updateValue(address, addressX, y);
            // Removed (or the registry cleared) during its own call: stop.
            observer = i < entries.size() ? entries[i] : nullptr;
        }
    }
    --walkDepth_;
    // Only the outermost walk compacts, because an outer walk still indexes its list by position
    // while a nested notify runs.
    if (walkDepth_ == 0 && hasHoles_)
        compact();
}

// Runs under the mutex that notify holds and erases the nulls from every list, not only from the
// list that was walked.
void RDQ4ObserverRegistry::compact() {
    for (auto& list : lists_) {
        auto& v = list.second;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    }
    hasHoles_ = false;
}

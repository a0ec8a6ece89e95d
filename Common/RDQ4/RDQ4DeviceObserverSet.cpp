/*
 * Keeps the bookkeeping behind Slot::call and Slot::set. enter and leave add and remove a Running
 * note under mutex_. replace stores the new observer, raises the slot's generation and blocks on
 * changed_ until no older call of that slot on another thread remains. When the replacing thread
 * is itself inside a call, it does not wait for calls whose threads are also waiting in replace.
 */
#include "RDQ4/RDQ4DeviceObserverSet.h"

#include <algorithm>

void* RDQ4DeviceObserverSet::enter(SlotState& slot)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (slot.observer == nullptr)
        return nullptr;
    // The note keeps the generation the call started under, so replace can pick out calls that
    // took an older observer.
    running_.push_back({&slot, slot.generation, std::this_thread::get_id()});
    return slot.observer;
}

void RDQ4DeviceObserverSet::leave(SlotState& slot)
{
    const std::thread::id self = std::this_thread::get_id();
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Calls on one thread nest: the innermost one of the slot ends first.
        for (auto r = running_.rbegin(); r != running_.rend(); ++r) {
            if (r->slot == &slot && r->thread == self) {
                // std::next(r).base() is the forward iterator to the element r points at.
                running_.erase(std::next(r).base());
                break;
            }
        }
        wake = !waiting_.empty();
    }
    if (wake)
        changed_.notify_all();
}

bool RDQ4DeviceObserverSet::parked(std::thread::id thread) const
{
    return std::find(waiting_.begin(), waiting_.end(), thread) != waiting_.end();
}

void RDQ4DeviceObserverSet::replace(SlotState& slot, void* observer)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    slot.observer = observer;
    const uint64_t generation = ++slot.generation;
    // Tells whether the replacing thread is itself inside some observer call; only then are other
    // parked threads excused.
    const bool insideCall = std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return r.thread == self;
    });
    waiting_.push_back(self);
    // Another waiter may have been waiting only for this thread's call.
    changed_.notify_all();
    changed_.wait(lock, [&] {
        return std::none_of(running_.begin(), running_.end(), [&](const Running& r) {
            return r.slot == &slot && r.generation < generation && r.thread != self &&
                   !(insideCall && parked(r.thread));
        });
    });
    // Leaving only takes an excuse away from the other waiters: no wake-up.
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), self));
}

void* RDQ4DeviceObserverSet::current(const SlotState& slot) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return slot.observer;
}

std::size_t RDQ4DeviceObserverSet::runningCalls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_.size();
}

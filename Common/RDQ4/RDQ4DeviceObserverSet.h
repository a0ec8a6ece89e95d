// The status, meter, synchronisation and firmware observers of a processor
// model, and the hand-over that lets the GUI replace one while the link's
// task, a transfer task or the meter stream is calling it.
//
// A call holds no lock while the observer runs: it notes itself (slot,
// generation, thread) under the set's own mutex, runs, and takes the note
// away. set() stores the new observer and returns only when no call that took
// the one before is still running, so its owner may destroy it at once.
// set() does not wait for:
//   - calls on its own thread: an observer that clears or replaces itself (or
//     another one) from inside its own call returns from set() at once, and
//     the caller of that call tells it nothing more;
//   - when set() is itself called from inside an observer call, calls whose
//     threads are waiting in set() as well: two observers that clear each
//     other from their calls on two threads would otherwise wait for ever.
// Calls that begin after set() stored the new observer call the new one.
//
// Lock order: the set's mutex is taken last and held only for bookkeeping,
// never while an observer runs. A thread that calls set() must not hold a lock
// that a running observer call may need (the engine lock, the model's mutex):
// the parameter API's setters take none.
#pragma once

#include "RDQ4/RDQ4DeviceObservers.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class RDQ4DeviceObserverSet {
    struct SlotState {
        void* observer = nullptr;  // under mutex_
        uint64_t generation = 0;   // under mutex_; one more at every set()
    };

public:
    template <typename T>
    class Slot {
    public:
        explicit Slot(RDQ4DeviceObserverSet& owner) : owner_(owner) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        // Replaces the observer (null clears it); see the hand-over above.
        void set(T* observer) { owner_.replace(state_, observer); }
        // The observer set right now (for tests and diagnostics).
        T* load() const { return static_cast<T*>(owner_.current(state_)); }
        // Calls (observer->*op)(args...) when an observer is set; true when
        // one was called.
        template <typename... Params, typename... Args>
        bool call(void (T::*op)(Params...), Args&&... args)
        {
            Call running(owner_, state_);
            if (running.observer == nullptr)
                return false;
            (static_cast<T*>(running.observer)->*op)(std::forward<Args>(args)...);
            return true;
        }

    private:
        RDQ4DeviceObserverSet& owner_;
        SlotState state_;
    };

    RDQ4DeviceObserverSet() = default;
    RDQ4DeviceObserverSet(const RDQ4DeviceObserverSet&) = delete;
    RDQ4DeviceObserverSet& operator=(const RDQ4DeviceObserverSet&) = delete;

    Slot<IRDQ4DeviceStatusObserver> deviceStatus{*this};
    Slot<IRDQ4RunStatusObserver> runStatus{*this};
    Slot<IRDQ4DanteStatusObserver> danteStatus{*this};
    Slot<IRDQ4SynchronizeObserver> synchronize{*this};
    Slot<IRDQ4FirmwareUpdateObserver> firmwareUpdate{*this};
    Slot<IRDQ4MeterObserver> outLevelMeter{*this};
    Slot<IRDQ4MeterObserver> channelMeter{*this};
    Slot<IRDQ4MeterObserver> grMeter{*this};
    Slot<IRDQ4MeterObserver> compOutMeter{*this};

    // Observer calls running right now (for tests).
    std::size_t runningCalls() const;

private:
    // One observer call, noted for as long as it runs.
    class Call {
    public:
        Call(RDQ4DeviceObserverSet& owner, SlotState& slot) : owner_(owner), slot_(slot)
        {
            observer = owner_.enter(slot_);
        }
        ~Call()
        {
            if (observer != nullptr)
                owner_.leave(slot_);
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        void* observer = nullptr;

    private:
        RDQ4DeviceObserverSet& owner_;
        SlotState& slot_;
    };

    struct Running {
        const SlotState* slot;
        uint64_t generation;
        std::thread::id thread;
    };

    // The observer to call (null: none, and nothing noted).
    void* enter(SlotState& slot);
    void leave(SlotState& slot);
    void replace(SlotState& slot, void* observer);
    void* current(const SlotState& slot) const;
    bool parked(std::thread::id thread) const;  // mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Running> running_;
    // Threads waiting in replace(), one entry per wait.
    std::vector<std::thread::id> waiting_;
};

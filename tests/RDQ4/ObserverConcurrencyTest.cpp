// Registrations made on one thread while another thread's writes run the
// change scan: once removeObserver returns, the observer is never called again
// and may be destroyed at once.
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

std::atomic<int> callsAfterRemoval{0};

struct GuardedObserver : IMemAPIValueObserver {
    RDQ4MemAPI* api;
    std::atomic<bool> removed{false};
    std::atomic<int> calls{0};
    explicit GuardedObserver(RDQ4MemAPI* a) : api(a) {}
    void updateValue(int address, int x, int y) override {
        if (removed.load())
            ++callsAfterRemoval;
        api->getValue(address, x, y);  // reads back under the re-entrant engine lock
        ++calls;
    }
};

TEST(MemAPIObserverConcurrency, RemovedObserversAreNeverCalledAgain) {
    RDQ4MemAPI api;
    std::atomic<bool> stop{false};
    std::atomic<long> writes{0};
    std::thread writer([&] {
        for (int i = 0; !stop.load(); ++i) {
            api.setValue(SMD_ChProcInEqGain, 0, 1, (i % 2) ? 10 : -10);  // every write changes the cell
            ++writes;
        }
    });

    for (int round = 0; round < 300; ++round) {
        std::unique_ptr<GuardedObserver> o(new GuardedObserver(&api));
        ASSERT_TRUE(api.addObserver(o.get(), 97, 0, 0));
        // Wait until the scan has reached it at least once.
        const long start = writes.load();
        while (o->calls.load() == 0 && writes.load() < start + 100000)
            std::this_thread::yield();
        ASSERT_TRUE(api.removeObserver(o.get(), 97, 0, 0));
        o->removed.store(true);
        o.reset();  // destroyed at once: a late call would touch freed memory
    }
    stop.store(true);
    writer.join();
    EXPECT_EQ(0, callsAfterRemoval.load());
}

}  // namespace

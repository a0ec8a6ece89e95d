// The parameter API's write path with its change scan, and a full reset.
//   setValue on a scalar item and on a 36-element item with 0, 1 and 10
//   observers of the written instance; initialize() with an observer on every
//   (item, instance) pair.
#include "BenchStats.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct CountingObserver : IMemAPIValueObserver {
    long calls = 0;
    void updateValue(int, int, int) override { ++calls; }
};

void benchWrite(const char* what, int item, int observerCount, double targetNs) {
    RDQ4MemAPI api;
    std::vector<CountingObserver> observers(static_cast<std::size_t>(observerCount));
    for (CountingObserver& o : observers)
        api.addObserver(&o, item, 0, 0);
    int i = 0;
    // Alternate the value so that every write is a change and runs the scan.
    const bench::Stats s = bench::measureNs(9, 20000, [&] { api.setValue(item, 0, 0, (++i & 1) ? 10 : -10); });
    char name[128];
    std::snprintf(name, sizeof name, "setValue %s, %d observer%s", what, observerCount, observerCount == 1 ? "" : "s");
    bench::report(name, s, "ns", targetNs);
}

}  // namespace

int main() {
    for (int n : {0, 1, 10})
        benchWrite("scalar (87)", 87, n, n == 1 ? 2000 : 0);
    for (int n : {0, 1, 10})
        benchWrite("36 elements (17)", 17, n, 0);

    RDQ4MemAPI api;
    std::vector<std::unique_ptr<CountingObserver>> observers;
    for (uint32_t item = 0; item < SMD_ITEM_COUNT; ++item) {
        for (uint32_t x = 0; x < smd_instanceCount(smd_itemTable[item]); ++x) {
            observers.emplace_back(new CountingObserver);
            api.addObserver(observers.back().get(), static_cast<int>(item), static_cast<int>(x), 0);
        }
    }
    // Every run starts from memory that differs from the factory settings in
    // every item, so the reset reports (and notifies) all of it.
    std::vector<double> ms;
    for (int run = 0; run < 9; ++run) {
        for (uint32_t item = 0; item < SMD_ITEM_COUNT; ++item) {
            const SmdItemDesc& d = smd_itemTable[item];
            for (uint32_t x = 0; x < smd_instanceCount(d); ++x)
                api.writeValue(static_cast<int>(item), static_cast<int>(x), 0,
                               d.defaultValue == d.maximum ? d.minimum : d.maximum, false);
        }
        const double t0 = bench::nowSeconds();
        api.initialize();
        ms.push_back((bench::nowSeconds() - t0) * 1e3);
    }
    long calls = 0;
    for (const auto& o : observers)
        calls += o->calls;
    bench::report("initialize(), observer on every (item, x)", bench::summarize(ms), "ms", 10);
    std::printf("(%zu observers, %ld calls in all runs)\n", observers.size(), calls);
    return 0;
}

// Edit-to-wire and wire-to-observer latency of the whole core against the
// simulated processor on loopback:
//   edit-to-wire:     RDQ4MemAPI::setValue until the "set" line arrives at the processor
//   wire-to-observer: the processor's "NOTIFY set" until the value observer is called
// 1000 of each, one at a time; p50 and p99 against the design's 20 ms tick and
// 10 ms send cycle. Discovery broadcasts, so the program enters a private
// network namespace of its own (loopback only) when it is not in one.
#include "PrivateNetwork/PrivateNetwork.h"
#include "../../tests/RDQ4/OnlineHarness.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemPathTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEdits = 1000;
constexpr int kEditItem = SMD_ChProcInTrim;      // plain value, eight channels
constexpr int kReportItem = SMD_ChProcInPhase;   // 0 or 1, alternated per channel
constexpr int kWaitMs = 2000;

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Waits for one event stamped by another thread.
class Stamp {
public:
    void arm(const std::string& expected) {
        std::lock_guard<std::mutex> lock(lock_);
        expected_ = expected;
        hit_ = false;
    }
    void offer(const std::string& what) {
        std::lock_guard<std::mutex> lock(lock_);
        if (!hit_ && what == expected_) {
            at_ = Clock::now();
            hit_ = true;
            changed_.notify_all();
        }
    }
    bool wait(Clock::time_point* at) {
        std::unique_lock<std::mutex> lock(lock_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return hit_; }))
            return false;
        *at = at_;
        return true;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::string expected_;
    bool hit_ = false;
    Clock::time_point at_;
};

// Stamps the first call for the armed cell and value (the value is read back).
class ValueStamp : public IMemAPIValueObserver {
public:
    ValueStamp(RDQ4MemAPI& api, Stamp& stamp) : api_(api), stamp_(stamp) {}
    void updateValue(int address, int x, int y) override {
        stamp_.offer(std::to_string(address) + " " + std::to_string(x) + " " +
                     std::to_string(api_.readValue(address, x, y, nullptr, false)));
    }

private:
    RDQ4MemAPI& api_;
    Stamp& stamp_;
};

// A gap of 0 to 22 ms, spread evenly over the edits.
void pause(int i) {
    std::this_thread::sleep_for(std::chrono::milliseconds((i * 7) % 23));
}

void print(const char* name, const std::vector<double>& ms, double p50Target, double p99Target) {
    if (ms.size() < static_cast<std::size_t>(kEdits)) {
        std::printf("%-36s incomplete: %zu of %d samples\n", name, ms.size(), kEdits);
        return;
    }
    const double p50 = percentile(ms, 0.50), p99 = percentile(ms, 0.99);
    std::printf("%-36s n=%zu  p50 %7.2f ms (target < %.0f: %s)  p99 %7.2f ms (target < %.0f: %s)  max %.2f ms\n",
                name, ms.size(), p50, p50Target, p50 < p50Target ? "met" : "MISSED", p99, p99Target,
                p99 < p99Target ? "met" : "MISSED", ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

int run() {
    os_init();
    int status = 0;
    {
        RDQ4MemAPI api;
        online::OnlineRig rig(api);
        if (!rig.start() || !rig.connect(1)) {
            std::fprintf(stderr, "setup failed: %s\n", rig.error.c_str());
            return 1;
        }
        const std::string editPath = RDQ4Protocol::ItemPathTable.pathOf(kEditItem);
        const std::string reportPath = RDQ4Protocol::ItemPathTable.pathOf(kReportItem);

        Stamp wire;
        rig.sim->setLineHook([&](const std::string& line) { wire.offer(line); });
        std::vector<double> editToWire;
        for (int i = 0; i < kEdits; ++i) {
            const int x = i % SMD_CHANNEL_COUNT;
            const int value = (i / SMD_CHANNEL_COUNT) % 2 ? 100 - i % 50 : -100 + i % 50;
            const std::string line = "set " + editPath + " " + std::to_string(x) + " 0 " + std::to_string(value);
            // Edits come at any moment of the link's 20 ms cycle, not just
            // after the line before arrived.
            pause(i);
            wire.arm(line);
            const auto t0 = Clock::now();
            api.setValue(kEditItem, x, 0, value);
            Clock::time_point t1;
            if (!wire.wait(&t1)) {
                std::fprintf(stderr, "edit %d never arrived: %s\n", i, line.c_str());
                status = 1;
                break;
            }
            editToWire.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }

        Stamp seen;
        ValueStamp observer(api, seen);
        for (int x = 0; x < SMD_CHANNEL_COUNT; ++x)
            api.addObserver(&observer, kReportItem, x, 0);
        const int lo = api.getMinimum(kReportItem, 0, 0), hi = api.getMaximum(kReportItem, 0, 0);
        std::vector<double> wireToObserver;
        for (int i = 0; i < kEdits && status == 0; ++i) {
            const int x = i % SMD_CHANNEL_COUNT;
            // A value other than the one the cell holds, so each report is a change.
            const int value = (i / SMD_CHANNEL_COUNT) % 2 ? lo : hi;
            pause(i);
            seen.arm(std::to_string(kReportItem) + " " + std::to_string(x) + " " + std::to_string(value));
            const auto t0 = Clock::now();
            rig.sim->notifySet(reportPath, x, 0, std::to_string(value));
            Clock::time_point t1;
            if (!seen.wait(&t1)) {
                std::fprintf(stderr, "report %d never reached the observer\n", i);
                status = 1;
                break;
            }
            wireToObserver.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        for (int x = 0; x < SMD_CHANNEL_COUNT; ++x)
            api.removeObserver(&observer, kReportItem, x, 0);
        rig.sim->setLineHook(nullptr);

        print("edit-to-wire (setValue -> line)", editToWire, 20, 35);
        print("wire-to-observer (NOTIFY -> updateValue)", wireToObserver, 20, 35);
        rig.stop();
    }
    os_shutdown();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (!privatenet::enter(argc, argv))
        return 1;
    return run();
}

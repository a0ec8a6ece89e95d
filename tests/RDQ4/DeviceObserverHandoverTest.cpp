// Replacing the status, meter, synchronisation and firmware observers while
// the processor's reports call them. First the hand-over's rules on their own,
// then the parameter API over the real control link against the simulated
// processor: a meter stream, a NOTIFY flood, synchronisations and a firmware
// update run while the GUI thread replaces and clears the observers and some
// observers clear themselves from their own calls.
#include "../SCPDevice/LinkFixture.h"
#include "SyncFakes.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "SimProcessor/SimDeviceCommands.h"
#include "SimProcessor/SimSync.h"

#include <deque>
#include <future>
#include <random>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new TaskLayerEnvironment);

// A meter observer that holds its call until released.
class HeldMeter : public IRDQ4MeterObserver {
public:
    void updateMeter() override
    {
        ++inCall;
        ++calls;
        entered = true;
        waitUntil([&] { return released.load(); }, kTestWait);
        --inCall;
    }
    std::atomic<int> inCall{0};
    std::atomic<int> calls{0};
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};

// A meter observer whose call runs `body` (from inside the call).
class ActingMeter : public IRDQ4MeterObserver {
public:
    void updateMeter() override
    {
        ++calls;
        if (body)
            body();
    }
    std::function<void()> body;
    std::atomic<int> calls{0};
};

} // namespace

TEST(DeviceObserverSet, SetReturnsOnlyWhenTheReplacedObserversCallsHaveEnded)
{
    RDQ4DeviceObserverSet set;
    HeldMeter old;
    ActingMeter next;
    ActingMeter other;
    set.channelMeter.set(&old);
    std::thread stream([&] { set.channelMeter.call(&IRDQ4MeterObserver::updateMeter); });
    ASSERT_TRUE(waitUntil([&] { return old.entered.load(); }));

    std::atomic<bool> returned{false};
    std::thread gui([&] {
        set.channelMeter.set(&next);
        returned = true;
    });
    ASSERT_TRUE(waitUntil([&] { return set.channelMeter.load() == &next; }));
    // Calls from now on reach the new observer, while the old one still runs.
    EXPECT_TRUE(set.channelMeter.call(&IRDQ4MeterObserver::updateMeter));
    EXPECT_EQ(1, next.calls.load());
    EXPECT_EQ(1, old.calls.load());
    // Another slot is not held up by it.
    set.grMeter.set(&other);
    set.grMeter.set(nullptr);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned.load()) << "set() returned while the replaced observer was still running";

    old.released = true;
    gui.join();
    stream.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(0, old.inCall.load());
    EXPECT_EQ(0u, set.runningCalls());
    set.channelMeter.set(nullptr);
    EXPECT_FALSE(set.channelMeter.call(&IRDQ4MeterObserver::updateMeter)) << "nothing set, nothing called";
}

// From inside its own call an observer may clear or replace itself, or clear
// another slot whose observer is clearing this one on another thread: none of
// these waits for the other, and the cleared observer hears nothing more. A
// thread outside any call still waits for both.
TEST(DeviceObserverSet, ObserversClearingThemselvesOrEachOtherDoNotWaitForEachOther)
{
    withinTime(20000, "observers clearing from their own calls", [] {
        RDQ4DeviceObserverSet set;
        ActingMeter self;
        ActingMeter replacement;
        self.body = [&] { set.channelMeter.set(&replacement); };
        set.channelMeter.set(&self);
        EXPECT_TRUE(set.channelMeter.call(&IRDQ4MeterObserver::updateMeter));
        EXPECT_TRUE(set.channelMeter.call(&IRDQ4MeterObserver::updateMeter));
        EXPECT_EQ(1, self.calls.load());
        EXPECT_EQ(1, replacement.calls.load());

        // Two threads, each inside one observer's call, clear the other's slot.
        ActingMeter a;
        ActingMeter b;
        std::atomic<int> inside{0};
        std::atomic<bool> bothCleared{false};
        std::atomic<bool> outsiderReturned{false};
        auto meet = [&] {
            ++inside;
            waitUntil([&] { return inside.load() == 2; });
        };
        a.body = [&] {
            meet();
            set.grMeter.set(nullptr);
        };
        b.body = [&] {
            meet();
            set.compOutMeter.set(nullptr);
            waitUntil([&] { return bothCleared.load(); });
            std::this_thread::sleep_for(20ms);
            EXPECT_FALSE(outsiderReturned.load()) << "a thread outside any call passed a running one";
        };
        set.compOutMeter.set(&a);
        set.grMeter.set(&b);
        std::thread ta([&] { set.compOutMeter.call(&IRDQ4MeterObserver::updateMeter); });
        std::thread tb([&] { set.grMeter.call(&IRDQ4MeterObserver::updateMeter); });
        ASSERT_TRUE(waitUntil([&] { return set.compOutMeter.load() == nullptr && set.grMeter.load() == nullptr; }));
        std::thread outsider([&] {
            set.grMeter.set(nullptr);
            outsiderReturned = true;
        });
        bothCleared = true;
        ta.join();
        tb.join();
        outsider.join();
        EXPECT_FALSE(set.compOutMeter.call(&IRDQ4MeterObserver::updateMeter));
        EXPECT_FALSE(set.grMeter.call(&IRDQ4MeterObserver::updateMeter));
        EXPECT_EQ(1, a.calls.load());
        EXPECT_EQ(1, b.calls.load());
        EXPECT_EQ(0u, set.runningCalls());
    });
}

namespace {

// A status observer that checks, on every call, that the engine lock is free
// for other threads, and clears itself at the call named `clearAt`.
class LockCheckingStatus : public IRDQ4DeviceStatusObserver, public IRDQ4MeterObserver {
public:
    explicit LockCheckingStatus(RDQ4MemAPI& api) : api_(api) {}
    void updateRunMode() override { call("runMode"); }
    void updateError() override { call("error"); }
    void updateFs() override { call("fs"); }
    void updateLockStatus() override { call("lockStatus"); }
    void updatePower1() override { call("power1"); }
    void updatePower2() override { call("power2"); }
    void updateMeter() override { call("meter"); }

    std::string clearAt;
    std::vector<std::string> calls;
    int underEngineLock = 0;

private:
    void call(const char* what)
    {
        calls.push_back(what);
        auto other = std::async(std::launch::async, [this] {
            api_.engine()->lock();
            api_.engine()->unlock();
        });
        if (other.wait_for(std::chrono::milliseconds(kTestWait)) != std::future_status::ready)
            ++underEngineLock;
        if (clearAt == what) {
            api_.setDeviceStatusObserver(nullptr);
            api_.setChannelMeterObserver(nullptr);
        }
    }
    RDQ4MemAPI& api_;
};

} // namespace

TEST(DeviceObserverSet, AttachAndDetachTellTheObserversWithoutTheEngineLock)
{
    RDQ4MemAPI api;
    FakeLink link; // owns the model
    TestModel* model = new TestModel(&link);
    LockCheckingStatus status(api);
    api.setDeviceStatusObserver(&status);
    api.setChannelMeterObserver(&status);
    api.attachDeviceModel(model);
    EXPECT_EQ((std::vector<std::string>{"runMode", "error", "fs", "lockStatus", "power1", "power2"}), status.calls);

    // Cleared from inside the detach's report: nothing more of it.
    status.calls.clear();
    status.clearAt = "fs";
    api.detachDeviceModel();
    EXPECT_EQ((std::vector<std::string>{"runMode", "error", "fs"}), status.calls);
    EXPECT_EQ(0, status.underEngineLock);
    EXPECT_EQ(nullptr, model->observers()->deviceStatus.load());
    EXPECT_EQ(nullptr, model->observers()->channelMeter.load()) << "the detached model keeps the API's observers";
}

// ==== the whole link under load ==================================================

namespace {

struct Tally {
    std::atomic<int> late{0};          // calls that began after the observer's setter returned
    std::atomic<int> stillRunning{0};  // calls still running when the setter returned
    std::atomic<int> selfClears{0};
    std::atomic<int> status{0};
    std::atomic<int> meter{0};
    std::atomic<int> syncProgress{0};
};

// One observer of every kind. Each object is set into one slot once and never
// again, so a call after it was retired is a broken hand-over. It reads the
// state through the parameter API, as a view does, from whichever thread
// calls it.
class Watched : public IRDQ4DeviceStatusObserver,
                public IRDQ4RunStatusObserver,
                public IRDQ4DanteStatusObserver,
                public IRDQ4MeterObserver,
                public IRDQ4SynchronizeObserver,
                public IRDQ4FirmwareUpdateObserver {
public:
    // clearSelf clears this observer's slot; run from inside the call that
    // makes `clearAfter` calls (0: never).
    Watched(RDQ4MemAPI& api, Tally& tally, std::function<void()> clearSelf, int clearAfter)
        : api_(api), tally_(tally), clearSelf_(std::move(clearSelf)), clearAfter_(clearAfter)
    {
    }

    void updateRunMode() override { status([&] { api_.getRunMode(); }); }
    void updateError() override { status([] {}); }
    void updateFs() override { status([] {}); }
    void updateLockStatus() override { status([] {}); }
    void updatePower1() override { status([] {}); }
    void updatePower2() override { status([] {}); }
    void updateRunStatus() override { status([&] { api_.getRunStatus(); }); }
    void updateDanteLockStatus() override { status([&] { api_.getDanteLockStatus(); }); }
    void updateMeter() override
    {
        Scope s(*this);
        api_.getChannelMeter();
        ++tally_.meter;
    }
    void synchronizeEnter() override { Scope s(*this); }
    void synchronizeComplete() override { Scope s(*this); }
    void synchronizeProgress(int) override
    {
        Scope s(*this);
        api_.getSynchronizeError();
        ++tally_.syncProgress;
    }
    void synchronizeError() override { Scope s(*this); }
    void compatibleCodeMismatch(bool) override { Scope s(*this); }
    void firmwareUpdateEnter() override { Scope s(*this); }
    void firmwareUpdateComplete() override { Scope s(*this); }
    void firmwareUpdateProgress(int, int, int, int) override
    {
        Scope s(*this);
        api_.getFirmwareUpdateStatus();
    }
    void firmwareUpdateError() override { Scope s(*this); }

    // Set by whoever replaced it, once the setter has returned.
    std::atomic<bool> retired{false};
    std::atomic<int> inCall{0};

private:
    class Scope {
    public:
        explicit Scope(Watched& w) : w_(w)
        {
            if (w_.retired.load())
                ++w_.tally_.late;
            ++w_.inCall;
            const int n = ++w_.calls_;
            if (w_.clearAfter_ != 0 && n == w_.clearAfter_) {
                w_.clearSelf_();
                ++w_.tally_.selfClears;
                w_.retired = true;
            }
            // A view's call takes a moment (it copies the state it reads).
            std::this_thread::sleep_for(50us);
        }
        ~Scope() { --w_.inCall; }

    private:
        Watched& w_;
    };
    template <typename Read>
    void status(Read read)
    {
        Scope s(*this);
        read();
        ++tally_.status;
    }

    RDQ4MemAPI& api_;
    Tally& tally_;
    std::function<void()> clearSelf_;
    int clearAfter_;
    std::atomic<int> calls_{0};
};

class ObserverHandover : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(startSim(sim));
        // Synchronisation and device commands share the "event" word.
        simSync.reset(new SimSync(*sim));
        commands.reset(new SimDeviceCommands(
            *sim, [this](const SimCommand& c, std::vector<std::string>& r) { simSync->handleEvent(c, r); }));
        commands->setFirmwareModules({"main.bin", "dsp.bin"});
        makeDevice(sim->address());
        recorder.hook = [this](const std::string& kind, SCPDevice* d) {
            if (kind == "connect") {
                SyncModel* model = new SyncModel(d);
                for (const std::string& name : SimSync::namesOf("ALL"))
                    model->editorFiles[name] = bytesOf(name + std::string(900, '.'));
                model->setTransferAddresses(ipv4Address("127.0.0.1"), ipv4Address(sim->address()));
                api.attachDeviceModel(model);
            } else if (kind == "disconnect") {
                api.detachDeviceModel();
            }
        };
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(recorder.waitFor("connect"));
    }
    void TearDown() override
    {
        device.reset(); // the model goes before the processor
        recorder.hook = nullptr;
        commands.reset();
        simSync.reset();
        sim.reset();
        LinkTest::TearDown();
    }
    SyncModel* model() { return static_cast<SyncModel*>(api.attachedModel()); }

    RDQ4MemAPI api;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SimSync> simSync;
    std::unique_ptr<SimDeviceCommands> commands;
};

// What the processor sends while the test runs: every meter, the status
// words, the run and Dante states (each changing, so each is reported) and
// parameter changes.
std::string streamChunk(int n)
{
    using namespace RDQ4Protocol;
    const std::string v = std::to_string(n % 50);
    std::string chunk;
    auto line = [&](const std::string& l) { chunk += l + "\n"; };
    for (const char* path : {ChannelMeterPath, CompOutMeterPath, OutLevelMeterPath})
        line(std::string("NOTIFY mtr ") + path + " level " + v + " 1 2 3");
    line(std::string("NOTIFY mtr ") + GRMeterPath + " gr " + v + " 4 5");
    line(std::string("NOTIFY devstatus runmode ") + (n % 2 ? "normal" : "emergency"));
    line("NOTIFY devstatus fs " + std::to_string(44100 + n % 2));
    line("NOTIFY devstatus error " + std::to_string(n % 2));
    line(std::string("NOTIFY set ") + RunStatusPath + " 0 0 " + std::to_string(n % 2));
    line(std::string("NOTIFY set ") + DanteLockStatusPath + " 0 0 " + std::to_string(n % 2));
    line(std::string("NOTIFY set ") + ItemPathTable.pathOf(87) + " " + std::to_string(n % 8) + " 0 " + v);
    return chunk;
}

std::vector<char> firmwareBytes(size_t size, char seed)
{
    std::vector<char> b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = char(seed + i % 97);
    return b;
}

} // namespace

TEST_F(ObserverHandover, ObserversReplacedAndClearedWhileTheProcessorReports)
{
    Tally tally;
    // Each slot's setter, as a view calls it.
    const std::vector<std::function<void(Watched*)>> setters = {
        [&](Watched* o) { api.setDeviceStatusObserver(o); },
        [&](Watched* o) { api.setRunStatusObserver(o); },
        [&](Watched* o) { api.setDanteStatusObserver(o); },
        [&](Watched* o) { api.setSynchronizeObserver(o); },
        [&](Watched* o) { api.setFirmwareUpdateObserver(o); },
        [&](Watched* o) { api.setOutLevelMeterObserver(o); },
        [&](Watched* o) { api.setChannelMeterObserver(o); },
        [&](Watched* o) { api.setGRMeterObserver(o); },
        [&](Watched* o) { api.setCompOutMeterObserver(o); },
    };
    // Kept to the end: a broken hand-over shows as a count, not a crash.
    std::deque<std::unique_ptr<Watched>> made;
    std::vector<Watched*> current(setters.size(), nullptr);

    std::atomic<bool> done{false};
    std::atomic<int> chunks{0};
    std::thread processor([&] {
        for (int n = 0; !done.load(); ++n) {
            if (sim->sendRaw(streamChunk(n)))
                ++chunks;
            std::this_thread::sleep_for(1ms);
        }
    });
    // The user: synchronisations both ways, then a firmware update, twice.
    std::string failure;
    std::thread user([&] {
        const std::vector<FirmwareFile> files = {{"main.bin", firmwareBytes(3000, 'a')},
                                                 {"dsp.bin", firmwareBytes(700, 'k')}};
        for (int round = 0; round < 2 && failure.empty(); ++round) {
            for (int direction : {0, 1, 0}) {
                SyncModel* m = model();
                if (!m || !m->startSynchronize(direction, 1, -1)) {
                    failure = "no synchronisation started";
                    break;
                }
                if (!waitUntil([&] { return !m->isSynchronizing(); }, 60000) || m->syncError.load() != 0) {
                    failure = "a synchronisation failed: " + std::to_string(m->syncError.load());
                    break;
                }
            }
            if (!failure.empty() || !api.startFirmwareUpdate(files)) {
                failure = failure.empty() ? "no firmware update started" : failure;
                break;
            }
            SyncModel* m = model();
            if (!waitUntil([&] { return m && !m->isFirmwareRunning(); }, 60000) || m->firmwareError.load() != 0)
                failure = "the firmware update failed";
        }
        done = true;
    });

    // The GUI: replaces one slot after another; every third observer clears
    // itself after a few calls, every fifth replacement clears the slot.
    withinTime(240000, "observer hand-over under load", [&] {
        std::mt19937 random(7);
        for (int round = 0; !done.load(); ++round) {
            const size_t slot = size_t(round) % setters.size();
            Watched* next = nullptr;
            if (round % 5 != 4) {
                const auto& setter = setters[slot];
                made.emplace_back(new Watched(api, tally, [setter] { setter(nullptr); },
                                              round % 3 == 0 ? 1 + int(random() % 4) : 0));
                next = made.back().get();
            }
            setters[slot](next);
            if (Watched* old = current[slot]) {
                if (old->inCall.load() != 0)
                    ++tally.stillRunning;
                old->retired = true;
            }
            current[slot] = next;
            std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 800));
        }
    });
    user.join();
    processor.join();
    for (size_t slot = 0; slot < setters.size(); ++slot) {
        setters[slot](nullptr);
        if (current[slot])
            current[slot]->retired = true;
    }
    ASSERT_EQ("", failure);

    EXPECT_EQ(0, tally.late.load()) << "an observer was called after its setter returned";
    EXPECT_EQ(0, tally.stillRunning.load()) << "a setter returned while the observer it replaced was running";
    // The load was real (the synchronisations and updates all completed).
    EXPECT_GT(chunks.load(), 0);
    EXPECT_GT(tally.meter.load(), 0);
    EXPECT_GT(tally.status.load(), 0);
    EXPECT_GT(tally.syncProgress.load(), 0);
    EXPECT_GT(tally.selfClears.load(), 0);
    EXPECT_EQ(1, recorder.count("connect")) << "the link went down meanwhile";
}

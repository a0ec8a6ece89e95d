// Change words, category words, the change hook and the engine lock.
#include "EngineFixture.h"

#include <atomic>
#include <utility>
#include <thread>
#include <vector>

namespace {

// One notify case: a write of value to instance 4 of trim, with the hook count, per-client change
// bits and client 1's category word expected afterwards.
struct NotifyCase {
    const char* what;
    uint32_t notify;
    uint32_t flags;
    int32_t value; // the cell holds 0
    int hookCalls;
    bool client1;
    bool client2;
    bool client5;
    uint32_t category1;
};

TEST(ChangeTracking, NotifyBitsTable)
{
    const NotifyCase cases[] = {
        {"unchanged value", SMD_NOTIFY_ALL, SMD_FLAG_CLAMP, 0, 0, false, false, false, 0},
        {"notify 0 stores silently", 0, SMD_FLAG_CLAMP, 3, 0, false, false, false, 0},
        {"own client", SMD_NOTIFY_OWN_CLIENT, SMD_FLAG_CLAMP, 3, 1, true, false, false, 0x8},
        {"other clients", SMD_NOTIFY_OTHER_CLIENTS, SMD_FLAG_CLAMP, 3, 3, false, true, true, 0},
        {"all clients", SMD_NOTIFY_ALL, SMD_FLAG_CLAMP, 3, 4, true, true, true, 0x8},
        {"force on unchanged value", SMD_NOTIFY_OWN_CLIENT, SMD_FLAG_FORCE, 0, 1, true, false, false, 0x8},
    };
    for (const NotifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        e.memory->setChangeHook(&TestEngine::countHook, &e);
        int32_t v = c.value;
        // The cell holds 0, so writing 0 changes nothing unless SMD_FLAG_FORCE is given.
        e.memory->write(c.flags, c.notify, 0, &v, smd_item(SMD_ChProcInTrim), 4);
        EXPECT_EQ(e.hookCalls, c.hookCalls);
        // testAndClearDirty returns the bit for the client and instance, then clears it, so the
        // repeat call must return 0.
        EXPECT_EQ(e.memory->testAndClearDirty(1, 4, smd_item(SMD_ChProcInTrim)), c.client1 ? 1 : 0);
        EXPECT_EQ(e.memory->testAndClearDirty(1, 4, smd_item(SMD_ChProcInTrim)), 0) << "cleared by the test";
        EXPECT_EQ(e.memory->testAndClearDirty(2, 4, smd_item(SMD_ChProcInTrim)), c.client2 ? 1 : 0);
        EXPECT_EQ(e.memory->testAndClearDirty(5, 4, smd_item(SMD_ChProcInTrim)), c.client5 ? 1 : 0);
        EXPECT_EQ(e.memory->testAndClearDirty(1, 3, smd_item(SMD_ChProcInTrim)), 0) << "other instance";
        uint32_t w = 0;
        // takeChangeFlags hands over client 1's category word and clears it, so a second take
        // gives 0.
        e.memory->takeChangeFlags(1, &w);
        EXPECT_EQ(w, c.category1);
        e.memory->takeChangeFlags(1, &w);
        EXPECT_EQ(w, 0u) << "taken once";
    }
}

TEST(ChangeTracking, UnknownClientAndInstance)
{
    TestEngine e;
    e.set(SMD_ChProcInTrim, 0, 0, 9, SMD_NOTIFY_ALL);
    uint32_t w = 77;
    // Unknown client 4 gets status 0, and its word is zeroed rather than left at 77.
    EXPECT_EQ(e.memory->takeChangeFlags(4, &w), 0);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(e.memory->testAndClearDirty(1, 8, smd_item(SMD_ChProcInTrim)), 0);
    EXPECT_EQ(e.memory->testAndClearDirty(40, 0, smd_item(SMD_ChProcInTrim)), 0);
    EXPECT_EQ(e.memory->testAndClearDirty(1, 0, nullptr), 0);
    uint32_t x = 99;
    // When a call fails on a bad client, a null descriptor or a null output, x keeps its 99, and
    // client 1's change is not consumed.
    EXPECT_EQ(e.memory->takeNextDirty(40, 0, smd_item(SMD_ChProcInTrim), &x), 0);
    EXPECT_EQ(e.memory->takeNextDirty(1, 0, nullptr, &x), 0);
    EXPECT_EQ(e.memory->takeNextDirty(1, 0, smd_item(SMD_ChProcInTrim), nullptr), 0);
    EXPECT_EQ(x, 99u);
    // The calls above took nothing, so client 1's change to instance 0 is still there and is taken
    // now.
    EXPECT_EQ(e.memory->takeNextDirty(1, 0, smd_item(SMD_ChProcInTrim), &x), 1) << "still there";
    EXPECT_EQ(x, 0u);

    // A descriptor copy naming a larger group stays within its item's change words.
    const uint32_t next = SMD_ChProcInTrim + 1;
    e.set(next, 0, 0, smd_itemTable[next].maximum, SMD_NOTIFY_ALL);
    SmdItemDesc wide = smd_itemTable[SMD_ChProcInTrim];
    wide.group = 22; // 64 instances
    // The copy claims more instances, but the walk stays within trim's own change words. It finds
    // nothing because instance 0 was already taken.
    EXPECT_EQ(e.memory->takeNextDirty(1, 0, &wide, &x), 0);
    EXPECT_EQ(e.memory->testAndClearDirty(1, 0, smd_item(next)), 1) << "the next item's change is left alone";
    // Client 3's category word still holds 0x8 from the earlier writes, which no other call here
    // took.
    e.memory->takeChangeFlags(3, &w);
    EXPECT_EQ(w, 0x8u);
}

struct TakeCase {
    const char* what;
    uint32_t notify;
    std::vector<std::pair<uint32_t, int32_t>> writes; // (x or SMD_ALL_INSTANCES, value); the cells hold 0
    uint32_t from;
    std::vector<uint32_t> taken;  // client 1, in order, by takeNextDirty from `from` on
    std::vector<uint32_t> left1;  // client 1 bits still set afterwards
    std::vector<uint32_t> client2;
};

// Walking an item's instances with takeNextDirty takes exactly client 1's changed
// instances at or after the start, in order, and nobody else's bits.
TEST(ChangeTracking, TakeNextDirtyTable)
{
    const std::vector<uint32_t> all = {0, 1, 2, 3, 4, 5, 6, 7};
    const TakeCase cases[] = {
        {"no write", SMD_NOTIFY_ALL, {}, 0, {}, {}, {}},
        {"unchanged value", SMD_NOTIFY_ALL, {{2, 0}}, 0, {}, {}, {}},
        {"one instance", SMD_NOTIFY_ALL, {{5, 3}}, 0, {5}, {}, {5}},
        {"first and last instance", SMD_NOTIFY_ALL, {{7, 3}, {0, 3}}, 0, {0, 7}, {}, {0, 7}},
        {"all instances", SMD_NOTIFY_ALL, {{SMD_ALL_INSTANCES, 3}}, 0, all, {}, all},
        {"start after a changed instance", SMD_NOTIFY_ALL, {{1, 3}, {6, 3}}, 2, {6}, {1}, {1, 6}},
        {"start on the changed instance", SMD_NOTIFY_ALL, {{6, 3}}, 6, {6}, {}, {6}},
        {"start beyond the instances", SMD_NOTIFY_ALL, {{7, 3}}, 8, {}, {7}, {7}},
        {"other clients only", SMD_NOTIFY_OTHER_CLIENTS, {{3, 3}}, 0, {}, {}, {3}},
    };
    const SmdItemDesc* trim = smd_item(SMD_ChProcInTrim);
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        ASSERT_EQ(smd_instanceCount(*trim), all.size());
        for (const auto& w : c.writes)
            ASSERT_GE(e.set(SMD_ChProcInTrim, w.first, 0, w.second, c.notify), 0);

        std::vector<uint32_t> taken;
        uint32_t x = 99;
        // Each search starts just after the last instance found, so every changed instance at or
        // after c.from is taken once, in rising order.
        for (uint32_t from = c.from; e.memory->takeNextDirty(1, from, trim, &x) == 1; from = x + 1)
            taken.push_back(x);
        EXPECT_EQ(taken, c.taken);
        if (c.taken.empty()) {
            EXPECT_EQ(x, 99u) << "left alone when nothing is found";
        }
        EXPECT_EQ(e.memory->takeNextDirty(1, c.from, trim, &x), 0) << "taken once";

        std::vector<uint32_t> left1, client2;
        for (uint32_t i = 0; i < all.size(); ++i) {
            if (e.memory->testAndClearDirty(1, i, trim) == 1)
                left1.push_back(i);
            if (e.memory->testAndClearDirty(2, i, trim) == 1)
                client2.push_back(i);
        }
        EXPECT_EQ(left1, c.left1);
        EXPECT_EQ(client2, c.client2);
    }
}

// The hook runs under the lock and may call back into the engine on the same thread.
TEST(ChangeTracking, HookReentersTheEngine)
{
    struct Scan {
        TestEngine* e;
        int found = 0;
        int32_t seen = 0;
    } scan;
    TestEngine e;
    scan.e = &e;
    e.memory->setChangeHook(
        [](void* ctx) {
            Scan& s = *static_cast<Scan*>(ctx);
            // The hook takes the lock again on the same thread without deadlocking.
            SmdScopedLock lock(*s.e->memory);
            // The change to instance 2 is already marked when the hook runs, and the new value is
            // already readable.
            s.found += s.e->memory->testAndClearDirty(1, 2, smd_item(SMD_ChProcInFaderLevel));
            s.seen = s.e->get(SMD_ChProcInFaderLevel, 2);
        },
        &scan);
    e.set(SMD_ChProcInFaderLevel, 2, 0, -100);
    EXPECT_EQ(scan.found, 1);
    EXPECT_EQ(scan.seen, -100);
}

// Another thread's write waits while the lock is held over several steps.
TEST(ChangeTracking, LockSerialisesWriters)
{
    TestEngine e;
    std::atomic<bool> done{false};
    std::thread writer;
    {
        SmdScopedLock lock(*e.memory);
        // The writer starts while this thread holds the lock. Its set must wait until the scope
        // below ends.
        writer = std::thread([&] {
            e.set(SMD_ChProcInTrim, 1, 0, 50);
            done = true;
        });
        // The yields give the writer a chance to run. done must still be false and the cell still
        // 0 while the lock is held.
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        EXPECT_FALSE(done.load());
        EXPECT_EQ(e.get(SMD_ChProcInTrim, 1), 0);
    }
    writer.join();
    // Once the lock is released, the writer's value is stored.
    EXPECT_EQ(e.get(SMD_ChProcInTrim, 1), 50);
}

// A rule that ignores its arguments and always fails, used to show that a failing rule does not
// undo a write.
int32_t failingRule(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return SMD_E_INVALID;
}

int32_t mirroringRule(SmdRuleEnv&, uint32_t, uint32_t, const SmdItemDesc&, int32_t, int32_t, uint32_t)
{
    return SMD_MIRRORED;
}

// A rule failing after the store leaves the write successful and reports itself aside.
TEST(ChangeTracking, RuleFailureDoesNotFailTheStoredWrite)
{
    TestEngine e;
    e.memory->setChangeHook(&TestEngine::countHook, &e);
    // The rule table ends with an entry of SMD_NO_ALIAS and a null function, so only the first
    // entry applies.
    SmdRuleEntry* rules = e.context().itemRules;
    rules[0] = {SMD_DevFsInfo, &failingRule};
    rules[1] = {SMD_NO_ALIAS, nullptr};
    // The value is stored and the hook runs. The write still returns 1, and the rule's failure is
    // reported only through lastRuleStatus.
    EXPECT_EQ(e.set(SMD_DevFsInfo, 0, 0, 3), 1);
    EXPECT_EQ(e.get(SMD_DevFsInfo), 3);
    EXPECT_EQ(e.hookCalls, 1);
    EXPECT_EQ(e.memory->lastRuleStatus(), SMD_E_INVALID);
    EXPECT_EQ(e.set(SMD_ChProcInTrim, 0, 0, 3), 1);
    EXPECT_EQ(e.memory->lastRuleStatus(), 0) << "cleared by the next write";

    rules[0] = {SMD_DevFsInfo, &mirroringRule};
    // A rule returning SMD_MIRRORED has that bit ORed into the write status alongside the changed
    // flag 1.
    EXPECT_EQ(e.set(SMD_DevFsInfo, 0, 0, 2), 1 | SMD_MIRRORED);
}

} // namespace

// Tasks, event flags and semaphores on real threads (also run under ThreadSanitizer).
#include "OSLayer/OSLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs a std::function as the task body; the argument is the function.
void runBody(void* argument)
{
    (*static_cast<std::function<void()>*>(argument))();
    // The body's own result is ignored and the task then ends itself, so a body may return
    // normally. A body that already called os_exitTask reaches this call a second time.
    os_exitTask();
}

// The common task shape: a cycle every `period` ms until termination.
struct LoopTask {
    // Counts every wait that ended without OS_E_TERMINATED, whether it timed out or was woken by a
    // bit of the pattern.
    std::atomic<int> cycles{0};
    std::atomic<int32_t> lastWait{0};
    // Holds the flag word of the final wait. It is stored only after the loop ends, so the
    // starting value shows the loop never finished.
    std::atomic<uint32_t> lastGot{0xDEAD};
    // The time-out in milliseconds handed to each os_waitFlag. TerminationEndsAWaitingTask
    // replaces it with a very long value and with OS_WAIT_FOREVER to show that termination ends a
    // wait of any length.
    uint32_t period = 20;
    // The lambda captures this. A LoopTask must therefore outlive its task and must not be copied
    // while the task runs, because a copied body would still write into the original's fields.
    std::function<void()> body = [this] {
        uint32_t got = 0;
        int32_t rc;
        // Only OS_E_TERMINATED leaves the loop. A time-out or a wake by a pattern bit counts one
        // cycle and starts a new wait.
        while ((rc = os_waitFlag(&got, 0xE0000, period)) != OS_E_TERMINATED)
            ++cycles;
        // Both results are stored after the loop. The tests read them right after os_terminateTask
        // or os_shutdown returns and expect them already set, so those calls return only once the
        // body has left its wait.
        lastGot = got;
        lastWait = rc;
    };
};

// Creates a task with a 4096-byte stack running runBody, then starts it with body as the argument.
// The caller must keep body alive until the task has ended. Failures are EXPECTs, so the test
// keeps going and gets back whatever id the create left.
uint16_t createAndStart(std::function<void()>* body, const char* name = "Test")
{
    os_TaskAttributes a{};
    a.entry = runBody;
    a.stackSize = 4096;
    a.name = name;
    uint16_t id = 0;
    EXPECT_EQ(os_createTask(&id, &a), OS_SUCCESS);
    EXPECT_EQ(os_startTask(id, body), OS_SUCCESS);
    return id;
}

// With the default count of 1 the semaphore serves as a lock. With count 0 it serves as a gate:
// the first wait blocks until another thread signals.
uint16_t makeMutex(int32_t count = 1)
{
    os_SemaphoreAttributes s{};
    s.initialCount = count;
    s.name = "TestLock";
    uint16_t id = 0;
    EXPECT_EQ(os_createSemaphore(&id, &s), OS_SUCCESS);
    return id;
}

// Each test starts with a freshly initialised layer. TearDown fails the test if any task or
// semaphore is left, so every test must stop or delete everything it made before it returns.
class Tasks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(os_init(), OS_SUCCESS); }
    void TearDown() override
    {
        EXPECT_EQ(os_countTasks(), 0) << "a test left a task behind";
        EXPECT_EQ(os_countSemaphores(), 0) << "a test left a semaphore behind";
        EXPECT_EQ(os_shutdown(), OS_SUCCESS);
    }
};

// Fills the whole task table and then the whole semaphore table, checking the order ids are given
// out, the exhausted result and reuse of a freed id. The tasks are created but never started.
TEST_F(Tasks, IdsAreHandedOutFromTheTopUntilExhausted)
{
    os_TaskAttributes a{};
    a.entry = runBody;
    a.name = "T";
    std::vector<uint16_t> ids;
    // Ids come from the top down: the first create gets OS_MAX_TASK_ID, the next one less, and the
    // last one OS_FIRST_TASK_ID.
    for (int i = OS_MAX_TASK_ID; i >= OS_FIRST_TASK_ID; --i) {
        uint16_t id = 0;
        ASSERT_EQ(os_createTask(&id, &a), OS_SUCCESS);
        ASSERT_EQ(id, i);
        ids.push_back(id);
    }
    uint16_t id = 0;
    EXPECT_EQ(os_createTask(&id, &a), OS_E_NOID);
    EXPECT_EQ(id, OS_NO_ID) << "an exhausted table must not look like a valid id";
    // A holder that already contains OS_NO_ID counts as stopped, so os_stopTask returns success
    // without doing anything.
    EXPECT_EQ(os_stopTask(&id), OS_SUCCESS) << "nothing to stop";

    // A freed id is the next one handed out.
    ASSERT_EQ(os_deleteTask(OS_MAX_TASK_ID - 3), OS_SUCCESS);
    // Every other id is still taken, so the only free slot is the one just deleted, and the create
    // must return it. The vector still lists that id once, so the cleanup loop below deletes the
    // new task.
    ASSERT_EQ(os_createTask(&id, &a), OS_SUCCESS);
    EXPECT_EQ(id, OS_MAX_TASK_ID - 3);
    for (uint16_t t : ids)
        EXPECT_EQ(os_deleteTask(t), OS_SUCCESS);

    std::vector<uint16_t> sems;
    // Semaphore ids follow the same top-down order, from OS_MAX_SEMAPHORE_ID to
    // OS_FIRST_SEMAPHORE_ID.
    for (int i = OS_MAX_SEMAPHORE_ID; i >= OS_FIRST_SEMAPHORE_ID; --i) {
        uint16_t s = makeMutex();
        ASSERT_EQ(s, i);
        sems.push_back(s);
    }
    os_SemaphoreAttributes sa{};
    sa.initialCount = 1;
    // A full semaphore table gives OS_E_NOID and sets the id to OS_NO_ID, just as the task table
    // does.
    EXPECT_EQ(os_createSemaphore(&id, &sa), OS_E_NOID);
    EXPECT_EQ(id, OS_NO_ID);
    for (uint16_t s : sems)
        EXPECT_EQ(os_deleteSemaphore(s), OS_SUCCESS);
}

TEST_F(Tasks, TablesHoldThePoolsThatUseThem)
{
    // 32 discovered devices with three locks and four link tasks each, plus the
    // layer-wide tasks and locks.
    EXPECT_GE(OS_MAX_SEMAPHORE_ID - OS_FIRST_SEMAPHORE_ID + 1, 32 * 3 + 32 + 16);
    // Worked sizes: the task table must hold at least 32*4+8 = 136 ids, and the semaphore table at
    // least 32*3+32+16 = 144.
    EXPECT_GE(OS_MAX_TASK_ID - OS_FIRST_TASK_ID + 1, 32 * 4 + 8);
    // Created task ids must lie below the range given to threads that are not tasks, so the two
    // kinds of id can never collide.
    EXPECT_LT(OS_MAX_TASK_ID, OS_FOREIGN_ID_BASE);
}

TEST_F(Tasks, BadArguments)
{
    // Ids outside the table (0, one past the maximum, OS_NO_ID) give OS_E_PARAM. An in-range id
    // with no task behind it gives OS_E_NOEXS.
    const uint16_t bad[] = {0, OS_MAX_TASK_ID + 1, OS_NO_ID};
    for (uint16_t id : bad) {
        EXPECT_EQ(os_startTask(id, nullptr), OS_E_PARAM) << id;
        EXPECT_EQ(os_terminateTask(id), OS_E_PARAM) << id;
        EXPECT_EQ(os_deleteTask(id), OS_E_PARAM) << id;
        EXPECT_EQ(os_setFlag(id, 1), OS_E_PARAM) << id;
    }
    // OS_FIRST_TASK_ID is free here: ids are given out from the top and this test creates nothing.
    const uint16_t unused = OS_FIRST_TASK_ID;
    EXPECT_EQ(os_startTask(unused, nullptr), OS_E_NOEXS);
    EXPECT_EQ(os_terminateTask(unused), OS_E_NOEXS);
    EXPECT_EQ(os_deleteTask(unused), OS_E_NOEXS);
    EXPECT_EQ(os_setFlag(unused, 1), OS_E_NOEXS);
    uint16_t id = 0;
    EXPECT_EQ(os_createTask(nullptr, nullptr), OS_E_PARAM);
    EXPECT_EQ(os_createTask(&id, nullptr), OS_E_PARAM);
    EXPECT_EQ(os_getTaskId(nullptr), OS_E_PARAM);

    const uint16_t badSem[] = {0, OS_MAX_SEMAPHORE_ID + 1};
    for (uint16_t s : badSem) {
        EXPECT_EQ(os_deleteSemaphore(s), OS_E_PARAM);
        EXPECT_EQ(os_signalSemaphore(s), OS_E_PARAM);
        EXPECT_EQ(os_waitSemaphore(s), OS_E_PARAM);
    }
    // For semaphores, an in-range id that was never created gives OS_E_STATE, not the OS_E_NOEXS
    // that tasks give.
    EXPECT_EQ(os_deleteSemaphore(OS_FIRST_SEMAPHORE_ID), OS_E_STATE);
    EXPECT_EQ(os_signalSemaphore(OS_FIRST_SEMAPHORE_ID), OS_E_STATE);
    EXPECT_EQ(os_waitSemaphore(OS_FIRST_SEMAPHORE_ID), OS_E_STATE);
    EXPECT_EQ(os_createSemaphore(&id, nullptr), OS_E_PARAM);

    // Outside a task.
    uint32_t got = 7;
    // The test thread is not a created task, so waiting on flags fails with OS_E_NOEXS. It still
    // writes 0 over the 7 in got.
    EXPECT_EQ(os_waitFlag(&got, 1, 0), OS_E_NOEXS);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(os_exitTask(), OS_E_NOEXS);
}

TEST_F(Tasks, LayerLifecycle)
{
    // SetUp has already initialised the layer, so a second os_init is refused.
    EXPECT_EQ(os_init(), OS_E_STATE);
    LoopTask loop;
    uint16_t id = createAndStart(&loop.body);
    uint16_t sem = makeMutex();
    EXPECT_EQ(os_init(), OS_E_STATE) << "a second init changes nothing";
    EXPECT_EQ(os_countTasks(), 1);
    EXPECT_EQ(os_countSemaphores(), 1);
    EXPECT_EQ(os_waitSemaphore(sem), OS_SUCCESS);
    EXPECT_EQ(os_signalSemaphore(sem), OS_SUCCESS);

    // Shutdown ends the running task and frees everything.
    EXPECT_EQ(os_shutdown(), OS_SUCCESS);
    // os_shutdown returned only after the running loop had left its wait with OS_E_TERMINATED and
    // stored that result.
    EXPECT_EQ(loop.lastWait.load(), OS_E_TERMINATED);
    EXPECT_EQ(os_shutdown(), OS_E_STATE);
    os_TaskAttributes a{};
    a.entry = runBody;
    // After shutdown, a create is refused with OS_E_STATE and still sets the id to OS_NO_ID. A
    // null attributes pointer is checked first and gives OS_E_PARAM even when the layer is down.
    EXPECT_EQ(os_createTask(&id, &a), OS_E_STATE);
    EXPECT_EQ(id, OS_NO_ID);
    EXPECT_EQ(os_createSemaphore(&sem, nullptr), OS_E_PARAM);
    os_SemaphoreAttributes sa{};
    EXPECT_EQ(os_createSemaphore(&sem, &sa), OS_E_STATE);
    // Re-initialising leaves both tables empty, so TearDown's counts and its own shutdown succeed.
    ASSERT_EQ(os_init(), OS_SUCCESS);
    EXPECT_EQ(os_countTasks(), 0);
    EXPECT_EQ(os_countSemaphores(), 0);
}

TEST_F(Tasks, WaitsWithAndWithoutTimeOut)
{
    struct Result {
        int32_t rc;
        uint32_t got;
    };
    // Only the task writes results. The test reads them only after os_stopTask has waited for the
    // task, and the gate orders each hand-over in between.
    std::vector<Result> results;
    // The gate starts at 0, so each os_waitSemaphore below blocks until the task signals. Control
    // passes back and forth at fixed points.
    uint16_t gate = makeMutex(0);
    std::function<void()> body = [&] {
        uint32_t got = 0xDEAD;
        int32_t rc = os_waitFlag(&got, 0x3, 0); // poll, nothing set
        results.push_back({rc, got});
        rc = os_waitFlag(&got, 0x3, 1); // short time-out, nothing set
        results.push_back({rc, got});
        // The test sets flags only after this signal, so the two earlier waits are sure to find no
        // bits set.
        os_signalSemaphore(gate);
        rc = os_waitFlag(&got, 0x3, OS_WAIT_FOREVER); // woken by the test
        results.push_back({rc, got});
        rc = os_waitFlag(&got, 0x3, 0); // clear-on-wake: nothing left
        results.push_back({rc, got});
        uint16_t self = 0;
        os_getTaskId(&self);
        os_setFlag(self, 0x8); // a bit outside the pattern does not end a wait
        rc = os_waitFlag(&got, 0x3, 0);
        results.push_back({rc, got});
        os_setFlag(self, 0x1);
        // Worked: the 0x8 set earlier was not cleared by the timed-out poll, and 0x1 now joins it,
        // so got is 0x9 and the poll succeeds because 0x1 lies in the pattern.
        rc = os_waitFlag(&got, 0x3, 0); // the poll returns every bit that was set
        results.push_back({rc, got});
        os_signalSemaphore(gate);
    };
    uint16_t id = createAndStart(&body);
    ASSERT_EQ(os_waitSemaphore(gate), OS_SUCCESS);
    // 0x6 contains 0x2 from the pattern 0x3, so it ends the forever wait. got reports the whole
    // 0x6, including 0x4, and the wake clears every bit, so the next poll times out.
    EXPECT_EQ(os_setFlag(id, 0x6), OS_SUCCESS);
    ASSERT_EQ(os_waitSemaphore(gate), OS_SUCCESS);
    // The task has signalled and is about to return. os_stopTask ends it, deletes it and writes
    // OS_NO_ID into the holder.
    EXPECT_EQ(os_stopTask(&id), OS_SUCCESS);
    EXPECT_EQ(id, OS_NO_ID);
    os_deleteSemaphore(gate);

    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].rc, OS_E_TIMEOUT);
    EXPECT_EQ(results[0].got, 0u);
    EXPECT_EQ(results[1].rc, OS_E_TIMEOUT);
    EXPECT_EQ(results[1].got, 0u);
    EXPECT_EQ(results[2].rc, OS_SUCCESS);
    EXPECT_EQ(results[2].got, 0x6u);
    EXPECT_EQ(results[3].rc, OS_E_TIMEOUT);
    EXPECT_EQ(results[4].rc, OS_E_TIMEOUT);
    EXPECT_EQ(results[5].rc, OS_SUCCESS);
    EXPECT_EQ(results[5].got, 0x9u);
}

TEST_F(Tasks, TerminationEndsAWaitingTask)
{
    // Waits of 20 ms, of 1000000 ms and without a time-out must all be cut short by termination.
    const uint32_t periods[] = {20, 1000000, OS_WAIT_FOREVER};
    for (uint32_t period : periods) {
        LoopTask loop;
        loop.period = period;
        uint16_t id = createAndStart(&loop.body);
        // os_terminateTask returns only after the task has ended, since lastWait is read straight
        // afterwards and must already hold OS_E_TERMINATED.
        EXPECT_EQ(os_terminateTask(id), OS_SUCCESS) << period;
        EXPECT_EQ(loop.lastWait.load(), OS_E_TERMINATED);
        // The termination request itself never appears among the bits returned in got.
        EXPECT_EQ(loop.lastGot.load() & OS_FLAG_TERMINATE, 0u);
        // A terminated task keeps its id until it is deleted. It cannot be started or terminated
        // again, and deleting it is still required.
        EXPECT_EQ(os_startTask(id, &loop.body), OS_E_STATE) << "a terminated task is not restarted";
        EXPECT_EQ(os_terminateTask(id), OS_E_STATE);
        EXPECT_EQ(os_deleteTask(id), OS_SUCCESS);
    }
}

TEST_F(Tasks, TerminationRequestIsSticky)
{
    // The body ignores the result of its first wait (as an inner wait for some
    // reply might); the request must still end every later wait, and an
    // ordinary bit set before it still arrives with it.
    std::vector<std::pair<int32_t, uint32_t>> results;
    // The body runs four waits on pattern 0x2 whatever the earlier ones returned: a forever wait,
    // a poll, a 20 ms wait and another forever wait.
    std::function<void()> body = [&] {
        uint32_t got = 0;
        const uint32_t timeouts[] = {OS_WAIT_FOREVER, 0, 20, OS_WAIT_FOREVER};
        for (uint32_t t : timeouts) {
            int32_t rc = os_waitFlag(&got, 0x2, t);
            results.push_back({rc, got});
        }
    };
    uint16_t id = createAndStart(&body);
    // 0x1 is outside the pattern, so the first wait keeps sleeping. The bit stays pending until
    // termination ends the wait, which is why results[0] carries 0x1 and results[1] carries 0.
    ASSERT_EQ(os_setFlag(id, 0x1), OS_SUCCESS); // outside the wait pattern: no wake
    ASSERT_EQ(os_terminateTask(id), OS_SUCCESS);
    // The task ended during the terminate call, so this only frees its id. results is read after
    // that point.
    EXPECT_EQ(os_deleteTask(id), OS_SUCCESS);

    ASSERT_EQ(results.size(), 4u);
    for (const auto& r : results)
        EXPECT_EQ(r.first, OS_E_TERMINATED);
    EXPECT_EQ(results[0].second, 0x1u);
    EXPECT_EQ(results[1].second, 0u);
}

TEST_F(Tasks, TaskThatEndedItselfIsDeletedCleanly)
{
    // A gate the body signals once it has got past its own os_exitTask.
    uint16_t done = makeMutex(0);
    std::function<void()> body = [&] {
        // The body keeps running after os_exitTask returns and goes on to signal. runBody then
        // calls os_exitTask a second time.
        os_exitTask();
        os_signalSemaphore(done);
    };
    uint16_t id = createAndStart(&body);
    // Once this returns, the task has already marked itself ended, so the following calls see an
    // ended task.
    os_waitSemaphore(done);
    EXPECT_EQ(os_terminateTask(id), OS_E_STATE);
    EXPECT_EQ(os_startTask(id, &body), OS_E_STATE) << "an ended task is not restarted";
    EXPECT_EQ(os_deleteTask(id), OS_SUCCESS);
    // The first delete freed the id, so deleting it again finds nothing there.
    EXPECT_EQ(os_deleteTask(id), OS_E_NOEXS);
    uint16_t again = id;
    // Even for a stale id the holder is cleared to OS_NO_ID, so the caller does not keep a
    // dangling id.
    EXPECT_EQ(os_stopTask(&again), OS_E_NOEXS) << "a stale id ends the stop at once";
    EXPECT_EQ(again, OS_NO_ID);
    uint16_t bad = 0;
    EXPECT_EQ(os_stopTask(&bad), OS_E_PARAM);
    EXPECT_EQ(os_stopTask(nullptr), OS_E_PARAM);
    os_deleteSemaphore(done);
}

TEST_F(Tasks, StartingTwiceIsRefused)
{
    LoopTask loop;
    uint16_t id = createAndStart(&loop.body);
    // os_stopTask also deletes the task, which leaves no task for TearDown to complain about.
    EXPECT_EQ(os_startTask(id, &loop.body), OS_E_STATE);
    EXPECT_EQ(os_stopTask(&id), OS_SUCCESS);
}

TEST_F(Tasks, TwoThreadsStoppingTheSameTask)
{
    // Twenty rounds give the two stopping threads different interleavings. Whichever thread
    // arrives second must also get OS_SUCCESS, and the shared holder ends as OS_NO_ID with the
    // task gone.
    for (int round = 0; round < 20; ++round) {
        LoopTask loop;
        uint16_t stored = createAndStart(&loop.body);
        std::atomic<int> zeros{0};
        auto stop = [&] {
            if (os_stopTask(&stored) == OS_SUCCESS)
                ++zeros;
        };
        std::thread a(stop), b(stop);
        a.join();
        b.join();
        EXPECT_EQ(zeros.load(), 2);
        EXPECT_EQ(stored, OS_NO_ID);
        EXPECT_EQ(os_countTasks(), 0);
    }
}

TEST_F(Tasks, TwoThreadsTerminatingTheSameIdJoinOnce)
{
    // Over twenty rounds, exactly one of the two concurrent terminates succeeds and the other gets
    // OS_E_STATE. The id stays valid until the single delete.
    for (int round = 0; round < 20; ++round) {
        LoopTask loop;
        uint16_t id = createAndStart(&loop.body);
        std::atomic<int> ok{0}, state{0};
        auto terminate = [&] {
            int32_t rc = os_terminateTask(id);
            if (rc == OS_SUCCESS)
                ++ok;
            else if (rc == OS_E_STATE)
                ++state;
        };
        std::thread a(terminate), b(terminate);
        a.join();
        b.join();
        EXPECT_EQ(ok.load(), 1);
        EXPECT_EQ(state.load(), 1);
        EXPECT_EQ(os_deleteTask(id), OS_SUCCESS);
    }
}

TEST_F(Tasks, DeleteDoesNotHoldTheLayerWhileWaiting)
{
    // The task needs the layer (a semaphore, then os_exitTask) after the
    // delete has started waiting for it. Were the layer locked during the
    // wait, the task would miss the bounded wait and be cut loose.
    uint16_t gate = makeMutex(0);
    uint16_t ready = makeMutex(0);
    std::atomic<int32_t> exitResult{1};
    // The body signals ready, blocks on the gate and then ends itself. The gate is opened only
    // after the delete has begun, so the body's last layer calls happen while the delete is
    // waiting.
    std::function<void()> body = [&] {
        os_signalSemaphore(ready);
        os_waitSemaphore(gate);
        exitResult = os_exitTask();
    };
    os_TaskAttributes a{};
    // Unlike runBody, this entry does not call os_exitTask after the body. The body's own call is
    // therefore the only one, and its result is recorded.
    a.entry = [](void* arg) { (*static_cast<std::function<void()>*>(arg))(); };
    a.name = "Slow";
    uint16_t id = 0;
    ASSERT_EQ(os_createTask(&id, &a), OS_SUCCESS);
    ASSERT_EQ(os_startTask(id, &body), OS_SUCCESS);
    os_waitSemaphore(ready);
    std::atomic<int32_t> deleted{1};
    // Deleting a task that is still running blocks until the task ends, so it is called on a
    // separate thread while the test keeps using the layer.
    std::thread deleter([&] { deleted = os_deleteTask(id); });
    os_sleep(20); // lets the delete begin its wait; the outcome does not depend on it
    // The layer stays usable while the delete waits.
    EXPECT_EQ(os_countTasks(), 1);
    // Opening the gate lets the body reach os_exitTask. That call must succeed because the pending
    // delete has not yet removed the task.
    EXPECT_EQ(os_signalSemaphore(gate), OS_SUCCESS);
    deleter.join();
    EXPECT_EQ(deleted.load(), OS_SUCCESS);
    EXPECT_EQ(exitResult.load(), OS_SUCCESS) << "the task was still known when it ended";
    os_deleteSemaphore(gate);
    os_deleteSemaphore(ready);
}

TEST_F(Tasks, TaskIds)
{
    std::atomic<uint16_t> inside{0};
    std::function<void()> body = [&] {
        uint16_t me = 0;
        // Inside a task, os_getTaskId returns the id from os_createTask. It is read after
        // os_stopTask has waited for the body.
        os_getTaskId(&me);
        inside = me;
    };
    uint16_t id = createAndStart(&body);
    const uint16_t expected = id;
    EXPECT_EQ(os_stopTask(&id), OS_SUCCESS);
    EXPECT_EQ(inside.load(), expected);

    // The test thread is not a task, so it gets an id in the range kept for other threads.
    // Repeated calls return the same id.
    uint16_t gui1 = 0, gui2 = 0, other = 0;
    ASSERT_EQ(os_getTaskId(&gui1), OS_SUCCESS);
    ASSERT_EQ(os_getTaskId(&gui2), OS_SUCCESS);
    EXPECT_EQ(gui1, gui2);
    EXPECT_GE(gui1, OS_FOREIGN_ID_BASE);
    EXPECT_LT(gui1, OS_FOREIGN_ID_BASE + OS_FOREIGN_SLOTS);
    // A second thread that is not a task gets a different id from that range.
    std::thread t([&] { os_getTaskId(&other); });
    t.join();
    EXPECT_GE(other, OS_FOREIGN_ID_BASE);
    EXPECT_NE(other, gui1);

    // Threads that come and go give their slots back.
    for (int i = 0; i < 3 * OS_FOREIGN_SLOTS; ++i) {
        int32_t rc = -1;
        uint16_t id = 0;
        std::thread shortLived([&] { rc = os_getTaskId(&id); });
        shortLived.join();
        ASSERT_EQ(rc, OS_SUCCESS) << "thread " << i;
        ASSERT_GE(id, OS_FOREIGN_ID_BASE);
    }
    uint16_t again = 0;
    // The test thread's id has not changed despite all the other threads coming and going.
    os_getTaskId(&again);
    EXPECT_EQ(again, gui1);
}

TEST_F(Tasks, AnIdsNextHolderIsAnotherInstance)
{
    // Whoever keeps something per id must be able to tell a thread that has
    // ended from the next one given the same id: tasks and other threads.
    struct Holder {
        // Each Holder pairs an id with the instance number the layer gave to the thread that held
        // it.
        uint16_t id = 0;
        uint32_t instance = 0;
    };
    std::atomic<bool> aliveInside{false};
    auto taskHolder = [&] {
        Holder h;
        std::function<void()> body = [&] {
            EXPECT_EQ(os_getTaskInstance(&h.id, &h.instance), OS_SUCCESS);
            // While its own thread runs, the pair reports alive, as 1.
            aliveInside = os_isTaskInstanceAlive(h.id, h.instance) == 1;
        };
        uint16_t id = createAndStart(&body);
        const uint16_t created = id;
        EXPECT_EQ(os_stopTask(&id), OS_SUCCESS);
        EXPECT_EQ(h.id, created);
        EXPECT_TRUE(aliveInside.load());
        return h;
    };
    auto threadHolder = [&] {
        Holder h;
        std::thread t([&] {
            EXPECT_EQ(os_getTaskInstance(&h.id, &h.instance), OS_SUCCESS);
            aliveInside = os_isTaskInstanceAlive(h.id, h.instance) == 1;
        });
        t.join();
        EXPECT_TRUE(aliveInside.load());
        return h;
    };
    // For tasks and then for plain threads, two holders made one after the other get the same
    // freed id but different instance numbers. Once their threads have ended, both pairs report 0.
    for (auto holder : {std::function<Holder()>(taskHolder), std::function<Holder()>(threadHolder)}) {
        const Holder first = holder();
        const Holder second = holder();
        ASSERT_EQ(second.id, first.id) << "the freed id is given out again";
        EXPECT_NE(second.instance, first.instance);
        EXPECT_EQ(os_isTaskInstanceAlive(first.id, first.instance), 0);
        EXPECT_EQ(os_isTaskInstanceAlive(second.id, second.instance), 0);
    }

    // The calling thread holds its id for as long as it runs.
    Holder self;
    ASSERT_EQ(os_getTaskInstance(&self.id, &self.instance), OS_SUCCESS);
    EXPECT_EQ(os_isTaskInstanceAlive(self.id, self.instance), 1);
    // A wrong instance number for a live id reports 0, so the instance part is compared and not
    // only the id.
    EXPECT_EQ(os_isTaskInstanceAlive(self.id, self.instance + 1), 0);
    EXPECT_EQ(os_getTaskInstance(nullptr, &self.instance), OS_E_PARAM);
    EXPECT_EQ(os_getTaskInstance(&self.id, nullptr), OS_E_PARAM);
    // Id 0, and the first id past the range for other threads, report 0 rather than an error
    // status.
    EXPECT_EQ(os_isTaskInstanceAlive(0, 0), 0);
    EXPECT_EQ(os_isTaskInstanceAlive(OS_FOREIGN_ID_BASE + OS_FOREIGN_SLOTS, 0), 0);
}

TEST_F(Tasks, SemaphoreIsAMutexAcrossTasks)
{
    uint16_t lock = makeMutex();
    int counter = 0; // guarded by the semaphore only
    std::function<void()> body = [&] {
        for (int i = 0; i < 2000; ++i) {
            // Four tasks each add 2000 under the lock, so the expected total is 8000. An unguarded
            // increment racing with another could lose updates and give less.
            os_waitSemaphore(lock);
            ++counter;
            os_signalSemaphore(lock);
        }
    };
    uint16_t ids[4];
    for (uint16_t& id : ids)
        id = createAndStart(&body);
    for (uint16_t& id : ids)
        EXPECT_EQ(os_stopTask(&id), OS_SUCCESS); // the bodies do not look at the flag: this waits for them
    // The counter is read under the same lock, so the read is ordered after the tasks' increments.
    os_waitSemaphore(lock);
    EXPECT_EQ(counter, 8000);
    os_signalSemaphore(lock);
    os_deleteSemaphore(lock);
}

TEST_F(Tasks, DeletingASemaphoreReleasesItsWaiter)
{
    // The count starts at 0, so the task's wait blocks until the semaphore is deleted.
    uint16_t lock = makeMutex(0);
    uint16_t ready = makeMutex(0);
    std::atomic<int32_t> result{1};
    std::function<void()> body = [&] {
        os_signalSemaphore(ready);
        result = os_waitSemaphore(lock);
    };
    uint16_t id = createAndStart(&body);
    // The task has signalled and is about to wait. If the delete happens before the wait starts,
    // the wait still gets OS_E_STATE, the result for a missing semaphore.
    os_waitSemaphore(ready);
    EXPECT_EQ(os_deleteSemaphore(lock), OS_SUCCESS);
    EXPECT_EQ(os_stopTask(&id), OS_SUCCESS);
    // The released waiter gets OS_E_STATE, not success, so it knows no count was handed to it.
    EXPECT_EQ(result.load(), OS_E_STATE);
    os_deleteSemaphore(ready);
}

} // namespace

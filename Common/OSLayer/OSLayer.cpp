// Tasks, semaphores and event flags live in fixed tables guarded by one kernel
// lock. Each task is a joinable POSIX thread; its event flag and every
// semaphore are condition variables on the kernel lock, so a wait releases the
// lock while blocked and sees deletions and termination requests at once.
#include "OSLayer/OSLayer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <mutex>

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct TaskRecord {
    bool inUse = false;
    bool terminateRequested = false;
    os_TaskAttributes attributes{};
    char name[9] = {};
    uint16_t priority = 0;
    int32_t state = 0;
    uint32_t flagBits = 0;
    uint32_t flagAttributes = 0;
    std::condition_variable flagEvent;
    uint32_t systemId = 0;
    void* argument = nullptr;
    pthread_t thread{};
    bool started = false;   // a task starts once
    bool joinable = false;  // a thread exists that nobody joined yet
    bool joining = false;   // some caller waits for the thread without the lock
    uint32_t generation = 0; // bumped when the id is freed
};

struct SemaphoreRecord {
    bool inUse = false;
    int32_t count = 0;
    int32_t waiters = 0;
    char name[9] = {};
    uint32_t generation = 0;
    std::condition_variable available;
};

struct ForeignSlot {
    std::atomic<uint32_t> claimed{0};
    std::atomic<uint32_t> systemId{0};
    // Bumped when the slot is given back, so its next holder is another instance.
    std::atomic<uint32_t> instance{0};
};

std::mutex g_kernel;
bool g_initialised = false;
bool g_started = false;
TaskRecord g_tasks[OS_MAX_TASK_ID + 1];
SemaphoreRecord g_semaphores[OS_MAX_SEMAPHORE_ID + 1];
std::condition_variable g_joinDone;
ForeignSlot g_foreign[OS_FOREIGN_SLOTS];

std::atomic<os_TickHook> g_tickHook{nullptr};
std::atomic<void*> g_tickContext{nullptr};

std::atomic<const char*> g_logFile{""};
std::atomic<int32_t> g_logLine{0};

// Identity of the calling thread when it is a task.
thread_local uint16_t t_taskId = 0;
thread_local uint32_t t_taskGeneration = 0;

// A foreign thread gives its slot back when it ends, so threads that come and
// go cannot use up the slots.
struct ForeignClaim {
    int slot = -1;
    ~ForeignClaim()
    {
        if (slot >= 0) {
            g_foreign[slot].instance.fetch_add(1, std::memory_order_acq_rel);
            g_foreign[slot].systemId.store(0, std::memory_order_release);
            g_foreign[slot].claimed.store(0, std::memory_order_release);
        }
    }
};
thread_local ForeignClaim t_foreignClaim;

uint32_t systemThreadId()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

void copyName(char (&out)[9], const char* name)
{
    std::memset(out, 0, sizeof out);
    if (name)
        std::strncpy(out, name, 8);
}

bool taskIdInRange(uint16_t id)
{
    return id != 0 && id <= OS_MAX_TASK_ID;
}

bool semaphoreIdInRange(uint16_t id)
{
    return id != 0 && id <= OS_MAX_SEMAPHORE_ID;
}

// The calling thread's own record, or null. An orphan (a thread whose task
// was deleted while it still ran) has an id but a stale generation.
TaskRecord* ownRecord(bool* orphan)
{
    *orphan = false;
    if (t_taskId == 0)
        return nullptr;
    TaskRecord& r = g_tasks[t_taskId];
    if (!r.inUse || r.generation != t_taskGeneration) {
        *orphan = true;
        return nullptr;
    }
    return &r;
}

// Asks a task to end: its current and every later wait returns terminated.
void requestTermination(TaskRecord& r)
{
    r.terminateRequested = true;
    r.flagBits |= OS_FLAG_TERMINATE;
    r.flagEvent.notify_all();
}

// Waits (the kernel lock held by `lock`) until no other caller is joining the
// task's thread, or the record was freed meanwhile.
void waitForJoiner(std::unique_lock<std::mutex>& lock, TaskRecord& r, uint32_t generation)
{
    // Uses the kernel lock's own condition variable, so the wait releases g_kernel and re-checks
    // after each join ends; the generation test ends it at once if the record was freed and reused
    // meanwhile.
    g_joinDone.wait(lock, [&] { return !r.joining || r.generation != generation; });
}

// What a task's run leaves behind, cleared for its next life.
void clearRun(TaskRecord& r)
{
    // Leaves inUse, attributes, name and generation alone, so os_createTask can call it on a free
    // record and freeTaskRecord can build on it.
    r.terminateRequested = false;
    r.priority = 0;
    r.flagBits = 0;
    r.systemId = 0;
    r.argument = nullptr;
    r.started = false;
    r.joinable = false;
    r.joining = false;
}

void markEnded(TaskRecord& r)
{
    // Clears the flag bits and the termination request too, so a later os_startTask is not blocked
    // by them; started stays set, so the same record cannot be started twice.
    r.state = OS_STATE_DORMANT;
    r.systemId = 0;
    r.flagBits = 0;
    r.terminateRequested = false;
}

void* taskTrampoline(void* packed)
{
    // The id is in the low 16 bits and the generation in the bits above; for example id 200 with
    // generation 3 arrives as 0x300C8.
    const uintptr_t v = reinterpret_cast<uintptr_t>(packed);
    const uint16_t id = static_cast<uint16_t>(v & 0xFFFF);
    const uint32_t generation = static_cast<uint32_t>(v >> 16);
    // Set before anything else, so the body's calls to os_waitFlag, os_exitTask and os_getTaskId
    // resolve to this record.
    t_taskId = id;
    t_taskGeneration = generation;

    os_TaskEntry entry = nullptr;
    void* argument = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_kernel);
        TaskRecord& r = g_tasks[id];
        // The generation check skips the body when the task was deleted between pthread_create and
        // this point; entry then stays null and the thread just returns.
        if (r.inUse && r.generation == generation) {
            r.systemId = systemThreadId();
            entry = r.attributes.entry;
            argument = r.argument;
        }
    }
    // Runs without the kernel lock, so the body may call any os_ function.
    if (entry)
        entry(argument);

    // A body that returns without os_exitTask still ends dormant.
    std::lock_guard<std::mutex> lock(g_kernel);
    TaskRecord& r = g_tasks[id];
    // Only a RUNNING record of the same generation is touched, so a record reused by a new task or
    // already ended by os_exitTask stays as it is.
    if (r.inUse && r.generation == generation && r.state == OS_STATE_RUNNING)
        markEnded(r);
    return nullptr;
}

void freeTaskRecord(TaskRecord& r)
{
    // Bumping the generation below makes every holder of the old id stale: ownRecord reports
    // orphan, os_isTaskInstanceAlive returns 0, and waits on the flag return terminated.
    clearRun(r);
    r.inUse = false;
    r.attributes = os_TaskAttributes{};
    std::memset(r.name, 0, sizeof r.name);
    r.state = 0;
    r.flagAttributes = 0;
    ++r.generation;
    r.flagEvent.notify_all(); // an orphan still waiting learns it was deleted
}

void freeSemaphoreRecord(SemaphoreRecord& s)
{
    s.inUse = false;
    s.count = 0;
    // Waiters are reset here, so os_waitSemaphore's deleted path must not decrement them again.
    s.waiters = 0;
    std::memset(s.name, 0, sizeof s.name);
    ++s.generation;
    s.available.notify_all(); // waiters on a deleted semaphore return an error
}

} // namespace

extern "C" {

int32_t os_init(void)
{
    std::lock_guard<std::mutex> lock(g_kernel);
    // A second os_init without os_shutdown in between fails rather than resetting tables that live
    // tasks still use.
    if (g_initialised)
        return OS_E_STATE;
    // Leaves records still in use untouched and only resets the state of free ones; semaphores
    // left over are freed.
    for (int i = 0; i <= OS_MAX_TASK_ID; ++i)
        if (!g_tasks[i].inUse)
            g_tasks[i].state = 0;
    for (int i = 0; i <= OS_MAX_SEMAPHORE_ID; ++i)
        if (g_semaphores[i].inUse)
            freeSemaphoreRecord(g_semaphores[i]);
    g_initialised = true;
    g_started = true;
    return OS_SUCCESS;
}

int32_t os_shutdown(void)
{
    {
        std::lock_guard<std::mutex> lock(g_kernel);
        if (!g_initialised || !g_started)
            return OS_E_STATE;
    }
    // Checks inUse under the lock but calls terminate and delete without it, because both take the
    // lock themselves and may wait for a join.
    auto stop = [](uint16_t id) {
        bool inUse;
        {
            std::lock_guard<std::mutex> lock(g_kernel);
            inUse = g_tasks[id].inUse;
        }
        if (!inUse)
            return;
        os_terminateTask(id);
        os_deleteTask(id);
    };
    // Ids from OS_FIRST_TASK_ID up are stopped first, then the lower ids 1..OS_FIRST_TASK_ID-1 in
    // descending order.
    for (int id = OS_FIRST_TASK_ID; id <= OS_MAX_TASK_ID; ++id)
        stop(static_cast<uint16_t>(id));
    for (int id = OS_FIRST_TASK_ID - 1; id >= 1; --id)
        stop(static_cast<uint16_t>(id));

    std::lock_guard<std::mutex> lock(g_kernel);
    g_started = false;
    for (int i = 1; i <= OS_MAX_SEMAPHORE_ID; ++i)
        if (g_semaphores[i].inUse)
            freeSemaphoreRecord(g_semaphores[i]);
    for (int i = 1; i <= OS_MAX_TASK_ID; ++i) {
        TaskRecord& r = g_tasks[i];
        // A record still in use here is one whose thread could not be joined, for example a task
        // that called os_shutdown itself.
        if (r.inUse) {
            // Only a task that could not be joined is left; let it go.
            if (r.joinable && !r.joining)
                pthread_detach(r.thread);
            freeTaskRecord(r);
        }
    }
    g_initialised = false;
    return OS_SUCCESS;
}

int32_t os_createTask(uint16_t* id, const os_TaskAttributes* attributes)
{
    if (!id || !attributes)
        return OS_E_PARAM;
    *id = OS_NO_ID;
    // The whole search and claim happens under the lock, so two creators never get the same id.
    std::lock_guard<std::mutex> lock(g_kernel);
    if (!g_started)
        return OS_E_STATE;
    // Searches from OS_MAX_TASK_ID down and stops at OS_FIRST_TASK_ID, so ids below it are never
    // handed out here.
    for (uint16_t i = OS_MAX_TASK_ID; i >= OS_FIRST_TASK_ID; --i) {
        TaskRecord& r = g_tasks[i];
        if (r.inUse)
            continue;
        clearRun(r);
        r.inUse = true;
        r.attributes = *attributes;
        copyName(r.name, attributes->name);
        // The stored attributes point at the record's own name copy, so the caller's string need
        // not outlive the call.
        r.attributes.name = r.name;
        r.state = OS_STATE_DORMANT;
        r.flagAttributes = 4; // clear on wake
        *id = i;
        return OS_SUCCESS;
    }
    return OS_E_NOID;
}

int32_t os_startTask(uint16_t id, void* argument)
{
    if (!taskIdInRange(id))
        return OS_E_PARAM;
    std::lock_guard<std::mutex> lock(g_kernel);
    TaskRecord& r = g_tasks[id];
    if (!r.inUse)
        return OS_E_NOEXS;
    // A task runs at most once per creation; after it ends, it has to be deleted and created
    // again.
    if (r.started)
        return OS_E_STATE;
    if (!r.attributes.entry)
        return OS_E_PARAM;
    r.argument = argument;
    r.state = OS_STATE_RUNNING;
    r.priority = r.attributes.priority;
    // The generation travels with the id, so the trampoline can tell whether the record still
    // belongs to this start.
    const uintptr_t packed = (static_cast<uintptr_t>(r.generation) << 16) | id;
    int rc = pthread_create(&r.thread, nullptr, taskTrampoline, reinterpret_cast<void*>(packed));
    // The record is rolled back to dormant with started unset, so the start can be retried.
    if (rc != 0) {
        r.state = OS_STATE_DORMANT;
        r.argument = nullptr;
        return OS_E_SYSTEM;
    }
    r.started = true;
    r.joinable = true;
    return OS_SUCCESS;
}

int32_t os_terminateTask(uint16_t id)
{
    if (!taskIdInRange(id))
        return OS_E_PARAM;
    std::unique_lock<std::mutex> lock(g_kernel);
    TaskRecord& r = g_tasks[id];
    if (!r.inUse)
        return OS_E_NOEXS;
    const uint32_t generation = r.generation;
    // A task that is dormant or already joined returns OS_E_STATE, and only after any join in
    // progress has finished.
    if (r.state != OS_STATE_RUNNING || !r.joinable) {
        // Another caller may be joining it right now: let that finish first,
        // so "wrong state" really means the thread is gone.
        waitForJoiner(lock, r, generation);
        return OS_E_STATE;
    }
    // Joining its own thread would never return, so a task cannot terminate itself this way; it
    // uses os_exitTask and returns.
    if (t_taskId == id && t_taskGeneration == generation)
        return OS_E_STATE; // a task cannot wait for its own end
    requestTermination(r);
    // Only one caller joins a given thread; a second terminator waits for the first join to end
    // and then reports OS_E_STATE.
    if (r.joining) {
        waitForJoiner(lock, r, generation);
        return OS_E_STATE;
    }
    r.joining = true;
    pthread_t thread = r.thread;
    // The lock is dropped for the join so the ending task can still take it in os_waitFlag and in
    // the trampoline.
    lock.unlock();
    int rc = pthread_join(thread, nullptr);
    lock.lock();
    // Cleared and broadcast even when the join failed, so callers blocked in waitForJoiner wake
    // up.
    r.joining = false;
    g_joinDone.notify_all();
    if (rc != 0)
        return OS_E_SYSTEM;
    r.joinable = false;
    r.systemId = 0;
    // Marks the task dormant when its body returned without os_exitTask and the trampoline had not
    // yet marked it.
    if (r.state == OS_STATE_RUNNING)
        markEnded(r);
    return OS_SUCCESS;
}

int32_t os_deleteTask(uint16_t id)
{
    if (!taskIdInRange(id))
        return OS_E_PARAM;
    std::unique_lock<std::mutex> lock(g_kernel);
    TaskRecord& r = g_tasks[id];
    if (!r.inUse)
        return OS_E_NOEXS;
    const uint32_t generation = r.generation;
    // A delete never frees a record while another thread is inside pthread_join on its thread.
    waitForJoiner(lock, r, generation);
    if (!r.inUse || r.generation != generation)
        return OS_E_NOEXS; // someone else deleted it meanwhile
    if (r.joinable) {
        if (t_taskId == id && t_taskGeneration == generation) {
            pthread_detach(r.thread); // deleting itself: nobody will join it
            r.joinable = false;
        } else {
            // A running task is asked to end, so deleting it does not always
            // cost the full bounded wait.
            requestTermination(r);
            r.joining = true;
            pthread_t thread = r.thread;
            lock.unlock();
            timespec deadline;
            // pthread_timedjoin_np measures its deadline on CLOCK_REALTIME, so the five-second
            // limit is built on that clock.
            clock_gettime(CLOCK_REALTIME, &deadline);
            deadline.tv_sec += 5;
            int rc = pthread_timedjoin_np(thread, nullptr, &deadline);
            if (rc != 0)
                pthread_detach(thread); // still running: it ends on its own as an orphan
            lock.lock();
            r.joining = false;
            r.joinable = false;
            g_joinDone.notify_all();
        }
    }
    freeTaskRecord(r);
    return OS_SUCCESS;
}

int32_t os_exitTask(void)
{
    std::lock_guard<std::mutex> lock(g_kernel);
    bool orphan;
    // Only a thread started as a task has a record; foreign threads and orphans get OS_E_NOEXS.
    TaskRecord* r = ownRecord(&orphan);
    if (!r)
        return OS_E_NOEXS;
    markEnded(*r);
    return OS_SUCCESS;
}

int32_t os_getTaskId(uint16_t* id)
{
    if (!id)
        return OS_E_PARAM;
    // The three lookups are tried in order: the thread's task id, a slot this thread already
    // claimed, then a claimed slot whose stored thread id equals the caller's.
    if (t_taskId != 0) {
        *id = t_taskId;
        return OS_SUCCESS;
    }
    if (t_foreignClaim.slot >= 0) {
        *id = static_cast<uint16_t>(OS_FOREIGN_ID_BASE + t_foreignClaim.slot);
        return OS_SUCCESS;
    }
    const uint32_t self = systemThreadId();
    for (int k = 0; k < OS_FOREIGN_SLOTS; ++k) {
        ForeignSlot& s = g_foreign[k];
        if (s.claimed.load(std::memory_order_acquire) && s.systemId.load(std::memory_order_acquire) == self) {
            *id = static_cast<uint16_t>(OS_FOREIGN_ID_BASE + k);
            return OS_SUCCESS;
        }
    }
    // The compare-exchange claims the first free slot, so two foreign threads racing never take
    // the same slot; the thread_local claim returns it when the thread ends.
    for (int k = 0; k < OS_FOREIGN_SLOTS; ++k) {
        ForeignSlot& s = g_foreign[k];
        uint32_t expected = 0;
        if (s.claimed.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
            s.systemId.store(self, std::memory_order_release);
            t_foreignClaim.slot = k;
            *id = static_cast<uint16_t>(OS_FOREIGN_ID_BASE + k);
            return OS_SUCCESS;
        }
    }
    *id = 0;
    return OS_NO_SLOT;
}

int32_t os_getTaskInstance(uint16_t* id, uint32_t* instance)
{
    if (!id || !instance)
        return OS_E_PARAM;
    const int32_t rc = os_getTaskId(id);
    if (rc != OS_SUCCESS)
        return rc;
    // Foreign ids start at OS_FOREIGN_ID_BASE (0x8000) and task ids are at most OS_MAX_TASK_ID, so
    // the comparison separates the two kinds.
    if (*id >= OS_FOREIGN_ID_BASE)
        *instance = g_foreign[*id - OS_FOREIGN_ID_BASE].instance.load(std::memory_order_acquire);
    else
        *instance = t_taskGeneration;
    return OS_SUCCESS;
}

int32_t os_isTaskInstanceAlive(uint16_t id, uint32_t instance)
{
    // Foreign slots are checked through atomics without the kernel lock; task records are read
    // under it.
    if (id >= OS_FOREIGN_ID_BASE) {
        const int k = id - OS_FOREIGN_ID_BASE;
        if (k >= OS_FOREIGN_SLOTS)
            return 0;
        const ForeignSlot& s = g_foreign[k];
        return s.claimed.load(std::memory_order_acquire) && s.instance.load(std::memory_order_acquire) == instance
                   ? 1
                   : 0;
    }
    if (!taskIdInRange(id))
        return 0;
    std::lock_guard<std::mutex> lock(g_kernel);
    const TaskRecord& r = g_tasks[id];
    return r.inUse && r.generation == instance ? 1 : 0;
}

int32_t os_stopTask(uint16_t* storedId)
{
    if (!storedId)
        return OS_E_PARAM;
    // The exchange hands the id to exactly one caller; every other caller finds OS_NO_ID and
    // returns success without acting.
    const uint16_t id = __atomic_exchange_n(storedId, OS_NO_ID, __ATOMIC_SEQ_CST);
    if (id == OS_NO_ID)
        return OS_SUCCESS;
    int32_t rc = os_terminateTask(id);
    // OS_E_STATE from terminate (dormant, or another caller joined it) still goes on to delete the
    // record.
    if (rc == OS_E_PARAM || rc == OS_E_NOEXS)
        return rc; // no such task: nothing to retry, nothing to delete
    OS_TRACE("stop task %u: terminate %d", id, rc);
    return os_deleteTask(id);
}

int32_t os_setFlag(uint16_t id, uint32_t bits)
{
    if (!taskIdInRange(id))
        return OS_E_PARAM;
    std::lock_guard<std::mutex> lock(g_kernel);
    TaskRecord& r = g_tasks[id];
    if (!r.inUse)
        return OS_E_NOEXS;
    // Bits accumulate until the task's next successful os_waitFlag clears them, so a flag set
    // before the wait is not lost.
    r.flagBits |= bits;
    r.flagEvent.notify_all();
    return OS_SUCCESS;
}

int32_t os_waitFlag(uint32_t* got, uint32_t pattern, uint32_t timeoutMs)
{
    if (got)
        *got = 0;
    std::unique_lock<std::mutex> lock(g_kernel);
    bool orphan;
    TaskRecord* r = ownRecord(&orphan);
    if (!r)
        return orphan ? OS_E_TERMINATED : OS_E_NOEXS;
    const uint32_t generation = r->generation;
    // The termination bit is always part of the wanted pattern, so every wait wakes for a
    // termination request whatever pattern the caller gives.
    const uint32_t want = pattern | OS_FLAG_TERMINATE;
    // The deadline is fixed once, so spurious wake-ups and wakes for unwanted bits do not extend
    // the total wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A delete bumps the generation while this thread waits; r still points at the slot, so
        // the comparison catches it.
        if (r->generation != generation)
            return OS_E_TERMINATED;
        // The termination request stays set: every later wait ends with it too.
        if ((r->flagBits & want) != 0 || r->terminateRequested) {
            uint32_t bits = r->flagBits;
            // All pending bits are cleared, including those outside the pattern; *got reports them
            // all except the termination bit.
            r->flagBits = 0;
            const bool terminated = (bits & OS_FLAG_TERMINATE) != 0 || r->terminateRequested;
            bits &= ~OS_FLAG_TERMINATE;
            if (got)
                *got = bits;
            return terminated ? OS_E_TERMINATED : OS_SUCCESS;
        }
        if (timeoutMs == 0)
            return OS_E_TIMEOUT;
        if (timeoutMs == OS_WAIT_FOREVER) {
            r->flagEvent.wait(lock);
        } else if (r->flagEvent.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A notification racing with the timeout is not lost: a condition already met is
            // handled on the next pass.
            if (r->generation == generation && ((r->flagBits & want) != 0 || r->terminateRequested))
                continue;
            return r->generation != generation ? OS_E_TERMINATED : OS_E_TIMEOUT;
        }
    }
}

int32_t os_createSemaphore(uint16_t* id, const os_SemaphoreAttributes* attributes)
{
    if (!id || !attributes)
        return OS_E_PARAM;
    *id = OS_NO_ID;
    // A negative initial count is rejected, so the count never goes below zero.
    if (attributes->initialCount < 0)
        return OS_E_PARAM;
    std::lock_guard<std::mutex> lock(g_kernel);
    if (!g_started)
        return OS_E_STATE;
    for (uint16_t i = OS_MAX_SEMAPHORE_ID; i >= OS_FIRST_SEMAPHORE_ID; --i) {
        SemaphoreRecord& s = g_semaphores[i];
        if (s.inUse)
            continue;
        s.inUse = true;
        s.count = attributes->initialCount;
        s.waiters = 0;
        copyName(s.name, attributes->name);
        *id = i;
        return OS_SUCCESS;
    }
    return OS_E_NOID;
}

int32_t os_deleteSemaphore(uint16_t id)
{
    if (!semaphoreIdInRange(id))
        return OS_E_PARAM;
    std::lock_guard<std::mutex> lock(g_kernel);
    SemaphoreRecord& s = g_semaphores[id];
    if (!s.inUse)
        return OS_E_STATE;
    freeSemaphoreRecord(s);
    return OS_SUCCESS;
}

int32_t os_signalSemaphore(uint16_t id)
{
    if (!semaphoreIdInRange(id))
        return OS_E_PARAM;
    std::lock_guard<std::mutex> lock(g_kernel);
    SemaphoreRecord& s = g_semaphores[id];
    if (!s.inUse)
        return OS_E_STATE;
    // Refuses to grow past INT32_MAX rather than overflow the count.
    if (s.count == 0x7fffffff)
        return OS_E_SYSTEM;
    ++s.count;
    // With no waiter the count just grows, and the next wait takes it without blocking.
    if (s.waiters > 0)
        s.available.notify_one();
    return OS_SUCCESS;
}

int32_t os_waitSemaphore(uint16_t id)
{
    if (!semaphoreIdInRange(id))
        return OS_E_PARAM;
    std::unique_lock<std::mutex> lock(g_kernel);
    SemaphoreRecord& s = g_semaphores[id];
    if (!s.inUse)
        return OS_E_STATE;
    const uint32_t generation = s.generation;
    // The waiter count lets signal skip the notify when nobody waits.
    ++s.waiters;
    s.available.wait(lock, [&] { return s.generation != generation || s.count > 0; });
    // The generation test catches a delete during the wait even if the slot was reused by a new
    // semaphore.
    if (s.generation != generation)
        return OS_E_STATE; // deleted while we waited
    --s.waiters;
    --s.count;
    return OS_SUCCESS;
}

int32_t os_countTasks(void)
{
    std::lock_guard<std::mutex> lock(g_kernel);
    int32_t n = 0;
    for (int i = 1; i <= OS_MAX_TASK_ID; ++i)
        n += g_tasks[i].inUse ? 1 : 0;
    return n;
}

int32_t os_countSemaphores(void)
{
    std::lock_guard<std::mutex> lock(g_kernel);
    int32_t n = 0;
    for (int i = 1; i <= OS_MAX_SEMAPHORE_ID; ++i)
        n += g_semaphores[i].inUse ? 1 : 0;
    return n;
}

int32_t os_startTimer(os_Timer* timer, uint32_t periodMs)
{
    if (!timer)
        return OS_E_PARAM;
    uint32_t now;
    if (os_getTickMs(&now) != OS_SUCCESS)
        return OS_E_SYSTEM;
    timer->start = now;
    timer->period = periodMs;
    timer->state = OS_TIMER_RUNNING;
    return OS_SUCCESS;
}

int32_t os_pollTimer(os_Timer* timer)
{
    if (!timer)
        return OS_E_PARAM;
    if (timer->state == OS_TIMER_EXPIRED_STATE)
        return OS_TIMER_EXPIRED;
    if (timer->state != OS_TIMER_RUNNING)
        return OS_E_STATE;
    uint32_t now;
    if (os_getTickMs(&now) != OS_SUCCESS)
        return OS_E_SYSTEM;
    // Unsigned subtraction gives the right elapsed time across the wrap; for example start
    // 0xFFFFFF00 and now 0x10 give 272.
    uint32_t elapsed = now - timer->start; // modulo 2^32
    // In that case the start is moved to now and the period shortened by the time already elapsed:
    // a period of 7000 becomes 6728, starting at 0x10.
    if (timer->start > now && elapsed < timer->period) {
        // Across the wrap: rebase so the start is again below the tick.
        timer->start = now;
        timer->period -= elapsed;
        elapsed = 0;
    }
    if (elapsed < timer->period)
        return OS_SUCCESS;
    // Once expired, the timer keeps reporting expired on every poll until it is started or stopped
    // again.
    timer->state = OS_TIMER_EXPIRED_STATE;
    return OS_TIMER_EXPIRED;
}

int32_t os_stopTimer(os_Timer* timer)
{
    if (!timer)
        return OS_E_PARAM;
    timer->state = OS_TIMER_STOPPED;
    return OS_SUCCESS;
}

int32_t os_getTickMs(uint32_t* ms)
{
    if (!ms)
        return OS_E_PARAM;
    // When a hook is set, every caller's tick (and so every timer) follows it instead of the
    // clock.
    os_TickHook hook = g_tickHook.load(std::memory_order_acquire);
    if (hook) {
        *ms = hook(g_tickContext.load(std::memory_order_acquire));
        return OS_SUCCESS;
    }
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return OS_E_SYSTEM;
    // Only the low 32 bits are kept, so the tick wraps about every 49.7 days.
    const uint64_t total = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    *ms = static_cast<uint32_t>(total & 0xFFFFFFFFu);
    return OS_SUCCESS;
}

void os_setTickHook(os_TickHook hook, void* context)
{
    // The context is stored before the hook, so a reader that loads the new hook also sees its
    // context.
    g_tickContext.store(context, std::memory_order_release);
    g_tickHook.store(hook, std::memory_order_release);
}

int32_t os_sleep(uint32_t ms)
{
    if (ms == 0) {
        // Zero only gives up the processor once instead of sleeping.
        sched_yield();
        return OS_SUCCESS;
    }
    timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // On EINTR nanosleep has written the time still left into ts, so the loop sleeps only the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
    return OS_SUCCESS;
}

int32_t log_setLocation(const char* path, int32_t line)
{
    const char* base = path ? path : "";
    // Keeps only the part after the last '/' or '\\'; the pointer into the caller's string is
    // stored, not a copy, so the string must stay valid.
    for (const char* p = base; *p; ++p)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    g_logFile.store(base, std::memory_order_relaxed);
    g_logLine.store(line, std::memory_order_relaxed);
    return OS_SUCCESS;
}

int32_t log_getLocation(const char** file, int32_t* line)
{
    if (file)
        *file = g_logFile.load(std::memory_order_relaxed);
    if (line)
        *line = g_logLine.load(std::memory_order_relaxed);
    return OS_SUCCESS;
}

int32_t log_printf(const char* format, ...)
{
    (void)format;
    return OS_SUCCESS;
}

int32_t os_isDigit(int c)
{
    // A character below '0' becomes a large unsigned number, so one comparison checks both ends of
    // '0'..'9'.
    return static_cast<unsigned>(c) - '0' <= 9u ? 1 : 0;
}

int32_t os_toLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

int32_t os_memset(void* buffer, int fill, size_t length)
{
    // Zero length is reported as OS_E_NULL, not as success.
    if (!buffer || length == 0)
        return OS_E_NULL;
    std::memset(buffer, fill, length);
    return OS_SUCCESS;
}

int32_t os_memcmp(const void* a, const void* b, size_t length)
{
    if (!a || !b)
        return OS_E_NULL;
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < length; ++i)
        if (pa[i] != pb[i])
            return pa[i] > pb[i] ? 1 : 2;
    return 0;
}

int32_t os_memcpy(void* destination, const void* source, size_t length)
{
    if (!destination || !source)
        return OS_E_NULL;
    if (length)
        std::memmove(destination, source, length);
    return OS_SUCCESS;
}

int32_t os_strncpy(char* destination, const char* source, size_t n)
{
    if (!destination || !source || n == 0)
        return OS_E_NULL;
    size_t i = 0;
    for (; i < n && source[i] != '\0'; ++i)
        destination[i] = source[i];
    // When n characters were copied, the terminator goes at index n, so the destination must hold
    // n+1 bytes; OS_TRUNCATED means source had more characters.
    destination[i] = '\0';
    return (i == n && source[i] != '\0') ? OS_TRUNCATED : OS_SUCCESS;
}

} // extern "C"

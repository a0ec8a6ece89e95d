// The public interface of discovery and the "QWNTSVC" task.
#include "qwnt/QwntManager.h"
#include "qwnt/qwnt.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_lifecycle; // qwnt_init and qwnt_end
int32_t g_starts = 0;
std::atomic<uint16_t> g_task{OS_NO_ID};
uint16_t g_mainLock = OS_NO_ID;
uint16_t g_eventLock = OS_NO_ID;

void notifyTask(int32_t what)
{
    const uint32_t bits = what == 0 ? kQwntHosts : what == 1 ? kQwntConfigure : what == 2 ? kQwntSocket : kQwntOther;
    const uint16_t task = g_task;
    if (task != OS_NO_ID)
        os_setFlag(task, bits);
}

// Runs one work step under the main lock; false when the lock is gone.
template <class F>
bool locked(F f)
{
    QwntManager& m = QwntManager::instance();
    if (m.lock() != QWNT_OK)
        return false;
    f(m);
    m.unlock();
    return true;
}

void discoveryTask(void*)
{
    uint32_t lastTick = 0;
    os_getTickMs(&lastTick);
    uint32_t work = kQwntTick;
    for (;;) {
        uint32_t now = 0;
        os_getTickMs(&now);
        const uint32_t since = now - lastTick;
        // Pending work only polls the flag; otherwise wait until the next tick is due.
        const uint32_t wait = work ? 0 : (since >= QWNT_TICK_MS ? 0 : QWNT_TICK_MS - since);
        uint32_t got = 0;
        const int32_t rc = os_waitFlag(&got, kQwntAllWork, wait);
        if (rc == OS_E_TERMINATED)
            break;
        if (rc == OS_SUCCESS)
            work |= got;
        else if (rc == OS_E_TIMEOUT && work == 0)
            work |= kQwntTick;
        // The tick is due by the clock even while events keep the flag busy.
        os_getTickMs(&now);
        if (now - lastTick >= QWNT_TICK_MS)
            work |= kQwntTick;
        if (work & kQwntConfigure)
            work |= kQwntTick; // a new registration starts at once
        if (work & kQwntTick)
            lastTick = now;

        uint32_t next = 0;
        bool ok = true;
        if (work & kQwntTick)
            ok = ok && locked([&](QwntManager& m) { next |= m.tick(); });
        if (work & kQwntSocket)
            ok = ok && locked([&](QwntManager& m) { next |= m.takeSocketEvents(); });
        if ((work | next) & kQwntReceive)
            ok = ok && locked([&](QwntManager& m) {
                bool more = false;
                next |= m.receive(&more);
                if (more)
                    next |= kQwntReceive;
            });
        if ((work | next) & kQwntTransmit)
            ok = ok && locked([&](QwntManager& m) {
                bool more = false;
                next |= m.transmit(&more);
                if (more)
                    next |= kQwntTransmit;
            });
        if ((work | next) & kQwntHosts)
            ok = ok && locked([&](QwntManager& m) { m.reportHosts(); });
        if (!ok) {
            // The locks are gone: nothing more to do until termination.
            os_waitFlag(&got, 0, OS_WAIT_FOREVER);
            break;
        }
        work = next & (kQwntReceive | kQwntTransmit);
        if (work)
            os_sleep(0);
    }
    os_exitTask();
}

void deleteLocks()
{
    if (g_mainLock != OS_NO_ID)
        os_deleteSemaphore(g_mainLock);
    if (g_eventLock != OS_NO_ID)
        os_deleteSemaphore(g_eventLock);
    g_mainLock = g_eventLock = OS_NO_ID;
}

} // namespace

extern "C" {

int32_t qwnt_init(void)
{
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    if (g_starts > 0) {
        ++g_starts;
        return QWNT_E_BUSY;
    }
    QwntManager& m = QwntManager::instance();
    os_SemaphoreAttributes main = {0, 0, 1, "QWNTMAIN"};
    os_SemaphoreAttributes event = {0, 0, 1, "QWNTVSOCK"};
    if (os_createSemaphore(&g_mainLock, &main) < 0 || os_createSemaphore(&g_eventLock, &event) < 0) {
        deleteLocks();
        return QWNT_E_SOCKET;
    }
    m.initialize(os_waitSemaphore, os_signalSemaphore, g_mainLock, g_eventLock);
    os_TaskAttributes a = {0, 0, discoveryTask, 15, 0, 4096, 0, "QWNTSVC"};
    uint16_t task = OS_NO_ID;
    if (os_createTask(&task, &a) < 0) {
        m.teardown();
        deleteLocks();
        return QWNT_E_SOCKET;
    }
    g_task = task;
    // Everything a registration needs is in place before the task runs.
    if (m.start(notifyTask, task) != QWNT_OK || os_startTask(task, nullptr) < 0) {
        uint16_t t = g_task.exchange(OS_NO_ID);
        os_deleteTask(t);
        m.teardown();
        deleteLocks();
        return QWNT_E_SOCKET;
    }
    g_starts = 1;
    return QWNT_OK;
}

int32_t qwnt_end(void)
{
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    if (g_starts == 0)
        return QWNT_E_BUSY;
    if (--g_starts > 0)
        return QWNT_STILL_STARTED;
    uint16_t task = g_task.exchange(OS_NO_ID);
    os_stopTask(&task);
    QwntManager::instance().teardown();
    deleteLocks();
    return QWNT_OK;
}

int32_t qwnt_lock(void)
{
    return QwntManager::instance().lock();
}

int32_t qwnt_unlock(void)
{
    return QwntManager::instance().unlock();
}

} // extern "C"

namespace {

// Runs an API call under the main lock; a lock that does not exist means the
// library is not started, one that fails is reported, never ignored.
template <class F>
int32_t underLock(F f)
{
    QwntManager& m = QwntManager::instance();
    const int32_t rc = m.lock();
    if (rc == QWNT_LOCK_UNSET)
        return QWNT_E_NOTREADY;
    if (rc != QWNT_OK)
        return QWNT_E_SOCKET;
    const int32_t result = f(m);
    m.unlock();
    return result;
}

} // namespace

extern "C" {

int32_t qwnt_registerService(const QwntRegistration* records, uint16_t count)
{
    if (!records || count > QWNT_MAX_SERVICES)
        return QWNT_E_ARGUMENT;
    return underLock([&](QwntManager& m) { return m.registerServices(records, count); });
}

int32_t qwnt_clearServices(void)
{
    return underLock([](QwntManager& m) { return m.clearServices(); });
}

int32_t qwnt_registerCallback(QwntCallback callback)
{
    uint16_t id = 0;
    uint32_t instance = 0;
    if (os_getTaskInstance(&id, &instance) != OS_SUCCESS)
        return QWNT_E_SOCKET;
    if (!callback)
        return QWNT_E_ARGUMENT;
    return underLock([&](QwntManager& m) { return m.addObserver(id, instance, callback); });
}

} // extern "C"

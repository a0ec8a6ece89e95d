/*
 * OSLayer: tasks, semaphores, event flags, software timers, the millisecond
 * tick and the trace helpers, as plain C functions over POSIX threads.
 *
 * Usage
 *   os_init();                                  // once, before any other call
 *
 *   static uint16_t g_task = OS_NO_ID;          // owner keeps the id
 *   static void body(void* arg) {
 *       (void)arg;
 *       uint32_t got;
 *       while (os_waitFlag(&got, 0xE0000, 20) != OS_E_TERMINATED) {
 *           ... one cycle of work every 20 ms ...
 *       }
 *       os_exitTask();                          // then return
 *   }
 *   os_TaskAttributes a = {0};
 *   a.entry = body; a.stackSize = 4096; a.name = "MyTask";
 *   if (os_createTask(&g_task, &a) < 0) { ... g_task is OS_NO_ID ... }
 *   os_startTask(g_task, NULL);
 *   ...
 *   os_stopTask(&g_task);                       // terminate + delete, id := OS_NO_ID
 *
 *   uint16_t lock;                              // a semaphore used as a mutex
 *   os_SemaphoreAttributes s = {0}; s.initialCount = 1; s.name = "MyLock";
 *   if (os_createSemaphore(&lock, &s) < 0) { ... report, do not run unlocked ... }
 *   os_waitSemaphore(lock); ... os_signalSemaphore(lock);
 *
 *   os_Timer t; os_startTimer(&t, 7000);
 *   if (os_pollTimer(&t) == OS_TIMER_EXPIRED) ...
 *
 *   os_shutdown();                              // stops every task still running
 *
 * Every function returns a 32-bit status: negative means failure. Tests drive
 * time through os_setTickHook() instead of sleeping; the tick is a 32-bit
 * millisecond count that wraps, and the timers are correct across the wrap.
 * Tasks end by returning from their entry function (call os_exitTask() first).
 */
#ifndef RDQ4_OSLAYER_H
#define RDQ4_OSLAYER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
#define OS_SUCCESS ((int32_t)0)
#define OS_TRUNCATED ((int32_t)5)        /* os_strncpy stopped at n characters */
#define OS_NO_SLOT ((int32_t)9)          /* os_getTaskId: all foreign-thread slots taken */
#define OS_TIMER_EXPIRED ((int32_t)12)   /* os_pollTimer */
#define OS_E_NULL ((int32_t)0x80000003)  /* helper: null pointer or zero length */
#define OS_E_PARAM ((int32_t)0x80000005) /* null pointer or id out of range */
#define OS_E_NOEXS ((int32_t)0x80000007) /* id not in use, or caller is not a task */
#define OS_E_STATE ((int32_t)0x80000008) /* wrong state / layer not initialised */
#define OS_E_TIMEOUT ((int32_t)0x8000000c)
#define OS_E_NOID ((int32_t)0x80000010)       /* no free id left */
#define OS_E_TERMINATED ((int32_t)0x80000011) /* termination of the caller was requested */
#define OS_E_SYSTEM ((int32_t)0x80000013)     /* an operating-system call failed */

#define OS_NO_ID ((uint16_t)0xFFFF)
#define OS_WAIT_FOREVER ((uint32_t)0xFFFFFFFFu)
#define OS_FLAG_TERMINATE ((uint32_t)0x10000u)

/* Task ids 1..OS_MAX_TASK_ID; os_createTask hands out OS_FIRST_TASK_ID..OS_MAX_TASK_ID
 * from the top down. Room for 32 devices with four link tasks each and the
 * discovery, socket, device-list and TFTP tasks. */
#define OS_FIRST_TASK_ID 25
#define OS_MAX_TASK_ID 200
/* Semaphore ids 1..OS_MAX_SEMAPHORE_ID; handed out OS_FIRST_SEMAPHORE_ID.. from the
 * top down. Room for 32 devices with three locks each plus their models. */
#define OS_FIRST_SEMAPHORE_ID 50
#define OS_MAX_SEMAPHORE_ID 300
/* Threads that are not tasks get 0x8000 + slot from os_getTaskId. */
#define OS_FOREIGN_ID_BASE 0x8000
#define OS_FOREIGN_SLOTS 100

#define OS_STATE_RUNNING 1
#define OS_STATE_DORMANT 16

typedef void (*os_TaskEntry)(void* argument);

typedef struct os_TaskAttributes {
    uint32_t attribute;   /* 0 */
    uint32_t extension;   /* 0 */
    os_TaskEntry entry;
    uint16_t priority;    /* recorded, no effect on scheduling */
    uint8_t reserved;
    uint32_t stackSize;   /* recorded; threads get the platform's default stack */
    uint32_t reserved2;
    const char* name;     /* 8 characters kept */
} os_TaskAttributes;

typedef struct os_SemaphoreAttributes {
    uint32_t attribute;   /* 0 */
    uint32_t reserved;
    int32_t initialCount; /* 1 makes it a mutex */
    const char* name;     /* 8 characters kept */
} os_SemaphoreAttributes;

#define OS_TIMER_STOPPED 0
#define OS_TIMER_RUNNING 2
#define OS_TIMER_EXPIRED_STATE 3

/* A software timer: a plain record owned and polled by one owner. */
typedef struct os_Timer {
    uint8_t state;
    uint32_t start;  /* tick at start, ms */
    uint32_t period; /* ms */
} os_Timer;

/* Layer */
int32_t os_init(void);
int32_t os_shutdown(void);

/* Tasks. On failure os_createTask stores OS_NO_ID in *id. */
int32_t os_createTask(uint16_t* id, const os_TaskAttributes* attributes);
int32_t os_startTask(uint16_t id, void* argument);
int32_t os_terminateTask(uint16_t id);
int32_t os_deleteTask(uint16_t id);
int32_t os_exitTask(void);
int32_t os_getTaskId(uint16_t* id);
/* An id is given out again once it is freed (a task deleted, a thread that is
 * not a task ended). The instance tells its holders apart: whoever keeps
 * something per id (a registration) keeps the instance with it and drops the
 * entry once os_isTaskInstanceAlive says 0, so the id's next holder starts
 * clean. */
int32_t os_getTaskInstance(uint16_t* id, uint32_t* instance);
/* 1 while `id` is still held by its holder of `instance`, else 0. */
int32_t os_isTaskInstanceAlive(uint16_t id, uint32_t instance);
/* The owner's stop idiom: takes the stored id (atomically replacing it with
 * OS_NO_ID, so two threads stopping the same task cannot both act on it),
 * terminates the task and deletes it. 0 when there was nothing to stop. */
int32_t os_stopTask(uint16_t* storedId);

/* Event flags: one per task, addressed by the task id. */
int32_t os_setFlag(uint16_t id, uint32_t bits);
int32_t os_waitFlag(uint32_t* got, uint32_t pattern, uint32_t timeoutMs);

/* Semaphores. */
int32_t os_createSemaphore(uint16_t* id, const os_SemaphoreAttributes* attributes);
int32_t os_deleteSemaphore(uint16_t id);
int32_t os_signalSemaphore(uint16_t id);
int32_t os_waitSemaphore(uint16_t id);

/* Live objects, for teardown checks. */
int32_t os_countTasks(void);
int32_t os_countSemaphores(void);

/* Timers. */
int32_t os_startTimer(os_Timer* timer, uint32_t periodMs);
int32_t os_pollTimer(os_Timer* timer);
int32_t os_stopTimer(os_Timer* timer);

/* Time. The tick is milliseconds of the monotonic clock modulo 2^32.
 * A hook (tests only) replaces the clock for every caller; NULL restores it. */
typedef uint32_t (*os_TickHook)(void* context);
int32_t os_getTickMs(uint32_t* ms);
void os_setTickHook(os_TickHook hook, void* context);
int32_t os_sleep(uint32_t ms);

/* Trace helpers: a trace point records its file and line, then formats a
 * message that goes nowhere. */
int32_t log_setLocation(const char* path, int32_t line);
int32_t log_getLocation(const char** file, int32_t* line);
int32_t log_printf(const char* format, ...);
#define OS_TRACE(...) (log_setLocation(__FILE__, __LINE__), log_printf(__VA_ARGS__))

/* Small C helpers. */
int32_t os_isDigit(int c);
int32_t os_toLower(int c);
int32_t os_memset(void* buffer, int fill, size_t length);
int32_t os_memcmp(const void* a, const void* b, size_t length);
int32_t os_memcpy(void* destination, const void* source, size_t length);
int32_t os_strncpy(char* destination, const char* source, size_t n);

#ifdef __cplusplus
}
#endif

#endif

// Timers across the tick wrap, the tick hook, the trace helpers and the small C helpers.
#include "OSLayer/OSLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test sets this value before a timer or tick call, and the hook returns it as the current
// millisecond tick.
uint32_t g_fakeTick = 0;
uint32_t fakeTick(void*)
{
    return g_fakeTick;
}

// Installs the fake clock before each test and removes it afterwards, so the later tests outside
// this fixture read the real clock again.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override { os_setTickHook(fakeTick, nullptr); }
    void TearDown() override { os_setTickHook(nullptr, nullptr); }
};

// One row: start the timer at `start` with `period`, poll once at `pollAt`, then expect the poll
// result and the timer's stored start and period.
struct TimerCase {
    const char* what;
    uint32_t start;
    uint32_t period;
    uint32_t pollAt;
    int32_t result;
    uint32_t startAfter;
    uint32_t periodAfter;
};

TEST_F(FakeClock, TimerPollTable)
{
    // Ticks are unsigned 32-bit, so elapsed time is taken modulo 2^32. For example, 0xFFFFFF00 to
    // 0x100 is 512 ticks, leaving 488 of 1000. A running timer polled past the wrap is rebased to
    // start at the poll tick with the remainder as its period. An expired one keeps its fields:
    // 0x2E8 is exactly 1000 ticks after 0xFFFFFF00.
    const TimerCase cases[] = {
        {"just started", 1000, 100, 1000, 0, 1000, 100},
        {"one before the period", 1000, 100, 1099, 0, 1000, 100},
        {"at the period", 1000, 100, 1100, OS_TIMER_EXPIRED, 1000, 100},
        {"long after", 1000, 100, 900000, OS_TIMER_EXPIRED, 1000, 100},
        {"zero period", 5, 0, 5, OS_TIMER_EXPIRED, 5, 0},
        {"across the wrap, running: rebased", 0xFFFFFF00u, 1000, 0x100, 0, 0x100, 488},
        {"across the wrap, at the period", 0xFFFFFF00u, 1000, 0x2E8, OS_TIMER_EXPIRED, 0xFFFFFF00u, 1000},
        {"across the wrap, past the period", 0xFFFFFF00u, 1000, 0x10000, OS_TIMER_EXPIRED, 0xFFFFFF00u, 1000},
        {"start at the last tick", 0xFFFFFFFFu, 2, 0, 0, 0, 1},
        {"start at the last tick, expired", 0xFFFFFFFFu, 2, 1, OS_TIMER_EXPIRED, 0xFFFFFFFFu, 2},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        os_Timer t;
        g_fakeTick = c.start;
        ASSERT_EQ(os_startTimer(&t, c.period), OS_SUCCESS);
        g_fakeTick = c.pollAt;
        EXPECT_EQ(os_pollTimer(&t), c.result);
        EXPECT_EQ(t.start, c.startAfter);
        EXPECT_EQ(t.period, c.periodAfter);
    }
}

TEST_F(FakeClock, RebasedTimerExpiresWhenTheOriginalPeriodHasPassed)
{
    os_Timer t;
    g_fakeTick = 0xFFFFFF00u;
    os_startTimer(&t, 1000);
    // 0x2E8 is 1000 ticks past the start, a multiple of 8, so the loop reaches it exactly.
    // Repeated rebasing must neither lose nor add ticks along the way.
    for (uint32_t now = 0xFFFFFF00u; now != 0x2E8; now += 8) {
        g_fakeTick = now;
        ASSERT_EQ(os_pollTimer(&t), 0) << std::hex << now;
    }
    g_fakeTick = 0x2E8;
    EXPECT_EQ(os_pollTimer(&t), OS_TIMER_EXPIRED);
}

TEST_F(FakeClock, TimerStates)
{
    // Zero-initialised, a timer that was never started polls as a state error.
    os_Timer t{};
    EXPECT_EQ(os_pollTimer(&t), OS_E_STATE) << "never started";
    g_fakeTick = 10;
    os_startTimer(&t, 5);
    g_fakeTick = 20;
    EXPECT_EQ(os_pollTimer(&t), OS_TIMER_EXPIRED);
    g_fakeTick = 21; // expired stays expired, whatever the tick does
    EXPECT_EQ(os_pollTimer(&t), OS_TIMER_EXPIRED);
    // Even a tick that runs backwards does not revive an expired timer.
    g_fakeTick = 0;
    EXPECT_EQ(os_pollTimer(&t), OS_TIMER_EXPIRED);
    os_startTimer(&t, 5); // restart of an expired timer
    EXPECT_EQ(os_pollTimer(&t), 0);
    // The old 5 ms period would have expired by tick 10, so the running 0 shows the restart
    // replaced it.
    os_startTimer(&t, 50); // restart of a running one
    g_fakeTick = 10;
    EXPECT_EQ(os_pollTimer(&t), 0);
    EXPECT_EQ(os_stopTimer(&t), OS_SUCCESS);
    EXPECT_EQ(os_pollTimer(&t), OS_E_STATE);
    EXPECT_EQ(os_startTimer(nullptr, 1), OS_E_PARAM);
    EXPECT_EQ(os_pollTimer(nullptr), OS_E_PARAM);
    EXPECT_EQ(os_stopTimer(nullptr), OS_E_PARAM);
}

TEST(Tick, HookReplacesTheClockAndCanBeRemoved)
{
    uint32_t ms = 0;
    g_fakeTick = 0xFFFFFFFFu;
    os_setTickHook(fakeTick, nullptr);
    ASSERT_EQ(os_getTickMs(&ms), OS_SUCCESS);
    EXPECT_EQ(ms, 0xFFFFFFFFu);
    os_setTickHook(nullptr, nullptr);
    // The difference is taken as uint32_t, so it holds even if the real tick wraps between the two
    // reads. The 60000 ceiling only rejects nonsense values.
    uint32_t a = 0, b = 0;
    ASSERT_EQ(os_getTickMs(&a), OS_SUCCESS);
    os_sleep(2);
    ASSERT_EQ(os_getTickMs(&b), OS_SUCCESS);
    EXPECT_GE(uint32_t(b - a), 2u);
    EXPECT_LT(uint32_t(b - a), 60000u);
    EXPECT_EQ(os_getTickMs(nullptr), OS_E_PARAM);
}

TEST(Trace, LocationKeepsTheBaseNameForEitherSeparator)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"C:\\work\\src\\QwntManager.cpp", "QwntManager.cpp"},
        {"/work/Common/vsock/vsock.cpp", "vsock.cpp"},
        {"plain.cpp", "plain.cpp"},
        {"dir/", ""},
        {"", ""},
    };
    // Only the part after the last '/' or '\\' is kept, so a path ending in a separator yields an
    // empty name.
    for (const auto& c : cases) {
        EXPECT_EQ(log_setLocation(c.path, 42), OS_SUCCESS);
        const char* file = nullptr;
        int32_t line = 0;
        log_getLocation(&file, &line);
        EXPECT_STREQ(file, c.base) << c.path;
        EXPECT_EQ(line, 42);
    }
    // `__LINE__` sits on the same source line as OS_TRACE, so both record the same line number.
    const int32_t traceLine = __LINE__; EXPECT_EQ(OS_TRACE("value %d", 3), OS_SUCCESS);
    const char* file = nullptr;
    int32_t line = 0;
    log_getLocation(&file, &line);
    EXPECT_STREQ(file, "OSLayerHelpersTest.cpp");
    EXPECT_EQ(line, traceLine);
}

TEST(Helpers, CharacterClasses)
{
    // The range reaches beyond unsigned char and below zero. Only ASCII '0'-'9' count as digits,
    // and only 'A'-'Z' are shifted by 32.
    for (int c = -300; c < 300; ++c) {
        EXPECT_EQ(os_isDigit(c), (c >= '0' && c <= '9') ? 1 : 0) << c;
        EXPECT_EQ(os_toLower(c), (c >= 'A' && c <= 'Z') ? c + 32 : c) << c;
    }
}

TEST(Helpers, MemoryBlocks)
{
    unsigned char a[4] = {1, 2, 3, 0x80};
    unsigned char b[4] = {1, 2, 3, 0x7F};
    // Returns 0 when equal, 1 when the first block is greater and 2 when the second is greater.
    // 0x80 beats 0x7F because bytes compare unsigned.
    EXPECT_EQ(os_memcmp(a, a, 4), 0);
    EXPECT_EQ(os_memcmp(a, b, 4), 1) << "bytes compare unsigned";
    EXPECT_EQ(os_memcmp(b, a, 4), 2);
    EXPECT_EQ(os_memcmp(a, b, 3), 0);
    EXPECT_EQ(os_memcmp(a, b, 0), 0);
    EXPECT_EQ(os_memcmp(nullptr, b, 1), OS_E_NULL);
    EXPECT_EQ(os_memcmp(a, nullptr, 1), OS_E_NULL);

    EXPECT_EQ(os_memset(a, 0xAB, 3), OS_SUCCESS);
    EXPECT_EQ(a[0], 0xAB);
    EXPECT_EQ(a[2], 0xAB);
    EXPECT_EQ(a[3], 0x80);
    EXPECT_EQ(os_memset(a, 0, 0), OS_E_NULL);
    EXPECT_EQ(os_memset(nullptr, 0, 1), OS_E_NULL);

    EXPECT_EQ(os_memcpy(a, b, 4), OS_SUCCESS);
    EXPECT_EQ(std::memcmp(a, b, 4), 0);
    EXPECT_EQ(os_memcpy(a, b, 0), OS_SUCCESS);
    EXPECT_EQ(os_memcpy(nullptr, b, 1), OS_E_NULL);
    EXPECT_EQ(os_memcpy(a, nullptr, 1), OS_E_NULL);
}

TEST(Helpers, BoundedStringCopy)
{
    const struct {
        const char* source;
        size_t n;
        const char* result;
        int32_t status;
    } cases[] = {
        {"SCPDeviceSocketSend", 8, "SCPDevic", OS_TRUNCATED},
        {"VSOCK", 8, "VSOCK", OS_SUCCESS},
        {"QWNTMAIN", 8, "QWNTMAIN", OS_SUCCESS}, // fits exactly: nothing lost
        {"QWNTVSOCK", 8, "QWNTVSOC", OS_TRUNCATED},
        {"", 8, "", OS_SUCCESS},
        {"ab", 1, "a", OS_TRUNCATED},
    };
    for (const auto& c : cases) {
        // The buffer is prefilled with 'x', so EXPECT_STREQ passes only if the copy writes its own
        // terminator.
        char out[16];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(os_strncpy(out, c.source, c.n), c.status) << c.source;
        EXPECT_STREQ(out, c.result);
    }
    char out[4];
    // A count of zero is rejected the same way as a null pointer.
    EXPECT_EQ(os_strncpy(out, "a", 0), OS_E_NULL);
    EXPECT_EQ(os_strncpy(nullptr, "a", 1), OS_E_NULL);
    EXPECT_EQ(os_strncpy(out, nullptr, 1), OS_E_NULL);
}

} // namespace

// How long a test waits for something it needs to happen, in milliseconds.
//
// A test waits for the condition itself (QTRY_VERIFY_WITH_TIMEOUT,
// QTest::qWaitFor, qWaitForWindowActive, QSignalSpy::wait, a condition
// variable's wait_for, ...), never a fixed time, and gives every such wait this
// limit. It is sized for the slowest place the tests run: a sanitizer build on
// a two-core machine whose cores other builds keep busy, where a window can
// take seconds to be activated and a deferred deletion seconds to come round.
// Qt's own defaults (five seconds) are not enough there. The limit costs
// nothing when the condition holds early; it only bounds how long a test that
// is going to fail anyway takes to say so.
//
// A check that something does NOT happen cannot wait this long every time.
// Where what might happen is already queued on the test's thread, run the
// queue (deliverQueuedEvents() below) and check; where it would come from
// another thread or a timer, a short wait stays, and says so where it stands:
// a slow machine can only make it miss a fault, never fail a good build.
#pragma once

constexpr int kTestWait = 30000;

#ifdef QT_CORE_LIB
#include <QCoreApplication>

// Delivers what is queued at the call: posted events (queued calls, update
// requests and the paints they bring), the window system's events, and what
// delivering those queues in turn, for a few rounds. No time passes on
// purpose, so it serves where a test used to sleep "to let things happen":
// before a check that an action did NOT lead to something (a paint, a menu, a
// write), everything the action queued has run, however slow the machine.
// Work done on other threads or by timers is not waited for: wait for its
// condition instead.
inline void deliverQueuedEvents(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}
#endif

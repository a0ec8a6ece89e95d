// Putting aside a main window that the tests of a program share, and what a
// test does when the shared window cannot be put back.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "TestWaits.h"

// Hides `window` so that the next show() activates it as a new window's first
// one does. A menu left open by a failed test would take the next test's
// input; hiding deactivates the window, which ends a hover or an edit in
// place; with no focus widget kept, the next activation gives the focus where
// a new window's first one does. The offscreen platform keeps a hidden window
// as its focus window, and showing it again then activates nothing, so
// another window takes the focus over and goes, as a window torn down does.
inline bool putWindowAside(QWidget* window)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    window->hide();
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    QWidget other;
    other.show();
    return QTest::qWaitForWindowActive(&other, kTestWait);
}

// Sharing one window between the tests of a program only saves time; it is
// not what any test checks. A fixture that could not bring the shared window
// back as a new one shows (`back` false: a reset step failed, `step` says
// which) drops it and builds a new window for the test, and says so here, in
// the test's output. On a busy machine a reset may run out of time; a reset
// that fails on a quiet one is a fault of the reset or of the product, to be
// looked into. Returns `back`.
inline bool sharedWindowBack(bool back, const char* step = nullptr)
{
    if (!back)
        QTest::qWarn(qPrintable(QStringLiteral("The shared window could not be put back (%1); this test uses a new one")
                                    .arg(QLatin1String(step ? step : "reset failed"))));
    return back;
}

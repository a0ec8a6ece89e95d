// Putting aside a main window that the tests of a program share.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest>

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
    return QTest::qWaitForWindowActive(&other);
}

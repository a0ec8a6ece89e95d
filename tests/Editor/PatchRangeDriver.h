#pragma once

// Right-button drags over a patch page's source buttons, driven through the
// main window (the QWindow overloads, whose moves carry the held buttons),
// and the check that no range is left behind. Shared by the input and output
// range tests; `F` is the page's fixture.

#include <QString>
#include <QtTest>

#include "Views/PatchRangeSelection.h"

template <typename F>
struct PatchRangeDriver {
    F m;

    void press(const QString& name) { QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(name)); }
    void moveTo(const QString& name) { QTest::mouseMove(m.handle(), m.pointOf(name)); }
    void release(const QString& name)
    {
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(name));
    }
    void verifyIdle()
    {
        const PatchRangeSelection& s = m.page->rangeSelection();
        QCOMPARE(s.group(), 0);
        QCOMPARE(s.start(), -1);
        QCOMPARE(s.end(), -1);
        QVERIFY(s.outline().isEmpty());
    }
};

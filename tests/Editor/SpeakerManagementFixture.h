// The speaker management view as the main window builds it, over the real
// parameter API (offline), with helpers that press, drag and release the right
// button over its rows through the window's QWindow, as a user would.
#pragma once

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/SpeakerAltSourceWidget.h"
#include "Views/SpeakerManagementEQWidget.h"
#include "Views/SpeakerManagementView.h"
#include "Views/SpeakerOutSourceWidget.h"
#include "WindowReuse.h"

namespace smv {

// Which kind of row a point lies on.
enum RowKind { Output, Direct, EqRow };

class Fixture {
public:
    EditorTestEnvironment env;
    std::unique_ptr<RDQ4MemAPI> api;
    std::unique_ptr<EditorWindow> window;
    SpeakerManagementView* view = nullptr;

    virtual ~Fixture() = default;

    virtual void build(int userType = EditorWindow::Administrator)
    {
        env.clearSettings();
        api.reset(new RDQ4MemAPI);
        window.reset(new EditorWindow(api.get(), nullptr));
        window->setUserType(EditorWindow::Administrator);
        view = static_cast<SpeakerManagementView*>(window->view(4));
        setUserType(userType);
    }
    // The user type as the locks see it when the sets next change.
    void setUserType(int type) { window->setUserType(type); }
    void tearDown()
    {
        window.reset();
        api.reset();
        view = nullptr;
    }
    bool show()
    {
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get(), kTestWait))
            return false;
        window->selectSpeakerManagementView();
        return view->isVisible();
    }
    QWindow* handle() const { return window->windowHandle(); }

    // Hands the window of an earlier test to the next one as build() leaves a
    // new one: no menu, EQ popup or veil, no pending selection, the factory
    // values, no current row and no locks, the scroll area at its start, the
    // user type given; a shown window back at the top left and active. Empty
    // when it could, else what would not go back.
    virtual QString reset(int userType = EditorWindow::Administrator)
    {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            if (QApplication::activePopupWidget() == popup)
                return QStringLiteral("a popup stays open");
        }
        // A closed EQ popup is deleted from the event loop, its veil hidden 100 ms later.
        if (!QTest::qWaitFor([this] { return view->equalizerPopup() == nullptr && view->popupMask()->isHidden(); },
                             kTestWait))
            return QStringLiteral("the EQ popup or its veil stays");
        view->cancelMultiSelect();
        // Changes queued from other threads land now, not in the next test.
        QCoreApplication::sendPostedEvents();
        // The view lets go of its current row only when a lock takes it, and
        // a lock also clears what a test disabled directly: every row is
        // locked for a moment, as an Advanced User sees sets over all 32.
        window->setUserType(EditorWindow::AdvancedUser);
        setSets({24, 16, 8, 0}, {1, 1, 0, 0});
        if (!api->initialize())
            return QStringLiteral("the memory would not initialise");
        window->setUserType(EditorWindow::Administrator);
        if (view->currentRow() != -1 || view->isSelecting() || view->isFrameShown())
            return QStringLiteral("a row stays current or selecting");
        for (int r = 0; r < 32; ++r) {
            if (view->outRows()[r]->isHighlighted() || view->outRows()[r]->isLocked())
                return QStringLiteral("output row %1 stays highlighted or locked").arg(r + 1);
            for (SpeakerManagementEQWidget* cell : view->eqLists()[r]->cells())
                if (cell->isSelected() || cell->isRowDisabled())
                    return QStringLiteral("an EQ cell of row %1 stays selected or disabled").arg(r + 1);
        }
        setUserType(userType);
        view->scrollArea()->horizontalScrollBar()->setValue(0);
        view->scrollArea()->verticalScrollBar()->setValue(0);
        if (!window->isVisible())
            return QString();
        window->move(0, 0);
        window->activateWindow();
        if (!QTest::qWaitFor([this] { return window->pos() == QPoint(0, 0); }, kTestWait))
            return QStringLiteral("the window stays away from the top left");
        if (!QTest::qWaitForWindowActive(window.get(), kTestWait))
            return QStringLiteral("the window was not activated");
        return QString();
    }
    // The window of an earlier test put back; a new one when there is none,
    // or when it would not go back (the test's output says so).
    void reuse(int userType = EditorWindow::Administrator)
    {
        if (window != nullptr) {
            const QString failed = reset(userType);
            if (sharedWindowBack(failed.isEmpty(), qPrintable(failed)))
                return;
            tearDown();
        }
        build(userType);
    }

    void setSets(const QList<int>& formats, const QList<int>& process)
    {
        for (int j = 0; j < 4; ++j) {
            api->setValue(SMD_SpProcFormat, j, 0, formats.value(j));
            api->setValue(SMD_SpProcProcess, j, 0, process.value(j));
        }
    }

    // A point on row r of the given kind, x inside the row, in window coordinates.
    QPoint at(RowKind kind, int r, int x)
    {
        if (kind == EqRow) {
            QScrollBar* bar = view->scrollArea()->horizontalScrollBar();
            const int wanted = qBound(0, x - 800, bar->maximum());
            if (x - bar->value() < 0 || x - bar->value() > 900)
                bar->setValue(wanted);
            QWidget* list = view->eqLists()[r];
            return list->mapTo(window.get(), QPoint(x, 8));
        }
        QWidget* row = kind == Output ? static_cast<QWidget*>(view->outRows()[r]) : view->altRows()[r];
        return row->mapTo(window.get(), QPoint(x, 8));
    }
    void rightPress(const QPoint& p) { QTest::mousePress(handle(), Qt::RightButton, Qt::NoModifier, p); }
    void moveTo(const QPoint& p) { QTest::mouseMove(handle(), p); }
    void rightRelease(const QPoint& p) { QTest::mouseRelease(handle(), Qt::RightButton, Qt::NoModifier, p); }
    // A right drag from row `from` to row `to` in one column, moving over every
    // row between; the release is left to the caller.
    void dragTo(RowKind kind, int from, int to, int x)
    {
        rightPress(at(kind, from, x));
        const int step = to >= from ? 1 : -1;
        for (int r = from; r != to + step; r += step)
            moveTo(at(kind, r, x));
    }
};

}  // namespace smv

// The crosspoint grid over the real parameter API (offline), in a fixture shaped
// like the monitor-matrix view: a scroll area whose contents hold the grid at
// (403, 0). Clicks, drags and menus go through real mouse events on the window;
// results are read back from the parameter memory.
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

#include "Controls/MatrixController.h"
#include "Controls/MonMatrixTextEdit.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"

namespace {

using Cell = std::tuple<int, int, int>; // item, x, y
using Cells = std::map<Cell, int>;

// Every cell of the items the grid may write.
Cells memoryCells(RDQ4MemAPI& api)
{
    // Snapshots every cell the grid may write, keyed by (item, x, y), so a test can tell exactly
    // which cells an action changed; cells outside these ranges are not watched.
    Cells cells;
    // x is the grid row and y the column: rows 0 to 31 are the input item's x, and strip rows 32
    // to 39 become x 0 to 7 of the strip items below, as the on() helper in rightDrags_data maps
    // them.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 36; ++y) {
            cells[Cell(SMD_MonMtrxMatrxinOn, x, y)] = api.getValue(SMD_MonMtrxMatrxinOn, x, y);
            cells[Cell(SMD_SpProcMtrxInPatch, x, y)] = api.getValue(SMD_SpProcMtrxInPatch, x, y);
        }
    // The strip items have eight x values, matching stripRows = 8 for the full-rate grid.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 36; ++y) {
            cells[Cell(SMD_MonMtrxStripMixOn, x, y)] = api.getValue(SMD_MonMtrxStripMixOn, x, y);
            cells[Cell(SMD_MonMtrxStripSelectLRMono, x, y)] = api.getValue(SMD_MonMtrxStripSelectLRMono, x, y);
        }
    return cells;
}

// The cells whose value differs, with their new value.
Cells changedCells(const Cells& before, const Cells& after)
{
    // Both maps come from memoryCells, so they share keys and before.at() cannot miss; an entry
    // rewritten with its old value counts as unchanged.
    Cells changed;
    for (const auto& entry : after)
        if (before.at(entry.first) != entry.second)
            changed.insert(entry);
    return changed;
}

// A window that counts the context-menu events reaching it.
class Host : public QWidget {
public:
    // cellMenus expects this to stay 0: a right press on the grid is handled there and must not
    // climb to the window as a context-menu event.
    int contextMenus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++contextMenus;
        // Accepting keeps the event from going further up, so each one that reaches the window is
        // counted once.
        event->accept();
    }
};

} // namespace

// Lets Cells serve as a QTest data column, which QTest::addColumn and QFETCH need for a type of
// their own.
Q_DECLARE_METATYPE(Cells)

class TestMatrixController : public QObject {
    Q_OBJECT

private:
    // Its clearSettings runs once in initTestCase, before the shared window is built.
    EditorTestEnvironment m_env;
    // The grid asks the window only for its user type, its interrupted signal
    // and its menu font, so one window serves every test. It watches an API of
    // its own: the parameter memory under the grid is the test's alone, and a
    // new RDQ4MemAPI per test starts it on the factory settings.
    FakeMemAPI m_windowApi;
    // Built once in initTestCase and deleted in cleanupTestCase; init only changes its user type
    // between tests.
    std::unique_ptr<EditorWindow> m_window;
    // Replaced in init and reset in cleanup, so each test starts on fresh parameter memory.
    std::unique_ptr<RDQ4MemAPI> m_api;
    // Owns the scroll area, its contents and the grid as Qt children, so resetting it deletes all
    // of them; the raw pointers below only point into it and dangle after cleanup until the next
    // build.
    std::unique_ptr<Host> m_host;
    // Null for the speaker grid, which at() checks before scrolling.
    QScrollArea* m_area = nullptr;
    QWidget* m_contents = nullptr;
    MatrixController* m_grid = nullptr;

    // What the last menu offered.
    QStringList m_menuTexts;
    // Filled by the answerMenu timer: the texts of all non-separator actions, the checked ones,
    // whether a popup was found and whether the timer ran at all.
    QStringList m_menuChecked;
    bool m_menuShown = false;
    bool m_menuAnswered = false;

    // Writes the rate index before building, so the grid sees it from the start; index 4 and above
    // gives the half shape of 20 by 20 cells, lower ones 40 rows by 36 columns.
    void buildMonitorGrid(int rate)
    {
        m_api->setValue(SMD_DevFsInfo, 0, 0, rate);
        const bool half = rate >= 4;
        m_host.reset(new Host);
        m_host->resize(1360, 726);
        m_area = new QScrollArea(m_host.get());
        m_area->setGeometry(12, 173, 1318, 543);
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_contents = new QWidget;
        // Full rate: 40 rows of 17 pixels less the last gap give 679 pixels, more than the area's
        // 543, so the vertical bar appears; half rate gives 339, which fits.
        m_contents->resize(1326, (half ? 20 : 40) * 17 - 1);
        m_area->setWidget(m_contents);
        // Cells are 25 by 17 pixels apart; the grid sits at (403, 0) in the scrolled contents, and
        // the constructor takes rows before columns.
        m_grid = new MatrixController(QPoint(403, 0), 40, 36, m_contents, m_window.get(), m_api.get());
        // All fields are set before showHost, so the first paint and the first hover already use
        // them.
        m_grid->kind = 0;
        m_grid->onItem = SMD_MonMtrxMatrxinOn;
        m_grid->levelItem = SMD_MonMtrxMatrxinMixLevel;
        m_grid->stripOnItem = SMD_MonMtrxStripMixOn;
        m_grid->stripLevelItem = SMD_MonMtrxStripMixLevel;
        m_grid->stripSelectItem = SMD_MonMtrxStripSelectLRMono;
        m_grid->setCrosspointColors(QColor("#13b5b1"), QColor("#13b5b1"));
        m_grid->menusEnabled = true;
        m_grid->rangeSelectEnabled = true;
        // setMatrixSize below lowers this to 4 for the half shape, as shapeAndCells checks.
        m_grid->stripRows = 8;
        if (half)
            m_grid->setMatrixSize(20, 20);
        showHost();
    }

    // No scroll area here: the 32 by 32 grid sits straight on the window at (439, 173), and m_area
    // is nulled so at() skips scrolling.
    void buildSpeakerGrid()
    {
        m_host.reset(new Host);
        m_host->resize(1360, 726);
        m_area = nullptr;
        m_grid = new MatrixController(QPoint(439, 173), 32, 32, m_host.get(), m_window.get(), m_api.get());
        m_grid->kind = 1;
        m_grid->onItem = SMD_SpProcMtrxInPatch;
        m_grid->levelItem = 0;
        m_grid->menusEnabled = true;
        m_grid->rangeSelectEnabled = true;
        showHost();
    }

    // The pointer events that follow go to this window, so the test waits until it is active.
    void showHost()
    {
        m_host->show();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get(), kTestWait));
        // Two moves, so at least one differs from where the pointer last was
        // (a move to the same place is dropped) and the window knows the
        // widget under it, as after a real enter.
        QTest::mouseMove(window(), QPoint(1, 1));
        QTest::mouseMove(window(), QPoint(2, 2));
    }

    // Formats in use (a cue output has one) and a stereo main output.
    void useFormats()
    {
        // With a format set on the cue output and a stereo main output, clicks_data shows columns
        // 0 and 1 locked, column 33 taking no click and column 2 still free.
        QVERIFY(m_api->setValue(SMD_MonMtrxCueOutFormat, 0, 0, 1));
        m_grid->mainOutputChannels = 2;
    }

    // The handle exists only once the host is shown, so this is called after showHost.
    QWindow* window() { return m_host->windowHandle(); }
    // The window position of a cell's centre, scrolling the area first when
    // the cell's row is out of sight.
    QPoint at(int row, int column)
    {
        // ensureVisible takes contents coordinates, hence the grid's 403-pixel offset; the point
        // is brought at least 12 pixels inside the viewport vertically.
        if (m_area != nullptr)
            m_area->ensureVisible(403 + column * 25 + 12, row * 17 + 8, 0, 12);
        // The centre of row 3, column 5 is (137, 59) in the grid; mapTo then adds the contents'
        // position, which moves with the scroll bar, so the result holds at any scroll position.
        return m_grid->mapTo(m_host.get(), QPoint(column * 25 + 12, row * 17 + 8));
    }
    // Row-major index: with 36 columns, row 1 column 1 is 37, the cell shapeAndCells finds at (25,
    // 17).
    int cell(int row, int column) const { return row * m_grid->columnCount() + column; }

    void click(int row, int column)
    {
        // Clicks go to the window, not the grid, so the window's own hit testing picks the widget
        // as it would for a real click.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at(row, column));
    }

    // Answers the next menu with `choice` (Escape when empty), from a
    // single-shot timer that runs inside the menu's own event loop. The answer
    // waits until the menu has the focus, as a user's would: the timer may
    // come due while the menu is being built, ahead of the menu's activation,
    // and an activation handled after the menu closed takes the focus from
    // whatever the chosen action focused.
    void answerMenu(const QString& choice)
    {
        // Cleared first, so a test in which no menu appears reads empty lists and m_menuShown
        // false.
        m_menuTexts.clear();
        m_menuChecked.clear();
        m_menuShown = false;
        m_menuAnswered = false;
        // The timer is set before the release that opens the menu, and the menu's exec loop then
        // runs it; when no menu opens it fires in an ordinary event loop, finds no popup and only
        // marks the answer.
        QTimer::singleShot(50, this, [this, choice] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Set before the focus wait, whose result is ignored: after kTestWait the answer
                // goes in even without focus.
                m_menuShown = true;
                (void)QTest::qWaitFor([menu] { return QGuiApplication::focusWindow() == menu->windowHandle(); }, kTestWait);
                QAction* pick = nullptr;
                for (QAction* action : menu->actions()) {
                    // Separators are skipped so m_menuTexts holds only choosable actions, which
                    // rightDrags compares with the three range choices.
                    if (action->isSeparator())
                        continue;
                    m_menuTexts << action->text();
                    if (action->isChecked())
                        m_menuChecked << action->text();
                    if (action->text() == choice)
                        pick = action;
                }
                // An empty choice matches no non-empty action text, so it takes the Escape branch
                // and the menu closes without triggering anything.
                if (pick != nullptr) {
                    menu->setActiveAction(pick);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    QTest::keyClick(menu, Qt::Key_Escape);
                }
            }
            // Set in every case, with or without a popup, so waitMenuAnswered never waits for a
            // menu that was not opened.
            m_menuAnswered = true;
        });
    }
    void waitMenuAnswered()
    {
        // The flag is polled through the event loop, which is what lets the timer run when no menu
        // opened.
        QTRY_VERIFY_WITH_TIMEOUT(m_menuAnswered, kTestWait);
        // Presses are ignored for a moment after a menu: the grid's timer ends that.
        QTRY_VERIFY_WITH_TIMEOUT(!m_grid->isPressGuarded(), kTestWait);
    }

    // A right-button drag from one cell to another (or a right click when they
    // are the same), the menu answered with `choice`.
    void rightDrag(int fromRow, int fromColumn, int toRow, int toColumn, const QString& choice)
    {
        // Rows come before columns, as in at(); the right press anchors the drag at the pressed
        // cell.
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, at(fromRow, fromColumn));
        // The midpoint uses integer division: from row 2 column 7 to row 2 column 3 it passes row
        // 2 column 5, so the grid sees an intermediate move.
        QTest::mouseMove(window(), at((fromRow + toRow) / 2, (fromColumn + toColumn) / 2));
        QTest::mouseMove(window(), at(toRow, toColumn));
        // Registered before the release, since in these drags the release is where a menu opens.
        answerMenu(choice);
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, at(toRow, toColumn));
        waitMenuAnswered();
    }

    // Grabs the whole grid on each call; x and y are grid pixels, as in colourAt of cellColours.
    QColor pixel(int x, int y) { return m_grid->grab().toImage().pixelColor(x, y); }

private slots:
    // Settings are cleared before the shared window is built, and that window watches m_windowApi,
    // not any grid's API.
    void initTestCase()
    {
        m_env.clearSettings();
        m_window.reset(new EditorWindow(&m_windowApi, nullptr));
    }
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        // A new API per test starts the grid's memory on the factory settings; the user type is
        // reset because the speaker tests change it.
        m_api.reset(new RDQ4MemAPI);
        m_window->setUserType(EditorWindow::Administrator);
    }
    void cleanup()
    {
        // The host goes first: the grid holds a raw pointer to m_api, so it is deleted before the
        // API it reads.
        m_host.reset();
        m_api.reset();
    }

    // ---- shape -------------------------------------------------------------

    void shapeAndCells()
    {
        buildMonitorGrid(1);
        // 36 columns of 25 pixels less one gap give 899; 40 rows of 17 less one give 679.
        QCOMPARE(m_grid->geometry(), QRect(403, 0, 36 * 25 - 1, 40 * 17 - 1));
        QCOMPARE(m_grid->columnCount(), 36);
        // The outer pixel rows and columns belong to no cell; gaps to the cell before them.
        QCOMPARE(m_grid->cellAt(QPoint(0, 5)), -1);
        QCOMPARE(m_grid->cellAt(QPoint(5, 0)), -1);
        // x = width() lies one past the grid's last pixel column, so it belongs to no cell, like
        // the outer row and column.
        QCOMPARE(m_grid->cellAt(QPoint(m_grid->width(), 5)), -1);
        QCOMPARE(m_grid->cellAt(QPoint(1, 1)), 0);
        // (24, 16) is the gap after cell 0 and still maps to it, while (25, 17) starts cell 37,
        // whose rect is a 24 by 16 body.
        QCOMPARE(m_grid->cellAt(QPoint(24, 16)), 0);
        QCOMPARE(m_grid->cellAt(QPoint(25, 17)), 37);
        QCOMPARE(m_grid->cellRect(37), QRect(25, 17, 24, 16));
        // Row 31 is the last input row at full rate and row 32 the first strip row.
        QVERIFY(!m_grid->isStripCell(cell(31, 35)));
        QVERIFY(m_grid->isStripCell(cell(32, 0)));
        QCOMPARE(m_grid->font().pixelSize(), EditorWindow::pixelSizeForPointSize(7));

        // The half rates: 16 inputs and 4 strips, 16 buses and the four pairs.
        m_api->setValue(SMD_DevFsInfo, 0, 0, 4);
        // The rate index changes before setMatrixSize, which reshapes to 20 by 20 cells, 499 by
        // 339 pixels, with 16 input rows and 4 strip rows.
        m_grid->setMatrixSize(20, 20);
        QCOMPARE(m_grid->size(), QSize(20 * 25 - 1, 20 * 17 - 1));
        QCOMPARE(m_grid->stripRows, 4);
        QCOMPARE(m_grid->cellCount(), 400);
        QVERIFY(!m_grid->isStripCell(cell(15, 19)));
        QVERIFY(m_grid->isStripCell(cell(16, 0)));
        // Columns 0 to 15 keep their element; from 16 on they skip to 32, so column 17 is element
        // 33 and column 18 element 34.
        QCOMPARE(m_grid->elementOfColumn(15), 15);
        QCOMPARE(m_grid->elementOfColumn(16), 32);
    }

    // ---- left clicks -----------------------------------------------------------

    void clicks_data()
    {
        QTest::addColumn<int>("rate");          // sample-rate index the grid is shaped for
        QTest::addColumn<int>("rateAtClick");   // index when the click comes (no reshaping)
        QTest::addColumn<bool>("formats");
        QTest::addColumn<Cells>("preset");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Cells>("written");

        // A plain click toggles one crosspoint, off to 1 or on to 0, writing only that cell.
        QTest::newRow("off cell switched on") << 1 << 1 << false << Cells{} << 2 << 3
                                              << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 3), 1}};
        QTest::newRow("on cell switched off") << 1 << 1 << false << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 3), 1}} << 2
                                              << 3 << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 3), 0}};
        // Row 33 is strip x 1: switching its send off writes only the on item and leaves the L
        // choice (1) in place.
        QTest::newRow("strip L send off, choice kept")
            << 1 << 1 << false
            << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 4), 1}, {Cell(SMD_MonMtrxStripSelectLRMono, 1, 4), 1}} << 33 << 4
            << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 4), 0}};
        // With the choice still L, switching back on writes only the on item.
        QTest::newRow("strip send back on as L")
            << 1 << 1 << false << Cells{{Cell(SMD_MonMtrxStripSelectLRMono, 1, 4), 1}} << 33 << 4
            << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 4), 1}};
        // With formats in use, columns 0 and 1 take no click and keep their value, whether off or
        // on.
        QTest::newRow("locked main column") << 1 << 1 << true << Cells{} << 2 << 1 << Cells{};
        QTest::newRow("locked on cell stays")
            << 1 << 1 << true << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 0), 1}} << 2 << 0 << Cells{};
        // Once formats are in use, a click on column 33 leaves memory unchanged.
        QTest::newRow("downmix column takes no click") << 1 << 1 << true << Cells{} << 2 << 33 << Cells{};
        QTest::newRow("free column beside locks") << 1 << 1 << true << Cells{} << 2 << 2
                                                  << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 2), 1}};
        // Half-rate column 17 maps to element 33 (17 - 16 + 32); in the next row strip row 17 is x
        // 1 and column 18 is element 34.
        QTest::newRow("half rate column 17 is downmix R") << 4 << 4 << false << Cells{} << 2 << 17
                                                          << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 33), 1}};
        QTest::newRow("half rate strip") << 4 << 4 << false << Cells{} << 17 << 18
                                         << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 34), 1}};
        // The grid still has its old shape: its columns keep their old meaning.
        QTest::newRow("rate raised, not yet reshaped") << 1 << 4 << false << Cells{} << 2 << 17
                                                       << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 17), 1}};
        // The grid keeps the shape it was built with: shaped at index 1, column 17 still writes
        // element 17 though the index is now 4; shaped at 4, it still writes 33 though the index
        // is now 1.
        QTest::newRow("rate lowered, not yet reshaped") << 4 << 1 << false << Cells{} << 2 << 17
                                                        << Cells{{Cell(SMD_MonMtrxMatrxinOn, 2, 33), 1}};
    }
    void clicks()
    {
        QFETCH(int, rate);
        QFETCH(int, rateAtClick);
        QFETCH(bool, formats);
        QFETCH(Cells, preset);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Cells, written);

        buildMonitorGrid(rate);
        if (formats)
            useFormats();
        // Written after building so the grid is not reshaped, which the last two rate rows rely
        // on.
        m_api->setValue(SMD_DevFsInfo, 0, 0, rateAtClick);
        // Presets go in after the rate and formats; a refused setValue stops the test here rather
        // than testing on the wrong memory.
        for (const auto& entry : preset)
            QVERIFY(m_api->setValue(std::get<0>(entry.first), std::get<1>(entry.first), std::get<2>(entry.first),
                                    entry.second));
        // Taken after all presets, so only the click's own writes show.
        const Cells before = memoryCells(*m_api);
        click(row, column);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), written);
    }

    void stripSendKeepsItsChoice()
    {
        buildMonitorGrid(1);
        m_api->setValue(SMD_MonMtrxStripMixOn, 1, 4, 1);
        m_api->setValue(SMD_MonMtrxStripSelectLRMono, 1, 4, 1);
        // Row 33 column 4 is strip x 1, y 4; with the send on and choice 1 the cell reads 2, the
        // choice plus one, and it reads 0 when off.
        QCOMPARE(m_grid->cellValue(cell(33, 4)), 2);
        click(33, 4);
        QCOMPARE(m_grid->cellValue(cell(33, 4)), 0);
        // Switching back on restores 2, since the off click left the choice item at 1.
        click(33, 4);
        QCOMPARE(m_grid->cellValue(cell(33, 4)), 2);
    }

    // Widgets see the second press of a double click as the double click.
    void doubleClickSwitchesTwice()
    {
        buildMonitorGrid(1);
        QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, at(4, 6));
        // The cell starts at 0, so a final 0 means the first press switched it on and the
        // double-click event switched it off again.
        QCOMPARE(m_api->getValue(SMD_MonMtrxMatrxinOn, 4, 6), 0);
    }

    // ---- right drags and range menus ---------------------------------------------

    void rightDrags_data()
    {
        // Points are (column, row), so rightDrags passes y() before x() to rightDrag.
        QTest::addColumn<QPoint>("from"); // (column, row)
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<Cells>("preset");
        QTest::addColumn<Cells>("written");

        // Rows under 32 are input crosspoints; rows from 32 become the strip item at x = row - 32,
        // so row 33 goes to strip x 1.
        auto on = [](std::initializer_list<std::pair<int, int>> rowColumns, int value = 1) {
            Cells cells;
            for (const auto& rc : rowColumns)
                cells[rc.first < 32 ? Cell(SMD_MonMtrxMatrxinOn, rc.first, rc.second)
                                    : Cell(SMD_MonMtrxStripMixOn, rc.first - 32, rc.second)] = value;
            return cells;
        };
        // Along a row or a column Quick Assign switches on every cell from the anchor to the end,
        // both included, whichever way the drag runs.
        QTest::newRow("quick assign along a row") << QPoint(7, 2) << QPoint(3, 2) << "Quick Assign" << Cells{}
                                                  << on({{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}});
        QTest::newRow("quick assign along a column") << QPoint(4, 5) << QPoint(4, 1) << "Quick Assign" << Cells{}
                                                     << on({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}});
        // Diagonals run from the anchor for as many cells as the shorter span: column 3 row 2 to
        // column 4 row 5 spans 2 columns and 4 rows, giving 2 cells; column 6 row 2 to column 3
        // row 6 gives 4 cells down and left.
        QTest::newRow("quick assign diagonal down right") << QPoint(3, 2) << QPoint(4, 5) << "Quick Assign"
                                                          << Cells{} << on({{2, 3}, {3, 4}});
        QTest::newRow("quick assign diagonal up left") << QPoint(4, 5) << QPoint(3, 2) << "Quick Assign" << Cells{}
                                                       << on({{4, 3}, {5, 4}});
        QTest::newRow("quick assign diagonal down left") << QPoint(6, 2) << QPoint(3, 6) << "Quick Assign"
                                                         << Cells{} << on({{2, 6}, {3, 5}, {4, 4}, {5, 3}});
        QTest::newRow("quick assign diagonal up right") << QPoint(3, 6) << QPoint(6, 2) << "Quick Assign"
                                                        << Cells{} << on({{3, 6}, {4, 5}, {5, 4}, {6, 3}});
        // This diagonal crosses from input rows into strip rows: rows 32 and 33 land on strip x 0
        // and 1.
        QTest::newRow("quick assign into the strips") << QPoint(2, 30) << QPoint(5, 33) << "Quick Assign"
                                                      << Cells{} << on({{30, 2}, {31, 3}, {32, 4}, {33, 5}});
        // On fills the whole rectangle: rows 2 to 5 by columns 3 and 4 give 8 cells.
        QTest::newRow("on rectangle") << QPoint(3, 2) << QPoint(4, 5) << "On" << Cells{}
                                      << on({{2, 3}, {2, 4}, {3, 3}, {3, 4}, {4, 3}, {4, 4}, {5, 3}, {5, 4}});
        // Off clears only rows 2 to 5 of columns 3 and 4: the preset cells at row 6 column 3 and
        // row 2 column 5 stay on, and only cells that were on show as written.
        QTest::newRow("off rectangle")
            << QPoint(4, 5) << QPoint(3, 2) << "Off"
            << on({{2, 3}, {2, 4}, {3, 3}, {4, 4}, {5, 3}, {5, 4}, {6, 3}, {2, 5}})
            << on({{2, 3}, {2, 4}, {3, 3}, {4, 4}, {5, 3}, {5, 4}}, 0);
        // An empty choice dismisses the menu with Escape and writes nothing.
        QTest::newRow("menu dismissed") << QPoint(3, 2) << QPoint(4, 5) << "" << Cells{} << Cells{};
    }
    void rightDrags()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, choice);
        QFETCH(Cells, preset);
        QFETCH(Cells, written);

        buildMonitorGrid(1);
        for (const auto& entry : preset)
            QVERIFY(m_api->setValue(std::get<0>(entry.first), std::get<1>(entry.first), std::get<2>(entry.first),
                                    entry.second));
        const Cells before = memoryCells(*m_api);
        rightDrag(from.y(), from.x(), to.y(), to.x(), choice);
        // Each listed drag opens the same three-item range menu, whatever it ends on.
        QVERIFY(m_menuShown);
        QCOMPARE(m_menuTexts, (QStringList{"Quick Assign", "On", "Off"}));
        QCOMPARE(changedCells(before, memoryCells(*m_api)), written);
        // The drag state ends with the menu, whether a choice was made or not.
        QVERIFY(!m_grid->isDragging());
    }

    void dragsWithoutRangeMenu_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("formats");
        // A range touching a locked column at either end, a right click on an off cell, and a drag
        // between two level-only columns each end without a menu.
        QTest::newRow("ends on a locked cell") << QPoint(5, 2) << QPoint(1, 4) << true;
        QTest::newRow("starts on a locked cell") << QPoint(0, 2) << QPoint(5, 4) << true;
        QTest::newRow("ends on its anchor, off cell") << QPoint(5, 2) << QPoint(5, 2) << false;
        QTest::newRow("ends on another level-only cell") << QPoint(33, 2) << QPoint(34, 4) << true;
    }
    void dragsWithoutRangeMenu()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, formats);
        buildMonitorGrid(1);
        if (formats)
            useFormats();
        const Cells before = memoryCells(*m_api);
        // On is given so that any menu which did open would also write, failing the memory check
        // as well.
        rightDrag(from.y(), from.x(), to.y(), to.x(), "On");
        QVERIFY(!m_menuShown);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), Cells{});
        QVERIFY(!m_grid->isDragging());
    }

    // The window's interrupted signal ends the drag while the button is still down, so the later
    // release opens nothing.
    void interruptedDragOffersNothing()
    {
        buildMonitorGrid(1);
        const Cells before = memoryCells(*m_api);
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, at(2, 3));
        QTest::mouseMove(window(), at(5, 6));
        QVERIFY(m_grid->isDragging());
        emit m_window->interrupted();
        QVERIFY(!m_grid->isDragging());
        answerMenu("On");
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, at(5, 6));
        // The timer still runs and marks the answer, though it finds no popup.
        waitMenuAnswered();
        QVERIFY(!m_menuShown);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), Cells{});
    }

    // The rows a range reaches follow the scroll position.
    void rangesWhenScrolledToTheBottom_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<Cells>("written");
        // Rows 33 to 36 at column 5 are strip x 1 to 4, element 5; On and Quick Assign give the
        // same four cells because the drag is one column wide.
        QTest::newRow("on") << "On"
                            << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 5), 1},
                                     {Cell(SMD_MonMtrxStripMixOn, 2, 5), 1},
                                     {Cell(SMD_MonMtrxStripMixOn, 3, 5), 1},
                                     {Cell(SMD_MonMtrxStripMixOn, 4, 5), 1}};
        QTest::newRow("quick assign") << "Quick Assign"
                                      << Cells{{Cell(SMD_MonMtrxStripMixOn, 1, 5), 1},
                                               {Cell(SMD_MonMtrxStripMixOn, 2, 5), 1},
                                               {Cell(SMD_MonMtrxStripMixOn, 3, 5), 1},
                                               {Cell(SMD_MonMtrxStripMixOn, 4, 5), 1}};
    }
    void rangesWhenScrolledToTheBottom()
    {
        QFETCH(QString, choice);
        QFETCH(Cells, written);
        buildMonitorGrid(1);
        QScrollBar* bar = m_area->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Full-rate contents are 679 pixels in a 543-pixel area, so the maximum is above 0.
        QVERIFY(bar->value() > 0);
        const Cells before = memoryCells(*m_api);
        // at() maps through the scrolled contents, so the press and release land on the strip rows
        // now in view.
        rightDrag(33, 5, 36, 5, choice);
        QVERIFY(m_menuShown);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), written);
    }

    // A right drag held below the area scrolls it, and coming back inside stops the scrolling.
    void dragBelowTheAreaScrollsIt()
    {
        buildMonitorGrid(1);
        QScrollBar* bar = m_area->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // The press is on row 20 with the bar still at 0.
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, at(20, 5));
        // Just below the scroll area.
        QTest::mouseMove(window(), QPoint(at(20, 5).x(), m_area->geometry().bottom() + 5));
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, kTestWait);
        // Back on the pressed cell, now at a new window position since at() maps through the
        // scroll.
        QTest::mouseMove(window(), at(20, 5));
        const int stopped = bar->value();
        // Deliberately a few scroll steps (30 ms each) long: the area must not move on.
        QTest::qWait(100);
        QCOMPARE(bar->value(), stopped);
        // Whether the release opens a menu or not, the timer marks the answer so waitMenuAnswered
        // returns; a menu would be dismissed.
        answerMenu("");
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, at(20, 5));
        waitMenuAnswered();
    }

    // ---- cell menus ------------------------------------------------------------------

    void cellMenus_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("formats");
        QTest::addColumn<Cells>("preset");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("checked");

        const QStringList choices{"Mono", "L", "R"};
        const QStringList withLevel{"Mono", "L", "R", "Send Level"};
        // Strip sends offer Mono, L and R, with Send Level added only while the send is on; the
        // checked item follows the choice item (0 Mono, 2 R), and a send that is off checks
        // nothing even with choice 2.
        QTest::newRow("strip send off") << 34 << 2 << false << Cells{{Cell(SMD_MonMtrxStripSelectLRMono, 2, 2), 2}}
                                        << choices << QStringList{};
        QTest::newRow("strip send Mono") << 34 << 2 << false << Cells{{Cell(SMD_MonMtrxStripMixOn, 2, 2), 1}}
                                         << withLevel << QStringList{"Mono"};
        QTest::newRow("strip send R") << 34 << 2 << false
                                      << Cells{{Cell(SMD_MonMtrxStripMixOn, 2, 2), 1},
                                               {Cell(SMD_MonMtrxStripSelectLRMono, 2, 2), 2}}
                                      << withLevel << QStringList{"R"};
        // Input and downmix crosspoints offer only Send Level, and only while on; an off or locked
        // one opens no menu.
        QTest::newRow("input crosspoint on") << 3 << 7 << false << Cells{{Cell(SMD_MonMtrxMatrxinOn, 3, 7), 1}}
                                             << QStringList{"Send Level"} << QStringList{};
        QTest::newRow("input crosspoint off") << 3 << 7 << false << Cells{} << QStringList{} << QStringList{};
        QTest::newRow("downmix crosspoint on") << 3 << 32 << true << Cells{{Cell(SMD_MonMtrxMatrxinOn, 3, 32), 1}}
                                               << QStringList{"Send Level"} << QStringList{};
        QTest::newRow("locked crosspoint on")
            << 3 << 1 << true << Cells{{Cell(SMD_MonMtrxMatrxinOn, 3, 1), 1}} << QStringList{} << QStringList{};
    }
    void cellMenus()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, formats);
        QFETCH(Cells, preset);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, checked);
        buildMonitorGrid(1);
        if (formats)
            useFormats();
        for (const auto& entry : preset)
            QVERIFY(m_api->setValue(std::get<0>(entry.first), std::get<1>(entry.first), std::get<2>(entry.first),
                                    entry.second));
        const Cells before = memoryCells(*m_api);
        // A right click answered with nothing: any menu is dismissed, so memory stays unchanged.
        rightDrag(row, column, row, column, QString());
        // A menu appears exactly when the row lists texts.
        QCOMPARE(m_menuShown, !texts.isEmpty());
        QCOMPARE(m_menuTexts, texts);
        QCOMPARE(m_menuChecked, checked);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), Cells{});
        // The right press opened nothing above the grid.
        QCOMPARE(m_host->contextMenus, 0);
    }

    void stripChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("select");
        QTest::newRow("Mono") << "Mono" << 0;
        QTest::newRow("L") << "L" << 1;
        QTest::newRow("R") << "R" << 2;
    }
    void stripChoices()
    {
        QFETCH(QString, choice);
        QFETCH(int, select);
        buildMonitorGrid(1);
        // The choice item is preset to a value other than the chosen one (1 for Mono, 0
        // otherwise), so the write shows; row 37 is strip x 5, column 9.
        m_api->setValue(SMD_MonMtrxStripSelectLRMono, 5, 9, select == 0 ? 1 : 0);
        rightDrag(37, 9, 37, 9, choice);
        QCOMPARE(m_api->getValue(SMD_MonMtrxStripMixOn, 5, 9), 1);
        QCOMPARE(m_api->getValue(SMD_MonMtrxStripSelectLRMono, 5, 9), select);
        // Once the send is on, cellValue reads the choice plus one.
        QCOMPARE(m_grid->cellValue(cell(37, 9)), select + 1);
    }

    // ---- send-level field ---------------------------------------------------------------

    void sendLevelField_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key"); // 0: a click on another cell
        QTest::addColumn<QString>("stored");
        // Enter and a click on another cell store the typed text; Escape keeps the old -3.0.
        QTest::newRow("enter commits") << 3 << int(Qt::Key_Return) << "-12.5";
        QTest::newRow("escape discards") << 3 << int(Qt::Key_Escape) << "-3.0";
        QTest::newRow("click elsewhere commits") << 3 << 0 << "-12.5";
        QTest::newRow("strip send, enter commits") << 35 << int(Qt::Key_Return) << "-12.5";
    }
    void sendLevelField()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(QString, stored);
        buildMonitorGrid(1);
        // Rows from 32 are strips, so row 35 is strip x 3 with the strip level item.
        const bool strip = row >= 32;
        const int item = strip ? SMD_MonMtrxStripMixLevel : SMD_MonMtrxMatrxinMixLevel;
        const int x = strip ? row - 32 : row;
        // The crosspoint is switched on first, since Send Level is offered only for an on cell.
        m_api->setValue(strip ? SMD_MonMtrxStripMixOn : SMD_MonMtrxMatrxinOn, x, 7, 1);
        QVERIFY(m_api->setString(item, x, 7, "-3.0"));

        rightDrag(row, 7, row, 7, "Send Level");
        MonMatrixTextEdit* editor = m_grid->sendLevelEditor();
        QVERIFY(editor->isVisible());
        // The field covers exactly the cell that was right-clicked.
        QCOMPARE(editor->geometry(), m_grid->cellRect(cell(row, 7)));
        QCOMPARE(editor->text(), QStringLiteral("-3.0"));
        // Focus may come only after the menu has closed, hence the polled wait.
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), kTestWait);
        QVERIFY(m_grid->isEditing());

        // The stored -12.5 after a commit shows the typed text replaces the shown -3.0 rather than
        // adding to it.
        QTest::keyClicks(editor, "-12.5");
        // The snapshot holds no level items, so the committed level does not show in it; it only
        // catches a toggle by the click that ends the edit.
        const Cells before = memoryCells(*m_api);
        // Key 0 ends the edit with a click on row 10, column 10 instead of a key.
        if (key != 0)
            QTest::keyClick(editor, Qt::Key(key));
        else
            click(10, 10);
        QTRY_VERIFY_WITH_TIMEOUT(!m_grid->isEditing(), kTestWait);
        QVERIFY(!editor->isVisible());
        QCOMPARE(QString::fromStdString(m_api->getString(item, x, 7)), stored);
        // The click that ended the edit switched nothing.
        QCOMPARE(changedCells(before, memoryCells(*m_api)), Cells{});
        // Clicks work again.
        click(10, 11);
        // (10, 11) starts off, so 1 proves a plain click toggles again after editing.
        QCOMPARE(m_api->getValue(SMD_MonMtrxMatrxinOn, 10, 11), 1);
    }

    void levelTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("shown");
        // Levels show only while the crosspoint is on; 0.0 shows nothing, and a longer text keeps
        // its first five characters, -100.0 becoming -100.
        QTest::newRow("zero hidden") << 3 << "0.0" << "";
        QTest::newRow("five characters whole") << 3 << "-12.5" << "-12.5";
        QTest::newRow("longer text cut") << 3 << "-100.0" << "-100.";
        QTest::newRow("strip level") << 36 << "-100.0" << "-100.";
        QTest::newRow("strip zero hidden") << 36 << "0.0" << "";
    }
    void levelTexts()
    {
        QFETCH(int, row);
        QFETCH(QString, level);
        QFETCH(QString, shown);
        buildMonitorGrid(1);
        const bool strip = row >= 32;
        const int x = strip ? row - 32 : row;
        QVERIFY(
            m_api->setString(strip ? SMD_MonMtrxStripMixLevel : SMD_MonMtrxMatrxinMixLevel, x, 6, level.toStdString()));
        // The level is set but the crosspoint is still off, so no text yet.
        QCOMPARE(m_grid->levelText(cell(row, 6)), QString());
        m_api->setValue(strip ? SMD_MonMtrxStripMixOn : SMD_MonMtrxMatrxinOn, x, 6, 1);
        QCOMPARE(m_grid->levelText(cell(row, 6)), shown);
    }

    // ---- painting --------------------------------------------------------------------------

    void cellColours()
    {
        buildMonitorGrid(1);
        useFormats();
        // cueActive and the new crosspoint colours are set before the grab below paints.
        m_grid->cueActive = true;
        m_grid->setCrosspointColors(QColor("#aa89be"), QColor("#55455f"));
        m_api->setValue(SMD_MonMtrxMatrxinOn, 0, 5, 1);                      // on
        m_api->setValue(SMD_MonMtrxMatrxinOn, 0, 1, 1);                      // on, locked, cue column
        m_api->setValue(SMD_MonMtrxMatrxinOn, 1, 33, 1);                     // on, level-only column
        m_api->setValue(SMD_MonMtrxStripMixOn, 0, 5, 1);                 // strip Mono
        m_api->setValue(SMD_MonMtrxStripMixOn, 1, 5, 1);                 // strip L
        m_api->setValue(SMD_MonMtrxStripSelectLRMono, 1, 5, 1);
        m_api->setValue(SMD_MonMtrxStripMixOn, 2, 5, 1);                 // strip R
        m_api->setValue(SMD_MonMtrxStripSelectLRMono, 2, 5, 2);
        m_api->setValue(SMD_MonMtrxStripMixOn, 3, 0, 1);                 // strip L, locked
        m_api->setValue(SMD_MonMtrxStripSelectLRMono, 3, 0, 1);
        // Hold the pointer away from the grid so no overlay dims the cells.
        QTest::mouseMove(window(), QPoint(5, 5));
        // The pointer at (5, 5) on the window lies above and left of the scroll area at (12, 173),
        // so it is off the grid when grabbed.
        const QImage image = m_grid->grab().toImage();
        auto colourAt = [&](int row, int column, int dx, int dy) {
            // Pixels are read at (dx, dy) from a cell's top-left corner: (1, 1) is in the body,
            // while x 3 and x 21 at y 8 hit the left and right edge marks of strip cells.
            return image.pixelColor(column * 25 + dx, row * 17 + dy).name();
        };
        QCOMPARE(colourAt(0, 5, 1, 1), QStringLiteral("#aa89be"));
        QCOMPARE(colourAt(0, 6, 1, 1), QStringLiteral("#333333"));
        QCOMPARE(colourAt(0, 1, 1, 1), QStringLiteral("#13b5b1")); // highlight over the lock
        QCOMPARE(colourAt(1, 1, 1, 1), QStringLiteral("#023e40"));
        QCOMPARE(colourAt(1, 2, 1, 1), QStringLiteral("#333333"));
        QCOMPARE(colourAt(1, 33, 1, 1), QStringLiteral("#55455f"));
        QCOMPARE(colourAt(2, 33, 1, 1), QStringLiteral("#000000"));
        QCOMPARE(colourAt(32, 5, 1, 1), QStringLiteral("#0068b7"));
        QCOMPARE(colourAt(33, 5, 22, 1), QStringLiteral("#0068b7"));
        QCOMPARE(colourAt(33, 5, 3, 8), QStringLiteral("#1d2088")); // L mark at the left edge
        QCOMPARE(colourAt(33, 5, 21, 8), QStringLiteral("#0068b7"));
        QCOMPARE(colourAt(34, 5, 21, 8), QStringLiteral("#1d2088")); // R mark at the right edge
        QCOMPARE(colourAt(34, 5, 3, 8), QStringLiteral("#0068b7"));
        QCOMPARE(colourAt(35, 0, 22, 1), QStringLiteral("#003c6a"));
        QCOMPARE(colourAt(35, 0, 3, 8), QStringLiteral("#0e0f40"));
        // The gaps show the background.
        QCOMPARE(image.pixelColor(24, 5).name(), QStringLiteral("#878888"));
        // x 24 on the line before and y 16 here are the gap column and gap row beside cell 0.
        QCOMPARE(image.pixelColor(5, 16).name(), QStringLiteral("#878888"));
    }

    void headphoneCueColumns_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("column");
        QTest::newRow("full rate") << 1 << 34;
        QTest::newRow("half rate") << 4 << 18;
    }
    void headphoneCueColumns()
    {
        QFETCH(int, rate);
        QFETCH(int, column);
        buildMonitorGrid(rate);
        // isHighlighted is read directly, so no repaint is needed after setting the flag.
        m_grid->headphoneCueActive = true;
        // Two columns are highlighted: 34 and 35 at full rate, and 18 and 19 at half rate, which
        // are elements 34 and 35 there; the column to their left and column 0 are not.
        QVERIFY(!m_grid->isHighlighted(cell(3, column - 1)));
        QVERIFY(m_grid->isHighlighted(cell(3, column)));
        QVERIFY(m_grid->isHighlighted(cell(3, column + 1)));
        QVERIFY(!m_grid->isHighlighted(cell(3, 0)));
    }

    // ---- hover, fade, range signals, wheel -------------------------------------------------

    void hoverFadeAndRangeSignals()
    {
        buildMonitorGrid(1);
        QTest::mouseMove(window(), QPoint(5, 5));
        // With the pointer off the grid the overlay settles at alpha 153 before the spies are
        // made.
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->fadeAlpha(), 153, kTestWait);
        QSignalSpy rows(m_grid, &MatrixController::selectMatrixInRange);
        QSignalSpy columns(m_grid, &MatrixController::selectMatrixOutRange);
        QTest::mouseMove(window(), at(3, 5));
        // Entering fades the overlay in from nothing in nine steps.
        QTRY_COMPARE_WITH_TIMEOUT(m_grid->fadeAlpha(), 153, kTestWait);
        // The third argument of selectMatrixInRange is an alpha; the first two are the first and
        // last row (columns for selectMatrixOutRange), -1 when nothing is hovered.
        QList<int> alphas;
        for (const auto& args : rows)
            alphas << args.at(2).toInt();
        QCOMPARE(alphas.last(), 255);
        // The nine steps are 255 * k / 9 in integer arithmetic: k = 2 gives 510 / 9 = 56, and k =
        // 9 gives 255.
        QCOMPARE(alphas.mid(alphas.size() - 9), (QList<int>{28, 56, 85, 113, 141, 170, 198, 226, 255}));
        QCOMPARE(rows.last(), (QVariantList{3, 3, 255}));
        QCOMPARE(columns.last(), (QVariantList{5, 5, 255}));

        // Away from the hovered row and column the grid is dimmed.
        const QImage image = m_grid->grab().toImage();
        // Cells in the hovered column 5 or row 3 keep the plain off colour, while row 10 column 8,
        // on neither, is painted differently.
        QCOMPARE(image.pixelColor(5 * 25 + 1, 10 * 17 + 1).name(), QStringLiteral("#333333"));
        QCOMPARE(image.pixelColor(8 * 25 + 1, 3 * 17 + 1).name(), QStringLiteral("#333333"));
        QVERIFY(image.pixelColor(8 * 25 + 1, 10 * 17 + 1).name() != QStringLiteral("#333333"));

        // A moving right drag reports the rectangle; the same rectangle again is not repeated.
        QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, at(3, 5));
        QTest::mouseMove(window(), at(6, 8));
        // The range runs from the anchor to the cell under the pointer: rows 3 to 6, columns 5 to
        // 8.
        QCOMPARE(rows.last(), (QVariantList{3, 6, 255}));
        QCOMPARE(columns.last(), (QVariantList{5, 8, 255}));
        const int emitted = rows.count();
        // Two pixels right and one down stays in the same cell, so no new signal.
        QTest::mouseMove(window(), at(6, 8) + QPoint(2, 1));
        QCOMPARE(rows.count(), emitted);
        emit m_window->interrupted();
        // Interrupting the drag collapses the row range to the row under the pointer, 6.
        QCOMPARE(rows.last(), (QVariantList{6, 6, 255}));
        answerMenu("");
        QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, at(6, 8));
        waitMenuAnswered();

        // Leaving clears both ranges.
        QTest::mouseMove(window(), QPoint(5, 5));
        QCOMPARE(rows.last(), (QVariantList{-1, -1, 255}));
        QCOMPARE(columns.last(), (QVariantList{-1, -1, 255}));
    }

    void wheelNeverScrolls()
    {
        buildMonitorGrid(1);
        QScrollBar* bar = m_area->verticalScrollBar();
        // 40 lies inside the bar's range, so a scroll either way would show.
        bar->setValue(40);
        auto wheel = [&](QWidget* target) {
            const QPoint pos(30, 30);
            QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // As from the window system, so an ignored wheel climbs to the scroll area.
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(target, &event);
        };
        wheel(m_grid);
        // The grid takes the wheel without scrolling the area.
        QCOMPARE(bar->value(), 40);
        // The same wheel beside the grid scrolls the area.
        wheel(m_contents);
        // Beside the grid the ignored wheel reaches the area, which scrolls.
        QVERIFY(bar->value() != 40);
    }

    // ---- speaker matrix ------------------------------------------------------------------------

    void speakerMatrixLocks_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("switched");
        // Sets A (2 channels) and C (6) use the matrix, B (4) does not: 8 columns.
        QTest::newRow("administrator, set column") << int(EditorWindow::Administrator) << 7 << true;
        // Formats 2, 4, 6 and 0 with processing on for sets A and C give 2 + 6 = 8 locked columns,
        // 0 to 7, for an advanced user; an administrator may switch them, a basic user may not.
        QTest::newRow("advanced user, first column") << int(EditorWindow::AdvancedUser) << 0 << false;
        QTest::newRow("advanced user, last set column") << int(EditorWindow::AdvancedUser) << 7 << false;
        QTest::newRow("advanced user, beyond the sets") << int(EditorWindow::AdvancedUser) << 8 << true;
        QTest::newRow("basic user, set column") << int(EditorWindow::BasicUser) << 3 << false;
    }
    void speakerMatrixLocks()
    {
        QFETCH(int, userType);
        QFETCH(int, column);
        QFETCH(bool, switched);
        m_window->setUserType(userType);
        const int formats[4] = {2, 4, 6, 0};
        const int processed[4] = {1, 0, 1, 0};
        for (int set = 0; set < 4; ++set) {
            QVERIFY(m_api->setValue(SMD_SpProcFormat, set, 0, formats[set]));
            QVERIFY(m_api->setValue(SMD_SpProcProcess, set, 0, processed[set]));
        }
        buildSpeakerGrid();
        const Cells before = memoryCells(*m_api);
        click(4, column);
        const Cells written = switched ? Cells{{Cell(SMD_SpProcMtrxInPatch, 4, column), 1}} : Cells{};
        QCOMPARE(changedCells(before, memoryCells(*m_api)), written);
        // lockState reads 1 exactly where the click was refused and 0 where it switched.
        QCOMPARE(m_grid->lockState(cell(4, column)), switched ? 0 : 1);
        // No send levels and no strips here.
        m_api->setValue(SMD_SpProcMtrxInPatch, 4, 20, 1);
        // The speaker grid was built with levelItem 0 and gives no level text even for an on
        // crosspoint; row 31 is not a strip row here.
        QCOMPARE(m_grid->levelText(cell(4, 20)), QString());
        QVERIFY(!m_grid->isStripCell(cell(31, 20)));
    }

    void speakerMatrixRanges()
    {
        m_window->setUserType(EditorWindow::AdvancedUser);
        // Only set A is processed, with 2 channels, so columns 0 and 1 are locked for the advanced
        // user.
        m_api->setValue(SMD_SpProcFormat, 0, 0, 2);
        m_api->setValue(SMD_SpProcProcess, 0, 0, 1);
        for (int set = 1; set < 4; ++set)
            m_api->setValue(SMD_SpProcProcess, set, 0, 0);
        buildSpeakerGrid();
        Cells before = memoryCells(*m_api);
        // The diagonal from column 4 row 3 to column 6 row 5 spans 3 both ways, giving three
        // cells.
        rightDrag(3, 4, 5, 6, "Quick Assign");
        QCOMPARE(changedCells(before, memoryCells(*m_api)), (Cells{{Cell(SMD_SpProcMtrxInPatch, 3, 4), 1},
                                                                   {Cell(SMD_SpProcMtrxInPatch, 4, 5), 1},
                                                                   {Cell(SMD_SpProcMtrxInPatch, 5, 6), 1}}));
        // A drag ending on a locked column is dropped without a menu.
        before = memoryCells(*m_api);
        // Column 1 is locked, so a drag ending there opens no menu.
        rightDrag(3, 4, 5, 1, "On");
        QVERIFY(!m_menuShown);
        QCOMPARE(changedCells(before, memoryCells(*m_api)), Cells{});
        // A right click on an on crosspoint offers no level here.
        rightDrag(3, 4, 3, 4, "");
        // Row 3 column 4 is now on, but with no levels here a right click on it opens no menu.
        QVERIFY(!m_menuShown);
    }
};

// QTEST_MAIN makes the application object and runs each private slot in turn; the moc include
// follows because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestMatrixController)
#include "tst_MatrixController.moc"

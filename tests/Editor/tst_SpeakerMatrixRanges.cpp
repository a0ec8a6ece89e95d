// Right-button drags down the columns of the Speaker Matrix page, driven
// through the window's QWindow as a user's mouse, over the real parameter API
// with a recording sink in the processor's place: up and down, across the
// join of rows 16 and 17, over rows of the other kind (greyed while held,
// skipped when writing, trimmed from the ends of the range); the menu of a
// column, where it opens and what it writes; a release on the start row or
// off the column, Escape, a left click, a right press on a cell not in use;
// a range cancelled by the window or the sample rate, also while its menu is
// open; the white frame on a grab of the page; no context menu above the grid.
#include <QMenu>
#include <QtTest>

#include <functional>
#include <thread>

#include "SpeakerMatrixSettingsPageFixture.h"

using namespace speakermatrixpage;

namespace {

enum Column { ChannelType = 1, ProcessType = 2, Filter = 3, CutOff = 4, Slope = 5 };

// Row values: channel type, process type, filter, cutoff, slope.
using Row = QList<int>;
const Row kNone{0, 0, 0, 0, 0};
const Row kMonitorHpf{1, 0, 0, 0, 0};
const Row kMonitorLpf{1, 0, 1, 0, 0};
const Row kMonitorThru{1, 0, 2, 0, 0};
const Row kLfe80{2, 0, 0, 0, 0};
const Row kLfe120{2, 0, 0, 1, 0};

// Rows 0 to 31 as the memory holds them before a drag: row -> values.
using Layout = QMap<int, Row>;
// Expected writes: "item@x=value" lines in order.
using Writes = QStringList;

QString wr(int item, int x, int value)
{
    return QStringLiteral("%1@%2=%3").arg(item).arg(x).arg(value);
}

} // namespace

class TestSpeakerMatrixRanges : public QObject {
    Q_OBJECT

private:
    Page m;

    void store(const Layout& layout)
    {
        for (auto it = layout.begin(); it != layout.end(); ++it) {
            const Row& v = it.value();
            m.storeRow(it.key(), v[0], v[1], v[2], v[3], v[4]);
        }
        m.sink.clear();
    }

    PullDownButtonController* cell(int column, int row) const { return m.columnCell(column, row); }

    // Right press on (column, from), moves over every row up to `to`.
    void drag(int column, int from, int to)
    {
        m.press(cell(column, from));
        const int step = to > from ? 1 : -1;
        for (int r = from + step; r != to + step; r += step)
            m.moveTo(cell(column, r));
    }

    // The frame of rows lo..hi of a column, as the page must draw it.
    QRect frameOf(int column, int lo, int hi) const
    {
        const QRect first = QRect(cell(column, 0)->mapTo(m.page, QPoint(0, 0)), cell(column, 0)->size());
        return QRect(first.x() - 1, first.y() + 17 * lo - 1, first.width() + 1, 17 * (hi - lo) + first.height() + 1);
    }

    // The frame on the page's grab: white all round, and only there.
    void verifyFrameDrawn(const QRect& frame)
    {
        const QImage image = m.page->grab().toImage();
        const QColor white(255, 255, 255);
        for (const QPoint& p : {frame.topLeft(), frame.topRight() + QPoint(1, 0), frame.bottomLeft() + QPoint(0, 1),
                                frame.bottomRight() + QPoint(1, 1), QPoint(frame.left(), frame.center().y()),
                                QPoint(frame.right() + 1, frame.center().y()),
                                QPoint(frame.center().x(), frame.top()),
                                QPoint(frame.center().x(), frame.bottom() + 1)})
            QVERIFY2(image.pixelColor(p) == white, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
        // The gap above the frame is the page's own colour.
        QCOMPARE(image.pixelColor(frame.center().x(), frame.top() - 17), QColor(0x87, 0x88, 0x88));
    }

private slots:
    void initTestCase() { QuietWindowMessages::install(); }
    void cleanupTestCase()
    {
        m.drop();
        QuietWindowMessages::restore();
    }
    void cleanup()
    {
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            m.drop();
    }

    void rangeDrag_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("anchor"); // the row the menu opens at
        QTest::addColumn<QString>("choice");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QList<int>>("greyedRows"); // in the column while held

        const int T = SMD_SpProcMtrxInType, M = SMD_SpProcMtrxInFilterMethod;
        const int F = SMD_SpProcMtrxInFilterType, FL = SMD_SpProcMtrxInFilterTypeLfe;
        const int C = SMD_SpProcMtrxInFilterLpfFreq, H = SMD_SpProcMtrxInFilterHpfSlope;
        const int L = SMD_SpProcMtrxInFilterLpfSlope;
        auto rows = [](int lo, int hi, std::function<QString(int)> f) {
            Writes w;
            for (int r = lo; r <= hi; ++r)
                w << f(r);
            return w;
        };

        QTest::newRow("CH Type, rows 3 to 7 down") << Layout{} << 1 << 2 << 6 << kChannelTypes << 2 << "LFE"
                                                   << rows(2, 6, [=](int r) { return wr(T, r, 2); }) << QList<int>{};
        QTest::newRow("CH Type, rows 7 to 3 up") << Layout{} << 1 << 6 << 2 << kChannelTypes << 2 << "LFE"
                                                 << rows(2, 6, [=](int r) { return wr(T, r, 2); }) << QList<int>{};
        QTest::newRow("CH Type, across rows 16 and 17")
            << Layout{{15, kLfe80}, {17, kLfe80}} << 1 << 18 << 14 << kChannelTypes << 14 << "Monitor"
            << rows(14, 18, [=](int r) { return wr(T, r, 1); }) << QList<int>{};
        // Rows of type "---" have no process type and keep none.
        QTest::newRow("Process Type over rows of type ---")
            << Layout{{3, kMonitorHpf}, {5, kLfe80}, {6, kMonitorThru}} << 2 << 3 << 7 << kProcessTypes << 3 << "FIR"
            << Writes{wr(M, 3, 1), wr(M, 5, 1), wr(M, 6, 1)} << QList<int>{};
        QTest::newRow("Filter of a Monitor row over LFE rows")
            << Layout{{8, kMonitorHpf}, {9, kLfe80}, {10, kMonitorThru}, {11, kLfe120}, {12, kMonitorLpf}} << 3 << 8
            << 12 << kMonitorFilters << 8 << "THRU" << Writes{wr(F, 8, 2), wr(F, 12, 2)} << QList<int>{9, 11};
        QTest::newRow("Filter of an LFE row over Monitor rows")
            << Layout{{8, kMonitorHpf}, {9, kLfe80}, {10, kMonitorThru}, {11, kLfe120}, {12, kMonitorLpf}} << 3 << 11
            << 8 << kLfeFilters << 9 << "THRU" << Writes{wr(FL, 9, 1), wr(FL, 11, 1)} << QList<int>{8, 10, 12};
        // The ends of the range that show another item are trimmed: the menu
        // opens at the first row that takes part.
        QTest::newRow("Filter up from a Monitor row over LFE rows, trimmed")
            << Layout{{1, kLfe80}, {2, kLfe80}, {3, kMonitorHpf}, {4, kLfe80}, {5, kMonitorThru}} << 3 << 5 << 1
            << kMonitorFilters << 3 << "LPF" << Writes{wr(F, 3, 1), wr(F, 5, 1)} << QList<int>{1, 2, 4};
        QTest::newRow("Filter of a Monitor row over LFE rows only")
            << Layout{{4, kMonitorThru}, {5, kLfe80}, {6, kLfe120}} << 3 << 4 << 6 << kMonitorFilters << 4 << "HPF"
            << Writes{wr(F, 4, 0)} << QList<int>{5, 6};
        QTest::newRow("Cutoff over fixed and unused cells")
            << Layout{{0, kLfe80}, {1, kMonitorHpf}, {2, kNone}, {3, kLfe80}} << 4 << 0 << 3 << kCutOffs << 0
            << "120Hz" << Writes{wr(C, 0, 1), wr(C, 3, 1)} << QList<int>{};
        QTest::newRow("IIR Slope of an HPF row over LPF rows")
            << Layout{{6, kMonitorHpf}, {7, kMonitorLpf}, {8, kLfe80}, {9, kMonitorHpf}} << 5 << 6 << 9 << kHpfSlopes
            << 6 << "24dB/Link" << Writes{wr(H, 6, 3), wr(H, 9, 3)} << QList<int>{7, 8};
        QTest::newRow("IIR Slope of an LPF row over an LFE row")
            << Layout{{6, kMonitorHpf}, {7, kMonitorLpf}, {8, kLfe80}, {9, kMonitorHpf}} << 5 << 8 << 6 << kLpfSlopes
            << 7 << "24dB/Link" << Writes{wr(L, 7, 1), wr(L, 8, 1)} << QList<int>{6, 9};
    }
    void rangeDrag()
    {
        QFETCH(Layout, layout);
        QFETCH(int, column);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, entries);
        QFETCH(int, anchor);
        QFETCH(QString, choice);
        QFETCH(Writes, writes);
        QFETCH(QList<int>, greyedRows);
        m.use();
        store(layout);
        ContextMenuCounter menus;
        m.page->installEventFilter(&menus);
        m.window->installEventFilter(&menus);

        m.press(cell(column, from));
        QCOMPARE(m.page->multiSelectColumn(), column);
        QCOMPARE(m.page->multiSelectStart(), from);
        QCOMPARE(m.page->multiSelectEnd(), -1);
        QCOMPARE(m.page->multiSelectAddress(), cell(column, from)->address());
        QVERIFY(m.page->selectionFrame().isNull());
        // Over every row on the way, the frame follows.
        const int step = to > from ? 1 : -1;
        for (int r = from + step; r != to + step; r += step) {
            m.moveTo(cell(column, r));
            QCOMPARE(m.page->multiSelectEnd(), r);
            QCOMPARE(m.page->selectionFrame(), frameOf(column, std::min(from, r), std::max(from, r)));
        }
        QList<int> greyed;
        for (int r = 0; r < 32; ++r)
            if (describe(cell(column, r)).startsWith(QLatin1String("greyed")))
                greyed << r;
        QCOMPARE(greyed, greyedRows);

        PullDownButtonController* anchorCell = cell(column, anchor);
        MenuAnswer answer({choice});
        m.release(cell(column, to));
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.top, entries);
        QCOMPARE(answer.shown.position, anchorCell->mapToGlobal(QPoint(0, anchorCell->height())));
        QCOMPARE(answer.shown.font.toString(), anchorCell->font().toString());
        QVERIFY(!answer.shown.anyCheckable);
        QCOMPARE(m.sent(), writes);
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        QCOMPARE(menus.count, 0);
        // The rows show what was written.
        for (const QString& w : writes) {
            const QStringList parts = w.split(QRegExp(QStringLiteral("[@=]")));
            QCOMPARE(m.stored(parts[0].toInt(), parts[1].toInt()), parts[2].toInt());
        }
    }

    // Releases that open no menu: on the start row, over another column,
    // over no pull-down, or back on the start row after a detour.
    void releaseWithoutRange_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("over"); // "start", "other column", "label", "back"
        for (int column : {1, 3}) {
            for (const char* over : {"start", "other column", "label", "back"})
                QTest::addRow("column %d, %s", column, over) << column << QString::fromLatin1(over);
        }
    }
    void releaseWithoutRange()
    {
        QFETCH(int, column);
        QFETCH(QString, over);
        m.use();
        store(Layout{{10, kMonitorHpf}, {11, kMonitorHpf}, {12, kMonitorHpf}});
        m.press(cell(column, 10));
        QWidget* target = cell(column, 10);
        if (over == QLatin1String("start"))
            QTest::mouseMove(m.handle(), m.at(target) + QPoint(9, 2));
        else if (over == QLatin1String("other column")) {
            m.moveTo(cell(column, 12));
            target = cell(column == 1 ? 2 : 4, 12);
        } else if (over == QLatin1String("label")) {
            m.moveTo(cell(column, 12));
            target = m.source(12);
        } else if (over == QLatin1String("back")) {
            m.moveTo(cell(column, 12));
        }
        if (over != QLatin1String("start"))
            m.moveTo(target);
        QCOMPARE(m.page->multiSelectEnd(), over == QLatin1String("back") || over == QLatin1String("start") ? 10 : -1);
        // Over another column or no pull-down, no frame is drawn.
        QVERIFY(m.page->selectionFrame().isNull());
        MenuAnswer answer({QStringLiteral("LFE")});
        m.release(target);
        QVERIFY(!answer.shown.opened);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        QCOMPARE(m.sent(), QStringList());
    }

    // A right press on a cell not in use starts nothing.
    void disabledCellStartsNothing()
    {
        m.use();
        store(Layout{{2, kMonitorThru}});
        QVERIFY(!m.filter(1)->isEnabled());
        m.press(m.filter(1));
        QVERIFY(m.idle());
        m.moveTo(m.filter(2));
        MenuAnswer answer({QStringLiteral("HPF")});
        m.release(m.filter(2));
        QVERIFY(!answer.shown.opened);
        QCOMPARE(m.sent(), QStringList());
        QVERIFY(m.idle());
    }

    // Escape on the menu writes nothing; every row gets its look back.
    void escapeClosesTheMenu_data()
    {
        QTest::addColumn<int>("column");
        for (int column = 1; column <= 5; ++column)
            QTest::addRow("column %d", column) << column;
    }
    void escapeClosesTheMenu()
    {
        QFETCH(int, column);
        m.use();
        store(Layout{{0, kLfe80}, {1, kMonitorHpf}, {2, kLfe80}, {3, kMonitorHpf}, {4, kLfe80}});
        drag(column, 0, 4);
        MenuAnswer answer({});
        m.release(cell(column, 4));
        QVERIFY(answer.shown.opened);
        QCOMPARE(m.sent(), QStringList());
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
    }

    // A left press during a drag ends it. While the right button is held
    // the mouse stays with the cell the drag started on, which takes the left
    // click as its own and opens its menu.
    void leftClickEndsTheRange()
    {
        m.use();
        store(Layout{{5, kLfe80}, {6, kMonitorHpf}, {7, kLfe80}});
        drag(Filter, 5, 7);
        QVERIFY(!m.page->selectionFrame().isNull());
        QVERIFY(!m.noCellGreyed());
        QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(m.filter(5)));
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        MenuAnswer own({QStringLiteral("THRU")});
        QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, m.at(m.filter(5)));
        QVERIFY(own.shown.opened);
        QCOMPARE(own.shown.top, kLfeFilters);
        QCOMPARE(m.sent(), QStringList{wr(SMD_SpProcMtrxInFilterTypeLfe, 5, 1)});
        // The right release that follows opens nothing.
        MenuAnswer none({QStringLiteral("LPF")});
        m.release(m.filter(7));
        QVERIFY(!none.shown.opened);
        QVERIFY(m.idle());
        QCOMPARE(m.sent().size(), 1);
    }

    // A Filter range cancelled mid-drag by the window (a view change, a busy
    // processor) or by the sample rate, from the GUI or a worker thread:
    // the frame goes, every row gets its look back, the release writes nothing.
    void cancelMidDrag_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("interrupted") << QStringLiteral("interrupted");
        QTest::newRow("sample rate") << QStringLiteral("rate");
        QTest::newRow("sample rate, worker thread") << QStringLiteral("worker");
    }
    void cancelMidDrag()
    {
        QFETCH(QString, by);
        m.use();
        store(Layout{{1, kMonitorHpf}, {2, kLfe80}, {3, kMonitorLpf}, {4, kLfe120}});
        drag(Filter, 1, 4);
        QCOMPARE(describe(m.filter(2)), greyed(SMD_SpProcMtrxInFilterTypeLfe, kLfeFilters, 0));
        if (by == QLatin1String("interrupted")) {
            emit m.window->interrupted();
        } else if (by == QLatin1String("rate")) {
            m.local(SMD_DevFsInfo, 0, 2);
        } else {
            std::thread worker([this] { m.api->setValueLocal(SMD_DevFsInfo, 0, 0, 2); });
            worker.join();
            QTRY_VERIFY_WITH_TIMEOUT(m.idle(), 30000);
        }
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        QCOMPARE(describe(m.filter(2)), editable(SMD_SpProcMtrxInFilterTypeLfe, kLfeFilters, 0));
        QVERIFY(m.filter(4)->isEnabled());
        const QImage image = m.page->grab().toImage();
        const QRect frame = frameOf(Filter, 1, 4);
        QVERIFY(image.pixelColor(frame.topLeft()) != QColor(255, 255, 255));
        m.moveTo(m.filter(3));
        QVERIFY(m.idle());
        MenuAnswer answer({QStringLiteral("THRU")});
        m.release(m.filter(3));
        QVERIFY(!answer.shown.opened);
        QCOMPARE(m.sent(), QStringList());
    }

    // Cancelled while the column's menu is open: the menu closes, nothing is
    // written, not even to the rows whose cell is unbound (channel type
    // "---"), which a choice made with the cancelled range's values would hit.
    void cancelWhileTheMenuIsOpen_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("choice");
        QTest::newRow("Process Type, interrupted") << 2 << QStringLiteral("interrupted") << QStringLiteral("FIR");
        QTest::newRow("Process Type, sample rate") << 2 << QStringLiteral("rate") << QStringLiteral("FIR");
        QTest::newRow("Filter, interrupted") << 3 << QStringLiteral("interrupted") << QStringLiteral("THRU");
        QTest::newRow("Filter, sample rate, worker thread") << 3 << QStringLiteral("worker") << QStringLiteral("THRU");
        QTest::newRow("CH Type, interrupted") << 1 << QStringLiteral("interrupted") << QStringLiteral("LFE");
    }
    void cancelWhileTheMenuIsOpen()
    {
        QFETCH(int, column);
        QFETCH(QString, by);
        QFETCH(QString, choice);
        m.use();
        store(Layout{{12, kMonitorHpf}, {13, kNone}, {14, kLfe80}, {15, kNone}, {16, kMonitorHpf}});
        drag(column, 12, 16);
        bool stillOpen = true;
        bool cancelled = false;
        MenuAnswer answer({}, [&](QMenu* menu) {
            if (by == QLatin1String("interrupted")) {
                emit m.window->interrupted();
            } else if (by == QLatin1String("rate")) {
                m.api->setValueLocal(SMD_DevFsInfo, 0, 0, 2);
            } else {
                std::thread worker([this] { m.api->setValueLocal(SMD_DevFsInfo, 0, 0, 2); });
                worker.join();
                QVERIFY(QTest::qWaitFor([&] { return m.idle(); }, 30000));
            }
            cancelled = m.idle();
            stillOpen = menu->isVisible();
            if (stillOpen) {
                // Were it still open, the user's choice must still write nothing.
                menu->setActiveAction(MenuAnswer::find(menu, choice));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        m.release(cell(column, 16));
        QVERIFY(answer.shown.opened);
        QVERIFY(cancelled);
        QVERIFY(!stillOpen);
        QCOMPARE(m.sent(), QStringList());
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        for (int row : {13, 15}) {
            QCOMPARE(m.stored(SMD_SpProcMtrxInFilterMethod, row), 0);
            QCOMPARE(m.stored(SMD_SpProcMtrxInType, row), 0);
        }
    }

    // The row of the range's anchor changes kind while the button is held
    // (the processor makes it "---"): its cell goes out of use, and the
    // release still ends the range.
    void anchorGoesOutOfUse()
    {
        m.use();
        store(Layout{{6, kMonitorHpf}, {7, kMonitorHpf}, {8, kMonitorHpf}});
        drag(Filter, 6, 8);
        std::thread worker([this] { m.api->setValueLocal(SMD_SpProcMtrxInType, 6, 0, 0); });
        worker.join();
        QTRY_COMPARE_WITH_TIMEOUT(describe(m.filter(6)), blank(), 30000);
        MenuAnswer answer({QStringLiteral("LPF")});
        m.release(m.filter(8));
        QVERIFY(m.idle());
        QVERIFY(m.noCellGreyed());
        // The menu opens at the first row still of the range's item, and
        // writes those rows alone.
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.position, m.filter(7)->mapToGlobal(QPoint(0, 16)));
        QCOMPARE(m.stored(SMD_SpProcMtrxInFilterType, 6), 2);
        QCOMPARE(m.sent(), (QStringList{wr(SMD_SpProcMtrxInFilterType, 7, 1), wr(SMD_SpProcMtrxInFilterType, 8, 1)}));
    }

    // Mid-drag, on a grab of the page: the white frame runs through the gaps
    // around the selected cells, the cells of the other kind are dark.
    void frameOnTheGrab_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("CH Type 3 to 7") << 1 << 2 << 6;
        QTest::newRow("Filter 1 to 5, upwards") << 3 << 4 << 0;
        QTest::newRow("IIR Slope 15 to 20, across the join") << 5 << 14 << 19;
    }
    void frameOnTheGrab()
    {
        QFETCH(int, column);
        QFETCH(int, from);
        QFETCH(int, to);
        m.use();
        Layout layout;
        for (int r = 0; r < 21; ++r)
            layout.insert(r, r % 2 == 0 ? kMonitorHpf : kLfe80);
        store(layout);
        drag(column, from, to);
        const QRect frame = frameOf(column, std::min(from, to), std::max(from, to));
        QCOMPARE(m.page->selectionFrame(), frame);
        verifyFrameDrawn(frame);
        if (column == Filter) {
            const QImage image = m.page->grab().toImage();
            const QPoint face = cell(Filter, 1)->mapTo(m.page, QPoint(1, 1));
            QCOMPARE(image.pixelColor(face), QColor(0, 0, 0));
            const QPoint inUse = cell(Filter, 2)->mapTo(m.page, QPoint(1, 1));
            QCOMPARE(image.pixelColor(inUse), QColor(0x66, 0x66, 0x66));
        }
        MenuAnswer answer({});
        m.release(cell(column, to));
        QVERIFY(answer.shown.opened);
        QVERIFY(m.idle());
        QCOMPARE(m.page->grab().toImage().pixelColor(frame.topLeft()), QColor(0x87, 0x88, 0x88));
    }

    // A right click on a grid cell: the page takes the press and the
    // context-menu event that follows it here; nothing above opens a menu.
    void rightClickOpensNothing()
    {
        m.use();
        store(Layout{{3, kMonitorHpf}});
        ContextMenuCounter counter;
        m.page->installEventFilter(&counter);
        m.window->installEventFilter(&counter);
        ContextMenuCounter atCell;
        m.filter(3)->installEventFilter(&atCell);
        MenuAnswer answer({QStringLiteral("LPF")});
        QTest::mouseClick(m.handle(), Qt::RightButton, Qt::NoModifier, m.at(m.filter(3)));
        QCoreApplication::processEvents();
        m.page->removeEventFilter(&counter);
        m.window->removeEventFilter(&counter);
        m.filter(3)->removeEventFilter(&atCell);
        QVERIFY(!answer.shown.opened);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // It did come, and stopped at the cell.
        QCOMPARE(atCell.count, 1);
        QCOMPARE(counter.count, 0);
        QVERIFY(m.idle());
        QCOMPARE(m.sent(), QStringList());
    }
};

QTEST_MAIN(TestSpeakerMatrixRanges)
#include "tst_SpeakerMatrixRanges.moc"

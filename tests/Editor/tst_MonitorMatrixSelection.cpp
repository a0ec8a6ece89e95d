// Range selection over the source buttons of the monitor matrix view and the
// highlight bands over its headers, driven by real mouse events on the main
// window (the QWindow overloads: the QWidget ones deliver no drag moves).
// Menus are answered from a single-shot timer inside their own event loop.
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QtTest>

#include <map>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "MenuAnswer.h"
#include "MonitorMatrixFixture.h"
#include "ParameterMemory/SmdItems.h"
#include "PixelCompare.h"
#include "TestWaits.h"
#include "Views/MatrixHighlight.h"
#include "Views/MatrixRangeSelection.h"
#include "Views/MonitorMatrixHeaders.h"

using namespace mmv;

using Codes = QMap<int, int>;  // input -> routing code
Q_DECLARE_METATYPE(Codes)

namespace {

constexpr int kFirstAes = 9;

// Collects the debug lines of the range selection.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages << text;
}

} // namespace

class TestMonitorMatrixSelection : public QObject {
    Q_OBJECT

private:
    Fixture m;

    MatrixInWidget* row(int r) const { return m.view->inWidgets()[r]; }
    // A point on the source button (x inside the button) or elsewhere in the row.
    QPoint rowPoint(int r, int x = 60) const { return row(r)->mapTo(m.window.get(), QPoint(x, 8)); }

    void press(int r, int x = 60)
    {
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, rowPoint(r, x));
    }
    void moveTo(const QPoint& p) { QTest::mouseMove(m.handle(), p); }
    void release(const QPoint& p) { QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, p); }

    // Every input gets an AES/EBU input of its own, so a kept value shows.
    void presetSources()
    {
        for (int x = 0; x < 16; ++x)
            QVERIFY(m.api->setValue(SMD_MonMtrxMtrxInInPatch, x, 0, kFirstAes + x));
    }
    Codes sources(int count) const
    {
        Codes codes;
        for (int x = 0; x < count; ++x)
            codes[x] = m.api->getValue(SMD_MonMtrxMtrxInInPatch, x, 0);
        return codes;
    }

    QRect lineRect(QWidget* line) const { return line->isHidden() ? QRect() : line->geometry(); }
    void verifyFrame(int lo, int hi)
    {
        const MatrixRangeSelection& s = m.view->rangeSelection();
        QVERIFY(s.isSelecting());
        const int h = 17 * (hi - lo + 1) - 2;
        QCOMPARE(lineRect(s.lineTop()), QRect(20, 17 * lo, 128, 1));
        QCOMPARE(lineRect(s.lineBottom()), QRect(20, 17 * hi + 15, 128, 1));
        QCOMPARE(lineRect(s.lineLeft()), QRect(20, 17 * lo, 1, h));
        QCOMPARE(lineRect(s.lineRight()), QRect(147, 17 * lo, 1, h));
        QCOMPARE(s.lineTop()->parentWidget(), m.view->scrollContents());
    }
    void verifyIdle()
    {
        const MatrixRangeSelection& s = m.view->rangeSelection();
        QVERIFY(!s.isArmed());
        QVERIFY(!s.isSelecting());
        QVERIFY(!s.isFrameShown());
        QCOMPARE(s.anchor(), -1);
        QCOMPARE(s.current(), -1);
    }

private slots:
    // One window for all tests: none of them is about how a window starts.
    void init()
    {
        m.reuse();
        QVERIFY(m.show());
    }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }
    void cleanupTestCase() { m.tearDown(); }

    // ---- range drag with a choice --------------------------------------------

    void rangeDrag_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<Codes>("written");  // inputs whose source changed

        const Codes pfl{{2, kPflBus}, {3, kPflBus}, {4, kPflBus}, {5, kPflBus}, {6, kPflBus}};
        QTest::newRow("inputs 3 to 7, a single source") << 1 << 2 << 6 << QStringList{"PFL Bus Out"} << pfl;
        QTest::newRow("dragged upwards") << 1 << 6 << 2 << QStringList{"PFL Bus Out"} << pfl;
        // Dante In 62 at 48 kHz: the block ends at Dante In 64.
        QTest::newRow("a block cut at its end") << 1 << 2 << 6 << QStringList{"Dante33-64", "Dante In 62"}
                                                << Codes{{2, kFirstDante + 61}, {3, kFirstDante + 62}, {4, kFirstDante + 63}};
        // At 176.4 kHz the Dante block ends at 16.
        QTest::newRow("a block at the high rate") << 4 << 2 << 6 << QStringList{"Dante1-16", "Dante In 15"}
                                                  << Codes{{2, kFirstDante + 14}, {3, kFirstDante + 15}};
        QTest::newRow("a single source at the high rate")
            << 4 << 4 << 1 << QStringList{"Oscillator"}
            << Codes{{1, kOscillator}, {2, kOscillator}, {3, kOscillator}, {4, kOscillator}};
        QTest::newRow("two rows") << 1 << 0 << 1 << QStringList{"---"} << Codes{{0, 0}, {1, 0}};
    }
    void rangeDrag()
    {
        QFETCH(int, rate);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, choice);
        QFETCH(Codes, written);

        QVERIFY(m.api->setValue(SMD_DevFsInfo, 0, 0, rate));
        presetSources();
        const Codes before = sources(32);
        ContextMenuCounter menus;
        m.view->installEventFilter(&menus);
        m.window->installEventFilter(&menus);

        press(from);
        QCOMPARE(menus.count, 0);
        QVERIFY(m.view->rangeSelection().isArmed());
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        // Over every row on the way, the frame follows.
        const int step = to > from ? 1 : -1;
        for (int r = from + step; r != to + step; r += step)
            moveTo(rowPoint(r));
        verifyFrame(std::min(from, to), std::max(from, to));

        const int lo = std::min(from, to);
        QWidget* anchorButton = row(lo)->sourceButton();
        MenuAnswer answer(choice);
        release(rowPoint(to));
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.position, anchorButton->mapToGlobal(QPoint(0, anchorButton->height())));
        QVERIFY(answer.shown.checked.isEmpty());

        Codes expected = before;
        for (auto it = written.begin(); it != written.end(); ++it)
            expected[it.key()] = it.value();
        QCOMPARE(sources(32), expected);
        // The rows show their new sources, and the drag is over.
        for (auto it = written.begin(); it != written.end(); ++it)
            QVERIFY(row(it.key())->sourceButton()->text() != QStringLiteral("---") || it.value() == 0);
        verifyIdle();
    }

    // ---- drags that end without a menu ------------------------------------------

    void releaseOnTheAnchorOpensNothing()
    {
        presetSources();
        const Codes before = sources(32);
        press(4);
        moveTo(rowPoint(5));
        moveTo(rowPoint(6));
        verifyFrame(4, 6);
        moveTo(rowPoint(5));
        moveTo(rowPoint(4));
        const MatrixRangeSelection& s = m.view->rangeSelection();
        QVERIFY(!s.isFrameShown());
        QVERIFY(!s.isSelecting());
        QVERIFY(s.isArmed());
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(4));
        QVERIFY(!answer.shown.opened);
        QCOMPARE(sources(32), before);
        verifyIdle();
    }

    void leavingTheSourceColumn()
    {
        qInstallMessageHandler(collect);
        g_messages.clear();
        press(2);
        moveTo(rowPoint(5));
        verifyFrame(2, 5);

        // Over the type column: no frame, still armed; back over a button: framed again.
        moveTo(rowPoint(5, 170));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        QVERIFY(!m.view->rangeSelection().isSelecting());
        QVERIFY(m.view->rangeSelection().isArmed());
        moveTo(rowPoint(4));
        verifyFrame(2, 4);

        // The line for a move off the buttons is written only when asked for.
        QLoggingCategory::setFilterRules(QStringLiteral("rdq4.editor.monitormatrix.select.debug=true"));
        moveTo(rowPoint(4, 5));
        QLoggingCategory::setFilterRules(QString());
        moveTo(rowPoint(4, 300));
        qInstallMessageHandler(nullptr);
        QCOMPARE(g_messages.filter(QStringLiteral("mouseMoveEvent( hide )")).size(), 1);

        // A release off the buttons opens nothing.
        presetSources();
        const Codes before = sources(32);
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(4, 300));
        QVERIFY(!answer.shown.opened);
        QCOMPARE(sources(32), before);
        verifyIdle();
    }

    void pressesThatDoNotArm_data()
    {
        QTest::addColumn<int>("rowIndex");  // -1: the first strip row
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("leftHeld");

        QTest::newRow("number column") << 3 << 10 << false;
        QTest::newRow("type column") << 3 << 170 << false;
        QTest::newRow("trim") << 3 << 380 << false;
        QTest::newRow("left button held") << 3 << 60 << true;
        QTest::newRow("channel strip row") << -1 << 60 << false;
    }
    void pressesThatDoNotArm()
    {
        QFETCH(int, rowIndex);
        QFETCH(int, x);
        QFETCH(bool, leftHeld);

        QWidget* target = rowIndex >= 0 ? static_cast<QWidget*>(row(rowIndex)) : m.view->chStripWidgets()[0];
        m.view->scrollArea()->ensureWidgetVisible(target);
        const QPoint at = target->mapTo(m.window.get(), QPoint(x, 8));
        if (leftHeld)
            QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, rowPoint(rowIndex, 5));
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, at);
        QVERIFY(!m.view->rangeSelection().isArmed());
        moveTo(rowPoint(std::max(rowIndex, 0) + 3));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, at);
        if (leftHeld)
            QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, rowPoint(rowIndex, 5));
    }

    void interruptedEndsTheDrag_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("interrupted()") << "interrupted";
        QTest::newRow("another view") << "view";
        QTest::newRow("rate change") << "rate";
    }
    void interruptedEndsTheDrag()
    {
        QFETCH(QString, cause);
        press(3);
        moveTo(rowPoint(6));
        verifyFrame(3, 6);
        if (cause == QLatin1String("interrupted"))
            emit m.window->interrupted();
        else if (cause == QLatin1String("view"))
            m.window->selectSubView();
        else
            QVERIFY(m.api->setValue(SMD_DevFsInfo, 0, 0, 4));
        verifyIdle();
        // Further moves and the release do nothing.
        moveTo(rowPoint(7));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(7));
        QVERIFY(!answer.shown.opened);
        QCOMPARE(m.api->getValue(SMD_MonMtrxMtrxInInPatch, 3, 0), 0);
    }

    void scrolledRowsFrameWhereTheyAre()
    {
        // Scrolled down, the frame still surrounds the rows under the pointer.
        m.view->scrollArea()->ensureWidgetVisible(row(30));
        QVERIFY(row(30)->visibleRegion().boundingRect().height() == 16);
        press(27);
        moveTo(rowPoint(30));
        verifyFrame(27, 30);
        MenuAnswer answer({"AFL Bus Out"});
        release(rowPoint(30));
        QVERIFY(answer.shown.opened);
        for (int x = 27; x <= 30; ++x)
            QCOMPARE(m.api->getValue(SMD_MonMtrxMtrxInInPatch, x, 0), 106);
        QCOMPARE(m.api->getValue(SMD_MonMtrxMtrxInInPatch, 26, 0), 0);
        QCOMPARE(m.api->getValue(SMD_MonMtrxMtrxInInPatch, 31, 0), 0);
    }

    // ---- highlight bands ---------------------------------------------------------

    void bands_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("shown");

        QTest::newRow("one row, full level") << 5 << 5 << 255 << true;
        QTest::newRow("a range, faint") << 2 << 7 << 17 << true;
        QTest::newRow("lowest level") << 0 << 0 << 1 << true;
        QTest::newRow("level 0") << 5 << 5 << 0 << false;
        QTest::newRow("no first") << -1 << 5 << 255 << false;
        QTest::newRow("no last") << 5 << -1 << 255 << false;
        QTest::newRow("left the grid") << -1 << -1 << 255 << false;
    }
    void bands()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, alpha);
        QFETCH(bool, shown);

        // Shown first, so every row shows what hides it again.
        m.view->selectIn(1, 1, 255);
        m.view->selectOut(1, 1, 255);
        m.view->selectIn(first, last, alpha);
        m.view->selectOut(first, last, alpha);

        MatrixHighlight* rows = m.view->rowHighlight();
        MatrixHighlight* columns = m.view->columnHighlight();
        QCOMPARE(rows->isVisible(), shown);
        QCOMPARE(columns->isVisible(), shown);
        QCOMPARE(rows->alpha(), alpha);
        if (!shown)
            return;
        QCOMPARE(rows->geometry(), QRect(0, 0, 402, 679));
        QCOMPARE(columns->geometry(), QRect(415, 12, 899, 160));
        QCOMPARE(rows->bandRect(), QRect(0, 17 * first, 402, 17 * (last - first) + 16));
        QCOMPARE(columns->bandRect(), QRect(25 * first, 0, 25 * (last - first) + 24, 160));
        // Raised above the headers and label blocks.
        QCOMPARE(rows->parentWidget()->children().last(), rows);
        QCOMPARE(columns->parentWidget()->children().last(), columns);
        // A quarter of the level in white over the row's number field.
        const QImage image = m.view->grab().toImage();
        const QPoint inBand = row(first)->numberLabel()->mapTo(m.view, QPoint(3, 8));
        const QPoint outside = row(first + (last - first) + 1)->numberLabel()->mapTo(m.view, QPoint(3, 8));
        const int base = QColor(image.pixel(outside)).red();
        const int expected = base + (255 - base) * (alpha / 4) / 255;
        // Qt's blend rounds where this truncates, and its rounding follows the processor's code path.
        QVERIFY(std::abs(QColor(image.pixel(inBand)).red() - expected) <= kPixelRounding);
    }

    void bandsFollowThePointerOverTheGrid()
    {
        MatrixController* grid = m.view->matrix();
        const QPoint cell = grid->mapTo(m.window.get(), QPoint(9 * 25 + 12, 5 * 17 + 8));
        // From outside the grid, so the grid sees the pointer enter.
        moveTo(QPoint(5, 5));
        moveTo(cell);
        MatrixHighlight* rows = m.view->rowHighlight();
        MatrixHighlight* columns = m.view->columnHighlight();
        QTRY_COMPARE_WITH_TIMEOUT(rows->alpha(), 255, kTestWait);
        QVERIFY(rows->isVisible());
        QVERIFY(columns->isVisible());
        QCOMPARE(rows->bandRect(), QRect(0, 5 * 17, 402, 16));
        QCOMPARE(columns->bandRect(), QRect(9 * 25, 0, 24, 160));
        // The band over the headers never takes their clicks.
        QVERIFY(rows->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Off the grid onto the row headers: both bands go.
        moveTo(rowPoint(5));
        QTRY_VERIFY_WITH_TIMEOUT(!rows->isVisible(), kTestWait);
        QVERIFY(!columns->isVisible());
    }
};

QTEST_MAIN(TestMonitorMatrixSelection)
#include "tst_MonitorMatrixSelection.moc"

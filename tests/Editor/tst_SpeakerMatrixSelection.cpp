// Range selection over the source buttons of the speaker matrix view and the
// highlight bands over its rows and column headers, driven by real mouse
// events on the main window (the QWindow overloads: the QWidget ones deliver
// no drag moves). Menus are answered from a single-shot timer inside their own
// event loop. The window stands high on the offscreen screen so that the
// source menu, taller than the screen's lower part, opens below its button.
#include <QLabel>
#include <QtTest>

#include "Controls/ColorPushButtonController.h"
#include "Controls/MatrixController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "PixelCompare.h"
#include "SpeakerMatrixFixture.h"
#include "TestWaits.h"
#include "Views/MatrixHighlight.h"
#include "Views/MatrixRangeSelection.h"

using namespace smv;

using Codes = QMap<int, int>;  // input -> routing code
Q_DECLARE_METATYPE(Codes)
using Inputs = QList<int>;
Q_DECLARE_METATYPE(Inputs)

namespace {

constexpr int kWindowY = -150;

} // namespace

class TestSpeakerMatrixSelection : public QObject {
    Q_OBJECT

private:
    Fixture m;

    SpeakerMatrixInWidget* row(int r) const { return m.row(r); }
    // A point on the source button (x inside the button) or elsewhere in the row.
    QPoint rowPoint(int r, int x = 60) const { return row(r)->mapTo(m.window.get(), QPoint(x, 8)); }

    void press(int r, int x = 60)
    {
        QTest::mousePress(m.handle(), Qt::RightButton, Qt::NoModifier, rowPoint(r, x));
    }
    void moveTo(const QPoint& p) { QTest::mouseMove(m.handle(), p); }
    void release(const QPoint& p) { QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, p); }

    void buildAndShow(int user, const Inputs& locked, int rate)
    {
        m.reuse(user, [&](FakeMemAPI& api) {
            api.setValue(SMD_DevFsInfo, 0, 0, rate);
            // Every input has an AES/EBU input of its own, so a kept value shows.
            for (int x = 0; x < 32; ++x)
                api.setValue(SMD_SpProcMtrxInInPatch, x, 0, 9 + x % 16);
            for (int x : locked)
                api.setValue(SMD_SpProcMtrxInType, x, 0, 1);
        });
        QVERIFY(m.show());
        m.window->move(0, kWindowY);
        m.api->resetCounters();
    }

    Codes sources() const
    {
        Codes codes;
        for (int x = 0; x < 32; ++x)
            codes[x] = m.api->getValue(SMD_SpProcMtrxInInPatch, x, 0);
        return codes;
    }

    QRect lineRect(QWidget* line) const { return line->isHidden() ? QRect() : line->geometry(); }
    void verifyFrame(int lo, int hi)
    {
        const MatrixRangeSelection& s = m.view->rangeSelection();
        QVERIFY(s.isSelecting());
        QCOMPARE(s.current(), s.anchor() == lo ? hi : lo);
        const int h = 17 * (hi - lo + 1) - 2;
        QCOMPARE(lineRect(s.lineTop()), QRect(32, 173 + 17 * lo, 128, 1));
        QCOMPARE(lineRect(s.lineBottom()), QRect(32, 188 + 17 * hi, 128, 1));
        QCOMPARE(lineRect(s.lineLeft()), QRect(32, 173 + 17 * lo, 1, h));
        QCOMPARE(lineRect(s.lineRight()), QRect(159, 173 + 17 * lo, 1, h));
        QCOMPARE(s.lineTop()->parentWidget(), static_cast<QWidget*>(m.view));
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
    QVector<FakeMemAPI::Write> sourceWrites() const
    {
        QVector<FakeMemAPI::Write> out;
        for (const FakeMemAPI::Write& w : m.api->writes())
            if (w.address == SMD_SpProcMtrxInInPatch)
                out << w;
        return out;
    }

private slots:
    void cleanup() { m.putAside(); }
    void cleanupTestCase() { m.tearDownAll(); }

    // ---- range drag with a choice --------------------------------------------

    void rangeDrag_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("rate");
        QTest::addColumn<Inputs>("locked");  // inputs whose type is not 0
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<Codes>("written");  // the writes to SMD_SpProcMtrxInInPatch, in order

        const int admin = EditorWindow::Administrator;
        const int advanced = EditorWindow::AdvancedUser;
        const Codes pfl{{2, kPflBus}, {3, kPflBus}, {4, kPflBus}, {5, kPflBus}, {6, kPflBus}};
        QTest::newRow("rows 3 to 7, a single source") << admin << 1 << Inputs{} << 2 << 6
                                                      << QStringList{"PFL Bus Out"} << pfl;
        QTest::newRow("dragged upwards") << admin << 1 << Inputs{} << 6 << 2 << QStringList{"PFL Bus Out"} << pfl;
        // Dante In 62 at 48 kHz: the block ends at Dante In 64.
        QTest::newRow("a block cut at its end")
            << admin << 1 << Inputs{} << 2 << 6 << QStringList{"Dante33-64", "Dante In 62"}
            << Codes{{2, kFirstDante + 61}, {3, kFirstDante + 62}, {4, kFirstDante + 63}};
        QTest::newRow("Administrator: locked inputs take the source too")
            << admin << 1 << Inputs{3, 5} << 2 << 6 << QStringList{"PFL Bus Out"} << pfl;
        QTest::newRow("Advanced User: locked inputs are left out")
            << advanced << 1 << Inputs{3, 5} << 2 << 6 << QStringList{"PFL Bus Out"}
            << Codes{{2, kPflBus}, {4, kPflBus}, {6, kPflBus}};
        // A locked input keeps its source but takes its place in the sequence.
        QTest::newRow("Advanced User: a block over a locked input")
            << advanced << 1 << Inputs{3} << 2 << 5 << QStringList{"CH Strip Out", "CH Strip Out 1"}
            << Codes{{2, kFirstStripOut}, {4, kFirstStripOut + 2}, {5, kFirstStripOut + 3}};
        // At 176.4 kHz the Dante block ends at 16.
        QTest::newRow("a block at the high rate")
            << admin << 4 << Inputs{} << 2 << 6 << QStringList{"Dante1-16", "Dante In 15"}
            << Codes{{2, kFirstDante + 14}, {3, kFirstDante + 15}};
        QTest::newRow("two rows, none") << admin << 1 << Inputs{} << 0 << 1 << QStringList{"---"}
                                        << Codes{{0, 0}, {1, 0}};
    }
    void rangeDrag()
    {
        QFETCH(int, user);
        QFETCH(int, rate);
        QFETCH(Inputs, locked);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, choice);
        QFETCH(Codes, written);

        buildAndShow(user, locked, rate);
        const Codes before = sources();
        ContextMenuCounter menus;
        m.view->installEventFilter(&menus);
        m.window->installEventFilter(&menus);

        press(from);
        QCOMPARE(menus.count, 0);
        QVERIFY(m.view->rangeSelection().isArmed());
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        // Over every row on the way, the frame follows.
        const int step = to > from ? 1 : -1;
        for (int r = from + step; r != to + step; r += step) {
            moveTo(rowPoint(r));
            verifyFrame(std::min(from, r), std::max(from, r));
        }

        const int lo = std::min(from, to);
        QWidget* anchorButton = row(lo)->sourceButton();
        MenuAnswer answer(choice);
        release(rowPoint(to));
        QVERIFY(answer.shown.opened);
        QCOMPARE(answer.shown.position, anchorButton->mapToGlobal(QPoint(0, anchorButton->height())));
        QVERIFY(answer.shown.checked.isEmpty());

        QVector<FakeMemAPI::Write> expectedWrites;
        Codes expected = before;
        for (auto it = written.begin(); it != written.end(); ++it) {
            expectedWrites << FakeMemAPI::Write{SMD_SpProcMtrxInInPatch, it.key(), 0, it.value()};
            expected[it.key()] = it.value();
        }
        QCOMPARE(sourceWrites(), expectedWrites);
        QCOMPARE(sources(), expected);
        // The rows show their new sources, and the drag is over.
        for (auto it = written.begin(); it != written.end(); ++it)
            QCOMPARE(row(it.key())->sourceButton()->text() == QStringLiteral("---"), it.value() == 0);
        verifyIdle();
    }

    // ---- drags that end without a menu ------------------------------------------

    void aLockedInputStartsNoDrag()
    {
        // The locked input's button is disabled and takes no press, the right
        // one included; a drag from another input may still end over it.
        buildAndShow(EditorWindow::AdvancedUser, {3}, 1);
        QVERIFY(!row(3)->sourceButton()->isEnabled());
        press(3);
        QVERIFY(!m.view->rangeSelection().isArmed());
        moveTo(rowPoint(4));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        MenuAnswer none({"PFL Bus Out"});
        release(rowPoint(4));
        QVERIFY(!none.shown.opened);

        press(5);
        moveTo(rowPoint(4));
        moveTo(rowPoint(3));
        verifyFrame(3, 5);
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(3));
        QVERIFY(answer.shown.opened);
        const QVector<FakeMemAPI::Write> expected{{SMD_SpProcMtrxInInPatch, 4, 0, kPflBus},
                                                  {SMD_SpProcMtrxInInPatch, 5, 0, kPflBus}};
        QCOMPARE(sourceWrites(), expected);
        verifyIdle();
    }

    void releaseOnTheAnchorOpensNothing()
    {
        buildAndShow(EditorWindow::Administrator, {}, 1);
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
        QVERIFY(sourceWrites().isEmpty());
        verifyIdle();
    }

    void leavingTheSourceColumn()
    {
        buildAndShow(EditorWindow::Administrator, {}, 1);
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
        // The gap below a row counts as that row.
        moveTo(row(6)->mapTo(m.window.get(), QPoint(60, 16)));
        verifyFrame(2, 6);
        // Left of the buttons, over the numbers.
        moveTo(rowPoint(6, 10));
        QVERIFY(!m.view->rangeSelection().isFrameShown());

        // A release off the buttons opens nothing.
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(6, 300));
        QVERIFY(!answer.shown.opened);
        QVERIFY(sourceWrites().isEmpty());
        verifyIdle();
    }

    void rowsBeyondTheRateAreNotFramed()
    {
        // At the high rate rows 17 to 32 are hidden: no frame reaches them.
        buildAndShow(EditorWindow::Administrator, {}, 4);
        press(14);
        moveTo(rowPoint(15));
        verifyFrame(14, 15);
        const QPoint hiddenRow = m.view->mapTo(m.window.get(), QPoint(60, 173 + 17 * 16 + 8));
        moveTo(hiddenRow);
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        QCOMPARE(m.view->rowAt(QPoint(60, 173 + 17 * 16 + 8)), -1);
        QCOMPARE(m.view->rowAt(QPoint(60, 173 + 17 * 15 + 8)), 15);
        MenuAnswer answer({"PFL Bus Out"});
        release(hiddenRow);
        QVERIFY(!answer.shown.opened);
        verifyIdle();
    }

    void pressesThatDoNotArm_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("leftHeld");

        QTest::newRow("number column") << 10 << false;
        QTest::newRow("type column") << 170 << false;
        QTest::newRow("trim") << 220 << false;
        QTest::newRow("process type") << 270 << false;
        QTest::newRow("filter setting") << 350 << false;
        QTest::newRow("left button held") << 60 << true;
    }
    void pressesThatDoNotArm()
    {
        QFETCH(int, x);
        QFETCH(bool, leftHeld);

        buildAndShow(EditorWindow::Administrator, {}, 1);
        if (leftHeld)
            QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, rowPoint(3, 5));
        press(3, x);
        QVERIFY(!m.view->rangeSelection().isArmed());
        moveTo(rowPoint(6));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(6));
        QVERIFY(!answer.shown.opened);
        if (leftHeld)
            QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, rowPoint(3, 5));
        QVERIFY(sourceWrites().isEmpty());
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
        buildAndShow(EditorWindow::Administrator, {}, 1);
        press(3);
        moveTo(rowPoint(6));
        verifyFrame(3, 6);
        if (cause == QLatin1String("interrupted"))
            emit m.window->interrupted();
        else if (cause == QLatin1String("view"))
            m.window->selectMonitorMatrixView();
        else
            m.api->setValue(SMD_DevFsInfo, 0, 0, 4);
        verifyIdle();
        // Further moves and the release do nothing.
        moveTo(rowPoint(7));
        QVERIFY(!m.view->rangeSelection().isFrameShown());
        MenuAnswer answer({"PFL Bus Out"});
        release(rowPoint(7));
        QVERIFY(!answer.shown.opened);
        QVERIFY(sourceWrites().isEmpty());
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
    }
    void bands()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, alpha);
        QFETCH(bool, shown);

        buildAndShow(EditorWindow::Administrator, {}, 1);
        // Shown first, so every row shows what hides it again.
        m.view->selectIn(1, 1, 255);
        m.view->selectOut(1, 1, 255);
        m.view->selectIn(first, last, alpha);
        m.view->selectOut(first, last, alpha);

        MatrixHighlight* rows = m.view->inHighlight();
        MatrixHighlight* columns = m.view->outHighlight();
        QCOMPARE(rows->isVisible(), shown);
        QCOMPARE(columns->isVisible(), shown);
        if (!shown)
            return;
        QCOMPARE(rows->geometry(), QRect(12, 173, 426, 543));
        QCOMPARE(columns->geometry(), QRect(439, 12, 799, 160));
        QCOMPARE(rows->bandRect(), QRect(0, 17 * first, 426, 17 * (last - first) + 16));
        QCOMPARE(columns->bandRect(), QRect(25 * first, 0, 25 * (last - first) + 24, 160));
        // Raised above the rows and headers, and a quarter of the level in
        // white over the row's number field.
        QCOMPARE(m.view->children().last(), static_cast<QObject*>(columns));
        const QImage image = m.view->grab().toImage();
        const QPoint inBand = row(first)->numberLabel()->mapTo(m.view, QPoint(3, 8));
        const QPoint outside = row(last + 1)->numberLabel()->mapTo(m.view, QPoint(3, 8));
        const int base = QColor(image.pixel(outside)).red();
        const int expected = base + (255 - base) * (alpha / 4) / 255;
        // Qt's blend rounds where this truncates, and its rounding follows the processor's code path.
        QVERIFY(std::abs(QColor(image.pixel(inBand)).red() - expected) <= kPixelRounding);
    }

    void bandsFollowThePointerOverTheGrid()
    {
        buildAndShow(EditorWindow::Administrator, {}, 1);
        MatrixController* grid = m.view->matrix();
        const QPoint cell = grid->mapTo(m.window.get(), QPoint(9 * 25 + 12, 5 * 17 + 8));
        // From outside the grid, so the grid sees the pointer enter.
        moveTo(rowPoint(0, 300));
        moveTo(cell);
        MatrixHighlight* rows = m.view->inHighlight();
        MatrixHighlight* columns = m.view->outHighlight();
        QTRY_COMPARE_WITH_TIMEOUT(rows->alpha(), 255, kTestWait);
        QVERIFY(rows->isVisible());
        QVERIFY(columns->isVisible());
        QCOMPARE(rows->bandRect(), QRect(0, 5 * 17, 426, 16));
        QCOMPARE(columns->bandRect(), QRect(9 * 25, 0, 24, 160));
        // The bands never take the clicks meant for the rows and headers.
        QVERIFY(rows->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(columns->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Off the grid onto the rows: both bands go.
        moveTo(rowPoint(5, 300));
        QTRY_VERIFY_WITH_TIMEOUT(!rows->isVisible(), kTestWait);
        QVERIFY(!columns->isVisible());
    }
};

QTEST_MAIN(TestSpeakerMatrixSelection)
#include "tst_SpeakerMatrixSelection.moc"

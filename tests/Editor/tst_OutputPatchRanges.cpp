// Range selection on the output patch page through real mouse events on the
// main window (the QWindow overloads, whose moves carry the held buttons):
// one table per family of (locks, drag path, menu choice) -> the menu's place
// and the writes; the outlines of the 64-port family's two columns, also on
// screen while the range menu is open; a lock arriving while it is open.
#include <QMenu>
#include <QtTest>

#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "PatchRangeDriver.h"
#include "OutputPatchFixture.h"

using namespace outpatch;

using Values = QVector<Write>;

namespace {

// Codes to cells (item, x0 + i), element 0, leaving out the cells at x in `skipped`.
Values counting(int item, int x0, const QVector<int>& codes, const QVector<int>& skipped = {})
{
    // Example: counting(item, 0, {1, 2, 3, 4}, {1}) gives (item, 0, 0, 1), (item, 2, 0, 3) and
    // (item, 3, 0, 4). The code at index 1 is dropped together with its cell instead of moving on
    // to the next cell, so each code stays tied to its position in the drag.
    Values out;
    for (int i = 0; i < codes.size(); ++i)
        if (!skipped.contains(x0 + i))
            out.push_back({item, x0 + i, 0, codes.at(i)});
    return out;
}

// Sets each listed cell of `lockItem` to 1. The x here counts from 0 while the button names count
// from 1, so locked(lock, {1}) locks the second port of the family.
Values locked(int lockItem, const QVector<int>& xs)
{
    Values out;
    for (int x : xs)
        out.push_back({lockItem, x, 0, 1});
    return out;
}

// The pixel checks compare this exact colour, so a frame drawn in any other shade fails them.
const QColor kWhite(Qt::white);

} // namespace

// The driver base supplies press, moveTo, release and verifyIdle, and the member `m` used
// throughout, since the class itself declares no fixture. The range drag goes through those
// helpers, and any other button press goes through raw QTest calls.
class TestOutputPatchRanges : public QObject, private PatchRangeDriver<Fixture> {
    Q_OBJECT

private:
    // The three family tables share these five columns so that runRange can fetch them, and a
    // table that adds or reorders a column must keep runRange's QFETCH list in step.
    void columns()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("path");    // press on the first, moves over the rest, release on the last
        QTest::addColumn<QStringList>("choice");  // the range menu's entry; empty: dismissed
        QTest::addColumn<QString>("menuAt");      // the button the menu opens below; empty: no menu
        QTest::addColumn<Values>("writes");
    }

    void runRange()
    {
        QFETCH(Values, values);
        QFETCH(QStringList, path);
        QFETCH(QStringList, choice);
        QFETCH(QString, menuAt);
        QFETCH(Values, writes);
        m.newPage(values);
        // The rows follow the rate from its first change on.
        m.notify(SMD_DevFsInfo, 0, 0);
        // Only rows that expect a menu scroll that menu's button into view before the drag starts.
        if (!menuAt.isEmpty())
            m.bringBelowButtonIntoView(menuAt);

        // The moves between the press and the release carry the held button, which lets the page
        // follow the drag from cell to cell.
        press(path.first());
        for (int i = 1; i < path.size(); ++i)
            moveTo(path.at(i));
        // The answer must exist before the release, because the release is what opens the range
        // menu. An empty choice dismisses the menu.
        MenuAnswer answer(choice);
        release(path.last());

        // A menu opens exactly when the row names a button for it. The menu is then placed under
        // that button, and no entry of the range menu is ticked.
        QCOMPARE(answer.shown.opened, !menuAt.isEmpty());
        if (!menuAt.isEmpty()) {
            QCOMPARE(answer.shown.position, m.menuPlace(menuAt));
            QVERIFY(answer.shown.checked.isEmpty());
        }
        // The list must match entry by entry. For example, "4 up to 1" expects ports 1, 3 and 4 in
        // ascending order even though the drag ran downwards.
        QCOMPARE(m.writeList(), writes);
        // Whether or not a menu opened, the driver's idle check must pass, and no popup may be
        // left open.
        verifyIdle();
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Every written cell shows its new source; locked ones keep theirs.
        for (const Write& w : writes)
            QCOMPARE(m.caption(Fixture::buttonOf(w.address, w.x)), M::patchSourceText(w.x, w.address, &m.api, 0));
    }

private slots:
    // All functions share one window. init builds a new page before each function, and runRange
    // builds another page from the row's values.
    void initTestCase() { QVERIFY(m.start()); }
    void cleanupTestCase() { m.stop(); }
    void init() { m.newPage(); }

    // ---- one table per family ------------------------------------------------------------

    void danteOut_data()
    {
        columns();
        const int item = SMD_OutPatchDanteOutPatch;
        const int lock = SMD_OutPatchDanteLock;
        // The lock at x 1 is port 2. The codes still advance over it, so ports 1, 3 and 4 get 1, 3
        // and 4, and code 2 is written nowhere.
        QTest::newRow("1 to 4 over a locked port, Analog In 1")
            << locked(lock, {1}) << QStringList{dante(1), dante(2), dante(3), dante(4)}
            << QStringList{"Analog", "Analog In 1"} << dante(1) << counting(item, 0, {1, 2, 3, 4}, {1});
        QTest::newRow("4 up to 1, the same") << locked(lock, {1}) << QStringList{dante(4), dante(3), dante(2), dante(1)}
                                             << QStringList{"Analog", "Analog In 1"} << dante(1)
                                             << counting(item, 0, {1, 2, 3, 4}, {1});
        // Starting from Analog In 7, ports 1 and 2 get codes 7 and 8, and ports 3 and 4 get no
        // write at all.
        QTest::newRow("a block stops at its end") << Values{} << QStringList{dante(1), dante(4)}
                                                  << QStringList{"Analog", "Analog In 7"} << dante(1)
                                                  << counting(item, 0, {7, 8});
        // Port 11 (x 10) is locked. A drag from 9 to 11 starting at Analog In 6 writes 6 and 7 to
        // ports 9 and 10, and nothing to port 11.
        QTest::newRow("a locked port uses up the block's last code")
            << locked(lock, {10}) << QStringList{dante(9), dante(11)} << QStringList{"Analog", "Analog In 6"} << dante(9)
            << counting(item, 8, {6, 7});
        // Ports 30 to 35 are cells 29 to 34, and they take codes 25 to 30 in one run, so the break
        // between the columns does not interrupt the count.
        QTest::newRow("across both columns, 30 to 35") << Values{} << QStringList{dante(30), dante(35)}
                                                       << QStringList{"Dante1-32", "Dante In 01"} << dante(30)
                                                       << counting(item, 29, {25, 26, 27, 28, 29, 30});
        // A single-source entry writes the same code to every port of the range. The move over
        // port 33 on the way does not change the range's end.
        QTest::newRow("35 back to 30") << Values{} << QStringList{dante(35), dante(33), dante(30)}
                                       << QStringList{"Oscillator"} << dante(30)
                                       << counting(item, 29, {180, 180, 180, 180, 180, 180});
        // Port 3 (x 2) is locked and is the drag's end. Only ports 1 and 2 are written, and the
        // menu still opens.
        QTest::newRow("ends on a locked port") << locked(lock, {2}) << QStringList{dante(1), dante(3)}
                                               << QStringList{"PFL Bus Out"} << dante(1)
                                               << counting(item, 0, {105, 105});
        // Port 1 (x 0) is locked, so the press starts no range and the release opens nothing.
        QTest::newRow("a press on a locked port starts nothing")
            << locked(lock, {0}) << QStringList{dante(1), dante(3)} << QStringList{"Oscillator"} << QString()
            << Values{};
        // A dismissed menu still opens under port 40, but it writes nothing.
        QTest::newRow("dismissed") << Values{} << QStringList{dante(40), dante(44)} << QStringList{} << dante(40)
                                   << Values{};
        // A drag that ends on its start port counts as no range.
        QTest::newRow("back on its start") << Values{} << QStringList{dante(5), dante(7), dante(5)}
                                           << QStringList{"Oscillator"} << QString() << Values{};
        // The end must lie in the start's family. Ending on an AES/EBU port after a Dante start
        // opens nothing.
        QTest::newRow("into another family") << Values{} << QStringList{dante(5), aes(5)} << QStringList{"Oscillator"}
                                             << QString() << Values{};
        // A detour over another family does not break the drag. Only the end counts, so ports 5 to
        // 7 (cells 4 to 6) are written.
        QTest::newRow("into another family and back")
            << Values{} << QStringList{dante(5), analog(2), dante(7)} << QStringList{"Oscillator"} << dante(5)
            << counting(item, 4, {180, 180, 180});
        // The stored rate 2 takes effect through runRange's notify and hides ports 33 to 64, so a
        // drag ending on 35 opens nothing.
        QTest::newRow("rate 2: the right column is gone")
            << Values{{SMD_DevFsInfo, 0, 0, 2}} << QStringList{dante(30), dante(35)} << QStringList{"Oscillator"}
            << QString() << Values{};
        // At rate 4 rows 17 up are hidden, so ending on 17 opens nothing.
        QTest::newRow("rate 4: ports 1 to 16 remain")
            << Values{{SMD_DevFsInfo, 0, 0, 4}} << QStringList{dante(15), dante(16), dante(17)}
            << QStringList{"Oscillator"} << QString() << Values{};
    }
    void danteOut() { runRange(); }

    void aesEbuOut_data()
    {
        columns();
        const int item = SMD_OutPatchAesOutPatch;
        // x 14 and 15 are ports 15 and 16, the family's last two.
        QTest::newRow("15 to 16") << Values{} << QStringList{aes(15), aes(16)} << QStringList{"Oscillator"} << aes(15)
                                  << counting(item, 14, {180, 180});
        // The lock at x 13 is port 14. Ports 13, 15 and 16 take 9, 11 and 12, and the menu opens
        // under 13 even though the drag began at 16.
        QTest::newRow("16 up to 13 over a locked port")
            << locked(SMD_OutPatchAesLock, {13}) << QStringList{aes(16), aes(13)}
            << QStringList{"AES/EBU", "AES/EBU In 01"} << aes(13) << counting(item, 12, {9, 10, 11, 12}, {13});
        QTest::newRow("into the analog family") << Values{} << QStringList{aes(3), analog(3)}
                                                << QStringList{"Oscillator"} << QString() << Values{};
    }
    void aesEbuOut() { runRange(); }

    void analogOut_data()
    {
        columns();
        const int item = SMD_OutPatchAnalogOutPatch;
        // Port 8 (x 7) is locked, so "---" writes 0 to ports 1 to 7 only, which is seven writes.
        QTest::newRow("1 to 8, port 8 locked, none")
            << locked(SMD_OutPatchAnalogLock, {7}) << QStringList{analog(1), analog(8)} << QStringList{"---"}
            << analog(1) << counting(item, 0, {0, 0, 0, 0, 0, 0, 0});
        // Locks at x 1 and 3 are ports 2 and 4, so only cells 0 and 2 are written.
        QTest::newRow("every other port locked")
            << locked(SMD_OutPatchAnalogLock, {1, 3}) << QStringList{analog(1), analog(4)} << QStringList{"RTB Bus Out"}
            << analog(1) << Values{{item, 0, 0, M::kRtbBus}, {item, 2, 0, M::kRtbBus}};
        QTest::newRow("into the Dante family") << Values{} << QStringList{analog(1), dante(1)}
                                               << QStringList{"Oscillator"} << QString() << Values{};
    }
    void analogOut() { runRange(); }

    // ---- outlines -----------------------------------------------------------------------------

    void outlines_data()
    {
        // The group column reads 1 for Dante, 2 for AES/EBU and 3 for analog in these rows.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QVector<QRect>>("rects");
        QTest::addColumn<int>("group");
        // There is one rect per column the range touches. Ports 17 to 31 stay inside the left
        // column.
        QTest::newRow("dante 17 to 31, the left column") << QStringList{dante(17), dante(31)}
                                                         << QVector<QRect>{{31, 381, 129, 255}} << 1;
        QTest::newRow("dante 33 to 40, the right column") << QStringList{dante(33), dante(40)}
                                                          << QVector<QRect>{{338, 109, 129, 136}} << 1;
        // Crossing the columns yields two rects, left first, and the reverse drag below yields the
        // same pair in the same order.
        QTest::newRow("dante 30 to 35, both")
            << QStringList{dante(30), dante(35)} << QVector<QRect>{{31, 602, 129, 51}, {338, 109, 129, 51}} << 1;
        QTest::newRow("dante 35 to 30, both")
            << QStringList{dante(35), dante(30)} << QVector<QRect>{{31, 602, 129, 51}, {338, 109, 129, 51}} << 1;
        QTest::newRow("dante 1 to 64, both whole")
            << QStringList{dante(1), dante(64)} << QVector<QRect>{{31, 109, 129, 544}, {338, 109, 129, 544}} << 1;
        QTest::newRow("aes 1 to 3") << QStringList{aes(1), aes(3)} << QVector<QRect>{{982, 109, 129, 51}} << 2;
        QTest::newRow("analog 8 to 6") << QStringList{analog(8), analog(6)} << QVector<QRect>{{660, 194, 129, 51}}
                                       << 3;
        // Over another family the outline is empty, but the group stays that of the start port.
        QTest::newRow("over another family") << QStringList{aes(2), analog(2)} << QVector<QRect>{} << 2;
    }
    void outlines()
    {
        QFETCH(QStringList, path);
        QFETCH(QVector<QRect>, rects);
        QFETCH(int, group);
        press(path.first());
        for (int i = 1; i < path.size(); ++i)
            moveTo(path.at(i));
        // These are read while the button is still held.
        QCOMPARE(m.page->rangeSelection().group(), group);
        QCOMPARE(m.page->rangeSelection().outline(), rects);
        // Let go over nothing.
        emit m.window->interrupted();
        release(path.last());
        verifyIdle();
    }

    // Ports 30 to 35 on screen: two white frames, ports 30 to 32 in the left
    // column and 33 to 35 in the right one.
    void outlineOnScreenWhileTheMenuIsOpen()
    {
        m.bringBelowButtonIntoView(dante(30));
        press(dante(30));
        moveTo(dante(35));
        // The grab is taken inside the menu callback, the only time the frames are drawn with the
        // menu open.
        QImage during;
        MenuAnswer answer({}, [&](QMenu*) { during = m.page->grab().toImage(); });
        release(dante(35));
        QVERIFY(answer.shown.opened);
        QVERIFY(!during.isNull());
        // A frame (x, y, w, h) runs along x, x + w, y and y + h.
        const QVector<QPoint> onOutline{// left: x 31 and 160, y 602 and 653
                                        {31, 602}, {160, 602}, {31, 653}, {160, 653}, {31, 630}, {160, 620}, {90, 602},
                                        {90, 653},
                                        // right: x 338 and 467, y 109 and 160
                                        {338, 109}, {467, 109}, {338, 160}, {467, 160}, {338, 140}, {467, 150},
                                        {400, 109}, {400, 160}};
        // The message of each failing check names the pixel's coordinates.
        for (const QPoint& p : onOutline)
            QVERIFY2(during.pixelColor(p) == kWhite, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Not on the rows outside the range, nor beyond the frames.
        const QVector<QPoint> offOutline{{31, 585}, {30, 620}, {161, 620}, {90, 601}, {90, 654},
                                         {338, 92}, {338, 190}, {337, 140}, {468, 140}, {31, 109}};
        // These points lie one pixel outside each frame edge or on rows outside the range.
        for (const QPoint& p : offOutline)
            QVERIFY2(during.pixelColor(p) != kWhite, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

        // Once the menu is dismissed, the frames are gone and nothing has been written.
        const QImage after = m.page->grab().toImage();
        for (const QPoint& p : onOutline)
            QVERIFY(after.pixelColor(p) != kWhite);
        QVERIFY(m.writeList().isEmpty());
    }

    // ---- ends of a drag -----------------------------------------------------------------------

    // The range menu makes its lock test only when it writes; a menu open
    // when a lock arrives is closed all the same, and writes nothing.
    void rangeMenuClosedByALock()
    {
        m.bringBelowButtonIntoView(aes(1));
        press(aes(1));
        moveTo(aes(4));
        bool stillOpen = true;
        MenuAnswer answer({}, [&](QMenu* menu) {
            // This locks port 3 (x 2), which lies inside the range 1 to 4, while the menu is still
            // open.
            m.api.deviceWrite(SMD_OutPatchAesLock, 2, 0, 1);
            stillOpen = menu->isVisible();
            // If the menu stayed open, picking Oscillator would write something, and the empty
            // write list below would then fail.
            if (stillOpen) {
                menu->setActiveAction(MenuAnswer::find(menu, QStringLiteral("Oscillator")));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        release(aes(4));
        QVERIFY(answer.shown.opened);
        QVERIFY(!stillOpen);
        QVERIFY(m.writeList().isEmpty());
        verifyIdle();
        // The lock still reaches its own button.
        QVERIFY(!m.button(aes(3))->isEnabled());
    }

    void leftPressCancelsAndReachesTheButton()
    {
        m.bringBelowButtonIntoView(dante(3));
        press(dante(3));
        moveTo(dante(5));
        // One rect shows that the range drag is running before the left press.
        QCOMPARE(m.page->rangeSelection().outline().size(), 1);
        // A left press during the drag ends the drag at once. The matching left release then acts
        // as a plain click on port 3 and opens its single-port menu.
        QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(dante(3)));
        verifyIdle();
        MenuAnswer single({});
        QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(dante(3)));
        QVERIFY(single.shown.opened);
        QCOMPARE(single.shown.position, m.menuPlace(dante(3)));
        // The drag button's later release finds no drag and opens nothing.
        MenuAnswer range({"Oscillator"});
        release(dante(5));
        QVERIFY(!range.shown.opened);
        QVERIFY(m.writeList().isEmpty());
        verifyIdle();
    }

    void interruptionEndsTheDrag()
    {
        press(analog(2));
        moveTo(analog(6));
        QCOMPARE(m.page->rangeSelection().outline().size(), 1);
        // After the interruption, further moves do not start the drag again.
        emit m.window->interrupted();
        verifyIdle();
        moveTo(analog(7));
        verifyIdle();
        MenuAnswer answer({"Oscillator"});
        release(analog(7));
        QVERIFY(!answer.shown.opened);
        QVERIFY(m.writeList().isEmpty());
    }
};

QTEST_MAIN(TestOutputPatchRanges)
#include "tst_OutputPatchRanges.moc"

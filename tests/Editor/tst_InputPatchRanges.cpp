// Range selection on the input patch page through real mouse events on the
// main window (the QWindow overloads, whose moves carry the held buttons):
// one table per group of (drag path, menu choice) -> the menu's place and the
// writes; the white outline on screen while the range menu is open; a left
// press, an interruption and a rate change in the middle of a drag.
#include <QMenu>
#include <QtTest>

#include "InputPatchFixture.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "PatchRangeDriver.h"

using namespace inpatch;

using Values = QVector<Write>;

namespace {

// Each helper turns a one-based input number into the object name of that input's source button;
// tb takes the cell as two digits instead, as tb("12") names the button for cell x 0, y 1.
QString mm(int n) { return QStringLiteral("m_pMonitorMatrixIn%1Source").arg(n); }
QString csA(int n) { return QStringLiteral("m_pChannelStripIn%1ASource").arg(n); }
QString csB(int n) { return QStringLiteral("m_pChannelStripIn%1BSource").arg(n); }
QString sp(int n) { return QStringLiteral("m_pSpeakerMatrixIn%1Source").arg(n); }
QString ds(int n) { return QStringLiteral("m_pAltSpeakerSend%1Source").arg(n); }
QString tb(const char* cell) { return QStringLiteral("m_pTalkbackMicIn%1Source").arg(QLatin1String(cell)); }

// Codes first, first + 1, ... to cells (item, x0 + i, y).
Values counting(int item, int x0, int y, QVector<int> codes)
{
    // The writes come out in ascending x. runRange compares them with writeList() in order, so a
    // row's expected writes must list the cells in the order the page writes them.
    Values out;
    for (int i = 0; i < codes.size(); ++i)
        out.push_back({item, x0 + i, y, codes.at(i)});
    return out;
}

// The outline checks compare pixels for exact equality with this colour.
const QColor kWhite(Qt::white);

} // namespace

// press, moveTo, release, verifyIdle and the fixture m used throughout come from the private
// PatchRangeDriver<Fixture> base; this class declares none of them.
class TestInputPatchRanges : public QObject, private PatchRangeDriver<Fixture> {
    Q_OBJECT

private:
    // Every group's _data slot calls this first, so all group tables share these six columns and
    // runRange can fetch them by name.
    void columns()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("path");    // press on the first, moves over the rest, release on the last
        QTest::addColumn<QStringList>("choice");  // the range menu's entry; empty: dismissed
        QTest::addColumn<QString>("menuAt");      // the button the menu opens below; empty: no menu
        QTest::addColumn<Values>("writes");
    }

    void runRange()
    {
        QFETCH(int, userType);
        QFETCH(Values, values);
        QFETCH(QStringList, path);
        QFETCH(QStringList, choice);
        QFETCH(QString, menuAt);
        QFETCH(Values, writes);
        // Builds a fresh page for the row's user type and starting values, replacing the page that
        // init() made.
        m.newPage(userType, values);
        // Only rows that expect a menu scroll its button into view, so the menu's measured
        // position can be compared with menuPlace() for that button.
        if (!menuAt.isEmpty())
            m.bringBelowButtonIntoView(menuAt);

        press(path.first());
        for (int i = 1; i < path.size(); ++i)
            moveTo(path.at(i));
        // The answer must be armed before the release, because the release is what opens the range
        // menu. It picks the entries in choice, or dismisses the menu when choice is empty.
        MenuAnswer answer(choice);
        release(path.last());

        // Rows with no menu still carry a choice such as "Oscillator", so a menu that opened
        // wrongly would be answered and would show up as writes.
        QCOMPARE(answer.shown.opened, !menuAt.isEmpty());
        if (!menuAt.isEmpty()) {
            QCOMPARE(answer.shown.position, m.menuPlace(menuAt));
            // The range menu marks no entry as checked, unlike the single menu, which checks the
            // current source.
            QVERIFY(answer.shown.checked.isEmpty());
        }
        QCOMPARE(m.writeList(), writes);
        // After every release, including a dismissed menu, the selection must be back at rest and
        // no popup may remain.
        verifyIdle();
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Every written cell shows its new source.
        for (const Write& w : writes)
            QCOMPARE(m.caption(Fixture::buttonOf(w.address, w.x, w.y)), M::patchSourceText(w.x, w.address, &m.api, w.y));
    }

private slots:
    void initTestCase() { QVERIFY(m.start()); }
    void cleanupTestCase() { m.stop(); }
    void init() { m.newPage(); }

    // ---- one table per group ----------------------------------------------------------

    void monitorMatrixIn_data()
    {
        columns();
        const int admin = EditorWindow::Administrator;
        const int item = SMD_MonMtrxMtrxInInPatch;
        // Dragging from 20 up to 17 still writes from the lowest input upward: x 16 to 19 get
        // codes 1 to 4, and the menu opens below input 17, the topmost button of the range.
        QTest::newRow("20 up to 17, Analog In 1") << admin << Values{} << QStringList{mm(20), mm(19), mm(18), mm(17)}
                                                  << QStringList{"Analog", "Analog In 1"} << mm(17)
                                                  << counting(item, 16, 0, {1, 2, 3, 4});
        // An entry with no block behind it, such as Oscillator, writes the same code to every
        // cell: 180 to x 0, 1 and 2.
        QTest::newRow("1 to 3, a single source") << admin << Values{} << QStringList{mm(1), mm(2), mm(3)}
                                                 << QStringList{"Oscillator"} << mm(1)
                                                 << counting(item, 0, 0, {180, 180, 180});
        // The range reaches 18, but the AES/EBU block runs out after its sixteenth entry (code 24,
        // as the speaker-matrix data notes). So only inputs 15 and 16 are written, with codes 23
        // and 24.
        QTest::newRow("across the rows of the container")
            << admin << Values{} << QStringList{mm(15), mm(18)} << QStringList{"AES/EBU", "AES/EBU In 15"} << mm(15)
            << counting(item, 14, 0, {23, 24});
        // Inputs 5 to 8 are selected, but counting from Analog In 7 runs out after two codes.
        // Inputs 5 and 6 get 7 and 8, and inputs 7 and 8 are left as they were.
        QTest::newRow("a block stops at its end") << admin << Values{} << QStringList{mm(5), mm(8)}
                                                  << QStringList{"Analog", "Analog In 7"} << mm(5)
                                                  << counting(item, 4, 0, {7, 8});
        // Dismissing the menu writes nothing, but the menu must still have opened below input 2.
        QTest::newRow("dismissed") << admin << Values{} << QStringList{mm(2), mm(6)} << QStringList{} << mm(2)
                                   << Values{};
        // Moving back onto the pressed button leaves no range, so the release opens no menu.
        QTest::newRow("back on its start") << admin << Values{} << QStringList{mm(5), mm(7), mm(5)}
                                           << QStringList{"Oscillator"} << QString() << Values{};
        QTest::newRow("no move") << admin << Values{} << QStringList{mm(5)} << QStringList{"Oscillator"} << QString()
                                 << Values{};
        // A move into a different group drops the end, so the release there opens nothing.
        QTest::newRow("into another group") << admin << Values{} << QStringList{mm(3), sp(3)}
                                            << QStringList{"Oscillator"} << QString() << Values{};
        // Ending on a label next to the buttons, not on a source button, also ends without a menu.
        QTest::newRow("away from the buttons") << admin << Values{} << QStringList{mm(3), mm(5), "m_pMonitorMatrixIn5Number"}
                                               << QStringList{"Oscillator"} << QString() << Values{};
    }
    void monitorMatrixIn() { runRange(); }

    void channelStripIn_data()
    {
        columns();
        const int admin = EditorWindow::Administrator;
        const int item = SMD_ChProcInInPatch;
        // Channel A inputs sit at y 0, so inputs 2 to 4 are x 1 to 3.
        QTest::newRow("A 2 to 4") << admin << Values{} << QStringList{csA(2), csA(3), csA(4)}
                                  << QStringList{"Oscillator"} << csA(2) << counting(item, 1, 0, {180, 180, 180});
        // Channel B inputs sit at y 1. The drag from B3 up to B1 writes x 0 to 2 with codes 25 to
        // 27 counted from Dante In 01.
        QTest::newRow("B 3 up to 1, Dante In 01") << admin << Values{} << QStringList{csB(3), csB(1)}
                                                  << QStringList{"Dante1-32", "Dante In 01"} << csB(1)
                                                  << counting(item, 0, 1, {25, 26, 27});
        // The "---" entry writes 0 to each cell, including A5 and A6 inside the container.
        QTest::newRow("A 4 into its container") << admin << Values{} << QStringList{csA(4), csA(6)}
                                                << QStringList{"---"} << csA(4) << counting(item, 3, 0, {0, 0, 0});
        // A and B are separate groups, so crossing from A to B cancels the range, as the outline
        // test's "over another group" row also shows.
        QTest::newRow("A 2 across to B") << admin << Values{} << QStringList{csA(2), csA(3), csB(3)}
                                         << QStringList{"Oscillator"} << QString() << Values{};
        QTest::newRow("B to A") << admin << Values{} << QStringList{csB(5), csA(6)} << QStringList{"Oscillator"}
                                << QString() << Values{};
    }
    void channelStripIn() { runRange(); }

    void speakerMatrixIn_data()
    {
        columns();
        const int item = SMD_SpProcMtrxInInPatch;
        // Inputs 2 and 3 carry a type; every input has AES/EBU In 16 before.
        Values values{{SMD_SpProcMtrxInType, 1, 0, 1}, {SMD_SpProcMtrxInType, 2, 0, 2}};
        // Every matrix input starts at code 24, so a skipped input that keeps that code shows the
        // skip.
        for (int x = 0; x < 32; ++x)
            values << Write{item, x, 0, 24};
        QTest::newRow("administrator: typed inputs too")
            << int(EditorWindow::Administrator) << values << QStringList{sp(1), sp(2), sp(3), sp(4)}
            << QStringList{"Analog", "Analog In 1"} << sp(1) << counting(item, 0, 0, {1, 2, 3, 4});
        // For an advanced user, inputs 2 and 3 (typed) are skipped but still use up codes 2 and 3.
        // Only x 0 and x 3 are written, with codes 1 and 4.
        QTest::newRow("advanced: typed inputs skipped, their codes counted")
            << int(EditorWindow::AdvancedUser) << values << QStringList{sp(1), sp(2), sp(3), sp(4)}
            << QStringList{"Analog", "Analog In 1"} << sp(1) << Values{{item, 0, 0, 1}, {item, 3, 0, 4}};
        // For a basic user the drag from 5 up to 1 passes over the typed inputs 2 and 3. The
        // Oscillator code goes only to x 0, 3 and 4, and the menu opens below input 1.
        QTest::newRow("basic: from below over typed ones")
            << int(EditorWindow::BasicUser) << values << QStringList{sp(5), sp(3), sp(1)} << QStringList{"Oscillator"}
            << sp(1) << Values{{item, 0, 0, 180}, {item, 3, 0, 180}, {item, 4, 0, 180}};
        // The pressed input is typed, so the press starts no selection for this user and the later
        // release has nothing to end.
        QTest::newRow("basic: a press on a typed input starts nothing")
            << int(EditorWindow::BasicUser) << values << QStringList{sp(2), sp(5)} << QStringList{"Oscillator"}
            << QString() << Values{};
        // Dragging up from 17 to 16 writes x 15 and 16, with the menu below input 16.
        QTest::newRow("rows 16 to 17") << int(EditorWindow::Administrator) << Values{} << QStringList{sp(17), sp(16)}
                                       << QStringList{"PFL Bus Out"} << sp(16) << counting(item, 15, 0, {105, 105});
    }
    void speakerMatrixIn() { runRange(); }

    void directSpeakerSend_data()
    {
        columns();
        const int item = SMD_SpProcSubInInPatch;
        // Set A bypasses the speaker matrix with two channels: sends 1 and 2 are its own.
        const Values twoDirect{{SMD_SpProcFormat, 0, 0, 2}, {SMD_SpProcProcess, 0, 0, 0}};
        const int basic = EditorWindow::BasicUser;
        // Sends 1 and 2 are taken, so the range 4 to 3 writes only x 2 and 3, and the menu opens
        // below send 3.
        QTest::newRow("basic: 4 up to 3") << basic << twoDirect << QStringList{ds(4), ds(3)} << QStringList{"Oscillator"}
                                          << ds(3) << counting(item, 2, 0, {180, 180});
        // Moving onto taken send 2 clears the end, so the release there opens nothing.
        QTest::newRow("basic: over a taken send there is no end")
            << basic << twoDirect << QStringList{ds(4), ds(3), ds(2)} << QStringList{"Oscillator"} << QString()
            << Values{};
        QTest::newRow("basic: released on send 1") << basic << twoDirect << QStringList{ds(4), ds(3), ds(1)}
                                                   << QStringList{"Oscillator"} << QString() << Values{};
        // The end that a taken send cleared comes back on the move to send 3. Sends 3 to 5 get
        // code 105.
        QTest::newRow("basic: back from a taken send")
            << basic << twoDirect << QStringList{ds(5), ds(1), ds(3)} << QStringList{"PFL Bus Out"} << ds(3)
            << counting(item, 2, 0, {105, 105, 105});
        QTest::newRow("basic: a press on a taken send starts nothing")
            << basic << twoDirect << QStringList{ds(1), ds(4)} << QStringList{"Oscillator"} << QString() << Values{};
        // Administrators are not limited by taken sends: all six sends get codes counted from
        // Analog In 3, that is 3 to 8.
        QTest::newRow("administrator: every send") << int(EditorWindow::Administrator) << twoDirect
                                                   << QStringList{ds(1), ds(6)} << QStringList{"Analog", "Analog In 3"}
                                                   << ds(1) << counting(item, 0, 0, {3, 4, 5, 6, 7, 8});
    }
    void directSpeakerSend() { runRange(); }

    void talkbackMicIn_data()
    {
        columns();
        const int admin = EditorWindow::Administrator;
        const int item = SMD_ComProcTbMicInPatch;
        // Talkback cells are ordered x first, then y. Cell 1-2 (x 0, y 1) precedes 2-1 (x 1, y 0),
        // so they get codes 1 and 2.
        QTest::newRow("1-2 to 2-1") << admin << Values{} << QStringList{tb("12"), tb("21")}
                                    << QStringList{"Analog", "Analog In 1"} << tb("12")
                                    << Values{{item, 0, 1, 1}, {item, 1, 0, 2}};
        // A drag that covers all four cells writes (0,0), (0,1), (1,0), (1,1) with codes 5 to 8,
        // and the menu opens below cell 1-1.
        QTest::newRow("2-2 up to 1-1") << admin << Values{} << QStringList{tb("22"), tb("11")}
                                       << QStringList{"Analog", "Analog In 5"} << tb("11")
                                       << Values{{item, 0, 0, 5}, {item, 0, 1, 6}, {item, 1, 0, 7}, {item, 1, 1, 8}};
        QTest::newRow("2-1 to 2-2, a single source")
            << admin << Values{} << QStringList{tb("21"), tb("22")} << QStringList{"---"} << tb("21")
            << Values{{item, 1, 0, 0}, {item, 1, 1, 0}};
        // From 1-1 to 2-2 covers four cells, but counting from Analog In 7 stops after code 8, so
        // only the first two cells in order are written.
        QTest::newRow("a block stops at its end") << admin << Values{} << QStringList{tb("11"), tb("22")}
                                                  << QStringList{"Analog", "Analog In 7"} << tb("11")
                                                  << Values{{item, 0, 0, 7}, {item, 0, 1, 8}};
    }
    void talkbackMicIn() { runRange(); }

    // ---- the outline ---------------------------------------------------------------------------

    void outlineWhileTheMenuIsOpen()
    {
        // Inputs 17 to 20 sit in the container; the outline is measured from input 1.
        QWidget* first = m.child(mm(1));
        const QPoint at = first->pos();
        // The rectangle is derived from input 1's position and sits one pixel outside the buttons.
        // Its height works out to 17 * 3 + 16 + 1 = 68. The next line pins it to absolute
        // coordinates, so a layout change fails here first.
        const QRect expected(at.x() - 1, at.y() + 17 * 16 - 1, 129, 17 * 3 + 16 + 1);
        QCOMPARE(expected, QRect(31, 381, 129, 68));

        press(mm(20));
        // A press alone gives a start but no end, and without an end there is no outline.
        QVERIFY(m.page->rangeSelection().outline().isEmpty());  // pressed, no end yet
        moveTo(mm(19));
        moveTo(mm(17));
        // Buttons 20 up to 17 give one rectangle, the same whichever way the drag ran.
        QCOMPARE(m.page->rangeSelection().outline(), QVector<QRect>{expected});

        QImage during;
        // The page is grabbed from inside the menu callback, while the range menu is still open,
        // so the image shows the outline as drawn during the menu.
        MenuAnswer answer({}, [&](QMenu*) { during = m.page->grab().toImage(); });
        release(mm(17));
        QVERIFY(answer.shown.opened);
        QVERIFY(!during.isNull());
        // The pen runs on the pixels just outside the buttons 17 to 20.
        const QVector<QPoint> onOutline{{31, 381}, {160, 381}, {31, 449}, {160, 449}, {31, 400}, {160, 430},
                                        {100, 381}, {100, 449}};
        // Corners, side midpoints and the top and bottom edges must all be painted white.
        for (const QPoint& p : onOutline)
            QVERIFY2(during.pixelColor(p) == kWhite, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Not inside the buttons, not beyond the outline.
        const QVector<QPoint> offOutline{{32, 382}, {159, 448}, {30, 400}, {161, 400}, {100, 380}, {100, 450},
                                         {31, 364}};
        // These points lie one pixel inside the buttons or one pixel beyond the outline, and none
        // of them may be white, so the pen is exactly one pixel wide at the expected place.
        for (const QPoint& p : offOutline)
            QVERIFY2(during.pixelColor(p) != kWhite, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

        // Once the menu has closed the outline is gone, and the left edge pixel shows the ordinary
        // background colour instead.
        const QImage after = m.page->grab().toImage();
        for (const QPoint& p : onOutline)
            QVERIFY(after.pixelColor(p) != kWhite);
        QCOMPARE(after.pixelColor(31, 400), QColor(0x87, 0x88, 0x88));
    }

    void outlineOfEachGroup_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QRect>("outline");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Start and end are zero-based indexes within the group. Channel A from 8 to 5 gives start
        // 7 and end 4, and the group number identifies channel A.
        QTest::newRow("channel A 5 to 8") << QStringList{csA(8), csA(5)} << QRect(311, 177, 129, 68) << 2 << 7 << 4;
        QTest::newRow("channel B 4 to 5") << QStringList{csB(4), csB(5)} << QRect(478, 160, 129, 34) << 3 << 3 << 4;
        QTest::newRow("speaker 32 to 31") << QStringList{sp(32), sp(31)} << QRect(651, 619, 129, 34) << 4 << 31 << 30;
        QTest::newRow("direct send 1 to 6") << QStringList{ds(1), ds(6)} << QRect(874, 109, 129, 102) << 5 << 0 << 5;
        // Talkback indexes are x * 2 + y, so cell 1-2 is 1 and cell 2-2 is 3.
        QTest::newRow("talkback 1-2 to 2-2") << QStringList{tb("12"), tb("22")} << QRect(1056, 126, 129, 51) << 6 << 1
                                             << 3;
        // Crossing into another group keeps the group and start but sets the end to -1, which
        // leaves an empty outline, so a null QRect stands for no rectangle.
        QTest::newRow("over another group") << QStringList{csA(2), csB(2)} << QRect() << 2 << 1 << -1;
    }
    void outlineOfEachGroup()
    {
        QFETCH(QStringList, path);
        QFETCH(QRect, outline);
        QFETCH(int, group);
        QFETCH(int, start);
        QFETCH(int, end);
        press(path.first());
        for (int i = 1; i < path.size(); ++i)
            moveTo(path.at(i));
        const PatchRangeSelection& s = m.page->rangeSelection();
        QCOMPARE(s.group(), group);
        QCOMPARE(s.start(), start);
        QCOMPARE(s.end(), end);
        // A null expected rectangle maps to an empty outline list, not to a list that holds one
        // empty rectangle.
        QCOMPARE(s.outline(), outline.isNull() ? QVector<QRect>{} : QVector<QRect>{outline});
        // Let go over nothing.
        emit m.window->interrupted();
        // The interruption has already ended the drag, so this right release must find the page
        // idle and open nothing.
        QTest::mouseRelease(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(path.last()));
        verifyIdle();
    }

    // ---- ends of a drag ----------------------------------------------------------------------

    void leftPressCancelsAndReachesTheButton()
    {
        // The button is brought into view first because the single menu that the left click opens
        // is checked against menuPlace().
        m.bringBelowButtonIntoView(mm(3));
        press(mm(3));
        moveTo(mm(5));
        QCOMPARE(m.page->rangeSelection().outline().size(), 1);
        // The left press (on the button that holds the mouse) cancels the
        // selection and is still the button's own: its click opens the
        // single menu.
        QTest::mousePress(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(mm(3)));
        verifyIdle();
        // The left press cancels the range but still reaches the button, which shows as pressed.
        QVERIFY(m.button(mm(3))->isDown());
        MenuAnswer single({});
        QTest::mouseRelease(m.handle(), Qt::LeftButton, Qt::NoModifier, m.pointOf(mm(3)));
        QVERIFY(single.shown.opened);
        QCOMPARE(single.shown.position, m.menuPlace(mm(3)));
        // Arming an answer for the later right release lets a wrongly opened range menu be seen
        // and answered with a write.
        MenuAnswer range({"Oscillator"});
        release(mm(5));
        QVERIFY(!range.shown.opened);
        // Neither menu writes anything: the single menu was dismissed, and the range menu never
        // opened.
        QVERIFY(m.writes().empty());
        verifyIdle();
    }

    void interruptionEndsTheDrag()
    {
        press(sp(2));
        moveTo(sp(6));
        QCOMPARE(m.page->rangeSelection().outline().size(), 1);
        // The window's interrupted signal cancels the drag at once, with no release involved.
        emit m.window->interrupted();
        verifyIdle();
        // A move after the interruption, with the right button still held, must not start a new
        // range.
        moveTo(sp(7));
        verifyIdle();
        MenuAnswer answer({"Oscillator"});
        release(sp(7));
        QVERIFY(!answer.shown.opened);
        QVERIFY(m.writes().empty());
    }

    void rangeMenuClosedByARateChange()
    {
        // Inputs 1 to 3 lie outside the container, so the range stays on screen when the rate
        // change hides the container.
        press(mm(1));
        moveTo(mm(3));
        bool stillOpen = true;
        // A pick made after the change, if the menu is still there for it.
        MenuAnswer answer({}, [&](QMenu* menu) {
            // The rate change arrives as a device write while the range menu's own event loop is
            // running.
            m.api.deviceWrite(SMD_DevFsInfo, 0, 0, 4);
            // The menu is checked right after the change. A pick is attempted only if the menu
            // survived, so a menu that closes too late would produce a write.
            stillOpen = menu->isVisible();
            if (stillOpen) {
                menu->setActiveAction(MenuAnswer::find(menu, QStringLiteral("Oscillator")));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        release(mm(3));
        QVERIFY(answer.shown.opened);
        QVERIFY(!stillOpen);
        QVERIFY(m.writes().empty());
        verifyIdle();
        // This rate value hides the container of inputs 17 to 32, as the rate rows test also
        // shows.
        QVERIFY(m.child("m_pMonitorMatrixIn17To32")->isHidden());
    }

    // A right press also brings a context-menu event on this platform; it
    // climbs past the page, and nobody opens anything for it.
    void rightClickOpensNothing()
    {
        // The counter filters the main window, so a context-menu event that climbs past the page
        // is counted here.
        ContextMenuCounter counter;
        m.window->installEventFilter(&counter);
        MenuAnswer answer({"Oscillator"});
        // The click is a press and release with no move, so no range can form.
        QTest::mouseClick(m.handle(), Qt::RightButton, Qt::NoModifier, m.pointOf(mm(4)));
        QCoreApplication::processEvents();
        m.window->removeEventFilter(&counter);
        QVERIFY(!answer.shown.opened);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m.writes().empty());
        verifyIdle();
        // Exactly one context-menu event reaches the window, and nothing opens for it.
        QCOMPARE(counter.count, 1);
    }
};

// The fixture's start() in initTestCase runs inside the QApplication that this macro creates.
QTEST_MAIN(TestInputPatchRanges)
#include "tst_InputPatchRanges.moc"

// The speaker output row and the direct speaker send row: names from labels
// and speaker sets, following the row's own label only; lock and highlight
// colours as shown; the EQ button lighting its thumbnail while held and asking
// for the EQ editor of its output; a send's source caption following its own
// send, its menu writing the choice, and a locked send opening nothing;
// changes arriving from a worker thread.
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <thread>

#include "ChannelTestSupport.h"
#include "Controls/ColorPushButtonController.h"
#include "Controls/TextEditController.h"
#include "MenuAnswer.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "TestWaits.h"
#include "Views/SpeakerAltSourceWidget.h"
#include "Views/SpeakerManagementEqualizerGraphWidget.h"
#include "Views/SpeakerOutSourceWidget.h"

namespace {

// The source value that the send rows caption "PFL Bus Out"; the send tests write it to
// SMD_SpProcSubInInPatch and expect it back after the menu picks that entry.
constexpr int kPflBus = 105;

// A top-level window for the tests that need real painting and mouse delivery; rows built with
// this window as parent are destroyed with it.
struct Shown {
    QWidget window;

    Shown()
    {
        // Wide and tall enough for a row placed at x 12, y 20 with its 413 by 16 size (right edge
        // 425, bottom 36).
        window.resize(460, 80);
    }
    void show()
    {
        window.show();
        // The window must be active before any click, and a timeout stops the whole run with
        // qFatal so later checks do not fail for an unrelated reason.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window, kTestWait))
            qFatal("window not active");
    }
    void click(QWidget* w)
    {
        // The click is mapped into window coordinates and sent to the window handle, so Qt picks
        // the widget under the point the way a user's click would, rather than feeding the event
        // straight to w.
        const QPoint at = w->mapTo(&window, w->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }
};

// Writes format, then process, for speaker sets 0 to 3; both lists must hold at least four
// entries.
void setSets(IMemAPI& api, const QList<int>& formats, const QList<int>& process)
{
    for (int j = 0; j < 4; ++j) {
        api.setValue(SMD_SpProcFormat, j, 0, formats[j]);
        api.setValue(SMD_SpProcProcess, j, 0, process[j]);
    }
}

QColor color(QWidget* w, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return w->palette().color(group, role);
}

// The cell's colours, the same in every colour group.
QString colours(QWidget* w)
{
    // The Active group is the reference; if Inactive or Disabled differ in text or background, a
    // marker string is returned so the comparison fails with a readable value.
    const QColor text = color(w, QPalette::WindowText);
    const QColor back = color(w, QPalette::Window);
    for (QPalette::ColorGroup g : {QPalette::Inactive, QPalette::Disabled})
        if (color(w, QPalette::WindowText, g) != text || color(w, QPalette::Window, g) != back)
            return QStringLiteral("differs by colour group");
    // For example a white-on-grey cell gives "#ffffff on #666666".
    return text.name() + QLatin1String(" on ") + back.name();
}

}  // namespace

class TestSpeakerRows : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot supplies the rows that Qt Test runs through the test of the same name.
    void outputNames_data();
    void outputNames();
    void outputColoursAndLocks_data();
    void outputColoursAndLocks();
    void eqButtonLightsAndRequestsThePopup();
    void sendCaptionFollowsItsOwnSend();
    void sendSourceMenu_data();
    void sendSourceMenu();
    void sendLockColours();
    void workerChangesReachTheRows();
};

void TestSpeakerRows::outputNames_data()
{
    QTest::addColumn<QList<int>>("formats");  // SMD_SpProcFormat, sets A..D
    QTest::addColumn<QList<int>>("process");  // SMD_SpProcProcess
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("label");       // written after construction
    QTest::addColumn<QString>("name");        // before the label
    // With formats {2,2,0,0} and process {1,0,1,1}, A takes outputs 0 and 1, B is skipped because
    // it is not processed, and C and D have no channels, so output 2 is the first default name,
    // "SPK Matrix Out 01".
    const QList<int> aTwoBNot{2, 2, 0, 0}, aBProcessOnly{1, 0, 1, 1};
    QTest::newRow("first of set A") << aTwoBNot << aBProcessOnly << 0 << "" << "Speaker Set A 1";
    QTest::newRow("second of set A") << aTwoBNot << aBProcessOnly << 1 << "" << "Speaker Set A 2";
    QTest::newRow("after the processed sets") << aTwoBNot << aBProcessOnly << 2 << "" << "SPK Matrix Out 01";
    // A takes outputs 0 and 1, B is skipped, and C takes 2, 3 and 4, so output 4 is "Speaker Set C
    // 3". Outputs 5 and 6 then count on from 01, giving "SPK Matrix Out 02" for output 6.
    const QList<int> acProcessed{2, 2, 3, 0};
    QTest::newRow("set C follows A, skipping B") << acProcessed << aBProcessOnly << 4 << "" << "Speaker Set C 3";
    QTest::newRow("counting on after C") << acProcessed << aBProcessOnly << 6 << "" << "SPK Matrix Out 02";
    QTest::newRow("no sets") << QList<int>{0, 0, 0, 0} << QList<int>{1, 1, 1, 1} << 31 << ""
                             << "SPK Matrix Out 32";
    // The name column is the default that the row must show again once the label is emptied.
    QTest::newRow("a label wins") << aTwoBNot << aBProcessOnly << 1 << "Sub L" << "Speaker Set A 2";
}

void TestSpeakerRows::outputNames()
{
    QFETCH(QList<int>, formats);
    QFETCH(QList<int>, process);
    QFETCH(int, output);
    QFETCH(QString, label);
    QFETCH(QString, name);
    // CallLog records each API call, so the removals made by the row's destructor can be inspected
    // below.
    CallLog<RDQ4MemAPI> api;
    setSets(api, formats, process);
    // No parent, so the test deletes the row itself and can check what it unregisters.
    auto* row = new SpeakerOutSourceWidget(&api, output, QRect(12, 56, 413, 16), nullptr);
    // The number cell shows the output index counted from 1.
    QCOMPARE(row->numberCell()->text(), QString::number(output + 1));
    QCOMPARE(row->nameCell()->string(), name);

    // Only the row's own label reaches it.
    const int other = output == 0 ? 1 : output - 1;
    QVERIFY(api.setString(SMD_SpProcMtrxOutLabel, other, 0, "Elsewhere"));
    QCOMPARE(row->nameCell()->string(), name);
    if (!label.isEmpty()) {
        QVERIFY(api.setString(SMD_SpProcMtrxOutLabel, output, 0, label.toStdString()));
        QCOMPARE(row->nameCell()->string(), label);
        QVERIFY(api.setString(SMD_SpProcMtrxOutLabel, output, 0, ""));
        QCOMPARE(row->nameCell()->string(), name);
    }

    // The log is cleared first so only the calls made while deleting the row are checked.
    api.calls.clear();
    delete row;
    // The row must remove its observer of its own label item at (output, 0).
    const auto removed = api.callsOf(ApiCall::Remove);
    QVERIFY(std::find(removed.begin(), removed.end(), ApiCall(ApiCall::Remove, SMD_SpProcMtrxOutLabel, output, 0)) !=
            removed.end());
    api.calls.clear();
    QVERIFY(api.setString(SMD_SpProcMtrxOutLabel, output, 0, "After"));  // no observer left to call
}

// The calls string is applied left to right; the cells list gives the expected colours of number,
// name, set, trim and delay.
void TestSpeakerRows::outputColoursAndLocks_data()
{
    // Calls in order: H highlight, h unhighlight, L lock, U unlock.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QStringList>("cells");  // number, name, set, trim, delay
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("highlighted");
    const QString grey = QStringLiteral("#999999 on #000000");
    const QString current = QStringLiteral("#ffffff on #ff9900");
    const QString number = QStringLiteral("#333333 on #cccccc");
    const QString field = QStringLiteral("#ffffff on #666666");
    QTest::newRow("normal") << "" << QStringList{number, grey, grey, field, field} << true << false;
    QTest::newRow("highlighted") << "H" << QStringList{current, current, current, current, current} << true << true;
    QTest::newRow("highlight taken away") << "Hh" << QStringList{number, grey, grey, field, field} << true << false;
    // These rows pin the rules: highlight colours win over lock colours; locking clears a
    // highlight set before it ("HL"); unlocking does not bring that highlight back ("HLU"); a
    // highlight set while locked stays ("LH").
    QTest::newRow("locked") << "L" << QStringList{grey, grey, grey, grey, grey} << false << false;
    QTest::newRow("locking a highlighted row") << "HL" << QStringList{grey, grey, grey, grey, grey} << false << false;
    QTest::newRow("unlocked after that: not highlighted again")
        << "HLU" << QStringList{number, grey, grey, field, field} << true << false;
    QTest::newRow("highlighted while locked") << "LH" << QStringList{current, current, current, current, current}
                                              << false << true;
}

void TestSpeakerRows::outputColoursAndLocks()
{
    QFETCH(QString, calls);
    QFETCH(QStringList, cells);
    QFETCH(bool, editable);
    QFETCH(bool, highlighted);
    RDQ4MemAPI api;
    Shown shown;
    // Row 2, placed inside the shown window so that grab() paints it as on screen.
    auto* row = new SpeakerOutSourceWidget(&api, 2, QRect(12, 20, 413, 16), &shown.window);
    shown.show();
    for (QChar c : calls) {
        switch (c.toLatin1()) {
        case 'H': row->setHighlighted(true); break;
        case 'h': row->setHighlighted(false); break;
        case 'L': row->setLocked(true); break;
        case 'U': row->setLocked(false); break;
        default: QFAIL("unknown call");
        }
    }
    QCOMPARE(row->isHighlighted(), highlighted);
    QCOMPARE(row->isLocked(), !editable);
    // The order matches the columns of the cells list.
    QWidget* widgets[] = {row->numberCell(), row->nameCell(), row->setCell(), row->trimCell(), row->delayCell()};
    const QImage image = row->grab().toImage();
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(colours(widgets[i]), cells[i]);
        // What the user sees: the cell's top right corner holds no text.
        const QPoint corner = widgets[i]->geometry().topRight() + QPoint(-1, 1);
        // section(' ', 2) takes the background from "text on back", so "#ffffff on #666666" gives
        // "#666666".
        QCOMPARE(image.pixelColor(corner).name(), cells[i].section(QLatin1Char(' '), 2));
    }
    // Locking disables trim, delay and the EQ button, but the number cell stays enabled in every
    // case.
    QCOMPARE(row->trimCell()->isEnabled(), editable);
    QCOMPARE(row->delayCell()->isEnabled(), editable);
    QCOMPARE(row->eqButton()->isEnabled(), editable);
    QVERIFY(row->numberCell()->isEnabled());
}

void TestSpeakerRows::eqButtonLightsAndRequestsThePopup()
{
    RDQ4MemAPI api;
    Shown shown;
    auto* row = new SpeakerOutSourceWidget(&api, 4, QRect(12, 20, 413, 16), &shown.window);
    shown.show();
    QSignalSpy requests(row, &SpeakerOutSourceWidget::popupEqualizerRequest);
    SpeakerManagementEqualizerGraphWidget* thumbnail = row->thumbnail();
    // The thumbnail fills the EQ button's face, draws output 4 and is not interactive, so presses
    // on it reach the button.
    QCOMPARE(thumbnail->parentWidget(), row->eqButton());
    QCOMPARE(thumbnail->geometry(), QRect(0, 0, 40, 16));
    QCOMPARE(thumbnail->output(), 4);
    QVERIFY(!thumbnail->isInteractive());

    // Flat bands: the curve is the 0 dB row of the thumbnail (row 8 of its
    // 14-pixel plot below a 1-pixel margin).
    const QPoint onCurve = row->eqButton()->geometry().topLeft() + QPoint(5, 8);
    // Five pixels in and 3 down, off the curve row, so it samples the button face rather than the
    // curve.
    const QPoint beside = row->eqButton()->geometry().topLeft() + QPoint(5, 3);
    const QPoint at = row->eqButton()->mapTo(&shown.window, QPoint(20, 3));
    QTest::mousePress(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    // The thumbnail is lit while the button is held, before any release.
    QVERIFY(thumbnail->isHighlighted());
    QImage image = row->grab().toImage();
    QCOMPARE(image.pixelColor(onCurve), SpeakerManagementEqualizerGraphWidget::highlightColor());
    // The lit face, "#019875" under the pressed button's soft shadow.
    const QColor lit = image.pixelColor(beside);
    QVERIFY2(lit.red() < 8 && lit.green() > 120 && lit.blue() > 90 && lit.green() > lit.blue(),
             qPrintable(lit.name()));
    // Pressing alone asks for nothing; the request comes on release.
    QCOMPARE(requests.count(), 0);

    QTest::mouseRelease(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(!thumbnail->isHighlighted());
    // Release clears the light and emits exactly one request carrying the row's output index.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.takeFirst().at(0).toInt(), 4);  // output 5
    image = row->grab().toImage();
    // The face colour of the released button.
    QCOMPARE(image.pixelColor(beside), QColor(46, 46, 46));
    QVERIFY(image.pixelColor(onCurve) != SpeakerManagementEqualizerGraphWidget::highlightColor());

    // Locked: the button takes no click; locking while held drops the light.
    QTest::mousePress(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(thumbnail->isHighlighted());
    // Locking during a press drops the light at once.
    row->setLocked(true);
    QVERIFY(!thumbnail->isHighlighted());
    QTest::mouseRelease(shown.window.windowHandle(), Qt::LeftButton, {}, at);
    shown.click(row->eqButton());
    // takeFirst emptied the spy, so 0 means neither the release after locking nor the later click
    // emitted a request.
    QCOMPARE(requests.count(), 0);
}

void TestSpeakerRows::sendCaptionFollowsItsOwnSend()
{
    RDQ4MemAPI api;
    // Send 2 is set before the rows exist, so its caption must be read during construction.
    api.setValue(SMD_SpProcSubInInPatch, 2, 0, kPflBus);
    SpeakerAltSourceWidget third(&api, 2, QRect(12, 617, 308, 16), nullptr);
    SpeakerAltSourceWidget sixth(&api, 5, QRect(12, 702, 308, 16), nullptr);
    QCOMPARE(third.numberCell()->text(), QStringLiteral("3"));
    QCOMPARE(sixth.numberCell()->text(), QStringLiteral("6"));
    QCOMPARE(third.sourceButton()->text(), QStringLiteral("PFL Bus Out"));
    QCOMPARE(sixth.sourceButton()->text(), QStringLiteral("---"));
    QCOMPARE(third.sourceButton()->geometry(), QRect(20, 0, 171, 16));
    QVERIFY(!third.sourceButton()->pixmaps().isNull());
    // The button's pixmap is 48 pixels tall, three times its 16-pixel height.
    QCOMPARE(third.sourceButton()->pixmaps().size(), QSize(171, 48));

    // A change at another send leaves this caption.
    QVERIFY(api.setValue(SMD_SpProcSubInInPatch, 3, 0, 106));
    QCOMPARE(third.sourceButton()->text(), QStringLiteral("PFL Bus Out"));
    // Writing send 5 updates only the row for that send.
    QVERIFY(api.setValue(SMD_SpProcSubInInPatch, 5, 0, 107));
    QCOMPARE(sixth.sourceButton()->text(), QStringLiteral("RTB Bus Out"));
    QCOMPARE(third.sourceButton()->text(), QStringLiteral("PFL Bus Out"));

    // The set letter comes from the caller, not from the API.
    third.setSetName(QStringLiteral("C"));
    QCOMPARE(third.setCell()->text(), QStringLiteral("C"));
}

void TestSpeakerRows::sendSourceMenu_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("unlocked") << false;
    QTest::newRow("locked") << true;
}

void TestSpeakerRows::sendSourceMenu()
{
    QFETCH(bool, locked);
    RDQ4MemAPI api;
    Shown shown;
    auto* row = new SpeakerAltSourceWidget(&api, 1, QRect(12, 20, 308, 16), &shown.window);
    shown.show();
    // The lock is set before the click, so a locked row must refuse the first attempt.
    row->setLocked(locked);
    {
        // MenuAnswer chooses "PFL Bus Out" if a menu opens, and records whether it opened, where,
        // and which entries were checked.
        MenuAnswer answer({QStringLiteral("PFL Bus Out")});
        shown.click(row->sourceButton());
        // The menu opens through a queued event, so those events are delivered before checking.
        deliverQueuedEvents();
        QCOMPARE(answer.shown.opened, !locked);
        if (!locked) {
            // Below the button, the current source checked.
            QCOMPARE(answer.shown.position, row->sourceButton()->mapToGlobal(QPoint(0, 16)));
            QCOMPARE(answer.shown.checked, QStringList{QStringLiteral("---")});
        }
    }
    // A locked row writes nothing, so the value stays 0 and the caption "---".
    QCOMPARE(api.getValue(SMD_SpProcSubInInPatch, 1, 0), locked ? 0 : kPflBus);
    QCOMPARE(row->sourceButton()->text(), locked ? QStringLiteral("---") : QStringLiteral("PFL Bus Out"));

    // Nor from code while locked.
    MenuAnswer again({});
    // Opening the menu from code follows the same lock rule as a click.
    row->selectSource();
    deliverQueuedEvents();
    QCOMPARE(again.shown.opened, !locked);
}

void TestSpeakerRows::sendLockColours()
{
    RDQ4MemAPI api;
    SpeakerAltSourceWidget row(&api, 0, QRect(12, 617, 308, 16), nullptr);
    // The number and set cells are checked once, before any lock change.
    QCOMPARE(colours(row.numberCell()), QStringLiteral("#333333 on #cccccc"));
    QCOMPARE(colours(row.setCell()), QStringLiteral("#999999 on #000000"));
    // The loop locks and then unlocks, so the second pass checks that unlocking brings back the
    // field colours.
    for (bool locked : {true, false}) {
        row.setLocked(locked);
        QCOMPARE(row.isLocked(), locked);
        QCOMPARE(colours(row.trimCell()), locked ? QStringLiteral("#999999 on #000000")
                                                 : QStringLiteral("#ffffff on #666666"));
        // All three groups are checked because the locked button is disabled, and a disabled
        // button is drawn with its Disabled colours.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(color(row.sourceButton(), QPalette::ButtonText, g).name(),
                     locked ? QStringLiteral("#999999") : QStringLiteral("#ffffff"));
            QCOMPARE(color(row.sourceButton(), QPalette::Button, g).name(),
                     locked ? QStringLiteral("#000000") : QStringLiteral("#666666"));
        }
        QCOMPARE(row.sourceButton()->isEnabled(), !locked);
        QCOMPARE(row.trimCell()->isEnabled(), !locked);
    }
    // The trim is bound to item 125 at the send's own index, 0.
    QCOMPARE(row.trimCell()->addressX(), 0);
    QCOMPARE(row.trimCell()->address(), 125);
}

// The processor's changes arrive on the device link's thread: the rows only
// hop to the GUI thread there and refresh on it.
void TestSpeakerRows::workerChangesReachTheRows()
{
    RDQ4MemAPI api;
    SpeakerOutSourceWidget out(&api, 7, QRect(12, 56, 413, 16), nullptr);
    SpeakerAltSourceWidget send(&api, 4, QRect(12, 617, 308, 16), nullptr);
    // The output row's trim and delay are bound to items 138 and 139 at column 7, its output
    // index.
    QCOMPARE(out.trimCell()->address(), 138);
    QCOMPARE(out.delayCell()->address(), 139);
    QCOMPARE(out.trimCell()->addressX(), 7);

    // The worker thread has no event loop, so the rows must queue their updates to the GUI thread.
    std::thread worker([&] {
        api.setString(SMD_SpProcMtrxOutLabel, 7, 0, "Top Rear L");
        api.setValue(SMD_SpProcSubInInPatch, 4, 0, kPflBus);
    });
    worker.join();
    QCOMPARE(out.nameCell()->string(), QStringLiteral("SPK Matrix Out 08"));  // not yet: queued
    // QTRY_COMPARE_WITH_TIMEOUT runs the event loop until the queued update applies, giving up
    // after kTestWait.
    QTRY_COMPARE_WITH_TIMEOUT(out.nameCell()->string(), QStringLiteral("Top Rear L"), kTestWait);
    QTRY_COMPARE_WITH_TIMEOUT(send.sourceButton()->text(), QStringLiteral("PFL Bus Out"), kTestWait);
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot in
// declaration order.
QTEST_MAIN(TestSpeakerRows)
#include "tst_SpeakerRows.moc"

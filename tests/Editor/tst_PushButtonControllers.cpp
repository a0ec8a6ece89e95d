// The four bound push buttons: momentary and on/off switching, refresh without
// echo, the state strip, tool tips, captions that make no shortcut, step
// buttons with the wheel, and the pull-down menu of value names.
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "Controls/ColorPushButtonController.h"
#include "Controls/IncDecButtonController.h"
#include "Controls/PullDownButtonController.h"
#include "Controls/PushButtonController.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"
#include "ShownText.h"

using Write = FakeMemAPI::Write;

namespace {

// Sends a wheel event with a vertical angle delta of `angle`, aimed at the widget's centre.
// `sendEvent` delivers it synchronously, so the handler has already run when this returns, and the
// widget need not be shown. By the usual Qt convention, 120 is one full notch.
void sendWheel(QWidget* widget, int angle)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // There is no pixel delta and no button or modifier held; the last argument says the delta is
    // not inverted.
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A strip whose rows are plain, distinct colours, so a test can tell which row was drawn.
const QVector<QColor> kRowColors{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};

QPixmap colourStrip()
{
    QPixmap strip(10, 60);
    QPainter painter(&strip);
    for (int row = 0; row < 6; ++row)
        painter.fillRect(0, row * 10, 10, 10, kRowColors[row]);
    return strip;
}

// `grab` renders the widget into a pixmap, so painting runs even for a widget that was never
// shown. `x` and `y` are widget-local.
QColor colourAt(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

} // namespace

// Each slot builds its own widgets and its own FakeMemAPI, so no state passes from one slot to the
// next.
class TestPushButtonControllers : public QObject {
    Q_OBJECT

private slots:
    void momentarySwitchIsOnOnlyWhileHeld();
    void focusChangeReleasesAHeldSwitch();
    void rightButtonNeitherPressesNorToggles();
    void checkableFollowsTheParameterWithoutEcho_data();
    void checkableFollowsTheParameterWithoutEcho();
    void userToggleWritesMaximumOrMinimum();
    void stripRow_data();
    void stripRow();
    void stripIsCutByCheckability();
    void toolTipShowsAClippedCaption();
    void aCaptionMakesNoShortcut_data();
    void aCaptionMakesNoShortcut();
    void stepButton_data();
    void stepButton();
    void stepButtonWheel();
    void stepButtonIsLitOnlyWhileDown();
    void pullDownCaptionAndRange();
    void pullDownMenuWritesTheChosenEntry();
    void colourButtonFillsWhenLit();
};

// Press writes 1 and release writes 0, both at index 4 of the item, because `setAddressX(4)` picks
// that index. The write list must hold exactly these two entries in this order, with no repeats.
void TestPushButtonControllers::momentarySwitchIsOnOnlyWhileHeld()
{
    FakeMemAPI api;
    PushButtonController button;
    button.resize(60, 30);
    button.setAddress(FakeMemAPI::kSwitch);
    button.setAddressX(4);
    button.setMemAPI(&api);
    button.show();

    // The press alone, with no release yet, must already have written the "on" value.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(api.stored(FakeMemAPI::kSwitch, 4, 0), 1);
    QVERIFY(button.isLit());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(api.stored(FakeMemAPI::kSwitch, 4, 0), 0);
    QCOMPARE(api.writes(), (std::vector<Write>{{FakeMemAPI::kSwitch, 4, 0, 1}, {FakeMemAPI::kSwitch, 4, 0, 0}}));
}

// A held momentary switch must drop to 0 when focus leaves for another window. Otherwise the
// parameter would stay on, since the release it waits for never reaches the button.
void TestPushButtonControllers::focusChangeReleasesAHeldSwitch()
{
    FakeMemAPI api;
    PushButtonController button;
    button.resize(60, 30);
    button.setAddress(FakeMemAPI::kSwitch);
    button.setMemAPI(&api);
    button.show();
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(api.stored(FakeMemAPI::kSwitch, 0, 0), 1);

    // Another window (a dialog, say) takes the focus while the switch is held.
    QWidget dialog;
    QLineEdit field(&dialog);
    dialog.show();
    // Focus moves only inside the active window, so the dialog is activated and confirmed active
    // before the field takes focus.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, kTestWait));
    field.setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &field, kTestWait);

    QVERIFY(!button.isDown());
    QCOMPARE(api.stored(FakeMemAPI::kSwitch, 0, 0), 0);
    // The late mouse release changes nothing more.
    const size_t writes = api.writes().size();
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(api.writes().size(), writes);
}

// The right mouse button must leave both a momentary and an on/off button untouched: not down, not
// toggled, and nothing written.
void TestPushButtonControllers::rightButtonNeitherPressesNorToggles()
{
    FakeMemAPI api;
    PushButtonController momentary;
    PushButtonController onOff;
    onOff.setCheckable(true);
    for (PushButtonController* button : {&momentary, &onOff}) {
        button->resize(60, 30);
        button->setAddress(FakeMemAPI::kSwitch);
        button->setMemAPI(&api);
        button->show();
        QTest::mousePress(button, Qt::RightButton);
        QVERIFY(!button->isDown());
        QTest::mouseRelease(button, Qt::RightButton);
        QVERIFY(!button->isChecked());
    }
    QVERIFY(api.writes().empty());
}

// The rows assume kMode runs from 0 to 3, as the writes in `userToggleWritesMaximumOrMinimum`
// show. Any value above the minimum shows as checked, including the middle value 2.
void TestPushButtonControllers::checkableFollowsTheParameterWithoutEcho_data()
{
    QTest::addColumn<int>("deviceValue");
    QTest::addColumn<bool>("checked");
    QTest::newRow("top of the range") << 3 << true;
    QTest::newRow("middle state is shown, not rewritten") << 2 << true;
    QTest::newRow("minimum") << 0 << false;
}

void TestPushButtonControllers::checkableFollowsTheParameterWithoutEcho()
{
    QFETCH(int, deviceValue);
    QFETCH(bool, checked);
    FakeMemAPI api;
    // The item is first set to the opposite state (1 when the row wants 0, otherwise 0). The later
    // device write is then a real change, and `toggled` fires exactly once.
    api.deviceWrite(FakeMemAPI::kMode, 0, 0, deviceValue == 0 ? 1 : 0);
    PushButtonController button;
    button.setCheckable(true);
    button.setAddress(FakeMemAPI::kMode);
    button.setMemAPI(&api);
    QSignalSpy toggled(&button, &QPushButton::toggled);
    // Counters are cleared after binding, so the only writes counted are those a refresh might
    // echo back.
    api.resetCounters();

    // This stands for the processor changing the value, not the user. The button must follow it
    // without writing, so a middle value such as 2 stays 2 and is not raised to 3.
    api.deviceWrite(FakeMemAPI::kMode, 0, 0, deviceValue);

    QCOMPARE(button.isChecked(), checked);
    QCOMPARE(toggled.count(), 1); // others still hear the toggle
    QVERIFY(api.writes().empty());
    QCOMPARE(api.stored(FakeMemAPI::kMode, 0, 0), deviceValue);
}

// A user click writes the item's maximum (3) when the button becomes checked and its minimum (0)
// when it becomes unchecked.
void TestPushButtonControllers::userToggleWritesMaximumOrMinimum()
{
    FakeMemAPI api;
    PushButtonController button;
    button.resize(60, 30);
    button.setCheckable(true);
    button.setAddress(FakeMemAPI::kMode);
    button.setMemAPI(&api);
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isChecked());
    QCOMPARE(api.writes(), (std::vector<Write>{{FakeMemAPI::kMode, 0, 0, 3}, {FakeMemAPI::kMode, 0, 0, 0}}));
}

// For a momentary button: row 0 is normal, row 1 is held or lit by value, and row 2 is disabled.
// For an on/off button: rows 0 to 2 are the off state (normal, pressed, disabled) and rows 3 to 5
// are the on state. Being disabled wins over being held or lit.
void TestPushButtonControllers::stripRow_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("row");

    QTest::newRow("momentary normal") << false << false << false << false << true << 0;
    QTest::newRow("momentary held") << false << false << true << true << true << 1;
    QTest::newRow("momentary lit by value") << false << false << false << true << true << 1;
    QTest::newRow("momentary disabled") << false << false << false << false << false << 2;
    QTest::newRow("on/off off") << true << false << false << false << true << 0;
    QTest::newRow("on/off off pressed") << true << false << true << false << true << 1;
    QTest::newRow("on/off off disabled") << true << false << false << false << false << 2;
    QTest::newRow("on/off on") << true << true << false << true << true << 3;
    QTest::newRow("on/off on pressed") << true << true << true << true << true << 4;
    QTest::newRow("on/off on disabled") << true << true << false << true << false << 5;
}

// `stripRow` is checked directly as a static function, with no widget involved.
void TestPushButtonControllers::stripRow()
{
    QFETCH(bool, checkable);
    QFETCH(bool, on);
    QFETCH(bool, down);
    QFETCH(bool, lit);
    QFETCH(bool, enabled);
    QFETCH(int, row);
    QCOMPARE(PushButtonController::stripRow(checkable, on, down, lit, enabled), row);
}

void TestPushButtonControllers::stripIsCutByCheckability()
{
    PushButtonController button;
    button.resize(40, 40);
    button.setPixmaps(colourStrip());

    // Three images of 20 rows each: the normal image is the strip's first two colours.
    QCOMPARE(colourAt(&button, 20, 5), kRowColors[0]);
    QCOMPARE(colourAt(&button, 20, 35), kRowColors[1]);
    button.setDown(true);
    QCOMPARE(colourAt(&button, 20, 5), kRowColors[2]);
    button.setDown(false);

    // Six images of 10 rows: one colour each, checked uses rows 3 to 5.
    button.setCheckable(true);
    // With checkability there are 6 images of 10 lines, each one colour over the whole button. The
    // normal image gives colour 0 even at y=35.
    QCOMPARE(colourAt(&button, 20, 35), kRowColors[0]);
    button.setChecked(true);
    QCOMPARE(colourAt(&button, 20, 20), kRowColors[3]);
    button.setEnabled(false);
    // Checked and disabled selects image 5, matching row 5 of `stripRow`.
    QCOMPARE(colourAt(&button, 20, 20), kRowColors[5]);
}

// The 200-pixel single-line button has room for "OK", so no tool tip is set.
void TestPushButtonControllers::toolTipShowsAClippedCaption()
{
    PushButtonController button;
    button.setTextSingleLine(true);
    button.resize(200, 30);
    button.setText("OK");
    button.show();
    QCOMPARE(button.toolTip(), QString());

    // A left margin of 195 leaves too little room for the caption, so the tool tip carries it.
    // Resetting the margin removes the tool tip again.
    button.setTextLeftMargin(195);
    QCOMPARE(shownToolTip(button.toolTip()), QString("OK"));
    button.setTextLeftMargin(0);
    QCOMPARE(button.toolTip(), QString());
    // A thick frame narrows the room just as the margin did.
    button.setFrameThick(99);
    QCOMPARE(shownToolTip(button.toolTip()), QString("OK"));

    // Turning automatic tool tips off clears the tool tip even while the caption is clipped.
    // Turning them back on restores it.
    button.setAutoToolTip(false);
    QCOMPARE(button.toolTip(), QString());
    button.setAutoToolTip(true);
    QCOMPARE(shownToolTip(button.toolTip()), QString("OK"));

    // A new caption is checked when it is painted.
    button.setFrameThick(0);
    button.setText("A caption far too long to fit into two hundred pixels of button");
    button.grab(); // paints
    QCOMPARE(shownToolTip(button.toolTip()), button.text());
}

// `QAbstractButton::setText` is not virtual. Row 1 therefore goes around any setter of the
// subclass, and row 2 goes through the property system, so the caption rule must hold on every
// route.
void TestPushButtonControllers::aCaptionMakesNoShortcut_data()
{
    QTest::addColumn<int>("setter");
    QTest::newRow("its own setter") << 0;
    QTest::newRow("QAbstractButton's setter") << 1;
    QTest::newRow("the text property") << 2;
}

// A caption "R&B" is drawn as it is; Alt+B presses nothing, however the
// caption was set, and a shortcut given on purpose still works.
void TestPushButtonControllers::aCaptionMakesNoShortcut()
{
    QFETCH(int, setter);
    QWidget window;
    window.resize(200, 100);
    auto* button = new PullDownButtonController(&window);
    button->setGeometry(10, 10, 120, 30);
    // The button starts with another caption, so setting "R&B" is a real change.
    button->setText(QStringLiteral("Old"));
    window.show();
    // Keyboard shortcuts fire only in the active window, so activation is awaited before any key
    // is sent.
    QVERIFY(QTest::qWaitForWindowActive(&window, kTestWait));

    const QString caption = QStringLiteral("R&B");
    switch (setter) {
    case 0: button->setText(caption); break;
    case 1: static_cast<QAbstractButton*>(button)->setText(caption); break;
    default: QVERIFY(button->setProperty("text", caption)); break;
    }
    QCOMPARE(button->text(), caption);
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(button->shortcut().isEmpty());
    // A press would open the pull-down menu, so no child menu may exist.
    QVERIFY(button->findChildren<QMenu*>().isEmpty());

    // A shortcut set on purpose must still press the button, once for one Ctrl+K.
    button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(pressed.count(), 1);
    // The click ends with a menu of no entries, which does not open.
    QTRY_VERIFY_WITH_TIMEOUT(!button->isDown(), kTestWait);
}

// Bound rows use the level item, clamped to -100..100. Unbound rows clamp to the local range 0..1,
// so decrementing 0 stays 0 and incrementing 0 gives 1.
void TestPushButtonControllers::stepButton_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    // Bound to the level item (-100..100); unbound on the local range 0..1.
    QTest::newRow("bound increment") << true << int(IncDecButtonController::Increment) << 5 << 6;
    QTest::newRow("bound decrement") << true << int(IncDecButtonController::Decrement) << 5 << 4;
    QTest::newRow("bound decrement at minimum") << true << int(IncDecButtonController::Decrement) << -100 << -100;
    QTest::newRow("bound increment at maximum") << true << int(IncDecButtonController::Increment) << 100 << 100;
    QTest::newRow("unbound decrement at minimum") << false << int(IncDecButtonController::Decrement) << 0 << 0;
    QTest::newRow("unbound increment") << false << int(IncDecButtonController::Increment) << 0 << 1;
}

void TestPushButtonControllers::stepButton()
{
    QFETCH(bool, bound);
    QFETCH(int, direction);
    QFETCH(int, start);
    QFETCH(int, expected);

    // The start value is stored before binding, so a bound button reads it from memory. An unbound
    // one gets it through `setValue`.
    FakeMemAPI api;
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, start);
    IncDecButtonController button;
    button.resize(30, 30);
    button.setDirection(IncDecButtonController::Direction(direction));
    if (bound) {
        button.setAddress(FakeMemAPI::kLevel);
        button.setMemAPI(&api);
    } else {
        button.setValue(start);
    }
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.value(), expected);
    if (bound)
        QCOMPARE(api.stored(FakeMemAPI::kLevel, 0, 0), expected);
}

// The fresh item starts at 0. Wheel deltas add up until a full notch of 120: the first 60 changes
// nothing, the second completes a notch and gives 1, and 240 is two notches, giving 3. Upward
// motion raises the value even though the direction is Decrement.
void TestPushButtonControllers::stepButtonWheel()
{
    FakeMemAPI api;
    IncDecButtonController button;
    button.resize(30, 30);
    button.setDirection(IncDecButtonController::Decrement); // the wheel ignores it
    button.setAddress(FakeMemAPI::kLevel);
    button.setMemAPI(&api);

    sendWheel(&button, 60);
    QCOMPARE(button.value(), 0);
    sendWheel(&button, 60);
    QCOMPARE(button.value(), 1);
    sendWheel(&button, 240);
    QCOMPARE(button.value(), 3);

    // Half a notch up, then a full notch down: the half notch is discarded.
    sendWheel(&button, 60);
    sendWheel(&button, -120);
    QCOMPARE(button.value(), 2);

    // A disabled step button ignores the wheel.
    button.setEnabled(false);
    sendWheel(&button, 120);
    QCOMPARE(button.value(), 2);
}

// Unlike a momentary push button, a step button is not lit by its value, only while it is held
// down.
void TestPushButtonControllers::stepButtonIsLitOnlyWhileDown()
{
    IncDecButtonController button;
    button.setValue(1);
    QVERIFY(!button.isLit());
    button.setDown(true);
    QVERIFY(button.isLit());
}

// Four names give a range of 0 to 3, and value 2 shows "MID". An empty list makes maximum equal
// minimum and the caption empty.
void TestPushButtonControllers::pullDownCaptionAndRange()
{
    const QStringList names{"OFF", "LOW", "MID", "HIGH"};
    PullDownButtonController local;
    QVERIFY(local.textSingleLine());
    local.setTextList(names);
    QCOMPARE(local.maximumValue(), 3);
    local.setValue(2);
    QCOMPARE(local.text(), QString("MID"));
    local.setTextList({});
    QCOMPARE(local.maximumValue(), local.minimumValue());
    QCOMPARE(local.text(), QString());

    FakeMemAPI api;
    PullDownButtonController bound;
    bound.setTextList(names);
    bound.setAddress(FakeMemAPI::kLevel);
    bound.setMemAPI(&api);
    // With the level item bound, -99 shows "LOW" and 7 shows no caption. Both captions are checked
    // right after the device write, with no paint or wait.
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, -99);
    QCOMPARE(bound.text(), QString("LOW"));
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, 7);
    QCOMPARE(bound.text(), QString());

    // With no names there is no menu: the click returns at once.
    PullDownButtonController empty;
    empty.resize(60, 20);
    empty.show();
    QTest::mouseClick(&empty, Qt::LeftButton);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TestPushButtonControllers::pullDownMenuWritesTheChosenEntry()
{
    FakeMemAPI api;
    PullDownButtonController button;
    button.resize(80, 20);
    button.setTextList({"OFF", "LOW", "MID", "HIGH"});
    button.setAddress(FakeMemAPI::kMode);
    button.setMemAPI(&api);
    // Value 1 makes "LOW" the marked entry.
    api.deviceWrite(FakeMemAPI::kMode, 0, 0, 1);
    button.show();

    QStringList offered;
    QString marked;
    QPoint openedAt;
    // The click blocks while the menu is open, so this zero-delay timer runs inside it. It records
    // the offered and marked entries and the menu's position, then picks entry 3 with Return,
    // which closes the menu and lets the click return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        openedAt = menu->pos();
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->isChecked())
                marked = action->text();
        }
        menu->setActiveAction(menu->actions().at(3));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(offered, (QStringList{"OFF", "LOW", "MID", "HIGH"}));
    QCOMPARE(marked, QString("LOW"));
    // The menu opens at the button's bottom-left corner, in global coordinates.
    QCOMPARE(openedAt, button.mapToGlobal(QPoint(0, button.height())));
    // Choosing "HIGH" writes its index, 3, and the caption follows. No menu is left as a child of
    // the button afterwards.
    QCOMPARE(api.stored(FakeMemAPI::kMode, 0, 0), 3);
    QCOMPARE(button.text(), QString("HIGH"));
    QVERIFY(button.findChildren<QMenu*>().isEmpty());
}

// While lit, the inside of the button is filled with the palette's Highlight colour. The 2-pixel
// frame takes the Base colour, so x=0 is frame and (20,20) is fill.
void TestPushButtonControllers::colourButtonFillsWhenLit()
{
    ColorPushButtonController button;
    button.resize(40, 40);
    button.setFrameThick(2);
    QPalette palette = button.palette();
    palette.setColor(QPalette::Highlight, Qt::green);
    palette.setColor(QPalette::Base, Qt::blue);
    button.setPalette(palette);
    button.setCheckable(true);

    // Unchecked, the centre must not already be green, or the next check would prove nothing.
    QVERIFY(colourAt(&button, 20, 20) != QColor(Qt::green));
    button.setChecked(true);
    QCOMPARE(colourAt(&button, 20, 20), QColor(Qt::green));
    QCOMPARE(colourAt(&button, 0, 20), QColor(Qt::blue)); // the frame

    // Held down, the surface darkens near its top-left edge.
    const QColor released = colourAt(&button, 3, 3);
    button.setDown(true);
    const QColor pressed = colourAt(&button, 3, 3);
    QVERIFY(pressed.lightness() < released.lightness());
}

// Creates the application and runs every private slot in declaration order, calling each `_data`
// slot before its test.
QTEST_MAIN(TestPushButtonControllers)
#include "tst_PushButtonControllers.moc"

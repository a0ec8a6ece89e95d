// The knob: swept angle and arcs, rotary and linear drags, the exact-Ctrl
// reset, the preference switching drag modes through the main window, wheel
// remainders, the inline value field, and the two ways a knob could divide by
// zero or leave a field behind.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

#include "Controls/KnobController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"

using Arc = KnobController::Arc;
// Registers Arc as a meta-type so QTest data columns can carry QVector<Arc> values, as arcs_data
// does.
Q_DECLARE_METATYPE(KnobController::Arc)

namespace {

constexpr int kSingleValue = 20; // a fake-only address (test UID) whose minimum equals its maximum

// Sends one wheel event straight to the widget, at its centre, with only a vertical angle delta;
// 120 is one notch in Qt's eighths of a degree.
void sendWheel(QWidget* widget, int angle)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The pixel delta is left empty, so the knob can only act on the angle delta in its y
    // component.
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Presses at the first point, moves through the others, releases at the last;
// points in the knob's coordinates.
void drag(KnobController* knob, const QList<QPoint>& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Events go to the top-level QWindow at points mapped from the knob, so they take the window's
    // normal dispatch to the widget under the press, as real input would.
    QWindow* window = knob->window()->windowHandle();
    auto at = [&](const QPoint& p) { return knob->mapTo(knob->window(), p); };
    // Only the press and the release carry the modifiers; the moves pass none.
    QTest::mousePress(window, Qt::LeftButton, modifiers, at(points.first()));
    // mid(1) skips the press point; with a single point there are no moves, and the press and
    // release share that point.
    for (const QPoint& p : points.mid(1))
        QTest::mouseMove(window, at(p));
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, at(points.last()));
}

// A window holding a bound knob and another field to move the focus to.
struct KnobPage {
    // Declared first, so it is built before the knob that points to it and destroyed after it,
    // since members are destroyed in reverse order.
    FakeMemAPI api;
    QWidget window;
    // Both widgets are owned by the window through their parent; knobDestroyedWithItsEditorOpen
    // deletes the knob early and clears this pointer.
    KnobController* knob = new KnobController(&window);
    QLineEdit* other = new QLineEdit(&window);

    KnobPage()
    {
        // With the knob at (100, 50) and 60 x 60, the default editor rectangle (10, 21, 40, 17)
        // lands at (110, 71) in the window, as editorFollowsTheKnob checks.
        window.resize(300, 200);
        knob->setGeometry(100, 50, 60, 60);
        other->setGeometry(10, 10, 60, 20);
        knob->setAddress(FakeMemAPI::kLevel);
        knob->setMemAPI(&api);
        // The stored level of 10 is what the editor opens with, and what editorCommitsOrDiscards
        // expects to remain when nothing is written.
        api.deviceWrite(FakeMemAPI::kLevel, 0, 0, 10);
        window.show();
        // Offscreen has no window manager to activate the window.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, kTestWait));
        // Cleared last, so calls made while binding and seeding the knob don't count in later
        // calls() checks.
        api.resetCounters();
    }
    void openEditor()
    {
        // The knob's geometry is in window coordinates, so its centre is the point to double-click
        // in the window.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, knob->geometry().center());
        QVERIFY(knob->isEditing());
    }
};

} // namespace

// QTest runs each private slot as a test, and each slot named X_data supplies the rows for X.
class TestKnobController : public QObject {
    Q_OBJECT

private slots:
    void sweptAngle_data();
    void sweptAngle();
    void arcs_data();
    void arcs();
    void paintedArcsUseThePaletteOfTheState_data();
    void paintedArcsUseThePaletteOfTheState();
    void drags_data();
    void drags();
    void singleValueAndZeroSpanTurnNothing();
    void preferenceSwitchesTheDragMode();
    void wheel_data();
    void wheel();
    void editorRect_data();
    void editorRect();
    void editorFollowsTheKnob();
    void editorCommitsOrDiscards_data();
    void editorCommitsOrDiscards();
    void unparsableEntryChangesNothingShown();
    void knobDestroyedWithItsEditorOpen();
    void editorIsMadeWhenAnEditStarts();
};

// The rows fit swept = (value − minimum) × span / (maximum − minimum), rounded: 1 × 4800 / 255 =
// 18.82 gives 19, and (0 + 100) × 4800 / 200 gives 2400.
void TestKnobController::sweptAngle_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("swept");
    QTest::newRow("minimum") << 0 << 0 << 100 << 4800 << 0;
    QTest::newRow("half") << 50 << 0 << 100 << 4800 << 2400;
    QTest::newRow("maximum") << 100 << 0 << 100 << 4800 << 4800;
    QTest::newRow("rounded") << 1 << 0 << 255 << 4800 << 19; // 18.82
    QTest::newRow("signed range") << 0 << -100 << 100 << 4800 << 2400;
    // A range with equal ends would divide by zero; the expected result is 0.
    QTest::newRow("empty range") << 5 << 5 << 5 << 4800 << 0;
    QTest::newRow("zero span") << 50 << 0 << 100 << 0 << 0;
}

void TestKnobController::sweptAngle()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, span);
    QFETCH(int, swept);
    QCOMPARE(KnobController::sweptAngle(value, minimum, maximum, span), swept);
}

// In the Normal rows the unlit arc runs from the start over span − swept, and the lit arc from
// start + span − swept over swept, so it always ends at the minimum, 9600.
void TestKnobController::arcs_data()
{
    // Default geometry: start 4800, span 4800 (from 300 to 600 degrees); the
    // minimum lies at 9600, the centre at 7200.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<Arc>>("arcs");
    const auto normal = int(KnobController::Normal);
    const auto pan = int(KnobController::Pan);
    QTest::newRow("normal minimum") << normal << 0 << QVector<Arc>{{4800, 4800, false}, {9600, 0, true}};
    QTest::newRow("normal half") << normal << 50 << QVector<Arc>{{4800, 2400, false}, {7200, 2400, true}};
    QTest::newRow("normal maximum") << normal << 100 << QVector<Arc>{{4800, 0, false}, {4800, 4800, true}};
    // At value 50 the swept angle is 2400, so the lit mark is 96 wide and centred on 7200, and
    // each unlit side gets the remaining 2352.
    const QVector<Arc> mark{{4800, 2352, false}, {7248, 2352, false}, {7152, 96, true}};
    QTest::newRow("pan centre") << pan << 50 << mark;
    // Values 49 and 51 sweep 2352 and 2448, 48 away from the centre, and still draw the mark; 48
    // sweeps 2304, 96 away, and does not.
    QTest::newRow("pan 49 is still the mark") << pan << 49 << mark;
    QTest::newRow("pan 51 is still the mark") << pan << 51 << mark;
    // Left of centre the lit arc runs from the centre 7200 to the value at 9600 − 2304 = 7296; the
    // unlit arcs cover the start to the centre and the value to the minimum.
    QTest::newRow("pan left")
        << pan << 48 << QVector<Arc>{{4800, 2400, false}, {7296, 2304, false}, {7200, 96, true}};
    QTest::newRow("pan full left")
        << pan << 0 << QVector<Arc>{{4800, 2400, false}, {9600, 0, false}, {7200, 2400, true}};
    // At 80 the swept angle is 3840, so the value sits at 9600 − 3840 = 5760, and the lit arc runs
    // 1440 from there up to the centre.
    QTest::newRow("pan right")
        << pan << 80 << QVector<Arc>{{4800, 960, false}, {7200, 2400, false}, {5760, 1440, true}};
    // An appearance value with no matching type gives no arcs at all.
    QTest::newRow("unknown appearance") << 7 << 50 << QVector<Arc>{};
}

void TestKnobController::arcs()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(QVector<Arc>, arcs);
    // Uses the same range and span as the rows, so the swept angles match the numbers worked
    // above.
    const int swept = KnobController::sweptAngle(value, 0, 100, 4800);
    QCOMPARE(KnobController::arcs(KnobController::AppearanceType(type), 4800, 4800, swept), arcs);
}

// Each palette role and state gets its own colour, so the pixel read back shows whether Highlight
// (lit) or Base (unlit) painted it, and in which colour group.
void TestKnobController::paintedArcsUseThePaletteOfTheState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("degrees"); // counter-clockwise from 3 o'clock
    QTest::addColumn<QColor>("colour");
    const auto normal = int(KnobController::Normal);
    const auto pan = int(KnobController::Pan);
    QTest::newRow("lit top") << normal << 100 << true << 90 << QColor(Qt::red);
    QTest::newRow("lit top, disabled") << normal << 100 << false << 90 << QColor(Qt::green);
    QTest::newRow("unlit top") << normal << 0 << true << 90 << QColor(Qt::blue);
    QTest::newRow("unlit top, disabled") << normal << 0 << false << 90 << QColor(Qt::yellow);
    QTest::newRow("pan centre mark") << pan << 50 << true << 90 << QColor(Qt::red);
    QTest::newRow("pan beside the mark") << pan << 50 << true << 120 << QColor(Qt::blue);
    // At value 0 the pan's lit arc spans 450 to 600 degrees (7200 to 9600 sixteenths), which holds
    // 9 o'clock; 3 o'clock falls in the unlit arc from 300 to 450.
    QTest::newRow("pan left lit") << pan << 0 << true << 180 << QColor(Qt::red);
    QTest::newRow("pan left, right side unlit") << pan << 0 << true << 0 << QColor(Qt::blue);
}

void TestKnobController::paintedArcsUseThePaletteOfTheState()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, degrees);
    QFETCH(QColor, colour);
    KnobController knob;
    QPalette palette = knob.palette();
    // Active and Inactive get the same colours, so the result doesn't depend on whether the
    // unshown knob's window counts as active.
    palette.setColor(QPalette::Active, QPalette::Highlight, Qt::red);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::red);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Qt::green);
    palette.setColor(QPalette::Active, QPalette::Base, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::Base, Qt::blue);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::yellow);
    knob.setPalette(palette);
    knob.resize(100, 100);
    knob.setRadius(40);
    knob.setThick(4);
    knob.setAppearanceType(KnobController::AppearanceType(type));
    knob.setValue(value);
    knob.setEnabled(enabled);
    const QImage image = knob.grab().toImage();
    const double a = qDegreesToRadians(double(degrees));
    // A point on the ring of radius 40 around (50, 50). y is subtracted because widget y grows
    // downward while the degrees turn counter-clockwise, so 90 gives (50, 10), the top.
    const QPoint p(qRound(50 + 40 * std::cos(a)), qRound(50 - 40 * std::sin(a)));
    QCOMPARE(image.pixelColor(p), colour);
}

void TestKnobController::drags_data()
{
    // Knob 100 x 100, centre (50, 50), range 0..100 unless told, span 300
    // degrees: a quarter turn is 30 units.
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("stepAmount");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<int>("expected");
    const int rotary = KnobController::Rotary;
    const int linear = KnobController::Linear;
    const QPoint top(50, 30), right(70, 50), bottom(50, 70), left(30, 50);
    // Top to right is a quarter turn clockwise: +30 units plus a half, truncated, gives 30, and 50
    // + 30 = 80.
    QTest::newRow("rotary quarter clockwise") << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{top, right} << 80;
    // -30 units plus a half, truncated toward zero: 29.
    QTest::newRow("rotary quarter counter-clockwise")
        << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{top, left} << 21;
    // The pointer moves from just below 9 o'clock to just above it, about 28.07 degrees clockwise,
    // or 9.36 units. With the half added this truncates to 9, giving 59. Across this line the raw
    // angle jumps by a full turn.
    QTest::newRow("rotary up across 9 o'clock")
        << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{{30, 55}, {30, 45}} << 59;
    // The same 9.36 units the other way: −9.36 + 0.5 = −8.86 truncates to −8, giving 42.
    QTest::newRow("rotary down across 9 o'clock")
        << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{{30, 45}, {30, 55}} << 42;
    // Four quarter turns would add 120 units from 50; the value stops at the maximum, 100.
    QTest::newRow("rotary full turn pins the maximum")
        << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{top, right, bottom, left, top} << 100;
    QTest::newRow("rotary full turn back pins the minimum")
        << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{top, left, bottom, right, top} << 0;
    QTest::newRow("rotary there and back") << rotary << 100 << 0 << 50 << 0 << QList<QPoint>{top, right, top} << 50;
    // With a step of 5, one pixel moves to the next multiple of 5 in its direction: up from 12
    // gives 15, down gives 10, and two pixels right give 15 and then 20.
    QTest::newRow("step 5 from 12, one pixel up")
        << linear << 100 << 5 << 12 << 0 << QList<QPoint>{{50, 50}, {50, 49}} << 15;
    QTest::newRow("step 5 from 12, one pixel down")
        << linear << 100 << 5 << 12 << 0 << QList<QPoint>{{50, 50}, {50, 51}} << 10;
    QTest::newRow("step 5 from 12, two pixels right")
        << linear << 100 << 5 << 12 << 0 << QList<QPoint>{{50, 50}, {52, 50}} << 20;
    // The first pixel up snaps 12 to 15; the next two pixels down then step on the grid to 10 and
    // 5, never back to 12.
    QTest::newRow("step 5, the grid holds for the whole drag")
        << linear << 100 << 5 << 12 << 0 << QList<QPoint>{{50, 50}, {50, 49}, {50, 51}} << 5;
    // Ranges set the pixels per unit: 0..255 takes two, so 10 pixels up add 5. Three pixels left
    // are −1.5, truncated to −1 (99).
    QTest::newRow("0..255, two pixels a unit")
        << linear << 255 << 0 << 100 << 0 << QList<QPoint>{{50, 50}, {50, 40}} << 105;
    QTest::newRow("0..255, toward zero")
        << linear << 255 << 0 << 100 << 0 << QList<QPoint>{{50, 50}, {47, 50}} << 99;
    // At twenty pixels a unit, 39 pixels are one unit and 40 are two.
    QTest::newRow("0..10, twenty pixels a unit, 39")
        << linear << 10 << 0 << 5 << 0 << QList<QPoint>{{50, 50}, {50, 11}} << 6;
    QTest::newRow("0..10, twenty pixels a unit, 40")
        << linear << 10 << 0 << 5 << 0 << QList<QPoint>{{50, 50}, {50, 10}} << 7;
    QTest::newRow("0..1000, one pixel a unit")
        << linear << 1000 << 0 << 500 << 0 << QList<QPoint>{{50, 50}, {80, 50}} << 530;
    // Right and up add while left and down subtract, so 20 right and 20 down net zero.
    QTest::newRow("0..100, five pixels a unit, diagonal cancels")
        << linear << 100 << 0 << 50 << 0 << QList<QPoint>{{50, 50}, {70, 70}} << 50;
    // Exactly Ctrl on the press sets the default, 30, and the 10-pixel drag that follows changes
    // nothing.
    QTest::newRow("Ctrl resets, no drag")
        << linear << 100 << 0 << 50 << int(Qt::ControlModifier) << QList<QPoint>{{50, 50}, {50, 40}} << 30;
    // With Shift added, the modifiers are no longer exactly Ctrl, so it drags at the plain rate:
    // 10 pixels up at five a unit give 52.
    QTest::newRow("Ctrl+Shift drags")
        << linear << 100 << 0 << 50 << int(Qt::ControlModifier | Qt::ShiftModifier)
        << QList<QPoint>{{50, 50}, {50, 40}} << 52;
    QTest::newRow("Ctrl resets a rotary knob")
        << rotary << 100 << 0 << 50 << int(Qt::ControlModifier) << QList<QPoint>{top, right} << 30;
}

void TestKnobController::drags()
{
    QFETCH(int, operation);
    QFETCH(int, maximum);
    QFETCH(int, stepAmount);
    QFETCH(int, start);
    QFETCH(int, modifiers);
    QFETCH(QList<QPoint>, points);
    QFETCH(int, expected);
    KnobController knob;
    knob.resize(100, 100);
    knob.setOperationType(KnobController::OperationType(operation));
    knob.setStepAmount(stepAmount);
    knob.setMaximumValue(maximum);
    // 30 is the default the Ctrl rows expect.
    knob.setDefaultValue(30);
    knob.setValue(start);
    // Shown as its own top-level window, so drag() maps the points to the knob's own coordinates.
    knob.show();
    QVERIFY(QTest::qWaitForWindowExposed(&knob, kTestWait));
    drag(&knob, points, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(knob.value(), expected);
}

void TestKnobController::singleValueAndZeroSpanTurnNothing()
{
    FakeMemAPI api;
    // The fake reports this address with a single value, 5, so the knob's range has equal ends.
    api.defineItem(kSingleValue, FakeMemAPI::Item{"SMD_ITEM_UID_TestSingle", 5, 5, 5, 1, 8});
    KnobController single;
    single.resize(100, 100);
    single.setAddress(kSingleValue);
    single.setMemAPI(&api);
    single.show();
    QVERIFY(QTest::qWaitForWindowExposed(&single, kTestWait));
    single.grab(); // paints without dividing by the empty range
    api.resetCounters();
    // The same shown knob is switched between modes, and each drag goes a quarter turn clockwise
    // and then out toward the corner.
    for (auto type : {KnobController::Rotary, KnobController::Linear}) {
        single.setOperationType(type);
        drag(&single, {{50, 30}, {70, 50}, {90, 10}});
    }
    // Neither mode writes to the API, and the value stays at 5.
    QCOMPARE(api.calls("setValue"), 0);
    QCOMPARE(single.value(), 5);

    KnobController flat;
    flat.resize(100, 100);
    // A zero span leaves rotary drags no angle to convert into units; the value stays 40.
    flat.setSpanAngle(0);
    flat.setValue(40);
    flat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&flat, kTestWait));
    flat.grab();
    drag(&flat, {{50, 30}, {70, 50}, {50, 70}});
    QCOMPARE(flat.value(), 40);
    // rotaryValue, given the flat knob's value, its range and a zero, returns 40 unchanged.
    QCOMPARE(KnobController::rotaryValue(40, 0, 100, 0, 1.0), 40);
    // Empty and inverted ranges give 20 pixels a unit, the same as 0..10. INT_MIN..INT_MAX, whose
    // width overflows int, gives 1.
    QCOMPARE(KnobController::pixelsPerUnit(5, 5), 20);
    QCOMPARE(KnobController::pixelsPerUnit(0, -1), 20);
    QCOMPARE(KnobController::pixelsPerUnit(INT_MIN, INT_MAX), 1);
}

void TestKnobController::preferenceSwitchesTheDragMode()
{
    EditorTestEnvironment env;
    // Settings are cleared first, so a stored drag-mode preference can't decide the mode before
    // the explicit calls.
    env.clearSettings();
    FakeMemAPI api;
    EditorWindow window(&api, nullptr);
    auto* knob = new KnobController(&window);
    knob->setGeometry(600, 300, 100, 100);
    // Raised above the window's other children so the drag lands on the knob.
    knob->raise();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kTestWait));
    // The same gesture: a quarter turn clockwise, then straight right.
    const QList<QPoint> gesture{{50, 30}, {70, 50}, {90, 50}};

    // Setting the preference on the window changes the drag mode of the knob it holds, as the
    // check after each call shows.
    window.setKnobOperationType(0);
    QCOMPARE(knob->operationType(), KnobController::Rotary);
    knob->setValue(50);
    drag(knob, gesture);
    // The quarter turn adds 30 units; the last move stays at 3 o'clock and adds nothing.
    QCOMPARE(knob->value(), 80);

    window.setKnobOperationType(1);
    QCOMPARE(knob->operationType(), KnobController::Linear);
    knob->setValue(50);
    drag(knob, gesture);
    QCOMPARE(knob->value(), 54); // 40 right, 20 down, five pixels a unit
}

void TestKnobController::wheel_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("expected");
    // One notch moves one unit, even though the step amount is 5.
    QTest::newRow("one notch is one unit whatever the step") << QList<int>{120} << 51;
    // Part notches add up: four deltas of 30 reach 120, one unit.
    QTest::newRow("four quarter notches") << QList<int>{30, 30, 30, 30} << 51;
    // The 90 left over is dropped when the direction turns, so −120 alone moves one unit down.
    QTest::newRow("turning back drops the rest") << QList<int>{90, -120} << 49;
    QTest::newRow("two notches down") << QList<int>{-240} << 48;
}

void TestKnobController::wheel()
{
    QFETCH(QList<int>, deltas);
    QFETCH(int, expected);
    KnobController knob;
    knob.resize(60, 60);
    knob.setStepAmount(5);
    knob.setValue(50);
    for (int delta : deltas)
        sendWheel(&knob, delta);
    QCOMPARE(knob.value(), expected);
    // A disabled knob ignores the wheel, so the value stays where the rows left it.
    knob.setEnabled(false);
    sendWheel(&knob, 120);
    QCOMPARE(knob.value(), expected);
}

void TestKnobController::editorRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("thick");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("rect");
    // The rows fit a width of 2 × radius + thick, held to the knob's width, and a height of
    // textHeight + 6, centred with truncation. Defaults give 40 × 17 at ((60 − 40) / 2, (60 − 17)
    // / 2) = (10, 21).
    QTest::newRow("defaults") << QSize(60, 60) << 2 << 19 << 11 << QRect(10, 21, 40, 17);
    // The 40-wide field is cut to the 30-pixel knob at x 0, and y is (40 − 17) / 2 = 11.
    QTest::newRow("narrow knob") << QSize(30, 40) << 2 << 19 << 11 << QRect(0, 11, 30, 17);
    QTest::newRow("thick ring, tall text") << QSize(80, 80) << 6 << 25 << 14 << QRect(12, 30, 56, 20);
}

void TestKnobController::editorRect()
{
    QFETCH(QSize, size);
    QFETCH(int, thick);
    QFETCH(int, radius);
    QFETCH(int, textHeight);
    QFETCH(QRect, rect);
    QCOMPARE(KnobController::editorRect(size.width(), size.height(), thick, radius, textHeight), rect);
}

void TestKnobController::editorFollowsTheKnob()
{
    KnobPage page;
    page.openEditor();
    QLineEdit* editor = page.knob->lineEdit();
    // The field is a child of the window, not of the knob, so its geometry is the knob's position
    // plus the editor rectangle.
    QCOMPARE(editor->parentWidget(), &page.window);
    QCOMPARE(editor->geometry(), QRect(110, 71, 40, 17));
    QCOMPARE(editor->text(), QStringLiteral("10"));
    QCOMPARE(editor->selectedText(), QStringLiteral("10"));
    QVERIFY(editor->hasFocus());
    QVERIFY(!editor->testAttribute(Qt::WA_InputMethodEnabled));
    // Moving the knob moves the field: (150, 100) + (10, 21) = (160, 121).
    page.knob->move(150, 100);
    QCOMPARE(editor->geometry(), QRect(160, 121, 40, 17));
    // A text height of 15 makes the field 21 high, at y = 100 + (60 − 21) / 2 = 119.
    page.knob->setTextHeight(15);
    QCOMPARE(editor->geometry(), QRect(160, 119, 40, 21));
    // Opening the field writes nothing to the API.
    QCOMPARE(page.api.calls("setValue") + page.api.calls("setString"), 0);
}

void TestKnobController::editorCommitsOrDiscards_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("written");
    // Only a text that differs from the one shown is written: Enter on the same "10" writes
    // nothing, while Enter, keypad Enter, focus loss and hiding the knob all write "25", and
    // Escape discards it.
    QTest::newRow("Enter, unchanged") << QString() << "enter" << QStringList{};
    QTest::newRow("Enter, retyped the same") << "10" << "enter" << QStringList{};
    QTest::newRow("Enter, changed") << "25" << "enter" << QStringList{"25"};
    QTest::newRow("keypad Enter, changed") << "25" << "keypad" << QStringList{"25"};
    QTest::newRow("Escape") << "25" << "escape" << QStringList{};
    QTest::newRow("focus moves away") << "25" << "focus" << QStringList{"25"};
    QTest::newRow("knob hidden") << "25" << "hide" << QStringList{"25"};
}

void TestKnobController::editorCommitsOrDiscards()
{
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QStringList, written);
    KnobPage page;
    page.openEditor();
    QLineEdit* editor = page.knob->lineEdit();
    // The opened field has all its text selected, so typed keys replace "10" rather than add to
    // it.
    if (!typed.isEmpty())
        QTest::keyClicks(editor, typed);
    if (action == "enter")
        QTest::keyClick(editor, Qt::Key_Return);
    else if (action == "keypad")
        QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    else if (action == "escape")
        QTest::keyClick(editor, Qt::Key_Escape);
    else if (action == "focus")
        page.other->setFocus();
    else if (action == "hide")
        page.knob->hide();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QStringList got;
    for (const std::string& s : page.api.stringWrites())
        got << QString::fromStdString(s);
    QCOMPARE(got, written);
    QVERIFY(!page.knob->isEditing());
    // The stored level keeps its 10 unless "25" was written.
    QCOMPARE(page.api.stored(FakeMemAPI::kLevel, 0, 0), written.isEmpty() ? 10 : 25);
    // Enter and Escape give the focus back to the knob.
    if (action == "escape" || action == "enter")
        QCOMPARE(QApplication::focusWidget(), page.knob);
}

void TestKnobController::unparsableEntryChangesNothingShown()
{
    KnobPage page;
    page.openEditor();
    QTest::keyClicks(page.knob->lineEdit(), "abc");
    QTest::keyClick(page.knob->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The entry still reaches setString once, yet the knob's string and value stay at 10.
    QCOMPARE(page.api.calls("setString"), 1);
    QCOMPARE(page.knob->string(), QStringLiteral("10"));
    QCOMPARE(page.knob->value(), 10);
}

// Checks that the field does not exist before the first edit, that exactly one is made then, and
// that a later edit reuses it.
void TestKnobController::editorIsMadeWhenAnEditStarts()
{
    KnobPage page;
    QVERIFY(page.window.findChildren<KnobControllerPrivate::LineEdit*>().isEmpty());
    page.openEditor();
    const QList<KnobControllerPrivate::LineEdit*> made = page.window.findChildren<KnobControllerPrivate::LineEdit*>();
    QCOMPARE(made.size(), 1);
    QCOMPARE(page.knob->lineEdit(), made.first());
    // Tab leaves the field for the widget after the knob (the knob itself
    // takes Tab focus), as with a field made together with the knob.
    QTest::keyClicks(made.first(), "25");
    QTest::keyClick(made.first(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), page.other);
    // Leaving the field with Tab commits the typed 25.
    QCOMPARE(page.api.stored(FakeMemAPI::kLevel, 0, 0), 25);
    page.openEditor();
    // The second edit finds the same single field, not a new one.
    QCOMPARE(page.window.findChildren<KnobControllerPrivate::LineEdit*>(), made);
}

void TestKnobController::knobDestroyedWithItsEditorOpen()
{
    KnobPage page;
    page.openEditor();
    QTest::keyClicks(page.knob->lineEdit(), "25");
    QPointer<QLineEdit> editor = page.knob->lineEdit();
    // Deleting the knob also removes its field, although the window is that field's parent, and
    // leaves the fake with no registrations.
    delete page.knob;
    // A deleted QObject leaves its parent's children, so the window won't delete it again; the
    // pointer is cleared so nothing later uses it.
    page.knob = nullptr;
    QVERIFY(editor.isNull());
    QVERIFY(page.window.findChildren<KnobControllerPrivate::LineEdit*>().isEmpty());
    QCOMPARE(page.api.registrationCount(), 0);
    // Whatever has the focus now takes the keys; nothing reaches a dead knob.
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Escape);
    page.other->setFocus();
    QTest::keyClick(page.other, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Escape to whatever took the focus and Enter in the other field make no setString call.
    QCOMPARE(page.api.calls("setString"), 0);
}

// Generates main with an application object and runs every private slot of the test class.
QTEST_MAIN(TestKnobController)
#include "tst_KnobController.moc"

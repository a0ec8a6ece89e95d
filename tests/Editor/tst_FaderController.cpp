// The channel fader: value and handle position, grabbing only the handle,
// drags past the ends, double-click jumps, Ctrl reset, wheel remainders, an
// item with a single value, the painted handle, and a level from the
// processor that is none of the fader table's steps.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "Controls/FaderController.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ParameterTable.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSingleValue = 20; // a fake-only address (test UID) whose minimum equals its maximum

// Without a position, the event lands at the fader's horizontal centre at y 100, inside its
// 220-row height. The delta is vertical in eighths of a degree, so 120 is one notch. sendEvent
// delivers it synchronously, so the value can be checked right after.
void sendWheel(QWidget* widget, int angle, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        at = QPointF(widget->width() / 2.0, 100);
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A shown top-level fader, so real mouse events reach it through its window.
struct ShownFader {
    FaderController fader;
    ShownFader()
    {
        fader.resize(30, 220);
        fader.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fader));
    }
    QWindow* window() { return fader.windowHandle(); }
};

} // namespace

class TestFaderController : public QObject {
    Q_OBJECT

private slots:
    void positionAndValue_data();
    void positionAndValue();
    void mouse_data();
    void mouse();
    void wheel_data();
    void wheel();
    void wheelOutsideOnlyTakesTheFocus();
    void singleValueRangeDrawsAtBottomAndWritesNothing();
    void processorChangeMovesTheHandleQuietly();
    void handleIsTwoBarsWithAGapAtTheValue();
    void offTableLevelSitsAtTheNearestStep_data();
    void offTableLevelSitsAtTheNearestStep();
};

void TestFaderController::positionAndValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("position");
    // The track runs from 206 (the minimum) to 9 (the maximum), 197 pixels. The middle of
    // -100..100 is (206 + 9)/2 = 107.5. An empty range draws at the bottom.
    QTest::newRow("minimum at the bottom") << 0 << 0 << 255 << 206.0;
    QTest::newRow("maximum at the top") << 255 << 0 << 255 << 9.0;
    QTest::newRow("signed range, middle") << 0 << -100 << 100 << 107.5;
    QTest::newRow("empty range") << 5 << 5 << 5 << 206.0;
}

void TestFaderController::positionAndValue()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(double, position);
    QCOMPARE(FaderController::positionOfValue(value, minimum, maximum), position);
    // valueAtPosition inverts positionOfValue for each row. Positions above the top give the
    // maximum and positions below the bottom give the minimum.
    QCOMPARE(FaderController::valueAtPosition(position, minimum, maximum), value);
    // Beyond the scale the handle holds at an end.
    QCOMPARE(FaderController::valueAtPosition(-500, minimum, maximum), maximum);
    QCOMPARE(FaderController::valueAtPosition(900, minimum, maximum), minimum);
    // One pixel over 0..255 is one or two units, truncated toward zero.
    QCOMPARE(FaderController::valueAtPosition(205, 0, 255), 1);
    QCOMPARE(FaderController::valueAtPosition(204, 0, 255), 2);
}

void TestFaderController::mouse_data()
{
    // The unbound fader works on 0..255. The handle of 128 sits at y 107
    // (206 - 128 * 197 / 255 = 107.1); a press grabs 9 pixels above and below.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<int>("moveY");
    QTest::addColumn<int>("expected");
    // A press at 110 grabs the handle at 107 with a 3-pixel offset. Moving to 100 puts the handle
    // at 97: (206 - 97)·255/197 ≈ 141.1, truncated to 141.
    QTest::newRow("press on the handle, no move") << 128 << false << 0 << 110 << 110 << 128;
    QTest::newRow("grab below the gap keeps the offset") << 128 << false << 0 << 110 << 100 << 141;
    QTest::newRow("one pixel up from the bottom") << 0 << false << 0 << 206 << 205 << 1;
    QTest::newRow("grab at the band's lower edge") << 128 << false << 0 << 116 << 116 << 128;
    QTest::newRow("press away from the handle") << 128 << false << 0 << 180 << 150 << 128;
    QTest::newRow("press just outside the band") << 128 << false << 0 << 117 << 60 << 128;
    QTest::newRow("drag past the top") << 128 << false << 0 << 107 << 0 << 255;
    QTest::newRow("drag past the bottom") << 128 << false << 0 << 107 << 219 << 0;
    // A double-click at 50 jumps the handle there: (206 - 50)·255/197 ≈ 201.9, truncated to 201. A
    // following press at 50 lands on the new handle, so dragging to 206 reaches 0.
    QTest::newRow("double-click away jumps to the pointer") << 128 << true << 0 << 50 << -1 << 201;
    QTest::newRow("double-click then drag") << 128 << true << 0 << 50 << 206 << 0;
    // Ctrl on the handle sets the default of 40 given in mouse(). Ctrl away from the handle
    // changes nothing.
    QTest::newRow("Ctrl+press on the handle resets") << 128 << false << int(Qt::ControlModifier) << 107 << 60 << 40;
    QTest::newRow("Ctrl+press away does nothing") << 128 << false << int(Qt::ControlModifier) << 180 << 60 << 128;
}

void TestFaderController::mouse()
{
    QFETCH(int, start);
    QFETCH(bool, doubleClick);
    QFETCH(int, modifiers);
    QFETCH(int, pressY);
    QFETCH(int, moveY);
    QFETCH(int, expected);
    ShownFader shown;
    FaderController& fader = shown.fader;
    fader.setDefaultValue(40);
    fader.setValue(start);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    if (doubleClick) {
        QTest::mouseDClick(shown.window(), Qt::LeftButton, mods, QPoint(15, pressY));
        if (moveY >= 0) {
            QTest::mousePress(shown.window(), Qt::LeftButton, mods, QPoint(15, pressY));
            QTest::mouseMove(shown.window(), QPoint(15, moveY));
            QTest::mouseRelease(shown.window(), Qt::LeftButton, mods, QPoint(15, moveY));
        }
    } else {
        QTest::mousePress(shown.window(), Qt::LeftButton, mods, QPoint(15, pressY));
        QTest::mouseMove(shown.window(), QPoint(15, moveY));
        QTest::mouseRelease(shown.window(), Qt::LeftButton, mods, QPoint(15, moveY));
    }
    // After the release no drag is left active and the grab offset is cleared, in every row.
    QCOMPARE(fader.value(), expected);
    QVERIFY(!fader.isDragging());
    QCOMPARE(fader.dragOffset(), 0);
}

void TestFaderController::wheel_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("remainder");
    // One notch of 120 moves one unit. Smaller deltas accumulate: four 30s make one notch, while
    // three leave 90 held. A delta against the held direction drops the rest first: 90 then -120
    // steps down once, and -60 then 90 keeps only the 90. 360 then 60 gives three steps and 60
    // held.
    QTest::newRow("one notch up") << QList<int>{120} << 101 << 0;
    QTest::newRow("one notch down") << QList<int>{-120} << 99 << 0;
    QTest::newRow("four quarter notches") << QList<int>{30, 30, 30, 30} << 101 << 0;
    QTest::newRow("three quarters keep the rest") << QList<int>{30, 30, 30} << 100 << 90;
    QTest::newRow("turning back drops the rest") << QList<int>{90, -120} << 99 << 0;
    QTest::newRow("turning back, then forward") << QList<int>{-60, 90} << 100 << 90;
    QTest::newRow("fast wheel") << QList<int>{360, 60} << 103 << 60;
}

void TestFaderController::wheel()
{
    QFETCH(QList<int>, deltas);
    QFETCH(int, expected);
    QFETCH(int, remainder);
    // Item 10 has a 0..1000 range and starts at 100. The checks require the shown value and the
    // value stored in memory to move together.
    FakeMemAPI api;
    api.defineItem(10, FakeMemAPI::Item{"SMD_ITEM_UID_TestFader", 0, 1000, 0, 1, 8});
    api.deviceWrite(10, 0, 0, 100);
    FaderController fader;
    fader.resize(30, 220);
    fader.setAddress(10);
    fader.setMemAPI(&api);
    for (int delta : deltas)
        sendWheel(&fader, delta);
    QCOMPARE(fader.value(), expected);
    QCOMPARE(api.stored(10, 0, 0), expected);
    QCOMPARE(fader.wheelRemainder(), remainder);
}

void TestFaderController::wheelOutsideOnlyTakesTheFocus()
{
    QWidget window;
    auto* fader = new FaderController(&window);
    fader->setGeometry(0, 0, 30, 220);
    auto* other = new QLineEdit(&window);
    other->setGeometry(40, 0, 80, 20);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    fader->setValue(50);
    // y 300 lies below the 220-row fader. The notch changes nothing, but the fader takes the focus
    // from the line edit.
    sendWheel(fader, 120, QPointF(15, 300));
    QCOMPARE(fader->value(), 50);
    QCOMPARE(QApplication::focusWidget(), fader);
}

void TestFaderController::singleValueRangeDrawsAtBottomAndWritesNothing()
{
    FakeMemAPI api;
    // Minimum and maximum are both 5, so positions cannot be scaled across the range.
    api.defineItem(kSingleValue, FakeMemAPI::Item{"SMD_ITEM_UID_TestSingle", 5, 5, 5, 1, 8});
    ShownFader shown;
    FaderController& fader = shown.fader;
    fader.setAddress(kSingleValue);
    fader.setMemAPI(&api);
    QCOMPARE(fader.handlePosition(), 206.0);
    fader.grab(); // paints without dividing by the empty range
    // Counters are reset after binding, so only the press, drag and double-click that follow are
    // counted. None of them may call setValue, and the value stays 5.
    api.resetCounters();
    QTest::mousePress(shown.window(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 206));
    QTest::mouseMove(shown.window(), QPoint(15, 100));
    QTest::mouseRelease(shown.window(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 100));
    QTest::mouseDClick(shown.window(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 60));
    QCOMPARE(api.calls("setValue"), 0);
    QCOMPARE(fader.value(), 5);

    // The same for an unbound fader given an empty range.
    FaderController unbound;
    // A maximum of 0 against the unbound fader's minimum of 0 leaves the same empty range. It too
    // must sit at the bottom, and painting it must succeed.
    unbound.setMaximumValue(0);
    QCOMPARE(unbound.handlePosition(), 206.0);
    unbound.grab();
}

void TestFaderController::processorChangeMovesTheHandleQuietly()
{
    FakeMemAPI api;
    FaderController fader;
    fader.resize(30, 220);
    fader.setAddress(FakeMemAPI::kLevel);
    fader.setMemAPI(&api);
    QSignalSpy updated(&fader, &FaderController::valueUpdated);
    QSignalSpy changed(&fader, &FaderController::valueChanged);
    QSignalSpy pressed(&fader, &FaderController::pressed);
    api.resetCounters();
    // A change arriving through deviceWrite moves the handle to the top, 9. It emits valueUpdated
    // once, emits neither valueChanged nor pressed, and writes nothing back.
    api.deviceWrite(FakeMemAPI::kLevel, 0, 0, 100);
    QCOMPARE(fader.handlePosition(), 9.0);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(api.calls("setValue"), 0);
}

void TestFaderController::handleIsTwoBarsWithAGapAtTheValue()
{
    FaderController fader;
    fader.resize(30, 220);
    // The value row itself is left unpainted between the two white bars.
    fader.setValue(0); // handle at 206: bars 203..205 and 207..209
    QImage image = fader.grab().toImage();
    QCOMPARE(image.pixelColor(4, 204), QColor(Qt::white));
    QCOMPARE(image.pixelColor(4, 208), QColor(Qt::white));
    QVERIFY(image.pixelColor(4, 206) != QColor(Qt::white));

    fader.setValue(255); // handle at 9: bars 6..8 and 10..12, level bar from 13 down
    image = fader.grab().toImage();
    QCOMPARE(image.pixelColor(4, 7), QColor(Qt::white));
    QCOMPARE(image.pixelColor(4, 11), QColor(Qt::white));
    // Column 15 carries the level bar, which differs from the background at column 2. Its colour
    // is the same at row 150 and at row 20.
    const QColor background = image.pixelColor(2, 150);
    const QColor bar = image.pixelColor(15, 150);
    QVERIFY(bar != background);
    QVERIFY(image.pixelColor(15, 150) == image.pixelColor(15, 20));
}

void TestFaderController::offTableLevelSitsAtTheNearestStep_data()
{
    // The raw fader level and the index of its nearest step (a tie goes to
    // the lower step). The steps around: index 0 -1351, 1 -1150, 2 -900;
    // 189 -2, 190 0, 191 2; 254 118, 255 120.
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("step");
    // -1350 is 1 from step 0 (-1351). -1000 is 100 from -900 but 150 from -1150, so it takes step
    // 2. -1025 is 125 from each neighbour, so it goes to the lower step 1. -1, 1 and 119 are also
    // ties: -1 goes to 189, 1 to 190 and 119 to 254.
    QTest::newRow("just above the lowest step") << -1350 << 0;
    QTest::newRow("between two steps, nearer the upper") << -1000 << 2;
    QTest::newRow("midway between two steps") << -1025 << 1;
    QTest::newRow("just below 0 dB") << -1 << 189;
    QTest::newRow("just above 0 dB, a number that is also an index") << 1 << 190;
    QTest::newRow("just below the top step") << 119 << 254;
}

void TestFaderController::offTableLevelSitsAtTheNearestStep()
{
    QFETCH(int, raw);
    QFETCH(int, step);
    const std::vector<int32_t>& steps = ParameterTableRegistry::find(SMD_ChProcInFaderLevel)->steps();
    // binary_search relies on the steps being in ascending order. Here it proves the raw level is
    // not itself a step.
    QVERIFY(!std::binary_search(steps.begin(), steps.end(), raw));
    RDQ4MemAPI api;
    // A failed read returns INT32_MIN, so it can never equal the raw level.
    auto memory = [&api] {
        bool ok = false;
        const int v = api.readValue(SMD_ChProcInFaderLevel, 0, 0, &ok, false);
        return ok ? v : INT32_MIN;
    };
    ShownFader shown;
    FaderController& fader = shown.fader;
    fader.setAddress(SMD_ChProcInFaderLevel);
    fader.setMemAPI(&api);
    // As a processor's level arrives: written raw, not through the table.
    QVERIFY(api.writeValue(SMD_ChProcInFaderLevel, 0, 0, raw, false));
    QCOMPARE(memory(), raw);

    // Drawn at the nearest step, on the track, and the memory keeps the value.
    QCOMPARE(fader.shownValue(), step);
    const double position = fader.handlePosition();
    QCOMPARE(position, FaderController::positionOfValue(step, fader.minimumValue(), fader.maximumValue()));
    QVERIFY(position >= FaderController::kTop && position <= FaderController::kBottom);
    const QImage image = fader.grab().toImage();
    // The bars sit 2 rows either side of the truncated handle row, as in
    // handleIsTwoBarsWithAGapAtTheValue.
    const int y = int(std::trunc(position));
    QCOMPARE(image.pixelColor(4, y - 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(4, y + 2), QColor(Qt::white));
    QCOMPARE(memory(), raw);

    // The handle is grabbed where it is drawn; a drag writes a step.
    const int to = y > 100 ? y - 20 : y + 20;
    QTest::mousePress(shown.window(), Qt::LeftButton, Qt::NoModifier, QPoint(15, y));
    QVERIFY(fader.isDragging());
    QTest::mouseMove(shown.window(), QPoint(15, to));
    QTest::mouseRelease(shown.window(), Qt::LeftButton, Qt::NoModifier, QPoint(15, to));
    QVERIFY(memory() != raw);
    // After the drag, memory holds one of the table's steps instead of the raw level, and the
    // shown value equals the value.
    QVERIFY(std::binary_search(steps.begin(), steps.end(), memory()));
    QCOMPARE(fader.shownValue(), fader.value());

    // A wheel notch steps from the step shown.
    QVERIFY(api.writeValue(SMD_ChProcInFaderLevel, 0, 0, raw, false));
    // The raw level is written again first. A notch then moves one index from the shown step: up
    // unless the step is already 255. Memory then holds steps[value], so the fader's value is an
    // index into the step table.
    sendWheel(&fader, step < 255 ? 120 : -120);
    QCOMPARE(fader.value(), step < 255 ? step + 1 : step - 1);
    QCOMPARE(memory(), steps[std::size_t(fader.value())]);
}

QTEST_MAIN(TestFaderController)
#include "tst_FaderController.moc"

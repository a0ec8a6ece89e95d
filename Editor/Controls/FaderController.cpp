/*
 * Runs a vertical fader whose value maps linearly onto fixed pixel rows between kTop and kBottom.
 * Painting, grabbing and wheel steps all start from shownValue. On the RDQ4 memory API, shownValue
 * can replace a raw value that is not one of its table's steps with that value's step. A drag is a
 * press inside grabRect, moves while the left button is held, and a release. The press stores the
 * pointer's offset from the handle, and each move maps pointer plus offset back to a value.
 * updateValue marshals observer calls onto the GUI thread and then emits valueUpdated.
 */
#include "Controls/FaderController.h"

#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include <cmath>

namespace {

// The scale lines; the one at 59 is the nominal-level mark.
constexpr int kScaleLines[] = {9, 33, 59, 80, 100, 121, 141, 168, 182, 195, 206};
// paintEvent draws this line in a lighter grey than the other lines.
constexpr int kNominalLine = 59;

} // namespace

FaderController::FaderController(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setValue(0);
    setMaximumValue(255);
    connect(this, &FaderController::_updateValue, this,
            qOverload<>(&FaderController::updateValue), Qt::QueuedConnection);
}

FaderController::~FaderController()
{
    releaseBinding();
}

// ---------------------------------------------------------------------------
// Geometry

double FaderController::positionOfValue(int value, int minimum, int maximum)
{
    // An item with a single value (or an unbound fader given an empty range)
    // has no travel to divide; it rests at the bottom.
    if (maximum <= minimum)
        return kBottom;
    // k is pixels per value step. For a range of 0 to 255, k is about 0.7725, so 255 sits at row 9
    // and 0 at row 206.
    const double k = double(kTravel) / (double(maximum) - double(minimum));
    return kBottom - (double(value) - double(minimum)) * k;
}

int FaderController::valueAtPosition(double position, int minimum, int maximum)
{
    // A NaN or infinite position would pass through qBound, so it returns the minimum.
    if (maximum <= minimum || !std::isfinite(position))
        return minimum;
    const double yh = qBound(double(kTop), position, double(kBottom));
    // For a range of 0 to 255, position 107.5 gives 255 - 98.5 x 255 / 197 = 127.5, which
    // truncates to 127.
    const double v = double(maximum) - (yh - kTop) * (double(maximum) - double(minimum)) / kTravel;
    // Truncation goes toward zero, so in a negative range -3.7 becomes -3.
    return int(std::trunc(qBound(double(minimum), v, double(maximum))));
}

int FaderController::shownValue() const
{
    int shown = value();
    // A raw value off the table comes through the parameter API unconverted,
    // where it would read as a step index far outside the track (or as the
    // wrong step): the raw value itself decides the nearest step.
    auto* api = dynamic_cast<RDQ4MemAPI*>(memAPI());
    if (api != nullptr && isBound() && api->engine() != nullptr) {
        bool ok = false;
        int32_t step = api->readValue(address(), addressX(), addressY(), &ok, false);
        // The raw read replaces the value only when the read succeeds and both presentation calls
        // return true. The final qBound keeps even that result inside the range.
        if (ok && rdq4present::tableSnap(*api->engine(), address(), step) && rdq4present::tableToIndex(address(), step))
            shown = step;
    }
    return qBound(minimumValue(), shown, maximumValue());
}

double FaderController::handlePosition() const
{
    return positionOfValue(shownValue(), minimumValue(), maximumValue());
}

QRect FaderController::grabRect() const
{
    // The band is 19 rows centred on the truncated handle row. For example, a handle at 107.5 is
    // grabbed on rows 98 to 116.
    const int yv = int(std::trunc(handlePosition()));
    return QRect(rect().left() + 2, yv - kGrabReach, handleWidth(width()), 2 * kGrabReach + 1);
}

// ---------------------------------------------------------------------------
// Refresh and painting

void FaderController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    update();
    emit valueUpdated();
}

void FaderController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QRect r = rect();
    for (int y : kScaleLines) {
        pen.setColor(y == kNominalLine ? QColor(0x5f, 0x5f, 0x5f) : QColor(Qt::black));
        painter.setPen(pen);
        painter.drawLine(r.left() + 1, y, r.right() - 1, y);
    }

    // The handle position is the gap row. At 107.5, the top bar covers rows 104 to 106, the gap is
    // row 107, and the lower bar covers rows 108 to 110.
    const int handleTop = int(std::trunc(handlePosition() - kHandleHeight));
    const int hw = handleWidth(width());
    const int barTop = handleTop + 7;
    // The level bar runs from 7 rows below handleTop down to kBottom. With the handle at 206,
    // barTop is 210, so no bar is drawn.
    if (barTop <= kBottom)
        painter.fillRect(levelBarX(width()), barTop, levelBarWidth(width()), kBottom - barTop + 1,
                         QColor(125, 125, 125, 128));
    painter.fillRect(r.left() + 3, handleTop, hw, kHandleHeight, Qt::white);
    painter.fillRect(r.left() + 3, handleTop + kHandleHeight + 1, hw, kHandleHeight, Qt::white);
}

void FaderController::changeEvent(QEvent* event)
{
    // The widget repaints whenever it is enabled or disabled.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse and wheel

void FaderController::dragTo(int pointerY)
{
    const int minimum = minimumValue();
    const int maximum = maximumValue();
    if (maximum <= minimum)
        return;
    // The stored offset keeps the grab point under the pointer. A press 4 rows below the handle
    // stores -4, so the handle follows the pointer without jumping.
    setValue(valueAtPosition(double(pointerY) + m_dragOffset, minimum, maximum));
}

void FaderController::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only the handle is grabbed: a press on the scale neither jumps nor pages.
    if (!grabRect().contains(event->pos()))
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // A Ctrl press on the handle resets the value and starts no drag.
        setValue(defaultValue());
        return;
    }
    m_dragOffset = int(std::trunc(handlePosition())) - event->pos().y();
    m_dragging = true;
}

void FaderController::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves with no button held, and these are ignored.
    if (!isEnabled() || !m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    dragTo(event->pos().y());
}

void FaderController::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Any left release ends the drag, even on a disabled fader.
    m_dragging = false;
    m_dragOffset = 0;
}

void FaderController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // A zero offset puts the handle under the pointer. Because m_dragging is set, moves that
    // follow keep dragging from there.
    m_dragOffset = 0;
    m_dragging = true;
    dragTo(event->pos().y());
}

void FaderController::wheelEvent(QWheelEvent* event)
{
    if (isEnabled() && rect().contains(event->position().toPoint())) {
        // The step stays 0 until m_wheel has gathered enough angle for a whole step.
        const int step = m_wheel.add(event->angleDelta().y());
        if (step != 0)
            setValue(shownValue() + step);
    }
    // The event is accepted and focus taken even when disabled or outside the widget, so the wheel
    // never reaches a parent.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

/*
 * Draws a ring control whose lit arc and centred text show the value held through
 * AbstractController, and turns input into value changes: a left drag either accumulates the angle
 * turned around the centre (Rotary) or measures diagonal pixel travel from the press point
 * (Linear), the wheel adds steps, Ctrl+left click restores the default, and a left double-click
 * opens an inline text field. Static helpers do the arithmetic and the event handlers feed them
 * widget state. The press handler records m_pressValue, m_pressPos, m_lastPos and m_turned, and
 * each move computes the new value from those. updateValue may be called from any thread and
 * reposts itself to the widget's thread through a queued private signal.
 */
#include "Controls/KnobController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include <climits>
#include <cmath>

namespace {

// Used by wrapAngleStep to fold a pointer step by whole turns.
constexpr double kPi = 3.14159265358;
constexpr double kTwoPi = 6.28318530716;
// Radians per 1/16 degree.
constexpr double kRadiansPerSixteenth = 0.0010908307824930555;
// Half the width of the Pan centre mark, in 1/16 degree (3 degrees).
constexpr int kPanMark = 48;

// A double that may be far outside int, or not finite, as an int.
int toInt(double v, int fallback)
{
    // NaN or infinity has no int value, so the caller's fallback is returned.
    if (!std::isfinite(v))
        return fallback;
    // Clamping while still a double keeps the conversion defined: 3e10 becomes INT_MAX.
    return int(qBound(double(INT_MIN), v, double(INT_MAX)));
}

int toInt(qint64 v)
{
    // The linear drag helpers add in 64 bits and narrow here, so a huge step times a long travel
    // saturates instead of wrapping.
    return int(qBound<qint64>(INT_MIN, v, INT_MAX));
}

} // namespace

namespace KnobControllerPrivate {

LineEdit::LineEdit(KnobController* knob)
    : InlineLineEdit(knob)
{
}

KnobController* LineEdit::knob() const
{
    // The owner is the knob passed to the constructor, so owner() is cast back to that type.
    return static_cast<KnobController*>(owner());
}

} // namespace KnobControllerPrivate

KnobController::KnobController(QWidget* parent)
    : QWidget(parent)
    , m_editor(this, [this] { return makeEditor(); }, [this] { placeEditor(); }, [this] { editFinish(); })
{
    // Wheel focus lets a turn of the wheel give the knob keyboard focus as well as a click or Tab.
    setFocusPolicy(Qt::WheelFocus);
    setMaximumValue(100);
    // Queued, so when updateValue is entered on another thread it runs again on the widget's own
    // thread.
    connect(this, &KnobController::_updateValue, this,
            qOverload<>(&KnobController::updateValue), Qt::QueuedConnection);
}

KnobControllerPrivate::LineEdit* KnobController::makeEditor()
{
    auto* field = new KnobControllerPrivate::LineEdit(this);
    field->setAlignment(Qt::AlignCenter);
    // Queued, so the commit runs after the event that ended editing has been handled.
    connect(field, &QLineEdit::editingFinished, this, &KnobController::editFinish, Qt::QueuedConnection);
    // Connected directly, unlike the commit, so the discard runs at once, before the queued
    // editFinish is delivered.
    connect(field, &InlineLineEdit::discardRequested, this, [this] { discardEdit(); });
    return field;
}

KnobController::~KnobController()
{
    releaseBinding();
}

QLineEdit* KnobController::lineEdit() const
{
    return m_editor.field();
}

bool KnobController::isEditing() const
{
    return m_editor.isOpen();
}

// ---------------------------------------------------------------------------
// Geometry

int KnobController::sweptAngle(int value, int minimum, int maximum, int spanAngle)
{
    // An empty or inverted range gives 0, which also avoids dividing by zero.
    if (maximum <= minimum)
        return 0;
    // The product is formed in double so span times range cannot overflow int. Span 4800, range
    // 0..100, value 25 gives 1200.
    const double c = double(spanAngle) * (double(value) - double(minimum)) / (double(maximum) - double(minimum));
    // Rounds half up for positive angles: 1200.4 gives 1200 and 1200.5 gives 1201.
    return toInt(std::trunc(c + 0.5), 0);
}

QVector<KnobController::Arc> KnobController::arcs(AppearanceType type, int start, int span, int c)
{
    switch (type) {
    case Normal:
        // Unlit from the start for span - c, lit for the last c. Start 4800, span 4800, c 1200
        // gives unlit {4800, 3600} and lit {8400, 1200}.
        return {{start, span - c, false}, {start + span - c, c, true}};
    case Pan: {
        // Pan lights the arc between the middle of the span and the value, so h is the middle.
        const int h = span / 2;
        // Near the middle only the centre mark is lit. With span 4800, h 2400 and c 2430, the
        // difference is 30, which is at most 48, giving unlit {start, 2352}, unlit {start+2448,
        // 2352} and lit {start+2352, 96}.
        if (std::abs(h - c) <= kPanMark)
            return {{start, h - kPanMark, false},
                    {start + h + kPanMark, h - kPanMark, false},
                    {start + h - kPanMark, 2 * kPanMark, true}};
        if (c < h)
            return {{start, h, false}, {start + span - c, c, false}, {start + h, h - c, true}};
        // At or above the middle, c 3600 gives unlit {start, 1200}, unlit {start+2400, 2400} and
        // lit {start+1200, 1200}. The lit arc comes last, so it is painted on top.
        return {{start, span - c, false}, {start + h, h, false}, {start + span - c, c - h, true}};
    }
    }
    // An AppearanceType holding any other int draws no arcs.
    return {};
}

double KnobController::wrapAngleStep(double d)
{
    // A non-finite step adds nothing to the accumulated turn.
    if (!std::isfinite(d))
        return 0.0;
    // Whole turns are added or removed until the step lies within half a turn either way. A move
    // from 3.1 to -3.1 radians gives -6.2, which becomes about +0.083.
    while (d < -kPi)
        d += kTwoPi;
    while (d > kPi)
        d -= kTwoPi;
    return d;
}

int KnobController::rotaryValue(int pressValue, int minimum, int maximum, int spanAngle, double turned)
{
    // An empty range or a zero span leaves the value where the press found it.
    if (maximum <= minimum || spanAngle == 0)
        return pressValue;
    // Span converted to radians, so turning through the whole span covers the whole range. Span
    // 4800 is about 5.236 rad, so over range 0..100 a turn of 0.5236 gives 10.
    const double delta = (double(maximum) - double(minimum)) * turned / (spanAngle * kRadiansPerSixteenth);
    // Rounds the offset half up and keeps pressValue if the result is not finite.
    return toInt(double(pressValue) + std::trunc(delta + 0.5), pressValue);
}

int KnobController::alignedPressValue(int pressValue, int minimum, int stepAmount, int travel)
{
    if (stepAmount <= 0)
        return pressValue;
    // Integer division moves the value down to the grid point at or below it when pressValue is at
    // or above minimum. Minimum 0, step 5, press 12 gives grid 10.
    const qint64 grid = qint64(minimum) + qint64(stepAmount) * ((qint64(pressValue) - minimum) / stepAmount);
    // Once the value sits on the grid it is never moved again. The caller stores the result, so
    // alignment happens only on the first move.
    if (grid == pressValue || travel == 0)
        return pressValue;
    // Chosen so one unit of travel lands on a neighbouring grid point. Press 12 with travel +1
    // uses base 10 and reaches 15; with travel -1 it uses base 15 and reaches 10.
    return toInt(travel < 0 ? grid + stepAmount : grid);
}

int KnobController::pixelsPerUnit(int minimum, int maximum)
{
    // The count includes both ends and is formed in 64 bits, so INT_MIN..INT_MAX does not
    // overflow.
    const qint64 units = qint64(maximum) - minimum + 1;
    if (units <= 0)
        return 20;
    // Range 0..100 gives 101 units and 5 pixels each. Range 0..9 gives 60, clamped to 20. A very
    // large range gives 0, raised to 1.
    const qint64 p = 600 / units;
    return int(qBound<qint64>(1, p, 20));
}

int KnobController::linearValue(int pressValue, int minimum, int maximum, int stepAmount, int travel)
{
    // Each pixel of travel is one whole step: step 5 with travel 3 adds 15.
    if (stepAmount > 0)
        return toInt(qint64(pressValue) + qint64(stepAmount) * travel);
    // Division truncates toward zero: at 5 pixels per unit, travel 12 adds 2 and travel -4 adds
    // nothing.
    return toInt(qint64(pressValue) + travel / pixelsPerUnit(minimum, maximum));
}

QRect KnobController::editorRect(int width, int height, int thick, int radius, int textHeight)
{
    // Half the ring's outer width, capped at half the widget width. Radius 19, thick 2 and width
    // 60 give w 20, a field 40 wide at x 10.
    const int w = qMin(thick / 2 + radius, width / 2);
    // The field is 6 pixels taller than the text and centred vertically: height 50 with text
    // height 11 gives y 16.
    return QRect((width - 2 * w) / 2, (height - textHeight - 6) / 2, 2 * w, textHeight + 6);
}

// ---------------------------------------------------------------------------
// Properties

template <typename T>
void KnobController::setAndRepaint(T& field, const T& value)
{
    // An unchanged value causes no repaint.
    if (field == value)
        return;
    field = value;
    update();
}

void KnobController::setRadius(int radius) { setAndRepaint(m_radius, radius); }
void KnobController::setThick(int thick) { setAndRepaint(m_thick, thick); }
void KnobController::setStartAngle(int angle) { setAndRepaint(m_startAngle, angle); }
void KnobController::setSpanAngle(int angle) { setAndRepaint(m_spanAngle, angle); }
void KnobController::setAppearanceType(AppearanceType type) { setAndRepaint(m_appearanceType, type); }
void KnobController::setSuffix(const QString& suffix) { setAndRepaint(m_suffix, suffix); }

void KnobController::setTextHeight(int height)
{
    if (height == m_textHeight)
        return;
    m_textHeight = height;
    // The field's rectangle depends on the text height, so an open field is moved at once.
    if (isEditing())
        placeEditor();
    update();
}

// ---------------------------------------------------------------------------
// Refresh and painting

void KnobController::updateValue()
{
    // Off the widget's thread, painting is not allowed, so the queued connection made in the
    // constructor calls this again on the right thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    update();
    // Listeners are told only after the repaint is scheduled, and always on the widget's thread.
    emit valueUpdated();
}

void KnobController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // The square holding the circle of m_radius, centred in the widget.
    const QRect arcRect(width() / 2 - m_radius, height() / 2 - m_radius, 2 * m_radius, 2 * m_radius);
    const int swept = sweptAngle(value(), minimumValue(), maximumValue(), m_spanAngle);
    for (const Arc& arc : arcs(m_appearanceType, m_startAngle, m_spanAngle, swept)) {
        if (arc.span == 0)
            continue;
        // Flat caps end each arc exactly at its angles, so neighbouring lit and unlit arcs meet
        // without their ends overlapping.
        painter.setPen(QPen(pal.color(arc.lit ? QPalette::Highlight : QPalette::Base), m_thick, Qt::SolidLine,
                            Qt::FlatCap, Qt::BevelJoin));
        painter.drawArc(arcRect, arc.start, arc.span);
    }

    // An open field covers the centre, so no text is drawn under it.
    if (isEditing())
        return;
    painter.setPen(pal.color(QPalette::WindowText));
    // With a suffix, the value sits just above the middle line and the suffix just below it.
    if (!m_suffix.isEmpty()) {
        painter.drawText(QRect(0, height() / 2 - m_textHeight, width(), m_textHeight), Qt::AlignCenter, string());
        painter.drawText(QRect(0, height() / 2, width(), m_textHeight), Qt::AlignCenter, m_suffix);
    } else {
        painter.drawText(QRect(0, (height() - m_textHeight) / 2, width(), m_textHeight), Qt::AlignCenter,
                         string());
    }
}

void KnobController::changeEvent(QEvent* event)
{
    // The colours come from palette(), which depends on the enabled state, so the knob is
    // repainted when that changes.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse and wheel

void KnobController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only Ctrl alone resets: Ctrl+Shift+press starts a drag.
    if (event->modifiers() == Qt::ControlModifier) {
        setValue(defaultValue());
        return;
    }
    // Both modes compute from the value at the press, not from the previous move, so rounding
    // never builds up.
    m_dragging = true;
    m_pressValue = value();
    m_pressPos = m_lastPos = event->pos();
    m_turned = 0.0;
}

void KnobController::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with no drag in progress, or with the left button no longer held, are ignored.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->pos();
    const int minimum = minimumValue();
    const int maximum = maximumValue();
    // An item with a single value has nowhere to go.
    const bool movable = isEnabled() && maximum > minimum;
    // Rotary keeps tracking the angle even when the value cannot move, so m_lastPos stays current.
    if (m_operationType == Rotary) {
        const double cx = width() / 2;
        const double cy = height() / 2;
        // With y increasing downwards, a positive atan2 step is clockwise on screen. The steps are
        // summed, so several full turns add up.
        const double a1 = std::atan2(pos.y() - cy, pos.x() - cx);
        const double a0 = std::atan2(m_lastPos.y() - cy, m_lastPos.x() - cx);
        m_turned += wrapAngleStep(a1 - a0);
        if (movable && m_spanAngle != 0)
            setValue(rotaryValue(m_pressValue, minimum, maximum, m_spanAngle, m_turned));
        m_lastPos = pos;
        return;
    }
    if (!movable)
        return;
    // Pixels right plus pixels up: moving 10 right and 4 up gives 14.
    const int travel = (pos.x() - m_pressPos.x()) - (pos.y() - m_pressPos.y());
    // Stored back, so later moves see a value already on the grid.
    m_pressValue = alignedPressValue(m_pressValue, minimum, m_stepAmount, travel);
    setValue(linearValue(m_pressValue, minimum, maximum, m_stepAmount, travel));
}

void KnobController::mouseReleaseEvent(QMouseEvent* event)
{
    // Only releasing the left button ends the drag.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void KnobController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        editStart();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void KnobController::wheelEvent(QWheelEvent* event)
{
    // Ignored while disabled, so the event can go on to the parent.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const int steps = m_wheel.add(event->angleDelta().y());
    // Zero steps change nothing. The event is still accepted, so it does not go on to the parent.
    if (steps != 0)
        setValue(value() + steps);
    event->accept();
}

// ---------------------------------------------------------------------------
// Inline editing

void KnobController::placeEditor()
{
    m_editor.place(editorRect(width(), height(), m_thick, m_radius, m_textHeight));
}

void KnobController::editStart()
{
    // Does nothing when prepare() refuses.
    if (!m_editor.prepare())
        return;
    placeEditor();
    QLineEdit* field = m_editor.field();
    field->setFont(font());
    field->setText(string());
    // The current text is selected, so typing replaces it.
    field->selectAll();
    m_editor.show();
    // Repaint so the centre text disappears behind the field.
    update();
}

void KnobController::editFinish()
{
    // Nothing is committed when close() reports false.
    if (!m_editor.close())
        return;
    const QString text = m_editor.field()->text();
    // Identical text is not written back through setString.
    if (text != string())
        setString(text);
    update();
}

void KnobController::discardEdit()
{
    // Repaints only when the discard did something.
    if (m_editor.discard())
        update();
}

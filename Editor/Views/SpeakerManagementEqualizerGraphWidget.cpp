/*
 * Draws the summed EQ response of one speaker-matrix output and, when interactive, lets handles
 * edit it, working only through IMemAPI. Each band's type and its frequency, gain and Q texts are
 * read fresh at every paint, hit test and drag. The static rules map a 1-based band and its stored
 * type to its Q cell, response type and handle height, and the event handlers apply them. Drags
 * and wheel turns only write to the API; what the graph shows follows the stored values, reported
 * through the registrations that observe keeps on one output at a time.
 */
#include "Views/SpeakerManagementEqualizerGraphWidget.h"

#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/EqDesign.h"

namespace {

using Graph = SpeakerManagementEqualizerGraphWidget;

// The stored type value that means shelf on an edge band and notch on a middle band; any other
// value draws a peak.
constexpr int kAlternateType = 1;

// Bands are 1-based here, unlike the 0-based band of the EQ cell widgets: band 1 and the last band
// are the ones that can be shelves.
bool isEdgeBand(int band)
{
    return band == 1 || band == Graph::kBandCount;
}

bool isMiddleBand(int band)
{
    return band >= 2 && band <= Graph::kBandCount - 1;
}

QString text(const std::string& s)
{
    return QString::fromLocal8Bit(s.data(), int(s.size()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules

std::array<Graph::Cell, Graph::kRegistrationCount> Graph::observedCells()
{
    // Five cells per band, so kRegistrationCount has to stay five times kBandCount for the writes
    // to fit the array.
    std::array<Cell, kRegistrationCount> cells{};
    int i = 0;
    for (int band = 1; band <= kBandCount; ++band) {
        const int y = band - 1;
        cells[i++] = {SMD_SpProcMtrxOutEqFreq, y};
        cells[i++] = {SMD_SpProcMtrxOutEqGain, y};
        cells[i++] = {SMD_SpProcMtrxOutEqQPeak, y};
        // The Q of the band's other type, so a type change finds it watched.
        cells[i++] = isMiddleBand(band) ? Cell{SMD_SpProcMtrxOutEqQNotch, band - 2}
                                        : Cell{SMD_SpProcMtrxOutEqQShelv, band == 1 ? 0 : 1};
        cells[i++] = {SMD_SpProcMtrxOutEqType, y};
    }
    return cells;
}

bool Graph::isNotch(int band, int type)
{
    return isMiddleBand(band) && type == kAlternateType;
}

Graph::Cell Graph::qCell(int band, int type)
{
    // Example: band 3 with type 1 gives notch Q element 1, band 1 with type 1 gives shelf Q
    // element 0, and band 4 with type 0 gives peak Q element 3; a band outside the range falls
    // through to the peak Q.
    if (type == kAlternateType) {
        if (isMiddleBand(band))
            return {SMD_SpProcMtrxOutEqQNotch, band - 2};
        if (isEdgeBand(band))
            return {SMD_SpProcMtrxOutEqQShelv, band == 1 ? 0 : 1};
    }
    return {SMD_SpProcMtrxOutEqQPeak, band - 1};
}

int Graph::responseType(int band, int type)
{
    if (type != kAlternateType)
        return kEqPeaking;
    if (band == 1)
        return kEqLowShelf;
    if (band == kBandCount)
        return kEqHighShelf;
    // Reached only for type 1 on a band outside 1..kBandCount, which then draws as a peak.
    return isMiddleBand(band) ? kEqBandPassOrNotch : kEqPeaking;
}

float Graph::responseGain(int band, int type, float gain)
{
    // A notch has no gain of its own: drawn as a deep cut whatever
    // SMD_SpProcMtrxOutEqGain holds.
    return isNotch(band, type) ? kNotchGain : gain;
}

float Graph::handleGain(int band, int type, float gain)
{
    // This keeps a notch handle on 0 dB rather than at -90 dB, far below the graph's -20 dB floor.
    return isNotch(band, type) ? 0.0f : gain;
}

double Graph::frequencyFromText(const QString& text)
{
    // Only the lower-case letter is the API's kilohertz suffix. QString reads
    // numbers in the C locale whatever the user's locale.
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('k')))
        return t.left(t.size() - 1).toDouble() * 1000.0;
    return t.toDouble();
}

double Graph::numberFromText(const QString& text)
{
    return text.trimmed().toDouble();
}

QString Graph::dragText(float value)
{
    // Example: 1234.5678 is written as "1234.57" and 20000 as "20000".
    return QString::number(double(value), 'g', 6);
}

int Graph::resolutionFor(int width, int margin, bool halfResolution)
{
    // Example: a width of 301 with a margin of 10 gives 281 points, or (281 + 1) / 2 = 141 at half
    // resolution.
    const int plotWidth = width - 2 * margin;
    return halfResolution ? (plotWidth + 1) / 2 : plotWidth;
}

QRect Graph::plotRectFor(const QSize& size, int margin)
{
    return QRect(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
}

int Graph::nearestHandle(const Handles& handles, const QPoint& pos, QPoint* offset)
{
    // Because best starts at kHitDistance, a hit must be strictly closer than 7. For example, a
    // pointer at (10,10) is 3 + 2 = 5 from a handle at (13,12) and hits, but is 7 from (14,13) and
    // misses.
    int best = kHitDistance;
    int result = 0;
    for (int band = 1; band <= kBandCount; ++band) {
        const Handle& h = handles[size_t(band - 1)];
        if (!h.shown)
            continue;
        const int distance = (pos - h.point).manhattanLength();
        // Strictly nearer only: on a tie the lower band keeps it.
        if (distance < best) {
            best = distance;
            result = band;
            // The offset may be written several times and ends with the winning handle's offset.
            if (offset != nullptr)
                *offset = pos - h.point;
        }
    }
    return result;
}

QVector<Graph::TextWrite> Graph::dragWrites(int band, int type, float frequency, float gain)
{
    QVector<TextWrite> writes;
    if (band < 1 || band > kBandCount)
        return writes;
    writes.append({SMD_SpProcMtrxOutEqFreq, band - 1, dragText(frequency)});
    if (!isNotch(band, type))
        writes.append({SMD_SpProcMtrxOutEqGain, band - 1, dragText(gain)});
    return writes;
}

int Graph::WheelSteps::add(int band, int delta)
{
    if (band == 0) {
        m_band = 0;
        m_remainder = 0;
        return 0;
    }
    // Example: deltas 40, 40 and 50 on one band give 0, 0 and then 1 step with 10 left over; a
    // following -30 first resets the remainder, gives 0 steps and leaves -30.
    if (band != m_band || (m_remainder > 0 && delta < 0) || (m_remainder < 0 && delta > 0))
        m_remainder = 0;
    m_band = band;
    m_remainder += delta;
    const int steps = m_remainder / kWheelNotch;
    // Integer division and % truncate toward zero, so the remainder keeps the sign of the turn:
    // -250 gives -2 steps with -10 left.
    m_remainder %= kWheelNotch;
    return steps;
}

// ---------------------------------------------------------------------------
// Construction and registrations

Graph::SpeakerManagementEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, bool halfResolution, bool interactive,
                                             int margin)
    : EqualizerGraphWidget(parent, memAPI, 20, 20000, -20.0f, 20.0f),
      m_halfResolution(halfResolution),
      m_interactive(interactive),
      m_margin(margin)
{
    if (m_interactive) {
        // Mouse tracking delivers moves with no button held, so hovering can switch to the
        // pointing hand; click focus lets a focus loss end a drag.
        setAttribute(Qt::WA_MouseTracking, true);
        setFocusPolicy(Qt::ClickFocus);
    }
    // Registers on output 0, the starting value of m_output.
    observe(true);
}

Graph::~SpeakerManagementEqualizerGraphWidget()
{
    // Pops any cursor this graph still has pushed before the graph goes away.
    showCursor(Qt::ArrowCursor);
    observe(false);
}

void Graph::observe(bool add)
{
    IMemAPI* api = memAPI();
    // A negative output has no registrations, and removing them for it does nothing either, so the
    // two stay in step.
    if (api == nullptr || m_output < 0)
        return;
    for (const Cell& c : observedCells()) {
        if (add)
            api->addObserver(this, c.item, m_output, c.y);
        else
            api->removeObserver(this, c.item, m_output, c.y);
    }
}

void Graph::setOutput(int output)
{
    // The old registrations are removed before m_output changes, or they would stay under this
    // observer. The wheel remainder belonged to the old output and is dropped.
    observe(false);
    m_output = output;
    observe(true);
    m_wheel = WheelSteps();
    update();
}

void Graph::enterHighlight()
{
    m_highlighted = true;
    update();
}

void Graph::leaveHighlight()
{
    m_highlighted = false;
    update();
}

// ---------------------------------------------------------------------------
// Reading

QRect Graph::plotRect() const
{
    return plotRectFor(size(), m_margin);
}

Graph::Band Graph::readBand(int band, bool withQ) const
{
    Band b;
    IMemAPI* api = memAPI();
    // An invalid request returns a zero Band, with type, frequency, gain and Q all 0.
    if (api == nullptr || m_output < 0 || band < 1 || band > kBandCount)
        return b;
    const int y = band - 1;
    b.type = api->getValue(SMD_SpProcMtrxOutEqType, m_output, y);
    // Values are read as the API's display texts and parsed, so a frequency of "2.50k" becomes
    // 2500.
    b.frequency = float(frequencyFromText(text(api->getString(SMD_SpProcMtrxOutEqFreq, m_output, y))));
    b.gain = float(numberFromText(text(api->getString(SMD_SpProcMtrxOutEqGain, m_output, y))));
    if (withQ) {
        // The Q comes from the cell for the type just read, so a notch band reads its notch Q.
        const Cell q = qCell(band, b.type);
        b.q = float(numberFromText(text(api->getString(q.item, m_output, q.y))));
    }
    return b;
}

Graph::Handles Graph::handles(const QRect& plot) const
{
    Handles result{};
    if (memAPI() == nullptr || m_output < 0)
        return result;
    for (int band = 1; band <= kBandCount; ++band) {
        const Band b = readBand(band, false);
        Handle& h = result[size_t(band - 1)];
        // The handle sits at the band's frequency and handle gain, and pointAt decides whether it
        // is shown.
        h.point = pointAt(plot, b.frequency, handleGain(band, b.type, b.gain), &h.shown);
    }
    return result;
}

int Graph::hitTest(const QPoint& pos, QPoint* grabOffset) const
{
    return nearestHandle(handles(plotRect()), pos, grabOffset);
}

// ---------------------------------------------------------------------------
// Geometry and drawing

void Graph::updateResolution()
{
    setResolution(resolutionFor(width(), m_margin, m_halfResolution));
}

void Graph::resizeEvent(QResizeEvent* event)
{
    EqualizerGraphWidget::resizeEvent(event);
    updateResolution();
}

void Graph::paintEvent(QPaintEvent*)
{
    // A widget rendered before its first resize event still gets its axis.
    updateResolution();
    if (memAPI() == nullptr || m_output < 0)
        return;

    Band bands[kBandCount];
    QVector<double> responses[kBandCount];
    for (int band = 1; band <= kBandCount; ++band) {
        const Band& b = bands[band - 1] = readBand(band, true);
        // Each band contributes the response of its stored type, and a notch uses its -90 dB gain.
        responses[band - 1] = bandResponse(kSampleRate, b.frequency, responseGain(band, b.type, b.gain), b.q,
                                           responseType(band, b.type), 0);
    }
    // The six band curves are added into the one curve that gets drawn.
    const QVector<double> sum = sumResponses(6, &responses[0], &responses[1], &responses[2], &responses[3],
                                             &responses[4], &responses[5]);

    const QRect plot = plotRect();
    QPainter painter(this);
    // While highlighted, the curve is drawn light grey instead of translucent blue.
    drawCurve(&painter, plot, m_highlighted ? highlightColor() : curveColor(), sum);
    if (!m_interactive)
        return;
    for (int band = 1; band <= kBandCount; ++band) {
        const Band& b = bands[band - 1];
        drawBandMarker(&painter, plot, handleColor(), QString::number(band), b.frequency,
                       handleGain(band, b.type, b.gain));
    }
}

// ---------------------------------------------------------------------------
// Cursor, drag and wheel

void Graph::showCursor(Qt::CursorShape shape)
{
    // Example: hovering pushes PointingHand once; a press then pops it and pushes ClosedHand, so
    // this graph never holds more than one level of the stack.
    if (shape == m_pushedCursor)
        return;
    // Pop only our own level: the stack may hold a wait cursor of someone else.
    if (m_pushedCursor != Qt::ArrowCursor)
        QGuiApplication::restoreOverrideCursor();
    m_pushedCursor = shape;
    if (shape != Qt::ArrowCursor)
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void Graph::endDrag()
{
    m_dragBand = 0;
    showCursor(Qt::ArrowCursor);
}

void Graph::mousePressEvent(QMouseEvent* event)
{
    if (!handlesMouse() || event->button() != Qt::LeftButton) {
        EqualizerGraphWidget::mousePressEvent(event);
        return;
    }
    // A miss leaves m_dragBand at 0 and the old grab offset; the press is accepted either way.
    m_dragBand = hitTest(event->pos(), &m_grabOffset);
    if (m_dragBand != 0)
        showCursor(Qt::ClosedHandCursor);
    event->accept();
}

void Graph::mouseMoveEvent(QMouseEvent* event)
{
    if (!handlesMouse()) {
        EqualizerGraphWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) {
        // Hovering also refreshes m_grabOffset through hitTest, and the next press overwrites it.
        showCursor(hitTest(event->pos(), &m_grabOffset) != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    IMemAPI* api = memAPI();
    if (m_dragBand == 0 || api == nullptr || m_output < 0)
        return;
    const QRect plot = plotRect();
    // Subtracting the grab offset keeps the grabbed spot of the handle under the pointer, so the
    // handle does not jump to the cursor.
    const QPoint p = event->pos() - m_grabOffset;
    // The type is read on every move, so a type change during a drag starts or stops the gain
    // writes.
    const int type = api->getValue(SMD_SpProcMtrxOutEqType, m_output, m_dragBand - 1);
    // The API converts each text to the item's steps and range; the stored
    // values come back through the observers, so the handle follows them.
    for (const TextWrite& w : dragWrites(m_dragBand, type, frequencyAt(plot, p), gainAt(plot, p)))
        api->setString(w.item, m_output, w.y, w.text.toLocal8Bit().toStdString());
}

void Graph::mouseReleaseEvent(QMouseEvent* event)
{
    if (!handlesMouse() || event->button() != Qt::LeftButton) {
        EqualizerGraphWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the hit test so the cursor chosen is the hover cursor.
    m_dragBand = 0;
    // A release outside the graph gets no leave event afterwards: no hand there.
    const bool overHandle = rect().contains(event->pos()) && hitTest(event->pos(), &m_grabOffset) != 0;
    showCursor(overHandle ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

void Graph::focusOutEvent(QFocusEvent* event)
{
    if (m_dragBand != 0)
        endDrag();
    EqualizerGraphWidget::focusOutEvent(event);
}

void Graph::leaveEvent(QEvent* event)
{
    // A drag keeps its closed hand while the pointer is outside.
    if (m_dragBand == 0)
        showCursor(Qt::ArrowCursor);
    EqualizerGraphWidget::leaveEvent(event);
}

void Graph::hideEvent(QHideEvent* event)
{
    endDrag();
    EqualizerGraphWidget::hideEvent(event);
}

void Graph::changeEvent(QEvent* event)
{
    // Once disabled, handlesMouse is false and the release would go to the base class, so the
    // closed hand is popped here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endDrag();
    EqualizerGraphWidget::changeEvent(event);
}

void Graph::wheelEvent(QWheelEvent* event)
{
    if (!handlesMouse()) {
        EqualizerGraphWidget::wheelEvent(event);
        return;
    }
    event->accept();
    IMemAPI* api = memAPI();
    if (api == nullptr || m_output < 0)
        return;
    // During a drag the wheel steps the dragged band even after the pointer has left its handle.
    const int band = m_dragBand != 0 ? m_dragBand : hitTest(event->position().toPoint(), nullptr);
    // Also called with band 0, which resets the remainder so partial notches do not add up across
    // a gap.
    const int steps = m_wheel.add(band, event->angleDelta().y());
    if (band == 0 || steps == 0)
        return;
    // Q values cross the API as table indexes; the API keeps the result in the table.
    const Cell q = qCell(band, api->getValue(SMD_SpProcMtrxOutEqType, m_output, band - 1));
    api->setValue(q.item, m_output, q.y, api->getValue(q.item, m_output, q.y) + steps);
}

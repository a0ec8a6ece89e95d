/*
 * Draws one input channel's filter and EQ response and, when interactive, lets the mouse edit it.
 * Every paint reads the channel's items through the memory API, builds one response per filter and
 * per band with the base class's bandResponse, sums them into a filter curve and an EQ curve and
 * draws the two one pixel apart; the interactive view then places six labelled markers where
 * handleValue puts them. A left press on a marker stores its handle and grab offset, each move
 * then writes the handle's frequency (and gain, except for a notch) as text, and release or focus
 * loss ends the drag. The wheel over a band, or during a band's drag, steps that band's Q item by
 * index. setChannel removes the registrations of the old channel before adding those of the new
 * one.
 */
#include "Views/ChannelFilterEqualizerGraphWidget.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

#include "RDQ4/EqDesign.h"
#include "ParameterMemory/SmdItems.h"

namespace {

// One observed item and the element (addressY) it is registered for; addressX is always the
// current channel.
struct Registration {
    int item;
    int y;
};

// Filters and the EQ's switch and curve, then per band its frequency, gain, Q
// items and type.
const Registration kObserved[26] = {
    {SMD_ChProcInFilterHpfOn, 0},   {SMD_ChProcInFilterHpfFreq, 0}, {SMD_ChProcInFilterLpfOn, 0},
    {SMD_ChProcInFilterLpfFreq, 0}, {SMD_ChProcInEqOn, 0},          {SMD_ChProcInEqCurveType, 0},
    {SMD_ChProcInEqFreq, 0},        {SMD_ChProcInEqGain, 0},        {SMD_ChProcInEqQPeak, 0},
    {SMD_ChProcInEqQShelv, 0},      {SMD_ChProcInEqType, 0},        {SMD_ChProcInEqFreq, 1},
    {SMD_ChProcInEqGain, 1},        {SMD_ChProcInEqQPeak, 1},       {SMD_ChProcInEqQNotch, 0},
    {SMD_ChProcInEqType, 1},        {SMD_ChProcInEqFreq, 2},        {SMD_ChProcInEqGain, 2},
    {SMD_ChProcInEqQPeak, 2},       {SMD_ChProcInEqQNotch, 1},      {SMD_ChProcInEqType, 2},
    {SMD_ChProcInEqFreq, 3},        {SMD_ChProcInEqGain, 3},        {SMD_ChProcInEqQPeak, 3},
    {SMD_ChProcInEqQShelv, 1},      {SMD_ChProcInEqType, 3},
};

// Responses are computed at this fixed rate; nothing here reads the device's rate.
constexpr int kSampleRate = 48000;
// The Q of both the high-pass and the low-pass response.
constexpr float kFilterQ = 0.707106f;
// The gain a notch band's response is given in place of its gain item, which a notch does not use.
constexpr float kNotchGain = -90.0f;
// A curve type below 0 or above this is drawn as this type.
constexpr int kLastCurveType = 3;

// Type 1 of a band: bands 1 and 4 shelve, bands 2 and 3 notch.
constexpr int kBandTypeAlternate = 1;

// Bands here count from 0, so 1 and 2 are the second and third bands, whose type 1 is a notch.
bool isMiddleBand(int band)
{
    return band == 1 || band == 2;
}

}  // namespace

// The base gets the axes 20 Hz to 20 kHz and -20 to +20 dB. Mouse tracking lets an interactive
// view change its cursor on hover without a button held; click focus lets focusOutEvent end a
// drag. Observation starts on channel 0, the default of m_channel.
ChannelFilterEqualizerGraphWidget::ChannelFilterEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI,
                                                                     bool interactive, int margin)
    : EqualizerGraphWidget(parent, memAPI, 20, 20000, -20.0f, 20.0f), m_interactive(interactive), m_margin(margin)
{
    if (m_interactive) {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    observe(true);
}

ChannelFilterEqualizerGraphWidget::~ChannelFilterEqualizerGraphWidget()
{
    observe(false);
}

// Without an API or with a negative channel nothing is added or removed, so after setChannel(-1)
// the destructor removes nothing.
void ChannelFilterEqualizerGraphWidget::observe(bool add)
{
    IMemAPI* api = memAPI();
    if (api == nullptr || m_channel < 0)
        return;
    for (const Registration& r : kObserved) {
        if (add)
            api->addObserver(this, r.item, m_channel, r.y);
        else
            api->removeObserver(this, r.item, m_channel, r.y);
    }
}

// The removal must run while m_channel still holds the old channel; after the assignment it would
// miss the old registrations and leave them in place.
void ChannelFilterEqualizerGraphWidget::setChannel(int channel)
{
    observe(false);
    m_channel = channel;
    observe(true);
    update();
}

// ---------------------------------------------------------------------------
// Reading

double ChannelFilterEqualizerGraphWidget::frequencyFromText(const QString& text)
{
    // Only the lower-case letter is the API's kilohertz suffix. toDouble reads
    // in the C locale whatever the user's locale.
    if (text.endsWith(QLatin1Char('k')))
        return text.left(text.size() - 1).toDouble() * 1000.0;
    // "1.2k" gives 1.2 * 1000 = 1200 and "850" gives 850; text that is no number, such as "1.2K",
    // gives 0.
    return text.toDouble();
}

// 0 without an API, which the callers read as off, type 0 (peaking) and curve type 0.
int ChannelFilterEqualizerGraphWidget::value(int item, int y) const
{
    return memAPI() != nullptr ? memAPI()->getValue(item, m_channel, y) : 0;
}

double ChannelFilterEqualizerGraphWidget::number(int item, int y) const
{
    if (memAPI() == nullptr)
        return 0.0;
    return QString::fromStdString(memAPI()->getString(item, m_channel, y)).toDouble();
}

double ChannelFilterEqualizerGraphWidget::frequency(int item, int y) const
{
    if (memAPI() == nullptr)
        return 0.0;
    return frequencyFromText(QString::fromStdString(memAPI()->getString(item, m_channel, y)));
}

bool ChannelFilterEqualizerGraphWidget::isNotch(int band) const
{
    // Band 2 of type 1 is a notch; band 0 of type 1 is a low shelf and is not.
    return isMiddleBand(band) && value(SMD_ChProcInEqType, band) == kBandTypeAlternate;
}

bool ChannelFilterEqualizerGraphWidget::handleValue(int handle, float* frequencyOut, float* gainOut) const
{
    if (m_channel < 0 || handle < kFirstHandle || handle > kLastHandle)
        return false;
    double f = 0.0;
    double g = 0.0;
    if (handle == kHpf) {
        f = frequency(SMD_ChProcInFilterHpfFreq, 0);
    } else if (handle == kLpf) {
        f = frequency(SMD_ChProcInFilterLpfFreq, 0);
    } else {
        // Handles 3..6 map to bands 0..3: kBand3 (5) gives band 2.
        const int band = handle - kBand1;
        f = frequency(SMD_ChProcInEqFreq, band);
        // A notch has no gain of its own: its handle stays on the 0 dB line.
        g = isNotch(band) ? 0.0 : number(SMD_ChProcInEqGain, band);
    }
    if (frequencyOut != nullptr)
        *frequencyOut = float(f);
    if (gainOut != nullptr)
        *gainOut = float(g);
    return true;
}

bool ChannelFilterEqualizerGraphWidget::qCell(int band, int curveType, int* item, int* y) const
{
    // Peaking bands use their own Q element; a notch uses QNotch at band - 1 (band 1 gives 0, band
    // 2 gives 1); a shelf uses QShelv 0 for band 0 and 1 for band 3.
    const bool alternate = value(SMD_ChProcInEqType, band) == kBandTypeAlternate;
    if (!alternate) {
        *item = SMD_ChProcInEqQPeak;
        *y = band;
        return true;
    }
    if (isMiddleBand(band)) {
        *item = SMD_ChProcInEqQNotch;
        *y = band - 1;
        return true;
    }
    // The shelf's Q only shapes the PRECISE curve.
    if (curveType != 0)
        return false;
    *item = SMD_ChProcInEqQShelv;
    *y = band == 0 ? 0 : 1;
    return true;
}

// ---------------------------------------------------------------------------
// Geometry and drawing

QRect ChannelFilterEqualizerGraphWidget::plotRect() const
{
    return QRect(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin);
}

// A 200-pixel-wide widget with margin 10 gets (200 - 20) / 2 = 90 curve points.
void ChannelFilterEqualizerGraphWidget::updateResolution()
{
    // One curve point per two pixels of the drawing rectangle.
    setResolution((width() - 2 * m_margin) / 2);
}

void ChannelFilterEqualizerGraphWidget::resizeEvent(QResizeEvent* event)
{
    EqualizerGraphWidget::resizeEvent(event);
    updateResolution();
}

void ChannelFilterEqualizerGraphWidget::paintEvent(QPaintEvent*)
{
    // A negative channel or a missing API paints nothing, not even the curves' background bars.
    if (m_channel < 0 || memAPI() == nullptr)
        return;
    // A widget painted before its first resize event still gets its axis.
    updateResolution();

    // Filters: a switched-off filter has gain 0, which is flat.
    const bool hpfOn = value(SMD_ChProcInFilterHpfOn, 0) != 0;
    const bool lpfOn = value(SMD_ChProcInFilterLpfOn, 0) != 0;
    const QVector<double> hpf = bandResponse(kSampleRate, float(frequency(SMD_ChProcInFilterHpfFreq, 0)),
                                             hpfOn ? 1.0f : 0.0f, kFilterQ, kEqHighPass, 0);
    const QVector<double> lpf = bandResponse(kSampleRate, float(frequency(SMD_ChProcInFilterLpfFreq, 0)),
                                             lpfOn ? 1.0f : 0.0f, kFilterQ, kEqLowPass, 0);
    const QVector<double> filters = sumResponses(2, &hpf, &lpf);

    // EQ: drawn whether on or off; only the colour shows the switch.
    int curve = value(SMD_ChProcInEqCurveType, 0);
    // A value of 7, for example, is drawn as curve type 3.
    if (curve < 0 || curve > kLastCurveType)
        curve = kLastCurveType;
    QVector<double> bands[SMD_CHANNEL_EQ_BAND_COUNT];
    for (int band = 0; band < SMD_CHANNEL_EQ_BAND_COUNT; ++band) {
        const bool alternate = value(SMD_ChProcInEqType, band) == kBandTypeAlternate;
        const float f = float(frequency(SMD_ChProcInEqFreq, band));
        float gain = float(number(SMD_ChProcInEqGain, band));
        int type = kEqPeaking;
        int qItem = SMD_ChProcInEqQPeak;
        int qY = band;
        // The same type choice as qCell: band 0 and band 3 of type 1 shelve, bands 1 and 2 of type
        // 1 notch with the fixed notch gain.
        if (alternate) {
            if (band == 0) {
                type = kEqLowShelf;
                qItem = SMD_ChProcInEqQShelv;
                qY = 0;
            } else if (band == 3) {
                type = kEqHighShelf;
                qItem = SMD_ChProcInEqQShelv;
                qY = 1;
            } else {
                type = kEqBandPassOrNotch;
                gain = kNotchGain;
                qItem = SMD_ChProcInEqQNotch;
                qY = band - 1;
            }
        }
        // Band 2 of type 1, for example, becomes kEqBandPassOrNotch with -90 dB and the Q of
        // QNotch element 1.
        bands[band] = bandResponse(kSampleRate, f, gain, float(number(qItem, qY)), type, curve);
    }
    const QVector<double> eq = sumResponses(4, &bands[0], &bands[1], &bands[2], &bands[3]);

    const bool eqOn = value(SMD_ChProcInEqOn, 0) != 0;
    const int w = width() - 2 * m_margin;
    const int h = height() - 2 * m_margin;
    QPainter painter(this);
    // One pixel apart, so the two curves' bars take alternate columns.
    drawCurve(&painter, QRect(m_margin + 1, m_margin, w - 1, h), hpfOn || lpfOn ? filterOnColor() : filterOffColor(),
              filters);
    drawCurve(&painter, QRect(m_margin, m_margin, w - 1, h), eqOn ? eqOnColor() : eqOffColor(), eq);

    // Only the interactive view draws markers, so the passive thumbnail never shows handles.
    if (!m_interactive)
        return;
    // Indexed by handle - kFirstHandle, so the order must follow the Handle enum.
    static const char* const kLabels[] = {"HPF", "LPF", "1", "2", "3", "4"};
    const QRect plot = plotRect();
    for (int handle = kFirstHandle; handle <= kLastHandle; ++handle) {
        // The filter markers follow their own switches; the four band markers follow the EQ
        // switch.
        bool on = eqOn;
        if (handle == kHpf)
            on = hpfOn;
        else if (handle == kLpf)
            on = lpfOn;
        float f = 0.0f;
        float g = 0.0f;
        // In range and with m_channel checked non-negative above, handleValue always fills f and g
        // here.
        handleValue(handle, &f, &g);
        drawBandMarker(&painter, plot, on ? markerOnColor() : markerOffColor(),
                       QString::fromLatin1(kLabels[handle - kFirstHandle]), f, g);
    }
}

// ---------------------------------------------------------------------------
// Hit test, drag and wheel

int ChannelFilterEqualizerGraphWidget::hitTest(const QPoint& position, QPoint* offset) const
{
    const QRect plot = plotRect();
    // Only distances below kHitDistance count: a point 4 pixels right and 3 down (distance 7) is a
    // miss.
    int best = kHitDistance;
    int result = kNoHandle;
    for (int handle = kFirstHandle; handle <= kLastHandle; ++handle) {
        float f = 0.0f;
        float g = 0.0f;
        if (!handleValue(handle, &f, &g))
            continue;
        bool found = false;
        const QPoint point = pointAt(plot, f, g, &found);
        // A handle for which pointAt reports no point cannot be hit.
        if (!found)
            continue;
        const int distance = (position - point).manhattanLength();
        // Strictly nearer only: on a tie the earlier handle keeps it.
        if (distance < best) {
            best = distance;
            result = handle;
            if (offset != nullptr)
                *offset = position - point;
        }
    }
    return result;
}

// The hand cursors are the widget's own: an application-wide override cursor
// would also hide, or on removal take away, cursors that others set (a wait
// cursor during a synchronisation).
void ChannelFilterEqualizerGraphWidget::showHoverCursor(const QPoint& position)
{
    if (hitTest(position, nullptr) != kNoHandle)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ChannelFilterEqualizerGraphWidget::mousePressEvent(QMouseEvent* event)
{
    if (!handlesMouse()) {
        EqualizerGraphWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        EqualizerGraphWidget::mousePressEvent(event);
        return;
    }
    // A press beside every handle stores kNoHandle, so the moves that follow write nothing and
    // fall through to the base class.
    m_dragged = hitTest(event->pos(), &m_grabOffset);
    if (m_dragged != kNoHandle)
        setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ChannelFilterEqualizerGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!handlesMouse()) {
        EqualizerGraphWidget::mouseMoveEvent(event);
        return;
    }
    // Without a button held only the hover cursor changes.
    if (event->buttons() == Qt::NoButton) {
        showHoverCursor(event->pos());
        event->accept();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || m_dragged == kNoHandle || memAPI() == nullptr || m_channel < 0) {
        EqualizerGraphWidget::mouseMoveEvent(event);
        return;
    }
    const QRect plot = plotRect();
    // Taking off the grab offset keeps the handle's point where it was relative to the pointer, so
    // grabbing a marker off-centre does not make it jump.
    const QPoint point = event->pos() - m_grabOffset;
    // Six significant digits: 1234.5678 Hz is written as "1234.57".
    const QString frequencyText = QString::number(double(frequencyAt(plot, point)), 'g', 6);
    const QString gainText = QString::number(double(gainAt(plot, point)), 'g', 6);
    int frequencyItem = SMD_ChProcInEqFreq;
    int y = 0;
    bool writesGain = false;
    if (m_dragged == kHpf) {
        frequencyItem = SMD_ChProcInFilterHpfFreq;
    } else if (m_dragged == kLpf) {
        frequencyItem = SMD_ChProcInFilterLpfFreq;
    } else {
        // Filters keep element 0; bands write element band, and a notch writes its frequency only.
        y = m_dragged - kBand1;
        writesGain = !isNotch(y);
    }
    // The API converts the texts and snaps them to the items' steps.
    memAPI()->setString(frequencyItem, m_channel, y, frequencyText.toStdString());
    if (writesGain)
        memAPI()->setString(SMD_ChProcInEqGain, m_channel, y, gainText.toStdString());
    event->accept();
}

void ChannelFilterEqualizerGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!handlesMouse() || event->button() != Qt::LeftButton) {
        EqualizerGraphWidget::mouseReleaseEvent(event);
        return;
    }
    // Ends the drag and lets the cursor show hover state again at the release point.
    m_dragged = kNoHandle;
    showHoverCursor(event->pos());
    event->accept();
}

void ChannelFilterEqualizerGraphWidget::focusOutEvent(QFocusEvent* event)
{
    // Focus lost in mid-drag gets no release event, so the drag ends here.
    if (m_dragged != kNoHandle) {
        m_dragged = kNoHandle;
        unsetCursor();
    }
    EqualizerGraphWidget::focusOutEvent(event);
}

void ChannelFilterEqualizerGraphWidget::leaveEvent(QEvent* event)
{
    // A drag keeps its closed hand while the mouse is outside.
    if (m_dragged == kNoHandle)
        unsetCursor();
    EqualizerGraphWidget::leaveEvent(event);
}

void ChannelFilterEqualizerGraphWidget::wheelEvent(QWheelEvent* event)
{
    if (!handlesMouse() || memAPI() == nullptr || m_channel < 0) {
        EqualizerGraphWidget::wheelEvent(event);
        return;
    }
    const int curveType = value(SMD_ChProcInEqCurveType, 0);
    // During a drag the wheel follows the dragged handle, not the one under the pointer.
    int handle = m_dragged;
    if (handle == kNoHandle)
        handle = hitTest(event->position().toPoint(), nullptr);
    int item = 0;
    int y = 0;
    // Filters, empty space and a shelf outside the PRECISE curve have no Q to step: the gathered
    // angle is dropped and the base class gets the event.
    if (handle < kBand1 || handle > kBand4 || !qCell(handle - kBand1, curveType, &item, &y)) {
        m_wheel.reset();
        m_wheelHandle = kNoHandle;
        EqualizerGraphWidget::wheelEvent(event);
        return;
    }
    // Parts of a notch gathered over one band do not carry over to another.
    if (handle != m_wheelHandle)
        m_wheel.reset();
    m_wheelHandle = handle;
    // Whole steps from the angle gathered so far for this band; what is left over stays in m_wheel
    // for the next event.
    const int steps = m_wheel.add(event->angleDelta().y());
    // Q values cross the API as step indexes; the API clamps the result.
    if (steps != 0)
        memAPI()->setValue(item, m_channel, y, memAPI()->getValue(item, m_channel, y) + steps);
    event->accept();
}

/*
 * Computes and draws EQ responses over a logarithmic frequency axis. setResolution builds the
 * axis, and until it runs every response is empty. bandResponse designs one biquad into a
 * five-float record and evaluates recordResponse at each axis point. Derived graphs add the
 * per-band vectors with sumResponses and paint them with drawCurve and drawBandMarker. gainRow and
 * pointAt map values to pixels, and frequencyAt and gainAt map pixels back. updateValue may be
 * called from any thread; it reaches the GUI thread through a queued connection to itself before
 * it repaints.
 */
#include "Controls/EqualizerGraphWidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "EditorFonts.h"
#include "RDQ4/EqDesign.h"

namespace {

// A ratio of squared magnitudes never goes below this (-300 dB) or above its
// inverse: a deep notch can come out at zero or a hair below in single
// precision, and the logarithm of that is no number at all.
constexpr double kRatioFloor = 1e-30;

}  // namespace

EqualizerGraphWidget::EqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, int minFrequency, int maxFrequency,
                                           float minGain, float maxGain)
    : QWidget(parent),
      m_memAPI(memAPI),
      m_minFrequency(minFrequency),
      m_maxFrequency(maxFrequency),
      m_minGain(minGain),
      m_maxGain(maxGain)
{
    // 7 points as the window shows them; only the size is set, so the family
    // stays inherited.
    QFont small;
    small.setPixelSize(EditorFonts::pixelSizeForPointSize(7));
    setFont(small);
    // The connection is queued, so an emission from another thread is delivered on this widget's
    // thread. There updateValue finds currentThread() equal to thread() and repaints.
    connect(this, &EqualizerGraphWidget::_updateValue, this, &EqualizerGraphWidget::updateValue,
            Qt::QueuedConnection);
}

EqualizerGraphWidget::~EqualizerGraphWidget() = default;

void EqualizerGraphWidget::setResolution(int n)
{
    // One point cannot span a range, because n - 1 would be zero in the exponent below. So 0, 1
    // and negative counts all collapse to no axis.
    if (n < 2)
        n = 0;
    // The frequency range is fixed at construction, so an equal count means the list already holds
    // the right points.
    if (n == m_resolution)
        return;
    m_resolution = n;
    m_frequencies.clear();
    if (n == 0)
        return;
    m_frequencies.reserve(n);
    // The step is (max / min)^(1 / (n - 1)). For example, 20 to 20000 with n = 4 gives 1000^(1/3)
    // = 10, so the points are 20, 200, 2000 and 20000.
    const double ratio = std::pow(double(m_maxFrequency) / double(m_minFrequency), 1.0 / double(n - 1));
    double f = m_minFrequency;
    m_frequencies.append(f);
    for (int i = 1; i < n - 1; ++i) {
        f *= ratio;
        m_frequencies.append(f);
    }
    // The last point is the exact maximum rather than the running product, so rounding that builds
    // up over the multiplications cannot leave the end short. With n = 2 the loop is skipped and
    // only the two ends are kept.
    m_frequencies.append(double(m_maxFrequency));
}

int EqualizerGraphWidget::pointSpacing(const QRect& rect) const
{
    // With n = 200, a width of 399 gives spacing 2 and a width of 398 gives spacing 1. Points past
    // a narrower rectangle fall outside the clip in drawCurve.
    return rect.width() < 2 * m_resolution - 1 ? 1 : 2;
}

double EqualizerGraphWidget::recordResponse(const float record[5], double f, int fs)
{
    // The first two entries are negated to give a2 and a1 of the denominator 1 + a1 z^-1 + a2
    // z^-2. The last three entries are the numerator taps as they are.
    const double a2 = -double(record[0]);
    const double a1 = -double(record[1]);
    const double b2 = record[2];
    const double b1 = record[3];
    const double b0 = record[4];
    // phi = 4 sin^2(pi f / fs), with 2 pi as the single-precision constant.
    const double s = std::sin(f * 6.2831854820251465 / double(fs) * 0.5);
    const double phi = 4.0 * s * s;
    // At f = 0, phi is 0 and the ratio is ((b0 + b1 + b2) / (1 + a1 + a2))^2. At fs / 2, phi is 4
    // and the numerator reduces to (b0 - b1 + b2)^2.
    const double num = b0 * b2 * phi * phi - (b1 * (b0 + b2) + 4.0 * b0 * b2) * phi + (b0 + b1 + b2) * (b0 + b1 + b2);
    const double den = a2 * phi * phi - (a1 * (1.0 + a2) + 4.0 * a2) * phi + (1.0 + a1 + a2) * (1.0 + a1 + a2);
    double ratio = num / den;
    if (!(ratio > kRatioFloor))  // also catches a NaN
        ratio = kRatioFloor;
    else if (ratio > 1.0 / kRatioFloor)
        ratio = 1.0 / kRatioFloor;
    // Squared magnitudes give power dB. A ratio of 4 (magnitude 2) gives about 6.02 dB, and the
    // clamped extremes give -300 and +300 dB.
    return 10.0 * std::log10(ratio);
}

QVector<double> EqualizerGraphWidget::bandResponse(int fs, float frequency, float gain, float Q, int type,
                                                   int curve) const
{
    const int n = m_frequencies.size();
    // There is one entry per axis point, and none while the resolution is 0.
    QVector<double> result(n, 0.0);
    if (gain == 0.0f)
        return result;

    // Unity unless a design fills it, so a refused design or an unknown curve
    // draws flat.
    float record[5] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // A return of 0 counts as a designed band. Only then does the peak correction below run.
    const int designed = biquadCoefficients(record, fs, Q, gain, frequency, type, curve);
    for (int i = 0; i < n; ++i)
        result[i] = recordResponse(record, m_frequencies[i], fs);

    // The curve's peak shows the set gain even when it falls between points;
    // a band that could not be designed stays flat.
    if (designed == 0 && (type == kEqPeaking || type == kEqBandPassOrNotch)) {
        // The correction goes to the first point at or above the band's frequency. On the axis 20,
        // 200, 2000, 20000, a band at 1000 Hz sets index 2 (2000 Hz). A frequency above the last
        // point changes nothing.
        for (int i = 0; i < n; ++i) {
            if (m_frequencies[i] >= double(frequency)) {
                result[i] = gain;
                break;
            }
        }
    }
    return result;
}

QVector<double> EqualizerGraphWidget::sumResponses(std::initializer_list<const QVector<double>*> lists)
{
    // Null entries are skipped and the first non-null list is copied whole. If every entry is
    // null, the result is an empty vector.
    QVector<double> sum;
    bool first = true;
    for (const QVector<double>* list : lists) {
        if (list == nullptr)
            continue;
        if (first) {
            sum = *list;
            first = false;
            continue;
        }
        // The sum runs only over the shorter length. A later, longer list has its extra entries
        // ignored, and a shorter one leaves the tail of the sum as it was.
        const int n = std::min(sum.size(), list->size());
        for (int i = 0; i < n; ++i)
            sum[i] += (*list)[i];
    }
    return sum;
}

int EqualizerGraphWidget::gainRow(const QRect& rect, double dB) const
{
    // With gains from -20 to +20 and a height of 200: 0 dB gives an offset of 100, +20 gives 0,
    // and -20 gives 200, one row past the rectangle's last row.
    double offset = (double(m_maxGain) - dB) / (double(m_maxGain) - double(m_minGain)) * rect.height();
    // NaN comes from 0/0 when minGain equals maxGain and dB equals both. The other values of such
    // a range become infinities, which the clamp below bounds.
    if (std::isnan(offset))
        offset = rect.height();
    // Converting a double outside int's range is undefined, so the offset is bounded before the
    // cast.
    offset = std::max(-1e6, std::min(1e6, offset));
    return rect.y() + int(offset);
}

void EqualizerGraphWidget::drawCurve(QPainter* painter, const QRect& rect, const QColor& color,
                                     const QVector<double>& dB) const
{
    painter->save();
    painter->setClipRect(rect);
    painter->setPen(color);
    const int s = pointSpacing(rect);
    // Every stroke starts at the 0 dB row, so cuts hang below it and boosts rise above it.
    const int y0 = gainRow(rect, 0.0);
    // Just outside the axis: clipping draws the same picture, and the row
    // arithmetic never sees an unbounded value.
    const double low = double(m_minGain) - 1.0;
    const double high = double(m_maxGain) + 1.0;
    for (int i = 0; i < dB.size(); ++i) {
        double v = dB[i];
        // A NaN is drawn as the lowest value, a stroke down past the bottom of the axis.
        v = std::isnan(v) ? low : std::max(low, std::min(high, v));
        // Column i * s matches pointAt, so a band marker sits on its own point's stroke.
        const int x = rect.x() + i * s;
        painter->drawLine(x, y0, x, gainRow(rect, v));
    }
    painter->restore();
}

void EqualizerGraphWidget::drawBandMarker(QPainter* painter, const QRect& rect, const QColor& color,
                                          const QString& label, float frequency, float gain) const
{
    bool found = false;
    const QPoint p = pointAt(rect, frequency, gain, &found);
    if (!found)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(color);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawEllipse(QRect(p.x() - 2, p.y() - 2, 4, 4));

    painter->setFont(font());
    const QSize size = QFontMetrics(font()).size(Qt::TextSingleLine, label);
    // The label sits 3 px below the dot for a boost or 0 dB, and 3 px above it for a cut.
    const int top = gain >= 0.0f ? p.y() + 3 : p.y() - 3 - size.height();
    const QRect box(p.x() - size.width() / 2, top, size.width(), size.height());
    painter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter->restore();
}

QPoint EqualizerGraphWidget::pointAt(const QRect& rect, float frequency, float gain, bool* found) const
{
    const int n = m_frequencies.size();
    for (int i = 0; i < n; ++i) {
        if (m_frequencies[i] >= double(frequency)) {
            if (found != nullptr)
                *found = true;
            return QPoint(rect.x() + i * pointSpacing(rect), gainRow(rect, gain));
        }
    }
    if (found != nullptr)
        *found = false;
    return QPoint(0, 0);
}

float EqualizerGraphWidget::frequencyAt(const QRect& rect, const QPoint& point) const
{
    // Integer division truncates toward zero, so with spacing 2 a point one pixel left of the
    // rectangle still gives index 0. The result is the nearest axis point to the left, not an
    // interpolated value.
    const int i = (point.x() - rect.x()) / pointSpacing(rect);
    if (i < 0)
        return float(m_minFrequency);
    if (i >= m_frequencies.size())
        return float(m_maxFrequency);
    return float(m_frequencies[i]);
}

float EqualizerGraphWidget::gainAt(const QRect& rect, const QPoint& point) const
{
    if (point.y() < rect.y())
        return m_maxGain;
    if (point.y() >= rect.y() + rect.height())
        return m_minGain;
    // With gains from -20 to +20 and a height of 200, a point 50 rows down gives -20 + 40 x 0.75 =
    // 10 dB.
    return m_minGain + (m_maxGain - m_minGain) * (1.0f - float(point.y() - rect.y()) / float(rect.height()));
}

void EqualizerGraphWidget::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        // The address arguments travel along but do not matter here: update() repaints the whole
        // widget.
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    update();
}

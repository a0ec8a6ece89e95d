#include "Views/ChannelCompressorGraphWidget.h"

#include <QPainter>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "ParameterMemory/SmdItems.h"

namespace {

const int kObservedItems[] = {SMD_ChProcInCompOn, SMD_ChProcInCompThreshold, SMD_ChProcInCompRatio,
                              SMD_ChProcInCompKnee, SMD_ChProcInCompOutGain};

// The scale of both axes.
constexpr double kBottomDb = -72.0;
constexpr double kRangeDb = 90.0;

// A hard knee with an infinite ratio still rises a little above the threshold,
// so the curve shows where the threshold lies.
constexpr double kHardLimitSlope = 0.0015259021896696422;  // 1 / 655.35

double number(IMemAPI* api, int item, int x)
{
    // The API's texts are C-locale numbers; toDouble ignores the user's locale.
    return QString::fromStdString(api->getString(item, x, 0)).toDouble();
}

}  // namespace

ChannelCompressorGraphWidget::ChannelCompressorGraphWidget(QWidget* parent, IMemAPI* memAPI, int margin)
    : QWidget(parent), m_memAPI(memAPI), m_margin(margin)
{
    observe(true);
    connect(this, &ChannelCompressorGraphWidget::_updateValue, this, &ChannelCompressorGraphWidget::updateValue,
            Qt::QueuedConnection);
}

ChannelCompressorGraphWidget::~ChannelCompressorGraphWidget()
{
    observe(false);
}

void ChannelCompressorGraphWidget::observe(bool add)
{
    if (m_memAPI == nullptr || m_channel < 0)
        return;
    for (int item : kObservedItems) {
        if (add)
            m_memAPI->addObserver(this, item, m_channel, 0);
        else
            m_memAPI->removeObserver(this, item, m_channel, 0);
    }
}

void ChannelCompressorGraphWidget::setChannel(int channel)
{
    observe(false);
    m_channel = channel;
    observe(true);
    update();
}

ChannelCompressorGraphWidget::Curve ChannelCompressorGraphWidget::readCurve() const
{
    Curve curve;
    if (m_memAPI == nullptr || m_channel < 0)
        return curve;
    const int x = m_channel;
    curve.on = m_memAPI->getValue(SMD_ChProcInCompOn, x, 0) != 0;
    curve.threshold = number(m_memAPI, SMD_ChProcInCompThreshold, x);
    if (m_memAPI->getValue(SMD_ChProcInCompRatio, x, 0) == m_memAPI->getMaximum(SMD_ChProcInCompRatio, x, 0)) {
        curve.slope = 0.0;
    } else {
        // "4.00:1": the number before ":1".
        QString text = QString::fromStdString(m_memAPI->getString(SMD_ChProcInCompRatio, x, 0));
        text.chop(2);
        bool ok = false;
        const double ratio = text.toDouble(&ok);
        // A ratio the API cannot show draws as 1:1 rather than as a division by zero.
        curve.slope = ok && ratio > 0.0 && std::isfinite(ratio) ? 1.0 / ratio : 1.0;
    }
    curve.knee = m_memAPI->getValue(SMD_ChProcInCompKnee, x, 0);
    curve.outputGain = number(m_memAPI, SMD_ChProcInCompOutGain, x);
    if (curve.knee == 0 && curve.slope == 0.0)
        curve.slope = kHardLimitSlope;
    return curve;
}

double ChannelCompressorGraphWidget::outputLevel(const Curve& curve, double input)
{
    const double t = curve.threshold;
    double y;
    double d;
    if (t > input) {
        y = input;
        d = 1.0;
    } else {
        y = t + (input - t) * curve.slope;
        d = -1.0;
    }
    y += curve.outputGain;
    // The soft knee bends the curve down around the threshold, deepest on it.
    if (curve.knee != 0) {
        const double k = curve.knee;
        y -= std::exp(d * (input - t) / (2.0 * k)) * k * (1.0 - curve.slope);
    }
    return y;
}

QRect ChannelCompressorGraphWidget::drawingRect(int width, int height) const
{
    return QRect(m_margin, m_margin, width - 2 * m_margin, height - 2 * m_margin);
}

QVector<int> ChannelCompressorGraphWidget::barHeights(const Curve& curve, const QRect& rect)
{
    QVector<int> heights;
    const int n = (rect.width() + 1) / 2;
    // One column cannot span the input range: nothing to draw.
    if (n < 2 || rect.height() <= 0)
        return heights;
    heights.reserve(n);
    for (int a = 0; a < n; ++a) {
        const double input = double(a) / double(n - 1) * kRangeDb + kBottomDb;
        double h = rect.height() * (outputLevel(curve, input) - kBottomDb) / kRangeDb;
        // Anything beyond the rectangle is clipped anyway; holding it just
        // outside keeps the conversion to int defined.
        if (std::isnan(h))
            h = -1.0;
        h = std::clamp(h, -1.0, rect.height() + 1.0);
        heights.append(int(h));  // toward zero
    }
    return heights;
}

void ChannelCompressorGraphWidget::renderTo(QPainter& painter, int width, int height) const
{
    if (m_channel < 0)
        return;
    const QRect rect = drawingRect(width, height);
    const Curve curve = readCurve();
    const QVector<int> heights = barHeights(curve, rect);
    if (heights.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect);
    painter.setPen(curve.on ? onColor() : offColor());
    const int bottom = rect.y() + rect.height();
    for (int a = 0; a < heights.size(); ++a) {
        const int x = rect.x() + 2 * a;
        painter.drawLine(x, bottom, x, bottom - heights[a]);
    }
    painter.restore();
}

void ChannelCompressorGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderTo(painter, width(), height());
}

void ChannelCompressorGraphWidget::updateValue(int address, int addressX, int addressY)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, addressX, addressY, QPrivateSignal());
        return;
    }
    update();
}

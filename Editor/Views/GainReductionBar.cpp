/*
 * Turns a gain-reduction code into the height of a bar hanging from the top edge, and paints that
 * bar in one solid colour. setLevel stores a code and schedules a repaint. paintEvent passes the
 * widget size to renderTo. renderTo asks barHeight for the filled height, and barHeight takes the
 * empty share from fraction's table.
 */
#include "Views/GainReductionBar.h"

#include <QPainter>

namespace {

constexpr int kNoReduction = 126;
constexpr int kFirstPartial = 86;

// Empty fraction for codes 86..126; below 86 the bar fills the height.
const double kFractions[41] = {
    0.001, 0.013, 0.024, 0.035, 0.046, 0.057, 0.068, 0.079, 0.090, 0.101,  // 86
    0.112, 0.131, 0.149, 0.168, 0.186, 0.205, 0.223, 0.242, 0.260, 0.279,  // 96
    0.297, 0.316, 0.334, 0.371, 0.408, 0.445, 0.482, 0.519, 0.556, 0.593,  // 106
    0.630, 0.667, 0.704, 0.741, 0.778, 0.815, 0.852, 0.889, 0.926, 0.963,  // 116
    1.000,                                                                 // 126
};

}  // namespace

GainReductionBar::GainReductionBar(QWidget* parent) : QWidget(parent) {}

void GainReductionBar::setLevel(int code)
{
    // An unchanged code returns here, so repeated updates with the same value cost no repaint.
    if (code == m_level)
        return;
    m_level = code;
    update();
}

double GainReductionBar::fraction(int code)
{
    if (code < 0 || code > kNoReduction)
        return 1.0;
    if (code < kFirstPartial)
        return 0.0;
    // Code 86 reads kFractions[0] = 0.001 and code 126 reads kFractions[40] = 1.000, so the index
    // always stays within the 41 entries.
    return kFractions[code - kFirstPartial];
}

int GainReductionBar::barHeight(int code, int height)
{
    if (code < 0 || code >= kNoReduction)
        return 0;
    // Rounds to the nearest pixel. Code 100 reads kFractions[14] = 0.186, and in a 100-pixel
    // widget that gives int(81.4 + 0.5) = 81 filled rows.
    return int((1.0 - fraction(code)) * height + 0.5);
}

void GainReductionBar::renderTo(QPainter& painter, int width, int height) const
{
    const int h = barHeight(m_level, height);
    // A zero height also covers code 126 and out-of-range codes, so nothing at all is drawn for
    // them.
    if (h <= 0 || width <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(barColor());
    painter.setBrush(QBrush(barColor(), Qt::SolidPattern));
    // The outline lies on the last row and column: width x h pixels in all.
    painter.drawRect(0, 0, width - 1, h - 1);
    painter.restore();
}

void GainReductionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderTo(painter, width(), height());
}

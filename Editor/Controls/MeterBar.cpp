/*
 * Turns a meter code into a bar lit from the bottom. kFractions gives each code's lit share of the
 * usable height, and litTop turns that share into the bar's top pixel row. renderTo paints the
 * rows from code 105's top down in the normal colour, the rows above them in the high colour, and
 * a separate mark in the top kOverRows rows for over codes. setLevel uses the same litTop to
 * decide which rows to repaint.
 */
#include "Controls/MeterBar.h"

#include <QPainter>

namespace {

// Lit fraction of the usable height for codes 40..126 (below 40 nothing is lit).
const double kFractions[87] = {
    0.014, 0.015, 0.016, 0.016, 0.017, 0.018, 0.018, 0.019, 0.02,  0.02,   // 40
    0.021, 0.022, 0.023, 0.023, 0.024, 0.025, 0.025, 0.026, 0.028, 0.028,  // 50
    0.029, 0.03,  0.03,  0.031, 0.032, 0.032, 0.033, 0.034, 0.034, 0.037,  // 60
    0.04,  0.044, 0.049, 0.054, 0.06,  0.067, 0.074, 0.083, 0.091, 0.099,  // 70
    0.109, 0.12,  0.13,  0.142, 0.153, 0.166, 0.18,  0.193, 0.206, 0.221,  // 80
    0.236, 0.252, 0.268, 0.285, 0.302, 0.32,  0.338, 0.356, 0.375, 0.395,  // 90
    0.415, 0.435, 0.456, 0.477, 0.499, 0.522, 0.544, 0.567, 0.59,  0.613,  // 100
    0.636, 0.658, 0.681, 0.704, 0.727, 0.749, 0.771, 0.795, 0.818, 0.84,   // 110
    0.862, 0.886, 0.908, 0.931, 0.953, 0.977, 1.0,                         // 120
};

// kFractions[0] belongs to code 40, so the table's 87 entries cover codes 40 through 126 (126 - 40
// + 1).
constexpr int kFirstLit = 40;
constexpr int kTopGreen = 105;
constexpr int kTopCode = 126;

// A filled rectangle whose outline lies on its last row and column.
void fill(QPainter& painter, const QColor& color, int x, int y, int w, int h)
{
    painter.setPen(color);
    painter.setBrush(color);
    // With the pen set, drawRect(x, y, w, h) covers w + 1 by h + 1 pixels, which is why callers
    // pass width - 1 and height - 1 to cover exactly width by height.
    painter.drawRect(x, y, w, h);
}

}  // namespace

MeterBar::MeterBar(QWidget* parent) : QWidget(parent) {}

void MeterBar::setLevel(int code)
{
    if (code == m_level)
        return;
    const int previous = m_level;
    m_level = code;
    const int before = litTop(previous, height());
    const int after = litTop(code, height());
    if (before != after)
        update(0, qMin(before, after), width(), qAbs(before - after));
    if ((previous > kTopCode) != (code > kTopCode))
        update(0, 0, width(), kOverRows);
}

int MeterBar::litTop(int code, int height)
{
    const int usable = height - 6;
    const double lit = fraction(code);
    // Code 0 or below, codes under 40 (fraction 0) and bars 6 rows tall or less all return height,
    // so no row is lit.
    if (code <= 0 || lit <= 0.0 || usable <= 0)
        return height;
    // Example: height 50 gives usable 44, and code 126 (fraction 1.0) gives 50 - 44 = 6, so the
    // body never reaches rows 0..5 and stays clear of the 4-row over mark.
    return height - int(lit * usable + 0.5);
}

double MeterBar::fraction(int code)
{
    if (code > kTopCode)
        code = kTopCode;
    if (code < kFirstLit)
        return 0.0;
    return kFractions[code - kFirstLit];
}

void MeterBar::renderTo(QPainter& painter, int width, int height) const
{
    int code = m_level;
    if (code <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // An over code draws the mark and then paints the body at full scale.
    if (code > kTopCode) {
        fill(painter, overColor(), 0, 0, width - 1, kOverRows - 1);
        code = kTopCode;
    }
    // A bar too short for its margins shows only the over mark.
    const int top = litTop(code, height);
    if (top < height) {
        const int greenTop = litTop(kTopGreen, height);
        // Rows from greenTop down are always the normal colour; only a top above greenTop adds a
        // high-colour band between the two.
        if (top < greenTop) {
            fill(painter, highColor(), 0, top, width - 1, greenTop - top - 1);
            fill(painter, normalColor(), 0, greenTop, width - 1, height - greenTop - 1);
        } else {
            fill(painter, normalColor(), 0, top, width - 1, height - top - 1);
        }
    }
    painter.restore();
}

void MeterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderTo(painter, width(), height());
}

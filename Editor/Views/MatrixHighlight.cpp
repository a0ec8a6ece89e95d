/*
 * Draws a translucent band over the header rows or columns from m_first to m_last of a matrix
 * view. select stores the range and fade level, then hides the widget or raises and shows it.
 * paintEvent fills bandRect(), which is computed from MatrixController's cell pitch and cell size.
 */
#include "Views/MatrixHighlight.h"

#include <QPainter>

#include "Controls/MatrixController.h"

MatrixHighlight::MatrixHighlight(Qt::Orientation orientation, const QRect& geometry, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QRect MatrixHighlight::bandRect() const
{
    if (m_first < 0 || m_last < 0)
        return QRect();
    if (m_orientation == Qt::Vertical) {
        const int pitch = MatrixController::kCellPitchY;
        // For example, m_first 2 and m_last 4 give y = 2 × pitch and height = 2 × pitch +
        // kCellHeight, so the band ends at the bottom edge of cell 4.
        return QRect(0, pitch * m_first, width(), pitch * (m_last - m_first) + MatrixController::kCellHeight);
    }
    const int pitch = MatrixController::kCellPitchX;
    return QRect(pitch * m_first, 0, pitch * (m_last - m_first) + MatrixController::kCellWidth, height());
}

void MatrixHighlight::select(int first, int last, int alpha)
{
    m_first = first;
    m_last = last;
    m_alpha = alpha;
    if (first < 0 || last < 0 || alpha < 1) {
        hide();
        return;
    }
    raise();
    show();
    update();
}

void MatrixHighlight::paintEvent(QPaintEvent*)
{
    const QRect band = bandRect();
    if (band.isEmpty())
        return;
    QPainter painter(this);
    // The fill's alpha is a quarter of m_alpha, clamped to 0..255.
    painter.fillRect(band, QColor(255, 255, 255, qBound(0, m_alpha / 4, 255)));
}

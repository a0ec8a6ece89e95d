/*
 * Keeps the arm, track and cancel state of a right-button row range. It also places four one-pixel
 * white line widgets as a frame around the rows from the anchor to the tracked row. The view calls
 * arm on a press, track as the pointer moves, range on the release and cancel afterwards. Every
 * rectangle comes from frameRect: the row-0 button's rectangle stepped down by MatrixController's
 * row pitch.
 */
#include "Views/MatrixRangeSelection.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "Controls/MatrixController.h"

MatrixRangeSelection::MatrixRangeSelection(QWidget* frameParent, const QRect& firstButton)
    : m_firstButton(firstButton)
{
    // The lines start on row 0's frame and hidden; track sets their real geometry before showing
    // them.
    const QRect row = frameRect(0, 0);
    m_lineTop = createSelectionLine(frameParent, QRect(row.x(), row.y(), row.width(), 1));
    m_lineBottom = createSelectionLine(frameParent, QRect(row.x(), row.bottom(), row.width(), 1));
    m_lineLeft = createSelectionLine(frameParent, QRect(row.x(), row.y(), 1, row.height()));
    m_lineRight = createSelectionLine(frameParent, QRect(row.right(), row.y(), 1, row.height()));
}

QWidget* MatrixRangeSelection::createSelectionLine(QWidget* parent, const QRect& geometry)
{
    auto* line = new QWidget(parent);
    line->setGeometry(geometry);
    QPalette palette = line->palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::white));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    // The lines lie over the source buttons: a press must still reach them.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    return line;
}

QRect MatrixRangeSelection::frameRect(int first, int last) const
{
    const int pitch = MatrixController::kCellPitchY;
    return QRect(m_firstButton.x(), m_firstButton.y() + pitch * first, m_firstButton.width(),
                 pitch * (last - first) + m_firstButton.height());
}

bool MatrixRangeSelection::isFrameShown() const
{
    // The top line stands for all four, because they are always shown and hidden together.
    return m_lineTop != nullptr && !m_lineTop->isHidden();
}

void MatrixRangeSelection::hideLines()
{
    for (QWidget* line : {m_lineTop, m_lineBottom, m_lineLeft, m_lineRight})
        line->hide();
}

void MatrixRangeSelection::arm(int row)
{
    m_armed = true;
    m_anchor = row;
}

void MatrixRangeSelection::track(int row)
{
    if (!m_armed)
        return;
    // Returning to the anchor, or leaving the buttons, hides the frame but stays armed. m_current
    // keeps its last row, but range() returns false because m_selecting is false.
    if (row < 0 || row == m_anchor) {
        hideFrame();
        return;
    }
    m_current = row;
    // For example, anchor 5 and row 2 give frameRect(2, 5): top = button.y + 2 × pitch and height
    // = 3 × pitch + button height.
    const QRect r = frameRect(std::min(row, m_anchor), std::max(row, m_anchor));
    // The sides stop one pixel short of the bottom line.
    m_lineTop->setGeometry(r.x(), r.y(), r.width(), 1);
    m_lineBottom->setGeometry(r.x(), r.bottom(), r.width(), 1);
    m_lineLeft->setGeometry(r.x(), r.y(), 1, r.height() - 1);
    m_lineRight->setGeometry(r.right(), r.y(), 1, r.height() - 1);
    // The lines are raised only when they go from hidden to shown, to bring them above the
    // buttons. While the pointer moves within a frame, they are only moved.
    if (!isFrameShown()) {
        for (QWidget* line : {m_lineTop, m_lineBottom, m_lineLeft, m_lineRight}) {
            line->raise();
            line->show();
        }
    }
    m_selecting = true;
}

void MatrixRangeSelection::hideFrame()
{
    hideLines();
    m_selecting = false;
}

void MatrixRangeSelection::cancel()
{
    hideLines();
    m_current = -1;
    m_anchor = -1;
    m_selecting = false;
    m_armed = false;
}

bool MatrixRangeSelection::range(int* first, int* last) const
{
    // range() needs both rows set and the framing state, so a release that never left the anchor
    // row yields no range.
    if (!m_selecting || m_anchor < 0 || m_current < 0)
        return false;
    *first = std::min(m_anchor, m_current);
    *last = std::max(m_anchor, m_current);
    return true;
}

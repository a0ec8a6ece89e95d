// The translucent band that the matrix views lay over their row headers or
// column headers while the pointer is over the crosspoint grid: the grid
// reports the rows (or columns) under the pointer, or under its own range drag,
// with a fade-in level, and the band marks the matching headers.
//
// Rows stand on a 17-pixel pitch and columns on a 25-pixel pitch, like the
// grid's cells, so band n of the overlay covers header n. The band is white at
// a quarter of the reported level (at most 63 of 255) and never takes the
// mouse: the headers beneath stay usable while it is shown.
#pragma once

#include <QWidget>

class MatrixHighlight : public QWidget {
    Q_OBJECT

public:
    // Qt::Vertical stacks rows (bands across the whole width), Qt::Horizontal
    // lines up columns (bands across the whole height).
    MatrixHighlight(Qt::Orientation orientation, const QRect& geometry, QWidget* parent);

    // The range and level last given; first and last are -1 when none.
    int first() const { return m_first; }
    int last() const { return m_last; }
    int alpha() const { return m_alpha; }
    // Where the band lies in overlay coordinates (empty while there is none).
    QRect bandRect() const;

public slots:
    // Stores the range and level; hides the overlay when first or last is
    // negative or alpha is below 1, otherwise raises it above its siblings,
    // shows it and repaints it.
    void select(int first, int last, int alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_first = -1;
    int m_last = -1;
    int m_alpha = 0;
};

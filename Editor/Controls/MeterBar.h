// The vertical level bar of one meter code (0..127, 127 meaning over): green up
// to code 105, amber above it, and a red mark at the top when over. The bar
// grows from the bottom over the usable height (height - 6).
#pragma once

#include <QColor>
#include <QWidget>

class MeterBar : public QWidget {
    Q_OBJECT

public:
    explicit MeterBar(QWidget* parent = nullptr);

    int level() const { return m_level; }
    // Stores the code and, when it changed, repaints the rows that changed:
    // a lit row's colour depends on its height alone, so between two codes
    // only the rows between their tops differ, and the over mark when it
    // comes or goes.
    void setLevel(int code);

    // Fraction of the usable height lit by a code; 0 for codes 0..39 and below,
    // codes above 126 as 126.
    static double fraction(int code);
    static QColor normalColor() { return QColor(38, 166, 91); }
    static QColor highColor() { return QColor(255, 204, 0); }
    static QColor overColor() { return QColor(255, 0, 0); }

    // The topmost lit row of the bar's body (below the over mark) for a code
    // in a bar `height` rows tall; `height` when no row is lit.
    static int litTop(int code, int height);
    // The rows of the over mark, lit for codes above 126.
    static constexpr int kOverRows = 4;

    // Draws the bar for the current code into a width x height area at (0, 0).
    void renderTo(QPainter& painter, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level = 0;
};

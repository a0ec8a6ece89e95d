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
    // Stores the code and repaints only when it changed.
    void setLevel(int code);

    // Fraction of the usable height lit by a code; 0 for codes 0..39 and below,
    // codes above 126 as 126.
    static double fraction(int code);
    static QColor normalColor() { return QColor(38, 166, 91); }
    static QColor highColor() { return QColor(255, 204, 0); }
    static QColor overColor() { return QColor(255, 0, 0); }

    // Draws the bar for the current code into a width x height area at (0, 0).
    void renderTo(QPainter& painter, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level = 0;
};

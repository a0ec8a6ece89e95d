// The current gain reduction of the selected channel's compressor, as a bar
// hanging from the top edge: the deeper the reduction, the longer the bar.
// Codes run 0..126; 126 (and anything outside 0..125) means no reduction and
// draws nothing, codes 0..85 fill the whole height.
#pragma once

#include <QColor>
#include <QWidget>

class GainReductionBar : public QWidget {
    Q_OBJECT

public:
    explicit GainReductionBar(QWidget* parent = nullptr);

    int level() const { return m_level; }
    // Stores the code and repaints only when it changed.
    void setLevel(int code);

    // The part of the height that stays empty for a code 0..126; 1.0 (empty)
    // for codes outside.
    static double fraction(int code);
    // Bar height in pixels for a code in a widget height.
    static int barHeight(int code, int height);
    static QColor barColor() { return QColor(255, 153, 0); }

    void renderTo(QPainter& painter, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level = 126;
};

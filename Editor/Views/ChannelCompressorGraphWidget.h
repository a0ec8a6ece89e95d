// The static transfer curve of one channel's compressor (output level over
// input level, with threshold, ratio, knee and output gain) drawn as vertical
// bars on one dB scale in both directions: -72 dB at the left and bottom edges
// of the drawing rectangle, +18 dB at the right and top edges. The channel
// strip shows it as a thumbnail, the selected-channel tab larger.
//
// The widget keeps no parameter values: every paint reads them anew, and any
// notification of the five observed items repaints it (on the GUI thread; a
// worker's notification only signals).
#pragma once

#include <QColor>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "RDQ4/IMemAPI.h"

class QPainter;

class ChannelCompressorGraphWidget : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // The compressor settings the curve is drawn from, in dB where they have
    // a unit; slope is 1 / ratio (0 for an infinite ratio).
    struct Curve {
        bool on = false;
        double threshold = 0.0;
        double slope = 1.0;
        int knee = 0;
        double outputGain = 0.0;
    };

    ChannelCompressorGraphWidget(QWidget* parent, IMemAPI* memAPI, int margin);
    ~ChannelCompressorGraphWidget() override;

    IMemAPI* memAPI() const { return m_memAPI; }
    int margin() const { return m_margin; }
    int channel() const { return m_channel; }
    // Moves the five registrations to the channel (none for a negative one)
    // and repaints.
    void setChannel(int channel);

    static QColor onColor() { return QColor(255, 153, 0, 128); }
    static QColor offColor() { return QColor(80, 80, 80, 128); }

    // The settings of the current channel as the API shows them.
    Curve readCurve() const;
    // The drawing rectangle of a width x height widget.
    QRect drawingRect(int width, int height) const;
    // Output level in dB for an input level in dB.
    static double outputLevel(const Curve& curve, double input);
    // Heights in pixels of the bars at x = rect.x + 2 A, A = 0, 1, ...; a
    // rectangle narrower than 3 pixels has no room for a slope and gets none.
    static QVector<int> barHeights(const Curve& curve, const QRect& rect);

    // Paints the curve of the current channel into a width x height area at (0, 0).
    void renderTo(QPainter& painter, int width, int height) const;

public slots:
    void updateValue(int address, int addressX, int addressY) override;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void observe(bool add);

    IMemAPI* m_memAPI;
    int m_margin;
    int m_channel = 0;
};

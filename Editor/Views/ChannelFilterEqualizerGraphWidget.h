// The frequency response of one input channel's high-pass and low-pass filters
// and of its four-band EQ, as two interleaved bar curves over 20 Hz to 20 kHz
// and -20 to +20 dB. The channel strip shows it as a passive thumbnail; the
// selected-channel tab shows it interactive, with a labelled handle per filter
// and band: dragging a handle writes its frequency and gain, the wheel over a
// band steps its Q.
//
// The widget keeps no parameter values: every paint reads them anew. It
// observes its 26 items itself (repeated items once per element it reads, as
// the API keys observers by item and channel only), and every notification
// only repaints, on the GUI thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include "Controls/EqualizerGraphWidget.h"
#include "Controls/WheelNotches.h"

class ChannelFilterEqualizerGraphWidget : public EqualizerGraphWidget {
    Q_OBJECT

public:
    // Handle numbers; 0 is none.
    enum Handle : int { kNoHandle = 0, kHpf = 1, kLpf = 2, kBand1 = 3, kBand2 = 4, kBand3 = 5, kBand4 = 6 };
    static constexpr int kFirstHandle = kHpf;
    static constexpr int kLastHandle = kBand4;
    // A handle is hit below this Manhattan distance in pixels.
    static constexpr int kHitDistance = 7;

    static QColor filterOffColor() { return QColor(80, 80, 80, 128); }
    static QColor filterOnColor() { return QColor(1, 152, 117, 128); }
    static QColor eqOffColor() { return QColor(80, 80, 80, 128); }
    static QColor eqOnColor() { return QColor(0, 158, 230, 128); }
    static QColor markerOffColor() { return QColor(128, 128, 128, 128); }
    static QColor markerOnColor() { return QColor(255, 255, 255, 255); }

    ChannelFilterEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, bool interactive, int margin);
    ~ChannelFilterEqualizerGraphWidget() override;

    bool isInteractive() const { return m_interactive; }
    int margin() const { return m_margin; }
    int channel() const { return m_channel; }
    // Moves the 26 registrations to the channel (none for a negative one) and repaints.
    void setChannel(int channel);

    // The handle within reach of a position (ties to the earlier handle), 0
    // when none; offset receives the position minus the handle's point.
    int hitTest(const QPoint& position, QPoint* offset) const;
    int draggedHandle() const { return m_dragged; }

    // The rectangle the markers, hit test and drags use.
    QRect plotRect() const;
    // Where a handle of the current channel sits, as frequency and gain;
    // false for an unknown handle or a negative channel.
    bool handleValue(int handle, float* frequency, float* gain) const;
    // A frequency text: hertz, or kilohertz with a trailing lower-case "k".
    static double frequencyFromText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool handlesMouse() const { return m_interactive && isEnabled(); }
    void observe(bool add);
    void updateResolution();
    int value(int item, int y) const;
    double number(int item, int y) const;
    double frequency(int item, int y) const;
    // Band 0..3 of the current channel is a notch (bands 1 and 2 of type 1).
    bool isNotch(int band) const;
    // The Q item and element the wheel edits for a band, false when none.
    bool qCell(int band, int curveType, int* item, int* y) const;
    void showHoverCursor(const QPoint& position);

    bool m_interactive;
    int m_margin;
    int m_channel = 0;
    int m_dragged = kNoHandle;
    QPoint m_grabOffset;
    // Wheel angle not yet turned into a step, and the band it was meant for.
    WheelNotches m_wheel;
    int m_wheelHandle = kNoHandle;
};

// The summed response of one speaker-matrix output's six-band EQ over 20 Hz
// to 20 kHz and -20 to +20 dB. The speaker output rows show it as a passive
// thumbnail inside their EQ button (lit while the button is held); the EQ
// popup shows it interactive, with numbered handles: dragging a handle writes
// the band's frequency and gain, the wheel over it steps its Q.
//
// Nothing is cached: every paint, hit test and drag reads the parameters anew
// through IMemAPI, and every change of the 30 watched cells only repaints.
//
// The rules (which cell holds a band's Q, where a handle sits, which handle a
// pointer hits, what a drag writes, how wheel deltas become steps) are static
// functions of the plot rectangle and the values read, so they can be checked
// without a screen.
//
// The hand cursors are application override cursors, as the popup's frame
// expects; the graph pops only the one it pushed itself, so a wait cursor that
// other code put up survives hovering, dragging and the graph's destruction.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>

#include "Controls/EqualizerGraphWidget.h"
#include "ParameterMemory/SmdItems.h"

class SpeakerManagementEqualizerGraphWidget : public EqualizerGraphWidget {
    Q_OBJECT

public:
    // A band's items take addressX = output and y = band - 1, except the Q
    // items (see SmdItems.h). Value texts: frequency "%.1f" Hz, "%.2fk" or
    // "%.1fk" from 1 kHz; gain in dB.
    static constexpr int kBandCount = SMD_SPEAKER_EQ_BAND_COUNT;
    static constexpr int kRegistrationCount = 30;
    // A handle is hit below this Manhattan distance in pixels.
    static constexpr int kHitDistance = 7;
    static constexpr int kWheelNotch = 120;
    static constexpr int kSampleRate = 48000;
    static constexpr float kNotchGain = -90.0f;

    static QColor curveColor() { return QColor(0, 158, 230, 128); }
    static QColor highlightColor() { return QColor(224, 224, 224); }
    static QColor handleColor() { return QColor(255, 255, 255); }

    struct Cell {
        int item;
        int y;
        bool operator==(const Cell& o) const { return item == o.item && y == o.y; }
    };
    // The 30 watched cells in registration order: per band frequency, gain,
    // peak Q, the band's other Q, type.
    static std::array<Cell, kRegistrationCount> observedCells();

    // ---- band rules (band 1..6, type as SMD_SpProcMtrxOutEqType holds it)
    // --------------------
    static bool isNotch(int band, int type);
    // The cell of the Q that shapes the band in its current type.
    static Cell qCell(int band, int type);
    // The response type and the gain handed to bandResponse.
    static int responseType(int band, int type);
    static float responseGain(int band, int type, float gain);
    // The height of the band's handle: a notch sits on the 0 dB line.
    static float handleGain(int band, int type, float gain);

    // ---- value texts ------------------------------------------------------------
    // Hertz, or kilohertz with a trailing lower-case "k"; 0 for a text that
    // does not parse. Always read in the C locale.
    static double frequencyFromText(const QString& text);
    static double numberFromText(const QString& text);
    // The text a drag writes: six significant digits, C locale.
    static QString dragText(float value);

    // ---- geometry -------------------------------------------------------------
    // The number of curve points for a widget width: one per pixel of the plot,
    // or one per two pixels (rounded up) at half resolution.
    static int resolutionFor(int width, int margin, bool halfResolution);
    static QRect plotRectFor(const QSize& size, int margin);

    // Where each band's handle lies in the plot; not shown for a band above
    // the last graph frequency.
    struct Handle {
        bool shown = false;
        QPoint point;
    };
    using Handles = std::array<Handle, kBandCount>;
    // The nearest shown handle strictly within kHitDistance (ties to the lower
    // band), 0 when none; offset receives pos minus that handle's point and is
    // left alone on a miss.
    static int nearestHandle(const Handles& handles, const QPoint& pos, QPoint* offset);

    // One write of a drag, in order.
    struct TextWrite {
        int item;
        int y;
        QString text;
        bool operator==(const TextWrite& o) const { return item == o.item && y == o.y && text == o.text; }
    };
    // Band 1..6 dragged to (frequency, gain): the frequency, then the gain
    // unless the band is a notch; nothing for band 0.
    static QVector<TextWrite> dragWrites(int band, int type, float frequency, float gain);

    // Wheel deltas to Q steps: one step per 120 units, the rest kept for the
    // next event (a touchpad sends a notch in small parts). A turn of
    // direction, another band or no band at all starts afresh.
    class WheelSteps {
    public:
        int add(int band, int delta);
        int remainder() const { return m_remainder; }

    private:
        int m_band = 0;
        int m_remainder = 0;
    };

    // ---- the widget -----------------------------------------------------------
    SpeakerManagementEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, bool halfResolution, bool interactive,
                                          int margin);
    ~SpeakerManagementEqualizerGraphWidget() override;

    bool isHalfResolution() const { return m_halfResolution; }
    bool isInteractive() const { return m_interactive; }
    bool isHighlighted() const { return m_highlighted; }
    int margin() const { return m_margin; }
    int output() const { return m_output; }
    int dragBand() const { return m_dragBand; }
    QPoint grabOffset() const { return m_grabOffset; }
    // Whether an override cursor of this graph is on the application's stack.
    bool hasPushedCursor() const { return m_pushedCursor != Qt::ArrowCursor; }

    // Moves the 30 registrations to the output (none for a negative one) and repaints.
    void setOutput(int output);

    QRect plotRect() const;
    // The values of band 1..6 of the current output, read now.
    struct Band {
        int type = 0;
        float frequency = 0.0f;
        float gain = 0.0f;
        float q = 0.0f;
    };
    Band readBand(int band, bool withQ) const;
    Handles handles(const QRect& plot) const;
    // The band under pos (1..6) or 0; grabOffset receives pos minus the
    // band's handle point when one is hit.
    int hitTest(const QPoint& pos, QPoint* grabOffset) const;

public slots:
    void enterHighlight();
    void leaveHighlight();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool handlesMouse() const { return m_interactive && isEnabled(); }
    void observe(bool add);
    void updateResolution();
    // Shows the shape as this graph's override cursor (Qt::ArrowCursor: none),
    // popping only what this graph pushed.
    void showCursor(Qt::CursorShape shape);
    void endDrag();

    bool m_halfResolution;
    bool m_interactive;
    bool m_highlighted = false;
    int m_margin;
    int m_output = 0;
    int m_dragBand = 0;
    QPoint m_grabOffset;
    WheelSteps m_wheel;
    // The override cursor this graph pushed, Qt::ArrowCursor when none.
    Qt::CursorShape m_pushedCursor = Qt::ArrowCursor;
};

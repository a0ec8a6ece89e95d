// The base of every EQ response graph: a logarithmic frequency axis of n
// points, one band's response in dB over it, sums of responses, the drawing
// primitives (bar curve, band marker) and the mapping between widget points
// and frequency and gain. Which parameters a graph shows, and when it reads
// them, is the derived class's business; the base only repaints when told that
// a parameter changed (registering nothing itself).
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <initializer_list>

#include "RDQ4/IMemAPI.h"

class QPainter;

class EqualizerGraphWidget : public QWidget, public IMemAPIValueObserver {
    Q_OBJECT

public:
    // Every graph of the editor is built with 20, 20000, -20.0 and +20.0.
    EqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI, int minFrequency, int maxFrequency, float minGain,
                         float maxGain);
    ~EqualizerGraphWidget() override;

    IMemAPI* memAPI() const { return m_memAPI; }
    int minFrequency() const { return m_minFrequency; }
    int maxFrequency() const { return m_maxFrequency; }
    float minGain() const { return m_minGain; }
    float maxGain() const { return m_maxGain; }

    // ---- frequency axis ---------------------------------------------------
    // Rebuilds the n log-spaced graph frequencies from minFrequency to exactly
    // maxFrequency; nothing when n is the current resolution. Below 2 points
    // there is no axis: resolution 0 and an empty list.
    void setResolution(int n);
    int resolution() const { return m_resolution; }
    const QVector<double>& frequencies() const { return m_frequencies; }
    // Pixels between neighbouring points in the rectangle: 2 when the
    // rectangle holds 2n - 1 pixels, else 1.
    int pointSpacing(const QRect& rect) const;

    // ---- responses ----------------------------------------------------------
    // One band over the graph frequencies, in dB (see EqDesign.h for type and
    // curve). Gain 0 is flat whatever the type; peaking and band-pass/notch
    // bands show exactly their gain at the first point at or above their
    // frequency. A band the design refuses, or an unknown curve, is flat.
    // Every value is finite.
    QVector<double> bandResponse(int fs, float frequency, float gain, float Q, int type, int curve) const;
    // 10 log10 of the squared magnitude of the five-float record (A2, A1, b2,
    // b1, b0) at frequency f, with the ratio floored so that a deep notch
    // stays finite.
    static double recordResponse(const float record[5], double f, int fs);
    // Element-wise sum; the size is the first list's.
    static QVector<double> sumResponses(std::initializer_list<const QVector<double>*> lists);
    template <typename... Lists>
    static QVector<double> sumResponses(int count, const Lists*... lists)
    {
        static_assert(sizeof...(Lists) > 0, "at least one list");
        Q_ASSERT(count == int(sizeof...(Lists)));
        Q_UNUSED(count);
        return sumResponses({static_cast<const QVector<double>*>(lists)...});
    }

    // ---- drawing ----------------------------------------------------------
    // Vertical strokes from the 0 dB line to each point's value, clipped to rect.
    void drawCurve(QPainter* painter, const QRect& rect, const QColor& color, const QVector<double>& dB) const;
    // A 4 x 4 dot at the band's point with its label centred below it (gain >= 0)
    // or above it (gain < 0); nothing when the frequency lies above the axis.
    void drawBandMarker(QPainter* painter, const QRect& rect, const QColor& color, const QString& label,
                        float frequency, float gain) const;

    // ---- mapping ------------------------------------------------------------
    // The point of the first graph frequency at or above frequency, at the
    // height of gain; (0, 0) and found false when every graph frequency is below it.
    QPoint pointAt(const QRect& rect, float frequency, float gain, bool* found) const;
    float frequencyAt(const QRect& rect, const QPoint& point) const;
    float gainAt(const QRect& rect, const QPoint& point) const;
    // The row of a gain in rect: rect.y + trunc((maxGain - dB) / (maxGain -
    // minGain) x rect.height), held within a million pixels of the rectangle so
    // that any value converts to int.
    int gainRow(const QRect& rect, double dB) const;

public slots:
    // The observer operation: repaints on the GUI thread; on any other thread it
    // only emits _updateValue, which brings the call back here queued.
    void updateValue(int address, int addressX, int addressY) override;

signals:
    void _updateValue(int address, int addressX, int addressY, QPrivateSignal);

private:
    IMemAPI* m_memAPI;
    int m_minFrequency;
    int m_maxFrequency;
    float m_minGain;
    float m_maxGain;
    int m_resolution = 0;
    QVector<double> m_frequencies;
};

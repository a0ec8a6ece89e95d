// The vertical channel fader: a fixed scale with a two-bar handle that the
// user drags, double-clicks to a position, resets with Ctrl and steps with the
// wheel. The scale does not stretch with the widget: it always runs from
// y 9 to y 206.
#pragma once

#include <QWidget>

#include "Controls/AbstractController.h"
#include "Controls/WheelNotches.h"

class FaderController : public QWidget, public AbstractController {
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    // The range comes before the value, so a form sets it first.
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    // Scale geometry in widget pixels.
    static constexpr int kTop = 9;
    static constexpr int kBottom = 206;
    static constexpr int kTravel = kBottom - kTop;
    static constexpr int kHandleHeight = 3;
    // Half the height of the band around the handle that a press grabs.
    static constexpr int kGrabReach = 9;

    explicit FaderController(QWidget* parent = nullptr);
    ~FaderController() override;

    using AbstractController::updateValue;

    // ---- geometry, pure functions -------------------------------------------
    // Where the handle of a value sits (the gap between its two bars). An empty
    // range sits at the bottom.
    static double positionOfValue(int value, int minimum, int maximum);
    // The value of a handle position, clamped onto the scale, truncated toward
    // zero. An empty range gives the minimum.
    static int valueAtPosition(double position, int minimum, int maximum);
    static int handleWidth(int widgetWidth) { return widgetWidth - 6; }
    static int levelBarWidth(int widgetWidth) { return handleWidth(widgetWidth) / 3; }
    static int levelBarX(int widgetWidth) { return widgetWidth / 2 - levelBarWidth(widgetWidth) / 2; }
    // The band a press must hit to grab the handle.
    QRect grabRect() const;
    // The step the fader shows: the value, or for a value that is none of its
    // table's steps (a processor may send one) the nearest step, always
    // within the range. The memory keeps such a value until the fader moves.
    int shownValue() const;
    // The handle position of the shown value.
    double handlePosition() const;

    bool isDragging() const { return m_dragging; }
    int dragOffset() const { return m_dragOffset; }
    int wheelRemainder() const { return m_wheel.remainder(); }

public slots:
    void updateValue() override;

signals:
    void valueUpdated();
    void _updateValue(QPrivateSignal);
    // Declared for forms that connect them; the fader itself never emits them.
    void clicked();
    void pressed();
    void released();
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void dragTo(int pointerY);

    bool m_dragging = false;
    WheelNotches m_wheel;
    int m_dragOffset = 0;
};

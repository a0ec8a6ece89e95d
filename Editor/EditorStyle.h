// The flat scroll bars of the main window: a 14-pixel bar on a dark track,
// 16-pixel arrow buttons drawn from small three-frame images, and the slider as
// a thick rounded line. Everything else, and the scroll bars of other windows
// (dialogs), is left to the platform style underneath.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QStyleOptionSlider;

class EditorStyle : public QProxyStyle {
    Q_OBJECT

public:
    EditorStyle();
    ~EditorStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // The arrow of a button of `size`, from the normal, pressed or disabled frame.
    QPixmap subLineArrow(const QSize& size, Qt::Orientation orientation, bool enabled, bool pressed) const;
    QPixmap addLineArrow(const QSize& size, Qt::Orientation orientation, bool enabled, bool pressed) const;
    // A soft dark copy of the arrow, shifted right and down, for a pressed button.
    static QPixmap arrowShadow(const QPixmap& arrow);

    // The slider's length and position along a bar (pure arithmetic, so the
    // edge cases can be checked without a widget). `room` is the length
    // between the two buttons less one pixel each side.
    struct SliderSpan {
        int length;
        int position;
    };
    static SliderSpan sliderSpan(int minimum, int maximum, int pageStep, int sliderPosition, bool upsideDown, int room);
    // The rectangle of a sub-control of a bar of `size`, from (0, 0).
    static QRect scrollBarRect(SubControl subControl, Qt::Orientation orientation, const QSize& size,
                               const SliderSpan& span);

private:
    static const QStyleOptionSlider* inScope(ComplexControl control, const QStyleOptionComplex* option,
                                             const QWidget* widget);
    const QPixmap* arrowImage(int which) const;
    QPixmap arrowPixmap(const QSize& size, int which, bool enabled, bool pressed, int shiftX, int shiftY) const;

    // Loaded on first use: left, right, up, down.
    mutable QPixmap* m_arrows[4] = {nullptr, nullptr, nullptr, nullptr};
};

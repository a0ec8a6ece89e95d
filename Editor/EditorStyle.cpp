/*
 * Replaces the geometry, hit testing and painting of scroll bars whose window is an EditorWindow,
 * and leaves every other control and widget to the wrapped style. inScope is the common gate for
 * all of these calls. subControlRect turns the option's range, page step and position into a
 * SliderSpan with sliderSpan, then lays out the parts with scrollBarRect. Hit testing and painting
 * both read their rectangles back through subControlRect. Arrow images come from resource
 * collections registered in the constructor; they are cached in m_arrows on first use and deleted
 * in the destructor. A pressed button also gets a soft shadow built by arrowShadow.
 */
#include "EditorStyle.h"

#include "EditorResources.h"
#include "EditorWindow.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {

enum Arrow { Left = 0, Right = 1, Up = 2, Down = 3 };

// Indexed by Arrow. Each image holds three equal frames stacked vertically, which arrowPixmap
// reads as enabled, pressed and disabled.
const char* const kArrowResources[4] = {
    ":/Editor/Images/scroll_horizontal_L.png",
    ":/Editor/Images/scroll_horizontal_R.png",
    ":/Editor/Images/scroll_vertical_up.png",
    ":/Editor/Images/scroll_vertical_down.png",
};

// The track colour fills the buttons, both page areas and the slider's ground. pressedColor fills
// a pressed button, and sliderColor draws the slider's line.
const QColor& trackColor()
{
    static const QColor colour(0x66, 0x66, 0x66);
    return colour;
}
const QColor& pressedColor()
{
    static const QColor colour(0x01, 0x98, 0x75);
    return colour;
}
const QColor& sliderColor()
{
    static const QColor colour(0x47, 0x47, 0x47);
    return colour;
}

// kButton is each arrow button's length along the bar, with a one-pixel gap between each button
// and the groove. kExtent is the bar's thickness and kSliderMin the shortest slider allowed.
constexpr int kButton = 16;
constexpr int kExtent = 14;
constexpr int kSliderMin = 28;

} // namespace

EditorStyle::EditorStyle()
    : QProxyStyle()
{
    // Registers the image collections so the arrow resource paths resolve when arrowImage first
    // loads them.
    initEditorResources();
}

EditorStyle::~EditorStyle()
{
    for (QPixmap*& arrow : m_arrows) {
        delete arrow;
        arrow = nullptr;
    }
}

const QStyleOptionSlider* EditorStyle::inScope(ComplexControl control, const QStyleOptionComplex* option,
                                               const QWidget* widget)
{
    if (control != CC_ScrollBar || widget == nullptr || option == nullptr)
        return nullptr;
    // Only scroll bars inside an EditorWindow are restyled. The option's version and type are
    // checked before the downcast.
    if (dynamic_cast<const EditorWindow*>(widget->window()) == nullptr)
        return nullptr;
    if (option->version <= 0 || option->type != QStyleOption::SO_Slider)
        return nullptr;
    return static_cast<const QStyleOptionSlider*>(option);
}

int EditorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin) {
        // An option that is not complex casts to null, which inScope rejects, so such calls fall
        // through to the base metric.
        const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
        if (inScope(CC_ScrollBar, complex, widget) != nullptr)
            return metric == PM_ScrollBarExtent ? kExtent : kSliderMin;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

EditorStyle::SliderSpan EditorStyle::sliderSpan(int minimum, int maximum, int pageStep, int sliderPosition,
                                                bool upsideDown, int room)
{
    // When minimum equals maximum, the slider takes the whole room.
    SliderSpan span{room, 0};
    if (maximum != minimum) {
        // Page step times the room overflows 32 bits on long bars with big pages.
        const quint64 range = quint64(quint32(maximum - minimum));
        const qint64 page = pageStep;
        qint64 length = 0;
        // Example: minimum 0, maximum 900, page 100 and room 200 give a length of 100*200/1000 =
        // 20, which is raised to kSliderMin (28). With a room of 500 the length would be 50. A
        // range above 2^30 - 1 always gets kSliderMin, and no length exceeds the room.
        const qint64 denominator = qint64(range) + page;
        if (denominator > 0)
            length = page * qint64(room) / denominator;
        if (length < kSliderMin || range > quint64((1 << 30) - 1))
            length = kSliderMin;
        if (length > room)
            length = room;
        span.length = int(length);
    }
    // The position counts from the groove's start, within the room the slider leaves free. With
    // room 200, a slider of 28 and value 450 out of 900, sliderPositionFromValue over 172 pixels
    // gives 86.
    span.position = QStyle::sliderPositionFromValue(minimum, maximum, sliderPosition, room - span.length, upsideDown);
    return span;
}

QRect EditorStyle::scrollBarRect(SubControl subControl, Qt::Orientation orientation, const QSize& size,
                                 const SliderSpan& span)
{
    const int w = size.width();
    const int h = size.height();
    const int length = orientation == Qt::Horizontal ? w : h;
    // A bar 200 long lays out as follows: sub button at 0 to 15, a gap, the groove from 17 over
    // 166 pixels, another gap, and the add button from 184. The pages and the slider split the
    // groove at 17 + position and at 17 + position + length.
    const int room = length - 2 * kButton - 2;
    const int p = span.position;
    const int s = span.length;
    // Along the bar: start and extent; across: the whole thickness.
    int start = 0;
    int extent = 0;
    switch (subControl) {
    case SC_ScrollBarSubLine:
        start = 0;
        extent = kButton;
        break;
    case SC_ScrollBarAddLine:
        start = length - kButton;
        extent = kButton;
        break;
    case SC_ScrollBarGroove:
        start = kButton + 1;
        extent = length - 2 * kButton - 2;
        break;
    case SC_ScrollBarSubPage:
        start = kButton + 1;
        extent = p;
        break;
    case SC_ScrollBarSlider:
        start = kButton + 1 + p;
        extent = s;
        break;
    case SC_ScrollBarAddPage:
        start = kButton + 1 + p + s;
        extent = room - p - s;
        break;
    default:
        // Any other part gets an empty rectangle.
        return QRect();
    }
    return orientation == Qt::Horizontal ? QRect(start, 0, extent, h) : QRect(0, start, w, extent);
}

QRect EditorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                  const QWidget* widget) const
{
    const QStyleOptionSlider* slider = inScope(control, option, widget);
    if (slider == nullptr)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QSize size = slider->rect.size();
    const int length = slider->orientation == Qt::Horizontal ? size.width() : size.height();
    const SliderSpan span = sliderSpan(slider->minimum, slider->maximum, slider->pageStep, slider->sliderPosition,
                                       slider->upsideDown, length - 2 * kButton - 2);
    return scrollBarRect(subControl, slider->orientation, size, span);
}

QStyle::SubControl EditorStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                      const QPoint& pos, const QWidget* widget) const
{
    if (control == CC_ScrollBar && option != nullptr) {
        // The two buttons are tested first against this style's rectangles; every other part is
        // left to the wrapped style.
        if (subControlRect(control, option, SC_ScrollBarSubLine, widget).contains(pos))
            return SC_ScrollBarSubLine;
        if (subControlRect(control, option, SC_ScrollBarAddLine, widget).contains(pos))
            return SC_ScrollBarAddLine;
    }
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
}

const QPixmap* EditorStyle::arrowImage(int which) const
{
    // Each direction is loaded on first use and kept until the destructor. which indexes
    // kArrowResources, so it must be 0 to 3.
    if (m_arrows[which] == nullptr)
        m_arrows[which] = new QPixmap(QString::fromLatin1(kArrowResources[which]));
    return m_arrows[which];
}

QPixmap EditorStyle::arrowPixmap(const QSize& size, int which, bool enabled, bool pressed, int shiftX,
                                 int shiftY) const
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    const QPixmap* image = arrowImage(which);
    // If the image failed to load, the pixmap stays fully transparent.
    if (image->isNull())
        return pixmap;
    const int w = image->width();
    const int h = image->height() / 3;
    // Pressed takes priority over disabled: frame 1 when pressed, 0 when enabled, 2 when disabled.
    const int frame = pressed ? 1 : enabled ? 0 : 2;
    const QRect source(0, frame * h, w, h);
    // For a 16x14 button and an 8x24 image (8-pixel frames), the frame lands at (4, 3).
    const QRect target((size.width() - w) / 2 + shiftX, (size.height() - h) / 2 + shiftY, w, h);
    QPainter painter(&pixmap);
    painter.drawPixmap(target, *image, source);
    return pixmap;
}

QPixmap EditorStyle::subLineArrow(const QSize& size, Qt::Orientation orientation, bool enabled, bool pressed) const
{
    return arrowPixmap(size, orientation == Qt::Horizontal ? Left : Up, enabled, pressed, 0, 0);
}

QPixmap EditorStyle::addLineArrow(const QSize& size, Qt::Orientation orientation, bool enabled, bool pressed) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // The add-line arrow sits one pixel further along the bar: to the right when horizontal, down
    // when vertical.
    return arrowPixmap(size, horizontal ? Right : Down, enabled, pressed, horizontal ? 1 : 0, horizontal ? 0 : 1);
}

QPixmap EditorStyle::arrowShadow(const QPixmap& arrow)
{
    const int w = arrow.width();
    const int h = arrow.height();
    // Builds a black silhouette of the arrow, drawn 5 pixels in on a canvas 10 pixels larger, with
    // 5-pixel black bands along the canvas's top and left edges. SourceIn then turns every painted
    // pixel black while keeping its alpha.
    QPixmap work(w + 10, h + 10);
    work.fill(Qt::transparent);
    {
        QPainter p(&work);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(0, 0, w + 10, 5);
        p.drawRect(0, 0, 5, h + 10);
        p.drawPixmap(5, 5, arrow);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(work.rect(), Qt::black);
    }

    QPixmap blurred(w, h);
    blurred.fill(Qt::transparent);
    {
        QGraphicsScene scene;
        QGraphicsPixmapItem* item = scene.addPixmap(work);
        auto* blur = new QGraphicsBlurEffect;
        blur->setBlurRadius(2.5);
        blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
        item->setGraphicsEffect(blur);
        QPainter p(&blurred);
        // The window starts at (4, 3) of the blurred canvas, so the shadow sits 1 pixel right of
        // and 2 pixels below the arrow. The window's left column and top two rows fall on the
        // bands, which shades the button's top and left edges.
        scene.render(&p, QRectF(0, 0, w, h), QRectF(4, 3, w, h), Qt::KeepAspectRatio);
    }

    QPixmap result(w, h);
    result.fill(Qt::transparent);
    {
        QGraphicsScene scene;
        QGraphicsPixmapItem* item = scene.addPixmap(blurred);
        auto* opacity = new QGraphicsOpacityEffect;
        // Each item takes ownership of its effect, which is destroyed with its scene. The blurred
        // shadow ends up at 40 percent opacity.
        opacity->setOpacity(0.4);
        item->setGraphicsEffect(opacity);
        QPainter p(&result);
        scene.render(&p, QRectF(0, 0, w, h), QRectF(0, 0, w, h));
    }
    return result;
}

void EditorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const QStyleOptionSlider* slider = inScope(control, option, widget);
    if (slider == nullptr || painter == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    // The whole bar is erased first, so the one-pixel gaps beside the groove show the background.
    painter->eraseRect(slider->rect);
    // A bar with no range draws its arrows with the disabled frame.
    const bool enabled = widget->isEnabled() && slider->minimum < slider->maximum;
    const Qt::Orientation orientation = slider->orientation;

    auto drawButton = [&](SubControl sc, bool sub) {
        if (!(slider->subControls & sc))
            return;
        const QRect r = subControlRect(control, slider, sc, widget);
        if (!r.isValid())
            return;
        // A button counts as pressed only while it is the active part and the bar is sunken.
        const bool pressed = (slider->activeSubControls & sc) && (slider->state & State_Sunken);
        painter->fillRect(r, pressed ? pressedColor() : trackColor());
        const QPixmap arrow = sub ? subLineArrow(r.size(), orientation, enabled, pressed)
                                  : addLineArrow(r.size(), orientation, enabled, pressed);
        if (pressed)
            painter->drawPixmap(r.topLeft(), arrowShadow(arrow));
        painter->drawPixmap(r.topLeft(), arrow);
    };
    drawButton(SC_ScrollBarSubLine, true);
    drawButton(SC_ScrollBarAddLine, false);

    for (SubControl sc : {SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (!(slider->subControls & sc))
            continue;
        const QRect r = subControlRect(control, slider, sc, widget);
        if (r.isValid())
            painter->fillRect(r, trackColor());
    }

    if (slider->subControls & SC_ScrollBarSlider) {
        const QRect r = subControlRect(control, slider, SC_ScrollBarSlider, widget);
        if (r.isValid()) {
            painter->fillRect(r, trackColor());
            const int v = slider->sliderValue;
            // The line is left out only when the value is both at or below the minimum and at or
            // above the maximum, which requires an empty or inverted range.
            if (!(v <= slider->minimum && v >= slider->maximum)) {
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setPen(QPen(sliderColor(), 6, Qt::SolidLine, Qt::RoundCap));
                const QRectF f(r);
                if (orientation == Qt::Horizontal)
                    painter->drawLine(QPointF(f.x() + 7, f.y() + 7), QPointF(f.x() + f.width() - 7, f.y() + 7));
                else
                    painter->drawLine(QPointF(f.x() + 7, f.y() + 7), QPointF(f.x() + 7, f.y() + f.height() - 7));
            }
        }
    }
    painter->restore();
}

/*
 * Paints a push-button controller that fills the area inside its frame with the palette highlight
 * while lit and, while held down, lays a soft dark shadow over that area. paintEvent clips to the
 * inset rectangle, does the fill and the shadow with a painter that closes before
 * PushButtonController::paintEvent runs on the same widget. paintPressedShadow turns the rendered
 * content into a black silhouette, adds dark strips along the top and left, blurs the result
 * through a graphics scene, and draws a window of it over the inset at 40% opacity.
 */
#include "Controls/ColorPushButtonController.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

namespace {

// Renders the pixmap through a blur effect in a throwaway scene into a transparent image of the
// same size; the scene owns the item and the item owns the effect, so both go with the scene.
QImage blurred(const QPixmap& source, qreal radius)
{
    QGraphicsScene scene;
    QGraphicsPixmapItem* item = scene.addPixmap(source);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    item->setGraphicsEffect(blur);

    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    scene.render(&painter, QRectF(), QRectF(0, 0, source.width(), source.height()));
    return out;
}

} // namespace

ColorPushButtonController::ColorPushButtonController(QWidget* parent)
    : PushButtonController(parent)
{
}

ColorPushButtonController::~ColorPushButtonController()
{
    releaseBinding();
}

QRect ColorPushButtonController::insetRect() const
{
    const int f = frameThick();
    return rect().adjusted(f, f, -f, -f);
}

void ColorPushButtonController::paintEvent(QPaintEvent* event)
{
    const QRect inset = insetRect();
    {
        // Scoped so this painter ends before the base paintEvent opens its own.
        QPainter painter(this);
        painter.setClipRect(inset);
        if (isLit())
            painter.fillRect(inset, palette().color(colorGroup(), QPalette::Highlight));
        // An empty inset would make a zero-sized shadow pixmap, so the shadow is skipped.
        if (isDown() && !inset.isEmpty())
            paintPressedShadow(painter, inset);
    }
    PushButtonController::paintEvent(event);
}

void ColorPushButtonController::paintPressedShadow(QPainter& painter, const QRect& inset)
{
    // Black silhouette of the content.
    QPixmap silhouette(size());
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        renderContent(p);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(silhouette.rect(), Qt::black);
    }

    // Dark top and left edges plus the silhouette, shifted and blurred: light
    // seems to fall from the bottom right into a pressed surface.
    const int w = inset.width();
    const int h = inset.height();
    // The 10-pixel margin holds the 5-pixel strips and the silhouette shifted by 5.
    QPixmap shadow(w + 10, h + 10);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.fillRect(0, 0, w + 10, 5, Qt::black);
        p.fillRect(0, 0, 5, h + 10, Qt::black);
        p.drawPixmap(5, 5, silhouette);
    }
    const QImage soft = blurred(shadow, 2.5);

    QPixmap layer(size());
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        // The window from (4, 3) keeps one column of the left strip and two rows of the top strip
        // inside the inset.
        p.drawImage(inset, soft, QRect(4, 3, w, h));
    }
    // save and restore keep the 0.4 opacity from reaching the caller's painter.
    painter.save();
    painter.setOpacity(0.4);
    painter.drawPixmap(inset, layer, inset);
    painter.restore();
}

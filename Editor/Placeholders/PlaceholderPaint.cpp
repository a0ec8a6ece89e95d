/*
 * Paints a widget as a dark outlined panel with a name centred in the widget's font; call it from
 * that widget's paintEvent, where QPainter may draw on it.
 */
#include "Placeholders/PlaceholderPaint.h"

#include <QPainter>
#include <QWidget>

namespace Placeholder {

void paintPanel(QWidget* widget, const QString& name)
{
    QPainter p(widget);
    const QRect r = widget->rect();
    p.fillRect(r, QColor(0x33, 0x36, 0x3b));
    p.setPen(QColor(0x44, 0x48, 0x4e));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x6a, 0x70, 0x78));
    p.setFont(widget->font());
    p.drawText(r, Qt::AlignCenter, name);
}

} // namespace Placeholder

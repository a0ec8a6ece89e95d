/*
 * Paints the parameter's string plus its suffix, or the blank text, along the chosen orientation
 * inside the contents rectangle minus the two margins. It keeps a tool tip with the full text
 * whenever that text is wider than the free space. Setters repaint only on a real change. The
 * setters that change the fit (suffix and margins), and every resize, also refresh the tool tip.
 * updateValue may be called from any thread: off the widget's thread it re-emits itself through a
 * queued self-connection.
 */
#include "Controls/TextLabelController.h"

#include "Controls/PlainToolTip.h"

#include <QPainter>
#include <QThread>

TextLabelController::TextLabelController(QWidget* parent)
    : QWidget(parent)
{
    // Queued, so an emit made on another thread runs updateValue later on this widget's thread.
    connect(this, &TextLabelController::_updateValue, this,
            qOverload<>(&TextLabelController::updateValue), Qt::QueuedConnection);
}

TextLabelController::~TextLabelController()
{
    releaseBinding();
}

void TextLabelController::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    update();
}

void TextLabelController::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TextLabelController::setBlank(const QString& blank)
{
    if (blank == m_blank)
        return;
    m_blank = blank;
    update();
}

void TextLabelController::setSuffix(const QString& suffix)
{
    if (suffix == m_suffix)
        return;
    m_suffix = suffix;
    update();
    refreshToolTip();
}

void TextLabelController::setLeftMargin(int margin)
{
    if (margin == m_leftMargin)
        return;
    m_leftMargin = margin;
    update();
    refreshToolTip();
}

void TextLabelController::setRightMargin(int margin)
{
    if (margin == m_rightMargin)
        return;
    m_rightMargin = margin;
    update();
    refreshToolTip();
}

QString TextLabelController::shownText(bool* isBlank) const
{
    QString text = string() + m_suffix;
    // With an empty string and a suffix of "ms", the text is "ms" and the blank is not shown. A
    // non-empty blank replaces the text only when both string and suffix are empty.
    const bool blankShown = text.isEmpty() && !m_blank.isEmpty();
    if (blankShown)
        text = m_blank;
    if (isBlank != nullptr)
        *isBlank = blankShown;
    return text;
}

int TextLabelController::freeLength() const
{
    const QRect c = contentsRect();
    return (m_orientation == Qt::Vertical ? c.height() : c.width()) - m_leftMargin - m_rightMargin;
}

void TextLabelController::refreshToolTip()
{
    if (isEditing()) {
        setToolTip(QString());
        return;
    }
    const QString text = string() + m_suffix;
    // The blank text is not measured. A text 120 pixels wide with a free length of 100 gets the
    // tool tip; one exactly 100 wide does not.
    setToolTip(fontMetrics().horizontalAdvance(text) > freeLength() ? plainToolTip(text) : QString());
}

void TextLabelController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    // Only a call made on the widget's own thread repaints and emits valueUpdated.
    update();
    refreshToolTip();
    emit valueUpdated();
}

void TextLabelController::paintEvent(QPaintEvent*)
{
    bool isBlank = false;
    const QString text = shownText(&isBlank);
    // With nothing to draw, no painter is opened.
    if (text.isEmpty())
        return;
    QPainter painter(this);
    // The blank text is drawn in the Text colour and the real text in the widget's foreground
    // role, so the two look different.
    painter.setPen(palette().color(isBlank ? QPalette::Text : foregroundRole()));
    const int flags = int(m_alignment) | Qt::TextSingleLine;
    const QRect c = contentsRect();
    if (m_orientation == Qt::Horizontal) {
        painter.drawText(QRect(c.x() + m_leftMargin, c.y(), c.width() - m_leftMargin - m_rightMargin, c.height()),
                         flags, text);
        return;
    }
    // Turned so the text reads upwards: along the turned x axis the contents
    // start at the widget's bottom, where the left margin lies.
    painter.translate(0, height());
    painter.rotate(-90);
    // With a height of 100 and contents from y 5 to y 95, along is 5. A left margin of 3 then
    // starts the text 8 pixels above the widget's bottom.
    const int along = height() - (c.y() + c.height());
    painter.drawText(QRect(along + m_leftMargin, c.x(), c.height() - m_leftMargin - m_rightMargin, c.width()), flags,
                     text);
}

void TextLabelController::resizeEvent(QResizeEvent* event)
{
    // The free length depends on the size, so the fit is judged again.
    refreshToolTip();
    QWidget::resizeEvent(event);
}

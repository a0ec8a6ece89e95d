/*
 * A radio button bound to one parameter, painted as a tab with one or two centred caption lines
 * and an optional frame. Toggling writes the maximum when checked and the minimum when not.
 * updateValue only repaints, and calls made off the widget's thread are queued back to it.
 * captionLayout is a pure function that places the captions; paintEvent draws them and then the
 * frame over them.
 */
#include "Controls/TabButtonController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>

TabButtonController::TabButtonController(QWidget* parent)
    : QRadioButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The range is 0..1: checked is 1 and unchecked is 0.
    setMaximumValue(1);
    connect(this, &QRadioButton::toggled, this, &TabButtonController::buttonToggle);
    connect(this, &TabButtonController::_updateValue, this,
            qOverload<>(&TabButtonController::updateValue), Qt::QueuedConnection);
}

TabButtonController::~TabButtonController()
{
    releaseBinding();
}

void TabButtonController::updateValue()
{
    // Off the widget's thread, the update is re-sent through the queued connection and handled
    // there.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    // The checked state is the group's business, not the value's.
    update();
    emit valueUpdated();
}

void TabButtonController::buttonToggle(bool checked)
{
    // Both directions write, so when a group moves the check, the old tab's parameter gets the
    // minimum and the new one's the maximum.
    setValue(checked ? maximumValue() : minimumValue());
}

void TabButtonController::setText2(const QString& text)
{
    if (text == m_text2)
        return;
    m_text2 = text;
    update();
}

void TabButtonController::setFrameThick(int thick)
{
    if (thick == m_frameThick)
        return;
    m_frameThick = thick;
    update();
}

void TabButtonController::mousePressEvent(QMouseEvent* event)
{
    // A left press clicks at once, on press rather than release, and the event is accepted so it
    // goes no further.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        click();
        return;
    }
    QRadioButton::mousePressEvent(event);
}

void TabButtonController::changeEvent(QEvent* event)
{
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

QVector<TabButtonController::Caption> TabButtonController::captionLayout(
    const QRect& c, int f, const QString& text, const QString& text2)
{
    QVector<Caption> captions;
    if (!text.isEmpty() && !text2.isEmpty()) {
        // For example, contents 40 high with frame 2 give half 20. The first line box is at y+2
        // and 18 high; the second is at y+20 and 18 high, and ends at y+38, just inside the frame.
        const int half = c.height() / 2;
        // A font's line box (ascent plus descent; M PLUS 1's is nearly 1.5 em)
        // can be taller than half the tab while its glyphs fit. Each line sits
        // on the bottom of its half and may reach above it, so descenders end
        // inside the tab and nothing is cut off.
        captions.append({text, QRect(c.x() + f, c.y() + f, c.width() - 2 * f, half - f),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip});
        captions.append({text2, QRect(c.x() + f, c.y() + c.height() - half, c.width() - 2 * f, half - f),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip});
    } else if (!text.isEmpty() || !text2.isEmpty()) {
        // With one caption, it is centred in the whole inner area; with none, the list stays empty
        // and nothing is drawn.
        captions.append({text.isEmpty() ? text2 : text,
                         QRect(c.x() + f, c.y() + f, c.width() - 2 * f, c.height() - 2 * f),
                         Qt::AlignCenter});
    }
    return captions;
}

void TabButtonController::paintEvent(QPaintEvent*)
{
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                     : isActiveWindow() ? QPalette::Active
                                                        : QPalette::Inactive;
    QPixmap canvas(size());
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        const QFont& base = font();
        QFont captionFont(base.family(), base.pointSize(), base.weight(), base.italic());
        if (base.pixelSize() > 0)
            captionFont.setPixelSize(base.pixelSize());
        painter.setFont(captionFont);
        // The checked tab draws its captions in the highlighted text colour, and the others in the
        // button text colour.
        painter.setPen(palette().color(group, isChecked() ? QPalette::HighlightedText : QPalette::ButtonText));
        for (const Caption& caption : captionLayout(contentsRect(), m_frameThick, text(), m_text2))
            painter.drawText(caption.rect, caption.flags, caption.text);

        const int f = m_frameThick;
        // The frame is drawn after the captions, so it covers any part of a line that reaches past
        // the inner area.
        if (f >= 1) {
            const QColor color = palette().color(group, QPalette::Base);
            painter.fillRect(0, 0, width(), f, color);
            painter.fillRect(0, 0, f, height(), color);
            painter.fillRect(0, height() - f, width(), f, color);
            painter.fillRect(width() - f, 0, f, height(), color);
        }
    }
    QPainter(this).drawPixmap(0, 0, canvas);
}

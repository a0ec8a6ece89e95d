/*
 * Binds a QPushButton to one parameter value and paints the button itself. A checkable button
 * writes maximum or minimum on each toggle. Any other button writes maximum on press and minimum
 * on release, and a focus change releases one still held. updateValue may be called from any
 * thread: it is rerouted to the widget's thread, mirrors the value into the checked state and
 * repaints. Painting goes to an off-screen pixmap as a strip row, then the caption, then the
 * frame. The tool tip carries the caption only while the caption does not fit.
 */
#include "Controls/PushButtonController.h"

#include "Controls/PlainToolTip.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

PushButtonController::PushButtonController(QWidget* parent)
    : QPushButton(parent)
{
    // No focus, so clicks never take the keyboard focus; focusChange also tests this policy.
    setFocusPolicy(Qt::NoFocus);
    // The default range is 0..1, a plain on/off switch.
    setMaximumValue(1);
    connect(this, &QPushButton::pressed, this, &PushButtonController::buttonPress);
    connect(this, &QPushButton::released, this, &PushButtonController::buttonRelease);
    connect(this, &QPushButton::toggled, this, &PushButtonController::buttonToggle);
    connect(qApp, &QApplication::focusChanged, this, &PushButtonController::focusChange);
    // Queued, so the signal from deferToOwnThread runs updateValue again on the widget's own
    // thread.
    connect(this, &PushButtonController::_updateValue, this,
            qOverload<>(&PushButtonController::updateValue), Qt::QueuedConnection);
}

PushButtonController::~PushButtonController()
{
    // The base destructor may still move the focus, and the application would
    // call this object's slot after this part of it is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &PushButtonController::focusChange);
    releaseBinding();
}

bool PushButtonController::deferToOwnThread()
{
    if (QThread::currentThread() == thread())
        return false;
    emit _updateValue(QPrivateSignal());
    return true;
}

// ---------------------------------------------------------------------------
// Parameter and user actions

void PushButtonController::updateValue()
{
    if (deferToOwnThread())
        return;
    if (isCheckable()) {
        // Any value other than the minimum counts as on; for example, value 2 in 0..3 checks the
        // button.
        const bool on = value() != minimumValue();
        if (on != isChecked()) {
            m_refreshing = true;
            setChecked(on);
            m_refreshing = false;
        }
    }
    update();
    emit valueUpdated();
}

void PushButtonController::buttonPress()
{
    // Momentary: pressing writes the maximum and releasing writes the minimum.
    if (!isCheckable())
        setValue(maximumValue());
}

void PushButtonController::buttonRelease()
{
    if (!isCheckable())
        setValue(minimumValue());
}

void PushButtonController::buttonToggle(bool checked)
{
    // A toggle made by the refresh shows a device value; writing it back would
    // turn e.g. 2 of 0..3 into 3 and echo it to the processor.
    if (m_refreshing)
        return;
    setValue(checked ? maximumValue() : minimumValue());
}

void PushButtonController::focusChange()
{
    // A momentary switch must not stay on when a dialog or window takes the focus.
    if (focusPolicy() == Qt::NoFocus && isDown()) {
        // The button is released visually, and buttonRelease is called directly so the minimum is
        // written too.
        setDown(false);
        buttonRelease();
    }
}

bool PushButtonController::isLit() const
{
    // The value lights the button as well, so a value set from elsewhere shows even while the
    // button is not pressed.
    if (isCheckable() ? isChecked() : isDown())
        return true;
    return value() != minimumValue();
}

void PushButtonController::mousePressEvent(QMouseEvent* event)
{
    // Right clicks skip QPushButton's handling, so they never press or click the button.
    if (event->button() == Qt::RightButton)
        QWidget::mousePressEvent(event);
    else
        QPushButton::mousePressEvent(event);
}

void PushButtonController::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        QWidget::mouseReleaseEvent(event);
    else
        QPushButton::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// Properties

void PushButtonController::setText(const QString& text)
{
    // An unchanged caption returns early and leaves the shortcut as it is.
    if (text == this->text())
        return;
    QPushButton::setText(text);
    // Drops the shortcut that QAbstractButton may have derived from a '&' in the caption.
    setShortcut(QKeySequence());
}

void PushButtonController::setTextAlignment(Qt::Alignment alignment)
{
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    update();
}

void PushButtonController::setTextSingleLine(bool singleLine)
{
    if (singleLine == m_textSingleLine)
        return;
    m_textSingleLine = singleLine;
    update();
}

// Margins and frame decide how much of the caption shows, and so whether the
// tool tip has to carry it.
void PushButtonController::setCaptionSpace(int& field, int value)
{
    // An equal value skips both the repaint and the tool-tip check.
    if (value == field)
        return;
    field = value;
    update();
    if (m_autoToolTip)
        refreshToolTip();
}

void PushButtonController::setTextLeftMargin(int margin)
{
    setCaptionSpace(m_textLeftMargin, margin);
}

void PushButtonController::setTextRightMargin(int margin)
{
    setCaptionSpace(m_textRightMargin, margin);
}

void PushButtonController::setPixmaps(const QPixmap& strip)
{
    m_pixmaps = strip;
    update();
}

void PushButtonController::setFrameThick(int thick)
{
    setCaptionSpace(m_frameThick, thick);
}

void PushButtonController::setAutoToolTip(bool on)
{
    if (on == m_autoToolTip)
        return;
    m_autoToolTip = on;
    // Turning the automatic tip on checks the fit at once; turning it off clears the tip.
    if (on)
        refreshToolTip();
    else
        setToolTip(QString());
}

// ---------------------------------------------------------------------------
// Painting

int PushButtonController::stripRow(bool checkable, bool on, bool down, bool lit, bool enabled)
{
    // Pressed overrides disabled. For example, a checkable button that is on, enabled and not down
    // gives row 3. A lit momentary button gives row 1 even when not held.
    int state = enabled ? 0 : 2;
    if (down || (!checkable && lit))
        state = 1;
    return checkable && on ? state + 3 : state;
}

QRect PushButtonController::textRect() const
{
    // For example, contents 100x30, frame 2 and margins 5 and 3 give an area at x+7, y+2 that is
    // 88 wide and 26 high.
    const QRect c = contentsRect();
    const int f = m_frameThick;
    return QRect(c.x() + f + m_textLeftMargin, c.y() + f,
                 c.width() - 2 * f - m_textLeftMargin - m_textRightMargin,
                 c.height() - 2 * f);
}

int PushButtonController::textFlags() const
{
    return int(m_textAlignment) | (m_textSingleLine ? Qt::TextSingleLine : Qt::TextWordWrap);
}

QPalette::ColorGroup PushButtonController::colorGroup() const
{
    if (!isEnabled())
        return QPalette::Disabled;
    return isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

void PushButtonController::renderContent(QPainter& painter)
{
    const QPalette::ColorGroup group = colorGroup();
    const bool lit = isLit();

    if (!m_pixmaps.isNull()) {
        const bool checkable = isCheckable();
        // Drawn as on when checked or when the value is off the minimum. The strip's height is
        // split into equal rows, so a 120-pixel checkable strip has 20-pixel rows and row 4 starts
        // at 80. The chosen row is stretched over the whole widget.
        const bool on = checkable && (isChecked() || value() != minimumValue());
        const int h = m_pixmaps.height() / stripRowCount(checkable);
        const int row = stripRow(checkable, on, isDown(), lit, isEnabled());
        painter.drawPixmap(rect(), m_pixmaps, QRect(0, row * h, m_pixmaps.width(), h));
    }

    const QString caption = text();
    if (!caption.isEmpty()) {
        const QFont& base = font();
        // The font is rebuilt from family, size, weight and italic only; a pixel-sized font keeps
        // its pixel size.
        QFont captionFont(base.family(), base.pointSize(), base.weight(), base.italic());
        if (base.pixelSize() > 0)
            captionFont.setPixelSize(base.pixelSize());
        painter.setFont(captionFont);
        painter.setPen(palette().color(group, lit ? QPalette::HighlightedText : QPalette::ButtonText));
        painter.drawText(textRect(), textFlags(), caption);
    }

    const int f = m_frameThick;
    // The frame is drawn last, in the Base colour, as four bands over the edges of the strip and
    // the caption.
    if (f >= 1) {
        const QColor base = palette().color(group, QPalette::Base);
        painter.fillRect(0, 0, width(), f, base);
        painter.fillRect(0, 0, f, height(), base);
        painter.fillRect(0, height() - f, width(), f, base);
        painter.fillRect(width() - f, 0, f, height(), base);
    }
}

bool PushButtonController::event(QEvent* event)
{
    // A caption's mnemonic that came in through QAbstractButton::setText:
    // the key does nothing, and the shortcut goes.
    if (event->type() == QEvent::Shortcut && !shortcut().isEmpty() && shortcut() == QKeySequence::mnemonic(text())) {
        setShortcut(QKeySequence());
        return true;
    }
    return QPushButton::event(event);
}

void PushButtonController::paintEvent(QPaintEvent*)
{
    // Content is drawn onto a transparent pixmap first and then copied onto the widget in one
    // step.
    QPixmap canvas(size());
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        renderContent(painter);
    }
    QPainter(this).drawPixmap(0, 0, canvas);

    // The caption is compared at paint time, which also catches a caption that was set without
    // going through this class's setter.
    if (text() != m_paintedCaption) {
        m_paintedCaption = text();
        if (m_autoToolTip)
            refreshToolTip();
    }
}

void PushButtonController::refreshToolTip()
{
    const QRect area = textRect();
    // The caption is measured with the same flags used to draw it. It counts as clipped if it is
    // too wide or too tall, and only then is it put in the tip, escaped.
    const QRect needed = fontMetrics().boundingRect(area, textFlags(), text());
    const bool clipped = needed.width() > area.width() || needed.height() > area.height();
    setToolTip(clipped ? plainToolTip(text()) : QString());
}

void PushButtonController::showEvent(QShowEvent* event)
{
    // The size is known on show, so the fit of the caption is checked then.
    QPushButton::showEvent(event);
    if (m_autoToolTip)
        refreshToolTip();
}

void PushButtonController::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The strip row and the colour group both depend on the enabled state, so a change to it
    // repaints the button.
    if (event->type() == QEvent::EnabledChange)
        update();
}

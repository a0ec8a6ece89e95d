/*
 * Shows a text value painted with the controller's alignment and wrapping, and opens a
 * QPlainTextEdit over it on a left double-click. TextEdit checks every change against the
 * controller's validator. When a change is rejected, it restores the last accepted text, cursor
 * and extra selections. Its keys map Enter to commit, Escape to discard and Alt+Enter to a line
 * break, and Shift+Enter is swallowed. The controller opens, places and closes the field through
 * m_editor, writes back with setString only when the text changed, and shows the full text as a
 * tool tip when it does not fit. updateValue may be called from any thread and is rerouted to the
 * widget's own thread.
 */
#include "Controls/MultiLineTextEditController.h"

#include "Controls/PlainToolTip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

namespace MultiLineTextEditControllerPrivate {

// The empty initial state is accepted first, so a rejection before any accepted edit has a
// snapshot to return to.
TextEdit::TextEdit(MultiLineTextEditController* controller)
    : QPlainTextEdit(controller)
    , m_controller(controller)
{
    acceptCurrent();
    connect(this, &QPlainTextEdit::textChanged, this, &TextEdit::textInspection);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextEdit::updateTextCursor);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextEdit::updateExtraSelections);
}

// This snapshot is what textInspection restores when the validator returns Invalid.
void TextEdit::acceptCurrent()
{
    m_acceptedText = toPlainText();
    const QTextCursor cursor = textCursor();
    m_acceptedAnchor = cursor.anchor();
    m_acceptedPosition = cursor.position();
    m_acceptedSelections = extraSelections();
}

void TextEdit::start(const QString& text)
{
    // The text the editor opens with is accepted as it is: a name stored before
    // the page's rules tightened must still open, and a rejected keystroke must
    // return to it, not to an earlier session's text.
    m_inspecting = true;
    setPlainText(text);
    selectAll();
    m_inspecting = false;
    acceptCurrent();
}

void TextEdit::textInspection()
{
    // m_inspecting also blocks re-entry, because setPlainText in the rollback emits textChanged
    // again.
    if (m_inspecting || !m_controller)
        return;
    QValidator* validator = m_controller->validator();
    if (validator == nullptr)
        return;
    m_inspecting = true;
    QString text = toPlainText();
    int position = 0;
    // The whole text is validated with position 0; Intermediate passes like Acceptable, so partial
    // input can be typed. Example: accepted "ab" with the cursor at 2, then a typed character the
    // validator rejects restores "ab" with the cursor at 2.
    if (validator->validate(text, position) != QValidator::Invalid) {
        acceptCurrent();
    } else {
        setPlainText(m_acceptedText);
        QTextCursor cursor(document());
        const int end = m_acceptedText.size();
        // The clamps keep the restored anchor and position within the restored text's length.
        cursor.setPosition(qBound(0, m_acceptedAnchor, end));
        cursor.setPosition(qBound(0, m_acceptedPosition, end), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        setExtraSelections(m_acceptedSelections);
    }
    m_inspecting = false;
}

void TextEdit::updateTextCursor()
{
    // A cursor moved by an edit (a line break reports the move before the
    // change) belongs to that edit, which the inspection accepts or undoes.
    if (m_inspecting || toPlainText() != m_acceptedText)
        return;
    const QTextCursor cursor = textCursor();
    m_acceptedAnchor = cursor.anchor();
    m_acceptedPosition = cursor.position();
}

void TextEdit::updateExtraSelections()
{
    if (!m_inspecting)
        m_acceptedSelections = extraSelections();
}

TextEdit::KeyAction TextEdit::keyAction(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Escape)
        return modifiers == Qt::NoModifier ? KeyAction::Discard : KeyAction::Default;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return KeyAction::Default;
    // Keypad Enter carries KeypadModifier, which is masked off so that it acts like Return.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::NoModifier)
        return KeyAction::Commit;
    if (held == Qt::AltModifier)
        return KeyAction::NewLine;
    if (held == Qt::ShiftModifier)
        return KeyAction::Swallow;
    return KeyAction::Default;
}

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (keyAction(event)) {
    case KeyAction::Commit:
        // With no controller there is nothing to write back, so the field just hides.
        if (m_controller)
            m_controller->editFinish();
        else
            hide();
        event->accept();
        return;
    case KeyAction::Discard:
        if (m_controller)
            m_controller->discardEdit();
        else
            hide();
        event->accept();
        return;
    case KeyAction::NewLine: {
        // Alt+Enter is re-sent without modifiers, so the base class treats it as a plain Return
        // and inserts a line break.
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), event->isAutoRepeat(),
                        ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    case KeyAction::Swallow:
        event->accept();
        return;
    case KeyAction::Default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases follow the same mapping, so the base class never sees a release for a press it
    // did not handle.
    switch (keyAction(event)) {
    case KeyAction::Commit:
    case KeyAction::Discard:
    case KeyAction::Swallow:
        event->accept();
        return;
    case KeyAction::NewLine: {
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), event->isAutoRepeat(),
                        ushort(event->count()));
        QPlainTextEdit::keyReleaseEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    case KeyAction::Default:
        break;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus without ending the edit.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!m_controller)
        return;
    // If the focus went nowhere, the controller takes it so that the window keeps a focused widget
    // after the field closes.
    if (QApplication::focusWidget() == nullptr)
        m_controller->setFocus(Qt::OtherFocusReason);
    m_controller->editFinish();
}

} // namespace MultiLineTextEditControllerPrivate

// m_editor gets three callbacks: one creates the TextEdit, one places it and one finishes the
// edit. The queued connection carries updateValue calls from other threads onto this widget's
// thread.
MultiLineTextEditController::MultiLineTextEditController(QWidget* parent)
    : QWidget(parent)
    , m_editor(this, [this] { return new MultiLineTextEditControllerPrivate::TextEdit(this); },
               [this] { placeEditor(); }, [this] { editFinish(); })
{
    connect(this, &MultiLineTextEditController::_updateValue, this,
            qOverload<>(&MultiLineTextEditController::updateValue), Qt::QueuedConnection);
}

MultiLineTextEditController::~MultiLineTextEditController()
{
    releaseBinding();
}

bool MultiLineTextEditController::isEditing() const
{
    return m_editor.isOpen();
}

QPlainTextEdit* MultiLineTextEditController::textEdit() const
{
    return m_editor.field();
}

// ---------------------------------------------------------------------------
// Properties

void MultiLineTextEditController::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void MultiLineTextEditController::setSingleLine(bool on)
{
    if (on == m_singleLine)
        return;
    m_singleLine = on;
    update();
    refreshToolTip();
}

void MultiLineTextEditController::setLeftMargin(int margin)
{
    if (margin == m_leftMargin)
        return;
    m_leftMargin = margin;
    update();
    refreshToolTip();
}

void MultiLineTextEditController::setRightMargin(int margin)
{
    if (margin == m_rightMargin)
        return;
    m_rightMargin = margin;
    update();
    refreshToolTip();
}

void MultiLineTextEditController::setEditHeight(int height)
{
    if (height == m_editHeight)
        return;
    m_editHeight = height;
    // When no edit is open, the new height is applied by placeEditor at the next editStart.
    if (isEditing())
        placeEditor();
}

// ---------------------------------------------------------------------------
// Refresh, painting, tool tip

void MultiLineTextEditController::updateValue()
{
    // Calls from another thread only post the private signal; the repaint, tool-tip refresh and
    // valueUpdated happen later on the widget's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    update();
    refreshToolTip();
    emit valueUpdated();
}

QRect MultiLineTextEditController::textRect() const
{
    // Painting and the tool-tip fit test both use this rectangle: the contents rect minus the two
    // margins.
    const QRect c = contentsRect();
    return QRect(c.x() + m_leftMargin, c.y(), c.width() - m_leftMargin - m_rightMargin, c.height());
}

void MultiLineTextEditController::paintEvent(QPaintEvent*)
{
    const QString text = string();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int flags = int(m_alignment) | (m_singleLine ? Qt::TextSingleLine : Qt::TextWordWrap);
    painter.drawText(textRect(), flags, text);
}

void MultiLineTextEditController::refreshToolTip()
{
    // While editing, the field shows the text itself, so no tool tip is set.
    if (isEditing()) {
        setToolTip(QString());
        return;
    }
    const QString text = string();
    const QFontMetrics metrics = fontMetrics();
    const int freeWidth = textRect().width();
    bool fits = true;
    if (m_singleLine) {
        fits = metrics.horizontalAdvance(text) <= freeWidth;
    } else {
        // Each line split at '\n' must fit the free width, and the lines together must fit the
        // height. Example: three lines at a font height of 14 need 42 pixels, so a 40-pixel
        // contents rect gets the tool tip.
        const QStringList lines = text.split(QLatin1Char('\n'));
        int height = 0;
        for (const QString& line : lines) {
            if (metrics.horizontalAdvance(line) > freeWidth)
                fits = false;
            height += metrics.height();
        }
        if (height > contentsRect().height())
            fits = false;
    }
    setToolTip(fits ? QString() : plainToolTip(text));
}

// ---------------------------------------------------------------------------
// Inline editing

QRect MultiLineTextEditController::keptInside(const QRect& rect, const QSize& window)
{
    return InlineEditorSlot::keptInside(rect, window);
}

void MultiLineTextEditController::placeEditor()
{
    // An edit height below 1 means the field takes the widget's own height.
    const QSize size(width(), m_editHeight >= 1 ? m_editHeight : height());
    m_editor.place(QRect(QPoint(0, 0), size), true);
}

void MultiLineTextEditController::editStart()
{
    // When prepare fails, no field is opened and nothing changes.
    if (!m_editor.prepare())
        return;
    placeEditor();
    MultiLineTextEditControllerPrivate::TextEdit* field = m_editor.field();
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setFont(font());
    field->start(string());
    m_editor.show();
    // Now that the edit is open, this clears the tool tip.
    refreshToolTip();
}

void MultiLineTextEditController::editFinish()
{
    // close fails when no edit is open, so a second finish (for example, Enter followed by the
    // focus-out it causes) writes nothing.
    if (!m_editor.close())
        return;
    const QString text = m_editor.field()->toPlainText();
    // An unchanged text is not written back, so setString runs only for real edits.
    if (text != string())
        setString(text);
    refreshToolTip();
}

void MultiLineTextEditController::discardEdit()
{
    if (m_editor.discard())
        refreshToolTip();
}

void MultiLineTextEditController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        editStart();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void MultiLineTextEditController::resizeEvent(QResizeEvent* event)
{
    // A new size changes the free width and height, and with them whether the text fits.
    refreshToolTip();
    QWidget::resizeEvent(event);
}

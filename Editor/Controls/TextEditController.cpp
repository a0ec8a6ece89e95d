/*
 * Gives the text label an inline line editor, opened by a left double-click, and wheel stepping of
 * its value. The InlineEditor member makes the field lazily through makeEditor and calls back
 * placeEditor and editFinish. editStart fills the field from the label, and editFinish writes
 * changed text back with setString. Each of them ends with refreshToolTip, so the tool tip is
 * hidden while the field is open.
 */
#include "Controls/TextEditController.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace TextEditControllerPrivate {

LineEdit::LineEdit(TextEditController* label)
    : InlineLineEdit(label)
{
}

TextEditController* LineEdit::label() const
{
    // The downcast relies on owner() returning the label that was passed to the constructor.
    return static_cast<TextEditController*>(owner());
}

} // namespace TextEditControllerPrivate

TextEditController::TextEditController(QWidget* parent)
    : TextLabelController(parent)
    , m_editor(this, [this] { return makeEditor(); }, [this] { placeEditor(); }, [this] { editFinish(); })
{
}

TextEditControllerPrivate::LineEdit* TextEditController::makeEditor()
{
    auto* field = new TextEditControllerPrivate::LineEdit(this);
    if (m_validator)
        field->setValidator(m_validator);
    // Queued, so editFinish runs from the event loop after the field's own handling of the signal
    // has returned.
    connect(field, &QLineEdit::editingFinished, this, &TextEditController::editFinish, Qt::QueuedConnection);
    connect(field, &InlineLineEdit::discardRequested, this, [this] { discardEdit(); });
    return field;
}

TextEditController::~TextEditController()
{
    releaseBinding();
}

bool TextEditController::isEditing() const
{
    return m_editor.isOpen();
}

QLineEdit* TextEditController::lineEdit() const
{
    return m_editor.field();
}

void TextEditController::setValidator(const QValidator* validator)
{
    m_validator = validator;
    // The field can be made and yet already deleted by its window, so the pointer is checked as
    // well.
    if (m_editor.isMade() && m_editor.field() != nullptr)
        m_editor.field()->setValidator(validator);
}

QRect TextEditController::editorRect(const QSize& size, Qt::Orientation orientation)
{
    // A vertical label 20 wide and 100 high gives QRect(0, 80, 100, 20). The label's height
    // becomes the editor's width, and the editor lies along the label's bottom edge.
    if (orientation == Qt::Vertical)
        return QRect(0, size.height() - size.width(), size.height(), size.width());
    return QRect(QPoint(0, 0), size);
}

void TextEditController::placeEditor()
{
    m_editor.place(editorRect(size(), orientation()));
}

void TextEditController::editStart()
{
    if (!m_editor.prepare())
        return;
    placeEditor();
    QLineEdit* field = m_editor.field();
    field->setFont(font());
    field->setAlignment(alignment());
    field->setText(string());
    field->selectAll();
    m_editor.show();
    // isEditing is now true, so this clears the tool tip for the length of the edit.
    refreshToolTip();
}

void TextEditController::editFinish()
{
    // Returns early when close() reports that there is nothing to close, so a repeated finish does
    // not write the text again.
    if (!m_editor.close())
        return;
    const QString text = m_editor.field()->text();
    // Only a changed text is written, so finishing without an edit leaves the parameter untouched.
    if (text != string())
        setString(text);
    refreshToolTip();
}

void TextEditController::discardEdit()
{
    if (m_editor.discard())
        refreshToolTip();
}

void TextEditController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        editStart();
    else
        TextLabelController::mouseDoubleClickEvent(event);
}

void TextEditController::wheelEvent(QWheelEvent* event)
{
    // The event is accepted even when the label is disabled, so the turn never reaches and scrolls
    // a parent.
    event->accept();
    if (!isEnabled())
        return;
    // With a wheelStep of 10, a full notch of 120 adds 10, or 1 with Shift held. Two touchpad
    // deltas of 60 give 0 notches and then 1.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : m_wheelStep;
    const int notches = m_wheel.add(event->angleDelta().y());
    if (notches != 0)
        setValue(value() + step * notches);
}

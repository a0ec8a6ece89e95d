#include "Controls/TextEditController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace TextEditControllerPrivate {

LineEdit::LineEdit(TextEditController* label)
    : QLineEdit(label)
    , m_label(label)
{
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_label)
            m_label->discardEdit();
        else
            hide();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace TextEditControllerPrivate

TextEditController::TextEditController(QWidget* parent)
    : TextLabelController(parent)
{
    m_editor = new TextEditControllerPrivate::LineEdit(this);
    m_editor->hide();
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(m_editor.data(), &QLineEdit::editingFinished, this, &TextEditController::editFinish,
            Qt::QueuedConnection);
}

TextEditController::~TextEditController()
{
    releaseBinding();
    // The field sits on the top-level window while shown, so it is no child of
    // the label then; a label rebuilt with its page must not leave it behind.
    delete m_editor.data();
}

bool TextEditController::isEditing() const
{
    return m_editor && !m_editor->isHidden();
}

QLineEdit* TextEditController::lineEdit() const
{
    return m_editor.data();
}

QRect TextEditController::editorRect(const QSize& size, Qt::Orientation orientation)
{
    if (orientation == Qt::Vertical)
        return QRect(0, size.height() - size.width(), size.height(), size.width());
    return QRect(QPoint(0, 0), size);
}

void TextEditController::placeEditor()
{
    if (!m_editor)
        return;
    QRect r = editorRect(size(), orientation());
    QWidget* host = m_editor->parentWidget();
    if (host != nullptr && host != this)
        r.moveTopLeft(mapTo(host, r.topLeft()));
    m_editor->setGeometry(r);
}

void TextEditController::editStart()
{
    if (!m_editor || isEditing())
        return;
    if (m_editor->parentWidget() != window())
        m_editor->setParent(window());
    placeEditor();
    m_editor->setFont(font());
    m_editor->setAlignment(alignment());
    m_editor->setText(string());
    m_editor->selectAll();
    // Only directly typed characters: no input method may compose into the field.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editor->raise();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    refreshToolTip();
}

void TextEditController::editFinish()
{
    if (!isEditing())
        return;
    const bool hadFocus = m_editor->hasFocus();
    // Hidden before the focus moves, so the focus change cannot commit twice.
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    const QString text = m_editor->text();
    if (text != string())
        setString(text);
    refreshToolTip();
}

void TextEditController::discardEdit()
{
    if (!isEditing())
        return;
    m_editor->hide();
    setFocus(Qt::OtherFocusReason);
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
    event->accept();
    if (!isEnabled())
        return;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : m_wheelStep;
    const int delta = event->angleDelta().y();
    if ((m_wheelRemainder > 0 && delta < 0) || (m_wheelRemainder < 0 && delta > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    if (notches != 0)
        setValue(value() + step * notches);
}

void TextEditController::moveEvent(QMoveEvent* event)
{
    if (isEditing())
        placeEditor();
    TextLabelController::moveEvent(event);
}

void TextEditController::resizeEvent(QResizeEvent* event)
{
    if (isEditing())
        placeEditor();
    TextLabelController::resizeEvent(event);
}

void TextEditController::hideEvent(QHideEvent* event)
{
    // A page hidden while the field is open keeps what was typed.
    editFinish();
    TextLabelController::hideEvent(event);
}

#include "Controls/MonMatrixTextEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

MonMatrixTextEdit::MonMatrixTextEdit(QWidget* owner, IMemAPI* memAPI)
    : QLineEdit(owner), m_owner(owner), m_memAPI(memAPI)
{
    // Only directly typed characters: no input-method composition.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void MonMatrixTextEdit::beginEdit(int item, int addressX, int addressY)
{
    m_address = item;
    m_addressX = addressX;
    m_addressY = addressY;
    if (m_memAPI == nullptr) {
        clear();
        return;
    }
    setText(QString::fromLocal8Bit(m_memAPI->getString(item, addressX, addressY).c_str()));
}

void MonMatrixTextEdit::commitEdit()
{
    if (m_memAPI != nullptr)
        m_memAPI->setString(m_address, m_addressX, m_addressY, text().toUtf8().toStdString());
    if (m_owner != nullptr)
        m_owner->update();
}

void MonMatrixTextEdit::focusOutEvent(QFocusEvent* event)
{
    // A pop-up (a context menu of the field) takes the focus only for a while.
    if (event->reason() != Qt::PopupFocusReason && isVisible()) {
        commitEdit();
        hide();
    }
    QLineEdit::focusOutEvent(event);
}

void MonMatrixTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Hidden before the focus moves on, so the focus-out commits nothing.
        setFocus();
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

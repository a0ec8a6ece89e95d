#include "Controls/InlineEditor.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>

namespace {

void closeToInputMethods(QWidget* field)
{
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    // An editable text edit turns input methods back on, on its viewport too.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        area->viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

} // namespace

InlineEditorSlot::InlineEditorSlot(QWidget* owner, std::function<QWidget*()> make, std::function<void()> place,
                                   std::function<void()> commit)
    : m_owner(owner)
    , m_make(std::move(make))
    , m_place(std::move(place))
    , m_commit(std::move(commit))
{
    owner->installEventFilter(this);
}

QWidget* InlineEditorSlot::fieldWidget() const
{
    if (!m_made) {
        m_made = true;
        QWidget* field = m_make();
        field->hide();
        closeToInputMethods(field);
        // A field made with its owner followed it in the window's focus
        // chain, so Tab from the open field reached the owner's neighbour;
        // one made later must sit there too, not at the chain's end. The
        // order can only be set between widgets that take focus.
        const Qt::FocusPolicy policy = m_owner->focusPolicy();
        if (policy == Qt::NoFocus)
            m_owner->setFocusPolicy(Qt::ClickFocus);
        QWidget::setTabOrder(m_owner, field);
        m_owner->setFocusPolicy(policy);
        m_field = field;
    }
    return m_field.data();
}

InlineEditorSlot::~InlineEditorSlot()
{
    // The field sits on the top-level window while shown, so it is no child of
    // the owner then; an owner rebuilt with its page must not leave it behind.
    delete m_field.data();
}

bool InlineEditorSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && isOpen()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_place();
        else if (event->type() == QEvent::Hide)
            m_commit();
    }
    return false;
}

bool InlineEditorSlot::prepare()
{
    QWidget* field = fieldWidget();
    if (field == nullptr || isOpen())
        return false;
    if (field->parentWidget() != m_owner->window())
        field->setParent(m_owner->window());
    return true;
}

void InlineEditorSlot::place(const QRect& rect, bool kept)
{
    QWidget* field = fieldWidget();
    if (field == nullptr)
        return;
    QWidget* host = field->parentWidget();
    if (host == nullptr || host == m_owner) {
        field->setGeometry(rect);
        return;
    }
    const QRect onHost(m_owner->mapTo(host, rect.topLeft()), rect.size());
    field->setGeometry(kept ? keptInside(onHost, host->size()) : onHost);
}

void InlineEditorSlot::show()
{
    if (!m_field)
        return;
    closeToInputMethods(m_field);
    m_field->raise();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
}

bool InlineEditorSlot::close()
{
    if (!isOpen())
        return false;
    const bool hadFocus = m_field->hasFocus();
    m_field->hide();
    if (hadFocus)
        m_owner->setFocus(Qt::OtherFocusReason);
    return true;
}

bool InlineEditorSlot::discard()
{
    if (!isOpen())
        return false;
    m_field->hide();
    m_owner->setFocus(Qt::OtherFocusReason);
    return true;
}

QRect InlineEditorSlot::keptInside(const QRect& rect, const QSize& window)
{
    QRect r = rect;
    if (r.right() >= window.width())
        r.translate(window.width() - 1 - r.right(), 0);
    if (r.bottom() >= window.height())
        r.translate(0, window.height() - 1 - r.bottom());
    if (r.left() < 0)
        r.translate(-r.left(), 0);
    if (r.top() < 0)
        r.translate(0, -r.top());
    return r;
}

InlineLineEdit::InlineLineEdit(QWidget* owner)
    : QLineEdit(owner)
    , m_owner(owner)
{
}

void InlineLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_owner)
            emit discardRequested();
        else
            hide();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

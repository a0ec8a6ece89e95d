#include "Controls/ButtonGroupController.h"

#include <QChildEvent>
#include <QThread>

ButtonGroupController::ButtonGroupController(QWidget* parent)
    : QGroupBox(parent)
{
    connect(this, &ButtonGroupController::_updateValue, this,
            qOverload<>(&ButtonGroupController::updateValue), Qt::QueuedConnection);
}

ButtonGroupController::~ButtonGroupController()
{
    releaseBinding();
}

QList<QAbstractButton*> ButtonGroupController::buttons() const
{
    QList<QAbstractButton*> list;
    for (const Entry& entry : m_buttons)
        if (entry.button)
            list.append(entry.button);
    return list;
}

int ButtonGroupController::indexOf(const QObject* object) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i).object == object)
            return i;
    return -1;
}

void ButtonGroupController::childEvent(QChildEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = event->child();
        ++m_pending;
        setMaximumValue(m_buttons.size() + minimumValue() + m_pending);
        emit childAdded(child);
        // The child is still being built; look at it once the event loop runs.
        // The guard covers a child that is deleted before then.
        QPointer<QObject> guarded(child);
        QMetaObject::invokeMethod(this, [this, guarded] { addChild(guarded.data()); }, Qt::QueuedConnection);
        return;
    }
    if (event->type() == QEvent::ChildRemoved) {
        // A dying child is no longer a QAbstractButton here, so it is matched by identity.
        const int index = indexOf(event->child());
        if (index >= 0) {
            if (QAbstractButton* button = m_buttons.at(index).button)
                disconnect(button, &QAbstractButton::toggled, this, &ButtonGroupController::updateButton);
            m_buttons.remove(index);
        }
        setMaximumValue(m_buttons.size() + minimumValue());
    }
    QGroupBox::childEvent(event);
}

void ButtonGroupController::addChild(QObject* pObject)
{
    // A child deleted or moved to another parent since it was announced is not ours.
    if (pObject != nullptr && pObject->parent() == this && indexOf(pObject) < 0) {
        if (auto* button = qobject_cast<QAbstractButton*>(pObject)) {
            m_buttons.append(Entry{button, button});
            connect(button, &QAbstractButton::toggled, this, &ButtonGroupController::updateButton);
        }
    }
    if (m_pending > 0)
        --m_pending;
    if (m_pending == 0) {
        setMaximumValue(m_buttons.size() + minimumValue());
        updateValue();
    }
}

void ButtonGroupController::updateButton()
{
    // The refresh moves the checked button to show the parameter; that is no edit.
    if (m_refreshing)
        return;
    int index = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QAbstractButton* button = m_buttons.at(i).button;
        if (button != nullptr && button->isChecked()) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    if (maximumValue() - minimumValue() >= index)
        setValue(minimumValue() + index);
}

void ButtonGroupController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(QPrivateSignal());
        return;
    }
    if (m_pending >= 1)
        return;
    const int k = value() - minimumValue();
    if (k >= 0 && k < m_buttons.size()) {
        QAbstractButton* button = m_buttons.at(k).button;
        if (button != nullptr && !button->isChecked()) {
            m_refreshing = true;
            button->click();
            m_refreshing = false;
        }
    }
    emit valueUpdated();
}

void ButtonGroupController::paintEvent(QPaintEvent*)
{
    // No frame and no title: the group only binds its buttons.
}

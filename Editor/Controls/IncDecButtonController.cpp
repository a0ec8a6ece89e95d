#include "Controls/IncDecButtonController.h"

#include <QWheelEvent>

IncDecButtonController::IncDecButtonController(QWidget* parent)
    : ColorPushButtonController(parent)
{
}

IncDecButtonController::~IncDecButtonController()
{
    releaseBinding();
}

bool IncDecButtonController::isLit() const
{
    return isDown();
}

void IncDecButtonController::buttonPress()
{
    if (isCheckable())
        return;
    // The parameter API (or the local range while unbound) clamps at the ends.
    setValue(value() + (m_direction == Increment ? 1 : -1));
}

void IncDecButtonController::buttonRelease()
{
}

void IncDecButtonController::buttonToggle(bool)
{
}

void IncDecButtonController::wheelEvent(QWheelEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    if ((m_wheelRemainder > 0 && delta < 0) || (m_wheelRemainder < 0 && delta > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    if (steps != 0)
        setValue(value() + steps);
    event->accept();
}

/*
 * Steps a bound value by one per press of a non-checkable button, in the button's direction, and
 * by whole wheel steps, with wheel up adding. Release and toggle do nothing.
 */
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
    // The button shows lit only while held down, not from its value.
    return isDown();
}

void IncDecButtonController::buttonPress()
{
    // Checkable buttons ignore the press.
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
    const int steps = m_wheel.add(event->angleDelta().y());
    if (steps != 0)
        setValue(value() + steps);
    event->accept();
}

// A step button: each press adds or subtracts one from its parameter; the
// mouse wheel steps by one per 120 units of angle in either direction.
#pragma once

#include "Controls/ColorPushButtonController.h"
#include "Controls/WheelNotches.h"

class IncDecButtonController : public ColorPushButtonController {
    Q_OBJECT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)

public:
    enum Direction { Increment = 0, Decrement = 1 };
    Q_ENUM(Direction)

    explicit IncDecButtonController(QWidget* parent = nullptr);
    ~IncDecButtonController() override;

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

    bool isLit() const override;

public slots:
    void buttonPress() override;
    void buttonRelease() override;
    void buttonToggle(bool checked) override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    Direction m_direction = Increment;
    WheelNotches m_wheel;
};

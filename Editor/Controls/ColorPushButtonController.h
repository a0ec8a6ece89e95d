// The bound switch of PushButtonController drawn as a coloured surface: the lit
// state fills the inside with the palette's Highlight, and a pressed button
// shows a soft inner shadow of its own content.
#pragma once

#include "Controls/PushButtonController.h"

class ColorPushButtonController : public PushButtonController {
    Q_OBJECT

public:
    explicit ColorPushButtonController(QWidget* parent = nullptr);
    ~ColorPushButtonController() override;

    // The area inside the frame that the colour fills.
    QRect insetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPressedShadow(QPainter& painter, const QRect& inset);
};

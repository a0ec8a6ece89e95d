/*
 * Forwards each click as identify(device), passing the pointer given at construction.
 */
#include "Controls/IdentifyButton.h"

IdentifyButton::IdentifyButton(SCPDevice* device, QWidget* parent)
    : QPushButton(QStringLiteral("*"), parent), m_device(device)
{
    setFocusPolicy(Qt::NoFocus);
    // qOverload picks the argument-free slot, since identify also names the signal.
    connect(this, &QPushButton::clicked, this, qOverload<>(&IdentifyButton::identify));
}

void IdentifyButton::identify()
{
    emit identify(m_device);
}

// The "*" button of a row of the device list: a click asks that row's
// processor to identify itself. The device is only carried, never used here.
#pragma once

#include <QPushButton>

class SCPDevice;

class IdentifyButton : public QPushButton {
    Q_OBJECT

public:
    explicit IdentifyButton(SCPDevice* device, QWidget* parent = nullptr);

    SCPDevice* device() const { return m_device; }

public slots:
    void identify();

signals:
    void identify(SCPDevice* pDevice);

private:
    SCPDevice* m_device;
};

// The line consumer of a control link, and the narrow view of the link it uses.
//
// A link (SCPDevice) feeds every line it receives, once established, to its one
// attached consumer through receiveLine, and ticks it through idle every 20 ms
// on its idle task with the device lock held. The parameter API reaches the
// consumer through setValue/getValue/setString/getString. The consumer reports
// a changed cached cell through ISCPDeviceModelObserver, whose implementation
// reads the value back with getValue or getString.
//
// Header only: the link implements ISCPDeviceLink; tests put a recording fake
// in its place.
#pragma once

#include <atomic>
#include <string>

class SCPDeviceModel;

// What a consumer needs of its link.
class ISCPDeviceLink {
public:
    virtual ~ISCPDeviceLink() = default;
    // Deletes the consumer attached so far (if any) and attaches `model`
    // (null detaches). Runs under the device lock.
    virtual void setModel(SCPDeviceModel* model) = 0;
    // Queues one line; the link appends the line end. Dropped without a socket.
    virtual void sendLine(const std::string& line) = 0;
    // Answers of the opening exchange ("devinfo devicename", "devinfo version").
    virtual std::string getDeviceName() = 0;
    virtual std::string getVersion() = 0;
    // Asks the link's idle task to close the link at the end of its cycle;
    // safe from any thread and from inside receiveLine or idle.
    virtual void requestDisconnect() = 0;
};

class ISCPDeviceModelObserver {
public:
    virtual ~ISCPDeviceModelObserver() = default;
    // The model's cached value or text of (address, addressX, addressY) changed.
    virtual void updateDeviceValue(SCPDeviceModel* model, int address, int addressX, int addressY) = 0;
};

class SCPDeviceModel {
public:
    // Attaches itself to `device` (which deletes any consumer attached before).
    explicit SCPDeviceModel(ISCPDeviceLink* device) : device(device)
    {
        if (device)
            device->setModel(this);
    }
    // Does not detach from the device: the device deletes its consumer.
    virtual ~SCPDeviceModel() = default;
    SCPDeviceModel(const SCPDeviceModel&) = delete;
    SCPDeviceModel& operator=(const SCPDeviceModel&) = delete;

    virtual bool setValue(int item, int x, int y, int value) = 0;
    virtual int getValue(int item, int x, int y, bool* ok) = 0;
    virtual bool setString(int item, int x, int y, const std::string& text) = 0;
    virtual std::string getString(int item, int x, int y, bool* ok) = 0;
    virtual void receiveLine(const std::string& line) = 0;
    virtual void idle() {}

    // Sends one line on the link; nothing without a link.
    void send(const std::string& line)
    {
        if (device)
            device->sendLine(line);
    }

    ISCPDeviceLink* device;
    // Written by the parameter API when it attaches the model (from its own
    // thread, while the link task may be reporting: hence atomic).
    std::atomic<ISCPDeviceModelObserver*> observer{nullptr};
};

// What the parameter API needs of an attached processor model to forward the
// user's edits. The processor model implements it; the API holds it, not owned,
// only while a processor is attached.
#pragma once

#include <string>

class IMemAPIDeviceModel {
public:
    virtual ~IMemAPIDeviceModel() = default;
    // Queues one changed cell (raw engine value) for the processor.
    virtual void setValue(int address, int addressX, int addressY, int rawValue) = 0;
    // Queues one changed text item for the processor.
    virtual void setString(int address, int addressX, int addressY, const std::string& text) = 0;
};

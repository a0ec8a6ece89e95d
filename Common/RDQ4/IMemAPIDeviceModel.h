// What the parameter API needs of an attached processor model to forward the
// user's edits. The processor model implements it (the same operations its link
// consumer interface has); the API holds it, not owned, only while a processor
// is attached, and calls it under the engine lock.
#pragma once

#include <string>

class IMemAPIDeviceModel {
public:
    virtual ~IMemAPIDeviceModel() = default;
    // Queues one changed cell (raw engine value) for the processor; false when
    // the processor does not carry the cell.
    virtual bool setValue(int address, int addressX, int addressY, int rawValue) = 0;
    // Queues one changed text item for the processor; false when it does not carry it.
    virtual bool setString(int address, int addressX, int addressY, const std::string& text) = 0;
};

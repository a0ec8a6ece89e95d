// Default labels of the text items: what the GUI shows where a name or label
// is empty. The registry's key set is also the set of string items.
#pragma once

#include <string>
#include <vector>

class IMemAPI;

class DefaultString {
public:
    virtual ~DefaultString() = default;
    // The default label of instance addressX; addressY is not used.
    virtual std::string label(IMemAPI* api, int addressX, int addressY) const = 0;
};

// "<prefix><x + 1>", the shape of most labels.
class DSNumbered : public DefaultString {
public:
    std::string label(IMemAPI* api, int addressX, int addressY) const override;

protected:
    explicit DSNumbered(const char* prefix) : prefix_(prefix) {}

private:
    const char* prefix_;
};

class DSChName : public DSNumbered {
public:
    DSChName() : DSNumbered("CH ") {}
};
class DSMonitorSrcLabel : public DSNumbered {
public:
    DSMonitorSrcLabel() : DSNumbered("Src ") {}
};
class DSDanteOutLabel : public DSNumbered {
public:
    DSDanteOutLabel() : DSNumbered("Dante Out ") {}
};
class DSAnalogOutLabel : public DSNumbered {
public:
    DSAnalogOutLabel() : DSNumbered("Analog Out ") {}
};
class DSAESOutLabel : public DSNumbered {
public:
    DSAESOutLabel() : DSNumbered("AES Out ") {}
};

// Monitor-matrix (and speaker-matrix) output x, named after the bus that the
// current output formats give it: main monitor outputs first, then the cue
// buses, then the studio-speaker buses, the rest "Matrix Out n".
class DSMonitorMatrixOutLabel : public DefaultString {
public:
    std::string label(IMemAPI* api, int addressX, int addressY) const override;
};

// Item -> generator (possibly none), built on first use and never changed.
class DefaultStringRegistry {
public:
    static constexpr int kEntryCount = 13;

    // Whether the item is a text item (has an entry, with or without generator).
    static bool contains(int item);
    // The item's generator; null when it has none or no entry.
    static const DefaultString* generator(int item);
    // The text items, in registration order.
    static const std::vector<int>& items();
};

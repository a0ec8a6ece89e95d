// One user-assignable key's function, as the parameter API holds it: the API
// runs it when IMemAPI::kUserAssignableItem is written at the key and reads its
// lamp from it. Concrete functions observe their target item through the API.
#pragma once

#include "RDQ4/IMemAPI.h"

#include <functional>
#include <memory>

class RDQ4MemAPI;

class IKeyFunction : public IMemAPIValueObserver {
public:
    ~IKeyFunction() override = default;
    // Carries out the key; value is what was written to
    // IMemAPI::kUserAssignableItem (1 pressed, 0 released).
    virtual void execute(int value) = 0;
    // The key's lamp, 0 or 1.
    virtual int state() = 0;
    // True for the snapshot-recall function (and functions derived from it),
    // whose lamps follow the recent snapshot.
    virtual bool recallsSnapshot() const { return false; }
};

// Builds the function of a configuration word: functionIndex is the word's
// function number - 1, parameter its low 16 bits. Returns null for an unknown
// function.
using KeyFunctionFactory =
    std::function<std::unique_ptr<IKeyFunction>(int functionIndex, RDQ4MemAPI& api, int parameter)>;

// The functions of the 35 user-assignable keys. A key's configuration word
// (SMD_UserAssignFunction) names one of 20 functions (bits 31-16) and its
// parameter (bits 15-0, mostly the instance of the target item). Pressing the
// key (a write of IMemAPI::kUserAssignableItem at the key) runs execute(); the
// key's lamp (a read of IMemAPI::kUserAssignableItem) is state(). Each function
// observes its target and asks the API to redraw the lamps of every key of its
// class when the target changes.
//
// Functions run on the thread that called the API, inside its engine lock.
#pragma once

#include "RDQ4/IKeyFunction.h"

#include <memory>

class RDQ4MemAPI;

class UAFunction : public IKeyFunction {
public:
    ~UAFunction() override;
    void updateValue(int address, int addressX, int addressY) override;
    int parameter() const { return parameter_; }
    int address() const { return address_; }

protected:
    // Observes (address, parameter) and, with observeFirst, (address, 0) as well.
    UAFunction(RDQ4MemAPI& api, int parameter, int address, bool observeFirst = false);
    int read(int x) const;
    void write(int x, int value);
    int read() const { return read(parameter_); }
    void write(int value) { write(parameter_, value); }
    void refreshLamps();

    RDQ4MemAPI* memAPI;

private:
    int parameter_;
    int address_;
    bool observeFirst_;
};

// Switches: write the pressed value, show the target.
class UASwitchFunction : public UAFunction {
public:
    void execute(int value) override { write(value); }
    int state() override { return read() != 0 ? 1 : 0; }

protected:
    using UAFunction::UAFunction;
};

class UACustomFunction : public UASwitchFunction {
public:
    UACustomFunction(RDQ4MemAPI& api, int parameter);
};
class UAHeadphoneSource : public UAFunction {
public:
    UAHeadphoneSource(RDQ4MemAPI& api, int parameter);
    void execute(int value) override;
    int state() override { return read() != 0 ? 1 : 0; }
};
class UAHeadphoneSourceSum : public UASwitchFunction {
public:
    UAHeadphoneSourceSum(RDQ4MemAPI& api, int parameter);
};
class UAMainMonitorSoloMute : public UASwitchFunction {
public:
    UAMainMonitorSoloMute(RDQ4MemAPI& api, int parameter);
};
class UAMainMonitorSoloMuteMode : public UASwitchFunction {
public:
    UAMainMonitorSoloMuteMode(RDQ4MemAPI& api, int parameter);
};
class UASpeakerSelect : public UAFunction {
public:
    UASpeakerSelect(RDQ4MemAPI& api, int parameter);
    void execute(int value) override;
    int state() override;
};
class UATBDestination : public UASwitchFunction {
public:
    UATBDestination(RDQ4MemAPI& api, int parameter);
};
// Mutes: the key is lit while the target is off.
class UAHeadphoneMute : public UAFunction {
public:
    UAHeadphoneMute(RDQ4MemAPI& api, int parameter);
    void execute(int value) override { write(value == 0 ? 1 : 0); }
    int state() override { return read() == 0 ? 1 : 0; }

protected:
    UAHeadphoneMute(RDQ4MemAPI& api, int parameter, int address);
};
class UAVoiceOver : public UAHeadphoneMute {
public:
    UAVoiceOver(RDQ4MemAPI& api, int parameter);
};
// Status keys only show their target.
class UAVoiceOverStatus : public UAFunction {
public:
    UAVoiceOverStatus(RDQ4MemAPI& api, int parameter);
    void execute(int) override {}
    int state() override { return read() != 0 ? 1 : 0; }
};
class UAVoiceOverThrough : public UASwitchFunction {
public:
    UAVoiceOverThrough(RDQ4MemAPI& api, int parameter);
};
class UARTBStatus : public UAFunction {
public:
    UARTBStatus(RDQ4MemAPI& api, int parameter);
    void execute(int) override {}
    int state() override { return read() != 0 ? 1 : 0; }
};
class UAOSCSource : public UAFunction {
public:
    UAOSCSource(RDQ4MemAPI& api, int parameter);
    void execute(int value) override;
    int state() override;
};
class UACueMute : public UAHeadphoneMute {
public:
    UACueMute(RDQ4MemAPI& api, int parameter);
};
class UASLSMute : public UAHeadphoneMute {
public:
    UASLSMute(RDQ4MemAPI& api, int parameter);
};
class UALFEFilter : public UASwitchFunction {
public:
    UALFEFilter(RDQ4MemAPI& api, int parameter);
};
class UALFETrim : public UASwitchFunction {
public:
    UALFETrim(RDQ4MemAPI& api, int parameter);
};
class UASnapshotRecall : public UAFunction {
public:
    UASnapshotRecall(RDQ4MemAPI& api, int parameter);
    void execute(int value) override;
    int state() override;
    bool recallsSnapshot() const override { return true; }
};
class UAIIRFilterChange : public UASwitchFunction {
public:
    UAIIRFilterChange(RDQ4MemAPI& api, int parameter);
};
class UAGenericFunction : public UASwitchFunction {
public:
    UAGenericFunction(RDQ4MemAPI& api, int parameter);
};

// The function of function number functionIndex + 1 with its parameter; null
// for an index outside 0-19. This is the API's key-function factory.
std::unique_ptr<IKeyFunction> createKeyFunction(int functionIndex, RDQ4MemAPI& api, int parameter);

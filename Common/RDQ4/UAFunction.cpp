/*
 * Implements the user-assignable key functions declared in UAFunction.h. Each function is bound to
 * one target item and parameter of the memory API, and it observes that target so any change
 * redraws the lamps of its class. execute() turns a key write into writes of the target, and
 * state() turns the target back into a lamp. Reads and writes go through the shared helpers below,
 * which always use y 0. UASnapshotRecall has no target item and works through the scene library's
 * snapshot list instead. createKeyFunction picks the class from a function index.
 */
#include "RDQ4/UAFunction.h"

#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/SceneManager.h"

namespace {

// Number of instances the exclusive-source loop in UAHeadphoneSource::execute walks over.
constexpr int kHpSources = SMD_MONITOR_SOURCE_COUNT;

}  // namespace

UAFunction::UAFunction(RDQ4MemAPI& api, int parameter, int address, bool observeFirst)
    : memAPI(&api), parameter_(parameter), address_(address), observeFirst_(observeFirst) {
    // A function built with IMemAPI::kNoItem has no target, so it registers no observer. The
    // destructor makes the same check, so it removes exactly what was added here.
    if (address_ == IMemAPI::kNoItem)
        return;
    memAPI->addObserver(this, address_, parameter_, 0);
    // UASpeakerSelect and UAOSCSource read and write instance 0 whatever their parameter, so their
    // lamps must also follow changes there.
    if (observeFirst_)
        memAPI->addObserver(this, address_, 0, 0);
}

UAFunction::~UAFunction() {
    if (address_ == IMemAPI::kNoItem)
        return;
    // Removes the registrations under the same conditions as the constructor, in reverse order.
    if (observeFirst_)
        memAPI->removeObserver(this, address_, 0, 0);
    memAPI->removeObserver(this, address_, parameter_, 0);
}

// The changed coordinates are ignored: any change of a watched target redraws the lamps of every
// key of this function's class.
void UAFunction::updateValue(int, int, int) {
    refreshLamps();
}

void UAFunction::refreshLamps() {
    memAPI->refreshKeysOfFunction(this, IMemAPI::kUserAssignableItem);
}

// A failed read (a parameter beyond the target's instances) counts as 0; writes
// are not checked.
int UAFunction::read(int x) const {
    bool ok = false;
    const int v = memAPI->getValue(address_, x, 0, &ok);
    return ok ? v : 0;
}

void UAFunction::write(int x, int value) {
    memAPI->setValue(address_, x, 0, value);
}

UACustomFunction::UACustomFunction(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 0) {}
UAHeadphoneSource::UAHeadphoneSource(RDQ4MemAPI& api, int p) : UAFunction(api, p, SMD_MonMtrxHpMainMonSourceSel) {}
// Ignores the key's parameter and always targets instance 0; UALFEFilter below does the same.
UAHeadphoneSourceSum::UAHeadphoneSourceSum(RDQ4MemAPI& api, int)
    : UASwitchFunction(api, 0, SMD_MonMtrxHpMainMonSourceSum)
{
}
UAMainMonitorSoloMute::UAMainMonitorSoloMute(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 42) {}
UAMainMonitorSoloMuteMode::UAMainMonitorSoloMuteMode(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 41) {}
UASpeakerSelect::UASpeakerSelect(RDQ4MemAPI& api, int p) : UAFunction(api, p, 119, true) {}
UATBDestination::UATBDestination(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 69) {}
UAHeadphoneMute::UAHeadphoneMute(RDQ4MemAPI& api, int p) : UAFunction(api, p, 54) {}
// Protected form for subclasses that keep the inverted mute logic but target another item.
UAHeadphoneMute::UAHeadphoneMute(RDQ4MemAPI& api, int p, int address) : UAFunction(api, p, address) {}
UAVoiceOver::UAVoiceOver(RDQ4MemAPI& api, int p) : UAHeadphoneMute(api, p, 82) {}
UAVoiceOverStatus::UAVoiceOverStatus(RDQ4MemAPI& api, int p) : UAFunction(api, p, 81) {}
UAVoiceOverThrough::UAVoiceOverThrough(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 84) {}
UARTBStatus::UARTBStatus(RDQ4MemAPI& api, int p) : UAFunction(api, p, 85) {}
UAOSCSource::UAOSCSource(RDQ4MemAPI& api, int p) : UAFunction(api, p, 55, true) {}
UACueMute::UACueMute(RDQ4MemAPI& api, int p) : UAHeadphoneMute(api, p, 62) {}
UASLSMute::UASLSMute(RDQ4MemAPI& api, int p) : UAHeadphoneMute(api, p, 65) {}
UALFEFilter::UALFEFilter(RDQ4MemAPI& api, int) : UASwitchFunction(api, 0, 120) {}
UALFETrim::UALFETrim(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 121) {}
// With no target item it has no observers, so execute() redraws the lamps itself.
UASnapshotRecall::UASnapshotRecall(RDQ4MemAPI& api, int p) : UAFunction(api, p, IMemAPI::kNoItem) {}
UAIIRFilterChange::UAIIRFilterChange(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 132) {}
UAGenericFunction::UAGenericFunction(RDQ4MemAPI& api, int p) : UASwitchFunction(api, p, 191) {}

// With exclusive headphone sources (sum off) releasing the selected source
// while others are on keeps it and switches the others off instead.
void UAHeadphoneSource::execute(int value) {
    // Example with the sum item at 0: sources 0 and 2 are on and the key of source 2 is written 0.
    // read() gives nonzero, the loop writes 0 to source 0, and value becomes 1, so source 2 stays
    // on alone. If source 2 was already off, nothing is written. If no other source was on, 0 is
    // written and source 2 goes off.
    if (value == 0 && memAPI->getValue(SMD_MonMtrxHpMainMonSourceSum, 0, 0) == 0) {
        if (read() == 0)
            return;
        bool switchedOff = false;
        for (int i = 0; i < kHpSources; ++i) {
            if (i != parameter() && read(i) != 0) {
                write(i, 0);
                switchedOff = true;
            }
        }
        if (switchedOff) {
            // Redraws now, because this function observes only its own instance, not the ones just
            // switched off.
            updateValue(address(), parameter(), 0);
            value = 1;
        }
    }
    write(value);
}

// Instance 0 holds the selected speaker as parameter + 1. With parameter 2, a nonzero value writes
// 3. A zero value writes 0 only while 3 is still there, so one key's zero cannot clear another
// key's selection.
void UASpeakerSelect::execute(int value) {
    if (value != 0)
        write(0, parameter() + 1);
    else if (read(0) == parameter() + 1)
        write(0, 0);
}

int UASpeakerSelect::state() {
    return read(0) == parameter() + 1 ? 1 : 0;
}

// Only a nonzero value selects; zero leaves instance 0 unchanged, so the selection holds until
// another key picks a source.
void UAOSCSource::execute(int value) {
    if (value != 0)
        write(0, parameter());
}

int UAOSCSource::state() {
    return read(0) == parameter() ? 1 : 0;
}

void UASnapshotRecall::execute(int) {
    // Without a scene manager or a snapshot list the key does nothing.
    SceneManager* scenes = memAPI->getSceneManager();
    if (!scenes)
        return;
    std::unique_ptr<ISnapshotManager> snapshots = scenes->snapshotManager();
    if (!snapshots)
        return;
    // The position recalled is the key's parameter. Only a successful recall redraws the lamps,
    // since no observed item would trigger it.
    if (snapshots->recallSnapshot(parameter()))
        refreshLamps();
}

int UASnapshotRecall::state() {
    bool ok = false;
    // The lamp is lit only when SMD_DevSnapshotRecentNum reads back and equals this key's
    // position; a failed read leaves it off.
    const int recent = memAPI->getValue(SMD_DevSnapshotRecentNum, 0, 0, &ok);
    return ok && recent == parameter() ? 1 : 0;
}

std::unique_ptr<IKeyFunction> createKeyFunction(int functionIndex, RDQ4MemAPI& api, int parameter) {
    using Make = IKeyFunction* (*)(RDQ4MemAPI&, int);
    // Captureless lambdas convert to plain function pointers, so the table is built once. Entry i
    // makes function number i + 1, so the order must match that numbering.
    static const Make kMake[20] = {
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UACustomFunction(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAHeadphoneSource(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAHeadphoneSourceSum(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAMainMonitorSoloMute(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAMainMonitorSoloMuteMode(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UASpeakerSelect(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UATBDestination(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAVoiceOver(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAVoiceOverStatus(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAVoiceOverThrough(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UARTBStatus(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAOSCSource(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAHeadphoneMute(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UACueMute(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UASLSMute(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UALFEFilter(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UALFETrim(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UASnapshotRecall(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAIIRFilterChange(a, p); },
        [](RDQ4MemAPI& a, int p) -> IKeyFunction* { return new UAGenericFunction(a, p); },
    };
    // Any index outside the table, negative ones included, gives null instead of reading past it.
    if (functionIndex < 0 || functionIndex >= 20)
        return nullptr;
    return std::unique_ptr<IKeyFunction>(kMake[functionIndex](api, parameter));
}

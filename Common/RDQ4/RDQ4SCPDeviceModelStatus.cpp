// Device status ("devstatus", "devmode", run status) and the meter streams.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"

using namespace RDQ4Protocol;

namespace {

// Points per frame of each meter: 8 input channels, up to 36 buses. A frame
// never holds more than its meter has, whatever the processor sends.
constexpr std::size_t kChannelMeterPoints = 8;
constexpr std::size_t kOutLevelMeterPoints = 36;

} // namespace

// Takes the copy while holding mutex, so a caller never reads a string that storeStatusText is
// assigning on another thread. Every text getter below goes through it.
std::string RDQ4SCPDeviceModel::copyText(const std::string& member)
{
    std::lock_guard<std::mutex> lock(mutex);
    return member;
}

std::string RDQ4SCPDeviceModel::getRunMode() { return copyText(runMode); }
std::string RDQ4SCPDeviceModel::getFs() { return copyText(fs); }
std::string RDQ4SCPDeviceModel::getLockStatus() { return copyText(lockStatus); }
std::string RDQ4SCPDeviceModel::getPower1() { return copyText(power1); }
std::string RDQ4SCPDeviceModel::getPower2() { return copyText(power2); }
std::string RDQ4SCPDeviceModel::getPasscode() { return copyText(passcode); }

// Asks the attached device directly, without mutex. With no device attached it returns an empty
// string.
std::string RDQ4SCPDeviceModel::getDeviceName()
{
    return device ? device->getDeviceName() : std::string();
}

std::string RDQ4SCPDeviceModel::getVersion()
{
    return device ? device->getVersion() : std::string();
}

// Compares and assigns under mutex, and returns early when the text has not changed. Observers
// therefore hear only real changes: the same value arriving twice notifies once.
void RDQ4SCPDeviceModel::storeStatusText(std::string& member, const std::string& value,
                                         void (IRDQ4DeviceStatusObserver::*op)())
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (member == value)
            return;
        member = value;
    }
    // Called after the lock is released, because mutex is a plain std::mutex. An observer that
    // reads back through a getter would otherwise block on a lock this thread already holds.
    observers()->deviceStatus.call(op);
}

// tokens[i] names the field and tokens[i + 1] holds its value. A line too short to hold both is
// ignored, and so is a field name that matches none below.
void RDQ4SCPDeviceModel::parseDevStatus(const std::vector<std::string>& tokens, unsigned i)
{
    // The index is widened before adding, so that where std::size_t is wider than unsigned a huge
    // i cannot wrap to 0 and pass the check.
    if (std::size_t(i) + 1 >= tokens.size())
        return;
    const std::string& field = tokens[i];
    const std::string& value = tokens[i + 1];
    if (field == RunMode) {
        storeStatusText(runMode, value, &IRDQ4DeviceStatusObserver::updateRunMode);
    } else if (field == Error) {
        // The error code is kept as an atomic integer rather than text. exchange stores the new
        // code and returns the old one in a single step, so observers are told only when the code
        // differs.
        const int32_t code = readDecimal(value);
        if (errorCode.exchange(code) != code)
            observers()->deviceStatus.call(&IRDQ4DeviceStatusObserver::updateError);
    } else if (field == Fs) {
        storeStatusText(fs, value, &IRDQ4DeviceStatusObserver::updateFs);
    } else if (field == LockStatus) {
        storeStatusText(lockStatus, value, &IRDQ4DeviceStatusObserver::updateLockStatus);
    } else if (field == Power1) {
        storeStatusText(power1, value, &IRDQ4DeviceStatusObserver::updatePower1);
    } else if (field == Power2) {
        storeStatusText(power2, value, &IRDQ4DeviceStatusObserver::updatePower2);
    }
}

// Run-mode words from this route pass the same change test as the devstatus field, so the two
// sources never notify twice for one value.
void RDQ4SCPDeviceModel::updateRunModeWord(const std::string& word)
{
    storeStatusText(runMode, word, &IRDQ4DeviceStatusObserver::updateRunMode);
}

// Needs three tokens after i. tokens[i + 1] and tokens[i + 2] must both read as index 0, and
// tokens[i + 3] is the status as hex. Any other shape is dropped.
void RDQ4SCPDeviceModel::applyRunStatus(const std::vector<std::string>& tokens, unsigned i)
{
    if (std::size_t(i) + 3 >= tokens.size())
        return;
    int x = -1;
    int y = -1;
    if (!readIndex(tokens[i + 1], &x) || !readIndex(tokens[i + 2], &y) || x != 0 || y != 0)
        return;
    const uint32_t status = readHex(tokens[i + 3]);
    // An unchanged status returns here, so neither the recall check nor the observers run.
    if (runStatus.exchange(status) == status)
        return;
    // A snapshot recall has settled: re-read the current snapshot when values
    // changed meanwhile.
    if (status == 0 && recallBusy) {
        // Both flags are cleared before startSynchronize. A synchronisation that is already
        // running makes that call queue the request rather than fail.
        recallBusy = false;
        if (changedWhileBusy) {
            changedWhileBusy = false;
            startSynchronize(1, 6, -1);
        }
    }
    observers()->runStatus.call(&IRDQ4RunStatusObserver::updateRunStatus);
}

// tokens[2] is the path and tokens[3] the word; together they pick one of four frames. Values from
// tokens[4] onward are hex, cut to the meter's point count. A channel-meter line with 12 values
// keeps the first 8; one with 5 values keeps 5.
void RDQ4SCPDeviceModel::parseMeter(const std::vector<std::string>& tokens)
{
    if (tokens.size() < 4)
        return;
    const std::string& path = tokens[2];
    const std::string& word = tokens[3];
    // The set is held in a local shared_ptr, which keeps it alive while slot points into it until
    // the call at the end.
    const std::shared_ptr<RDQ4DeviceObserverSet> set = observers();
    std::vector<unsigned int>* frame = nullptr;
    RDQ4DeviceObserverSet::Slot<IRDQ4MeterObserver>* slot = nullptr;
    std::size_t points = 0;
    if (path == OutLevelMeterPath && word == Level) {
        frame = &outLevelMeter;
        slot = &set->outLevelMeter;
        points = kOutLevelMeterPoints;
    } else if (path == ChannelMeterPath && word == Level) {
        frame = &channelMeter;
        slot = &set->channelMeter;
        points = kChannelMeterPoints;
    } else if (path == GRMeterPath && word == GainReduction) {
        frame = &grMeter;
        slot = &set->grMeter;
        points = kChannelMeterPoints;
    } else if (path == CompOutMeterPath && word == Level) {
        frame = &compOutMeter;
        slot = &set->compOutMeter;
        points = kChannelMeterPoints;
    } else {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The frame is rebuilt entirely under mutex. The getters copy under the same lock, so they
        // never see a frame that is only half-filled.
        frame->clear();
        for (std::size_t k = 4; k < tokens.size() && frame->size() < points; ++k)
            frame->push_back(readHex(tokens[k]));
    }
    slot->call(&IRDQ4MeterObserver::updateMeter);
}

// Each meter getter returns a copy taken under mutex, not a reference to the live frame.
std::vector<unsigned int> RDQ4SCPDeviceModel::getChannelMeter()
{
    std::lock_guard<std::mutex> lock(mutex);
    return channelMeter;
}

std::vector<unsigned int> RDQ4SCPDeviceModel::getCompOutMeter()
{
    std::lock_guard<std::mutex> lock(mutex);
    return compOutMeter;
}

std::vector<unsigned int> RDQ4SCPDeviceModel::getGRMeter()
{
    std::lock_guard<std::mutex> lock(mutex);
    return grMeter;
}

std::vector<unsigned int> RDQ4SCPDeviceModel::getOutLevelMeter()
{
    std::lock_guard<std::mutex> lock(mutex);
    return outLevelMeter;
}

void RDQ4SCPDeviceModel::startChannelMeter(int n)
{
    // n is sent as a decimal word after the meter path.
    send(std::string(MeterStart) + " " + ChannelMeterPath + " " + std::to_string(n));
}

void RDQ4SCPDeviceModel::startCompOutMeter(int n)
{
    send(std::string(MeterStart) + " " + CompOutMeterPath + " " + std::to_string(n));
}

void RDQ4SCPDeviceModel::startGRMeter(int n)
{
    send(std::string(MeterStart) + " " + GRMeterPath + " " + std::to_string(n));
}

void RDQ4SCPDeviceModel::startOutLevelMeter(int n)
{
    send(std::string(MeterStart) + " " + OutLevelMeterPath + " " + std::to_string(n));
}

// The frame is emptied before the stop line goes out, so a getter returns an empty frame at once.
void RDQ4SCPDeviceModel::stopMeter(std::vector<unsigned int>& meter, const char* path)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        meter.clear();
    }
    send(std::string(MeterStop) + " " + path);
}

void RDQ4SCPDeviceModel::stopChannelMeter() { stopMeter(channelMeter, ChannelMeterPath); }
void RDQ4SCPDeviceModel::stopCompOutMeter() { stopMeter(compOutMeter, CompOutMeterPath); }
void RDQ4SCPDeviceModel::stopGRMeter() { stopMeter(grMeter, GRMeterPath); }
void RDQ4SCPDeviceModel::stopOutLevelMeter() { stopMeter(outLevelMeter, OutLevelMeterPath); }

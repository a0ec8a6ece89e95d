// Observers of an attached processor's state. The model calls them from the
// link's idle task (or a transfer task); none takes arguments beyond the ones
// listed: the listener reads the new state through the getters, and a listener
// on the GUI thread passes the call on to it first.
#pragma once

class IRDQ4DeviceStatusObserver {
public:
    virtual ~IRDQ4DeviceStatusObserver() = default;
    virtual void updateRunMode() = 0;
    virtual void updateError() = 0;
    virtual void updateFs() = 0;
    virtual void updateLockStatus() = 0;
    virtual void updatePower1() = 0;
    virtual void updatePower2() = 0;
};

class IRDQ4RunStatusObserver {
public:
    virtual ~IRDQ4RunStatusObserver() = default;
    virtual void updateRunStatus() = 0;
};

class IRDQ4DanteStatusObserver {
public:
    virtual ~IRDQ4DanteStatusObserver() = default;
    // Called for every Dante lock report, changed or not.
    virtual void updateDanteLockStatus() = 0;
};

class IRDQ4MeterObserver {
public:
    virtual ~IRDQ4MeterObserver() = default;
    // A new frame of this observer's meter arrived (possibly without values).
    virtual void updateMeter() = 0;
};

class IRDQ4SynchronizeObserver {
public:
    virtual ~IRDQ4SynchronizeObserver() = default;
    virtual void synchronizeEnter() = 0;
    virtual void synchronizeComplete() = 0;
    virtual void synchronizeProgress(int percent) = 0;
    // The code is in the model's syncError.
    virtual void synchronizeError() = 0;
    // The processor's data-format code is not the editor's: newFirmware when it is newer.
    virtual void compatibleCodeMismatch(bool newFirmware) = 0;
};

class IRDQ4FirmwareUpdateObserver {
public:
    virtual ~IRDQ4FirmwareUpdateObserver() = default;
    virtual void firmwareUpdateEnter() = 0;
    virtual void firmwareUpdateComplete() = 0;
    virtual void firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent) = 0;
    // The code is in the model's firmwareError.
    virtual void firmwareUpdateError() = 0;
};

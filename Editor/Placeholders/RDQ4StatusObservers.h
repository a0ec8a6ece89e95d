// Placeholders of the processor status observer interfaces. The device model
// calls them on its worker thread; the main window implements all five.
#pragma once

// Every method is pure virtual, so an implementer must define all of them; the status calls carry
// no values and only say which item changed.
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
    virtual void updateDanteLockStatus() = 0;
};

// The progress call passes a single percentage; the mismatch call passes newFirmware as its caller
// gives it.
class IRDQ4SynchronizeObserver {
public:
    virtual ~IRDQ4SynchronizeObserver() = default;
    virtual void synchronizeEnter() = 0;
    virtual void synchronizeComplete() = 0;
    virtual void synchronizeProgress(int percent) = 0;
    virtual void synchronizeError() = 0;
    virtual void compatibleCodeMismatch(bool newFirmware) = 0;
};

class IRDQ4FirmwareUpdateObserver {
public:
    virtual ~IRDQ4FirmwareUpdateObserver() = default;
    virtual void firmwareUpdateEnter() = 0;
    virtual void firmwareUpdateComplete() = 0;
    // Progress comes in two levels: the module count and current index, then a main and a sub
    // percentage.
    virtual void firmwareUpdateProgress(int numOfModule, int moduleIndex, int mainPercent, int subPercent) = 0;
    virtual void firmwareUpdateError() = 0;
};

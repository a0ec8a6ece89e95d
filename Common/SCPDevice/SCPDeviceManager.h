// The process-wide list of processors found by discovery on one network
// interface, and the one observer that hears about them (the device-selection
// dialog). Only the first manager constructed is the working one (instance());
// every operation of another does nothing.
#pragma once

#include "SCPDevice/SCPDevice.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

// Told about the presence and the link of each device. Threads:
//   detectDevice, updateDevice  the discovery task (or the thread calling start)
//   lostDevice                  the reaper task; the device is destroyed right after
//   connectDevice               the device's idle task
//   failedDevice, disconnectDevice
//                               the device's idle or connect task, or whichever
//                               thread disconnects or destroys the device
// updateDevice and lostDevice run with the device-list lock held. No call runs
// under a device's lock. Hand calls on to the GUI thread without the pointer,
// or drop the pointer at lostDevice: the device does not outlive it.
class ISCPDeviceManagerObserver {
public:
    virtual ~ISCPDeviceManagerObserver() = default;
    virtual void detectDevice(SCPDevice* device) = 0;
    virtual void lostDevice(SCPDevice* device) = 0;
    virtual void updateDevice(SCPDevice* device) = 0;
    virtual void connectDevice(SCPDevice* device) = 0;
    virtual void failedDevice(SCPDevice* device) = 0;
    virtual void disconnectDevice(SCPDevice* device) = 0;
};

class SCPDeviceManager {
public:
    SCPDeviceManager();
    virtual ~SCPDeviceManager();
    SCPDeviceManager(const SCPDeviceManager&) = delete;
    SCPDeviceManager& operator=(const SCPDeviceManager&) = delete;

    static SCPDeviceManager* instance();

    // Written directly by the GUI; null for none.
    std::atomic<ISCPDeviceManagerObserver*> observer{nullptr};

    // Link notifications from SCPDevice. Each observer call happens at most once
    // per link: connectDevice once, then disconnectDevice once; failedDevice
    // only for a link that never completed its opening exchange.
    void deviceConnected(SCPDevice* device);
    void deviceDisconnected(SCPDevice* device);
    void deviceFailed(SCPDevice* device);

    // A snapshot of the device list, in order of discovery.
    std::vector<SCPDevice*> devices();

private:
    bool isInstance() const { return s_instance.load() == this; }
    void destroyDevices();
    ISCPDeviceManagerObserver* currentObserver() const { return observer.load(); }

    static std::atomic<SCPDeviceManager*> s_instance;

    uint16_t m_listLock = OS_NO_ID;
    std::list<SCPDevice*> m_devices; // owning, under the list lock
    std::mutex m_establishedLock;
    std::list<SCPDevice*> m_established; // not owning
};

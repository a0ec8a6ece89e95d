// The process-wide list of processors found by discovery on one network
// interface, and the one observer that hears about them (the device-selection
// dialog). Only the first manager constructed is the working one (instance());
// every operation of another does nothing.
#pragma once

#include "SCPDevice/SCPDevice.h"
#include "qwnt/qwnt.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

// Told about the presence and the link of each device. Threads:
//   detectDevice, updateDevice  the discovery task (or the thread calling start)
//   lostDevice                  the reaper task, or the discovery task when a
//                               new device takes the place of one without a
//                               link (see kMaxDevices); destroyed right after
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

// Usage (GUI thread, after os_init):
//     SCPDeviceManager manager;              // starts the socket layer
//     manager.observer = &dialog;
//     manager.start(mac, address, netmask);  // the interface the user picked
//     ... detectDevice(device) -> device->connect() -> connectDevice(device) ...
//     manager.stop();                        // or another start(); the destructor stops too
class SCPDeviceManager {
public:
    static constexpr uint16_t kDiscoveryPort = 54330;
    static constexpr uint32_t kQueryPeriodMs = 5000;
    static constexpr uint32_t kReaperPeriodMs = 100;
    // Far more processors than any studio has. Each device holds three locks
    // of the task layer's table, so answers from ever new identities must not
    // each make one: a new MAC at the address of a device without a link
    // replaces that device, and with this many listed a new identity only
    // takes the place of a device without a link that stopped answering
    // (reported lost, or another identity answers in its place); otherwise
    // it is ignored until devices go. A flood of forged answers then cannot
    // take what a real processor needs.
    static constexpr size_t kMaxDevices = 64;

    SCPDeviceManager();
    virtual ~SCPDeviceManager();
    SCPDeviceManager(const SCPDeviceManager&) = delete;
    SCPDeviceManager& operator=(const SCPDeviceManager&) = delete;

    static SCPDeviceManager* instance();

    // Written directly by the GUI; null for none.
    std::atomic<ISCPDeviceManagerObserver*> observer{nullptr};

    // Stops the run before (destroying its devices, without lostDevice), then
    // looks for processors on the interface given by its MAC, IPv4 address and
    // netmask. A zero address or netmask leaves discovery off and still gives
    // true. False only for a manager that is not instance().
    bool start(const uint8_t localMac[6], const vsock_address& localAddress, const vsock_address& netmask);
    // Ends discovery, then destroys every device. Returns the discovery
    // library's result of ending (0 when it stopped).
    int32_t stop();
    // Registers the query for the control service and starts the reaper task;
    // called by start.
    void registerService();

    // Link notifications from SCPDevice. Each observer call happens at most once
    // per link: connectDevice once, then disconnectDevice once; failedDevice
    // only for a link that never completed its opening exchange.
    void deviceConnected(SCPDevice* device);
    void deviceDisconnected(SCPDevice* device);
    void deviceFailed(SCPDevice* device);

    // A snapshot of the device list, in order of discovery. The pointers are
    // only as good as the observer's rules say.
    std::vector<SCPDevice*> devices();
    // For a caller that kept a device's identity (remoteMac, remoteAddress)
    // instead of its pointer, e.g. across a hop to the GUI thread: runs `use`
    // with the device under the list lock, so the reaper cannot destroy it
    // meanwhile. False when no such device is listed any more. `use` may call
    // connect, disconnect and the getters; it must not wait for another thread.
    bool withDevice(const uint8_t mac[6], const vsock_address& address, const std::function<void(SCPDevice*)>& use);

    // The four strings of the control service's data: each a length byte and
    // that many bytes. Parsing stops at the end of the data or at a length
    // beyond it; strings not reached stay empty.
    static void parseServiceData(const uint8_t* data, size_t length, std::string strings[4]);

    // Tests only: the UDP port of the query (kDiscoveryPort unless changed), so
    // that tests running side by side do not hear each other's processors.
    static void setDiscoveryPort(uint16_t port);

private:
    static void onDiscovery(const QwntLocalHost* host, int32_t alive);
    static void reaperEntry(void*);
    void runReaper();
    void addDevice(const uint8_t mac[6], const vsock_address& address, const vsock_address& sender, uint8_t flags,
                   const std::string strings[4]);
    void startLostTimer(const uint8_t mac[6], const vsock_address& address, const vsock_address& sender);
    void noteAnswer(const uint8_t mac[6], const vsock_address& address, const vsock_address& sender);
    static bool matches(SCPDevice* device, const uint8_t mac[6], const vsock_address& address);
    static bool sameAddress(const vsock_address& a, const vsock_address& b);
    void endDiscovery(int32_t* result);

    bool isInstance() const { return s_instance.load() == this; }
    void destroyDevices();
    ISCPDeviceManagerObserver* currentObserver() const { return observer.load(); }

    static std::atomic<SCPDeviceManager*> s_instance;
    static std::atomic<uint16_t> s_discoveryPort;

    uint16_t m_listLock = OS_NO_ID;
    uint16_t m_reaperTask = OS_NO_ID;
    bool m_stopped = true;          // GUI thread only
    bool m_discoveryStarted = false; // a qwnt_init to balance with qwnt_end
    bool m_vsockStarted = false;
    uint8_t m_localMac[6] = {};
    vsock_address m_localAddress = {};
    vsock_address m_netmask = {};
    std::list<SCPDevice*> m_devices; // owning, under the list lock
    bool m_fullTold = false;         // under the list lock: the cap was traced
    // Discovery keeps one record per address claimed and address sent from,
    // whatever the MAC; this is the MAC each record last reported, under the
    // list lock.
    struct Answerer {
        vsock_address address;
        vsock_address sender;
        uint8_t mac[6];
    };
    std::vector<Answerer> m_answerers;
    std::mutex m_establishedLock;
    std::list<SCPDevice*> m_established; // not owning
};

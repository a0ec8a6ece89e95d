// One processor found by discovery and the editor's TCP text link to it
// (port 49280). The link runs on four tasks of the task layer:
//   "SCPDeviceSocketConnect"  bounded non-blocking connect, then starts the others
//   "SCPDeviceSocketSend"     sends the send buffer (10 ms)
//   "SCPDeviceSocketReceive"  reads into the receive buffer (20 ms)
//   "SCPDeviceIdle"           cuts lines, runs the timers, feeds the consumer (20 ms)
// The GUI calls connect, disconnect and the getters and hears the outcome
// through ISCPDeviceManagerObserver (connectDevice, failedDevice,
// disconnectDevice). Those calls never run under the device lock, so an
// observer may take a lock of its own and call disconnect() under it.
// The link closes when the GUI asks, when the consumer asks, after 15 s
// without a line, and as soon as the processor closes or resets it (after
// the lines it sent before that have been handled).
//
// Devices are created and destroyed by SCPDeviceManager only. An observer gets
// the device pointer and must not use it after lostDevice, or after the
// manager's stop or destruction.
#pragma once

#include "OSLayer/OSLayer.h"
#include "SCPDevice/SCPDeviceModel.h"
#include "vsock/vsock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "SCPDevice/SCPLines.h"

class SCPDeviceManager;

class SCPDevice : public ISCPDeviceLink {
public:
    static constexpr uint16_t kPort = 49280;
    static constexpr uint32_t kLostMs = 6000;
    static constexpr uint32_t kCommandMs = 15000;
    static constexpr uint32_t kKeepAliveMs = 7000;
    // A connect that neither succeeds nor fails within this time is given up.
    static constexpr uint32_t kConnectLimitMs = 5000;

    SCPDevice(const uint8_t localMac[6], const vsock_address& localAddress, const uint8_t remoteMac[6],
              const vsock_address& remoteAddress, uint8_t flags, const std::string& maker,
              const std::string& modelName, const std::string& name, const std::string& fourth);
    ~SCPDevice() override;
    SCPDevice(const SCPDevice&) = delete;
    SCPDevice& operator=(const SCPDevice&) = delete;

    // Starts connecting and returns at once; false only when no socket could
    // be made (or the device is being destroyed). True without doing anything
    // when a link is open or opening. While a close is being told (from the
    // observer's disconnectDevice or failedDevice, or on another thread) it
    // dials as soon as the close is done: every true ends in connectDevice or
    // failedDevice.
    bool connect();
    // Closes the link and reports failedDevice or disconnectDevice. From inside
    // the consumer (under the device lock) it only asks the idle task to do it
    // at the end of its cycle. Safe when nothing is open; stops a connect in
    // progress at once. While another thread is closing, it withdraws a
    // connect() made meanwhile, which is then told as failedDevice.
    void disconnect();
    // Queues one line; the link adds "\n". Dropped when there is no socket.
    void sendLine(const std::string& line) override;
    // Attaches a consumer (owned; the one before is deleted). Null detaches.
    void setModel(SCPDeviceModel* model) override;
    // Sets disconnectRequest.
    void requestDisconnect() override;

    std::string getMaker() const;           // discovery string 1
    std::string getModelName() const;       // discovery string 2
    std::string getName() const;            // discovery string 3
    std::string getDeviceName() override;   // answer to "devinfo devicename"
    std::string getVersion() override;      // answer to "devinfo version"

    // For the device list.
    void startLostTimer();
    void stopLostTimer();
    bool isLost();
    // Discovery reported it lost: its lost timer runs or has expired.
    bool isGoing();
    void requestProtocolVersion();
    void requestParamSetVersion();
    void requestVersion();
    void requestProductName();
    void requestDeviceName();

    // Readable identity from discovery. The flags are replaced when the device
    // answers discovery again.
    const uint8_t* remoteMac() const { return m_remoteMac; }
    const vsock_address& remoteAddress() const { return m_remoteAddress; }
    uint8_t flags() const { return m_flags.load(); }

    // Set from any thread (the consumer does when a transfer fails): the idle
    // task disconnects at the end of its next cycle.
    std::atomic<uint8_t> disconnectRequest{0};

private:
    friend class SCPDeviceManager;
    class DeviceLock;
    enum Answer { ProtocolVersion, ParamSetVersion, Version, ProductName, DeviceName, AnswerCount };

    // False when the device could not make its locks: such a device could
    // never open a link and is not listed.
    bool isUsable() const { return m_locksMade; }
    // No link is open, opening or closing. Only connect() could start one,
    // and the device list's callers make it under the list lock.
    bool isWithoutLink();
    // Another identity answers discovery where this one last did, and
    // discovery never tells when this one stops: its silence is timed from
    // then on, like a lost device's. Starting leaves a timer that runs or ran
    // out as it is, so that others' answers do not keep putting it off; the
    // device's own answer stops it.
    void startDisplacedTimer();
    void stopDisplacedTimer();
    // The timer runs or ran out.
    bool isDisplaced();
    // The timer ran out: it has not answered for the lost period.
    bool isDisplacedTooLong();
    // Replaces the discovery flags and strings (the device answered again).
    void updateDiscovery(uint8_t flags, const std::string& maker, const std::string& modelName,
                         const std::string& name, const std::string& fourth);

    static void connectTaskEntry(void* self);
    static void idleTaskEntry(void* self);
    static void sendTaskEntry(void* self);
    static void receiveTaskEntry(void* self);
    void runConnect();
    void runIdle();
    void runSend();
    void runReceive();
    bool connectSocket(int fd);
    void startLinkTasks();
    void stopReceiveTask();
    bool openLink();
    void failConnect();
    void closeLink();
    void handleLine(const std::string& line);
    void sendKeepAlive();
    void request(Answer which);
    void startTimer(os_Timer& timer, uint32_t ms);
    void stopTimer(os_Timer& timer);
    bool timerExpired(os_Timer& timer);
    uint16_t taskId(const uint16_t& stored) const;

    // identity
    uint8_t m_localMac[6];
    vsock_address m_localAddress;
    uint8_t m_remoteMac[6];
    vsock_address m_remoteAddress;
    std::atomic<uint8_t> m_flags;
    mutable std::mutex m_infoLock; // discovery strings and opening answers
    std::string m_maker;
    std::string m_modelName;
    std::string m_name;
    std::string m_fourth;
    std::string m_answers[AnswerCount];
    bool m_answered[AnswerCount] = {};

    // locks: device lock first, then the send or receive lock
    bool m_locksMade = false;
    uint16_t m_deviceLock = OS_NO_ID;
    std::atomic<uint16_t> m_holder{OS_NO_ID};
    uint16_t m_sendLock = OS_NO_ID;
    uint16_t m_receiveLock = OS_NO_ID;

    // tasks (ids read and swapped atomically; see os_stopTask)
    uint16_t m_idleTask = OS_NO_ID;
    uint16_t m_connectTask = OS_NO_ID;
    uint16_t m_sendTask = OS_NO_ID;
    uint16_t m_receiveTask = OS_NO_ID;
    // A connect task that dialled again from its own close; joined by the next one.
    uint16_t m_retiredConnectTask = OS_NO_ID;

    std::mutex m_timerLock;
    os_Timer m_lostTimer = {};
    os_Timer m_displacedTimer = {};
    os_Timer m_commandTimer = {};
    os_Timer m_keepAliveTimer = {};

    // link state; the socket changes only under the device, send and receive locks
    std::atomic<int> m_socket{-1};
    int m_wakeFd = -1; // wakes the receive task's poll when the link closes
    std::atomic<bool> m_established{false};
    bool m_closing = false;    // under the device lock: one thread is closing the link
    bool m_announcing = false; // under the device lock: connectDevice is being reported
    bool m_redial = false;     // under the device lock: connect() came while closing
    bool m_redialWithdrawn = false; // under the device lock: and a disconnect() after it
    bool m_destroying = false; // under the device lock: the destructor has begun

    std::string m_sendBuffer;      // under the send lock
    SCPLineBuffer m_receiveBuffer; // under the receive lock
    // Under the receive lock: the peer closed or reset the link. The idle task
    // closes it once the lines that came before have been handled.
    bool m_peerGone = false;

    // the consumer, under the device lock
    SCPDeviceModel* m_model = nullptr;
};

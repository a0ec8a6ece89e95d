// The discovery protocol: packet format, services, networks, channels, hosts
// and observers in fixed pools, driven by the "QWNTSVC" task. The public C
// interface is qwnt.h; this header is for that interface, the task and tests.
//
// Packet (one UDP datagram, numbers big-endian), T = 33 + n + D bytes:
//   0 "QWNT" | 4 L = T - 6 (2) | 6 flags: bit 7 answer, bits 4-6 field A,
//   bits 0-3 field B | 7 address kind (6 IPv6, else IPv4) | 8 address (16) |
//   24 MAC (6) | 30 name length n (1..255) | 31 name | 31+n data length D
//   (2, 0..1024) | 33+n data. Bytes after T are ignored.
#ifndef RDQ4_QWNT_MANAGER_H
#define RDQ4_QWNT_MANAGER_H

#include "qwnt/QwntList.h"
#include "qwnt/qwnt.h"

#include <atomic>

struct QwntService {
    int32_t id = -1;
    uint8_t kind = 0;
    uint8_t fieldA = 0;
    uint8_t fieldB = 0;
    uint8_t destinationMode = 0; // 0 directed broadcast, 1 explicit
    vsock_address destination{};
    uint8_t nameLength = 0;
    uint8_t name[QWNT_NAME_MAX] = {};
    uint16_t dataLength = 0;
    uint8_t data[QWNT_DATA_MAX] = {};
    uint8_t packet[QWNT_PACKET_MAX] = {};
    uint32_t packetLength = 0;
    QwntTxData query{};
    uint32_t period = 0;
    os_Timer queryTimer{};
    uint8_t started = 0;
};

struct QwntComm;

struct QwntNetwork {
    vsock_address address{};
    uint16_t port = 0;
    QwntComm* channel = nullptr;
    QWNT::QwntList<QwntService>* services = nullptr;
    ~QwntNetwork();
};

// The parsed view of a datagram: pointers into it.
struct QwntPacketView {
    uint8_t flags = 0;
    uint8_t addressKind = 0;
    const uint8_t* address = nullptr;
    const uint8_t* mac = nullptr;
    uint8_t nameLength = 0;
    const uint8_t* name = nullptr;
    uint16_t dataLength = 0;
    const uint8_t* data = nullptr;
};

struct QwntEventCopy {
    int32_t socket = -1;
    uint32_t flags = 0; // 1 datagram event, 2 send completed
    int32_t sendResult = 0;
    int32_t receiveFailure = 0;
    uint32_t received = 0;
};

// Written by the socket callback (live) and taken by the task (snapshot).
struct QwntEventSlot {
    QwntEventCopy live;
    QwntEventCopy snapshot;
};

struct QwntComm {
    int32_t socket = -1;
    QwntEventSlot* slot = nullptr;
    uint16_t number = 0;
    vsock_address local{};
    vsock_interface scratch[10] = {};
    uint32_t pending = 0;
    uint32_t currentLength = 0;
    // Room for anything the socket layer delivers, so a datagram longer than
    // a packet can be is taken off the socket and dropped.
    uint8_t rx[VSOCK_DATAGRAM_MAX] = {};
    QwntPacketView view;
    int32_t txState = 0; // 0 idle, 1 ready, 2 sending, 3 done
    int32_t txResult = 0;
    QwntTxData* current = nullptr; // taken off the queue while it is sent
    QWNT::QwntList<QwntTxData>* txQueue = nullptr;
    int32_t openState = 0; // 0 closed, 1 open, 2 open failed
    ~QwntComm();
};

struct QwntObserver {
    uint16_t taskId = 0;
    uint32_t instance = 0; // of the task id (os_getTaskInstance)
    QwntCallback callback = nullptr;
};

// Work bits of the discovery task's event flag.
enum : uint32_t {
    kQwntTick = 0x80000000u,
    kQwntConfigure = 0x40000000u,
    kQwntHosts = 0x20000000u,
    kQwntOther = 0x10000000u,
    kQwntSocket = 0x08000000u,
    kQwntReceive = 0x04000000u,
    kQwntTransmit = 0x02000000u,
    kQwntAllWork = 0xFE000000u,
};

class QwntManager {
public:
    using LockFn = int32_t (*)(uint16_t);
    using NotifyFn = void (*)(int32_t what);

    enum State : uint8_t { Uninitialised = 0, Initialised = 1, Running = 2, Registering = 3, Clearing = 4, Active = 5 };

    static QwntManager& instance();
    ~QwntManager();

    // Builds the pools. Not under the lock: the task is not running.
    int32_t initialize(LockFn lock, LockFn unlock, uint16_t mainId, uint16_t eventId);
    // Records the task and its notification and sets up the socket event
    // table; done before the task runs, so registrations never find it unset.
    int32_t start(NotifyFn notify, uint16_t taskId);
    void teardown();

    // The following expect the main lock to be held by the caller.
    int32_t registerServices(const QwntRegistration* records, uint16_t count);
    int32_t clearServices();
    int32_t addObserver(uint16_t taskId, uint32_t instance, QwntCallback callback);
    uint32_t tick();
    uint32_t takeSocketEvents();
    uint32_t receive(bool* more);
    uint32_t transmit(bool* more);
    void reportHosts();

    int32_t lock();
    int32_t unlock();
    uint8_t state() const { return m_state; }
    uint32_t hostCount() const { return m_foundHosts ? m_foundHosts->size() : 0; }

    // Checks a datagram and fills the view; QWNT_E_MALFORMED when any field
    // does not fit the datagram or the format.
    static int32_t parsePacket(const uint8_t* datagram, uint32_t length, QwntPacketView* view);
    // The host record of a parsed packet.
    static void toHost(const QwntPacketView& view, const vsock_address& network, const vsock_address& sender,
                       QwntLocalHost* host);
    static void socketCallback(int32_t index, const vsock_event* event);

private:
    QwntManager() = default;
    int32_t addService(const QwntRegistration& r);
    int32_t removeService(int32_t id);
    void closeChannel(QwntComm* channel);
    void resetSlot(QwntEventSlot* slot, int32_t socket);
    int32_t openChannel(QwntNetwork* network);
    int32_t joinGroup(QwntComm* channel, const vsock_address& group);
    void queue(QwntComm* channel, QwntTxData* tx);
    void dequeue(QwntTxData* tx);
    void releaseIfEmpty(QwntNetwork* network);
    // Frees the registrations of threads whose task id was freed.
    void dropStaleObservers();
    int32_t receiveOne(QwntComm* channel, const vsock_address& network, vsock_endpoint* from, bool* valid);
    uint32_t addOrUpdateHost(const QwntLocalHost& record, bool* obtained, QwntLocalHost** host);
    int32_t runTransmit(QwntComm* channel, bool* more);
    void resetHost(QwntLocalHost* host);
    void notify(int32_t what);

    std::atomic<uint8_t> m_state{Uninitialised};
    LockFn m_lock = nullptr;
    LockFn m_unlock = nullptr;
    std::atomic<uint16_t> m_mainId{OS_NO_ID};
    std::atomic<uint16_t> m_eventId{OS_NO_ID};
    std::atomic<NotifyFn> m_notify{nullptr};
    uint16_t m_taskId = OS_NO_ID;
    uint8_t m_registered = 0;
    int32_t m_serviceIds[QWNT_MAX_SERVICES] = {-1, -1, -1, -1};

    QWNT::QwntList<QwntService>* m_freeServices = nullptr;
    QWNT::QwntList<QwntNetwork>* m_freeNetworks = nullptr;
    QWNT::QwntList<QwntNetwork>* m_usedNetworks = nullptr;
    QWNT::QwntList<QwntComm>* m_freeChannels = nullptr;
    QWNT::QwntList<QwntComm>* m_usedChannels = nullptr;
    QWNT::QwntList<QwntLocalHost>* m_freeHosts = nullptr;
    QWNT::QwntList<QwntLocalHost>* m_foundHosts = nullptr;
    QWNT::QwntList<QwntObserver>* m_freeObservers = nullptr;
    QWNT::QwntList<QwntObserver>* m_observers = nullptr;

    // Scratch for the datagram being processed.
    vsock_endpoint m_from{};
    QwntLocalHost m_scratch{};
};

#endif

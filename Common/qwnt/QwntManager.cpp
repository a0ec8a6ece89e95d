// Discovery protocol work: registration, the periodic tick, receiving and
// answering, the transmit queue of each channel and the host reports.
#include "qwnt/QwntManager.h"

#include <cstring>

using QWNT::QwntIterator;
using QWNT::QwntList;

namespace {

// Fixed record tables: the pools built in initialize() hand out pointers into these arrays, so
// records are never allocated or freed.
QwntService g_services[QWNT_MAX_SERVICES];
QwntNetwork g_networks[QWNT_MAX_NETWORKS];
QwntComm g_channels[QWNT_MAX_NETWORKS];
QwntLocalHost g_hosts[QWNT_MAX_HOSTS];
QwntObserver g_observers[QWNT_MAX_OBSERVERS];
// One event slot per channel; socketCallback writes the live half under the event lock and
// takeSocketEvents copies it into the snapshot.
QwntEventSlot g_slots[QWNT_MAX_NETWORKS];

// Bounds the state steps runTransmit takes on one channel in one pass.
const uint32_t kTransmitStepLimit = 100;
// Limits on the big-endian length field at offset 4, which counts the bytes after it, so a packet
// is that value plus 6; 28 is the smallest packet, 33 fixed bytes with a one-byte name and no
// data.
const uint16_t kLengthMin = 28;
const uint16_t kLengthMax = 1306;

uint16_t be16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Frees the two lists (in use, free) that share one fixed table.
template <class T>
void freeLists(QwntList<T>*& used, QwntList<T>*& free)
{
    // The lists hold only pointers into the fixed tables, so deleting them frees nodes, never
    // records.
    delete used;
    delete free;
    used = free = nullptr;
}

bool isZero(const vsock_address& a)
{
    // An address counts as unset only when every byte of it, unused ones included, is zero.
    static const vsock_address zero{};
    return std::memcmp(&a, &zero, sizeof a) == 0;
}

bool sameName(const QwntService& s, const uint8_t* name, uint8_t length)
{
    return s.nameLength == length && std::memcmp(s.name, name, length) == 0;
}

bool sameHostKey(const QwntLocalHost& a, const QwntLocalHost& b)
{
    // Identity of a found host: message kind, the address it gave, the one it was heard from and
    // the one it was heard on, and its name. Flags, MAC and data may change without making it a
    // new host.
    return a.messageKind == b.messageKind && vsock_addressEqual(&a.address, &b.address) &&
           vsock_addressEqual(&a.senderAddress, &b.senderAddress) &&
           vsock_addressEqual(&a.networkAddress, &b.networkAddress) && a.nameLength == b.nameLength &&
           std::memcmp(a.name, b.name, a.nameLength) == 0;
}

bool sameContent(const QwntLocalHost& a, const QwntLocalHost& b)
{
    // Any difference in these fields marks a known host changed.
    return a.messageKind == b.messageKind && a.fieldA == b.fieldA && a.fieldB == b.fieldB &&
           vsock_addressEqual(&a.address, &b.address) && std::memcmp(a.mac, b.mac, 6) == 0 &&
           a.nameLength == b.nameLength && std::memcmp(a.name, b.name, a.nameLength) == 0 &&
           a.dataLength == b.dataLength && std::memcmp(a.data, b.data, a.dataLength) == 0 &&
           vsock_addressEqual(&a.networkAddress, &b.networkAddress) &&
           vsock_addressEqual(&a.senderAddress, &b.senderAddress);
}

// Copies what a packet says about a host, leaving the task's own fields
// (timer, flags, a queued answer) alone.
void copyPublic(QwntLocalHost* to, const QwntLocalHost& from)
{
    to->messageKind = from.messageKind;
    to->fieldA = from.fieldA;
    to->fieldB = from.fieldB;
    to->address = from.address;
    std::memcpy(to->mac, from.mac, 6);
    to->nameLength = from.nameLength;
    std::memcpy(to->name, from.name, sizeof to->name);
    to->dataLength = from.dataLength;
    std::memcpy(to->data, from.data, sizeof to->data);
    to->networkAddress = from.networkAddress;
    to->senderAddress = from.senderAddress;
    std::memcpy(to->magic, from.magic, 4);
    to->rawFlags = from.rawFlags;
    to->rawAddressKind = from.rawAddressKind;
}

} // namespace

QwntNetwork::~QwntNetwork()
{
    // Only the service list belongs to the network; its channel goes back to the channel pool
    // elsewhere.
    delete services;
    services = nullptr;
}

QwntComm::~QwntComm()
{
    // -1 is outside the states runTransmit handles, so its default case leaves such a channel
    // alone.
    txState = -1;
    delete txQueue;
    txQueue = nullptr;
}

QwntManager& QwntManager::instance()
{
    // A function-local static, so socketCallback, which gets only a socket index and an event,
    // reaches the same manager.
    static QwntManager manager;
    return manager;
}

QwntManager::~QwntManager()
{
    teardown();
}

int32_t QwntManager::initialize(LockFn lockFn, LockFn unlockFn, uint16_t mainId, uint16_t eventId)
{
    teardown(); // a second start rebuilds what a previous one left
    // m_mainId is the id lock() and unlock() pass; m_eventId guards the event slots shared with
    // socketCallback.
    m_lock = lockFn;
    m_unlock = unlockFn;
    m_mainId = mainId;
    m_eventId = eventId;
    for (QwntNetwork& n : g_networks) {
        n.address = vsock_address{};
        n.port = 0;
        n.channel = nullptr;
        // Each network gets a service list sized for every service up front, so adding a service
        // never allocates.
        n.services = new QwntList<QwntService>(QWNT_MAX_SERVICES);
    }
    m_freeNetworks = new QwntList<QwntNetwork>(g_networks, QWNT_MAX_NETWORKS);
    m_usedNetworks = new QwntList<QwntNetwork>(QWNT_MAX_NETWORKS);
    for (int i = 0; i < QWNT_MAX_SERVICES; ++i) {
        g_services[i] = QwntService();
        g_services[i].id = i;
        // m_serviceIds holds, by position in the records, the ids the current registration
        // created; -1 marks an empty place.
        m_serviceIds[i] = -1;
    }
    m_freeServices = new QwntList<QwntService>(g_services, QWNT_MAX_SERVICES);
    for (QwntLocalHost& h : g_hosts)
        resetHost(&h);
    m_freeHosts = new QwntList<QwntLocalHost>(g_hosts, QWNT_MAX_HOSTS);
    m_foundHosts = new QwntList<QwntLocalHost>(QWNT_MAX_HOSTS);
    for (int i = 0; i < QWNT_MAX_NETWORKS; ++i) {
        QwntComm& c = g_channels[i];
        c.socket = -1;
        c.slot = nullptr;
        c.number = static_cast<uint16_t>(i);
        c.pending = c.currentLength = 0;
        c.txState = 0;
        c.txResult = 0;
        c.openState = 0;
        // A queue can hold every service query and every host answer at once, the most that can
        // ever be waiting.
        c.txQueue = new QwntList<QwntTxData>(QWNT_MAX_SERVICES + QWNT_MAX_HOSTS);
    }
    m_freeChannels = new QwntList<QwntComm>(g_channels, QWNT_MAX_NETWORKS);
    m_usedChannels = new QwntList<QwntComm>(QWNT_MAX_NETWORKS);
    for (QwntObserver& o : g_observers)
        o = QwntObserver();
    m_freeObservers = new QwntList<QwntObserver>(g_observers, QWNT_MAX_OBSERVERS);
    m_observers = new QwntList<QwntObserver>(QWNT_MAX_OBSERVERS);
    m_registered = 0;
    m_notify = nullptr;
    m_taskId = OS_NO_ID;
    m_state = Initialised;
    return QWNT_OK;
}

int32_t QwntManager::start(NotifyFn notifyFn, uint16_t taskId)
{
    // Only a freshly initialised manager may be started.
    if (m_state != Initialised)
        return QWNT_E_BUSY;
    if (lock() != QWNT_OK)
        return QWNT_E_SOCKET;
    m_taskId = taskId;
    // Slots are cleared before channels point at them, with the main lock held.
    for (int i = 0; i < QWNT_MAX_NETWORKS; ++i) {
        g_slots[i] = QwntEventSlot();
        g_channels[i].slot = &g_slots[i];
    }
    m_notify = notifyFn;
    m_state = Running;
    unlock();
    return QWNT_OK;
}

void QwntManager::teardown()
{
    // m_observers is the first list freed, so teardown before initialize() or a second teardown
    // returns here.
    if (!m_observers)
        return;
    freeLists(m_observers, m_freeObservers);
    for (QwntObserver& o : g_observers)
        o = QwntObserver();
    freeLists(m_usedChannels, m_freeChannels);
    for (QwntComm& c : g_channels) {
        delete c.txQueue;
        c.txQueue = nullptr;
        if (c.socket >= 0)
            vsock_close(c.socket);
        c.socket = -1;
        if (c.slot)
            *c.slot = QwntEventSlot();
        c.openState = 0;
        c.txState = 0;
    }
    freeLists(m_foundHosts, m_freeHosts);
    delete m_freeServices;
    m_freeServices = nullptr;
    for (QwntService& s : g_services) {
        // id -1 marks a record outside any pool until initialize() numbers it again.
        s.id = -1;
        s.started = 0;
    }
    freeLists(m_usedNetworks, m_freeNetworks);
    for (QwntNetwork& n : g_networks) {
        delete n.services;
        n.services = nullptr;
        n.channel = nullptr;
    }
    m_notify = nullptr;
    m_mainId = OS_NO_ID; // the locks go with the library: later calls find it not started
    m_eventId = OS_NO_ID;
    m_state = Uninitialised;
}

int32_t QwntManager::lock()
{
    const uint16_t id = m_mainId;
    // Before initialize() or after teardown() nothing is locked and QWNT_LOCK_UNSET comes back.
    if (!m_lock || id == OS_NO_ID)
        return QWNT_LOCK_UNSET;
    return m_lock(id) < 0 ? QWNT_E_SOCKET : QWNT_OK;
}

int32_t QwntManager::unlock()
{
    const uint16_t id = m_mainId;
    if (!m_unlock || id == OS_NO_ID)
        return QWNT_LOCK_UNSET;
    return m_unlock(id) < 0 ? QWNT_E_SOCKET : QWNT_OK;
}

void QwntManager::notify(int32_t what)
{
    // Read once, so the check and the call use the same pointer.
    NotifyFn fn = m_notify.load();
    if (fn)
        fn(what);
}

void QwntManager::resetHost(QwntLocalHost* host)
{
    // Clears every field, including the alive flags, the timers and the answer's queue state.
    const QwntLocalHost zero{};
    *host = zero;
}

// ---------------------------------------------------------------- packets

int32_t QwntManager::parsePacket(const uint8_t* d, uint32_t length, QwntPacketView* view)
{
    if (!d || !view)
        return QWNT_E_ARGUMENT;
    // Layout: magic 0-3, length 4-5, flags 6, address kind 7, address 8-23, MAC 24-29, name length
    // 30, name, 16-bit data length, data.
    if (length < QWNT_PACKET_MIN)
        return QWNT_E_MALFORMED;
    if (std::memcmp(d, "QWNT", 4) != 0)
        return QWNT_E_MALFORMED;
    const uint32_t l = be16(d + 4);
    // Bytes in the buffer past l + 6 are ignored.
    if (l < kLengthMin || l > kLengthMax || l + 6 > length)
        return QWNT_E_MALFORMED;
    const uint32_t total = l + 6; // every read below stays inside these bytes
    const uint8_t n = d[30];
    // 33 + n covers the fixed bytes, the name and the data-length field; an empty name is refused.
    // With n = 5 the total must be at least 38.
    if (n == 0 || 33u + n > total)
        return QWNT_E_MALFORMED;
    const uint16_t dataLength = be16(d + 31 + n);
    // The data must end exactly at the packet's end: n = 5 with 10 data bytes needs a total of 48,
    // so l = 42.
    if (dataLength > QWNT_DATA_MAX || 33u + n + dataLength != total)
        return QWNT_E_MALFORMED;
    view->flags = d[6];
    view->addressKind = d[7];
    view->address = d + 8;
    view->mac = d + 24;
    view->nameLength = n;
    view->name = d + 31;
    view->dataLength = dataLength;
    view->data = d + 33 + n;
    return QWNT_OK;
}

void QwntManager::toHost(const QwntPacketView& v, const vsock_address& network, const vsock_address& sender,
                         QwntLocalHost* h)
{
    // Bit 7 marks an answer (kind 1), else a query (kind 2); bits 4-6 and 0-3 become fieldA and
    // fieldB. Flags 0xA3 give kind 1, fieldA 2, fieldB 3.
    h->messageKind = (v.flags & 0x80) ? 1 : 2;
    h->fieldA = (v.flags >> 4) & 0x7;
    h->fieldB = v.flags & 0xF;
    h->address = vsock_address{};
    // Any address kind but 6 is read as IPv4 from the first 4 of the 16 bytes.
    if (v.addressKind == 6) {
        h->address.family = 6;
        std::memcpy(h->address.address, v.address, 16);
    } else {
        h->address.family = 4;
        std::memcpy(h->address.address, v.address, 4);
    }
    std::memcpy(h->mac, v.mac, 6);
    h->nameLength = v.nameLength;
    // The buffers are cleared first so that no bytes from an earlier packet stay past the new
    // lengths.
    std::memset(h->name, 0, sizeof h->name);
    std::memcpy(h->name, v.name, v.nameLength);
    h->dataLength = v.dataLength;
    std::memset(h->data, 0, sizeof h->data);
    std::memcpy(h->data, v.data, v.dataLength);
    h->networkAddress = network;
    h->senderAddress = sender;
    std::memcpy(h->magic, "QWNT", 4);
    h->rawFlags = v.flags;
    h->rawAddressKind = v.addressKind;
}

// ---------------------------------------------------------------- services

int32_t QwntManager::registerServices(const QwntRegistration* records, uint16_t count)
{
    // Only Initialised or Running may register; Registering, Active and Clearing are refused, so a
    // second registration needs clearServices first.
    if (m_state == Uninitialised)
        return QWNT_E_NOTREADY;
    if (m_state != Initialised && m_state != Running)
        return QWNT_E_BUSY;
    if (!records && count)
        return QWNT_E_ARGUMENT;
    m_state = Registering;
    // m_registered stays 1 while Active; clearServices refuses without it.
    m_registered = 1;
    for (uint16_t i = 0; i < count; ++i) {
        const int32_t id = addService(records[i]);
        // All or nothing: a failed record removes every service this call added, newest first, and
        // the call returns that record's error with the state at Running.
        if (id < 0) {
            for (int j = int(i) - 1; j >= 0; --j) {
                removeService(m_serviceIds[j]);
                m_serviceIds[j] = -1;
            }
            m_registered = 0;
            m_state = Running;
            return id;
        }
        m_serviceIds[i] = id;
    }
    m_state = Active;
    // notify(1) reports a registration change; socket events use notify(2).
    notify(1);
    return QWNT_OK;
}

int32_t QwntManager::addService(const QwntRegistration& r)
{
    // The local address must be set; the port may be anything.
    if (r.dataLength > QWNT_DATA_MAX || isZero(r.localAddress))
        return QWNT_E_ARGUMENT;
    if (r.nameLength == 0 || !r.name || (r.dataLength && !r.data))
        return QWNT_E_ARGUMENT; // a packet with an empty name is malformed
    // Any kind other than look-for or both is taken as provide.
    const uint8_t kind = (r.kind == QWNT_KIND_LOOK_FOR || r.kind == QWNT_KIND_BOTH) ? r.kind : QWNT_KIND_PROVIDE;
    // A look-for service only queries, so its network binds port 0; r.port is still the port its
    // queries go to.
    const uint16_t port = kind == QWNT_KIND_LOOK_FOR ? 0 : r.port;

    // Matched on the registration's port: a look-for network stores port 0,
    // so each look-for registration opens a network of its own.
    QwntNetwork* network = nullptr;
    for (QwntIterator<QwntNetwork> it = m_usedNetworks->begin(); it != m_usedNetworks->end(); it.advance())
        if (vsock_addressEqual(&it.item()->address, &r.localAddress) && it.item()->port == r.port) {
            network = it.item();
            break;
        }
    if (!network) {
        network = m_freeNetworks->front();
        if (!network)
            return QWNT_E_POOL;
        // A network taken from the free pool gets a channel if it has none; the socket is opened
        // later by tick().
        if (!network->channel) {
            QwntComm* channel = m_freeChannels->front();
            if (!channel)
                return QWNT_E_POOL;
            m_freeChannels->removeHead();
            m_usedChannels->pushBack(channel);
            network->channel = channel;
        }
        network->address = r.localAddress;
        network->port = port;
        m_freeNetworks->removeHead();
        m_usedNetworks->pushBack(network);
    }

    // A name may appear at most twice on one network; a new service is refused when one of that
    // name already has its kind or is a both.
    int same = 0;
    bool clash = false;
    for (QwntIterator<QwntService> it = network->services->begin(); it != network->services->end(); it.advance())
        if (sameName(*it.item(), r.name, r.nameLength)) {
            ++same;
            clash = clash || it.item()->kind == kind || it.item()->kind == QWNT_KIND_BOTH;
        }
    int32_t refused = QWNT_OK;
    if (same >= 2 || clash)
        refused = QWNT_E_BUSY;
    else if (kind != QWNT_KIND_PROVIDE && r.periodMs == 0)
        refused = QWNT_E_ARGUMENT;
    else if (27u + r.nameLength + r.dataLength + 6u > QWNT_PACKET_MAX)
        refused = QWNT_E_POOL;
    else if (!m_freeServices->front())
        refused = QWNT_E_POOL;
    if (refused != QWNT_OK) {
        releaseIfEmpty(network); // no network without services keeps a socket
        return refused;
    }

    QwntService* s = m_freeServices->front();
    m_freeServices->removeHead();
    network->services->pushBack(s);
    s->kind = kind;
    s->fieldA = s->fieldB = 0;
    s->nameLength = r.nameLength;
    std::memcpy(s->name, r.name, r.nameLength);
    s->dataLength = r.dataLength;
    if (r.dataLength)
        std::memcpy(s->data, r.data, r.dataLength);
    if (!isZero(r.destination)) {
        s->destinationMode = 1;
        s->destination = r.destination;
    } else {
        s->destinationMode = 0;
        s->destination = r.localAddress;
        for (int i = 0; i < 4; ++i)
            s->destination.address[i] = static_cast<uint8_t>(r.localAddress.address[i] | ~r.netmask.address[i]);
    }
    // A provide service never queries, so it keeps no period.
    s->period = kind != QWNT_KIND_PROVIDE ? r.periodMs : 0;
    s->started = 0;
    os_stopTimer(&s->queryTimer);

    // The service's own packet: a query for look-for and both, else an answer.
    uint8_t* p = s->packet;
    const uint16_t l = static_cast<uint16_t>(27 + r.nameLength + r.dataLength);
    std::memcpy(p, "QWNT", 4);
    p[4] = static_cast<uint8_t>(l >> 8);
    p[5] = static_cast<uint8_t>(l);
    // Bit 7 marks a provide service's packet as an answer; fieldA and fieldB were just set to 0,
    // so no other flag bit is set.
    p[6] = static_cast<uint8_t>((kind == QWNT_KIND_PROVIDE ? 0x80 : 0) | ((s->fieldA & 7) << 4) | (s->fieldB & 0xF));
    // Any family other than 4 is written as a 16-byte address.
    p[7] = r.localAddress.family != 4 ? 6 : 4;
    std::memset(p + 8, 0, 16);
    std::memcpy(p + 8, r.localAddress.address, r.localAddress.family != 4 ? 16 : 4);
    std::memcpy(p + 24, r.mac, 6);
    p[30] = r.nameLength;
    std::memcpy(p + 31, r.name, r.nameLength);
    p[31 + r.nameLength] = static_cast<uint8_t>(r.dataLength >> 8);
    p[32 + r.nameLength] = static_cast<uint8_t>(r.dataLength);
    if (r.dataLength)
        std::memcpy(p + 33 + r.nameLength, r.data, r.dataLength);
    s->packetLength = 33u + r.nameLength + r.dataLength;
    // query.state 0 means not queued. The same packet also serves a provider as its answer, sent
    // to whoever asked.
    s->query.state = 0;
    s->query.destination.port = r.port;
    s->query.destination.address = s->destination;
    s->query.data = s->packet;
    s->query.length = s->packetLength;
    return s->id;
}

int32_t QwntManager::removeService(int32_t id)
{
    if (id < 0 || id >= QWNT_MAX_SERVICES)
        return QWNT_E_ARGUMENT;
    QwntService* s = &g_services[id];
    QwntNetwork* network = nullptr;
    // A service does not record its network, so the networks are searched for it.
    for (QwntIterator<QwntNetwork> it = m_usedNetworks->begin(); it != m_usedNetworks->end(); it.advance())
        if (it.item()->services->contains(s)) {
            network = it.item();
            break;
        }
    if (!network)
        return QWNT_E_ARGUMENT;
    network->services->remove(s);
    dequeue(&s->query); // never leave a freed service queued
    s->kind = s->fieldA = s->fieldB = s->destinationMode = 0;
    s->destination = vsock_address{};
    s->nameLength = 0;
    s->dataLength = 0;
    s->packetLength = 0;
    s->period = 0;
    s->started = 0;
    s->query.state = 0;
    os_stopTimer(&s->queryTimer);
    m_freeServices->pushBack(s);
    // Removing a network's last service returns the network and its channel to their pools and
    // closes the socket.
    releaseIfEmpty(network);
    return QWNT_OK;
}

void QwntManager::releaseIfEmpty(QwntNetwork* network)
{
    // The network leaves m_usedNetworks, so a caller walking that list must mark the current item
    // erased afterwards.
    if (network->services->size() != 0)
        return;
    QwntComm* channel = network->channel;
    network->channel = nullptr;
    if (channel) {
        m_usedChannels->remove(channel);
        closeChannel(channel);
        m_freeChannels->pushBack(channel);
    }
    m_usedNetworks->remove(network);
    network->address = vsock_address{};
    network->port = 0;
    m_freeNetworks->pushBack(network);
}

int32_t QwntManager::clearServices()
{
    if (m_state == Uninitialised)
        return QWNT_E_NOTREADY;
    // Nothing to clear unless a registration is in place.
    if (m_state == Running || m_state == Clearing || !m_registered)
        return QWNT_E_NOTHING;
    int32_t last = QWNT_OK;
    for (int32_t& id : m_serviceIds) {
        if (id == -1)
            continue;
        // Each removal also releases its network once empty; only the last result is kept, and a
        // failure returns before the state changes.
        last = removeService(id);
        id = -1;
    }
    if (last != QWNT_OK)
        return last;
    m_state = Clearing;
    // Applied at once: a registration right after the clear needs no retry.
    for (QwntIterator<QwntNetwork> it = m_usedNetworks->begin(); it != m_usedNetworks->end(); it.advance())
        if (it.item()->services->size() == 0) {
            releaseIfEmpty(it.item());
            it.markErased();
        }
    // Every channel still in use is closed and returned, so no socket survives a clear.
    for (QwntComm* c = m_usedChannels->front(); c; c = m_usedChannels->front()) {
        m_usedChannels->removeHead();
        closeChannel(c);
        m_freeChannels->pushBack(c);
    }
    // Found hosts are dropped without a report to observers.
    for (QwntLocalHost* h = m_foundHosts->front(); h; h = m_foundHosts->front()) {
        m_foundHosts->removeHead();
        resetHost(h);
        m_freeHosts->pushBack(h);
    }
    m_registered = 0;
    m_state = Running;
    notify(1);
    return QWNT_OK;
}

// A registration goes with its task id: once the thread that made it has
// ended and its id was freed, the id's next holder must be able to register,
// and nobody calls a callback for a thread that is gone.
void QwntManager::dropStaleObservers()
{
    if (!m_observers)
        return;
    for (QwntIterator<QwntObserver> it = m_observers->begin(); it != m_observers->end(); it.advance()) {
        QwntObserver* o = it.item();
        // The instance tells apart a new task that got the same id from the one that registered.
        if (os_isTaskInstanceAlive(o->taskId, o->instance))
            continue;
        m_observers->remove(o);
        it.markErased();
        *o = QwntObserver();
        m_freeObservers->pushBack(o);
    }
}

int32_t QwntManager::addObserver(uint16_t taskId, uint32_t instance, QwntCallback callback)
{
    if (m_state == Uninitialised)
        return QWNT_E_NOTREADY;
    dropStaleObservers();
    // One registration per live task id.
    for (QwntIterator<QwntObserver> it = m_observers->begin(); it != m_observers->end(); it.advance())
        if (it.item()->taskId == taskId)
            return QWNT_E_BUSY;
    QwntObserver* o = m_freeObservers->front();
    if (!o)
        return QWNT_E_POOL;
    m_freeObservers->removeHead();
    o->taskId = taskId;
    o->instance = instance;
    o->callback = callback;
    m_observers->pushBack(o);
    // A new observer hears at once of every host already alive, with the same alive flag of 1 that
    // reportHosts passes.
    for (QwntIterator<QwntLocalHost> it = m_foundHosts->begin(); it != m_foundHosts->end(); it.advance())
        if (it.item()->alive)
            callback(it.item(), 1);
    return QWNT_OK;
}

// ---------------------------------------------------------------- channels

void QwntManager::resetSlot(QwntEventSlot* slot, int32_t socket)
{
    if (!slot)
        return;
    const uint16_t eventId = m_eventId;
    // The live half is cleared under the event lock because socketCallback writes it.
    if (m_lock && eventId != OS_NO_ID)
        m_lock(eventId);
    slot->live = QwntEventCopy();
    // The slot's socket decides which socket's events socketCallback records here; -1 after a
    // close stops all recording.
    slot->live.socket = socket;
    if (m_unlock && eventId != OS_NO_ID)
        m_unlock(eventId);
    slot->snapshot = QwntEventCopy();
    slot->snapshot.socket = socket;
}

void QwntManager::closeChannel(QwntComm* c)
{
    // Returns the channel to state 0 and empties its queue, setting each item's state back to 0 so
    // it can be queued again; openState 0 lets tick() reopen it while in use.
    if (c->socket >= 0) {
        vsock_close(c->socket);
        c->socket = -1;
        resetSlot(c->slot, -1);
    }
    c->pending = 0;
    c->currentLength = 0;
    c->txState = 0;
    c->txResult = 0;
    if (c->current)
        c->current->state = 0;
    c->current = nullptr;
    if (c->txQueue)
        for (QwntTxData* tx = c->txQueue->front(); tx; tx = c->txQueue->front()) {
            c->txQueue->removeHead();
            tx->state = 0;
        }
    c->openState = 0;
}

int32_t QwntManager::openChannel(QwntNetwork* n)
{
    QwntComm* c = n->channel;
    vsock_openParams p{};
    p.kind = VSOCK_KIND_UDP;
    p.local.port = n->port;
    p.local.address = n->address;
    vsock_callbackInfo cb{};
    cb.flags = VSOCK_DELIVER_EVENTS;
    // Socket events arrive through socketCallback, identified by socket number.
    cb.callback = socketCallback;
    const int32_t s = vsock_open(&p, &cb);
    if (s < 0) {
        // openState 2 marks a failed open; tick() opens only from state 0, so the channel stays
        // without a socket until closeChannel resets it.
        c->openState = 2;
        OS_TRACE("discovery: open failed %x", static_cast<unsigned>(s));
        return QWNT_E_SOCKET;
    }
    c->socket = s;
    resetSlot(c->slot, s);
    c->local = n->address;
    c->openState = 1;
    return QWNT_OK;
}

int32_t QwntManager::joinGroup(QwntComm* c, const vsock_address& group)
{
    // Walks adapters from 0 up, reading up to 10 interface addresses of each, and joins the group
    // on the first adapter that owns the local address. A negative count on adapter 0, other than
    // not-open, moves on; any negative count later ends the walk.
    for (int32_t adapter = 0;; ++adapter) {
        const int32_t n = vsock_getInterfaces(adapter, c->local.family, c->scratch, 10);
        if (n == VSOCK_E_NOTOPEN || (n < 0 && adapter > 0))
            return QWNT_E_LIST;
        for (int32_t i = 0; i < n; ++i)
            if (vsock_addressEqual(&c->scratch[i].address, &c->local))
                return vsock_joinGroup(adapter, &group);
    }
}

void QwntManager::queue(QwntComm* c, QwntTxData* tx)
{
    // An item already queued or in flight (state not 0) stays where it is, so it is never in two
    // places; state 1 marks it queued.
    if (tx->state != 0 || !c->txQueue)
        return;
    if (c->txQueue->pushBack(tx) == 0)
        tx->state = 1;
}

void QwntManager::dequeue(QwntTxData* tx)
{
    if (tx->state == 0)
        return;
    // An item does not record its channel, so every channel's current send and queue are checked.
    for (QwntComm& c : g_channels) {
        if (c.current == tx)
            c.current = nullptr; // the send in flight finishes without it
        if (c.txQueue)
            c.txQueue->remove(tx);
    }
    tx->state = 0;
}

uint32_t QwntManager::tick()
{
    // Returns work bits for the passes due: receive, transmit, or reportHosts.
    uint32_t work = 0;
    if (!m_usedNetworks)
        return 0;
    for (QwntIterator<QwntNetwork> it = m_usedNetworks->begin(); it != m_usedNetworks->end(); it.advance()) {
        QwntNetwork* n = it.item();
        QwntComm* c = n->channel;
        if (!c)
            continue;
        // A new socket may have datagrams waiting and queued sends, so both passes are asked for.
        if (c->openState == 0 && openChannel(n) == QWNT_OK)
            work |= kQwntReceive | kQwntTransmit;
        const bool open = c->openState == 1;
        for (QwntIterator<QwntService> s = n->services->begin(); s != n->services->end(); s.advance()) {
            QwntService* svc = s.item();
            const bool queries = svc->kind == QWNT_KIND_LOOK_FOR || svc->kind == QWNT_KIND_BOTH;
            // A service starts once, on the first tick after its socket opened; a provide or both
            // service with an explicit destination joins it as a group.
            if (open && !svc->started) {
                if (svc->kind != QWNT_KIND_LOOK_FOR && svc->destinationMode == 1)
                    joinGroup(c, svc->destination);
                if (queries) {
                    queue(c, &svc->query);
                    // The timer runs even if the queue refused: the next expiry tries again.
                    os_startTimer(&svc->queryTimer, svc->period);
                    work |= kQwntTransmit;
                }
                svc->started = 1;
            } else if (queries && svc->started && os_pollTimer(&svc->queryTimer) == OS_TIMER_EXPIRED &&
                       svc->query.state == 0) {
                queue(c, &svc->query);
                os_startTimer(&svc->queryTimer, svc->period);
                work |= kQwntTransmit;
            }
        }
    }
    for (QwntIterator<QwntLocalHost> it = m_foundHosts->begin(); it != m_foundHosts->end(); it.advance()) {
        QwntLocalHost* h = it.item();
        // A host not heard from within its alive time is marked gone and changed; reportHosts
        // reports it and frees it.
        if (h->alive && os_pollTimer(&h->aliveTimer) == OS_TIMER_EXPIRED) {
            h->changed = 1;
            h->alive = 0;
            work |= kQwntHosts;
        }
    }
    return work;
}

void QwntManager::socketCallback(int32_t index, const vsock_event* ev)
{
    QwntManager& m = instance();
    const uint16_t eventId = m.m_eventId;
    if (!ev || eventId == OS_NO_ID || !m.m_lock)
        return;
    // Only sent and received events are recorded, into the slot whose live socket matches the
    // index.
    if (ev->code != VSOCK_EV_UDP_SENT && ev->code != VSOCK_EV_UDP_RECEIVED)
        return;
    bool recorded = false;
    if (m.m_lock(eventId) < 0)
        return;
    for (QwntEventSlot& slot : g_slots) {
        if (slot.live.socket != index)
            continue;
        if (ev->code == VSOCK_EV_UDP_SENT) {
            slot.live.flags |= 2;
            slot.live.sendResult = ev->value;
        } else {
            // Flag 1 marks receive activity; a negative value records the failure instead of
            // counting a datagram.
            slot.live.flags |= 1;
            if (ev->value < 0)
                slot.live.receiveFailure = ev->value;
            else
                ++slot.live.received;
        }
        recorded = true;
        break;
    }
    m.m_unlock(eventId);
    // notify(2) runs after the unlock, so the event lock is not held during it.
    if (recorded)
        m.notify(2);
}

uint32_t QwntManager::takeSocketEvents()
{
    uint32_t work = 0;
    const uint16_t eventId = m_eventId;
    if (!m_usedChannels || eventId == OS_NO_ID)
        return 0;
    if (m_lock(eventId) < 0)
        return 0;
    // Each slot's live record moves into its snapshot under the lock, leaving live empty but keyed
    // to the same socket; the snapshots are applied outside the lock.
    for (QwntEventSlot& slot : g_slots) {
        const int32_t socket = slot.live.socket;
        slot.snapshot = slot.live;
        slot.live = QwntEventCopy();
        slot.live.socket = socket;
    }
    m_unlock(eventId);
    for (QwntIterator<QwntComm> it = m_usedChannels->begin(); it != m_usedChannels->end(); it.advance()) {
        QwntComm* c = it.item();
        // A snapshot for a socket since closed or replaced is ignored.
        if (!c->slot || c->socket < 0 || c->slot->snapshot.socket != c->socket)
            continue;
        if (c->slot->snapshot.received) {
            // pending counts announced datagrams not yet read; receiveOne reads one per call.
            c->pending += c->slot->snapshot.received;
            work |= kQwntReceive;
        }
        if (c->slot->snapshot.flags & 2) {
            c->txResult = c->slot->snapshot.sendResult;
            // A send completion moves the channel to state 3: a channel waiting in state 2 on a
            // queued send finishes that item at the next transmit pass.
            c->txState = 3;
            work |= kQwntTransmit;
        }
    }
    return work;
}

int32_t QwntManager::receiveOne(QwntComm* c, const vsock_address& network, vsock_endpoint* from, bool* valid)
{
    *valid = false;
    // Reads at most one datagram into c->rx and keeps its length in currentLength until judged;
    // only a failed read returns an error, and receive() then closes the channel.
    if (c->currentLength == 0 && c->pending > 0) {
        const int32_t n = vsock_recvfrom(c->socket, c->rx, sizeof c->rx, from, 0);
        // The announced datagrams are already gone; the count is reset so it triggers no more
        // reads.
        if (n == VSOCK_E_EMPTY) {
            c->pending = 0;
            return QWNT_OK;
        }
        if (n < 0) {
            c->pending = 0;
            return QWNT_E_CHANNEL;
        }
        --c->pending;
        // A zero-length datagram counts as read but gives nothing to parse.
        c->currentLength = static_cast<uint32_t>(n);
        if (n == 0)
            return QWNT_OK;
    }
    if (c->currentLength == 0)
        return QWNT_OK;
    const uint32_t length = c->currentLength;
    c->currentLength = 0;
    if (vsock_addressEqual(&from->address, &network))
        return QWNT_OK; // our own broadcast, looped back
    if (length > QWNT_PACKET_MAX)
        return QWNT_OK; // longer than any packet: dropped, the channel stays
    if (parsePacket(c->rx, length, &c->view) != QWNT_OK)
        return QWNT_OK;
    // The parsed host lands in m_scratch, kept only until the next receive.
    toHost(c->view, network, from->address, &m_scratch);
    *valid = true;
    return QWNT_OK;
}

uint32_t QwntManager::addOrUpdateHost(const QwntLocalHost& record, bool* obtained, QwntLocalHost** out)
{
    *obtained = false;
    *out = nullptr;
    QwntLocalHost* host = nullptr;
    // Returns kQwntHosts when the host is new, came back or changed, and restarts its alive timer
    // on every packet.
    for (QwntIterator<QwntLocalHost> it = m_foundHosts->begin(); it != m_foundHosts->end(); it.advance())
        if (sameHostKey(*it.item(), record)) {
            host = it.item();
            break;
        }
    if (host) {
        if (!sameContent(*host, record)) {
            copyPublic(host, record);
            host->changed = 1;
        }
        if (!host->alive) {
            host->changed = 1;
            host->alive = 1;
        }
    } else {
        host = m_freeHosts->front();
        if (!host)
            return 0; // 32 hosts known: further ones are ignored
        m_freeHosts->removeHead();
        // Cleared first so the task's own fields of a reused record start at zero.
        resetHost(host);
        copyPublic(host, record);
        host->changed = 1;
        host->alive = 1;
        m_foundHosts->pushBack(host);
    }
    os_startTimer(&host->aliveTimer, QWNT_ALIVE_MS);
    *obtained = true;
    *out = host;
    return host->changed ? uint32_t(kQwntHosts) : 0u;
}

uint32_t QwntManager::receive(bool* more)
{
    uint32_t work = 0;
    *more = false;
    // One datagram per channel per call; *more is set while a channel still has announced
    // datagrams.
    if (!m_usedNetworks)
        return 0;
    for (QwntIterator<QwntNetwork> it = m_usedNetworks->begin(); it != m_usedNetworks->end(); it.advance()) {
        QwntNetwork* n = it.item();
        QwntComm* c = n->channel;
        if (!c || c->socket < 0)
            continue;
        bool valid = false;
        m_from = vsock_endpoint{};
        if (receiveOne(c, n->address, &m_from, &valid) != QWNT_OK) {
            closeChannel(c);
            continue;
        }
        if (c->currentLength == 0 && c->pending > 0)
            *more = true;
        if (!valid)
            continue;
        // Answers concern look-for services, queries concern providers.
        const bool isAnswer = m_scratch.messageKind == 1;
        int tried = 0;
        // At most two services share a name on a network, so the search stops after two name
        // matches.
        for (QwntIterator<QwntService> s = n->services->begin(); s != n->services->end() && tried < 2; s.advance()) {
            QwntService* svc = s.item();
            if (!sameName(*svc, m_scratch.name, m_scratch.nameLength))
                continue;
            ++tried;
            const bool fits = isAnswer ? (svc->kind == QWNT_KIND_LOOK_FOR || svc->kind == QWNT_KIND_BOTH)
                                       : (svc->kind == QWNT_KIND_PROVIDE || svc->kind == QWNT_KIND_BOTH);
            if (!fits)
                continue;
            bool obtained = false;
            QwntLocalHost* host = nullptr;
            work |= addOrUpdateHost(m_scratch, &obtained, &host);
            // A query heard by a provide service gets its packet queued back to the asking
            // endpoint, if the host could be kept and its answer is not already queued or in
            // flight; a both service records the host but answers nothing here.
            if (!isAnswer && obtained && svc->kind == QWNT_KIND_PROVIDE && host->answer.state == 0) {
                host->answer.destination = m_from;
                host->answer.data = svc->packet;
                host->answer.length = svc->packetLength;
                queue(c, &host->answer);
                work |= kQwntTransmit;
            }
            break;
        }
    }
    return work;
}

int32_t QwntManager::runTransmit(QwntComm* c, bool* more)
{
    for (uint32_t steps = 0; steps < kTransmitStepLimit; ++steps) {
        // States: 0 idle, 1 send the queue head, 2 wait for the sent event, 3 send done. A send
        // that finishes at once goes straight to 3 in the same call.
        switch (c->txState) {
        case 0:
            if (!c->txQueue->front())
                return QWNT_OK;
            c->txState = 1;
            break;
        case 1: {
            QwntTxData* tx = c->txQueue->front();
            if (!tx) {
                c->txState = 0;
                return QWNT_OK;
            }
            // The head leaves the queue before sending; while in flight only current refers to it,
            // which is why dequeue checks current too.
            c->txQueue->removeHead();
            c->current = tx;
            c->txState = 2;
            const int32_t rc = vsock_sendto(c->socket, tx->data, tx->length, &tx->destination, -1);
            if (rc == VSOCK_QUEUED)
                return QWNT_OK;
            c->txResult = rc;
            c->txState = 3;
            break;
        }
        case 2:
            return QWNT_OK; // the socket event moves it on
        case 3:
            // An argument error closes the channel; any other result, success or not, ends the
            // item so it can be queued again.
            if (c->txResult == VSOCK_E_ARGUMENT)
                return QWNT_E_CHANNEL;
            // current is null when dequeue removed the item mid-send.
            if (c->current)
                c->current->state = 0;
            c->current = nullptr;
            c->txState = 0;
            break;
        default:
            return QWNT_OK;
        }
    }
    *more = true; // the limit was reached: another transmit pass
    return QWNT_OK;
}

uint32_t QwntManager::transmit(bool* more)
{
    *more = false;
    if (!m_usedChannels)
        return 0;
    for (QwntIterator<QwntComm> it = m_usedChannels->begin(); it != m_usedChannels->end(); it.advance()) {
        QwntComm* c = it.item();
        if (c->socket < 0)
            continue;
        if (runTransmit(c, more) != QWNT_OK)
            closeChannel(c); // reopened at the next tick
    }
    // Always 0; progress is reported only through *more.
    return 0;
}

void QwntManager::reportHosts()
{
    if (!m_foundHosts)
        return;
    dropStaleObservers();
    for (QwntIterator<QwntLocalHost> it = m_foundHosts->begin(); it != m_foundHosts->end(); it.advance()) {
        QwntLocalHost* h = it.item();
        if (!h->changed)
            continue;
        // Every observer sees a changed host with its alive flag; a host that went away is then
        // dequeued and returned to the pool after its last report.
        for (QwntIterator<QwntObserver> o = m_observers->begin(); o != m_observers->end(); o.advance())
            if (o.item()->callback)
                o.item()->callback(h, h->alive);
        h->changed = 0;
        if (!h->alive) {
            dequeue(&h->answer);
            m_foundHosts->remove(h);
            it.markErased();
            resetHost(h);
            m_freeHosts->pushBack(h);
        }
    }
}

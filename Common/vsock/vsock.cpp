// The local backend of vsock and the "VSOCK" task.
//
// The task builds its poll set under the socket lock and remembers the close
// epoch; a close bumps the epoch and wakes the task, and events of a poll that
// straddled a close are thrown away, so a descriptor that was closed and
// reused by a new socket is never served on behalf of the old one.
#include "vsock/vsock.h"
#include "vsock/vsockBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Selects which errno table mapError applies, because the same system error means different things
// for different calls.
enum Call { kSocket, kBind, kListen, kSetsockopt, kRecvfrom, kSendto };

// Links a system descriptor to the backend and entry index that own it. An entry finds its
// descriptor through e->slot, and slotFd yields -1 unless that slot is marked in use.
struct HandleSlot {
    int32_t inUse;
    int fd;
    vsock_backend* owner;
    int32_t index;
};

std::mutex g_stateMutex; // guards the library state word
// 0 means not started and 2 means running; only state 2 lets the public calls through running().
// vsock_init holds g_stateMutex while it passes through 1, so other callers only ever observe 0 or
// 2.
int32_t g_state = 0;
uint16_t g_sockLock = OS_NO_ID; // "VSWSINT"
uint16_t g_task = OS_NO_ID;
// Set by vsock_term before it wakes the task. The task tests it at the top of each round and again
// right after poll returns, so it ends without dispatching a stale set.
std::atomic<bool> g_stop{false};
// An eventfd that always sits first in the task's poll set. wakeTask adds 1 to it so a poll in
// progress returns and the set is rebuilt with new sockets or changed interest.
std::atomic<int> g_wakeFd{-1};
// Raised by vsock_close and vsock_term. The task compares the value taken when it built its set
// with the value after poll, and drops that poll's events if they differ.
uint32_t g_closeEpoch = 0; // under the socket lock
// A poll holds its own reference to every socket in its set, so a socket
// closed meanwhile stays bound until that poll returns. vsock_close waits for
// the poll in progress to end, so its port is free when close returns.
std::mutex g_pollMutex;
std::condition_variable g_pollDone;
bool g_inPoll = false;
uint32_t g_pollEpoch = 0; // the close epoch the poll set in progress was built at
// Counts finished polls. A waiting close can then tell that the poll it saw in progress has ended,
// even if another poll started before it woke.
uint64_t g_pollRounds = 0;
HandleSlot g_slots[VSOCK_HANDLE_SLOTS];
vsock_entry g_localEntries[VSOCK_ENTRIES];
// Highest number of sockets served in one poll: every handle slot plus the wake-up descriptor.
const int kPollMax = VSOCK_HANDLE_SLOTS + 1;
// Datagrams taken per socket per pass, so one busy socket cannot starve the others.
const int kReceiveBurst = 64;
// The task also wakes this often to notice a termination request of the task layer.
const int kPollTimeoutMs = 200;

int32_t localLock(int32_t selector, int32_t on);
extern const vsock_backendOps g_localOps;
// The only backend here: its entries are g_localEntries, its lock is localLock and its operations
// are g_localOps. vsock_init sets its initialised flag, which vsock_allocEntry requires before
// handing out any entry.
vsock_backend g_local = {0, 0, VSOCK_ENTRIES, g_localEntries, localLock, &g_localOps, 0};

// Only selector 0 exists. A nonzero on waits on the "VSWSINT" semaphore and zero signals it. Any
// negative semaphore result, as after vsock_term deleted it, becomes VSOCK_E_STATE.
int32_t localLock(int32_t selector, int32_t on)
{
    if (selector != 0)
        return VSOCK_E_ARGUMENT;
    int32_t rc = on ? os_waitSemaphore(g_sockLock) : os_signalSemaphore(g_sockLock);
    return rc < 0 ? VSOCK_E_STATE : VSOCK_OK;
}

bool running()
{
    std::lock_guard<std::mutex> lock(g_stateMutex);
    return g_state == 2;
}

// Holds the socket lock for a scope; ok() is false when it could not be taken.
class SocketLock {
public:
    // The destructor releases only when the constructor acquired, so a failed wait is never
    // followed by a signal that would raise the semaphore count.
    SocketLock() : m_ok(localLock(0, 1) == VSOCK_OK) {}
    ~SocketLock()
    {
        if (m_ok)
            localLock(0, 0);
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

void wakeTask()
{
    // Reads the atomic once so the test and the write use the same descriptor. The eventfd adds
    // the written values, so several wakes before the task reads it collapse into one readable
    // event.
    const int fd = g_wakeFd;
    if (fd >= 0) {
        uint64_t one = 1;
        ssize_t n = write(fd, &one, sizeof one);
        (void)n;
    }
}

// Linear membership test used by mapError's per-call errno lists.
bool in(int err, std::initializer_list<int> list)
{
    for (int e : list)
        if (e == err)
            return true;
    return false;
}

// The system's error for a call, in the library's codes.
int32_t mapError(Call call, int err)
{
    // One errno can map differently per call. EINVAL is an argument error for socket and
    // setsockopt but a state error for bind, listen, recvfrom and sendto. EAGAIN becomes
    // VSOCK_QUEUED only for recvfrom and sendto, and anything unlisted ends as VSOCK_E_FAILED.
    switch (call) {
    case kSocket:
        if (in(err, {EPROTOTYPE, EPROTONOSUPPORT, ESOCKTNOSUPPORT, EAFNOSUPPORT, EINVAL}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EINPROGRESS, ENETDOWN}))
            return VSOCK_E_STATE;
        if (in(err, {EMFILE, ENFILE, ENOBUFS, ENOMEM}))
            return VSOCK_E_RESOURCE;
        break;
    case kBind:
        if (in(err, {EFAULT, ENOTSOCK, EBADF, EADDRNOTAVAIL}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EACCES, EPERM, EINVAL, EINPROGRESS, EADDRINUSE, ENETDOWN}))
            return VSOCK_E_STATE;
        if (in(err, {ENOBUFS, ENOMEM}))
            return VSOCK_E_RESOURCE;
        break;
    case kListen:
        if (in(err, {ENOTSOCK, EBADF}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EINVAL, EINPROGRESS, EOPNOTSUPP, EADDRINUSE, ENETDOWN, EISCONN}))
            return VSOCK_E_STATE;
        if (in(err, {EMFILE, ENFILE, ENOBUFS, ENOMEM}))
            return VSOCK_E_RESOURCE;
        break;
    case kSetsockopt:
        if (in(err, {EFAULT, EINVAL, ENOTSOCK, EBADF, ENOPROTOOPT}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EINPROGRESS, ENETDOWN, ENETRESET, ENOTCONN, EADDRNOTAVAIL, ENODEV}))
            return VSOCK_E_STATE;
        if (in(err, {ENOBUFS, ENOMEM}))
            return VSOCK_E_RESOURCE;
        break;
    case kRecvfrom:
        if (in(err, {EFAULT, ENOTSOCK, EBADF, EMSGSIZE}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EINTR, EINVAL, EINPROGRESS, EOPNOTSUPP, ENETDOWN, ENETRESET, EISCONN, ESHUTDOWN}))
            return VSOCK_E_STATE;
        if (in(err, {EAGAIN, EWOULDBLOCK}))
            return VSOCK_QUEUED;
        if (err == ETIMEDOUT)
            return VSOCK_E_TIMEOUT;
        break;
    case kSendto:
        if (in(err, {EFAULT, ENOTSOCK, EBADF, EDESTADDRREQ, EMSGSIZE, EAFNOSUPPORT, EADDRNOTAVAIL}))
            return VSOCK_E_ARGUMENT;
        if (in(err, {EINTR, EACCES, EPERM, EINVAL, EINPROGRESS, EOPNOTSUPP, ENETDOWN, ENETUNREACH, ENETRESET,
                     ECONNABORTED, ECONNRESET, ECONNREFUSED, ENOTCONN, ESHUTDOWN, EPIPE, EHOSTUNREACH}))
            return VSOCK_E_STATE;
        if (in(err, {ENOBUFS, ENOMEM}))
            return VSOCK_E_RESOURCE;
        if (in(err, {EAGAIN, EWOULDBLOCK}))
            return VSOCK_QUEUED;
        if (err == ETIMEDOUT)
            return VSOCK_E_TIMEOUT;
        break;
    }
    return VSOCK_E_FAILED;
}

// Always builds an IPv4 address from the first four address bytes, whatever the family field says,
// and stores the port in network order.
sockaddr_in toSockaddr(const vsock_endpoint& ep)
{
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(ep.port);
    std::memcpy(&sa.sin_addr, ep.address.address, 4);
    return sa;
}

// Families other than IPv4 and IPv6 leave an all-zero endpoint with family 0. For IPv6 the scope
// id is kept, so vsock_addressEqual can tell link-local peers apart.
vsock_endpoint fromSockaddr(const sockaddr_storage& ss)
{
    vsock_endpoint ep;
    std::memset(&ep, 0, sizeof ep);
    if (ss.ss_family == AF_INET) {
        const sockaddr_in& sa = reinterpret_cast<const sockaddr_in&>(ss);
        ep.port = ntohs(sa.sin_port);
        ep.address.family = 4;
        std::memcpy(ep.address.address, &sa.sin_addr, 4);
    } else if (ss.ss_family == AF_INET6) {
        const sockaddr_in6& sa = reinterpret_cast<const sockaddr_in6&>(ss);
        ep.port = ntohs(sa.sin6_port);
        ep.address.family = 6;
        std::memcpy(ep.address.address, &sa.sin6_addr, 16);
        ep.address.scopeId = sa.sin6_scope_id;
    }
    return ep;
}

// Events go only to entries whose callback info has VSOCK_DELIVER_EVENTS. Every caller here holds
// the socket lock, so the callback runs with it held.
void report(vsock_entry* e, int32_t index, int32_t code, int32_t value)
{
    vsock_callback cb = vsock_entryCallback(e);
    if (cb) {
        vsock_event ev = {code, value};
        cb(index, &ev);
    }
}

// Returns the lowest free slot without marking it; the caller sets inUse itself, as openEntry does
// before creating the socket.
int32_t takeSlot()
{
    for (int32_t i = 0; i < VSOCK_HANDLE_SLOTS; ++i)
        if (!g_slots[i].inUse)
            return i;
    return -1;
}

void freeSlot(int32_t slot)
{
    // Out-of-range values are ignored, so passing -1 for an entry that never got a slot is
    // harmless.
    if (slot < 0 || slot >= VSOCK_HANDLE_SLOTS)
        return;
    g_slots[slot].inUse = 0;
    g_slots[slot].fd = -1;
    g_slots[slot].owner = nullptr;
    g_slots[slot].index = -1;
}

int slotFd(const vsock_entry* e)
{
    if (e->slot < 0 || e->slot >= VSOCK_HANDLE_SLOTS || !g_slots[e->slot].inUse)
        return -1;
    return g_slots[e->slot].fd;
}

// Used only for integer options; a failure is translated with the setsockopt table.
int32_t setOption(int fd, int level, int name, int value)
{
    if (setsockopt(fd, level, name, &value, sizeof value) != 0)
        return mapError(kSetsockopt, errno);
    return VSOCK_OK;
}

int32_t bindTo(int fd, const vsock_endpoint& local)
{
    sockaddr_in sa = toSockaddr(local);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        return mapError(kBind, errno);
    return VSOCK_OK;
}

// Opens an entry that vsock_open has taken (state 1). Under the socket lock.
int32_t openEntry(int32_t index, const vsock_openParams* params, const vsock_callbackInfo* info)
{
    vsock_entry* e = &g_localEntries[index];
    // vsock_open passes entries that vsock_allocEntry has just marked OPENING. An entry already
    // open is refused, so an index is never opened twice.
    if (e->state != VSOCK_ENTRY_FREE && e->state != VSOCK_ENTRY_OPENING)
        return VSOCK_E_STATE;
    e->state = VSOCK_ENTRY_OPENING;
    e->params = *params;
    e->callbackInfo = *info;
    // Any kind other than UDP or listener becomes a TCP client; vsock_open has already rejected
    // kinds above VSOCK_KIND_TCP_CLIENT.
    e->kind = params->kind == VSOCK_KIND_UDP ? VSOCK_SOCK_UDP
              : params->kind == VSOCK_KIND_TCP_LISTENER ? VSOCK_SOCK_TCP_LISTENER
                                                        : VSOCK_SOCK_TCP_CLIENT;
    // Every failure path closes the descriptor if one was made and frees the slot. It then resets
    // the entry so the index taken by vsock_open goes back to the pool.
    auto fail = [&](int fd, int32_t slot, int32_t rc) {
        if (fd >= 0)
            close(fd);
        freeSlot(slot);
        vsock_resetEntry(e);
        return rc;
    };
    const int32_t slot = takeSlot();
    if (slot < 0)
        return fail(-1, -1, VSOCK_E_RESOURCE);
    // An IPv6 local address passes vsock_open's family check but ends here with VSOCK_E_ARGUMENT,
    // and the entry is released.
    if (params->local.address.family != 4)
        return fail(-1, -1, VSOCK_E_ARGUMENT); // the system sockets here are IPv4 only
    g_slots[slot].inUse = 1; // reserved while the socket is made
    const int type = params->kind == VSOCK_KIND_UDP ? SOCK_DGRAM : SOCK_STREAM;
    // Non-blocking, so the task's recvfrom and sendto calls never stall the poll loop for the
    // other sockets.
    int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(-1, slot, mapError(kSocket, errno));
    int32_t rc = VSOCK_OK;
    switch (params->kind) {
    case VSOCK_KIND_UDP:
        // With port 0 no bind happens, and the system picks a port on the first send. SO_BROADCAST
        // is set in either case so directed broadcast destinations can be sent to.
        if (params->local.port != 0)
            rc = bindTo(fd, params->local);
        if (rc == VSOCK_OK)
            rc = setOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
        break;
    case VSOCK_KIND_TCP_LISTENER:
        rc = setOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
        if (rc == VSOCK_OK)
            rc = bindTo(fd, params->local);
        if (rc == VSOCK_OK && listen(fd, 0) != 0)
            rc = mapError(kListen, errno);
        break;
    default:
        rc = setOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
        break;
    }
    if (rc != VSOCK_OK)
        return fail(fd, slot, rc);

    // The slot learns its descriptor and owner only after every option and bind has succeeded, so
    // a failed open leaves no half-filled slot.
    g_slots[slot].fd = fd;
    g_slots[slot].owner = &g_local;
    g_slots[slot].index = index;
    e->slot = slot;
    e->txState = VSOCK_TX_IDLE;
    e->txSent = 0;
    e->txLength = 0;
    e->ringRead = e->ringWrite = 0;
    e->dropped = 0;
    if (e->kind == VSOCK_SOCK_UDP)
        e->rxState = VSOCK_RX_RECEIVING;
    else if (e->kind == VSOCK_SOCK_TCP_LISTENER)
        e->acceptSlot = -1;
    else
        e->connectState = 0;
    e->user = 0;
    e->state = VSOCK_ENTRY_OPEN; // only now does the task see it
    return VSOCK_OK;
}

// Backend operation 1 of the local backend. Under the socket lock.
// A connected TCP socket closes: a send or receive under way ends with "not open".
void reportTcpAborted(vsock_entry* e, int32_t index)
{
    // States PENDING and SENT count as a send in progress, and tcpRxState 2 as a receive in
    // progress. Each one still under way gets one event with VSOCK_E_NOTOPEN.
    if (e->txState == VSOCK_TX_PENDING || e->txState == VSOCK_TX_SENT)
        report(e, index, VSOCK_EV_TCP_SENT, VSOCK_E_NOTOPEN);
    if (e->tcpRxState == 2)
        report(e, index, VSOCK_EV_TCP_RECEIVED, VSOCK_E_NOTOPEN);
}

// Reached from vsock_close through g_localOps.close with force 0, so a listener that still has
// accepted sockets is refused with VSOCK_E_STATE there.
int32_t localClose(vsock_backend* backend, int32_t index, int32_t force)
{
    vsock_entry* e = backend->ops->entry(backend, index);
    if (!e)
        return VSOCK_E_ARGUMENT;
    if (e->state != VSOCK_ENTRY_OPEN)
        return VSOCK_E_NOTOPEN;
    if (e->kind == VSOCK_SOCK_TCP_LISTENER && e->acceptedCount > 0 && !force)
        return VSOCK_E_STATE;
    const int fd = slotFd(e);
    if (fd >= 0)
        close(fd); // Linux frees the descriptor even when close reports an error
    // The slot is freed before any event is reported, so callbacks of this close already see the
    // entry without a descriptor.
    freeSlot(e->slot);
    e->slot = -1;
    switch (e->kind) {
    case VSOCK_SOCK_UDP:
        // A send from state 1 up to SENT and a receive in state 1 or RECEIVING each get one
        // VSOCK_E_NOTOPEN event. vsock_resetEntry then clears the callback info with everything
        // else.
        if (e->txState >= 1 && e->txState <= VSOCK_TX_SENT)
            report(e, index, VSOCK_EV_UDP_SENT, VSOCK_E_NOTOPEN);
        if (e->rxState == 1 || e->rxState == VSOCK_RX_RECEIVING)
            report(e, index, VSOCK_EV_UDP_RECEIVED, VSOCK_E_NOTOPEN);
        break;
    case VSOCK_SOCK_TCP_CLIENT:
        if (e->connectState == 2)
            report(e, index, VSOCK_EV_CONNECTED, VSOCK_E_NOTOPEN);
        else if (e->connectState == 3)
            reportTcpAborted(e, index);
        break;
    case VSOCK_SOCK_TCP_ACCEPTED: {
        // Lowering the parent listener's count is what lets that listener later close without
        // force once all its accepted sockets are gone.
        vsock_entry* parent = backend->ops->entry(backend, e->parent);
        if (parent && parent->acceptedCount > 0)
            --parent->acceptedCount;
        reportTcpAborted(e, index);
        break;
    }
    default:
        break;
    }
    vsock_resetEntry(e);
    return VSOCK_OK;
}

vsock_entry* localEntry(vsock_backend* backend, int32_t index)
{
    // Bounds check against the backend's entry count; vsock_close checks the same range before
    // calling in.
    if (index < 0 || index >= backend->count)
        return nullptr;
    return &backend->entries[index];
}

// The open UDP socket of a caller's index, or null with the status to return.
// Under the socket lock.
vsock_entry* openUdpEntry(int32_t index, int32_t* status)
{
    vsock_entry* e = &g_localEntries[index];
    // An entry without a slot counts as not open; a TCP entry is open but the wrong kind, hence
    // VSOCK_E_STATE.
    if (e->state != VSOCK_ENTRY_OPEN || e->slot < 0) {
        *status = VSOCK_E_NOTOPEN;
        return nullptr;
    }
    if (e->kind != VSOCK_SOCK_UDP) {
        *status = VSOCK_E_STATE;
        return nullptr;
    }
    return e;
}

// Receives what is waiting on a UDP socket into its ring. Under the socket lock.
int32_t udpReadable(vsock_backend*, int32_t index, vsock_entry* e)
{
    // Takes at most kReceiveBurst datagrams per pass. MSG_TRUNC makes recvfrom return the real
    // length even when the datagram exceeded rxBuffer; a 2000-byte datagram into a smaller buffer
    // returns 2000 and is counted in dropped.
    const int fd = slotFd(e);
    for (int n = 0; n < kReceiveBurst && fd >= 0; ++n) {
        sockaddr_storage ss;
        socklen_t len = sizeof ss;
        ssize_t got = recvfrom(fd, e->rxBuffer, sizeof e->rxBuffer, MSG_TRUNC | MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&ss), &len);
        if (got < 0) {
            if (errno == EINTR || errno == ECONNRESET || errno == ECONNREFUSED)
                continue; // an ICMP error of an earlier send: no datagram
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // Any other error is reported as a receive event and ends this pass. rxState stays
            // RECEIVING, so the socket is polled again next round.
            report(e, index, VSOCK_EV_UDP_RECEIVED, mapError(kRecvfrom, errno));
            break;
        }
        // Empty datagrams are skipped and never reach the ring or the callback.
        if (got == 0)
            continue;
        if (static_cast<size_t>(got) > sizeof e->rxBuffer) {
            ++e->dropped; // truncated by the system: drop it, the socket stays open
            continue;
        }
        vsock_endpoint from = fromSockaddr(ss);
        // Copies the datagram into the entry's ring and reports it. When the ring lacks room the
        // datagram is counted in dropped and reported with VSOCK_E_RESOURCE instead.
        vsock_deliverDatagram(&g_local, index, e->rxBuffer, static_cast<uint32_t>(got), &from);
    }
    return VSOCK_OK;
}

// Sends the pending datagram of a UDP socket. Under the socket lock.
int32_t udpWritable(vsock_backend*, int32_t index, vsock_entry* e)
{
    // Acts only on a PENDING send. One sendto carries the remaining bytes. The result, the total
    // bytes sent or a mapped error, is reported as VSOCK_EV_UDP_SENT, and txData is cleared so the
    // caller's buffer is no longer referenced.
    if (e->txState != VSOCK_TX_PENDING)
        return VSOCK_OK;
    const int fd = slotFd(e);
    int32_t result;
    for (;;) {
        // A non-IPv4 destination is reported as an argument error without any system call.
        if (e->txDestination.address.family != 4) {
            result = VSOCK_E_ARGUMENT;
            break;
        }
        sockaddr_in to = toSockaddr(e->txDestination);
        ssize_t sent = sendto(fd, e->txData + e->txSent, e->txLength - e->txSent, MSG_NOSIGNAL | MSG_DONTWAIT,
                              reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            // Returning here keeps txState PENDING, so interest() keeps POLLOUT set and the send
            // is retried on the next writable pass.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return VSOCK_OK; // still pending: wait for the next writable pass
            result = mapError(kSendto, errno);
            break;
        }
        e->txSent += static_cast<uint32_t>(sent);
        e->txState = VSOCK_TX_SENT;
        result = static_cast<int32_t>(e->txSent);
        break;
    }
    e->txState = VSOCK_TX_IDLE;
    e->txData = nullptr;
    report(e, index, VSOCK_EV_UDP_SENT, result);
    return VSOCK_OK;
}

// Stands for every backend operation this backend has no work for, such as the TCP ones.
int32_t nothing(vsock_backend*, int32_t, vsock_entry*)
{
    return VSOCK_OK;
}

// Operation order: entry lookup, close, UDP readable, UDP writable, then six no-op operations.
const vsock_backendOps g_localOps = {localEntry, localClose,   udpReadable, udpWritable, nothing,
                                     nothing,    nothing,      nothing,     nothing,     nothing};

short interest(const vsock_entry* e)
{
    // A zero result keeps the socket out of the poll set entirely. UDP asks for POLLIN while
    // receiving and POLLOUT while a send is pending or sent.
    short ev = 0;
    switch (e->kind) {
    case VSOCK_SOCK_UDP:
        if (e->rxState == VSOCK_RX_RECEIVING)
            ev |= POLLIN;
        if (e->txState == VSOCK_TX_PENDING || e->txState == VSOCK_TX_SENT)
            ev |= POLLOUT;
        break;
    default:
        // No operation arms a TCP accept, connect, send or receive.
        break;
    }
    return ev;
}

void dispatch(int32_t index, short revents)
{
    vsock_entry* e = &g_localEntries[index];
    if (e->state != VSOCK_ENTRY_OPEN)
        return;
    if (e->kind == VSOCK_SOCK_UDP) {
        // POLLERR and POLLHUP also go to the receive path, where recvfrom surfaces the pending
        // error. The state is checked again before the write pass, so an entry reset meanwhile is
        // not served.
        if (revents & (POLLIN | POLLERR | POLLHUP))
            g_localOps.udpReadable(&g_local, index, e);
        if (e->state == VSOCK_ENTRY_OPEN && (revents & POLLOUT))
            g_localOps.udpWritable(&g_local, index, e);
    }
}

void vsockTask(void*)
{
    pollfd fds[kPollMax];
    int32_t owner[kPollMax];
    while (!g_stop.load()) {
        int count = 0;
        uint32_t epoch = 0;
        // Index 0 always holds the wake-up eventfd, with owner -1; the dispatch loop starts at 1
        // to skip it.
        fds[count].fd = g_wakeFd;
        fds[count].events = POLLIN;
        fds[count].revents = 0;
        owner[count++] = -1;
        {
            SocketLock lock;
            if (!lock.ok())
                break;
            // Only open entries with a descriptor and nonzero interest are polled, up to kPollMax
            // descriptors including the wake-up one.
            for (int32_t i = 0; i < VSOCK_ENTRIES && count < kPollMax; ++i) {
                const vsock_entry* e = &g_localEntries[i];
                if (e->state != VSOCK_ENTRY_OPEN)
                    continue;
                const int fd = slotFd(e);
                const short ev = interest(e);
                if (fd < 0 || ev == 0)
                    continue;
                fds[count].fd = fd;
                fds[count].events = ev;
                fds[count].revents = 0;
                owner[count++] = i;
            }
            // The lock order is socket lock, then poll mutex. vsock_close drops the socket lock
            // before it takes the poll mutex, so the two orders never cross.
            epoch = g_closeEpoch;
            std::lock_guard<std::mutex> p(g_pollMutex);
            g_inPoll = true; // set under the socket lock: a close after this waits for the poll
            g_pollEpoch = epoch;
        }
        // Polls without the socket lock so the public calls can proceed. The 200 ms timeout bounds
        // how long a termination request of the task layer waits to be noticed.
        const int ready = poll(fds, static_cast<nfds_t>(count), kPollTimeoutMs);
        {
            // Wakes every vsock_close waiting for this poll to end, whether or not any descriptor
            // became ready.
            std::lock_guard<std::mutex> p(g_pollMutex);
            g_inPoll = false;
            ++g_pollRounds;
            g_pollDone.notify_all();
        }
        if (g_stop.load())
            break;
        uint32_t got;
        // Ends the task when the task layer reports it terminated.
        if (os_waitFlag(&got, 0, 0) == OS_E_TERMINATED)
            break;
        // On a timeout or a poll error nothing is dispatched and the set is rebuilt.
        if (ready <= 0)
            continue;
        if (fds[0].revents) {
            // Without EFD_SEMAPHORE one read returns the summed count and resets it to zero, so
            // all wakes since the last read are cleared at once.
            uint64_t v;
            ssize_t n = read(g_wakeFd, &v, sizeof v);
            (void)n;
        }
        // The socket lock is taken again for dispatch, because the callbacks and ring updates
        // require it and a close may have run during the poll.
        SocketLock lock;
        if (!lock.ok())
            break;
        if (epoch != g_closeEpoch)
            continue; // a socket was closed meanwhile: its descriptor may be another socket now
        // Dispatches only descriptors that reported events; owner maps each back to its entry
        // index.
        for (int k = 1; k < count; ++k)
            if (fds[k].revents)
                dispatch(owner[k], fds[k].revents);
    }
    os_exitTask();
}

// Rounds up to whole 32-bit words: 5 bytes give 2, 8 give 2, 0 gives 0.
uint32_t words(uint32_t bytes)
{
    return (bytes + 3) / 4;
}

// Does no free-space check; vsock_deliverDatagram checks vsock_ringFree for the whole record
// before it writes the first word.
void ringPut(vsock_entry* e, uint32_t word)
{
    e->ring[e->ringWrite] = word;
    e->ringWrite = (e->ringWrite + 1) % VSOCK_RING_WORDS;
}

uint32_t ringAt(const vsock_entry* e, uint32_t offset)
{
    return e->ring[(e->ringRead + offset) % VSOCK_RING_WORDS];
}

// Copies n bytes, from 1 to 4, into a zeroed word in memory order, so a 3-byte tail leaves the
// fourth byte zero. vsock_takeDatagram copies back only the bytes the length covers.
uint32_t packWord(const uint8_t* p, uint32_t n)
{
    uint32_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

} // namespace

extern "C" {

void vsock_resetEntry(vsock_entry* entry)
{
    // After zeroing, slot, parent and acceptSlot are set to -1, because 0 is a valid slot and
    // entry index.
    std::memset(entry, 0, sizeof *entry);
    entry->slot = -1;
    entry->parent = -1;
    entry->acceptSlot = -1;
}

// Takes the lowest free index and marks it OPENING so a second caller cannot take it.
// vsock_allocAccepted searches from the top instead and marks its entry open at once.
int32_t vsock_allocEntry(vsock_backend* backend)
{
    if (!backend || !backend->initialised)
        return VSOCK_E_STATE;
    for (int32_t i = 0; i < backend->count; ++i)
        if (backend->entries[i].state == VSOCK_ENTRY_FREE) {
            backend->entries[i].state = VSOCK_ENTRY_OPENING;
            return i;
        }
    return VSOCK_E_RESOURCE;
}

int32_t vsock_allocAccepted(vsock_backend* backend)
{
    if (!backend)
        return VSOCK_E_ARGUMENT;
    for (int32_t i = backend->count - 1; i >= 0; --i)
        if (backend->entries[i].state == VSOCK_ENTRY_FREE) {
            vsock_resetEntry(&backend->entries[i]);
            backend->entries[i].state = VSOCK_ENTRY_OPEN;
            backend->entries[i].kind = VSOCK_SOCK_TCP_ACCEPTED;
            return i;
        }
    return VSOCK_E_RESOURCE;
}

int32_t vsock_findBySlot(vsock_backend* backend, int32_t slot)
{
    if (!backend)
        return VSOCK_E_ARGUMENT;
    // Only open entries match, so a freed entry whose old slot number has been reused by another
    // socket is never found.
    for (int32_t i = 0; i < backend->count; ++i)
        if (backend->entries[i].state == VSOCK_ENTRY_OPEN && backend->entries[i].slot == slot)
            return i;
    return VSOCK_E_NOTOPEN;
}

vsock_callback vsock_entryCallback(const vsock_entry* entry)
{
    if (!entry || !(entry->callbackInfo.flags & VSOCK_DELIVER_EVENTS))
        return nullptr;
    return entry->callbackInfo.callback;
}

uint32_t vsock_ringFree(const vsock_entry* e)
{
    // One word is always left unused so that ringRead == ringWrite means empty. With read and
    // write both 0 the free space is VSOCK_RING_WORDS - 1.
    return (e->ringRead + VSOCK_RING_WORDS - e->ringWrite - 1) % VSOCK_RING_WORDS;
}

int32_t vsock_deliverDatagram(vsock_backend* backend, int32_t index, const uint8_t* data, uint32_t length,
                              const vsock_endpoint* from)
{
    // Each record holds the port, the family, four address words, the scope id and the length,
    // then the payload words. vsock_takeDatagram reads the length at offset 7.
    if (!backend || !data || !from || index < 0 || index >= backend->count)
        return VSOCK_E_ARGUMENT;
    vsock_entry* e = &backend->entries[index];
    if (e->state != VSOCK_ENTRY_OPEN || e->kind != VSOCK_SOCK_UDP)
        return VSOCK_E_STATE;
    if (length > VSOCK_DATAGRAM_MAX) {
        ++e->dropped;
        return VSOCK_E_RESOURCE;
    }
    int32_t result;
    // For example, a 10-byte datagram needs VSOCK_RING_HEADER_WORDS plus 3 words. Without that
    // room it is dropped whole, never written in part.
    if (VSOCK_RING_HEADER_WORDS + words(length) > vsock_ringFree(e)) {
        ++e->dropped;
        result = VSOCK_E_RESOURCE;
    } else {
        uint8_t addr[16];
        std::memcpy(addr, from->address.address, 16);
        ringPut(e, from->port);
        ringPut(e, from->address.family);
        for (int i = 0; i < 4; ++i)
            ringPut(e, packWord(addr + 4 * i, 4));
        ringPut(e, from->address.scopeId);
        ringPut(e, length);
        for (uint32_t off = 0; off < length; off += 4)
            ringPut(e, packWord(data + off, length - off < 4 ? length - off : 4));
        result = static_cast<int32_t>(length);
    }
    // The callback runs with rxState REPORTING even when the datagram was dropped. Receiving
    // resumes afterwards only if the entry is still open.
    e->rxState = VSOCK_RX_REPORTING;
    report(e, index, VSOCK_EV_UDP_RECEIVED, result);
    if (e->state == VSOCK_ENTRY_OPEN)
        e->rxState = VSOCK_RX_RECEIVING;
    return result;
}

int32_t vsock_takeDatagram(vsock_entry* e, void* buffer, uint32_t capacity, vsock_endpoint* from)
{
    if (!e || !buffer)
        return VSOCK_E_ARGUMENT;
    // Equal indices mean empty, which the one unused word guarantees.
    if (e->ringRead == e->ringWrite)
        return VSOCK_E_EMPTY;
    const uint32_t length = ringAt(e, 7);
    // A buffer too small leaves the record in place, so the caller can retry with a larger one.
    if (length > capacity)
        return VSOCK_E_TOOBIG; // it stays queued for a larger buffer
    if (from) {
        std::memset(from, 0, sizeof *from);
        from->port = static_cast<uint16_t>(ringAt(e, 0));
        from->address.family = ringAt(e, 1);
        for (uint32_t i = 0; i < 4; ++i) {
            uint32_t w = ringAt(e, 2 + i);
            std::memcpy(from->address.address + 4 * i, &w, 4);
        }
        from->address.scopeId = ringAt(e, 6);
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (uint32_t off = 0, w = 0; off < length; off += 4, ++w) {
        uint32_t word = ringAt(e, VSOCK_RING_HEADER_WORDS + w);
        std::memcpy(out + off, &word, length - off < 4 ? length - off : 4);
    }
    // Consumes the record by advancing past its header and payload words, wrapping modulo the ring
    // size, in step with how vsock_deliverDatagram wrote them.
    e->ringRead = (e->ringRead + VSOCK_RING_HEADER_WORDS + words(length)) % VSOCK_RING_WORDS;
    return static_cast<int32_t>(length);
}

int32_t vsock_init(void)
{
    std::lock_guard<std::mutex> state(g_stateMutex);
    // Repeated calls while running return VSOCK_OK without doing anything, since the whole
    // function runs under g_stateMutex.
    if (g_state != 0)
        return VSOCK_OK;
    g_state = 1;
    // Undoes whatever was created so far and returns the state to 0, so a later vsock_init can
    // start again from scratch.
    auto fail = [] {
        if (g_wakeFd >= 0)
            close(g_wakeFd);
        g_wakeFd = -1;
        if (g_sockLock != OS_NO_ID)
            os_deleteSemaphore(g_sockLock);
        g_sockLock = OS_NO_ID;
        g_state = 0;
        return VSOCK_E_PARSE;
    };
    os_SemaphoreAttributes sa = {0, 0, 1, "VSWSINT"};
    if (os_createSemaphore(&g_sockLock, &sa) < 0)
        return fail();
    for (auto& s : g_slots) {
        s.inUse = 0;
        s.fd = -1;
        s.owner = nullptr;
        s.index = -1;
    }
    for (auto& e : g_localEntries)
        vsock_resetEntry(&e);
    // Set before the task starts, so vsock_allocEntry accepts entries as soon as state 2 is
    // published.
    g_local.initialised = 1;
    g_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_wakeFd < 0)
        return fail();
    g_stop = false;
    os_TaskAttributes ta = {0, 0, vsockTask, 12, 0, 4096, 0, "VSOCK"};
    if (os_createTask(&g_task, &ta) < 0)
        return fail();
    // A task that was created but could not start is deleted before the common cleanup runs.
    if (os_startTask(g_task, nullptr) < 0) {
        os_deleteTask(g_task);
        g_task = OS_NO_ID;
        return fail();
    }
    g_state = 2;
    return VSOCK_OK;
}

void vsock_term(void)
{
    std::lock_guard<std::mutex> state(g_stateMutex);
    if (g_state != 2)
        return;
    // The stop flag is raised before the wake-up so the task leaves its poll and exits instead of
    // rebuilding its set.
    g_stop = true;
    wakeTask();
    os_stopTask(&g_task);
    {
        // Sockets still open are released without events, as the system's
        // cleanup would.
        SocketLock lock;
        // Open and opening entries alike are closed and reset. No callback runs, unlike with
        // vsock_close.
        for (int32_t i = 0; i < VSOCK_ENTRIES; ++i) {
            vsock_entry* e = &g_localEntries[i];
            if (e->state == VSOCK_ENTRY_FREE)
                continue;
            const int fd = slotFd(e);
            if (fd >= 0)
                close(fd);
            freeSlot(e->slot);
            vsock_resetEntry(e);
        }
        ++g_closeEpoch;
    }
    close(g_wakeFd);
    g_wakeFd = -1;
    os_deleteSemaphore(g_sockLock);
    g_sockLock = OS_NO_ID;
    g_state = 0;
}

int32_t vsock_getState(void)
{
    std::lock_guard<std::mutex> state(g_stateMutex);
    return g_state;
}

int32_t vsock_open(const vsock_openParams* params, const vsock_callbackInfo* callback)
{
    // Validates everything before touching the lock: a kind in range, IPv4 or IPv6, and an event
    // callback, which is mandatory.
    if (!params || !callback || params->kind > VSOCK_KIND_TCP_CLIENT)
        return VSOCK_E_ARGUMENT;
    if (params->local.address.family != 4 && params->local.address.family != 6)
        return VSOCK_E_ARGUMENT;
    if (!(callback->flags & VSOCK_DELIVER_EVENTS) || !callback->callback)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    int32_t index;
    {
        SocketLock lock;
        if (!lock.ok())
            return VSOCK_E_STATE;
        // Allocation and opening happen under one hold of the lock, and openEntry marks the entry
        // open only at its end. A failure inside openEntry has already released the entry.
        index = vsock_allocEntry(&g_local);
        if (index < 0)
            return index;
        int32_t rc = openEntry(index, params, callback);
        if (rc != VSOCK_OK)
            return rc;
    }
    // Makes the task rebuild its set at once, so a receiving UDP socket is polled without waiting
    // up to 200 ms.
    wakeTask();
    return index;
}

int32_t vsock_close(int32_t index)
{
    if (index < 0 || index >= VSOCK_ENTRIES)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    int32_t rc;
    uint32_t epoch;
    {
        SocketLock lock;
        if (!lock.ok())
            return VSOCK_E_STATE;
        if (g_localEntries[index].state != VSOCK_ENTRY_OPEN)
            return VSOCK_E_NOTOPEN;
        // Force is 0, so a listener with accepted sockets stays open and VSOCK_E_STATE is returned
        // after the wait below.
        rc = g_localOps.close(&g_local, index, 0);
        epoch = ++g_closeEpoch;
    }
    wakeTask();
    // Only a poll whose set was built before this close can still hold the
    // socket; a set built after it does not contain it.
    std::unique_lock<std::mutex> p(g_pollMutex);
    const uint64_t round = g_pollRounds;
    // Waits until no poll is in progress, or the current poll's set was built at this close's
    // epoch or later, or a poll has ended since. With this close at epoch 5 and a poll built at 4,
    // 5-4 > 0, so it waits; the signed difference survives wraparound.
    g_pollDone.wait(p, [&] {
        return !g_inPoll || static_cast<int32_t>(epoch - g_pollEpoch) <= 0 || g_pollRounds != round;
    });
    return rc;
}

// Only one send may be pending per socket. The data pointer is stored, not copied, and the task
// reads it later. VSOCK_QUEUED is returned, and the outcome arrives as VSOCK_EV_UDP_SENT.
int32_t vsock_sendto(int32_t index, const void* data, uint32_t length, const vsock_endpoint* to, int32_t timeoutMs)
{
    if (!data || !to || index < 0 || index >= VSOCK_ENTRIES)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    {
        SocketLock lock;
        if (!lock.ok())
            return VSOCK_E_STATE;
        int32_t status;
        vsock_entry* e = openUdpEntry(index, &status);
        if (!e)
            return status;
        if (e->txState != VSOCK_TX_IDLE)
            return VSOCK_E_STATE;
        e->txDestination = *to;
        e->txData = static_cast<const uint8_t*>(data);
        e->txLength = length;
        e->txSent = 0;
        e->txState = VSOCK_TX_PENDING;
        // Timeouts of 0 and -1 start no timer; any other value starts sendTimer with that many
        // milliseconds.
        if (timeoutMs != 0 && timeoutMs != -1) {
            os_startTimer(&e->sendTimer, static_cast<uint32_t>(timeoutMs));
            e->sendTimerStarted = 1;
        }
    }
    wakeTask();
    return VSOCK_QUEUED;
}

// Reads from the entry's ring, which the task fills, never from the system socket; VSOCK_E_EMPTY
// means nothing is queued.
int32_t vsock_recvfrom(int32_t index, void* buffer, uint32_t capacity, vsock_endpoint* from, uint32_t reserved)
{
    (void)reserved;
    if (!buffer || index < 0 || index >= VSOCK_ENTRIES)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    SocketLock lock;
    if (!lock.ok())
        return VSOCK_E_STATE;
    int32_t status;
    vsock_entry* e = openUdpEntry(index, &status);
    if (!e)
        return status;
    return vsock_takeDatagram(e, buffer, capacity, from);
}

int32_t vsock_droppedDatagrams(int32_t index)
{
    if (index < 0 || index >= VSOCK_ENTRIES)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    SocketLock lock;
    if (!lock.ok())
        return VSOCK_E_STATE;
    // Counts datagrams truncated by the system, longer than VSOCK_DATAGRAM_MAX, or lacking ring
    // room; the count is never reset here.
    return static_cast<int32_t>(g_localEntries[index].dropped);
}

int32_t vsock_countOpen(void)
{
    if (!running())
        return 0;
    SocketLock lock;
    int32_t n = 0;
    // Counts every entry that is not free, so entries still opening are included.
    for (const vsock_entry& e : g_localEntries)
        n += e.state != VSOCK_ENTRY_FREE ? 1 : 0;
    return n;
}

int32_t vsock_joinGroup(int32_t adapter, const vsock_address* group)
{
    (void)adapter; // every open IPv4 UDP socket joins, whatever the adapter
    if (!group)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    SocketLock lock;
    if (!lock.ok())
        return VSOCK_E_STATE;
    int32_t result = VSOCK_OK;
    // Each open IPv4 UDP socket joins on its own local address. The returned value is that of the
    // last socket tried, and VSOCK_OK when none qualified.
    for (const vsock_entry& e : g_localEntries) {
        if (e.state != VSOCK_ENTRY_OPEN || e.kind != VSOCK_SOCK_UDP || e.params.local.address.family != 4 ||
            group->family != 4)
            continue;
        const int fd = slotFd(&e);
        if (fd < 0)
            continue;
        ip_mreq m;
        std::memcpy(&m.imr_multiaddr, group->address, 4);
        std::memcpy(&m.imr_interface, e.params.local.address.address, 4);
        result = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0 ? VSOCK_OK
                                                                                  : mapError(kSetsockopt, errno);
    }
    return result;
}

int32_t vsock_getInterfaces(int32_t adapter, uint32_t family, vsock_interface* out, uint32_t capacity)
{
    if (adapter < 0 || (family != 0 && family != 4 && family != 6) || !out || capacity == 0)
        return VSOCK_E_ARGUMENT;
    if (!running())
        return VSOCK_E_STATE;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return VSOCK_E_PARSE;

    auto hasFamily = [&](const char* name, int af) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            if (a->ifa_addr && a->ifa_addr->sa_family == af && std::strcmp(a->ifa_name, name) == 0)
                return true;
        return false;
    };
    // The adapters that serve IPv4 and IPv6.
    const char* v4Name = nullptr;
    const char* v6Name = nullptr;
    // Adapter 0 takes the first up loopback interface that has an IPv4 address, and separately one
    // that has an IPv6 address. Adapter n ≥ 1 takes the n-th non-loopback Ethernet or 802.11
    // interface in the list.
    if (adapter == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!(a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP))
                continue;
            if (!v4Name && hasFamily(a->ifa_name, AF_INET))
                v4Name = a->ifa_name;
            if (!v6Name && hasFamily(a->ifa_name, AF_INET6))
                v6Name = a->ifa_name;
        }
        if (!v4Name && !v6Name) {
            freeifaddrs(list);
            return VSOCK_E_PARSE;
        }
    } else {
        int k = 0;
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
                continue;
            const sockaddr_ll* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
            if (ll->sll_hatype != ARPHRD_ETHER && ll->sll_hatype != ARPHRD_IEEE80211)
                continue;
            if (++k == adapter) {
                v4Name = v6Name = a->ifa_name;
                break;
            }
        }
        if (!v4Name) {
            freeifaddrs(list);
            return VSOCK_E_NOTOPEN;
        }
    }

    uint32_t written = 0;
    // IPv4 entries are written first, then IPv6, until capacity is reached. The return value is
    // the number of entries filled.
    if ((family == 0 || family == 4) && v4Name) {
        for (ifaddrs* a = list; a && written < capacity; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || std::strcmp(a->ifa_name, v4Name) != 0)
                continue;
            vsock_interface& e = out[written++];
            std::memset(&e, 0, sizeof e);
            e.address.family = 4;
            std::memcpy(e.address.address, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, 4);
            // For IPv4 the four netmask bytes are copied as they are into mask.
            if (a->ifa_netmask)
                std::memcpy(&e.mask, &reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr, 4);
        }
    }
    if ((family == 0 || family == 6) && v6Name) {
        for (ifaddrs* a = list; a && written < capacity; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET6 || std::strcmp(a->ifa_name, v6Name) != 0)
                continue;
            const sockaddr_in6* s6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            vsock_interface& e = out[written++];
            std::memset(&e, 0, sizeof e);
            e.address.family = 6;
            std::memcpy(e.address.address, &s6->sin6_addr, 16);
            // Only fe80::/10 link-local addresses keep a scope id, which matches
            // vsock_addressEqual comparing scope ids for IPv6.
            if (e.address.address[0] == 0xFE && (e.address.address[1] & 0xC0) == 0x80)
                e.address.scopeId = s6->sin6_scope_id;
            if (a->ifa_netmask) {
                const uint8_t* m = reinterpret_cast<const sockaddr_in6*>(a->ifa_netmask)->sin6_addr.s6_addr;
                // For IPv6 the mask becomes a prefix length by counting set bits, so
                // ffff:ffff:ffff:ffff:: gives 64.
                for (int i = 0; i < 16; ++i)
                    e.mask += static_cast<uint32_t>(__builtin_popcount(m[i]));
            }
        }
    }
    freeifaddrs(list);
    return static_cast<int32_t>(written);
}

int32_t vsock_parseIPv4(const char* text, uint8_t out[4])
{
    if (!text || !out)
        return VSOCK_E_PARSE;
    uint8_t bytes[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (*p < '0' || *p > '9')
            return VSOCK_E_PARSE;
        if (*p == '0') {
            ++p;
            bytes[i] = 0;
            if (i == 3 && *p != '\0')
                return VSOCK_E_FAILED; // a last octet 0 with characters after it
            if (*p >= '0' && *p <= '9')
                return VSOCK_E_PARSE; // leading zero
        } else {
            unsigned v = 0;
            while (*p >= '0' && *p <= '9') {
                v = v * 10 + static_cast<unsigned>(*p - '0');
                if (v > 255)
                    return VSOCK_E_PARSE;
                ++p;
            }
            bytes[i] = static_cast<uint8_t>(v);
        }
        if (i < 3) {
            if (*p != '.')
                return VSOCK_E_PARSE;
            ++p;
        } else if (*p != '\0') {
            return VSOCK_E_PARSE;
        }
    }
    std::memcpy(out, bytes, 4);
    return VSOCK_OK;
}

int32_t vsock_parseIPv6(const char* text, uint8_t out[16])
{
    if (!text || !out)
        return VSOCK_E_PARSE;
    // Groups before the double colon go to head and those after it to tail; the tail is placed
    // right-aligned at the end of the address.
    uint16_t head[8], tail[8];
    int nh = 0, nt = 0;
    bool doubleColon = false;
    bool hasV4 = false;
    uint8_t v4[4] = {0, 0, 0, 0};
    const char* p = text;
    // A leading colon is accepted only as the start of a double colon.
    if (p[0] == ':') {
        if (p[1] != ':')
            return VSOCK_E_PARSE;
        doubleColon = true;
        p += 2;
    }
    while (*p) {
        // One token up to the next colon or the end.
        const char* end = p;
        bool dotted = false;
        while (*end && *end != ':') {
            if (*end == '.')
                dotted = true;
            ++end;
        }
        if (end == p)
            return VSOCK_E_PARSE;
        if (dotted) {
            if (*end != '\0' || end - p > 15)
                return VSOCK_E_PARSE;
            char buf[16];
            std::memcpy(buf, p, static_cast<size_t>(end - p));
            buf[end - p] = '\0';
            if (vsock_parseIPv4(buf, v4) != VSOCK_OK)
                return VSOCK_E_PARSE;
            hasV4 = true;
            p = end;
            break;
        }
        unsigned v = 0;
        for (const char* q = p; q < end; ++q) {
            const int c = os_toLower(static_cast<unsigned char>(*q));
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                return VSOCK_E_PARSE;
            v = v * 16 + static_cast<unsigned>(d);
            if (v >= 0x10000)
                return VSOCK_E_PARSE;
        }
        if (nh + nt >= 8)
            return VSOCK_E_PARSE;
        if (doubleColon)
            tail[nt++] = static_cast<uint16_t>(v);
        else
            head[nh++] = static_cast<uint16_t>(v);
        p = end;
        if (*p == '\0')
            break;
        // *p == ':'
        if (p[1] == ':') {
            if (doubleColon)
                return VSOCK_E_PARSE;
            doubleColon = true;
            p += 2;
        } else {
            ++p;
            if (*p == '\0')
                return VSOCK_E_PARSE; // a single trailing colon
        }
    }
    const int groups = nh + nt + (hasV4 ? 2 : 0);
    // With a double colon at least one group is elided, so at most 7 may be written; without one
    // exactly 8 are required.
    if (doubleColon ? groups > 7 : groups != 8)
        return VSOCK_E_PARSE;
    if (hasV4) {
        // Only ::a.b.c.d and ::ffff:a.b.c.d forms.
        const int n = nh + nt;
        for (int i = 0; i < n; ++i) {
            const uint16_t g = i < nh ? head[i] : tail[i - nh];
            if (g != 0 && !(i == n - 1 && g == 0xFFFF))
                return VSOCK_E_PARSE;
        }
    }
    uint8_t bytes[16];
    std::memset(bytes, 0, sizeof bytes);
    for (int i = 0; i < nh; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(head[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(head[i]);
    }
    // For example, "fe80::1" gives head {fe80} and tail {1}. tailStart is 7, so bytes 14 and 15
    // become 00 01.
    const int tailStart = 8 - (hasV4 ? 2 : 0) - nt;
    for (int i = 0; i < nt; ++i) {
        bytes[2 * (tailStart + i)] = static_cast<uint8_t>(tail[i] >> 8);
        bytes[2 * (tailStart + i) + 1] = static_cast<uint8_t>(tail[i]);
    }
    if (hasV4)
        std::memcpy(bytes + 12, v4, 4);
    std::memcpy(out, bytes, 16);
    return VSOCK_OK;
}

int32_t vsock_parseAddress(uint32_t family, const char* text, vsock_address* out)
{
    // The result goes into a local first, so out is unchanged when parsing fails.
    if (!text || !out || (family != 4 && family != 6))
        return VSOCK_E_ARGUMENT;
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    const int32_t rc = family == 4 ? vsock_parseIPv4(text, a.address) : vsock_parseIPv6(text, a.address);
    if (rc != VSOCK_OK)
        return rc;
    a.family = family;
    *out = a;
    return VSOCK_OK;
}

int32_t vsock_addressEqual(const vsock_address* a, const vsock_address* b)
{
    // Different families are never equal. IPv4 compares only four bytes, and IPv6 compares sixteen
    // bytes plus the scope id.
    if (!a || !b || a->family != b->family)
        return 0;
    if (a->family == 4)
        return std::memcmp(a->address, b->address, 4) == 0 ? 1 : 0;
    if (a->family == 6)
        return (std::memcmp(a->address, b->address, 16) == 0 && a->scopeId == b->scopeId) ? 1 : 0;
    return (std::memcmp(a->address, b->address, 16) == 0 && a->scopeId == b->scopeId) ? 1 : 0;
}

} // extern "C"

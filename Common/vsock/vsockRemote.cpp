// Request builder, framing and the handlers of the peer's replies and
// notifications for sockets that live on a remote peer.
#include "vsock/vsockRemote.h"

#include <cstring>

namespace {

// Writes v most significant byte first, so 0x1234 becomes the bytes 12 34. Each item header uses
// this order for its length and its marker word of 1.
void putBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Writes v as four bytes, most significant first. For example, 0x00000010 becomes 00 00 00 10. The
// packet header stores its payload length and sequence this way.
void putBE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Reverses putBE32: the bytes 00 00 01 02 give 258.
uint32_t getBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Item i as a big-endian 32-bit value; false when it is missing or not 4 bytes.
bool itemBE32(const vsock_parsedRequest* p, uint32_t i, int32_t* value)
{
    // When any check fails, *value is left as it was and the caller decides what a missing item
    // means.
    if (!p || i >= p->itemCount || p->items[i].length != 4 || !p->items[i].value)
        return false;
    *value = static_cast<int32_t>(getBE32(p->items[i].value));
    return true;
}

// Serves as the entry operation of the remote backend. It returns null for a null backend or an
// index outside 0..count-1, and contextOk and raise depend on that null to reject bad indexes.
vsock_entry* remoteEntry(vsock_backend* backend, int32_t index)
{
    if (!backend || index < 0 || index >= backend->count)
        return nullptr;
    return &backend->entries[index];
}

int32_t remoteLock(int32_t, int32_t)
{
    // Every call reports VSOCK_E_ARGUMENT. closeLocal ignores the value lock returns, so the close
    // it wraps still runs.
    return VSOCK_E_ARGUMENT; // the remote sockets have no lock of their own
}

// Fills every readiness slot of the remote operations table, so a readiness call on a remote
// socket succeeds and does no work.
int32_t nothing(vsock_backend*, int32_t, vsock_entry*)
{
    return VSOCK_OK;
}

const vsock_backendOps g_remoteOps = {remoteEntry, vsock_remoteClose, nothing, nothing, nothing,
                                      nothing,     nothing,           nothing, nothing, nothing};

// The static initialiser below resets all 64 entries before any use, so each starts as
// vsock_resetEntry leaves it.
vsock_entry g_remoteEntries[VSOCK_ENTRIES];
struct RemoteInit {
    RemoteInit()
    {
        for (vsock_entry& e : g_remoteEntries)
            vsock_resetEntry(&e);
    }
} g_remoteInit;
vsock_backend g_remote = {0, 0, VSOCK_ENTRIES, g_remoteEntries, remoteLock, &g_remoteOps, 0};

// Looks the entry up through the backend's own entry operation. No event goes out when the backend
// is null, the index is out of range, or vsock_entryCallback gives no callback. The callback runs
// synchronously on the thread that handles the packet.
void raise(vsock_backend* backend, int32_t index, int32_t code, int32_t value)
{
    vsock_entry* e = backend ? backend->ops->entry(backend, index) : nullptr;
    vsock_callback cb = vsock_entryCallback(e);
    if (cb) {
        vsock_event ev = {code, value};
        cb(index, &ev);
    }
}

// Checks only that the context, the backend and the entry at c->index exist. It does not check the
// entry's state or kind.
bool contextOk(const vsock_pendingContext* c, vsock_backend* b)
{
    return c && b && b->ops->entry(b, c->index);
}

// Item 0 of a reply, the peer's result; an argument error when it is missing.
int32_t replyResult(const vsock_parsedRequest* p)
{
    // For example, item 0 bytes FA CE 00 06 give VSOCK_E_TIMEOUT.
    int32_t r;
    return itemBE32(p, 0, &r) ? r : VSOCK_E_ARGUMENT;
}

// Like every handler in this file, it writes 8 to *out first, even when it then fails on its
// arguments.
int32_t resultOnly(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext*, vsock_backend*)
{
    *out = 8;
    return replyResult(p);
}

// Unlike replyResult, it copies the four bytes of item 0 in host byte order, without big-endian
// conversion.
int32_t resultAsIs(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext*, vsock_backend*)
{
    *out = 8;
    if (!p || p->itemCount < 1 || p->items[0].length != 4 || !p->items[0].value)
        return VSOCK_E_ARGUMENT;
    int32_t r;
    std::memcpy(&r, p->items[0].value, 4);
    return r;
}

int32_t returnsZero(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext*, vsock_backend*)
{
    *out = 8;
    return VSOCK_OK;
}

int32_t doesNothing(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext*, vsock_backend*)
{
    *out = 8;
    return VSOCK_OK;
}

// Passes force 1, so a listener is released even while it still counts accepted connections.
int32_t closeLocal(vsock_pendingContext* c, vsock_backend* b)
{
    b->lock(0, 1);
    int32_t rc = b->ops->close(b, c->index, 1);
    b->lock(0, 0);
    return rc;
}

// Completes an open. A negative peer result, or a reply with no handle in item 1, releases the
// local entry reserved for the open. On success the peer's handle goes into slot, where
// eventResult and vsock_findBySlot later match it, and the entry becomes open. The peer's result
// is returned as is.
int32_t openResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    int32_t r, handle;
    if (!contextOk(c, b) || !itemBE32(p, 0, &r))
        return VSOCK_E_ARGUMENT;
    if (r < 0) {
        closeLocal(c, b);
        return r;
    }
    if (!itemBE32(p, 1, &handle)) {
        closeLocal(c, b);
        return VSOCK_E_ARGUMENT;
    }
    vsock_entry* e = b->ops->entry(b, c->index);
    e->slot = handle;
    e->state = VSOCK_ENTRY_OPEN;
    return r;
}

// Releases the local entry whatever the peer answered, then passes the peer's result back.
int32_t closeResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    closeLocal(c, b);
    return replyResult(p);
}

// Keeps the entry on success. Any negative result, including the argument error for a missing item
// 0, releases it.
int32_t closeOnFailure(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    const int32_t r = replyResult(p);
    if (r < 0)
        closeLocal(c, b);
    return r;
}

// Item 0 holds the peer's handle for a new connection, or an error, and item 2 holds the remote
// endpoint. On success it takes the highest free entry. The new entry inherits the listener's
// params and callback, so it reports to the same callback. The listener's acceptedCount rises,
// which makes an unforced close of the listener fail. Event 0 carries the new index or an error,
// but the function returns the peer's value r.
int32_t acceptNotification(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    int32_t r;
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    vsock_endpoint peer;
    // itemBE32 runs first. The itemCount test then guards the read of items[2].
    if (!itemBE32(p, 0, &r) || p->itemCount < 3 || vsock_remoteEndpoint(&p->items[2], &peer) != VSOCK_OK)
        r = VSOCK_E_ARGUMENT;
    int32_t value = r;
    if (r >= 0) {
        vsock_entry* listener = b->ops->entry(b, c->index);
        const int32_t index = vsock_allocAccepted(b);
        // With no free entry, the event carries the allocator's error and the peer's handle is not
        // stored anywhere locally.
        if (index < 0) {
            value = index;
        } else {
            vsock_entry* e = b->ops->entry(b, index);
            e->params = listener->params;
            e->callbackInfo = listener->callbackInfo;
            e->slot = r;
            e->parent = c->index;
            ++listener->acceptedCount;
            // The peer pointer in the context is optional; without it the endpoint is parsed and
            // discarded.
            if (c->peer)
                *c->peer = peer;
            value = index;
        }
    }
    raise(b, c->index, VSOCK_EV_ACCEPTED, value);
    return r;
}

// Raises `code` with item 0 as the value; item 1 should name the entry's slot
// (a mismatch is only traced).
int32_t eventResult(const vsock_parsedRequest* p, vsock_pendingContext* c, vsock_backend* b, int32_t code)
{
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    const int32_t r = replyResult(p);
    int32_t handle;
    // A mismatched handle is only traced. The event is still raised for c->index.
    if (itemBE32(p, 1, &handle) && handle != b->ops->entry(b, c->index)->slot)
        OS_TRACE("remote socket %d: reply for handle %d", c->index, handle);
    raise(b, c->index, code, r);
    return r;
}

// Connect, send and sendTo replies differ only in their event code: 1, 2 and 4.
int32_t connectResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return eventResult(p, c, b, VSOCK_EV_CONNECTED);
}

int32_t sendResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return eventResult(p, c, b, VSOCK_EV_TCP_SENT);
}

int32_t sendToResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return eventResult(p, c, b, VSOCK_EV_UDP_SENT);
}

// A non-negative result is a byte count. For example, r = 100 with an 80-byte item 2, or with a
// context capacity of 64, copies nothing. Event 3 then carries VSOCK_E_ARGUMENT instead of 100.
int32_t receiveResult(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    int32_t r = replyResult(p);
    if (r >= 0) {
        // Never copy more than the item holds or the caller's buffer takes.
        const uint32_t n = static_cast<uint32_t>(r);
        if (p->itemCount < 3 || !p->items[2].value || n > p->items[2].length || !c->buffer || n > c->capacity)
            r = VSOCK_E_ARGUMENT;
        else
            std::memcpy(c->buffer, p->items[2].value, n);
    }
    raise(b, c->index, VSOCK_EV_TCP_RECEIVED, r);
    return r;
}

// Raises VSOCK_E_TIMEOUT as the value of the operation's own event code and returns it. The entry
// itself is left unchanged.
int32_t timeoutEvent(vsock_pendingContext* c, vsock_backend* b, int32_t code)
{
    if (!contextOk(c, b))
        return VSOCK_E_ARGUMENT;
    raise(b, c->index, code, VSOCK_E_TIMEOUT);
    return VSOCK_E_TIMEOUT;
}

int32_t acceptTimeout(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return timeoutEvent(c, b, VSOCK_EV_ACCEPTED);
}

int32_t connectTimeout(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return timeoutEvent(c, b, VSOCK_EV_CONNECTED);
}

int32_t sendTimeout(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return timeoutEvent(c, b, VSOCK_EV_TCP_SENT);
}

int32_t receiveTimeout(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return timeoutEvent(c, b, VSOCK_EV_TCP_RECEIVED);
}

int32_t sendToTimeout(const vsock_parsedRequest*, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    return timeoutEvent(c, b, VSOCK_EV_UDP_SENT);
}

// The peer reports a datagram for one of our remote UDP sockets.
int32_t datagramArrived(const vsock_parsedRequest* p, int32_t* out, vsock_pendingContext* c, vsock_backend* b)
{
    *out = 8;
    if (!p || !b)
        return VSOCK_E_ARGUMENT;
    // Starts at 0 so that a reply sent after a bad item 0 still carries a handle word.
    int32_t handle = 0;
    int32_t result;
    vsock_endpoint from;
    // Requiring three items guarantees that items[1], the payload, and items[2], the sender, both
    // exist.
    if (p->itemCount < 3 || !itemBE32(p, 0, &handle)) {
        result = VSOCK_E_ARGUMENT;
    } else if (vsock_remoteEndpoint(&p->items[2], &from) != VSOCK_OK || !p->items[1].value) {
        result = VSOCK_E_ARGUMENT;
    } else {
        // Maps the peer's handle to the local index that openResult stored in slot. An unknown
        // handle yields the lookup's negative result, which is echoed to the peer.
        const int32_t index = vsock_findBySlot(b, handle);
        result = index < 0 ? index : vsock_deliverDatagram(b, index, p->items[1].value, p->items[1].length, &from);
    }
    // No reply is sent when the result is VSOCK_QUEUED or the context lacks a reply buffer or
    // queue. Otherwise the reply echoes the operation, sub-operation and sequence so the peer can
    // match it, sets the reply flag, and carries the result and handle as two 4-byte numeric
    // items.
    if (result != VSOCK_QUEUED && c && c->reply && c->queue) {
        vsock_request* reply = c->reply;
        reply->flags = static_cast<uint8_t>(p->flags | VSOCK_REMOTE_REPLY_FLAG);
        reply->operation = p->operation;
        reply->subOperation = p->subOperation;
        reply->sequence = p->sequence;
        // Marking the reply new, then resetting it, empties a reused reply and reopens it for
        // items.
        reply->state = VSOCK_REQUEST_NEW;
        vsock_remoteReset(reply);
        uint32_t r = static_cast<uint32_t>(result), h = static_cast<uint32_t>(handle);
        vsock_remoteAddItem(reply, &r, 4, 1);
        vsock_remoteAddItem(reply, &h, 4, 1);
        vsock_remoteSend(c->queue, reply);
    }
    return result;
}

#define T(req, rep, to) {req, rep, to}
#define NONE {nullptr, nullptr, nullptr}
// Indexed as [operation][subOperation]. Each triplet holds the handlers for a request from the
// peer, a reply to our request, and the timeout of our request. A null slot makes
// vsock_remoteDispatch fail with VSOCK_E_ARGUMENT. Only operation 12, sub-operation 2 accepts
// requests from the peer.
const vsock_remoteTriplet g_operations[VSOCK_REMOTE_OPERATIONS][VSOCK_REMOTE_SUBOPERATIONS] = {
    /* 0 */ {T(nullptr, resultOnly, nullptr), NONE, NONE},
    /* 1 */ {T(nullptr, resultAsIs, nullptr), NONE, NONE},
    /* 2 */ {T(nullptr, resultAsIs, nullptr), NONE, NONE},
    /* 3 */ {T(nullptr, openResult, nullptr), NONE, NONE},
    /* 4 */ {T(nullptr, closeResult, nullptr), NONE, NONE},
    /* 5 */ {T(nullptr, closeOnFailure, nullptr), T(nullptr, closeOnFailure, nullptr), NONE},
    /* 6 */ {NONE, T(nullptr, closeOnFailure, nullptr), NONE},
    /* 7 */ {T(nullptr, acceptNotification, acceptTimeout), NONE, NONE},
    /* 8 */ {T(nullptr, connectResult, connectTimeout), NONE, NONE},
    /* 9 */ {T(nullptr, resultOnly, nullptr), NONE, NONE},
    /* 10 */ {T(nullptr, doesNothing, nullptr), NONE, NONE},
    /* 11 */ {T(nullptr, sendResult, sendTimeout), T(nullptr, receiveResult, receiveTimeout), NONE},
    /* 12 */ {T(nullptr, sendToResult, sendToTimeout), T(nullptr, resultOnly, doesNothing),
              T(datagramArrived, nullptr, nullptr)},
    /* 13 */ {NONE, NONE, NONE},
    /* 14 */ {T(nullptr, doesNothing, nullptr), T(nullptr, doesNothing, nullptr), NONE},
    /* 15 */ {T(nullptr, doesNothing, nullptr), T(nullptr, doesNothing, nullptr), NONE},
    /* 16 */ {T(nullptr, doesNothing, nullptr), T(nullptr, doesNothing, nullptr), NONE},
    /* 17 */ {T(nullptr, returnsZero, nullptr), NONE, NONE},
    /* 18 */ {T(nullptr, returnsZero, nullptr), NONE, NONE},
    /* 19 */ {T(nullptr, doesNothing, nullptr), NONE, NONE},
};
#undef T
#undef NONE

// A request still open for items: a new one starts empty. One sent already
// is not touched again.
int32_t continueBuilding(vsock_request* request)
{
    // A queued request is refused with VSOCK_E_STATE, so its packet and frame are not rewritten
    // while they wait in the queue.
    if (request->state != VSOCK_REQUEST_NEW && request->state != VSOCK_REQUEST_BUILDING)
        return VSOCK_E_STATE;
    if (request->state == VSOCK_REQUEST_NEW) {
        request->itemCount = 0;
        request->length = 0;
    }
    return VSOCK_OK;
}

} // namespace

extern "C" {

int32_t vsock_remoteReset(vsock_request* request)
{
    if (!request)
        return VSOCK_E_ARGUMENT;
    request->itemCount = 0;
    request->length = 0;
    request->state = VSOCK_REQUEST_BUILDING;
    return VSOCK_OK;
}

// Appends one item: a 2-byte big-endian length, a 2-byte 1, the value, then zero padding to a
// 4-byte boundary. For example, a 4-byte numeric 0x12345678 added to an empty request gives 00 04
// 00 01 12 34 56 78 and length 8. A 5-byte raw item needs 4 + 5 = 9 bytes, padded to 12.
int32_t vsock_remoteAddItem(vsock_request* request, const void* value, uint32_t length, int32_t numeric)
{
    if (!request || (!value && length))
        return VSOCK_E_ARGUMENT;
    const int32_t rc = continueBuilding(request);
    if (rc != VSOCK_OK)
        return rc;
    // Checking length alone first keeps the sum below it from wrapping. The size check covers only
    // the unpadded item.
    if (length > VSOCK_REMOTE_PAYLOAD_MAX || request->length + 4 + length > VSOCK_REMOTE_PAYLOAD_MAX ||
        request->itemCount == VSOCK_REMOTE_ITEMS_MAX)
        return VSOCK_E_RESOURCE;
    if (numeric && length != 1 && length != 2 && length != 4)
        return VSOCK_E_ARGUMENT;
    uint8_t* item = request->packet + VSOCK_REMOTE_HEADER + request->length;
    putBE16(item, static_cast<uint16_t>(length));
    putBE16(item + 2, 1);
    // Numeric values are read in host order from the caller's variable and written big-endian,
    // whatever their width.
    if (numeric) {
        uint32_t v = 0;
        if (length == 1)
            v = *static_cast<const uint8_t*>(value);
        else if (length == 2) {
            uint16_t h;
            std::memcpy(&h, value, 2);
            v = h;
        } else
            std::memcpy(&v, value, 4);
        for (uint32_t i = 0; i < length; ++i)
            item[4 + i] = static_cast<uint8_t>(v >> (8 * (length - 1 - i)));
    } else if (length) {
        std::memcpy(item + 4, value, length);
    }
    uint32_t next = request->length + 4 + length;
    const uint32_t padded = (next + 3) & ~3u;
    std::memset(request->packet + VSOCK_REMOTE_HEADER + next, 0, padded - next);
    // Clamping keeps the recorded length at or below VSOCK_REMOTE_PAYLOAD_MAX when padding passes
    // it.
    request->length = padded > VSOCK_REMOTE_PAYLOAD_MAX ? VSOCK_REMOTE_PAYLOAD_MAX : padded;
    ++request->itemCount;
    request->state = VSOCK_REQUEST_BUILDING;
    return VSOCK_OK;
}

// Wraps the bytes between a C0 start and a C1 end. Inside, C0 becomes DB DC, DB becomes DB DD and
// C1 becomes DB DE. For example, 01 C0 02 becomes C0 01 DB DC 02 C1, and 6 is returned. The size
// is counted before anything is written.
int32_t vsock_remoteEncodeFrame(uint8_t* out, uint32_t capacity, const uint8_t* bytes, uint32_t count)
{
    if (!out || (!bytes && count))
        return VSOCK_E_ARGUMENT;
    uint32_t need = 2;
    for (uint32_t i = 0; i < count; ++i)
        need += (bytes[i] == 0xC0 || bytes[i] == 0xC1 || bytes[i] == 0xDB) ? 2 : 1;
    if (need > capacity)
        return VSOCK_E_ARGUMENT; // refused whole: never a cut frame
    uint32_t o = 0;
    out[o++] = 0xC0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b == 0xC0) {
            out[o++] = 0xDB;
            out[o++] = 0xDC;
        } else if (b == 0xDB) {
            out[o++] = 0xDB;
            out[o++] = 0xDD;
        } else if (b == 0xC1) {
            out[o++] = 0xDB;
            out[o++] = 0xDE;
        } else {
            out[o++] = b;
        }
    }
    out[o++] = 0xC1;
    return static_cast<int32_t>(o);
}

// Fills the header with the VSOK magic, the payload length, the sequence, and then the flags,
// operation, sub-operation and item count one byte each. It frames the whole packet and appends
// the request to the queue tail. A new request reaches here emptied and goes out with no items.
// When the lock fails, the header and frame are already written but nothing is queued. Once
// queued, length holds the frame's byte count, not the payload size. notify runs after the unlock.
int32_t vsock_remoteSend(vsock_sendQueue* queue, vsock_request* request)
{
    if (!queue || !request)
        return VSOCK_E_ARGUMENT;
    const int32_t rc = continueBuilding(request);
    if (rc != VSOCK_OK)
        return rc;
    uint8_t* h = request->packet;
    std::memcpy(h, "VSOK", 4);
    putBE32(h + 4, request->length);
    putBE32(h + 8, request->sequence);
    h[12] = request->flags;
    h[13] = request->operation;
    h[14] = request->subOperation;
    h[15] = request->itemCount;
    const int32_t n = vsock_remoteEncodeFrame(request->frame, sizeof request->frame, request->packet,
                                              VSOCK_REMOTE_HEADER + request->length);
    if (n < 0)
        return n;
    if (queue->lock && queue->lock(queue->lockId, 1) < 0)
        return VSOCK_E_STATE;
    request->length = static_cast<uint32_t>(n);
    request->state = VSOCK_REQUEST_QUEUED;
    request->sent = 1;
    os_startTimer(&request->replyTimer, VSOCK_REMOTE_REPLY_TIMEOUT_MS);
    request->next = nullptr;
    if (queue->tail)
        queue->tail->next = request;
    else
        queue->head = request;
    queue->tail = request;
    if (queue->lock)
        queue->lock(queue->lockId, 0);
    if (queue->notify)
        queue->notify(queue);
    return VSOCK_OK;
}

// Reads the port from bytes 0-1, the family from bytes 4-7, the 16 address bytes as they stand,
// and the scope from bytes 24-27 only for family 6. Bytes 2-3 are ignored, and other families keep
// scope 0.
int32_t vsock_remoteEndpoint(const vsock_remoteItem* item, vsock_endpoint* out)
{
    if (!item || !out || !item->value || item->length < VSOCK_REMOTE_ENDPOINT_BYTES)
        return VSOCK_E_ARGUMENT;
    const uint8_t* v = item->value;
    vsock_endpoint ep;
    std::memset(&ep, 0, sizeof ep);
    ep.port = static_cast<uint16_t>((v[0] << 8) | v[1]);
    ep.address.family = getBE32(v + 4);
    std::memcpy(ep.address.address, v + 8, 16);
    if (ep.address.family == 6)
        ep.address.scopeId = getBE32(v + 24);
    *out = ep;
    return VSOCK_OK;
}

// Returns null for an out-of-range operation, sub-operation or handler kind, or for an empty slot.
vsock_remoteHandler vsock_remoteLookup(uint32_t operation, uint32_t subOperation, uint32_t kind)
{
    if (operation >= VSOCK_REMOTE_OPERATIONS || subOperation >= VSOCK_REMOTE_SUBOPERATIONS)
        return nullptr;
    const vsock_remoteTriplet& t = g_operations[operation][subOperation];
    switch (kind) {
    case VSOCK_HANDLER_REQUEST:
        return t.request;
    case VSOCK_HANDLER_REPLY:
        return t.reply;
    case VSOCK_HANDLER_TIMEOUT:
        return t.timeout;
    default:
        return nullptr;
    }
}

// When no handler matches, *out is left as it was.
int32_t vsock_remoteDispatch(uint32_t kind, const vsock_parsedRequest* packet, int32_t* out,
                             vsock_pendingContext* context, vsock_backend* backend)
{
    if (!packet || !out)
        return VSOCK_E_ARGUMENT;
    vsock_remoteHandler h = vsock_remoteLookup(packet->operation, packet->subOperation, kind);
    if (!h)
        return VSOCK_E_ARGUMENT;
    return h(packet, out, context, backend);
}

vsock_backend* vsock_remoteBackend(void)
{
    return &g_remote;
}

// Releases only the local entry; no message goes to the peer. Kinds outside 1..4 are refused. A
// listener with live accepted connections is refused unless force is set. An accepted connection
// lowers its listener's count, which never drops below zero.
int32_t vsock_remoteClose(vsock_backend* backend, int32_t index, int32_t force)
{
    vsock_entry* e = backend ? backend->ops->entry(backend, index) : nullptr;
    if (!e)
        return VSOCK_E_ARGUMENT;
    if (e->kind < VSOCK_SOCK_UDP || e->kind > VSOCK_SOCK_TCP_ACCEPTED)
        return VSOCK_E_STATE;
    if (e->kind == VSOCK_SOCK_TCP_LISTENER && e->acceptedCount > 0 && !force)
        return VSOCK_E_STATE;
    if (e->kind == VSOCK_SOCK_TCP_ACCEPTED) {
        vsock_entry* parent = backend->ops->entry(backend, e->parent);
        if (parent && parent->acceptedCount > 0)
            --parent->acceptedCount;
    }
    vsock_resetEntry(e);
    return VSOCK_OK;
}

} // extern "C"

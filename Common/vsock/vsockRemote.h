/*
 * Remote socket packets: sockets that live on a peer are driven by request
 * packets sent over a byte stream; the peer's replies and notifications are
 * handled here and complete the sockets of the remote backend with the usual
 * vsock events. This is the sending and handling side only; no part of the
 * program carries a byte stream to a peer yet.
 *
 * Frame: 0xC0, the packet with 0xC0 -> DB DC, 0xDB -> DB DD, 0xC1 -> DB DE, 0xC1.
 * Packet (big-endian): "VSOK", payload length (4), sequence (4), flags (1,
 * bit 7 = reply), operation (1), sub-operation (1), item count (1), items.
 * Item: length N (2), type 1 (2), N value bytes, padding to 4 bytes.
 * An endpoint item is 28 bytes: port (2), 0 (2), family (4), address (16),
 * scope id (4), numbers big-endian.
 */
#ifndef RDQ4_VSOCK_REMOTE_H
#define RDQ4_VSOCK_REMOTE_H

#include "vsock/vsockBackend.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VSOCK_REMOTE_HEADER 16
#define VSOCK_REMOTE_PAYLOAD_MAX 4096
#define VSOCK_REMOTE_PACKET_MAX (VSOCK_REMOTE_HEADER + VSOCK_REMOTE_PAYLOAD_MAX)
/* Worst case: every packet byte escaped, plus the two delimiters. */
#define VSOCK_REMOTE_FRAME_MAX (2 * VSOCK_REMOTE_PACKET_MAX + 2)
#define VSOCK_REMOTE_ITEMS_MAX 255
#define VSOCK_REMOTE_ENDPOINT_BYTES 28
#define VSOCK_REMOTE_REPLY_FLAG 0x80u
#define VSOCK_REMOTE_REPLY_TIMEOUT_MS 5000
#define VSOCK_REMOTE_OPERATIONS 20
#define VSOCK_REMOTE_SUBOPERATIONS 3

/* Request record states */
#define VSOCK_REQUEST_NEW 0
#define VSOCK_REQUEST_BUILDING 1
#define VSOCK_REQUEST_QUEUED 2

typedef struct vsock_request {
    struct vsock_request* next;
    int32_t state;
    int32_t sent;
    os_Timer replyTimer;
    uint32_t sequence;
    uint8_t flags;
    uint8_t operation;
    uint8_t subOperation;
    uint8_t itemCount;
    uint32_t length;  /* payload length while building, frame length once sent */
    uint8_t packet[VSOCK_REMOTE_PACKET_MAX];
    uint8_t frame[VSOCK_REMOTE_FRAME_MAX];
} vsock_request;

typedef struct vsock_sendQueue {
    int32_t (*lock)(uint16_t lockId, int32_t on);
    uint16_t lockId;
    vsock_request* head;
    vsock_request* tail;
    void (*notify)(struct vsock_sendQueue* queue);
} vsock_sendQueue;

typedef struct vsock_remoteItem {
    uint32_t length;
    const uint8_t* value;
} vsock_remoteItem;

typedef struct vsock_parsedRequest {
    uint32_t payloadLength;
    uint32_t sequence;
    uint8_t flags;
    uint8_t operation;
    uint8_t subOperation;
    uint8_t itemCount;
    vsock_remoteItem items[VSOCK_REMOTE_ITEMS_MAX];
} vsock_parsedRequest;

/* What the sender of a request keeps for its reply or time-out. */
typedef struct vsock_pendingContext {
    int32_t index;             /* local socket index in the remote backend */
    vsock_endpoint* peer;      /* accept: where the peer endpoint goes */
    uint8_t* buffer;           /* receive: the caller's buffer */
    uint32_t capacity;
    vsock_request* reply;      /* a record for the answer to a peer's request */
    vsock_sendQueue* queue;
} vsock_pendingContext;

typedef int32_t (*vsock_remoteHandler)(const vsock_parsedRequest* packet, int32_t* out, vsock_pendingContext* context,
                                       vsock_backend* backend);

typedef struct vsock_remoteTriplet {
    vsock_remoteHandler request;
    vsock_remoteHandler reply;
    vsock_remoteHandler timeout;
} vsock_remoteTriplet;

#define VSOCK_HANDLER_REQUEST 0
#define VSOCK_HANDLER_REPLY 1
#define VSOCK_HANDLER_TIMEOUT 2

int32_t vsock_remoteReset(vsock_request* request);
int32_t vsock_remoteAddItem(vsock_request* request, const void* value, uint32_t length, int32_t numeric);
int32_t vsock_remoteSend(vsock_sendQueue* queue, vsock_request* request);
/* Frame length, or VSOCK_E_ARGUMENT when the frame would not fit. */
int32_t vsock_remoteEncodeFrame(uint8_t* out, uint32_t capacity, const uint8_t* bytes, uint32_t count);
/* Reads an endpoint item (network order) into a host record. */
int32_t vsock_remoteEndpoint(const vsock_remoteItem* item, vsock_endpoint* out);
/* The handler for (operation, sub-operation, kind), or NULL outside the table. */
vsock_remoteHandler vsock_remoteLookup(uint32_t operation, uint32_t subOperation, uint32_t kind);
/* Runs the handler the packet's operation names; VSOCK_E_ARGUMENT when there is none. */
int32_t vsock_remoteDispatch(uint32_t kind, const vsock_parsedRequest* packet, int32_t* out,
                             vsock_pendingContext* context, vsock_backend* backend);

/* The remote backend: 64 entries of its own, a lock that does nothing. */
vsock_backend* vsock_remoteBackend(void);
int32_t vsock_remoteClose(vsock_backend* backend, int32_t index, int32_t force);

#ifdef __cplusplus
}
#endif

#endif

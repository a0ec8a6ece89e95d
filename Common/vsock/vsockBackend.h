/*
 * The socket table behind vsock. A backend owns 64 socket entries and a table
 * of operations; the local backend drives the system's sockets, the remote
 * backend (vsockRemote.h) sockets that live on a peer.
 */
#ifndef RDQ4_VSOCK_BACKEND_H
#define RDQ4_VSOCK_BACKEND_H

#include "OSLayer/OSLayer.h"
#include "vsock/vsock.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Entry states */
#define VSOCK_ENTRY_FREE 0
#define VSOCK_ENTRY_OPENING 1
#define VSOCK_ENTRY_OPEN 3

/* Socket kinds of an entry */
#define VSOCK_SOCK_UDP 1
#define VSOCK_SOCK_TCP_CLIENT 2
#define VSOCK_SOCK_TCP_LISTENER 3
#define VSOCK_SOCK_TCP_ACCEPTED 4

/* Transmit states (UDP and TCP) */
#define VSOCK_TX_IDLE 0
#define VSOCK_TX_PENDING 2
#define VSOCK_TX_SENT 3
#define VSOCK_TX_DONE 4

/* UDP receive states */
#define VSOCK_RX_RECEIVING 2
#define VSOCK_RX_REPORTING 3

/* Ring record: 7 words of sender endpoint, 1 word of length, then the data. */
#define VSOCK_RING_HEADER_WORDS 8

typedef struct vsock_entry {
    int32_t state;
    vsock_openParams params;
    vsock_callbackInfo callbackInfo;
    int32_t slot;            /* handle slot (local) or peer handle (remote); -1 none */
    uint32_t user;
    int32_t kind;            /* VSOCK_SOCK_* */
    int32_t txState;         /* for a listener: accept state */
    const uint8_t* txData;
    uint32_t txLength;
    uint32_t txSent;
    os_Timer sendTimer;
    int32_t sendTimerStarted;
    vsock_endpoint txDestination;
    int32_t rxState;
    int32_t rxResult;
    uint32_t ringRead;       /* in words */
    uint32_t ringWrite;
    uint32_t ring[VSOCK_RING_WORDS];
    uint8_t rxBuffer[VSOCK_DATAGRAM_MAX];
    uint32_t dropped;
    /* TCP */
    int32_t tcpRxState;
    uint8_t* tcpRxBuffer;
    uint32_t tcpRxSize;
    int32_t tcpRxResult;
    int32_t connectState;
    int32_t connectResult;
    int32_t parent;          /* accepted connection: its listener */
    int32_t acceptedCount;   /* listener: live accepted connections */
    int32_t acceptSlot;
    vsock_endpoint* acceptPeer;
} vsock_entry;

struct vsock_backend;

typedef struct vsock_backendOps {
    vsock_entry* (*entry)(struct vsock_backend* backend, int32_t index);
    int32_t (*close)(struct vsock_backend* backend, int32_t index, int32_t force);
    int32_t (*udpReadable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*udpWritable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*listenerReadable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*acceptedReadable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*acceptedWritable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*clientReadable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*clientWritable)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
    int32_t (*clientException)(struct vsock_backend* backend, int32_t index, vsock_entry* entry);
} vsock_backendOps;

typedef struct vsock_backend {
    int32_t initialised;
    uint32_t reserved;
    int32_t count;                           /* VSOCK_ENTRIES */
    vsock_entry* entries;
    int32_t (*lock)(int32_t selector, int32_t on); /* selector 0; on 1 lock, 0 unlock */
    const vsock_backendOps* ops;
    uint32_t reserved2;
} vsock_backend;

/* Shared helpers of both backends (no locking of their own). */
void vsock_resetEntry(vsock_entry* entry);
int32_t vsock_allocEntry(vsock_backend* backend);            /* lowest free, state 1 */
int32_t vsock_allocAccepted(vsock_backend* backend);         /* highest free, open, kind 4 */
int32_t vsock_findBySlot(vsock_backend* backend, int32_t slot);
/* Queues a datagram in an open UDP entry's ring and raises event 5 with its
 * length, or VSOCK_E_RESOURCE when the ring is full (the datagram is dropped). */
int32_t vsock_deliverDatagram(vsock_backend* backend, int32_t index, const uint8_t* data, uint32_t length,
                              const vsock_endpoint* from);
/* Takes the oldest datagram of an entry's ring: its length, VSOCK_E_EMPTY, or
 * VSOCK_E_TOOBIG when it is longer than the capacity (it stays queued). */
int32_t vsock_takeDatagram(vsock_entry* entry, void* buffer, uint32_t capacity, vsock_endpoint* from);
vsock_callback vsock_entryCallback(const vsock_entry* entry);
/* Free words in an entry's ring. */
uint32_t vsock_ringFree(const vsock_entry* entry);

#ifdef __cplusplus
}
#endif

#endif

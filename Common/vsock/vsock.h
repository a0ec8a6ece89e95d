/*
 * vsock: asynchronous sockets for C-style users. One background task, "VSOCK",
 * waits in poll() on every open socket (plus a wake-up descriptor), performs
 * the pending send or receive and reports each completion to the socket's
 * callback. Received UDP datagrams are queued per socket in a ring until the
 * user fetches them with vsock_recvfrom.
 *
 * Usage (UDP)
 *   vsock_init();                                   // after os_init()
 *   vsock_openParams p = {0};
 *   p.kind = VSOCK_KIND_UDP; p.local.port = 54330;
 *   vsock_parseAddress(4, "127.0.0.1", &p.local.address);
 *   vsock_callbackInfo cb = {0};
 *   cb.flags = VSOCK_DELIVER_EVENTS; cb.callback = onEvent;
 *   int32_t s = vsock_open(&p, &cb);                // index 0..63, or < 0
 *   vsock_sendto(s, data, len, &to, -1);            // VSOCK_QUEUED; event 4 follows
 *   ... event 5 arrives: vsock_recvfrom(s, buf, sizeof buf, &from, 0) ...
 *   vsock_close(s);
 *   vsock_term();
 *
 * Callbacks run on the VSOCK task (or, for vsock_close, on the closing
 * thread) with the socket lock held: record the event and return; never call
 * back into vsock from a callback.
 */
#ifndef RDQ4_VSOCK_H
#define RDQ4_VSOCK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VSOCK_OK ((int32_t)0)
#define VSOCK_E_FAILED ((int32_t)0xFACE0000)   /* other socket failure */
#define VSOCK_E_ARGUMENT ((int32_t)0xFACE0001) /* bad argument, index or kind */
#define VSOCK_E_NOTOPEN ((int32_t)0xFACE0002)  /* not open / no system socket / no such adapter */
#define VSOCK_E_STATE ((int32_t)0xFACE0003)    /* not running, wrong kind, busy, network down */
#define VSOCK_E_RESOURCE ((int32_t)0xFACE0004) /* no free entry or slot, no buffers, ring full */
#define VSOCK_QUEUED ((int32_t)0xFACE0005)     /* would block; for vsock_sendto: queued */
#define VSOCK_E_TIMEOUT ((int32_t)0xFACE0006)
#define VSOCK_E_TOOBIG ((int32_t)0xFACE0007)   /* next datagram longer than the buffer */
#define VSOCK_E_EMPTY ((int32_t)0xFACE0008)    /* no datagram queued */
#define VSOCK_E_PARSE ((int32_t)0x80000000)    /* parser, adapter list or task failure */

#define VSOCK_ENTRIES 64
#define VSOCK_HANDLE_SLOTS 32
#define VSOCK_RING_WORDS 2048
#define VSOCK_DATAGRAM_MAX 2048

/* Open kinds */
#define VSOCK_KIND_UDP 0
#define VSOCK_KIND_TCP_LISTENER 1
#define VSOCK_KIND_TCP_CLIENT 2

/* Callback flag: deliver events (required). */
#define VSOCK_DELIVER_EVENTS 0x40u

/* Event codes */
#define VSOCK_EV_ACCEPTED 0
#define VSOCK_EV_CONNECTED 1
#define VSOCK_EV_TCP_SENT 2
#define VSOCK_EV_TCP_RECEIVED 3
#define VSOCK_EV_UDP_SENT 4
#define VSOCK_EV_UDP_RECEIVED 5

typedef struct vsock_address {
    uint32_t family;      /* 4 IPv4, 6 IPv6, 0 none */
    uint8_t address[16];  /* network byte order; IPv4 in the first 4 bytes */
    uint32_t scopeId;     /* IPv6 link-local only */
} vsock_address;

typedef struct vsock_endpoint {
    uint16_t port;        /* host byte order */
    vsock_address address;
} vsock_endpoint;

typedef struct vsock_interface {
    vsock_address address;
    uint32_t mask;        /* IPv4: netmask bytes in network order; IPv6: prefix length */
} vsock_interface;

typedef struct vsock_openParams {
    uint32_t kind;        /* VSOCK_KIND_* */
    vsock_endpoint local; /* port 0 = none; IPv4 address 0 = any */
    uint32_t reserved;
} vsock_openParams;

typedef struct vsock_event {
    int32_t code;
    int32_t value;
} vsock_event;

typedef void (*vsock_callback)(int32_t index, const vsock_event* event);

typedef struct vsock_callbackInfo {
    uint32_t flags;       /* VSOCK_DELIVER_EVENTS */
    uint32_t reserved[3];
    vsock_callback callback;
} vsock_callbackInfo;

int32_t vsock_init(void);
void vsock_term(void);
int32_t vsock_getState(void); /* 0 stopped, 1 starting, 2 running */

int32_t vsock_open(const vsock_openParams* params, const vsock_callbackInfo* callback);
int32_t vsock_close(int32_t index);
/* The data must stay valid until event 4 reports the send. */
int32_t vsock_sendto(int32_t index, const void* data, uint32_t length, const vsock_endpoint* to, int32_t timeoutMs);
int32_t vsock_recvfrom(int32_t index, void* buffer, uint32_t capacity, vsock_endpoint* from, uint32_t reserved);

/* Adapter 0 is loopback, 1.. the Ethernet/wireless adapters in system order.
 * Family 0 = both, 4, 6. Returns the number of entries written. */
int32_t vsock_getInterfaces(int32_t adapter, uint32_t family, vsock_interface* out, uint32_t capacity);
int32_t vsock_joinGroup(int32_t adapter, const vsock_address* group);

int32_t vsock_parseAddress(uint32_t family, const char* text, vsock_address* out);
int32_t vsock_parseIPv4(const char* text, uint8_t out[4]);
int32_t vsock_parseIPv6(const char* text, uint8_t out[16]);
/* 1 when the two records name the same address, else 0. */
int32_t vsock_addressEqual(const vsock_address* a, const vsock_address* b);

/* Datagrams the socket dropped because they were larger than the receive
 * buffer or its ring was full (negative: bad index). */
int32_t vsock_droppedDatagrams(int32_t index);
/* Open sockets of the local backend, for teardown checks. */
int32_t vsock_countOpen(void);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Discovery of named services on the local IPv4 network over UDP.
 *
 * A service is registered to provide (answer queries for its name), to look
 * for (broadcast a query every period and record every host that answers),
 * or both. Hosts found, changed or lost are reported to the callbacks
 * registered by tasks (or threads) of the program.
 *
 * Usage (after os_init and vsock_init):
 *   qwnt_init();                        // the discovery task runs when this returns
 *   qwnt_registerCallback(onHost);      // current hosts are replayed at once
 *   QwntRegistration r = {0};
 *   r.kind = QWNT_KIND_LOOK_FOR; r.port = 54330; r.periodMs = 5000;
 *   r.localAddress = ...; r.netmask = ...; memcpy(r.mac, ..., 6);
 *   r.name = (const uint8_t*)"_kvn-scp"; r.nameLength = 8;
 *   qwnt_registerService(&r, 1);        // ready at once after qwnt_init
 *   ...
 *   qwnt_clearServices();               // done when it returns; register again at once
 *   qwnt_end();
 *
 * Callbacks run on the discovery task with the discovery lock held (or on the
 * registering thread for the replay): copy what is needed and return; never
 * call the discovery API from a callback. The host record is valid only
 * during the call. One callback per task id; the registration goes when the
 * id is freed (the task deleted, or the thread, if it is not a task, ended).
 */
#ifndef RDQ4_QWNT_H
#define RDQ4_QWNT_H

#include "OSLayer/OSLayer.h"
#include "vsock/vsock.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QWNT_OK ((int32_t)0)
#define QWNT_E_LIST ((int32_t)0x80000000)      /* list operation failed */
#define QWNT_E_SOCKET ((int32_t)0x80000001)    /* socket open, lock or task failure; caller has no id */
#define QWNT_E_ARGUMENT ((int32_t)0x80000002)
#define QWNT_E_NOTHING ((int32_t)0x80000003)   /* nothing to clear */
#define QWNT_E_NOTREADY ((int32_t)0x80000004)  /* qwnt_init has not run */
#define QWNT_E_BUSY ((int32_t)0x80000005)      /* duplicate, or already registered / started */
#define QWNT_E_MALFORMED ((int32_t)0x80000006)
#define QWNT_E_POOL ((int32_t)0x80000007)      /* no free pool item; packet too long */
#define QWNT_E_CHANNEL ((int32_t)0x80000008)
#define QWNT_LOCK_UNSET ((int32_t)4)           /* qwnt_lock: no lock exists */
#define QWNT_STILL_STARTED ((int32_t)9)        /* qwnt_end: other starts remain */

#define QWNT_KIND_PROVIDE 1
#define QWNT_KIND_LOOK_FOR 2
#define QWNT_KIND_BOTH 3

#define QWNT_MAX_SERVICES 4
#define QWNT_MAX_NETWORKS 2
#define QWNT_MAX_HOSTS 32
#define QWNT_MAX_OBSERVERS 5
#define QWNT_NAME_MAX 255
#define QWNT_DATA_MAX 1024
#define QWNT_PACKET_MAX 1480
#define QWNT_PACKET_MIN 34
#define QWNT_ALIVE_MS 7000
#define QWNT_TICK_MS 100

/* The registration of one service; name and data are copied. */
typedef struct QwntRegistration {
    uint8_t kind;               /* QWNT_KIND_*; any other value counts as provide */
    uint8_t mac[6];             /* of the local interface */
    vsock_address localAddress; /* must not be all zero */
    vsock_address netmask;      /* IPv4 mask bytes */
    uint16_t port;              /* the service's UDP port */
    vsock_address destination;  /* all zero: directed broadcast of the local network */
    uint8_t nameLength;
    const uint8_t* name;
    uint32_t periodMs;          /* query period; required for look-for and both */
    uint16_t dataLength;        /* at most QWNT_DATA_MAX */
    const uint8_t* data;
} QwntRegistration;

/* A transmission: a service's query or the answer to one host. */
typedef struct QwntTxData {
    int32_t state; /* 0 idle, 1 queued */
    vsock_endpoint destination;
    const uint8_t* data;
    uint32_t length;
} QwntTxData;

/* One host found on the network, as the callbacks receive it. */
typedef struct QwntLocalHost {
    uint8_t messageKind;        /* 1 answer, 2 query */
    uint8_t fieldA;
    uint8_t fieldB;
    vsock_address address;      /* the address carried in the packet */
    uint8_t mac[6];
    uint8_t nameLength;
    uint8_t name[QWNT_NAME_MAX];
    uint16_t dataLength;
    uint8_t data[QWNT_DATA_MAX];
    vsock_address networkAddress; /* our address it was received on */
    vsock_address senderAddress;  /* the address the datagram came from */
    uint8_t magic[4];
    uint8_t rawFlags;
    uint8_t rawAddressKind;
    /* private to the discovery task */
    uint32_t reserved;
    os_Timer aliveTimer;
    uint8_t changed;
    uint8_t alive;
    QwntTxData answer;
} QwntLocalHost;

typedef void (*QwntCallback)(const QwntLocalHost* host, int32_t alive);

int32_t qwnt_init(void);
int32_t qwnt_end(void);
int32_t qwnt_registerService(const QwntRegistration* records, uint16_t count);
int32_t qwnt_clearServices(void);
int32_t qwnt_registerCallback(QwntCallback callback);
int32_t qwnt_lock(void);
int32_t qwnt_unlock(void);

#ifdef __cplusplus
}
#endif

#endif

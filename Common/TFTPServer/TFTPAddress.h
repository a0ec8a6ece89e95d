// Addresses as the rest of the platform passes them (vsock_address), and the
// IPv4 form the TFTP sockets use.
#pragma once

#if __has_include("vsock/vsock.h")
#include "vsock/vsock.h"
#else
#include <stdint.h>
// The socket library's address record, until its header is part of the tree.
typedef struct vsock_address {
    uint32_t family;     // 4 = IPv4, 6 = IPv6, 0 = none
    uint8_t address[16]; // network byte order; IPv4 in the first four bytes
    uint32_t scopeId;
} vsock_address;
#endif

#include <cstdint>
#include <cstring>

namespace tftp {

// An IPv4 record from a host-order address (127.0.0.1 = 0x7f000001).
inline vsock_address ipv4Address(uint32_t hostOrder)
{
    vsock_address a;
    std::memset(&a, 0, sizeof a);
    a.family = 4;
    a.address[0] = uint8_t(hostOrder >> 24);
    a.address[1] = uint8_t(hostOrder >> 16);
    a.address[2] = uint8_t(hostOrder >> 8);
    a.address[3] = uint8_t(hostOrder);
    return a;
}

// The IPv4 address of a record in host order; false when it is not IPv4.
inline bool ipv4Of(const vsock_address& a, uint32_t* hostOrder)
{
    if (a.family != 4)
        return false;
    *hostOrder = uint32_t(a.address[0]) << 24 | uint32_t(a.address[1]) << 16 | uint32_t(a.address[2]) << 8 | a.address[3];
    return true;
}

} // namespace tftp

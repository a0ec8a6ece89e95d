// The few POSIX socket calls the server and its transfers make.
#pragma once

#include "TFTPServer/TFTPPacket.h"

#include <cstdint>

namespace tftp {

// A non-blocking UDP socket bound to ip:port (host order; port 0 = any
// free one), without SO_REUSEADDR so a port in use is refused; -1 on failure.
int openUdp(uint32_t ip, uint16_t port);
// The bound port of a socket, 0 on failure.
uint16_t boundPort(int socket);
// One datagram to ip:port; false when it failed or went out short.
bool sendTo(int socket, uint32_t ip, uint16_t port, const uint8_t* bytes, size_t length);
inline bool sendTo(int socket, uint32_t ip, uint16_t port, const Packet& p)
{
    return sendTo(socket, ip, port, p.data(), p.size());
}
// Next datagram without blocking: its real length (it is dropped when longer
// than `capacity`), 0 for none, -1 on an error.
long receiveFrom(int socket, uint8_t* buffer, size_t capacity, uint32_t* ip, uint16_t* port);

// A wake-up descriptor for a thread waiting in poll.
int openWake();
void wake(int fd);
// Waits until the socket is readable (true) or the wake descriptor fired (false).
bool waitReadable(int socket, int wakeFd);
void closeFd(int& fd);

} // namespace tftp

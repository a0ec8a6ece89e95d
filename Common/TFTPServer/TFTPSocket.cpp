/*
 * Wraps the POSIX calls a TFTP transfer needs: a non-blocking bound UDP socket, single datagrams
 * sent and received with the peer's IPv4 address and port in host order, and a poll that returns
 * when a datagram arrives or an eventfd is signalled. Interrupted calls are retried; other
 * failures are traced and reported as -1, 0 or false.
 */
#include "TFTPServer/TFTPSocket.h"

#include "OSLayer/OSLayer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tftp {

static sockaddr_in socketAddress(uint32_t ip, uint16_t port)
{
    // Host-order ip and port are converted to network order; the memset clears the padding of
    // sockaddr_in.
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(ip);
    return a;
}

int openUdp(uint32_t ip, uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        OS_TRACE("tftp: socket failed, errno %d", errno);
        return -1;
    }
    sockaddr_in a = socketAddress(ip, port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        OS_TRACE("tftp: bind to port %u failed, errno %d", port, errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// After openUdp with port 0, this gives the port the kernel chose.
uint16_t boundPort(int socket)
{
    sockaddr_in a;
    socklen_t len = sizeof a;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

bool sendTo(int socket, uint32_t ip, uint16_t port, const uint8_t* bytes, size_t length)
{
    if (socket < 0)
        return false;
    sockaddr_in a = socketAddress(ip, port);
    ssize_t n;
    do {
        // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE; a datagram goes whole or not at
        // all, so a short count counts as failure.
        n = ::sendto(socket, bytes, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } while (n < 0 && errno == EINTR);
    if (n != ssize_t(length)) {
        OS_TRACE("tftp: send of %zu bytes gave %zd, errno %d", length, n, errno);
        return false;
    }
    return true;
}

long receiveFrom(int socket, uint8_t* buffer, size_t capacity, uint32_t* ip, uint16_t* port)
{
    for (;;) {
        sockaddr_in a;
        socklen_t len = sizeof a;
        // MSG_TRUNC makes recvfrom return the datagram's full length even when it was cut to
        // capacity, which is how an oversized one is spotted and skipped below.
        ssize_t n = ::recvfrom(socket, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // An ICMP error of an earlier send surfaces here; the socket stays usable.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED)
                return 0;
            OS_TRACE("tftp: receive failed, errno %d", errno);
            return -1;
        }
        if (size_t(n) > capacity) {
            OS_TRACE("tftp: dropped a datagram of %zd bytes", n);
            continue;
        }
        // An empty datagram is skipped too, so a return of 0 always means nothing is waiting.
        if (n == 0)
            continue;
        *ip = ntohl(a.sin_addr.s_addr);
        *port = ntohs(a.sin_port);
        return long(n);
    }
}

int openWake()
{
    // Each wake() adds one to the counter and nothing here reads it back, so once woken, every
    // later waitReadable on this descriptor returns false at once.
    return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

void wake(int fd)
{
    if (fd < 0)
        return;
    uint64_t one = 1;
    ssize_t n;
    do {
        n = ::write(fd, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
}

bool waitReadable(int socket, int wakeFd)
{
    pollfd fds[2];
    fds[0].fd = socket;
    fds[0].events = POLLIN;
    fds[1].fd = wakeFd;
    fds[1].events = POLLIN;
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        // No timeout; the wake descriptor is checked first, so a wake wins over data that is ready
        // at the same time.
        int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            OS_TRACE("tftp: poll failed, errno %d", errno);
            return false;
        }
        if (fds[1].revents)
            return false;
        // POLLERR counts as readable so the next receiveFrom picks up the socket's pending error.
        if (fds[0].revents & (POLLIN | POLLERR))
            return true;
        if (fds[0].revents & (POLLNVAL | POLLHUP))
            return false;
    }
}

// Leaves fd at -1, so a second call does nothing and sendTo refuses the descriptor.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace tftp

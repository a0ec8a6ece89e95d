/*
 * Moves one file over TFTP as the client, in either direction, with one UDP socket bound to the
 * local address for each transfer. read and write each build a step function that judges DATA or
 * ACK packets and supplies the next packet, and exchange runs the shared loop around it: the
 * request, waits, resends, ERROR handling and the switch to the server's transfer port. Failure
 * details (kind, code, message) live in members that exchange clears at its start, so failureText
 * describes only the latest transfer. The stop flag is shared with the owner by reference and is
 * checked on every wait.
 */
#include "SimProcessor/SimTftpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr size_t kBlock = 512;
// Each wait for an answer lasts this long, and the same packet goes out at most kTries times: the
// first send and five resends, so a silent server fails a transfer after about 6 × 300 ms.
constexpr int kWaitMs = 300;
constexpr int kTries = 6;
constexpr uint16_t kRead = 1;
constexpr uint16_t kWrite = 2;
constexpr uint16_t kData = 3;
constexpr uint16_t kAck = 4;
constexpr uint16_t kError = 5;

// Reads a big-endian 16-bit field, e.g. bytes {0x00, 0x03} give 3 (DATA).
uint16_t word16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// Opcode and block number in network order, e.g. ACK of block 258 is {0, 4, 1, 2}; DATA payload is
// appended after these four bytes.
std::vector<uint8_t> header(uint16_t opcode, uint16_t block)
{
    return {uint8_t(opcode >> 8), uint8_t(opcode), uint8_t(block >> 8), uint8_t(block)};
}

// Read or write request: opcode, the file name and a zero byte, then "octet" and a zero byte, e.g.
// "setup" gives 0,1,'s','e','t','u','p',0,'o','c','t','e','t',0.
std::vector<uint8_t> request(uint16_t opcode, const std::string& name)
{
    std::vector<uint8_t> p{uint8_t(opcode >> 8), uint8_t(opcode)};
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(0);
    const std::string mode = "octet";
    p.insert(p.end(), mode.begin(), mode.end());
    p.push_back(0);
    return p;
}

// A UDP socket bound to `address`, any port; -1 on failure.
int udpSocket(const std::string& address)
{
    // Port 0 from the value-initialised sockaddr lets the kernel choose a free port, so every
    // transfer gets its own source port.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class Socket {
public:
    // The fd may be -1; callers check valid() before sending, and the destructor closes only a
    // real descriptor.
    explicit Socket(const std::string& address) : m_fd(udpSocket(address)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool valid() const { return m_fd >= 0; }

    void sendTo(const std::vector<uint8_t>& packet, const sockaddr_in& to) const
    {
        // The result of sendto is ignored; a lost packet is handled by the resend after a time-out
        // in exchange.
        sendto(m_fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    // One packet of four bytes or more from `host` within the wait; -1 on
    // time-out or stop. `fromPort` gets its port.
    int receive(uint8_t* buffer, size_t size, in_addr host, uint16_t* fromPort, const std::atomic<bool>& stop) const
    {
        // The deadline is fixed once, so packets that are skipped (too short or from another host)
        // do not stretch the wait beyond kWaitMs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!stop) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return -1;
            pollfd p{m_fd, POLLIN, 0};
            // Time-outs and poll errors both loop back; the deadline check above then ends the
            // wait, and the stop flag is seen within one wait at most.
            if (poll(&p, 1, int(left.count())) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = recvfrom(m_fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // Only the host address is matched here; the port is checked by exchange once the
            // transfer's port is known.
            if (n < 4 || from.sin_addr.s_addr != host.s_addr)
                continue;
            *fromPort = ntohs(from.sin_port);
            return int(n);
        }
        return -1;
    }

private:
    int m_fd;
};

} // namespace

SimTftpClient::SimTftpClient(std::string localAddress, const std::atomic<bool>& stop)
    : m_local(std::move(localAddress)), m_stop(stop)
{
}

void SimTftpClient::setStallAfter(int blocks)
{
    m_stallAfter = blocks;
}

void SimTftpClient::setStrayAddress(const std::string& address)
{
    m_stray = address;
}

std::string SimTftpClient::failureText() const
{
    // Refused carries the server's own code and text, e.g. code 1 with message "x" gives "error 1
    // x".
    switch (m_failure) {
    case Failure::None:
        return "";
    case Failure::Socket:
        return "socket";
    case Failure::Refused:
        return "error " + std::to_string(m_errorCode) + " " + m_errorMessage;
    case Failure::TimedOut:
        return "timeout";
    case Failure::Stalled:
        return "stalled";
    case Failure::Stopped:
        return "stopped";
    }
    return "";
}

bool SimTftpClient::fail(Failure failure)
{
    // Records the kind and returns false so callers can write "return fail(...)".
    m_failure = failure;
    return false;
}

bool SimTftpClient::read(const std::string& server, uint16_t port, const std::string& name,
                         std::vector<uint8_t>* bytes)
{
    bytes->clear();
    // Block numbers start at 1; expected is the next DATA block to accept.
    uint16_t expected = 1;
    return exchange(kRead, server, port, name, [&](const uint8_t* packet, size_t length, std::vector<uint8_t>& next) {
        if (word16(packet) != kData)
            return Step::Ignore;
        const uint16_t block = word16(packet + 2);
        if (block != expected)
            return expected > 1 && block == uint16_t(expected - 1) ? Step::Repeat : Step::Ignore; // our ACK was lost
        // With m_stallAfter 2, blocks 1 and 2 are taken and acknowledged, and block 3 ends the
        // transfer without an ACK.
        if (m_stallAfter >= 0 && int(expected) > m_stallAfter)
            return Step::Stall;
        bytes->insert(bytes->end(), packet + 4, packet + length);
        next = header(kAck, block);
        ++expected;
        // A payload shorter than 512 bytes is the last block; Finish sends its ACK once and ends.
        // A 1024-byte file therefore ends with an empty block 3.
        return length - 4 < kBlock ? Step::Finish : Step::Send;
    });
}

bool SimTftpClient::write(const std::string& server, uint16_t port, const std::string& name,
                          const std::vector<uint8_t>& bytes)
{
    // A file of exactly 1024 bytes needs 3 blocks: two full ones and an empty one that marks the
    // end; an empty file needs one empty block.
    const size_t blocks = bytes.size() / kBlock + 1; // the last one short, maybe empty
    // The server acknowledges the request with ACK 0, so the first awaited ACK is block 0.
    uint16_t awaited = 0;
    return exchange(kWrite, server, port, name, [&](const uint8_t* packet, size_t, std::vector<uint8_t>& next) {
        if (word16(packet) != kAck || word16(packet + 2) != awaited)
            return Step::Ignore;
        // The ACK of the last block ends the transfer; next stays empty, so nothing more is sent.
        if (size_t(awaited) == blocks)
            return Step::Finish;
        // With m_stallAfter 1, block 1 is sent and its ACK ends the transfer before block 2; with
        // 0 no data is sent at all.
        if (m_stallAfter >= 0 && int(awaited) >= m_stallAfter)
            return Step::Stall;
        ++awaited;
        // Block n carries bytes from (n-1)×512; for a 700-byte file block 2 starts at 512 and
        // holds 188 bytes.
        const size_t offset = size_t(awaited - 1) * kBlock;
        const size_t length = std::min(kBlock, bytes.size() - offset);
        next = header(kData, awaited);
        next.insert(next.end(), bytes.begin() + long(offset), bytes.begin() + long(offset + length));
        return Step::Send;
    });
}

// The part both directions share: the request, the transfer's own port, the
// waits and repeats, the server's ERROR packet. `step` judges every other
// packet and gives the next one to send.
bool SimTftpClient::exchange(uint16_t opcode, const std::string& server, uint16_t port, const std::string& name,
                             const Stepper& step)
{
    // Clearing the failure state first keeps failureText at "" after a successful transfer.
    m_failure = Failure::None;
    m_errorCode = 0;
    m_errorMessage.clear();
    const Socket socket(m_local);
    if (!socket.valid())
        return fail(Failure::Socket);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (inet_pton(AF_INET, server.c_str(), &peer.sin_addr) != 1)
        return fail(Failure::Socket);
    std::vector<uint8_t> last = request(opcode, name);
    // The stray request goes out from another local address and its socket closes at once; replies
    // to it never reach the real socket.
    if (!m_stray.empty()) {
        const Socket other(m_stray);
        if (other.valid())
            other.sendTo(last, peer);
    }
    bool haveTid = false;
    // Room for a full DATA packet plus slack; a longer datagram is cut to this size by recvfrom.
    uint8_t buffer[4 + kBlock + 64];
    // last is always the packet to resend on a time-out: the request, then each DATA or ACK handed
    // over by the step.
    socket.sendTo(last, peer);
    for (int tries = 0;;) {
        if (m_stop)
            return fail(Failure::Stopped);
        uint16_t from = 0;
        const int n = socket.receive(buffer, sizeof buffer, peer.sin_addr, &from, m_stop);
        if (n < 0) {
            if (m_stop)
                return fail(Failure::Stopped);
            if (++tries >= kTries)
                return fail(Failure::TimedOut);
            socket.sendTo(last, peer);
            continue;
        }
        // Once the transfer's port is known, packets from any other port of the server host are
        // skipped without ending the transfer.
        if (haveTid && from != ntohs(peer.sin_port))
            continue;
        if (word16(buffer) == kError) {
            m_errorCode = word16(buffer + 2);
            // strnlen bounds the message to the received bytes, so an ERROR packet without a
            // closing zero still gives a proper string.
            m_errorMessage.assign(reinterpret_cast<const char*>(buffer + 4), strnlen(reinterpret_cast<const char*>(buffer + 4), size_t(n) - 4));
            return fail(Failure::Refused);
        }
        std::vector<uint8_t> next;
        const Step result = step(buffer, size_t(n), next);
        if (result == Step::Ignore)
            continue;
        // The first packet the step accepts fixes the server's transfer port; until then replies
        // are taken from any port of that host.
        if (!haveTid) {
            haveTid = true;
            peer.sin_port = htons(from); // the transfer's own port
        }
        switch (result) {
        case Step::Ignore:
            break;
        case Step::Repeat:
            socket.sendTo(last, peer);
            break;
        case Step::Send:
            // Only real progress resets the try count; a Repeat resends without giving the packet
            // fresh tries.
            tries = 0;
            last = std::move(next);
            socket.sendTo(last, peer);
            break;
        case Step::Finish:
            // For a read this is the ACK of the final block, sent once and never resent.
            if (!next.empty())
                socket.sendTo(next, peer);
            return true;
        case Step::Stall:
            return fail(Failure::Stalled);
        }
    }
}

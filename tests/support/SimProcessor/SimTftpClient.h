// The simulated processor's TFTP client (RFC 1350, octet mode, 512-byte
// blocks): reads or writes one named file from or to a server at host:port,
// from the processor's own address. It is written apart from the editor's
// TFTP code on purpose, so that the two meet as independent peers.
//
//     SimTftpClient tftp("127.0.0.2", stop);
//     std::vector<uint8_t> bytes;
//     if (!tftp.read("127.0.0.1", port, "setup", &bytes))
//         log(tftp.failureText());
//
// Each packet waits up to 300 ms for its answer and is sent at most six times.
// The stop flag ends a transfer at its next packet or wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SimTftpClient {
public:
    enum class Failure { None, Socket, Refused, TimedOut, Stalled, Stopped };

    SimTftpClient(std::string localAddress, const std::atomic<bool>& stop);

    // Misbehaviour for tests: stop silently after `blocks` data blocks (-1:
    // never), and send the first request from another local address as well
    // (a stray host) before the real one.
    void setStallAfter(int blocks);
    void setStrayAddress(const std::string& address);

    bool read(const std::string& server, uint16_t port, const std::string& name, std::vector<uint8_t>* bytes);
    bool write(const std::string& server, uint16_t port, const std::string& name, const std::vector<uint8_t>& bytes);

    // Why the last transfer failed; the code of the server's ERROR packet.
    Failure failure() const { return m_failure; }
    int errorCode() const { return m_errorCode; }
    // "error CODE MESSAGE", "timeout", "stalled", "stopped", "socket" ("" after success).
    std::string failureText() const;

private:
    enum class Step { Ignore, Repeat, Send, Finish, Stall };
    using Stepper = std::function<Step(const uint8_t* packet, size_t length, std::vector<uint8_t>& next)>;
    bool exchange(uint16_t opcode, const std::string& server, uint16_t port, const std::string& name,
                  const Stepper& step);
    bool fail(Failure failure);

    std::string m_local;
    const std::atomic<bool>& m_stop;
    int m_stallAfter = -1;
    std::string m_stray;
    Failure m_failure = Failure::None;
    int m_errorCode = 0;
    std::string m_errorMessage;
};

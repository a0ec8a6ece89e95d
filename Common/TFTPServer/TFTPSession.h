// The block exchange of one transfer, without sockets or threads: the owner
// feeds it the peer's datagrams and the time, sends what it returns and
// reports how it ended. Time is a 32-bit millisecond tick that may wrap.
#pragma once

#include "TFTPServer/TFTPPacket.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tftp {

// What one call asks of the owner: send `packet` (when not empty) to the
// peer first, then report `end` (when not Running); the session is over
// once `end` is not Running.
struct Step {
    enum End {
        Running,
        FileSent,        // every block of a read was acknowledged
        SendTimeout,     // a read gave up after its retries
        FileReceived,    // a write stored its file (the final ACK is `packet`)
        ReceiveTimeout,  // a write gave up after its retries
        Error,           // code and message: ours (in `packet`) or the peer's
    };
    Packet packet;
    End end = Running;
    int code = 0;
    std::string message;
};

// Retransmission timer on a wrapping millisecond tick.
class RetransmitTimer {
public:
    void start(uint32_t now) { m_start = now; m_running = true; }
    void stop() { m_running = false; }
    bool running() const { return m_running; }
    bool expired(uint32_t now) const { return m_running && uint32_t(now - m_start) >= kRetransmitMs; }

private:
    uint32_t m_start = 0;
    bool m_running = false;
};

class Session {
public:
    virtual ~Session() = default;
    virtual Step start(uint32_t now) = 0;
    virtual Step receive(const uint8_t* bytes, size_t length, uint32_t now) = 0;
    // Resends the last packet when its timer ran out; gives up with
    // `timeoutEnd` after the retries.
    Step tick(uint32_t now);
    bool finished() const { return m_finished; }
    int retries() const { return m_retries; }

protected:
    explicit Session(Step::End timeoutEnd) : m_timeoutEnd(timeoutEnd) {}
    Step finish(Step step);
    Step fail(uint16_t code, const std::string& message);
    // An ERROR from the peer ends the transfer without an answer.
    Step peerError(const uint8_t* bytes, size_t length);
    // Sends the next packet of the exchange and arms the retransmission.
    Step send(Packet packet, uint32_t now);
    // Reads opcode and block number of a packet that should be `opcode`.
    // False when it is not: `*end` is then what to do instead (nothing once
    // finished, otherwise the end of the transfer).
    bool readBlockPacket(const uint8_t* bytes, size_t length, uint16_t opcode, const char* wrongOpcode,
                         uint16_t* block, Step* end);
    // The packet tick() resends.
    virtual Packet lastPacket() const = 0;

    bool m_finished = false;
    int m_retries = 0;
    RetransmitTimer m_timer;

private:
    Step::End m_timeoutEnd;
};

// Sends a file the peer asked to read.
class ReadSession : public Session {
public:
    explicit ReadSession(std::vector<char> file);
    Step start(uint32_t now) override;
    Step receive(const uint8_t* bytes, size_t length, uint32_t now) override;
    uint32_t lastAcknowledged() const { return m_last; }

private:
    Packet block(uint32_t n) const;
    Packet lastPacket() const override;

    std::vector<char> m_file;
    uint32_t m_last = 0;
};

// Receives a file the peer writes. `store` keeps the complete file and may
// refuse it (size limit); `maxBytes` (0 = none) refuses a file as soon as
// it grows past what could be stored; `reserve` (optional) is asked for the
// bytes of each new block before they are kept and may refuse them (the
// room that all running writes share).
class WriteSession : public Session {
public:
    using Store = std::function<bool(const std::vector<char>&)>;
    using Reserve = std::function<bool(size_t)>;
    WriteSession(Store store, uint64_t maxBytes, Reserve reserve = Reserve());
    Step start(uint32_t now) override;
    Step receive(const uint8_t* bytes, size_t length, uint32_t now) override;
    uint32_t lastReceived() const { return m_last; }
    const std::vector<char>& received() const { return m_bytes; }

private:
    Packet lastPacket() const override;

    Store m_store;
    uint64_t m_maxBytes;
    Reserve m_reserve;
    std::vector<char> m_bytes;
    uint32_t m_last = 0;
};

} // namespace tftp

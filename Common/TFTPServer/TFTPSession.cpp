/*
 * Runs one TFTP transfer as a state machine that turns each datagram or clock reading into a Step
 * for its owner. ReadSession sends the file block by block and moves on at each matching ACK.
 * WriteSession acknowledges each DATA block and hands the whole file to its store once a short
 * block arrives. Both share Session's timer and retry count: send() arms them for each new packet,
 * tick() resends lastPacket() on expiry, and finish() stops the timer so that later calls return
 * an empty Step. start() puts out the opening packet and must come first.
 */
#include "TFTPServer/TFTPSession.h"

#include <algorithm>
#include <utility>

namespace tftp {

// Every ending goes through here, so a finished session stops retransmitting and readBlockPacket
// answers later packets with an empty Step.
Step Session::finish(Step step)
{
    m_finished = true;
    m_timer.stop();
    return step;
}

Step Session::fail(uint16_t code, const std::string& message)
{
    Step step;
    step.packet = makeError(code, message);
    step.end = Step::Error;
    step.code = code;
    step.message = message;
    return finish(std::move(step));
}

// An ERROR that does not parse still ends the transfer, reported as ErrUndefined with an empty
// message.
Step Session::peerError(const uint8_t* bytes, size_t length)
{
    ErrorPacket error;
    Step step;
    step.end = Step::Error;
    if (parseError(bytes, length, &error)) {
        step.code = error.code;
        step.message = error.message;
    } else {
        step.code = ErrUndefined;
    }
    return finish(std::move(step));
}

// Each new packet gets a fresh retry count; resends of the same packet from tick() count against
// it instead.
Step Session::send(Packet packet, uint32_t now)
{
    Step step;
    step.packet = std::move(packet);
    m_retries = 0;
    m_timer.start(now);
    return step;
}

// The checks run in this order so a peer's ERROR is recognised before it could be taken for a
// wrong opcode.
bool Session::readBlockPacket(const uint8_t* bytes, size_t length, uint16_t opcode, const char* wrongOpcode,
                              uint16_t* block, Step* end)
{
    if (m_finished) {
        *end = Step();
        return false;
    }
    uint16_t got = 0;
    if (!readU16(bytes, length, 0, &got)) {
        *end = fail(ErrIllegalOperation, "Length(Operation)");
        return false;
    }
    if (got == OpError) {
        *end = peerError(bytes, length);
        return false;
    }
    if (got != opcode) {
        *end = fail(ErrIllegalOperation, wrongOpcode);
        return false;
    }
    if (!readU16(bytes, length, 2, block)) {
        *end = fail(ErrIllegalOperation, "Length(Block)");
        return false;
    }
    return true;
}

// With kMaxRetries at N, a packet goes out once from send() and up to N more times here; the
// expiry after the Nth resend ends the session with the subclass's timeout end.
Step Session::tick(uint32_t now)
{
    if (m_finished || !m_timer.expired(now))
        return Step();
    if (m_retries >= kMaxRetries) {
        Step step;
        step.end = m_timeoutEnd;
        return finish(std::move(step));
    }
    Step step;
    step.packet = lastPacket();
    ++m_retries;
    m_timer.start(now);
    return step;
}

// ---------------------------------------------------------------- read

ReadSession::ReadSession(std::vector<char> file)
    : Session(Step::SendTimeout)
    , m_file(std::move(file))
{
}

Packet ReadSession::block(uint32_t n) const
{
    // A 64-bit offset keeps (n-1) times the block size from overflowing; an offset at or past the
    // end gives an empty DATA packet.
    uint64_t offset = uint64_t(n - 1) * kBlockSize;
    size_t length = 0;
    if (offset < m_file.size())
        length = std::min<uint64_t>(kBlockSize, m_file.size() - offset);
    return makeData(uint16_t(n), length ? m_file.data() + offset : nullptr, length);
}

Packet ReadSession::lastPacket() const
{
    return block(m_last + 1);
}

Step ReadSession::start(uint32_t now)
{
    return send(lastPacket(), now);
}

Step ReadSession::receive(const uint8_t* bytes, size_t length, uint32_t now)
{
    uint16_t b = 0;
    Step end;
    if (!readBlockPacket(bytes, length, OpAck, "NotAcknowledge", &b, &end))
        return end;

    // A repeated ACK of the block already acknowledged is dropped: answering
    // it would send every following block twice (Sorcerer's Apprentice).
    if (m_last >= 1 && b == m_last)
        return Step();
    // An ACK of 0 or one that skips ahead ends the transfer.
    if (b < 1 || b != m_last + 1)
        return fail(ErrUnknownTransferID, "BlockNumber");

    m_last = b;
    // The file is done once the acknowledged block was short: a file of exactly two blocks ends
    // only at the ACK of block 3, the empty one, since 2 * kBlockSize is not below the size.
    if (m_file.size() < uint64_t(b) * kBlockSize) {
        Step step;
        step.end = Step::FileSent;
        return finish(std::move(step));
    }
    return send(lastPacket(), now);
}

// ---------------------------------------------------------------- write

WriteSession::WriteSession(Store store, uint64_t maxBytes, Reserve reserve)
    : Session(Step::ReceiveTimeout)
    , m_store(std::move(store))
    , m_maxBytes(maxBytes)
    , m_reserve(std::move(reserve))
{
}

Packet WriteSession::lastPacket() const
{
    // Before any DATA this is ACK 0, the answer that accepts the write.
    return makeAck(uint16_t(m_last));
}

Step WriteSession::start(uint32_t now)
{
    return send(lastPacket(), now);
}

Step WriteSession::receive(const uint8_t* bytes, size_t length, uint32_t now)
{
    uint16_t b = 0;
    Step end;
    if (!readBlockPacket(bytes, length, OpData, "Data", &b, &end))
        return end;
    // More than one block of data would not fit the block's place in the file.
    if (length > kHeaderSize + kBlockSize)
        return fail(ErrIllegalOperation, "Length(Block)");

    // A repeated block: its ACK was lost, acknowledge it again.
    if (m_last >= 1 && b == m_last) {
        Step step;
        step.packet = makeAck(b);
        return step;
    }
    if (b < 1 || b != m_last + 1)
        return fail(ErrUnknownTransferID, "BlockNumber");

    size_t dataLength = length - kHeaderSize;
    // The size limit is checked before reserve, so a block refused by the limit takes none of the
    // shared room.
    if (m_maxBytes && m_bytes.size() + dataLength > m_maxBytes)
        return fail(ErrDiskFull, "");
    if (m_reserve && !m_reserve(dataLength))
        return fail(ErrDiskFull, "");
    m_last = b;
    m_bytes.insert(m_bytes.end(), bytes + kHeaderSize, bytes + length);

    // A full block means more follow; a shorter one, even an empty one, is the last, and only then
    // is the file stored.
    if (dataLength == kBlockSize)
        return send(lastPacket(), now);
    if (!m_store(m_bytes))
        return fail(ErrDiskFull, "");
    // The final ACK goes out before the file is reported received.
    Step step;
    step.packet = makeAck(b);
    step.end = Step::FileReceived;
    return finish(std::move(step));
}

} // namespace tftp

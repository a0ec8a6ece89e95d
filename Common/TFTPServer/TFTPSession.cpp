#include "TFTPServer/TFTPSession.h"

#include <algorithm>
#include <utility>

namespace tftp {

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

// ---------------------------------------------------------------- read

ReadSession::ReadSession(std::vector<char> file)
    : m_file(std::move(file))
{
}

Packet ReadSession::block(uint32_t n) const
{
    uint64_t offset = uint64_t(n - 1) * kBlockSize;
    size_t length = 0;
    if (offset < m_file.size())
        length = std::min<uint64_t>(kBlockSize, m_file.size() - offset);
    return makeData(uint16_t(n), length ? m_file.data() + offset : nullptr, length);
}

Step ReadSession::start(uint32_t now)
{
    Step step;
    step.packet = block(1);
    m_retries = 0;
    m_timer.start(now);
    return step;
}

Step ReadSession::receive(const uint8_t* bytes, size_t length, uint32_t now)
{
    if (m_finished)
        return Step();
    uint16_t opcode = 0;
    if (!readU16(bytes, length, 0, &opcode))
        return fail(ErrIllegalOperation, "Length(Operation)");
    if (opcode == OpError)
        return peerError(bytes, length);
    if (opcode != OpAck)
        return fail(ErrIllegalOperation, "NotAcknowledge");
    uint16_t b = 0;
    if (!readU16(bytes, length, 2, &b))
        return fail(ErrIllegalOperation, "Length(Block)");

    // A repeated ACK of the block already acknowledged is dropped: answering
    // it would send every following block twice (Sorcerer's Apprentice).
    if (m_last >= 1 && b == m_last)
        return Step();
    if (b < 1 || b != m_last + 1)
        return fail(ErrUnknownTransferID, "BlockNumber");

    m_last = b;
    if (m_file.size() < uint64_t(b) * kBlockSize) {
        Step step;
        step.end = Step::FileSent;
        return finish(std::move(step));
    }
    Step step;
    step.packet = block(m_last + 1);
    m_retries = 0;
    m_timer.start(now);
    return step;
}

Step ReadSession::tick(uint32_t now)
{
    if (m_finished || !m_timer.expired(now))
        return Step();
    if (m_retries >= kMaxRetries) {
        Step step;
        step.end = Step::SendTimeout;
        return finish(std::move(step));
    }
    Step step;
    step.packet = block(m_last + 1);
    ++m_retries;
    m_timer.start(now);
    return step;
}

// ---------------------------------------------------------------- write

WriteSession::WriteSession(Store store, uint64_t maxBytes)
    : m_store(std::move(store))
    , m_maxBytes(maxBytes)
{
}

Step WriteSession::start(uint32_t now)
{
    Step step;
    step.packet = makeAck(0);
    m_retries = 0;
    m_timer.start(now);
    return step;
}

Step WriteSession::receive(const uint8_t* bytes, size_t length, uint32_t now)
{
    if (m_finished)
        return Step();
    uint16_t opcode = 0;
    if (!readU16(bytes, length, 0, &opcode))
        return fail(ErrIllegalOperation, "Length(Operation)");
    if (opcode == OpError)
        return peerError(bytes, length);
    if (opcode != OpData)
        return fail(ErrIllegalOperation, "Data");
    uint16_t b = 0;
    if (!readU16(bytes, length, 2, &b))
        return fail(ErrIllegalOperation, "Length(Block)");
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
    if (m_maxBytes && m_bytes.size() + dataLength > m_maxBytes)
        return fail(ErrDiskFull, "");
    m_last = b;
    m_bytes.insert(m_bytes.end(), bytes + kHeaderSize, bytes + length);

    Step step;
    if (dataLength == kBlockSize) {
        step.packet = makeAck(b);
        m_retries = 0;
        m_timer.start(now);
        return step;
    }
    if (!m_store(m_bytes))
        return fail(ErrDiskFull, "");
    // The final ACK goes out before the file is reported received.
    step.packet = makeAck(b);
    step.end = Step::FileReceived;
    return finish(std::move(step));
}

Step WriteSession::tick(uint32_t now)
{
    if (m_finished || !m_timer.expired(now))
        return Step();
    if (m_retries >= kMaxRetries) {
        Step step;
        step.end = Step::ReceiveTimeout;
        return finish(std::move(step));
    }
    Step step;
    step.packet = makeAck(uint16_t(m_last));
    ++m_retries;
    m_timer.start(now);
    return step;
}

} // namespace tftp

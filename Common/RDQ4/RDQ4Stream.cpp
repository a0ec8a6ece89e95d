/*
 * Keeps a byte buffer with separate read and write positions, and moves fixed-width little-endian
 * integers, fixed-size string fields and raw bytes in and out of it. Every read and write goes
 * through take or put, which set a sticky failed_ flag on the first error. After that, each later
 * operation does nothing, so a caller can check the stream once at the end. The block helpers
 * reserve length and CRC fields, then fill them in with putAt once the block has been written.
 * Whole-content setters and getters limit the buffer to sizes that fit 32 bits.
 */
#include "RDQ4/RDQ4Stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Byte i supplies bits 8i and upward, so {0x34, 0x12} read as uint16_t gives 0x1234. The work is
// done in the unsigned type so no signed value is shifted; signed types get their result by
// conversion at the end.
template <typename T>
T fromLittleEndian(const uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<U>(v | (static_cast<U>(bytes[i]) << (8 * i)));
    return static_cast<T>(v);
}

template <typename T>
void toLittleEndian(T value, uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// ---- primitive moves ----------------------------------------------------------

bool RDQ4Stream::take(void* dst, std::size_t n) {
    if (failed_)
        return false;
    // The remaining room is compared instead of computing readPos_ + n, which cannot overflow. A
    // short read copies nothing, leaves readPos_ unchanged and sets failed_.
    if (readPos_ > data_.size() || n > data_.size() - readPos_) {
        failed_ = true;
        return false;
    }
    if (n != 0)
        std::memcpy(dst, data_.data() + readPos_, n);
    readPos_ += n;
    return true;
}

// Writes at writePos_ and grows data_ only when the write goes past its end. Where writePos_ lies
// inside the content, bytes already there are overwritten.
bool RDQ4Stream::put(const void* src, std::size_t n) {
    if (failed_)
        return false;
    if (n == 0)
        return true;
    if (src == nullptr || writePos_ > data_.size()) {
        failed_ = true;
        return false;
    }
    try {
        const uint64_t end = writePos_ + n;
        // A wrapped sum is smaller than its start, which catches an n that would overflow the
        // position.
        if (end < writePos_) {
            failed_ = true;
            return false;
        }
        if (end > data_.size())
            data_.resize(static_cast<std::size_t>(end));
    } catch (...) {  // allocation failure: the stream is bad, the caller hears false
        failed_ = true;
        return false;
    }
    std::memcpy(data_.data() + writePos_, src, n);
    writePos_ += n;
    return true;
}

// ---- reads --------------------------------------------------------------------

RDQ4Stream& RDQ4Stream::readString32(std::string& text) {
    char field[kString32Size];
    if (take(field, sizeof field)) {
        // The text stops at the first zero byte. A field with no zero yields the whole field, and
        // a short read leaves text unchanged.
        const char* zero = static_cast<const char*>(std::memchr(field, 0, sizeof field));
        const std::size_t length = zero ? static_cast<std::size_t>(zero - field) : sizeof field;
        try {
            text.assign(field, length);
        } catch (...) {
            failed_ = true;
        }
    }
    return *this;
}

// On a failed take, value keeps whatever it held before.
#define RDQ4_STREAM_READ(NAME, TYPE)                 \
    RDQ4Stream& RDQ4Stream::NAME(TYPE& value) {      \
        uint8_t bytes[sizeof(TYPE)];                 \
        if (take(bytes, sizeof bytes))               \
            value = fromLittleEndian<TYPE>(bytes);   \
        return *this;                                \
    }

RDQ4_STREAM_READ(read1, uint8_t)
RDQ4_STREAM_READ(read1, int8_t)
RDQ4_STREAM_READ(read2, uint16_t)
RDQ4_STREAM_READ(read2, int16_t)
RDQ4_STREAM_READ(read4, uint32_t)
RDQ4_STREAM_READ(read4, int32_t)
RDQ4_STREAM_READ(read8, uint64_t)
RDQ4_STREAM_READ(read8, int64_t)
#undef RDQ4_STREAM_READ

RDQ4Stream& RDQ4Stream::readBytes(std::vector<uint8_t>& out, std::size_t n) {
    if (failed_)
        return *this;
    // Check the length before allocating: a hostile length field must not
    // make us reserve gigabytes.
    if (readPos_ > data_.size() || n > data_.size() - readPos_) {
        failed_ = true;
        return *this;
    }
    try {
        std::vector<uint8_t> bytes(data_.begin() + static_cast<std::ptrdiff_t>(readPos_),
                                   data_.begin() + static_cast<std::ptrdiff_t>(readPos_ + n));
        // The result goes in by swap only after the copy succeeded, so a failed allocation leaves
        // out and readPos_ unchanged.
        out.swap(bytes);
        readPos_ += n;
    } catch (...) {
        failed_ = true;
    }
    return *this;
}

// ---- writes -------------------------------------------------------------------

RDQ4Stream& RDQ4Stream::writeString32(const std::string& text) {
    uint8_t field[kString32Size] = {};
    // Longer text is cut to the field size, and shorter text is padded with zeros. Text that
    // exactly fills the field is stored with no terminating zero.
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
    put(field, sizeof field);
    return *this;
}

#define RDQ4_STREAM_WRITE(NAME, TYPE)                \
    RDQ4Stream& RDQ4Stream::NAME(TYPE value) {       \
        uint8_t bytes[sizeof(TYPE)];                 \
        toLittleEndian<TYPE>(value, bytes);          \
        put(bytes, sizeof bytes);                    \
        return *this;                                \
    }

RDQ4_STREAM_WRITE(write1, uint8_t)
RDQ4_STREAM_WRITE(write2, uint16_t)
RDQ4_STREAM_WRITE(write4, uint32_t)
RDQ4_STREAM_WRITE(write8, uint64_t)
#undef RDQ4_STREAM_WRITE

RDQ4Stream& RDQ4Stream::writeBytes(const void* data, std::size_t n) {
    put(data, n);
    return *this;
}

// ---- whole content --------------------------------------------------------------

bool RDQ4Stream::setContent(const void* bytes, uint32_t length) {
    // Clears any earlier failure. Reads restart at 0 and writePos_ moves to the end, so later
    // writes append.
    failed_ = false;
    readPos_ = 0;
    writePos_ = 0;
    if (bytes == nullptr && length != 0) {
        data_.clear();
        failed_ = true;
        return false;
    }
    try {
        const uint8_t* b = static_cast<const uint8_t*>(bytes);
        std::vector<uint8_t> copy(b, b + length);
        data_.swap(copy);
    } catch (...) {
        data_.clear();
        failed_ = true;
        return false;
    }
    writePos_ = data_.size();
    return true;
}

bool RDQ4Stream::setContent(std::vector<uint8_t>&& bytes) {
    failed_ = false;
    readPos_ = 0;
    writePos_ = 0;
    // The 32-bit size limit matches the uint32_t length taken by the other setContent.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        data_.clear();
        bytes.clear();
        failed_ = true;
        return false;
    }
    data_.swap(bytes);
    bytes.clear();
    writePos_ = data_.size();
    return true;
}

bool RDQ4Stream::getContent(std::vector<uint8_t>& out) {
    if (failed_)
        return false;
    if (data_.size() > std::numeric_limits<uint32_t>::max())
        return false;
    try {
        // The copy leaves the stream's content in place and marks all of it as read.
        std::vector<uint8_t> copy(data_);
        out.swap(copy);
    } catch (...) {
        return false;
    }
    readPos_ = data_.size();
    return true;
}

bool RDQ4Stream::takeContent(std::vector<uint8_t>& out) {
    if (failed_ || data_.size() > std::numeric_limits<uint32_t>::max())
        return false;
    // The buffer is moved out. The stream is left empty, with both positions at 0.
    out.swap(data_);
    data_.clear();
    data_.shrink_to_fit();
    readPos_ = 0;
    writePos_ = 0;
    return true;
}

// ---- block helpers ------------------------------------------------------------

uint32_t RDQ4Stream::crc32(const uint8_t* data, std::size_t n) {
    // The result is zlib's CRC-32, begun from zlib's initial value and fed in pieces of at most
    // 2^30 bytes.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes 32-bit lengths; feed larger spans in pieces.
    while (n > 0) {
        const uInt piece = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        crc = ::crc32(crc, data, piece);
        data += piece;
        n -= piece;
    }
    return static_cast<uint32_t>(crc);
}

bool RDQ4Stream::padTo4() {
    static const uint8_t zeros[3] = {0, 0, 0};
    const uint64_t r = writePos_ % 4;
    // For example, writePos_ 10 gives r = 2, so two zeros bring it to 12. Aligned input writes
    // nothing and only reports the failure state.
    return r == 0 ? !failed_ : put(zeros, static_cast<std::size_t>(4 - r));
}

// Overwrites 4 bytes that must already lie inside the content, then puts the
// write position back at the end of the content.
bool RDQ4Stream::putAt(uint64_t position, uint32_t value) {
    if (failed_)
        return false;
    // All four bytes must lie inside the content; a field that would reach past the end fails the
    // stream.
    if (position > data_.size() || data_.size() - position < 4) {
        failed_ = true;
        return false;
    }
    toLittleEndian<uint32_t>(value, data_.data() + position);
    writePos_ = data_.size();
    return true;
}

// Stores writePos_ - from as a 32-bit value at target.
bool RDQ4Stream::patchAt(uint64_t target, uint64_t from) {
    if (failed_)
        return false;
    const uint64_t end = writePos_;
    // A start behind the end, or a block too long for its 32-bit length field,
    // would store a wrapped length that readers then trust.
    if (from > end || end - from > std::numeric_limits<uint32_t>::max()) {
        failed_ = true;
        return false;
    }
    return putAt(target, static_cast<uint32_t>(end - from));
}

bool RDQ4Stream::patchLength(uint64_t p) {
    // The length includes its own field. With the field at 8 and writePos_ at 20, bytes 8 to 11
    // receive 12.
    return patchAt(p, p);
}

// The length is counted from p but stored at p + 4. With p = 8 and writePos_ = 20, bytes 12 to 15
// receive 12.
bool RDQ4Stream::patchLengthAfter(uint64_t p) {
    if (p > std::numeric_limits<uint64_t>::max() - 4) {
        failed_ = true;
        return false;
    }
    return patchAt(p + 4, p);
}

bool RDQ4Stream::writeCrc(uint64_t p) {
    // The CRC covers bytes p up to writePos_ and is stored in the four bytes just before p. A p
    // below 4 leaves no room for it and fails the stream.
    if (failed_)
        return false;
    const uint64_t end = writePos_;
    if (p < 4 || p > end || end > data_.size()) {
        failed_ = true;
        return false;
    }
    const uint32_t crc = crc32(data_.data() + p, static_cast<std::size_t>(end - p));
    return putAt(p - 4, crc);
}

// The in-memory byte stream under the project file and the synchronisation
// files. It never touches a file or socket: callers hand bytes in with
// setContent and take them out with getContent.
//
// Every multi-byte value is little-endian with no alignment. The read and the
// write position are independent offsets from the start of the content; the
// content is every byte written so far, back-patched bytes included.
//
// Nothing here throws. A read past the end of the content (or an allocation
// failure) puts the stream into a failed state: the operation changes neither
// the caller's variable nor the position, and every later read, write and
// helper fails too until setContent starts over. That lets a block reader
// chain its reads and check once:
//
//     uint32_t crc = 0, length = 0;
//     if (!stream.read4(crc).read4(length)) return false;
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RDQ4Stream {
public:
    // Width of the fixed text field.
    static constexpr std::size_t kString32Size = 32;

    RDQ4Stream() = default;
    ~RDQ4Stream() = default;
    RDQ4Stream(const RDQ4Stream&) = delete;
    RDQ4Stream& operator=(const RDQ4Stream&) = delete;

    // False once any operation has failed (until setContent).
    bool ok() const { return !failed_; }
    explicit operator bool() const { return !failed_; }

    // ---- reads: the next N bytes at the read position --------------------
    // A text field: the bytes before the first zero, or all 32 when none is zero.
    RDQ4Stream& readString32(std::string& text);
    RDQ4Stream& read1(uint8_t& value);
    RDQ4Stream& read1(int8_t& value);
    RDQ4Stream& read2(uint16_t& value);
    RDQ4Stream& read2(int16_t& value);
    RDQ4Stream& read4(uint32_t& value);
    RDQ4Stream& read4(int32_t& value);
    RDQ4Stream& read8(uint64_t& value);
    RDQ4Stream& read8(int64_t& value);
    // Raw bytes (chunk data). `out` is replaced only when all n bytes are there.
    RDQ4Stream& readBytes(std::vector<uint8_t>& out, std::size_t n);

    // ---- writes: N bytes at the write position ---------------------------
    // A text field: the first min(length, 32) bytes, then zeros up to 32. A text
    // of 32 bytes or more is stored without a terminating zero.
    RDQ4Stream& writeString32(const std::string& text);
    RDQ4Stream& write1(uint8_t value);
    RDQ4Stream& write2(uint16_t value);
    RDQ4Stream& write4(uint32_t value);
    RDQ4Stream& write8(uint64_t value);
    RDQ4Stream& writeBytes(const void* data, std::size_t n);

    // ---- positions -------------------------------------------------------
    uint64_t readPosition() const { return readPos_; }
    uint64_t writePosition() const { return writePos_; }
    uint64_t size() const { return data_.size(); }
    // True when the read position has reached the end of the content.
    bool atEnd() const { return readPos_ >= data_.size(); }
    // The content itself, for checks that look at a whole block (a CRC) without
    // moving the read position. Valid until the next write or setContent.
    const uint8_t* contentData() const { return data_.data(); }
    // Room for n bytes of content, so a large file is not copied while it grows.
    void reserve(std::size_t n) {
        try {
            data_.reserve(n);
        } catch (...) {  // only a hint: writing reports a real shortage
        }
    }

    // ---- whole content ---------------------------------------------------
    // Replaces the content with `length` bytes and clears the failed state.
    // Read position 0, write position at the end.
    bool setContent(const void* bytes, uint32_t length);
    // The same with `bytes` taken over as the content instead of copied (a
    // large file is not copied once more on its way in); `bytes` is left
    // empty. Fails, leaving the stream empty and failed, for more bytes than
    // a 32-bit length holds.
    bool setContent(std::vector<uint8_t>&& bytes);
    // A copy of the whole content. Fails (leaving `out` untouched) when the
    // content does not fit the 32-bit length the file formats use. The write
    // position is kept; the read position is left at the end of the content.
    bool getContent(std::vector<uint8_t>& out);
    // Like getContent, but hands the content itself over instead of a copy (a
    // large project is not copied once more on its way to the file); the
    // stream is empty afterwards.
    bool takeContent(std::vector<uint8_t>& out);

    // ---- block helpers -----------------------------------------------------
    // "end" below is the write position at the moment of the call; the block
    // writers keep it at the end of the content. Each helper leaves the write
    // position at the end of the content.

    // Writes zero bytes until the write position is a multiple of 4, counted
    // from the start of the stream.
    bool padTo4();
    // CRC-32 of the bytes from p to end, written as a 4-byte value at p - 4.
    // The read position is kept.
    bool writeCrc(uint64_t p);
    // Writes (end - p) as a 4-byte value at p.
    bool patchLength(uint64_t p);
    // Writes (end - p) as a 4-byte value at p + 4.
    bool patchLengthAfter(uint64_t p);

    // The CRC-32 of file formats (reflected 0xEDB88320, as zlib computes it).
    static uint32_t crc32(const uint8_t* data, std::size_t n);

private:
    bool take(void* dst, std::size_t n);
    bool put(const void* src, std::size_t n);
    bool putAt(uint64_t position, uint32_t value);
    bool patchAt(uint64_t target, uint64_t from);

    std::vector<uint8_t> data_;
    uint64_t readPos_ = 0;
    uint64_t writePos_ = 0;
    bool failed_ = false;
};

/*
 * Builds TFTP packets as byte vectors and parses incoming ones. Each builder writes the opcode and
 * a second 16-bit field big-endian through putU16, then data bytes or NUL-terminated strings.
 * Parsers read 16-bit fields only through readU16, which checks the length first, and read strings
 * through takeString, which accepts a missing final NUL. parseRequest checks in a fixed order:
 * length, opcode, name, mode.
 */
#include "TFTPServer/TFTPPacket.h"

#include <cstring>

namespace tftp {

// Only codes 1 to 7 have names; ErrUndefined (0) has no case and gets "Unknown" like any other
// code.
const char* errorName(int code)
{
    switch (code) {
    case ErrFileNotFound: return "FileNotFound";
    case ErrAccessViolation: return "AccessViolation";
    case ErrDiskFull: return "DiskFull";
    case ErrIllegalOperation: return "IllegalOperation";
    case ErrUnknownTransferID: return "UnknownTransferID";
    case ErrFileAlreadyExists: return "FileAlreadyExists";
    case ErrNoSuchUser: return "NoSuchUser";
    default: return "Unknown";
    }
}

bool readU16(const uint8_t* bytes, size_t length, size_t offset, uint16_t* value)
{
    // Two bytes are needed from offset: with length 3 and offset 2, 3 < 4 and the read is refused;
    // a null buffer is refused whatever the length.
    if (!bytes || length < offset + 2)
        return false;
    *value = uint16_t((bytes[offset] << 8) | bytes[offset + 1]);
    return true;
}

static void putU16(Packet& p, uint16_t v)
{
    p.push_back(uint8_t(v >> 8));
    p.push_back(uint8_t(v & 0xff));
}

Packet makeData(uint16_t block, const char* data, size_t length)
{
    Packet p;
    p.reserve(kHeaderSize + length);
    putU16(p, OpData);
    putU16(p, block);
    // The guard lets data be null when length is 0; such a 4-byte packet is, by RFC 1350, a final
    // block with no data.
    if (length)
        p.insert(p.end(), reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
    return p;
}

Packet makeAck(uint16_t block)
{
    Packet p;
    p.reserve(kHeaderSize);
    putU16(p, OpAck);
    putU16(p, block);
    return p;
}

Packet makeError(uint16_t code, const std::string& message)
{
    Packet p;
    p.reserve(kHeaderSize + message.size() + 1);
    putU16(p, OpError);
    putU16(p, code);
    p.insert(p.end(), message.begin(), message.end());
    p.push_back(0);
    return p;
}

Packet makeRequest(uint16_t opcode, const std::string& name, const std::string& mode)
{
    Packet p;
    putU16(p, opcode);
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(0);
    p.insert(p.end(), mode.begin(), mode.end());
    // Opcode 1, name "a" and mode "octet" give 10 bytes: 0 1 'a' 0 'o' 'c' 't' 'e' 't' 0.
    p.push_back(0);
    return p;
}

// Bytes from `offset` up to the next NUL or the end; `offset` moves past the NUL.
static std::string takeString(const uint8_t* bytes, size_t length, size_t& offset)
{
    if (offset >= length)
        return std::string();
    const uint8_t* start = bytes + offset;
    const void* nul = std::memchr(start, 0, length - offset);
    size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - start) : length - offset;
    // For the bytes 'a', 'b', NUL, 'c' from offset 0, n is 2 and offset becomes 3; with no NUL,
    // offset ends at length.
    offset += n + (nul ? 1 : 0);
    return std::string(reinterpret_cast<const char*>(start), n);
}

// RFC 1350: the mode may be written in any mix of upper and lower case.
// ASCII only; the locale has no say in a protocol word.
static bool isMode(const std::string& word, const char* mode)
{
    size_t i = 0;
    for (; i < word.size() && mode[i]; ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != mode[i])
            return false;
    }
    // Both words must end together: "OCTETS" leaves the loop at the NUL of mode with i 5 but size
    // 6, and "Oct" stops with i 3 while mode[3] is still 'e'; both fail.
    return i == word.size() && mode[i] == 0;
}

RequestStatus parseRequest(const uint8_t* bytes, size_t length, Request* request)
{
    uint16_t opcode = 0;
    if (!readU16(bytes, length, 0, &opcode))
        return RequestStatus::Short;
    // The opcode is stored before it is checked, so a caller sees it on BadOpcode too; on Short
    // the request keeps what it held.
    request->opcode = opcode;
    request->name.clear();
    request->mode.clear();
    if (opcode != OpReadRequest && opcode != OpWriteRequest)
        return RequestStatus::BadOpcode;
    size_t offset = 2;
    request->name = takeString(bytes, length, offset);
    if (request->name.empty())
        return RequestStatus::NoName;
    // A packet that ends after the name gives an empty mode, which every isMode test rejects, so
    // it is BadMode.
    request->mode = takeString(bytes, length, offset);
    // All three modes move the bytes unchanged.
    if (!isMode(request->mode, "netascii") && !isMode(request->mode, "octet") && !isMode(request->mode, "mail"))
        return RequestStatus::BadMode;
    return RequestStatus::Ok;
}

bool parseError(const uint8_t* bytes, size_t length, ErrorPacket* error)
{
    uint16_t opcode = 0;
    if (!readU16(bytes, length, 0, &opcode) || opcode != OpError)
        return false;
    if (!readU16(bytes, length, 2, &error->code))
        return false;
    size_t offset = 4;
    // A packet of exactly 4 bytes is accepted with an empty message.
    error->message = takeString(bytes, length, offset);
    return true;
}

} // namespace tftp

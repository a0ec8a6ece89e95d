// TFTP packets (RFC 1350) as bytes: building and parsing, no sockets.
// Every parser checks the length before it reads a field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tftp {

enum Opcode : uint16_t {
    OpReadRequest = 1,
    OpWriteRequest = 2,
    OpData = 3,
    OpAck = 4,
    OpError = 5,
};

enum ErrorCode : uint16_t {
    ErrUndefined = 0,
    ErrFileNotFound = 1,
    ErrAccessViolation = 2,
    ErrDiskFull = 3,
    ErrIllegalOperation = 4,
    ErrUnknownTransferID = 5,
    ErrFileAlreadyExists = 6,
    ErrNoSuchUser = 7,
};

constexpr size_t kBlockSize = 512;
constexpr size_t kHeaderSize = 4;
// Datagrams are read into blocks of this size; longer ones are dropped.
constexpr size_t kReceiveBufferSize = 2048;
constexpr uint32_t kRetransmitMs = 1000;
constexpr int kMaxRetries = 5;
// Block numbers are 16 bits and never wrap: the last block that can be moved.
constexpr uint32_t kMaxBlock = 65535;

using Packet = std::vector<uint8_t>;

// "FileNotFound", "AccessViolation", ... ; "Unknown" for any other code.
const char* errorName(int code);

// Big-endian 16-bit field at `offset`; false when the packet is too short.
bool readU16(const uint8_t* bytes, size_t length, size_t offset, uint16_t* value);

Packet makeData(uint16_t block, const char* data, size_t length);
Packet makeAck(uint16_t block);
Packet makeError(uint16_t code, const std::string& message);
Packet makeRequest(uint16_t opcode, const std::string& name, const std::string& mode);

enum class RequestStatus {
    Ok,
    Short,       // shorter than an opcode
    BadOpcode,   // neither a read nor a write request
    NoName,      // no file name
    BadMode,     // not "netascii", "octet" or "mail" (in any case)
};

struct Request {
    uint16_t opcode = 0;
    std::string name;
    std::string mode;  // as the peer wrote it
};

// Name: bytes from offset 2 to the first NUL (or the end); mode: up to the
// next NUL (or the end). Anything after the mode (option fields) is ignored.
RequestStatus parseRequest(const uint8_t* bytes, size_t length, Request* request);

struct ErrorPacket {
    uint16_t code = 0;
    std::string message;
};

// An ERROR packet from a peer; the message stops at its NUL or at the end.
bool parseError(const uint8_t* bytes, size_t length, ErrorPacket* error);

} // namespace tftp

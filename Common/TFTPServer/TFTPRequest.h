// What the server does with one datagram on its request port, decided from
// the bytes, the sender and the file table alone.
#pragma once

#include "TFTPServer/TFTPFileTable.h"
#include "TFTPServer/TFTPPacket.h"

#include <cstdint>
#include <string>

namespace tftp {

struct RequestDecision {
    enum Kind {
        Read,   // start a read transfer of `name`
        Write,  // start a write transfer of `name`, at most `maxBytes` (0 = any)
        Refuse, // answer with ERROR `code` / `message`
    };
    Kind kind = Refuse;
    std::string name;
    uint64_t maxBytes = 0;
    uint16_t code = ErrIllegalOperation;
    std::string message;
    // Whether the refusal belongs to the running operation and reaches the
    // observer; a stranger's request does not.
    bool report = true;
    // Refused only because the server runs all the transfers it may.
    bool busy = false;
};

// `fromPeer`: the sender is the processor the server was opened for.
// `busy`: the server runs all the transfers it may; a request that would
// start one is refused with ERROR 0 "Busy", which the observer never hears
// of (it is no transfer of the running operation, and a burst of forged
// requests must not end that operation).
RequestDecision decideRequest(const uint8_t* bytes, size_t length, bool fromPeer, const TFTPFileTable& files,
                              bool busy = false);

} // namespace tftp

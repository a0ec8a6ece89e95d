// What a TFTP server reports about its transfers. Called on the server's
// tasks (never on the creator's thread): hand the call on, do not block, and
// never destroy the server from inside a call.
#pragma once

#include "TFTPServer/TFTPAddress.h"

#include <string>

class TFTPServer;

class ITFTPServerObserver {
public:
    // A write transfer stored its file (its final ACK is already sent).
    virtual void fileReceived(TFTPServer* server, const vsock_address& peer, const std::string& name) = 0;
    // A write transfer gave up after its retries.
    virtual void receiveTimeout(TFTPServer* server, const vsock_address& peer, const std::string& name) = 0;
    // Every block of a read transfer was acknowledged.
    virtual void fileSent(TFTPServer* server, const vsock_address& peer, const std::string& name) = 0;
    // A read transfer gave up after its retries.
    virtual void sendTimeout(TFTPServer* server, const vsock_address& peer, const std::string& name) = 0;
    // A transfer of the processor ended in an error: ours (the ERROR packet we
    // sent) or the processor's own ERROR packet (its code and message), or
    // code 0 "Send" when a packet could not be sent.
    virtual void transferError(TFTPServer* server, const vsock_address& peer, int code, const std::string& message) = 0;

protected:
    ~ITFTPServerObserver() = default;
};

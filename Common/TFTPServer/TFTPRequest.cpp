/*
 * Decides a request from the request port in a fixed order: sender, parse, then whether the file
 * exists (read) or may be written, and only last the busy state, so a request that is refused
 * anyway gets its real error instead of "Busy".
 */
#include "TFTPServer/TFTPRequest.h"

namespace tftp {

static RequestDecision refuse(uint16_t code, bool report = true)
{
    RequestDecision d;
    d.kind = RequestDecision::Refuse;
    d.code = code;
    d.report = report;
    return d;
}

static RequestDecision refuseBusy()
{
    RequestDecision d = refuse(ErrUndefined, false);
    d.message = "Busy";
    d.busy = true;
    return d;
}

RequestDecision decideRequest(const uint8_t* bytes, size_t length, bool fromPeer, const TFTPFileTable& files,
                              bool busy)
{
    // A stranger is refused before its bytes are parsed, and is never reported.
    if (!fromPeer)
        return refuse(ErrAccessViolation, false);

    Request request;
    switch (parseRequest(bytes, length, &request)) {
    case RequestStatus::Short:
    case RequestStatus::BadOpcode:
    case RequestStatus::BadMode:
        return refuse(ErrIllegalOperation);
    case RequestStatus::NoName:
        return refuse(ErrFileNotFound);
    case RequestStatus::Ok:
        break;
    }

    RequestDecision d;
    d.name = request.name;
    if (request.opcode == OpReadRequest) {
        if (!files.contains(request.name))
            return refuse(ErrFileNotFound);
        if (busy)
            return refuseBusy();
        d.kind = RequestDecision::Read;
        return d;
    }
    // A peer writes only what the running operation expects, and never over
    // a file the editor offers.
    if (files.isOffered(request.name))
        return refuse(ErrFileAlreadyExists);
    if (!files.isWritable(request.name))
        return refuse(ErrAccessViolation);
    if (busy)
        return refuseBusy();
    d.kind = RequestDecision::Write;
    // room gives 0 when the table has no limit, which the write transfer reads as any size.
    d.maxBytes = files.room(request.name);
    return d;
}

} // namespace tftp

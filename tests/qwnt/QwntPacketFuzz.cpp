// Packet parsing on arbitrary datagrams: every accepted packet must convert
// into a host record without reading outside the datagram.
#include "qwnt/QwntManager.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the datagram's size, so any read past it is caught.
    std::vector<uint8_t> datagram(data, data + size);
    QwntPacketView view;
    if (QwntManager::parsePacket(datagram.data(), uint32_t(size), &view) != QWNT_OK)
        return 0;
    static QwntLocalHost host;
    vsock_address a{};
    a.family = 4;
    QwntManager::toHost(view, a, a, &host);
    if (host.nameLength == 0 || host.dataLength > QWNT_DATA_MAX)
        __builtin_trap();
    return 0;
}

// Packet handling on arbitrary bytes: the request decision and both block
// exchanges, fed datagrams cut from the input with ticks in between.
#include "TFTPServer/TFTPRequest.h"
#include "TFTPServer/TFTPSession.h"

#include <cstdlib>

using namespace tftp;

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

static void checkStep(const Session& s, const Step& step)
{
    check(step.packet.size() <= kHeaderSize + kBlockSize);
    check(step.end == Step::Running || s.finished());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFTPFileTable files(4096);
    files.put("setup", std::vector<char>(1500, 'a'));
    files.setWritable({"scene_1", "setup"});
    for (bool fromPeer : {true, false}) {
        RequestDecision d = decideRequest(data, size, fromPeer, files);
        check(fromPeer || d.kind == RequestDecision::Refuse);
        Request r;
        parseRequest(data, size, &r);
    }

    ReadSession read(std::vector<char>(1500, 'b'));
    WriteSession write([&](const std::vector<char>& b) { return files.receive("scene_1", b); }, files.room("scene_1"));
    uint32_t now = 0xFFFFF000u;
    checkStep(read, read.start(now));
    checkStep(write, write.start(now));
    // Each datagram: one length byte, one byte of elapsed time in 100 ms, then the bytes.
    size_t pos = 0;
    while (pos + 2 <= size) {
        size_t len = data[pos];
        now += uint32_t(data[pos + 1]) * 100;
        pos += 2;
        if (len > size - pos)
            len = size - pos;
        checkStep(read, read.tick(now));
        checkStep(write, write.tick(now));
        bool readDone = read.finished(), writeDone = write.finished();
        Step r = read.receive(data + pos, len, now);
        Step w = write.receive(data + pos, len, now);
        checkStep(read, r);
        checkStep(write, w);
        check(!readDone || (r.packet.empty() && r.end == Step::Running));
        check(!writeDone || (w.packet.empty() && w.end == Step::Running));
        pos += len;
    }
    check(files.total() <= 4096);
    return 0;
}

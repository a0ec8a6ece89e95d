// The block exchange driven by hand: packets in, time by number.
#include "TFTPServer/TFTPSession.h"

#include <gtest/gtest.h>

using namespace tftp;

namespace {

// Byte i is i*7+3 kept to its low 8 bits, so each position differs from its neighbours: byte 1 is
// 10, and byte 37 is 262, which wraps to 6. A block that is sent twice, out of order or cut short
// therefore changes the bytes that are compared.
std::vector<char> fileOf(size_t size)
{
    std::vector<char> f(size);
    for (size_t i = 0; i < size; ++i)
        f[i] = char(i * 7 + 3);
    return f;
}

// Every payload byte is the low byte of the block number. Tests that only care about block numbers
// and lengths use it.
Packet dataOf(uint16_t block, size_t size)
{
    std::vector<char> d(size, char(block));
    return makeData(block, d.data(), d.size());
}

// The tick defaults to 0, so time stands still unless a test passes a time. That keeps
// retransmission out of tests that only exchange packets.
Step feed(Session& s, const Packet& p, uint32_t now = 0)
{
    return s.receive(p.data(), p.size(), now);
}

// The block number and data length of a DATA packet, or -1.
int dataBlock(const Packet& p)
{
    uint16_t op = 0, b = 0;
    // Reads the 16-bit opcode at offset 0 and the block at offset 2. A packet that is too short or
    // is not DATA gives -1, which never equals an expected block number.
    if (!readU16(p.data(), p.size(), 0, &op) || op != OpData || !readU16(p.data(), p.size(), 2, &b))
        return -1;
    return b;
}

// Checks that the step reports the code and message and that the packet to send is exactly the
// ERROR packet built from them. `what` labels each failure.
void expectError(const Step& s, int code, const std::string& message, const char* what)
{
    EXPECT_EQ(s.end, Step::Error) << what;
    EXPECT_EQ(s.code, code) << what;
    EXPECT_EQ(s.message, message) << what;
    EXPECT_EQ(s.packet, makeError(uint16_t(code), message)) << what;
}

} // namespace

TEST(TFTPReadSession, SendsFilesBlockByBlock)
{
    struct Case {
        size_t size;
        std::vector<size_t> blocks; // data length of each DATA packet
    };
    // `blocks` lists the payload length of each DATA packet. A size that is a multiple of 512
    // needs a trailing empty block to end the transfer: 1024 gives 512, 512, 0, while 1000 gives
    // 512 and 488.
    const Case cases[] = {
        {0, {0}}, {1, {1}}, {511, {511}}, {512, {512, 0}}, {1000, {512, 488}}, {1024, {512, 512, 0}},
    };
    for (const Case& c : cases) {
        std::vector<char> file = fileOf(c.size);
        ReadSession s(file);
        Step step = s.start(0);
        std::vector<char> got;
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            // Block numbers start at 1.
            uint16_t n = uint16_t(i + 1);
            ASSERT_EQ(dataBlock(step.packet), n) << c.size;
            // Each DATA packet has a 4-byte header (opcode, block) before the payload.
            ASSERT_EQ(step.packet.size(), 4 + c.blocks[i]) << c.size << " block " << n;
            got.insert(got.end(), step.packet.begin() + 4, step.packet.end());
            ASSERT_EQ(step.end, Step::Running);
            // ACKs the block just checked. After the ACK of the last block the step must be
            // FileSent, with nothing left to send.
            step = feed(s, makeAck(n));
        }
        EXPECT_EQ(step.end, Step::FileSent) << c.size;
        EXPECT_TRUE(step.packet.empty());
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(got, file) << c.size;
    }
}

TEST(TFTPReadSession, RepeatedAckSendsNothing)
{
    // 2000 bytes make four blocks (512, 512, 512, 464), so blocks 2 and 3 exist.
    ReadSession s(fileOf(2000));
    s.start(0);
    Step step = feed(s, makeAck(1));
    EXPECT_EQ(dataBlock(step.packet), 2);
    // A delayed duplicate of ACK 1 must not make block 2 go out twice.
    step = feed(s, makeAck(1));
    EXPECT_TRUE(step.packet.empty());
    EXPECT_EQ(step.end, Step::Running);
    step = feed(s, makeAck(2));
    EXPECT_EQ(dataBlock(step.packet), 3);
}

TEST(TFTPReadSession, ViolationsEndTheTransfer)
{
    struct Case {
        const char* what;
        std::vector<Packet> before; // accepted ACKs first
        Packet packet;
        int code;
        std::string message;
    };
    // Packet{0} is one byte, too short for an opcode. Packet{0, 4, 0} has the ACK opcode but only
    // one byte of block number. The "before" ACKs bring the session to the state in which the bad
    // packet arrives.
    const Case cases[] = {
        {"ACK 0", {}, makeAck(0), 5, "BlockNumber"},
        {"ACK 3 after ACK 1", {makeAck(1)}, makeAck(3), 5, "BlockNumber"},
        {"ACK from the past", {makeAck(1), makeAck(2)}, makeAck(1), 5, "BlockNumber"},
        {"one byte", {}, Packet{0}, 4, "Length(Operation)"},
        {"empty", {}, Packet{}, 4, "Length(Operation)"},
        {"DATA instead of ACK", {}, dataOf(1, 10), 4, "NotAcknowledge"},
        {"request on the transfer port", {}, makeRequest(1, "a", "octet"), 4, "NotAcknowledge"},
        {"ACK of 3 bytes", {}, Packet{0, 4, 0}, 4, "Length(Block)"},
    };
    for (const Case& c : cases) {
        // 5000 bytes are ten blocks, so ACKs 1 to 3 are all in range and each error comes from the
        // order of the ACKs, not from the end of the file.
        ReadSession s(fileOf(5000));
        s.start(0);
        for (const Packet& p : c.before)
            ASSERT_EQ(feed(s, p).end, Step::Running) << c.what;
        expectError(feed(s, c.packet), c.code, c.message, c.what);
        EXPECT_TRUE(s.finished()) << c.what;
        // Nothing more comes out of a finished transfer.
        EXPECT_TRUE(feed(s, makeAck(1)).packet.empty()) << c.what;
        // A tick far past any deadline produces no retransmission once the session is finished.
        EXPECT_TRUE(s.tick(100000).packet.empty()) << c.what;
    }
}

TEST(TFTPSession, PeerErrorIsReportedNotAnswered)
{
    ReadSession r(fileOf(10));
    r.start(0);
    // The step carries the peer's own code and message. The empty packet means no ERROR is sent
    // back to the peer.
    Step step = feed(r, makeError(3, "disk full"));
    EXPECT_EQ(step.end, Step::Error);
    EXPECT_EQ(step.code, 3);
    EXPECT_EQ(step.message, "disk full");
    EXPECT_TRUE(step.packet.empty());

    WriteSession w([](const std::vector<char>&) { return true; }, 0);
    w.start(0);
    // This is opcode 5 with nothing after it. It still ends the transfer, with code 0 and no
    // reply.
    Packet truncated{0, 5, 0};
    step = feed(w, truncated);
    EXPECT_EQ(step.end, Step::Error);
    EXPECT_EQ(step.code, 0);
    EXPECT_TRUE(step.packet.empty());
}

TEST(TFTPSession, SilentPeerGetsFiveRetransmissionsThenTimesOut)
{
    // Once from zero and once across the 32-bit wrap of the tick.
    for (uint32_t t0 : {0u, 0xFFFFFF00u}) {
        ReadSession r(fileOf(700));
        WriteSession w([](const std::vector<char>&) { return true; }, 0);
        // The packets a silent peer should get again: DATA block 1 from the read session, and ACK
        // 0 from the write session.
        Packet first[2] = {r.start(t0).packet, w.start(t0).packet};
        Session* sessions[2] = {&r, &w};
        for (int k = 0; k < 2; ++k) {
            Session& s = *sessions[k];
            uint32_t now = t0;
            for (int retry = 1; retry <= 5; ++retry) {
                // One tick before each 1000-tick deadline nothing goes out.
                EXPECT_TRUE(s.tick(now + 999).packet.empty()) << t0 << " retry " << retry;
                now += 1000;
                Step step = s.tick(now);
                EXPECT_EQ(step.packet, first[k]) << t0 << " retry " << retry;
                EXPECT_EQ(step.end, Step::Running);
                EXPECT_EQ(s.retries(), retry);
            }
            EXPECT_EQ(s.tick(now + 999).end, Step::Running);
            Step last = s.tick(now + 1000);
            EXPECT_TRUE(last.packet.empty());
            // The read session waits for an ACK and ends with SendTimeout; the write session waits
            // for DATA and ends with ReceiveTimeout.
            EXPECT_EQ(last.end, k == 0 ? Step::SendTimeout : Step::ReceiveTimeout) << t0;
            // Start 0xFFFFFF00 plus 6000 wraps to 5744. The unsigned difference is still 6000,
            // which shows the deadlines are measured across the wrap.
            EXPECT_EQ(uint32_t(now + 1000 - t0), 6000u);
        }
    }
}

TEST(TFTPSession, AcceptedPacketRestartsTimerAndRetries)
{
    ReadSession r(fileOf(1500));
    r.start(0);
    r.tick(1000);
    r.tick(2000);
    EXPECT_EQ(r.retries(), 2);
    // The ACK at 2500 resets the retry count and restarts the timer, so the next retransmission is
    // due at 3500, not at 3000.
    Step step = feed(r, makeAck(1), 2500);
    EXPECT_EQ(dataBlock(step.packet), 2);
    EXPECT_EQ(r.retries(), 0);
    EXPECT_TRUE(r.tick(3499).packet.empty());
    EXPECT_EQ(dataBlock(r.tick(3500).packet), 2);

    WriteSession w([](const std::vector<char>&) { return true; }, 0);
    w.start(0);
    w.tick(1000);
    EXPECT_EQ(w.retries(), 1);
    // A full 512-byte block is not the last one, so ACK 1 stays the packet to retransmit, due 1000
    // after 1200.
    EXPECT_EQ(feed(w, dataOf(1, 512), 1200).packet, makeAck(1));
    EXPECT_EQ(w.retries(), 0);
    EXPECT_TRUE(w.tick(2199).packet.empty());
    EXPECT_EQ(w.tick(2200).packet, makeAck(1));
}

TEST(TFTPWriteSession, ReceivesAndStoresBeforeTheFinalAck)
{
    for (size_t size : {0u, 1u, 511u, 512u, 1000u, 1024u, 5000u}) {
        std::vector<char> file = fileOf(size);
        std::vector<char> stored;
        int stores = 0;
        // `stores` counts the calls to the store callback. It must stay 0 until the final block
        // arrives.
        WriteSession w([&](const std::vector<char>& b) { stored = b; ++stores; return true; }, 0);
        EXPECT_EQ(w.start(0).packet, makeAck(0));
        // One more block than full blocks: 1000 gives 2 and 1024 gives 3. At off 1024 the size of
        // the last block is 0.
        size_t blocks = size / 512 + 1;
        for (size_t i = 0; i < blocks; ++i) {
            size_t off = i * 512;
            size_t n = std::min<size_t>(512, size - off);
            uint16_t b = uint16_t(i + 1);
            Step step = feed(w, makeData(b, file.data() + off, n));
            EXPECT_EQ(step.packet, makeAck(b)) << size;
            if (i + 1 < blocks) {
                EXPECT_EQ(step.end, Step::Running) << size;
                EXPECT_EQ(stores, 0);
            } else {
                // The session stored the file and hands out the final ACK with
                // the report: the owner sends it before telling anyone.
                EXPECT_EQ(step.end, Step::FileReceived) << size;
                EXPECT_EQ(stores, 1);
            }
        }
        EXPECT_EQ(stored, file) << size;
    }
}

TEST(TFTPWriteSession, RepeatedBlockIsAcknowledgedAgainNotAppended)
{
    std::vector<char> stored;
    WriteSession w([&](const std::vector<char>& b) { stored = b; return true; }, 0);
    w.start(0);
    EXPECT_EQ(feed(w, dataOf(1, 512)).packet, makeAck(1));
    EXPECT_EQ(feed(w, dataOf(1, 512)).packet, makeAck(1));
    Step step = feed(w, dataOf(2, 3));
    EXPECT_EQ(step.end, Step::FileReceived);
    // The duplicate block 1 is acknowledged but not appended: 512 + 3 = 515 bytes are stored, not
    // 1027.
    EXPECT_EQ(stored.size(), 515u);
}

TEST(TFTPWriteSession, ViolationsEndTheTransfer)
{
    struct Case {
        const char* what;
        std::vector<Packet> before;
        Packet packet;
        int code;
        std::string message;
        bool storeAccepts;
        uint64_t maxBytes;
    };
    // Packet{0, 3, 0} has the DATA opcode and a one-byte block number. A store callback that
    // returns false gives code 3 with an empty message. With maxBytes 1000, two full blocks make
    // 1024 bytes and also give code 3.
    const Case cases[] = {
        {"DATA of 3 bytes", {}, Packet{0, 3, 0}, 4, "Length(Block)", true, 0},
        {"DATA longer than a block", {}, dataOf(1, 513), 4, "Length(Block)", true, 0},
        {"ACK instead of DATA", {}, makeAck(1), 4, "Data", true, 0},
        {"one byte", {}, Packet{3}, 4, "Length(Operation)", true, 0},
        {"DATA 0", {}, dataOf(0, 10), 5, "BlockNumber", true, 0},
        {"DATA 3 after DATA 1", {dataOf(1, 512)}, dataOf(3, 10), 5, "BlockNumber", true, 0},
        {"final block refused by the store", {dataOf(1, 512)}, dataOf(2, 10), 3, "", false, 0},
        {"grows past the room", {dataOf(1, 512)}, dataOf(2, 512), 3, "", true, 1000},
    };
    for (const Case& c : cases) {
        bool accepts = c.storeAccepts;
        // Captures a copy of the flag, so the callback does not refer to the loop's Case.
        WriteSession w([accepts](const std::vector<char>&) { return accepts; }, c.maxBytes);
        w.start(0);
        for (const Packet& p : c.before)
            ASSERT_EQ(feed(w, p).end, Step::Running) << c.what;
        expectError(feed(w, c.packet), c.code, c.message, c.what);
        EXPECT_TRUE(w.finished()) << c.what;
    }
}

TEST(TFTPWriteSession, BlockNumbersDoNotWrap)
{
    int stores = 0;
    WriteSession w([&](const std::vector<char>&) { ++stores; return true; }, 0);
    w.start(0);
    Packet block = dataOf(0, 512);
    // The counter is 32-bit, so it can pass the largest 16-bit block number and end the loop.
    // Bytes 2 and 3 hold the block number big-endian.
    for (uint32_t b = 1; b <= kMaxBlock; ++b) {
        block[2] = uint8_t(b >> 8);
        block[3] = uint8_t(b);
        // Every block is a full 512 bytes, so none ends the transfer and nothing is stored.
        ASSERT_EQ(feed(w, block).end, Step::Running) << b;
    }
    EXPECT_EQ(w.received().size(), size_t(kMaxBlock) * 512);
    // Block 0, which a wrapping 16-bit counter would expect next, ends the transfer with
    // BlockNumber.
    expectError(feed(w, dataOf(0, 1)), 5, "BlockNumber", "block after 65535");
    EXPECT_EQ(stores, 0);
}

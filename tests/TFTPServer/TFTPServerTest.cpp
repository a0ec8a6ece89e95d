// The server on real sockets: raw packets from a peer of our own, and the
// processor's stand-ins from Debian (tftp-hpa's client, curl).
#include "TFTPServer/TFTPConnector.h"
#include "TFTPServer/TFTPServer.h"
#include "TFTPTestPeer.h"

#include "OSLayer/OSLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <thread>

using namespace tftp;
using namespace tftptest;

namespace {

class TaskLayer : public ::testing::Environment {
public:
    void SetUp() override { os_init(); }
    void TearDown() override { os_shutdown(); }
};
const auto* const kTaskLayer = ::testing::AddGlobalTestEnvironment(new TaskLayer);

std::vector<char> fileOf(size_t size, unsigned seed = 1)
{
    std::vector<char> f(size);
    uint32_t x = seed * 2654435761u;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        f[i] = char(x >> 16);
    }
    return f;
}

std::vector<char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The block number of a DATA or ACK packet, the code of an ERROR.
int field(const Packet& p, uint16_t opcode)
{
    uint16_t op = 0, v = 0;
    if (!readU16(p.data(), p.size(), 0, &op) || op != opcode || !readU16(p.data(), p.size(), 2, &v))
        return -1;
    return v;
}

std::atomic<uint32_t> g_fakeNow{0};
uint32_t fakeClock(void*) { return g_fakeNow.load(); }

class TFTPServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tftptestXXXXXX";
        m_dir = ::mkdtemp(tmpl);
    }
    void TearDown() override
    {
        m_server.reset();
        os_setTickHook(nullptr, nullptr);
        EXPECT_EQ(TFTPServer::liveCount(), 0u);
        EXPECT_EQ(os_countTasks(), 0);
        run("rm -rf '" + m_dir + "'");
    }
    void open(uint32_t peer = kLocalhost, uint32_t limit = 0)
    {
        m_server = TFTPServer::openOnFreePort(&m_recorder, ipv4Address(kLocalhost), ipv4Address(peer), limit);
        ASSERT_TRUE(m_server);
    }
    std::string url(const std::string& name) const
    {
        return "tftp://127.0.0.1:" + std::to_string(m_server->port()) + "/" + name;
    }
    // Finished transfers are gone at the next tick.
    void expectNoTransfers()
    {
        for (int i = 0; i < 300 && m_server->transferCount() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(m_server->transferCount(), 0u);
    }

    std::string m_dir;
    Recorder m_recorder;
    std::unique_ptr<TFTPServer> m_server;
};

} // namespace

TEST_F(TFTPServerTest, PortsAreTakenInOrderAndNeverShared)
{
    open();
    EXPECT_GE(m_server->port(), TFTPServer::kFirstPort);
    auto second = TFTPServer::openOnFreePort(&m_recorder, ipv4Address(kLocalhost), ipv4Address(kLocalhost), 0,
                                             m_server->port(), TFTPServer::kLastPort);
    ASSERT_TRUE(second);
    EXPECT_GT(second->port(), m_server->port());
    TFTPServer taken(&m_recorder, ipv4Address(kLocalhost), ipv4Address(kLocalhost), m_server->port(), 0);
    EXPECT_FALSE(taken.isOpen());
    TFTPServer noAddress(&m_recorder, vsock_address{}, ipv4Address(kLocalhost), 0, 0);
    EXPECT_FALSE(noAddress.isOpen());
    EXPECT_EQ(TFTPServer::liveCount(), 4u);
}

TEST_F(TFTPServerTest, RealClientsReadAndWriteByteExact)
{
    open();
    const size_t sizes[] = {0, 511, 512, 1000, 1024, 1 << 20};
    std::set<std::string> expected;
    for (size_t size : sizes) {
        for (const char* client : {"tftp", "curl", "curlopt"})
            expected.insert(std::string("up_") + client + "_" + std::to_string(size));
        ASSERT_TRUE(m_server->putFile("file_" + std::to_string(size), fileOf(size, unsigned(size))));
    }
    m_server->setExpectedFiles(expected);
    std::string port = std::to_string(m_server->port());
    size_t events = 0;
    for (size_t size : sizes) {
        std::string name = "file_" + std::to_string(size);
        std::vector<char> want = fileOf(size, unsigned(size));
        struct Client {
            const char* tag;
            std::string get;
            std::string put;
        };
        std::string out = m_dir + "/out";
        std::string in = m_dir + "/in";
        writeFile(in, want);
        const Client clients[] = {
            {"tftp", "tftp 127.0.0.1 " + port + " -m octet -c get " + name + " " + out,
             "tftp 127.0.0.1 " + port + " -m octet -c put " + in + " up_tftp_" + std::to_string(size)},
            {"curl", "curl -sS --tftp-no-options -o " + out + " " + url(name),
             "curl -sS --tftp-no-options -T " + in + " " + url("up_curl_" + std::to_string(size))},
            // Options asked for (RFC 2347/2348) are not acknowledged: plain 512-byte blocks.
            {"curlopt", "curl -sS --tftp-blksize 1024 -o " + out + " " + url(name),
             "curl -sS --tftp-blksize 1024 -T " + in + " " + url("up_curlopt_" + std::to_string(size))},
        };
        for (const Client& c : clients) {
            std::string output;
            ::unlink(out.c_str());
            ASSERT_EQ(run(c.get, &output), 0) << c.get << "\n" << output;
            EXPECT_EQ(output.find("Error code"), std::string::npos) << output;
            EXPECT_EQ(readFile(out), want) << c.get;
            ASSERT_TRUE(m_recorder.waitFor(++events)) << c.get;
            EXPECT_EQ(m_recorder.events().back().kind, Event::FileSent) << c.get;
            EXPECT_EQ(m_recorder.events().back().name, name);
            EXPECT_EQ(m_recorder.events().back().peerIp, kLocalhost);

            ASSERT_EQ(run(c.put, &output), 0) << c.put << "\n" << output;
            EXPECT_EQ(output.find("Error code"), std::string::npos) << output;
            ASSERT_TRUE(m_recorder.waitFor(++events)) << c.put;
            std::string upName = std::string("up_") + c.tag + "_" + std::to_string(size);
            EXPECT_EQ(m_recorder.events().back().kind, Event::FileReceived) << c.put;
            EXPECT_EQ(m_recorder.events().back().name, upName);
            bool found = false;
            EXPECT_EQ(m_server->getFile(upName, &found), want) << c.put;
            EXPECT_TRUE(found);
        }
    }
    expectNoTransfers();
}

TEST_F(TFTPServerTest, ClientsSeeRefusals)
{
    open();
    m_server->putFile("setup", fileOf(10));
    m_server->setExpectedFiles({"scene_1"});
    std::string in = m_dir + "/in";
    writeFile(in, fileOf(10));
    struct Case {
        std::string command;
        int exitCode;      // curl's exit code tells the ERROR code
        const char* text;  // tftp-hpa exits 0 and prints the error
    };
    std::string port = std::to_string(m_server->port());
    const Case cases[] = {
        {"curl -sS --tftp-no-options -o " + m_dir + "/o " + url("nothing"), 68, ""},
        {"curl -sS --tftp-no-options -T " + in + " " + url("firmware.bin"), 69, ""},
        {"curl -sS --tftp-no-options -T " + in + " " + url("setup"), 73, ""},
        {"tftp 127.0.0.1 " + port + " -m octet -c get nothing " + m_dir + "/o", 0, "Error code 1"},
        {"tftp 127.0.0.1 " + port + " -m octet -c put " + in + " setup", 0, "Error code 6"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(run(c.command, &output), c.exitCode) << c.command << "\n" << output;
        EXPECT_NE(output.find(c.text), std::string::npos) << c.command << "\n" << output;
    }
    bool found = false;
    EXPECT_EQ(m_server->getFile("setup", &found), fileOf(10));
    m_server->getFile("firmware.bin", &found);
    EXPECT_FALSE(found);
}

TEST_F(TFTPServerTest, RequestErrorTable)
{
    open(kLocalhost);
    m_server->putFile("setup", fileOf(100));
    m_server->setExpectedFiles({"scene_1", "setup"});
    struct Case {
        const char* what;
        Packet packet;
        uint32_t from;
        int code;
        bool reported;
    };
    const Case cases[] = {
        {"bad mode", makeRequest(1, "setup", "binary"), kLocalhost, 4, true},
        {"no name", makeRequest(1, "", "octet"), kLocalhost, 1, true},
        {"opcode only", Packet{0, 1}, kLocalhost, 1, true},
        {"unknown name", makeRequest(1, "scene_7", "octet"), kLocalhost, 1, true},
        {"a path is only an unknown name", makeRequest(1, "/etc/hostname", "octet"), kLocalhost, 1, true},
        {"DATA to the server port", makeData(1, "x", 1), kLocalhost, 4, true},
        {"ACK to the server port", makeAck(0), kLocalhost, 4, true},
        {"short packet", Packet{1}, kLocalhost, 4, true},
        {"write of an unexpected name", makeRequest(2, "other", "octet"), kLocalhost, 2, true},
        {"write over an offered file", makeRequest(2, "setup", "octet"), kLocalhost, 6, true},
        {"foreign address", makeRequest(1, "setup", "octet"), kStranger, 2, false},
        {"foreign write", makeRequest(2, "scene_1", "octet"), kStranger, 2, false},
    };
    size_t reported = 0;
    for (const Case& c : cases) {
        UdpPeer peer(c.from);
        peer.send(m_server->port(), c.packet);
        Packet answer;
        uint16_t from = 0;
        ASSERT_TRUE(peer.receive(&answer, &from)) << c.what;
        EXPECT_EQ(answer, makeError(uint16_t(c.code), "")) << c.what;
        EXPECT_NE(from, m_server->port()) << c.what;
        if (c.reported) {
            ASSERT_TRUE(m_recorder.waitFor(++reported)) << c.what;
            Event e = m_recorder.events().back();
            EXPECT_EQ(e.kind, Event::TransferError) << c.what;
            EXPECT_EQ(e.code, c.code) << c.what;
        }
    }
    // The stranger's requests reached nobody.
    EXPECT_EQ(m_recorder.events().size(), reported);
    bool found = false;
    m_server->getFile("scene_1", &found);
    EXPECT_FALSE(found);
    expectNoTransfers();
}

TEST_F(TFTPServerTest, ModeWordsInAnyCase)
{
    // Peers may spell the mode in any case; all three modes move the bytes
    // unchanged, anything else stays refused.
    open();
    const std::vector<char> file = fileOf(100);
    m_server->putFile("setup", file);
    struct Case {
        const char* mode;
        bool served;
    } cases[] = {
        {"octet", true}, {"OCTET", true},    {"Octet", true},    {"netascii", true},
        {"mail", true},  {"NetAscii", true}, {"binary", false}, {"octe", false},
    };
    size_t events = 0;
    for (const Case& c : cases) {
        UdpPeer peer;
        peer.send(m_server->port(), makeRequest(1, "setup", c.mode));
        Packet p;
        uint16_t tid = 0;
        ASSERT_TRUE(peer.receive(&p, &tid)) << c.mode;
        if (c.served) {
            EXPECT_EQ(p, makeData(1, file.data(), file.size())) << c.mode;
            peer.send(tid, makeAck(1));
        } else {
            EXPECT_EQ(p, makeError(ErrIllegalOperation, "")) << c.mode;
        }
        ASSERT_TRUE(m_recorder.waitFor(++events)) << c.mode;
        EXPECT_EQ(m_recorder.events().back().kind, c.served ? Event::FileSent : Event::TransferError) << c.mode;
    }
    expectNoTransfers();
}

TEST_F(TFTPServerTest, RepeatedAckDoesNotResendTheNextBlock)
{
    open();
    m_server->putFile("f", fileOf(1600));
    UdpPeer peer;
    peer.send(m_server->port(), makeRequest(1, "f", "octet"));
    Packet p;
    uint16_t tid = 0;
    ASSERT_TRUE(peer.receive(&p, &tid));
    ASSERT_EQ(field(p, OpData), 1);
    peer.send(tid, makeAck(1));
    peer.send(tid, makeAck(1));
    ASSERT_TRUE(peer.receive(&p));
    ASSERT_EQ(field(p, OpData), 2);
    peer.send(tid, makeAck(2));
    // With the fault, a second DATA 2 would come before DATA 3.
    ASSERT_TRUE(peer.receive(&p));
    EXPECT_EQ(field(p, OpData), 3);
    peer.send(tid, makeAck(3));
    ASSERT_TRUE(peer.receive(&p));
    EXPECT_EQ(field(p, OpData), 4);
    EXPECT_EQ(p.size(), 4u + 64u);
    peer.send(tid, makeAck(4));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_EQ(m_recorder.events()[0].kind, Event::FileSent);
    EXPECT_FALSE(peer.pending());
}

TEST_F(TFTPServerTest, TransferViolationsAndPeerErrors)
{
    open();
    m_server->putFile("f", fileOf(2000));
    m_server->setExpectedFiles({"w"});
    struct Case {
        const char* what;
        Packet request;
        Packet packet;
        Packet answer;  // empty: nothing comes back
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"DATA longer than a block", makeRequest(2, "w", "octet"), makeData(1, std::string(600, 'x').data(), 600),
         makeError(4, "Length(Block)"), 4, "Length(Block)"},
        {"DATA of 3 bytes", makeRequest(2, "w", "octet"), Packet{0, 3, 0}, makeError(4, "Length(Block)"), 4,
         "Length(Block)"},
        {"DATA out of sequence", makeRequest(2, "w", "octet"), makeData(2, "x", 1), makeError(5, "BlockNumber"), 5,
         "BlockNumber"},
        {"ACK 0 during a read", makeRequest(1, "f", "octet"), makeAck(0), makeError(5, "BlockNumber"), 5, "BlockNumber"},
        {"DATA during a read", makeRequest(1, "f", "octet"), makeData(1, "x", 1), makeError(4, "NotAcknowledge"), 4,
         "NotAcknowledge"},
        {"peer ERROR during a read", makeRequest(1, "f", "octet"), makeError(3, "no room"), Packet{}, 3, "no room"},
        {"peer ERROR during a write", makeRequest(2, "w", "octet"), makeError(0, "cancelled"), Packet{}, 0,
         "cancelled"},
    };
    size_t events = 0;
    for (const Case& c : cases) {
        UdpPeer peer;
        peer.send(m_server->port(), c.request);
        Packet first;
        uint16_t tid = 0;
        ASSERT_TRUE(peer.receive(&first, &tid)) << c.what;
        peer.send(tid, c.packet);
        ASSERT_TRUE(m_recorder.waitFor(++events)) << c.what;
        Event e = m_recorder.events().back();
        EXPECT_EQ(e.kind, Event::TransferError) << c.what;
        EXPECT_EQ(e.code, c.code) << c.what;
        EXPECT_EQ(e.name, c.message) << c.what;
        // Any answer left before the report, so it is queued by now.
        Packet answer;
        if (c.answer.empty()) {
            EXPECT_FALSE(peer.pending()) << c.what;
        } else {
            ASSERT_TRUE(peer.receive(&answer, nullptr, 0)) << c.what;
            EXPECT_EQ(answer, c.answer) << c.what;
        }
    }
    bool found = true;
    m_server->getFile("w", &found);
    EXPECT_FALSE(found);
    expectNoTransfers();
}

TEST_F(TFTPServerTest, FinalAckLeavesBeforeTheFileIsReported)
{
    UdpPeer peer;
    std::atomic<bool> ackQueuedAtReport{false};
    // Set before the server's tasks exist.
    m_recorder.onEvent = [&](const Event& e) {
        if (e.kind == Event::FileReceived)
            ackQueuedAtReport = peer.pending();
    };
    open();
    m_server->setExpectedFiles({"w"});
    peer.send(m_server->port(), makeRequest(2, "w", "octet"));
    Packet p;
    uint16_t tid = 0;
    ASSERT_TRUE(peer.receive(&p, &tid));
    ASSERT_EQ(p, makeAck(0));
    std::vector<char> file = fileOf(512);
    peer.send(tid, makeData(1, file.data(), 512));
    ASSERT_TRUE(peer.receive(&p));
    ASSERT_EQ(p, makeAck(1));
    peer.send(tid, makeData(2, nullptr, 0));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_EQ(m_recorder.events()[0].kind, Event::FileReceived);
    EXPECT_TRUE(ackQueuedAtReport);
    ASSERT_TRUE(peer.receive(&p, nullptr, 0));
    EXPECT_EQ(p, makeAck(2));
    EXPECT_EQ(m_server->getFile("w"), file);
}

TEST_F(TFTPServerTest, WriteBeyondTheLimitIsRefusedAndKeepsOfferedFiles)
{
    open(kLocalhost, 1000);
    ASSERT_TRUE(m_server->putFile("setup", fileOf(600)));
    m_server->setExpectedFiles({"w"});
    UdpPeer peer;
    peer.send(m_server->port(), makeRequest(2, "w", "octet"));
    Packet p;
    uint16_t tid = 0;
    ASSERT_TRUE(peer.receive(&p, &tid));
    std::vector<char> block = fileOf(512);
    peer.send(tid, makeData(1, block.data(), 401));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_EQ(m_recorder.events()[0].kind, Event::TransferError);
    EXPECT_EQ(m_recorder.events()[0].code, 3);
    ASSERT_TRUE(peer.receive(&p, nullptr, 0));
    EXPECT_EQ(p, makeError(3, ""));
    EXPECT_EQ(m_server->getFile("setup"), fileOf(600));
    bool found = true;
    m_server->getFile("w", &found);
    EXPECT_FALSE(found);
}

TEST_F(TFTPServerTest, TransferTalksOnlyToItsPeer)
{
    open();
    m_server->putFile("f", fileOf(1500));
    UdpPeer peer;
    UdpPeer stranger;
    peer.send(m_server->port(), makeRequest(1, "f", "octet"));
    Packet p;
    uint16_t tid = 0;
    ASSERT_TRUE(peer.receive(&p, &tid));
    stranger.send(tid, makeAck(1));
    ASSERT_TRUE(stranger.receive(&p));
    EXPECT_EQ(p, makeError(5, ""));
    peer.send(tid, makeAck(1));
    ASSERT_TRUE(peer.receive(&p));
    EXPECT_EQ(field(p, OpData), 2);
    EXPECT_TRUE(m_recorder.events().empty());
}

TEST_F(TFTPServerTest, RepeatedRequestMakesNoSecondTransfer)
{
    open();
    m_server->putFile("f", fileOf(100));
    UdpPeer a;
    UdpPeer b;
    a.send(m_server->port(), makeRequest(1, "f", "octet"));
    Packet p;
    ASSERT_TRUE(a.receive(&p));
    a.send(m_server->port(), makeRequest(1, "f", "octet"));
    b.send(m_server->port(), makeRequest(1, "f", "octet"));
    ASSERT_TRUE(b.receive(&p));
    EXPECT_EQ(field(p, OpData), 1);
    EXPECT_FALSE(a.pending());
    EXPECT_EQ(m_server->transferCount(), 2u);
}

TEST_F(TFTPServerTest, SilentPeerGetsRetransmissionsThenTimesOut)
{
    g_fakeNow = 0xFFFFF000u; // the give-up runs across the 32-bit wrap
    os_setTickHook(&fakeClock, nullptr);
    open();
    m_server->putFile("f", fileOf(700));
    m_server->setExpectedFiles({"w"});
    UdpPeer reader;
    UdpPeer writer;
    reader.send(m_server->port(), makeRequest(1, "f", "octet"));
    writer.send(m_server->port(), makeRequest(2, "w", "octet"));
    Packet data1, ack0, p;
    ASSERT_TRUE(reader.receive(&data1));
    ASSERT_TRUE(writer.receive(&ack0));
    ASSERT_EQ(field(data1, OpData), 1);
    ASSERT_EQ(ack0, makeAck(0));
    for (int retry = 1; retry <= 5; ++retry) {
        g_fakeNow += 1000;
        ASSERT_TRUE(reader.receive(&p)) << retry;
        EXPECT_EQ(p, data1) << retry;
        ASSERT_TRUE(writer.receive(&p)) << retry;
        EXPECT_EQ(p, ack0) << retry;
    }
    EXPECT_TRUE(m_recorder.events().empty());
    g_fakeNow += 1000;
    ASSERT_TRUE(m_recorder.waitFor(2));
    std::vector<Event> e = m_recorder.events();
    EXPECT_TRUE((e[0].kind == Event::SendTimeout && e[1].kind == Event::ReceiveTimeout)
                || (e[0].kind == Event::ReceiveTimeout && e[1].kind == Event::SendTimeout));
    expectNoTransfers();
    EXPECT_FALSE(reader.pending());
    EXPECT_FALSE(writer.pending());
}

TEST_F(TFTPServerTest, FailedSendEndsTheTransferWithAnError)
{
    open();
    // Never started, so it has no socket: its next packet cannot go out.
    TFTPReadConnector transfer(m_server.get(), kLocalhost, kLocalhost, 9, "f", fileOf(2000));
    transfer.receivePacket(makeAck(1).data(), 4);
    EXPECT_TRUE(transfer.isClosed());
    ASSERT_EQ(m_recorder.events().size(), 1u);
    EXPECT_EQ(m_recorder.events()[0].kind, Event::TransferError);
    EXPECT_EQ(m_recorder.events()[0].name, "Send");
}

TEST_F(TFTPServerTest, IdleServerWaitsInsteadOfSpinning)
{
    open();
    m_server->putFile("f", fileOf(5000));
    m_server->setExpectedFiles({"w"});
    UdpPeer reader, writer;
    reader.send(m_server->port(), makeRequest(1, "f", "octet"));
    writer.send(m_server->port(), makeRequest(2, "w", "octet"));
    Packet p;
    ASSERT_TRUE(reader.receive(&p));
    ASSERT_TRUE(writer.receive(&p));
    // Three receive tasks and the tick task are alive and idle now.
    rusage before, after;
    ::getrusage(RUSAGE_SELF, &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::getrusage(RUSAGE_SELF, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    double cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    EXPECT_LT(cpu, 100.0) << "a receive task spins";
}

TEST_F(TFTPServerTest, ServersComeAndGoFromManyThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> opened{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                auto s = TFTPServer::openOnFreePort(nullptr, ipv4Address(kLocalhost), ipv4Address(kLocalhost), 0);
                if (s && s->putFile("x", fileOf(10)))
                    ++opened;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(opened.load(), 40);
}

TEST_F(TFTPServerTest, ARequestBurstFromThePeerStaysBounded)
{
    // Hundreds of read requests from as many ports of the peer's own address
    // (a source address is easily forged on a LAN): the server runs only a
    // few transfers, lets a few more requests wait, refuses the rest without
    // a task and tells nobody; the rest of the program still gets its task
    // ids, and once the burst's transfers gave up a genuine read goes through.
    g_fakeNow = 1000; // the burst never acknowledges: its transfers wait for the clock
    os_setTickHook(&fakeClock, nullptr);
    open();
    const std::vector<char> file = fileOf(1000);
    m_server->putFile("setup", file);
    const int baseline = os_countTasks();
    constexpr int kBurst = 400;
    constexpr int kBatch = 50; // what the server's socket buffer surely holds
    const Packet busy = makeError(ErrUndefined, "Busy");
    std::vector<std::unique_ptr<UdpPeer>> burst;
    std::vector<UdpPeer*> served;
    std::vector<UdpPeer*> unanswered;
    int refused = 0;
    int peak = baseline;
    // Collects answers until all but the waiting requests have one.
    auto collect = [&](size_t waiting) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        while (unanswered.size() > waiting && std::chrono::steady_clock::now() < deadline) {
            for (auto it = unanswered.begin(); it != unanswered.end();) {
                Packet p;
                if (!(*it)->receive(&p, nullptr, 0)) {
                    ++it;
                    continue;
                }
                if (field(p, OpData) == 1)
                    served.push_back(*it);
                else if (p == busy)
                    ++refused;
                else
                    ADD_FAILURE() << "unexpected answer of " << p.size() << " bytes";
                it = unanswered.erase(it);
            }
            peak = std::max(peak, os_countTasks());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    for (int start = 0; start < kBurst; start += kBatch) {
        for (int i = start; i < start + kBatch; ++i) {
            burst.emplace_back(new UdpPeer);
            burst.back()->send(m_server->port(), makeRequest(1, "setup", "octet"));
            unanswered.push_back(burst.back().get());
            peak = std::max(peak, os_countTasks());
        }
        collect(TFTPServer::kMaxWaiting);
    }
    ASSERT_EQ(unanswered.size(), TFTPServer::kMaxWaiting);
    EXPECT_EQ(served.size(), TFTPServer::kMaxTransfers);
    EXPECT_EQ(refused, kBurst - int(TFTPServer::kMaxTransfers + TFTPServer::kMaxWaiting));
    EXPECT_LE(peak, baseline + int(TFTPServer::kMaxTransfers));
    EXPECT_EQ(m_server->transferCount(), TFTPServer::kMaxTransfers);

    auto second = TFTPServer::openOnFreePort(nullptr, ipv4Address(kLocalhost), ipv4Address(kLocalhost), 0);
    ASSERT_TRUE(second);
    second.reset();

    // The waiting requests are refused once they waited long enough; the
    // burst's transfers repeat their block, then give up.
    for (int retry = 1; retry <= kMaxRetries; ++retry) {
        g_fakeNow += kRetransmitMs;
        for (UdpPeer* peer : served) {
            Packet p;
            ASSERT_TRUE(peer->receive(&p)) << retry;
            EXPECT_EQ(field(p, OpData), 1);
        }
        if (retry == 1) {
            for (UdpPeer* peer : unanswered) {
                Packet p;
                ASSERT_TRUE(peer->receive(&p));
                EXPECT_EQ(p, busy);
            }
        }
    }
    g_fakeNow += kRetransmitMs;
    ASSERT_TRUE(m_recorder.waitFor(TFTPServer::kMaxTransfers));
    for (const Event& e : m_recorder.events())
        EXPECT_EQ(e.kind, Event::SendTimeout);
    expectNoTransfers();

    std::string out = m_dir + "/out";
    std::string output;
    ASSERT_EQ(run("tftp 127.0.0.1 " + std::to_string(m_server->port()) + " -m octet -c get setup " + out, &output),
              0);
    EXPECT_EQ(output.find("Error code"), std::string::npos) << output;
    EXPECT_EQ(readFile(out), file);
    ASSERT_TRUE(m_recorder.waitFor(TFTPServer::kMaxTransfers + 1));
    EXPECT_EQ(m_recorder.events().back().kind, Event::FileSent);
}

TEST_F(TFTPServerTest, ARequestAheadOfTheLastTransfersEndWaitsForItsPlace)
{
    // A fast peer asks for its next file before the server has read the
    // final packets of the ones before: the request waits instead of being
    // refused, and starts once a place is free.
    open();
    m_server->putFile("f", fileOf(100));
    std::vector<std::unique_ptr<UdpPeer>> peers;
    std::vector<uint16_t> tids;
    for (size_t i = 0; i < TFTPServer::kMaxTransfers; ++i) {
        peers.emplace_back(new UdpPeer);
        peers.back()->send(m_server->port(), makeRequest(1, "f", "octet"));
        Packet p;
        uint16_t tid = 0;
        ASSERT_TRUE(peers.back()->receive(&p, &tid));
        tids.push_back(tid);
    }
    UdpPeer next;
    next.send(m_server->port(), makeRequest(1, "f", "octet"));
    next.send(m_server->port(), makeRequest(1, "f", "octet")); // repeated while waiting: one transfer
    Packet p;
    EXPECT_FALSE(next.receive(&p, nullptr, 100));
    peers[2]->send(tids[2], makeAck(1));
    ASSERT_TRUE(next.receive(&p));
    EXPECT_EQ(field(p, OpData), 1);
    EXPECT_FALSE(next.receive(&p, nullptr, 100));
    EXPECT_EQ(m_server->transferCount(), TFTPServer::kMaxTransfers);
}

TEST_F(TFTPServerTest, WritesInProgressCountAgainstTheLimit)
{
    // Writes running side by side hold their bytes until they end: those
    // bytes count against the limit as they arrive, so together they can
    // never hold more than the limit in memory.
    g_fakeNow = 1000; // no retransmission while the writers take turns
    os_setTickHook(&fakeClock, nullptr);
    constexpr uint32_t kLimit = 16 * 1024;
    open(kLocalhost, kLimit);
    m_server->setExpectedFiles({"big", "w1", "w2", "w3"});
    const std::vector<char> data = fileOf(kBlockSize);
    struct Writer {
        UdpPeer peer;
        uint16_t tid = 0;
    };
    auto begin = [&](Writer& w, const char* name) {
        w.peer.send(m_server->port(), makeRequest(2, name, "octet"));
        Packet p;
        ASSERT_TRUE(w.peer.receive(&p, &w.tid)) << name;
        ASSERT_EQ(p, makeAck(0)) << name;
    };
    auto send = [&](Writer& w, int block, size_t length) {
        w.peer.send(w.tid, makeData(uint16_t(block), data.data(), length));
        Packet p;
        return w.peer.receive(&p) ? p : Packet();
    };

    // Three writes hold 2 KiB each.
    Writer small[3];
    const char* names[] = {"w1", "w2", "w3"};
    for (int i = 0; i < 3; ++i) {
        begin(small[i], names[i]);
        for (int b = 1; b <= 4; ++b)
            ASSERT_EQ(send(small[i], b, kBlockSize), makeAck(uint16_t(b)));
    }
    // A fourth finds the 10 KiB left, not the whole limit.
    Writer big;
    begin(big, "big");
    const int fits = int((kLimit - 3 * 4 * kBlockSize) / kBlockSize);
    for (int b = 1; b <= fits; ++b)
        ASSERT_EQ(send(big, b, kBlockSize), makeAck(uint16_t(b))) << b;
    EXPECT_EQ(send(big, fits + 1, kBlockSize), makeError(ErrDiskFull, ""));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_EQ(m_recorder.events()[0].code, ErrDiskFull);

    // The three complete; the refused write's bytes were given back, so a
    // new write may use them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(small[i], 5, 100), makeAck(5)) << names[i];
    ASSERT_TRUE(m_recorder.waitFor(4));
    Writer again;
    begin(again, "big");
    const int room = int((kLimit - 3 * (4 * kBlockSize + 100)) / kBlockSize);
    for (int b = 1; b <= room; ++b)
        ASSERT_EQ(send(again, b, kBlockSize), makeAck(uint16_t(b))) << b;
    EXPECT_EQ(send(again, room + 1, 0), makeAck(uint16_t(room + 1)));
    ASSERT_TRUE(m_recorder.waitFor(5));
    EXPECT_EQ(m_recorder.events().back().kind, Event::FileReceived);
    uint64_t stored = 0;
    for (const char* name : {"w1", "w2", "w3", "big"})
        stored += m_server->getFile(name).size();
    EXPECT_EQ(stored, 3 * (4 * kBlockSize + 100) + uint64_t(room) * kBlockSize);
    EXPECT_LE(stored, kLimit);
}

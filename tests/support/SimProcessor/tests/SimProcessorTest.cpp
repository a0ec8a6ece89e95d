// Smoke tests of the simulated processor: raw sockets of the test's own play
// the editor and check the bytes that come back. Every test uses free ports
// at 127.0.0.2, so tests may run side by side.
#include "SimProcessor/SimProcessor.h"
#include "TestWaits.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const int kWaitMs = kTestWait;

// Builds an IPv4 address in network byte order; port 0 lets bind pick a free port.
sockaddr_in endpoint(const char* address, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    return sa;
}

// The editor's side of the control link, bound to the loopback "interface".
class Client {
public:
    ~Client()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool connectTo(uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local = endpoint("127.0.0.1", 0);
        sockaddr_in remote = endpoint("127.0.0.2", port);
        return m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0
               && connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    bool send(const std::string& bytes)
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until `want` bytes came, the peer closed or the time ran out.
    std::string read(size_t want, int* readCalls = nullptr)
    {
        std::string got;
        while (got.size() < want) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, kWaitMs) <= 0)
                break;
            char block[65536];
            // Each recv asks only for the bytes still wanted, so a read never takes bytes meant
            // for the next call; readCalls counts the recv calls that returned data.
            const ssize_t n = recv(m_fd, block, std::min(sizeof block, want - got.size()), 0);
            if (n <= 0)
                break;
            got.append(block, static_cast<size_t>(n));
            if (readCalls)
                ++*readCalls;
        }
        return got;
    }
    // Whatever one read gives; empty on time-out or end.
    std::string readSome()
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, kWaitMs) <= 0)
            return std::string();
        char block[65536];
        const ssize_t n = recv(m_fd, block, sizeof block, 0);
        return n > 0 ? std::string(block, static_cast<size_t>(n)) : std::string();
    }
    // 0 when the peer closed in order, else the error of the read (-1 on time-out).
    int readEnd()
    {
        // Data still arriving is read and dropped until the peer ends the link: 0 for an orderly
        // close, the recv error such as ECONNRESET for a reset.
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, kWaitMs) <= 0)
                return -1;
            char block[4096];
            const ssize_t n = recv(m_fd, block, sizeof block, 0);
            if (n == 0)
                return 0;
            if (n < 0)
                return errno;
        }
    }
    bool nothingPending()
    {
        pollfd p{m_fd, POLLIN, 0};
        // A zero poll timeout checks only what is ready right now; a closed link also counts as
        // readable and gives false.
        return poll(&p, 1, 0) == 0;
    }

private:
    int m_fd = -1;
};

const char kQuestions[] = "devinfo protocolver\n"
                          "devinfo paramsetver\n"
                          "devinfo version\n"
                          "devinfo productname\n"
                          "devinfo devicename\n"
                          "scpmode keepalive 10000\n";

// Indexed in the same order as the lines of kQuestions; answers() picks them by these indices.
const char* const kAnswers[] = {
    "OK devinfo protocolver \"2.1\"", "OK devinfo paramsetver \"3\"",       "OK devinfo version \"1.2.3\"",
    "OK devinfo productname \"RDQ4\"", "OK devinfo devicename \"Studio A\"", "OK scpmode keepalive 10000",
};

class SimProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimProcessorOptions options;
        // Port 0 for both services lets each test get free ports, read back through controlPort
        // and discoveryPort.
        options.controlPort = 0;
        options.discoveryPort = 0;
        options.identity.protocolVersion = "2.1";
        options.identity.paramSetVersion = "3";
        options.identity.version = "1.2.3";
        options.identity.deviceName = "Studio A";
        sim = std::make_unique<SimProcessor>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
    }
    std::string answers(const std::vector<int>& order, const std::vector<std::string>& ends = {"\n"})
    {
        std::string text;
        // Line ends are used in turn: with {"\n", "\r", "\r\n"} answers 0 and 3 end in "\n", 1 and
        // 4 in "\r", 2 and 5 in "\r\n".
        for (size_t i = 0; i < order.size(); ++i)
            text += kAnswers[order[i]] + ends[i % ends.size()];
        return text;
    }
    void connect(Client& client)
    {
        // Waiting for one more link than before means the processor has accepted this client
        // before the test sends anything.
        const int before = sim->linkCount();
        ASSERT_TRUE(client.connectTo(sim->controlPort()));
        ASSERT_TRUE(sim->waitForLinkCount(before + 1, kWaitMs));
    }

    std::unique_ptr<SimProcessor> sim;
};

// ---------------------------------------------------------------- the link

TEST_F(SimProcessorTest, OpeningExchangeAnswersEveryQuestionInEachLineEnd)
{
    const struct {
        SimLineEnd lineEnd;
        std::vector<std::string> ends;
    } rows[] = {
        {SimLineEnd::LF, {"\n"}},
        {SimLineEnd::CR, {"\r"}},
        {SimLineEnd::CRLF, {"\r\n"}},
        {SimLineEnd::Mixed, {"\n", "\r", "\r\n"}},
    };
    for (const auto& row : rows) {
        sim->setLineEnd(row.lineEnd);
        // Clearing per row keeps receivedLines to the six lines this row's client sent.
        sim->clearReceived();
        Client client;
        connect(client);
        ASSERT_TRUE(client.send(kQuestions));
        const std::string expected = answers({0, 1, 2, 3, 4, 5}, row.ends);
        EXPECT_EQ(client.read(expected.size()), expected) << int(row.lineEnd);
        EXPECT_TRUE(client.nothingPending());
        EXPECT_EQ(sim->receivedLines(),
                  (std::vector<std::string>{"devinfo protocolver", "devinfo paramsetver", "devinfo version",
                                            "devinfo productname", "devinfo devicename", "scpmode keepalive 10000"}));
        EXPECT_EQ(sim->linkPeerAddress(), "127.0.0.1");
    }
}

TEST_F(SimProcessorTest, KeepAliveGetSetAndNotify)
{
    Client client;
    connect(client);
    auto exchange = [&](const std::string& send, const std::string& expected) {
        EXPECT_TRUE(client.send(send));
        EXPECT_EQ(client.read(expected.size()), expected) << send;
    };
    // Lines cut at CR, LF and CR LF, across writes; a command nobody knows
    // gets no answer, so the next answer comes first.
    exchange("devstatus run", "");
    // "mode\r\n" completes the earlier "devstatus run" into "devstatus runmode"; "frobnicate 1"
    // ends at the lone CR and gets nothing.
    exchange("mode\r\nfrobnicate 1\rdevstatus error\n",
             "OK devstatus runmode normal\nOK devstatus error 0\n");
    sim->setStatus("error", "3");
    exchange("devstatus error\n", "OK devstatus error 3\n");

    exchange("set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200\n", "OK set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200\n");
    exchange("get RDQ4:Current/ChProcIn/Fader/Level 2 0\n", "OK get RDQ4:Current/ChProcIn/Fader/Level 2 0 -200\n");
    // A value never set answers 0.
    exchange("get RDQ4:Current/ChProcIn/EQ/Freq 0 1\n", "OK get RDQ4:Current/ChProcIn/EQ/Freq 0 1 0\n");
    // Texts and multi-value lines are kept as they travel.
    const std::string name = "\"Vox \\\"1\\\" \\\\ A\"";
    exchange("set RDQ4:Current/ChProc/Name 3 0 " + name + "\n", "OK set RDQ4:Current/ChProc/Name 3 0 " + name + "\n");
    EXPECT_EQ(sim->value("RDQ4:Current/ChProc/Name", 3, 0), name);
    EXPECT_EQ(SimProcessor::quote("Vox \"1\" \\ A"), name);
    exchange("set RDQ4:Current/Dev/Colour 4 0 10 20 30\n", "OK set RDQ4:Current/Dev/Colour 4 0 10 20 30\n");
    EXPECT_EQ(sim->value("RDQ4:Current/Dev/Colour", 4, 0), "10 20 30");

    sim->setValue("RDQ4:Current/Dev/RunSts", 0, 0, "2");
    exchange("get RDQ4:Current/Dev/RunSts 0 0\n", "OK get RDQ4:Current/Dev/RunSts 0 0 2\n");
    sim->notifySet("RDQ4:Current/ChProcIn/Fader/Level", 5, 0, "-32768");
    sim->notifyStatus("runmode", "emergency");
    // Sending nothing just reads the two queued NOTIFY lines in the order they were made; the next
    // get shows notifySet also stored the value.
    exchange("", "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 5 0 -32768\nNOTIFY devstatus runmode emergency\n");
    exchange("get RDQ4:Current/ChProcIn/Fader/Level 5 0\n", "OK get RDQ4:Current/ChProcIn/Fader/Level 5 0 -32768\n");
    EXPECT_TRUE(client.nothingPending());
}

TEST_F(SimProcessorTest, ScriptsAndHandlersTakeTheirTurn)
{
    SimScript once;
    once.match = "devstatus runmode";
    // The script answers only the first matching line; the second "devstatus runmode" gets the
    // ordinary answer.
    once.replies = {"OKm devstatus runmode emergency", "NOTIFY event RDQ4:UpdateStatus"};
    sim->addScript(once);
    std::vector<std::string> hooked;
    sim->setLineHook([&](const std::string& line) { hooked.push_back(line); });
    sim->setCommandHandler("ssrecall_ex", [](const SimCommand& command, std::vector<std::string>& replies) {
        replies.push_back("OK ssrecall_ex " + command.words.at(1) + " " + command.words.at(2));
    });

    Client client;
    connect(client);
    ASSERT_TRUE(client.send("devstatus runmode\ndevstatus runmode\nssrecall_ex scene 4\n"));
    const std::string expected = "OKm devstatus runmode emergency\nNOTIFY event RDQ4:UpdateStatus\n"
                                 "OK devstatus runmode normal\nOK ssrecall_ex scene 4\n";
    EXPECT_EQ(client.read(expected.size()), expected);
    // Waiting for all three lines before removing the hook makes sure it saw each of them.
    ASSERT_TRUE(sim->waitForLineCount(3, kWaitMs));
    sim->setLineHook(nullptr);
    EXPECT_EQ(hooked, (std::vector<std::string>{"devstatus runmode", "devstatus runmode", "ssrecall_ex scene 4"}));
}

// ---------------------------------------------------------------- discovery

class DiscoveryTest : public SimProcessorTest {
protected:
    void SetUp() override
    {
        SimProcessorTest::SetUp();
        SimIdentity id = sim->identity();
        const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
        std::memcpy(id.mac, mac, 6);
        id.discoveryFlags = 0x15; // only the low four bits travel
        id.maker = "Korvan";
        id.model = "RDQ4";
        id.name = "Desk";
        id.fourth = "x";
        sim->setIdentity(id);
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in local = endpoint("127.0.0.1", 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    }
    void TearDown() override { close(fd); }

    void sendTo(const char* address, const std::string& packet)
    {
        sockaddr_in to = endpoint(address, sim->discoveryPort());
        ASSERT_EQ(sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(packet.size()));
    }
    std::string receive(sockaddr_in* from = nullptr)
    {
        pollfd p{fd, POLLIN, 0};
        // Returning "timeout" or "error" as text makes a failed receive show up in the EXPECT_EQ
        // output.
        if (poll(&p, 1, kWaitMs) <= 0)
            return "timeout";
        char buffer[2048];
        sockaddr_in sender{};
        socklen_t len = sizeof sender;
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &len);
        if (from)
            *from = sender;
        return n < 0 ? "error" : std::string(buffer, static_cast<size_t>(n));
    }
    bool nothingPending()
    {
        char buffer[2048];
        // MSG_DONTWAIT makes this true only when no datagram at all is queued.
        return recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

    int fd = -1;
};

// The editor's query: 41 bytes, from 127.0.0.1, MAC 0a:0b:0c:0d:0e:0f, no data.
const std::string kQuery("QWNT\x00\x23\x00\x04"
                         "\x7f\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                         "\x0a\x0b\x0c\x0d\x0e\x0f"
                         "\x08_kvn-scp\x00\x00",
                         41);

// The length is given explicitly because the literal holds zero bytes that would end a plain C
// string.
const std::string kAnswer("QWNT\x00\x36\x85\x04"
                          "\x7f\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                          "\x02\x11\x22\x33\x44\x55"
                          "\x08_kvn-scp\x00\x13"
                          "\x06Korvan\x04RDQ4\x04"
                          "Desk\x01x",
                          60);

TEST_F(DiscoveryTest, QueryGetsTheAnswerUnicastFromTheProcessorsAddress)
{
    // Both a unicast and a broadcast query are answered from the processor's address and its
    // discovery port.
    for (const char* to : {"127.0.0.2", "127.255.255.255"}) {
        sendTo(to, kQuery);
        sockaddr_in from{};
        EXPECT_EQ(receive(&from), kAnswer) << to;
        EXPECT_EQ(from.sin_addr.s_addr, endpoint("127.0.0.2", 0).sin_addr.s_addr);
        EXPECT_EQ(ntohs(from.sin_port), sim->discoveryPort());
    }
    // Trailing bytes after a valid packet are ignored.
    sendTo("127.0.0.2", kQuery + "junk");
    EXPECT_EQ(receive(), kAnswer);

    sim->setServiceData(std::vector<uint8_t>{5, 'a', 'b', 'c'});
    sendTo("127.0.0.2", kQuery);
    // The expected packet is built from pieces of kAnswer with the service data's bytes added at
    // the end.
    EXPECT_EQ(receive(), kAnswer.substr(0, 4) + std::string("\x00\x27", 2) + kAnswer.substr(6, 33)
                             + std::string("\x00\x04\x05" "abc", 6));
    // Two queries in the loop, the one with trailing junk and this one make 4.
    EXPECT_EQ(sim->discoveryQueryCount(), 4);

    // A second processor on the network hears the same broadcast.
    SimProcessorOptions options;
    options.address = "127.0.0.3";
    options.controlPort = 0;
    // The second processor shares the discovery port, so one broadcast reaches both; sorting
    // removes the dependence on arrival order.
    options.discoveryPort = sim->discoveryPort();
    SimProcessor other(options);
    ASSERT_TRUE(other.start()) << other.lastError();
    sendTo("127.255.255.255", kQuery);
    std::vector<std::string> senders;
    for (int i = 0; i < 2; ++i) {
        sockaddr_in from{};
        receive(&from);
        char text[INET_ADDRSTRLEN] = {};
        senders.push_back(inet_ntop(AF_INET, &from.sin_addr, text, sizeof text));
    }
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ(senders, (std::vector<std::string>{"127.0.0.2", "127.0.0.3"}));
}

TEST_F(DiscoveryTest, OnlyValidQueriesForTheControlServiceAreAnswered)
{
    auto with = [](size_t at, const std::string& bytes) {
        std::string packet = kQuery;
        // replace with a same-length text overwrites bytes in place, so each rejected packet keeps
        // the query's size unless the row cuts or extends it.
        packet.replace(at, bytes.size(), bytes);
        return packet;
    };
    const struct {
        const char* what;
        std::string packet;
    } rejected[] = {
        {"33 bytes", kQuery.substr(0, 33)},
        {"magic", with(0, "QWNX")},
        {"answer bit", with(6, "\x80")},
        {"other service", with(31, "_kvn-scx")},
        {"length beyond datagram", with(4, std::string("\x00\x24", 2))},
        {"length below minimum", with(4, std::string("\x00\x1b", 2))},
        {"name length 0", with(30, std::string("\x00", 1))},
        {"data length beyond packet", with(39, std::string("\x00\x01", 2))},
        {"data length over 1024", kQuery.substr(0, 39) + std::string("\x04\x01", 2) + std::string(1025, 'd')},
    };
    for (const auto& row : rejected)
        sendTo("127.0.0.2", row.packet);
    sendTo("127.0.0.2", kQuery);
    // Had any rejected query been answered, its answer would be received here instead; the count
    // of 1 shows rejected ones are not even counted.
    EXPECT_EQ(receive(), kAnswer) << "a rejected query was answered";
    EXPECT_EQ(sim->discoveryQueryCount(), 1);

    // A silent processor still hears the query.
    sim->setDiscoverySilent(true);
    sendTo("127.0.0.2", kQuery);
    // No answer can be awaited while silent, so the test waits for the count instead.
    ASSERT_TRUE(sim->waitUntil([&] { return sim->discoveryQueryCount() == 2; }, kWaitMs));
    sim->setDiscoverySilent(false);
    sendTo("127.0.0.2", kQuery);
    EXPECT_EQ(receive(), kAnswer);
    ASSERT_TRUE(sim->waitUntil([&] { return sim->discoveryQueryCount() == 3; }, kWaitMs));
    // Checks that the silent query left no late answer behind.
    EXPECT_TRUE(nothingPending());
}

// ---------------------------------------------------------------- misbehaviour

TEST_F(SimProcessorTest, SilentProcessorReadsButNeverAnswers)
{
    Client client;
    connect(client);
    sim->setSilent(true);
    ASSERT_TRUE(client.send(kQuestions));
    // Waiting until all six lines are read ensures they were handled while silent, so only the
    // next answer arrives.
    ASSERT_TRUE(sim->waitForLineCount(6, kWaitMs));
    sim->setSilent(false);
    ASSERT_TRUE(client.send("devstatus error\n"));
    // 21 is the length of "OK devstatus error 0\n".
    EXPECT_EQ(client.read(21), "OK devstatus error 0\n");
    EXPECT_TRUE(client.nothingPending());
}

TEST_F(SimProcessorTest, DroppedLinkEndsWithFinOrReset)
{
    enum class When { OnAccept, Now, AfterScriptedAnswer };
    const struct {
        When when;
        SimDrop drop;
    } rows[] = {
        {When::OnAccept, SimDrop::Fin}, {When::OnAccept, SimDrop::Rst},
        {When::Now, SimDrop::Fin},      {When::Now, SimDrop::Rst},
        {When::AfterScriptedAnswer, SimDrop::Fin}, {When::AfterScriptedAnswer, SimDrop::Rst},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.when) * 2 + int(row.drop));
        Client client;
        if (row.when == When::OnAccept)
            sim->setDropOnAccept(row.drop);
        connect(client);
        if (row.when == When::Now) {
            ASSERT_TRUE(client.send("devstatus error\n"));
            ASSERT_EQ(client.read(21), "OK devstatus error 0\n");
            EXPECT_TRUE(sim->dropLink(row.drop));
        }
        if (row.when == When::AfterScriptedAnswer) {
            SimScript script;
            script.match = "devinfo version";
            script.replies = {"OK devinfo version \"9\""};
            script.then = row.drop == SimDrop::Fin ? SimScript::Then::DropFin : SimScript::Then::DropRst;
            sim->addScript(script);
            ASSERT_TRUE(client.send("devinfo version\n"));
            const std::string answer = "OK devinfo version \"9\"\n";
            EXPECT_EQ(client.read(answer.size()), answer);
        }
        // An orderly close reads as 0, a reset as ECONNRESET.
        EXPECT_EQ(client.readEnd(), row.drop == SimDrop::Fin ? 0 : ECONNRESET);
        EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
        // Resetting the drop makes the next row, and the final link below, connect normally.
        sim->setDropOnAccept(std::nullopt);
    }
    // The processor still takes the next link.
    Client client;
    connect(client);
    ASSERT_TRUE(client.send("devstatus error\n"));
    EXPECT_EQ(client.read(21), "OK devstatus error 0\n");
}

TEST_F(SimProcessorTest, MalformedAndOutOfOrderAnswers)
{
    Client client;
    connect(client);
    sim->setMalformed(true);
    ASSERT_TRUE(client.send(kQuestions));
    const std::string mangled = "OK devinfo protocolver 2.1\n"
                                " OK devinfo paramsetver \"3\"\n"
                                "OK devinfo version \"\n"
                                "OK\tdevinfo productname \"RDQ4\"\n"
                                "OK devinfo devicename Studio A\n"
                                " OK scpmode keepalive 10000\n";
    EXPECT_EQ(client.read(mangled.size()), mangled);

    std::string samples;
    for (const std::string& line : SimProcessor::malformedLines())
        samples += line + "\n";
    ASSERT_TRUE(sim->sendMalformedLines());
    EXPECT_EQ(client.read(samples.size()), samples);

    // The answers to the lines of one write come back last first.
    sim->setMalformed(false);
    sim->setOutOfOrder(true);
    ASSERT_TRUE(client.send(kQuestions));
    // Reversed means the answers of one write come back from index 5 down to 0.
    const std::string reversed = answers({5, 4, 3, 2, 1, 0});
    EXPECT_EQ(client.read(reversed.size()), reversed);
    EXPECT_TRUE(client.nothingPending());
}

TEST_F(SimProcessorTest, EndlessLineFloodAndSegments)
{
    Client client;
    connect(client);
    // 3u << 20 is 3,145,728 bytes; the read below asks for 6 more, the length of "after\n".
    const size_t endless = 3u << 20; // more than the editor may buffer
    ASSERT_TRUE(sim->sendEndlessLine(endless));
    ASSERT_TRUE(sim->sendLine("after"));
    const std::string got = client.read(endless + 6);
    ASSERT_EQ(got.size(), endless + 6);
    // The first byte that is not 'x' sits at the line's end, so the whole endless line is 'x'.
    EXPECT_EQ(got.find_first_not_of('x'), endless);
    EXPECT_EQ(got.substr(endless), "after\n");

    const std::string line = "NOTIFY devstatus runmode normal\n";
    ASSERT_TRUE(sim->flood("NOTIFY devstatus runmode normal", 20000));
    std::string flood = client.read(20000 * line.size());
    // Each line is 32 bytes, so 20000 lines make 640,000 bytes.
    ASSERT_EQ(flood.size(), 20000 * line.size());
    for (size_t at = 0; at < flood.size(); at += line.size())
        ASSERT_EQ(flood.compare(at, line.size(), line), 0) << at;

    // An unbounded flood stops after whole lines.
    ASSERT_TRUE(sim->flood("NOTIFY devstatus runmode normal", 0));
    EXPECT_EQ(client.read(line.size() * 1000).size(), line.size() * 1000);
    sim->stopStreams();
    ASSERT_TRUE(sim->sendLine("END"));
    flood.clear();
    while (flood.size() < 4 || flood.compare(flood.size() - 4, 4, "END\n") != 0) {
        const std::string more = client.readSome();
        ASSERT_FALSE(more.empty());
        flood += more;
    }
    // A remainder of 4 (the length of "END\n") shows the flood stopped after a whole line, never
    // in the middle of one.
    EXPECT_EQ(flood.size() % line.size(), 4u);

    // Pieces of 5 bytes, 20 ms apart, arrive apart.
    sim->setSegments(5, 20);
    ASSERT_TRUE(client.send("devstatus runmode\ndevstatus error\n"));
    const std::string expected = "OK devstatus runmode normal\nOK devstatus error 0\n";
    int reads = 0;
    EXPECT_EQ(client.read(expected.size(), &reads), expected);
    // More than one read shows the answers arrived in separate pieces rather than in one segment.
    EXPECT_GT(reads, 1);
}

} // namespace

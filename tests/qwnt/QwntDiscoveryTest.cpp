// Discovery on loopback against a simulated host at 127.0.0.2. Runs inside a
// private network namespace: the queries are broadcasts to 127.255.255.255.
#include "QwntTestSupport.h"
#include "TestWaits.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// The simulated host: hears the broadcast queries on the service port and
// answers from 127.0.0.2.
class SimHost {
public:
    explicit SimHost(uint16_t port) : m_queries("0.0.0.0", port), m_answers("127.0.0.2", 0) {}
    // Waits for one query; remembers where it came from.
    Bytes waitQuery()
    {
        std::string from;
        Bytes q = m_queries.receive(&from, &m_peerPort);
        m_peer = from;
        return q;
    }
    void setQueryTimeoutMs(int ms) { m_queries.setTimeoutMs(ms); }
    uint16_t peerPort() const { return m_peerPort; }
    void answer(const Bytes& packet) { m_answers.sendTo(m_peer.c_str(), m_peerPort, packet); }
    UdpSocket& answerSocket() { return m_answers; }

private:
    UdpSocket m_queries;
    UdpSocket m_answers;
    std::string m_peer = "127.0.0.1";
    uint16_t m_peerPort = 0;
};

PacketFields device(uint8_t last, Bytes data = {4, 'K', 'v', 'n', '!'})
{
    PacketFields s;
    s.address = ip4(10, 0, 0, last);
    s.data = std::move(data);
    s.flags = 0x80 | 0x3; // an answer with field B = 3
    return s;
}

class Discovery : public DiscoveryLayers {
protected:
    void SetUp() override
    {
        DiscoveryLayers::SetUp();
        port = freePort();
        sim.reset(new SimHost(port));
        ASSERT_EQ(qwnt_init(), QWNT_OK);
        ASSERT_EQ(qwnt_registerCallback(HostLog::callback), QWNT_OK);
        QwntRegistration r = lookFor(port);
        // No wait after qwnt_init: the library is ready when it returns.
        ASSERT_EQ(qwnt_registerService(&r, 1), QWNT_OK);
        query = sim->waitQuery();
        ASSERT_FALSE(query.empty()) << "no query was broadcast";
    }
    void TearDown() override
    {
        EXPECT_EQ(qwnt_clearServices(), QWNT_OK);
        DiscoveryLayers::TearDown();
    }
    // Sends a changed answer of the marker host and waits for its report, so
    // that everything sent before it has been handled.
    std::vector<HostEvent> sync()
    {
        ++marker;
        const Bytes tag = {uint8_t(marker >> 8), uint8_t(marker)};
        sim->answer(makePacket(device(99, tag)));
        bool seen = false;
        auto events = HostLog::instance().waitUntil([&](const HostEvent& e) {
            return seen = seen || (e.address.address[3] == 99 && e.data == tag);
        });
        EXPECT_TRUE(seen) << "the marker was not reported: the channel is gone";
        return events;
    }

    uint16_t port = 0;
    std::unique_ptr<SimHost> sim;
    Bytes query;
    int marker = 0;
};

TEST_F(Discovery, QueryIsTheServicesOwnPacket)
{
    ASSERT_EQ(query.size(), 33u + 8u);
    EXPECT_EQ(Bytes(query.begin(), query.begin() + 4), Bytes({'Q', 'W', 'N', 'T'}));
    EXPECT_EQ(query[4], 0);
    EXPECT_EQ(query[5], 35) << "L = T - 6";
    EXPECT_EQ(query[6], 0) << "a query";
    EXPECT_EQ(query[7], 4);
    EXPECT_EQ(Bytes(query.begin() + 8, query.begin() + 24), Bytes({127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(query.begin() + 24, query.begin() + 30), Bytes({2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(query[30], 8);
    EXPECT_EQ(std::string(query.begin() + 31, query.begin() + 39), "_kvn-scp");
    EXPECT_EQ(query[39], 0);
    EXPECT_EQ(query[40], 0);
}

TEST_F(Discovery, HostIsFoundUpdatedAndLost)
{
    sim->answer(makePacket(device(7)));
    auto events = HostLog::instance().waitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].alive, 1);
    EXPECT_EQ(events[0].messageKind, 1);
    EXPECT_EQ(events[0].fieldB, 3);
    const vsock_address packetAddress = addr4("10.0.0.7"), sender = addr4("127.0.0.2"), ours = addr4("127.0.0.1");
    EXPECT_TRUE(vsock_addressEqual(&events[0].address, &packetAddress));
    EXPECT_TRUE(vsock_addressEqual(&events[0].sender, &sender));
    EXPECT_TRUE(vsock_addressEqual(&events[0].network, &ours));
    EXPECT_EQ(events[0].data, Bytes({4, 'K', 'v', 'n', '!'}));

    // The same answer again only keeps it alive: no report.
    FakeTick::advance(5000);
    sim->answer(makePacket(device(7)));
    events = sync();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].address.address[3], 99);

    // Changed data is reported again as alive.
    sim->answer(makePacket(device(7, {1, 'X'})));
    events = HostLog::instance().waitFor(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].alive, 1);
    EXPECT_EQ(events[2].data, Bytes({1, 'X'}));

    // 7000 ms of silence: both hosts are lost (the tick crosses the 32-bit wrap here).
    FakeTick::advance(6999);
    events = sync(); // the marker answered again, so only host 7 is close to its end
    FakeTick::advance(1);
    events = HostLog::instance().waitFor(5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[4].alive, 0);
    EXPECT_EQ(events[4].address.address[3], 7);

    // Its pool entry is free again: it is found anew.
    sim->answer(makePacket(device(7)));
    events = HostLog::instance().waitFor(6);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[5].alive, 1);
}

TEST_F(Discovery, QueriesFollowThePeriodOfTheTick)
{
    sim->setQueryTimeoutMs(300);
    EXPECT_TRUE(sim->waitQuery().empty()) << "the clock stands still: no second query";
    sim->setQueryTimeoutMs(kTestWait);
    FakeTick::advance(5000);
    EXPECT_FALSE(sim->waitQuery().empty()) << "the period has passed";
    FakeTick::advance(5000);
    EXPECT_FALSE(sim->waitQuery().empty());
}

TEST_F(Discovery, ReceivedPacketTable)
{
    struct Case {
        const char* what;
        Bytes datagram;
        bool reported;
        uint8_t last; // the address byte of the reported host
    };
    auto bad = [](uint8_t last, void (*change)(Bytes&)) {
        Bytes b = makePacket(device(last));
        change(b);
        return b;
    };
    std::vector<Case> cases = {
        {"valid answer", makePacket(device(1)), true, 1},
        {"trailing bytes", bad(2, [](Bytes& b) { b.push_back(0); b.push_back(1); }), true, 2},
        {"empty service data", makePacket(device(3, {})), true, 3},
        {"short packet", bad(4, [](Bytes& b) { b.resize(33); }), false, 0},
        {"bad length field", bad(5, [](Bytes& b) { b[5] = uint8_t(b[5] + 1); }), false, 0},
        {"length field below 28", bad(6, [](Bytes& b) { b[4] = 0; b[5] = 27; }), false, 0},
        {"name length 0", bad(8, [](Bytes& b) { b[30] = 0; }), false, 0},
        {"name past the end", bad(9, [](Bytes& b) { b[30] = 200; }), false, 0},
        {"truncated service data", bad(10, [](Bytes& b) { b[32 + 8] = 50; }), false, 0},
        {"data above 1024", bad(11, [](Bytes& b) { b[31 + 8] = 0x04; b[32 + 8] = 0x01; }), false, 0},
        {"bad magic", bad(12, [](Bytes& b) { b[3] = 'X'; }), false, 0},
        {"a query (we only look for answers)", bad(13, [](Bytes& b) { b[6] = 0; }), false, 0},
        {"another service's name", bad(14, [](Bytes& b) { b[31] = 'X'; }), false, 0},
        {"longer than any packet", Bytes(1500, 0x51), false, 0},
        {"longer than the socket buffer", Bytes(4000, 0x52), false, 0},
        {"IPv6 address kind", [] {
             PacketFields s = device(15);
             s.addressKind = 6;
             s.address = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15};
             return makePacket(s);
         }(), true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = HostLog::instance().all().size();
        sim->answer(c.datagram);
        auto events = sync();
        ASSERT_GE(events.size(), before + 1);
        const size_t added = events.size() - before;
        if (c.reported) {
            ASSERT_EQ(added, 2u);
            EXPECT_EQ(events[before].alive, 1);
            const HostEvent& e = events[before];
            EXPECT_EQ(e.address.address[e.address.family == 6 ? 15 : 3], c.last);
        } else {
            EXPECT_EQ(added, 1u) << "only the marker may be reported";
        }
    }
    // An answer sent from our own address (as our own broadcast would come back) is dropped.
    UdpSocket own("127.0.0.1", 0);
    const size_t before = HostLog::instance().all().size();
    own.sendTo("127.0.0.1", sim->peerPort(), makePacket(device(20)));
    auto events = sync();
    EXPECT_EQ(events.size(), before + 1);
}

TEST_F(Discovery, ThirtyThirdHostWaitsForAFreeEntry)
{
    for (uint8_t i = 1; i <= 31; ++i) // the marker host makes the 32nd
        sim->answer(makePacket(device(i)));
    ASSERT_EQ(HostLog::instance().waitFor(31).size(), 31u);
    sync();
    sim->answer(makePacket(device(40)));
    auto events = sync();
    EXPECT_EQ(events.size(), 33u) << "host 40 is ignored while 32 are known";

    FakeTick::advance(QWNT_ALIVE_MS); // all of them are lost
    events = HostLog::instance().waitFor(33 + 32);
    ASSERT_EQ(events.size(), 65u);
    for (size_t i = 33; i < events.size(); ++i)
        EXPECT_EQ(events[i].alive, 0);
    sim->answer(makePacket(device(40)));
    events = HostLog::instance().waitFor(66);
    ASSERT_EQ(events.size(), 66u);
    EXPECT_EQ(events[65].address.address[3], 40);
}

TEST_F(Discovery, CallbackRegisteredLaterHearsTheKnownHostsAtOnce)
{
    sim->answer(makePacket(device(5)));
    HostLog::instance().waitFor(1);
    static std::vector<int> replayed;
    replayed.clear();
    std::thread other([] {
        EXPECT_EQ(qwnt_registerCallback([](const QwntLocalHost* h, int32_t alive) {
                      replayed.push_back(alive ? h->address.address[3] : -1);
                  }),
                  QWNT_OK);
        EXPECT_EQ(replayed, std::vector<int>({5})) << "replayed before the call returned";
    });
    other.join();
}

TEST_F(Discovery, QueriesGoOutOnTimeDuringAFlood)
{
    // A stream of datagrams keeps the discovery task busy without pause; the
    // tick must still come when the clock says so.
    std::atomic<bool> stop{false};
    const uint16_t target = sim->peerPort();
    std::thread flood([&] {
        UdpSocket s("127.0.0.3", 0);
        PacketFields other = device(77);
        other.name = "_other";
        const Bytes p = makePacket(other);
        while (!stop.load())
            s.sendTo("127.0.0.1", target, p);
    });
    struct Stop {
        std::atomic<bool>& stop;
        std::thread& t;
        ~Stop()
        {
            stop = true;
            t.join();
        }
    } stopper{stop, flood};

    // The clock moves by hand; a query is due 5000 ms after the one before.
    // While one is awaited the clock creeps on a little (the flood never lets
    // the task's wait time out, so only a moving clock brings its tick), and
    // a slow or loaded machine gets 30 s: the test fails only when the task
    // sends no query at all while the flood runs.
    sim->setQueryTimeoutMs(100);
    uint32_t last = FakeTick::now(); // the registration's query went out then
    int queries = 0;
    for (int period = 0; period < 5; ++period) {
        while (FakeTick::now() - last < 5000) {
            FakeTick::advance(100);
            os_sleep(1);
        }
        // Less than half a period: never a second query before this one is read.
        uint32_t crept = 0;
        bool heard = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        while (!heard && std::chrono::steady_clock::now() < deadline) {
            heard = !sim->waitQuery().empty();
            if (!heard && crept < 2000) {
                FakeTick::advance(100);
                crept += 100;
            }
        }
        if (!heard)
            break;
        ++queries;
        last = FakeTick::now(); // at or after the tick that queued it
    }
    EXPECT_EQ(queries, 5) << "queries starved by the flood";
}

TEST_F(Discovery, ClearEndsTheServiceAndAllowsANewOneAtOnce)
{
    sim->answer(makePacket(device(1)));
    HostLog::instance().waitFor(1);
    ASSERT_EQ(qwnt_clearServices(), QWNT_OK);
    EXPECT_EQ(qwnt_clearServices(), QWNT_E_NOTHING);
    EXPECT_EQ(vsock_countOpen(), 0) << "the channel is closed by the clear";
    QwntRegistration r = lookFor(port);
    ASSERT_EQ(qwnt_registerService(&r, 1), QWNT_OK) << "no retry needed after a clear";
    EXPECT_FALSE(sim->waitQuery().empty()) << "the new registration queries at once";
    // The hosts were dropped without reports; the host answers again and is new.
    sim->answer(makePacket(device(1)));
    auto events = HostLog::instance().waitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].alive, 1);
}

class DiscoveryApi : public DiscoveryLayers {};

TEST_F(DiscoveryApi, StartsAndEndsAreCounted)
{
    EXPECT_EQ(qwnt_end(), QWNT_E_BUSY) << "not started";
    QwntRegistration r = lookFor(freePort());
    EXPECT_EQ(qwnt_registerService(&r, 1), QWNT_E_NOTREADY);
    EXPECT_EQ(qwnt_clearServices(), QWNT_E_NOTREADY);
    EXPECT_EQ(qwnt_registerCallback(HostLog::callback), QWNT_E_NOTREADY);
    EXPECT_EQ(qwnt_lock(), QWNT_LOCK_UNSET);

    ASSERT_EQ(qwnt_init(), QWNT_OK);
    EXPECT_EQ(qwnt_init(), QWNT_E_BUSY);
    EXPECT_EQ(os_countTasks(), 2) << "VSOCK and one QWNTSVC";
    EXPECT_EQ(qwnt_lock(), QWNT_OK);
    EXPECT_EQ(qwnt_unlock(), QWNT_OK);
    EXPECT_EQ(qwnt_end(), QWNT_STILL_STARTED);
    EXPECT_EQ(os_countTasks(), 2) << "only the last end stops the task";
    EXPECT_EQ(qwnt_end(), QWNT_OK);
    EXPECT_EQ(os_countTasks(), 1);
    EXPECT_EQ(qwnt_end(), QWNT_E_BUSY);

    // Started again, it works again.
    ASSERT_EQ(qwnt_init(), QWNT_OK);
    EXPECT_EQ(qwnt_registerService(&r, 1), QWNT_OK);
    EXPECT_EQ(qwnt_end(), QWNT_OK);
}

TEST_F(DiscoveryApi, Observers)
{
    ASSERT_EQ(qwnt_init(), QWNT_OK);
    EXPECT_EQ(qwnt_registerCallback(nullptr), QWNT_E_ARGUMENT);
    EXPECT_EQ(qwnt_registerCallback(HostLog::callback), QWNT_OK);
    EXPECT_EQ(qwnt_registerCallback(HostLog::callback), QWNT_E_BUSY) << "one callback per task";
    // Five more threads, alive at the same time (an ended thread's id may be
    // given to the next one): four fit, the sixth observer does not.
    std::atomic<int> ok{0}, full{0}, done{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i)
        threads.emplace_back([&] {
            const int32_t rc = qwnt_registerCallback(HostLog::callback);
            (rc == QWNT_OK ? ok : rc == QWNT_E_POOL ? full : done) += 1;
            while (!release.load())
                std::this_thread::yield();
        });
    while (ok.load() + full.load() + done.load() < 5)
        std::this_thread::yield();
    release = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 4);
    EXPECT_EQ(full.load(), 1);
}

// Runs `body` on a task of the task layer and deletes the task once the body
// returned, which frees its id for the next task.
void runOnTask(std::function<void()> body)
{
    os_TaskAttributes a{};
    a.entry = [](void* f) {
        (*static_cast<std::function<void()>*>(f))();
        os_exitTask();
    };
    a.name = "QwntUser";
    uint16_t id = OS_NO_ID;
    ASSERT_EQ(os_createTask(&id, &a), OS_SUCCESS);
    ASSERT_EQ(os_startTask(id, &body), OS_SUCCESS);
    // os_deleteTask joins the task's thread.
    ASSERT_EQ(os_deleteTask(id), OS_SUCCESS);
}

TEST_F(Discovery, ARegistrationGoesWithItsThreadsId)
{
    // A task registers and ends; the next task given its id registers, hears
    // the known hosts at once and later reports; the ended task's callback is
    // never called again. The same for threads that are not tasks.
    sim->answer(makePacket(device(7)));
    HostLog::instance().waitFor(1);
    // The hosts (last address byte) each callback heard of.
    static std::atomic<uint32_t> firstSeen{0}, secondSeen{0};
    uint8_t probe = 20;
    uint32_t known = 1u << 7;
    for (const bool asTask : {true, false}) {
        SCOPED_TRACE(asTask ? "tasks" : "threads");
        auto run = [&](std::function<void()> body) {
            if (asTask)
                runOnTask(std::move(body));
            else
                std::thread(std::move(body)).join();
        };
        firstSeen = secondSeen = 0;
        uint16_t firstId = 0, secondId = 0;
        run([&] {
            os_getTaskId(&firstId);
            EXPECT_EQ(qwnt_registerCallback(
                          [](const QwntLocalHost* h, int32_t) { firstSeen |= 1u << (h->address.address[3] & 31); }),
                      QWNT_OK);
        });
        EXPECT_EQ(firstSeen.load(), known) << "the known hosts replayed";

        std::atomic<bool> release{false};
        std::atomic<int32_t> rc{-1};
        std::thread driver([&] {
            run([&] {
                os_getTaskId(&secondId);
                rc = qwnt_registerCallback(
                    [](const QwntLocalHost* h, int32_t) { secondSeen |= 1u << (h->address.address[3] & 31); });
                while (!release.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        });
        while (rc.load() == -1)
            std::this_thread::yield();
        EXPECT_EQ(secondId, firstId) << "the freed id is given out again";
        EXPECT_EQ(rc.load(), QWNT_OK);
        EXPECT_EQ(secondSeen.load(), known) << "the known hosts replayed";

        ++probe;
        sim->answer(makePacket(device(probe)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        while (!(secondSeen.load() & (1u << probe)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(secondSeen.load() & (1u << probe)) << "a new host reaches the id's new holder";
        EXPECT_FALSE(firstSeen.load() & (1u << probe)) << "and not the thread that ended";
        known |= 1u << probe;
        release = true;
        driver.join();
    }
}

TEST_F(DiscoveryApi, RegistrationTable)
{
    ASSERT_EQ(qwnt_init(), QWNT_OK);
    const uint16_t p1 = freePort();
    auto provide = [&](const char* name, uint16_t port) {
        QwntRegistration r = lookFor(port);
        r.kind = QWNT_KIND_PROVIDE;
        r.name = reinterpret_cast<const uint8_t*>(name);
        r.nameLength = uint8_t(std::strlen(name));
        r.periodMs = 0;
        return r;
    };
    static const uint8_t big[QWNT_DATA_MAX + 1] = {};
    struct Case {
        const char* what;
        std::vector<QwntRegistration> records;
        int32_t result;
    };
    QwntRegistration tooMuchData = provide("A", p1);
    tooMuchData.data = big;
    tooMuchData.dataLength = QWNT_DATA_MAX + 1;
    QwntRegistration noAddress = provide("A", p1);
    noAddress.localAddress = vsock_address{};
    QwntRegistration noPeriod = lookFor(p1, 0);
    QwntRegistration noName = provide("", p1);
    const std::vector<Case> cases = {
        {"five records", std::vector<QwntRegistration>(5, provide("A", p1)), QWNT_E_ARGUMENT},
        {"data over 1024", {tooMuchData}, QWNT_E_ARGUMENT},
        {"zero local address", {noAddress}, QWNT_E_ARGUMENT},
        {"query without a period", {noPeriod}, QWNT_E_ARGUMENT},
        {"empty name", {noName}, QWNT_E_ARGUMENT},
        {"same name twice to provide", {provide("A", p1), provide("A", p1)}, QWNT_E_BUSY},
        {"a failure in the third record", {provide("A", p1), provide("B", p1), noPeriod}, QWNT_E_ARGUMENT},
        {"three networks", {lookFor(p1), lookFor(p1), lookFor(p1)}, QWNT_E_POOL},
        // Each successful case is cleared before the next.
        {"provide and look for the same name", {provide("_kvn-scp", p1), lookFor(p1)}, QWNT_OK},
        {"the first two again (they were removed)", {provide("A", p1), provide("B", p1)}, QWNT_OK},
        {"two look-for networks on one address", {lookFor(p1), lookFor(p1)}, QWNT_OK},
        {"nothing", {provide("A", p1)}, QWNT_OK}, // given with count 0 below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t count = std::strcmp(c.what, "nothing") == 0 ? 0 : uint16_t(c.records.size());
        EXPECT_EQ(qwnt_registerService(c.records.data(), count), c.result);
        if (c.result == QWNT_OK) {
            EXPECT_EQ(qwnt_registerService(c.records.data(), 0), QWNT_E_BUSY) << "registered until cleared";
            EXPECT_EQ(qwnt_clearServices(), QWNT_OK);
        }
        EXPECT_EQ(qwnt_clearServices(), QWNT_E_NOTHING);
        EXPECT_EQ(vsock_countOpen(), 0) << "no socket stays behind";
    }
    EXPECT_EQ(qwnt_registerService(nullptr, 1), QWNT_E_ARGUMENT);
}

TEST_F(DiscoveryApi, ProviderAnswersAQuery)
{
    ASSERT_EQ(qwnt_init(), QWNT_OK);
    ASSERT_EQ(qwnt_registerCallback(HostLog::callback), QWNT_OK);
    const uint16_t p = freePort();
    QwntRegistration r = lookFor(p);
    r.kind = QWNT_KIND_PROVIDE;
    r.periodMs = 0;
    const uint8_t data[] = {3, 'a', 'b', 'c'};
    r.data = data;
    r.dataLength = sizeof data;
    ASSERT_EQ(qwnt_registerService(&r, 1), QWNT_OK);

    UdpSocket querier("127.0.0.2", 0);
    PacketFields q;
    q.flags = 0;
    const Bytes queryPacket = makePacket(q);
    Bytes answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
    while (answer.empty() && std::chrono::steady_clock::now() < deadline) { // until the channel is open
        querier.sendTo("127.0.0.1", p, queryPacket);
        querier.setTimeoutMs(100);
        answer = querier.receive();
    }
    ASSERT_FALSE(answer.empty()) << "no answer";
    EXPECT_EQ(answer[6], 0x80) << "an answer";
    EXPECT_EQ(Bytes(answer.end() - 4, answer.end()), Bytes(data, data + 4));
    auto events = HostLog::instance().waitFor(1);
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0].messageKind, 2) << "the querier is recorded";
    EXPECT_EQ(qwnt_clearServices(), QWNT_OK);
}

} // namespace

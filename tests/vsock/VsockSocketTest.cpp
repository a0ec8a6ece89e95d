// UDP sockets of the local backend against a plain POSIX peer on loopback.
#include "VsockTestSupport.h"

#include <atomic>

namespace {

// Builds n bytes that count up from seed and wrap modulo 256. For example, bytes(3, 254) gives
// 254, 255, 0. Tests check received data by calling it again with the same arguments.
std::vector<uint8_t> bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(seed + i);
    return v;
}

// Uses no fixture, because it needs the task layer up while vsock is still stopped, and it drives
// start, restart and stop by hand.
TEST(VsockStopped, EveryOperationNeedsTheLibraryRunning)
{
    ASSERT_EQ(os_init(), OS_SUCCESS);
    EXPECT_EQ(vsock_getState(), 0);
    // openUdp goes through vsock_open, so even valid arguments are refused with VSOCK_E_STATE
    // while the state reads 0.
    EXPECT_EQ(openUdp("127.0.0.1", 0), VSOCK_E_STATE);
    uint8_t buf[4];
    vsock_endpoint to = endpoint("127.0.0.1", 9);
    EXPECT_EQ(vsock_sendto(0, buf, 4, &to, -1), VSOCK_E_STATE);
    // Entry 0 was never opened, yet the result is VSOCK_E_STATE and not VSOCK_E_NOTOPEN. So the
    // running check comes before the entry check.
    EXPECT_EQ(vsock_recvfrom(0, buf, 4, nullptr, 0), VSOCK_E_STATE);
    EXPECT_EQ(vsock_close(0), VSOCK_E_STATE);
    vsock_interface ifs[2];
    EXPECT_EQ(vsock_getInterfaces(0, 4, ifs, 2), VSOCK_E_STATE);
    vsock_address a = ipv4("127.0.0.1"); // the parsers work without the library
    EXPECT_EQ(a.family, 4u);
    vsock_term(); // stopping a stopped library does nothing

    // Once started the state reads 2. A second vsock_init returns VSOCK_OK without starting
    // another task, as os_countTasks stays at 1.
    ASSERT_EQ(vsock_init(), VSOCK_OK);
    EXPECT_EQ(vsock_getState(), 2);
    EXPECT_EQ(vsock_init(), VSOCK_OK) << "already started";
    EXPECT_EQ(os_countTasks(), 1) << "one VSOCK task";
    vsock_term();
    // Started again after a stop: a working library, not a task that ends at once.
    ASSERT_EQ(vsock_init(), VSOCK_OK);
    // The peer is created before the send so its port is known and its socket is already bound to
    // take the datagram.
    Peer peer;
    int32_t s = openUdp("127.0.0.1", 0);
    ASSERT_GE(s, 0);
    std::vector<uint8_t> data = bytes(10, 1);
    to = endpoint("127.0.0.1", peer.port());
    // VSOCK_QUEUED only means the send was handed on. peer.receive then blocks until the bytes
    // arrive, which shows the restarted task really moves data.
    EXPECT_EQ(vsock_sendto(s, data.data(), 10, &to, -1), VSOCK_QUEUED);
    EXPECT_EQ(peer.receive(), data);
    vsock_close(s);
    // After the last stop no task or semaphore may remain, so vsock_term must release what each
    // vsock_init created, the second start included.
    vsock_term();
    EXPECT_EQ(os_countTasks(), 0);
    EXPECT_EQ(os_countSemaphores(), 0);
    EXPECT_EQ(os_shutdown(), OS_SUCCESS);
}

TEST_F(VsockRunning, OpenRefusesBadArguments)
{
    vsock_callbackInfo cb = callbackInfo();
    vsock_openParams p{};
    p.kind = VSOCK_KIND_UDP;
    p.local = endpoint("127.0.0.1", 0);
    // Each case changes one field of an otherwise valid parameter pair, so the refusal can be tied
    // to that single change.
    struct Case {
        const char* what;
        void (*change)(vsock_openParams&, vsock_callbackInfo&);
        int32_t expected;
    };
    const Case cases[] = {
        {"kind 3", [](vsock_openParams& p, vsock_callbackInfo&) { p.kind = 3; }, VSOCK_E_ARGUMENT},
        {"family 0", [](vsock_openParams& p, vsock_callbackInfo&) { p.local.address.family = 0; }, VSOCK_E_ARGUMENT},
        {"family 5", [](vsock_openParams& p, vsock_callbackInfo&) { p.local.address.family = 5; }, VSOCK_E_ARGUMENT},
        {"UDP over IPv6", [](vsock_openParams& p, vsock_callbackInfo&) { p.local.address.family = 6; },
         VSOCK_E_ARGUMENT},
        {"events not asked for", [](vsock_openParams&, vsock_callbackInfo& c) { c.flags = 0; }, VSOCK_E_ARGUMENT},
        {"no callback", [](vsock_openParams&, vsock_callbackInfo& c) { c.callback = nullptr; }, VSOCK_E_ARGUMENT},
        {"address not local", [](vsock_openParams& p, vsock_callbackInfo&) { p.local = endpoint("192.0.2.1", 1); },
         VSOCK_E_ARGUMENT},
    };
    // Fresh copies for each case keep one case's change from carrying into the next.
    for (const Case& c : cases) {
        vsock_openParams pp = p;
        vsock_callbackInfo cc = cb;
        c.change(pp, cc);
        EXPECT_EQ(vsock_open(&pp, &cc), c.expected) << c.what;
        // A refused open must not use up an entry, so vsock_countOpen stays 0 after every case.
        EXPECT_EQ(vsock_countOpen(), 0) << c.what << ": the entry stays free";
    }
    EXPECT_EQ(vsock_open(nullptr, &cb), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_open(&p, nullptr), VSOCK_E_ARGUMENT);

    // A port in use.
    Peer peer;
    // The peer already holds this port, so the system bind fails. That is reported as
    // VSOCK_E_STATE, not as an argument error, and again no entry is kept.
    p.local.port = peer.port();
    EXPECT_EQ(vsock_open(&p, &cb), VSOCK_E_STATE);
    EXPECT_EQ(vsock_countOpen(), 0);
}

TEST_F(VsockRunning, IndexAndStateChecks)
{
    uint8_t buf[8] = {};
    vsock_endpoint to = endpoint("127.0.0.1", 9);
    // -1 and VSOCK_ENTRIES lie just outside the valid range 0 to VSOCK_ENTRIES - 1, and each call
    // refuses them with VSOCK_E_ARGUMENT.
    const int32_t badIndex[] = {-1, VSOCK_ENTRIES};
    for (int32_t i : badIndex) {
        EXPECT_EQ(vsock_close(i), VSOCK_E_ARGUMENT);
        EXPECT_EQ(vsock_sendto(i, buf, 1, &to, -1), VSOCK_E_ARGUMENT);
        EXPECT_EQ(vsock_recvfrom(i, buf, 8, nullptr, 0), VSOCK_E_ARGUMENT);
    }
    // Index 5 is in range but unused, which gives VSOCK_E_NOTOPEN instead of VSOCK_E_ARGUMENT.
    EXPECT_EQ(vsock_close(5), VSOCK_E_NOTOPEN);
    EXPECT_EQ(vsock_sendto(5, buf, 1, &to, -1), VSOCK_E_NOTOPEN);
    EXPECT_EQ(vsock_recvfrom(5, buf, 8, nullptr, 0), VSOCK_E_NOTOPEN);
    int32_t s = openUdp("127.0.0.1", 0);
    // With no entry in use, the lowest free one, entry 0, is handed out.
    ASSERT_EQ(s, 0) << "the lowest free entry";
    EXPECT_EQ(vsock_sendto(s, nullptr, 1, &to, -1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_sendto(s, buf, 1, nullptr, -1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_recvfrom(s, nullptr, 8, nullptr, 0), VSOCK_E_ARGUMENT);
    // A receive on an open socket with nothing queued returns VSOCK_E_EMPTY at once instead of
    // waiting.
    EXPECT_EQ(vsock_recvfrom(s, buf, 8, nullptr, 0), VSOCK_E_EMPTY);
    EXPECT_EQ(vsock_close(s), VSOCK_OK);
    // Closing the same entry a second time gives VSOCK_E_NOTOPEN.
    EXPECT_EQ(vsock_close(s), VSOCK_E_NOTOPEN);
}

TEST_F(VsockRunning, TcpSocketsOpenAndClose)
{
    // Nothing arms a TCP accept, connect or transfer; the sockets can still be
    // opened (listener bound and listening) and closed without events.
    vsock_callbackInfo cb = callbackInfo();
    vsock_openParams p{};
    p.kind = VSOCK_KIND_TCP_LISTENER;
    // The number of a port that was just free for UDP is reused for the TCP listener.
    p.local = endpoint("127.0.0.1", freeUdpPort());
    const int32_t listener = vsock_open(&p, &cb);
    ASSERT_GE(listener, 0);
    // A second listener on the same port fails at bind, which is reported as VSOCK_E_STATE, as
    // with the UDP port clash.
    EXPECT_EQ(vsock_open(&p, &cb), VSOCK_E_STATE) << "the port is taken by the listener";
    p.kind = VSOCK_KIND_TCP_CLIENT;
    p.local = endpoint("127.0.0.1", 0);
    const int32_t client = vsock_open(&p, &cb);
    ASSERT_GE(client, 0);
    uint8_t b[4] = {};
    vsock_endpoint to = endpoint("127.0.0.1", 9);
    // Datagram calls check the socket kind, so TCP entries refuse both sendto and recvfrom with
    // VSOCK_E_STATE.
    EXPECT_EQ(vsock_sendto(client, b, 4, &to, -1), VSOCK_E_STATE) << "datagrams only on UDP sockets";
    EXPECT_EQ(vsock_recvfrom(listener, b, 4, nullptr, 0), VSOCK_E_STATE);
    EXPECT_EQ(vsock_close(client), VSOCK_OK);
    EXPECT_EQ(vsock_close(listener), VSOCK_OK);
    // Closing sockets that have nothing pending must not report any event.
    EXPECT_TRUE(EventLog::instance().all().empty());
}

TEST_F(VsockRunning, EntriesAndSystemSocketsRunOut)
{
    std::vector<int32_t> open;
    // Opens sockets until one fails. The first negative result must be VSOCK_E_RESOURCE.
    for (;;) {
        int32_t s = openUdp("127.0.0.1", 0);
        if (s < 0) {
            EXPECT_EQ(s, VSOCK_E_RESOURCE);
            break;
        }
        open.push_back(s);
    }
    // The number that could be open at once equals VSOCK_HANDLE_SLOTS.
    EXPECT_EQ(open.size(), size_t(VSOCK_HANDLE_SLOTS)) << "32 system sockets at most";
    // Every opened socket is closed so that TearDown's open-count check passes.
    for (int32_t s : open)
        vsock_close(s);
}

TEST_F(VsockRunning, UnboundSocketSendsFromAnEphemeralPortAndGetsTheAnswer)
{
    Peer peer;
    int32_t s = openUdp("127.0.0.1", 0); // port 0: not bound until the first send
    ASSERT_GE(s, 0);
    std::vector<uint8_t> query = bytes(40, 7);
    vsock_endpoint to = endpoint("127.0.0.1", peer.port());
    ASSERT_EQ(vsock_sendto(s, query.data(), uint32_t(query.size()), &to, -1), VSOCK_QUEUED);
    // The UDP_SENT event carries the entry index and the number of bytes sent, here 40.
    auto sent = EventLog::instance().waitFor(VSOCK_EV_UDP_SENT, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].index, s);
    EXPECT_EQ(sent[0].value, 40);
    uint16_t from = 0;
    EXPECT_EQ(peer.receive(&from), query);
    // A nonzero sender port shows that the first send gave the socket an ephemeral port.
    ASSERT_NE(from, 0);

    std::vector<uint8_t> answer = bytes(300, 99);
    // A reply to that ephemeral port reaches the vsock socket, so the binding made by the send
    // lasts.
    peer.sendTo(from, answer);
    auto got = EventLog::instance().waitFor(VSOCK_EV_UDP_RECEIVED, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value, 300);
    std::vector<uint8_t> buf(2048);
    vsock_endpoint sender{};
    // recvfrom returns the datagram length, 300, and fills sender with the peer's address and
    // port.
    ASSERT_EQ(vsock_recvfrom(s, buf.data(), uint32_t(buf.size()), &sender, 0), 300);
    buf.resize(300);
    EXPECT_EQ(buf, answer);
    EXPECT_EQ(sender.port, peer.port());
    EXPECT_TRUE(vsock_addressEqual(&sender.address, &to.address));

    // Only one send may be pending; a second is accepted once the first completed.
    ASSERT_EQ(vsock_sendto(s, query.data(), 10, &to, -1), VSOCK_QUEUED);
    // Waiting for the next UDP_SENT before sending again keeps to the one-pending-send rule.
    // waitFor counts every sent event so far, so it waits for 2 and then for 3.
    EventLog::instance().waitFor(VSOCK_EV_UDP_SENT, 2);
    EXPECT_EQ(vsock_sendto(s, query.data(), 10, &to, -1), VSOCK_QUEUED);
    EventLog::instance().waitFor(VSOCK_EV_UDP_SENT, 3);
    vsock_close(s);
}

TEST_F(VsockRunning, BroadcastNeedsNoExtraOption)
{
    // The socket may send to a broadcast address (SO_BROADCAST is set); on the
    // loopback-only network of the test run the send completes either way.
    int32_t s = openUdp("127.0.0.1", 0);
    ASSERT_GE(s, 0);
    uint8_t data[4] = {1, 2, 3, 4};
    vsock_endpoint to = endpoint("127.255.255.255", freeUdpPort());
    ASSERT_EQ(vsock_sendto(s, data, 4, &to, -1), VSOCK_QUEUED);
    auto sent = EventLog::instance().waitFor(VSOCK_EV_UDP_SENT, 1);
    ASSERT_EQ(sent.size(), 1u);
    // A refused send would report a negative code here instead of 4, so the value is printed in
    // hex.
    EXPECT_EQ(sent[0].value, 4) << "broadcast refused: " << std::hex << sent[0].value;
    vsock_close(s);
}

TEST_F(VsockRunning, RingHoldsSixtyTwoDatagramsOfOneHundredBytes)
{
    const uint16_t port = freeUdpPort();
    int32_t s = openUdp("127.0.0.1", port);
    ASSERT_GE(s, 0);
    Peer peer;
    // 63 datagrams of 100 bytes are sent, each seeded with its number. The ring takes 62 of them,
    // so the last one overflows.
    for (int i = 0; i < 63; ++i)
        peer.sendTo(port, bytes(100, uint8_t(i)));
    auto events = EventLog::instance().waitFor(VSOCK_EV_UDP_RECEIVED, 63);
    ASSERT_EQ(events.size(), 63u);
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ(events[i].value, 100) << i;
    // An overflow still raises a UDP_RECEIVED event, with VSOCK_E_RESOURCE as its value, and it
    // raises vsock_droppedDatagrams by one.
    EXPECT_EQ(events[62].value, VSOCK_E_RESOURCE) << "the 63rd does not fit";
    EXPECT_EQ(vsock_droppedDatagrams(s), 1);
    // Reading back with the same seed i checks that the datagrams come out whole and in the order
    // they were sent.
    for (int i = 0; i < 62; ++i) {
        std::vector<uint8_t> buf(100);
        ASSERT_EQ(vsock_recvfrom(s, buf.data(), 100, nullptr, 0), 100);
        EXPECT_EQ(buf, bytes(100, uint8_t(i))) << "in order, intact";
    }
    uint8_t b[4];
    EXPECT_EQ(vsock_recvfrom(s, b, 4, nullptr, 0), VSOCK_E_EMPTY);
    vsock_close(s);
}

TEST_F(VsockRunning, DatagramLongerThanTheCallersBufferStaysQueued)
{
    const uint16_t port = freeUdpPort();
    int32_t s = openUdp("127.0.0.1", port);
    ASSERT_GE(s, 0);
    Peer peer;
    peer.sendTo(port, bytes(200, 3));
    peer.sendTo(port, bytes(5, 9));
    EventLog::instance().waitFor(VSOCK_EV_UDP_RECEIVED, 2);
    std::vector<uint8_t> buf(200);
    // A 100-byte buffer for the 200-byte datagram gives VSOCK_E_TOOBIG and leaves that datagram at
    // the head, so trying again gives the same result.
    EXPECT_EQ(vsock_recvfrom(s, buf.data(), 100, nullptr, 0), VSOCK_E_TOOBIG);
    EXPECT_EQ(vsock_recvfrom(s, buf.data(), 100, nullptr, 0), VSOCK_E_TOOBIG);
    ASSERT_EQ(vsock_recvfrom(s, buf.data(), 200, nullptr, 0), 200);
    EXPECT_EQ(buf, bytes(200, 3));
    // The 5-byte datagram comes out only after the long one has been taken, so order is kept.
    EXPECT_EQ(vsock_recvfrom(s, buf.data(), 100, nullptr, 0), 5);
    vsock_close(s);
}

TEST_F(VsockRunning, OversizedDatagramIsDroppedAndCountedAndTheSocketStaysOpen)
{
    const uint16_t port = freeUdpPort();
    int32_t s = openUdp("127.0.0.1", port);
    ASSERT_GE(s, 0);
    Peer peer;
    // The datagrams of VSOCK_DATAGRAM_MAX + 1 and 9000 bytes are both dropped. Each raises the
    // drop count, but neither raises an event.
    peer.sendTo(port, bytes(VSOCK_DATAGRAM_MAX + 1, 1));
    peer.sendTo(port, bytes(9000, 2));
    peer.sendTo(port, bytes(VSOCK_DATAGRAM_MAX, 3)); // the largest that fits
    // Only one event is expected, for the third datagram, because the dropped ones report nothing.
    auto events = EventLog::instance().waitFor(VSOCK_EV_UDP_RECEIVED, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value, VSOCK_DATAGRAM_MAX);
    EXPECT_EQ(vsock_droppedDatagrams(s), 2);
    std::vector<uint8_t> buf(VSOCK_DATAGRAM_MAX);
    EXPECT_EQ(vsock_recvfrom(s, buf.data(), uint32_t(buf.size()), nullptr, 0), VSOCK_DATAGRAM_MAX);
    EXPECT_EQ(buf, bytes(VSOCK_DATAGRAM_MAX, 3));
    vsock_close(s);
}

TEST_F(VsockRunning, CloseReportsPendingOperationsOnTheClosingThread)
{
    int32_t s = openUdp("127.0.0.1", 0);
    ASSERT_GE(s, 0);
    // An open UDP socket already has its receive armed. Closing it reports that receive as
    // UDP_RECEIVED with the value VSOCK_E_NOTOPEN.
    ASSERT_EQ(vsock_close(s), VSOCK_OK);
    auto events = EventLog::instance().all();
    ASSERT_EQ(events.size(), 1u) << "reported before close returned";
    EXPECT_EQ(events[0].code, VSOCK_EV_UDP_RECEIVED);
    EXPECT_EQ(events[0].value, VSOCK_E_NOTOPEN);
    // The callback runs on the test thread inside vsock_close, not on the socket task, so the
    // event is already logged when close returns.
    EXPECT_EQ(events[0].thread, std::this_thread::get_id());
}

TEST_F(VsockRunning, ClosingReleasesThePortAtOnce)
{
    // The socket task polls every open socket; a close must not leave the
    // port bound until that poll happens to end.
    const uint16_t port = freeUdpPort();
    // Runs a hundred open and close rounds on one fixed port. If any close left the port bound,
    // the next round's open would fail.
    for (int round = 0; round < 100; ++round) {
        int32_t s = openUdp("127.0.0.1", port);
        ASSERT_GE(s, 0) << "round " << round << ": " << std::hex << s;
        ASSERT_EQ(vsock_close(s), VSOCK_OK);
    }
}

TEST_F(VsockRunning, ClosedAndReopenedSocketsNeverGetEachOthersTraffic)
{
    // Sockets are closed and reopened (reusing entries and descriptors) while a
    // peer keeps sending to one fixed port; only sockets bound to that port may
    // ever report its datagrams, and nothing else may arrive.
    Peer peer; // bound first, so its own port is neither of the two below
    // Two separate free-port calls can return the same number, so quiet is drawn again until it
    // differs from busy.
    const uint16_t busy = freeUdpPort();
    uint16_t quiet = freeUdpPort();
    while (quiet == busy)
        quiet = freeUdpPort();
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        std::vector<uint8_t> d = bytes(64, 5);
        while (!stop.load()) {
            peer.sendTo(busy, d);
            std::this_thread::yield();
        }
    });
    // The guard stops and joins the sender on every exit path. This includes a failed ASSERT that
    // returns early, which would otherwise destroy a joinable std::thread and call std::terminate.
    struct Join {
        std::atomic<bool>& stop;
        std::thread& t;
        ~Join()
        {
            stop = true;
            t.join();
        }
    } join{stop, sender};
    for (int round = 0; round < 200; ++round) {
        // Even rounds bind the busy port and odd rounds the quiet one, so reused entries and
        // descriptors switch between the two ports.
        const bool useBusy = round % 2 == 0;
        int32_t s = openUdp("127.0.0.1", useBusy ? busy : quiet);
        ASSERT_GE(s, 0);
        uint8_t buf[128];
        for (int k = 0; k < 3; ++k) {
            int32_t n = vsock_recvfrom(s, buf, sizeof buf, nullptr, 0);
            // A quiet socket must never see data. Anything arriving here would be traffic left
            // over from an earlier busy socket.
            if (!useBusy) {
                ASSERT_EQ(n, VSOCK_E_EMPTY) << "a quiet socket got traffic in round " << round;
            } else if (n >= 0) {
                ASSERT_EQ(n, 64);
            }
            std::this_thread::yield();
        }
        ASSERT_EQ(vsock_close(s), VSOCK_OK);
    }
}

TEST_F(VsockRunning, InterfacesOfLoopback)
{
    vsock_interface ifs[10];
    int32_t n = vsock_getInterfaces(0, 4, ifs, 10);
    ASSERT_GE(n, 1);
    vsock_address lo = ipv4("127.0.0.1");
    bool found = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(ifs[i].address.family, 4u);
        if (vsock_addressEqual(&ifs[i].address, &lo)) {
            found = true;
            const uint8_t mask[4] = {255, 0, 0, 0};
            EXPECT_EQ(std::memcmp(&ifs[i].mask, mask, 4), 0);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(vsock_getInterfaces(0, 4, ifs, 1), 1) << "capacity 1 writes one entry";
    // Family 0 asks for both families. The IPv4 entries come first, then IPv6 entries whose mask
    // is a number no greater than 128.
    int32_t both = vsock_getInterfaces(0, 0, ifs, 10);
    EXPECT_GE(both, n);
    for (int i = n; i < both; ++i) {
        EXPECT_EQ(ifs[i].address.family, 6u);
        EXPECT_LE(ifs[i].mask, 128u);
    }

    // An adapter index past the last one gives VSOCK_E_NOTOPEN. A negative index, family 5, a null
    // array or a capacity of 0 each give VSOCK_E_ARGUMENT.
    EXPECT_EQ(vsock_getInterfaces(1000, 4, ifs, 10), VSOCK_E_NOTOPEN) << "past the last adapter";
    EXPECT_EQ(vsock_getInterfaces(-1, 4, ifs, 10), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_getInterfaces(0, 5, ifs, 10), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_getInterfaces(0, 4, nullptr, 10), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_getInterfaces(0, 4, ifs, 0), VSOCK_E_ARGUMENT);
}

TEST_F(VsockRunning, JoinGroup)
{
    vsock_address group = ipv4("239.255.1.2");
    // With no socket open, joining returns VSOCK_OK and does nothing, but a null group is still
    // refused.
    EXPECT_EQ(vsock_joinGroup(0, &group), VSOCK_OK) << "no socket: nothing to do";
    EXPECT_EQ(vsock_joinGroup(0, nullptr), VSOCK_E_ARGUMENT);
    int32_t s = openUdp("127.0.0.1", 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(vsock_joinGroup(0, &group), VSOCK_OK) << "joined on the socket's own interface";
    vsock_address v6{};
    v6.family = 6;
    // An IPv6 group also returns VSOCK_OK.
    EXPECT_EQ(vsock_joinGroup(0, &v6), VSOCK_OK) << "only IPv4 groups are joined";
    vsock_close(s);
}

} // namespace

// The device list end to end: discovery on the loopback "interface" finds
// simulated processors, which are connected, refreshed, lost and removed.
// Discovery broadcasts, so this program always runs inside a private network
// namespace (it starts itself again in one when it is not). Each test uses a
// discovery port and processor addresses of its own, so tests run side by side.
#include "PrivateNetwork/PrivateNetwork.h"
#include "LinkFixture.h"

#include <cstdlib>
#include <unistd.h>

using namespace linktest;

namespace {

const uint8_t kLocalMac[6] = {0x02, 0, 0, 0, 0, 0x01};

// The discovery task ticks every 100 ms; this lets a few ticks pass after the
// clock moved, for reports that leave no other trace to wait for. Only before
// checks that something has NOT happened (yet): a slow machine can make such a
// check miss a fault, never fail; what must happen is waited for.
void letDiscoveryTick()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
}

class DeviceList : public LinkTest {
protected:
    void TearDown() override
    {
        releasePort();
        sims.clear();
        LinkTest::TearDown();
    }

    // A UDP port free at 127.0.0.1, where discovery will bind it; the probe
    // holds it until discovery starts, so no test running beside takes it.
    uint16_t claimPort()
    {
        m_probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa = RawPeer::endpoint("127.0.0.1", 0);
        socklen_t length = sizeof sa;
        if (m_probe < 0 || bind(m_probe, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0
            || getsockname(m_probe, reinterpret_cast<sockaddr*>(&sa), &length) != 0)
            return 0;
        return ntohs(sa.sin_port);
    }
    void releasePort()
    {
        if (m_probe >= 0)
            close(m_probe);
        m_probe = -1;
    }

    // Starts `n` processors on one discovery port of this test's own.
    void startSims(int n)
    {
        const uint16_t port = claimPort();
        ASSERT_NE(0, port);
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<SimProcessor> sim;
            const std::string address = claimAddress([&](const std::string& a) {
                SimProcessorOptions o;
                o.address = a;
                o.discoveryPort = port;
                o.identity.mac[5] = static_cast<uint8_t>(0x10 + i);
                o.identity.name = "Sim " + std::to_string(i + 1);
                auto candidate = std::make_unique<SimProcessor>(o);
                if (!candidate->start())
                    return false;
                sim = std::move(candidate);
                return true;
            });
            ASSERT_FALSE(address.empty());
            sims.push_back(std::move(sim));
        }
        SCPDeviceManager::setDiscoveryPort(port);
    }
    bool startDiscovery(const char* netmask = "255.0.0.0")
    {
        releasePort();
        return manager->start(kLocalMac, ipv4Address("127.0.0.1"), ipv4Address(netmask));
    }
    SCPDevice* deviceAt(const std::string& address)
    {
        for (SCPDevice* d : manager->devices())
            if (std::memcmp(d->remoteAddress().address, ipv4Address(address).address, 4) == 0)
                return d;
        return nullptr;
    }
    // The device of `sim`, once its link is established and the processor
    // has answered the opening questions; nullptr when that did not happen.
    SCPDevice* linkedDeviceOf(SimProcessor& sim)
    {
        SCPDevice* device = deviceAt(sim.address());
        if (device == nullptr || !device->connect() || !recorder.waitFor("connect")
            || !log->waitFor("OK devstatus error 0"))
            return nullptr;
        return device;
    }
    // Moves the clock past the next query and waits until every processor heard it.
    void nextQuery()
    {
        std::vector<int> before;
        for (auto& sim : sims)
            before.push_back(sim->discoveryQueryCount());
        advanceClock(SCPDeviceManager::kQueryPeriodMs);
        for (size_t i = 0; i < sims.size(); ++i)
            ASSERT_TRUE(waitUntil([&] { return sims[i]->discoveryQueryCount() > before[i]; }));
    }

    // Moves the clock past the lost period until `n` devices were reported
    // lost. A device's lost period starts at a discovery tick after two
    // unanswered queries, which leaves nothing to wait for: a start that came
    // after a move needs one more.
    bool advancePastLostPeriod(int n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        do {
            advanceClock(SCPDevice::kLostMs);
            if (recorder.waitFor("lost", n, 500))
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Moves the clock a query period at a time, each query heard by every
    // processor (those not silent answer), until `n` devices were reported lost.
    bool queryUntilLost(int n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        do {
            nextQuery();
            if (recorder.waitFor("lost", n, 500))
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // The device of the `n`th lostDevice (from 1), or null.
    SCPDevice* lostOne(int n)
    {
        for (const Event& e : recorder.events())
            if (e.kind == "lost" && --n == 0)
                return e.device;
        return nullptr;
    }

    // Sends answer `i` of a flood from `from` to the querier: a MAC of its
    // own (in the four bytes that tell devices apart) and the claimed
    // address. True once the device list has dealt with it: a device was
    // added, or the list is full. An answer the discovery layer dropped while
    // its host table was full is sent again.
    bool floodAnswer(SimProcessor& from, int i, const std::string& claimed)
    {
        SimIdentity id;
        id.mac[0] = 0x06;
        id.mac[1] = static_cast<uint8_t>(i >> 16);
        id.mac[2] = static_cast<uint8_t>(i >> 8);
        id.mac[3] = static_cast<uint8_t>(i);
        id.name = "Flood " + std::to_string(i);
        const int detects = recorder.count("detect");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!from.sendDiscoveryAnswer(id, claimed))
                return false;
            if (waitUntil([&] {
                    return recorder.count("detect") > detects
                           || manager->devices().size() >= SCPDeviceManager::kMaxDevices;
                }, 500))
                return true;
        }
        return false;
    }
    std::vector<std::unique_ptr<SimProcessor>> sims;

private:
    int m_probe = -1;
};

} // namespace

TEST_F(DeviceList, FindsConnectsAndKeepsTheSimulatedProcessor)
{
    startSims(1);
    SimProcessor& sim = *sims[0];
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* device = deviceAt(sim.address());
    ASSERT_NE(nullptr, device);
    EXPECT_EQ("Korvan", device->getMaker());
    EXPECT_EQ("RDQ4", device->getModelName());
    EXPECT_EQ("Sim 1", device->getName());
    EXPECT_EQ(0, std::memcmp(sim.identity().mac, device->remoteMac(), 6));
    EXPECT_EQ(1u, manager->devices().size());

    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("connect"));
    EXPECT_EQ("RDQ4 Simulator", device->getDeviceName());
    // Discovery and keep-alive go on for 21 s of clock; the link stays.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(log->waitFor("OK devstatus error 0", i + 1));
        ASSERT_TRUE(settle());
        advanceClock(7000);
        ASSERT_TRUE(sim.waitUntil([&] {
            int n = 0;
            for (const std::string& l : sim.receivedLines())
                n += l == "devstatus error" ? 1 : 0;
            return n >= i + 2;
        }, kWaitMs));
    }
    EXPECT_EQ(0, recorder.count("disconnect"));
    EXPECT_EQ(0, recorder.count("lost"));
    EXPECT_EQ(1, recorder.count("detect"));

    // Stopping destroys the device and closes its link, without lostDevice.
    // (Jumps of the clock beyond the alive time may refresh it meanwhile.)
    EXPECT_EQ(0, manager->stop());
    EXPECT_TRUE(manager->devices().empty());
    std::vector<std::string> kinds;
    for (const std::string& k : recorder.kinds())
        if (k != "update")
            kinds.push_back(k);
    EXPECT_EQ((std::vector<std::string>{"detect", "connect", "disconnect", "modelDeleted"}), kinds);
    EXPECT_TRUE(sim.waitForUnlinked(kWaitMs));
}

TEST_F(DeviceList, ChangedAnswerUpdatesTheDeviceAndAsksTheOpeningQuestionsAgain)
{
    startSims(1);
    SimProcessor& sim = *sims[0];
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* device = linkedDeviceOf(sim);
    ASSERT_NE(nullptr, device);

    SimIdentity id = sim.identity();
    id.name = "Renamed";
    id.discoveryFlags = 5;
    id.version = "9.9.9";
    // The last two MAC bytes do not tell devices apart.
    id.mac[4] ^= 0xFF;
    id.mac[5] ^= 0xFF;
    sim.setIdentity(id);
    ASSERT_TRUE(settle());
    nextQuery();
    ASSERT_TRUE(recorder.waitFor("update"));
    EXPECT_EQ(1, recorder.count("detect"));
    EXPECT_EQ(1u, manager->devices().size());
    EXPECT_EQ("Renamed", device->getName());
    EXPECT_EQ(5, device->flags());
    ASSERT_TRUE(sim.waitUntil([&] {
        int n = 0;
        for (const std::string& l : sim.receivedLines())
            n += l == "devinfo devicename" ? 1 : 0;
        return n >= 2;
    }, kWaitMs));
    ASSERT_TRUE(waitUntil([&] { return device->getVersion() == "9.9.9"; }));
    // The new answers are ordinary lines for the consumer of an established link.
    EXPECT_TRUE(log->waitFor("OK devinfo version \"9.9.9\""));
    EXPECT_EQ(1, recorder.count("connect"));
}

TEST_F(DeviceList, SilentProcessorIsLostUnlessItAnswersWithinTheLostPeriod)
{
    startSims(1);
    SimProcessor& sim = *sims[0];
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));

    // Silent long enough to be reported lost (10 s without an answer), then
    // answering the next query, 5 s into the 6 s lost period.
    sim.setDiscoverySilent(true);
    nextQuery();
    nextQuery();
    letDiscoveryTick();
    sim.setDiscoverySilent(false);
    const int updates = recorder.count("update");
    nextQuery();
    ASSERT_TRUE(recorder.waitFor("update", updates + 1)) << "the answer did not reach the list";
    advanceClock(SCPDevice::kLostMs);
    letDiscoveryTick();
    EXPECT_EQ(0, recorder.count("lost"));
    EXPECT_EQ(1u, manager->devices().size());

    // Silent again, for good this time.
    sim.setDiscoverySilent(true);
    nextQuery();
    nextQuery();
    letDiscoveryTick();
    EXPECT_EQ(0, recorder.count("lost")) << "lost before the lost period";
    ASSERT_TRUE(advancePastLostPeriod(1));
    EXPECT_TRUE(manager->devices().empty());
    EXPECT_EQ(1, recorder.count("detect"));
}

TEST_F(DeviceList, TwoLostTogetherAreRemovedOneByOneAndAnEstablishedLinkClosesWithIt)
{
    startSims(2);
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect", 2));
    SCPDevice* first = linkedDeviceOf(*sims[0]);
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(settle());

    // The GUI keeps identities, not pointers, across its thread hop.
    const SimIdentity secondId = sims[1]->identity();
    const vsock_address secondAddress = ipv4Address(sims[1]->address());
    EXPECT_TRUE(manager->withDevice(secondId.mac, secondAddress, [](SCPDevice* d) { EXPECT_EQ("Sim 2", d->getName()); }));

    for (auto& sim : sims)
        sim->setDiscoverySilent(true);
    nextQuery();
    ASSERT_TRUE(settle());
    nextQuery();
    letDiscoveryTick();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(advancePastLostPeriod(2));
    ASSERT_TRUE(recorder.waitFor("modelDeleted"));
    EXPECT_TRUE(manager->devices().empty());
    // The established one: lostDevice first, then its link's disconnectDevice.
    std::vector<std::string> ofFirst;
    for (const Event& e : recorder.events())
        if (e.device == first && (e.kind == "lost" || e.kind == "disconnect"))
            ofFirst.push_back(e.kind);
    EXPECT_EQ((std::vector<std::string>{"lost", "disconnect"}), ofFirst);
    EXPECT_EQ(1, recorder.count("disconnect"));
    bool used = false;
    EXPECT_FALSE(manager->withDevice(secondId.mac, secondAddress, [&](SCPDevice*) { used = true; }));
    EXPECT_FALSE(used) << "a lost device was handed out";
    EXPECT_TRUE(sims[0]->waitForUnlinked(kWaitMs));
}

TEST_F(DeviceList, ServiceDataStringsAreReadAsFarAsTheyGo)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::vector<std::string> strings;
    };
    const Case cases[] = {
        {"four strings", {6, 'K', 'o', 'r', 'v', 'a', 'n', 4, 'R', 'D', 'Q', '4', 1, 'A', 0}, {"Korvan", "RDQ4", "A", ""}},
        {"no data", {}, {"", "", "", ""}},
        {"first length beyond the data", {5, 'a', 'b', 'c'}, {"", "", "", ""}},
        {"second length beyond the data", {1, 'a', 9, 'b'}, {"a", "", "", ""}},
        {"data ends after two", {1, 'a', 1, 'b'}, {"a", "b", "", ""}},
        {"empty strings", {0, 0, 0, 0}, {"", "", "", ""}},
        {"bytes after the fourth are ignored", {1, 'a', 1, 'b', 1, 'c', 1, 'd', 7, 7}, {"a", "b", "c", "d"}},
        {"length byte 255", {255}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string strings[4] = {"x", "x", "x", "x"};
        SCPDeviceManager::parseServiceData(c.data.data(), c.data.size(), strings);
        EXPECT_EQ(c.strings, std::vector<std::string>(strings, strings + 4));
    }
}

TEST_F(DeviceList, MalformedServiceDataStillAddsTheDevice)
{
    startSims(1);
    sims[0]->setServiceData(std::vector<uint8_t>{5, 'R', 'D', 'Q'});
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* device = deviceAt(sims[0]->address());
    ASSERT_NE(nullptr, device);
    EXPECT_EQ("", device->getMaker());
    EXPECT_EQ("", device->getName());
}

TEST_F(DeviceList, NoDiscoveryWithoutAnInterfaceAndOnlyOneManagerWorks)
{
    startSims(1);
    ASSERT_TRUE(startDiscovery("0.0.0.0"));
    advanceClock(SCPDeviceManager::kQueryPeriodMs);
    letDiscoveryTick();
    EXPECT_EQ(0, sims[0]->discoveryQueryCount());
    EXPECT_TRUE(manager->devices().empty());

    SCPDeviceManager second;
    EXPECT_FALSE(second.start(kLocalMac, ipv4Address("127.0.0.1"), ipv4Address("255.0.0.0")));
    EXPECT_EQ(manager.get(), SCPDeviceManager::instance());
    EXPECT_TRUE(startDiscovery());
    EXPECT_TRUE(recorder.waitFor("detect"));
}

// Restarting discovery destroys the devices and finds them again; destroying
// the manager while answers keep coming ends discovery before the devices go.
TEST_F(DeviceList, RestartsAndDestructionWhileAnswersArrive)
{
    startSims(2);
    const int32_t tasks = os_countTasks();
    for (int round = 1; round <= 4; ++round) {
        ASSERT_TRUE(startDiscovery());
        ASSERT_TRUE(recorder.waitFor("detect", 2 * round));
        EXPECT_EQ(2u, manager->devices().size());
        advanceClock(SCPDeviceManager::kQueryPeriodMs);
    }
    EXPECT_EQ(0, recorder.count("lost"));
    manager->stop();
    EXPECT_EQ(tasks, os_countTasks());
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect", 10));
    advanceClock(SCPDeviceManager::kQueryPeriodMs);
    manager.reset();
    EXPECT_EQ(0, recorder.count("lost"));
}

// One host answers with a new MAC each time, as anyone on the network can:
// each new identity at its address replaces the device there that has no
// link, a device with a link stays, and the locks in use stay bounded. A
// processor that answers afterwards is found and connects.
TEST_F(DeviceList, AFloodOfIdentitiesFromOneAddressKeepsOneDeviceThere)
{
    startSims(2);
    SimProcessor& flooder = *sims[0];
    SimProcessor& late = *sims[1];
    late.setDiscoverySilent(true);
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* linked = linkedDeviceOf(flooder);
    ASSERT_NE(nullptr, linked);
    const int32_t semaphores = os_countSemaphores();

    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(floodAnswer(flooder, i, flooder.address())) << "answer " << i;
        ASSERT_EQ(2u, manager->devices().size()) << "answer " << i;
    }
    // Each answer but the first replaced the one before; the three locks of
    // one device are all the flood holds.
    EXPECT_EQ(301, recorder.count("detect"));
    EXPECT_EQ(299, recorder.count("lost"));
    EXPECT_EQ(semaphores + 3, os_countSemaphores());
    EXPECT_EQ(linked, deviceAt(flooder.address())) << "the device with a link was replaced";
    EXPECT_EQ(0, recorder.count("disconnect"));
    EXPECT_TRUE(flooder.isLinked());

    late.setDiscoverySilent(false);
    nextQuery();
    ASSERT_TRUE(waitUntil([&] { return deviceAt(late.address()) != nullptr; }));
    ASSERT_TRUE(manager->withDevice(late.identity().mac, ipv4Address(late.address()),
                                    [](SCPDevice* d) { EXPECT_TRUE(d->connect()); }));
    ASSERT_TRUE(recorder.waitFor("connect", 2));
    EXPECT_EQ(0, recorder.count("failed"));
}

// Discovery keeps one record per claimed address and sender, tells only of
// changes, and never reports an identity lost whose place another one took
// while that address goes on answering. The last identity of a flood from a
// linked processor's address leaves once it has not answered for the lost
// period; the processor itself, answering every query, stays, with its link
// and after the link has closed, also while yet another host claims its
// address (which does not change the processor's own record).
TEST_F(DeviceList, AReplacedIdentityLeavesAfterTheLostPeriodWhileTheProcessorThatAnswersStays)
{
    startSims(2);
    SimProcessor& processor = *sims[0];
    SimProcessor& claimer = *sims[1];
    claimer.setDiscoverySilent(true);
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* linked = linkedDeviceOf(processor);
    ASSERT_NE(nullptr, linked);

    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(floodAnswer(processor, i, processor.address())) << "answer " << i;
    ASSERT_EQ(2, recorder.count("lost")) << "each new identity replaces the one before";
    ASSERT_EQ(2u, manager->devices().size());
    SCPDevice* replaced = nullptr;
    for (SCPDevice* d : manager->devices())
        replaced = d != linked ? d : replaced;

    const int updates = recorder.count("update");
    ASSERT_TRUE(settle());
    nextQuery();
    ASSERT_TRUE(recorder.waitFor("update", updates + 1)) << "the processor's answer did not reach the list";
    ASSERT_TRUE(settle());
    nextQuery();
    ASSERT_TRUE(settle());
    nextQuery();
    ASSERT_TRUE(recorder.waitFor("lost", 3)) << "the replaced identity stayed listed";
    EXPECT_EQ(replaced, lostOne(3));
    EXPECT_EQ(std::vector<SCPDevice*>{linked}, manager->devices());
    EXPECT_EQ(0, recorder.count("disconnect"));
    EXPECT_TRUE(processor.isLinked());

    ASSERT_TRUE(floodAnswer(claimer, 4, processor.address()));
    ASSERT_TRUE(manager->withDevice(processor.identity().mac, ipv4Address(processor.address()),
                                    [](SCPDevice* d) { d->disconnect(); }));
    ASSERT_TRUE(recorder.waitFor("disconnect"));
    // The claimer goes silent and is removed; the processor answers on.
    ASSERT_TRUE(queryUntilLost(4));
    EXPECT_NE(linked, lostOne(4));
    EXPECT_EQ(std::vector<SCPDevice*>{linked}, manager->devices()) << "the processor that answers was removed";
}

// A device with a link is not removed because another identity took its
// place at its address, however long it has not answered discovery; it
// leaves once its link has closed.
TEST_F(DeviceList, ALinkedDeviceWhoseAddressAnswersAsAnotherStaysUntilItsLinkCloses)
{
    startSims(1);
    SimProcessor& processor = *sims[0];
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(recorder.waitFor("detect"));
    SCPDevice* linked = linkedDeviceOf(processor);
    ASSERT_NE(nullptr, linked);

    processor.setDiscoverySilent(true);
    ASSERT_TRUE(floodAnswer(processor, 1, processor.address()));
    ASSERT_EQ(2u, manager->devices().size());
    // The other identity goes silent too and is lost: the reaper, which takes
    // the first device due in list order, found the linked one not due.
    ASSERT_TRUE(settle());
    nextQuery();
    ASSERT_TRUE(settle());
    nextQuery();
    letDiscoveryTick();
    ASSERT_EQ(linked, deviceAt(processor.address())) << "the device with a link was removed";
    ASSERT_TRUE(settle());
    ASSERT_TRUE(advancePastLostPeriod(1));
    EXPECT_NE(linked, lostOne(1));
    EXPECT_EQ(std::vector<SCPDevice*>{linked}, manager->devices());
    EXPECT_EQ(0, recorder.count("disconnect"));
    EXPECT_TRUE(processor.isLinked());

    ASSERT_TRUE(manager->withDevice(processor.identity().mac, ipv4Address(processor.address()),
                                    [](SCPDevice* d) { d->disconnect(); }));
    ASSERT_TRUE(recorder.waitFor("lost", 2)) << "the device stayed listed after its link closed";
    EXPECT_TRUE(manager->devices().empty());
}

// Answers that claim ever new addresses: the list never holds more than its
// cap (devices that stopped answering make room for new ones), the locks in
// use stay bounded, and once the flood has gone a processor is found and
// connects. The discovery layer keeps 32 hosts alive at a time, so the flood
// comes in waves, each after the clock has let the last one go silent.
TEST_F(DeviceList, AFloodOfAddressesStaysWithinTheCap)
{
    startSims(2);
    SimProcessor& flooder = *sims[0];
    SimProcessor& late = *sims[1];
    flooder.setDiscoverySilent(true);
    late.setDiscoverySilent(true);
    attachModelOnConnect();
    ASSERT_TRUE(startDiscovery());
    ASSERT_TRUE(flooder.waitUntil([&] { return flooder.discoveryQueryCount() > 0; }, kWaitMs));
    const int32_t base = os_countSemaphores();

    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        if (i > 0 && i % QWNT_MAX_HOSTS == 0) {
            advanceClock(QWNT_ALIVE_MS + 100);
            letDiscoveryTick();
        }
        const std::string claimed = "10.77." + std::to_string(i / 200) + "." + std::to_string(1 + i % 200);
        ASSERT_TRUE(floodAnswer(flooder, i, claimed)) << "answer " << i;
        const size_t listed = manager->devices().size();
        ASSERT_LE(listed, SCPDeviceManager::kMaxDevices) << "answer " << i;
        ASSERT_LE(os_countSemaphores() - base, int32_t(3 * SCPDeviceManager::kMaxDevices)) << "answer " << i;
        most = std::max(most, listed);
    }
    EXPECT_EQ(SCPDeviceManager::kMaxDevices, most) << "the flood never filled the list; the cap went untested";

    // The flood ends: its hosts go silent, are reported lost and removed.
    advanceClock(QWNT_ALIVE_MS + 100);
    letDiscoveryTick();
    advanceClock(SCPDevice::kLostMs + 100);
    ASSERT_TRUE(waitUntil([&] { return manager->devices().empty(); }));
    EXPECT_EQ(base, os_countSemaphores());

    late.setDiscoverySilent(false);
    nextQuery();
    ASSERT_TRUE(waitUntil([&] { return deviceAt(late.address()) != nullptr; }));
    ASSERT_TRUE(manager->withDevice(late.identity().mac, ipv4Address(late.address()),
                                    [](SCPDevice* d) { EXPECT_TRUE(d->connect()); }));
    ASSERT_TRUE(recorder.waitFor("connect"));
}

int main(int argc, char** argv)
{
    // Discovery must never reach a real network.
    if (!privatenet::listingTests(argc, argv) && !privatenet::enter(argc, argv))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TaskLayerEnvironment);
    return RUN_ALL_TESTS();
}

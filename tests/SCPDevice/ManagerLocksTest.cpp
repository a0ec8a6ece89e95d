// A processor found while the OS layer has no lock left for a new device: it is
// not listed (it could never connect), leaves no lock behind, and is listed as
// soon as an answer of it arrives once locks can be made again. Discovery
// broadcasts, so this program always runs inside a private network namespace.
#include "PrivateNetwork/PrivateNetwork.h"
#include "LinkFixture.h"
#include "qwnt/qwnt.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

using namespace linktest;

namespace {

const uint8_t kLocalMac[6] = {0x02, 0, 0, 0, 0, 0x01};

// ---- Witness of what discovery passed on ---------------------------------------
// Discovery calls its observers one after another in the order they registered,
// so once an observer registered after the manager hears of a host, the manager
// has dealt with that host. Only one observer per thread is allowed and the
// manager's is on the test thread, so this one lives on a thread of its own.
std::mutex g_heardLock;
std::set<uint8_t> g_heard; // last MAC byte of every host reported present

void onHost(const QwntLocalHost* host, int32_t alive)
{
    if (!host || !alive)
        return;
    std::lock_guard<std::mutex> lock(g_heardLock);
    g_heard.insert(host->mac[5]);
}

bool heard(uint8_t macTail)
{
    std::lock_guard<std::mutex> lock(g_heardLock);
    return g_heard.count(macTail) != 0;
}

class DiscoveryWitness {
public:
    // Registers once discovery runs; false when that failed.
    bool start()
    {
        std::promise<bool> registered;
        std::future<bool> result = registered.get_future();
        m_thread = std::thread([this, &registered] {
            const bool ok = waitUntil([] { return qwnt_registerCallback(onHost) == QWNT_OK; }, kTestWait);
            registered.set_value(ok);
            // The registration ends with this thread.
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_end; });
        });
        return result.get();
    }
    ~DiscoveryWitness()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_end = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_end = false;
};

// ---- Lock exhaustion -------------------------------------------------------------
// Takes every free semaphore id of the OS layer, then gives `spare` of them back.
class LockHog {
public:
    size_t takeAllBut(size_t spare)
    {
        os_SemaphoreAttributes s;
        std::memset(&s, 0, sizeof s);
        s.initialCount = 1;
        s.name = "TestHog";
        for (uint16_t id; os_createSemaphore(&id, &s) == OS_SUCCESS;)
            m_ids.push_back(id);
        for (size_t i = 0; i < spare && !m_ids.empty(); ++i) {
            os_deleteSemaphore(m_ids.back());
            m_ids.pop_back();
        }
        return m_ids.size();
    }
    void release()
    {
        for (uint16_t id : m_ids)
            os_deleteSemaphore(id);
        m_ids.clear();
    }
    ~LockHog() { release(); }

private:
    std::vector<uint16_t> m_ids;
};

class ManagerLocks : public LinkTest {
protected:
    void TearDown() override
    {
        hog.release();
        releasePort();
        sim.reset();
        LinkTest::TearDown();
    }

    // A processor that counts discovery queries but does not answer them yet,
    // on a UDP port of this program's own, and discovery started against it.
    void startSilentProcessorAndDiscovery()
    {
        m_probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa = RawPeer::endpoint("127.0.0.1", 0);
        socklen_t length = sizeof sa;
        ASSERT_TRUE(m_probe >= 0 && bind(m_probe, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0
                    && getsockname(m_probe, reinterpret_cast<sockaddr*>(&sa), &length) == 0);
        const uint16_t port = ntohs(sa.sin_port);
        const std::string address = claimAddress([&](const std::string& a) {
            SimProcessorOptions o;
            o.address = a;
            o.discoveryPort = port;
            o.identity.mac[5] = 0x10;
            o.identity.name = "Sim";
            auto candidate = std::make_unique<SimProcessor>(o);
            if (!candidate->start())
                return false;
            sim = std::move(candidate);
            return true;
        });
        ASSERT_FALSE(address.empty());
        sim->setDiscoverySilent(true);
        SCPDeviceManager::setDiscoveryPort(port);
        releasePort();
        ASSERT_TRUE(manager->start(kLocalMac, ipv4Address("127.0.0.1"), ipv4Address("255.0.0.0")));
        ASSERT_TRUE(sim->waitUntil([&] { return sim->discoveryQueryCount() > 0; }, kTestWait));
    }
    void releasePort()
    {
        if (m_probe >= 0)
            close(m_probe);
        m_probe = -1;
    }

    // Answers discovery as a host of MAC tail `macTail` at the processor's
    // address until discovery passed the answer on (a datagram may be lost).
    bool answerAs(uint8_t macTail)
    {
        SimIdentity id = sim->identity();
        id.mac[5] = macTail;
        id.name = "Answer " + std::to_string(macTail);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!sim->sendDiscoveryAnswer(id))
                return false;
            if (waitUntil([&] { return heard(macTail); }, 500))
                return true;
        }
        return false;
    }

    std::unique_ptr<SimProcessor> sim;
    DiscoveryWitness witness;
    LockHog hog;

private:
    int m_probe = -1;
};

} // namespace

TEST_F(ManagerLocks, ProcessorIsListedOnlyOnceItsLocksCanBeMade)
{
    ASSERT_NO_FATAL_FAILURE(startSilentProcessorAndDiscovery());
    attachModelOnConnect();
    ASSERT_TRUE(witness.start());

    // A device takes three locks; with none, one or two of them free, the
    // answer lists nothing, tells the observer nothing and frees what it got.
    const struct {
        size_t spare;
        uint8_t macTail;
    } cases[] = {{0, 0x20}, {1, 0x21}, {2, 0x22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spare << " free locks");
        hog.release();
        ASSERT_GT(hog.takeAllBut(c.spare), 0u);
        const int32_t live = os_countSemaphores();
        ASSERT_TRUE(answerAs(c.macTail));
        EXPECT_TRUE(manager->devices().empty());
        EXPECT_EQ(0, recorder.count("detect"));
        EXPECT_EQ(live, os_countSemaphores()) << "locks of the dropped device left behind";
    }

    // Locks free again: the processor's next answer lists it, and it connects.
    hog.release();
    sim->setDiscoverySilent(false);
    const int queries = sim->discoveryQueryCount();
    advanceClock(SCPDeviceManager::kQueryPeriodMs);
    ASSERT_TRUE(sim->waitUntil([&] { return sim->discoveryQueryCount() > queries; }, kTestWait));
    ASSERT_TRUE(recorder.waitFor("detect", 1, kTestWait));
    const std::vector<SCPDevice*> listed = manager->devices();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(0, std::memcmp(sim->identity().mac, listed[0]->remoteMac(), 6));
    EXPECT_EQ(0, std::memcmp(ipv4Address(sim->address()).address, listed[0]->remoteAddress().address, 4));
    ASSERT_TRUE(manager->withDevice(sim->identity().mac, ipv4Address(sim->address()),
                                    [](SCPDevice* d) { EXPECT_TRUE(d->connect()); }));
    EXPECT_TRUE(recorder.waitFor("connect", 1, kTestWait));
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

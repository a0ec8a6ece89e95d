// The control link end to end on loopback, against the simulated processor or
// a raw socket where the test needs the exact bytes or a peer that misbehaves
// below the protocol. Time-outs are reached by moving the task layer's clock.
#include "LinkFixture.h"

using namespace linktest;

namespace {

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new TaskLayerEnvironment);

const std::vector<std::string> kOpening = {
    "devinfo protocolver", "devinfo paramsetver", "devinfo version",
    "devinfo productname", "devinfo devicename",  "scpmode keepalive 10000",
};

std::vector<std::string> firstLines(const SimProcessor& sim, size_t n)
{
    std::vector<std::string> lines = sim.receivedLines();
    if (lines.size() > n)
        lines.resize(n);
    return lines;
}

int countLine(const SimProcessor& sim, const std::string& line)
{
    int n = 0;
    for (const std::string& l : sim.receivedLines())
        n += l == line ? 1 : 0;
    return n;
}

class ControlLink : public LinkTest {
protected:
    // Starts the simulated processor and connects; returns when connectDevice came.
    void connectToSim(SimIdentity identity = SimIdentity())
    {
        ASSERT_TRUE(startSim(sim, identity));
        makeDevice(sim->address());
        attachModelOnConnect();
        const int connects = recorder.count("connect");
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(recorder.waitFor("connect", connects + 1));
    }

    std::unique_ptr<SimProcessor> sim;
};

} // namespace

TEST_F(ControlLink, OpeningBytesAreTheFiveQuestionsAndTheLinkModeEachEndedByLF)
{
    RawPeer peer;
    ASSERT_TRUE(peer.bindSomewhere(true));
    makeDevice(peer.address());
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(peer.accept());
    const std::string expected = "devinfo protocolver\ndevinfo paramsetver\ndevinfo version\n"
                                 "devinfo productname\ndevinfo devicename\nscpmode keepalive 10000\n";
    EXPECT_EQ(expected, peer.read(expected.size()));
    // Nothing more until the answers come.
    EXPECT_EQ("", peer.read(1, 100));
    EXPECT_EQ(0, recorder.count("connect"));
    EXPECT_TRUE(device->connect()) << "a second connect on an open link does nothing";

    // Answers in reverse order, CR LF, CR and LF mixed, other lines between.
    ASSERT_TRUE(peer.write("NOTIFY devstatus runmode \"normal\"\r\n"
                           "OK devinfo devicename \"Studio \"A\"\"\r"
                           "OK devinfo productname \"RDQ4\"\n"
                           "OK devinfo version \"1.2.3\"\r\n\r\n"
                           "OK devinfo paramsetver \"7\"\n"));
    EXPECT_EQ("", peer.read(1, 100)) << "not established before the fifth answer";
    ASSERT_TRUE(peer.write("OK devinfo protocolver \"2.0\"\n"));
    ASSERT_TRUE(recorder.waitFor("connect"));
    // The keep-alive pair goes out at once.
    const std::string keepAlive = "devstatus runmode\ndevstatus error\n";
    EXPECT_EQ(keepAlive, peer.read(keepAlive.size()));
    EXPECT_EQ("Studio \"A\"", device->getDeviceName());
    EXPECT_EQ("1.2.3", device->getVersion());
    EXPECT_EQ(1, recorder.count("connect"));
    EXPECT_EQ(0, recorder.count("failed"));
}

TEST_F(ControlLink, EstablishesAgainstTheSimulatorAndReportsItsIdentity)
{
    SimIdentity id;
    id.version = "4.5.6";
    id.deviceName = "Control Room";
    connectToSim(id);
    EXPECT_EQ(kOpening, firstLines(*sim, kOpening.size()));
    EXPECT_EQ("4.5.6", device->getVersion());
    EXPECT_EQ("Control Room", device->getDeviceName());
    EXPECT_EQ("Korvan", device->getMaker());
    EXPECT_EQ("RDQ4", device->getModelName());
    EXPECT_EQ("Sim", device->getName());
    EXPECT_TRUE(sim->waitForLine("devstatus error", kWaitMs));
}

// Answers out of order, with every line end, in small pieces; lines before the
// link is established never reach the consumer, nor does the fifth answer.
TEST_F(ControlLink, ScrambledOpeningStillEstablishes)
{
    ASSERT_TRUE(startSim(sim));
    sim->setOutOfOrder(true);
    sim->setLineEnd(SimLineEnd::Mixed);
    sim->setSegments(3, 1);
    makeDevice(sim->address());
    attachModelOnConnect();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("connect"));
    EXPECT_EQ("1.0.0", device->getVersion());
    EXPECT_EQ("RDQ4 Simulator", device->getDeviceName());
    ASSERT_TRUE(log->waitFor("OK devstatus error 0"));
    for (const std::string& line : log->lines())
        EXPECT_EQ(std::string::npos, line.find("devinfo")) << line;
    EXPECT_EQ(1, recorder.count("connect"));
}

// Answers kept in order here: reversed answers may legitimately complete the
// opening before the early line arrives, and then it belongs to the consumer.
TEST_F(ControlLink, OnlyLinesAfterTheOpeningReachTheConsumer)
{
    ASSERT_TRUE(startSim(sim));
    sim->setLineEnd(SimLineEnd::Mixed);
    sim->setSegments(3, 1);
    SimScript early;
    early.match = "devinfo paramsetver";
    early.replies = {"NOTIFY early line", "OK devinfo paramsetver \"1.0\""};
    sim->addScript(early);
    makeDevice(sim->address());
    attachModelOnConnect();
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("connect"));
    // The keep-alive answers are the first lines the consumer sees.
    ASSERT_TRUE(log->waitFor("OK devstatus error 0"));
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(std::string::npos, line.find("devinfo")) << line;
        EXPECT_NE("NOTIFY early line", line);
    }
    EXPECT_EQ(1, recorder.count("connect"));
}

TEST_F(ControlLink, KeepAlivePairEverySevenSecondsAndLinesRestartTheCommandTimer)
{
    connectToSim();
    ASSERT_TRUE(sim->waitForLine("devstatus error", kWaitMs));
    EXPECT_EQ(1, countLine(*sim, "devstatus runmode"));
    ASSERT_TRUE(settle());
    advanceClock(7000);
    ASSERT_TRUE(sim->waitUntil([&] { return countLine(*sim, "devstatus error") >= 2; }, kWaitMs));
    EXPECT_EQ(2, countLine(*sim, "devstatus runmode"));

    // Each answered pair restarts the 15 s command timer, so the link stays
    // however long this goes on.
    for (int pair = 2; pair <= 4; ++pair) {
        ASSERT_TRUE(log->waitFor("OK devstatus runmode normal", pair));
        ASSERT_TRUE(log->waitFor("OK devstatus error 0", pair));
        ASSERT_TRUE(settle());
        advanceClock(7000);
        ASSERT_TRUE(sim->waitUntil([&] { return countLine(*sim, "devstatus error") >= pair + 1; }, kWaitMs));
    }
    EXPECT_EQ(0, recorder.count("disconnect"));
    EXPECT_TRUE(sim->isLinked());
}

TEST_F(ControlLink, SilenceClosesTheLinkAfterTheCommandTimerAndTheObserverHearsItBeforeTheConsumerGoes)
{
    connectToSim();
    ASSERT_TRUE(sim->waitForLine("devstatus error", kWaitMs));
    ASSERT_TRUE(log->waitFor("OK devstatus error 0"));
    sim->setSilent(true);
    ASSERT_TRUE(settle());
    advanceClock(14000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0, recorder.count("disconnect")) << "closed before the time-out";
    advanceClock(1500);
    ASSERT_TRUE(recorder.waitFor("disconnect"));
    ASSERT_TRUE(recorder.waitFor("modelDeleted"));
    const std::vector<std::string> kinds = recorder.kinds();
    EXPECT_EQ((std::vector<std::string>{"connect", "disconnect", "modelDeleted"}), kinds);
    EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
    EXPECT_EQ(0, recorder.count("failed"));

    // The device connects again after a close.
    sim->setSilent(false);
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("connect", 2));
    EXPECT_EQ(2, sim->linkCount());
}

// A processor that closes (FIN) or resets (RST) the link: the link closes at
// once through the same reports as the time-out, established or not, and the
// lines sent before the close still reach the consumer first. The clock is
// never moved, so the 15 s command time-out cannot be what closes it.
TEST_F(ControlLink, APeerThatClosesOrResetsTheLinkClosesItAtOnce)
{
    struct Row {
        const char* what;
        bool established;
        SimDrop drop;
        const char* outcome;
    };
    const Row rows[] = {
        {"established, closed", true, SimDrop::Fin, "disconnect"},
        {"established, reset", true, SimDrop::Rst, "disconnect"},
        {"opening exchange, closed", false, SimDrop::Fin, "failed"},
        {"opening exchange, reset", false, SimDrop::Rst, "failed"},
    };
    const std::string lastWord = "NOTIFY devstatus runmode \"emergency\"";
    std::atomic<bool> lastWordFirst{false};
    recorder.hook = [&](const std::string& kind, SCPDevice* d) {
        if (kind == "connect")
            new RecordingModel(d, &recorder, log);
        if (kind == "disconnect")
            lastWordFirst = log->count(lastWord) == 1;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        device.reset();
        sim.reset();
        ASSERT_TRUE(startSim(sim));
        makeDevice(sim->address());
        const int connects = recorder.count("connect");
        const int disconnects = recorder.count("disconnect");
        const int failures = recorder.count("failed");
        std::chrono::steady_clock::time_point dropped;
        if (row.established) {
            ASSERT_TRUE(device->connect());
            ASSERT_TRUE(recorder.waitFor("connect", connects + 1));
            ASSERT_TRUE(log->waitFor("OK devstatus error 0"));
            lastWordFirst = false;
            dropped = std::chrono::steady_clock::now();
            ASSERT_TRUE(sim->sendLine(lastWord));
            ASSERT_TRUE(sim->dropLink(row.drop));
        } else {
            sim->setDropOnAccept(row.drop);
            dropped = std::chrono::steady_clock::now();
            ASSERT_TRUE(device->connect());
        }
        const bool told = row.established ? recorder.waitFor("disconnect", disconnects + 1)
                                           : recorder.waitFor("failed", failures + 1);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - dropped);
        ASSERT_TRUE(told) << "still open " << took.count() << " ms after the close";
        EXPECT_LT(took.count(), int64_t(SCPDevice::kCommandMs) / 3);
        if (row.established && row.drop == SimDrop::Fin)
            EXPECT_TRUE(lastWordFirst.load()) << "a line sent before the close was lost";
        EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
        // One report, nothing else.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(disconnects + (row.established ? 1 : 0), recorder.count("disconnect"));
        EXPECT_EQ(failures + (row.established ? 0 : 1), recorder.count("failed"));
        EXPECT_EQ(connects + (row.established ? 1 : 0), recorder.count("connect"));
        // And the device dials again as before.
        sim->setDropOnAccept(std::nullopt);
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(recorder.waitFor("connect", recorder.count("connect") + 1));
    }
    device.reset();
    recorder.hook = nullptr;
}

// A processor that takes the link but never completes the opening exchange,
// by silence or by answers that are not quite right.
TEST_F(ControlLink, IncompleteOpeningFailsAfterTheCommandTimer)
{
    for (const bool malformed : {false, true}) {
        SCOPED_TRACE(malformed ? "malformed answers" : "silence");
        std::unique_ptr<SimProcessor> local;
        ASSERT_TRUE(startSim(local));
        if (malformed)
            local->setMalformed(true);
        else
            local->setSilent(true);
        makeDevice(local->address());
        const int failedBefore = recorder.count("failed");
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(local->waitForLine("scpmode keepalive 10000", kWaitMs));
        if (malformed) {
            ASSERT_TRUE(local->waitForLineCount(6, kWaitMs));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(failedBefore, recorder.count("failed"));
        advanceClock(15000);
        ASSERT_TRUE(recorder.waitFor("failed", failedBefore + 1));
        EXPECT_TRUE(local->waitForUnlinked(kWaitMs));
        EXPECT_EQ(0, recorder.count("connect"));
        EXPECT_EQ(0, recorder.count("disconnect"));
        EXPECT_EQ("", device->getVersion()) << "a mangled answer was taken";
        device.reset();
    }
}

TEST_F(ControlLink, ConnectToAnAddressWithoutListenerFailsAndCanBeRetried)
{
    RawPeer nobody;
    ASSERT_TRUE(nobody.bindSomewhere(false));
    makeDevice(nobody.address());
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("failed"));
    // A line queued without a link goes nowhere.
    device->sendLine("set something");
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(recorder.waitFor("failed", 2));
    EXPECT_EQ(0, recorder.count("connect"));
    EXPECT_EQ(0, recorder.count("disconnect"));
}

// A peer that never completes the TCP handshake: the connect is bounded and a
// disconnect ends it at once instead of waiting for the system's time-out.
TEST_F(ControlLink, HangingConnectIsStoppedByDisconnectAtOnceAndGivenUpByItself)
{
    RawPeer peer;
    ASSERT_TRUE(peer.bindSomewhere(true, 0));
    ASSERT_TRUE(peer.fillBacklog());
    makeDevice(peer.address());

    ASSERT_TRUE(device->connect());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(0, recorder.count("failed")) << "the peer's queue was not full; the test proves nothing";
    const auto before = std::chrono::steady_clock::now();
    device->disconnect();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_EQ(1, recorder.count("failed"));

    ASSERT_TRUE(device->connect());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(1, recorder.count("failed"));
    advanceClock(SCPDevice::kConnectLimitMs);
    ASSERT_TRUE(recorder.waitFor("failed", 2));
    EXPECT_EQ(0, recorder.count("connect"));
}

// The consumer closes the link from inside receiveLine, by disconnect() on the
// device or by requestDisconnect() on its link view: the call returns at once
// and the link closes at the end of that idle cycle.
TEST_F(ControlLink, DisconnectFromInsideReceiveLineClosesAtTheEndOfTheCycle)
{
    std::atomic<int> returned{0};
    log->onLine = [&](SCPDeviceModel& m, const std::string& line) {
        if (line == "bye")
            device->disconnect();
        else if (line == "request")
            m.device->requestDisconnect();
        else
            return;
        ++returned;
        m.send("after disconnect"); // the link is still there until the cycle ends
    };
    int round = 0;
    for (const char* word : {"bye", "request"}) {
        SCOPED_TRACE(word);
        ++round;
        if (round == 1) {
            connectToSim();
        } else {
            ASSERT_TRUE(device->connect());
            ASSERT_TRUE(recorder.waitFor("connect", round));
        }
        ASSERT_TRUE(sim->sendLine(word));
        withinTime(10000, "disconnect inside receiveLine", [&] { ASSERT_TRUE(recorder.waitFor("disconnect", round)); });
        EXPECT_EQ(round, returned.load());
        EXPECT_TRUE(recorder.waitFor("modelDeleted", round));
        EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
    }
}

TEST_F(ControlLink, EndlessLineIsCutOffAtTwoMebibytes)
{
    connectToSim();
    ASSERT_TRUE(sim->sendEndlessLine(0));
    ASSERT_TRUE(recorder.waitFor("disconnect", 1, 20000));
    EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
    for (const std::string& line : log->lines())
        EXPECT_LT(line.size(), 100u);
}

TEST_F(ControlLink, SendingOnALinkThePeerClosedDoesNotKillTheProcess)
{
    for (const SimDrop drop : {SimDrop::Fin, SimDrop::Rst}) {
        SCOPED_TRACE(drop == SimDrop::Fin ? "FIN" : "RST");
        const int disconnects = recorder.count("disconnect");
        connectToSim();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(sim->dropLink(drop));
        // Keep writing for a while; a SIGPIPE would end the test program here.
        for (int i = 0; i < 50; ++i) {
            device->sendLine("devstatus runmode");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        advanceClock(15000);
        ASSERT_TRUE(recorder.waitFor("disconnect", disconnects + 1));
        device.reset();
        sim.reset();
    }
}

// The device-selection dialog takes its own lock inside the observer calls and
// calls disconnect under that same lock on the GUI thread. The idle task closes
// the link (time-out) and, while it reports that, the GUI disconnects under
// the dialog's lock: this deadlocks when the report runs under the device lock.
TEST_F(ControlLink, ObserverLockAndDisconnectUnderItDoNotDeadlock)
{
    ASSERT_TRUE(startSim(sim));
    makeDevice(sim->address());
    // Recursive, as it must be: the GUI's own disconnect calls the observer on
    // the GUI thread, under the lock it already holds.
    std::recursive_mutex dialogLock;
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<int> closes{0};
    std::atomic<bool> reporting{false};
    std::atomic<bool> guiClosing{false};
    recorder.hook = [&](const std::string& kind, SCPDevice* d) {
        if (kind == "connect") {
            std::lock_guard<std::recursive_mutex> lock(dialogLock);
            new RecordingModel(d, &recorder, log);
        } else if (kind == "disconnect" || kind == "failed") {
            if (std::this_thread::get_id() != gui) {
                reporting.store(true);
                waitUntil([&] { return guiClosing.load(); }, 2000);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::lock_guard<std::recursive_mutex> lock(dialogLock);
            ++closes;
            d->disconnect(); // the dialog resets its selection
        }
    };
    withinTime(30000, "closing from two threads", [&] {
        for (int round = 1; round <= 4; ++round) {
            reporting.store(false);
            guiClosing.store(false);
            ASSERT_TRUE(device->connect());
            ASSERT_TRUE(recorder.waitFor("connect", round));
            ASSERT_TRUE(log->waitFor("OK devstatus error 0", round));
            ASSERT_TRUE(settle());
            const bool guiFirst = round % 2 == 0;
            if (!guiFirst) {
                sim->setSilent(true);
                advanceClock(15000); // the idle task closes and reports ...
                ASSERT_TRUE(waitUntil([&] { return reporting.load(); }));
            }
            {
                std::lock_guard<std::recursive_mutex> lock(dialogLock); // ... while the GUI closes too
                guiClosing.store(true);
                device->disconnect();
            }
            ASSERT_TRUE(waitUntil([&] { return closes.load() >= round; }));
            ASSERT_TRUE(sim->waitForUnlinked(kWaitMs));
            sim->setSilent(false);
        }
    });
    device.reset(); // before the locals the hook uses go
    recorder.hook = nullptr;
    EXPECT_EQ(4, closes.load()) << "one close report per link";
    EXPECT_EQ(4, recorder.count("disconnect"));
    EXPECT_EQ(4, recorder.count("modelDeleted"));
}

TEST_F(ControlLink, DestroyingAnEstablishedDeviceReportsTheCloseAndEndsItsTasks)
{
    connectToSim();
    device.reset();
    EXPECT_EQ((std::vector<std::string>{"connect", "disconnect", "modelDeleted"}), recorder.kinds());
    EXPECT_TRUE(sim->waitForUnlinked(kWaitMs));
}

TEST_F(ControlLink, ConsumerAttachment)
{
    makeDevice("127.0.0.1");
    // Detached consumers send nothing.
    RecordingModel loose(nullptr, nullptr, log);
    loose.send("nothing");
    // A second consumer replaces the first, which is deleted.
    new RecordingModel(device.get(), &recorder, log);
    EXPECT_EQ(0, recorder.count("modelDeleted"));
    new RecordingModel(device.get(), &recorder, log);
    EXPECT_EQ(1, recorder.count("modelDeleted"));
    device->setModel(nullptr);
    EXPECT_EQ(2, recorder.count("modelDeleted"));
}

// A connect() made while a close is being told dials once the close is done,
// whoever makes it and whichever task closes: it always ends in connectDevice
// or failedDevice. A disconnect() after it, still during the close, withdraws
// it and it is told as failed.
TEST_F(ControlLink, ConnectWhileACloseIsToldEndsInOneOutcome)
{
    enum class Closer { TestThread, IdleTask, FailedAttempt };
    enum class Dialer { InsideReport, OtherThread, InsideReportThenWithdrawn };
    struct Row {
        const char* what;
        Closer closer;
        Dialer dialer;
        const char* outcome;
    };
    const Row rows[] = {
        {"redial inside disconnectDevice of a disconnect()", Closer::TestThread, Dialer::InsideReport, "connect"},
        {"redial inside disconnectDevice of a lost link", Closer::IdleTask, Dialer::InsideReport, "connect"},
        {"another thread during disconnectDevice", Closer::IdleTask, Dialer::OtherThread, "connect"},
        {"redial inside failedDevice, on the connect task", Closer::FailedAttempt, Dialer::InsideReport, "failed"},
        {"another thread during failedDevice", Closer::FailedAttempt, Dialer::OtherThread, "failed"},
        {"connect and disconnect inside disconnectDevice", Closer::TestThread, Dialer::InsideReportThenWithdrawn,
         "failed"},
    };
    ASSERT_TRUE(startSim(sim));
    RawPeer nobody;
    ASSERT_TRUE(nobody.bindSomewhere(false));

    // The hook outlives each row's device: it reads the row through these.
    std::atomic<const Row*> current{nullptr};
    std::atomic<bool> armed{false};
    std::atomic<int> accepted{-1};
    recorder.hook = [&](const std::string& kind, SCPDevice* d) {
        if (kind == "connect")
            new RecordingModel(d, &recorder, log);
        const Row* row = current.load();
        const char* report = row && row->closer == Closer::FailedAttempt ? "failed" : "disconnect";
        if (!row || kind != report || !armed.exchange(false))
            return;
        if (row->dialer == Dialer::OtherThread) {
            std::thread other([&] { accepted = d->connect() ? 1 : 0; });
            other.join();
        } else {
            accepted = d->connect() ? 1 : 0;
            if (row->dialer == Dialer::InsideReportThenWithdrawn)
                d->disconnect();
        }
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        device.reset();
        current = &row;
        accepted = -1;
        const bool established = row.closer != Closer::FailedAttempt;
        makeDevice(established ? sim->address() : nobody.address());
        const int connects = recorder.count("connect") + (established ? 1 : 0);
        const int failures = recorder.count("failed") + (established ? 0 : 1);
        if (established) {
            ASSERT_TRUE(device->connect());
            ASSERT_TRUE(recorder.waitFor("connect", connects));
        }

        armed = true;
        withinTime(20000, row.what, [&] {
            if (row.closer == Closer::TestThread) {
                device->disconnect();
            } else if (row.closer == Closer::IdleTask) {
                // The idle task closes the link as soon as it sees the end.
                ASSERT_TRUE(sim->dropLink(SimDrop::Fin));
            } else {
                ASSERT_TRUE(device->connect());
            }
            const bool redialled = std::string(row.outcome) == "connect";
            ASSERT_TRUE(recorder.waitFor(row.outcome, redialled ? connects + 1 : failures + 1));
        });
        EXPECT_EQ(1, accepted.load()) << "the connect was refused";
        // Exactly one outcome: nothing more comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool redialled = std::string(row.outcome) == "connect";
        EXPECT_EQ(connects + (redialled ? 1 : 0), recorder.count("connect"));
        EXPECT_EQ(failures + (redialled ? 0 : 1), recorder.count("failed"));
    }
    device.reset(); // before the locals the hook uses go
    recorder.hook = nullptr;
}

// connect() on one thread while disconnect() closes the link on another, at
// varying moments: a connect that begins once the close is being told always
// brings the link up again, exactly once; an earlier one found the link open
// and had nothing to do.
TEST_F(ControlLink, ConnectRacingACloseEndsInAtMostOneOutcome)
{
    connectToSim();
    std::atomic<bool> telling{false};
    recorder.hook = [&](const std::string& kind, SCPDevice* d) {
        if (kind == "connect") {
            new RecordingModel(d, &recorder, log);
        } else if (kind == "disconnect") {
            telling = true;
            // The dialog detaching its model takes a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    };
    int connects = 1;
    int strict = 0;
    withinTime(60000, "connect racing a close", [&] {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            telling = false;
            std::atomic<bool> go{false};
            bool late = false;
            bool accepted = false;
            std::thread racer([&] {
                while (!go.load())
                    std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::microseconds(round * 250));
                late = telling.load();
                accepted = device->connect();
            });
            go = true;
            device->disconnect();
            racer.join();
            ASSERT_TRUE(accepted);
            ASSERT_EQ(round + 1, recorder.count("disconnect"));
            if (late) {
                ++strict;
                ASSERT_TRUE(recorder.waitFor("connect", connects + 1)) << "the connect started nothing";
                ++connects;
            } else {
                // Either it came before the close (the link is down now) or
                // during it (the close has dialled again, since disconnect()
                // has returned): one more connect() does nothing in the second
                // case, so exactly one link comes up either way.
                ASSERT_TRUE(device->connect());
                ASSERT_TRUE(recorder.waitFor("connect", connects + 1));
                ++connects;
            }
            ASSERT_TRUE(settle());
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(connects, recorder.count("connect")) << "a connect was told twice";
    EXPECT_EQ(0, recorder.count("failed"));
    EXPECT_GT(strict, 0) << "no round connected during the report; the test proves nothing";
    device.reset();
    recorder.hook = nullptr;
}

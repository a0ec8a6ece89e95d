// Synchronisation against the simulated processor: the control lines over a
// TCP link, the files over real TFTP between the model's server (127.0.0.1)
// and the processor's client (127.0.0.2). Time-outs through the fake clock.
#include "ParameterMemory/SmdItems.h"
#include "SyncFakes.h"

#include "RDQ4/ProjectSerializer.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "SimProcessor/SimSync.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Starts the task layer once for the whole test binary, before any fixture is built.
class TaskLayer : public ::testing::Environment {
public:
    void SetUp() override { os_init(); }
};
// The environment is registered during static initialisation; the pointer is kept only so the call
// has somewhere to run.
const auto* const kTaskLayer = ::testing::AddGlobalTestEnvironment(new TaskLayer);

// The editor's files: distinct contents, sizes across the block boundary.
std::map<std::string, std::vector<char>> editorFiles()
{
    // The names are setup, the two current files, and scene_n and snapshot_n for n from 1 to 20.
    // Sizes cycle through 0, 1, 511, 512, 513, 1024 and 2000, around the 512-byte TFTP block. For
    // example, index 3 (scene_1) gets 512 bytes: 'd', 'e', 'f' and so on.
    std::map<std::string, std::vector<char>> files;
    std::vector<std::string> names{"setup", "scene_current", "snapshot_current"};
    for (int n = 1; n <= 20; ++n) {
        names.push_back("scene_" + std::to_string(n));
        names.push_back("snapshot_" + std::to_string(n));
    }
    const size_t sizes[] = {0, 1, 511, 512, 513, 1024, 2000};
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<char> bytes(sizes[i % 7]);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = char('a' + (i + k) % 26);
        files[names[i]] = bytes;
    }
    // scene_3 becomes the largest file, 3000 bytes of 'Z'.
    files["scene_3"].assign(3000, 'Z');
    return files;
}

std::vector<uint8_t> toBytes(const std::vector<char>& v)
{
    return std::vector<uint8_t>(v.begin(), v.end());
}

class SyncEndToEnd : public ::testing::Test {
protected:
    SyncEndToEnd() : sim(options()) {}
    static SimProcessorOptions options()
    {
        SimProcessorOptions o;
        o.address = "127.0.0.2";
        o.controlPort = 0;
        o.discoveryPort = 0;
        return o;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        sync.reset(new SimSync(sim));
        // The processor holds its own version of every file.
        for (const auto& f : editorFiles()) {
            std::vector<uint8_t> bytes = toBytes(f.second);
            // The trailing 'P' makes each processor file differ from the editor's, so a test can
            // tell whose copy ended up where.
            bytes.push_back('P');
            sync->setFile(f.first, bytes);
        }
        connect();
    }
    void TearDown() override
    {
        // Teardown order: the link first, then the sync helper, then the processor stops.
        link.reset();
        sync.reset();
        sim.stop();
    }
    void connect()
    {
        // Each connect makes a new link and a new model; links counts connections, so the wait
        // needs the processor to see one more link than before.
        link.reset(new SocketLink);
        ASSERT_TRUE(link->open(sim.address(), sim.controlPort()));
        model = new SyncModel(link.get());
        model->editorFiles = editorFiles();
        watchWith(model);
        model->setTransferAddresses(tftp::ipv4Address(0x7f000001), tftp::ipv4Address(0x7f000002));
        ASSERT_TRUE(sim.waitForLinkCount(++links, kTestWait));
    }
    // A fresh recorder, handed over before the one it replaces goes.
    void watchWith(RDQ4SCPDeviceModel* m)
    {
        // The new recorder is installed before the old one is destroyed, so the observer slot
        // never points at a freed recorder.
        std::unique_ptr<SyncRecorder> next(new SyncRecorder(m));
        m->observers()->synchronize.set(next.get());
        recorder = std::move(next);
    }
    // A run has ended once it has reported either complete or an error.
    bool finished() { return recorder->count("complete") + recorder->count("error") > 0; }
    bool runToEnd() { return link->runUntil([&] { return finished(); }); }
    // The lines the processor received from `from` on, without the keep-alive.
    std::vector<std::string> received(size_t from = 0)
    {
        std::vector<std::string> all = sim.receivedLines();
        // from is clamped to the line count, so a mark past the end gives an empty list.
        return std::vector<std::string>(all.begin() + long(std::min(from, all.size())), all.end());
    }
    // Advances the fake clock a second per cycle until the synchronisation ends;
    // the fake milliseconds it took.
    uint32_t advanceUntilFinished()
    {
        uint32_t spent = 0;
        // The loop is bounded at twice the synchronisation time-out; each pass moves the fake
        // clock 1000 ms and runs the link 25 ms, so the tasks act on the new time.
        while (!finished() && spent < 2 * RDQ4SCPDeviceModel::kSyncTimeoutMs) {
            clock.advance(1000);
            spent += 1000;
            link->runUntil([] { return false; }, 25); // the TFTP tick task sees the new time
        }
        return spent;
    }
    void firstSync()
    {
        // The first run after a link opens carries the authorisation; afterwards a fresh recorder
        // and a cleared line record leave later checks with only the next run.
        model->syncEditorToDevice(1, "");
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(recorder->count("complete"), 1);
        watchWith(model);
        sim.clearReceived();
    }

    // The clock is declared before the processor, so it is built first and destroyed last.
    FakeClock clock;
    SimProcessor sim;
    std::unique_ptr<SimSync> sync;
    std::unique_ptr<SocketLink> link;
    std::unique_ptr<SyncRecorder> recorder;
    SyncModel* model = nullptr;
    int links = 0;
};

bool startsWith(const std::string& s, const std::string& head)
{
    return s.compare(0, head.size(), head) == 0;
}

} // namespace

TEST_F(SyncEndToEnd, FirstSynchronisationToTheProcessorLineByLine)
{
    // The processor and the editor share the passcode; the checks below pin the exact control
    // lines in order.
    sync->setPasscode("1234");
    model->syncEditorToDevice(1, "1234");
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(recorder->count("complete"), 1);
    EXPECT_EQ(recorder->count("enter"), 1);

    const std::vector<std::string> lines = received();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "event RDQ4:Authorize 1 \"1234\"");
    EXPECT_EQ(lines[1], "get RDQ4:Current/Dev/CompatibleCode 0 0");
    EXPECT_EQ(lines[2], "get RDQ4:Current/Dev/Dante/DevLockSts 0 0");
    EXPECT_EQ(lines[3], "event RDQ4:StartToSync");
    EXPECT_TRUE(startsWith(lines[4], "event RDQ4:TransSyncData Ed2RDQ ALL 5")) << lines[4];
    // The last word of the transfer line is the port of the model's TFTP server, which must lie
    // between 50111 and 61000.
    const std::string port = lines[4].substr(lines[4].rfind(' ') + 1);
    EXPECT_GE(std::stoi(port), 50111);
    EXPECT_LE(std::stoi(port), 61000);
    // Follow-up reads, then the end; nothing else.
    EXPECT_EQ(lines.back(), "event RDQ4:EndToSync");
    // Between the transfer line and the end only reads may appear, and one of them must be the
    // passcode read.
    for (size_t i = 5; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(startsWith(lines[i], "get ")) << lines[i];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "get RDQ4:Current/Dev/Passcode 0 0"), lines.end());

    // 0, then 22 files, each counted once: n / 22 to the nearest percent.
    std::vector<int> expected{0};
    // Expected percents are 0, then one per file of 22, rounded: 1/22 is 4.55 and gives 5, and
    // 2/22 is 9.09 and gives 9.
    for (int n = 1; n <= 22; ++n)
        expected.push_back(int(n / 22.0 * 100.0 + 0.5));
    EXPECT_EQ(recorder->percents(), expected);
    EXPECT_EQ(expected[1], 5);
    EXPECT_EQ(expected[2], 9);

    // Every ALL file on the processor now equals the editor's copy without the 'P'; the server is
    // gone and the link stays open.
    for (const std::string& name : SimSync::namesOf("ALL"))
        EXPECT_EQ(sync->file(name), toBytes(model->editorFiles[name])) << name;
    EXPECT_FALSE(model->hasServer());
    EXPECT_FALSE(model->isSynchronizing());
    EXPECT_FALSE(link->disconnectRequested);
}

TEST_F(SyncEndToEnd, EveryKindInBothDirections)
{
    // A first run is done up front, so no case here starts with authorisation lines.
    firstSync();
    struct Case {
        int direction, kind, index;
        const char* word;
        std::vector<int> progress;
        const char* followUp; // a read that must come before the end, or null for none
    };
    // Direction 1 is RDQ2Ed and 0 is Ed2RDQ; kind picks the file group named by word; index picks
    // scene or snapshot index+1, so 19 gives scene_20.
    const Case cases[] = {
        {1, 1, -1, "ALL", {}, "get RDQ4:Current/Dev/Passcode 0 0"},
        {1, 2, -1, "current_setup", {0, 50, 100}, "get RDQ4:Current/Dev/Scene/Lock 19 0"},
        {1, 3, -1, "setup", {}, nullptr},
        {1, 4, -1, "scene_current", {}, "get "},
        {1, 5, 0, "scene_1", {}, nullptr},
        {1, 5, 19, "scene_20", {}, nullptr},
        {1, 6, -1, "snapshot_current", {}, nullptr},
        {1, 7, 6, "snapshot_7", {}, nullptr},
        {0, 2, -1, "current_setup", {0, 50, 100}, "get RDQ4:Current/Dev/Scene/Fs 0 0"},
        {0, 3, -1, "setup", {}, nullptr},
        {0, 4, -1, "scene_current", {}, "get "},
        {0, 5, 2, "scene_3", {}, nullptr},
        {0, 6, -1, "snapshot_current", {}, nullptr},
        {0, 7, 19, "snapshot_20", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction ? "RDQ2Ed " : "Ed2RDQ ") + c.word);
        watchWith(model);
        model->readFiles.clear();
        model->readOrder.clear();
        const size_t mark = sim.receivedLines().size();
        ASSERT_TRUE(model->startSynchronize(c.direction, c.kind, c.index));
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(recorder->count("complete"), 1);
        std::vector<int> progress = c.progress;
        // Kind 1 (ALL) reports once per file, like the first run; current_setup reports 0, 50,
        // 100; the other kinds must report no progress.
        if (c.kind == 1) {
            progress = {0};
            for (int n = 1; n <= 22; ++n)
                progress.push_back(int(n / 22.0 * 100.0 + 0.5));
        }
        EXPECT_EQ(recorder->percents(), progress);

        const std::vector<std::string> lines = received(mark);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "event RDQ4:StartToSync");
        EXPECT_TRUE(startsWith(lines[1], std::string("event RDQ4:TransSyncData ") + (c.direction ? "RDQ2Ed " : "Ed2RDQ ") +
                                             c.word + " "))
            << lines[1];
        EXPECT_EQ(lines.back(), "event RDQ4:EndToSync");
        // With a follow-up, the line right after the transfer line is a read, and a named
        // follow-up must appear somewhere; without one, exactly three lines are sent.
        if (c.followUp) {
            EXPECT_TRUE(startsWith(lines[2], "get ")) << lines[2];
        } else {
            EXPECT_EQ(lines.size(), 3u);
        }
        if (c.followUp && std::string(c.followUp) != "get ") {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.followUp), lines.end());
        }

        const std::vector<std::string> names = SimSync::namesOf(c.word);
        // From the processor, the model must read the files in the processor's order and get the
        // processor's bytes; towards the processor, the processor must hold the editor's bytes.
        if (c.direction == 1) {
            EXPECT_EQ(model->readOrder, names);
            for (const std::string& name : names)
                EXPECT_EQ(toBytes(model->readFiles[name]), sync->file(name)) << name;
        } else {
            for (const std::string& name : names)
                EXPECT_EQ(sync->file(name), toBytes(model->editorFiles[name])) << name;
        }
        EXPECT_FALSE(model->hasServer());
    }
    // After all cases no TFTP server is still alive.
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
}

// The transfers report from their own tasks as soon as the processor hears of
// them: here each has reported a file before the model gets past sending the
// line. Progress still starts at 0, never goes back and ends at 100.
TEST_F(SyncEndToEnd, ProgressStartsAtZeroWhenTheTransfersOutrunTheLine)
{
    firstSync();
    struct Case {
        int direction, kind;
        size_t reports;
    };
    // Expected report counts: 23 for ALL (0 plus 22 files) and 3 for current_setup.
    const Case cases[] = {{0, 1, 23}, {1, 1, 23}, {0, 2, 3}, {1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.kind));
        watchWith(model);
        SyncRecorder* watching = recorder.get();
        // The hook runs after each send. On the transfer line it holds the test thread until a
        // percent above 0 appears or the wait runs out, so the transfers report before the model
        // gets past the send.
        link->afterSend = [watching](const std::string& line) {
            if (line.rfind("event RDQ4:TransSyncData ", 0) != 0)
                return;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestWait);
            for (;;) {
                const std::vector<int> p = watching->percents();
                if (std::any_of(p.begin(), p.end(), [](int v) { return v > 0; }) ||
                    std::chrono::steady_clock::now() > until)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        ASSERT_TRUE(model->startSynchronize(c.direction, c.kind, -1));
        const bool ended = runToEnd();
        link->afterSend = nullptr;
        ASSERT_TRUE(ended);
        ASSERT_EQ(recorder->count("complete"), 1);
        const std::vector<int> p = recorder->percents();
        ASSERT_EQ(p.size(), c.reports);
        EXPECT_EQ(p.front(), 0);
        EXPECT_EQ(p.back(), 100);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << ::testing::PrintToString(p);
    }
}

TEST_F(SyncEndToEnd, AuthorisationCodesAndRefusals)
{
    struct Case {
        const char* given;
        const char* processorCode;
        const char* refusal;
        const char* sent;
        int error; // 0: completes
    };
    // sent is the code the processor must receive. In these cases an empty code, a five-character
    // code, a quote, or a carriage return and line feed all go out as four spaces. error is the
    // expected code: 5 after the Full refusal, 6 after a wrong passcode.
    const Case cases[] = {
        {"", "", "", "    ", 0},
        {"4321", "4321", "", "4321", 0},
        {"12345", "", "", "    ", 0},
        {"12\"4", "", "", "    ", 0},
        {"1\r\n2", "", "", "    ", 0},
        {"1234", "", "Full", "1234", 5},
        {"0000", "1234", "", "0000", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // A refusal closes the link, so the case after it reconnects first.
        if (link->closed)
            connect();
        sync->setPasscode(c.processorCode);
        sync->setRefusal(c.refusal);
        sim.clearReceived();
        model->syncDeviceToEditor(1, c.given, false);
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(sync->lastAuthorizeCode(), c.sent);
        ASSERT_FALSE(received().empty());
        EXPECT_EQ(received()[0], std::string("event RDQ4:Authorize 1 \"") + c.sent + "\"");
        if (c.error) {
            EXPECT_EQ(recorder->error(), c.error);
            // After a refusal only the authorisation line was sent, and the link is closed.
            EXPECT_EQ(received().size(), 1u) << "nothing follows a refusal";
            EXPECT_TRUE(link->closed);
        } else {
            EXPECT_EQ(recorder->count("complete"), 1);
            EXPECT_EQ(recorder->percents(), (std::vector<int>{0, 50, 100}));
            // Reopen the link so the next case is a first synchronisation again.
            link->closeLink();
        }
    }
}

TEST_F(SyncEndToEnd, AnotherRefusalReasonEndsByTheTimeOut)
{
    // Busy does not end the run by itself, so the run waits for the synchronisation time-out: one
    // millisecond short it is still open, and at the time-out it ends with error 3 and the link
    // closes.
    sync->setRefusal("Busy");
    model->syncEditorToDevice(1, "");
    ASSERT_TRUE(sim.waitForLineCount(1, kTestWait));
    link->runUntil([] { return false; }, 50);
    EXPECT_TRUE(model->isSynchronizing());
    clock.advance(RDQ4SCPDeviceModel::kSyncTimeoutMs - 1);
    link->cycle();
    EXPECT_FALSE(finished());
    clock.advance(1);
    link->cycle();
    EXPECT_EQ(recorder->error(), 3);
    EXPECT_TRUE(link->closed);
}

TEST_F(SyncEndToEnd, AFileTheProcessorDoesNotWriteIsADataError)
{
    firstSync();
    // With scene_7 withheld, the ALL read stops after scene_6. The reads are setup, scene_current
    // and scene_1 to scene_6, then error 2 is reported, the link closes, and no EndToSync is sent.
    sync->setWithheld({"scene_7"});
    std::vector<std::string> read;
    model->readLog = &read;
    model->startSynchronize(1, 1, -1);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(recorder->error(), 2);
    std::vector<std::string> expected{"setup", "scene_current"};
    for (int n = 1; n <= 6; ++n)
        expected.push_back("scene_" + std::to_string(n));
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(link->closed);
    for (const std::string& line : received())
        EXPECT_NE(line, "event RDQ4:EndToSync");
}

TEST_F(SyncEndToEnd, AFileTheEditorCannotWriteIsNeverServed)
{
    firstSync();
    const auto before = sync->files();
    // With scene_5 missing on the editor side, the run fails with error 2 after StartToSync and
    // before any transfer line; the processor's files stay as they were.
    model->editorFiles.erase("scene_5");
    model->startSynchronize(0, 1, -1);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(recorder->error(), 2);
    EXPECT_EQ(received(), std::vector<std::string>{"event RDQ4:StartToSync"});
    EXPECT_EQ(sync->files(), before);
}

TEST_F(SyncEndToEnd, AStalledTransferFailsPromptlyWithATransferError)
{
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        if (link->closed)
            connect();
        firstSync();
        // The stall on scene_3 is waited for, then the fake clock advances until the run ends; it
        // must end with error 1 in well under 30 s.
        sync->setStall("scene_3", 2);
        model->startSynchronize(direction, 1, -1);
        ASSERT_TRUE(link->runUntil([&] {
            const auto log = sync->log();
            return std::find(log.begin(), log.end(), "stalled scene_3") != log.end();
        }));
        const uint32_t spent = advanceUntilFinished();
        EXPECT_EQ(recorder->error(), 1);
        EXPECT_LT(spent, 30000u) << "the TFTP give-up, not the synchronisation time-out";
        // The failure is told on the transfer's task before it asks the link
        // to close; the link closes at the end of its next cycle.
        EXPECT_TRUE(link->runUntil([&] { return link->closed; }));
        // The stall is cleared, so the next direction runs normally.
        sync->setStall("", -1);
    }
}

TEST_F(SyncEndToEnd, ALinkLostMidTransferIsReportedOnce)
{
    firstSync();
    sync->setStall("scene_3", 1);
    model->startSynchronize(1, 1, -1);
    ASSERT_TRUE(link->runUntil([&] {
        const auto log = sync->log();
        return std::find(log.begin(), log.end(), "stalled scene_3") != log.end();
    }));
    // The link is reset mid-transfer: error 4 must be reported exactly once, and no TFTP server
    // may survive.
    ASSERT_TRUE(sim.dropLink(SimDrop::Rst));
    ASSERT_TRUE(link->runUntil([&] { return link->closed; }));
    EXPECT_EQ(recorder->error(), 4);
    EXPECT_EQ(recorder->count("error"), 1);
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
}

TEST_F(SyncEndToEnd, StrayPacketsFromAnotherHostDoNotDisturbTheTransfer)
{
    firstSync();
    sync->setStrayAddress("127.0.0.3");
    for (int direction : {0, 1}) {
        watchWith(model);
        model->startSynchronize(direction, 2, -1);
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(recorder->count("complete"), 1) << direction;
    }
}

TEST_F(SyncEndToEnd, AProcessorSideChangeIsFetchedAfterTheRunningSynchronisation)
{
    firstSync();
    model->startSynchronize(1, 1, -1);
    ASSERT_TRUE(sim.waitForLine("event RDQ4:StartToSync", kTestWait));
    // While it runs: the same scene twice and a snapshot.
    ASSERT_TRUE(sync->notifyTransferred("scene_3"));
    ASSERT_TRUE(sync->notifyTransferred("scene_3"));
    ASSERT_TRUE(sync->notifyTransferred("snapshot_2"));
    ASSERT_TRUE(link->runUntil([&] { return recorder->count("complete") == 3; }));
    std::vector<std::string> transfers;
    for (const std::string& line : received())
        if (startsWith(line, "event RDQ4:TransSyncData"))
            transfers.push_back(line.substr(0, line.rfind(' ')));
    EXPECT_EQ(transfers, (std::vector<std::string>{"event RDQ4:TransSyncData RDQ2Ed ALL",
                                                   "event RDQ4:TransSyncData RDQ2Ed scene_3",
                                                   "event RDQ4:TransSyncData RDQ2Ed snapshot_2"}));
}

// The real files: the memory of the parameter API through the project
// serializer, to the processor and back.
TEST_F(SyncEndToEnd, TheProjectSerializersFilesRoundTripThroughTheProcessor)
{
    RDQ4MemAPI api;
    ProjectSerializer serializer(api);
    // original is 20 if the trim already reads 10 and 10 otherwise, so it always differs from the
    // starting value.
    const int original = api.getValue(SMD_ChProcInTrim, 2, 0) == 10 ? 20 : 10;
    ASSERT_TRUE(api.setValueLocal(SMD_ChProcInTrim, 2, 0, original));

    // The real model replaces the test model on the same link and writes its files through the
    // project serializer.
    RDQ4SCPDeviceModel* real = new RDQ4SCPDeviceModel(link.get()); // replaces the test model
    watchWith(real);
    real->projectSerializer = &serializer;
    real->setTransferAddresses(tftp::ipv4Address(0x7f000001), tftp::ipv4Address(0x7f000002));

    real->syncEditorToDevice(1, "");
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(recorder->count("complete"), 1) << recorder->error() << " " << ::testing::PrintToString(received());
    for (const std::string& name : SimSync::namesOf("ALL"))
        EXPECT_FALSE(sync->file(name)->empty()) << name;

    // Changed in the editor, then the processor's data comes back.
    ASSERT_TRUE(api.setValueLocal(SMD_ChProcInTrim, 2, 0, original + 1));
    // The processor announces ALL; the fetched data puts the trim back to original over the local
    // edit.
    ASSERT_TRUE(sync->notifyTransferred("ALL"));
    ASSERT_TRUE(link->runUntil([&] { return recorder->count("complete") == 2 || recorder->count("error"); }));
    EXPECT_EQ(recorder->count("complete"), 2);
    EXPECT_EQ(api.getValue(SMD_ChProcInTrim, 2, 0), original);

    // A file the reader refuses: a data error, the edit scene left as it was.
    ASSERT_TRUE(api.setValueLocal(SMD_ChProcInTrim, 2, 0, original + 1));
    // Three bytes the serializer refuses: the run ends with error 2, and the local edit survives.
    sync->setFile("scene_current", {1, 2, 3});
    ASSERT_TRUE(sync->notifyTransferred("scene_current"));
    ASSERT_TRUE(link->runUntil([&] { return recorder->count("error") == 1; }));
    EXPECT_EQ(recorder->error(), 2);
    EXPECT_EQ(api.getValue(SMD_ChProcInTrim, 2, 0), original + 1);
}

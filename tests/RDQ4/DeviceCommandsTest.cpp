// Scene, snapshot and device commands: the lines they send, the refusals, the
// one-store-one-recall rule, and what the processor's answers and
// notifications do, against the simulated processor.
#include "ParameterMemory/SmdItems.h"
#include "SceneTestFixture.h"
#include "SimLinkHarness.h"
#include "TestWaits.h"

#include <gtest/gtest.h>

namespace {

using Starts = std::vector<std::tuple<int, int, int>>;
using Lines = std::vector<std::string>;

// ---- without a processor: what is refused never leaves -----------------------------------------

class CommandRulesTest : public ::testing::Test {
protected:
    // A fresh model for each test, so a pending store or recall from one test never carries into
    // the next; feed() hands it a line directly, as if the processor had sent it.
    void SetUp() override { model = new CommandModel(&link); }
    void feed(const std::string& line) { model->receiveLine(line); }

    FakeLink link;
    CommandModel* model = nullptr;
};

TEST_F(CommandRulesTest, RefusedCommandsSendNothing)
{
    // Calls that return void report false themselves, so for them only the absence of a sent line
    // and of pending state is checked.
    struct Case {
        const char* what;
        std::function<bool(CommandModel&)> call; // false: refused
    } cases[] = {
        {"recallScene(20)", [](CommandModel& m) { return m.recallScene(20); }},
        {"recallSnapshot(20)", [](CommandModel& m) { return m.recallSnapshot(20); }},
        {"updateScene(20)", [](CommandModel& m) { return m.updateScene(20); }},
        {"updateSnapshot(4294967295)", [](CommandModel& m) { return m.updateSnapshot(~0u); }},
        {"three digits", [](CommandModel& m) { return m.setPasscode("123"); }},
        {"five digits", [](CommandModel& m) { return m.setPasscode("12345"); }},
        {"a letter", [](CommandModel& m) { return m.setPasscode("12a4"); }},
        {"a blank", [](CommandModel& m) { return m.setPasscode(" 123"); }},
        {"four blanks", [](CommandModel& m) { return m.setPasscode("    "); }},
        {"a quote", [](CommandModel& m) { return m.setPasscode("12\"4"); }},
        {"a line feed", [](CommandModel& m) { return m.setPasscode("12\n4"); }},
        {"matrix 2", [](CommandModel& m) { m.batchSetMatrix(2, 0, 0, 0, 1, 1); return false; }},
        {"matrix -1", [](CommandModel& m) { m.batchSetMatrix(-1, 1, 0, 0, 1, 1); return false; }},
        {"operation 3", [](CommandModel& m) { m.batchSetMatrix(0, 3, 0, 0, 1, 1); return false; }},
        {"empty mode word", [](CommandModel& m) { m.sendDevMode(""); return false; }},
        {"mode word with a line", [](CommandModel& m) { m.sendDevMode("normal\nset x 0 0 1"); return false; }},
        {"mode word with a blank", [](CommandModel& m) { m.sendDevMode("a b"); return false; }},
    };
    // link.lines is never cleared between cases, so a line sent by any earlier case would fail
    // this and every later case as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call(*model));
        EXPECT_TRUE(link.lines.empty());
        EXPECT_FALSE(model->isRecallPending());
        EXPECT_FALSE(model->isStorePending());
    }
}

TEST_F(CommandRulesTest, OneRecallAndOneStoreInFlight)
{
    // Positions are zero-based here and one-based on the wire: recallScene(0) goes out as
    // "ssrecall_ex scene 1", and position 20 was refused above, so 0 to 19 are accepted.
    EXPECT_TRUE(model->recallScene(0));
    EXPECT_FALSE(model->recallScene(1));
    // A snapshot recall while a recall is unanswered is refused outright:
    // accepted without a line, the editor would recall what the processor does not.
    EXPECT_FALSE(model->recallSnapshot(3));
    // The store slot is separate from the recall slot: scene position 2 (wire 3) is accepted while
    // the recall waits, after which both stores are refused.
    EXPECT_TRUE(model->updateScene(2));
    EXPECT_FALSE(model->updateSnapshot(2));
    EXPECT_FALSE(model->updateScene(3));
    // Only two lines, so the three refused calls above sent nothing.
    EXPECT_EQ(link.lines, (Lines{"ssrecall_ex scene 1", "ssupdate_ex scene 3"}));

    // Any answer to a recall ends the recall state only, and the other way round.
    feed("OKm ssrecall_ex");
    EXPECT_FALSE(model->isRecallPending());
    EXPECT_TRUE(model->isStorePending());
    // With the recall slot free again, a snapshot recall is accepted although the store still
    // waits.
    EXPECT_TRUE(model->recallSnapshot(3));
    feed("OK ssupdate_ex");
    EXPECT_FALSE(model->isStorePending());
    EXPECT_TRUE(model->isRecallPending());
    // The same one-based shift holds for snapshots: position 0 is sent as snapshot 1.
    EXPECT_TRUE(model->updateSnapshot(0));
    EXPECT_EQ(link.lines.back(), "ssupdate_ex snapshot 1");

    // A notification is not an answer.
    feed("NOTIFY ssrecall_ex scene 2");
    feed("NOTIFY ssupdate_ex scene 2");
    // Both slots stay taken because the two NOTIFY lines above, though they name the same
    // commands, are not answers.
    EXPECT_TRUE(model->isRecallPending());
    EXPECT_TRUE(model->isStorePending());
}

TEST_F(CommandRulesTest, LocksAreQueuedUnlessTheModelAppliesTheProcessorsOwn)
{
    // Position 20 is out of range for both lock kinds and is dropped; positions 3 and 19 (scene)
    // and 0 (snapshot) are queued.
    model->setSceneLock(3, true);
    model->setSceneLock(19, false);
    model->setSceneLock(20, true);
    model->setSnapshotLock(0, true);
    model->setSnapshotLock(20, true);
    // While both guards are set, the position 4 locks below are not queued, so the processor's own
    // locks are not echoed back.
    model->setLockGuards(true, true);
    model->setSceneLock(4, true);
    model->setSnapshotLock(4, true);
    model->setLockGuards(false, false);
    // The queue is keyed by position and holds false as well as true; nothing is sent while locks
    // are only queued.
    EXPECT_EQ(model->sceneLocksQueued(), (std::map<int, bool>{{3, true}, {19, false}}));
    EXPECT_EQ(model->snapshotLocksQueued(), (std::map<int, bool>{{0, true}}));
    EXPECT_TRUE(link.lines.empty());
}

TEST_F(CommandRulesTest, PasscodeIsComparedWithTheProcessorsLastReport)
{
    // Before the processor has reported a passcode, the empty passcode matches.
    EXPECT_TRUE(model->checkPasscode(""));
    feed("NOTIFY set RDQ4:Current/Dev/Passcode 0 0 \"0427\"");
    EXPECT_TRUE(model->checkPasscode("0427"));
    EXPECT_FALSE(model->checkPasscode("427"));
    EXPECT_FALSE(model->checkPasscode(""));
    // Four blanks in the processor's answer mean no passcode: afterwards "" matches and the four
    // blanks themselves do not.
    feed("OK get RDQ4:Current/Dev/Passcode 0 0 \"    \"");
    EXPECT_TRUE(model->checkPasscode(""));
    EXPECT_FALSE(model->checkPasscode("    "));
}

// The device passed to isSupportedDevice; here its verdict rests only on these two strings.
struct Unit {
    std::string maker, model;
    std::string getMaker() const { return maker; }
    std::string getModelName() const { return model; }
};

TEST(SupportedDevice, MakerAndModelMustMatchExactly)
{
    // Only the exact pair Korvan/RDQ4 passes: a change of case, a trailing blank or another model
    // name fails.
    struct Case {
        Unit unit;
        bool supported;
    } cases[] = {
        {{"Korvan", "RDQ4"}, true},   {{"Korvan", "rdq4"}, false}, {{"KORVAN", "RDQ4"}, false},
        {{"Korvan", "RDQ4 "}, false}, {{"Korvan", "RDQ2"}, false}, {{"", ""}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.unit.maker + "/" + c.unit.model);
        EXPECT_EQ(RDQ4SCPDeviceModel::isSupportedDevice(&c.unit), c.supported);
    }
    // A null device is reported as unsupported.
    EXPECT_FALSE(RDQ4SCPDeviceModel::isSupportedDevice(static_cast<Unit*>(nullptr)));
}

// ---- against the simulated processor -------------------------------------------------------------

class TaskLayer : public ::testing::Environment {
public:
    // As a global environment, the task layer is started before the first test's SetUp and shut
    // down after the last TearDown.
    void SetUp() override { os_init(); }
    void TearDown() override { os_shutdown(); }
};
// AddGlobalTestEnvironment takes ownership of the environment; registering it in a static
// initialiser puts it in place before RUN_ALL_TESTS.
const auto* const kTaskLayer = ::testing::AddGlobalTestEnvironment(new TaskLayer);

class SimCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimProcessorOptions options;
        // Port 0 lets the system choose free ports, which is why the control port is read back
        // from the simulator below.
        options.controlPort = 0;
        options.discoveryPort = 0;
        sim.reset(new SimProcessor(options));
        device.reset(new SimDeviceCommands(*sim));
        // On failure, the simulator's own error text is printed and the ASSERT ends SetUp.
        ASSERT_TRUE(sim->start()) << sim->lastError();
        link.reset(new SimLink);
        ASSERT_TRUE(link->connectTo(sim->address(), sim->controlPort()));
        // Waiting until the simulator has counted the link means a test's first command is not
        // sent before the connection is accepted.
        ASSERT_TRUE(sim->waitForLinkCount(1, kTestWait));
        // The model and the fake library point at each other: the model reports scene changes to
        // the library, and the library calls the model.
        model = new CommandModel(link.get());
        library.model = model;
        model->sceneManager = &library;
    }
    void TearDown() override
    {
        // Destruction order: the link goes first and takes its model with it; the device commands
        // hold a reference to *sim, so they go before the simulator.
        link.reset();
        device.reset();
        sim.reset();
        // Every list the library opened during the test must have been closed.
        EXPECT_EQ(library.openLists, 0);
    }
    // Cycles until the processor received `line` and every answer is in.
    bool settle(const std::string& line)
    {
        // Fails if `line` has not arrived within kTestWait.
        if (!sim->waitForLine(line, kTestWait))
            return false;
        return quiet();
    }
    // Cycles until the link has been quiet for a while (answers chain: an
    // answer may make the editor ask again).
    bool quiet()
    {
        // Counts rounds of 5-unit link cycles since the simulator last received a new line; any
        // new line starts the count again.
        size_t seen = sim->receivedLines().size();
        for (int round = 0; round < 400; ++round) {
            link->cycle(5);
            const size_t now = sim->receivedLines().size();
            if (now != seen) {
                seen = now;
                round = 0;
            } else if (round >= 20 && link->in.empty()) {
                return true;
            }
        }
        return false;
    }
    Lines received() { return sim->receivedLines(); }

    FakeClock clock;
    FakeSceneLibrary library;
    std::unique_ptr<SimProcessor> sim;
    std::unique_ptr<SimDeviceCommands> device;
    std::unique_ptr<SimLink> link;
    CommandModel* model = nullptr; // owned by the link
};

TEST_F(SimCommandTest, EachCommandSendsItsLine)
{
    // Simulator numbers are wire numbers: scene 1 is recallScene(0), and snapshot 20 is
    // recallSnapshot(19).
    device->setSceneStored(1, true);
    device->setSnapshotStored(20, true);
    struct Case {
        const char* what;
        std::function<void(CommandModel&)> call;
        Lines lines; // as the processor received them
    } cases[] = {
        {"recallScene(0)", [](CommandModel& m) { EXPECT_TRUE(m.recallScene(0)); }, {"ssrecall_ex scene 1"}},
        {"recallSnapshot(19)", [](CommandModel& m) { EXPECT_TRUE(m.recallSnapshot(19)); }, {"ssrecall_ex snapshot 20"}},
        {"updateScene(4)", [](CommandModel& m) { EXPECT_TRUE(m.updateScene(4)); }, {"ssupdate_ex scene 5"}},
        {"updateSnapshot(0)", [](CommandModel& m) { EXPECT_TRUE(m.updateSnapshot(0)); }, {"ssupdate_ex snapshot 1"}},
        {"identify", [](CommandModel& m) { m.identify(); },
         {"set IO:Event/Dev/Identify 0 0 1", "set IO:Event/Dev/Identify 0 0 0"}},
        {"devmode", [](CommandModel& m) { m.sendDevMode("emergency"); }, {"devmode emergency"}},
        {"speaker quick assign", [](CommandModel& m) { m.batchSetMatrix(1, 0, 0, 0, 7, 7); },
         {"event RDQ4:BatchSetMatrix \"Speaker\" \"Quick Assign\" 1 1 8 8"}},
        {"monitor off", [](CommandModel& m) { m.batchSetMatrix(0, 2, 30, 5, 33, 4); },
         {"event RDQ4:BatchSetMatrix \"Monitor\" \"Off\" 31 6 34 5"}},
        {"monitor on", [](CommandModel& m) { m.batchSetMatrix(0, 1, 0, 35, 39, 0); },
         {"event RDQ4:BatchSetMatrix \"Monitor\" \"On\" 1 36 40 1"}},
        {"passcode", [](CommandModel& m) { EXPECT_TRUE(m.setPasscode("0427")); },
         {"set RDQ4:Current/Dev/Passcode 0 0 \"0427\""}},
        {"no passcode", [](CommandModel& m) { EXPECT_TRUE(m.setPasscode("")); },
         {"set RDQ4:Current/Dev/Passcode 0 0 \"    \""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim->clearReceived();
        c.call(*model);
        // Waiting for the last expected line, then for quiet, lets any answers and follow-up lines
        // arrive before the comparison.
        ASSERT_TRUE(settle(c.lines.back()));
        const Lines got = received();
        ASSERT_GE(got.size(), c.lines.size());
        // Only the leading lines are compared, since an answer may make the editor send more
        // afterwards.
        EXPECT_EQ(Lines(got.begin(), got.begin() + long(c.lines.size())), c.lines);
    }
    // Only the three batchSetMatrix cases appear among the simulator's batch commands; e.g. (1, 0,
    // 0, 0, 7, 7) became "Speaker" "Quick Assign" 1 1 8 8.
    EXPECT_EQ(device->batchCommands().size(), 3u);
}

TEST_F(SimCommandTest, AnswersDriveTheLibraryAndTheSynchronisation)
{
    // In wire numbers: scene 3 (position 2) is stored, scene 4 (position 3) is locked, and
    // snapshot 2 (position 1) is stored. This is why storing position 3 and recalling position 9
    // end in "sscurrent_ex scene".
    device->setSceneStored(3, true);
    device->setSceneLocked(4, true);
    device->setSnapshotStored(2, true);
    struct Case {
        const char* what;
        std::function<void(CommandModel&)> call;
        Lines extraLines;       // what the editor sent after the command, in order
        Starts starts;          // synchronisation requests
        Lines libraryCalls;     // scene library
    } cases[] = {
        // "OK": the stored scene or snapshot is fetched.
        {"store scene", [](CommandModel& m) { m.updateScene(2); }, {}, {{1, 5, 2}}, {}},
        {"store snapshot", [](CommandModel& m) { m.updateSnapshot(5); }, {}, {{1, 7, 5}}, {}},
        // A library without scene data asks for rate, name and lock only.
        {"store scene, no scene data",
         [](CommandModel& m) {
             // Without scene data, the store's answer leads to three get lines for position 2
             // instead of a synchronisation request.
             m.setWithScenes(false);
             m.updateScene(2);
         },
         {"get RDQ4:Current/Dev/Scene/Fs 2 0", "get RDQ4:Current/Dev/Scene/Name 2 0",
          "get RDQ4:Current/Dev/Scene/Lock 2 0"},
         {},
         {"createScene 2", "renameScene 2"}}, // from the processor's answers
        // "OKm": the editor asks what is current now.
        {"store a locked scene", [](CommandModel& m) { m.updateScene(3); }, {"sscurrent_ex scene"}, {},
         {"setRecentScene 2"}},
        {"recall a stored scene", [](CommandModel& m) { m.recallScene(2); }, {}, {{1, 4, -1}}, {}},
        {"recall an empty scene", [](CommandModel& m) { m.recallScene(9); }, {"sscurrent_ex scene"}, {{1, 4, -1}},
         {"setRecentScene 2"}},
        // The snapshot is recalled locally, without a second line.
        {"recall a stored snapshot", [](CommandModel& m) { m.recallSnapshot(1); }, {}, {}, {"recallSnapshot 1"}},
        {"recall an empty snapshot", [](CommandModel& m) { m.recallSnapshot(7); }, {"sscurrent_ex snapshot"},
         {{1, 6, -1}}, {"setRecentSnapshot 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset on every case, because the case above turns scene data off.
        model->setWithScenes(true);
        sim->clearReceived();
        model->syncStarts.clear();
        library.calls.clear();
        c.call(*model);
        ASSERT_TRUE(quiet());
        Lines got = received();
        ASSERT_FALSE(got.empty());
        // got[0] is the command's own line, so only the lines after it are compared with
        // extraLines.
        EXPECT_EQ(Lines(got.begin() + 1, got.end()), c.extraLines);
        EXPECT_EQ(model->syncStarts, c.starts);
        EXPECT_EQ(library.calls, c.libraryCalls);
        // Whatever the answer, both slots are free once the link is quiet.
        EXPECT_FALSE(model->isRecallPending());
        EXPECT_FALSE(model->isStorePending());
    }
}

TEST_F(SimCommandTest, AnsweredPasscodeAndModeAreTaken)
{
    model->setPasscode("0427");
    model->sendDevMode("emergency");
    // settle also waits for quiet, so the answer to the passcode line sent earlier has arrived by
    // now too.
    ASSERT_TRUE(settle("devmode emergency"));
    EXPECT_TRUE(model->checkPasscode("0427"));
    // The run mode the model reports is the one taken from the answer.
    EXPECT_EQ(model->getRunMode(), "emergency");
    EXPECT_EQ(device->devMode(), "emergency");
    model->setPasscode("");
    // An empty passcode is sent as four blanks, and the answer to it makes the empty passcode
    // match again.
    ASSERT_TRUE(settle("set RDQ4:Current/Dev/Passcode 0 0 \"    \""));
    EXPECT_TRUE(model->checkPasscode(""));
}

TEST_F(SimCommandTest, PanelOperationsReachTheLibrary)
{
    struct Case {
        const char* what;
        std::function<void(SimDeviceCommands&)> panel;
        Starts starts;
        Lines libraryCalls;
    } cases[] = {
        {"store scene 5", [](SimDeviceCommands& d) { d.panelStoreScene(5); }, {{1, 5, 4}}, {}},
        {"store snapshot 2", [](SimDeviceCommands& d) { d.panelStoreSnapshot(2); }, {{1, 7, 1}}, {}},
        {"recall scene 3", [](SimDeviceCommands& d) { d.panelRecallScene(3); }, {{1, 4, -1}}, {}},
        {"recall snapshot 4", [](SimDeviceCommands& d) { d.panelRecallSnapshot(4); }, {}, {"recallSnapshot 3"}},
        {"clear snapshots", [](SimDeviceCommands& d) { d.panelClearSnapshots(); }, {}, {"clearSnapshots"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim->clearReceived();
        model->syncStarts.clear();
        library.calls.clear();
        // Each case starts from the same busy flags, so only the panel operation decides the two
        // flags checked below.
        model->setRecallBusy(false, true);
        c.panel(*device);
        // The first effect is waited for, then quiet makes sure nothing more follows before the
        // comparison.
        ASSERT_TRUE(link->cycleUntil([&] { return !model->syncStarts.empty() || !library.calls.empty(); }));
        ASSERT_TRUE(quiet());
        EXPECT_EQ(model->syncStarts, c.starts);
        EXPECT_EQ(library.calls, c.libraryCalls);
        // Nothing goes back: the processor did it already.
        EXPECT_TRUE(received().empty());
        // Only a snapshot recall from the panel leaves recall-busy set; every other operation
        // clears it and sets the changed-while-busy flag.
        const bool recalled = !c.libraryCalls.empty() && c.libraryCalls[0].rfind("recallSnapshot", 0) == 0;
        EXPECT_EQ(model->isRecallBusy(), recalled);
        EXPECT_EQ(model->isChangedWhileBusy(), !recalled);
    }
}

TEST_F(SimCommandTest, ProcessorRecallIsAppliedWhileTheUsersRecallWaits)
{
    device->setSnapshotStored(2, true);
    // The processor's answer to the user's recall is held back.
    sim->addScript({"ssrecall_ex snapshot 2", false, {}, 1, SimScript::Then::Nothing});
    // Position 1 goes out as snapshot 2; the script above holds back the answer, so the recall
    // stays pending.
    ASSERT_TRUE(model->recallSnapshot(1));
    ASSERT_TRUE(settle("ssrecall_ex snapshot 2"));
    // The user cannot recall another one meanwhile; the library does not apply it.
    IDeviceModelSceneLibrary& lib = library;
    // While the model's recall waits, the library's own recall is refused and applies nothing.
    EXPECT_FALSE(lib.snapshotManager()->recallSnapshot(5));
    EXPECT_TRUE(library.calls.empty());
    // A recall on the panel is applied here all the same, without a line back.
    device->panelRecallSnapshot(7);
    ASSERT_TRUE(link->cycleUntil([&] { return !library.calls.empty(); }));
    EXPECT_EQ(library.calls, Lines{"recallSnapshot 6"});
    EXPECT_TRUE(model->isRecallPending());
    ASSERT_TRUE(quiet());
    // Only the user's line reached the simulator; the panel recall sent nothing back.
    EXPECT_EQ(received(), Lines{"ssrecall_ex snapshot 2"});
    // The late answer to the user's recall applies that one.
    sim->sendLine("OK ssrecall_ex snapshot 2");
    // The late answer applies position 1, the one the user asked for, and frees the recall slot.
    ASSERT_TRUE(link->cycleUntil([&] { return library.calls.size() == 2; }));
    EXPECT_EQ(library.calls.back(), "recallSnapshot 1");
    EXPECT_FALSE(model->isRecallPending());
}

TEST_F(SimCommandTest, CurrentSceneAndSnapshot)
{
    struct Case {
        const char* line;
        bool bulk;
        Lines libraryCalls;
        std::pair<bool, bool> deferred;
    } cases[] = {
        {"NOTIFY sscurrent_ex scene 0", false, {"setRecentScene -1"}, {false, false}},
        {"NOTIFY sscurrent_ex snapshot 20", false, {"setRecentSnapshot 19"}, {false, false}},
        {"OK sscurrent_ex scene 7", false, {"setRecentScene 6"}, {false, false}},
        // In the bulk phase of a synchronisation a notification is asked again
        // later; an answer is taken at once.
        {"NOTIFY sscurrent_ex scene 3", true, {}, {true, false}},
        {"NOTIFY sscurrent_ex snapshot 3", true, {}, {false, true}},
        {"OK sscurrent_ex snapshot 4", true, {"setRecentSnapshot 3"}, {false, false}},
        {"NOTIFY sscurrent_ex scene 21", false, {}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        library.calls.clear();
        model->clearCache(); // drops the deferred marks
        model->setBulk(c.bulk);
        sim->sendLine(c.line);
        ASSERT_TRUE(quiet());
        EXPECT_EQ(library.calls, c.libraryCalls);
        // The pair holds the deferred marks as (scene, snapshot).
        EXPECT_EQ(model->deferred(), c.deferred);
        // Leaves the next case outside the bulk phase unless it sets one.
        model->setBulk(false);
    }
    // Two notifications in one bulk phase leave one mark.
    model->setBulk(true);
    sim->sendLine("NOTIFY sscurrent_ex snapshot 2");
    sim->sendLine("NOTIFY sscurrent_ex snapshot 5");
    ASSERT_TRUE(quiet());
    EXPECT_EQ(model->deferred(), std::make_pair(false, true));
    // Not even the last notified snapshot is applied; the single mark only asks again later.
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(SimCommandTest, WithoutALibraryOnlyTheSynchronisationIsAsked)
{
    // With no library, only the panel's scene recall still requests a synchronisation; the
    // snapshot recall, current-scene notice and clear event change nothing.
    model->sceneManager = nullptr;
    device->panelRecallSnapshot(2);
    device->panelRecallScene(2);
    sim->sendLine("NOTIFY sscurrent_ex scene 2");
    sim->sendLine("NOTIFY event RDQ4:ClearSnapshotLib");
    ASSERT_TRUE(link->cycleUntil([&] { return !model->syncStarts.empty(); }));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(model->syncStarts, (Starts{{1, 4, -1}}));
    // No library applied the panel's snapshot recall, so recall-busy is not set.
    EXPECT_FALSE(model->isRecallBusy());
    EXPECT_TRUE(library.calls.empty());
}

} // namespace

// ---- with the real scene library -------------------------------------------------------------------

namespace {

// The library's commands passed to the model, as the parameter API attaches them.
struct ModelCommands : ISceneDeviceCommands {
    explicit ModelCommands(RDQ4SCPDeviceModel& model) : model(model) {}
    // The library's int positions go to the model's unsigned ones; the model's range check then
    // refuses what is out of range, as shown for position 20.
    bool updateScene(int n) override { return model.updateScene(unsigned(n)); }
    bool recallScene(int n) override { return model.recallScene(unsigned(n)); }
    // Sending a whole scene or snapshot does nothing here, so only the store, recall, name and
    // lock requests reach the model.
    void sendScene(int) override {}
    void setSceneName(int n, const std::string& name) override { model.setSceneName(unsigned(n), name); }
    void setSceneLock(int n, bool locked) override { model.setSceneLock(unsigned(n), locked); }
    bool updateSnapshot(int n) override { return model.updateSnapshot(unsigned(n)); }
    bool recallSnapshot(int n) override { return model.recallSnapshot(unsigned(n)); }
    void sendSnapshot(int) override {}
    void setSnapshotName(int n, const std::string& name) override { model.setSnapshotName(unsigned(n), name); }
    void setSnapshotLock(int n, bool locked) override { model.setSnapshotLock(unsigned(n), locked); }
    RDQ4SCPDeviceModel& model;
};

// SMD_ChProcInTrim stands for an item of every snapshot.
class RealLibraryTest : public SimCommandTest {
protected:
    void SetUp() override
    {
        // The base sets up the simulator and model first; the fake library is then replaced by the
        // real one from api.
        SimCommandTest::SetUp();
        model->sceneManager = scenes.deviceLibrary();
        commands.reset(new ModelCommands(*model));
        scenes.setDeviceCommands(commands.get());
    }
    void TearDown() override
    {
        // Detached before the base TearDown deletes the model with the link, so the library cannot
        // call into a deleted model.
        scenes.setDeviceCommands(nullptr);
        SimCommandTest::TearDown();
    }
    RDQ4MemAPI api;
    // A reference into api, so it must be declared after api for api to be constructed first.
    SceneManager& scenes = *api.getSceneManager();
    std::unique_ptr<ModelCommands> commands;
};

TEST_F(RealLibraryTest, SnapshotRecallsOnlineAndFromThePanel)
{
    // Snapshot position 1 holds a trim the live memory then leaves.
    const int stored = otherValue(api, SMD_ChProcInTrim, 2);
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, stored));
    // With the commands detached, storeSnapshot(1) stores locally and sends no store line to the
    // processor.
    scenes.setDeviceCommands(nullptr);
    ASSERT_TRUE(scenes.snapshotManager()->storeSnapshot(1));
    scenes.setDeviceCommands(commands.get());
    // Wire snapshot 2 is library position 1, the one just stored.
    device->setSnapshotStored(2, true);
    const int live = otherValue(api, SMD_ChProcInTrim, 2);
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, live));

    // The processor's recall on its panel is applied here, with no line back.
    device->panelRecallSnapshot(2);
    // The panel recall has been applied once the live trim is back at the stored value.
    ASSERT_TRUE(link->cycleUntil([&] { return api.getValue(SMD_ChProcInTrim, 2, 0) == stored; }));
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(received().empty());
    EXPECT_FALSE(model->isRecallPending());

    // A user's recall goes to the processor; a second one before its answer
    // is refused and changes nothing here.
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, live));
    sim->addScript({"ssrecall_ex snapshot 2", false, {}, 1, SimScript::Then::Nothing});
    // A user's recall is applied locally at once while its line waits for the held answer.
    EXPECT_TRUE(scenes.snapshotManager()->recallSnapshot(1));
    EXPECT_EQ(api.getValue(SMD_ChProcInTrim, 2, 0), stored);
    ASSERT_TRUE(api.setValue(SMD_ChProcInTrim, 2, 0, live));
    // The second recall is refused, so the live trim set just before remains.
    EXPECT_FALSE(scenes.snapshotManager()->recallSnapshot(1));
    EXPECT_EQ(api.getValue(SMD_ChProcInTrim, 2, 0), live);
    ASSERT_TRUE(settle("ssrecall_ex snapshot 2"));
    EXPECT_EQ(received(), Lines{"ssrecall_ex snapshot 2"});

    // The current scene and snapshot the processor reports become the recent ones.
    sim->sendLine("NOTIFY sscurrent_ex scene 4");
    sim->sendLine("NOTIFY sscurrent_ex snapshot 0");
    // Wire scene 4 becomes recent position 3, and wire snapshot 0 becomes -1 (none).
    ASSERT_TRUE(link->cycleUntil([&] { return api.getValue(SMD_DevSceneRecentNum, 0, 0) == 3; }));
    ASSERT_TRUE(link->cycleUntil([&] { return api.getValue(SMD_DevSnapshotRecentNum, 0, 0) == -1; }));
}

} // namespace

// Synchronisation steps driven line by line through a recording link: which
// answer is taken in which step, the request queue, the bulk-phase reads and
// the failure paths. The TFTP server is real (loopback); no files move here.
#include "SyncFakes.h"

#include <gtest/gtest.h>

namespace {

// Initialises the task layer through os_init; gtest calls this SetUp once, before the first test
// of the program runs.
class TaskLayer : public ::testing::Environment {
public:
    void SetUp() override { os_init(); }
};
// Registered during static initialisation; gtest takes ownership of the environment object.
const auto* const kTaskLayer = ::testing::AddGlobalTestEnvironment(new TaskLayer);

using Lines = std::vector<std::string>;

// Each test gets a fresh model bound to the recording link and observed by the recorder. It has
// loopback transfer addresses and a one-byte setup file, so a setup transfer has something to
// serve.
class DeviceSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture never deletes the model. The link is declared after the recorder, so it is
        // destroyed first, and the model it deletes can still report to a live recorder.
        model = new SyncModel(&link);
        recorder.model = model;
        model->observers()->synchronize.set(&recorder);
        model->setTransferAddresses(tftp::ipv4Address(0x7f000001), tftp::ipv4Address(0x7f000001));
        model->editorFiles["setup"] = bytesOf("S");
    }
    // The recorded output is cleared first, so the result holds only what the model sent in answer
    // to this one line. An empty vector means the line was ignored.
    Lines feed(const std::string& line)
    {
        link.lines.clear();
        model->receiveLine(line);
        return link.lines;
    }
    // A setup-only synchronisation to the processor, up to the transfer answer.
    void startSetupTransfer()
    {
        // 3 selects the setup and -1 means no scene index. These are the same values as the
        // request {1, 3, -1} that a processor-side "setup" notice queues.
        model->startSynchronize(0, 3, -1);
        // The start answer opens the TFTP server and sends the transfer request. The helper stops
        // here, before the transfer answer, so the server is still alive.
        feed("OK event RDQ4:StartToSync");
        ASSERT_TRUE(model->hasServer());
    }

    FakeClock clock;
    SyncRecorder recorder; // outlives the model the link deletes
    FakeLink link;
    SyncModel* model = nullptr;
};

} // namespace

TEST_F(DeviceSyncTest, AnswersOutsideTheirStepAreIgnored)
{
    // With no synchronisation running, none of these may send anything or open a server. That
    // holds even for a well-formed transfer answer carrying a port, or for an authorisation
    // result.
    const char* answers[] = {"OK event RDQ4:StartToSync", "OK event RDQ4:TransSyncData Ed2RDQ setup 50111",
                             "OK event RDQ4:EndToSync", "OK event RDQ4:Authorize Success",
                             "OKm event RDQ4:Authorize Failure Full"};
    for (const char* a : answers)
        EXPECT_TRUE(feed(a).empty()) << a;
    EXPECT_EQ(TFTPServer::liveCount(), 0u);

    // From here only the answer of the current step moves the synchronisation on: start, then
    // transfer, then end.
    model->startSynchronize(0, 3, -1);
    EXPECT_TRUE(feed("OK event RDQ4:TransSyncData").empty()) << "before the transfer opened";
    EXPECT_TRUE(feed("OK event RDQ4:EndToSync").empty());
    const Lines opened = feed("OK event RDQ4:StartToSync");
    ASSERT_EQ(opened.size(), 1u);
    // The transfer request names the setup and the port of the server the start answer just
    // opened.
    EXPECT_EQ(opened[0], "event RDQ4:TransSyncData Ed2RDQ setup " + std::to_string(model->syncPort()));
    EXPECT_TRUE(feed("OK event RDQ4:StartToSync").empty()) << "a repeated start opens nothing";
    EXPECT_TRUE(feed("OK event RDQ4:Authorize Success").empty());
    EXPECT_EQ(TFTPServer::liveCount(), 1u);
    EXPECT_TRUE(feed("OK event RDQ4:EndToSync").empty()) << "the end before the transfer answer";
    // The transfer answer sends the end request, and the live count below shows that it also
    // closes the server.
    EXPECT_EQ(feed("OK event RDQ4:TransSyncData"), Lines{"event RDQ4:EndToSync"});
    EXPECT_TRUE(feed("OK event RDQ4:TransSyncData").empty()) << "a repeated transfer answer";
    EXPECT_TRUE(feed("OK event RDQ4:StartToSync").empty());
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
    // Only the end answer completes the synchronisation, and a second end answer completes nothing
    // more.
    feed("OK event RDQ4:EndToSync");
    EXPECT_EQ(recorder.count("complete"), 1);
    EXPECT_TRUE(feed("OK event RDQ4:EndToSync").empty());
    EXPECT_EQ(recorder.count("complete"), 1);
}

TEST_F(DeviceSyncTest, BulkPhaseReadsAndDeferredQueriesFollowTheEnd)
{
    startSetupTransfer();
    // The channel input-trim item's path, spelt as the protocol table spells it. The value notices
    // below arrive while the transfer is still open.
    const std::string level = RDQ4Protocol::ItemPathTable.pathOf(SMD_ChProcInTrim);
    feed("NOTIFY set " + level + " 2 0 -50");
    feed("NOTIFY set RDQ4:Current/Dev/Scene/Name 4 0 \"x\"");
    model->sceneManager = nullptr;
    // Both current queries are held back, and the model reports the bulk phase until the transfer
    // answer.
    model->deferCurrent(true, true);
    EXPECT_TRUE(model->bulk());
    const Lines lines = feed("OK event RDQ4:TransSyncData");
    // The end request goes first, then the deferred scene and snapshot queries, then one get for
    // the notified level with its two indices. The name notice is not read again.
    EXPECT_EQ(lines, (Lines{"event RDQ4:EndToSync", "sscurrent_ex scene", "sscurrent_ex snapshot",
                            "get " + level + " 2 0"}));
    EXPECT_FALSE(model->bulk());
    // The bulk phase ends at the transfer answer, but the synchronisation lasts until the end
    // answer.
    EXPECT_TRUE(model->isSynchronizing());
    feed("OK event RDQ4:EndToSync");
    EXPECT_FALSE(model->isSynchronizing());
}

TEST_F(DeviceSyncTest, RequestsWhileOneRunsAreQueuedOnceAndServedInOrder)
{
    // The first call starts at once. The next three are queued, with the repeated {1, 5, 2} kept
    // only once.
    model->startSynchronize(0, 3, -1);
    model->startSynchronize(1, 5, 2);
    model->startSynchronize(1, 7, 0);
    model->startSynchronize(1, 5, 2);
    model->sendScene(4);                         // not queued
    model->syncDeviceToEditor(1, "1234", true);  // not while one runs
    EXPECT_EQ(model->requests(), (std::vector<std::tuple<int, int, int>>{{1, 5, 2}, {1, 7, 0}}));
    // scene_3 maps to {1, 5, 2} (scene_1 is index 0), which is already queued. So a hundred such
    // notices leave the queue at two.
    for (int i = 0; i < 100; ++i)
        feed("NOTIFY event RDQ4:TransSyncData Ed2RDQ scene_3");
    EXPECT_EQ(model->requests().size(), 2u);

    feed("OK event RDQ4:StartToSync");
    feed("OK event RDQ4:TransSyncData");
    // The end answer of the running synchronisation at once starts the oldest queued request.
    EXPECT_EQ(feed("OK event RDQ4:EndToSync"), Lines{"event RDQ4:StartToSync"});
    EXPECT_EQ(model->running(), std::make_tuple(1, 5, 2));
    // There is one enter per started synchronisation: the first one and {1, 5, 2}.
    EXPECT_EQ(recorder.count("enter"), 2);
}

TEST_F(DeviceSyncTest, ProcessorSideChangesSelectTheirRequest)
{
    model->startSynchronize(0, 3, -1); // keeps the requests queued for inspection
    struct Case {
        const char* word;
        std::tuple<int, int, int> request;
    };
    // The processor's word picks the request. ALL and current_setup both give {1, 1, -1}; scene_N
    // and snapshot_N give kinds 5 and 7 with index N - 1, so scene_20 gives 19.
    const Case cases[] = {{"ALL", {1, 1, -1}},          {"current_setup", {1, 1, -1}},   {"setup", {1, 3, -1}},
                          {"scene_current", {1, 4, -1}}, {"snapshot_current", {1, 6, -1}}, {"scene_1", {1, 5, 0}},
                          {"scene_20", {1, 5, 19}},      {"snapshot_20", {1, 7, 19}}};
    for (const Case& c : cases)
        feed(std::string("NOTIFY event RDQ4:TransSyncData Ed2RDQ ") + c.word);
    // Requests are queued once each, so the expected queue keeps the first occurrence of each in
    // case order.
    std::vector<std::tuple<int, int, int>> expected;
    for (const Case& c : cases)
        if (std::find(expected.begin(), expected.end(), c.request) == expected.end())
            expected.push_back(c.request);
    EXPECT_EQ(model->requests(), expected);

    // Scene numbers outside 1 to 20, a non-numeric snapshot and unknown words queue nothing.
    // Neither does a notice in the RDQ2Ed direction.
    for (const char* ignored : {"scene_0", "scene_21", "snapshot_x", "other"})
        feed(std::string("NOTIFY event RDQ4:TransSyncData Ed2RDQ ") + ignored);
    feed("NOTIFY event RDQ4:TransSyncData RDQ2Ed ALL");
    EXPECT_EQ(model->requests(), expected);
}

TEST_F(DeviceSyncTest, WithoutScenesAStoredSceneOnlyRereadsItsInformation)
{
    // The passcode is empty, and false leaves the scenes out of this synchronisation.
    model->syncDeviceToEditor(1, "", false);
    feed("OK event RDQ4:Authorize Success");
    const Lines lines = feed("NOTIFY event RDQ4:TransSyncData Ed2RDQ scene_4");
    // Instead of queueing a scene transfer, the model reads the Fs, Name and Lock items of index
    // 3, which is scene_4.
    EXPECT_EQ(lines, (Lines{"get RDQ4:Current/Dev/Scene/Fs 3 0", "get RDQ4:Current/Dev/Scene/Name 3 0",
                            "get RDQ4:Current/Dev/Scene/Lock 3 0"}));
    EXPECT_TRUE(model->requests().empty());
}

TEST_F(DeviceSyncTest, FailuresEndCleanlyWithTheirCodes)
{
    // A transfer error reported by the running server: code 1 at once; a
    // report from any other server is not ours.
    startSetupTransfer();
    // This request is queued behind the running transfer, and the error must discard it.
    model->startSynchronize(1, 3, -1);
    model->reportTransferError(reinterpret_cast<TFTPServer*>(&link));
    EXPECT_TRUE(model->isSynchronizing());
    // A report with no argument ends the running synchronisation with code 1. It empties the queue
    // and asks the link to disconnect.
    model->reportTransferError();
    EXPECT_EQ(recorder.error(), 1);
    EXPECT_TRUE(model->requests().empty());
    EXPECT_TRUE(link.disconnectRequested);
    EXPECT_EQ(recorder.count("error"), 1);
    // Once the synchronisation has ended, a further report raises no second error.
    model->reportTransferError();
    EXPECT_EQ(recorder.count("error"), 1);

    // The time-out, in every step: code 3, the server deleted.
    for (const char* answer : {"", "OK event RDQ4:StartToSync", "OK event RDQ4:TransSyncData"}) {
        SCOPED_TRACE(answer);
        link.disconnectRequested = false;
        // Each round starts a fresh setup synchronisation and, through the answer fed, stands in
        // the start, transfer or end step.
        model->startSynchronize(0, 3, -1);
        feed(answer);
        // One millisecond short of kSyncTimeoutMs, idle keeps the synchronisation running; the
        // last millisecond ends it.
        clock.advance(RDQ4SCPDeviceModel::kSyncTimeoutMs - 1);
        model->idle();
        EXPECT_TRUE(model->isSynchronizing());
        clock.advance(1);
        model->idle();
        EXPECT_FALSE(model->isSynchronizing());
        EXPECT_EQ(recorder.error(), 3);
        EXPECT_FALSE(model->hasServer());
        EXPECT_TRUE(link.disconnectRequested);
    }
    EXPECT_EQ(TFTPServer::liveCount(), 0u);
}

TEST_F(DeviceSyncTest, NoTransferAddressNoPort)
{
    // Declared before the link, so it outlives the model that the link deletes.
    SyncRecorder r;
    FakeLink other;
    // This model has no transfer addresses, so its start answer cannot open a server. It fails
    // with code 1 and asks its own link to disconnect.
    SyncModel* bare = new SyncModel(&other);
    r.model = bare;
    bare->observers()->synchronize.set(&r);
    bare->startSynchronize(0, 3, -1);
    bare->receiveLine("OK event RDQ4:StartToSync");
    EXPECT_EQ(r.error(), 1);
    EXPECT_TRUE(other.disconnectRequested);
}

TEST_F(DeviceSyncTest, ProgressRestartsTheTimeOut)
{
    model->startSynchronize(0, 3, -1);
    // Each progress notice comes 10 ms before the time-out would fire and restarts it. So three
    // rounds, together far longer than one time-out, leave the synchronisation running.
    for (int i = 0; i < 3; ++i) {
        clock.advance(RDQ4SCPDeviceModel::kSyncTimeoutMs - 10);
        feed("NOTIFY event RDQ4:TransSyncData RDQ2Ed x");
        model->idle();
    }
    EXPECT_TRUE(model->isSynchronizing());
    // A full time-out with no progress then ends it with code 3.
    clock.advance(RDQ4SCPDeviceModel::kSyncTimeoutMs);
    model->idle();
    EXPECT_EQ(recorder.error(), 3);
}

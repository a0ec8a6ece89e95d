// The processor model driven line by line through a recording link, with a
// fake clock and fake observers on the parameter side.
#include "DeviceModelFakes.h"
#include "ParameterMemory/SmdItems.h"

#include <gtest/gtest.h>

namespace {

// clock is declared first, so it is built before and destroyed after the link, and with it the
// model that the link deletes.
class DeviceModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = new TestModel(&link); // the link owns it from here
        model->observer = &values;
        status.model = model;
        model->observers()->deviceStatus.set(&status);
        model->observers()->runStatus.set(&status);
        model->observers()->danteStatus.set(&status);
        model->observers()->synchronize.set(&sync);
        model->observers()->firmwareUpdate.set(&sync);
        // The library knows the model from the start, but the model sees the library only after
        // attachLibrary(). Tests that never attach it check that scene lines are ignored.
        library.model = model;
    }
    // Runs after every fixture test: no value or status observer was called under the model's
    // mutex, and no snapshot list was left open.
    void TearDown() override
    {
        EXPECT_FALSE(values.calledUnderMutex);
        EXPECT_FALSE(status.calledUnderMutex);
        EXPECT_EQ(library.openLists, 0);
    }
    void feed(const std::string& line) { model->receiveLine(line); }
    void attachLibrary() { model->sceneManager = &library; }
    int value(int item, int x, int y, bool* ok = nullptr) { return model->getValue(item, x, y, ok); }
    // True exactly when getValue reports ok, that is, when the cell is held in the cache.
    bool cached(int item, int x, int y)
    {
        bool ok = false;
        model->getValue(item, x, y, &ok);
        return ok;
    }

    FakeClock clock;
    FakeLink link;
    TestModel* model = nullptr;
    RecordingValueObserver values;
    CountingStatusObserver status;
    RecordingSyncObserver sync;
    FakeSceneLibrary library;
};

struct Cell {
    int item, x, y, value;
};

} // namespace

// ---- accepted value lines ------------------------------------------------------------------

TEST_F(DeviceModelTest, EachValueFormIsCachedAndReported)
{
    // Hex function values parse as follows: 1A2B gives 0x1A2B, zz gives 0, and FFFFFFFF gives -1
    // as a 32-bit pattern. A plain number stops at the first non-digit (12abc gives 12) and
    // saturates at INT32_MAX. An effect-order string fills one y cell per letter, and a colour
    // fills y 0..2.
    struct Case {
        const char* line;
        std::vector<Cell> reports; // in order, each read back with its value
    } cases[] = {
        {"NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200", {{113, 2, 0, -200}}},
        {"OK get RDQ4:Current/ChProcIn/Trim/Level 7 0 12", {{87, 7, 0, 12}}},
        {"OK set RDQ4:Current/MonMtrx/MtrxIn/Mix/Level 31 35 -60", {{17, 31, 35, -60}}},
        {"OKm set RDQ4:Current/ChProcIn/EQ/Gain 0 3 5", {{97, 0, 3, 5}}},
        // A for-GUI mirror: the partner first, then the item.
        {"NOTIFY set RDQ4:Current/MonProc/MainMon/Dim/On 0 0 1", {{35, 0, 0, 1}, {36, 0, 0, 1}}},
        {"NOTIFY set RDQ4:Current/ComProc/GPIIn/Func 15 0 1A2B", {{78, 15, 0, 0x1A2B}}},
        {"NOTIFY set RDQ4:Current/Dev/UserAssign/Func 34 0 zz", {{171, 34, 0, 0}}},
        {"NOTIFY set RDQ4:Current/Dev/UserAssign/Func 0 0 FFFFFFFF", {{171, 0, 0, -1}}},
        {"NOTIFY set RDQ4:Current/ChProcIn/EffctOrder 3 0 \"FE-IV\"",
         {{89, 3, 0, 1}, {89, 3, 1, 2}, {89, 3, 2, 0}, {89, 3, 3, 4}, {89, 3, 4, 5}}},
        {"NOTIFY set RDQ4:Current/Dev/UserAssign/Color 34 0 255 128 0",
         {{173, 34, 0, 255}, {173, 34, 1, 128}, {173, 34, 2, 0}}},
        {"NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 0 12abc", {{113, 0, 0, 12}}},
        {"NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 1 0 99999999999", {{113, 1, 0, INT32_MAX}}},
    };
    // The report list is cleared per case, so each case checks only its own reports, in order and
    // with the value read back at report time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        values.calls.clear();
        feed(c.line);
        ASSERT_EQ(values.calls.size(), c.reports.size());
        for (std::size_t k = 0; k < c.reports.size(); ++k) {
            EXPECT_EQ(values.calls[k].item, c.reports[k].item);
            EXPECT_EQ(values.calls[k].x, c.reports[k].x);
            EXPECT_EQ(values.calls[k].y, c.reports[k].y);
            EXPECT_TRUE(values.calls[k].ok);
            EXPECT_EQ(values.calls[k].value, c.reports[k].value);
        }
    }
}

TEST_F(DeviceModelTest, LibraryIndexesAndTexts)
{
    // Library indexes come as twenty values on one line. Value k lands in cell x = k, y = 0 of
    // item 195; the line carries 19 down to 0, so cell k holds 19 - k.
    std::string line = "NOTIFY set RDQ4:Current/Dev/Scene/LibIndex 0 0";
    for (int k = 0; k < 20; ++k)
        line += " " + std::to_string(19 - k);
    feed(line);
    ASSERT_EQ(values.calls.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(values.calls[k].item, 195);
        EXPECT_EQ(values.calls[k].x, k);
        EXPECT_EQ(values.calls[k].y, 0);
        EXPECT_EQ(values.calls[k].value, 19 - k);
    }

    // The channel name's path stands in the plain and the text table: each
    // table handles it, so the cell is reported twice.
    values.calls.clear();
    feed("NOTIFY set RDQ4:Current/ChProc/Name 4 0 \"Vox \\\"lead\\\"\\nL\\\\R\"");
    ASSERT_EQ(values.calls.size(), 2u);
    EXPECT_EQ(values.calls[1].item, 79);
    EXPECT_EQ(values.calls[1].text, "Vox \"lead\"\nL\\R");
    bool ok = false;
    EXPECT_EQ(model->getString(SMD_ChProcInName, 4, 0, &ok), "Vox \"lead\"\nL\\R");
    EXPECT_TRUE(ok);
    // An uncached cell reports ok false; with a null ok pointer it still returns an empty string.
    model->getString(SMD_ChProcInName, 5, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(model->getString(SMD_ChProcInName, 5, 0, nullptr), "");
}

// ---- malformed lines ---------------------------------------------------------------------------

TEST_F(DeviceModelTest, MalformedLinesChangeNothing)
{
    // Each of these lines must leave the cache, the reports, the status counters and the hooks
    // untouched. Two library-index lines are rejected: the one at x 0 carries 19 values instead of
    // 20, and the one with twenty values names x 1. The colour lines fail through two values, x 35
    // or y 1.
    const char* lines[] = {
        " NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 0 5",      // leading blank
        "NOTIFY",
        "OK",
        "OKm",
        "NOTIFY set",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 0",          // no value
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level x 0 5",        // bad numbers
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 y 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 1x 0 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 8 0 5",        // beyond the item
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 1 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level -1 0 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2147483647 0 5",    // huge numbers
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 99999999999 0 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 -2147483648 5",
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Levels 0 0 5",       // unknown paths
        "NOTIFY set rdq4:Current/ChProcIn/Fader/Level 0 0 5",
        "NOTIFY set \"RDQ4:Current/ChProcIn/Fader/Level 0 0 5",     // bad quoting
        "NOTIFY set RDQ4:Current/ChProcIn/Fader/Level\" 0 0 5",
        "NOTICE set RDQ4:Current/ChProcIn/Fader/Level 0 0 5",        // other heads
        "ok set RDQ4:Current/ChProcIn/Fader/Level 0 0 5",
        "OKm get RDQ4:Current/ChProcIn/Fader/Level 0 0 5",           // not an answer form
        "NOTIFY get RDQ4:Current/ChProcIn/Fader/Level 0 0 5",
        "NOTIFY set RDQ4:Current/ChProcIn/EffctOrder 0 0 \"FECI\"", // four letters
        "NOTIFY set RDQ4:Current/ChProcIn/EffctOrder 0 1 \"FECIV\"",
        "NOTIFY set RDQ4:Current/ChProcIn/EffctOrder 8 0 \"FECIV\"",
        "NOTIFY set RDQ4:Current/Dev/Scene/LibIndex 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",
        "NOTIFY set RDQ4:Current/Dev/Scene/LibIndex 1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
        "NOTIFY set RDQ4:Current/Dev/UserAssign/Color 0 0 1 2",
        "NOTIFY set RDQ4:Current/Dev/UserAssign/Color 35 0 1 2 3",
        "NOTIFY set RDQ4:Current/Dev/UserAssign/Color 0 1 1 2 3",
        "NOTIFY set RDQ4:Current/ChProc/Name 8 0 \"x\"",
        "NOTIFY set RDQ4:Current/Dev/Alarm 1 0 1",
    };
    // The report list is never cleared here, so a single stray report also fails every later line,
    // and the trace names the first one.
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        feed(line);
        EXPECT_TRUE(values.calls.empty());
    }
    EXPECT_EQ(model->cachedPlainCells(), 0u);
    EXPECT_FALSE(cached(SMD_ChProcInEffectOrder, 0, 0));
    EXPECT_FALSE(cached(SMD_DevScene, 0, 0));
    EXPECT_FALSE(cached(SMD_UserAssignColor, 0, 0));
    EXPECT_FALSE(cached(SMD_DevSystemAlarm, 0, 0));
    EXPECT_TRUE(status.counts.empty());
    EXPECT_TRUE(model->hooks.empty());
}

// Item 87 is the channel trim, eight instances by one element, so x 0..7 and y 0 are the only
// valid cells.
TEST_F(DeviceModelTest, IndexesWithSignOrBlanksAddressTheirCell)
{
    // Indexes as the processor may write them: stored at the cell they name,
    // or ignored when damaged or outside the item (channel trim: 8 x 1).
    struct Case {
        const char* line;
        int x, y; // the cell stored and reported; x < 0: the line is ignored
    } cases[] = {
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level +2 0 7", 2, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level 3 +0 7", 3, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level -0 -0 7", 0, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level \t4 0 7", 4, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level \" 5\" 0 7", 5, 0},
        {"OK get RDQ4:Current/ChProcIn/Trim/Level 007 0 7", 7, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level 2x 0 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level 2 0x 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level + 0 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level +8 0 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level 1 +1 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level -1 0 7", -1, 0},
        {"NOTIFY set RDQ4:Current/ChProcIn/Trim/Level +4294967297 0 7", -1, 0},
    };
    // Six cases are accepted, and each names a different cell: 2, 3, 0, 4, 5 and 7. This is why
    // six cells are cached afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        values.calls.clear();
        feed(c.line);
        if (c.x < 0) {
            EXPECT_TRUE(values.calls.empty());
            continue;
        }
        ASSERT_EQ(values.calls.size(), 1u);
        EXPECT_EQ(values.calls[0].item, 87);
        EXPECT_EQ(values.calls[0].x, c.x);
        EXPECT_EQ(values.calls[0].y, c.y);
        EXPECT_EQ(values.calls[0].value, 7);
    }
    EXPECT_EQ(model->cachedPlainCells(), 6u);

    // The other value forms and the scene lines read their indexes the same way.
    attachLibrary();
    values.calls.clear();
    // The effect order reports five cells and the colour three, giving the eight reports checked
    // below.
    feed("NOTIFY set RDQ4:Current/ChProcIn/EffctOrder +1 -0 \"FECIV\"");
    feed("NOTIFY set RDQ4:Current/Dev/UserAssign/Color +34 +0 1 2 3");
    EXPECT_EQ(values.calls.size(), 8u);
    feed("OK get RDQ4:Current/Dev/Scene/Fs +3 0 1");
    feed("OK get RDQ4:Current/Dev/Scene/Name +3 0 \"Dialog\"");
    EXPECT_EQ(library.scenes[3].name, "Dialog");
}

TEST_F(DeviceModelTest, AnAnswerWithASignedIndexEndsTheWait)
{
    // The processor may answer our "set ... 2 0 ..." with "+2": the element is
    // answered, so the next edit goes out at once instead of after the time-out.
    model->setValue(SMD_ChProcInTrim, 2, 0, 5);
    model->idle();
    ASSERT_TRUE(model->isPlainAwaiting(SMD_ChProcInTrim, 2, 0));
    feed("OK set RDQ4:Current/ChProcIn/Trim/Level +2 +0 5");
    EXPECT_FALSE(model->isPlainAwaiting(SMD_ChProcInTrim, 2, 0));
    ASSERT_EQ(values.calls.size(), 1u);
    model->setValue(SMD_ChProcInTrim, 2, 0, 6);
    model->idle();
    EXPECT_EQ(link.lines.back(), "set RDQ4:Current/ChProcIn/Trim/Level 2 0 6");

    // A refusal with a padded index frees the element just as well; a damaged
    // index answers nothing.
    feed("ERROR set RDQ4:Current/ChProcIn/Trim/Level 2x 0 6");
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInTrim, 2, 0));
    feed("ERROR set RDQ4:Current/ChProcIn/Trim/Level \t2 0 6");
    EXPECT_FALSE(model->isPlainAwaiting(SMD_ChProcInTrim, 2, 0));

    // A scene name in flight is answered the same way, and the answer applies.
    attachLibrary();
    // The library is not renamed when the name is queued or sent; it is renamed only once the
    // processor's OK comes back.
    model->setSceneName(4, "Mine");
    model->idle();
    feed("OK set RDQ4:Current/Dev/Scene/Name +4 0 \"Mine\"");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"renameScene 4"}));
    EXPECT_EQ(library.scenes[4].name, "Mine");
}

// For every path, the last cell is accepted and the one-past cells in x and in y are dropped,
// whatever the item's size.
TEST_F(DeviceModelTest, CellsOfEveryItemAreBoundedByTheItem)
{
    // The processor addresses the last and one-past-the-last cell of every item.
    for (const RDQ4Protocol::PathRow& row : RDQ4Protocol::ItemPathTable) {
        const SmdItemDesc* d = smd_item(uint32_t(row.item));
        const int xs = int(smd_instanceCount(*d));
        const int ys = int(smd_elementCount(*d));
        const std::string p = std::string("NOTIFY set ") + row.path + " ";
        feed(p + std::to_string(xs - 1) + " " + std::to_string(ys - 1) + " 1");
        feed(p + std::to_string(xs) + " 0 1");
        feed(p + "0 " + std::to_string(ys) + " 1");
        EXPECT_TRUE(cached(row.item, xs - 1, ys - 1)) << row.path;
        EXPECT_FALSE(cached(row.item, xs, 0)) << row.path;
        EXPECT_FALSE(cached(row.item, 0, ys)) << row.path;
    }
    // The total is fixed at 147 plus the related-item count, so any change to the path table or to
    // item sizes moves it.
    EXPECT_EQ(model->cachedPlainCells(), 147u + RDQ4Protocol::RelatedItemCount);
}

// ---- in flight, acknowledgement and the answer time-out ---------------------------------------

TEST_F(DeviceModelTest, AValueInFlightIsStoredButNotReportedUntilAnswered)
{
    // While the cell is only queued, a "get" answer updates the cache without a report, because
    // the queued local value has yet to go out.
    ASSERT_TRUE(model->setValue(SMD_ChProcInFaderLevel, 2, 0, -100));
    // Queued: an answer to "get" is stored, not reported.
    feed("OK get RDQ4:Current/ChProcIn/Fader/Level 2 0 -300");
    EXPECT_TRUE(values.calls.empty());
    EXPECT_EQ(value(SMD_ChProcInFaderLevel, 2, 0), -300);

    model->setValue(SMD_ChProcInFaderLevel, 2, 0, -100);
    model->idle();
    ASSERT_EQ(link.lines, (std::vector<std::string>{"set RDQ4:Current/ChProcIn/Fader/Level 2 0 -100"}));
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));

    // Awaiting the answer: a notification updates the cache silently.
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -150");
    EXPECT_TRUE(values.calls.empty());
    EXPECT_EQ(value(SMD_ChProcInFaderLevel, 2, 0), -150);

    // The answer clears the flag and its value is reported.
    feed("OK set RDQ4:Current/ChProcIn/Fader/Level 2 0 -100");
    EXPECT_FALSE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));
    ASSERT_EQ(values.calls.size(), 1u);
    EXPECT_EQ(values.calls[0].value, -100);

    // Other cells of the item were never held back.
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 3 0 7");
    EXPECT_EQ(values.calls.size(), 2u);
}

TEST_F(DeviceModelTest, ARefusedOrUnansweredLineDoesNotHoldItsElementForever)
{
    model->setValue(SMD_ChProcInFaderLevel, 2, 0, -100);
    model->idle();
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));

    // Refused by the processor: the element is free again and is sent anew.
    feed("ERROR set RDQ4:Current/ChProcIn/Fader/Level 2 0 -100");
    EXPECT_FALSE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -90");
    EXPECT_EQ(values.calls.size(), 1u);

    // Never answered: given up after the answer time-out, not before.
    model->setValue(SMD_ChProcInFaderLevel, 2, 0, -80);
    model->idle();
    ASSERT_EQ(link.lines.size(), 2u);
    model->setValue(SMD_ChProcInFaderLevel, 2, 0, -70); // waits behind the unanswered line
    // At kAnswerTimeoutMs - 1 the cell is still held. One more millisecond reaches the limit and
    // releases it.
    clock.advance(RDQ4SCPDeviceModel::kAnswerTimeoutMs - 1);
    model->idle();
    EXPECT_EQ(link.lines.size(), 2u);
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));
    clock.advance(1);
    model->idle();
    ASSERT_EQ(link.lines.size(), 3u);
    EXPECT_EQ(link.lines[2], "set RDQ4:Current/ChProcIn/Fader/Level 2 0 -70");

    // An answer without an address, or for another address, frees nothing.
    feed("ERROR set");
    feed("ERROR set RDQ4:Current/ChProcIn/Fader/Level 3 0");
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 2, 0));
}

TEST_F(DeviceModelTest, TheTimeOutWorksAcrossTheTickWrap)
{
    // This second clock replaces the fixture's hook while it lives and starts 100 ms before the
    // 32-bit wrap.
    FakeClock late(0xFFFFFFFFu - 100);
    model->setValue(SMD_ChProcInFaderLevel, 0, 0, 1);
    model->idle();
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 0, 0));
    // 200 ms later the tick reads 99. The elapsed time must come out as 200 ms, not as a huge
    // span, or the cell would be freed early.
    late.advance(200); // wraps
    model->idle();
    EXPECT_TRUE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 0, 0));
    late.advance(RDQ4SCPDeviceModel::kAnswerTimeoutMs);
    model->idle();
    EXPECT_FALSE(model->isPlainAwaiting(SMD_ChProcInFaderLevel, 0, 0));
}

TEST_F(DeviceModelTest, BulkPhaseMarksAllButDeviceValues)
{
    // In the bulk phase, plain channel values only mark their cell for resync. Device values such
    // as the nickname and the cough switch are still applied and reported.
    model->setBulk(true);
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200");
    EXPECT_FALSE(cached(SMD_ChProcInFaderLevel, 2, 0));
    EXPECT_TRUE(model->hasPlainResync(113, 2, 0));
    EXPECT_TRUE(values.calls.empty());

    feed("OK get RDQ4:Current/Dev/Nickname 0 0 \"Room 1\"");
    ASSERT_EQ(values.calls.size(), 1u);
    EXPECT_EQ(values.calls[0].text, "Room 1");
    feed("OK get RDQ4:Current/ComProc/Cough/On 3 0 1");
    EXPECT_EQ(values.calls.size(), 3u); // 81 and 82
    model->setBulk(false);
}

TEST_F(DeviceModelTest, SuspendedLinkAppliesNothingUntilResumed)
{
    // While suspended, neither values nor status lines are applied.
    model->suspendDeviceLink();
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200");
    feed("NOTIFY set RDQ4:Current/Dev/Dante/DevLockSts 0 0 1");
    EXPECT_FALSE(cached(SMD_ChProcInFaderLevel, 2, 0));
    EXPECT_TRUE(status.counts.empty());

    // Without a project serializer resuming only lets values in again.
    model->resumeDeviceLink();
    EXPECT_TRUE(model->syncStarts.empty());
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200");
    EXPECT_TRUE(cached(SMD_ChProcInFaderLevel, 2, 0));

    // With one, the whole memory goes to the processor first.
    model->suspendDeviceLink();
    model->projectSerializer = reinterpret_cast<ProjectSerializer*>(&library);
    model->resumeDeviceLink();
    ASSERT_EQ(model->syncStarts.size(), 1u);
    EXPECT_EQ(model->syncStarts[0], std::make_tuple(0, 1, -1));
    EXPECT_TRUE(model->isIgnoringIncoming());

    // With a synchronisation already running, resuming starts no second one and lets incoming
    // lines through again.
    model->setSyncRunning(true, 0);
    model->resumeDeviceLink();
    EXPECT_EQ(model->syncStarts.size(), 1u);
    EXPECT_FALSE(model->isIgnoringIncoming());
    model->setSyncRunning(false, 0);
}

// ---- device values ------------------------------------------------------------------------------

TEST_F(DeviceModelTest, PasscodeCompatibleCodeAndDanteLock)
{
    // Only x 0 sets the passcode, and a passcode made only of blanks reads back as empty.
    feed("OK get RDQ4:Current/Dev/Passcode 0 0 \"1234\"");
    EXPECT_EQ(model->getPasscode(), "1234");
    feed("OK get RDQ4:Current/Dev/Passcode 1 0 \"9999\"");
    EXPECT_EQ(model->getPasscode(), "1234");
    feed("OK get RDQ4:Current/Dev/Passcode 0 0 \"    \"");
    EXPECT_EQ(model->getPasscode(), "");

    // Each compatible code is reported once with its own mismatch direction; the line at x 5, y 5
    // is dropped.
    feed("OK get RDQ4:Current/Dev/CompatibleCode 0 0 2");
    feed("OK get RDQ4:Current/Dev/CompatibleCode 0 0 3");
    feed("OK get RDQ4:Current/Dev/CompatibleCode 5 5 1");
    EXPECT_EQ(sync.events, (std::vector<std::string>{"mismatch newer", "mismatch older"}));

    // The Dante observer is called for every lock report, even an unchanged one, so two identical
    // reports count twice.
    feed("NOTIFY set RDQ4:Current/Dev/Dante/DevLockSts 0 0 1");
    EXPECT_TRUE(model->isDanteLocked());
    feed("NOTIFY set RDQ4:Current/Dev/Dante/DevLockSts 0 0 1");
    EXPECT_EQ(status.counts["dante"], 2);
    feed("NOTIFY set RDQ4:Current/Dev/Dante/DevLockSts 0 0 0");
    EXPECT_FALSE(model->isDanteLocked());
    EXPECT_EQ(status.counts["dante"], 3);
}

TEST_F(DeviceModelTest, RunStatusAndTheSettledSnapshotRecall)
{
    // The run-status observer is called only when the value changes. A second 2 and any line at x
    // 1 add nothing.
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 2");
    EXPECT_EQ(model->getRunStatus(), 2u);
    EXPECT_EQ(status.counts["runStatus"], 1);
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 2");
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 1 0 0");
    EXPECT_EQ(status.counts["runStatus"], 1);

    // A recall with no value change meanwhile settles quietly.
    model->setRecallBusy(true);
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 0");
    EXPECT_FALSE(model->isRecallBusy());
    EXPECT_TRUE(model->syncStarts.empty());
    EXPECT_EQ(status.counts["runStatus"], 2);

    // Values that changed during the recall make the current snapshot be read again.
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 1");
    model->setRecallBusy(true);
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 0 0 5");
    EXPECT_TRUE(model->isChangedWhileBusy());
    feed("NOTIFY set RDQ4:Current/Dev/RunSts 0 0 0");
    ASSERT_EQ(model->syncStarts.size(), 1u);
    EXPECT_EQ(model->syncStarts[0], std::make_tuple(1, 6, -1));
    EXPECT_FALSE(model->isChangedWhileBusy());
}

// ---- scenes and snapshots ------------------------------------------------------------------------

TEST_F(DeviceModelTest, SceneInformationFromTheProcessor)
{
    // A rate for an unstored scene creates it. The same rate again does nothing, and a new rate
    // only updates it, keeping the generation and the name.
    attachLibrary();
    feed("OK get RDQ4:Current/Dev/Scene/Fs 3 0 1");
    ASSERT_TRUE(library.scenes[3].stored);
    EXPECT_EQ(library.scenes[3].fs, 1);
    const int generation = library.scenes[3].generation;

    // A stored scene keeps its data when its rate is reported again.
    library.scenes[3].name = "Mix";
    feed("OK get RDQ4:Current/Dev/Scene/Fs 3 0 1");
    feed("OK get RDQ4:Current/Dev/Scene/Fs 3 0 3");
    EXPECT_EQ(library.scenes[3].generation, generation);
    EXPECT_EQ(library.scenes[3].name, "Mix");
    EXPECT_EQ(library.scenes[3].fs, 3);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"createScene 3", "setSceneFs 3"}));

    feed("OK get RDQ4:Current/Dev/Scene/Name 3 0 \"Dialog\"");
    EXPECT_EQ(library.scenes[3].name, "Dialog");
    EXPECT_EQ(model->sceneNamesQueued(), 0u); // the library's call-back is not echoed
    // A repeated identical lock makes no library call, leaving createScene, setSceneFs,
    // renameScene and setSceneLock as the four calls.
    feed("OK get RDQ4:Current/Dev/Scene/Lock 3 0 1");
    EXPECT_TRUE(library.scenes[3].locked);
    feed("OK get RDQ4:Current/Dev/Scene/Lock 3 0 1");
    EXPECT_EQ(library.calls.size(), 4u);

    // A rate of -1 deletes the scene.
    feed("OK get RDQ4:Current/Dev/Scene/Fs 3 0 -1");
    EXPECT_FALSE(library.scenes[3].stored);

    library.calls.clear();
    // Scene 20, scene -1 and y 1 are out of range and reach the library neither as a name nor as a
    // rate.
    feed("OK get RDQ4:Current/Dev/Scene/Name 20 0 \"x\"");
    feed("OK get RDQ4:Current/Dev/Scene/Name -1 0 \"x\"");
    feed("OK get RDQ4:Current/Dev/Scene/Name 1 1 \"x\"");
    feed("OK get RDQ4:Current/Dev/Scene/Fs 20 0 1");
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(DeviceModelTest, SceneNameQueuedOrInFlightWinsOverTheProcessor)
{
    // A locally set name wins while it is queued and while it awaits its answer: the processor's
    // name is ignored both times. Only the OK for the local name renames the library.
    attachLibrary();
    library.scenes[2].stored = true;
    model->setSceneName(2, "Mine");
    feed("NOTIFY set RDQ4:Current/Dev/Scene/Name 2 0 \"Theirs\"");
    EXPECT_TRUE(library.calls.empty());
    model->idle();
    ASSERT_EQ(link.lines.size(), 1u);
    EXPECT_EQ(link.lines[0], "set RDQ4:Current/Dev/Scene/Name 2 0 \"Mine\"");
    feed("NOTIFY set RDQ4:Current/Dev/Scene/Name 2 0 \"Theirs\"");
    EXPECT_TRUE(library.calls.empty());
    feed("OK set RDQ4:Current/Dev/Scene/Name 2 0 \"Mine\"");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"renameScene 2"}));

    // A queued lock for scene 4 makes incoming lock reports for that scene be ignored, whatever
    // the library holds.
    model->queueSceneLock(4, true);
    feed("NOTIFY set RDQ4:Current/Dev/Scene/Lock 4 0 0");
    library.scenes[4].locked = true;
    feed("NOTIFY set RDQ4:Current/Dev/Scene/Lock 4 0 0");
    EXPECT_TRUE(library.scenes[4].locked);
}

TEST_F(DeviceModelTest, SnapshotNamesAndLocksApplyToEveryPosition)
{
    attachLibrary();
    // Snapshot names and locks apply to positions 0..19 regardless of the library's count of 2;
    // position 20 is dropped.
    library.snapshotCount = 2;
    feed("NOTIFY set RDQ4:Current/Dev/Snapshot/Name 5 0 \"Verse\"");
    EXPECT_EQ(library.snapshots[5].name, "Verse");
    EXPECT_EQ(model->snapshotNamesQueued(), 0u);
    feed("NOTIFY set RDQ4:Current/Dev/Snapshot/Lock 19 0 1");
    EXPECT_TRUE(library.snapshots[19].locked);
    feed("NOTIFY set RDQ4:Current/Dev/Snapshot/Lock 20 0 1");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"renameSnapshot 5", "setSnapshotLock 19"}));

    // A queued local snapshot name makes the processor's name for that position be ignored.
    model->setSnapshotName(1, "Chorus");
    EXPECT_EQ(model->snapshotNamesQueued(), 1u);
    feed("NOTIFY set RDQ4:Current/Dev/Snapshot/Name 1 0 \"Other\"");
    EXPECT_EQ(library.calls.size(), 2u);

    feed("NOTIFY event RDQ4:ClearSnapshotLib");
    EXPECT_EQ(library.calls.back(), "clearSnapshots");
}

TEST_F(DeviceModelTest, SceneAndSnapshotValuesInTheBulkPhaseWaitForResync)
{
    // In the bulk phase, scene and snapshot values are not applied to the library.
    attachLibrary();
    model->setBulk(true);
    feed("OK get RDQ4:Current/Dev/Scene/Fs 1 0 1");
    feed("OK get RDQ4:Current/Dev/Scene/Name 1 0 \"A\"");
    feed("OK get RDQ4:Current/Dev/Snapshot/Lock 1 0 1");
    EXPECT_TRUE(library.calls.empty());
    model->setBulk(false);
}

TEST_F(DeviceModelTest, WithoutSceneLibrarySceneLinesAreIgnored)
{
    feed("OK get RDQ4:Current/Dev/Scene/Fs 1 0 1");
    feed("NOTIFY event RDQ4:ClearSnapshotLib");
    EXPECT_TRUE(library.calls.empty());
}

// ---- requests ------------------------------------------------------------------------------------

TEST_F(DeviceModelTest, RequestBuilders)
{
    // One scene asks for rate, name and lock; all twenty scenes give 60 lines, ending with scene
    // 19's lock.
    model->requestSceneInfo(7);
    EXPECT_EQ(link.lines, (std::vector<std::string>{"get RDQ4:Current/Dev/Scene/Fs 7 0",
                                                    "get RDQ4:Current/Dev/Scene/Name 7 0",
                                                    "get RDQ4:Current/Dev/Scene/Lock 7 0"}));
    link.lines.clear();
    model->requestAllSceneInfo();
    ASSERT_EQ(link.lines.size(), 60u);
    EXPECT_EQ(link.lines[59], "get RDQ4:Current/Dev/Scene/Lock 19 0");

    link.lines.clear();
    model->requestLiveValues();
    // The live values come to 1 + 32 + 8 * 7 + 1 = 90 lines.
    ASSERT_EQ(link.lines.size(), 1u + 32 + 8 * 7 + 1);
    EXPECT_EQ(link.lines.front(), "get RDQ4:Current/MonProc/MainMon/DMixInt/On 0 0");
    EXPECT_EQ(link.lines[1], "get RDQ4:Current/MonProc/MtrxOut/OSCInt 0 0");
    EXPECT_EQ(link.lines.back(), "get RDQ4:Current/SpProc/Sel 0 0");

    link.lines.clear();
    model->requestDeviceValues();
    const std::size_t live = 1 + 32 + 8 * 7 + 1;
    // The device values are the 90 live lines plus 50 more, 140 in all, ending with alarm, run
    // status and passcode.
    ASSERT_EQ(link.lines.size(), live + 5 + 1 + 4 * 6 + 16 + 1 + 1 + 2);
    EXPECT_EQ(link.lines[link.lines.size() - 3], "get RDQ4:Current/Dev/Alarm 0 0");
    EXPECT_EQ(link.lines[link.lines.size() - 2], "get RDQ4:Current/Dev/RunSts 0 0");
    EXPECT_EQ(link.lines.back(), "get RDQ4:Current/Dev/Passcode 0 0");
}

TEST_F(DeviceModelTest, ClearCacheForgetsValuesQueuesAndFlags)
{
    feed("NOTIFY set RDQ4:Current/ChProcIn/Fader/Level 2 0 -200");
    model->setValue(SMD_ChProcInFaderLevel, 3, 0, 1);
    model->setString(SMD_ChProcInName, 0, 0, "x");
    model->setStorePending(true);
    model->setRecallPending(true);
    // Clearing drops the cache, the queued value and the queued text: the next idle() sends
    // nothing, and both pending flags are reset.
    model->clearCache();
    EXPECT_FALSE(cached(SMD_ChProcInFaderLevel, 2, 0));
    EXPECT_FALSE(cached(SMD_ChProcInFaderLevel, 3, 0));
    model->idle();
    EXPECT_TRUE(link.lines.empty());
    EXPECT_FALSE(model->isStorePending());
    EXPECT_FALSE(model->isRecallPending());
}

// ---- dispatch of the other answers and notifications -------------------------------------------

TEST_F(DeviceModelTest, DispatchReachesEachHandler)
{
    // UpdateStatus notifications reach their hook only while a firmware transfer runs, as the
    // check after the loop shows.
    model->setFirmwareRunning(true);
    // Scene numbers 0..20 and snapshot numbers 1..20 are accepted; 21, 0 for snapshots, -1 and
    // unparsable numbers reach no hook. Each event is taken only in its own form: a notification
    // where a notification is expected, an answer where an answer is expected, and a failure with
    // its reason only from OKm.
    struct Case {
        const char* line;
        const char* hook; // null: none
    } cases[] = {
        {"OK event RDQ4:Authorize Success", "authorizeSuccess"},
        {"OK event RDQ4:Authorize Failure", nullptr},
        {"OKm event RDQ4:Authorize Failure Full", "authorizeFailure Full"},
        {"OKm event RDQ4:Authorize Failure", nullptr},
        {"OK event RDQ4:StartToSync", "startToSync"},
        {"OK event RDQ4:TransSyncData", "transSyncDataAnswer"},
        {"NOTIFY event RDQ4:TransSyncData RDQ2Ed setup", "transSyncDataNotify"},
        {"OK event RDQ4:EndToSync", "endToSync"},
        {"OK event RDQ4:EndToUpdate", "endToUpdate"},
        {"NOTIFY event RDQ4:UpdateStatus 3 1 50 20 \"Writing\"", "updateStatus"},
        {"NOTIFY event RDQ4:UpdateStatus 3 1 50 20", nullptr},
        {"NOTIFY ssupdate_ex scene 20", "sceneStored 20"},
        {"NOTIFY ssupdate_ex scene 21", nullptr},
        {"NOTIFY ssupdate_ex snapshot 1", "snapshotStored 1"},
        {"NOTIFY ssupdate_ex snapshot 0", nullptr},
        {"NOTIFY ssupdate_ex snapshot 21", nullptr},
        {"NOTIFY ssrecall_ex scene 4", "sceneRecalled"},
        {"NOTIFY ssrecall_ex snapshot 20", "snapshotRecalled 20"},
        {"NOTIFY ssrecall_ex snapshot 99999999999", nullptr},
        {"NOTIFY sscurrent_ex scene 0", "currentScene 0"},
        {"NOTIFY sscurrent_ex snapshot 20", "currentSnapshot 20"},
        {"NOTIFY sscurrent_ex snapshot -1", nullptr},
        {"OK sscurrent_ex scene 20", "currentSceneAnswer 20"},
        {"OK sscurrent_ex snapshot 3", "currentSnapshotAnswer 3"},
        {"OK sscurrent_ex snapshot 21", nullptr},
        {"OK sscurrent_ex snapshot", nullptr},
        {"NOTIFY ssupdate_ex scene", nullptr},
        {"NOTIFY event", nullptr},
        {"OK event", nullptr},
        {"OK event RDQ4:Unknown", nullptr},
        {"NOTIFY event RDQ4:StartToSync", nullptr},
        {"OKm event RDQ4:EndToSync", nullptr},
        {"OKm sscurrent_ex scene 1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        model->hooks.clear();
        feed(c.line);
        if (c.hook)
            EXPECT_EQ(model->hooks, std::vector<std::string>{c.hook});
        else
            EXPECT_TRUE(model->hooks.empty());
    }
    model->setFirmwareRunning(false);
    model->hooks.clear();
    feed("NOTIFY event RDQ4:UpdateStatus 3 1 50 20 \"Writing\"");
    EXPECT_TRUE(model->hooks.empty());
}

TEST_F(DeviceModelTest, StoreAndRecallAnswersAlwaysEndTheirPendingState)
{
    // Any store answer ends the pending store, even without a kind or number, and leaves the
    // pending recall alone.
    const char* stores[] = {"OK ssupdate_ex", "OK ssupdate_ex scene", "OKm ssupdate_ex scene 1 Locked"};
    for (const char* line : stores) {
        SCOPED_TRACE(line);
        model->setStorePending(true);
        model->setRecallPending(true);
        feed(line);
        EXPECT_FALSE(model->isStorePending());
        EXPECT_TRUE(model->isRecallPending());
    }
    const char* recalls[] = {"OK ssrecall_ex", "OKm ssrecall_ex", "OK ssrecall_ex snapshot 2"};
    for (const char* line : recalls) {
        SCOPED_TRACE(line);
        model->setRecallPending(true);
        feed(line);
        EXPECT_FALSE(model->isRecallPending());
    }
    // The short "OKm" forms end the state but reach no handler.
    model->hooks.clear();
    // These answers have no kind or number: the pending state ends, but no handler is reached.
    feed("OKm ssupdate_ex");
    feed("OKm ssrecall_ex");
    EXPECT_TRUE(model->hooks.empty());
}

// ---- device status ---------------------------------------------------------------------------------

TEST_F(DeviceModelTest, DeviceStatusTransitions)
{
    // A counter rises only when the value changes. devmode and devstatus runmode share one state,
    // so "OK devmode emergency" after the emergency report counts nothing. The error starts at 0,
    // 3x is rejected, an overlong number saturates at INT32_MAX, and unknown or empty keys are
    // ignored.
    struct Case {
        const char* line;
        const char* counter; // null: no call
    } cases[] = {
        {"OK devstatus runmode emergency", "runMode"},
        {"OK devstatus runmode emergency", nullptr},
        {"OK devmode emergency", nullptr},
        {"OKm devmode normal", "runMode"},
        {"OK devmode normal", nullptr},
        {"OK devmode", nullptr},
        {"OK devstatus error 0", nullptr},
        {"NOTIFY devstatus error 3", "error"},
        {"NOTIFY devstatus error 3x", nullptr},
        {"NOTIFY devstatus error 99999999999", "error"},
        {"OK devstatus fs 48000", "fs"},
        {"OK devstatus lockstatus locked", "lockStatus"},
        {"OK devstatus power1 ok", "power1"},
        {"OK devstatus power2 fail", "power2"},
        {"OK devstatus power2 fail", nullptr},
        {"OK devstatus power2", nullptr},
        {"OK devstatus voltage 3", nullptr},
        {"OK devstatus", nullptr},
    };
    std::map<std::string, int> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        feed(c.line);
        if (c.counter)
            ++expected[c.counter];
        EXPECT_EQ(status.counts, expected);
    }
    EXPECT_EQ(model->getRunMode(), "normal");
    EXPECT_EQ(model->getErrorCode(), INT32_MAX);
    EXPECT_EQ(model->getFs(), "48000");
    EXPECT_EQ(model->getLockStatus(), "locked");
    EXPECT_EQ(model->getPower1(), "ok");
    EXPECT_EQ(model->getPower2(), "fail");
    // The name and version are taken from the link.
    EXPECT_EQ(model->getDeviceName(), "Studio A");
    EXPECT_EQ(model->getVersion(), "V1.02");

    // Without an observer the state is still kept.
    model->observers()->deviceStatus.set(nullptr);
    feed("OK devstatus fs 96000");
    EXPECT_EQ(model->getFs(), "96000");
}

// ---- meters ------------------------------------------------------------------------------------------

TEST_F(DeviceModelTest, MeterFrames)
{
    CountingMeterObserver channel(model), gr(model), comp(model), out(model);
    model->observers()->channelMeter.set(&channel);
    model->observers()->grMeter.set(&gr);
    model->observers()->compOutMeter.set(&comp);
    model->observers()->outLevelMeter.set(&out);

    // Meter points are hexadecimal: 1F is 31 and 7FFF is 32767.
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter level 0 1F FF 7FFF");
    EXPECT_EQ(model->getChannelMeter(), (std::vector<unsigned int>{0, 31, 255, 32767}));
    EXPECT_EQ(channel.calls, 1);

    // The gain-reduction meter takes only "gr" frames. zz reads as 0, and a value wider than 32
    // bits saturates at 0xFFFFFFFF.
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/GRMeter level 1 2");
    EXPECT_TRUE(model->getGRMeter().empty());
    EXPECT_EQ(gr.calls, 0);
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/GRMeter gr 1 zz FFFFFFFFFF");
    EXPECT_EQ(model->getGRMeter(), (std::vector<unsigned int>{1, 0, 0xFFFFFFFFu}));
    EXPECT_EQ(gr.calls, 1);

    // An empty frame clears the channel meter and still notifies its observer.
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter level");
    EXPECT_TRUE(model->getChannelMeter().empty());
    EXPECT_EQ(channel.calls, 2);

    // A frame takes at most the meter's points.
    std::string longFrame = "NOTIFY mtr RDQ4:Current/ChProcIn/CompOutMeter level";
    for (int k = 0; k < 1000; ++k)
        longFrame += " 10";
    feed(longFrame);
    EXPECT_EQ(model->getCompOutMeter().size(), 8u);
    std::string busFrame = "NOTIFY mtr RDQ4:Current/MonProc/MtrxOut/OutLevelMeter level";
    for (int k = 0; k < 40; ++k)
        busFrame += " " + std::to_string(k);
    feed(busFrame);
    ASSERT_EQ(model->getOutLevelMeter().size(), 36u);
    EXPECT_EQ(model->getOutLevelMeter()[35], 0x35u);

    // A frame with no kind, the wrong kind, or an unknown meter path adds no call, leaving 2 + 1 +
    // 1 + 1 = 5.
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter");
    feed("NOTIFY mtr RDQ4:Current/MonProc/MtrxOut/OutLevelMeter gr 1");
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/Meter level 1");
    EXPECT_EQ(channel.calls + gr.calls + comp.calls + out.calls, 5);
    for (CountingMeterObserver* o : {&channel, &gr, &comp, &out})
        EXPECT_FALSE(o->calledUnderMutex);
}

TEST_F(DeviceModelTest, MeterCommands)
{
    feed("NOTIFY mtr RDQ4:Current/ChProcIn/ChMeter level 1 2");
    model->startChannelMeter(30);
    model->startCompOutMeter(30);
    model->startGRMeter(30);
    model->startOutLevelMeter(30);
    // Stopping the channel meter also clears its stored frame. Commands are sent in call order.
    model->stopChannelMeter();
    EXPECT_TRUE(model->getChannelMeter().empty());
    model->stopCompOutMeter();
    model->stopGRMeter();
    model->stopOutLevelMeter();
    EXPECT_EQ(link.lines, (std::vector<std::string>{
                              "mtrstart RDQ4:Current/ChProcIn/ChMeter 30",
                              "mtrstart RDQ4:Current/ChProcIn/CompOutMeter 30",
                              "mtrstart RDQ4:Current/ChProcIn/GRMeter 30",
                              "mtrstart RDQ4:Current/MonProc/MtrxOut/OutLevelMeter 30",
                              "mtrstop RDQ4:Current/ChProcIn/ChMeter",
                              "mtrstop RDQ4:Current/ChProcIn/CompOutMeter",
                              "mtrstop RDQ4:Current/ChProcIn/GRMeter",
                              "mtrstop RDQ4:Current/MonProc/MtrxOut/OutLevelMeter",
                          }));
}

TEST(DeviceModelValues, ItemsNotCarriedOrDeviceOnlyAreRefused)
{
    using namespace RDQ4Protocol;
    // This model has no link and no observers; only the acceptance results of setValue and
    // setString are checked.
    RDQ4SCPDeviceModel model(nullptr);
    int refused = 0;
    for (int item = 0; item <= 200; ++item) {
        SCOPED_TRACE(item);
        const bool numeric = ItemPathTable.contains(item) || FunctionItemTable.contains(item) ||
                             EffectOrderTable.contains(item) || LibraryIndexTable.contains(item) ||
                             ColourTable.contains(item);
        // setValue is accepted only for items in a numeric table that are not device-only;
        // setString only for items in the text table.
        const bool accepted = model.setValue(item, 0, 0, 1);
        EXPECT_EQ(accepted, numeric && !DeviceOnlyTable.contains(item));
        EXPECT_EQ(model.setString(item, 0, 0, "x"), StringItemTable.contains(item));
        refused += accepted ? 0 : 1;
    }
    // 32 items never sent, 7 received only, 12 texts only, 199 and 200.
    EXPECT_EQ(refused, 32 + 7 + 12 + 2);
}

// ---- lifecycle and the tick -----------------------------------------------------------------------

namespace {

// Counts its own destructions through the pointer it is given, so the test can see when the link
// deletes it.
class CountingModel : public RDQ4SCPDeviceModel {
public:
    CountingModel(ISCPDeviceLink* link, int* deaths) : RDQ4SCPDeviceModel(link), deaths_(deaths) {}
    ~CountingModel() override { ++*deaths_; }

private:
    int* deaths_;
};

} // namespace

TEST(DeviceModelLifecycle, ASecondModelReplacesTheFirstAndANullLinkSendsNothing)
{
    int deaths = 0;
    {
        FakeLink link;
        CountingModel* first = new CountingModel(&link, &deaths);
        EXPECT_EQ(link.model, first);
        // Building the second model on the same link deletes the first. Leaving the scope deletes
        // the second through the link.
        CountingModel* second = new CountingModel(&link, &deaths);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(link.model, second);
    }
    EXPECT_EQ(deaths, 2);

    // With a null link, sends and requests go nowhere, and the name and version are empty.
    RDQ4SCPDeviceModel alone(nullptr);
    alone.send("get x 0 0");
    alone.startChannelMeter(30);
    alone.requestDeviceValues();
    EXPECT_EQ(alone.getDeviceName(), "");
    EXPECT_EQ(alone.getVersion(), "");
}

TEST_F(DeviceModelTest, DestroyingTheModelReportsARunningTransferOnce)
{
    model->setSyncRunning(true, 1);
    model->setFirmwareRunning(true);
    // Detaching deletes the model, which reports each running transfer's error once. The pointer
    // is then cleared because the object is gone.
    link.setModel(nullptr);
    EXPECT_EQ(sync.events, (std::vector<std::string>{"syncError", "firmwareError"}));
    model = nullptr;
}

TEST_F(DeviceModelTest, DestroyingAnIdleModelReportsNothing)
{
    link.setModel(nullptr);
    EXPECT_TRUE(sync.events.empty());
    model = nullptr;
}

TEST_F(DeviceModelTest, HoldAndSynchronisationTowardsTheProcessorKeepTheQueue)
{
    model->setValue(SMD_ChProcInFaderLevel, 0, 0, 1);
    // During a batch send, idle() never flushes; the first idle after endBatchSend sends the
    // queued line.
    model->beginBatchSend();
    for (int k = 0; k < 5; ++k)
        model->idle();
    EXPECT_EQ(model->flushes, 0);
    model->endBatchSend();
    model->idle();
    EXPECT_EQ(model->flushes, 1);
    EXPECT_EQ(link.lines.size(), 1u);

    // A running synchronisation with direction 0 holds the queue, while direction 1 still flushes.
    model->setSyncRunning(true, 0);
    model->idle();
    EXPECT_EQ(model->flushes, 1);
    model->setSyncRunning(true, 1);
    model->idle();
    EXPECT_EQ(model->flushes, 2);
    model->setSyncRunning(false, 0);
}

TEST_F(DeviceModelTest, TimeOutsFailOneTransferPerTick)
{
    model->setSyncRunning(true, 1);
    model->setFirmwareRunning(true);
    model->startSyncTimer();
    model->startFirmwareTimer();
    // Both timers have expired, but each idle() reports only one failure: synchronisation first,
    // then firmware, and nothing on the third tick.
    clock.advance(RDQ4SCPDeviceModel::kSyncTimeoutMs);
    model->idle();
    EXPECT_EQ(sync.events, std::vector<std::string>{"syncError"});
    EXPECT_EQ(model->syncError.load(), 3);
    model->idle();
    EXPECT_EQ(sync.events, (std::vector<std::string>{"syncError", "firmwareError"}));
    EXPECT_EQ(model->firmwareError.load(), 3);
    model->idle();
    EXPECT_EQ(sync.events.size(), 2u);
}

TEST_F(DeviceModelTest, PasteBatchFlagRoutesPastedCells)
{
    model->beginPasteParam();
    // A cell with a channel paste key does not enter the plain queue during a paste batch, so its
    // later notification is reported. The monitor cell is queued, so its notification is stored
    // silently.
    EXPECT_TRUE(model->setValue(SMD_ChProcInSourceSel, 1, 0, 5));   // channel paste key
    EXPECT_TRUE(model->setValue(SMD_MonProcMainMonOutLevel, 0, 0, 7));   // no paste key: queued
    model->endPasteParam();
    // The paste cell is not in the plain queue: a notification for it is reported.
    feed("NOTIFY set RDQ4:Current/ChProcIn/Source/Sel 1 0 6");
    EXPECT_EQ(values.calls.size(), 1u);
    feed("NOTIFY set RDQ4:Current/MonProc/MainMon/Out/Level 0 0 8");
    EXPECT_EQ(values.calls.size(), 1u);

    // Negative indexes are refused. Snapshot cells exist only at y 0, colour cells also at y 1,
    // and a function value of -1 round-trips. Text is refused for numeric items and for negative
    // indexes.
    EXPECT_FALSE(model->setValue(SMD_ChProcInFaderLevel, -1, 0, 1));
    EXPECT_FALSE(model->setValue(SMD_ChProcInFaderLevel, 0, -1, 1));
    EXPECT_TRUE(model->setValue(SMD_DevSnapshot, 3, 0, 9));
    EXPECT_EQ(value(SMD_DevSnapshot, 3, 0), 9);
    bool ok = true;
    value(SMD_DevSnapshot, 3, 1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(model->setValue(SMD_UserAssignColor, 2, 1, 77));
    EXPECT_EQ(value(SMD_UserAssignColor, 2, 1), 77);
    EXPECT_TRUE(model->setValue(SMD_ComProcGpiOutFunc, 2, 0, -1));
    EXPECT_EQ(value(SMD_ComProcGpiOutFunc, 2, 0), -1);
    EXPECT_FALSE(model->setString(SMD_ChProcInFaderLevel, 0, 0, "x"));
    EXPECT_FALSE(model->setString(SMD_ChProcInName, -1, 0, "x"));
}

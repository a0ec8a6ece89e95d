// The outgoing change queue: the lines the tick sends for each value class,
// folding, one line in flight per element, paste batches and the hold flag.
#include "DeviceModelFakes.h"
#include "ParameterMemory/SmdItems.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RDQ4Protocol;

namespace {

// The model with its real drain; a few test doors into state other code drives.
class QueueModel : public RDQ4SCPDeviceModel {
public:
    using RDQ4SCPDeviceModel::RDQ4SCPDeviceModel;
    // Test door for the synchronisation state the model otherwise drives itself;
    // HoldAndSynchronisationTowardsTheProcessorHoldEverything shows that direction 0 holds every
    // queued edit while direction 1 lets them leave.
    void setSyncRunning(bool on, int direction)
    {
        syncDirection = direction;
        syncRunning = on;
    }
    // Writes the pending lock straight into the model's queue under its mutex; a second call for
    // the same scene overwrites the first, so only the last state is sent.
    void queueSceneLock(int n, bool on)
    {
        std::lock_guard<std::mutex> lock(mutex);
        sceneLockQueue[n] = on;
    }
    void queueSnapshotLock(int n, bool on)
    {
        std::lock_guard<std::mutex> lock(mutex);
        snapshotLockQueue[n] = on;
    }
};

// Records the reported cells (the shared recording observer expects its own test model).
class ReportedCells : public ISCPDeviceModelObserver {
public:
    // Keeps every reported cell in arrival order; ALateAnswerDoesNotOverwriteAPastedValue relies
    // on it staying empty until the processor itself reports the element.
    void updateDeviceValue(SCPDeviceModel*, int item, int x, int y) override { calls.emplace_back(item, x, y); }
    std::vector<std::tuple<int, int, int>> calls;
};

// Tries the tables in this order and returns the first path found; an item none of them knows
// gives "?", so a wrong item fails the line comparison instead of crashing.
std::string path(int item)
{
    for (const PathTable* t : {&ItemPathTable, &FunctionItemTable, &EffectOrderTable, &LibraryIndexTable, &ColourTable,
                               &StringItemTable}) {
        if (const char* p = t->pathOf(item))
            return p;
    }
    return "?";
}

class DeviceQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created with new and never deleted here: the link owns the model, as in the observer
        // hand-over test.
        model = new QueueModel(&link);
        model->observer = &values;
    }
    // One tick; the lines it sent.
    std::vector<std::string> tick()
    {
        // Cleared first, so the returned lines are only those this one idle() sent.
        link.lines.clear();
        model->idle();
        return link.lines;
    }

    // Advanced in ALateAnswerDoesNotOverwriteAPastedValue to pass the answer timeout.
    FakeClock clock;
    FakeLink link;
    QueueModel* model = nullptr;
    ReportedCells values;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(DeviceQueueTest, EachValueClassHasItsLine)
{
    struct Case {
        const char* name;
        std::function<void(QueueModel&)> queue;
        Lines expected;
    };
    // Expected line for library items queued from 19 down to 0: the values still leave in index
    // order, "0 3 6 … 57", all twenty in one line.
    std::string library20 = "set " + path(SMD_DevScene) + " 0 0";
    for (int x = 0; x < 20; ++x)
        library20 += " " + std::to_string(x * 3);
    const Case cases[] = {
        {"plain",
         [](QueueModel& m) { m.setValue(SMD_ChProcInTrim, 3, 0, -120); },
         {"set " + path(SMD_ChProcInTrim) + " 3 0 -120"}},
        {"function word in hex",
         [](QueueModel& m) { m.setValue(SMD_UserAssignFunction, 4, 0, -1); },
         {"set " + path(SMD_UserAssignFunction) + " 4 0 FFFFFFFF"}},
        {"function word padded",
         [](QueueModel& m) { m.setValue(SMD_ComProcGpiOutFunc, 0, 0, 0x1A); },
         {"set " + path(SMD_ComProcGpiOutFunc) + " 0 0 0000001A"}},
        {"effect order letters",
         [](QueueModel& m) {
             // Queued from y = 4 down to 0, yet the text follows y; by the expected line, 1 to 5
             // read as F, E, C, I, V.
             const int order[5] = {1, 2, 3, 4, 5};
             for (int y = 4; y >= 0; --y)
                 m.setValue(SMD_ChProcInEffectOrder, 2, y, order[y]);
         },
         {"set " + path(SMD_ChProcInEffectOrder) + " 2 0 \"FECIV\""}},
        {"effect order unknown value",
         [](QueueModel& m) {
             // Element y = 2 gets 9, which no letter stands for, so it shows as '-' in "FF-FF".
             for (int y = 0; y < 5; ++y)
                 m.setValue(SMD_ChProcInEffectOrder, 0, y, y == 2 ? 9 : 1);
         },
         {"set " + path(SMD_ChProcInEffectOrder) + " 0 0 \"FF-FF\""}},
        {"library indexes",
         [](QueueModel& m) {
             for (int x = 19; x >= 0; --x)
                 m.setValue(SMD_DevScene, x, 0, x * 3);
         },
         {library20}},
        {"colour",
         [](QueueModel& m) {
             // The three colour components of key 7 leave together as one line.
             for (int y = 0; y < 3; ++y)
                 m.setValue(SMD_UserAssignColor, 7, y, 10 + y);
         },
         {"set " + path(SMD_UserAssignColor) + " 7 0 10 11 12"}},
        {"text escaped, CR dropped",
         [](QueueModel& m) { m.setString(SMD_ChProcInName, 1, 0, "a\"b\\c\r\nd"); },
         {"set " + path(SMD_ChProcInName) + " 1 0 \"a\\\"b\\\\c\\nd\""}},
        {"scene name",
         [](QueueModel& m) { m.setSceneName(4, "Mix\r\n2"); },
         {"set RDQ4:Current/Dev/Scene/Name 4 0 \"Mix\\n2\""}},
        {"snapshot name",
         [](QueueModel& m) { m.setSnapshotName(19, "A"); },
         {"set RDQ4:Current/Dev/Snapshot/Name 19 0 \"A\""}},
        {"locks",
         [](QueueModel& m) {
             // Locks of two different tables, queued in one tick, leave as two lines with the
             // scene first.
             m.queueSceneLock(2, true);
             m.queueSnapshotLock(3, false);
         },
         {"set RDQ4:Current/Dev/Scene/Lock 2 0 1", "set RDQ4:Current/Dev/Snapshot/Lock 3 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own link and model, so no queued or in-flight entry leaks into the
        // next case.
        FakeLink fresh;
        QueueModel* m = new QueueModel(&fresh);
        c.queue(*m);
        m->idle();
        EXPECT_EQ(fresh.lines, c.expected);
        // The text case turns "\r\n" into an escaped \n with the CR dropped, so no sent line may
        // hold a raw CR or LF.
        for (const std::string& l : fresh.lines) {
            EXPECT_EQ(l.find('\r'), std::string::npos);
            EXPECT_EQ(l.find('\n'), std::string::npos);
        }
        fresh.lines.clear();
        // The entry is now in flight; a second tick must not send it again.
        m->idle();
        EXPECT_TRUE(fresh.lines.empty()) << "a queue entry left twice";
    }
}

TEST_F(DeviceQueueTest, TheTickDrainsInTheFixedOrder)
{
    // Queued in roughly the reverse of the drain order: plain values first, then function words,
    // colours, text and snapshot names.
    model->setSnapshotName(0, "s");
    model->setString(SMD_ChProcInName, 0, 0, "t");
    for (int y = 0; y < 3; ++y)
        model->setValue(SMD_UserAssignColor, 0, y, 1);
    model->setValue(SMD_UserAssignFunction, 0, 0, 1);
    model->setValue(SMD_ChProcInTrim, 1, 0, 5);
    model->setValue(SMD_ChProcInTrim, 0, 0, 4);
    model->setValue(SMD_ChProcInSourceSel, 0, 0, 2);
    const Lines lines = tick();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "set " + path(SMD_ChProcInSourceSel) + " 0 0 2");
    EXPECT_EQ(lines[1], "set " + path(SMD_ChProcInTrim) + " 0 0 4");
    EXPECT_EQ(lines[2], "set " + path(SMD_ChProcInTrim) + " 1 0 5");
    // rfind with position 0 only checks that the line starts with this prefix.
    EXPECT_EQ(lines[3].rfind("set " + path(SMD_UserAssignFunction), 0), 0u);
    EXPECT_EQ(lines[4].rfind("set " + path(SMD_UserAssignColor), 0), 0u);
    EXPECT_EQ(lines[5].rfind("set " + path(SMD_ChProcInName), 0), 0u);
    EXPECT_EQ(lines[6].rfind("set RDQ4:Current/Dev/Snapshot/Name", 0), 0u);
}

TEST_F(DeviceQueueTest, FoldingAndOneLineInFlightPerElement)
{
    // Three writes to one element fold into one line carrying the last value, 3.
    for (int v : {1, 2, 3})
        model->setValue(SMD_ChProcInTrim, 0, 0, v);
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 0 0 3"});

    // While 3 is in flight, 4 and 5 wait; 5 replaces 4, so after the OK only "0 0 5" leaves.
    model->setValue(SMD_ChProcInTrim, 0, 0, 4);
    model->setValue(SMD_ChProcInTrim, 0, 0, 5);
    model->setValue(SMD_ChProcInTrim, 1, 0, 6); // another element is not held back
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 1 0 6"});
    EXPECT_TRUE(tick().empty());

    model->receiveLine("OK set " + path(SMD_ChProcInTrim) + " 0 0 3");
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 0 0 5"});

    // Arrays are held per array: a colour key and a whole library item.
    for (int y = 0; y < 3; ++y)
        model->setValue(SMD_UserAssignColor, 1, y, y);
    tick();
    // Key 1 is in flight, so this single component waits, while the complete key 2 leaves.
    model->setValue(SMD_UserAssignColor, 1, 0, 9);
    for (int y = 0; y < 3; ++y)
        model->setValue(SMD_UserAssignColor, 2, y, y);
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_UserAssignColor) + " 2 0 0 1 2"});
    // After key 1's answer only one of its three components is pending, which is not enough for a
    // line.
    model->receiveLine("OK set " + path(SMD_UserAssignColor) + " 1 0 0 1 2");
    EXPECT_TRUE(tick().empty()) << "one element of three is not a line";

    // Names and locks of one scene have separate flags.
    model->setSceneName(5, "first");
    tick();
    // The new name waits behind the name in flight, but the lock of the same scene has its own
    // flag and leaves at once.
    model->setSceneName(5, "second");
    model->queueSceneLock(5, true);
    EXPECT_EQ(tick(), Lines{"set RDQ4:Current/Dev/Scene/Lock 5 0 1"});
    model->receiveLine("OK set RDQ4:Current/Dev/Scene/Name 5 0 \"first\"");
    EXPECT_EQ(tick(), Lines{"set RDQ4:Current/Dev/Scene/Name 5 0 \"second\""});
}

TEST_F(DeviceQueueTest, IncompleteArraysWaitAndOutOfRangeElementsAreDropped)
{
    // Every array here is short by one element; the later writes to x = 20 and y = 5 or y = 3 fall
    // outside their arrays and are dropped, so this tick sends nothing.
    for (int x = 0; x < 19; ++x)
        model->setValue(SMD_DevSnapshot, x, 0, 1);
    for (int y = 0; y < 4; ++y)
        model->setValue(SMD_ChProcInEffectOrder, 0, y, 1);
    model->setValue(SMD_ChProcInEffectOrder, 1, 5, 1);
    model->setValue(SMD_UserAssignColor, 0, 3, 1);
    model->setValue(SMD_DevSnapshot, 20, 0, 1);
    EXPECT_TRUE(tick().empty());
    // These complete snapshot 19 and effect order 0, so exactly two lines leave; the snapshot line
    // ends with element 18's 1 and element 19's 7.
    model->setValue(SMD_DevSnapshot, 19, 0, 7);
    model->setValue(SMD_ChProcInEffectOrder, 0, 4, 2);
    const Lines lines = tick();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "set " + path(SMD_ChProcInEffectOrder) + " 0 0 \"FFFFE\"");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), " 1 7");
    // The dropped elements never come back, even once the arrays are answered.
    model->receiveLine("OK set " + path(SMD_ChProcInEffectOrder) + " 0 0 \"FFFFE\"");
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceQueueTest, RefusedValuesAndIndexes)
{
    // Negative indexes, a device-only item, setValue on a text item and setString on a numeric
    // item are all refused, and none of them queues anything.
    EXPECT_FALSE(model->setValue(SMD_ChProcInTrim, -1, 0, 1));
    EXPECT_FALSE(model->setValue(SMD_ChProcInTrim, 0, -1, 1));
    EXPECT_FALSE(model->setValue(DeviceOnlyTable[0].item, 0, 0, 1));
    EXPECT_FALSE(model->setValue(SMD_MonMtrxMainMonSourceSourceLabel, 0, 0, 1)); // a text item
    EXPECT_FALSE(model->setString(SMD_ChProcInTrim, 0, 0, "x"));
    EXPECT_FALSE(model->setString(SMD_ChProcInName, -1, 0, "x"));
    EXPECT_TRUE(tick().empty());
}

TEST_F(DeviceQueueTest, PasteBatchesLeaveFirstAsOneLinePerChannel)
{
    // Queued before the batch opens, so it leaves normally while the batch is still open.
    model->setValue(SMD_ChProcInTrim, 0, 0, 1);
    model->beginPasteParam();
    model->setValue(SMD_ChProcInTrim, 1, 0, -30); // trim of channel 2
    model->setValue(SMD_ChProcInSourceSel, 1, 0, 12);  // source of channel 2
    for (int y = 0; y < 5; ++y)
        model->setValue(SMD_ChProcInEffectOrder, 1, y, y + 1); // effect order of channel 2
    for (int y = 0; y < 4; ++y)
        model->setValue(SMD_ChProcInEffectOrder, 3, y, 1); // four of five: no paste text
    model->setValue(SMD_SpProcMtrxOutTrim, 0, 0, 6);    // speaker output 1 trim
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 0 0 1"})
        << "nothing pasted leaves while the batch is open";
    model->endPasteParam();
    // Element 1 is channel 2 and speaker output 0 is output 1; the sections come out as efford,
    // source, trim, not in the order they were queued.
    const Lines lines = tick();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "event RDQ4:PasteParamEx ChProc 2 Mute [efford]/order:FECIV/[source]/sel:12/[trim]/trim:-30");
    EXPECT_EQ(lines[1], "event RDQ4:PasteParamEx SPManageProc 1 Mute [trim]/trim:6");
    EXPECT_TRUE(tick().empty());
    // The incomplete order waits in the send queue for its fifth element.
    model->setValue(SMD_ChProcInEffectOrder, 3, 4, 2);
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInEffectOrder) + " 3 0 \"FFFFE\""});
}

TEST_F(DeviceQueueTest, ALateAnswerDoesNotOverwriteAPastedValue)
{
    model->setValue(SMD_ChProcInTrim, 1, 0, 5);
    tick(); // "set ... 1 0 5" in flight
    model->beginPasteParam();
    model->setValue(SMD_ChProcInTrim, 1, 0, -30);
    // The OK for the old 5 must not replace the locally pasted -30, neither while the batch is
    // queued nor after it has left.
    model->receiveLine("OK set " + path(SMD_ChProcInTrim) + " 1 0 5"); // answer while the paste is queued
    EXPECT_EQ(model->getValue(SMD_ChProcInTrim, 1, 0, nullptr), -30);
    model->endPasteParam();
    tick();
    model->receiveLine("OK set " + path(SMD_ChProcInTrim) + " 1 0 5"); // answer after the batch left
    EXPECT_EQ(model->getValue(SMD_ChProcInTrim, 1, 0, nullptr), -30);
    EXPECT_TRUE(values.calls.empty());
    // The processor's own report of the element still counts.
    model->receiveLine("NOTIFY set " + path(SMD_ChProcInTrim) + " 1 0 -30");
    EXPECT_EQ(values.calls.size(), 1u);
    // Once the batch is long gone, answers apply again.
    clock.advance(RDQ4SCPDeviceModel::kAnswerTimeoutMs);
    tick();
    model->receiveLine("OK set " + path(SMD_ChProcInTrim) + " 1 0 7");
    EXPECT_EQ(model->getValue(SMD_ChProcInTrim, 1, 0, nullptr), 7);
}

TEST_F(DeviceQueueTest, HoldAndSynchronisationTowardsTheProcessorHoldEverything)
{
    // While the hold is on, ticks send nothing; the two writes fold, so only the final 2 leaves
    // once it ends.
    model->beginBatchSend();
    model->setValue(SMD_ChProcInTrim, 0, 0, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(tick().empty());
    model->setValue(SMD_ChProcInTrim, 0, 0, 2);
    model->endBatchSend();
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 0 0 2"});

    // Direction 0, towards the processor, holds edits; direction 1, from it, lets the same queued
    // edit leave.
    model->setSyncRunning(true, 0);
    model->setValue(SMD_ChProcInTrim, 1, 0, 1);
    EXPECT_TRUE(tick().empty());
    model->setSyncRunning(true, 1); // from the processor: edits keep leaving
    EXPECT_EQ(tick(), Lines{"set " + path(SMD_ChProcInTrim) + " 1 0 1"});
}

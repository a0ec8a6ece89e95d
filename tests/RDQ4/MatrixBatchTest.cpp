// Matrix batch assignment: the selection mapped onto crosspoint cells.
#include "MemAPIFakes.h"
#include "ParameterMemory/SmdItems.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<Cell>;

// Fixture over the three crosspoint items batchSetMatrix can write: monitor matrix inputs 32 x 36,
// strip mix 8 x 36 and the speaker matrix patch 32 x 32, sizes taken from fill and holding.
class MatrixBatchTest : public ::testing::Test {
protected:
    RDQ4MemAPI api;
    RecordingDevice device;

    // The rate code changes the mapping: at code 4 the strips start at row 16 and column c lands
    // on element c + 16, e.g. column 17 becomes element 33.
    void setRate(int code) { ASSERT_TRUE(api.setValueLocal(SMD_DevFsInfo, 0, 0, code)); }

    // setValueLocal is used so filling never forwards to a device; return values are ignored.
    void fill(int value) {
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 36; ++y)
                api.setValueLocal(SMD_MonMtrxMatrxinOn, x, y, value);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 36; ++y)
                api.setValueLocal(SMD_MonMtrxStripMixOn, x, y, value);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                api.setValueLocal(SMD_SpProcMtrxInPatch, x, y, value);
    }

    // Every crosspoint of the three items holding `value`.
    Cells holding(int value) {
        Cells cells;
        const int items[][3] = {
            {SMD_MonMtrxMatrxinOn, 32, 36}, {SMD_MonMtrxStripMixOn, 8, 36}, {SMD_SpProcMtrxInPatch, 32, 32}};
        for (const auto& it : items)
            for (int x = 0; x < it[1]; ++x)
                for (int y = 0; y < it[2]; ++y)
                    if (api.getValue(it[0], x, y) == value)
                        cells.emplace(it[0], x, y);
        return cells;
    }
};

TEST_F(MatrixBatchTest, SelectionsMapOntoCells) {
    struct Case {
        const char* name;
        int rate, matrix, op, r0, c0, r1, c1;
        Cells expected;
    };
    // Operation 0 draws a line from (r0, c0) one row at a time, moving the column one step toward
    // c1 per row, and walks the columns when r0 equals r1; operation 1 sets the block. At rate 0,
    // rows 32 and 33 of the monitor matrix are strip rows 0 and 1.
    const Case cases[] = {
        {"diagonal",
         0,
         0,
         0,
         0,
         0,
         3,
         3,
         {{SMD_MonMtrxMatrxinOn, 0, 0},
          {SMD_MonMtrxMatrxinOn, 1, 1},
          {SMD_MonMtrxMatrxinOn, 2, 2},
          {SMD_MonMtrxMatrxinOn, 3, 3}}},
        {"diagonal runs with the rows",
         0,
         0,
         0,
         0,
         4,
         3,
         5,
         {{SMD_MonMtrxMatrxinOn, 0, 4},
          {SMD_MonMtrxMatrxinOn, 1, 5},
          {SMD_MonMtrxMatrxinOn, 2, 6},
          {SMD_MonMtrxMatrxinOn, 3, 7}}},
        {"anti-diagonal",
         0,
         0,
         0,
         5,
         9,
         7,
         2,
         {{SMD_MonMtrxMatrxinOn, 5, 9}, {SMD_MonMtrxMatrxinOn, 6, 8}, {SMD_MonMtrxMatrxinOn, 7, 7}}},
        {"one row",
         0,
         0,
         0,
         2,
         3,
         2,
         5,
         {{SMD_MonMtrxMatrxinOn, 2, 3}, {SMD_MonMtrxMatrxinOn, 2, 4}, {SMD_MonMtrxMatrxinOn, 2, 5}}},
        {"one row backwards", 0, 0, 0, 2, 5, 2, 3, {}},
        {"one column into the strips",
         0,
         0,
         0,
         31,
         6,
         33,
         6,
         {{SMD_MonMtrxMatrxinOn, 31, 6}, {SMD_MonMtrxStripMixOn, 0, 6}, {SMD_MonMtrxStripMixOn, 1, 6}}},
        {"block on",
         0,
         0,
         1,
         30,
         5,
         33,
         4,
         {{SMD_MonMtrxMatrxinOn, 30, 4},
          {SMD_MonMtrxMatrxinOn, 30, 5},
          {SMD_MonMtrxMatrxinOn, 31, 4},
          {SMD_MonMtrxMatrxinOn, 31, 5},
          {SMD_MonMtrxStripMixOn, 0, 4},
          {SMD_MonMtrxStripMixOn, 0, 5},
          {SMD_MonMtrxStripMixOn, 1, 4},
          {SMD_MonMtrxStripMixOn, 1, 5}}},
        {"rows upside down", 0, 0, 1, 3, 0, 2, 0, {}},
        {"high rate: strips from row 16, upper outputs moved",
         4,
         0,
         1,
         15,
         17,
         16,
         17,
         {{SMD_MonMtrxMatrxinOn, 15, 33}, {SMD_MonMtrxStripMixOn, 0, 33}}},
        {"high rate: diagonal past the outputs is cut",
         4,
         0,
         0,
         0,
         18,
         3,
         21,
         {{SMD_MonMtrxMatrxinOn, 0, 34}, {SMD_MonMtrxMatrxinOn, 1, 35}}},
        {"speaker matrix",
         0,
         1,
         1,
         30,
         30,
         31,
         31,
         {{SMD_SpProcMtrxInPatch, 30, 30},
          {SMD_SpProcMtrxInPatch, 30, 31},
          {SMD_SpProcMtrxInPatch, 31, 30},
          {SMD_SpProcMtrxInPatch, 31, 31}}},
        // The speaker matrix has no strip rows: its rows past the inputs are
        // never written into the monitor matrix.
        {"speaker matrix rows past its inputs", 4, 1, 1, 15, 0, 17, 0, {{SMD_SpProcMtrxInPatch, 15, 0}}},
        {"speaker matrix rows past 32", 0, 1, 0, 31, 1, 33, 1, {{SMD_SpProcMtrxInPatch, 31, 1}}},
        {"negative rows and columns", 0, 0, 1, -2, -3, 0, 0, {{SMD_MonMtrxMatrxinOn, 0, 0}}},
        // What the processor refuses is not done locally either.
        {"unknown matrix", 0, 2, 1, 0, 0, 1, 1, {}},
        {"unknown operation", 0, 0, 3, 0, 0, 1, 1, {}},
        {"negative operation", 0, 1, -1, 0, 0, 1, 1, {}},
    };
    // Each row starts from a cleared matrix at its own rate, so the cells holding 1 are exactly
    // those the call wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRate(c.rate);
        fill(0);
        api.batchSetMatrix(c.matrix, c.op, c.r0, c.c0, c.r1, c.c1);
        EXPECT_EQ(c.expected, holding(1));
    }
}

TEST_F(MatrixBatchTest, OffClearsTheBlockOnly) {
    // Operation 2 on an all-ones matrix must clear exactly the block operation 1 sets in the
    // block-on row, strips included.
    setRate(0);
    fill(1);
    api.batchSetMatrix(0, 2, 30, 5, 33, 4);
    const Cells expected = {{SMD_MonMtrxMatrxinOn, 30, 4}, {SMD_MonMtrxMatrxinOn, 30, 5}, {SMD_MonMtrxMatrxinOn, 31, 4},
                            {SMD_MonMtrxMatrxinOn, 31, 5}, {SMD_MonMtrxStripMixOn, 0, 4}, {SMD_MonMtrxStripMixOn, 0, 5},
                            {SMD_MonMtrxStripMixOn, 1, 4}, {SMD_MonMtrxStripMixOn, 1, 5}};
    EXPECT_EQ(expected, holding(0));
}

TEST_F(MatrixBatchTest, WildRangesStayInsideTheMatrix) {
    setRate(0);
    fill(0);
    // The whole int range as a block is clipped to every monitor and strip cell: 32 * 36 + 8 * 36
    // = 1440.
    api.batchSetMatrix(0, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(32u * 36u + 8u * 36u, holding(1).size());
    fill(0);
    // These calls put rows and columns at the int limits; neither may write any cell.
    api.batchSetMatrix(0, 0, INT_MAX - 1, INT_MAX, INT_MAX, INT_MIN);
    api.batchSetMatrix(0, 0, INT_MIN, 0, INT_MAX, 1);  // its diagonal starts far above row 0
    EXPECT_TRUE(holding(1).empty());
    // From (0, 0) toward column 1 the line moves one column per row and stops when the 36 output
    // elements run out, after rows 0 to 35, 36 cells in all.
    api.batchSetMatrix(0, 0, 0, 0, INT_MAX, 1);
    EXPECT_EQ(36u, holding(1).size());  // the diagonal until the outputs end
}

TEST_F(MatrixBatchTest, LocalWritesNotifyButAreNotForwarded) {
    setRate(0);
    fill(0);
    RecordingObserver observer;
    api.addObserver(&observer, SMD_MonMtrxMatrxinOn, 1, 0);
    // The device is attached only after fill, so any value it records came from the batch.
    api.setDeviceModel(&device);
    api.batchSetMatrix(0, 0, 0, 0, 3, 3);
    EXPECT_TRUE(device.values.empty());
    // The diagonal changes one element of instance 1, and that change reports all 36 elements of
    // the instance.
    EXPECT_EQ(36, observer.countFor(SMD_MonMtrxMatrxinOn, 1));  // one change, every element
    // Detached before the end because device is destroyed before api.
    api.setDeviceModel(nullptr);
}

}  // namespace

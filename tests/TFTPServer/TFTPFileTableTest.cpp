#include "TFTPServer/TFTPFileTable.h"

#include <gtest/gtest.h>

namespace {
std::vector<char> bytes(size_t n, char fill = 'x') { return std::vector<char>(n, fill); }
}

TEST(TFTPFileTable, SizeLimitCountsEveryFile)
{
    TFTPFileTable t(100);
    EXPECT_TRUE(t.put("a", bytes(60)));
    EXPECT_TRUE(t.put("b", bytes(40)));
    EXPECT_EQ(t.total(), 100u);
    EXPECT_FALSE(t.put("c", bytes(1)));
    EXPECT_FALSE(t.contains("c"));
    // A replacement that does not fit keeps the file it would replace.
    EXPECT_FALSE(t.put("a", bytes(61, 'y')));
    std::vector<char> got;
    ASSERT_TRUE(t.get("a", &got));
    EXPECT_EQ(got, bytes(60));
    EXPECT_EQ(t.total(), 100u);
    // A replacement that fits once the old size is taken away.
    EXPECT_TRUE(t.put("a", bytes(10, 'z')));
    EXPECT_EQ(t.total(), 50u);
    ASSERT_TRUE(t.get("a", &got));
    EXPECT_EQ(got, bytes(10, 'z'));
}

TEST(TFTPFileTable, NoLimitAndNamesAreExactKeys)
{
    TFTPFileTable t(0);
    EXPECT_TRUE(t.put("big", bytes(5 << 20)));
    EXPECT_TRUE(t.put("Setup", bytes(1, 'S')));
    EXPECT_TRUE(t.put("setup", bytes(1, 's')));
    std::vector<char> got;
    ASSERT_TRUE(t.get("Setup", &got));
    EXPECT_EQ(got[0], 'S');
    EXPECT_FALSE(t.get("setup ", &got));
    EXPECT_FALSE(t.get("./setup", &got));
    EXPECT_EQ(t.count(), 3u);
    EXPECT_EQ(t.room("x"), 0u);
}

TEST(TFTPFileTable, ReceivedFilesNeverReplaceOfferedOnes)
{
    TFTPFileTable t(1000);
    ASSERT_TRUE(t.put("setup", bytes(10, 'o')));
    t.setWritable({"setup", "scene_1"});
    EXPECT_FALSE(t.isWritable("setup"));
    EXPECT_TRUE(t.isWritable("scene_1"));
    EXPECT_FALSE(t.isWritable("scene_2"));
    EXPECT_FALSE(t.receive("setup", bytes(5, 'r')));
    std::vector<char> got;
    ASSERT_TRUE(t.get("setup", &got));
    EXPECT_EQ(got, bytes(10, 'o'));

    EXPECT_TRUE(t.receive("scene_1", bytes(500)));
    EXPECT_EQ(t.room("scene_2"), 490u);
    // Room for a name counts what replacing it would free.
    EXPECT_EQ(t.room("scene_1"), 990u);
    EXPECT_FALSE(t.receive("scene_2", bytes(491)));
    EXPECT_TRUE(t.receive("scene_1", bytes(990)));
    EXPECT_EQ(t.total(), 1000u);
}

TEST(TFTPFileTable, WritesInProgressShareTheLimit)
{
    TFTPFileTable t(1000);
    ASSERT_TRUE(t.put("setup", bytes(200)));
    // Two writes hold 700 bytes between them: the third finds 100 left.
    EXPECT_TRUE(t.reserve(400));
    EXPECT_TRUE(t.reserve(300));
    EXPECT_FALSE(t.reserve(101));
    EXPECT_TRUE(t.reserve(100));
    EXPECT_EQ(t.reserved(), 800u);
    t.release(100);

    // The first write stores its file: its own bytes move from reserved to
    // stored; the other write's bytes still count.
    t.release(400);
    EXPECT_TRUE(t.receive("scene_1", bytes(400)));
    EXPECT_EQ(t.total(), 600u);
    EXPECT_FALSE(t.receive("scene_2", bytes(101)));
    // The editor's own offers are not held back by writes in progress.
    EXPECT_TRUE(t.put("scene_3", bytes(400)));
    EXPECT_FALSE(t.reserve(1));

    // Giving back more than is held (an aborted write) leaves nothing negative.
    t.release(5000);
    EXPECT_EQ(t.reserved(), 0u);
    TFTPFileTable unlimited(0);
    EXPECT_TRUE(unlimited.reserve(uint64_t(1) << 40));
}

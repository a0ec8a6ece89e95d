// Fixed-pool lists: capacity, removal at every position, pools and erasing walks.
#include "qwnt/QwntList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using QWNT::kListFailed;
using QWNT::QwntIterator;
using QWNT::QwntList;

struct Rec {
    int id;
};

// Walks from begin() to end() with advance() and collects the ids in walk order, so one comparison
// checks both content and order.
std::vector<int> ids(const QwntList<Rec>& l)
{
    std::vector<int> out;
    for (QwntIterator<Rec> it = l.begin(); it != l.end(); it.advance())
        out.push_back(it.item()->id);
    return out;
}

TEST(QwntList, CapacityIsEnforced)
{
    // Five records for four nodes, so the fifth push has no node left.
    Rec r[5] = {{0}, {1}, {2}, {3}, {4}};
    QwntList<Rec> l(4);
    EXPECT_EQ(l.capacity(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.pushBack(&r[i]), 0);
    // The failed push leaves the list as it was, as the next check shows.
    EXPECT_EQ(l.pushBack(&r[4]), kListFailed);
    EXPECT_EQ(ids(l), (std::vector<int>{0, 1, 2, 3}));
    // Nodes come back after a removal and are reused.
    EXPECT_EQ(l.removeHead(), 0);
    // The node freed by removeHead is reused, and the record is appended at the tail.
    EXPECT_EQ(l.pushBack(&r[4]), 0);
    EXPECT_EQ(ids(l), (std::vector<int>{1, 2, 3, 4}));

    // With no nodes at all, every push fails.
    QwntList<Rec> none(0);
    EXPECT_EQ(none.pushBack(&r[0]), kListFailed);
}

TEST(QwntList, RemovalAtEveryPosition)
{
    Rec r[4] = {{0}, {1}, {2}, {3}};
    QwntList<Rec> l(4);
    // Both removal calls report failure on an empty list rather than doing nothing silently.
    EXPECT_EQ(l.removeHead(), kListFailed) << "empty";
    EXPECT_EQ(l.remove(&r[0]), kListFailed) << "empty";

    l.pushBack(&r[0]);
    EXPECT_EQ(l.removeHead(), 0);
    // Removing the only item must clear the head and the tail together.
    EXPECT_EQ(l.front(), nullptr);
    EXPECT_EQ(l.back(), nullptr);
    EXPECT_EQ(l.size(), 0u);

    for (Rec& x : r)
        l.pushBack(&x);
    EXPECT_EQ(l.remove(&r[3]), 0) << "the tail";
    EXPECT_EQ(l.back(), &r[2]);
    // Appending after removing the tail shows the new tail's link was updated; with a stale tail,
    // r[3] would not appear after r[2].
    EXPECT_EQ(l.pushBack(&r[3]), 0);
    EXPECT_EQ(ids(l), (std::vector<int>{0, 1, 2, 3})) << "appended after the new tail";
    EXPECT_EQ(l.remove(&r[1]), 0) << "the middle";
    EXPECT_EQ(l.remove(&r[0]), 0) << "the head";
    EXPECT_EQ(ids(l), (std::vector<int>{2, 3}));
    Rec stranger{9};
    // A record that was never added is not found, and the size stays at two.
    EXPECT_EQ(l.remove(&stranger), kListFailed);
    EXPECT_EQ(l.size(), 2u);
    EXPECT_TRUE(l.contains(&r[2]));
    EXPECT_FALSE(l.contains(&r[0]));
}

TEST(QwntList, PoolPairMovesRecordsWithoutLosingAny)
{
    Rec pool[5] = {{0}, {1}, {2}, {3}, {4}};
    // Built over an array, the list holds all five records in array order and has exactly five
    // nodes, so there is no spare node for another push.
    QwntList<Rec> freeList(pool, 5);
    QwntList<Rec> used(5);
    EXPECT_EQ(freeList.size(), 5u);
    EXPECT_EQ(freeList.capacity(), 5u);
    EXPECT_EQ(ids(freeList), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(freeList.pushBack(&pool[0]), kListFailed) << "a full pool list has no spare node";

    // Three rounds show that nodes go back to each list every time; after a round the free list
    // holds the records in the order they were given back.
    for (int round = 0; round < 3; ++round) {
        while (Rec* r = freeList.front()) {
            freeList.removeHead();
            ASSERT_EQ(used.pushBack(r), 0);
        }
        EXPECT_EQ(used.size(), 5u);
        // Give back every other one, then the rest.
        for (int i : {1, 3, 0, 2, 4}) {
            // In the first round 1 and 3 come out of the middle and 0, 2 and 4 from the head; in
            // later rounds each removal is at the head.
            ASSERT_EQ(used.remove(&pool[i]), 0);
            ASSERT_EQ(freeList.pushBack(&pool[i]), 0);
        }
        EXPECT_EQ(ids(freeList), (std::vector<int>{1, 3, 0, 2, 4}));
        EXPECT_EQ(used.size(), 0u);
    }
}

// Each case removes the current item and then calls markErased, and the walk must still reach
// every item once and end.
TEST(QwntList, ErasingWhileIterating)
{
    // Which items to erase during the walk, and what must remain.
    const struct {
        const char* what;
        std::vector<int> erase;
        std::vector<int> remain;
    } cases[] = {
        {"all", {0, 1, 2, 3, 4}, {}},
        {"none", {}, {0, 1, 2, 3, 4}},
        {"head only", {0}, {1, 2, 3, 4}},
        {"tail only", {4}, {0, 1, 2, 3}},
        {"every other", {0, 2, 4}, {1, 3}},
        {"middle run", {1, 2, 3}, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec pool[5] = {{0}, {1}, {2}, {3}, {4}};
        QwntList<Rec> l(pool, 5);
        std::vector<int> visited;
        int steps = 0;
        for (QwntIterator<Rec> it = l.begin(); it != l.end(); it.advance()) {
            // A walk that loops over a freed node would never reach end(), so ten steps stop it.
            ASSERT_LT(++steps, 10) << "the walk must end";
            visited.push_back(it.item()->id);
            for (int e : c.erase)
                if (e == it.item()->id) {
                    ASSERT_EQ(l.remove(it.item()), 0);
                    it.markErased();
                }
        }
        EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4})) << "every item exactly once";
        EXPECT_EQ(ids(l), c.remain);
        EXPECT_EQ(l.size(), c.remain.size());
    }
}

TEST(QwntList, IteratorsOfAnEmptyList)
{
    QwntList<Rec> l(3);
    // On an empty list begin() equals end(), and its item is null.
    EXPECT_TRUE(l.begin() == l.end());
    EXPECT_EQ(l.begin().item(), nullptr);
}

} // namespace

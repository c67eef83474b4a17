/*
 * Exercises SortedList with small entries that are ordered by key and identified by id, reading
 * the order back as a list of ids. The first two tests take a list through insertion, search,
 * re-sorting and erasure, with Head() as the end marker of a closed ring. The last one watches the
 * pool that lists of one element type share: it stands in for the default allocator while such a
 * list lives and gives way to it again afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/MemAllocator.h"
#include "game/framework/SortedList.h"

namespace {

struct Entry {
    int key = 0;
    int id = 0;
    // Only the id counts, so Find({0, 2}) reaches the entry with id 2 whatever its key.
    bool operator==(const Entry& other) const { return id == other.id; }
};

// Smallest key first; equal keys in the order they came.
bool NotSmaller(const Entry& listed, const Entry& added) { return added.key >= listed.key; }

std::vector<int> Ids(const SortedList<Entry>& list) {
    std::vector<int> ids;
    for (const Entry& e : list) ids.push_back(e.id);
    return ids;
}

class SortedListTest : public ::testing::Test {
  protected:
    // The member is built before this body runs and dies after the destructor's body, so the
    // global never points at a dead allocator.
    SortedListTest() { gDefaultAllocator = &fallback; }
    ~SortedListTest() override { gDefaultAllocator = nullptr; }
    MemAllocator fallback{"test"};
};

TEST_F(SortedListTest, InsertsInComparatorOrderKeepingEqualKeysInInsertionOrder) {
    SortedList<Entry> list(NotSmaller);
    EXPECT_TRUE(list.IsEmpty());
    auto* only = list.Insert({5, 1});
    EXPECT_EQ(list.Head()->next, only);
    EXPECT_EQ(list.Head()->prev, only);
    EXPECT_EQ(only->next, list.Head());
    for (Entry e : {Entry{3, 2}, Entry{5, 3}, Entry{9, 4}, Entry{3, 5}}) list.Insert(e);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 1, 3, 4}));
}

TEST_F(SortedListTest, FindResortAndErase) {
    SortedList<Entry> list(NotSmaller);
    for (int i = 1; i <= 5; ++i) list.Insert({i * 10, i});
    EXPECT_EQ(list.Find({0, 99}), list.Head());
    list.Resort(list.Head());
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4, 5}));

    auto* node = list.Find({0, 2});
    // Changing the key in place does not move the node; Resort does. 45 belongs between 40 and 50,
    // so id 2 ends up behind id 4.
    SortedList<Entry>::ElementOf(node).key = 45;
    list.Resort(node);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4, 2, 5}));

    list.Erase(list.Find({0, 4}));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 2, 5}));
    // The end of the range is exclusive: ids 3 and 2 go, id 5 stays.
    list.EraseRange(list.Find({0, 3}), list.Find({0, 5}));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 5}));
    list.EraseRange(list.First(), list.Head());
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SortedListTest, EachElementTypeHasOnePoolWhileItsListsLive) {
    EXPECT_EQ(SortedList<Entry>::Pool(), &fallback);
    MemAllocator* first = nullptr;
    {
        SortedList<Entry> a(NotSmaller);
        first = SortedList<Entry>::Pool();
        EXPECT_NE(first, &fallback);
        const u32 empty = first->BytesInUse();
        {
            SortedList<Entry> b(NotSmaller);
            EXPECT_EQ(SortedList<Entry>::Pool(), first);
            SortedList<int*> other([](int*, int*) { return true; });
            EXPECT_NE(SortedList<int*>::Pool(), first);
            EXPECT_NE(SortedList<int*>::Pool(), &fallback);
            b.Insert({1, 1});
            a.Insert({1, 2});
            EXPECT_GT(first->BytesInUse(), empty);
        }
        EXPECT_EQ(SortedList<Entry>::Pool(), first);
        EXPECT_EQ(SortedList<int*>::Pool(), &fallback);
        a.Erase(a.First());
        EXPECT_EQ(first->BytesInUse(), empty);
    }
    EXPECT_EQ(SortedList<Entry>::Pool(), &fallback);
    SortedList<Entry> again(NotSmaller);
    EXPECT_NE(SortedList<Entry>::Pool(), &fallback);
    EXPECT_EQ(fallback.BytesInUse(), 0u);
}

}  // namespace

/*
 * Exercises the linked lists of pointers and of values, along with the functions that work on
 * their nodes. The lists are rings closed by a head node that carries no item, so a walk starts at
 * First and stops on reaching Head. Test items append their key to a string when destroyed, which
 * shows what a list deleted and in which order. Nodes come from a pool for each node type, and the
 * pool tests rely on no other list of that type being alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PtrList.h"
#include "engine/core/RectList.h"

namespace {

struct Item {
    Item(int key, std::string* log) : key(key), log(log) {}
    virtual ~Item() { log->append(std::to_string(key)); }
    int key;
    std::string* log;  // records destruction order
};

struct Derived : Item {
    using Item::Item;
    // Runs before the base destructor, so a Derived with key 2 logs "d2"; without the "d" its own
    // part would not have been destroyed.
    ~Derived() override { log->append("d"); }
};

template <class List>
std::vector<int> Keys(const List& list) {
    std::vector<int> keys;
    for (auto* n = list.First(); n != list.Head(); n = n->next) keys.push_back(n->item->key);
    return keys;
}

// The function tells whether an item already in the list stays ahead of the new one. With a strict
// comparison equal keys do not, so the new item goes in front of them.
bool DescendingKeyFirst(const Item* ahead, const Item* item) { return ahead->key > item->key; }
bool AscendingStaysAheadOfEqual(const Item* ahead, const Item* item) { return ahead->key <= item->key; }

TEST(PtrList, EmptyListSentinelPointsAtItself) {
    PtrList<Item> list(false);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), list.Head());
    EXPECT_EQ(list.Last(), list.Head());
    EXPECT_EQ(list.Count(), 0u);
}

TEST(PtrList, SortedInsertionPlacesEqualKeysByTheOrderingFunction) {
    std::string log;
    Item a(1, &log), b(5, &log), c(3, &log), d(5, &log), e(1, &log);
    // "Before equals": a new item goes ahead of those with the same key.
    SortedPtrList<Item> before(false, DescendingKeyFirst);
    // "After equals": a new item goes behind those with the same key.
    SortedPtrList<Item> after(false, AscendingStaysAheadOfEqual);
    // The keys arrive as 1, 5, 3, 5, 1. In the first list d passes b and e passes a, so d ends up
    // first and a last; in the second, a and b keep their lead over e and d.
    for (Item* it : {&a, &b, &c, &d, &e}) {
        before.InsertSorted(it);
        after.InsertSorted(it);
    }
    EXPECT_EQ(Keys(before), (std::vector<int>{5, 5, 3, 1, 1}));
    EXPECT_EQ(before.First()->item, &d);
    EXPECT_EQ(before.Last()->item, &a);
    EXPECT_EQ(Keys(after), (std::vector<int>{1, 1, 3, 5, 5}));
    EXPECT_EQ(after.First()->item, &a);
    EXPECT_EQ(after.Last()->item, &d);
}

TEST(PtrList, OwningListDeletesItemsThroughTheVirtualDestructor) {
    std::string log;
    {
        PtrList<Item> list(true);
        list.Append(new Item(1, &log));
        list.Append(new Derived(2, &log));
        list.Append(nullptr);  // a null item is skipped, not deleted
        list.Append(new Item(3, &log));
        list.RemoveNode(list.First());
        EXPECT_EQ(log, "1");
    }
    // The list's destructor deletes the remaining items from front to back, adding "d2" and then
    // "3" to the earlier "1".
    EXPECT_EQ(log, "1d23");
}

TEST(PtrList, NonOwningListAndEraseLeaveItemsAlone) {
    std::string log;
    Item a(1, &log), b(2, &log), c(3, &log), d(4, &log);
    {
        PtrList<Item> owning(true);
        owning.Append(&a);
        // The item is a local variable, so its node must be gone before the owning list is
        // destroyed, or the list would delete it.
        ListEraseNode(owning.First());  // frees the node only
        PtrList<Item> list(false);
        for (Item* it : {&a, &b, &c, &d}) list.Append(it);
        EXPECT_TRUE(list.Remove(&b));
        EXPECT_FALSE(list.Remove(&b));
        // The end node is not part of the range, so the node of d survives.
        ListEraseRange(list.First(), list.Last());  // all but the last
        EXPECT_EQ(Keys(list), std::vector<int>{4});
    }
    EXPECT_EQ(log, "");
}

TEST(PtrList, FindUnlinkAndRelink) {
    std::string log;
    Item a(1, &log), b(2, &log), c(3, &log);
    PtrList<Item> list(false);
    auto* na = list.Append(&a);
    list.Append(&b);
    ListInsertBefore(na, &c);  // before the first: at the front
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ListFindItem(list.First(), list.Head(), &a), na);
    EXPECT_EQ(ListFindItem(na->next, list.Head(), &a), nullptr);
    // The order is 3, 1, 2 here, so a search that stops at na looks at key 3 only.
    EXPECT_EQ(ListFindItem(list.First(), na, &b), nullptr);  // the end is not searched

    // Unlinking takes the node out of the ring without freeing it, so na can be linked in again
    // below.
    ListUnlink(na);
    EXPECT_EQ(na->next, nullptr);
    EXPECT_EQ(na->prev, nullptr);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 2}));
    ListLinkBefore(na, list.Head());
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 2, 1}));
}

TEST(PtrList, NodePoolLivesFromTheFirstListToTheLast) {
    using Pool = NodePool<ListNode<Item*>>;
    // Item is local to this source file, so lists elsewhere cannot keep this pool alive, but a
    // list left over from an earlier test here would.
    EXPECT_FALSE(Pool::Exists());
    auto* first = new PtrList<Item>(false);
    EXPECT_TRUE(Pool::Exists());
    {
        PtrList<Item> second(false);
        delete first;
        EXPECT_TRUE(Pool::Exists());
    }
    EXPECT_FALSE(Pool::Exists());
    PtrList<Item> again(false);  // made anew
    EXPECT_TRUE(Pool::Exists());
}

TEST(RectList, KeepsRectanglesByValueInInsertionOrder) {
    using Pool = NodePool<ListNode<Rect>>;
    EXPECT_FALSE(Pool::Exists());
    {
        RectList dirty;
        RectList changed;
        Rect r{1, 2, 3, 4};
        dirty.Append(r);
        r.left = 9;  // the list holds its own copy
        dirty.Append(r);
        changed.Append(Rect{0, 0, 640, 480});
        ASSERT_EQ(dirty.Count(), 2u);
        EXPECT_EQ(dirty.First()->item, (Rect{1, 2, 3, 4}));
        EXPECT_EQ(dirty.Last()->item, (Rect{9, 2, 3, 4}));
        EXPECT_NE(dirty.Find(Rect{9, 2, 3, 4}), nullptr);
        // With Head as the end the last node is erased too. The other list has the same node type
        // and must keep its rectangle.
        ListEraseRange(dirty.First(), dirty.Head());
        EXPECT_TRUE(dirty.IsEmpty());
        EXPECT_EQ(changed.Count(), 1u);
    }
    EXPECT_FALSE(Pool::Exists());
}

struct Timed {
    double due;
    int id;
};

TEST(SortedValueList, EqualKeysKeepTheirArrivalOrder) {
    // Because of <=, an entry that is already there stays ahead of a later one due at the same
    // time: 1 comes before 3, both at 2.0.
    SortedValueList<Timed> list([](const Timed& ahead, const Timed& t) { return ahead.due <= t.due; });
    for (Timed t : {Timed{2.0, 1}, Timed{1.0, 2}, Timed{2.0, 3}, Timed{0.5, 4}}) list.InsertSorted(t);
    std::vector<int> ids;
    for (auto* n = list.First(); n != list.Head(); n = n->next) ids.push_back(n->item.id);
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 1, 3}));
}

}  // namespace

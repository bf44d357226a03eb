/*
 * Exercises GfMap under two key policies, one keeping keys ascending and one keeping the order of
 * insertion. Tests fill a map, then compare what Keys or StringKeys collects from its item list,
 * while CursorKey reads the cursor stored in that list. Searches, insertions and removals move
 * that cursor, so the order of calls matters wherever a test checks it.
 */
#include "gfx/core/gf_map.h"

#include <string>
#include <type_traits>
#include <vector>

#include "gfx/core/gf_hash.h"

#include <gtest/gtest.h>

namespace {

// Walks the items in list order with duplicates included, so comparing the result with a vector
// checks both the order and the number of items.
template <typename K, typename V, typename P>
std::vector<K> Keys(const GfMap<K, V, P>& map) {
    std::vector<K> keys;
    for (GfListIterator<GfMapItem<K, V>> it(map.Items()); !it.IsAtEnd(); it.Next()) {
        keys.push_back(it.GetCurrent().key);
    }
    return keys;
}

// Copies each key into a std::string, so comparisons go by text alone and a key's cached hash
// plays no part.
template <typename V, typename P>
std::vector<std::string> StringKeys(const GfMap<GfString_c, V, P>& map) {
    std::vector<std::string> keys;
    for (GfListIterator<GfMapItem<GfString_c, V>> it(map.Items()); !it.IsAtEnd(); it.Next()) {
        keys.push_back(it.GetCurrent().key.c_str());
    }
    return keys;
}

// The key under the item list's cursor, or -1 when there is none.
template <typename V, typename P>
int CursorKey(GfMap<int, V, P>& map) {
    // A map holding the key -1 would look the same as one without a cursor, so tests that use this
    // helper keep to other keys.
    const GfMapItem<int, V>* item = map.Items().GetCurrentPtr();
    return item != nullptr ? item->key : -1;
}

using Ordered = GfMap<int, int, GfMapKeyLesser>;
using Unordered = GfMap<int, int, GfMapKeyNoSort>;

TEST(GfMap, KeepsAscendingOrderUnderLesser) {
    Ordered map;
    map.Insert(5, 50, false);
    map.Insert(1, 10, false);
    map.Insert(3, 30, false);
    // GetOrAdd has to place a new key by the same rule as Insert: 4 lands between 3 and 5, and -7
    // goes to the front.
    map.GetOrAdd(4);
    map.GetOrAdd(-7, 70);
    EXPECT_EQ(Keys(map), (std::vector<int>{-7, 1, 3, 4, 5}));
}

TEST(GfMap, KeepsInsertionOrderUnderNoSort) {
    Unordered map;
    map.Insert(5, 50, false);
    map.Insert(1, 10, false);
    map.Insert(3, 30, false);
    map.GetOrAdd(4);
    map.GetOrAdd(-7, 70);
    map.Insert(1, 11, false);  // a present key keeps its place
    EXPECT_EQ(Keys(map), (std::vector<int>{5, 1, 3, 4, -7}));
    EXPECT_EQ(*map.Get(1), 11);
}

TEST(GfMap, UnsignedKeysOrderUnsigned) {
    GfMap<unsigned, int, GfMapKeyLesser> map;
    // Read as signed 32-bit integers, 0x80000000 and 0xFFFFFFFF are negative and would sort before
    // 1, so this fails if the comparison goes through int.
    map.Insert(0x80000000u, 1, false);
    map.Insert(1u, 2, false);
    map.Insert(0xFFFFFFFFu, 3, false);
    EXPECT_EQ(Keys(map), (std::vector<unsigned>{1u, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(GfMap, InsertOfPresentKeyReplacesTheValueInItsSlot) {
    Ordered ordered;
    Unordered unordered;
    for (int key : {5, 1, 3}) {
        ordered.Insert(key, key * 10, false);
        unordered.Insert(key, key * 10, false);
    }
    // Both pointers are taken before the second Insert. Getting the same addresses back shows that
    // the value is overwritten in place and that pointers handed out earlier stay valid.
    int* orderedSlot = ordered.GetPtr(3);
    int* unorderedSlot = unordered.GetPtr(3);
    EXPECT_EQ(ordered.Insert(3, 33, false), orderedSlot);
    EXPECT_EQ(unordered.Insert(3, 33, false), unorderedSlot);
    EXPECT_EQ(*orderedSlot, 33);
    EXPECT_EQ(*unorderedSlot, 33);
    EXPECT_EQ(Keys(ordered), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Keys(unordered), (std::vector<int>{5, 1, 3}));
    // Keys has just walked both lists to the end, so a cursor still on 3 also shows that the
    // iterator does not disturb it.
    EXPECT_EQ(CursorKey(ordered), 3);
    EXPECT_EQ(CursorKey(unordered), 3);
}

TEST(GfMap, DuplicateGoesBeforeTheFirstEqualKey) {
    Ordered ordered;
    Unordered unordered;
    for (int key : {5, 1, 3}) {
        ordered.Insert(key, key * 10, false);
        unordered.Insert(key, key * 10, false);
    }
    int* old = ordered.GetPtr(1);
    // Passing true allows a second item with the same key. It goes in front of the old one, so
    // Get, which stops at the first match, now gives 11 while the old item keeps 10.
    int* fresh = ordered.Insert(1, 11, true);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(*old, 10);
    EXPECT_EQ(*ordered.Get(1), 11);
    EXPECT_EQ(Keys(ordered), (std::vector<int>{1, 1, 3, 5}));
    EXPECT_EQ(ordered.Items().GetCurrentPtr()->value, 11);

    // Without sorting, the duplicate still goes next to its equal and not to the back: 3 sits at
    // index 2, so the new item takes index 2 and pushes the old one to index 3.
    unordered.Insert(3, 31, true);
    EXPECT_EQ(Keys(unordered), (std::vector<int>{5, 1, 3, 3}));
    EXPECT_EQ(unordered.Items().At(2).value, 31);
    EXPECT_EQ(*unordered.Get(3), 31);
    // A new key under NoSort still goes to the back with duplicates allowed.
    unordered.Insert(2, 20, true);
    EXPECT_EQ(Keys(unordered), (std::vector<int>{5, 1, 3, 3, 2}));
}

TEST(GfMap, StringKeysOrderByUnsignedBytes) {
    // The byte 0xE9 is 233 unsigned, above 'z' at 122, but negative as a signed char. It must
    // therefore sort last, not ahead of the ASCII letters.
    const char* inserted[] = {"abd", "zz", "\xE9t", "abc", "", "a", "B"};
    GfMap<GfString_c, int, GfMapKeyLesser> ordered;
    GfMap<GfString_c, int, GfMapKeyNoSort> unordered;
    for (const char* key : inserted) {
        ordered.Insert(key, 1, false);
        unordered.Insert(key, 1, false);
    }
    EXPECT_EQ(StringKeys(ordered),
              (std::vector<std::string>{"", "B", "a", "abc", "abd", "zz", "\xE9t"}));
    EXPECT_EQ(StringKeys(unordered),
              (std::vector<std::string>{"abd", "zz", "\xE9t", "abc", "", "a", "B"}));
}

TEST(GfMap, StringKeysUseCachedHashesOnlyAsAShortCut) {
    GfMap<GfString_c, int, GfMapKeyNoSort> map;
    GfString_c hashed("title");
    // Only this key gets its hash assigned by hand. The lookup with plain below must still match
    // it by text.
    hashed.hash = GfHashString("title");
    map.Insert(hashed, 1, false);

    const GfString_c plain("title");
    EXPECT_TRUE(map.Contains(plain));
    EXPECT_EQ(*map.Insert(plain, 2, false), 2);
    EXPECT_EQ(map.Items().Count(), 1);

    // Same text, different known hashes: told apart without looking at the bytes.
    GfString_c otherHash("title");
    otherHash.hash = hashed.hash + 1;
    EXPECT_FALSE(map.Contains(otherHash));
    // Duplicates are not allowed here, yet the count grows to 2, because the differing hash makes
    // this a new key.
    map.Insert(otherHash, 3, false);
    EXPECT_EQ(map.Items().Count(), 2);

    // A stored key keeps the hash it was inserted with.
    EXPECT_EQ(map.Items().At(0).key.hash, hashed.hash);
}

TEST(GfMap, GetOfAbsentKeyGivesTheReadOnlyDefault) {
    static_assert(std::is_same<decltype(std::declval<Ordered&>().Get(0)), const int*>::value,
                  "the shared default must not be writable");
    Ordered map;
    map.Insert(2, 20, false);
    const int* miss = map.Get(9);
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(*miss, 0);
    // Two different absent keys give the same address, so all misses share one default object, and
    // writing through it would change the result of later misses.
    EXPECT_EQ(map.Get(8), miss);
    EXPECT_EQ(map.GetPtr(9), nullptr);
    EXPECT_EQ(map.Items().Count(), 1);

    // For a pointer value type the default is a null pointer. Get still returns a valid address,
    // which is why the result can be dereferenced.
    GfMap<GfString_c, int*, GfMapKeyNoSort> pointers;
    EXPECT_EQ(*pointers.Get("missing"), nullptr);
}

TEST(GfMap, GetOrAddAddsOnlyWhenAbsent) {
    Ordered map;
    map.Insert(1, 10, false);
    map.Insert(5, 50, false);

    int* added = map.GetOrAdd(3);
    EXPECT_EQ(*added, 0);
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 5}));
    *added = 30;
    EXPECT_EQ(*map.Get(3), 30);
    // The default value is untouched by writing the new item.
    EXPECT_EQ(*map.Get(4), 0);

    // The key is present, so the offered 99 is ignored and the stored 50 comes back.
    EXPECT_EQ(*map.GetOrAdd(5, 99), 50);
    EXPECT_EQ(*map.GetOrAdd(3), 30);
    EXPECT_EQ(*map.GetOrAdd(7, 70), 70);
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 5, 7}));
}

TEST(GfMap, TryGetCopiesOnlyWhenPresent) {
    Unordered map;
    map.Insert(4, 40, false);
    int destination = -1;
    EXPECT_FALSE(map.TryGet(3, destination));
    EXPECT_EQ(destination, -1);
    EXPECT_TRUE(map.TryGet(4, destination));
    EXPECT_EQ(destination, 40);
}

TEST(GfMap, SearchesLeaveTheCursorOnTheMatchOrTheLastItem) {
    Unordered map;
    for (int key : {5, 1, 3}) {
        map.Insert(key, key, false);
    }
    EXPECT_TRUE(map.Contains(1));
    EXPECT_EQ(CursorKey(map), 1);
    // A failed search passes every item and rests on the last one, here 3, instead of leaving the
    // list without a cursor.
    EXPECT_FALSE(map.Contains(9));
    EXPECT_EQ(CursorKey(map), 3);
    map.Get(5);
    EXPECT_EQ(CursorKey(map), 5);

    Unordered empty;
    EXPECT_FALSE(empty.Contains(1));
    EXPECT_EQ(CursorKey(empty), -1);
}

TEST(GfMap, RemoveMovesTheCursorToTheFollowingItem) {
    Ordered map;
    for (int key : {1, 2, 3}) {
        map.Insert(key, key, false);
    }
    EXPECT_TRUE(map.Remove(2));
    EXPECT_EQ(CursorKey(map), 3);
    // 3 is the last item, so nothing follows it and the list is left without a cursor.
    EXPECT_TRUE(map.Remove(3));
    EXPECT_EQ(CursorKey(map), -1);
    EXPECT_FALSE(map.Remove(3));
    EXPECT_EQ(Keys(map), (std::vector<int>{1}));

    // Only the first of two equal keys goes.
    map.Insert(1, 11, true);
    // The duplicate with value 11 stands in front and is the one removed, so Get finds the
    // original item with value 1 again.
    EXPECT_TRUE(map.Remove(1));
    EXPECT_EQ(*map.Get(1), 1);
}

TEST(GfMap, FloatTimesOrderAndDoNotDuplicate) {
    GfMap<float, GfList<GfString_c>, GfMapKeyLesser> events;
    // The first call for a time creates an empty list and later calls return the same one, so
    // "land" and "dust" both end up under 0.5. These times are exact in binary, which makes
    // comparing them for equality dependable.
    events.GetOrAdd(0.5f)->PushBack("land");
    events.GetOrAdd(0.25f)->PushBack("jump");
    events.GetOrAdd(0.5f)->PushBack("dust");
    EXPECT_EQ(events.Get(0.25f)->Count(), 1);
    events.Insert(0.25f, GfList<GfString_c>(), false);  // replaces, adds no second 0.25
    EXPECT_EQ(Keys(events), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(events.Get(0.5f)->Count(), 2);
    EXPECT_EQ(events.Get(0.25f)->Count(), 0);
    EXPECT_EQ(events.Get(0.75f)->Count(), 0);
}

TEST(GfMap, CopyHoldsItsOwnItemsAndTheCursor) {
    GfMap<GfString_c, int, GfMapKeyNoSort> params;
    params.Insert("level", 3, false);
    params.Insert("episode", 1, false);
    params.Insert("mode", 2, false);
    // Called only for its side effect: it puts the cursor on "episode", the middle item, so the
    // copy below can be checked for the same position.
    params.Contains("episode");

    GfMap<GfString_c, int, GfMapKeyNoSort> copy(params);
    EXPECT_EQ(StringKeys(copy), (std::vector<std::string>{"level", "episode", "mode"}));
    EXPECT_EQ(copy.Items().GetCurrent().key, GfString_c("episode"));
    *copy.GetPtr("level") = 9;
    EXPECT_EQ(*params.Get("level"), 3);

    GfMap<GfString_c, int, GfMapKeyNoSort> assigned;
    // Assignment must discard this item, not merge it with the source's three.
    assigned.Insert("old", 0, false);
    assigned = params;
    EXPECT_EQ(StringKeys(assigned), (std::vector<std::string>{"level", "episode", "mode"}));
    params.Remove("mode");
    EXPECT_EQ(assigned.Items().Count(), 3);
}

}  // namespace

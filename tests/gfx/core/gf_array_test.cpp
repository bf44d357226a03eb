/*
 * Exercises GfArray through its public fields as well as its calls, so a change to capacity, count
 * or buffer shows up directly. Many tests start from Filled, whose elements are their index times
 * ten, so order and survival across a reallocation can be read back. The capacities rest on one
 * growth rule: when the buffer is too small, the new capacity is the needed count plus growStep,
 * 64 in a new array. Later tests cover aliasing, ownership, failed allocations and index checks.
 */
#include "gfx/core/gf_array.h"

#include <gtest/gtest.h>

#include "gfx/core/gf_string.h"
#include "tests/gfx/core/gf_failing_alloc.h"

namespace {

// The first push sets the capacity to 0 + 1 + 64 = 65, so Filled(n) has capacity 65 for n from 1
// to 65.
GfArray<int> Filled(int n, int capacityFirst = 0) {
    GfArray<int> a;
    if (capacityFirst > 0) {
        a.Reserve(capacityFirst, true, true);
    }
    for (int i = 0; i < n; ++i) {
        a.PushBack(i * 10);
    }
    return a;
}

TEST(GfArray, NewArrayIsEmptyAndFreeKeepsItSo) {
    GfArray<int> a;
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.growStep, 64);
    a.Free();
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.growStep, 64);
}

TEST(GfArray, PushBackGrowsToCountPlusOnePlusStep) {
    struct Step {
        int push;  // 1-based push number
        int capacity;
    };
    // Push 65 still fits. Push 66 finds the array full and goes to 65 + 1 + 64 = 130, and push 131
    // goes to 130 + 1 + 64 = 195.
    const Step steps[] = {{1, 65}, {65, 65}, {66, 130}, {130, 130}, {131, 195}};
    GfArray<int> a;
    int push = 0;
    for (const Step& s : steps) {
        while (push < s.push) {
            ++push;
            // PushBack returns the new count, which here equals the push number.
            ASSERT_EQ(a.PushBack(push), push);
        }
        EXPECT_EQ(a.capacity, s.capacity) << "after push " << s.push;
    }
    for (int i = 0; i < a.count; ++i) {
        ASSERT_EQ(a.items[i], i + 1);
    }
}

TEST(GfArray, ReserveFollowsShrinkAndKeepRules) {
    struct Case {
        int newCapacity;
        bool allowShrink;
        bool keep;
        int result;
        int capacity;
        int count;
    };
    // The result is the capacity after the call. A reallocation without keep drops the count to 0,
    // and a shrink with keep cuts it to the new capacity.
    const Case cases[] = {
        {10, false, true, 65, 65, 5},  // smaller without shrink: unchanged
        {65, true, false, 65, 65, 5},  // same capacity: unchanged even without keep
        {3, true, true, 3, 3, 3},      // shrink keeps the first three
        {100, false, false, 100, 100, 0}, {100, false, true, 100, 100, 5},
        {0, true, true, 0, 0, 0},     // frees
        {0, false, true, 65, 65, 5},  // refused without shrink
    };
    for (const Case& c : cases) {
        GfArray<int> a = Filled(5);
        ASSERT_EQ(a.capacity, 65);
        EXPECT_EQ(a.Reserve(c.newCapacity, c.allowShrink, c.keep), c.result) << c.newCapacity;
        EXPECT_EQ(a.capacity, c.capacity) << c.newCapacity;
        EXPECT_EQ(a.count, c.count) << c.newCapacity;
        // The buffer pointer is null exactly when the capacity is 0.
        EXPECT_EQ(a.items == nullptr, c.capacity == 0);
        for (int i = 0; i < a.count; ++i) {
            EXPECT_EQ(a.items[i], i * 10);
        }
    }
}

TEST(GfArray, AssignmentSizesTheTargetByTheSource) {
    const GfArray<int> source = Filled(10);
    struct Case {
        int targetCapacity;
        int capacity;
    };
    // Capacities 0 and 5 cannot hold ten elements, so the target goes to 10 + 64 = 74. With 20 it
    // has room and keeps its capacity.
    const Case cases[] = {{0, 74}, {5, 74}, {20, 20}};
    for (const Case& c : cases) {
        GfArray<int> target;
        if (c.targetCapacity > 0) {
            target.Reserve(c.targetCapacity, true, false);
        }
        target = source;
        EXPECT_EQ(target.capacity, c.capacity) << c.targetCapacity;
        ASSERT_EQ(target.count, 10);
        EXPECT_NE(target.items, source.items);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(target.items[i], i * 10);
        }
    }
}

TEST(GfArray, AssigningAnEmptyArrayKeepsTheBuffer) {
    GfArray<int> target = Filled(7);
    int* buffer = target.items;
    const GfArray<int> empty;
    target = empty;
    EXPECT_EQ(target.count, 0);
    EXPECT_EQ(target.capacity, 65);
    EXPECT_EQ(target.items, buffer);
}

TEST(GfArray, AppendReallocatesAndKeepsOrder) {
    GfArray<int> a = Filled(64);
    ASSERT_EQ(a.capacity, 65);
    GfArray<int> b;
    b.PushBack(-1);
    b.PushBack(-2);
    b.PushBack(-3);
    a.Append(b);
    // The 64 + 3 = 67 elements do not fit in 65, so the capacity becomes 67 + 64 = 131.
    EXPECT_EQ(a.capacity, 131);
    ASSERT_EQ(a.count, 67);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(a.items[i], i * 10);
    }
    EXPECT_EQ(a.items[64], -1);
    EXPECT_EQ(a.items[66], -3);

    GfArray<int> empty;
    empty.Append(b);
    EXPECT_EQ(empty.capacity, 67);
    EXPECT_EQ(empty.count, 3);
    empty.Append(GfArray<int>());
    EXPECT_EQ(empty.count, 3);
}

TEST(GfArray, AppendingItselfAcrossAReallocationDoubles) {
    GfArray<int> a = Filled(65);
    // The array must be full here, so that the append replaces the very buffer it is reading from.
    ASSERT_EQ(a.capacity, 65);
    a.Append(a);
    ASSERT_EQ(a.count, 130);
    for (int i = 0; i < 65; ++i) {
        ASSERT_EQ(a.items[i], i * 10);
        ASSERT_EQ(a.items[65 + i], i * 10);
    }
}

TEST(GfArray, PushingItsOwnElementWhenFullCopiesItFirst) {
    GfArray<GfString_c> a;
    for (int i = 0; i < 65; ++i) {
        a.PushBack(GfString_c("item"));
    }
    a.items[0] = "first";
    // Full again, so the push reallocates while its argument refers into the old buffer. The value
    // has to be copied before that buffer goes.
    ASSERT_EQ(a.count, a.capacity);
    EXPECT_EQ(a.PushBack(a.items[0]), 66);
    EXPECT_STREQ(a.items[65].c_str(), "first");
}

TEST(GfArray, CopiesAreDeepAndMovesTakeTheBuffer) {
    GfArray<GfString_c> a;
    a.PushBack(GfString_c("one"));
    a.PushBack(GfString_c("two"));
    {
        GfArray<GfString_c> copy(a);
        ASSERT_EQ(copy.count, 2);
        EXPECT_NE(copy.items, a.items);
        copy.items[0] = "changed";
    }
    EXPECT_STREQ(a.items[0].c_str(), "one");

    GfString_c* buffer = a.items;
    GfArray<GfString_c> moved(std::move(a));
    EXPECT_EQ(moved.items, buffer);
    EXPECT_EQ(moved.count, 2);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.capacity, 0);
    // A moved-from array can be assigned to again, and the same buffer comes back without a copy.
    a = std::move(moved);
    EXPECT_EQ(a.items, buffer);
    EXPECT_STREQ(a.items[1].c_str(), "two");
}

TEST(GfArray, StringElementsAreConstructedForTheWholeCapacityAndKeepHashes) {
    GfArray<GfString_c> a;
    GfString_c key("key");
    // Set by hand, so the checks below can tell whether pushing, reallocating and assigning carry
    // the hash along with the text.
    key.hash = GfHashString("key");
    a.PushBack(key);
    // Positions past count hold constructed empty strings.
    EXPECT_EQ(a.items[64].length, 1);
    EXPECT_STREQ(a.items[64].c_str(), "");

    a.Reserve(200, false, true);
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.items[0].hash, GfHashString("key"));
    EXPECT_STREQ(a.items[0].c_str(), "key");

    GfArray<GfString_c> b;
    b = a;
    EXPECT_EQ(b.items[0].hash, GfHashString("key"));
}

TEST(GfArray, FailedAllocationLeavesTheArrayUnchanged) {
    // 65 elements fill the capacity, so the next push needs an allocation.
    GfArray<int> a = Filled(65);
    int* buffer = a.items;
    // Filled before the failing block, because filling it allocates too.
    GfArray<int> other = Filled(3);
    {
        gf_test::FailingAllocations failing;
        EXPECT_EQ(a.PushBack(7), -1);
        // A failed Reserve returns 0, although the old buffer and its capacity of 65 stay in
        // place.
        EXPECT_EQ(a.Reserve(500, false, true), 0);
        a.Append(other);
        GfArray<int> empty;
        empty = other;
        EXPECT_EQ(empty.count, 0);
        EXPECT_EQ(empty.capacity, 0);
        GfArray<int> fresh;
        EXPECT_EQ(fresh.PushBack(1), -1);
        EXPECT_EQ(fresh.count, 0);
    }
    EXPECT_EQ(a.items, buffer);
    EXPECT_EQ(a.count, 65);
    EXPECT_EQ(a.capacity, 65);
    EXPECT_EQ(a.items[64], 640);
}

int g_asserts = 0;
void CountAssert(const char*, const char*, int) {
    ++g_asserts;
}

TEST(GfArray, IndexingPastCountAsserts) {
    GfAssertHandler old = GfSetAssertHandler(CountAssert);
    g_asserts = 0;
    // The capacity is 65, so index 2 lies past count but inside the buffer. CountAssert returns,
    // so the access goes on after the assert.
    GfArray<int> a = Filled(2);
    (void)a[1];
    EXPECT_EQ(g_asserts, 0);
    (void)a[2];
    EXPECT_EQ(g_asserts, 1);
    GfSetAssertHandler(old);
}

}  // namespace

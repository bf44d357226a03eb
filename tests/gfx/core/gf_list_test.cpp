/*
 * Exercises the linked list, stack and queue templates on short sequences whose whole state can be
 * read as text. Order turns the items into a string through a separate walker, while Cursor shows
 * the item under the sequence's own cursor, so a test can check the two independently. Insertion,
 * removal and search work through that cursor, so the order of calls inside a test matters.
 * Tracked counts live instances to show which operations destroy items and which only drop nodes.
 */
#include "gfx/core/gf_list.h"

#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

// The items front to back, read with a walker so the cursor is not disturbed.
std::string Order(const GfDoubleLinkedSequence<char>& seq) {
    std::string out;
    for (GfListIterator<char> it(seq); !it.IsAtEnd(); it.Next()) {
        out += it.GetCurrent();
    }
    return out;
}

// The cursor's item, or '-' when there is no cursor node.
char Cursor(GfDoubleLinkedSequence<char>& seq) {
    // The pointer form tells a missing cursor from a stored item; GetCurrent would answer with the
    // default item instead.
    const char* item = seq.GetCurrentPtr();
    return item != nullptr ? *item : '-';
}

// The list comes back without a cursor, because pushing sets none. Tests must place one before
// they use cursor operations.
GfList<char> Make(const char* items) {
    GfList<char> list;
    for (const char* p = items; *p != 0; ++p) {
        list.PushBack(*p);
    }
    return list;
}

// Puts the cursor on the given item with a walk from the front.
void PutCursorOn(GfDoubleLinkedSequence<char>& seq, char item) {
    // Contains searches from the front and stops on the first match, so with duplicate items the
    // cursor lands on the earliest one.
    ASSERT_TRUE(seq.Contains(item));
}

TEST(GfDoubleLinkedSequence, EmptySequenceGivesDefaultsAndFalse) {
    GfList<int> list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_EQ(list.GetCurrentPtr(), nullptr);
    EXPECT_FALSE(list.First());
    EXPECT_FALSE(list.Last());
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.RemoveCurrent());
    EXPECT_FALSE(list.InsertBeforeCursor(4));
    // The default item is also 0, but it is not part of the sequence and must not be found.
    EXPECT_FALSE(list.Contains(0));
    EXPECT_EQ(list.Count(), 0);

    GfList<int*> pointers;
    EXPECT_EQ(pointers.At(0), nullptr);
}

TEST(GfDoubleLinkedSequence, DefaultItemIsReadOnly) {
    // The list here is not const, so the check proves that even a writable list returns a const
    // reference.
    static_assert(std::is_same<decltype(std::declval<GfList<int>&>().At(0)), const int&>::value,
                  "misses must not hand out a writable default");
    static_assert(
        std::is_same<decltype(std::declval<GfList<int>&>().GetCurrent()), const int&>::value,
        "misses must not hand out a writable default");

    GfList<int> list;
    list.PushBack(5);
    *list.AtPtr(0) = 6;  // writers go through the pointer forms
    EXPECT_EQ(list.At(0), 6);
    EXPECT_EQ(list.AtPtr(1), nullptr);
    EXPECT_EQ(list.AtPtr(-1), nullptr);
    EXPECT_EQ(list.At(1), 0);
}

TEST(GfDoubleLinkedSequence, AtOutOfRangeGivesDefaultAndMovesNothing) {
    GfList<char> list = Make("abc");
    // The cursor stands in the middle, so the reads at 0 and 2 would show a shift in either
    // direction.
    PutCursorOn(list, 'b');
    EXPECT_EQ(list.At(-1), '\0');
    EXPECT_EQ(list.At(list.Count()), '\0');
    EXPECT_EQ(list.At(0), 'a');
    EXPECT_EQ(list.At(2), 'c');
    EXPECT_EQ(Cursor(list), 'b');
}

TEST(GfDoubleLinkedSequence, PushesKeepOrderAndLeaveTheCursor) {
    GfList<char> list;
    list.PushBack('a');
    list.PushBack('b');
    list.PushFront('c');
    EXPECT_EQ(Order(list), "cab");
    EXPECT_EQ(Cursor(list), '-');
    EXPECT_EQ(list.Count(), 3);

    // With the cursor on a middle item, one push goes in before it and one after it, and neither
    // may move it.
    PutCursorOn(list, 'a');
    list.PushFront('d');
    list.PushBack('e');
    EXPECT_EQ(Order(list), "dcabe");
    EXPECT_EQ(Cursor(list), 'a');
}

TEST(GfDoubleLinkedSequence, InsertBeforeCursorNeedsACursorAndMovesOntoTheNewNode) {
    GfList<char> list = Make("ab");
    EXPECT_FALSE(list.InsertBeforeCursor('x'));
    EXPECT_EQ(Order(list), "ab");

    PutCursorOn(list, 'b');
    // The new node goes between a and b, and the cursor steps back from b onto x.
    EXPECT_TRUE(list.InsertBeforeCursor('x'));
    EXPECT_EQ(Order(list), "axb");
    EXPECT_EQ(Cursor(list), 'x');

    // At the front it becomes the new first node.
    ASSERT_TRUE(list.First());
    EXPECT_TRUE(list.InsertBeforeCursor('y'));
    EXPECT_EQ(Order(list), "yaxb");
    EXPECT_EQ(Cursor(list), 'y');
    // Stepping from y to a proves that the new first node is linked to the old one.
    ASSERT_TRUE(list.Next());
    EXPECT_EQ(Cursor(list), 'a');
}

// The result field is what RemoveCurrent returns: whether a cursor is left, not whether a node was
// removed. In the false rows the item is gone all the same.
struct RemoveCase {
    const char* items;
    char cursorOn;
    bool result;
    const char* after;
    char cursorAfter;
};

TEST(GfDoubleLinkedSequence, RemoveCurrentMovesTheCursorForward) {
    // On "abc" with the cursor on b, c follows and takes the cursor. On "ab" with the cursor on b
    // nothing follows, so the call gives false and leaves "a" without a cursor.
    const RemoveCase cases[] = {
        {"ab", 'a', true, "b", 'b'},
        {"abc", 'b', true, "ac", 'c'},
        {"ab", 'b', false, "a", '-'},
        {"a", 'a', false, "", '-'},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " on " + c.cursorOn);
        GfList<char> list = Make(c.items);
        PutCursorOn(list, c.cursorOn);
        EXPECT_EQ(list.RemoveCurrent(), c.result);
        EXPECT_EQ(Order(list), c.after);
        EXPECT_EQ(Cursor(list), c.cursorAfter);
    }
}

TEST(GfStack, RemoveCurrentMovesTheCursorBack) {
    // The stack looks to the previous node instead. On "abc" the cursor goes from b to a, and on
    // "ab" removing a leaves no cursor although b is still there.
    const RemoveCase cases[] = {
        {"ab", 'b', true, "a", 'a'},
        {"abc", 'b', true, "ac", 'a'},
        {"ab", 'a', false, "b", '-'},
        {"a", 'a', false, "", '-'},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " on " + c.cursorOn);
        GfStack<char> stack;
        for (const char* p = c.items; *p != 0; ++p) {
            stack.PushBack(*p);
        }
        PutCursorOn(stack, c.cursorOn);
        EXPECT_EQ(stack.RemoveCurrent(), c.result);
        EXPECT_EQ(Order(stack), c.after);
        EXPECT_EQ(Cursor(stack), c.cursorAfter);
    }
}

TEST(GfStack, PopLeavesTheCursorOnTheNewTop) {
    GfStack<char> stack;
    stack.PushBack('a');
    stack.PushBack('b');
    stack.PushBack('c');
    // Pushing places no cursor, so Last has to come before the first pop. After that each pop
    // leaves the cursor ready for the next.
    ASSERT_TRUE(stack.Last());
    EXPECT_EQ(stack.GetCurrent(), 'c');
    EXPECT_TRUE(stack.RemoveCurrent());
    EXPECT_EQ(Cursor(stack), 'b');
    EXPECT_EQ(Order(stack), "ab");
}

TEST(GfDoubleLinkedSequence, ContainsLeavesTheCursorOnTheMatchOrTheLastNode) {
    GfList<char> list = Make("abcb");
    EXPECT_TRUE(list.Contains('b'));
    ASSERT_TRUE(list.Next());  // on the first b, so the next is c
    EXPECT_EQ(Cursor(list), 'c');

    EXPECT_FALSE(list.Contains('z'));
    // A failed search ends on the last node, here the second b at index 3.
    EXPECT_EQ(Cursor(list), 'b');
    EXPECT_FALSE(list.Next());  // on the last node

    GfList<char> empty;
    EXPECT_FALSE(empty.Contains('a'));
    EXPECT_EQ(Cursor(empty), '-');
}

TEST(GfDoubleLinkedSequence, CursorFollowsAMixOfInsertionsAndRemovals) {
    GfList<char> list = Make("abcd");
    PutCursorOn(list, 'c');
    EXPECT_TRUE(list.RemoveCurrent());  // a b d, on d
    EXPECT_EQ(Cursor(list), 'd');
    // Without this push d would be the last node, and removing it further down would leave no
    // cursor.
    list.PushBack('e');                         // cursor stays on d, which now has a follower
    EXPECT_TRUE(list.InsertBeforeCursor('x'));  // a b x d e, on x
    EXPECT_TRUE(list.Next());
    EXPECT_EQ(Cursor(list), 'd');
    EXPECT_TRUE(list.RemoveCurrent());  // a b x e, on e
    EXPECT_EQ(Cursor(list), 'e');
    EXPECT_FALSE(list.RemoveCurrent());  // a b x, none
    EXPECT_EQ(Cursor(list), '-');
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(Order(list), "abx");
    EXPECT_EQ(list.At(2), 'x');
    EXPECT_EQ(list.At(3), '\0');

    list.Clear();
    EXPECT_EQ(Cursor(list), '-');
    EXPECT_EQ(list.Count(), 0);
    list.PushBack('q');  // usable after Clear
    EXPECT_EQ(Order(list), "q");
}

TEST(GfQueue, DequeueTakesTheFront) {
    GfQueue<char> queue;
    EXPECT_EQ(queue.Dequeue(), '\0');
    EXPECT_EQ(queue.Count(), 0);

    queue.Enqueue('a');
    queue.Enqueue('b');
    EXPECT_EQ(queue.Dequeue(), 'a');
    EXPECT_EQ(Order(queue), "b");
    // Dequeue leaves the cursor on the new front, and with the last item gone there is none.
    EXPECT_EQ(Cursor(queue), 'b');
    EXPECT_EQ(queue.Dequeue(), 'b');
    EXPECT_EQ(Cursor(queue), '-');
    EXPECT_TRUE(queue.IsEmpty());
}

// Counts live instances, to see which operations destroy items.
struct Tracked {
    static int live;
    Tracked() { ++live; }
    // Declaring a copy constructor suppresses the implicit move constructor, so temporaries passed
    // to a list are counted as copies too.
    Tracked(const Tracked&) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    virtual ~Tracked() { --live; }
};
int Tracked::live = 0;

TEST(GfList, ClearDropsPointersAndDestroyWithItemsDeletesThem) {
    // The counter is shared by the tests in this process, so each test that uses it starts from
    // zero.
    Tracked::live = 0;
    Tracked* a = new Tracked;
    Tracked* b = new Tracked;
    {
        GfList<Tracked*> list;
        list.PushBack(a);
        list.PushBack(b);
        list.Clear();
        // Clear frees the nodes but not the objects they point to, so a and b can be added again.
        EXPECT_EQ(Tracked::live, 2);

        list.PushBack(a);
        // A null item must pass through DestroyWithItems without harm and without changing the
        // count.
        list.PushBack(nullptr);
        list.PushBack(b);
        list.DestroyWithItems();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(list.Count(), 0);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(GfList, ValueItemsAreDestroyedWithTheirNodes) {
    Tracked::live = 0;
    {
        GfList<Tracked> list;
        list.PushBack(Tracked());
        list.PushBack(Tracked());
        list.PushBack(Tracked());
        // The temporaries are gone by the end of each push, so this is 3 + 1 = 4, and the removal
        // below brings it to 3.
        const int withDefault = Tracked::live;  // three items plus the default item
        ASSERT_TRUE(list.First());
        list.RemoveCurrent();
        EXPECT_EQ(Tracked::live, withDefault - 1);
        GfQueue<Tracked> queue;
        queue.Enqueue(Tracked());
        // The returned item is a temporary that dies with this statement, leaving just the queue's
        // default item.
        queue.Dequeue();
        list.Clear();
        EXPECT_EQ(Tracked::live, 2);  // the two default items
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(GfDoubleLinkedSequence, CopyKeepsTheCursorPositionAndOwnsItsNodes) {
    GfList<char> source = Make("abc");
    PutCursorOn(source, 'b');
    GfList<char> copy(source);
    EXPECT_EQ(Order(copy), "abc");
    EXPECT_EQ(Cursor(copy), 'b');
    // Were the nodes shared, this removal would also take b out of the source.
    ASSERT_TRUE(copy.RemoveCurrent());
    EXPECT_EQ(Order(source), "abc");
    EXPECT_EQ(Cursor(source), 'b');

    GfList<char> assigned = Make("xyz");
    // The target has a cursor of its own, which the assignment must replace with the source's
    // position.
    PutCursorOn(assigned, 'x');
    assigned = source;
    EXPECT_EQ(Order(assigned), "abc");
    EXPECT_EQ(Cursor(assigned), 'b');

    source.RemoveCurrent();  // a c, on c
    GfList<char>& alias = source;
    // Self-assignment must keep items and cursor; clearing the target first would destroy what is
    // about to be copied.
    source = alias;
    EXPECT_EQ(Order(source), "ac");
    EXPECT_EQ(Cursor(source), 'c');

    GfList<char> noCursor = Make("pq");
    assigned = noCursor;
    EXPECT_EQ(Cursor(assigned), '-');
}

TEST(GfDoubleLinkedSequence, ContainsComparesDelegatesByBinding) {
    struct Target {
        void Fire() {}
        void Other() {}
    } target;
    GfList<GfDelegate<void>> callbacks;
    // Both delegates share one target object and differ in the method, so a comparison of objects
    // alone would stop at index 0.
    callbacks.PushBack(GfDelegate<void>(&target, &Target::Other));
    callbacks.PushBack(GfDelegate<void>(&target, &Target::Fire));
    EXPECT_TRUE(callbacks.Contains(GfDelegate<void>(&target, &Target::Fire)));
    EXPECT_EQ(callbacks.GetCurrentPtr(), callbacks.AtPtr(1));
    EXPECT_FALSE(callbacks.Contains(GfDelegate<void>()));
}

TEST(GfListIterator, WalksInOrderAndLeavesTheListAlone) {
    GfList<char> list = Make("abc");
    PutCursorOn(list, 'b');
    std::string seen;
    std::string indices;
    {
        GfListIterator<char> it(list);
        EXPECT_FALSE(it.IsAtEnd());
        while (!it.IsAtEnd()) {
            seen += it.GetCurrent();
            // Turns the index into a digit, so index 2 adds '2' and the walk reads as "012".
            indices += static_cast<char>('0' + it.GetIndex());
            it.Next();
        }
        // Past the end it still stands on the last node.
        EXPECT_EQ(it.GetCurrent(), 'c');
        EXPECT_EQ(it.GetIndex(), 2);
        EXPECT_FALSE(it.Next());
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(indices, "012");
    EXPECT_EQ(Cursor(list), 'b');
    EXPECT_EQ(Order(list), "abc");
    EXPECT_EQ(list.Count(), 3);

    GfList<char> empty;
    GfListIterator<char> none(empty);
    EXPECT_TRUE(none.IsAtEnd());
    EXPECT_EQ(none.GetCurrent(), '\0');
    EXPECT_FALSE(none.Next());
    EXPECT_EQ(none.GetIndex(), 0);
}

TEST(GfListIterator, SeesNodesAddedBehindItDuringTheWalk) {
    GfList<int> list;
    list.PushBack(1);
    int sum = 0;
    for (GfListIterator<int> it(list); !it.IsAtEnd(); it.Next()) {
        sum += it.GetCurrent();
        // Item 1 adds 2, item 2 adds 3, and 3 adds nothing, so the sum is 1 + 2 + 3 = 6. The
        // walker must read the next link when it steps, not earlier, or it would stop after 1.
        if (it.GetCurrent() < 3) {
            list.PushBack(it.GetCurrent() + 1);
        }
    }
    EXPECT_EQ(sum, 6);
}

}  // namespace

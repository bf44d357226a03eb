// Tests of the value stack and the call stack: checked accesses, fallbacks, growth and limits.
#include "gfx/korvu/korvu_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/korvu/korvu_limits.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

using Strings = std::vector<std::string>;

// A stack holding 1, 2 below a frame that starts at height 2 and holds the given values.
struct Framed {
    KorvuStack stack;
    // The two sentinels go in before frameBase moves to 2, so Item(i) of the frame is values[2 +
    // i] and the count is 2 plus the size of frame.
    explicit Framed(const std::vector<KorvuVar>& frame) {
        stack.Push(KInt(1));
        stack.Push(KInt(2));
        stack.frameBase = 2;
        for (const KorvuVar& v : frame) {
            stack.Push(v);
        }
    }
};

}  // namespace

TEST(KorvuStack, FailedChecksReportAndFallBackOnTheScratchValue) {
    struct Case {
        const char* what;
        std::vector<KorvuVar> frame;
        // Returns a reference, not a value, so that the test can compare the address of the slot
        // it got with that of the scratch value.
        KorvuVar& (*access)(KorvuStack&);
        Strings errors;
    };
    const Case cases[] = {
        {"Item of an empty frame",
         {},
         [](KorvuStack& s) -> KorvuVar& { return s.Item(0); },
         {"Stack is empty"}},
        {"Item past the frame",
         {KInt(5)},
         [](KorvuStack& s) -> KorvuVar& { return s.Item(1); },
         {"Index is out of range"}},
        {"TopItem of an empty frame",
         {},
         [](KorvuStack& s) -> KorvuVar& { return s.TopItem(); },
         {"Stack is empty"}},
        {"TopItemMinusOne of one value",
         {KInt(5)},
         [](KorvuStack& s) -> KorvuVar& { return s.TopItemMinusOne(); },
         {"Stack is size is too small"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Framed framed(c.frame);
        KorvuErrorLog log;
        KorvuVar& got = c.access(framed.stack);
        EXPECT_EQ(&got, &KorvuScratch());
        EXPECT_EQ(got.tag, KorvuType::Undefined);
        got.SetString("lost");  // a write into the fallback reaches no slot
        // Read through a second KorvuScratch() call: the tag must be Undefined again although got
        // has just been made a string.
        EXPECT_EQ(KorvuScratch().tag, KorvuType::Undefined);
        EXPECT_EQ(log.Messages(), c.errors);
        // A failed access must leave the height alone, and the sentinel 2 directly below the frame
        // must keep its value.
        EXPECT_EQ(framed.stack.count, 2 + static_cast<int32_t>(c.frame.size()));
        EXPECT_EQ(KorvuDescribe(framed.stack.values[1]), "2");
    }

    // Pop never reaches below the frame.
    Framed framed({KText("top")});
    KorvuErrorLog log;
    // The first Pop removes "top" and brings count from 3 to frameBase, 2. The second finds the
    // frame empty, so there is one report and the sentinels stay.
    framed.stack.Pop();
    framed.stack.Pop();
    EXPECT_EQ(framed.stack.count, 2);
    EXPECT_EQ(log.Messages(), Strings{"Stack is empty"});
    EXPECT_EQ(log.Labels(), Strings{"KorvuStack::Pop"});

    // Inside the frame the accesses reach the slots.
    Framed two({KInt(10), KInt(20)});
    EXPECT_EQ(&two.stack.Item(1), &two.stack.values[3]);
    EXPECT_EQ(&two.stack.TopItem(), &two.stack.values[3]);
    EXPECT_EQ(&two.stack.TopItemMinusOne(), &two.stack.values[2]);
}

TEST(KorvuStack, GrowsFrom128ByDoublingAndReferencesFollowTheSlots) {
    KorvuStack stack;
    EXPECT_EQ(stack.capacity, 0);
    stack.Push(KText("zero"));
    EXPECT_EQ(stack.capacity, 128);
    KorvuVar ref;
    // Taken while the capacity is 128, so that following it later proves the anchor leads to the
    // slots at their new place after growth.
    ref.SetRef(stack.GetAnchor(), 0);
    // 128 more pushes make 129 values, and the last one forces the step from 128 to 256. Each
    // copies its predecessor, so "zero" has to survive every push to reach slot 128.
    for (int32_t i = 1; i < 129; ++i) {
        stack.Push(stack.values[i - 1]);  // the source is a slot that growth moves
    }
    EXPECT_EQ(stack.capacity, 256);
    EXPECT_STREQ(stack.values[128].GetString(), "zero");
    EXPECT_EQ(ref.Follow(), &stack.values[0]);
    ref.Follow()->SetInt(3);
    EXPECT_EQ(KorvuDescribe(stack.values[0]), "3");

    // A slot popped away designates nothing.
    KorvuVar high;
    // Slot 128 is live here, as count is 129. PopTo(100) then puts it above the top while its
    // storage still exists, so validity has to depend on count and not on capacity.
    high.SetRef(stack.GetAnchor(), 128);
    stack.PopTo(100);
    KorvuErrorLog log;
    EXPECT_EQ(high.Follow(), &KorvuScratch());
    EXPECT_EQ(log.Messages(), Strings{"Reference is no longer valid"});
}

TEST(KorvuStack, LimitsStopGrowth) {
    KorvuLimits narrow;
    // 200 lies between 128 and 256, so the second growth has to stop at the limit instead of
    // doubling.
    narrow.maxStackValues = 200;
    narrow.maxCallDepth = 130;
    ScopedLimits limits(narrow);
    KorvuErrorLog log;
    KorvuStack stack;
    int32_t pushed = 0;
    // The failing push ends the loop and makes the one report; the bound of 1000 only keeps the
    // test finite if the limit does not hold.
    while (stack.Push(KInt(pushed)) && pushed < 1000) {
        ++pushed;
    }
    EXPECT_EQ(pushed, 200);
    EXPECT_EQ(stack.capacity, 200);
    KorvuEnvStack calls;
    int32_t frames = 0;
    while (calls.Push({0, 0}) && frames < 1000) {
        ++frames;
    }
    EXPECT_EQ(frames, 130);
    EXPECT_EQ(log.Messages(), (Strings{"Stack is full", "Call stack is full"}));
}

TEST(KorvuEnvStack, EmptyCallStackReportsAndChangesNothing) {
    KorvuEnvStack calls;
    KorvuErrorLog log;
    // With no frame to give, TopItem still returns a readable one, with both fields zero.
    const KorvuEnvFrame& top = calls.TopItem();
    EXPECT_EQ(top.returnIp, 0u);
    EXPECT_EQ(top.savedFrameBase, 0);
    calls.Pop();
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(log.Messages(), (Strings{"Stack is empty", "Stack is empty"}));
    EXPECT_EQ(log.Labels(), (Strings{"KorvuEnvStack::TopItem", "KorvuEnvStack::Pop"}));

    calls.Push({7, 3});
    calls.Push({9, 4});
    EXPECT_EQ(calls.TopItem().returnIp, 9u);
    calls.Pop();
    // After the pop the frame {7, 3} is on top again, so its saved base is 3.
    EXPECT_EQ(calls.TopItem().savedFrameBase, 3);
    EXPECT_EQ(calls.capacity, 128);
}

// Tests of script values: comparison, conversion, arithmetic, truth, arrays and references.
#include "gfx/korvu/korvu_var.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_arith.h"
#include "gfx/korvu/korvu_limits.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

// A value whose REF designates slot 0 of an array that the test keeps.
struct RefTarget {
    // The holder owns the array and the REFs only point to it through its anchor, so a RefTarget
    // has to outlive the REFs it gives out.
    KorvuVar holder = KArray({KInt(3)});
    KorvuVar Ref(int32_t index = 0) {
        KorvuVar ref;
        ref.SetRef(holder.GetArray()->GetAnchor(), index);
        return ref;
    }
};

}  // namespace

TEST(KorvuVar, CompareGivesTheResultBits) {
    RefTarget target;
    // NaN is neither less nor greater than 1.0f, and Compare reports that as equal, 1, where the
    // C++ operator == would give false.
    const KorvuVar nan = KFloat(std::nanf(""));
    KorvuVar array = KArray({KInt(1)});
    struct Case {
        const char* what;
        KorvuVar a;
        KorvuVar b;
        // The bits add up: 1 is equal, 2 is different, 4 is less and 8 is greater. So 6 is 2 + 4,
        // different and less, and 10 is 2 + 8, different and greater. A plain 2 means different
        // with no order, as for values of two tags.
        int32_t bits;
    };
    // Texts of different length are ordered in one direction only: "ab" against "abc" gives 6, but
    // the reverse gives 2 and not 10. Code that needs "greater" for texts can't rely on bit 8.
    const Case cases[] = {
        {"INT and FLOAT of one value are different tags", KInt(1), KFloat(1.0f), 2},
        {"smaller INT", KInt(1), KInt(2), 6},
        {"greater INT", KInt(2), KInt(1), 10},
        {"equal INT", KInt(7), KInt(7), 1},
        {"smaller FLOAT", KFloat(-0.5f), KFloat(0.5f), 6},
        {"NaN is equal to anything of its type", nan, KFloat(1.0f), 1},
        {"a shorter text is less", KText("ab"), KText("abc"), 6},
        {"a longer text is never greater", KText("abc"), KText("ab"), 2},
        {"texts of one length that differ", KText("b"), KText("a"), 2},
        {"equal texts", KText("same"), KText("same"), 1},
        {"two UNDEFINED", KUndef(), KUndef(), 1},
        {"arrays are never equal", array, array, 2},
        {"an ERROR against an ERROR", KError(), KError(), 2},
        {"a REF is followed", target.Ref(), KInt(3), 1},
        {"on either side", KInt(2), target.Ref(), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Compare(c.b), c.bits);
    }
}

TEST(KorvuVar, ConverterTableAndItsErrors) {
    struct Case {
        KorvuVar value;
        KorvuType to;
        const char* expected;
        bool error;
    };
    // FLOAT to INT cuts towards zero, so -2.7 becomes -2; NaN becomes 0 and values out of range
    // stop at the nearest INT limit. Floats print with six decimals. Text is never parsed into a
    // number here, not even "12".
    const Case cases[] = {
        {KInt(7), KorvuType::String, "\"7\"", false},
        {KInt(-12), KorvuType::Float, "-12f", false},
        {KFloat(0.5f), KorvuType::String, "\"0.500000\"", false},
        {KFloat(-2.7f), KorvuType::Int, "-2", false},
        {KFloat(2.7f), KorvuType::Int, "2", false},
        {KFloat(std::nanf("")), KorvuType::Int, "0", false},
        {KFloat(1e20f), KorvuType::Int, "2147483647", false},
        {KFloat(-1e20f), KorvuType::Int, "-2147483648", false},
        {KText("x"), KorvuType::String, "\"x\"", false},
        {KUndef(), KorvuType::String, "\"#Undefined#\"", false},
        {KArray({KInt(1), KFloat(2.5f), KText("x")}), KorvuType::String, "\"[1, 2.500000, x]\"",
         false},
        {KArray({}), KorvuType::String, "\"[]\"", false},
        {KArray({KArray({KInt(1)}), KUndef()}), KorvuType::String, "\"[[1], #Undefined#]\"", false},
        {KText("12"), KorvuType::Int, "undef", true},
        {KText("1.5"), KorvuType::Float, "undef", true},
        {KArray({KInt(1)}), KorvuType::Int, "undef", true},
        {KInt(1), KorvuType::Array, "undef", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KorvuDescribe(c.value) + " to " + KorvuTypeName(c.to));
        KorvuErrorLog log;
        // 99 is a marker: a failed conversion has to overwrite it with UNDEFINED, which a fresh,
        // already undefined value could not show.
        KorvuVar out = KInt(99);
        c.value.GetCopyOfType(c.to, &out);
        EXPECT_EQ(KorvuDescribe(out), c.expected);
        if (c.error) {
            EXPECT_EQ(log.Messages(),
                      std::vector<std::string>{"Type can't be converted to specified type"});
            EXPECT_EQ(log.Labels(), std::vector<std::string>{"KorvuVar::GetCopyOfType"});
        } else {
            EXPECT_TRUE(log.Messages().empty());
        }
    }

    // UNDEFINED to a number leaves out as it was; an ERROR converts to nothing, even to text.
    KorvuVar out = KInt(99);
    // This case differs from the failures in the table: out keeps its 99 and is not set to
    // UNDEFINED.
    KUndef().GetCopyOfType(KorvuType::Int, &out);
    EXPECT_EQ(KorvuDescribe(out), "99");
    KorvuErrorLog log;
    KError().GetCopyOfType(KorvuType::String, &out);
    EXPECT_EQ(KorvuDescribe(out), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages().size(), 1u);

    // The largest float prints whole: its text needs more than a small buffer.
    KFloat(FLT_MAX).GetCopyOfType(KorvuType::String, &out);
    // 39 digits, the point and six decimals make 46 characters; the minus sign of -FLT_MAX below
    // makes 47.
    EXPECT_STREQ(out.GetString(), "340282346638528859811704183484516925440.000000");
    KFloat(-FLT_MAX).GetCopyOfType(KorvuType::String, &out);
    EXPECT_EQ(std::strlen(out.GetString()), 47u);
}

TEST(KorvuVar, ErrorReportsGoToStandardErrorInTheirFormat) {
    // No KorvuErrorLog may be alive in this test, since it would collect the reports and leave
    // nothing on standard error to capture.
    testing::internal::CaptureStderr();
    KorvuVar out;
    KText("x").GetCopyOfType(KorvuType::Int, &out);
    // Without a function label the report drops its "in function" line and puts a comma after the
    // message.
    KorvuReportError("Bare", nullptr, "some/file.cpp", 12);
    const std::string printed = testing::internal::GetCapturedStderr();
    // The line number of the first report is matched by a pattern, because it changes with each
    // edit of korvu_var.cpp; the second is the 12 passed above.
    EXPECT_TRUE(std::regex_match(
        printed, std::regex("ERROR: Type can't be converted to specified type \nin function: "
                            "KorvuVar::GetCopyOfType \nin file: gfx/korvu/korvu_var.cpp \n"
                            "line [0-9]+\nERROR: Bare, \nin file: some/file.cpp \nline 12\n")))
        << printed;
    // Only the latest report is kept, and without the line break that ends it in the printed form.
    EXPECT_STREQ(KorvuLastError(), "ERROR: Bare, \nin file: some/file.cpp \nline 12");
}

TEST(KorvuVar, ArithmeticAcrossTags) {
    using Op = KorvuArithOp;
    struct Case {
        Op op;
        KorvuVar left;
        KorvuVar right;
        const char* expected;
    };
    RefTarget target;
    // Only Add joins texts; Sub on two texts gives UNDEFINED. Integer division cuts towards zero,
    // so 7 / -2 is -3, and the remainder takes the sign of the left side, so -7 mod 2 is -1.
    // Overflow keeps the low 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division by integer
    // zero and Mod on floats give UNDEFINED.
    const Case cases[] = {
        // Joins: the other side in its text form.
        {Op::Add, KText("a"), KInt(1), "\"a1\""},
        {Op::Add, KInt(1), KText("a"), "\"1a\""},
        {Op::Add, KText("a"), KUndef(), "\"a#Undefined#\""},
        {Op::Add, KFloat(0.5f), KText("b"), "\"0.500000b\""},
        {Op::Add, KText("n="), KArray({KInt(1), KInt(2)}), "\"n=[1, 2]\""},
        {Op::Add, KText("ab"), KText("cd"), "\"abcd\""},
        {Op::Sub, KText("ab"), KText("b"), "undef"},
        // Promotion and UNDEFINED.
        {Op::Add, KInt(2), KFloat(0.5f), "2.5f"},
        {Op::Sub, KFloat(0.5f), KInt(2), "-1.5f"},
        {Op::Add, KInt(1), KUndef(), "undef"},
        {Op::Mul, KUndef(), KUndef(), "undef"},
        {Op::Add, KArray({}), KArray({}), "undef"},
        {Op::Add, KInt(1), KArray({}), "undef"},
        // Integer kernels.
        {Op::Div, KInt(7), KInt(-2), "-3"},
        {Op::Mod, KInt(-7), KInt(2), "-1"},
        {Op::Div, KInt(1), KInt(0), "undef"},
        {Op::Mod, KInt(1), KInt(0), "undef"},
        {Op::Mod, KFloat(7.0f), KFloat(2.0f), "undef"},
        {Op::Div, KFloat(1.0f), KFloat(4.0f), "0.25f"},
        {Op::Mul, KInt(6), KInt(7), "42"},
        // Wrap-around in 32 bits, and the least integer divided by -1.
        {Op::Add, KInt(INT_MAX), KInt(1), "-2147483648"},
        {Op::Sub, KInt(INT_MIN), KInt(1), "2147483647"},
        {Op::Mul, KInt(65536), KInt(65536), "0"},
        {Op::Div, KInt(INT_MIN), KInt(-1), "-2147483648"},
        {Op::Mod, KInt(INT_MIN), KInt(-1), "0"},
        // REFs on both sides are followed.
        {Op::Add, target.Ref(), target.Ref(), "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KorvuDescribe(c.left) + " op " + std::to_string(int(c.op)) + " " +
                     KorvuDescribe(c.right));
        // Starts at 99 so that an expected "undef" proves the result was written and not just left
        // alone.
        KorvuVar out = KInt(99);
        KorvuArithmetic(c.op, c.left, c.right, &out);
        EXPECT_EQ(KorvuDescribe(out), c.expected);
    }

    // The result may replace an operand.
    KorvuVar x = KText("ab");
    // Here out is both operands at once, so the joined text has to be complete before the old text
    // of x is released.
    KorvuArithmetic(KorvuArithOp::Add, x, x, &x);
    EXPECT_STREQ(x.GetString(), "abab");
}

TEST(KorvuVar, Truth) {
    RefTarget target;
    KorvuVar zeroRef;
    zeroRef.SetRef(KArray({KInt(0)}).GetArray()->GetAnchor(), 0);  // dangles at once: not followed
    // Only UNDEFINED and a numeric zero of either sign are false in this table. Empty texts, empty
    // arrays and REFs are true, and IsTrue looks at the REF itself, so a REF made to a 0 is true
    // as well.
    const std::vector<std::pair<KorvuVar, bool>> cases = {
        {KUndef(), false},      {KInt(0), false},       {KInt(-3), true},  {KFloat(0.0f), false},
        {KFloat(-0.0f), false}, {KFloat(1e-30f), true}, {KText(""), true}, {KArray({}), true},
        {target.Ref(), true},   {zeroRef, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KorvuDescribe(c.first));
        EXPECT_EQ(c.first.IsTrue(), c.second);
    }
}

TEST(KorvuArray, GrowthKeepsTheCapacityFormulaAndTheSpareSlot) {
    // The pairs fit n plus a fifth of n, with the extra held between 10 and 100: 1 gives 1 + 10,
    // 60 gives 60 + 12, 500 gives 500 + 100 and 1000 gives 1000 + 100.
    const std::vector<std::pair<int32_t, int32_t>> capacities = {
        {1, 11}, {10, 20}, {60, 72}, {100, 120}, {500, 600}, {501, 601}, {1000, 1100}};
    for (const auto& c : capacities) {
        KorvuArray array;
        ASSERT_TRUE(array.Resize(c.first, true));
        EXPECT_EQ(array.capacity, c.second) << c.first;
        // Resize provides room only; it is PushBack and Element that raise the count.
        EXPECT_EQ(array.count, 0);
        EXPECT_TRUE(array.Resize(c.first - 1, true));  // enough already: nothing happens
        EXPECT_EQ(array.capacity, c.second);
    }

    // Growth moves the values over and leaves the new slots UNDEFINED.
    KorvuArray array;
    array.PushBack(KText("first"));
    array.PushBack(KArray({KInt(1)}));
    const KorvuArray* nested = array.items[1].GetArray();
    // Index 700 needs 701 values, so the count becomes 701 and the capacity 701 + 100 = 801. The
    // last slot is therefore items[800], beyond the count but already UNDEFINED.
    KorvuVar* far = array.Element(700);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(array.count, 701);
    EXPECT_EQ(array.capacity, 801);
    EXPECT_STREQ(array.items[0].GetString(), "first");
    EXPECT_EQ(array.items[1].GetArray(), nested);  // moved, not copied
    EXPECT_EQ(array.items[2].tag, KorvuType::Undefined);
    EXPECT_EQ(array.items[800].tag, KorvuType::Undefined);

    // Every negative index is the one spare slot.
    array.Element(-5)->SetInt(42);
    EXPECT_EQ(KorvuDescribe(*array.Element(-1)), "42");
    // The spare slot lies outside items, so writing to it neither changes an element nor raises
    // the count.
    EXPECT_EQ(array.Element(-1), &array.spare);
    EXPECT_EQ(array.count, 701);

    // Resizing without keep drops the values; the count is the caller's.
    array.Resize(2000, false);
    EXPECT_EQ(array.items[0].tag, KorvuType::Undefined);
    EXPECT_EQ(array.count, 701);
}

TEST(KorvuArray, ElementBeyondTheLimitIsRefused) {
    KorvuErrorLog log;
    KorvuArray array;
    // For INT_MAX the count needed, index + 1, does not even fit in int32_t, and 1 << 24 needs
    // 16777217 values. Each gives null and one report, and the array stays without storage.
    EXPECT_EQ(array.Element(INT_MAX), nullptr);
    EXPECT_EQ(array.Element(1 << 24), nullptr);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, "Array is too large"));
}

TEST(KorvuVar, AssignCopiesDeeplyAndSurvivesAliasing) {
    KorvuVar a = KArray({KInt(1), KArray({KText("in")})});
    KorvuVar b;
    b.Assign(a);
    // One write goes to the outer array and one to the nested array, so a payload shared at either
    // level would show up in a.
    b.GetArray()->items[0].SetInt(5);
    b.GetArray()->items[1].GetArray()->items[0].SetString("changed");
    EXPECT_EQ(KorvuDescribe(a), "[1, [\"in\"]]");
    EXPECT_EQ(KorvuDescribe(b), "[5, [\"changed\"]]");

    // x := x[0]: the source lives inside the payload that the assignment frees.
    KorvuVar x = KArray({KArray({KText("deep")}), KInt(2)});
    x.Assign(x.GetArray()->items[0]);
    EXPECT_EQ(KorvuDescribe(x), "[\"deep\"]");
    x.Assign(x.GetArray()->items[0]);
    EXPECT_EQ(KorvuDescribe(x), "\"deep\"");
    x.Assign(x);
    EXPECT_EQ(KorvuDescribe(x), "\"deep\"");

    // A text set from its own characters, and a value moved from inside itself.
    x.SetString(x.GetString() + 1);
    EXPECT_STREQ(x.GetString(), "eep");
    KorvuVar y = KArray({KArray({KInt(7)})});
    // The inner array has to be detached from the outer one before the outer is freed, or it would
    // be destroyed along with it.
    y.MoveFrom(y.GetArray()->items[0]);
    EXPECT_EQ(KorvuDescribe(y), "[7]");
    KorvuVar null;
    null.SetString(nullptr);
    EXPECT_STREQ(null.GetString(), "");
}

TEST(KorvuVar, DeepNestingIsCopiedAndFreedWithoutRecursion) {
    // Far deeper than the C stack would allow one frame per level.
    constexpr int32_t kDepth = 200000;
    KorvuVar nest = KInt(0);
    for (int32_t i = 0; i < kDepth; ++i) {
        KorvuArray* array = new KorvuArray;
        // Moving hands the nest built so far to the new array without a copy, which keeps the work
        // per level constant. It also leaves nest free to take the new array.
        array->Element(0)->MoveFrom(nest);
        nest.TakeArray(array);
    }
    KorvuVar copy(nest);
    // Walks down with a pointer, since a recursive helper such as KorvuDescribe would itself need
    // a C stack frame for each of the 200000 levels.
    const KorvuVar* v = &copy;
    int32_t depth = 0;
    while (v->tag == KorvuType::Array) {
        v = &v->GetArray()->items[0];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    nest.Reset();
    copy.Reset();

    // A copy larger than one array may hold is refused.
    ScopedLimits limits({/*maxArrayCount=*/100});
    KorvuErrorLog log;
    // No single array here breaks the limit of 100. The copy as a whole holds 2 + 60 + 60 = 122
    // values, and it is that total which is refused.
    KorvuVar wide = KArray(
        {KArray(std::vector<KorvuVar>(60, KInt(1))), KArray(std::vector<KorvuVar>(60, KInt(2)))});
    KorvuVar refused(wide);
    EXPECT_EQ(refused.tag, KorvuType::Undefined);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Array is too large"});
}

TEST(KorvuVar, ReferencesFollowAndFailSafely) {
    KorvuErrorLog log;
    // A chain of 64 links is followed; one more is refused.
    KorvuVar chain = KArray({});
    KorvuArray* links = chain.GetArray();
    links->Element(0)->SetInt(9);
    // Slot 0 holds the 9 and slot i refers to slot i - 1, so slot 64 reaches it in 64 hops and
    // slot 65 would need 65. The REFs use the anchor, so they stay good when Element grows the
    // array.
    for (int32_t i = 1; i <= kKorvuMaxRefHops + 1; ++i) {
        links->Element(i)->SetRef(links->GetAnchor(), i - 1);
    }
    EXPECT_EQ(KorvuDescribe(*links->items[kKorvuMaxRefHops].Follow()), "9");
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(links->items[kKorvuMaxRefHops + 1].Follow(), &KorvuScratch());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Reference chain is too long"});

    // A REF to itself: every operation that follows it ends, with UNDEFINED.
    log.Clear();
    KorvuVar self = KArray({});
    KorvuArray* cell = self.GetArray();
    cell->Element(0)->SetRef(cell->GetAnchor(), 0);
    KorvuVar& loop = cell->items[0];
    // The endless chain gives up at the scratch value, which is UNDEFINED, so the comparison with
    // UNDEFINED finds them equal. This and the two operations below make one report each.
    EXPECT_EQ(loop.Compare(KUndef()), 1);
    KorvuVar out;
    KorvuArithmetic(KorvuArithOp::Add, loop, KInt(1), &out);
    EXPECT_EQ(out.tag, KorvuType::Undefined);
    loop.GetCopyOfType(KorvuType::String, &out);
    EXPECT_EQ(KorvuDescribe(out), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages(), std::vector<std::string>(3, "Reference chain is too long"));

    // A REF that outlives its array designates nothing, and says so.
    log.Clear();
    // Declared outside the block so that it is still there when gone, the owner of the array, is
    // destroyed at the closing brace.
    KorvuVar dangling;
    {
        KorvuVar gone = KArray({KInt(1)});
        dangling.SetRef(gone.GetArray()->GetAnchor(), 0);
    }
    KorvuVar copy(dangling);  // copies of it share the dead anchor
    EXPECT_EQ(copy.Follow(), &KorvuScratch());
    // The dead REF reads as UNDEFINED, whose tag differs from INT, hence 2. With the Follow above
    // that makes two reports.
    EXPECT_EQ(dangling.Compare(KInt(1)), 2);
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, "Reference is no longer valid"));

    // An element written through a REF reaches the array.
    RefTarget target;
    target.Ref().Follow()->SetInt(8);
    EXPECT_EQ(KorvuDescribe(target.holder), "[8]");
}

TEST(KorvuVar, TextOfAnArrayThatHoldsItselfIsBounded) {
    KorvuErrorLog log;
    KorvuStack stack;  // an array on a stack slot, with a REF to that slot inside it
    stack.Push(KArray({KInt(1)}));
    KorvuArray* array = stack.values[0].GetArray();
    // Two REFs back to the same slot make the text branch in two at each level, so the work would
    // double with the depth. The single report expected below shows that the first failure ends
    // the whole conversion.
    array->Element(1)->SetRef(stack.GetAnchor(), 0);
    array->Element(2)->SetRef(stack.GetAnchor(), 0);
    KorvuVar out;
    stack.values[0].GetCopyOfType(KorvuType::String, &out);
    EXPECT_EQ(KorvuDescribe(out), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Array is nested too deeply"});
    // A join takes the text of its array operand under the same bound, so it ends in the
    // #Undefined# text too.
    KorvuArithmetic(KorvuArithOp::Add, KText(""), stack.values[0], &out);
    EXPECT_EQ(KorvuDescribe(out), "\"#Undefined#\"");
}

TEST(KorvuVar, TextsStayWithinTheTextLimit) {
    // The limit counts characters without the terminator: 4 + 4 = 8 still fits, and one more is
    // refused.
    ScopedLimits limits({1 << 24, /*maxTextLength=*/8});
    KorvuErrorLog log;
    KorvuVar out;
    KorvuArithmetic(KorvuArithOp::Add, KText("1234"), KText("5678"), &out);
    EXPECT_STREQ(out.GetString(), "12345678");
    // A refused join gives UNDEFINED, and since out is also the left operand, the old text is
    // lost.
    KorvuArithmetic(KorvuArithOp::Add, out, KText("9"), &out);
    EXPECT_EQ(out.tag, KorvuType::Undefined);
    // "[1234, 5678]" has 12 characters, over the limit of 8. A refused conversion to text still
    // gives a text, and that #Undefined#, 11 characters long, is not held to the limit.
    KArray({KInt(1234), KInt(5678)}).GetCopyOfType(KorvuType::String, &out);
    EXPECT_STREQ(out.GetString(), "#Undefined#");
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, "Text is too long"));
}

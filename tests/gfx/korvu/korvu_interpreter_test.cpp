// Tests of the interpreter: every opcode on a table of frames, calls and native callbacks,
// recursion, references across frames and growth, and the fallbacks of faulty code.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_context.h"
#include "gfx/korvu/korvu_limits.h"
#include "tests/gfx/korvu/korvu_assembler.h"
#include "tests/gfx/korvu/korvu_machine.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

using Op = KorvuOp;
using Strings = std::vector<std::string>;

// One row of a table. Rows are filled by position, so a row that checks ip or the global must also
// write out the fields before it: `{}, 1, -1, "\"x\""` means no errors, one step, ip unchecked,
// and a global that ends as "x".
struct OpCase {
    const char* what;
    std::vector<KorvuVar> frame;  // the values of the frame before, bottom first
    KorvuAssembler code;          // stepped from offset 0
    Strings after;                // the frame after
    // The exact messages in the order they are logged. Left empty, it requires that the case logs
    // nothing, so a silent fallback and a reported one are told apart.
    Strings errors = {};
    // Counts single instructions, so it has to match the length of the path through `code`. With
    // too few, the frame is compared halfway through the sequence.
    int32_t steps = 1;
    int32_t ip = -1;               // where ip ends, when checked
    std::string global = "\"g\"";  // global 0 after (it starts as "g")
};

// Gives each row a machine of its own, so a changed global or leftover stack value cannot reach
// the next row. The checks after the steps are EXPECTs and let the remaining rows run, but a
// failed load leaves this function and skips them.
void RunCases(const std::vector<OpCase>& cases) {
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        KorvuMachine machine;
        // The first constant becomes global 0, which PUSH_GLOBAL 0 reads and the rows that write a
        // global overwrite.
        machine.Constant(KText("g"));
        // The row is const and Op appends, so a copy is extended. The added NOP also gives the
        // jump rows an instruction to land on, because their label L stands at the very end of the
        // row's code.
        ASSERT_TRUE(machine.Load(KorvuAssembler(c.code).Op(Op::Nop)));
        KorvuContext& context = machine.context;
        // Two values below the frame, which no instruction may reach.
        KorvuStack& stack = context.GetStack();
        stack.Push(KText("below"));
        stack.Push(KInt(-1));
        // Slot 0 of the frame is now the third value on the stack. An instruction that forgot to
        // add the base would hit "below" or -1, and one that popped too far would remove them. The
        // checks after the steps notice both.
        stack.frameBase = 2;
        for (const KorvuVar& v : c.frame) {
            stack.Push(v);
        }
        KorvuErrorLog log;
        for (int32_t i = 0; i < c.steps; ++i) {
            context.Step();
        }
        EXPECT_EQ(KorvuDescribeFrame(stack), c.after);
        EXPECT_EQ(log.Messages(), c.errors);
        EXPECT_EQ(stack.frameBase, 2);
        EXPECT_EQ(KorvuDescribe(stack.values[0]) + KorvuDescribe(stack.values[1]), "\"below\"-1");
        // Checked for every row, so an opcode that writes the global by mistake fails even where
        // the row says nothing about globals.
        EXPECT_EQ(KorvuDescribe(*context.GetGlobal(0)), c.global);
        if (c.ip >= 0) {
            EXPECT_EQ(static_cast<int32_t>(context.GetIp()), c.ip);
        }
    }
}

// Starts a fresh instruction chain inside a table row.
KorvuAssembler A() {
    return KorvuAssembler();
}

}  // namespace

// Instructions that move whole values between frame, locals and global. A bad local index still
// yields a value: PUSH_LOCAL 3 on a frame of one value logs an error and pushes UNDEFINED, so the
// depth of the stack stays what the following code expects.
TEST(KorvuInterpreter, StackAndLocalOpcodes) {
    // With two operands the destination comes first: COPY_LOCAL 0, 1 turns 1, "x" into "x", "x",
    // and SET_GLOBAL_FROM_LOCAL 0, 1 writes local 1 to global 0 and leaves the frame alone.
    // POP_LOCAL 0 on 1, "top" removes the top and stores it in slot 0, leaving one value. NOP4 is
    // an opcode byte and four operand bytes, so ip ends at 5.
    RunCases({
        {"PUSH_LOCAL copies",
         {KInt(5), KText("a")},
         A().Op(Op::PushLocal, 1),
         {"5", "\"a\"", "\"a\""}},
        {"PUSH_LOCAL copies arrays deeply",
         {KArray({KInt(1)})},
         A().Op(Op::PushLocal, 0),
         {"[1]", "[1]"}},
        {"PUSH_LOCAL past the frame",
         {KInt(5)},
         A().Op(Op::PushLocal, 3),
         {"5", "undef"},
         {"Index is out of range"}},
        {"POP", {KInt(1), KText("x")}, A().Op(Op::Pop), {"1"}},
        {"POP of an empty frame", {}, A().Op(Op::Pop), {}, {"Stack is empty"}},
        {"INC_LOCAL wraps", {KInt(INT_MAX)}, A().Op(Op::IncLocal, 0), {"-2147483648"}},
        {"DEC_LOCAL", {KInt(0)}, A().Op(Op::DecLocal, 0), {"-1"}},
        {"INC_LOCAL leaves other types",
         {KFloat(1.5f), KText("a")},
         A().Op(Op::IncLocal, 0).Op(Op::IncLocal, 1),
         {"1.5f", "\"a\""},
         {},
         2},
        {"COPY_LOCAL", {KInt(1), KText("x")}, A().Op(Op::CopyLocal, 0, 1), {"\"x\"", "\"x\""}},
        {"COPY_LOCAL onto itself",
         {KArray({KText("x")})},
         A().Op(Op::CopyLocal, 0, 0),
         {"[\"x\"]"}},
        {"COPY_LOCAL from past the frame",
         {KInt(1)},
         A().Op(Op::CopyLocal, 0, 4),
         {"undef"},
         {"Index is out of range"}},
        {"PUSH_GLOBAL", {}, A().Op(Op::PushGlobal, 0), {"\"g\""}},
        {"PUSH_UNDEFINED", {KInt(1)}, A().Op(Op::PushUndefined), {"1", "undef"}},
        {"POP_LOCAL", {KInt(1), KText("top")}, A().Op(Op::PopLocal, 0), {"\"top\""}},
        {"POP_LOCAL of an empty frame",
         {},
         A().Op(Op::PopLocal, 0),
         {},
         {"Stack is empty", "Stack is empty", "Stack is empty"}},
        {"SET_GLOBAL_FROM_LOCAL",
         {KInt(1), KText("x")},
         A().Op(Op::SetGlobalFromLocal, 0, 1),
         {"1", "\"x\""},
         {},
         1,
         -1,
         "\"x\""},
        {"POP_GLOBAL",
         {KInt(1), KArray({KInt(2)})},
         A().Op(Op::PopGlobal, 0),
         {"1"},
         {},
         1,
         -1,
         "[2]"},
        {"NOP", {KInt(1)}, A().Op(Op::Nop), {"1"}, {}, 1, 1},
        {"NOP4 skips its four bytes", {KInt(1)}, A().Op(Op::Nop4, 0xffffffffu), {"1"}, {}, 1, 5},
    });
}

// Comparisons take two values and push INT 1 or 0. The value pushed first is the left side, so 2
// then 3 is true for LE and false for GE. EQ does not convert: INT 1 and FLOAT 1.0 are unequal.
TEST(KorvuInterpreter, ComparisonAndLogicOpcodes) {
    // With a single value on the frame, LT logs its error, drops that value and pushes nothing, so
    // the frame ends empty. AND and NOT of an unsuitable type push UNDEFINED instead and log
    // nothing. The odd wording of the message is matched letter for letter.
    RunCases({
        {"EQ of equal texts", {KText("ab"), KText("ab")}, A().Op(Op::Eq), {"1"}},
        {"EQ of INT and FLOAT", {KInt(1), KFloat(1.0f)}, A().Op(Op::Eq), {"0"}},
        {"NE", {KInt(1), KInt(2)}, A().Op(Op::Ne), {"1"}},
        {"LE of 2 and 3", {KInt(2), KInt(3)}, A().Op(Op::Le), {"1"}},
        {"GE of 2 and 3", {KInt(2), KInt(3)}, A().Op(Op::Ge), {"0"}},
        {"LT of floats", {KFloat(1.0f), KFloat(2.0f)}, A().Op(Op::Lt), {"1"}},
        {"GT of abc and ab: texts are never greater",
         {KText("abc"), KText("ab")},
         A().Op(Op::Gt),
         {"0"}},
        {"LE of texts of one length that differ", {KText("b"), KText("a")}, A().Op(Op::Le), {"0"}},
        {"LT with one value", {KInt(1)}, A().Op(Op::Lt), {}, {"Stack is size is too small"}},
        {"AND", {KInt(1), KInt(2)}, A().Op(Op::And), {"1"}},
        {"AND with a zero", {KInt(1), KInt(0)}, A().Op(Op::And), {"0"}},
        {"AND of a FLOAT", {KInt(1), KFloat(1.0f)}, A().Op(Op::And), {"undef"}},
        {"OR", {KInt(0), KInt(3)}, A().Op(Op::Or), {"1"}},
        {"OR of zeros", {KInt(0), KInt(0)}, A().Op(Op::Or), {"0"}},
        {"NOT of 0", {KInt(0)}, A().Op(Op::Not), {"1"}},
        {"NOT of 5", {KInt(5)}, A().Op(Op::Not), {"0"}},
        {"NOT of a text", {KText("x")}, A().Op(Op::Not), {"undef"}},
    });
}

// Integer arithmetic must wrap or fall back where plain C++ would be undefined. INT_MIN / -1 does
// not fit an int32, so the expected quotient is INT_MIN again and the remainder 0. Division by 0
// gives UNDEFINED without a message.
TEST(KorvuInterpreter, ArithmeticAndConversionOpcodes) {
    // Division truncates toward zero, so 7 / -2 is -3, and the remainder takes the sign of the
    // left side: -7 is 2 * -3 - 1. In the expected strings a trailing f marks a FLOAT, so "5f"
    // also proves that INT 2 times 2.5 was promoted. TO_STRING itself writes six decimals and no
    // f.
    RunCases({
        {"ADD joins", {KInt(1), KText("a")}, A().Op(Op::Add), {"\"1a\""}},
        {"ADD wraps", {KInt(INT_MAX), KInt(1)}, A().Op(Op::Add), {"-2147483648"}},
        {"SUB: second minus top", {KInt(5), KInt(7)}, A().Op(Op::Sub), {"-2"}},
        {"MUL promotes", {KInt(2), KFloat(2.5f)}, A().Op(Op::Mul), {"5f"}},
        {"DIV", {KInt(7), KInt(-2)}, A().Op(Op::Div), {"-3"}},
        {"DIV by 0", {KInt(1), KInt(0)}, A().Op(Op::Div), {"undef"}},
        {"DIV of the least integer by -1",
         {KInt(INT_MIN), KInt(-1)},
         A().Op(Op::Div),
         {"-2147483648"}},
        {"MOD", {KInt(-7), KInt(2)}, A().Op(Op::Mod), {"-1"}},
        {"MOD of the least integer by -1", {KInt(INT_MIN), KInt(-1)}, A().Op(Op::Mod), {"0"}},
        {"ADD with one value", {KInt(1)}, A().Op(Op::Add), {}, {"Stack is size is too small"}},
        {"TO_STRING", {KFloat(2.5f)}, A().Op(Op::ToString), {"\"2.500000\""}},
        {"TO_STRING of an array",
         {KArray({KInt(1), KText("x")})},
         A().Op(Op::ToString),
         {"\"[1, x]\""}},
        {"TO_INT truncates", {KFloat(-2.7f)}, A().Op(Op::ToInt), {"-2"}},
        {"TO_INT keeps UNDEFINED", {KUndef()}, A().Op(Op::ToInt), {"undef"}},
        {"TO_INT of a text",
         {KText("5")},
         A().Op(Op::ToInt),
         {"undef"},
         {"Type can't be converted to specified type"}},
        {"TO_FLOAT", {KInt(3)}, A().Op(Op::ToFloat), {"3f"}},
        {"NEGATE", {KInt(5)}, A().Op(Op::Negate), {"-5"}},
        {"NEGATE of the least integer", {KInt(INT_MIN)}, A().Op(Op::Negate), {"-2147483648"}},
        {"NEGATE of a FLOAT zero", {KFloat(0.0f)}, A().Op(Op::Negate), {"-0f"}},
        {"NEGATE of a text", {KText("a")}, A().Op(Op::Negate), {"\"a\""}},
        {"SIZEOF", {KArray({KInt(1), KInt(2), KInt(3)})}, A().Op(Op::Sizeof), {"3"}},
        {"SIZEOF of an INT", {KInt(5)}, A().Op(Op::Sizeof), {"undef"}},
    });
}

// Checks both outcomes of the jumps by where ip ends. A jump with an absolute target takes 5 bytes
// and a relative one 3, so a jump not taken ends at 5 or 3, and a taken one at its target.
TEST(KorvuInterpreter, JumpOpcodes) {
    // Each jump stands at 0 with its target L at 12: NOP filler lies between.
    auto jump = [](Op op) {
        KorvuAssembler a;
        // The label is used before it is defined, so the assembler has to fill in the target once
        // Label("L") is reached.
        a.To(op, "L");
        // Filling up to a fixed offset lets both encodings share one target: seven NOPs follow a
        // 5-byte jump and nine a 3-byte one.
        while (a.Here() < 12) {
            a.Op(Op::Nop);
        }
        return a.Label("L");
    };
    // The condition is popped whether or not the jump is taken. INT 0, FLOAT -0.0 and UNDEFINED
    // count as false, but an empty text counts as true. A REF counts as true even when it refers
    // to INT 0, so the jump does not follow it. With nothing to pop, an error is logged and
    // execution goes on.
    RunCases({
        {"JUMP_IF_TRUE on an empty text jumps", {KText("")}, jump(Op::JumpIfTrue), {}, {}, 1, 12},
        {"JUMP_IF_TRUE on a REF jumps",
         {KInt(0)},
         A().Op(Op::RefLocal, 0).To(Op::JumpIfTrue, "L").Op(Op::Nop).Label("L"),
         {"0"},
         {},
         2,
         8},
        {"JUMP_IF_TRUE on INT 0 goes on", {KInt(0)}, jump(Op::JumpIfTrue), {}, {}, 1, 5},
        {"JUMP_IF_TRUE on FLOAT -0.0 goes on", {KFloat(-0.0f)}, jump(Op::JumpIfTrue), {}, {}, 1, 5},
        {"JUMP_IF_TRUE on UNDEFINED goes on", {KUndef()}, jump(Op::JumpIfTrue), {}, {}, 1, 5},
        {"JUMP_IF_TRUE of an empty frame", {}, jump(Op::JumpIfTrue), {}, {"Stack is empty"}, 1, 5},
        {"JUMP_IF_FALSE on 0 jumps", {KInt(0)}, jump(Op::JumpIfFalse), {}, {}, 1, 12},
        {"JUMP_IF_FALSE on 1 goes on", {KInt(1)}, jump(Op::JumpIfFalse), {}, {}, 1, 5},
        {"JUMP", {KInt(1)}, jump(Op::Jump), {"1"}, {}, 1, 12},
        {"JUMP_REL_IF_TRUE", {KInt(3)}, jump(Op::JumpRelIfTrue), {}, {}, 1, 12},
        {"JUMP_REL_IF_FALSE goes on", {KInt(3)}, jump(Op::JumpRelIfFalse), {}, {}, 1, 3},
        {"JUMP_REL 0x00 0x05 goes 5 forward",
         {},
         A().Bytes({20, 0x00, 0x05, 30, 30, 30, 30, 30, 30}),
         {},
         {},
         1,
         8},
        // JUMP to 9; from there the next instruction is at 12, and 12 - 5 is 7.
        {"JUMP_REL 0x80 0x05 goes 5 back",
         {},
         A().Op(Op::Jump, 9).Bytes({30, 30, 30, 30}).Bytes({20, 0x80, 0x05}),
         {},
         {},
         2,
         7},
    });
    // Set straight onto the jump: ip may only be put on an instruction start.
    KorvuMachine machine;
    // The relative jump stands at 6 and the next instruction would be at 9. The top bit of its
    // operand means backward and the rest is the distance, so it lands on 9 - 5 = 4, which starts
    // an instruction.
    ASSERT_TRUE(machine.Load(A().Bytes({30, 30, 30, 30, 30, 30, 20, 0x80, 0x05})));
    ASSERT_TRUE(machine.context.SetIp(6));
    // Step returns the opcode it has just executed, which shows that the jump ran and not one of
    // the fillers.
    EXPECT_EQ(machine.context.Step(), static_cast<int32_t>(Op::JumpRel));
    EXPECT_EQ(machine.context.GetIp(), 4u);
    EXPECT_FALSE(machine.context.SetIp(7));  // inside the jump: refused
    // A refused SetIp must leave ip where it was.
    EXPECT_EQ(machine.context.GetIp(), 4u);
}

// Builds a small function for every mix of comparison, jump, source of the right operand and
// optional increment, then calls it with four values of x. Each result is checked twice, against
// plain C++ and against the same code run one instruction at a time.
TEST(KorvuInterpreter, ComparisonsFollowedByAJumpTakeItUnderTheirCondition) {
    // f(x, y): [++x;] if (x <compare> y) jump to "jumped" (returns its text), else return x.
    // These sequences run combined; single steps must agree.
    const Op compares[] = {Op::Eq, Op::Ne, Op::Le, Op::Ge, Op::Lt, Op::Gt};
    // The expected truth of each comparison, worked out without the interpreter. GT is handled by
    // the default branch, so a further opcode in `compares` needs a case of its own here.
    const auto holds = [](Op compare, int32_t x, int32_t y) {
        switch (compare) {
            case Op::Eq:
                return x == y;
            case Op::Ne:
                return x != y;
            case Op::Le:
                return x <= y;
            case Op::Ge:
                return x >= y;
            case Op::Lt:
                return x < y;
            default:
                return x > y;
        }
    };
    // onTrue is the outcome of the comparison on which this jump is taken.
    struct Jump {
        Op op;
        bool onTrue;
    };
    const Jump jumps[] = {{Op::JumpIfTrue, true},
                          {Op::JumpIfFalse, false},
                          {Op::JumpRelIfTrue, true},
                          {Op::JumpRelIfFalse, false}};
    for (const Op compare : compares) {
        for (const Jump& jump : jumps) {
            // Chooses whether the right operand is read from a global or from the local y. Both
            // hold 2, so the expected result is the same either way.
            for (const bool global : {false, true}) {
                for (const bool step : {false, true}) {
                    KorvuMachine m;
                    const uint32_t two = m.Constant(KInt(2));
                    const uint32_t jumped = m.Constant(KText("jumped"));
                    // Registers a script function of two arguments whose code begins at the label
                    // "f". In its frame slot 0 holds the result, slot 1 x and slot 2 y.
                    const uint32_t f = m.Script("f", 2, "f");
                    KorvuAssembler a;
                    a.Label("f");
                    if (step) {
                        // Raises x in its own slot before the comparison, so the comparison and
                        // the returned value must both see the new x.
                        a.Op(Op::IncLocal, 1);
                    }
                    a.Op(Op::PushLocal, 1);
                    if (global) {
                        a.Op(Op::PushGlobal, two);
                    } else {
                        a.Op(Op::PushLocal, 2);
                    }
                    // When the jump is not taken, x is copied to slot 0, the result slot, and
                    // returned.
                    a.Op(compare).To(jump.op, "jumped").Op(Op::CopyLocal, 0, 1).Op(Op::Ret);
                    a.Label("jumped").Op(Op::PushGlobal, jumped).Op(Op::PopLocal, 0).Op(Op::Ret);
                    ASSERT_TRUE(m.Load(a));
                    // With y fixed at 2 these values fall below, on and above it, and still do
                    // after the optional increment makes them 1 to 4.
                    for (const int32_t x : {0, 1, 2, 3}) {
                        const int32_t seen = step ? x + 1 : x;
                        SCOPED_TRACE(std::to_string(static_cast<int>(compare)) + " " +
                                     std::to_string(static_cast<int>(jump.op)) + " " +
                                     (global ? "global " : "local ") + (step ? "step " : "") +
                                     std::to_string(x));
                        KorvuArray arguments;
                        arguments.PushBack(KInt(x));
                        // The second argument is passed even when the code reads the global,
                        // because the function is declared with two.
                        arguments.PushBack(KInt(2));
                        KorvuVar result;
                        ASSERT_TRUE(m.context.ExecuteFunction("f", &arguments, &result));
                        // The jump is taken when the outcome equals the one it waits for. For GE
                        // with x = 1 and JUMP_IF_FALSE, 1 >= 2 is false and onTrue is false, so
                        // the two agree and "jumped" is expected.
                        const bool jumps = holds(compare, seen, 2) == jump.onTrue;
                        EXPECT_EQ(KorvuDescribe(result),
                                  jumps ? "\"jumped\"" : std::to_string(seen));
                        int64_t steps = 0;
                        // Runs the same function again by single steps from its code offset, with
                        // 100 as a limit so that a wrong jump cannot loop forever. The step count
                        // is not checked here.
                        const KorvuVar stepped = KorvuCallByStepping(
                            m.context, m.functions[f].codeOffset, {KInt(x), KInt(2)}, 100, &steps);
                        EXPECT_EQ(KorvuDescribe(stepped), KorvuDescribe(result));
                    }
                }
            }
        }
    }
}

// Element instructions name the array's local in their operand and, apart from REF_ELEMENT, take
// the index from the top of the stack. The array stays in its slot and is changed there. Reaching
// past the end grows it with UNDEFINED even for a read: index 2 on [1] leaves three elements.
TEST(KorvuInterpreter, ArrayOpcodes) {
    // SET_ELEMENT expects the value below the index and replaces a local that is no array with a
    // new one. Negative indices share one spare slot outside the visible elements, so a write to
    // -3 is read back at -1 while the array still prints as [1]. Storing an array into itself ends
    // as [[1]] and not as a cycle, because PUSH_LOCAL made a deep copy first.
    RunCases({
        {"MAKE_ARRAY 3: the top is the last element",
         {KInt(1), KInt(2), KInt(3)},
         A().Op(Op::MakeArray, 3),
         {"[1, 2, 3]"}},
        {"MAKE_ARRAY 0", {KInt(1)}, A().Op(Op::MakeArray, 0), {"1", "[]"}},
        {"MAKE_ARRAY with too few values",
         {KInt(9)},
         A().Op(Op::MakeArray, 2),
         {"[undef, 9]"},
         {"Stack is empty"}},
        {"GET_ELEMENT",
         {KArray({KInt(1), KInt(2)}), KInt(1)},
         A().Op(Op::GetElement, 0),
         {"[1, 2]", "2"}},
        {"GET_ELEMENT past the end grows the array",
         {KArray({KInt(1)}), KInt(2)},
         A().Op(Op::GetElement, 0),
         {"[1, undef, undef]", "undef"}},
        {"GET_ELEMENT -1 is the spare slot",
         {KArray({KInt(1)}), KInt(-1)},
         A().Op(Op::GetElement, 0),
         {"[1]", "undef"}},
        {"GET_ELEMENT of a text index",
         {KArray({KInt(1)}), KText("0")},
         A().Op(Op::GetElement, 0),
         {"[1]", "undef"}},
        {"GET_ELEMENT of an INT local",
         {KInt(7), KInt(0)},
         A().Op(Op::GetElement, 0),
         {"7", "undef"}},
        {"GET_ELEMENT of the index itself",
         {KInt(0)},
         A().Op(Op::GetElement, 0),
         {"undef"},
         {"Stack is empty"}},
        {"SET_ELEMENT",
         {KArray({KInt(1), KInt(2)}), KText("x"), KInt(0)},
         A().Op(Op::SetElement, 0),
         {"[\"x\", 2]"}},
        {"SET_ELEMENT 4 on INT 7 makes an array of 5",
         {KInt(7), KText("v"), KInt(4)},
         A().Op(Op::SetElement, 0),
         {"[undef, undef, undef, undef, \"v\"]"}},
        {"SET_ELEMENT with a text index drops the value",
         {KArray({KInt(1)}), KInt(5), KText("0")},
         A().Op(Op::SetElement, 0),
         {"[1]"}},
        {"SET_ELEMENT -3, then GET_ELEMENT -1 reads the spare slot",
         {KArray({KInt(1)}), KInt(-1), KText("s"), KInt(-3)},
         A().Op(Op::SetElement, 0).Op(Op::GetElement, 0),
         {"[1]", "\"s\""},
         {},
         2},
        {"SET_ELEMENT of an array into itself",
         {KArray({KInt(1)}), KInt(0)},
         A().Op(Op::PushLocal, 0).Op(Op::PushLocal, 1).Op(Op::SetElement, 0),
         {"[[1]]", "0"},
         {},
         3},
        {"INC_ELEMENT",
         {KArray({KInt(1), KText("a")}), KInt(0)},
         A().Op(Op::IncElement, 0),
         {"[2, \"a\"]"}},
        {"INC_ELEMENT of a text",
         {KArray({KInt(1), KText("a")}), KInt(1)},
         A().Op(Op::IncElement, 0),
         {"[1, \"a\"]"}},
        {"DEC_ELEMENT grows the array",
         {KArray({}), KInt(1)},
         A().Op(Op::DecElement, 0),
         {"[undef, undef]"}},
        {"REF_ELEMENT grows and refers",
         {KArray({KInt(1)})},
         A().Op(Op::RefElement, 0, 2),
         {"[1, undef, undef]", "ref"}},
        {"REF_ELEMENT of an INT", {KInt(7)}, A().Op(Op::RefElement, 0, 2), {"7", "undef"}},
        {"REF_LOCAL", {KInt(7)}, A().Op(Op::RefLocal, 0), {"7", "ref"}},
        {"REF_LOCAL past the frame",
         {KInt(7)},
         A().Op(Op::RefLocal, 1),
         {"7", "undef"},
         {"Index is out of range"}},
    });
}

// Shows which instructions act on the target of a REF and which on the REF itself. POP_LOCAL,
// INC_LOCAL and the element instructions go through to the target, while COPY_LOCAL overwrites the
// slot that holds the REF.
TEST(KorvuInterpreter, OpcodesThroughReferences) {
    // Most rows build the REF with REF_LOCAL 0 and store it with POP_LOCAL 1. That first store
    // replaces the plain value in slot 1, and only a later POP_LOCAL 1 writes through, which is
    // how "g" arrives in slot 0. In the last row slot 0 refers to itself: following the chain must
    // stop with an error instead of looping, and the text falls back to "#Undefined#".
    RunCases({
        {"POP_LOCAL writes through a REF",
         {KInt(1), KInt(2)},
         A().Op(Op::RefLocal, 0).Op(Op::PopLocal, 1).Op(Op::PushGlobal, 0).Op(Op::PopLocal, 1),
         {"\"g\"", "ref"},
         {},
         4},
        {"INC_LOCAL follows a REF",
         {KInt(1), KInt(0)},
         A().Op(Op::RefLocal, 0).Op(Op::PopLocal, 1).Op(Op::IncLocal, 1),
         {"2", "ref"},
         {},
         3},
        {"COPY_LOCAL replaces the REF itself",
         {KInt(1), KInt(0)},
         A().Op(Op::RefLocal, 0).Op(Op::PopLocal, 1).Op(Op::CopyLocal, 1, 0),
         {"1", "1"},
         {},
         3},
        {"ADD follows REFs",
         {KInt(20), KInt(0)},
         A().Op(Op::RefLocal, 0).Op(Op::PushLocal, 0).Op(Op::Add),
         {"20", "0", "40"},
         {},
         3},
        {"GET_ELEMENT through a REF to the array",
         {KArray({KText("e")}), KInt(0), KInt(0)},
         A().Op(Op::RefLocal, 0).Op(Op::PopLocal, 1).Op(Op::GetElement, 1),
         {"[\"e\"]", "ref", "\"e\""},
         {},
         3},
        {"SET_ELEMENT through a REF to the array",
         {KArray({KInt(1)}), KInt(0), KText("v"), KInt(0)},
         A().Op(Op::RefLocal, 0).Op(Op::PopLocal, 1).Op(Op::SetElement, 1),
         {"[\"v\"]", "ref"},
         {},
         3},
        {"POP_LOCAL through a REF to an element",
         {KArray({KInt(1), KInt(2)}), KInt(0)},
         A().Op(Op::RefElement, 0, 1).Op(Op::PushGlobal, 0).Op(Op::PopLocal, 2),
         {"[1, \"g\"]", "0", "ref"},
         {},
         3},
        {"TO_STRING of a REF gives the target's text",
         {KInt(5)},
         A().Op(Op::RefLocal, 0).Op(Op::ToString),
         {"5", "\"5\""},
         {},
         2},
        {"a REF to itself ends with an error",
         {KInt(5)},
         A().Op(Op::RefLocal, 0)
             .Op(Op::PopLocal, 0)
             .Op(Op::IncLocal, 0)
             .Op(Op::PushLocal, 0)
             .Op(Op::ToString),
         {"ref", "\"#Undefined#\""},
         {"Reference chain is too long", "Reference chain is too long"},
         5},
    });
}

// Sequences a compiler emits often run as one step. Whatever the values, they must do what the
// instructions do one at a time, and count as many instructions.
TEST(KorvuInterpreter, SuperinstructionsMatchSingleSteps) {
    KorvuMachine m;
    // Constant returns the index of the global that holds the value, and PUSH_GLOBAL takes that
    // index below.
    const uint32_t zero = m.Constant(KInt(0));
    const uint32_t limit = m.Constant(KInt(40));
    const uint32_t half = m.Constant(KFloat(0.5f));
    const uint32_t text = m.Constant(KText("t"));
    // sum(s0, n), with s (3), t (4), i (5), w (6):
    //   t = []; i = 0; w = 0; while (i < n) { w = i + i; t[i] = w; s = (s + i) * 0.5; ++i; }
    //   t[40] = "t"; s = int(s); i = 0;
    //   do { s = s + t[i]; s = (s - i) + i * 0; ++i; } while (i < 40); s = s + t[40];
    //   text = s + str(t); i = REF(s); i = s0 - n (written through the REF); return text + s
    const uint32_t sum = m.Script("sum", 2, "sum");
    KorvuAssembler a;
    // The first loop is entered at its test, so it may run zero times, and it closes with an
    // absolute jump, while the second closes with a relative one. The second leaves i at 40, so
    // the read after it fetches t[40], the text "t", and turns s into a text. At the end slot 5
    // becomes a REF to s, and the last POP_LOCAL 5 writes s0 - n into s: for 3 and 40 the result
    // ends in -37.
    a.Label("sum")
        .Op(Op::PushLocal, 1)
        .Op(Op::MakeArray, 0)
        .Op(Op::PushGlobal, zero)
        .Op(Op::PushGlobal, zero)
        .To(Op::Jump, "fill.test")
        .Label("fill")
        .Op(Op::PushLocal, 5)
        .Op(Op::PushLocal, 5)
        .Op(Op::Add)
        .Op(Op::PopLocal, 6)
        .Op(Op::PushLocal, 6)
        .Op(Op::PushLocal, 5)
        .Op(Op::SetElement, 4)
        .Op(Op::PushLocal, 3)
        .Op(Op::PushLocal, 5)
        .Op(Op::Add)
        .Op(Op::PopLocal, 3)
        .Op(Op::PushLocal, 3)
        .Op(Op::PushGlobal, half)
        .Op(Op::Mul)
        .Op(Op::PopLocal, 3)
        .Op(Op::PushLocal, 5)
        .Op(Op::PushGlobal, text)
        .Op(Op::Add)
        .Op(Op::Pop)
        .Op(Op::IncLocal, 5)
        .Label("fill.test")
        .Op(Op::PushLocal, 5)
        .Op(Op::PushLocal, 2)
        .Op(Op::Lt)
        .To(Op::JumpIfTrue, "fill")
        .Op(Op::PushGlobal, text)
        .Op(Op::PushGlobal, limit)
        .Op(Op::SetElement, 4)
        .Op(Op::PushLocal, 3)
        .Op(Op::ToInt)
        .Op(Op::PopLocal, 3)
        .Op(Op::PushGlobal, zero)
        .Op(Op::PopLocal, 5)
        .Label("sum.loop")
        .Op(Op::PushLocal, 3)
        .Op(Op::PushLocal, 5)
        .Op(Op::GetElement, 4)
        .Op(Op::Add)
        .Op(Op::PopLocal, 3)
        .Op(Op::PushLocal, 3)
        .Op(Op::PushLocal, 5)
        .Op(Op::Sub)
        .Op(Op::PushLocal, 5)
        .Op(Op::PushGlobal, zero)
        .Op(Op::Mul)
        .Op(Op::Add)
        .Op(Op::PopLocal, 3)
        .Op(Op::IncLocal, 5)
        .Op(Op::PushLocal, 5)
        .Op(Op::PushGlobal, limit)
        .Op(Op::Lt)
        .To(Op::JumpRelIfTrue, "sum.loop")
        .Op(Op::PushLocal, 3)
        .Op(Op::PushLocal, 5)
        .Op(Op::GetElement, 4)
        .Op(Op::Add)
        .Op(Op::PopLocal, 3)  // s = s + t[40], the text
        .Op(Op::PushLocal, 3)
        .Op(Op::PushLocal, 4)
        .Op(Op::ToString)
        .Op(Op::Add)  // 7: text
        .Op(Op::RefLocal, 3)
        .Op(Op::PopLocal, 5)
        .Op(Op::PushLocal, 1)
        .Op(Op::PushLocal, 2)
        .Op(Op::Sub)
        .Op(Op::PopLocal, 5)
        .Op(Op::PushLocal, 7)
        .Op(Op::PushLocal, 3)
        .Op(Op::Add)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));

    struct Case {
        KorvuVar s0;
        KorvuVar n;
        int32_t below;  // values already on the stack, to put its capacity near
    };
    // The same code meets INT, FLOAT, text and UNDEFINED operands, so a combined step that assumes
    // integers would differ from single steps. With n = 41 the first loop also fills t[40], which
    // the text "t" then replaces.
    const Case cases[] = {
        {KInt(3), KInt(40), 0},      {KInt(3), KInt(41), 0},    {KFloat(1.0f), KInt(40), 0},
        {KInt(3), KFloat(40.0f), 0}, {KText("x"), KInt(40), 0}, {KInt(3), KInt(40), 122},
        {KInt(3), KInt(40), 125},    {KInt(3), KUndef(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KorvuDescribe(c.s0) + " " + KorvuDescribe(c.n) + " " +
                     std::to_string(c.below));
        KorvuStack& stack = m.context.GetStack();
        for (int32_t i = 0; i < c.below; ++i) {
            stack.Push(KInt(i));
        }
        KorvuErrorLog log;
        int64_t steps = 0;
        // The single-step run comes first because it is the reference: it supplies the result, the
        // messages and the exact number of instructions for the budget below.
        const KorvuVar stepped = KorvuCallByStepping(m.context, m.functions[sum].codeOffset,
                                                     {c.s0, c.n}, 100000, &steps);
        // Copied before the log is cleared, as the same log then collects the messages of the
        // combined run.
        const Strings steppedErrors = log.Messages();
        ASSERT_GT(steps, 0);
        // A completed call returns text + s, which is a text for every case. This makes sure that
        // the reference run reached its end before anything is compared with it.
        ASSERT_EQ(stepped.tag, KorvuType::String);
        log.Clear();
        // With exactly the instructions it takes the call completes; with one fewer it cannot.
        m.context.SetStepBudget(steps);
        KorvuVar result;
        KorvuArray arguments;
        arguments.PushBack(c.s0);
        arguments.PushBack(c.n);
        EXPECT_TRUE(m.context.ExecuteFunction("sum", &arguments, &result));
        EXPECT_EQ(KorvuDescribe(result), KorvuDescribe(stepped));
        // The combined run must log the same messages, as often and in the same order, so its
        // fallbacks may not skip or repeat an error.
        EXPECT_EQ(log.Messages(), steppedErrors);
        // If a combined step counted as one instruction, the call would still finish within this
        // smaller budget. That it must fail here shows that each instruction inside it is counted.
        m.context.SetStepBudget(steps - 1);
        EXPECT_FALSE(m.context.ExecuteFunction("sum", &arguments, &result));
        // Takes the tight budget away again, so that it does not carry over into the next case's
        // reference run on the same machine.
        m.context.SetStepBudget(0);
        // Both the completed call and the one stopped by its budget must have removed their
        // frames, leaving just the values pushed before them.
        EXPECT_EQ(stack.count, c.below);
        // The machine is shared by all cases, so the filler values have to go before the next case
        // pushes its own number of them.
        stack.PopTo(0);
    }
}

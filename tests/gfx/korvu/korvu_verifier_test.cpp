// Tests of the bytecode verifier: each rule refuses its fault, and a refused context runs nothing.
#include "gfx/korvu/korvu_verifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/korvu/korvu_context.h"
#include "tests/gfx/korvu/korvu_assembler.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

using Op = KorvuOp;

// Loads small assembled programs into a KorvuContext and checks both the errors logged and the
// state left behind. Table and CallsNative supply the valid pair: function 0 is the native that
// bumps this counter, function 1 is main, whose code calls function 0. The first test puts one
// fault at a time into the code or the table and expects its exact message and a counter still at
// 0. The second covers what must be accepted, then two bad sizes. The counter is shared state, so
// a test must zero it before relying on it.
int32_t gNativeCalls = 0;

void CountCall(KorvuArray*, KorvuVar*, void*) {
    ++gNativeCalls;
}

// A native entry first, so a refused context that ran anything would count a call.
std::vector<KorvuFunctionEntry> Table(uint32_t scriptOffset = 0) {
    return {KorvuFunctionEntry::Native("count", 0, CountCall, nullptr),
            KorvuFunctionEntry::Script("main", 0, scriptOffset)};
}

// With the default of one global, index 0 is the only valid one and an operand of 1 is already out
// of range.
bool Load(KorvuContext& context, const std::vector<uint8_t>& code,
          const std::vector<KorvuFunctionEntry>& functions, int32_t globals = 1) {
    return context.Load(code.data(), static_cast<int32_t>(code.size()), functions.data(),
                        static_cast<int32_t>(functions.size()), globals);
}

// A valid main that calls the native and returns.
KorvuAssembler CallsNative() {
    // Six bytes: PushUndefined at 0, Call at 1 with its operand in 2 and 3, Pop at 4, Ret at 5.
    // The fault table leans on this layout: a byte appended to it sits at offset 6, and a function
    // offset of 2 lands inside Call.
    KorvuAssembler a;
    a.Op(Op::PushUndefined).Op(Op::Call, 0).Op(Op::Pop).Op(Op::Ret);
    return a;
}

}  // namespace

TEST(KorvuVerifier, EachRuleRefusesItsFault) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        std::vector<KorvuFunctionEntry> functions;
        const char* error;
    };
    // Jump errors give the offset of the jump, not of its target. A relative distance counts from
    // the byte after the instruction, so JumpRelIfFalse with 0 aims at the end of the code, which
    // is no instruction start. In the same way 0x8000 | 5 aims before the code: the jump sits at
    // 1, the next instruction would be at 4, and 5 back from there is -1.
    const Case cases[] = {
        {"opcode 49", KorvuAssembler(CallsNative()).Bytes({49}).Finish(), Table(),
         "Invalid opcode at offset 6"},
        {"opcode 255", KorvuAssembler().Bytes({255}).Finish(), Table(),
         "Invalid opcode at offset 0"},
        {"an operand cut by the end", KorvuAssembler().Op(Op::Nop).Bytes({7, 0}).Finish(), Table(),
         "Instruction runs past the end of the code at offset 1"},
        {"a NOP4 cut by the end", KorvuAssembler().Bytes({48, 1, 2, 3}).Finish(), Table(),
         "Instruction runs past the end of the code at offset 0"},
        {"a jump into an operand",
         KorvuAssembler().Op(Op::Jump, 2).Op(Op::PushLocal, 0).Op(Op::Ret).Finish(), Table(),
         "Jump target is not an instruction start at offset 0"},
        {"a jump past the end", KorvuAssembler().Op(Op::Ret).Op(Op::JumpIfTrue, 6).Finish(),
         Table(), "Jump target is not an instruction start at offset 1"},
        {"a relative jump before the start",
         KorvuAssembler().Op(Op::Ret).Op(Op::JumpRel, 0x8000 | 5).Finish(), Table(),
         "Jump target is not an instruction start at offset 1"},
        {"a relative jump to the end", KorvuAssembler().Op(Op::JumpRelIfFalse, 0).Finish(), Table(),
         "Jump target is not an instruction start at offset 0"},
        {"a task inside an instruction",
         KorvuAssembler().Op(Op::StartTask, 1).Op(Op::PushGlobal, 0).Op(Op::Ret).Finish(), Table(),
         "Task start is not an instruction start at offset 0"},
        {"a call past the table", KorvuAssembler().Op(Op::Call, 2).Op(Op::Ret).Finish(), Table(),
         "Function index is out of range at offset 0"},
        {"a pushed global past the table",
         KorvuAssembler().Op(Op::Nop).Op(Op::PushGlobal, 1).Op(Op::Ret).Finish(), Table(),
         "Global index is out of range at offset 1"},
        {"a set global past the table",
         KorvuAssembler().Op(Op::SetGlobalFromLocal, 300, 0).Op(Op::Ret).Finish(), Table(),
         "Global index is out of range at offset 0"},
        {"a popped global past the table",
         KorvuAssembler().Op(Op::PopGlobal, 1).Op(Op::Ret).Finish(), Table(),
         "Global index is out of range at offset 0"},
        {"a function inside an instruction", CallsNative().Finish(), Table(2),
         "Function code offset is not an instruction start at offset 2"},
        {"a function past the code", CallsNative().Finish(), Table(6),
         "Function code offset is not an instruction start at offset 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KorvuContext context;
        ASSERT_TRUE(Load(context, CallsNative().Finish(), Table()));
        // The log starts after the good load, so its single message and label must come from the
        // refused one.
        KorvuErrorLog log;
        gNativeCalls = 0;
        EXPECT_FALSE(Load(context, c.code, c.functions));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.error});
        EXPECT_EQ(log.Labels(), std::vector<std::string>{"KorvuContext::Load"});
        // The refused context is empty: the program loaded before is gone too.
        EXPECT_EQ(context.GetFunctionCount(), 0);
        EXPECT_EQ(context.GetGlobalCount(), 0);
        // Running by name, by step and through tasks are each tried, since a leftover of the good
        // program could reach the native.
        EXPECT_FALSE(context.ExecuteFunction("main", nullptr, nullptr));
        EXPECT_EQ(context.Step(), -1);
        context.RunTasks(33);
        EXPECT_EQ(gNativeCalls, 0);
    }
}

TEST(KorvuVerifier, AcceptsEveryOpcodeWithOperandsInRange) {
    KorvuAssembler a;
    a.Label("top");
    for (int32_t op = 0; op < kKorvuOpCount; ++op) {
        switch (static_cast<Op>(op)) {
            case Op::JumpIfTrue:
            case Op::JumpIfFalse:
            case Op::Jump:
            case Op::JumpRelIfTrue:
            case Op::JumpRelIfFalse:
            case Op::JumpRel:
                // The parity of the opcode picks a target behind or ahead; a label keeps both
                // absolute and relative operands on an instruction start.
                a.To(static_cast<Op>(op), op % 2 ? "top" : "end");
                break;
            case Op::StartTask:
                a.To(Op::StartTask, "end");
                break;
            case Op::Call:
                a.Op(Op::Call, 1);
                break;
            default:
                a.Op(static_cast<Op>(op), 0, 0);
                break;
        }
    }
    // The label needs an instruction behind it, because a jump to the very end of the code is
    // refused.
    a.Label("end").Op(Op::Ret);
    KorvuContext context;
    KorvuErrorLog log;
    // Native entries carry no code: their offsets are not checked.
    std::vector<KorvuFunctionEntry> functions = Table(0);
    functions[0].codeOffset = 99999;
    EXPECT_TRUE(Load(context, a.Finish(), functions));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(Load(context, {}, {}, 0));  // nothing at all is fine too

    EXPECT_FALSE(context.Load(nullptr, -1, nullptr, 0, 0));
    EXPECT_FALSE(context.Load(nullptr, 0, nullptr, 0, 70000));
    // The log holds these two messages and nothing else, so the empty load before them was silent
    // as well.
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, "Invalid code or table size"));
}

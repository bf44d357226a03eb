// Tests of script contexts: the live-context registry and its walk, calls from outside and
// between functions, native callbacks, tasks across update steps, and references that outlive
// what they designate.
#include "gfx/korvu/korvu_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_limits.h"
#include "tests/gfx/korvu/korvu_assembler.h"
#include "tests/gfx/korvu/korvu_machine.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

// Runs small assembled programs in script contexts and checks the results, the logged errors and
// the state of the stacks afterwards. A typical test registers constants and functions on a
// KorvuMachine, assembles code that uses the numbers this returned, loads it, and runs it through
// Call, Step, RunTasks or KorvuUpdateAll. The registry tests need no script: their contexts
// override Update and append their ids to gOrder, which has to be cleared before a walk is
// checked. Native callbacks are plain functions, so they report through a Recorder passed as their
// self pointer or through file-level variables such as gContext.
std::vector<int> gOrder;

class RecordingContext : public KorvuContext {
public:
    explicit RecordingContext(int id) : id_(id) {}
    // The id is written before the callback runs, so a context that destroys itself in its own
    // update still appears in gOrder.
    void Update(uint32_t elapsedMs) override {
        gOrder.push_back(id_);
        lastMs = elapsedMs;
        // This must stay the last thing Update does: the callback may delete this very object, and
        // reading a member afterwards would touch freed memory.
        if (onUpdate) {
            onUpdate();
        }
    }
    uint32_t lastMs = 0;
    // A plain function pointer takes lambdas without captures, which is why the contexts that
    // callbacks create or destroy are held in the variables below and not in locals of the test.
    void (*onUpdate)() = nullptr;

private:
    int id_;
};

std::unique_ptr<RecordingContext> gVictim;
std::unique_ptr<RecordingContext> gLate;

}  // namespace

TEST(KorvuContextRegistry, ContextsJoinOnConstructionAndLeaveOnDestruction) {
    // The registry is shared by the whole process, so this count also depends on earlier tests
    // having destroyed their contexts.
    EXPECT_EQ(KorvuContext::GetLiveCount(), 0);
    KorvuUpdateAll(33);  // nothing registered: nothing to do
    {
        RecordingContext a(1);
        RecordingContext b(2);
        EXPECT_EQ(KorvuContext::GetLiveCount(), 2);
        EXPECT_EQ(KorvuContext::GetLive(0), &a);
        EXPECT_EQ(KorvuContext::GetLive(1), &b);
        // Valid indexes run from 0 to the live count minus one; with two contexts, 2 and -1 both
        // give null.
        EXPECT_EQ(KorvuContext::GetLive(2), nullptr);
        EXPECT_EQ(KorvuContext::GetLive(-1), nullptr);
        gOrder.clear();
        KorvuUpdateAll(33);
        EXPECT_EQ(gOrder, (std::vector<int>{1, 2}));
        EXPECT_EQ(a.lastMs, 33u);
        EXPECT_EQ(b.lastMs, 33u);
    }
    EXPECT_EQ(KorvuContext::GetLiveCount(), 0);
}

TEST(KorvuContextRegistry, WalkSurvivesContextsDestroyedAndCreatedDuringIt) {
    RecordingContext first(1);
    gVictim = std::make_unique<RecordingContext>(2);
    RecordingContext third(3);
    // The first context destroys the second and creates a fourth while the walk runs.
    first.onUpdate = [] {
        gVictim.reset();
        gLate = std::make_unique<RecordingContext>(4);
    };
    gOrder.clear();
    KorvuUpdateAll(10);
    // Context 2 is destroyed before its turn and never updated. Context 4 joins at the end of the
    // list and is still reached by the walk that was running when it was created.
    EXPECT_EQ(gOrder, (std::vector<int>{1, 3, 4}));

    // A context that destroys itself does not make the walk skip its neighbour.
    first.onUpdate = nullptr;
    // If removal shifted the list under a plain index, leaving 4 would move 5 into the place just
    // visited and 5 would be missed. Seeing 5 in the order rules that out.
    gLate->onUpdate = [] { gLate.reset(); };
    RecordingContext fifth(5);
    gOrder.clear();
    KorvuUpdateAll(10);
    EXPECT_EQ(gOrder, (std::vector<int>{1, 3, 4, 5}));
    // Contexts 1, 3 and 5 remain. Both global pointers are empty by now, so nothing from this test
    // stays registered once its locals are gone.
    EXPECT_EQ(KorvuContext::GetLiveCount(), 3);
}

namespace {

using Op = KorvuOp;
using Strings = std::vector<std::string>;

// A native function that writes down its arguments and answers with the number of its calls.
struct Recorder {
    Strings calls;
    // Each call adds one line with the arguments described in order and separated by spaces. The
    // result is the number of lines so far, so the first call answers 1; clearing calls starts the
    // numbering again.
    static void Record(KorvuArray* arguments, KorvuVar* result, void* self) {
        Recorder* recorder = static_cast<Recorder*>(self);
        std::string line;
        for (int32_t i = 0; i < arguments->count; ++i) {
            line += (i ? " " : "") + KorvuDescribe(arguments->items[i]);
        }
        recorder->calls.push_back(line);
        result->SetInt(static_cast<int32_t>(recorder->calls.size()));
    }
};

// Calls a function by name and returns its result. The local list owns the argument array and has
// to live until ExecuteFunction returns.
KorvuVar Call(KorvuContext& context, const char* name, const std::vector<KorvuVar>& arguments,
              bool* ok = nullptr) {
    KorvuVar list = KArray(arguments);
    // A marker no test function returns: if it comes back, the call left the result alone, which
    // an UNDEFINED start value could not tell apart from a function that returned UNDEFINED.
    KorvuVar result = KText("untouched");
    const bool called = context.ExecuteFunction(name, list.GetArray(), &result);
    if (ok != nullptr) {
        *ok = called;
    }
    return result;
}

// Code that pushes n UNDEFINED values over local `counter` (which starts at zero); n and one
// are globals.
void PushMany(KorvuAssembler& a, const std::string& loop, uint32_t counter, uint32_t n) {
    // The test comes after the push, so one value is pushed even for n = 0. For n = 300 the
    // counter reads 1 after the first round and the loop ends when 300 < 300 fails, leaving 300
    // values. The local must already exist, because IncLocal changes it in place.
    a.Label(loop)
        .Op(Op::PushUndefined)
        .Op(Op::IncLocal, counter)
        .Op(Op::PushLocal, counter)
        .Op(Op::PushGlobal, n)
        .Op(Op::Lt)
        .To(Op::JumpIfTrue, loop);
}

}  // namespace

TEST(KorvuCalls, ScriptCallLeavesOneResultWhereTheSlotWasAndRestoresTheCaller) {
    KorvuMachine m;
    const uint32_t five = m.Constant(KInt(5));
    const uint32_t f = m.Script("f", 2, "f");
    KorvuAssembler a;
    // The calling convention in short: push a slot for the result, push the arguments in order,
    // then CALL. Here the stack goes from {10} to {10, undef, 10, 10}.
    a.Op(Op::PushUndefined).Op(Op::PushLocal, 0).Op(Op::PushLocal, 0).Op(Op::Call, f);
    a.Label("after").Op(Op::Nop);
    a.Label("f").Op(Op::PushGlobal, five).Op(Op::PopLocal, 0).Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));
    KorvuStack& stack = m.context.GetStack();
    stack.Push(KInt(10));

    for (int i = 0; i < 4; ++i) {
        m.context.Step();
    }
    // Inside f: local 0 is the result slot, locals 1 and 2 the arguments.
    EXPECT_EQ(m.context.GetIp(), static_cast<uint32_t>(a.At("f")));
    // The new frame starts at the result slot: 4 values less 2 arguments less 1 slot gives base 1.
    // On return the arguments go and the slot stays, which leaves {10, 5} in the caller's frame.
    EXPECT_EQ(stack.frameBase, 1);
    EXPECT_EQ(KorvuDescribeFrame(stack), (Strings{"undef", "10", "10"}));
    EXPECT_EQ(m.context.GetCallStack().count, 1);
    for (int i = 0; i < 3; ++i) {
        m.context.Step();
    }
    EXPECT_EQ(m.context.GetIp(), static_cast<uint32_t>(a.At("after")));
    EXPECT_EQ(stack.frameBase, 0);
    EXPECT_EQ(KorvuDescribeFrame(stack), (Strings{"10", "5"}));
    EXPECT_EQ(m.context.GetCallStack().count, 0);
}

TEST(KorvuCalls, ExecuteFunctionFindsByNameAndParameterCount) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t one = m.Constant(KInt(1));
    m.Script("twice", 1, "twice");
    // Both functions share a name, so the argument count alone picks one: one argument runs the
    // script and gives 21 + 21 = 42, two reach the recorder, whose first call answers 1.
    m.Native("twice", 2, Recorder::Record, &recorder);  // same name, other count
    KorvuAssembler a;
    a.Label("twice")
        .Op(Op::PushLocal, 1)
        .Op(Op::PushLocal, 1)
        .Op(Op::Add)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
    (void)one;
    ASSERT_TRUE(m.Load(a));

    bool ok = false;
    EXPECT_EQ(KorvuDescribe(Call(m.context, "twice", {KInt(21)}, &ok)), "42");
    EXPECT_TRUE(ok);
    EXPECT_EQ(KorvuDescribe(Call(m.context, "twice", {KText("a"), KInt(2)}, &ok)), "1");
    EXPECT_TRUE(ok);
    EXPECT_EQ(recorder.calls, Strings{"\"a\" 2"});
    // No "twice" takes zero arguments, and names are matched with their case, so "Twice" is not
    // found either. Both calls return false without writing the result.
    EXPECT_EQ(KorvuDescribe(Call(m.context, "twice", {}, &ok)), "\"untouched\"");
    EXPECT_FALSE(ok);
    EXPECT_EQ(KorvuDescribe(Call(m.context, "Twice", {KInt(1)}, &ok)), "\"untouched\"");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(m.context.ExecuteFunction(nullptr, nullptr, nullptr));
    EXPECT_EQ(m.context.GetStack().count, 0);

    // Through KorvuCallFunction: the owner is kept for native functions to read.
    int owner = 0;
    // The KArray temporary lives until the end of the full expression, so its array is good for
    // the whole call. The null result pointer means the value is not wanted.
    EXPECT_TRUE(
        KorvuCallFunction(&m.context, "twice", KArray({KInt(2)}).GetArray(), nullptr, &owner));
    EXPECT_EQ(m.context.GetOwner(), &owner);
    EXPECT_TRUE(
        KorvuCallFunction(&m.context, "twice", KArray({KInt(2)}).GetArray(), nullptr, nullptr));
    // A null owner leaves the one set by the previous call in place instead of clearing it.
    EXPECT_EQ(m.context.GetOwner(), &owner);
    EXPECT_FALSE(KorvuCallFunction(nullptr, "twice", nullptr, nullptr, nullptr));
    // A context that was never given code has no functions to find, so the call fails just as it
    // does for a null context.
    KorvuContext empty;
    EXPECT_FALSE(KorvuCallFunction(&empty, "twice", nullptr, nullptr, nullptr));
}

TEST(KorvuCalls, NativeFunctionsGetTheirArgumentsInOrderAndFillTheResultSlot) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t text = m.Constant(KText("t"));
    const uint32_t record = m.Native("record", 3, Recorder::Record, &recorder);
    const uint32_t missing = m.Native("missing", 2, nullptr);
    m.Script("main", 1, "main");
    m.Script("callsMissing", 0, "callsMissing");
    KorvuAssembler a;
    // Local 0 is the result slot and local 1 the argument, so 1.5 is pushed first, then the text,
    // then UNDEFINED. The recorder must see them in that same order.
    a.Label("main")
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::PushGlobal, text)
        .Op(Op::PushUndefined)
        .Op(Op::Call, record)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
    a.Label("callsMissing")
        .Op(Op::PushUndefined)
        .Op(Op::PushGlobal, text)
        .Op(Op::PushGlobal, text)
        .Op(Op::Call, missing)
        .Op(Op::Ret);  // the result slot is left: it is the value returned
    ASSERT_TRUE(m.Load(a));

    EXPECT_EQ(KorvuDescribe(Call(m.context, "main", {KFloat(1.5f)})), "1");
    EXPECT_EQ(recorder.calls, Strings{"1.5f \"t\" undef"});

    KorvuErrorLog log;
    bool ok = false;
    // CALL of an import without a callback drops the arguments and leaves the slot as it was.
    EXPECT_EQ(KorvuDescribe(Call(m.context, "callsMissing", {}, &ok)), "undef");
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.Messages(), Strings{"Invalid external function address"});
    EXPECT_EQ(log.Labels(), Strings{"KIF_CALL"});
    log.Clear();
    // Called directly from outside, the same kind of import fails the call: false is returned and
    // the result is untouched. From script, the error is logged and the function runs on to its
    // RET, so ok was true above.
    EXPECT_EQ(KorvuDescribe(Call(m.context, "missing", {KInt(1), KInt(2)}, &ok)), "\"untouched\"");
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Messages(), Strings{"Invalid imported function address"});
    EXPECT_EQ(log.Labels(), Strings{"KorvuContext::ExecuteFunction"});
    EXPECT_EQ(m.context.GetStack().count, 0);
}

TEST(KorvuCalls, CallWithoutItsArgumentsIsRefused) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t two = m.Script("two", 2, "two");
    const uint32_t native = m.Native("native", 3, Recorder::Record, &recorder);
    KorvuAssembler a;
    // After PushUndefined the whole stack holds 2 values but the frame just 1. A check that
    // ignored frameBase could take the caller's 1 for an argument of "two".
    a.Op(Op::PushUndefined).Op(Op::Call, two).Op(Op::Call, native);
    a.Label("two").Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));
    KorvuStack& stack = m.context.GetStack();
    stack.Push(KInt(1));
    stack.frameBase = 1;  // the value below the frame is the caller's, out of reach
    KorvuErrorLog log;
    for (int i = 0; i < 3; ++i) {
        m.context.Step();
    }
    // Both CALLs are refused and execution moves on to the next instruction each time. Unlike a
    // CALL of an import without a callback, a refused one takes nothing off the stack.
    EXPECT_EQ(log.Messages(), Strings(2, "Arguments are missing"));
    EXPECT_EQ(KorvuDescribeFrame(stack), Strings{"undef"});
    EXPECT_EQ(stack.frameBase, 1);
    EXPECT_EQ(m.context.GetCallStack().count, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(KorvuCalls, RecursionRunsFlatAndMeetsTheCallStackLimit) {
    KorvuMachine m;
    const uint32_t one = m.Constant(KInt(1));
    const uint32_t two = m.Constant(KInt(2));
    const uint32_t fib = m.Script("fib", 1, "fib");
    const uint32_t depth = m.Script("depth", 1, "depth");
    const uint32_t forever = m.Script("forever", 0, "forever");
    KorvuAssembler a;
    KorvuAssembleFib(a, "fib", fib, one, two);
    // depth(n) = n == 0 ? 0 : 1 + depth(n - 1)
    a.Label("depth")
        .Op(Op::CopyLocal, 0, 1)
        .Op(Op::PushLocal, 1)
        .To(Op::JumpIfFalse, "depth.end")
        .Op(Op::PushGlobal, one)
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::DecLocal, 4)
        .Op(Op::Call, depth)
        .Op(Op::Add)
        .Op(Op::PopLocal, 0)
        .Label("depth.end")
        .Op(Op::Ret);
    a.Label("forever").Op(Op::PushUndefined).Op(Op::Call, forever).Op(Op::PopLocal, 0).Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));

    EXPECT_EQ(KorvuDescribe(Call(m.context, "fib", {KInt(20)})), "6765");
    // Far deeper than one C++ frame per script call would survive.
    EXPECT_EQ(KorvuDescribe(Call(m.context, "depth", {KInt(200000)})), "200000");

    KorvuLimits narrow;
    // The limit is narrowed after the deep run above, which needs far more than 500 levels.
    narrow.maxCallDepth = 500;
    ScopedLimits limits(narrow);
    KorvuErrorLog log;
    bool ok = false;
    EXPECT_EQ(KorvuDescribe(Call(m.context, "forever", {}, &ok)), "undef");
    EXPECT_TRUE(ok);
    // The error appears once: the innermost CALL is refused and leaves its slot UNDEFINED, then
    // every level stores its slot and returns normally. That is why the call still counts as
    // successful.
    EXPECT_EQ(log.Messages(), Strings{"Call stack is full"});
    EXPECT_EQ(m.context.GetStack().count, 0);
    EXPECT_EQ(m.context.GetCallStack().count, 0);
}

namespace {

// Callbacks receive no context, so a test that calls back in sets this first and clears it at its
// end, before the machine it points into is gone.
KorvuContext* gContext = nullptr;
int32_t gNestedCalls = 0;

// Calls back into the machine, which grows the stack under the pending result slot.
void CallsBack(KorvuArray*, KorvuVar* result, void*) {
    KorvuVar inner;
    EXPECT_TRUE(gContext->ExecuteFunction("deep", nullptr, &inner));
    EXPECT_EQ(KorvuDescribe(inner), "\"deep done\"");
    // The result is written after the nested call on purpose: by then the stack storage has been
    // reallocated, and the text must still land in the slot that belongs to main.
    result->SetString("from native");
    // The context refuses new code while it runs.
    const uint8_t code[] = {static_cast<uint8_t>(KorvuOp::Ret)};
    EXPECT_FALSE(gContext->Load(code, 1, nullptr, 0, 0));
}

void CallsItself(KorvuArray*, KorvuVar*, void*) {
    // Counted on entry, so the total is the number of callbacks that really started; the refused
    // call at the limit adds nothing.
    ++gNestedCalls;
    gContext->ExecuteFunction("again", nullptr, nullptr);
}

}  // namespace

TEST(KorvuCalls, NativeCallbackMayCallBackIn) {
    KorvuMachine m;
    gContext = &m.context;
    const uint32_t zero = m.Constant(KInt(0));
    const uint32_t n = m.Constant(KInt(300));
    const uint32_t done = m.Constant(KText("deep done"));
    const uint32_t back = m.Native("back", 0, CallsBack);
    m.Native("again", 0, CallsItself);
    m.Script("main", 0, "main");
    m.Script("deep", 0, "deep");
    KorvuAssembler a;
    a.Label("main").Op(Op::PushUndefined).Op(Op::Call, back).Op(Op::PopLocal, 0).Op(Op::Ret);
    // This zero becomes local 1, right above the result slot, and is the counter PushMany expects.
    // With 300 more values the frame passes 256 and forces the stack to at least 512.
    a.Label("deep").Op(Op::PushGlobal, zero);
    PushMany(a, "deep.loop", 1, n);
    a.Op(Op::PushGlobal, done).Op(Op::PopLocal, 0).Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));

    KorvuErrorLog log;
    EXPECT_EQ(KorvuDescribe(Call(m.context, "main", {})), "\"from native\"");
    EXPECT_GE(m.context.GetStack().capacity, 512);
    // "deep" returns with its counter and 300 values still in its frame; RET discards them, so the
    // script need not pop its locals.
    EXPECT_EQ(m.context.GetStack().count, 0);
    EXPECT_EQ(log.Messages(), Strings{"Context is running"});

    // Natives calling back into themselves stop at the nesting limit.
    log.Clear();
    gNestedCalls = 0;
    EXPECT_TRUE(m.context.ExecuteFunction("again", nullptr, nullptr));
    EXPECT_EQ(gNestedCalls, KorvuGetLimits().maxHostNesting);
    // One message for the whole chain: the deepest call is refused, and the callbacks above it
    // ignore the false and simply return.
    EXPECT_EQ(log.Messages(), Strings{"Calls are nested too deeply"});
    EXPECT_EQ(m.context.GetStack().count, 0);
    gContext = nullptr;
}

namespace {

std::vector<bool> gNestedResults;

void CallsSpin(KorvuArray*, KorvuVar*, void*) {
    gNestedResults.push_back(gContext->ExecuteFunction("spin", nullptr, nullptr));
}

}  // namespace

TEST(KorvuCalls, FaultyFunctionsAreAbandonedAndTheCallerKeepsItsStack) {
    KorvuMachine m;
    gContext = &m.context;
    const uint32_t callsSpin = m.Native("callsSpin", 0, CallsSpin);
    m.Script("spinsThroughNative", 0, "spinsThroughNative");
    m.Script("spin", 0, "spin");
    m.Script("dropsResult", 0, "dropsResult");
    m.Script("fallsOff", 0, "fallsOff");
    m.Script("fine", 0, "fine");
    KorvuAssembler a;
    a.Label("spin").To(Op::Jump, "spin");
    // The second Pop removes the function's own result slot, so RET finds an empty frame. That is
    // logged, yet the call succeeds with an UNDEFINED result and the caller's value is not
    // touched.
    a.Label("dropsResult").Op(Op::PushUndefined).Op(Op::Pop).Op(Op::Pop).Op(Op::Ret);
    a.Label("fine").Op(Op::Ret);
    a.Label("spinsThroughNative")
        .Op(Op::PushUndefined)
        .Op(Op::Call, callsSpin)
        .Op(Op::Pop)
        .To(Op::Jump, "spinsThroughNative");
    // This has to stay the last code assembled: anything placed after the Nop would be run instead
    // of the end of the code being reached.
    a.Label("fallsOff").Op(Op::Nop);
    ASSERT_TRUE(m.Load(a));
    KorvuStack& stack = m.context.GetStack();
    stack.Push(KText("caller's"));
    m.context.SetStepBudget(1000);

    // The ok member is what ExecuteFunction returns, not a sign that nothing was logged:
    // dropsResult logs an error and still returns true.
    struct Case {
        const char* name;
        bool ok;
        const char* result;
        Strings errors;
    };
    const Case cases[] = {
        {"spin", false, "\"untouched\"", {"Step budget exhausted"}},
        {"dropsResult", true, "undef", {"Invalid context stack size"}},
        {"fallsOff", false, "\"untouched\"", {"Instruction address is out of range"}},
        {"fine", true, "undef", {}},
        // A call back in from a native function spends the same budget: both end.
        {"spinsThroughNative", false, "\"untouched\"", Strings(2, "Step budget exhausted")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvuErrorLog log;
        // Starts as the opposite of what is expected, so a value that was never written fails the
        // check.
        bool ok = !c.ok;
        EXPECT_EQ(KorvuDescribe(Call(m.context, c.name, {}, &ok)), c.result);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(log.Messages(), c.errors);
        // Whether the call failed or not, the stack, the call stack and the instruction address
        // must be back where they were, or one case would spoil the next.
        EXPECT_EQ(KorvuDescribeFrame(stack), Strings{"\"caller's\""});
        EXPECT_EQ(m.context.GetCallStack().count, 0);
        EXPECT_EQ(m.context.GetIp(), 0u);
    }

    // Stepping off the end of the code.
    KorvuErrorLog log;
    ASSERT_TRUE(m.context.SetIp(static_cast<uint32_t>(a.At("fallsOff"))));
    // Step returns the number of the opcode it ran, or -1 when there was none to run.
    EXPECT_EQ(m.context.Step(), static_cast<int32_t>(Op::Nop));
    EXPECT_EQ(m.context.Step(), -1);
    EXPECT_EQ(log.Messages(), Strings{"Instruction address is out of range"});
    // The loop reached the native function exactly once. With a budget of its own for the nested
    // call, the outer loop would have gone round again and added more entries.
    EXPECT_EQ(gNestedResults, std::vector<bool>{false});

    // A return address put on the call stack from outside that lies inside an instruction
    // (here among the CALL's operand bytes) is refused, not run from.
    log.Clear();
    // PushUndefined takes one byte and the CALL opcode the next, so offset 2 is the first operand
    // byte. The RET of "fine" takes this entry off the call stack even though it then refuses the
    // address.
    m.context.GetCallStack().Push({static_cast<uint32_t>(a.At("spinsThroughNative")) + 2, 0});
    ASSERT_TRUE(m.context.SetIp(static_cast<uint32_t>(a.At("fine"))));
    m.context.Step();
    EXPECT_EQ(log.Messages(), Strings{"Instruction address is out of range"});
    EXPECT_EQ(m.context.GetCallStack().count, 0);
    EXPECT_EQ(KorvuDescribeFrame(stack), Strings{"\"caller's\""});
    gContext = nullptr;
}

TEST(KorvuTasks, WaitCountsDownAcrossUpdateSteps) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t hundred = m.Constant(KInt(100));
    const uint32_t record = m.Native("record", 1, Recorder::Record, &recorder);
    m.Script("start", 1, "start");
    KorvuAssembler a;
    a.Label("start").To(Op::StartTask, "task").Op(Op::Ret);
    // The task's local 1 is a copy of the starting frame's argument.
    a.Label("task")
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::Call, record)
        .Op(Op::Pop)
        .Op(Op::PushGlobal, hundred)
        .Op(Op::Wait)
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::Call, record)
        .Op(Op::Pop)
        .Op(Op::EndTask);
    ASSERT_TRUE(m.Load(a));
    Call(m.context, "start", {KText("arg")});
    // StartTask merely queues the task: it sits among the new tasks, and none of its code runs
    // until the next update step.
    EXPECT_EQ(m.context.GetNewTaskCount(), 1);
    EXPECT_EQ(m.context.GetTaskCount(), 0);
    EXPECT_TRUE(recorder.calls.empty());

    KorvuUpdateAll(33);
    EXPECT_EQ(recorder.calls, Strings{"\"arg\""});
    ASSERT_EQ(m.context.GetTaskCount(), 1);
    // The step that runs WAIT takes nothing off the time, so the full 100 is left.
    EXPECT_EQ(m.context.GetTask(0)->waitMs, 100);
    // Each later step subtracts its 33 ms: 100, 67, 34, 1. The fourth brings the rest below zero
    // and resumes the task in that same step, so the wait really lasts 132 ms.
    for (int32_t left : {67, 34, 1}) {
        KorvuUpdateAll(33);
        EXPECT_EQ(m.context.GetTask(0)->waitMs, left);
        EXPECT_EQ(recorder.calls.size(), 1u);
    }
    KorvuUpdateAll(33);
    EXPECT_EQ(recorder.calls, (Strings{"\"arg\"", "\"arg\""}));
    EXPECT_EQ(m.context.GetTaskCount(), 0);
    EXPECT_EQ(m.context.GetCurrentTask(), -1);
}

TEST(KorvuTasks, EndedTasksLeaveAndNewOnesWaitForTheNextStep) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t zero = m.Constant(KInt(0));
    const uint32_t fifty = m.Constant(KInt(50));
    uint32_t name[6];
    const char* const names[6] = {"a", "b", "c", "f1", "f2", "after"};
    for (int i = 0; i < 6; ++i) {
        name[i] = m.Constant(KText(names[i]));
    }
    const uint32_t record = m.Native("record", 1, Recorder::Record, &recorder);
    const uint32_t f = m.Script("f", 0, "f");
    m.Script("start", 0, "start");
    m.Script("startNested", 0, "startNested");
    // Emits a call of the recorder and pops its result, so the stack is level again and the
    // snippet can go inside a loop or a called function.
    auto say = [&](KorvuAssembler& a, uint32_t what) {
        a.Op(Op::PushUndefined).Op(Op::PushGlobal, what).Op(Op::Call, record).Op(Op::Pop);
    };
    KorvuAssembler a;
    a.Label("start").To(Op::StartTask, "a").To(Op::StartTask, "b").Op(Op::Ret);
    a.Label("a");
    say(a, name[0]);
    a.To(Op::StartTask, "c").Op(Op::EndTask);
    a.Label("b");
    say(a, name[1]);
    // WAIT with 0 ends the turn and lets the task go on in the next step. Without it, b would loop
    // within one turn until the step budget ran out.
    a.Op(Op::PushGlobal, zero).Op(Op::Wait).To(Op::Jump, "b");
    a.Label("c");
    say(a, name[2]);
    a.Op(Op::EndTask);
    // A WAIT inside a called function: the task resumes inside it.
    a.Label("startNested").To(Op::StartTask, "nested").Op(Op::Ret);
    a.Label("nested").Op(Op::PushUndefined).Op(Op::Call, f).Op(Op::Pop);
    say(a, name[5]);
    a.Op(Op::EndTask);
    a.Label("f");
    say(a, name[3]);
    a.Op(Op::PushGlobal, fifty).Op(Op::Wait);
    say(a, name[4]);
    a.Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));

    Call(m.context, "start", {});
    m.context.RunTasks(33);
    // a ended, b (now first) still ran; c, started by a, waits for the next call.
    EXPECT_EQ(recorder.calls, (Strings{"\"a\"", "\"b\""}));
    EXPECT_EQ(m.context.GetTaskCount(), 1);
    EXPECT_EQ(m.context.GetNewTaskCount(), 1);
    m.context.RunTasks(33);
    // In the second step b runs before c, because new tasks join behind those already there. c
    // then ends and leaves b alone.
    EXPECT_EQ(recorder.calls, (Strings{"\"a\"", "\"b\"", "\"b\"", "\"c\""}));
    EXPECT_EQ(m.context.GetTaskCount(), 1);

    recorder.calls.clear();
    Call(m.context, "startNested", {});
    m.context.RunTasks(33);
    m.context.RunTasks(33);  // 17 ms still to wait
    // f1 is said in the first step and the 50 ms wait begins; the second leaves 50 - 33 = 17, so
    // just b speaks.
    EXPECT_EQ(recorder.calls, (Strings{"\"b\"", "\"f1\"", "\"b\""}));
    m.context.RunTasks(33);
    // The 17 ms run out in the third step. Both f2 and after follow, which shows that the task
    // kept its own call stack through the wait and that f can still return to its caller.
    EXPECT_EQ(recorder.calls,
              (Strings{"\"b\"", "\"f1\"", "\"b\"", "\"b\"", "\"f2\"", "\"after\""}));
    EXPECT_EQ(m.context.GetTaskCount(), 1);
}

TEST(KorvuTasks, PauseFlagStopsTheUpdateWalk) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t record = m.Native("record", 0, Recorder::Record, &recorder);
    m.Script("start", 0, "start");
    KorvuAssembler a;
    a.Label("start").To(Op::StartTask, "task").Op(Op::Ret);
    a.Label("task").Op(Op::PushUndefined).Op(Op::Call, record).Op(Op::EndTask);
    ASSERT_TRUE(m.Load(a));
    Call(m.context, "start", {});

    KorvuSetPaused(true);
    EXPECT_TRUE(KorvuIsPaused());
    KorvuUpdateAll(33);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(m.context.GetNewTaskCount(), 1);
    // The flag belongs to the process and not to one context, so it must be cleared here or
    // updates in later tests would stand still.
    KorvuSetPaused(false);
    KorvuUpdateAll(33);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(m.context.GetTaskCount(), 0);
}

TEST(KorvuTasks, FaultyTasksEndOrYieldWithoutDisturbingTheContext) {
    KorvuMachine m;
    Recorder recorder;
    const uint32_t record = m.Native("record", 0, Recorder::Record, &recorder);
    m.Script("start", 0, "start");
    KorvuAssembler a;
    a.Label("start")
        .To(Op::StartTask, "returns")
        .To(Op::StartTask, "spins")
        .To(Op::StartTask, "spins")
        .Op(Op::Ret);
    // RET at a task's outermost level has no caller to return to: the task ends.
    a.Label("returns").Op(Op::Ret);
    a.Label("spins").Op(Op::PushUndefined).Op(Op::Call, record).Op(Op::Pop).To(Op::Jump, "spins");
    ASSERT_TRUE(m.Load(a));
    m.context.SetStepBudget(40);
    KorvuLimits narrow;
    // With room for two tasks, the third StartTask is refused and logged, and start carries on to
    // its RET.
    narrow.maxTasks = 2;
    ScopedLimits limits(narrow);
    KorvuErrorLog log;
    Call(m.context, "start", {});
    EXPECT_EQ(log.Messages(), Strings{"Too many tasks"});
    EXPECT_EQ(m.context.GetNewTaskCount(), 2);
    KorvuStack& own = m.context.GetStack();
    own.Push(KText("own"));

    log.Clear();
    m.context.RunTasks(33);
    // The task that returns ends, while the one that uses up its budget merely gives up its turn
    // and stays, so one task remains.
    EXPECT_EQ(log.Messages(), (Strings{"Stack is empty", "Step budget exhausted"}));
    EXPECT_EQ(m.context.GetTaskCount(), 1);
    EXPECT_EQ(recorder.calls.size(), 10u);  // 40 instructions of 4 per turn
    m.context.RunTasks(33);                 // the spinning task goes on where it stopped
    EXPECT_EQ(recorder.calls.size(), 20u);
    // While a task runs, the context works on that task's stack; afterwards GetStack must give the
    // context's own again, with its content unchanged.
    EXPECT_EQ(&m.context.GetStack(), &own);
    EXPECT_EQ(KorvuDescribeFrame(own), Strings{"\"own\""});
    EXPECT_EQ(m.context.GetCurrentTask(), -1);
}

TEST(KorvuTasks, TaskFromAnEmptyFrameReportsEachMissingLocal) {
    KorvuMachine m;
    m.Script("start", 0, "start");
    KorvuAssembler a;
    // The frame is emptied before the task starts: the task's stack has no storage at all.
    a.Label("start").Op(Op::Pop).To(Op::StartTask, "task").Op(Op::PushUndefined).Op(Op::Ret);
    // x := y + z, then ++y and a loop test: sequences that otherwise run combined.
    a.Label("task")
        .Op(Op::PushLocal, 0)
        .Op(Op::PushLocal, 1)
        .Op(Op::Add)
        .Op(Op::PopLocal, 2)
        .Op(Op::IncLocal, 0)
        .Op(Op::PushLocal, 0)
        .Op(Op::PushLocal, 1)
        .Op(Op::Lt)
        .To(Op::JumpIfTrue, "task")
        .Op(Op::EndTask);
    ASSERT_TRUE(m.Load(a));
    KorvuErrorLog log;
    Call(m.context, "start", {});
    EXPECT_TRUE(log.Messages().empty());
    m.context.RunTasks(33);
    // In order, the messages come from the first two PushLocals, PopLocal 2, IncLocal and the last
    // two PushLocals. A failed PushLocal still pushes a value, so the one after it finds a stack
    // that is no longer empty and reports the index. The comparison is false, so the task ends
    // after a single pass.
    EXPECT_EQ(log.Messages(),
              (Strings{"Stack is empty", "Index is out of range", "Index is out of range",
                       "Stack is empty", "Stack is empty", "Index is out of range"}));
    EXPECT_EQ(m.context.GetTaskCount(), 0);
}

TEST(KorvuReferences, HeldPastTheirTargetTheyDesignateNothing) {
    KorvuMachine m;
    const uint32_t zero = m.Constant(KInt(0));
    const uint32_t five = m.Constant(KInt(5));
    const uint32_t n = m.Constant(KInt(300));
    // A constant used as a writable global. It keeps its value between calls, which lets "read"
    // look at a REF stored earlier by a task.
    const uint32_t kept = m.Constant(KUndef());
    const uint32_t keep = m.Script("keep", 1, "keep");
    for (const char* name : {"pastFrame", "acrossGrowth", "overwritten", "startTask", "read"}) {
        m.Script(name, 0, name);
    }
    KorvuAssembler a;
    // keep(x) stores a REF to its own argument in a global.
    a.Label("keep").Op(Op::RefLocal, 1).Op(Op::PopGlobal, kept).Op(Op::Ret);
    a.Label("pastFrame")
        .Op(Op::PushUndefined)
        .Op(Op::PushGlobal, five)
        .Op(Op::Call, keep)
        .Op(Op::Pop)
        .Op(Op::PushGlobal, kept)
        .Op(Op::ToString)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
    // A REF to the result slot, written through after the stack has grown twice.
    a.Label("acrossGrowth").Op(Op::RefLocal, 0).Op(Op::PushGlobal, zero);
    PushMany(a, "acrossGrowth.loop", 2, n);
    // Local 1 holds the REF, so PopLocal 1 writes through it into local 0 and the function returns
    // 5. A REF that held a raw address would point at storage the growth has replaced.
    a.Op(Op::PushGlobal, five).Op(Op::PopLocal, 1).Op(Op::Ret);
    // A REF to an element of an array that is then overwritten.
    a.Label("overwritten")
        .Op(Op::MakeArray, 0)
        .Op(Op::RefElement, 1, 3)
        .Op(Op::PushGlobal, five)
        .Op(Op::PopLocal, 1)
        .Op(Op::PushLocal, 2)
        .Op(Op::ToString)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
    // A task keeps a REF to its own stack in a global, and ends.
    a.Label("startTask").To(Op::StartTask, "task").Op(Op::Ret);
    // The REF points into the task's own stack, which goes away with EndTask, so the global
    // outlives what it refers to.
    a.Label("task").Op(Op::RefLocal, 0).Op(Op::PopGlobal, kept).Op(Op::EndTask);
    a.Label("read").Op(Op::PushGlobal, kept).Op(Op::ToString).Op(Op::PopLocal, 0).Op(Op::Ret);
    ASSERT_TRUE(m.Load(a));

    KorvuErrorLog log;
    EXPECT_EQ(KorvuDescribe(Call(m.context, "pastFrame", {})), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages(), Strings{"Reference is no longer valid"});
    log.Clear();
    EXPECT_EQ(KorvuDescribe(Call(m.context, "acrossGrowth", {})), "5");
    EXPECT_GE(m.context.GetStack().capacity, 512);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(KorvuDescribe(Call(m.context, "overwritten", {})), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages(), Strings{"Reference is no longer valid"});
    log.Clear();
    Call(m.context, "startTask", {});
    m.context.RunTasks(33);
    EXPECT_EQ(m.context.GetTaskCount(), 0);
    EXPECT_EQ(KorvuDescribe(Call(m.context, "read", {})), "\"#Undefined#\"");
    EXPECT_EQ(log.Messages(), Strings{"Reference is no longer valid"});

    // A REF handed out of the machine outlives the context harmlessly.
    KorvuVar outside;
    {
        KorvuMachine other;
        other.Script("ref", 0, "ref");
        KorvuAssembler b;
        // The slot ends up holding a REF to itself, and ExecuteFunction hands it out as a REF
        // without following it.
        b.Label("ref").Op(Op::RefLocal, 0).Op(Op::PopLocal, 0).Op(Op::Ret);
        ASSERT_TRUE(other.Load(b));
        ASSERT_TRUE(other.context.ExecuteFunction("ref", nullptr, &outside));
        EXPECT_EQ(outside.tag, KorvuType::Ref);
    }
    log.Clear();
    // With its context gone, Follow logs the error and gives the address of the scratch variable,
    // not null.
    EXPECT_EQ(outside.Follow(), &KorvuScratch());
    EXPECT_EQ(log.Messages(), Strings{"Reference is no longer valid"});
}

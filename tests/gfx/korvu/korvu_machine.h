// A script context with the program a test assembles: constants and variables are globals set
// after loading, script functions start at labels of the code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_context.h"
#include "gfx/korvu/korvu_stack.h"
#include "tests/gfx/korvu/korvu_assembler.h"

// Calls the script function at offset by stepping one instruction at a time, entered as a CALL
// enters it, and takes its result as ExecuteFunction does (UNDEFINED when the function left
// the stack at the wrong height). steps receives the instructions taken, -1 when maxSteps ran
// out first (the call is then abandoned).
inline KorvuVar KorvuCallByStepping(KorvuContext& context, uint32_t offset,
                                    const std::vector<KorvuVar>& arguments, int64_t maxSteps,
                                    int64_t* steps) {
    KorvuStack& stack = context.GetStack();
    KorvuEnvStack& calls = context.GetCallStack();
    const int32_t height = stack.count;
    const int32_t depth = calls.count;
    stack.Push(KorvuVar());
    for (const KorvuVar& argument : arguments) {
        stack.Push(argument);
    }
    calls.Push({context.GetIp(), stack.frameBase});
    stack.frameBase = height;
    context.SetIp(offset);
    *steps = 0;
    while (calls.count > depth && *steps < maxSteps) {
        context.Step();
        ++*steps;
    }
    KorvuVar result;
    if (calls.count > depth) {
        *steps = -1;
        context.SetIp(calls.frames[depth].returnIp);
        stack.frameBase = calls.frames[depth].savedFrameBase;
        calls.count = depth;
    } else {
        stack.PopTo(height + 1);
        if (stack.count == height + 1) {
            result = stack.values[height];
        }
    }
    stack.PopTo(height);
    return result;
}

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), at label, as function index fib of one
// parameter; one and two are globals holding 1 and 2.
inline void KorvuAssembleFib(KorvuAssembler& a, const std::string& label, uint32_t fib,
                             uint32_t one, uint32_t two) {
    using Op = KorvuOp;
    a.Label(label)
        .Op(Op::PushLocal, 1)
        .Op(Op::PushGlobal, two)
        .Op(Op::Lt)
        .To(Op::JumpIfFalse, label + ".recurse")
        .Op(Op::CopyLocal, 0, 1)
        .Op(Op::Ret)
        .Label(label + ".recurse")
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::PushGlobal, one)
        .Op(Op::Sub)
        .Op(Op::Call, fib)
        .Op(Op::PushUndefined)
        .Op(Op::PushLocal, 1)
        .Op(Op::PushGlobal, two)
        .Op(Op::Sub)
        .Op(Op::Call, fib)
        .Op(Op::Add)
        .Op(Op::PopLocal, 0)
        .Op(Op::Ret);
}

struct KorvuMachine {
    KorvuContext context;
    std::vector<KorvuFunctionEntry> functions;
    std::vector<std::string> functionLabels;  // per entry: where a script function starts
    std::vector<KorvuVar> globals;

    // A global holding value from the load on; gives its index.
    uint32_t Constant(const KorvuVar& value) {
        globals.push_back(value);
        return static_cast<uint32_t>(globals.size() - 1);
    }
    uint32_t Script(const char* name, uint8_t parameterCount, const std::string& label) {
        functions.push_back(KorvuFunctionEntry::Script(name, parameterCount, 0));
        functionLabels.push_back(label);
        return static_cast<uint32_t>(functions.size() - 1);
    }
    uint32_t Native(const char* name, uint8_t parameterCount, KorvuNativeFunction callback,
                    void* userData = nullptr) {
        functions.push_back(KorvuFunctionEntry::Native(name, parameterCount, callback, userData));
        functionLabels.push_back("");
        return static_cast<uint32_t>(functions.size() - 1);
    }

    bool Load(const KorvuAssembler& code) {
        for (size_t i = 0; i < functions.size(); ++i) {
            if (!functionLabels[i].empty()) {
                functions[i].codeOffset = static_cast<uint32_t>(code.At(functionLabels[i]));
            }
        }
        const std::vector<uint8_t> bytes = code.Finish();
        if (!context.Load(bytes.data(), static_cast<int32_t>(bytes.size()), functions.data(),
                          static_cast<int32_t>(functions.size()),
                          static_cast<int32_t>(globals.size()))) {
            return false;
        }
        for (size_t i = 0; i < globals.size(); ++i) {
            context.GetGlobal(static_cast<int32_t>(i))->Assign(globals[i]);
        }
        return true;
    }
};

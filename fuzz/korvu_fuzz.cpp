// libFuzzer target for script bytecode: random code and tables go through the verifier and,
// when accepted, run with a step budget under narrow limits, through calls from outside,
// native callbacks (one calls back in) and a few task steps. Each call also runs a second time,
// one instruction at a time, in a twin context: results, globals and error reports must agree
// (superinstructions never run when single-stepping).
//
// Input: a byte with the function count (low 3 bits), a byte with the global count (low 4
// bits), then 4 bytes per function (kind and parameter count, code offset high and low, unused),
// 2 bytes per global (type, value), and the rest is the code. Function i is named "f<i>".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <cstring>
#include <string>

#include "gfx/korvu/korvu_context.h"
#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_limits.h"
#include "tests/gfx/korvu/korvu_machine.h"
#include "tests/gfx/korvu/korvu_test_values.h"

namespace {

constexpr int64_t kStepBudget = 4000;  // instructions per call and per task run
constexpr int32_t kTaskSteps = 3;

KorvuContext* gContext = nullptr;
int64_t gErrors = 0;

// Counts the reports, but for the height check that only a call from outside makes.
void Count(const char* report) {
    if (std::strstr(report, "Invalid context stack size") == nullptr) {
        ++gErrors;
    }
}

void Sum(KorvuArray* arguments, KorvuVar* result, void*) {
    int32_t sum = 0;
    for (int32_t i = 0; i < arguments->count; ++i) {
        if (arguments->items[i].tag == KorvuType::Int) {
            sum += arguments->items[i].payload.i & 0xffff;
        }
    }
    result->SetInt(sum);
}

void CallsBack(KorvuArray* arguments, KorvuVar* result, void*) {
    KorvuVar inner;
    gContext->ExecuteFunction("f0", arguments, &inner);
    result->Assign(inner);
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KorvuSetErrorHandler(Count);
    KorvuLimits limits;
    // Small enough that every value a run can make stays within a few megabytes.
    limits.maxArrayCount = 256;
    limits.maxTextLength = 256;
    limits.maxStackValues = 256;
    limits.maxCallDepth = 64;
    limits.maxHostNesting = 4;
    limits.maxTasks = 16;
    KorvuSetLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int32_t functionCount = data[0] & 7;
    const int32_t globalCount = data[1] & 15;
    size_t at = 2;
    if (size < at + 4 * static_cast<size_t>(functionCount) + 2 * static_cast<size_t>(globalCount)) {
        return 0;
    }
    std::vector<KorvuFunctionEntry> functions;
    bool callsBack = false;  // nesting through it differs between a call and single steps
    for (int32_t i = 0; i < functionCount; ++i, at += 4) {
        char name[8];
        std::snprintf(name, sizeof name, "f%d", static_cast<int>(i));
        const uint8_t params = data[at] & 3;
        const uint32_t offset = static_cast<uint32_t>(data[at + 1]) << 8 | data[at + 2];
        switch ((data[at] >> 2) & 3) {
            case 0:
                functions.push_back(KorvuFunctionEntry::Script(name, params, offset));
                break;
            case 1:
                functions.push_back(KorvuFunctionEntry::Native(name, params, Sum, nullptr));
                break;
            case 2:
                functions.push_back(KorvuFunctionEntry::Native(name, params, CallsBack, nullptr));
                callsBack = true;
                break;
            default:
                functions.push_back(KorvuFunctionEntry::Native(name, params, nullptr, nullptr));
                break;
        }
    }
    std::vector<KorvuVar> globals(static_cast<size_t>(globalCount));
    for (KorvuVar& global : globals) {
        const int8_t value = static_cast<int8_t>(data[at + 1]);
        char text[8];
        switch (data[at] & 3) {
            case 0:
                global.SetInt(value);
                break;
            case 1:
                global.SetFloat(value / 4.0f);
                break;
            case 2:
                std::snprintf(text, sizeof text, "%d", value);
                global.SetString(text);
                break;
            default:
                break;
        }
        at += 2;
    }

    KorvuContext context;
    KorvuContext twin;
    const uint8_t* code = data + at;
    const int32_t codeSize = static_cast<int32_t>(size - at);
    if (!context.Load(code, codeSize, functions.data(), functionCount, globalCount)) {
        return 0;
    }
    Check(twin.Load(code, codeSize, functions.data(), functionCount, globalCount));
    for (int32_t i = 0; i < globalCount; ++i) {
        context.GetGlobal(i)->Assign(globals[static_cast<size_t>(i)]);
        twin.GetGlobal(i)->Assign(globals[static_cast<size_t>(i)]);
    }
    context.SetStepBudget(kStepBudget);
    bool comparable = !callsBack;
    for (int32_t i = 0; i < functionCount; ++i) {
        const KorvuFunctionEntry& entry = functions[static_cast<size_t>(i)];
        std::vector<KorvuVar> list;
        KorvuArray arguments;
        for (int32_t k = 0; k < entry.parameterCount; ++k) {
            KorvuVar v;
            v.SetInt(i + k);
            arguments.PushBack(v);
            list.push_back(v);
        }
        KorvuVar result;
        gContext = &context;
        gErrors = 0;
        const bool completed = context.ExecuteFunction(entry.name, &arguments, &result);
        const int64_t errors = gErrors;
        // Whatever the code did, a call from outside leaves the stacks as it found them.
        Check(context.GetStack().count == 0);
        Check(context.GetCallStack().count == 0);
        if (!entry.IsScript()) {
            continue;  // natives leave nothing behind
        }
        // An abandoned call leaves state the twin cannot reach by steps.
        comparable = comparable && completed;
        if (!comparable) {
            continue;
        }
        gContext = &twin;
        gErrors = 0;
        int64_t steps = 0;
        const KorvuVar stepped =
            KorvuCallByStepping(twin, entry.codeOffset, list, kStepBudget, &steps);
        Check(steps >= 0 && steps <= kStepBudget);
        Check(gErrors == errors);
        Check(KorvuDescribe(stepped) == KorvuDescribe(result));
        for (int32_t g = 0; g < globalCount; ++g) {
            Check(KorvuDescribe(*context.GetGlobal(g)) == KorvuDescribe(*twin.GetGlobal(g)));
        }
        Check(twin.GetStack().count == 0);
    }
    gContext = &context;
    for (int32_t step = 0; step < kTaskSteps; ++step) {
        context.RunTasks(33);
        Check(context.GetStack().count == 0);
        Check(context.GetCurrentTask() == -1);
    }
    gContext = nullptr;
    return 0;
}

// The script machine against Lua 5.4 on the same three programs: a loop of 10 million integer
// additions, recursive fib(27), and filling then summing an array of a million elements.
//
// Our programs are assembled here as a simple compiler would emit them (constants come from
// globals: the machine has no constant push); Lua compiles its source once, outside the timing,
// and uses locals and its numeric for loop, its fastest form. Both sides are called from the
// host once per iteration, and both must agree on every result before any time is taken. Prints
// the ratios of the wall and CPU times (ours / Lua) after the runs; `--once` runs a single
// program once instead, for an instruction count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "bench/bench_support.h"
#include "gfx/korvu/korvu_context.h"
#include "tests/gfx/korvu/korvu_assembler.h"
#include "tests/gfx/korvu/korvu_machine.h"

namespace {

using Op = KorvuOp;

constexpr int32_t kLoopCount = 10000000;
constexpr int32_t kFibArgument = 27;
constexpr int32_t kArrayCount = 1000000;

const char* const kLuaSource = R"(
local function loop(n)
  local s = 0
  for i = 0, n - 1 do s = s + i end
  return s
end
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local function array(n)
  local t = {}
  for i = 1, n do t[i] = i - 1 end
  local s = 0
  for i = 1, n do s = s + t[i] end
  return s
end
return loop, fib, array
)";

// The three programs as functions of one parameter n; locals: 0 result, 1 n, then the rest.
struct KorvuPrograms {
    KorvuMachine machine;

    KorvuPrograms() {
        const uint32_t zero = machine.Constant(KorvuVarOf(0));
        const uint32_t one = machine.Constant(KorvuVarOf(1));
        const uint32_t two = machine.Constant(KorvuVarOf(2));
        machine.Script("loop", 1, "loop");
        const uint32_t fib = machine.Script("fib", 1, "fib");
        machine.Script("array", 1, "array");
        KorvuAssembler a;
        // The test of `while (i < n)` at label, jumping back to body; n is local 1.
        const auto whileBelowN = [&a](const char* label, uint32_t i, const char* body) {
            a.Label(label)
                .Op(Op::PushLocal, i)
                .Op(Op::PushLocal, 1)
                .Op(Op::Lt)
                .To(Op::JumpIfTrue, body);
        };
        // s (2) = 0; i (3) = 0; while (i < n) { s = s + i; ++i; } return s
        a.Label("loop").Op(Op::PushGlobal, zero).Op(Op::PushGlobal, zero).To(Op::Jump, "loop.test");
        a.Label("loop.body")
            .Op(Op::PushLocal, 2)
            .Op(Op::PushLocal, 3)
            .Op(Op::Add)
            .Op(Op::PopLocal, 2)
            .Op(Op::IncLocal, 3);
        whileBelowN("loop.test", 3, "loop.body");
        a.Op(Op::CopyLocal, 0, 2).Op(Op::Ret);
        KorvuAssembleFib(a, "fib", fib, one, two);
        // t (2) = []; i (3) = 0; while (i < n) { t[i] = i; ++i; }
        // s (4) = 0; i = 0; while (i < n) { s = s + t[i]; ++i; } return s
        a.Label("array")
            .Op(Op::MakeArray, 0)
            .Op(Op::PushGlobal, zero)
            .To(Op::Jump, "array.fillTest");
        a.Label("array.fill")
            .Op(Op::PushLocal, 3)
            .Op(Op::PushLocal, 3)
            .Op(Op::SetElement, 2)
            .Op(Op::IncLocal, 3);
        whileBelowN("array.fillTest", 3, "array.fill");
        a.Op(Op::PushGlobal, zero)
            .Op(Op::PushGlobal, zero)
            .Op(Op::PopLocal, 3)
            .To(Op::Jump, "array.sumTest");
        a.Label("array.sum")
            .Op(Op::PushLocal, 4)
            .Op(Op::PushLocal, 3)
            .Op(Op::GetElement, 2)
            .Op(Op::Add)
            .Op(Op::PopLocal, 4)
            .Op(Op::IncLocal, 3);
        whileBelowN("array.sumTest", 3, "array.sum");
        a.Op(Op::CopyLocal, 0, 4).Op(Op::Ret);
        if (!machine.Load(a)) {
            std::fprintf(stderr, "korvu_bench: the programs do not load\n");
        }
    }

    static KorvuVar KorvuVarOf(int32_t value) {
        KorvuVar v;
        v.SetInt(value);
        return v;
    }

    // The program's result, as the low 32 bits that both sides can agree on.
    uint32_t Run(const char* name, int32_t n) {
        KorvuArray arguments;
        arguments.PushBack(KorvuVarOf(n));
        KorvuVar result;
        if (!machine.context.ExecuteFunction(name, &arguments, &result) ||
            result.tag != KorvuType::Int) {
            return 0xdeadbeefu;
        }
        return static_cast<uint32_t>(result.GetInt());
    }
};

struct LuaPrograms {
    lua_State* state = luaL_newstate();
    int functions[3] = {LUA_NOREF, LUA_NOREF, LUA_NOREF};

    LuaPrograms() {
        luaL_openlibs(state);
        if (luaL_loadstring(state, kLuaSource) != LUA_OK || lua_pcall(state, 0, 3, 0) != LUA_OK) {
            std::fprintf(stderr, "korvu_bench: %s\n", lua_tostring(state, -1));
            return;
        }
        for (int i = 2; i >= 0; --i) {
            functions[i] = luaL_ref(state, LUA_REGISTRYINDEX);
        }
    }
    ~LuaPrograms() { lua_close(state); }

    uint32_t Run(int which, int32_t n) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, functions[which]);
        lua_pushinteger(state, n);
        if (lua_pcall(state, 1, 1, 0) != LUA_OK) {
            lua_pop(state, 1);
            return 0xdeadbeefu;
        }
        const lua_Integer result = lua_tointeger(state, -1);
        lua_pop(state, 1);
        return static_cast<uint32_t>(result);
    }
};

KorvuPrograms& Ours() {
    static KorvuPrograms programs;
    return programs;
}

LuaPrograms& Theirs() {
    static LuaPrograms programs;
    return programs;
}

// Each program once per iteration, ours by name and Lua's by its place in the chunk's results.
void BM_Korvu(benchmark::State& state, const char* name, int32_t n) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ours().Run(name, n));
    }
}
void BM_Lua(benchmark::State& state, int which, int32_t n) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Theirs().Run(which, n));
    }
}

BENCHMARK_CAPTURE(BM_Korvu, Loop, "loop", kLoopCount)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, Loop, 0, kLoopCount)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Korvu, Fib, "fib", kFibArgument)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, Fib, 1, kFibArgument)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Korvu, Array, "array", kArrayCount)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lua, Array, 2, kArrayCount)->Unit(benchmark::kMillisecond);

// `korvu_bench --once loop|fib|array korvu|lua`: one run of one program on one machine and
// nothing else, so that an instruction count (valgrind --tool=callgrind) covers just that.
int RunOnce(const std::string& program, const std::string& machine) {
    const char* const names[] = {"loop", "fib", "array"};
    const int32_t arguments[] = {kLoopCount, kFibArgument, kArrayCount};
    for (int which = 0; which < 3; ++which) {
        if (program == names[which] && (machine == "korvu" || machine == "lua")) {
            const uint32_t result = machine == "korvu" ? Ours().Run(names[which], arguments[which])
                                                       : Theirs().Run(which, arguments[which]);
            std::printf("%s(%d) on %s: %u\n", names[which], arguments[which], machine.c_str(),
                        result);
            return 0;
        }
    }
    std::fprintf(stderr, "korvu_bench: --once takes loop, fib or array, then korvu or lua\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--once") {
        return RunOnce(argv[2], argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The two machines must compute the same results (modulo 2^32: our integers are 32-bit).
    struct Check {
        const char* name;
        int which;
        int32_t n;
    };
    int status = 0;
    for (const Check& c : {Check{"loop", 0, kLoopCount}, Check{"fib", 1, kFibArgument},
                           Check{"array", 2, kArrayCount}}) {
        const uint32_t ours = Ours().Run(c.name, c.n);
        const uint32_t theirs = Theirs().Run(c.which, c.n);
        std::printf("%s(%d): %u and %u\n", c.name, c.n, ours, theirs);
        if (ours != theirs) {
            std::fprintf(stderr, "korvu_bench: the machines disagree on %s\n", c.name);
            status = 1;
        }
    }
    if (status == 0) {
        GfBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const char* program : {"Loop", "Fib", "Array"}) {
            reporter.PrintRatio(std::string("BM_Korvu/") + program,
                                std::string("BM_Lua/") + program);
        }
    }
    benchmark::Shutdown();
    return status;
}

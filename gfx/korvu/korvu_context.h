// KorvuContext: a script context (bytecode, function table, globals, stacks and tasks) and the
// registry of live contexts that the frame loop advances.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/korvu/korvu_function.h"
#include "gfx/korvu/korvu_program.h"
#include "gfx/korvu/korvu_stack.h"
#include "gfx/korvu/korvu_var.h"

// A cooperative task: runs from ip until it waits or ends, on stacks of its own.
struct KorvuTask {
    uint32_t ip = 0;
    KorvuStack stack;
    KorvuEnvStack callStack;
    int32_t waitMs = 0;  // still to wait; 0 = ready
};

// A context joins the registry when it is constructed and leaves it when it is destroyed, so
// the frame loop never sees a dead one. It runs nothing until Load gives it code and tables
// that pass the verifier. Script calls run flat on the call stack (no C++ recursion per
// script call), so deep script recursion meets the call-stack limit, never the C stack's.
//
// A context must not be destroyed or loaded from inside one of its own native callbacks
// (Load refuses while the context runs).
class KorvuContext {
public:
    KorvuContext();
    virtual ~KorvuContext();
    KorvuContext(const KorvuContext&) = delete;
    KorvuContext& operator=(const KorvuContext&) = delete;

    // One update step of elapsedMs whole milliseconds: RunTasks.
    virtual void Update(uint32_t elapsedMs);

    // Verifies and takes copies of the code and the function table, and makes globalCount
    // UNDEFINED globals; tasks, stacks and the previous code are dropped first. On a fault the
    // error is reported and the context stays empty, so nothing of it runs.
    bool Load(const uint8_t* code, int32_t codeSize, const KorvuFunctionEntry* functions,
              int32_t functionCount, int32_t globalCount);

    // Calls the first function with the name and the arguments' count (null arguments: none)
    // and copies its result into result (null: dropped). False when there is no such
    // function, when it is an imported one without a callback, or when the call was abandoned
    // (its code faulted or ran out of its step budget).
    bool ExecuteFunction(const char* name, const KorvuArray* arguments, KorvuVar* result);
    // Advances the tasks: those started since the last call join, each waiting one counts down
    // and each ready one runs until it waits or ends.
    void RunTasks(uint32_t elapsedMs);
    // Executes the instruction at ip and returns its opcode; -1 when ip is outside the code.
    // A CALL of a script function only enters it (ip moves to the function's first
    // instruction); a native one runs to its end.
    int32_t Step();

    // Instructions one ExecuteFunction call or one task's run may take, calls made back into
    // the machine from its native functions included; 0 (the default) means no limit. A call
    // over its budget is abandoned; a task over it yields until the next RunTasks.
    void SetStepBudget(int64_t steps) { stepBudget_ = steps > 0 ? steps : 0; }

    KorvuVar* GetGlobal(int32_t index);
    int32_t GetGlobalCount() const { return static_cast<int32_t>(globals_.size()); }
    int32_t GetFunctionCount() const { return static_cast<int32_t>(functions_.size()); }
    // The stacks in use: the context's own, or the running task's.
    KorvuStack& GetStack() { return *stack_; }
    KorvuEnvStack& GetCallStack() { return *callStack_; }
    uint32_t GetIp() const { return ip_; }
    // False (nothing changed) unless offset is an instruction start.
    bool SetIp(uint32_t offset);
    int32_t GetTaskCount() const { return static_cast<int32_t>(tasks_.size()); }
    int32_t GetNewTaskCount() const { return static_cast<int32_t>(newTasks_.size()); }
    // The tasks that have joined, in run order; null out of range.
    KorvuTask* GetTask(int32_t index);
    // Index of the running task; -1 while none runs.
    int32_t GetCurrentTask() const { return currentTask_; }
    // A value for native functions to read; the machine never does.
    void* GetOwner() const { return owner_; }
    void SetOwner(void* owner) { owner_ = owner; }

    // Live contexts, in construction order.
    static int32_t GetLiveCount();
    static KorvuContext* GetLive(int32_t index);

private:
    enum class Stop : uint8_t { Budget, Returned, Yielded, TaskEnded, Fault };

    // Executes from ip on the stacks in use until a RET leaves returnDepth frames on the call
    // stack, a task waits or ends (asTask), the code faults, or budget instructions have run
    // (INT64_MAX: no limit).
    Stop Run(int32_t returnDepth, bool asTask, int64_t budget);
    // The loop of Run; kCounted: instructions are counted against the budget. With handlers
    // it only gives its handler table (see KorvuBuildProgram) and runs nothing.
    template <bool kCounted>
    Stop Loop(int32_t returnDepth, bool asTask, int64_t budget, const void* const** handlers);
    void HandlerTables(const void* const** counted, const void* const** uncounted);
    // Calls a native entry (or reports the missing one) with the arguments on the stack.
    void CallNative(const KorvuFunctionEntry& entry);
    // The handlers that leave their fast paths: the general forms through the checked stack.
    void BinaryOp(uint8_t op);
    void UnaryOp(uint8_t op);
    void StepLocal(int32_t local, int32_t delta);
    void ConvertTop(KorvuType type);
    void ElementOp(uint8_t op, int32_t local);
    void RefElement(int32_t local, int32_t index);
    void MakeArray(int32_t n);
    void StartTask(uint32_t ip);
    bool Wait();
    void Unload();
    // The instructions a run may take: the rest of the enclosing run's for a call made back
    // into the machine, else a fresh budget.
    int64_t BudgetForRun() const;
    int64_t FreshBudget() const;

    void* owner_ = nullptr;
    std::vector<KorvuFunctionEntry> functions_;
    std::vector<KorvuVar> globals_;
    std::vector<uint8_t> code_;
    KorvuProgram program_;  // the code decoded, as the loop runs it
    uint32_t ip_ = 0;
    KorvuStack ownStack_;
    KorvuEnvStack ownCallStack_;
    KorvuStack* stack_ = &ownStack_;
    KorvuEnvStack* callStack_ = &ownCallStack_;
    std::vector<std::unique_ptr<KorvuTask>> tasks_;
    std::vector<std::unique_ptr<KorvuTask>> newTasks_;
    int32_t currentTask_ = -1;
    int64_t stepBudget_ = 0;
    int64_t budgetLeft_ = 0;   // of the run in progress, kept while a native function runs
    bool stepping_ = false;    // in Step: its one-instruction budget is not shared
    int32_t running_ = 0;      // Run calls in progress
    int32_t hostNesting_ = 0;  // ExecuteFunction calls in progress
    bool runningTasks_ = false;
};

// Calls a function of context by name (KorvuContext::ExecuteFunction), first storing owner in
// the context when it is non-null. False for a null context.
bool KorvuCallFunction(KorvuContext* context, const char* name, const KorvuArray* arguments,
                       KorvuVar* result, void* owner);

// Advances every live context once, in registry order, unless the machine is paused. A context
// made during the walk is advanced in the same walk; one destroyed during it is skipped, never
// touched.
void KorvuUpdateAll(uint32_t elapsedMs);

// The machine's pause flag: while it is set KorvuUpdateAll does nothing.
bool KorvuIsPaused();
void KorvuSetPaused(bool paused);

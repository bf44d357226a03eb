// Script contexts: loading, calls from outside, tasks, and the registry of live contexts.
#include "gfx/korvu/korvu_context.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gfx/core/gf_hash.h"
#include "gfx/korvu/korvu_arith.h"
#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_fusion.h"
#include "gfx/korvu/korvu_limits.h"
#include "gfx/korvu/korvu_opcodes.h"
#include "gfx/korvu/korvu_verifier.h"

namespace {

// Loads verified script code into a context and runs it for calls from outside, for single steps
// and for tasks. These all go through Run, which works on ip_, stack_ and callStack_:
// ExecuteFunction pushes a frame onto the current stacks, while RunTasks points these members at
// each task's own state and restores them afterwards. Native functions may call back in, so the
// stepping flag and the budget are handled with care around nested runs. A registry lists the live
// contexts, and KorvuUpdateAll walks it to advance their tasks.
constexpr int32_t kMaxTableSize = 1 << 16;  // entries; indexes are 2-byte operands

// Holds plain pointers without owning them; a context adds itself on construction and removes
// itself on destruction.
struct Registry {
    std::vector<KorvuContext*> contexts;
    // Index of the context being advanced by KorvuUpdateAll.
    int32_t cursor = 0;
    // Blocks nested walks and tells the context destructor that the cursor may need moving.
    bool walking = false;
    bool paused = false;  // nothing in the engine sets it
};

// Constructed on first use, so contexts made by static objects find it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void CopyName(char* out, const char* name) {
    std::strncpy(out, name != nullptr ? name : "", KorvuFunctionEntry::kNameSize - 1);
    // strncpy writes no terminator when the name fills the field, so a longer name is cut to
    // kNameSize - 1 characters here.
    out[KorvuFunctionEntry::kNameSize - 1] = '\0';
}

// Task lists grow to 128, then double.
void Append(std::vector<std::unique_ptr<KorvuTask>>* list, std::unique_ptr<KorvuTask> task) {
    if (list->size() == list->capacity()) {
        list->reserve(static_cast<size_t>(
            KorvuGrowCapacity(static_cast<int32_t>(list->capacity()), INT32_MAX)));
    }
    list->push_back(std::move(task));
}

// A WAIT operand in whole milliseconds: INT as it is, FLOAT truncated, STRING read as a
// decimal integer, anything else 0.
int32_t WaitMilliseconds(const KorvuVar& v) {
    switch (v.tag) {
        case KorvuType::Int:
            return v.payload.i;
        case KorvuType::Float:
            return KorvuFloatToInt(v.payload.f);
        case KorvuType::String: {
            // Text without a leading number gives 0 and "12abc" gives 12. "3000000000" is beyond
            // 32 bits and is clamped to 2147483647.
            const long long ms = std::strtoll(v.payload.text, nullptr, 10);
            if (ms > INT32_MAX) {
                return INT32_MAX;
            }
            return ms < INT32_MIN ? INT32_MIN : static_cast<int32_t>(ms);
        }
        default:
            return 0;
    }
}

}  // namespace

KorvuFunctionEntry KorvuFunctionEntry::Script(const char* name, uint8_t parameterCount,
                                              uint32_t codeOffset) {
    KorvuFunctionEntry entry;
    CopyName(entry.name, name);
    // Hashed from the stored, possibly cut, name, so that hash and text agree when ExecuteFunction
    // compares both.
    entry.nameHash = GfHashString(entry.name);
    entry.codeOffset = codeOffset;
    entry.parameterCount = parameterCount;
    return entry;
}

KorvuFunctionEntry KorvuFunctionEntry::Native(const char* name, uint8_t parameterCount,
                                              KorvuNativeFunction callback, void* userData) {
    KorvuFunctionEntry entry;
    CopyName(entry.name, name);
    entry.nameHash = GfHashString(entry.name);
    entry.parameterCount = parameterCount;
    // Set even for a null callback; such an entry is refused when it is called, not here.
    entry.imported = true;
    entry.callback = callback;
    entry.userData = userData;
    return entry;
}

KorvuContext::KorvuContext() {
    TheRegistry().contexts.push_back(this);
}

KorvuContext::~KorvuContext() {
    Registry& registry = TheRegistry();
    for (size_t i = 0; i < registry.contexts.size(); ++i) {
        if (registry.contexts[i] == this) {
            registry.contexts.erase(registry.contexts.begin() + static_cast<std::ptrdiff_t>(i));
            // Keep the walk on the context that follows the current one.
            if (registry.walking && static_cast<int32_t>(i) <= registry.cursor) {
                // With the cursor at 2 and context 1 destroyed, the context that was at 3 moves to
                // 2. Stepping back to 1 lets the loop's increment land on it. The same holds when
                // the context being updated destroys itself.
                --registry.cursor;
            }
            break;
        }
    }
}

void KorvuContext::Update(uint32_t elapsedMs) {
    RunTasks(elapsedMs);
}

// Empties the context's own stacks, not the one stack_ points at, which belongs to a task during
// RunTasks. Load rules out a run in progress before it calls this.
void KorvuContext::Unload() {
    tasks_.clear();
    newTasks_.clear();
    ownStack_.Clear();
    ownCallStack_.count = 0;
    globals_.clear();
    functions_.clear();
    code_.clear();
    program_ = KorvuProgram();
    ip_ = 0;
}

bool KorvuContext::Load(const uint8_t* code, int32_t codeSize, const KorvuFunctionEntry* functions,
                        int32_t functionCount, int32_t globalCount) {
    // A native function could otherwise replace the code, globals and tasks that the run around it
    // is using. This refusal keeps the loaded program, while the failures further down leave the
    // context empty because Unload has already happened.
    if (running_ > 0 || runningTasks_) {
        KORVU_ERROR("Context is running", "KorvuContext::Load");
        return false;
    }
    Unload();
    if (codeSize < 0 || functionCount < 0 || functionCount > kMaxTableSize || globalCount < 0 ||
        globalCount > kMaxTableSize || (codeSize > 0 && code == nullptr) ||
        (functionCount > 0 && functions == nullptr)) {
        KORVU_ERROR("Invalid code or table size", "KorvuContext::Load");
        return false;
    }
    std::vector<uint8_t> starts;
    // Nothing is stored until the verifier has accepted the code together with its function table
    // and global count.
    if (!KorvuVerify(code, codeSize, functions, functionCount, globalCount, &starts)) {
        return false;
    }
    code_.assign(code, code + codeSize);
    functions_.assign(functions, functions + functionCount);
    // The entries are the caller's, so termination is forced here; the strcmp in ExecuteFunction
    // depends on it.
    for (KorvuFunctionEntry& entry : functions_) {
        entry.name[KorvuFunctionEntry::kNameSize - 1] = '\0';
    }
    const void* const* counted = nullptr;
    const void* const* uncounted = nullptr;
    HandlerTables(&counted, &uncounted);
    // Built from the context's own copies, which therefore have to be filled first.
    program_ = KorvuBuildProgram(code_, functions_.data(), counted, uncounted);
    globals_ = std::vector<KorvuVar>(static_cast<size_t>(globalCount));
    return true;
}

// The pointer leads into the globals array and is good only until the next Unload or Load that
// replaces it.
KorvuVar* KorvuContext::GetGlobal(int32_t index) {
    if (index < 0 || index >= GetGlobalCount()) {
        return nullptr;
    }
    return &globals_[static_cast<size_t>(index)];
}

bool KorvuContext::SetIp(uint32_t offset) {
    // An offset within the code is still refused when the program holds nothing for it, and ip_
    // then stays where it was.
    if (offset >= code_.size() || program_.At(offset) == nullptr) {
        return false;
    }
    ip_ = offset;
    return true;
}

// Tasks still queued in newTasks_ cannot be reached here; they join the list at the start of the
// next RunTasks pass.
KorvuTask* KorvuContext::GetTask(int32_t index) {
    if (index < 0 || index >= GetTaskCount()) {
        return nullptr;
    }
    return tasks_[static_cast<size_t>(index)].get();
}

int32_t KorvuContext::Step() {
    if (ip_ >= code_.size()) {
        KORVU_ERROR("Instruction address is out of range", "KorvuContext::Step");
        return -1;
    }
    // Fetched before the run, which moves ip_.
    const int32_t opcode = code_[ip_];
    const bool wasStepping = stepping_;
    // A single step runs on a budget of 1. The value of an enclosing run is put back afterwards,
    // so stepping does not use it up.
    const int64_t savedBudget = budgetLeft_;
    stepping_ = true;
    Run(-1, currentTask_ >= 0, 1);
    stepping_ = wasStepping;
    budgetLeft_ = savedBudget;
    return opcode;
}

int64_t KorvuContext::BudgetForRun() const {
    // A call nested in a run gets what that run has left, so bouncing between script and native
    // code does not earn a new budget each time. Under Step the remainder would be that of the
    // single instruction, hence a fresh budget there.
    return running_ > 0 && !stepping_ ? budgetLeft_ : FreshBudget();
}

int64_t KorvuContext::FreshBudget() const {
    // A limit of 0 or less stands for no practical limit.
    return stepBudget_ > 0 ? stepBudget_ : INT64_MAX;
}

// Expects the result slot on the stack with the n arguments above it, and leaves just the slot.
// With n = 2 the top three values must lie at or above frameBase, since those below belong to the
// caller.
void KorvuContext::CallNative(const KorvuFunctionEntry& entry) {
    KorvuStack& stack = *stack_;
    const int32_t n = entry.parameterCount;
    if (stack.count - n - 1 < stack.frameBase) {
        KORVU_ERROR("Arguments are missing", "KIF_CALL");
        return;
    }
    if (entry.callback == nullptr) {
        KORVU_ERROR("Invalid external function address", "KIF_CALL");
        // Drops the arguments but keeps the result slot, the same stack shape a completed call
        // leaves.
        stack.PopTo(stack.count - n);
        return;
    }
    KorvuArray arguments;
    if (!arguments.Resize(n, false)) {
        stack.PopTo(stack.count - n);
        return;
    }
    arguments.count = n;
    // The last argument is on top, so the array is filled from its end and items[0] is the first
    // one pushed.
    for (int32_t i = n - 1; i >= 0; --i) {
        arguments.items[i].MoveFrom(stack.values[stack.count - 1]);
        stack.Pop();
    }
    // The callback writes into a value of its own: the slot may move while it runs (a call
    // back into the machine can grow the stack).
    const int32_t slot = stack.count - 1;
    KorvuVar result(stack.values[slot]);
    entry.callback(&arguments, &result, entry.userData);
    // The callback may have shrunk the stack below the slot; the result is then discarded.
    if (slot < stack.count) {
        stack.values[slot].MoveFrom(result);
    }
}

// Looks the function up by name and argument count, so one name can serve several counts. It
// pushes an empty result slot and the arguments, runs the function and brings the stack back to
// its starting height on the paths past the lookup and limit checks. At height 5 with two
// arguments the slot is 5, the arguments are 6 and 7, and a balanced callee leaves a count of 6.
bool KorvuContext::ExecuteFunction(const char* name, const KorvuArray* arguments,
                                   KorvuVar* result) {
    if (functions_.empty() || name == nullptr) {
        return false;
    }
    const int32_t argumentCount = arguments != nullptr ? arguments->count : 0;
    const uint32_t hash = GfHashString(name);
    const KorvuFunctionEntry* entry = nullptr;
    for (const KorvuFunctionEntry& candidate : functions_) {
        // The hash filters cheaply, and strcmp settles two names that share a hash.
        if (candidate.nameHash == hash && candidate.parameterCount == argumentCount &&
            std::strcmp(candidate.name, name) == 0) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        return false;
    }
    if (entry->imported && entry->callback == nullptr) {
        KORVU_ERROR("Invalid imported function address", "KorvuContext::ExecuteFunction");
        return false;
    }
    // Each level also uses native stack, because the call re-enters the machine from C++.
    if (hostNesting_ >= KorvuGetLimits().maxHostNesting) {
        KORVU_ERROR("Calls are nested too deeply", "KorvuContext::ExecuteFunction");
        return false;
    }

    // These are the stacks in use now, which are a task's own when the call comes from a task's
    // native function.
    KorvuStack& stack = *stack_;
    KorvuEnvStack& calls = *callStack_;
    const int32_t height = stack.count;
    bool pushed = stack.Push(KorvuVar());
    for (int32_t i = 0; pushed && i < argumentCount; ++i) {
        pushed = stack.Push(arguments->items[i]);
    }
    if (!pushed) {
        stack.PopTo(height);
        return false;
    }

    bool completed = true;
    ++hostNesting_;
    if (!entry->IsScript()) {
        CallNative(*entry);
    } else {
        const int32_t depth = calls.count;
        if (!calls.Push({ip_, stack.frameBase})) {
            completed = false;
        } else {
            // The callee's frame begins at its result slot, with the first argument at frameBase +
            // 1.
            stack.frameBase = height;
            ip_ = entry->codeOffset;
            const bool wasStepping = stepping_;
            const int64_t budget = BudgetForRun();
            // Cleared only after BudgetForRun has looked at it. During the run, nested calls then
            // draw on this run's budget instead of getting fresh ones.
            stepping_ = false;
            const Stop stop = Run(depth, false, budget);
            stepping_ = wasStepping;
            if (stop != Stop::Returned) {
                if (stop == Stop::Budget) {
                    KORVU_ERROR("Step budget exhausted", "KorvuContext::ExecuteFunction");
                }
                // Abandoned: back to the caller's frame as it was before the call.
                const KorvuEnvFrame& entryFrame = calls.frames[depth];
                ip_ = entryFrame.returnIp;
                stack.frameBase = entryFrame.savedFrameBase;
                calls.count = depth;
                completed = false;
            }
        }
    }
    --hostNesting_;

    if (completed && stack.count != height + 1) {
        KORVU_ERROR("Invalid context stack size", "KorvuContext::ExecuteFunction");
    }
    // The caller's values below the result slot stay as they were, whatever the callee did.
    stack.PopTo(height + 1);
    if (completed && result != nullptr) {
        if (stack.count == height + 1) {
            result->Assign(stack.values[height]);
        } else {
            result->Reset();  // the callee took its own result slot away
        }
    }
    stack.PopTo(height);
    return completed;
}

void KorvuContext::StartTask(uint32_t ip) {
    // Queued tasks count too, so a burst started within one pass cannot exceed the limit.
    if (tasks_.size() + newTasks_.size() >= static_cast<size_t>(KorvuGetLimits().maxTasks)) {
        KORVU_ERROR("Too many tasks", "KorvuContext::StartTask");
        return;
    }
    std::unique_ptr<KorvuTask> task(new KorvuTask);
    task->ip = ip;
    // The task begins with the values of the current frame only; those below frameBase belong to
    // callers.
    const KorvuStack& stack = *stack_;
    for (int32_t i = stack.frameBase; i < stack.count; ++i) {
        if (!task->stack.Push(stack.values[i])) {
            break;
        }
    }
    // Queued instead of added to tasks_, which may be in the middle of a walk; the task first runs
    // in the next pass.
    Append(&newTasks_, std::move(task));
}

// The operand is popped in either case. Outside a task there is nothing to suspend, so the result
// is false and no wait is recorded.
bool KorvuContext::Wait() {
    KorvuStack& stack = *stack_;
    const int32_t ms = WaitMilliseconds(stack.TopItem());
    stack.Pop();
    if (currentTask_ < 0 || currentTask_ >= GetTaskCount()) {
        return false;
    }
    tasks_[static_cast<size_t>(currentTask_)]->waitMs = ms;
    return true;
}

void KorvuContext::RunTasks(uint32_t elapsedMs) {
    // Called back from a task's own native function: the task list is being walked.
    if (runningTasks_) {
        return;
    }
    runningTasks_ = true;
    for (std::unique_ptr<KorvuTask>& task : newTasks_) {
        Append(&tasks_, std::move(task));
    }
    newTasks_.clear();

    const uint32_t savedIp = ip_;
    KorvuStack* const savedStack = stack_;
    KorvuEnvStack* const savedCallStack = callStack_;
    // Called back from a native function, the tasks spend the rest of the enclosing run's budget.
    const bool fresh = running_ == 0 || stepping_;
    const bool wasStepping = stepping_;
    stepping_ = false;
    // The header has no increment because erasing a task moves the next one to index i.
    for (size_t i = 0; i < tasks_.size();) {
        KorvuTask& task = *tasks_[i];
        // A wait of 50 ms with 16 ms passes counts down 34, 18, 2 and runs in the fourth pass; the
        // excess is not carried over. Zero and negative waits run at once. Since waitMs exceeds
        // elapsedMs here, the cast below fits.
        if (task.waitMs > 0 && static_cast<int64_t>(task.waitMs) > elapsedMs) {
            task.waitMs -= static_cast<int32_t>(elapsedMs);
            ++i;
            continue;
        }
        task.waitMs = 0;
        currentTask_ = static_cast<int32_t>(i);
        ip_ = task.ip;
        stack_ = &task.stack;
        callStack_ = &task.callStack;
        const Stop stop = Run(-1, true, fresh ? FreshBudget() : budgetLeft_);
        // Erasing destroys the task that the reference names, so the loop must continue without
        // touching it.
        if (stop == Stop::TaskEnded || stop == Stop::Fault) {
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (stop == Stop::Budget) {
            KORVU_ERROR("Step budget exhausted", "KorvuContext::RunTasks");
        }
        // A task that is waiting or out of budget is kept and resumes from this address in a later
        // pass.
        task.ip = ip_;
        ++i;
    }
    stepping_ = wasStepping;
    ip_ = savedIp;
    stack_ = savedStack;
    callStack_ = savedCallStack;
    // Passes cannot nest, so there is no earlier task index to restore.
    currentTask_ = -1;
    runningTasks_ = false;
}

int32_t KorvuContext::GetLiveCount() {
    return static_cast<int32_t>(TheRegistry().contexts.size());
}

// Indexes shift when a context is destroyed, so one should not be held across code that may do
// that.
KorvuContext* KorvuContext::GetLive(int32_t index) {
    Registry& registry = TheRegistry();
    if (index < 0 || index >= static_cast<int32_t>(registry.contexts.size())) {
        return nullptr;
    }
    return registry.contexts[static_cast<size_t>(index)];
}

bool KorvuCallFunction(KorvuContext* context, const char* name, const KorvuArray* arguments,
                       KorvuVar* result, void* owner) {
    if (context == nullptr) {
        return false;
    }
    // A null owner keeps the present one. A new owner remains set after the call, even if the
    // function is not found.
    if (owner != nullptr) {
        context->SetOwner(owner);
    }
    return context->ExecuteFunction(name, arguments, result);
}

void KorvuUpdateAll(uint32_t elapsedMs) {
    Registry& registry = TheRegistry();
    // A nested call (a context advancing the machine itself) would fight over the cursor.
    if (registry.paused || registry.walking) {
        return;
    }
    registry.walking = true;
    // The size is read again each time round, so contexts created during the walk are updated in
    // it too. An index also survives the array being reallocated, where an iterator would not.
    for (registry.cursor = 0; registry.cursor < static_cast<int32_t>(registry.contexts.size());
         ++registry.cursor) {
        registry.contexts[static_cast<size_t>(registry.cursor)]->Update(elapsedMs);
    }
    registry.walking = false;
}

bool KorvuIsPaused() {
    return TheRegistry().paused;
}

// Pausing during a walk lets that walk finish and stops only later ones. Direct calls through
// ExecuteFunction do not look at the flag.
void KorvuSetPaused(bool paused) {
    TheRegistry().paused = paused;
}

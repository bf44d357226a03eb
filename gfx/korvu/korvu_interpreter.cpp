// The bytecode interpreter: one handler per opcode, reached through a table indexed by the
// opcode byte, and the general forms that handlers fall back on.
//
// Handlers take the common case (INT operands, locals inside the frame) inline and leave for a
// member function whenever a check fails or a value owns memory, so the checked paths report
// exactly what the stack accessors report. The loop itself holds no value with a destructor:
// handlers jump straight to the next handler.
#include <cstdint>

#include "gfx/korvu/korvu_arith.h"
#include "gfx/korvu/korvu_context.h"
#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_fusion.h"
#include "gfx/korvu/korvu_opcodes.h"

namespace {

// Grows the stack for one more value, handing the stack the count and frame base that the
// interpreter holds, and taking back where the values now are and how many fit.
inline bool Grow(KorvuStack* stack, KorvuVar** values, int32_t* capacity, int32_t count,
                 int32_t base) {
    stack->count = count;
    stack->frameBase = base;
    const bool grown = stack->Grow();
    *values = stack->values;
    *capacity = stack->capacity;
    return grown;
}

// Pops the top of the frame and gives its truth; an empty frame reports, and counts as false.
inline bool PopTruth(KorvuStack* stack, KorvuVar* values, int32_t* count, int32_t base) {
    if (*count > base) {
        KorvuVar& top = values[--*count];
        const bool truth = top.tag == KorvuType::Int ? top.payload.i != 0 : top.IsTrue();
        if (!top.IsPlain()) {
            top.Reset();
        }
        return truth;
    }
    stack->count = *count;
    stack->frameBase = base;
    stack->Pop();
    return false;
}

// The bits of KorvuVar::Compare for two integers.
inline int32_t IntCompareBits(int32_t x, int32_t y) {
    return x < y ? kKorvuLess | kKorvuNotEqual
                 : (x > y ? kKorvuGreater | kKorvuNotEqual : kKorvuEqual);
}

// The bits each comparison opcode (EQ .. GT) asks for.
constexpr int32_t kCompareMasks[] = {
    kKorvuEqual, kKorvuNotEqual, kKorvuEqual | kKorvuLess, kKorvuEqual | kKorvuGreater,
    kKorvuLess,  kKorvuGreater};

// Stands in for a second operand that is not there.
const KorvuVar kNoValue;

// Element t[i] of locals t and i (absolute slots) when every check of GET_ELEMENT passes on
// the fast path: i an INT inside the array, t an ARRAY itself, the element plain. Else null.
inline const KorvuVar* PlainElement(const KorvuVar* values, int32_t count, int32_t i, int32_t t) {
    if (i >= count || t >= count || values[i].tag != KorvuType::Int ||
        values[t].tag != KorvuType::Array) {
        return nullptr;
    }
    const KorvuArray& items = *values[t].payload.array;
    const int32_t k = values[i].payload.i;
    if (k < 0 || k >= items.count || !items.items[k].IsPlain()) {
        return nullptr;
    }
    return &items.items[k];
}

int32_t CompareMask(KorvuOp op) {
    switch (op) {
        case KorvuOp::Eq:
            return kKorvuEqual;
        case KorvuOp::Ne:
            return kKorvuNotEqual;
        case KorvuOp::Le:
            return kKorvuEqual | kKorvuLess;
        case KorvuOp::Ge:
            return kKorvuEqual | kKorvuGreater;
        case KorvuOp::Lt:
            return kKorvuLess;
        default:
            return kKorvuGreater;
    }
}

}  // namespace

void KorvuContext::BinaryOp(uint8_t op) {
    KorvuStack& stack = *stack_;
    KorvuVar& second = stack.TopItemMinusOne();
    const KorvuVar& top = stack.TopItem();
    KorvuVar result;
    const KorvuOp code = static_cast<KorvuOp>(op);
    switch (code) {
        case KorvuOp::Add:
        case KorvuOp::Sub:
        case KorvuOp::Mul:
        case KorvuOp::Div:
        case KorvuOp::Mod:
            KorvuArithmetic(static_cast<KorvuArithOp>(op - static_cast<uint8_t>(KorvuOp::Add)),
                            second, top, &result);
            break;
        case KorvuOp::And:
        case KorvuOp::Or:
            if (second.tag == KorvuType::Int && top.tag == KorvuType::Int) {
                const bool a = second.payload.i != 0;
                const bool b = top.payload.i != 0;
                result.SetInt((code == KorvuOp::And ? a && b : a || b) ? 1 : 0);
            }
            break;
        default:
            result.SetInt((second.Compare(top) & CompareMask(code)) != 0 ? 1 : 0);
            break;
    }
    second.MoveFrom(result);
    stack.Pop();
}

void KorvuContext::StepLocal(int32_t local, int32_t delta) {
    KorvuVar* v = stack_->Item(local).Follow();
    if (v->tag == KorvuType::Int) {
        v->payload.i = KorvuWrapAdd(v->payload.i, delta);
    }
}

void KorvuContext::ConvertTop(KorvuType type) {
    KorvuVar& top = stack_->TopItem();
    top.GetCopyOfType(type, &top);
}

void KorvuContext::UnaryOp(uint8_t op) {
    KorvuVar& top = stack_->TopItem();
    switch (static_cast<KorvuOp>(op)) {
        case KorvuOp::Not:
            if (top.tag == KorvuType::Int) {
                top.payload.i = top.payload.i == 0 ? 1 : 0;
            } else {
                top.Reset();
            }
            break;
        case KorvuOp::Sizeof:
            if (top.tag == KorvuType::Array) {
                top.SetInt(top.payload.array->count);
            } else {
                top.Reset();
            }
            break;
        default:  // NEGATE
            if (top.tag == KorvuType::Int) {
                top.payload.i = KorvuWrapSub(0, top.payload.i);
            } else if (top.tag == KorvuType::Float) {
                top.payload.f = -top.payload.f;
            }
            break;
    }
}

void KorvuContext::ElementOp(uint8_t op, int32_t local) {
    KorvuStack& stack = *stack_;
    const KorvuVar index(stack.TopItem());
    stack.Pop();
    const bool byInt = index.tag == KorvuType::Int;
    switch (static_cast<KorvuOp>(op)) {
        case KorvuOp::GetElement: {
            KorvuVar element;
            if (byInt) {
                KorvuArray* array = stack.Item(local).Follow()->GetArray();
                KorvuVar* slot = array != nullptr ? array->Element(index.payload.i) : nullptr;
                if (slot != nullptr) {
                    element.Assign(*slot);
                }
            }
            stack.PushMove(element);
            break;
        }
        case KorvuOp::SetElement:
            if (byInt) {
                KorvuVar value(stack.TopItem());
                KorvuVar* target = stack.Item(local).Follow();
                if (target->tag != KorvuType::Array) {
                    target->TakeArray(new KorvuArray);
                }
                KorvuVar* slot = target->payload.array->Element(index.payload.i);
                if (slot != nullptr) {
                    slot->MoveFrom(value);
                }
            }
            stack.Pop();
            break;
        default:  // INC_ELEMENT, DEC_ELEMENT
            if (byInt) {
                KorvuArray* array = stack.Item(local).Follow()->GetArray();
                KorvuVar* slot = array != nullptr ? array->Element(index.payload.i) : nullptr;
                if (slot != nullptr && slot->tag == KorvuType::Int) {
                    slot->payload.i = KorvuWrapAdd(
                        slot->payload.i, static_cast<KorvuOp>(op) == KorvuOp::IncElement ? 1 : -1);
                }
            }
            break;
    }
}

void KorvuContext::RefElement(int32_t local, int32_t index) {
    KorvuStack& stack = *stack_;
    // Not followed through REFs: only an array held by the local itself.
    KorvuArray* array = stack.Item(local).GetArray();
    KorvuVar ref;
    if (array != nullptr && array->Element(index) != nullptr) {
        ref.SetRef(array->GetAnchor(), index);
    }
    stack.PushMove(ref);
}

void KorvuContext::MakeArray(int32_t n) {
    KorvuStack& stack = *stack_;
    const int32_t available = stack.count - stack.frameBase;
    const int32_t taken = n < available ? n : available;
    if (taken < n) {
        KORVU_ERROR("Stack is empty", "KorvuStack::Pop");
    }
    KorvuVar made;
    KorvuArray* array = new KorvuArray;
    made.TakeArray(array);
    const bool sized = array->Resize(n, false);
    if (sized) {
        array->count = n;
    }
    // The top becomes the last element.
    for (int32_t k = 0; k < taken; ++k) {
        if (sized) {
            array->items[n - 1 - k].MoveFrom(stack.values[stack.count - 1]);
        }
        stack.Pop();
    }
    if (!sized) {
        made.Reset();
    }
    stack.PushMove(made);
}

KorvuContext::Stop KorvuContext::Run(int32_t returnDepth, bool asTask, int64_t budget,
                                     int32_t* lastOpcode) {
    static void* const kHandlers[] = {
        &&op_call,
        &&op_ret,
        &&op_push_local,
        &&op_pop,
        &&op_inc_local,
        &&op_dec_local,
        &&op_copy_local,
        &&op_push_global,
        &&op_push_undef,
        &&op_eq,
        &&op_ne,
        &&op_le,
        &&op_ge,
        &&op_lt,
        &&op_gt,
        &&op_jump_if_true,
        &&op_jump_if_false,
        &&op_jump,
        &&op_jump_rel_if_true,
        &&op_jump_rel_if_false,
        &&op_jump_rel,
        &&op_pop_local,
        &&op_add,
        &&op_sub,
        &&op_mul,
        &&op_div,
        &&op_mod,
        &&op_to_string,
        &&op_to_int,
        &&op_to_float,
        &&op_nop,
        &&op_ref_local,
        &&op_ref_element,
        &&op_set_global,
        &&op_pop_global,
        &&op_start_task,
        &&op_end_task,
        &&op_wait,
        &&op_and,
        &&op_or,
        &&op_not,
        &&op_make_array,
        &&op_get_element,
        &&op_set_element,
        &&op_inc_element,
        &&op_dec_element,
        &&op_sizeof,
        &&op_negate,
        &&op_nop4,
        &&end_of_code,
        // Superinstructions, in the order of KorvuFused.
        &&fused_set_add_local,
        &&fused_set_add_global,
        &&fused_set_add_element,
        &&fused_set_sub_local,
        &&fused_set_sub_global,
        &&fused_set_sub_element,
        &&fused_set_mul_local,
        &&fused_set_mul_global,
        &&fused_set_mul_element,
        &&fused_push_add_local,
        &&fused_push_add_global,
        &&fused_push_sub_local,
        &&fused_push_sub_global,
        &&fused_push_mul_local,
        &&fused_push_mul_global,
        &&fused_compare_local_true,
        &&fused_compare_local_false,
        &&fused_compare_local_rel_true,
        &&fused_compare_local_rel_false,
        &&fused_compare_global_true,
        &&fused_compare_global_false,
        &&fused_compare_global_rel_true,
        &&fused_compare_global_rel_false,
        &&fused_inc_compare_local_true,
        &&fused_inc_compare_local_false,
        &&fused_inc_compare_local_rel_true,
        &&fused_inc_compare_local_rel_false,
        &&fused_inc_compare_global_true,
        &&fused_inc_compare_global_false,
        &&fused_inc_compare_global_rel_true,
        &&fused_inc_compare_global_rel_false,
        &&fused_push_element,
        &&fused_store_element,
    };
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kKorvuOpCount + 1 + kKorvuFusedCount,
                  "a handler for every opcode, the end marker and every superinstruction");
    const uint8_t* const code = code_.data();
    KorvuStack* const st = stack_;
    KorvuEnvStack* const cs = callStack_;
    uint32_t ip = ip_;
    const uint8_t* operands = nullptr;
    int32_t op = -1;
    Stop stop = Stop::Budget;
    // The stack's count, frame base, capacity and values live in registers while handlers run,
    // and go back to the stack before anything else may look at it.
    KorvuVar* values = st->values;
    int32_t count = st->count;
    int32_t base = st->frameBase;
    int32_t capacity = st->capacity;
    ++running_;

#define KORVU_SAVE() (st->count = count, st->frameBase = base)
#define KORVU_LOAD() \
    (values = st->values, count = st->count, base = st->frameBase, capacity = st->capacity)
// A call that may read or change the stack.
#define KORVU_OUTSIDE(call) \
    do {                    \
        KORVU_SAVE();       \
        call;               \
        KORVU_LOAD();       \
    } while (0)

// Fetches the opcode at ip and jumps to its handler. Verified code keeps ip on instruction
// starts; the byte after the code is the end marker, so running off the end is caught there.
#define KORVU_NEXT()             \
    do {                         \
        if (--budget < 0) {      \
            budget = 0;          \
            stop = Stop::Budget; \
            goto done;           \
        }                        \
        op = code[ip];           \
        goto* kHandlers[op];     \
    } while (0)

// A handler's first step: its operands, and ip past them (each handler knows its length).
#define KORVU_ENTER(o)        \
    operands = code + ip + 1; \
    ip += 1u + kKorvuOperandLength[static_cast<int32_t>(KorvuOp::o)]

// Room for one more value on the stack.
#define KORVU_ROOM() (count < capacity || Grow(st, &values, &capacity, count, base))

// Drops the top value of a frame known to hold one.
#define KORVU_DROP()                         \
    do {                                     \
        KorvuVar& dropped = values[--count]; \
        if (!dropped.IsPlain()) {            \
            dropped.Reset();                 \
        }                                    \
    } while (0)

// INT with INT inline when the operands pass `ok` (a divisor must not be 0); anything else
// through the general form.
#define KORVU_INT_BINARY(o, ok, expr)                                         \
    do {                                                                      \
        KORVU_ENTER(o);                                                       \
        if (count - base >= 2) {                                              \
            KorvuVar& a = values[count - 2];                                  \
            const KorvuVar& b = values[count - 1];                            \
            const int32_t x = a.payload.i;                                    \
            const int32_t y = b.payload.i;                                    \
            if (a.tag == KorvuType::Int && b.tag == KorvuType::Int && (ok)) { \
                a.payload.i = (expr);                                         \
                --count;                                                      \
                KORVU_NEXT();                                                 \
            }                                                                 \
        }                                                                     \
        KORVU_OUTSIDE(BinaryOp(static_cast<uint8_t>(op)));                    \
        KORVU_NEXT();                                                         \
    } while (0)

    if (ip >= static_cast<uint32_t>(starts_.size())) {
        goto end_of_code;
    }
    KORVU_NEXT();

op_call : {
    KORVU_ENTER(Call);
    const KorvuFunctionEntry& entry = functions_[KorvuRead16(operands)];
    if (entry.IsScript()) {
        const int32_t callee = count - entry.parameterCount - 1;
        if (callee < base) {
            KORVU_ERROR("Arguments are missing", "KIF_CALL");
            KORVU_NEXT();
        }
        if (cs->count == cs->capacity && !cs->Grow()) {
            KORVU_OUTSIDE(st->PopTo(count - entry.parameterCount));  // the result slot stays
            KORVU_NEXT();
        }
        KorvuEnvFrame& frame = cs->frames[cs->count++];
        frame.returnIp = ip;
        frame.savedFrameBase = base;
        base = callee;
        ip = entry.codeOffset;
        KORVU_NEXT();
    }
    ip_ = ip;              // a callback may call back in: its calls return here
    budgetLeft_ = budget;  // and spend from this run's budget
    KORVU_OUTSIDE(CallNative(entry));
    budget = budgetLeft_;
    KORVU_NEXT();
}

op_ret : {
    KORVU_ENTER(Ret);
    const int32_t keep = base + 1;
    while (count > keep) {
        KORVU_DROP();
    }
    if (cs->count == 0) {
        KORVU_ERROR("Stack is empty", "KorvuEnvStack::TopItem");
        stop = Stop::Fault;
        goto done;
    }
    const KorvuEnvFrame& frame = cs->frames[--cs->count];
    ip = frame.returnIp;
    base = frame.savedFrameBase;
    if (cs->count == returnDepth) {
        stop = Stop::Returned;
        goto done;
    }
    KORVU_NEXT();
}

op_push_local : {
    KORVU_ENTER(PushLocal);
    const int32_t at = base + operands[0];
    if (at < count && KORVU_ROOM()) {
        const KorvuVar& from = values[at];
        KorvuVar& to = values[count];
        if (from.IsPlain()) {
            to.CopyPlain(from);
        } else {
            to.Assign(from);
        }
        ++count;
    } else if (at >= count) {
        KORVU_OUTSIDE(st->Item(operands[0]));  // reports the failed check
        if (KORVU_ROOM()) {
            values[count++].tag = KorvuType::Undefined;
        }
    }
    KORVU_NEXT();
}

op_pop : {
    KORVU_ENTER(Pop);
    if (count > base) {
        KORVU_DROP();
    } else {
        KORVU_OUTSIDE(st->Pop());  // reports the empty frame
    }
    KORVU_NEXT();
}

// INC_LOCAL and DEC_LOCAL: an INT local steps inline; anything else through the general form.
#define KORVU_STEP_LOCAL(o, delta)                              \
    do {                                                        \
        KORVU_ENTER(o);                                         \
        const int32_t at = base + operands[0];                  \
        KorvuVar* v = at < count ? &values[at] : nullptr;       \
        if (v != nullptr && v->tag == KorvuType::Int) {         \
            v->payload.i = KorvuWrapAdd(v->payload.i, (delta)); \
        } else {                                                \
            KORVU_OUTSIDE(StepLocal(operands[0], (delta)));     \
        }                                                       \
        KORVU_NEXT();                                           \
    } while (0)

op_inc_local:
    KORVU_STEP_LOCAL(IncLocal, 1);
op_dec_local:
    KORVU_STEP_LOCAL(DecLocal, -1);

op_copy_local : {
    KORVU_ENTER(CopyLocal);
    const int32_t to = base + operands[0];
    const int32_t from = base + operands[1];
    if (to < count && from < count) {
        values[to].Assign(values[from]);
    } else {
        KORVU_SAVE();
        KorvuVar& dest = st->Item(operands[0]);
        dest.Assign(st->Item(operands[1]));
        KORVU_LOAD();
    }
    KORVU_NEXT();
}

op_push_global : {
    KORVU_ENTER(PushGlobal);
    if (KORVU_ROOM()) {
        const KorvuVar& from = globals_[KorvuRead16(operands)];
        KorvuVar& to = values[count];
        if (from.IsPlain()) {
            to.CopyPlain(from);
        } else {
            to.Assign(from);
        }
        ++count;
    }
    KORVU_NEXT();
}

op_push_undef : {
    KORVU_ENTER(PushUndefined);
    if (KORVU_ROOM()) {
        values[count++].tag = KorvuType::Undefined;
    }
    KORVU_NEXT();
}

op_eq:
    KORVU_INT_BINARY(Eq, true, x == y ? 1 : 0);
op_ne:
    KORVU_INT_BINARY(Ne, true, x != y ? 1 : 0);
op_le:
    KORVU_INT_BINARY(Le, true, x <= y ? 1 : 0);
op_ge:
    KORVU_INT_BINARY(Ge, true, x >= y ? 1 : 0);
op_lt:
    KORVU_INT_BINARY(Lt, true, x < y ? 1 : 0);
op_gt:
    KORVU_INT_BINARY(Gt, true, x > y ? 1 : 0);

// The conditional jumps: pop the value, then jump when its truth is the one asked for.
op_jump_if_true : {
    KORVU_ENTER(JumpIfTrue);
    if (PopTruth(st, values, &count, base)) {
        ip = KorvuRead32(operands);
    }
    KORVU_NEXT();
}

op_jump_if_false : {
    KORVU_ENTER(JumpIfFalse);
    if (!PopTruth(st, values, &count, base)) {
        ip = KorvuRead32(operands);
    }
    KORVU_NEXT();
}

op_jump_rel_if_true : {
    KORVU_ENTER(JumpRelIfTrue);
    if (PopTruth(st, values, &count, base)) {
        ip = static_cast<uint32_t>(static_cast<int64_t>(ip) + KorvuRelativeOffset(operands));
    }
    KORVU_NEXT();
}

op_jump_rel_if_false : {
    KORVU_ENTER(JumpRelIfFalse);
    if (!PopTruth(st, values, &count, base)) {
        ip = static_cast<uint32_t>(static_cast<int64_t>(ip) + KorvuRelativeOffset(operands));
    }
    KORVU_NEXT();
}

op_jump:
    KORVU_ENTER(Jump);
    ip = KorvuRead32(operands);
    KORVU_NEXT();

op_jump_rel:
    KORVU_ENTER(JumpRel);
    ip = static_cast<uint32_t>(static_cast<int64_t>(ip) + KorvuRelativeOffset(operands));
    KORVU_NEXT();

op_pop_local : {
    KORVU_ENTER(PopLocal);
    const int32_t at = base + operands[0];
    if (at < count) {
        KorvuVar* dest = &values[at];
        const KorvuVar& top = values[count - 1];
        if (dest->IsPlain() && top.IsPlain()) {
            dest->CopyPlain(top);
            --count;
            KORVU_NEXT();
        }
        if (dest->tag == KorvuType::Ref) {
            KORVU_SAVE();
            dest = dest->Follow();
        }
        dest->Assign(top);
        KORVU_DROP();
    } else {
        KORVU_SAVE();
        KorvuVar* dest = st->Item(operands[0]).Follow();
        dest->Assign(st->TopItem());
        st->Pop();
        KORVU_LOAD();
    }
    KORVU_NEXT();
}

op_add:
    KORVU_INT_BINARY(Add, true, KorvuWrapAdd(x, y));
op_sub:
    KORVU_INT_BINARY(Sub, true, KorvuWrapSub(x, y));
op_mul:
    KORVU_INT_BINARY(Mul, true, KorvuWrapMul(x, y));
op_div:
    KORVU_INT_BINARY(Div, y != 0, KorvuWrapDiv(x, y));
op_mod:
    KORVU_INT_BINARY(Mod, y != 0, KorvuWrapMod(x, y));

op_to_string:
    KORVU_ENTER(ToString);
    KORVU_OUTSIDE(ConvertTop(KorvuType::String));
    KORVU_NEXT();
op_to_int:
    KORVU_ENTER(ToInt);
    KORVU_OUTSIDE(ConvertTop(KorvuType::Int));
    KORVU_NEXT();
op_to_float:
    KORVU_ENTER(ToFloat);
    KORVU_OUTSIDE(ConvertTop(KorvuType::Float));
    KORVU_NEXT();

op_nop:
    KORVU_ENTER(Nop);
    KORVU_NEXT();
op_nop4:
    KORVU_ENTER(Nop4);
    KORVU_NEXT();

op_ref_local : {
    KORVU_ENTER(RefLocal);
    const int32_t at = base + operands[0];
    if (at >= count) {
        KORVU_OUTSIDE(st->Item(operands[0]));
        if (KORVU_ROOM()) {
            values[count++].tag = KorvuType::Undefined;
        }
    } else if (KORVU_ROOM()) {
        values[count++].SetRef(st->GetAnchor(), at);
    }
    KORVU_NEXT();
}

op_ref_element:
    KORVU_ENTER(RefElement);
    KORVU_OUTSIDE(RefElement(static_cast<int32_t>(KorvuRead16(operands)),
                             static_cast<int32_t>(KorvuRead16(operands + 2))));
    KORVU_NEXT();

op_set_global:
    KORVU_ENTER(SetGlobalFromLocal);
    KORVU_OUTSIDE(globals_[KorvuRead16(operands)].Assign(st->Item(operands[2])));
    KORVU_NEXT();

op_pop_global:
    KORVU_ENTER(PopGlobal);
    KORVU_SAVE();
    globals_[KorvuRead16(operands)].Assign(st->TopItem());
    st->Pop();
    KORVU_LOAD();
    KORVU_NEXT();

op_start_task:
    KORVU_ENTER(StartTask);
    KORVU_OUTSIDE(StartTask(ip + KorvuRead16(operands)));
    KORVU_NEXT();

op_end_task:
    KORVU_ENTER(EndTask);
    if (asTask) {
        stop = Stop::TaskEnded;
        goto done;
    }
    KORVU_NEXT();

op_wait : {
    KORVU_ENTER(Wait);
    if (asTask) {
        bool yielded = false;
        KORVU_OUTSIDE(yielded = Wait());
        if (yielded) {
            stop = Stop::Yielded;
            goto done;
        }
    }
    KORVU_NEXT();
}

op_and:
    KORVU_INT_BINARY(And, true, x != 0 && y != 0 ? 1 : 0);
op_or:
    KORVU_INT_BINARY(Or, true, x != 0 || y != 0 ? 1 : 0);

op_not:
    KORVU_ENTER(Not);
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(op)));
    KORVU_NEXT();
op_sizeof:
    KORVU_ENTER(Sizeof);
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(op)));
    KORVU_NEXT();
op_negate:
    KORVU_ENTER(Negate);
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(op)));
    KORVU_NEXT();

op_make_array:
    KORVU_ENTER(MakeArray);
    KORVU_OUTSIDE(MakeArray(static_cast<int32_t>(KorvuRead16(operands))));
    KORVU_NEXT();

op_get_element : {
    KORVU_ENTER(GetElement);
    const int32_t local = static_cast<int32_t>(KorvuRead16(operands));
    const int32_t at = base + local;
    // The local must lie below the index, which is popped first.
    if (at < count - 1) {
        KorvuVar& index = values[count - 1];
        const KorvuVar* array = &values[at];
        if (index.tag == KorvuType::Int && array->tag == KorvuType::Array) {
            const KorvuArray& items = *array->payload.array;
            const int32_t i = index.payload.i;
            if (i >= 0 && i < items.count && items.items[i].IsPlain()) {
                index.CopyPlain(items.items[i]);  // the index slot becomes the element
                KORVU_NEXT();
            }
        }
    }
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(op), local));
    KORVU_NEXT();
}

op_set_element : {
    KORVU_ENTER(SetElement);
    const int32_t local = static_cast<int32_t>(KorvuRead16(operands));
    const int32_t at = base + local;
    // The local must lie below the value and the index.
    if (at < count - 2) {
        const KorvuVar& index = values[count - 1];
        const KorvuVar& value = values[count - 2];
        KorvuVar* array = &values[at];
        if (index.tag == KorvuType::Int && array->tag == KorvuType::Array && value.IsPlain()) {
            KorvuArray& items = *array->payload.array;
            const int32_t i = index.payload.i;
            KorvuVar* element = nullptr;
            if (i >= 0 && i < items.count) {
                element = &items.items[i];
            } else if (i >= 0 && i < items.capacity) {
                element = &items.items[i];  // the slots up to capacity are UNDEFINED
                items.count = i + 1;
            }
            if (element != nullptr && element->IsPlain()) {
                element->CopyPlain(value);
                count -= 2;
                KORVU_NEXT();
            }
        }
    }
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(op), local));
    KORVU_NEXT();
}

op_inc_element:
    KORVU_ENTER(IncElement);
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(op), static_cast<int32_t>(KorvuRead16(operands))));
    KORVU_NEXT();
op_dec_element:
    KORVU_ENTER(DecElement);
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(op), static_cast<int32_t>(KorvuRead16(operands))));
    KORVU_NEXT();

// Superinstructions. Each runs only when the sequence cannot fail, needs no stack growth and
// fits in the budget; otherwise its first instruction runs on its own.
#define KORVU_UNFUSED(first, label)                \
    do {                                           \
        op = static_cast<int32_t>(KorvuOp::first); \
        goto label;                                \
    } while (0)

// The second operand, its operand bytes at ip + o: local b, global g, or element t[i] (the
// pair PUSH_LOCAL i; GET_ELEMENT t).
#define KORVU_SECOND_LOCAL(o)                \
    const int32_t b = base + code[ip + (o)]; \
    const bool secondOk = b < count;         \
    const KorvuVar& y = secondOk ? values[b] : kNoValue
#define KORVU_SECOND_GLOBAL(o)  \
    const bool secondOk = true; \
    const KorvuVar& y = globals_[KorvuRead16(code + ip + (o))]
#define KORVU_SECOND_ELEMENT(o)                                                      \
    const KorvuVar* element =                                                        \
        PlainElement(values, count, base + code[ip + (o)],                           \
                     base + static_cast<int32_t>(KorvuRead16(code + ip + (o) + 2))); \
    const bool secondOk = element != nullptr;                                        \
    const KorvuVar& y = secondOk ? *element : kNoValue

// c := a op second: PUSH_LOCAL a; <second>; op; POP_LOCAL c.
#define KORVU_FUSED_SET(label, second, bytes, steps, kernel)                            \
    label : {                                                                           \
        const int32_t a = base + code[ip + 1];                                          \
        second(3);                                                                      \
        const int32_t c = base + code[ip + 2 + (bytes) + 2];                            \
        if (budget >= 2 + (steps) && count + 2 <= capacity && a < count && secondOk &&  \
            c < count) {                                                                \
            const KorvuVar& x = values[a];                                              \
            KorvuVar& dest = values[c];                                                 \
            if (x.tag == KorvuType::Int && y.tag == KorvuType::Int && dest.IsPlain()) { \
                const int32_t result = kernel(x.payload.i, y.payload.i);                \
                dest.tag = KorvuType::Int;                                              \
                dest.payload.i = result;                                                \
                ip += 2u + (bytes) + 3u;                                                \
                budget -= 2 + (steps);                                                  \
                op = static_cast<int32_t>(KorvuOp::PopLocal);                           \
                KORVU_NEXT();                                                           \
            }                                                                           \
        }                                                                               \
        KORVU_UNFUSED(PushLocal, op_push_local);                                        \
    }

// push a op second: PUSH_LOCAL a; <second>; op.
#define KORVU_FUSED_PUSH(label, second, bytes, kernel, arithmetic)           \
    label : {                                                                \
        const int32_t a = base + code[ip + 1];                               \
        second(3);                                                           \
        if (budget >= 2 && count + 2 <= capacity && a < count && secondOk) { \
            const KorvuVar& x = values[a];                                   \
            if (x.tag == KorvuType::Int && y.tag == KorvuType::Int) {        \
                const int32_t result = kernel(x.payload.i, y.payload.i);     \
                KorvuVar& to = values[count++];                              \
                to.tag = KorvuType::Int;                                     \
                to.payload.i = result;                                       \
                ip += 2u + (bytes) + 1u;                                     \
                budget -= 2;                                                 \
                op = static_cast<int32_t>(KorvuOp::arithmetic);              \
                KORVU_NEXT();                                                \
            }                                                                \
        }                                                                    \
        KORVU_UNFUSED(PushLocal, op_push_local);                             \
    }

// The jump of a fused comparison whose compare opcode stands at `compare`: taken when the
// result is `sense`, to an absolute target or by a relative offset.
#define KORVU_COMPARE_AND_JUMP(compare, sense, absolute)                                       \
    do {                                                                                       \
        const int32_t mask = kCompareMasks[code[compare] - static_cast<uint8_t>(KorvuOp::Eq)]; \
        const bool truth = (IntCompareBits(x.payload.i, y.payload.i) & mask) != 0;             \
        const uint32_t next = (compare) + ((absolute) ? 6u : 4u);                              \
        if (truth != (sense)) {                                                                \
            ip = next;                                                                         \
        } else if (absolute) {                                                                 \
            ip = KorvuRead32(code + (compare) + 2);                                            \
        } else {                                                                               \
            ip = static_cast<uint32_t>(static_cast<int64_t>(next) +                            \
                                       KorvuRelativeOffset(code + (compare) + 2));             \
        }                                                                                      \
        op = code[(compare) + 1];                                                              \
    } while (0)

// PUSH_LOCAL a; <second>; EQ .. GT; a conditional jump.
#define KORVU_FUSED_COMPARE_JUMP(label, second, bytes, sense, absolute)      \
    label : {                                                                \
        const int32_t a = base + code[ip + 1];                               \
        second(3);                                                           \
        if (budget >= 3 && count + 2 <= capacity && a < count && secondOk) { \
            const KorvuVar& x = values[a];                                   \
            if (x.tag == KorvuType::Int && y.tag == KorvuType::Int) {        \
                KORVU_COMPARE_AND_JUMP(ip + 2u + (bytes), sense, absolute);  \
                budget -= 3;                                                 \
                KORVU_NEXT();                                                \
            }                                                                \
        }                                                                    \
        KORVU_UNFUSED(PushLocal, op_push_local);                             \
    }

// INC_LOCAL i; then the comparison and jump above: the step and test of a counted loop.
#define KORVU_FUSED_INC_COMPARE_JUMP(label, second, bytes, sense, absolute)                     \
    label : {                                                                                   \
        const int32_t counter = base + code[ip + 1];                                            \
        const int32_t a = base + code[ip + 3];                                                  \
        second(5);                                                                              \
        if (budget >= 4 && count + 2 <= capacity && counter < count && a < count && secondOk) { \
            KorvuVar& step = values[counter];                                                   \
            const KorvuVar& x = values[a];                                                      \
            if (step.tag == KorvuType::Int && x.tag == KorvuType::Int &&                        \
                y.tag == KorvuType::Int) {                                                      \
                step.payload.i = KorvuWrapAdd(step.payload.i, 1);                               \
                KORVU_COMPARE_AND_JUMP(ip + 4u + (bytes), sense, absolute);                     \
                budget -= 4;                                                                    \
                KORVU_NEXT();                                                                   \
            }                                                                                   \
        }                                                                                       \
        KORVU_UNFUSED(IncLocal, op_inc_local);                                                  \
    }

// The four jumps of a compare-and-jump family.
#define KORVU_FUSED_JUMPS(family, prefix, second, bytes)          \
    family(prefix##_true, second, bytes, true, true)              \
        family(prefix##_false, second, bytes, false, true)        \
            family(prefix##_rel_true, second, bytes, true, false) \
                family(prefix##_rel_false, second, bytes, false, false)

    KORVU_FUSED_SET(fused_set_add_local, KORVU_SECOND_LOCAL, 2, 1, KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_add_global, KORVU_SECOND_GLOBAL, 3, 1, KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_add_element, KORVU_SECOND_ELEMENT, 5, 2, KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_sub_local, KORVU_SECOND_LOCAL, 2, 1, KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_sub_global, KORVU_SECOND_GLOBAL, 3, 1, KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_sub_element, KORVU_SECOND_ELEMENT, 5, 2, KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_mul_local, KORVU_SECOND_LOCAL, 2, 1, KorvuWrapMul)
    KORVU_FUSED_SET(fused_set_mul_global, KORVU_SECOND_GLOBAL, 3, 1, KorvuWrapMul)
    KORVU_FUSED_SET(fused_set_mul_element, KORVU_SECOND_ELEMENT, 5, 2, KorvuWrapMul)
    KORVU_FUSED_PUSH(fused_push_add_local, KORVU_SECOND_LOCAL, 2, KorvuWrapAdd, Add)
    KORVU_FUSED_PUSH(fused_push_add_global, KORVU_SECOND_GLOBAL, 3, KorvuWrapAdd, Add)
    KORVU_FUSED_PUSH(fused_push_sub_local, KORVU_SECOND_LOCAL, 2, KorvuWrapSub, Sub)
    KORVU_FUSED_PUSH(fused_push_sub_global, KORVU_SECOND_GLOBAL, 3, KorvuWrapSub, Sub)
    KORVU_FUSED_PUSH(fused_push_mul_local, KORVU_SECOND_LOCAL, 2, KorvuWrapMul, Mul)
    KORVU_FUSED_PUSH(fused_push_mul_global, KORVU_SECOND_GLOBAL, 3, KorvuWrapMul, Mul)
    KORVU_FUSED_JUMPS(KORVU_FUSED_COMPARE_JUMP, fused_compare_local, KORVU_SECOND_LOCAL, 2)
    KORVU_FUSED_JUMPS(KORVU_FUSED_COMPARE_JUMP, fused_compare_global, KORVU_SECOND_GLOBAL, 3)
    KORVU_FUSED_JUMPS(KORVU_FUSED_INC_COMPARE_JUMP, fused_inc_compare_local, KORVU_SECOND_LOCAL, 2)
    KORVU_FUSED_JUMPS(KORVU_FUSED_INC_COMPARE_JUMP, fused_inc_compare_global, KORVU_SECOND_GLOBAL,
                      3)

// push t[i]: PUSH_LOCAL i; GET_ELEMENT t.
fused_push_element : {
    const KorvuVar* element = PlainElement(values, count, base + code[ip + 1],
                                           base + static_cast<int32_t>(KorvuRead16(code + ip + 3)));
    if (budget >= 1 && count + 1 <= capacity && element != nullptr) {
        values[count++].CopyPlain(*element);
        ip += 5;
        budget -= 1;
        op = static_cast<int32_t>(KorvuOp::GetElement);
        KORVU_NEXT();
    }
    KORVU_UNFUSED(PushLocal, op_push_local);
}

// t[i] := v: PUSH_LOCAL v; PUSH_LOCAL i; SET_ELEMENT t, within the array's capacity.
fused_store_element : {
    const int32_t v = base + code[ip + 1];
    const int32_t i = base + code[ip + 3];
    const int32_t t = base + static_cast<int32_t>(KorvuRead16(code + ip + 5));
    if (budget >= 2 && count + 2 <= capacity && v < count && i < count && t < count) {
        const KorvuVar& value = values[v];
        const KorvuVar& index = values[i];
        KorvuVar& array = values[t];
        if (value.IsPlain() && index.tag == KorvuType::Int && array.tag == KorvuType::Array) {
            KorvuArray& items = *array.payload.array;
            const int32_t k = index.payload.i;
            // Slots from the count up to the capacity are UNDEFINED: taking one grows the count.
            if (k >= 0 && k < items.capacity && items.items[k].IsPlain()) {
                items.items[k].CopyPlain(value);
                if (k >= items.count) {
                    items.count = k + 1;
                }
                ip += 7;
                budget -= 2;
                op = static_cast<int32_t>(KorvuOp::SetElement);
                KORVU_NEXT();
            }
        }
    }
    KORVU_UNFUSED(PushLocal, op_push_local);
}

end_of_code:
    KORVU_ERROR("Instruction address is out of range", "KorvuContext::Step");
    stop = Stop::Fault;

done:
    KORVU_SAVE();
    ip_ = ip;
    budgetLeft_ = budget;
    --running_;
    *lastOpcode = op == kKorvuEndOfCode ? -1 : op;
    return stop;

#undef KORVU_SAVE
#undef KORVU_LOAD
#undef KORVU_OUTSIDE
#undef KORVU_NEXT
#undef KORVU_ENTER
#undef KORVU_ROOM
#undef KORVU_DROP
#undef KORVU_INT_BINARY
#undef KORVU_STEP_LOCAL
#undef KORVU_UNFUSED
#undef KORVU_SECOND_LOCAL
#undef KORVU_SECOND_GLOBAL
#undef KORVU_FUSED_SET
#undef KORVU_FUSED_PUSH
#undef KORVU_FUSED_COMPARE_JUMP
#undef KORVU_SECOND_ELEMENT
#undef KORVU_COMPARE_AND_JUMP
#undef KORVU_FUSED_INC_COMPARE_JUMP
#undef KORVU_FUSED_JUMPS
}

// The bytecode interpreter: one handler per opcode, in a table indexed by the opcode byte from
// which each decoded instruction takes its own (KorvuBuildProgram), and the general forms that
// handlers fall back on.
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
#include "gfx/korvu/korvu_program.h"

namespace {

// The stack seen from the running function's frame: local i at frame + i (null while the
// stack has no storage).
inline KorvuVar* FrameOf(const KorvuStack* stack, int32_t base) {
    return stack->values != nullptr ? stack->values + base : nullptr;
}

// Grows the stack for one more value, handing it the height the loop holds; frame and room
// then follow the values to where they are now.
inline bool GrowFrame(KorvuStack* stack, int32_t base, int32_t size, KorvuVar** frame,
                      int32_t* room) {
    stack->count = base + size;
    stack->frameBase = base;
    const bool grown = stack->Grow();
    *frame = FrameOf(stack, base);
    *room = stack->capacity - base;
    return grown;
}

// A copy of from into a slot at or above the stack's count, which owns nothing.
inline void CopyToFreeSlot(KorvuVar& to, const KorvuVar& from) {
    if (from.IsPlain()) {
        to.CopyPlain(from);
    } else {
        to.Assign(from);
    }
}

// Pops the top of the frame and gives its truth; an empty frame reports, and counts as false.
inline bool PopTruth(KorvuStack* stack, KorvuVar* frame, int32_t* size, int32_t base) {
    if (*size > 0) {
        KorvuVar& top = frame[--*size];
        const bool truth = top.tag == KorvuType::Int ? top.payload.i != 0 : top.IsTrue();
        if (!top.IsPlain()) {
            top.Reset();
        }
        return truth;
    }
    stack->count = base + *size;
    stack->frameBase = base;
    stack->Pop();
    return false;
}

// Whether a fused comparison of two integers jumps.
template <KorvuJumpWhen kWhen>
inline bool Holds(int32_t x, int32_t y) {
    switch (kWhen) {
        case KorvuJumpWhen::Equal:
            return x == y;
        case KorvuJumpWhen::NotEqual:
            return x != y;
        case KorvuJumpWhen::LessOrEqual:
            return x <= y;
        case KorvuJumpWhen::GreaterOrEqual:
            return x >= y;
        case KorvuJumpWhen::Less:
            return x < y;
        default:
            return x > y;
    }
}

// All three values are INTs (INT is type code 0).
inline bool AllInt(const KorvuVar& a, const KorvuVar& b, const KorvuVar& c) {
    static_assert(static_cast<uint8_t>(KorvuType::Int) == 0, "INT is type code 0");
    return (static_cast<uint8_t>(a.tag) | static_cast<uint8_t>(b.tag) |
            static_cast<uint8_t>(c.tag)) == 0;
}

// The value `offset` bytes from base: a superinstruction's slot.
inline KorvuVar* SlotAddress(KorvuVar* base, int32_t offset) {
    return reinterpret_cast<KorvuVar*>(reinterpret_cast<char*>(base) + offset);
}
inline KorvuVar& SlotAt(KorvuVar* base, int32_t offset) {
    return *SlotAddress(base, offset);
}

// Element array[index] when GET_ELEMENT's fast path would take it: index an INT inside the
// array, array an ARRAY itself, the element plain. Else null.
inline const KorvuVar* PlainElement(const KorvuVar& index, const KorvuVar& array) {
    if (index.tag != KorvuType::Int || array.tag != KorvuType::Array) {
        return nullptr;
    }
    const KorvuArray& items = *array.payload.array;
    const int32_t k = index.payload.i;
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

KorvuContext::Stop KorvuContext::Run(int32_t returnDepth, bool asTask, int64_t budget) {
    if (ip_ >= code_.size() || program_.At(ip_) == nullptr) {
        KORVU_ERROR("Instruction address is out of range", "KorvuContext::Step");
        return Stop::Fault;
    }
    ++running_;
    // Without a budget nothing needs counting: that loop leaves the count out.
    const Stop stop = budget == INT64_MAX ? Loop<false>(returnDepth, asTask, budget, nullptr)
                                          : Loop<true>(returnDepth, asTask, budget, nullptr);
    --running_;
    return stop;
}

void KorvuContext::HandlerTables(const void* const** counted, const void* const** uncounted) {
    Loop<true>(0, false, 0, counted);
    Loop<false>(0, false, 0, uncounted);
}

template <bool kCounted>
KorvuContext::Stop KorvuContext::Loop(int32_t returnDepth, bool asTask, int64_t budget,
                                      const void* const** handlers) {
// The labels of a compare-and-jump form, one per jump condition.
// clang-format off
#define KORVU_EACH_WHEN(F, name, ...)          \
    F(name##_eq, __VA_ARGS__, Equal)           \
    F(name##_ne, __VA_ARGS__, NotEqual)        \
    F(name##_le, __VA_ARGS__, LessOrEqual)     \
    F(name##_ge, __VA_ARGS__, GreaterOrEqual)  \
    F(name##_lt, __VA_ARGS__, Less)            \
    F(name##_gt, __VA_ARGS__, Greater)
// clang-format on
// The forms in the order of KorvuCompareJumpCode: name, step first, where the second operand
// lies.
#define KORVU_COMPARE_JUMP_FORMS(G)       \
    G(compare_local, false, frame)        \
    G(compare_local_rel, false, frame)    \
    G(compare_global, false, globals)     \
    G(compare_global_rel, false, globals) \
    G(inc_compare_local, true, frame)     \
    G(inc_compare_local_rel, true, frame) \
    G(inc_compare_global, true, globals)  \
    G(inc_compare_global_rel, true, globals)
#define KORVU_ADDRESS(name, ...) &&name,
#define KORVU_FORM_ADDRESSES(name, ...) KORVU_EACH_WHEN(KORVU_ADDRESS, name, __VA_ARGS__)

    // Indexed by the opcode byte, then the end marker, then the superinstructions; each
    // instruction's record holds its entry (KorvuBuildProgram).
    // clang-format off
    static const void* const kHandlers[] = {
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
        &&fused_push_element,
        &&fused_store_element,
        KORVU_COMPARE_JUMP_FORMS(KORVU_FORM_ADDRESSES)
    };
    // clang-format on
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kKorvuOpCount + 1 + kKorvuFusedCount,
                  "a handler for every opcode, the end marker and every superinstruction");
    if (handlers != nullptr) {
        *handlers = kHandlers;
        return Stop::Fault;
    }

    const KorvuFunctionEntry* const functions = functions_.data();
    KorvuVar* const globals = globals_.data();
    KorvuStack* const st = stack_;
    KorvuEnvStack* const cs = callStack_;
    // The next instruction to run; the verified ip of Run starts one.
    const KorvuInstruction* rec = program_.At(ip_);
    Stop stop = Stop::Budget;
    // The stack as the running function sees it, in registers while handlers run: local i is
    // frame[i], the frame holds size values, and room values fit from frame on before the
    // stack must grow. It goes back to the stack before anything else may look at it.
    int32_t base = st->frameBase;
    KorvuVar* frame = FrameOf(st, base);
    int32_t size = st->count - base;
    int32_t room = st->capacity - base;

#define KORVU_SAVE() (st->count = base + size, st->frameBase = base)
#define KORVU_LOAD()                                                           \
    (base = st->frameBase, frame = FrameOf(st, base), size = st->count - base, \
     room = st->capacity - base)
// A call that may read or change the stack.
#define KORVU_OUTSIDE(call) \
    do {                    \
        KORVU_SAVE();       \
        call;               \
        KORVU_LOAD();       \
    } while (0)

// Counts the next instruction against the budget, then jumps to its handler. The record
// after the last instruction is the end marker's, so running off the end is caught there.
#define KORVU_NEXT()                           \
    do {                                       \
        if (kCounted && --budget < 0) {        \
            budget = 0;                        \
            stop = Stop::Budget;               \
            goto done;                         \
        }                                      \
        goto * rec->handler[kCounted ? 0 : 1]; \
    } while (0)

// A handler's first step: its record, and rec on the next instruction.
#define KORVU_ENTER() const KorvuInstruction* const in = rec++

// Room for one more value on the stack.
#define KORVU_ROOM() (size < room || GrowFrame(st, base, size, &frame, &room))

// Drops the top value of a frame known to hold one.
#define KORVU_DROP()                       \
    do {                                   \
        KorvuVar& dropped = frame[--size]; \
        if (!dropped.IsPlain()) {          \
            dropped.Reset();               \
        }                                  \
    } while (0)

// INT with INT inline when the operands pass `ok` (a divisor must not be 0); anything else
// through the general form.
#define KORVU_INT_BINARY(o, ok, expr)                                         \
    do {                                                                      \
        ++rec;                                                                \
        if (size >= 2) {                                                      \
            KorvuVar& a = frame[size - 2];                                    \
            const KorvuVar& b = frame[size - 1];                              \
            const int32_t x = a.payload.i;                                    \
            const int32_t y = b.payload.i;                                    \
            if (a.tag == KorvuType::Int && b.tag == KorvuType::Int && (ok)) { \
                a.payload.i = (expr);                                         \
                --size;                                                       \
                KORVU_NEXT();                                                 \
            }                                                                 \
        }                                                                     \
        KORVU_OUTSIDE(BinaryOp(static_cast<uint8_t>(KorvuOp::o)));            \
        KORVU_NEXT();                                                         \
    } while (0)

    KORVU_NEXT();

op_call : {
    KORVU_ENTER();
    const KorvuFunctionEntry& entry = functions[in->operand[0]];
    if (in->target != nullptr) {  // a script function
        // The callee's frame starts at its result slot, below its arguments.
        const int32_t callee = size - entry.parameterCount - 1;
        if (callee < 0) {
            KORVU_ERROR("Arguments are missing", "KIF_CALL");
            KORVU_NEXT();
        }
        if (cs->count == cs->capacity && !cs->Grow()) {
            // The result slot stays.
            KORVU_OUTSIDE(st->PopTo(base + size - entry.parameterCount));
            KORVU_NEXT();
        }
        KorvuEnvFrame& call = cs->frames[cs->count++];
        call.returnIp = rec->offset;
        call.savedFrameBase = base;
        base += callee;
        frame += callee;
        size -= callee;
        room -= callee;
        rec = in->target;
        KORVU_NEXT();
    }
    ip_ = rec->offset;     // a callback may call back in: its calls return here
    budgetLeft_ = budget;  // and spend from this run's budget
    KORVU_OUTSIDE(CallNative(entry));
    if (kCounted) {
        budget = budgetLeft_;
    }
    KORVU_NEXT();
}

op_ret : {
    ++rec;
    while (size > 1) {
        KORVU_DROP();
    }
    if (cs->count == 0) {
        KORVU_ERROR("Stack is empty", "KorvuEnvStack::TopItem");
        stop = Stop::Fault;
        goto done;
    }
    const KorvuEnvFrame& call = cs->frames[--cs->count];
    const int32_t count = base + size;
    base = call.savedFrameBase;
    frame = FrameOf(st, base);
    size = count - base;
    room = st->capacity - base;
    // Frames come from CALL and from calls made from outside, which both record the offset of
    // an instruction; one set otherwise is refused here.
    const KorvuInstruction* const back = program_.At(call.returnIp);
    if (back == nullptr) {
        goto end_of_code;
    }
    rec = back;
    if (cs->count == returnDepth) {
        stop = Stop::Returned;
        goto done;
    }
    KORVU_NEXT();
}

op_push_local : {
    KORVU_ENTER();
    const int32_t local = in->operand[0];
    if (local < size) {
        if (KORVU_ROOM()) {
            CopyToFreeSlot(frame[size], frame[local]);
            ++size;
        }
    } else {
        KORVU_OUTSIDE(st->Item(local));  // reports the failed check
        if (KORVU_ROOM()) {
            frame[size++].tag = KorvuType::Undefined;
        }
    }
    KORVU_NEXT();
}

op_pop : {
    ++rec;
    if (size > 0) {
        KORVU_DROP();
    } else {
        KORVU_OUTSIDE(st->Pop());  // reports the empty frame
    }
    KORVU_NEXT();
}

// INC_LOCAL and DEC_LOCAL: an INT local steps inline; anything else through the general form.
#define KORVU_STEP_LOCAL(delta)                                 \
    do {                                                        \
        KORVU_ENTER();                                          \
        const int32_t local = in->operand[0];                   \
        KorvuVar* v = local < size ? &frame[local] : nullptr;   \
        if (v != nullptr && v->tag == KorvuType::Int) {         \
            v->payload.i = KorvuWrapAdd(v->payload.i, (delta)); \
        } else {                                                \
            KORVU_OUTSIDE(StepLocal(local, (delta)));           \
        }                                                       \
        KORVU_NEXT();                                           \
    } while (0)

op_inc_local:
    KORVU_STEP_LOCAL(1);
op_dec_local:
    KORVU_STEP_LOCAL(-1);

op_copy_local : {
    KORVU_ENTER();
    const int32_t to = in->operand[0];
    const int32_t from = in->operand[1];
    if (to < size && from < size) {
        frame[to].Assign(frame[from]);
    } else {
        KORVU_SAVE();
        KorvuVar& dest = st->Item(to);
        dest.Assign(st->Item(from));
        KORVU_LOAD();
    }
    KORVU_NEXT();
}

op_push_global : {
    KORVU_ENTER();
    if (KORVU_ROOM()) {
        CopyToFreeSlot(frame[size], globals[in->operand[0]]);
        ++size;
    }
    KORVU_NEXT();
}

op_push_undef : {
    ++rec;
    if (KORVU_ROOM()) {
        frame[size++].tag = KorvuType::Undefined;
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

// The conditional jumps, absolute or relative alike (their targets are resolved): pop the
// value, then jump when its truth is the one asked for.
op_jump_if_true:
op_jump_rel_if_true : {
    KORVU_ENTER();
    if (PopTruth(st, frame, &size, base)) {
        rec = in->target;
    }
    KORVU_NEXT();
}

op_jump_if_false:
op_jump_rel_if_false : {
    KORVU_ENTER();
    if (!PopTruth(st, frame, &size, base)) {
        rec = in->target;
    }
    KORVU_NEXT();
}

op_jump:
op_jump_rel:
    rec = rec->target;
    KORVU_NEXT();

op_pop_local : {
    KORVU_ENTER();
    const int32_t local = in->operand[0];
    if (local < size) {
        KorvuVar* dest = &frame[local];
        const KorvuVar& top = frame[size - 1];
        if (dest->IsPlain() && top.IsPlain()) {
            dest->CopyPlain(top);
            --size;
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
        KorvuVar* dest = st->Item(local).Follow();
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
    ++rec;
    KORVU_OUTSIDE(ConvertTop(KorvuType::String));
    KORVU_NEXT();
op_to_int:
    ++rec;
    KORVU_OUTSIDE(ConvertTop(KorvuType::Int));
    KORVU_NEXT();
op_to_float:
    ++rec;
    KORVU_OUTSIDE(ConvertTop(KorvuType::Float));
    KORVU_NEXT();

op_nop:
op_nop4:
    ++rec;
    KORVU_NEXT();

op_ref_local : {
    KORVU_ENTER();
    const int32_t local = in->operand[0];
    if (local >= size) {
        KORVU_OUTSIDE(st->Item(local));
        if (KORVU_ROOM()) {
            frame[size++].tag = KorvuType::Undefined;
        }
    } else if (KORVU_ROOM()) {
        frame[size++].SetRef(st->GetAnchor(), base + local);
    }
    KORVU_NEXT();
}

op_ref_element : {
    KORVU_ENTER();
    KORVU_OUTSIDE(RefElement(in->operand[0], in->operand[1]));
    KORVU_NEXT();
}

op_set_global : {
    KORVU_ENTER();
    KORVU_OUTSIDE(globals[in->operand[0]].Assign(st->Item(in->operand[1])));
    KORVU_NEXT();
}

op_pop_global : {
    KORVU_ENTER();
    KORVU_SAVE();
    globals[in->operand[0]].Assign(st->TopItem());
    st->Pop();
    KORVU_LOAD();
    KORVU_NEXT();
}

op_start_task : {
    KORVU_ENTER();
    KORVU_OUTSIDE(StartTask(in->target->offset));
    KORVU_NEXT();
}

op_end_task:
    ++rec;
    if (asTask) {
        stop = Stop::TaskEnded;
        goto done;
    }
    KORVU_NEXT();

op_wait : {
    ++rec;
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
    ++rec;
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(KorvuOp::Not)));
    KORVU_NEXT();
op_sizeof:
    ++rec;
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(KorvuOp::Sizeof)));
    KORVU_NEXT();
op_negate:
    ++rec;
    KORVU_OUTSIDE(UnaryOp(static_cast<uint8_t>(KorvuOp::Negate)));
    KORVU_NEXT();

op_make_array : {
    KORVU_ENTER();
    KORVU_OUTSIDE(MakeArray(in->operand[0]));
    KORVU_NEXT();
}

op_get_element : {
    KORVU_ENTER();
    const int32_t local = in->operand[0];
    // The local must lie below the index, which is popped first.
    if (local < size - 1) {
        KorvuVar& index = frame[size - 1];
        const KorvuVar& array = frame[local];
        if (index.tag == KorvuType::Int && array.tag == KorvuType::Array) {
            const KorvuArray& items = *array.payload.array;
            const int32_t i = index.payload.i;
            if (i >= 0 && i < items.count && items.items[i].IsPlain()) {
                index.CopyPlain(items.items[i]);  // the index slot becomes the element
                KORVU_NEXT();
            }
        }
    }
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(KorvuOp::GetElement), local));
    KORVU_NEXT();
}

op_set_element : {
    KORVU_ENTER();
    const int32_t local = in->operand[0];
    // The local must lie below the value and the index.
    if (local < size - 2) {
        const KorvuVar& index = frame[size - 1];
        const KorvuVar& value = frame[size - 2];
        KorvuVar& array = frame[local];
        if (index.tag == KorvuType::Int && array.tag == KorvuType::Array && value.IsPlain()) {
            KorvuArray& items = *array.payload.array;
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
                size -= 2;
                KORVU_NEXT();
            }
        }
    }
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(KorvuOp::SetElement), local));
    KORVU_NEXT();
}

op_inc_element : {
    KORVU_ENTER();
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(KorvuOp::IncElement), in->operand[0]));
    KORVU_NEXT();
}
op_dec_element : {
    KORVU_ENTER();
    KORVU_OUTSIDE(ElementOp(static_cast<uint8_t>(KorvuOp::DecElement), in->operand[0]));
    KORVU_NEXT();
}

// Superinstructions. Each runs only when none of its instructions can fail, the stack needs
// no growth and the budget covers all of them; otherwise its first instruction runs alone.
// The budget has paid for the first instruction already. The frame must hold `reach` values
// for the slots to lie in it.
#define KORVU_AFFORD(rest) (!kCounted || budget >= (rest))
#define KORVU_SPEND(rest)     \
    do {                      \
        if (kCounted) {       \
            budget -= (rest); \
        }                     \
    } while (0)
#define KORVU_SLOT(from, k) SlotAt(from, rec->slot[k])

// The second operand of an arithmetic superinstruction: a local b or a global g (slot 1 of
// frame or of the globals), or the element t[i] of locals i and t (slots 1 and 3), null when
// the element is none that GET_ELEMENT would take on its fast path.
#define KORVU_SECOND_SLOT(from) SlotAddress(from, rec->slot[1])
#define KORVU_SECOND_ELEMENT(from) PlainElement(KORVU_SLOT(from, 1), KORVU_SLOT(from, 3))
#define KORVU_SLOT_HELD(y) true
#define KORVU_ELEMENT_HELD(y) ((y) != nullptr)

// c := a op y: PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g | PUSH_LOCAL i, GET_ELEMENT t; op;
// POP_LOCAL c, `length` instructions. The destination must hold an INT already (any other one
// runs the instructions singly, and then holds one).
#define KORVU_FUSED_SET(label, second, held, from, length, kernel)                 \
    label : {                                                                      \
        constexpr int32_t kLength = (length);                                      \
        if (KORVU_AFFORD(kLength - 1) && size + 2 <= room && rec->reach <= size) { \
            const KorvuVar& x = KORVU_SLOT(frame, 0);                              \
            const KorvuVar* const y = second(from);                                \
            KorvuVar& dest = KORVU_SLOT(frame, 2);                                 \
            if (held(y) && AllInt(x, *y, dest)) {                                  \
                dest.payload.i = kernel(x.payload.i, y->payload.i);                \
                rec += kLength;                                                    \
                KORVU_SPEND(kLength - 1);                                          \
                KORVU_NEXT();                                                      \
            }                                                                      \
        }                                                                          \
        goto op_push_local;                                                        \
    }

// push a op y: PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; op.
#define KORVU_FUSED_PUSH(label, from, kernel)                            \
    label : {                                                            \
        if (KORVU_AFFORD(2) && size + 2 <= room && rec->reach <= size) { \
            const KorvuVar& x = KORVU_SLOT(frame, 0);                    \
            const KorvuVar& y = KORVU_SLOT(from, 1);                     \
            if (AllInt(x, y, x)) {                                       \
                const int32_t result = kernel(x.payload.i, y.payload.i); \
                KorvuVar& to = frame[size++];                            \
                to.tag = KorvuType::Int;                                 \
                to.payload.i = result;                                   \
                rec += 3;                                                \
                KORVU_SPEND(2);                                          \
                KORVU_NEXT();                                            \
            }                                                            \
        }                                                                \
        goto op_push_local;                                              \
    }

// [INC_LOCAL k;] PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; EQ .. GT; a conditional jump,
// taken when the comparison meets `when`: the test (and step) of a loop, or of an if.
#define KORVU_FUSED_COMPARE_JUMP(label, increment, from, when)                     \
    label : {                                                                      \
        constexpr int32_t kLength = (increment) ? 5 : 4;                           \
        if (KORVU_AFFORD(kLength - 1) && size + 2 <= room && rec->reach <= size) { \
            KorvuVar& x = KORVU_SLOT(frame, 0);                                    \
            const KorvuVar& y = KORVU_SLOT(from, 1);                               \
            KorvuVar& step = (increment) ? KORVU_SLOT(frame, 2) : x;               \
            if (AllInt(x, y, step)) {                                              \
                if (increment) {                                                   \
                    step.payload.i = KorvuWrapAdd(step.payload.i, 1);              \
                }                                                                  \
                if (Holds<KorvuJumpWhen::when>(x.payload.i, y.payload.i)) {        \
                    rec = rec->target;                                             \
                } else {                                                           \
                    rec += kLength;                                                \
                }                                                                  \
                KORVU_SPEND(kLength - 1);                                          \
                KORVU_NEXT();                                                      \
            }                                                                      \
        }                                                                          \
        if (increment) {                                                           \
            goto op_inc_local;                                                     \
        }                                                                          \
        goto op_push_local;                                                        \
    }
#define KORVU_FORM_HANDLERS(name, ...) KORVU_EACH_WHEN(KORVU_FUSED_COMPARE_JUMP, name, __VA_ARGS__)

    KORVU_FUSED_SET(fused_set_add_local, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, frame, 4, KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_add_global, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, globals, 4,
                    KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_add_element, KORVU_SECOND_ELEMENT, KORVU_ELEMENT_HELD, frame, 5,
                    KorvuWrapAdd)
    KORVU_FUSED_SET(fused_set_sub_local, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, frame, 4, KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_sub_global, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, globals, 4,
                    KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_sub_element, KORVU_SECOND_ELEMENT, KORVU_ELEMENT_HELD, frame, 5,
                    KorvuWrapSub)
    KORVU_FUSED_SET(fused_set_mul_local, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, frame, 4, KorvuWrapMul)
    KORVU_FUSED_SET(fused_set_mul_global, KORVU_SECOND_SLOT, KORVU_SLOT_HELD, globals, 4,
                    KorvuWrapMul)
    KORVU_FUSED_SET(fused_set_mul_element, KORVU_SECOND_ELEMENT, KORVU_ELEMENT_HELD, frame, 5,
                    KorvuWrapMul)
    KORVU_FUSED_PUSH(fused_push_add_local, frame, KorvuWrapAdd)
    KORVU_FUSED_PUSH(fused_push_add_global, globals, KorvuWrapAdd)
    KORVU_FUSED_PUSH(fused_push_sub_local, frame, KorvuWrapSub)
    KORVU_FUSED_PUSH(fused_push_sub_global, globals, KorvuWrapSub)
    KORVU_FUSED_PUSH(fused_push_mul_local, frame, KorvuWrapMul)
    KORVU_FUSED_PUSH(fused_push_mul_global, globals, KorvuWrapMul)
    KORVU_COMPARE_JUMP_FORMS(KORVU_FORM_HANDLERS)

// push t[i]: PUSH_LOCAL i; GET_ELEMENT t.
fused_push_element : {
    if (KORVU_AFFORD(1) && size + 1 <= room && rec->reach <= size) {
        const KorvuVar* const element = PlainElement(KORVU_SLOT(frame, 0), KORVU_SLOT(frame, 1));
        if (element != nullptr) {
            frame[size++].CopyPlain(*element);
            rec += 2;
            KORVU_SPEND(1);
            KORVU_NEXT();
        }
    }
    goto op_push_local;
}

// t[i] := v: PUSH_LOCAL v; PUSH_LOCAL i; SET_ELEMENT t, within the array's capacity.
fused_store_element : {
    if (KORVU_AFFORD(2) && size + 2 <= room && rec->reach <= size) {
        const KorvuVar& value = KORVU_SLOT(frame, 0);
        const KorvuVar& index = KORVU_SLOT(frame, 1);
        KorvuVar& array = KORVU_SLOT(frame, 2);
        if (value.IsPlain() && index.tag == KorvuType::Int && array.tag == KorvuType::Array) {
            KorvuArray& items = *array.payload.array;
            const int32_t k = index.payload.i;
            // Slots from the count up to the capacity are UNDEFINED: taking one grows the count.
            if (k >= 0 && k < items.capacity && items.items[k].IsPlain()) {
                items.items[k].CopyPlain(value);
                if (k >= items.count) {
                    items.count = k + 1;
                }
                rec += 3;
                KORVU_SPEND(2);
                KORVU_NEXT();
            }
        }
    }
    goto op_push_local;
}

end_of_code:
    KORVU_ERROR("Instruction address is out of range", "KorvuContext::Step");
    stop = Stop::Fault;

done:
    KORVU_SAVE();
    ip_ = rec->offset;
    budgetLeft_ = budget;
    return stop;

#undef KORVU_EACH_WHEN
#undef KORVU_COMPARE_JUMP_FORMS
#undef KORVU_ADDRESS
#undef KORVU_FORM_ADDRESSES
#undef KORVU_SAVE
#undef KORVU_LOAD
#undef KORVU_OUTSIDE
#undef KORVU_NEXT
#undef KORVU_ENTER
#undef KORVU_ROOM
#undef KORVU_DROP
#undef KORVU_INT_BINARY
#undef KORVU_STEP_LOCAL
#undef KORVU_AFFORD
#undef KORVU_SPEND
#undef KORVU_SLOT
#undef KORVU_FUSED_SET
#undef KORVU_SECOND_SLOT
#undef KORVU_SECOND_ELEMENT
#undef KORVU_SLOT_HELD
#undef KORVU_ELEMENT_HELD
#undef KORVU_FUSED_PUSH
#undef KORVU_FUSED_COMPARE_JUMP
#undef KORVU_FORM_HANDLERS
}

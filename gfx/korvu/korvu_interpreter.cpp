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
#include "gfx/korvu/korvu_opcodes.h"

namespace {

// Room for one more value on the stack.
inline bool Room(KorvuStack* stack) {
    return stack->count < stack->capacity || stack->Grow();
}

// Drops the top value of a frame known to hold one.
inline void DropTop(KorvuStack* stack) {
    KorvuVar& top = stack->values[--stack->count];
    if (!top.IsPlain()) {
        top.Reset();
    }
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
    static void* const kHandlers[kKorvuOpCount] = {
        &&op_call,         &&op_ret,          &&op_push_local,       &&op_pop,
        &&op_inc_local,    &&op_dec_local,    &&op_copy_local,       &&op_push_global,
        &&op_push_undef,   &&op_eq,           &&op_ne,               &&op_le,
        &&op_ge,           &&op_lt,           &&op_gt,               &&op_jump_if_true,
        &&op_jump_if_false, &&op_jump,        &&op_jump_rel_if_true, &&op_jump_rel_if_false,
        &&op_jump_rel,     &&op_pop_local,    &&op_add,              &&op_sub,
        &&op_mul,          &&op_div,          &&op_mod,              &&op_to_string,
        &&op_to_int,       &&op_to_float,     &&op_nop,              &&op_ref_local,
        &&op_ref_element,  &&op_set_global,   &&op_pop_global,       &&op_start_task,
        &&op_end_task,     &&op_wait,         &&op_and,              &&op_or,
        &&op_not,          &&op_make_array,   &&op_get_element,      &&op_set_element,
        &&op_inc_element,  &&op_dec_element,  &&op_sizeof,           &&op_negate,
        &&op_nop4,
    };
    const uint8_t* const code = code_.data();
    const uint32_t size = static_cast<uint32_t>(code_.size());
    KorvuStack* const st = stack_;
    KorvuEnvStack* const cs = callStack_;
    uint32_t ip = ip_;
    const uint8_t* operands = nullptr;
    int32_t op = -1;
    Stop stop = Stop::Budget;
    ++running_;

// Fetches the instruction at ip, moves ip past it and its operands, and jumps to its handler.
#define KORVU_NEXT()                                \
    do {                                            \
        if (budget == 0) {                          \
            stop = Stop::Budget;                    \
            goto done;                              \
        }                                           \
        --budget;                                   \
        if (ip >= size) {                           \
            goto bad_ip;                            \
        }                                           \
        op = code[ip];                              \
        operands = code + ip + 1;                   \
        ip += 1u + kKorvuOperandLength[op];         \
        goto* kHandlers[op];                        \
    } while (0)

// The frame holds at least n values.
#define KORVU_FRAME_HOLDS(n) (st->count - st->frameBase >= (n))

// INT with INT inline; anything else through the general form.
#define KORVU_INT_BINARY(expr)                                         \
    do {                                                               \
        if (KORVU_FRAME_HOLDS(2)) {                                    \
            KorvuVar& a = st->values[st->count - 2];                   \
            const KorvuVar& b = st->values[st->count - 1];             \
            if (a.tag == KorvuType::Int && b.tag == KorvuType::Int) {  \
                const int32_t x = a.payload.i;                         \
                const int32_t y = b.payload.i;                         \
                a.payload.i = (expr);                                  \
                --st->count;                                           \
                KORVU_NEXT();                                          \
            }                                                          \
        }                                                              \
        BinaryOp(static_cast<uint8_t>(op));                            \
        KORVU_NEXT();                                                  \
    } while (0)

// An integer division or remainder: by 0 it takes the general form (UNDEFINED).
#define KORVU_INT_DIVISION(expr)                                                        \
    do {                                                                                \
        if (KORVU_FRAME_HOLDS(2)) {                                                     \
            KorvuVar& a = st->values[st->count - 2];                                    \
            const KorvuVar& b = st->values[st->count - 1];                              \
            if (a.tag == KorvuType::Int && b.tag == KorvuType::Int && b.payload.i != 0) { \
                const int32_t x = a.payload.i;                                          \
                const int32_t y = b.payload.i;                                          \
                a.payload.i = (expr);                                                   \
                --st->count;                                                            \
                KORVU_NEXT();                                                           \
            }                                                                           \
        }                                                                               \
        BinaryOp(static_cast<uint8_t>(op));                                             \
        KORVU_NEXT();                                                                   \
    } while (0)

    KORVU_NEXT();

op_call : {
    const KorvuFunctionEntry& entry = functions_[KorvuRead16(operands)];
    if (entry.IsScript()) {
        const int32_t base = st->count - entry.parameterCount - 1;
        if (base < st->frameBase) {
            KORVU_ERROR("Arguments are missing", "KIF_CALL");
            KORVU_NEXT();
        }
        if (cs->count == cs->capacity && !cs->Grow()) {
            st->PopTo(st->count - entry.parameterCount);  // the result slot stays as it was
            KORVU_NEXT();
        }
        KorvuEnvFrame& frame = cs->frames[cs->count++];
        frame.returnIp = ip;
        frame.savedFrameBase = st->frameBase;
        st->frameBase = base;
        ip = entry.codeOffset;
        KORVU_NEXT();
    }
    ip_ = ip;  // a callback may call back in: its calls return here
    budgetLeft_ = budget;  // and spend from this run's budget
    CallNative(entry);
    budget = budgetLeft_;
    KORVU_NEXT();
}

op_ret : {
    const int32_t keep = st->frameBase + 1;
    while (st->count > keep) {
        DropTop(st);
    }
    if (cs->count == 0) {
        KORVU_ERROR("Stack is empty", "KorvuEnvStack::TopItem");
        stop = Stop::Fault;
        goto done;
    }
    const KorvuEnvFrame& frame = cs->frames[--cs->count];
    ip = frame.returnIp;
    st->frameBase = frame.savedFrameBase;
    if (cs->count == returnDepth) {
        stop = Stop::Returned;
        goto done;
    }
    KORVU_NEXT();
}

op_push_local : {
    const int32_t at = st->frameBase + operands[0];
    if (at >= st->count) {
        st->Item(operands[0]);  // reports the failed check
        if (Room(st)) {
            st->values[st->count++].tag = KorvuType::Undefined;
        }
        KORVU_NEXT();
    }
    if (Room(st)) {
        const KorvuVar& from = st->values[at];
        KorvuVar& to = st->values[st->count];
        if (from.IsPlain()) {
            to.tag = from.tag;
            to.payload = from.payload;
        } else {
            to.Assign(from);
        }
        ++st->count;
    }
    KORVU_NEXT();
}

op_pop : {
    if (KORVU_FRAME_HOLDS(1)) {
        DropTop(st);
    } else {
        st->Pop();  // reports the empty frame
    }
    KORVU_NEXT();
}

op_inc_local:
op_dec_local : {
    const int32_t at = st->frameBase + operands[0];
    if (at >= st->count) {
        st->Item(operands[0]);
        KORVU_NEXT();
    }
    KorvuVar* v = &st->values[at];
    if (v->tag == KorvuType::Ref) {
        v = v->Follow();
    }
    if (v->tag == KorvuType::Int) {
        v->payload.i = KorvuWrapAdd(v->payload.i, op == static_cast<int32_t>(KorvuOp::IncLocal) ? 1 : -1);
    }
    KORVU_NEXT();
}

op_copy_local : {
    const int32_t to = st->frameBase + operands[0];
    const int32_t from = st->frameBase + operands[1];
    if (to < st->count && from < st->count) {
        st->values[to].Assign(st->values[from]);
    } else {
        KorvuVar& dest = st->Item(operands[0]);
        dest.Assign(st->Item(operands[1]));
    }
    KORVU_NEXT();
}

op_push_global : {
    if (Room(st)) {
        const KorvuVar& from = globals_[KorvuRead16(operands)];
        KorvuVar& to = st->values[st->count];
        if (from.IsPlain()) {
            to.tag = from.tag;
            to.payload = from.payload;
        } else {
            to.Assign(from);
        }
        ++st->count;
    }
    KORVU_NEXT();
}

op_push_undef : {
    if (Room(st)) {
        st->values[st->count++].tag = KorvuType::Undefined;
    }
    KORVU_NEXT();
}

op_eq:
    KORVU_INT_BINARY(x == y ? 1 : 0);
op_ne:
    KORVU_INT_BINARY(x != y ? 1 : 0);
op_le:
    KORVU_INT_BINARY(x <= y ? 1 : 0);
op_ge:
    KORVU_INT_BINARY(x >= y ? 1 : 0);
op_lt:
    KORVU_INT_BINARY(x < y ? 1 : 0);
op_gt:
    KORVU_INT_BINARY(x > y ? 1 : 0);

op_jump_if_true:
op_jump_if_false:
op_jump_rel_if_true:
op_jump_rel_if_false : {
    bool truth = false;
    if (KORVU_FRAME_HOLDS(1)) {
        KorvuVar& top = st->values[st->count - 1];
        truth = top.tag == KorvuType::Int ? top.payload.i != 0 : top.IsTrue();
        DropTop(st);
    } else {
        st->Pop();  // reports the empty frame; the missing value counts as false
    }
    const bool onTrue = op == static_cast<int32_t>(KorvuOp::JumpIfTrue) ||
                        op == static_cast<int32_t>(KorvuOp::JumpRelIfTrue);
    if (truth == onTrue) {
        if (op <= static_cast<int32_t>(KorvuOp::JumpIfFalse)) {
            ip = KorvuRead32(operands);
        } else {
            ip = static_cast<uint32_t>(static_cast<int64_t>(ip) + KorvuRelativeOffset(operands));
        }
    }
    KORVU_NEXT();
}

op_jump:
    ip = KorvuRead32(operands);
    KORVU_NEXT();

op_jump_rel:
    ip = static_cast<uint32_t>(static_cast<int64_t>(ip) + KorvuRelativeOffset(operands));
    KORVU_NEXT();

op_pop_local : {
    const int32_t at = st->frameBase + operands[0];
    if (at < st->count) {
        KorvuVar* dest = &st->values[at];
        const KorvuVar& top = st->values[st->count - 1];
        if (dest->tag == KorvuType::Ref) {
            dest = dest->Follow();
        }
        dest->Assign(top);
        DropTop(st);
    } else {
        KorvuVar* dest = st->Item(operands[0]).Follow();
        dest->Assign(st->TopItem());
        st->Pop();
    }
    KORVU_NEXT();
}

op_add:
    KORVU_INT_BINARY(KorvuWrapAdd(x, y));
op_sub:
    KORVU_INT_BINARY(KorvuWrapSub(x, y));
op_mul:
    KORVU_INT_BINARY(KorvuWrapMul(x, y));
op_div:
    KORVU_INT_DIVISION(KorvuWrapDiv(x, y));
op_mod:
    KORVU_INT_DIVISION(KorvuWrapMod(x, y));

op_to_string:
op_to_int:
op_to_float : {
    KorvuVar& top = st->TopItem();
    static const KorvuType kTargets[] = {KorvuType::String, KorvuType::Int, KorvuType::Float};
    top.GetCopyOfType(kTargets[op - static_cast<int32_t>(KorvuOp::ToString)], &top);
    KORVU_NEXT();
}

op_nop:
op_nop4:
    KORVU_NEXT();

op_ref_local : {
    const int32_t at = st->frameBase + operands[0];
    if (at >= st->count) {
        st->Item(operands[0]);
        if (Room(st)) {
            st->values[st->count++].tag = KorvuType::Undefined;
        }
    } else if (Room(st)) {
        st->values[st->count++].SetRef(st->GetAnchor(), at);
    }
    KORVU_NEXT();
}

op_ref_element:
    RefElement(static_cast<int32_t>(KorvuRead16(operands)),
               static_cast<int32_t>(KorvuRead16(operands + 2)));
    KORVU_NEXT();

op_set_global:
    globals_[KorvuRead16(operands)].Assign(st->Item(operands[2]));
    KORVU_NEXT();

op_pop_global:
    globals_[KorvuRead16(operands)].Assign(st->TopItem());
    st->Pop();
    KORVU_NEXT();

op_start_task:
    StartTask(ip + KorvuRead16(operands));
    KORVU_NEXT();

op_end_task:
    if (asTask) {
        stop = Stop::TaskEnded;
        goto done;
    }
    KORVU_NEXT();

op_wait:
    if (asTask && Wait()) {
        stop = Stop::Yielded;
        goto done;
    }
    KORVU_NEXT();

op_and:
    KORVU_INT_BINARY(x != 0 && y != 0 ? 1 : 0);
op_or:
    KORVU_INT_BINARY(x != 0 || y != 0 ? 1 : 0);

op_not : {
    KorvuVar& top = st->TopItem();
    if (top.tag == KorvuType::Int) {
        top.payload.i = top.payload.i == 0 ? 1 : 0;
    } else {
        top.Reset();
    }
    KORVU_NEXT();
}

op_make_array:
    MakeArray(static_cast<int32_t>(KorvuRead16(operands)));
    KORVU_NEXT();

op_get_element : {
    const int32_t at = st->frameBase + static_cast<int32_t>(KorvuRead16(operands));
    // The local must lie below the index, which is popped first.
    if (at < st->count - 1) {
        KorvuVar& index = st->values[st->count - 1];
        const KorvuVar* local = &st->values[at];
        if (local->tag == KorvuType::Ref) {
            local = local->Follow();
        }
        if (index.tag == KorvuType::Int && local->tag == KorvuType::Array) {
            KorvuArray* array = local->payload.array;
            const int32_t i = index.payload.i;
            const KorvuVar* element = i >= 0 && i < array->count ? &array->items[i] : array->Element(i);
            // The index slot becomes the element (UNDEFINED when the array cannot grow).
            if (element != nullptr) {
                index.Assign(*element);
            } else {
                index.tag = KorvuType::Undefined;
            }
            KORVU_NEXT();
        }
    }
    ElementOp(static_cast<uint8_t>(op), static_cast<int32_t>(KorvuRead16(operands)));
    KORVU_NEXT();
}

op_set_element : {
    const int32_t at = st->frameBase + static_cast<int32_t>(KorvuRead16(operands));
    // The local must lie below the value and the index.
    if (at < st->count - 2) {
        const KorvuVar& index = st->values[st->count - 1];
        const KorvuVar& value = st->values[st->count - 2];
        KorvuVar* local = &st->values[at];
        if (local->tag == KorvuType::Ref) {
            local = local->Follow();
        }
        if (index.tag == KorvuType::Int && local->tag == KorvuType::Array) {
            KorvuArray* array = local->payload.array;
            const int32_t i = index.payload.i;
            KorvuVar* element = i >= 0 && i < array->count ? &array->items[i] : array->Element(i);
            if (element != nullptr) {
                element->Assign(value);
            }
            DropTop(st);
            DropTop(st);
            KORVU_NEXT();
        }
    }
    ElementOp(static_cast<uint8_t>(op), static_cast<int32_t>(KorvuRead16(operands)));
    KORVU_NEXT();
}

op_inc_element:
op_dec_element:
    ElementOp(static_cast<uint8_t>(op), static_cast<int32_t>(KorvuRead16(operands)));
    KORVU_NEXT();

op_sizeof : {
    KorvuVar& top = st->TopItem();
    if (top.tag == KorvuType::Array) {
        top.SetInt(top.payload.array->count);
    } else {
        top.Reset();
    }
    KORVU_NEXT();
}

op_negate : {
    KorvuVar& top = st->TopItem();
    if (top.tag == KorvuType::Int) {
        top.payload.i = KorvuWrapSub(0, top.payload.i);
    } else if (top.tag == KorvuType::Float) {
        top.payload.f = -top.payload.f;
    }
    KORVU_NEXT();
}

bad_ip:
    KORVU_ERROR("Instruction address is out of range", "KorvuContext::Step");
    stop = Stop::Fault;

done:
    ip_ = ip;
    budgetLeft_ = budget;
    --running_;
    *lastOpcode = op;
    return stop;

#undef KORVU_NEXT
#undef KORVU_FRAME_HOLDS
#undef KORVU_INT_BINARY
#undef KORVU_INT_DIVISION
}

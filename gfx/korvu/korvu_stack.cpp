// Value stacks and call stacks: growth and the checked accesses.
#include "gfx/korvu/korvu_stack.h"

#include <cstdlib>
#include <new>

#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_limits.h"

namespace {

constexpr int32_t kFirstCapacity = 128;

// How a REF into a stack finds its slot. The index counts from the bottom of the stack, not from
// frameBase, and is checked against count at each use, so a REF to a discarded slot gives null and
// Follow reports it.
KorvuVar* ResolveSlot(void* owner, int32_t index) {
    KorvuStack* stack = static_cast<KorvuStack*>(owner);
    return index >= 0 && index < stack->count ? &stack->values[index] : nullptr;
}

}  // namespace

int32_t KorvuGrowCapacity(int32_t capacity, int32_t limit) {
    // Worked out in 64 bits because doubling a large capacity could pass INT32_MAX before the
    // clamp. With a limit of 1000 the sizes run 128, 256, 512, 1000.
    const int64_t grown = capacity == 0 ? kFirstCapacity : static_cast<int64_t>(capacity) * 2;
    return grown > limit ? limit : static_cast<int32_t>(grown);
}

KorvuStack::~KorvuStack() {
    // The anchor loses its owner before the slots go, so REFs that outlive the stack resolve to
    // nothing. REFs among the stack's own values still count as users until Clear releases them.
    KorvuAnchorOrphan(&anchor);
    Clear();
    std::free(static_cast<void*>(values));
}

bool KorvuStack::Grow() {
    const int32_t limit = KorvuGetLimits().maxStackValues;
    if (capacity >= limit) {
        KORVU_ERROR("Stack is full", "KorvuStack::Push");
        return false;
    }
    const int32_t grown = KorvuGrowCapacity(capacity, limit);
    // The values move as their bits: nothing holds a slot's address across growth.
    void* memory =
        std::realloc(static_cast<void*>(values), static_cast<size_t>(grown) * sizeof(KorvuVar));
    if (memory == nullptr) {
        KORVU_ERROR("Out of memory", "KorvuStack::Push");
        return false;
    }
    values = static_cast<KorvuVar*>(memory);
    // realloc leaves the added bytes unset, and MoveFrom releases whatever a slot held before, so
    // each new slot must first be a valid UNDEFINED.
    for (int32_t i = capacity; i < grown; ++i) {
        new (&values[i]) KorvuVar;
    }
    capacity = grown;
    return true;
}

bool KorvuStack::Push(const KorvuVar& value) {
    if (count == capacity) {
        KorvuVar copy(value);  // before the slots move
        if (!Grow()) {
            return false;
        }
        values[count++].MoveFrom(copy);
        return true;
    }
    values[count++].Assign(value);
    return true;
}

bool KorvuStack::PushMove(KorvuVar& value) {
    if (count == capacity && !Grow()) {
        return false;
    }
    values[count++].MoveFrom(value);
    return true;
}

void KorvuStack::Pop() {
    // The floor is frameBase rather than 0: the values below it lie outside the running function's
    // frame.
    if (count <= frameBase) {
        KORVU_ERROR("Stack is empty", "KorvuStack::Pop");
        return;
    }
    values[--count].Reset();
}

// i counts from the frame's first value. With frameBase 10 and count 13, Item(2) is values[12] and
// Item(3) reports an error.
KorvuVar& KorvuStack::Item(int32_t i) {
    if (count <= frameBase) {
        KORVU_ERROR("Stack is empty", "KorvuStack::Item");
        return KorvuScratch();
    }
    if (i < 0 || frameBase + i >= count) {
        KORVU_ERROR("Index is out of range", "KorvuStack::Item");
        return KorvuScratch();
    }
    return values[frameBase + i];
}

KorvuVar& KorvuStack::TopItem() {
    if (count <= frameBase) {
        KORVU_ERROR("Stack is empty", "KorvuStack::TopItem");
        return KorvuScratch();
    }
    return values[count - 1];
}

KorvuVar& KorvuStack::TopItemMinusOne() {
    if (count - frameBase < 2) {
        KORVU_ERROR("Stack is size is too small", "KorvuStack::TopItemMinusOne");
        return KorvuScratch();
    }
    return values[count - 2];
}

// Unlike Pop, this ignores frameBase and can discard values below the frame, so the caller must
// bring frameBase into line with the new height, as Clear does.
void KorvuStack::PopTo(int32_t height) {
    if (height < 0) {
        height = 0;
    }
    while (count > height) {
        values[--count].Reset();
    }
}

void KorvuStack::Clear() {
    PopTo(0);
    frameBase = 0;
}

KorvuAnchor* KorvuStack::GetAnchor() {
    return KorvuAnchorFor(&anchor, this, ResolveSlot);
}

KorvuEnvStack::~KorvuEnvStack() {
    std::free(frames);
}

bool KorvuEnvStack::Grow() {
    const int32_t limit = KorvuGetLimits().maxCallDepth;
    if (capacity >= limit) {
        KORVU_ERROR("Call stack is full", "KorvuEnvStack::Push");
        return false;
    }
    const int32_t grown = KorvuGrowCapacity(capacity, limit);
    // Frames hold plain integers, so they can move by realloc and the new slots need no
    // construction: Push overwrites a slot whole.
    void* memory = std::realloc(frames, static_cast<size_t>(grown) * sizeof(KorvuEnvFrame));
    if (memory == nullptr) {
        KORVU_ERROR("Out of memory", "KorvuEnvStack::Push");
        return false;
    }
    frames = static_cast<KorvuEnvFrame*>(memory);
    capacity = grown;
    return true;
}

bool KorvuEnvStack::Push(const KorvuEnvFrame& frame) {
    if (count == capacity && !Grow()) {
        return false;
    }
    frames[count++] = frame;
    return true;
}

KorvuEnvFrame& KorvuEnvStack::TopItem() {
    if (count == 0) {
        KORVU_ERROR("Stack is empty", "KorvuEnvStack::TopItem");
        static KorvuEnvFrame scratch;
        // Zeroed on each call, so what an earlier caller wrote through the reference does not come
        // back.
        scratch = KorvuEnvFrame();
        return scratch;
    }
    return frames[count - 1];
}

void KorvuEnvStack::Pop() {
    if (count == 0) {
        KORVU_ERROR("Stack is empty", "KorvuEnvStack::Pop");
        return;
    }
    --count;
}

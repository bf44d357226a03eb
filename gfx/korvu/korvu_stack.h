// The script machine's value stack (with the running function's frame) and its call stack.
#pragma once

#include <cstdint>

#include "gfx/korvu/korvu_var.h"

// Values of a task or a context. Local i of the running function is values[frameBase + i]; the
// frame runs from frameBase to count - 1. Growth moves the values (REFs designate slots by
// index, so they follow); a REF to a slot at or above count designates nothing.
class KorvuStack {
public:
    int32_t count = 0;
    int32_t frameBase = 0;
    int32_t capacity = 0;
    KorvuVar* values = nullptr;     // the slots from count on own nothing
    KorvuAnchor* anchor = nullptr;  // made when the first REF designates a slot

    KorvuStack() = default;
    ~KorvuStack();
    KorvuStack(const KorvuStack&) = delete;
    KorvuStack& operator=(const KorvuStack&) = delete;

    // A copy of value on top, growing when full (value may be one of the stack's own slots).
    // False, with an error, when the stack is at its limit.
    bool Push(const KorvuVar& value);
    // Moves value on top (value must not be one of the stack's slots); it becomes UNDEFINED.
    bool PushMove(KorvuVar& value);
    // Discards the top; "Stack is empty" and no change when the frame is empty.
    void Pop();
    // Checked accesses: on a failed check the error is reported and the scratch value is
    // given instead (reads see UNDEFINED, writes are lost).
    KorvuVar& Item(int32_t i);
    KorvuVar& TopItem();
    KorvuVar& TopItemMinusOne();

    // Room for one more value; false, with an error, at the limit.
    bool Grow();
    // Discards values down to height (never below 0).
    void PopTo(int32_t height);
    void Clear();

    KorvuAnchor* GetAnchor();
};

// One call: where the caller resumes and its frame base.
struct KorvuEnvFrame {
    uint32_t returnIp = 0;
    int32_t savedFrameBase = 0;
};

class KorvuEnvStack {
public:
    int32_t count = 0;
    int32_t capacity = 0;
    KorvuEnvFrame* frames = nullptr;

    KorvuEnvStack() = default;
    ~KorvuEnvStack();
    KorvuEnvStack(const KorvuEnvStack&) = delete;
    KorvuEnvStack& operator=(const KorvuEnvStack&) = delete;

    // False, with an error, when the call stack is at its depth limit.
    bool Push(const KorvuEnvFrame& frame);
    // "Stack is empty" when there is no frame: TopItem gives a zeroed scratch frame, Pop
    // changes nothing.
    KorvuEnvFrame& TopItem();
    void Pop();
    bool Grow();
};

// The growth of stacks and task lists: 128, then doubling, never beyond limit.
int32_t KorvuGrowCapacity(int32_t capacity, int32_t limit);

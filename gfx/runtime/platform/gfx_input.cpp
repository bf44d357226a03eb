// The event pump and the key tables behind GfxSystem::PollEvents and GfxSystem::ResetKeyEdges.
#include "gfx/runtime/platform/gfx_input.h"

#include <SDL.h>

#include <cstring>

#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/platform/gfx_system_impl.h"

namespace {

struct KeyPair {
    int32_t scancode;
    int32_t virtualKey;
};

// Scancode and Windows virtual-key code, written into both maps.
constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_RETURN, 13},      {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8},    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, 32},       {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PRINTSCREEN, 42}, {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19},       {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, 36},        {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, 35},         {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, 37},        {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},          {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},  {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, 109},   {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_0, 96},        {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_EXECUTE, 43},     {SDL_SCANCODE_HELP, 47},
    {SDL_SCANCODE_MENU, 18},        {SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_CANCEL, 3},       {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_PRIOR, 33},       {SDL_SCANCODE_KP_SPACE, 108},
    {SDL_SCANCODE_KP_OCTAL, 110},   {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_LSHIFT, 160},     {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_RSHIFT, 161},     {SDL_SCANCODE_AUDIONEXT, 34},
    {SDL_SCANCODE_AUDIOPLAY, 250},  {SDL_SCANCODE_SLEEP, 95},
};

// Scancode 0 (no key) maps to 6 one way; the generic shift code maps back to the left shift.
constexpr int32_t kUnknownScancodeKey = 6;
constexpr int32_t kVkShift = 16;

// Checks both the scancode and the code it maps to, so a result can index the 512-entry tables
// directly. 0 means no key: unmapped scancodes read it from the zero-filled map, and OnKeyDown and
// OnKeyUp then do nothing.
int32_t VirtualKeyOf(const GfxKeyTables& keys, int32_t scancode) {
    if (scancode < 0 || scancode >= GfxKeyTables::kSize) {
        return 0;
    }
    int32_t vk = keys.scancodeToVirtualKey[scancode];
    return vk > 0 && vk < GfxKeyTables::kSize ? vk : 0;
}

}  // namespace

GfxKeyTables::GfxKeyTables() {
    // Writes without a range check, so codes added here must stay below kSize; the highest virtual
    // key used is 250. A second add for the same code would replace the first.
    auto add = [this](int32_t scancode, int32_t vk) {
        scancodeToVirtualKey[scancode] = vk;
        virtualKeyToScancode[vk] = scancode;
    };
    // SDL numbers the letters in a row, and their virtual keys are the ASCII capitals:
    // SDL_SCANCODE_A + 2 pairs with 67, 'C'.
    for (int32_t i = 0; i < 26; ++i) {
        add(SDL_SCANCODE_A + i, 'A' + i);
    }
    for (int32_t i = 0; i < 9; ++i) {
        add(SDL_SCANCODE_1 + i, '1' + i);
    }
    // On its own because SDL places 0 after 9, while in ASCII '0' comes before '1'.
    add(SDL_SCANCODE_0, '0');
    // The virtual keys run on from F12 (123) to F13 (124), but SDL's scancodes have a gap there,
    // hence two starting points.
    for (int32_t i = 0; i < 12; ++i) {
        add(SDL_SCANCODE_F1 + i, 112 + i);
        add(SDL_SCANCODE_F13 + i, 124 + i);
    }
    // Keypad 1 to 9 become 97 to 105. Keypad 0 is 96 but follows keypad 9 in SDL's order, so it
    // stands in the pair table.
    for (int32_t i = 0; i < 9; ++i) {
        add(SDL_SCANCODE_KP_1 + i, 97 + i);
    }
    for (const KeyPair& pair : kKeyPairs) {
        add(pair.scancode, pair.virtualKey);
    }
    // These two are set directly because each holds in one direction. Using add for the shift
    // would replace the left shift's own code, 160, with 16. An event with scancode 0 is recorded
    // under key 6.
    scancodeToVirtualKey[SDL_SCANCODE_UNKNOWN] = kUnknownScancodeKey;
    virtualKeyToScancode[kVkShift] = SDL_SCANCODE_LSHIFT;
}

void GfxKeyTables::OnKeyDown(int32_t scancode) {
    int32_t vk = VirtualKeyOf(*this, scancode);
    if (vk == 0) {
        return;
    }
    // Has to be tested before `down` is set below, or a first press would look like a repeat.
    if (down[vk] == 0) {
        pressedEdge[vk] = 1;
    }
    down[vk] = 1;
}

// Leaves the pressed edge alone, so a key pressed and released between two calls of ResetEdges
// still shows its press.
void GfxKeyTables::OnKeyUp(int32_t scancode) {
    int32_t vk = VirtualKeyOf(*this, scancode);
    if (vk != 0) {
        down[vk] = 0;
    }
}

// `down` is not touched: a key held across the reset stays down, and its repeats set no new edge.
void GfxKeyTables::ResetEdges() {
    std::memset(pressedEdge, 0, sizeof(pressedEdge));
    std::memset(releasedEdge, 0, sizeof(releasedEdge));
}

// Built on the first call and kept until the program ends, so PollEvents and ResetKeyEdges work on
// the same tables.
GfxKeyTables& GfxGetKeyTables() {
    static GfxKeyTables tables;
    return tables;
}

// The listener may be null, but `keys` is used unchecked and must not be.
bool GfxHandleEvent(const SDL_Event& event, GfEventListener* listener, GfxKeyTables* keys) {
    switch (event.type) {
        case SDL_KEYDOWN:
            keys->OnKeyDown(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            keys->OnKeyUp(event.key.keysym.scancode);
            break;
        case SDL_MOUSEMOTION:
            if (listener != nullptr) {
                listener->OnPointer(GfEventListener::kPointerMove, event.motion.x, event.motion.y,
                                    false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (listener != nullptr) {
                // Every button but the right one is the primary pointer.
                listener->OnPointer(
                    event.type == SDL_MOUSEBUTTONDOWN ? GfEventListener::kPointerDown
                                                      : GfEventListener::kPointerUp,
                    event.button.x, event.button.y, event.button.button == SDL_BUTTON_RIGHT);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (listener != nullptr) {
                // SDL counts a turn away from the user as positive, so y = 2 passes false and y =
                // -1 passes true.
                listener->OnWheel(event.wheel.y < 1);
            }
            break;
        case SDL_QUIT:
            return false;
        default:
            break;
    }
    return true;
}

bool GfxPumpEvents(GfEventListener* listener, GfxKeyTables* keys, const bool* quitRequested) {
    SDL_Event event;
    bool goOn = true;
    // goOn is tested first, so that after a quit event SDL_PollEvent is not called again and takes
    // nothing more off the queue.
    while (goOn && SDL_PollEvent(&event) != 0) {
        goOn = GfxHandleEvent(event, listener, keys);
    }
    return goOn && !*quitRequested;
}

bool GfxSystem::PollEvents() {
    // Hands over the flag's address because its value may change while the events are handled.
    return GfxPumpEvents(eventListener_, &GfxGetKeyTables(), &impl_->quitRequested);
}

void GfxSystem::ResetKeyEdges() {
    GfxGetKeyTables().ResetEdges();
}

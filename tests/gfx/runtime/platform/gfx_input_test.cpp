// Tests of the event pump (real SDL events pushed into SDL's queue) and the key tables.
#include "gfx/runtime/platform/gfx_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/runtime/gf_event_listener.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// Checks how queued input turns into listener calls and key state by comparing what was recorded
// with exact expected lists. The fixture starts SDL's event subsystem, its push helpers queue
// hand-built events, and GfxPumpEvents then drains them into a recording listener and a key table.
// Its return value tells whether the main loop should go on. Nothing reaches the listener or the
// tables until the pump runs, so each test pushes first, pumps, then checks. The last two tests
// call the key tables directly, without SDL's queue.
struct Call {
    std::string what;  // "pointer" or "wheel"
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool flag = false;
    bool operator==(const Call& o) const {
        return what == o.what && kind == o.kind && x == o.x && y == o.y && flag == o.flag;
    }
};

// Lets GoogleTest print readable calls when a list comparison fails. It must stay in the namespace
// of Call, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.what << "(" << c.kind << ", " << c.x << ", " << c.y << ", " << c.flag << ")";
}

class RecordingListener : public GfEventListener {
public:
    void OnPointer(int32_t kind, int32_t x, int32_t y, bool secondButton) override {
        calls.push_back({"pointer", kind, x, y, secondButton});
        // Raises the flag in the middle of a drain, so a pump that read the flag only before
        // delivering events would miss it.
        if (quitOnPointer != nullptr) {
            *quitOnPointer = true;
        }
    }
    void OnWheel(bool down) override { calls.push_back({"wheel", 0, 0, 0, down}); }
    // No test here expects this call; recording it makes a stray one break the exact list
    // comparisons.
    void OnBack() override { calls.push_back({"back", 0, 0, 0, false}); }

    std::vector<Call> calls;
    // Not owned. The flag must outlive every pointer call made while this is set; null turns the
    // feature off.
    bool* quitOnPointer = nullptr;
};

Call Pointer(int32_t kind, int32_t x, int32_t y, bool flag) {
    return {"pointer", kind, x, y, flag};
}
Call Wheel(bool down) {
    return {"wheel", 0, 0, 0, down};
}

class GfxEventPump : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever start-up may have queued, since the tests compare complete call lists and
        // queue counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so the local may go out of scope. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    static void PushMotion(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushButton(bool down, Uint8 button, int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushWheel(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Only the scancode is filled in and the key symbol stays zero, so the pump has to find the
    // key by its scancode.
    static void PushKey(bool down, int32_t scancode, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // GoogleTest builds a new fixture for each test, so these start fresh, but they persist
    // between the pumps of one test.
    RecordingListener listener_;
    GfxKeyTables keys_;
    bool quitRequested_ = false;
};

}  // namespace

TEST_F(GfxEventPump, MouseEventsBecomePointerAndWheelCalls) {
    PushMotion(10, 20);
    PushButton(true, SDL_BUTTON_LEFT, 11, 21);
    PushButton(false, SDL_BUTTON_LEFT, 12, 22);
    PushButton(true, SDL_BUTTON_RIGHT, 13, 23);
    PushButton(false, SDL_BUTTON_RIGHT, 14, 24);
    // Every other button is the primary pointer.
    PushButton(true, SDL_BUTTON_MIDDLE, 15, 25);
    PushButton(false, SDL_BUTTON_X1, 16, 26);
    PushWheel(0, -1);  // down
    PushWheel(0, 2);   // up
    PushWheel(3, 0);   // horizontal only counts as down
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    // Kind 0 is a press, 1 a move and 2 a release; the flag marks the right button. Releasing it
    // at (14, 24) thus gives (2, 14, 24, true). A wheel step of 2 still gives a single call.
    const std::vector<Call> expected = {
        Pointer(1, 10, 20, false),
        Pointer(0, 11, 21, false),
        Pointer(2, 12, 22, false),
        Pointer(0, 13, 23, true),
        Pointer(2, 14, 24, true),
        Pointer(0, 15, 25, false),
        Pointer(2, 16, 26, false),
        Wheel(true),
        Wheel(false),
        Wheel(true),
    };
    EXPECT_EQ(listener_.calls, expected);
    // The queue is drained.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(GfxEventPump, QuitEventEndsTheDrainAndLeavesLaterEventsQueued) {
    PushMotion(1, 1);
    PushQuit();
    PushButton(true, SDL_BUTTON_LEFT, 5, 6);
    EXPECT_FALSE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_EQ(listener_.calls, std::vector<Call>{Pointer(1, 1, 1, false)});

    // The press behind the quit is delivered by the next drain.
    listener_.calls.clear();
    // The result is true again because a quit event ends one drain only and does not set
    // quitRequested_.
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_EQ(listener_.calls, std::vector<Call>{Pointer(0, 5, 6, false)});
}

TEST_F(GfxEventPump, QuitRequestEndsTheLoopAfterTheEventsAreDelivered) {
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    quitRequested_ = true;
    EXPECT_FALSE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    PushMotion(2, 3);
    // A flag that is already set changes the result but does not stop delivery: the motion still
    // arrives.
    EXPECT_FALSE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_EQ(listener_.calls, std::vector<Call>{Pointer(1, 2, 3, false)});

    // A request made by a listener during the drain counts for this drain.
    bool requested = false;
    // Uses a flag of its own because quitRequested_ is already true and would give false whatever
    // the listener did.
    listener_.quitOnPointer = &requested;
    PushMotion(4, 4);
    EXPECT_FALSE(GfxPumpEvents(&listener_, &keys_, &requested));
}

TEST_F(GfxEventPump, EventsWithoutAListenerAreDropped) {
    PushMotion(1, 2);
    PushWheel(0, 1);
    EXPECT_TRUE(GfxPumpEvents(nullptr, &keys_, &quitRequested_));
    // With a null buffer and SDL_PEEKEVENT the call just counts the queued events, removing none.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(GfxEventPump, KeysOnlyUpdateTheKeyStates) {
    const int32_t vkA = 'A';
    PushKey(true, SDL_SCANCODE_A);
    PushKey(true, SDL_SCANCODE_A, true);  // auto-repeat
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_TRUE(listener_.calls.empty());
    EXPECT_EQ(keys_.down[vkA], 1);
    // The edge outlasts the pump that set it; it stays 1 until ResetEdges clears it.
    EXPECT_EQ(keys_.pressedEdge[vkA], 1);

    // A repeat after the edges were cleared sets no new edge: the key never went up.
    keys_.ResetEdges();
    PushKey(true, SDL_SCANCODE_A, true);
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_EQ(keys_.pressedEdge[vkA], 0);
    EXPECT_EQ(keys_.down[vkA], 1);

    PushKey(false, SDL_SCANCODE_A);
    PushKey(true, SDL_SCANCODE_LSHIFT);
    EXPECT_TRUE(GfxPumpEvents(&listener_, &keys_, &quitRequested_));
    EXPECT_EQ(keys_.down[vkA], 0);
    EXPECT_EQ(keys_.releasedEdge[vkA], 0);  // never set
    // Left shift is stored under 160, its own virtual key, not under 16, which maps only from key
    // to scancode.
    EXPECT_EQ(keys_.down[160], 1);
    EXPECT_EQ(keys_.pressedEdge[160], 1);
}

TEST(GfxKeyTables, UnmappedAndOutOfRangeScancodesChangeNothing) {
    GfxKeyTables keys;
    // A fresh table is the baseline, so comparing whole arrays catches a write at any index.
    GfxKeyTables untouched;
    keys.OnKeyDown(SDL_SCANCODE_NONUSBACKSLASH);  // no virtual key
    keys.OnKeyDown(512);
    keys.OnKeyDown(100000);
    keys.OnKeyDown(-1);
    keys.OnKeyUp(700);
    EXPECT_EQ(0, std::memcmp(keys.down, untouched.down, sizeof(keys.down)));
    EXPECT_EQ(0, std::memcmp(keys.pressedEdge, untouched.pressedEdge, sizeof(keys.pressedEdge)));
}

TEST(GfxKeyTables, MapsScancodesAndVirtualKeysBothWays) {
    GfxKeyTables keys;
    int scancodeEntries = 0;
    int keyEntries = 0;
    for (int i = 0; i < GfxKeyTables::kSize; ++i) {
        scancodeEntries += keys.scancodeToVirtualKey[i] != 0 ? 1 : 0;
        // Scancode 0 is a legal value of the reverse map; count the codes that map anywhere.
        keyEntries += keys.virtualKeyToScancode[i] != 0 ? 1 : 0;
    }
    // The totals agree although the maps are not exact inverses. Scancode 0 maps to key 6 and
    // counts here, but key 6 maps back to 0 and is missed below; key 16 counts only below.
    EXPECT_EQ(scancodeEntries, 110);
    EXPECT_EQ(keyEntries, 110);

    struct Pair {
        int32_t scancode;
        int32_t vk;
    };
    // Picks the ends of runs where the two orders differ: SDL puts 0 after 9, while '0' comes
    // before '1'. F12 and F13 are neighbours as keys, 123 and 124, but not as scancodes.
    const Pair both[] = {
        {SDL_SCANCODE_A, 'A'},        {SDL_SCANCODE_Z, 'Z'},          {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},        {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_ESCAPE, 27},    {SDL_SCANCODE_BACKSPACE, 8},    {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_F1, 112},       {SDL_SCANCODE_F12, 123},        {SDL_SCANCODE_F13, 124},
        {SDL_SCANCODE_F24, 135},      {SDL_SCANCODE_PRINTSCREEN, 42}, {SDL_SCANCODE_KP_1, 97},
        {SDL_SCANCODE_KP_9, 105},     {SDL_SCANCODE_KP_0, 96},        {SDL_SCANCODE_LSHIFT, 160},
        {SDL_SCANCODE_RCTRL, 163},    {SDL_SCANCODE_KP_SPACE, 108},   {SDL_SCANCODE_KP_OCTAL, 110},
        {SDL_SCANCODE_AUDIONEXT, 34}, {SDL_SCANCODE_AUDIOPLAY, 250},  {SDL_SCANCODE_SLEEP, 95},
        {SDL_SCANCODE_CANCEL, 3},     {SDL_SCANCODE_PRIOR, 33},       {SDL_SCANCODE_MENU, 18},
    };
    for (const Pair& p : both) {
        SCOPED_TRACE(p.scancode);
        EXPECT_EQ(keys.scancodeToVirtualKey[p.scancode], p.vk);
        EXPECT_EQ(keys.virtualKeyToScancode[p.vk], p.scancode);
    }
    // One-way entries.
    EXPECT_EQ(keys.scancodeToVirtualKey[0], 6);
    EXPECT_EQ(keys.virtualKeyToScancode[6], 0);
    // Keys 16 and 160 both lead to left shift, which itself leads back to 160 alone.
    EXPECT_EQ(keys.virtualKeyToScancode[16], SDL_SCANCODE_LSHIFT);
}

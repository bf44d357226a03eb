// Toast and ToastMgr: message strips that slide down from the top edge, hold a few seconds and
// slide back, shown one at a time above every scene.
#pragma once

#include <cstdint>

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_control.h"

class GameSkin;

class Toast : public GfGuiControl {
public:
    static constexpr int32_t kSlidingIn = 0;
    static constexpr int32_t kHolding = 1;
    static constexpr int32_t kSlidingOut = 2;
    // Progress per second of each phase: in 0.67 s, held 3.33 s, out 1 s.
    static constexpr float kSlideInRate = 1.5f;
    static constexpr float kHoldRate = 0.3f;
    static constexpr float kSlideOutRate = 1.0f;

    // Centred horizontally on the virtual screen, just above its top edge.
    explicit Toast(const GfVec2& size);

    // Steps the phase while visible; at the end of the slide out it hides itself.
    void Update() override;

    GfVec2 hiddenPosition;
    GfVec2 shownPosition;
    int32_t phase = kSlidingIn;
    float progress = 0.0f;
};

// The one toast queue. It lives in the overlay scene's GUI; the toast it shows is the overlay
// root's child beside it, the waiting ones are its own.
class ToastMgr : public GfGuiControl {
public:
    // Attaches itself to the GUI root of the scene manager's overlay scene (when there is one)
    // and becomes the instance.
    ToastMgr();
    // Deletes the waiting toasts only: the shown one belongs to the overlay root.
    ~ToastMgr() override;

    // The manager made at start-up; null before and after.
    static ToastMgr* Instance();

    // Queues a toast of the size with the text centred in the normal font, on the skin's toast
    // colours (a grey strip and the label's own text colour without a skin).
    void Show(const GfVec2& size, const GfWString& text, const GameSkin* skin);

    // Drops the shown toast once it has hidden itself, then starts the next one.
    void Update() override;
    // The waiting toasts, outside the tree, are told too.
    void ReleaseGraphics() override;
    void ReloadGraphics() override;

    GfQueue<Toast*> queue;
    Toast* current = nullptr;
};

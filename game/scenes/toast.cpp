// Toasts: the three phases of a toast and the manager's queue.
#include "game/scenes/toast.h"

#include <new>

#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Shows message strips one after another. Show builds a toast and queues it; ToastMgr::Update
// takes the next one when none is current and hangs it in the overlay root, where the toast moves
// itself through its phases by frame time. A toast reports its end by hiding itself, which the
// manager's Update takes as the cue to remove it. Ownership moves along: the manager deletes what
// still waits in the queue, while an attached toast belongs to its parent.
ToastMgr* gToastMgr = nullptr;

constexpr GfColorRGBA kPlainBackground{120, 120, 120, 150};

// Within the engine's tolerance of 1, where a phase ends.
bool Reached(float progress) {
    return GfIsWithin(progress - 1.0f);
}

GfGuiControl* OverlayRoot() {
    GfGame* game = GfGame::Instance();
    GfScene* overlay = game != nullptr ? game->GetOverlayScene() : nullptr;
    return overlay != nullptr ? overlay->gui : nullptr;
}

}  // namespace

Toast::Toast(const GfVec2& size) : GfGuiControl(kGfGuiAlignCenter, kGfGuiAlignStart) {
    const float halfWidth = static_cast<float>(GfGetScreenSize().x / 2);
    // The x is the strip's centre and the y its top edge. On a 1024 wide screen a 400 x 80 toast
    // hides at (512, -80) and rests at (512, 0).
    hiddenPosition = GfVec2(halfWidth, -size.y);
    shownPosition = GfVec2(halfWidth, 0.0f);
    SetPosition(shownPosition);
    SetSize(size);
    SetPosition(hiddenPosition);
    UpdateTransforms();
}

void Toast::Update() {
    // The GUI ticks hidden controls too.
    if (!IsVisible()) {
        return;
    }
    const float d = GfFrameClock::Instance().DeltaSeconds();
    switch (phase) {
        case kSlidingIn:
            // Drawn with the progress from before this step, so the slide starts exactly at the
            // hidden position. The last step falls short of the target, and kHolding then sets the
            // resting position exactly.
            SetPosition(GfVec2::Lerp(hiddenPosition, shownPosition, progress));
            // At 60 frames a second this adds 0.025 a frame, about 40 frames in all. The clamp
            // lets one very long frame end the phase at 1; the time left over is not carried into
            // the next.
            progress = GfClamp(progress + kSlideInRate * d, 0.0f, 1.0f);
            if (Reached(progress)) {
                phase = kHolding;
                progress = 0.0f;
            }
            break;
        case kHolding:
            SetPosition(shownPosition);
            progress = GfClamp(progress + kHoldRate * d, 0.0f, 1.0f);
            if (Reached(progress)) {
                phase = kSlidingOut;
                progress = 0.0f;
            }
            break;
        case kSlidingOut:
            SetPosition(GfVec2::Lerp(shownPosition, hiddenPosition, progress));
            progress = GfClamp(progress + kSlideOutRate * d, 0.0f, 1.0f);
            if (Reached(progress)) {
                // No phase follows. Being hidden stops further steps at the top of Update and
                // tells ToastMgr that the toast is done.
                SetVisible(false);
            }
            break;
        default:
            break;
    }
}

ToastMgr::ToastMgr() : GfGuiControl(kGfGuiAlignStart, kGfGuiAlignStart) {
    gToastMgr = this;
    if (GfGuiControl* root = OverlayRoot()) {
        root->AddChild(this);
    }
}

ToastMgr::~ToastMgr() {
    // Waiting toasts have no parent yet, so nothing else would delete them.
    while (!queue.IsEmpty()) {
        delete queue.Dequeue();
    }
    // A manager made later may have taken the slot; it must stay registered when an older one
    // goes.
    if (gToastMgr == this) {
        gToastMgr = nullptr;
    }
}

ToastMgr* ToastMgr::Instance() {
    return gToastMgr;
}

void ToastMgr::Show(const GfVec2& size, const GfWString& text, const GameSkin* skin) {
    Toast* toast = new (std::nothrow) Toast(size);
    if (toast == nullptr) {
        return;
    }
    toast->fillColors.Set(kGfGuiStateNormal,
                          skin != nullptr ? skin->toastBackgroundColor : kPlainBackground);
    toast->fillColors.isEnabled = true;
    GfFont* font =
        GfAssets::Instance() != nullptr ? GfAssets::Instance()->GetNormalFont() : nullptr;
    GfGuiLabel* label = GfGuiLabel::Create(GfVec2(size.x * 0.5f, size.y * 0.5f), size, text,
                                           GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), font,
                                           kGfGuiAlignCenter, kGfGuiAlignCenter);
    // Without a label the toast is still queued, as a strip with no text.
    if (label != nullptr) {
        if (skin != nullptr) {
            label->textColors.Set(kGfGuiStateNormal, skin->toastTextColor);
        }
        toast->AddChild(label);
    }
    queue.Enqueue(toast);
}

void ToastMgr::Update() {
    if (current != nullptr && !current->IsVisible()) {
        // Inside the overlay root's walk: the deletion waits for its end.
        if (current->parent != nullptr) {
            current->parent->RemoveAndDeleteChild(current);
        } else {
            delete current;
        }
        // Cleared so that the next waiting toast can start in this same call.
        current = nullptr;
    }
    if (current == nullptr && !queue.IsEmpty()) {
        current = queue.Dequeue();
        GfGuiControl* root = OverlayRoot();
        if (root == nullptr) {
            root = parent;
        }
        if (root != nullptr) {
            root->AddChild(current);
        }
    }
}

void ToastMgr::ReleaseGraphics() {
    GfGuiControl::ReleaseGraphics();
    // The current toast left the queue when it was dequeued, so this loop does not reach it.
    for (GfListIterator<Toast*> it(queue); !it.IsAtEnd(); it.Next()) {
        it.GetCurrent()->ReleaseGraphics();
    }
}

void ToastMgr::ReloadGraphics() {
    GfGuiControl::ReloadGraphics();
    for (GfListIterator<Toast*> it(queue); !it.IsAtEnd(); it.Next()) {
        it.GetCurrent()->ReloadGraphics();
    }
}

// The rate prompt and the reward wait.
#include "game/scenes/service_scenes.h"

#include <new>

#include "game/scenes/large_button.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Runs two scenes that draw little more than a veil over the scenes beneath them. The rate prompt
// reads its mode in the constructor and asks the game to pop it, either there or in Init, with one
// flag shared by both so that the request is made once. The reward wait builds its controls in
// Init, watches a timer in Update, and leaves through OnBack, whether by the NO button or by the
// error box that follows the timer.
GameSceneCreatorFor<RateScene, kSceneRate> GfSceneCreator_RateScene;
GameSceneCreatorFor<RewardedAdsScene, kSceneRewardWait> GfSceneCreator_RewardedAdsScene;

constexpr GfColorRGBA kVeil{0, 0, 0, 204};
constexpr GfColorRGBA kTitleColor{240, 245, 255, 255};
constexpr GfColorRGBA kNoButtonTint{255, 255, 255, 100};
constexpr int32_t kNoButtonInset = 40;  // units from the bottom-right corner, on both axes
constexpr int32_t kNoButtonWidth = 240;
constexpr int32_t kNoButtonHeight = 80;

GfGraphicRef Graphic(const char* path) {
    return GfGraphicRef(GfString_c(path));
}

}  // namespace

void DrawServiceVeil() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    const GfVec2i screen = GfGetScreenSize();
    canvas->SetColor(kVeil);
    canvas->FillRect(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
    // Back to plain white, so that what is drawn next is not tinted by the veil. The colour set
    // before the call is not restored.
    canvas->SetColor(kGfGuiWhite);
}

// --- Rate prompt ---

RateScene::RateScene() {
    if (GfFile* file = GfFileOpen(kConfigFile, "rb")) {
        uint8_t bytes[4] = {};
        const int32_t count = GfFileRead(bytes, 1, 4, file);
        GfFileClose(file);
        // The byte count goes along with the buffer, because a short read leaves zeros at the end
        // that would otherwise pass for part of a real value.
        rateMode = DecodeRateMode(bytes, count);
    }
    // Mode 0 asks for the pop already here. Init still calls PopOnce afterwards, and popQueued
    // turns that call into nothing.
    if (rateMode == 0) {
        PopOnce();
    }
}

RateScene::~RateScene() = default;

int32_t RateScene::DecodeRateMode(const uint8_t* bytes, int32_t count) {
    if (bytes == nullptr || count < 4) {
        return 1;
    }
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more does not run
    // into the sign bit of an int. Bytes 1, 0, 0, 0 give 1, and bytes 0, 1, 0, 0 give 256.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

void RateScene::Init(GfSceneParams* /*params*/) {
    PopOnce();
}

void RateScene::PopOnce() {
    if (popQueued) {
        return;
    }
    // Set before the game is looked up, so even a call that finds no game uses up the one request.
    // A second pop would take away the scene beneath as well.
    popQueued = true;
    if (GfGame* game = GfGame::Instance()) {
        game->PopScene();
    }
}

// --- Reward wait ---

RewardedAdsScene::RewardedAdsScene() = default;

RewardedAdsScene::~RewardedAdsScene() = default;

void RewardedAdsScene::Init(GfSceneParams* /*params*/) {
    const GfVec2i screen = GfGetScreenSize();
    GfAssets* assets = GfAssets::Instance();

    playButton = GfGuiButton::Create(GfGetScreenCenter(), GfVec2i(0, 0), this, kGfGuiAlignCenter,
                                     kGfGuiAlignCenter);
    int32_t titleHeight = 0;
    if (playButton != nullptr) {
        playButton->mainAnimations.SetState(Graphic("gui:play.act"), kGfGuiStateNormal,
                                            GfPlayMode::Loop);
        playButton->SetSizeFromAnimation(&playButton->mainAnimations);
        gui->AddChild(playButton);
        // The button was created with no size and took one from its picture, so it is ticked
        // before its bounds are read. On a screen 720 high, a centred symbol 200 high has its top
        // at 260, and the title gets the band from 0 to 260. Without a button the band has no
        // height.
        playButton->Tick();
        titleHeight = GfTruncToInt(playButton->GetBounds().y);
    }

    // The title fills the band above the play symbol.
    if (GfGuiLabel* title = GfGuiLabel::Create(
            GfVec2i(0, 0), GfVec2i(screen.x, titleHeight), SceneText("REWARD_TITLE"),
            GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
            assets != nullptr ? assets->GetNormalFont() : nullptr, kGfGuiAlignStart,
            kGfGuiAlignStart)) {
        title->textColors.Set(kGfGuiStateNormal, kTitleColor);
        gui->AddChild(title);
    }

    // Aligned by its end on both axes, so the point given is the button's bottom-right corner. On
    // a 1280 by 720 screen it covers 1000 to 1240 across and 600 to 680 down.
    noButton = GfGuiButton::Create(GfVec2i(screen.x - kNoButtonInset, screen.y - kNoButtonInset),
                                   GfVec2i(kNoButtonWidth, kNoButtonHeight), this, kGfGuiAlignEnd,
                                   kGfGuiAlignEnd);
    if (noButton != nullptr) {
        noButton->faceTints.Set(kGfGuiStateNormal, kNoButtonTint);
        SetLargeButtonFaces(noButton);
        noButton->text = SceneText("BTN_NO");
        gui->AddChild(noButton);
    }

    waitTimer.Stop();
}

void RewardedAdsScene::Update() {
    if (!waitTimer.Update(GfFrameClock::Instance().DeltaSeconds(), kWaitSeconds)) {
        return;
    }
    // Stopped before the box is shown, so that later updates do not open another one. The delegate
    // holds this scene's pointer, so the scene must still exist when the box calls back.
    waitTimer.Stop();
    GfAssets* assets = GfAssets::Instance();
    ShowOkBox(SceneText("REWARD_FAILED"), SceneText("ERROR"),
              new (std::nothrow) GfDelegate<void>(this, &RewardedAdsScene::OnBack),
              assets != nullptr ? assets->GetNormalFont() : nullptr);
}

void RewardedAdsScene::OnBack() {
    if (GfGame* game = GfGame::Instance()) {
        game->PopScene();
    }
}

void RewardedAdsScene::OnClick(GfGuiControl* control) {
    // Must come before the comparisons: a button that could not be made is null too, and a null
    // control would match it.
    if (control == nullptr) {
        return;
    }
    if (control == noButton) {
        OnBack();
    } else if (control == playButton) {
        waitTimer.Stop();
    }
}

// The main menu: building it, the slide, the buttons' destinations and quitting.
#include "game/scenes/menu_scene.h"

#include "game/scenes/gf_game_services.h"
#include "game/scenes/gf_gui_screen_overlay.h"
#include "game/scenes/large_button.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/token_counter.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Builds a column of buttons, a logo and a token pile, and turns clicks into scene changes. Init
// places the column off to the left, and Update then moves it towards its target until it snaps
// into place. Quitting takes several steps: OnBack opens a question box, its yes handler calls
// OnExitConfirmed, and that puts a fade on the overlay scene whose end asks the platform to quit.
// Where no fade can be shown, the request is made at once.
constexpr const char* kClickSound = "music:1click.wav";
constexpr const char16_t* kReleaseNotice = u"\u00a9 2025 Brixmoor  \u00b7  Dotweave 1.6.0b";

GameSceneCreatorFor<MenuScene, kSceneMenu> GfSceneCreator_MenuScene;

// The quit fade lives on the overlay scene and may outlast the menu (a click below it during
// the 0.3 s switches the menu away), so its end is bound to an object that never goes.
struct QuitRequest {
    // Both ways of quitting meet here: the end of the fade and OnQuitFadeDone. Without a platform
    // object nothing happens.
    void Run() {
        if (GfxSystem* platform = GfxSystem::Instance()) {
            platform->RequestQuit();
        }
    }
} gQuitRequest;

GfGraphicRef Graphic(const char* path) {
    return GfGraphicRef(GfString_c(path));
}

}  // namespace

int32_t MenuScene::ColumnSpacing(int32_t buttonImageHeight) {
    // A twentieth of the height in whole numbers: 80 gives 4, the same as the default, and a
    // height under 20 gives 0.
    return buttonImageHeight > 0 ? buttonImageHeight / 20 : kDefaultSpacing;
}

// Needs buttonColumn, so Init makes that first. The position is left at zero because the column
// arranges its children, and this scene is passed as the handler so that clicks arrive in OnClick.
GfGuiButton* MenuScene::AddButton(const char* textKey) {
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(0, 0), GfVec2i(kButtonWidth, kButtonHeight),
                                              this, kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (button == nullptr) {
        return nullptr;
    }
    SetLargeButtonFaces(button);
    button->text = SceneText(textKey);
    button->textColors.Set(kGfGuiStateNormal, skin->titleColor);
    buttonColumn->AddChild(button);
    return button;
}

void MenuScene::Init(GfSceneParams* /*params*/) {
    GfAssets* assets = GfAssets::Instance();
    GfImage* buttonImage = nullptr;
    if (assets != nullptr) {
        buttonImage = assets->GetImage(kLargeButtonImage);
        // The results of this call and the next are dropped, as only the normal face is measured
        // for the spacing.
        assets->GetImage(kLargeButtonPressedImage);
        assets->GetImage(kLargeButtonDisabledImage);
    }
    const GfVec2i screen = GfGetScreenSize();

    const int32_t spacing = ColumnSpacing(buttonImage != nullptr ? buttonImage->GetHeight() : 0);
    buttonColumn = GfGuiHLayout::CreateUniform(GfVec2i(0, 0), GfVec2i(kColumnWidth, screen.y),
                                               spacing, kGfGuiAlignStart, kGfGuiAlignStart);
    if (buttonColumn == nullptr) {
        return;
    }
    buttonColumn->contentAlignH = kGfGuiAlignCenter;
    buttonColumn->contentAlignV = kGfGuiAlignCenter;
    // One item per row turns the horizontal layout into a column.
    buttonColumn->itemsPerRow = 1;
    gui->AddChild(buttonColumn);
    // The additions stay between BeginUpdate and EndUpdate, and the two calls must remain a pair.
    buttonColumn->BeginUpdate();
    playButton = AddButton("PLAY");
    tutorialButton = AddButton("TUTORIAL");
    skinButton = AddButton("SKIN");
    optionsButton = AddButton("OPTIONS");
    exitButton = AddButton("EXIT");
    buttonColumn->EndUpdate();

    // End alignment sets the right edge at screen.x. On 1280 x 720 the logo gets a 640 x 240 box
    // that starts at x = 640.
    logoControl = GfGuiControl::Create(GfVec2i(screen.x, 0), GfVec2i(screen.x / 2, screen.y / 3),
                                       kGfGuiAlignEnd, kGfGuiAlignStart);
    if (logoControl != nullptr) {
        logoControl->mainAnimations.SetState(
            Graphic(skin->hasOwnLogo ? "skin:logo/logo.act" : "gui:logo/logo.act"),
            kGfGuiStateNormal, GfPlayMode::Loop);
        logoControl->mainAnimations.fitMode = GfGuiFit::Uniform;
        gui->AddChild(logoControl);
    }

    // Comes after the logo, because the logo's bounds decide how much height is left for the pile.
    AddTokenPile();

    // One screen width to the left, for instance x = -1280, so the slide starts from outside the
    // view. The target is not set here and keeps its default value.
    slidePosition = GfVec2(static_cast<float>(-screen.x), 0.0f);
    buttonColumn->SetPosition(slidePosition);
    sliding = true;

    FadeIn();

    if (GfGameServices* services = GfGameServices::Instance()) {
        services->ReportProgress();
    }

    if (GfMusicPlayer* music = GfMusicPlayer::Instance()) {
        // A return to the menu under the same skin lets the running track go on; only a different
        // playlist starts a fade.
        if (!(music->GetCurrentPlaylist() == skin->playlist)) {
            music->PlayWithFade(music->NextTrack(skin->playlist.c_str()), false, kMusicFadeSeconds,
                                false);
        }
    }

    // A static setting, so it is not tied to the buttons of this menu.
    GfGuiButton::SetDefaultClickSound(assets != nullptr ? assets->GetSound(kClickSound) : nullptr);
}

void MenuScene::AddTokenPile() {
    const GfVec2i screen = GfGetScreenSize();
    // Stays 0 without a logo, which leaves the pile the full height of the screen.
    int32_t logoBottom = 0;
    if (logoControl != nullptr) {
        const GfRect bounds = logoControl->GetBounds();
        // Each part is truncated on its own: 10.6 and 20.6 give 30, not 31.
        logoBottom = GfTruncToInt(bounds.y) + GfTruncToInt(bounds.h);
    }
    // The anchor is the middle of the right half at the bottom edge. On 1280 x 720 with the logo
    // ending at 240, that is a 640 x 480 box around x = 960.
    tokenPile = GfGuiControl::Create(GfVec2i((3 * screen.x) / 4, screen.y),
                                     GfVec2i(screen.x / 2, screen.y - logoBottom),
                                     kGfGuiAlignCenter, kGfGuiAlignEnd);
    if (tokenPile == nullptr) {
        return;
    }
    tokenPile->mainAnimations.SetState(Graphic("skin:paid/token_pile.act"), kGfGuiStateNormal,
                                       GfPlayMode::Loop);
    // Has to follow SetState, as the size is taken from the animation set there.
    tokenPile->SetSizeFromAnimation(&tokenPile->mainAnimations);
    gui->AddChild(tokenPile);
    tokenPile->Tick();

    if (TokenCounter* counter = AddTokenCounter(tokenPile, false)) {
        counter->SetAlignment(kGfGuiAlignCenter, kGfGuiAlignCenter);
        // Only the position is bound, so the counter does not take its size from the element.
        counter->SetBinding("counter", GfGuiControl::kBindPosition, GfVec2(0.0f, 0.0f));
    }
}

void MenuScene::Update() {
    // The base class must be updated on every step, even when the slide is over, so it comes
    // before the early return.
    AnimatedScene::Update();
    if (!sliding || buttonColumn == nullptr) {
        return;
    }
    buttonColumn->SetPosition(slidePosition);
    // Limited to 1 so that a long frame cannot overshoot. At 1/60 s the step is about 6.7 percent
    // of the remaining way; from 0.25 s on it is all of it.
    const float t = GfClamp(GfFrameClock::Instance().DeltaSeconds() * kSlideRate, 0.0f, 1.0f);
    slidePosition = GfVec2::Lerp(slidePosition, slideTarget, t);
    // Moving by a fraction of the rest comes ever closer without a definite end, so a small
    // distance counts as arrival. The position is set again because the call above used the value
    // from before this step.
    if (slidePosition.Distance(slideTarget) <= kSlideSnap) {
        slidePosition = slideTarget;
        sliding = false;
        buttonColumn->SetPosition(slidePosition);
    }
}

void MenuScene::DrawOverlay() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // Held for its lifetime only, so it must come before the font and colour are changed.
    GfAutoBackupRenderState keep;
    if (GfAssets* assets = GfAssets::Instance()) {
        canvas->SetFont(assets->GetSmallFont());
    }
    canvas->SetColor(skin->textColor);
    const GfVec2i screen = GfGetScreenSize();
    canvas->DrawTextW(kReleaseNotice, 0.0f, 0.0f, static_cast<float>(screen.x),
                      static_cast<float>(screen.y), 0, 2);
}

void MenuScene::OnClick(GfGuiControl* control) {
    // A button that could not be made leaves a null member, and a null control would match it
    // below.
    if (control == nullptr) {
        return;
    }
    if (control == playButton) {
        GoToScene(kSceneChooseLevel);
    } else if (control == tutorialButton) {
        // The same scene as for PLAY; the "mode" parameter is what tells the two apart.
        GfSceneParams params;
        params.Insert(GfString_c("mode"), GfVar(1), false);
        FadeOutAndSwitch(kSceneChooseLevel, params);
    } else if (control == skinButton) {
        // Pushed and not switched to, so the menu stays underneath and is uncovered again
        // afterwards.
        FadeOutAndPushNoParams(kSceneSkins, false);
    } else if (control == optionsButton) {
        GoToScene(kSceneOptions);
    } else if (control == exitButton) {
        OnBack();
    }
}

// The box takes over the delegate and deletes it. There is no handler for "no", so that answer
// just closes the box.
void MenuScene::OnBack() {
    ShowQuestionBox(
        SceneText("EXIT_WARNING"), SceneText("WARNING"), SceneText("BTN_YES"), SceneText("BTN_NO"),
        new (std::nothrow) GfDelegate<void>(this, &MenuScene::OnExitConfirmed), nullptr, nullptr);
}

// The fade goes to the overlay scene and not to this menu's own GUI. Each path ends in the quit
// request: after 0.3 s with a fade, at once when the overlay or the fade is not there.
void MenuScene::OnExitConfirmed() {
    GfGame* game = GfGame::Instance();
    GfScene* overlay = game != nullptr ? game->GetOverlayScene() : nullptr;
    if (overlay == nullptr || overlay->gui == nullptr) {
        OnQuitFadeDone();
        return;
    }
    if (GfGuiScreenOverlay* fade =
            CreateScreenFade(GfColorRGBA(0, 0, 0, 255), kQuitFadeSeconds,
                             GfDelegate<void>(&gQuitRequest, &QuitRequest::Run))) {
        overlay->gui->AddChild(fade);
    } else {
        OnQuitFadeDone();
    }
}

void MenuScene::OnQuitFadeDone() {
    gQuitRequest.Run();
}

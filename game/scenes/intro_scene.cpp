// The intro: its three controls, the chain from the maker's logo to the game's and on to the
// menu, and the sounds on the logo's keyframes.
#include "game/scenes/intro_scene.h"

#include "game/scenes/scene_ids.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Builds a background, a logo control and a credit label, then lets animation callbacks carry the
// sequence, as this scene's Update does nothing. Init puts two clips on one player and starts the
// first; its end leads to PlayLogo, and the end of the second to OnBack, which asks for the menu.
// A clip that is missing or has no length is stepped over, so the chain still gets to the menu. A
// pointer release enters OnBack directly.
constexpr const char* kMaker = "brixmoor";
// Both names are lookup keys: the clips are added, found and played under the same strings.
constexpr const char* kLogo = "logo";

// The credit of the first track of the "loop" playlist.
constexpr const char16_t* kMusicCredit =
    u"Music: \"Floating Cities\", composed and synthesised for Dotweave\n"
    u"by the game's own sound generator, tools/soundgen\n"
    u"Every sound, picture and level of the game is made by its own tools";

GameSceneCreatorFor<IntroScene, kSceneIntro> GfSceneCreator_IntroScene;

// An animation whose end can be waited for.
bool HasLength(GfAnimation* animation) {
    // The null test must come first, because callers pass the result of a lookup by name straight
    // in.
    return animation != nullptr && animation->GetDuration() > 0.0f;
}

// Gives null without a control, and callers test the result before they use it.
GfAnimationPlayer* LogoPlayer(GfGuiControl* control) {
    return control != nullptr ? control->mainAnimations.ChosenPlayer(kGfGuiStateNormal) : nullptr;
}

}  // namespace

void IntroScene::Init(GfSceneParams* /*params*/) {
    GfAssets* assets = GfAssets::Instance();
    if (assets != nullptr) {
        // Fetched ahead of the animation, so the keyframe callbacks only have to play them.
        whooshSound1 = assets->GetSound("music:swoof1.wav");
        whooshSound2 = assets->GetSound("music:swoof2.wav");
        popSound = assets->GetSound("music:pop1.wav");
    }
    const GfVec2i screen = GfGetScreenSize();

    backgroundControl =
        GfGuiControl::Create(GfVec2i(0, 0), screen, kGfGuiAlignStart, kGfGuiAlignStart);
    if (backgroundControl != nullptr) {
        backgroundControl->mainAnimations.SetState(GfGraphicRef(GfString_c(kBackgroundClip)),
                                                   kGfGuiStateNormal, GfPlayMode::Once);
        backgroundControl->mainAnimations.fitMode = GfGuiFit::Stretch;
        gui->AddChild(backgroundControl);
    }

    logoControl = GfGuiControl::Create(GfVec2i(0, 0), screen, kGfGuiAlignStart, kGfGuiAlignStart);
    if (logoControl != nullptr) {
        // This reference ends with the block; PlayLogo and the end of Init find the player again
        // through the control.
        GfRef<GfAnimationPlayer> player = logoControl->mainAnimations.NewPlayer(kGfGuiStateNormal);
        if (player && assets != nullptr) {
            GfAnimation* maker = player->AddAnimation(kMaker, assets->GetAnimationClip(kMakerClip),
                                                      GfPlayMode::Once);
            if (maker != nullptr) {
                // The delegates carry a pointer to this scene, so they can be called only while it
                // lives.
                maker->AddCallbackAtEnd(GfDelegate<void>(this, &IntroScene::OnMakerEnd));
            }
            GfAnimation* logo =
                player->AddAnimation(kLogo, assets->GetAnimationClip(kLogoClip), GfPlayMode::Once);
            if (logo != nullptr) {
                logo->AddCallbackAtEnd(GfDelegate<void>(this, &IntroScene::OnLogoEnd));
                logo->AddCallbackAtKeyframe("sound1",
                                            GfDelegate<void>(this, &IntroScene::PlayWhoosh1));
                logo->AddCallbackAtKeyframe("sound2",
                                            GfDelegate<void>(this, &IntroScene::PlayWhoosh2));
                logo->AddCallbackAtKeyframe("sound3", GfDelegate<void>(this, &IntroScene::PlayPop));
                // The last two keyframes share one handler and so one sound.
                logo->AddCallbackAtKeyframe("sound4", GfDelegate<void>(this, &IntroScene::PlayPop));
            }
        }
        // The logos keep their own size, centred on the screen.
        logoControl->mainAnimations.fitMode = GfGuiFit::None;
        gui->AddChild(logoControl);
    }

    GfFont* small = assets != nullptr ? assets->GetSmallFont() : nullptr;
    // The label takes the bottom strip of the screen: at a height of 720 it starts at y = 660 and
    // is 60 high.
    GfGuiLabel* credit =
        GfGuiLabel::Create(GfVec2i(0, screen.y - kCreditHeight), GfVec2i(screen.x, kCreditHeight),
                           GfWString(kMusicCredit), GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
                           small, kGfGuiAlignStart, kGfGuiAlignStart);
    if (credit != nullptr) {
        gui->AddChild(credit);
    }

    // Without the maker's clip the game's logo plays at once; without either, the menu comes.
    GfAnimationPlayer* player = LogoPlayer(logoControl);
    // Playback starts last, when the callbacks are registered and the controls attached, because
    // PlayLogo may go straight on to the menu.
    if (player != nullptr && HasLength(player->GetAnimation(kMaker))) {
        player->Play(kMaker, 0.0f);
    } else {
        PlayLogo();
    }
}

// Reached from Init when the first clip cannot play, and from OnMakerEnd when it is over. The
// player is looked up anew each time, since no member keeps it.
void IntroScene::PlayLogo() {
    GfAnimationPlayer* player = LogoPlayer(logoControl);
    if (player != nullptr && HasLength(player->GetAnimation(kLogo))) {
        player->Play(kLogo, 0.0f);
        // The clip's end callback takes over from here; falling through would leave for the menu
        // at once.
        return;
    }
    OnBack();
}

void IntroScene::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // Works through its lifetime and is never read: it has to stand before SetColor and last until
    // the fill is done.
    GfAutoBackupColor keep;
    canvas->SetColor(GfColorRGBA(0, 0, 0, 255));
    const GfVec2i screen = GfGetScreenSize();
    canvas->FillRect(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
}

// Position and button do not matter; every release that arrives here means skip.
void IntroScene::OnPointerUp(int32_t /*x*/, int32_t /*y*/, int32_t /*secondButton*/) {
    OnBack();
}

// The common way out of the scene: the end of the logo, a release and PlayLogo's fallback all come
// through here.
void IntroScene::OnBack() {
    GoToScene(kSceneMenu);
}

void IntroScene::PlayWhoosh1() {
    GfxSystem::PlaySound(whooshSound1, 1);
}

void IntroScene::PlayWhoosh2() {
    GfxSystem::PlaySound(whooshSound2, 1);
}

void IntroScene::PlayPop() {
    GfxSystem::PlaySound(popSound, 1);
}

// The credits and languages screens and the OK button they share.
#include "game/scenes/credits_scene.h"

#include "game/scenes/large_button.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Defines two plain text screens and registers both under their scene ids. The base Init runs
// first in both, adding the OK button before any text, because the credits text is sized from that
// button's top edge. A click on the button leads straight to the menu.
GameSceneCreatorFor<CreditsScene, kSceneCredits> GfSceneCreator_CreditsScene;
GameSceneCreatorFor<LanguagesScene, kSceneLanguages> GfSceneCreator_LanguagesScene;

// The label starts at the top left corner and covers size, with the text centred inside it, so
// callers pass the whole area to centre in. On failure it returns null and root stays as it was.
GfGuiLabel* AddCentredLabel(GfGuiControl* root, const GfVec2i& size, const GfWString& text,
                            GfFont* font, const GfColorRGBA& color) {
    GfGuiLabel* label =
        GfGuiLabel::Create(GfVec2i(0, 0), size, text, GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
                           font, kGfGuiAlignStart, kGfGuiAlignStart);
    if (label != nullptr) {
        label->textColors.Set(kGfGuiStateNormal, color);
        root->AddChild(label);
    }
    return label;
}

}  // namespace

void OkButtonScene::Init(GfSceneParams* /*params*/) {
    okButton = CreateCornerButton(this, SceneText("BTN_OK"));
    if (okButton != nullptr) {
        okButton->faceTints.Set(kGfGuiStateNormal, kOkButtonTint);
        gui->AddChild(okButton);
    }
}

void OkButtonScene::OnClick(GfGuiControl* control) {
    // The null test matters when the button could not be created: a null control would otherwise
    // equal the null okButton and switch to the menu.
    if (control == nullptr || control != okButton) {
        return;
    }
    if (GfGame* game = GfGame::Instance()) {
        game->SwitchScene(kSceneMenu);
    }
}

CreditsScene::CreditsScene() = default;

CreditsScene::~CreditsScene() = default;

void CreditsScene::Init(GfSceneParams* params) {
    OkButtonScene::Init(params);
    const GfVec2i screen = GfGetScreenSize();
    // The text area ends where the button begins. On a screen 600 high with the button's top at
    // 500, the text is centred in the upper 500; without a button it gets all 600.
    const int32_t height = okButton != nullptr ? GfTruncToInt(okButton->GetBounds().y) : screen.y;
    GfAssets* assets = GfAssets::Instance();
    creditsLabel =
        AddCentredLabel(gui, GfVec2i(screen.x, height), SceneText("CREDITS_TEXT"),
                        assets != nullptr ? assets->GetNormalFont() : nullptr, kTextColor);
}

LanguagesScene::LanguagesScene() = default;

LanguagesScene::~LanguagesScene() = default;

void LanguagesScene::Init(GfSceneParams* params) {
    OkButtonScene::Init(params);
    GfAssets* assets = GfAssets::Instance();
    titleLabel =
        AddCentredLabel(gui, GfVec2i(GfGetScreenSize().x, kTitleHeight), SceneText("LANGUAGE"),
                        assets != nullptr ? assets->GetLargeFont() : nullptr, skin->textColor);
}

// The editor's set-up screen: its column of buttons and where each leads.
#include "game/scenes/setup_dev_editor_scene.h"

#include "game/scenes/choose_level_scene.h"
#include "game/scenes/scene_ids.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Shows a veiled column of a heading and four buttons, and turns a click into a scene change. Init
// creates the buttons through AddButton and keeps their pointers, which OnClick compares with the
// clicked control to tell them apart. Back pops this scene, while the others switch to the level
// choice with two parameters, the editor flag and the mode.
GameSceneCreatorFor<SetupDevEditorScene, kSceneEditorSetup> GfSceneCreator_SetupDevEditorScene;

// An alpha of 221 out of 255 is about 87% opaque, so the scene below still shows faintly.
constexpr GfColorRGBA kVeil{0, 0, 17, 221};

GfGraphicRef Graphic(const char* path) {
    return GfGraphicRef(GfString_c(path));
}

GfFont* NormalFont() {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetNormalFont() : nullptr;
}

}  // namespace

SetupDevEditorScene::SetupDevEditorScene() = default;

SetupDevEditorScene::~SetupDevEditorScene() = default;

void SetupDevEditorScene::Init(GfSceneParams* /*params*/) {
    layout = GfGuiHLayout::CreateUniform(GfVec2i(0, 0), GfGetScreenSize(), kSpacing,
                                         kGfGuiAlignStart, kGfGuiAlignStart);
    // Without the layout there is nothing to hold the controls, so none are made and the button
    // pointers stay null. AddButton uses the layout unchecked and must not be called before this
    // point.
    if (layout == nullptr) {
        return;
    }
    // One item per row turns the horizontal layout into a column.
    layout->itemsPerRow = 1;
    layout->contentAlignH = kGfGuiAlignCenter;
    layout->contentAlignV = kGfGuiAlignCenter;
    gui->AddChild(layout);
    // BeginUpdate and EndUpdate bracket the filling of the column, so a new item belongs between
    // them, at its place from top to bottom.
    layout->BeginUpdate();
    layout->AddChild(GfGuiLabel::Create(GfVec2i(0, 0), GfVec2i(kItemWidth, kItemHeight),
                                        GfWString(u"Choose Editor"),
                                        GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), NormalFont(),
                                        kGfGuiAlignCenter, kGfGuiAlignCenter));
    classicButton = AddButton(u"Classic");
    tutorialButton = AddButton(u"Tutorial");
    timerButton = AddButton(u"Timer");
    backButton = AddButton(u"Back...");
    if (timerButton != nullptr) {
        // OnClick already gives this button its mode, so this line is what keeps the timer levels
        // out of reach.
        timerButton->SetEnabled(false);
    }
    layout->EndUpdate();
}

GfGuiButton* SetupDevEditorScene::AddButton(const char16_t* caption) {
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(0, 0), GfVec2i(kItemWidth, kItemHeight), this,
                                              kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (button == nullptr) {
        return nullptr;
    }
    button->faceAnimations.SetState(Graphic("skin:button.png"), kGfGuiStateNormal,
                                    GfPlayMode::Loop);
    button->faceAnimations.SetState(Graphic("skin:button_clicked.png"), kGfGuiStatePressed,
                                    GfPlayMode::Loop);
    button->faceAnimations.SetState(Graphic("skin:button_disabled.png"), kGfGuiStateDisabled,
                                    GfPlayMode::Loop);
    button->text = GfWString(caption);
    layout->AddChild(button);
    return button;
}

void SetupDevEditorScene::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // The colour in use is put back at the end, so whatever is drawn after the veil keeps its own.
    const GfColorRGBA saved = canvas->GetColor();
    const GfVec2 screen = GfGetScreenSize().ToVec2();
    canvas->SetColor(kVeil);
    canvas->FillRect(0.0f, 0.0f, screen.x, screen.y);
    canvas->SetColor(saved);
}

void SetupDevEditorScene::OnClick(GfGuiControl* control) {
    GfGame* game = GfGame::Instance();
    if (control == nullptr || game == nullptr) {
        return;
    }
    if (control == backButton) {
        game->PopScene();
        return;
    }
    // -1 stands for a control that is none of the mode buttons. The test below drops negative
    // values, so a mode constant must be zero or more to get through.
    int32_t mode = -1;
    if (control == classicButton) {
        mode = ChooseLevelScene::kModeClassic;
    } else if (control == tutorialButton) {
        mode = ChooseLevelScene::kModeTutorial;
    } else if (control == timerButton) {
        mode = ChooseLevelScene::kModeTimer;
    }
    if (mode < 0) {
        return;
    }
    GfSceneParams params;
    // The level choice has to read these parameters under exactly the same names, "editor" and
    // "mode".
    params.Insert(GfString_c("editor"), GfVar(true), false);
    params.Insert(GfString_c("mode"), GfVar(mode), false);
    game->SwitchScene(kSceneChooseLevel, params);
}

// The level choice: its bars and grid, the slide, which levels open, and what a choice opens.
#include "game/scenes/choose_level_scene.h"

#include <algorithm>
#include <new>

#include "game/progress/player_settings.h"
#include "game/scenes/gf_game_services.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/score_panel.h"
#include "game/scenes/square_button.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Registers the scene under its id, then builds it, tracks progress on it and opens levels from
// it. Init reads the mode, lays out the bars and the grid, fills the grid and starts the slide
// through SelectSize. RefreshLevelButtons turns the save record's solved count into enabled
// buttons and one highlight; it runs after building, after a size change and when a scene above is
// popped. OnClick sends a press to OnBack, the services, SelectSize or OpenLevel, which pushes the
// game or the editor. The chosen size lives outside the scene, so it outlasts each visit.
GameSceneCreatorFor<ChooseLevelScene, kSceneChooseLevel> GfSceneCreator_ChooseLevelScene;

constexpr GfColorRGBA kServiceIconDisabled{166, 160, 160, 160};
constexpr int32_t kBarSpacing = 3;           // percent
constexpr int32_t kPortraitGridSpacing = 1;  // percent
constexpr int32_t kGridSpacingAcross = 8;    // percent
constexpr int32_t kGridSpacingDown = 2;
constexpr int32_t kClassicLevels = 60;
constexpr int32_t kClassicPerRow = 10;
constexpr int32_t kNarrowPerRow = 8;
constexpr int32_t kTutorialLevels = 30;
constexpr int32_t kTutorialPerRow = 5;
constexpr float kPanelShare = 0.7f;  // the score panel's height as a share of a button's
constexpr const char* kEditorCaption = "Choose level to edit ";

// Stays a valid index into kBoardSizeTable: SetChosenSizeIndex clamps it and OnClick stores a loop
// index. OpenLevel and RefreshLevelButtons use it without a further check.
int32_t gChosenSizeIndex = 0;

GfString_c Key(const char* name) {
    return GfString_c(name);
}

// A bar of square buttons along one edge: a row in portrait, a column in landscape.
GfGuiHLayout* CreateBar(const GfVec2i& position, const GfVec2i& size, bool row) {
    GfGuiHLayout* bar = GfGuiHLayout::CreateUniform(position, size, kBarSpacing, kGfGuiAlignStart,
                                                    kGfGuiAlignStart);
    if (bar != nullptr) {
        // One item per row stacks the buttons into the landscape column; the portrait row passes 0
        // instead.
        bar->itemsPerRow = row ? 0 : 1;
        bar->contentAlignH = kGfGuiAlignCenter;
        bar->contentAlignV = kGfGuiAlignStart;
    }
    return bar;
}

}  // namespace

// The order is tied to saved progress, because entry i is episode i + 1 in the save record. Each
// name is both the caption of a size button and the folder in the level path, so renaming one also
// moves its files.
const BoardSize kBoardSizeTable[kBoardSizeCount] = {
    {"8x8", 8},    {"9x9", 9},    {"10x10", 10}, {"12x12", 12},
    {"14x14", 14}, {"16x16", 16}, {"18x18", 18}, {"20x20", 20},
};

// Levels count from zero: level 0 gives side 3, level 1 side 4, levels 2 to 9 side 5, levels 10 to
// 19 side 6 and later ones side 8. OpenLevel needs this only for the editor.
int32_t TutorialLevelSide(int32_t level) {
    if (level <= 0) {
        return 3;
    }
    if (level == 1) {
        return 4;
    }
    if (level < 10) {
        return 5;
    }
    return level < 20 ? 6 : 8;
}

// The number is zero-based and padded to two digits, so the button captioned 5 at size index 2
// leads to "levels/10x10/level04.txt". The tutorial ignores sizeIndex; otherwise an index outside
// the table is clamped to its nearest end.
GfString_c LevelFilePath(bool tutorial, int32_t sizeIndex, int32_t level) {
    GfString_c path;
    if (tutorial) {
        path.Format("levels/tutorial/level%.2d.txt", level);
    } else {
        path.Format("levels/%s/level%.2d.txt",
                    kBoardSizeTable[std::clamp(sizeIndex, 0, kBoardSizeCount - 1)].name, level);
    }
    return path;
}

int32_t ChooseLevelScene::ChosenSizeIndex() {
    return gChosenSizeIndex;
}

// An index outside the table moves to the nearest end, so -3 selects 8x8.
void ChooseLevelScene::SetChosenSizeIndex(int32_t index) {
    gChosenSizeIndex = std::clamp(index, 0, kBoardSizeCount - 1);
}

ChooseLevelScene::ChooseLevelScene() = default;

ChooseLevelScene::~ChooseLevelScene() {
    levelButtons.Free();
}

void ChooseLevelScene::Init(GfSceneParams* params) {
    // An empty local set stands in for null parameters, so the lookups below need no null checks.
    GfSceneParams none;
    if (params == nullptr) {
        params = &none;
    }
    // Only the key's presence counts: an "editor" parameter turns the mode on whatever value it
    // carries. An absent "mode" leaves the member as it was.
    editorMode = params->Contains(Key("editor"));
    if (params->Contains(Key("mode"))) {
        mode = params->Get(Key("mode"))->GetInt();
    }
    const int32_t e = kBarThickness;
    const GfVec2i screen = GfGetScreenSize();
    // A square screen counts as landscape.
    const bool portrait = screen.y > screen.x;
    GfGameServices* services = GfGameServices::Instance();

    topBar =
        CreateBar(GfVec2i(0, 0), portrait ? GfVec2i(screen.x, e) : GfVec2i(e, screen.y), portrait);
    if (topBar != nullptr) {
        gui->AddChild(topBar);
        topBar->BeginUpdate();
        backButton = CreateSquareButton(this, *skin, "gui:menu.png", kGfGuiWhite);
        leaderboardButton =
            CreateSquareButton(this, *skin, "gui:leaderboard.png", kServiceIconDisabled);
        achievementsButton =
            CreateSquareButton(this, *skin, "gui:achievements.png", kServiceIconDisabled);
        topBar->AddChild(backButton);
        topBar->AddChild(leaderboardButton);
        topBar->AddChild(achievementsButton);
        if (leaderboardButton != nullptr) {
            // Visibility is settled once, here, from what the services offer. Whether the buttons
            // can be pressed depends on sign-in and is kept current by Update.
            leaderboardButton->SetVisible(services != nullptr && services->IsAvailable() &&
                                          services->HasLeaderboard());
        }
        if (achievementsButton != nullptr) {
            achievementsButton->SetVisible(services != nullptr && services->HasAchievements());
        }
        topBar->EndUpdate();
    }

    sizeBar = CreateBar(portrait ? GfVec2i(0, screen.y - e) : GfVec2i(screen.x - e, 0),
                        portrait ? GfVec2i(screen.x, e) : GfVec2i(e, screen.y), portrait);
    if (sizeBar != nullptr) {
        gui->AddChild(sizeBar);
        sizeBar->BeginUpdate();
        GfFont* small =
            GfAssets::Instance() != nullptr ? GfAssets::Instance()->GetSmallFont() : nullptr;
        for (int32_t i = 0; i < kBoardSizeCount; ++i) {
            GfGuiCheckButton* button = CreateSquareCheckButton(this, *skin);
            sizeButtons[i] = button;
            if (button == nullptr) {
                continue;
            }
            button->text = GfWString(kBoardSizeTable[i].name);
            button->font = small;
            // The size buttons are also made in the other modes but stay hidden there, since only
            // the classic mode has board sizes to choose from.
            button->SetVisible(mode == kModeClassic);
            sizeBar->AddChild(button);
        }
        sizeBar->EndUpdate();
    }

    buttonSize = GfVec2i(kButtonSide, kButtonSide);
    panelSize = GfVec2i(kButtonSide, static_cast<int32_t>(kButtonSide * kPanelShare));

    if (portrait) {
        // In portrait the grid gets the height left by both bars and the score panel. In landscape
        // the bars stand at the sides, so they cost width instead and only the panel costs height.
        levelGrid = GfGuiHLayout::CreateUniform(
            GfVec2i(0, e), GfVec2i(screen.x, screen.y - 2 * e - panelSize.y), kPortraitGridSpacing,
            kGfGuiAlignStart, kGfGuiAlignStart);
    } else {
        levelGrid = GfGuiHLayout::Create(
            GfVec2i(e, 0), GfVec2i(screen.x - 2 * e, screen.y - panelSize.y), kGridSpacingAcross,
            kGridSpacingDown, kGfGuiAlignStart, kGfGuiAlignStart);
    }
    if (levelGrid != nullptr) {
        levelGrid->contentAlignH = kGfGuiAlignCenter;
        levelGrid->contentAlignV = kGfGuiAlignCenter;
        gui->AddChild(levelGrid);
        // The buttons must exist before SelectSize below, which refreshes them. BuildLevelButtons
        // also reads buttonSize and levelGrid without checking them, so both are set first. A mode
        // other than these two leaves the grid empty.
        if (mode == kModeClassic) {
            BuildLevelButtons(kClassicLevels, kClassicPerRow);
        } else if (mode == kModeTutorial) {
            BuildLevelButtons(kTutorialLevels, kTutorialPerRow);
        }
    }

    // The grid comes to rest just below the top bar in portrait and at the screen's top edge in
    // landscape.
    slideTarget = portrait ? static_cast<float>(e) : 0.0f;
    slideY = static_cast<float>(-screen.y);
    SelectSize();

    if (mode == kModeTutorial) {
        AddTokenCounter(gui, true);
    }

    // The panel is centred in a strip one button high at the bottom. With a button side of 100 it
    // would be 70 high and start 85 above the screen's bottom edge: 100 for the strip less half of
    // the 30 left over.
    if (ScorePanel* panel = CreateScorePanel(
            GfVec2(static_cast<float>(e),
                   static_cast<float>(screen.y - buttonSize.y + (buttonSize.y - panelSize.y) / 2)),
            GfVec2(static_cast<float>(screen.x - 2 * e), static_cast<float>(panelSize.y)), skin)) {
        gui->AddChild(panel);
    }

    // Comes last, so the fade's cover is added above the controls built so far.
    FadeIn();
}

void ChooseLevelScene::BuildLevelButtons(int32_t count, int32_t perRow) {
    // Ten to a row do not fit a portrait screen's width; eight do.
    const float cell = static_cast<float>(kButtonSide) *
                       (1.0f + 2.0f * static_cast<float>(levelGrid->spacingX) / 100.0f);
    // The cell counts the spacing on both sides of a button. At 1 percent ten buttons need 10.2
    // button widths and eight need 8.16; at 8 percent the figures are 11.6 and 9.28. Sixty levels
    // then fill six rows of ten, or seven rows of eight and one of four. The tutorial's five per
    // row are not tested.
    if (perRow == kClassicPerRow && cell * static_cast<float>(perRow) > levelGrid->size.x) {
        perRow = kNarrowPerRow;
    }
    levelGrid->itemsPerRow = perRow;
    levelGrid->BeginUpdate();
    for (int32_t i = 0; i < count; ++i) {
        GfGuiButton* button = GfGuiButton::Create(GfVec2i(0, 0), buttonSize, this,
                                                  kGfGuiAlignCenter, kGfGuiAlignCenter);
        if (button == nullptr) {
            continue;
        }
        button->faceAnimations.SetState(GfGraphicRef(GfString_c("skin:button_small.png")),
                                        kGfGuiStateNormal, GfPlayMode::Loop);
        button->faceTints.Set(kGfGuiStateNormal, skin->levelButtonColor);
        button->faceTints.Set(kGfGuiStatePressed, skin->levelButtonPressedColor);
        button->faceTints.Set(kGfGuiStateDisabled, skin->levelButtonDisabledColor);
        button->textColors.Set(kGfGuiStateDisabled, skin->levelButtonDisabledTextColor);
        // The highlight is prepared on every button but not started; RefreshLevelButtons plays it
        // by name on the next unsolved level.
        GfRef<GfAnimationPlayer> player = button->overlayAnimations.NewPlayer(kGfGuiStateNormal);
        if (player && GfAssets::Instance() != nullptr) {
            player->AddAnimation(kNextLevelAnimation,
                                 GfAssets::Instance()->GetAnimationClip("skin:nextlevel.act"),
                                 GfPlayMode::Loop);
        }
        levelGrid->AddChild(button);
        // A negative result means the list could not take the button. It is then removed from the
        // grid as well, because a button missing from the list would be neither refreshed nor
        // recognised in OnClick.
        if (levelButtons.PushBack(button) < 0) {
            levelGrid->RemoveAndDeleteChild(button);
        }
    }
    levelGrid->EndUpdate();
    RefreshLevelButtons();
}

void ChooseLevelScene::SelectSize() {
    // Every call restarts the slide from one screen height above the top, even when the size
    // already chosen is pressed again. The grid is moved at once, so it is not seen at its old
    // place with the new levels.
    slideY = static_cast<float>(-GfGetScreenSize().y);
    if (levelGrid != nullptr) {
        levelGrid->SetPosition(GfVec2(levelGrid->position.x, slideY));
    }
    sliding = true;
    for (int32_t i = 0; i < kBoardSizeCount; ++i) {
        if (sizeButtons[i] != nullptr) {
            // Written for all the buttons, so exactly the chosen size shows as checked.
            sizeButtons[i]->checked = i == gChosenSizeIndex;
        }
    }
    RefreshLevelButtons();
}

void ChooseLevelScene::RefreshLevelButtons() {
    if (mode == kModeClassic) {
        // Episode 0 is the tutorial, so size index 2, the 10x10 boards, reads episode 3.
        episode = gChosenSizeIndex + 1;
    } else if (mode == kModeTutorial) {
        episode = 0;
    }
    const int32_t solved = PlayerSettings2::Instance().Record().SolvedCount(episode);
    for (int32_t i = 0; i < levelButtons.count; ++i) {
        GfGuiButton* button = levelButtons[i];
        button->text.Format(u"%d", i + 1);
        // The solved levels and the one after them are open: with 5 solved, indices 0 to 5 are
        // enabled and the button captioned 6 is the next one.
        button->SetEnabled(i <= solved);
        button->SetVisible(true);
        if (GfRef<GfAnimationPlayer> player =
                button->overlayAnimations.GetPlayer(kGfGuiStateNormal)) {
            // Every highlight is stopped first; otherwise the previous level's would keep playing
            // once the solved count has grown.
            player->Stop();
        }
    }
    // With all levels solved there is no next button, and the count would index past the end of
    // the list.
    if (solved < levelButtons.count) {
        GfGuiButton* next = levelButtons[solved];
        if (GfRef<GfAnimationPlayer> player =
                next->overlayAnimations.GetPlayer(kGfGuiStateNormal)) {
            player->Play(kNextLevelAnimation);
        }
    }
    if (levelGrid != nullptr) {
        levelGrid->Layout();
    }
}

void ChooseLevelScene::Update() {
    AnimatedScene::Update();
    if (sliding && levelGrid != nullptr) {
        levelGrid->SetPosition(GfVec2(levelGrid->position.x, slideY));
        // Each step covers a share of the distance that is left, so the grid slows as it arrives.
        // At a share of 0.1, a slide from -1280 to 0 goes to -1152 and then -1036.8. Such steps
        // only approach the target, so the snap distance below ends the slide.
        slideY = GfLerp(slideY, slideTarget, kSlideRate * GfFrameClock::Instance().DeltaSeconds());
        if (GfNearlyEqual(slideY, slideTarget, kSlideSnap)) {
            slideY = slideTarget;
            sliding = false;
            levelGrid->SetPosition(GfVec2(levelGrid->position.x, slideY));
        }
    }
    GfGameServices* services = GfGameServices::Instance();
    // Asked on every step, because the player may sign in or out while the scene is open.
    // SetEnabled is called only when the state differs.
    const bool signedIn = services != nullptr && services->IsSignedIn();
    for (GfGuiButton* button : {leaderboardButton, achievementsButton}) {
        if (button != nullptr && button->IsEnabled() != signedIn) {
            button->SetEnabled(signedIn);
        }
    }
}

void ChooseLevelScene::DrawOverlay() {
    GfCanvas* canvas = GfCanvas::Get();
    if (!editorMode || canvas == nullptr) {
        return;
    }
    GfAutoBackupRenderState keep;
    // Without assets the caption is still drawn, in whatever font the canvas already has.
    if (GfAssets* assets = GfAssets::Instance()) {
        canvas->SetFont(assets->GetSmallFont());
    }
    const GfVec2i screen = GfGetScreenSize();
    canvas->DrawText(kEditorCaption, 0.0f, 0.0f, static_cast<float>(screen.x),
                     static_cast<float>(screen.y), 1, 0);
}

void ChooseLevelScene::OnBack() {
    if (GfGame* game = GfGame::Instance()) {
        // Leaves through a fade, so further presses during it are ignored.
        GoToScene(game->GetPreviousRootSceneId());
    }
}

void ChooseLevelScene::OnUncovered(int32_t /*poppedId*/, GfVar* /*result*/) {
    // Levels may have been solved in the scene above, so the open buttons and the highlight are
    // worked out again. SelectSize is not used, as it would replay the slide.
    RefreshLevelButtons();
}

void ChooseLevelScene::OnClick(GfGuiControl* control) {
    // Buttons that could not be made are null members, so a null control would match one of them
    // and trigger its action.
    if (control == nullptr) {
        return;
    }
    if (control == backButton) {
        OnBack();
        return;
    }
    GfGameServices* services = GfGameServices::Instance();
    if (control == leaderboardButton) {
        if (services != nullptr) {
            services->ShowLeaderboard();
        }
        return;
    }
    if (control == achievementsButton) {
        if (services != nullptr) {
            services->ShowAchievements();
        }
        return;
    }
    for (int32_t i = 0; i < kBoardSizeCount; ++i) {
        if (control == sizeButtons[i]) {
            if (mode == kModeClassic) {
                gChosenSizeIndex = i;
                SelectSize();
            }
            return;
        }
    }
    for (int32_t i = 0; i < levelButtons.count; ++i) {
        if (control == levelButtons[i]) {
            OpenLevel(i);
            return;
        }
    }
}

// The index is zero-based and episode is the value left by the last refresh. Index 4 at size 10x10
// passes level 4, episode 3 and "levels/10x10/level04.txt".
void ChooseLevelScene::OpenLevel(int32_t index) {
    const bool tutorialMode = mode == kModeTutorial;
    GfSceneParams params;
    params.Insert(Key("level"), GfVar(index), false);
    params.Insert(Key("episode"), GfVar(episode), false);
    params.Insert(Key("levelPath"), GfVar(LevelFilePath(tutorialMode, gChosenSizeIndex, index)),
                  false);
    if (tutorialMode) {
        params.Insert(Key("tutorial"), GfVar(true), false);
    }
    if (editorMode) {
        // The editor is also told the board's side: tutorial index 3 gives 5, and size index 3
        // gives 12.
        const int32_t side =
            tutorialMode ? TutorialLevelSide(index) : kBoardSizeTable[gChosenSizeIndex].side;
        params.Insert(Key("levelSize"), GfVar(side), false);
        if (GfGame* game = GfGame::Instance()) {
            // The editor is pushed directly, without a fade, so no cover is left to hide on
            // return.
            game->PushScene(kSceneEditor, params, false);
        }
        return;
    }
    FadeOutAndPush(kSceneGame, params, false);
}

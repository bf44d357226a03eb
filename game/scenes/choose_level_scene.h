// ChooseLevelScene: the levels of one episode as numbered buttons, the board-size bar of the
// classic mode, and the player's total score; a playable level opens the game over it.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "gfx/core/gf_array.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiCheckButton;
class GfGuiHLayout;

// The eight board sizes of the classic mode; episode = size index + 1.
struct BoardSize {
    const char* name;  // folder name and caption
    int32_t side;
};
constexpr int32_t kBoardSizeCount = 8;
extern const BoardSize kBoardSizeTable[kBoardSizeCount];
// The side of each of the 30 tutorial levels.
int32_t TutorialLevelSide(int32_t level);

// The level file of a level (from 0) in the tutorial, or in the size's episode.
GfString_c LevelFilePath(bool tutorial, int32_t sizeIndex, int32_t level);

class ChooseLevelScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kModeClassic = 0;
    static constexpr int32_t kModeTutorial = 1;
    static constexpr int32_t kModeTimer = 2;
    static constexpr int32_t kButtonSide = 70;             // units
    static constexpr int32_t kBarThickness = 70 + 70 / 6;  // 81 units
    static constexpr float kSlideRate = 3.0f;              // of the distance per second
    static constexpr float kSlideSnap = 0.05f;             // units
    static constexpr const char* kNextLevelAnimation = "next_level";

    ChooseLevelScene();
    ~ChooseLevelScene() override;

    void Init(GfSceneParams* params) override;
    void DrawOverlay() override;
    void Update() override;
    // Back to the screen switched to before this one.
    void OnBack() override;
    // A level may have been solved meanwhile.
    void OnUncovered(int32_t poppedId, GfVar* result) override;
    void OnClick(GfGuiControl* control) override;

    // Slides the grid in anew for the chosen size, checking only its button.
    void SelectSize();
    // Captions, which levels are playable, and which one plays "next_level".
    void RefreshLevelButtons();

    // The size chosen last; it outlives the scene.
    static int32_t ChosenSizeIndex();
    static void SetChosenSizeIndex(int32_t index);

    GfGuiHLayout* sizeBar = nullptr;  // the GUI tree owns the bars, layouts and buttons
    GfGuiHLayout* topBar = nullptr;
    GfGuiCheckButton* sizeButtons[kBoardSizeCount] = {};
    GfGuiButton* backButton = nullptr;
    GfGuiButton* leaderboardButton = nullptr;
    GfGuiButton* achievementsButton = nullptr;
    GfArray<GfGuiButton*> levelButtons;
    GfGuiHLayout* levelGrid = nullptr;
    bool editorMode = false;
    int32_t mode = kModeClassic;
    int32_t episode = 0;
    float slideY = 0.0f;
    float slideTarget = 0.0f;
    bool sliding = false;
    GfVec2i buttonSize;
    GfVec2i panelSize;

private:
    void BuildLevelButtons(int32_t count, int32_t perRow);
    void OpenLevel(int32_t index);
};

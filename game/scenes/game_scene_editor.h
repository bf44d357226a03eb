// GameSceneEditor: the level editor: pairs of dots, walls, bridges and tubes placed on a board
// of the game's rules, paths drawn by them, dots and objects moved or deleted, the board
// mirrored, saved as a level file and tried out in the game scene.
#pragma once

#include <cstdint>

#include "game/scenes/game_scene_base.h"
#include "gfx/core/gf_array.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"

class GCellObject;
class GDotPair;
class GfGuiButton;
class GfGuiCheckButton;
class GfGuiHLayout;
class GGridObject;

class GameSceneEditor : public GameSceneBase {
public:
    static constexpr int32_t kBoardBar = 50;      // units kept free beside the board
    static constexpr int32_t kButtonSide = 80;    // units
    static constexpr int32_t kToolBarSide = 180;  // units across the tool bar
    static constexpr int32_t kFileBarSide = 90;   // units across the file bar
    static constexpr int32_t kBarSpacing = 4;     // percent
    static constexpr int32_t kMovingA = 1;
    static constexpr int32_t kMovingB = 2;
    static constexpr const char* kTestLevelPath = "levels/test.txt";

    GameSceneEditor();
    ~GameSceneEditor() override;

    void Init(GfSceneParams* params) override;
    void OnPointerDown(int32_t x, int32_t y, int32_t secondButton) override;
    void OnPointerMove(int32_t x, int32_t y, int32_t secondButton) override;
    void OnPointerUp(int32_t x, int32_t y, int32_t secondButton) override;
    void OnLevelCompleted() override {}
    void OnClick(GfGuiControl* control) override;

    // The smallest colour index no pair of the board uses; -1 when all 32 are taken.
    int32_t FirstFreeColour() const;
    // The dot tool's icon shows the colour the next pair gets; unchanged when none is free.
    void UpdateDotToolTint();
    // Unchecks every tool of the bar, then checks this one.
    void SelectTool(GfGuiCheckButton* tool);
    // Drops a half-placed pair.
    void ClearPlaceholders();
    // Equal cells, or cells one step apart along one axis.
    static bool AreNeighbours(const GfVec2i& a, const GfVec2i& b);
    // Writes the board to a level file, making its folder first; false when nothing was
    // written.
    bool WriteLevel(const char* path) const;

    GfGuiHLayout* toolBar = nullptr;  // the GUI tree owns the bars and their buttons
    GfGuiHLayout* fileBar = nullptr;
    GfGuiButton* saveButton = nullptr;
    GfGuiButton* testButton = nullptr;
    GfGuiButton* menuButton = nullptr;
    GfGuiCheckButton* dotTool = nullptr;
    GfGuiCheckButton* connectTool = nullptr;
    GfGuiCheckButton* moveTool = nullptr;
    GfGuiCheckButton* wallTool = nullptr;
    GfGuiCheckButton* bridgeTool = nullptr;
    GfGuiCheckButton* trashTool = nullptr;
    GfGuiCheckButton* tube1Tool = nullptr;
    GfGuiCheckButton* tube2Tool = nullptr;
    GfArray<GCellObject*> placeholders;  // the board's world owns them; 0, 1 or 2
    GDotPair* movingPair = nullptr;      // whose dot is being dragged
    int32_t movingEnd = 0;               // kMovingA or kMovingB
    GGridObject* movingObject = nullptr;
    GfString_c levelPath;
    GfGuiButton* flipXButton = nullptr;
    GfGuiButton* flipYButton = nullptr;

private:
    void BuildBars();
    GfGuiCheckButton* AddTool(const char* icon);
    GfGuiButton* AddFileButton(const char* icon);
    // The pointer on an empty cell: a dot of a new pair, or the checked tool's object.
    void PlaceAt(const GfVec2i& cell);
    void PlaceDot(const GfVec2i& cell);
    // A pair's dot or path cell pressed: delete, move, or draw from there.
    void TakePairAt(GDotPair* pair, const GfVec2i& cell);
    void MoveDotTo(const GfVec2i& cell);
    // Whether a pair other than this one has a dot or a path piece in the cell.
    bool OtherPairHolds(const GDotPair* pair, const GfVec2i& cell) const;
    void SetSelected(const GfVec2i& cell, bool selected);
    void Save();
    void TestPlay();
    void ShowNotReady();
    void ShowNotSaved(const char* path);
};

// The level editor: building its bars, the tools on the board, saving and the test play.
#include "game/scenes/game_scene_editor.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "game/board/dot_palette.h"
#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Turns button clicks and pointer events into edits of one board. Init loads or creates the board
// and builds the two bars. OnClick then leaves one tool checked, and the pointer handlers read the
// checked flags to decide what a press means. A press can start a drawing, a dragged dot or a
// dragged object, moves serve them in that order, and the release clears all three. A new pair
// needs two presses, with its first dot held in placeholders in between. Save and test play both
// write the board through WriteLevel, test play to a path of its own.
GameSceneCreatorFor<GameSceneEditor, kSceneEditor> GfSceneCreator_GameSceneEditor;

constexpr const char* kButtonFace = "skin:button_editor.png";

GfVec2 Point(int32_t x, int32_t y) {
    return GfVec2(static_cast<float>(x), static_cast<float>(y));
}

GfString_c Key(const char* name) {
    return GfString_c(name);
}

GfFont* NormalFont() {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetNormalFont() : nullptr;
}

// The path between quotes on a line below the message.
GfWString PathMessage(const char* message, const char* path) {
    // The message "Level saved at" with the path levels/a.txt gives two lines, the second being
    // 'levels/a.txt' with its quotes.
    GfString_c text(message);
    text.Append("\n'");
    text.Append(path);
    text.Append("'");
    return GfWString(text);
}

}  // namespace

GameSceneEditor::GameSceneEditor() = default;

GameSceneEditor::~GameSceneEditor() {
    // The placeholders belong to the board's world, which the base deletes.
    placeholders.Free();
}

void GameSceneEditor::Init(GfSceneParams* params) {
    GfSceneParams none;
    if (params == nullptr) {
        // An empty set stands in for null, so the lookups below have an object to work on.
        params = &none;
    }
    if (params->Contains(Key("levelPath"))) {
        levelPath = params->Get(Key("levelPath"))->GetString();
    }

    // With nothrow a failed allocation gives null, so it takes the same branch as a level that did
    // not load. levelPath is kept in both cases, and a later Save writes the replacement board to
    // that path.
    board = new (std::nothrow) GBoard(levelPath.c_str(), kBoardBar, skin);
    if (board != nullptr && board->loaded) {
        for (GDotPair* pair : board->pairs) {
            pair->RestoreSolution();
        }
        board->Refresh();
    } else {
        DeleteBoard();
        // Only this branch reads levelSize. The new board is square: 6 gives 6 by 6 cells.
        const int32_t side = params->Get(Key("levelSize"))->GetInt();
        board = new (std::nothrow) GBoard(side, side, kBoardBar, skin);
    }

    // The bars come first, because the tint and the disabling below act on the dotTool made there.
    BuildBars();
    UpdateDotToolTint();
    // A level that already uses every colour leaves no room for another pair.
    if (dotTool != nullptr && FirstFreeColour() < 0) {
        dotTool->SetEnabled(false);
    }
}

void GameSceneEditor::BuildBars() {
    const GfVec2i screen = GfGetScreenSize();
    // A square screen counts as landscape. At 720 by 1280 the tool bar is 720 by 180 at the origin
    // and the file bar starts at y = 1280 - 90 = 1190; in landscape the bars take the two sides
    // instead.
    const bool portrait = screen.y > screen.x;
    toolBar = GfGuiHLayout::CreateUniform(
        GfVec2i(0, 0), portrait ? GfVec2i(screen.x, kToolBarSide) : GfVec2i(kToolBarSide, screen.y),
        kBarSpacing, kGfGuiAlignStart, kGfGuiAlignStart);
    if (toolBar != nullptr) {
        // Eight tools make two rows of four in portrait and four rows of two otherwise. Either way
        // two 80-unit buttons lie across the 180-unit bar, which leaves 20 units for spacing.
        toolBar->itemsPerRow = portrait ? 4 : 2;
        toolBar->contentAlignH = kGfGuiAlignCenter;
        toolBar->contentAlignV = kGfGuiAlignCenter;
        gui->AddChild(toolBar);
        toolBar->BeginUpdate();
    }
    dotTool = AddTool("gui:create_dot.png");
    connectTool = AddTool("gui:connect.png");
    wallTool = AddTool("gui:create_wall.png");
    moveTool = AddTool("gui:move.png");
    bridgeTool = AddTool("gui:create_bridge.png");
    tube1Tool = AddTool("gui:create_tube1.png");
    tube2Tool = AddTool("gui:create_tube2.png");
    trashTool = AddTool("gui:trash.png");
    if (toolBar != nullptr) {
        // The order follows the row length. Cut into fours, this one gives dot, wall and both
        // tubes, then bridge, connect, move and trash. The other, cut into twos, pairs dot with
        // connect, wall with move, tube with tube and bridge with trash.
        GfGuiCheckButton* const tall[] = {dotTool,    wallTool,    tube1Tool, tube2Tool,
                                          bridgeTool, connectTool, moveTool,  trashTool};
        GfGuiCheckButton* const wide[] = {dotTool,   connectTool, wallTool,   moveTool,
                                          tube1Tool, tube2Tool,   bridgeTool, trashTool};
        for (GfGuiCheckButton* tool : portrait ? tall : wide) {
            toolBar->AddChild(tool);
        }
        toolBar->EndUpdate();
    }

    fileBar = GfGuiHLayout::CreateUniform(
        portrait ? GfVec2i(0, screen.y - kFileBarSide) : GfVec2i(screen.x - kFileBarSide, 0),
        portrait ? GfVec2i(screen.x, kFileBarSide) : GfVec2i(kFileBarSide, screen.y), kBarSpacing,
        kGfGuiAlignStart, kGfGuiAlignStart);
    if (fileBar != nullptr) {
        fileBar->itemsPerRow = portrait ? 0 : 1;
        fileBar->contentAlignH = kGfGuiAlignCenter;
        fileBar->contentAlignV = kGfGuiAlignCenter;
        gui->AddChild(fileBar);
        fileBar->BeginUpdate();
    }
    saveButton = AddFileButton("gui:save.png");
    testButton = AddFileButton("gui:test.png");
    flipXButton = AddFileButton("gui:flip_x.png");
    flipYButton = AddFileButton("gui:flip_y.png");
    menuButton = AddFileButton("gui:menu.png");
    if (fileBar != nullptr) {
        for (GfGuiButton* button : {saveButton, testButton, flipXButton, flipYButton, menuButton}) {
            fileBar->AddChild(button);
        }
        fileBar->EndUpdate();
    }
}

// The button is returned unattached, with this scene as its handler so that its clicks reach
// OnClick. A failed creation gives null, which is why code using the tool fields tests them first.
GfGuiCheckButton* GameSceneEditor::AddTool(const char* icon) {
    GfGuiCheckButton* tool =
        GfGuiCheckButton::Create(GfVec2i(0, 0), GfVec2i(kButtonSide, kButtonSide), this,
                                 kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (tool == nullptr) {
        return nullptr;
    }
    tool->faceAnimations.SetState(GfGraphicRef(GfString_c(kButtonFace)), kGfGuiStateNormal,
                                  GfPlayMode::Loop);
    tool->faceTints.Set(kGfGuiStateNormal, buttonNormalColor);
    tool->faceTints.Set(kGfGuiStatePressed, buttonPressedColor);
    // The chosen tool shows its face untinted.
    tool->faceTints.Set(kGfGuiStateChecked, kGfGuiWhite);
    tool->iconAnimations.SetState(GfGraphicRef(GfString_c(icon)), kGfGuiStateNormal,
                                  GfPlayMode::Loop);
    tool->iconTints.Set(kGfGuiStateDisabled, buttonDisabledIconColor);
    return tool;
}

// Built like a tool but without a checked state, since a file button acts at once on its click.
GfGuiButton* GameSceneEditor::AddFileButton(const char* icon) {
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(0, 0), GfVec2i(kButtonSide, kButtonSide),
                                              this, kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (button == nullptr) {
        return nullptr;
    }
    button->faceAnimations.SetState(GfGraphicRef(GfString_c(kButtonFace)), kGfGuiStateNormal,
                                    GfPlayMode::Loop);
    button->faceTints.Set(kGfGuiStateNormal, buttonNormalColor);
    button->faceTints.Set(kGfGuiStatePressed, buttonPressedColor);
    button->iconAnimations.SetState(GfGraphicRef(GfString_c(icon)), kGfGuiStateNormal,
                                    GfPlayMode::Loop);
    button->iconTints.Set(kGfGuiStateDisabled, buttonDisabledIconColor);
    return button;
}

// Marks the used colours as bits and returns the lowest clear one: colours 0, 1 and 3 give the
// mask 0xB and the result 2. A deleted pair's colour is therefore taken again before higher ones.
// Without a board the result is 0.
int32_t GameSceneEditor::FirstFreeColour() const {
    uint32_t used = 0;
    if (board != nullptr) {
        for (const GDotPair* pair : board->pairs) {
            // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so a
            // colour outside the palette is skipped and does not count as used.
            if (pair->colour >= 0 && pair->colour < DotPalette::kColours) {
                used |= 1u << pair->colour;
            }
        }
    }
    for (int32_t c = 0; c < DotPalette::kColours; ++c) {
        if ((used & (1u << c)) == 0) {
            return c;
        }
    }
    return -1;
}

// Has to run after the set of pairs changes, as it does after loading, deleting a pair and adding
// one.
void GameSceneEditor::UpdateDotToolTint() {
    const int32_t colour = FirstFreeColour();
    if (dotTool != nullptr && colour >= 0) {
        dotTool->iconTints.Set(kGfGuiStateNormal, DotPalette::Get(colour));
    }
}

void GameSceneEditor::SelectTool(GfGuiCheckButton* tool) {
    if (toolBar != nullptr) {
        const int count = toolBar->children.Count();
        for (int i = 0; i < count; ++i) {
            // The bar stores plain controls, so the cast picks out those that have a checked flag.
            if (auto* other = dynamic_cast<GfGuiCheckButton*>(toolBar->children.At(i))) {
                other->checked = false;
            }
        }
    }
    if (tool != nullptr) {
        tool->checked = true;
    }
}

void GameSceneEditor::ClearPlaceholders() {
    for (GCellObject* dot : placeholders) {
        dot->Kill();
    }
    // Forgets the killed dots, so this must come after the loop.
    placeholders.count = 0;
}

bool GameSceneEditor::AreNeighbours(const GfVec2i& a, const GfVec2i& b) {
    const int32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    // Counts steps along both axes: (2,3) and (2,4) give 1 and are neighbours, while the diagonal
    // (2,3) and (3,4) gives 2 and is not.
    return dx + dy <= 1;
}

bool GameSceneEditor::WriteLevel(const char* path) const {
    if (board == nullptr || path == nullptr || path[0] == '\0') {
        return false;
    }
    // A level shipped only in the archive has no folder of its own under data/ yet.
    const GfFileImpl target(path);
    const std::filesystem::path folder = std::filesystem::path(target.GetPath()).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        // This overload reports a failure in error instead of throwing a filesystem error. The
        // code is not examined, because SaveLevel's own result decides what the caller is told.
        std::filesystem::create_directories(folder, error);
    }
    return board->SaveLevel(path);
}

void GameSceneEditor::OnClick(GfGuiControl* control) {
    if (control == nullptr) {
        return;
    }
    // A waiting first dot survives a click on the dot tool. Other buttons drop it, so saving,
    // testing or flipping never meets a half-placed pair.
    if (control != dotTool) {
        ClearPlaceholders();
    }
    // control is not null here, so a tool that could not be created cannot match.
    for (GfGuiCheckButton* tool :
         {dotTool, connectTool, moveTool, wallTool, bridgeTool, trashTool, tube1Tool, tube2Tool}) {
        if (control == tool) {
            SelectTool(tool);
            return;
        }
    }
    if (control == testButton) {
        TestPlay();
    } else if (control == saveButton) {
        Save();
    } else if (control == menuButton) {
        if (GfGame* game = GfGame::Instance()) {
            // Leaves without saving the board or asking about it.
            game->PopScene();
        }
    } else if (control == flipXButton) {
        if (board != nullptr) {
            board->FlipX();
        }
    } else if (control == flipYButton) {
        if (board != nullptr) {
            board->FlipY();
        }
    }
}

void GameSceneEditor::TestPlay() {
    // Less strict than Save: the pairs must be connected, but cells may still be empty.
    if (board == nullptr || !board->AllPairsConnected()) {
        ShowNotReady();
        return;
    }
    // An old test level must never be played in place of this board.
    if (!WriteLevel(kTestLevelPath)) {
        ShowNotSaved(kTestLevelPath);
        return;
    }
    GfSceneParams params;
    params.Insert(Key("testMode"), GfVar(true), false);
    // The game scene receives the path and not the board, so it plays what was just written.
    params.Insert(Key("levelPath"), GfVar(kTestLevelPath), false);
    if (GfGame* game = GfGame::Instance()) {
        game->PushScene(kSceneGame, params, false);
    }
}

void GameSceneEditor::Save() {
    if (board == nullptr || !board->AllPairsConnected() || !board->IsFilled()) {
        ShowNotReady();
        return;
    }
    if (!WriteLevel(levelPath.c_str())) {
        ShowNotSaved(levelPath.c_str());
        return;
    }
    ShowOkBox(PathMessage("Level saved at", levelPath.c_str()), SceneText("SUCCESS"), nullptr,
              NormalFont());
}

void GameSceneEditor::ShowNotReady() {
    ShowOkBox(SceneText("ERROR"), SceneText("ERROR_CONNECT_ALL_DOTS"), nullptr, NormalFont());
}

void GameSceneEditor::ShowNotSaved(const char* path) {
    ShowOkBox(PathMessage("Level not saved at", path), SceneText("ERROR"), nullptr, NormalFont());
}

void GameSceneEditor::OnPointerDown(int32_t x, int32_t y, int32_t /*secondButton*/) {
    if (board == nullptr) {
        return;
    }
    drawing.Stop();
    GfVec2i cell;
    if (!board->CellUnderPoint(Point(x, y), &cell)) {
        return;
    }
    // An object and a pair's path can share a cell, so both are looked up, and before anything is
    // changed.
    GGridObject* object = board->ObjectAt(cell);
    GDotPair* pair = board->PairAt(cell);
    // While the first dot of a new pair waits for its partner, only empty cells answer.
    if (placeholders.count != 1) {
        if (object != nullptr) {
            if (moveTool != nullptr && moveTool->checked) {
                // Only remembers the object; OnPointerMove does the moving.
                movingObject = object;
            } else if (trashTool != nullptr && trashTool->checked) {
                board->RemoveObject(object);
            }
        }
        // With the wall tool checked a press on a pair leaves it alone, and the test further down
        // then places no wall there either.
        if (pair != nullptr && (wallTool == nullptr || !wallTool->checked)) {
            TakePairAt(pair, cell);
        }
    }
    // These are the findings from before the press took effect. A cell emptied by the trash tool
    // still counts as occupied, so one press cannot both remove and place.
    if (pair != nullptr || object != nullptr) {
        return;
    }
    PlaceAt(cell);
}

void GameSceneEditor::TakePairAt(GDotPair* pair, const GfVec2i& cell) {
    const bool trash = trashTool != nullptr && trashTool->checked;
    if (pair->IsEndpoint(cell)) {
        if (trash) {
            // The pair leaves the board before it is deleted, and the tint is updated after that,
            // so the freed colour is already available. It also guarantees a colour for the next
            // pair, hence the dot tool is enabled again.
            board->RemovePair(pair);
            delete pair;
            UpdateDotToolTint();
            if (dotTool != nullptr) {
                dotTool->SetEnabled(true);
            }
            return;
        }
        if (moveTool != nullptr && moveTool->checked) {
            movingPair = pair;
            // The path keeps the part that leads from the dot that stays.
            if (cell == pair->endpointA) {
                movingEnd = kMovingA;
                // The path must start at the dot that stays before it is cut, or the cut would
                // keep the wrong part.
                pair->ReverseToStartAtB();
                pair->TruncateAt(cell);
                // The mark goes on the dot that stays. OnPointerUp clears both ends, so it need
                // not know which one was marked.
                SetSelected(pair->endpointB, true);
            } else {
                movingEnd = kMovingB;
                pair->ReverseToStartAtA();
                pair->TruncateAt(cell);
                SetSelected(pair->endpointA, true);
            }
        } else {
            // Drawing from a dot starts over: the old path is dropped first, so the pressed dot
            // becomes the first point, whichever end it is.
            pair->path.count = 0;
            pair->complete = false;
            drawing.pair = pair;
            pair->AddPoint(cell);
            drawing.head = cell;
        }
    } else {
        // PrepareCut needs the path while it is still whole, so it precedes the cut. The pressed
        // cell is then added back as the head, except with the trash tool, where the head is the
        // last point left. A drag can extend the path in both cases.
        pair->PrepareCut(cell);
        pair->TruncateAt(cell);
        drawing.pair = pair;
        if (trash) {
            pair->LastPoint(&drawing.head);
        } else {
            pair->AddPoint(cell);
            drawing.head = cell;
        }
    }
    board->Refresh();
}

void GameSceneEditor::PlaceAt(const GfVec2i& cell) {
    // Covers tools that could not be created. The connect, move and trash tools are not tested
    // below, so they place nothing on an empty cell.
    auto checked = [](const GfGuiCheckButton* tool) { return tool != nullptr && tool->checked; };
    if (checked(dotTool)) {
        PlaceDot(cell);
    } else if (checked(wallTool)) {
        board->AddWall(cell.x, cell.y);
    } else if (checked(bridgeTool)) {
        board->AddBridge(cell.x, cell.y);
    } else if (checked(tube1Tool)) {
        board->AddTube(cell.x, cell.y, 0);
    } else if (checked(tube2Tool)) {
        board->AddTube(cell.x, cell.y, 1);
    }
}

void GameSceneEditor::PlaceDot(const GfVec2i& cell) {
    // A pair's dots may not touch. With the first at (2,2), a press on (2,3) is ignored and the
    // first keeps waiting, while (3,3) is accepted.
    if (placeholders.count == 1 && AreNeighbours(cell, placeholders[0]->Cell())) {
        return;
    }
    // Every colour taken: no dot of a 33rd pair, whose colour would lie past the palette.
    const int32_t colour = FirstFreeColour();
    if (colour < 0) {
        return;
    }
    // A placeholder is not yet a pair, so its colour still counts as free and the second press
    // finds the same colour as the first.
    GCellObject* dot = board->AddDotPlaceholder(cell.x, cell.y, colour);
    if (dot == nullptr) {
        return;
    }
    if (placeholders.PushBack(dot) < 0) {
        // A dot that did not get into the list would be missed by ClearPlaceholders, so it is
        // killed here.
        dot->Kill();
        return;
    }
    if (placeholders.count == 1) {
        dot->editorSelected = true;
        return;
    }
    // The pair takes its cells from the placeholders, so they can be cleared only afterwards.
    board->AddPair(colour, placeholders[0]->Cell(), placeholders[1]->Cell());
    ClearPlaceholders();
    // The pair just added took the last colour. The dot tool is switched off and connect takes
    // over, so the next press draws instead of placing.
    if (FirstFreeColour() < 0 && dotTool != nullptr) {
        dotTool->SetEnabled(false);
        dotTool->checked = false;
        SelectTool(connectTool);
    }
    UpdateDotToolTint();
}

void GameSceneEditor::OnPointerMove(int32_t x, int32_t y, int32_t /*secondButton*/) {
    if (board == nullptr) {
        return;
    }
    if (drawing.IsDrawing()) {
        // The editor draws silently; a completed pair ends the drawing by itself.
        drawing.ExtendPath(*board, Point(x, y));
        return;
    }
    GfVec2i cell;
    if (!board->CellUnderPoint(Point(x, y), &cell)) {
        return;
    }
    if (movingPair != nullptr) {
        MoveDotTo(cell);
    } else if (movingObject != nullptr) {
        // An occupied cell is passed over: the object waits at its last free cell until the
        // pointer reaches another one.
        if (board->PairAt(cell) == nullptr && board->ObjectAt(cell) == nullptr) {
            movingObject->SetCell(cell);
        }
    }
}

void GameSceneEditor::MoveDotTo(const GfVec2i& cell) {
    // The moving pair's own cells do not block it, so a dot can be dragged back along its own
    // path, which the cut below shortens.
    if (OtherPairHolds(movingPair, cell) || board->ObjectAt(cell) != nullptr) {
        return;
    }
    movingPair->TruncateAt(cell);
    if (movingEnd == kMovingA) {
        // Keeps the rule of PlaceDot while dragging: with B at (4,4), moving A onto (4,3) leaves A
        // where it was.
        if (!AreNeighbours(cell, movingPair->endpointB)) {
            movingPair->endpointA = cell;
        }
    } else if (!AreNeighbours(cell, movingPair->endpointA)) {
        movingPair->endpointB = cell;
    }
    board->Refresh();
}

bool GameSceneEditor::OtherPairHolds(const GDotPair* pair, const GfVec2i& cell) const {
    for (const GDotPair* other : board->pairs) {
        if (other == pair) {
            continue;
        }
        // Dots are tested apart from the path, because an unfinished path does not reach both of
        // them.
        if (other->IsEndpoint(cell)) {
            return true;
        }
        for (const GfVec2i& point : other->path) {
            if (point == cell) {
                return true;
            }
        }
    }
    return false;
}

void GameSceneEditor::SetSelected(const GfVec2i& cell, bool selected) {
    if (GCellObject* object = board->CellAt(cell)) {
        object->editorSelected = selected;
    }
}

void GameSceneEditor::OnPointerUp(int32_t /*x*/, int32_t /*y*/, int32_t /*secondButton*/) {
    if (board != nullptr && movingPair != nullptr) {
        // Needs movingPair, so it precedes the reset. movingEnd may keep its old value, since it
        // is read only while a pair is moving.
        SetSelected(movingPair->endpointA, false);
        SetSelected(movingPair->endpointB, false);
    }
    drawing.Stop();
    movingPair = nullptr;
    movingObject = nullptr;
}

// The level editor headless: what it opens, placing pairs and the colour limit, drawing,
// moving dots and objects, the trash, mirroring, the one-tool group, saving and its failures,
// the test play and leaving; and the set-up screen's buttons.
#include "game/scenes/game_scene_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/board/dot_palette.h"
#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/scenes/choose_level_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/setup_dev_editor_scene.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/scenes/play_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// Scene id under which gBelowCreator registers the probe scene. SetUp switches to it, so each
// editor or set-up screen is pushed over a known scene and there is something to uncover when it
// leaves.
constexpr int32_t kBelow = 954;
GfTestSceneCreator<PlayProbeScene> gBelowCreator(kBelow);

// Copies the text up to its first null into a standard string, so that two texts compare by
// content.
std::u16string Str(const GfWString& s) {
    return std::u16string(s.c_str());
}

// The result is a copy, so a test can take a pair's path, go on drawing and later compare the path
// with how it was before.
std::vector<GfVec2i> Cells(const GfArray<GfVec2i>& list) {
    return std::vector<GfVec2i>(list.begin(), list.end());
}

bool Equal(const GfColorRGBA& a, const GfColorRGBA& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Runs the editor the way a player would: Open pushes it over the probe and keeps it in scene, and
// the helpers turn board cells and GUI controls into pointer events at their screen positions.
// Each event is followed by a step, so its effect can be checked right after the call. Open must
// come before At, Tap, Drag, Tools or Checked, since these read scene, which is null until then.
// Expectations are then made on the editor's own board, on the scene on top of the stack and on
// files in the data folder.
class EditorTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        game->SwitchScene(kBelow);
        Step();
        // The static cast is unchecked and relies on kBelow having been registered with
        // PlayProbeScene; the step has to run first so that the probe is the top scene.
        below = static_cast<PlayProbeScene*>(game->GetTopScene());
    }

    // The editor pushed over the probe as the level choice pushes it, its camera settled.
    GameSceneEditor* Open(const char* path, int32_t size) {
        // A null path leaves levelPath out of the parameters altogether, while "" passes an empty
        // one; the tests cover both.
        GfSceneParams params;
        if (path != nullptr) {
            params.Insert(GfString_c("levelPath"), GfVar(path), false);
        }
        params.Insert(GfString_c("levelSize"), GfVar(size), false);
        game->PushScene(kSceneEditor, params, false);
        // At works from the view matrix, so pointer positions taken before the camera has settled
        // could land on other cells later.
        Step(40);
        // Each call replaces scene, so the helpers act on the editor opened last. If another scene
        // is on top the result is null, which is why callers assert it before going on.
        scene = dynamic_cast<GameSceneEditor*>(game->GetTopScene());
        return scene;
    }
    // The size is a fallback: a level that loads brings its own. The mirroring test opens a 4 x 2
    // level with the default 4 here, and its rows mirror within a height of 2.
    GameSceneEditor* OpenText(const char* text, int32_t size = 4) {
        WriteData("levels/edit/fixture.txt", text);
        return Open("levels/edit/fixture.txt", size);
    }

    // Cells are 100 world units wide and the pointer aims at their middle: cell (2,1) is world
    // point (250,150), which the view matrix takes to the screen. The cast drops the fraction,
    // which is harmless so near the centre.
    GfVec2i At(const GfVec2i& cell) const {
        const GfVec2 p = scene->board->world->GetViewMatrix().Apply(
            GfVec2(100.0f * static_cast<float>(cell.x) + 50.0f,
                   100.0f * static_cast<float>(cell.y) + 50.0f));
        return GfVec2i(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }
    // The position is worked out anew for each event, and the step lets the editor handle this one
    // before the next is sent.
    void Pointer(const GfVec2i& cell, int32_t kind, int32_t secondButton = 0) {
        const GfVec2i p = At(cell);
        game->OnPointerEvent(p.x, p.y, secondButton, kind);
        Step();
    }
    void Tap(const GfVec2i& cell) {
        Pointer(cell, GfScene::kPointerDown);
        Pointer(cell, GfScene::kPointerUp);
    }
    // Pressed on the first cell, moved through every cell, released on the last.
    void Drag(const std::vector<GfVec2i>& cells, int32_t secondButton = 0) {
        // The list must not be empty. The loop begins with the pressed cell again, so the first
        // move stays where the press was. Cells need not be neighbours: a drag given just (0,0)
        // and (4,0) makes one jump, and the board fills in the cells between.
        Pointer(cells.front(), GfScene::kPointerDown, secondButton);
        for (const GfVec2i& cell : cells) {
            Pointer(cell, GfScene::kPointerMove, secondButton);
        }
        Pointer(cells.back(), GfScene::kPointerUp, secondButton);
    }
    // A click on a control of the GUI, as the player makes it, and the step that reports it.
    void Press(GfGuiControl* control) {
        // Going through the screen position means that a disabled control stays out of reach, as
        // for a player. Tests that want to get past that call SelectTool or OnClick directly.
        const GfVec2i p = ScreenCentre(control);
        Click(p.x, p.y);
        Step();
    }
    std::vector<GfGuiCheckButton*> Tools() const {
        // The order matters to two tests: toolOrder holds indices into this list, and the one-tool
        // test relies on tube2Tool being last.
        return {scene->dotTool,    scene->connectTool, scene->moveTool,  scene->wallTool,
                scene->bridgeTool, scene->trashTool,   scene->tube1Tool, scene->tube2Tool};
    }
    // Collects whatever is checked instead of stopping at the first, so comparing with a
    // one-element list proves both which tool is on and that no other is.
    std::vector<GfGuiCheckButton*> Checked() const {
        std::vector<GfGuiCheckButton*> on;
        for (GfGuiCheckButton* tool : Tools()) {
            if (tool->checked) {
                on.push_back(tool);
            }
        }
        return on;
    }
    // Null when something other than a message box is on top, so a test can tell that no box
    // opened.
    MessageBoxScene* Box() const { return dynamic_cast<MessageBoxScene*>(game->GetTopScene()); }
    // The box on top says the board is not ready; it is closed again.
    void ExpectNotReadyBox() {
        MessageBoxScene* box = Box();
        // A fatal failure here leaves just this helper; the calling test goes on.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Str(box->title), Str(SceneText("ERROR_CONNECT_ALL_DOTS")));
        EXPECT_EQ(Str(box->text), Str(SceneText("ERROR")));
        // Without closing the box and stepping, the editor would not be the top scene again when
        // the caller goes on.
        box->CloseOk();
        Step();
    }
    std::string ReadData(const std::string& path) const {
        // Binary mode keeps the "\n\r" line ends as written, so that saved files can be compared
        // byte for byte. A file that cannot be opened reads as an empty string.
        std::ifstream in(dir_ + "/data/" + path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool DataExists(const std::string& path) const {
        // True for folders as well as files; the saving test uses it to see that the level's
        // folder is not there yet.
        return std::filesystem::exists(dir_ + "/data/" + path);
    }
    // A 2 x 2 board solved along its top row, walls on the bottom row: complete and filled.
    void MakeSolvedBoard() {
        scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(1, 0));
        scene->board->AddWall(0, 1);
        scene->board->AddWall(1, 1);
        Drag({GfVec2i(0, 0), GfVec2i(1, 0)});
        ASSERT_TRUE(scene->board->pairs[0]->complete);
    }

    PlayProbeScene* below = nullptr;
    GameSceneEditor* scene = nullptr;
};

// Covers a missing file, an empty path, no path at all and a level that breaks off half-way. Each
// must end in a square board of the size handed to Open.
TEST_F(EditorTest, ALevelThatDoesNotLoadGivesAnEmptyBoardOfTheGivenSize) {
    struct Case {
        const char* path;
        const char* text;  // written at the path when not null
        int32_t size;
    };
    // In the last case the header and the pair are sound, but two objects are announced and one
    // follows. Keeping what was read would give a 4 x 1 board with one pair; the checks want 3 x 3
    // with none.
    const Case cases[] = {
        {"levels/edit/none.txt", nullptr, 6},
        {"", nullptr, 5},
        {nullptr, nullptr, 7},
        // Its objects fail: the board that was read is dropped too.
        {"levels/edit/short.txt", "{(4,1),1}\n{4,(0,0)(1,0)(2,0)(3,0)}\n{2}\n{WALL,(0,0)}\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path != nullptr ? c.path : "(no path)");
        if (c.text != nullptr) {
            WriteData(c.path, c.text);
        }
        ASSERT_NE(Open(c.path, c.size), nullptr);
        EXPECT_EQ(scene->board->width, c.size);
        EXPECT_EQ(scene->board->height, c.size);
        EXPECT_EQ(scene->board->pairs.count, 0);
        EXPECT_EQ(scene->board->objects.count, 0);
        EXPECT_TRUE(Checked().empty());
        // With no pairs, colour 0 is the lowest free one, so the dot tool carries the first
        // palette colour.
        EXPECT_TRUE(Equal(scene->dotTool->iconTints.Get(kGfGuiStateNormal), DotPalette::Get(0)));
        // Takes this editor off the stack so that the next case opens over the probe again, not
        // over an older editor.
        game->PopScene();
        Step();
    }
}

// A level's stored solutions come up as drawn paths, so its pairs are complete from the start. Two
// pairs take colours 0 and 1 in file order, which leaves 2 as the next.
TEST_F(EditorTest, ALoadedLevelShowsItsSolutionsAndTheNextColourOnTheDotTool) {
    ASSERT_NE(OpenText("{(3,2),2}\n{3,(0,0)(1,0)(2,0)}\n{3,(2,1)(1,1)(0,1)}\n{0}\n"), nullptr);
    ASSERT_EQ(scene->board->pairs.count, 2);
    for (GDotPair* pair : scene->board->pairs) {
        EXPECT_TRUE(pair->complete);
        EXPECT_EQ(Cells(pair->path), Cells(pair->solution));
    }
    EXPECT_EQ(scene->FirstFreeColour(), 2);
    EXPECT_TRUE(Equal(scene->dotTool->iconTints.Get(kGfGuiStateNormal), DotPalette::Get(2)));
    EXPECT_TRUE(scene->dotTool->IsEnabled());
}

// Follows the dot tool from the first tap, which leaves a waiting dot in placeholders, to the
// second, which turns it into a pair on the board.
TEST_F(EditorTest, TwoDotsApartMakeAPairOfTheLowestFreeColourAndANeighbourIsRefused) {
    ASSERT_NE(Open(nullptr, 6), nullptr);
    Press(scene->dotTool);
    ASSERT_EQ(Checked(), std::vector<GfGuiCheckButton*>{scene->dotTool});

    Tap(GfVec2i(1, 1));
    ASSERT_EQ(scene->placeholders.count, 1);
    // Kept to show that a refused tap leaves this very dot waiting and does not replace it with a
    // new one.
    GCellObject* first = scene->placeholders[0];
    EXPECT_TRUE(first->editorSelected);  // the cross shows where the partner may not go
    // The same cell and the four next to it are refused; the first dot stays.
    for (const GfVec2i& cell :
         {GfVec2i(1, 1), GfVec2i(2, 1), GfVec2i(0, 1), GfVec2i(1, 0), GfVec2i(1, 2)}) {
        Tap(cell);
        EXPECT_EQ(scene->placeholders.count, 1);
        EXPECT_EQ(scene->placeholders[0], first);
        EXPECT_EQ(scene->board->pairs.count, 0);
    }
    // A diagonal neighbour is not next to it.
    Tap(GfVec2i(2, 2));
    EXPECT_EQ(scene->placeholders.count, 0);
    ASSERT_EQ(scene->board->pairs.count, 1);
    GDotPair* pair = scene->board->pairs[0];
    EXPECT_EQ(pair->colour, 0);
    EXPECT_EQ(pair->endpointA, GfVec2i(1, 1));
    EXPECT_EQ(pair->endpointB, GfVec2i(2, 2));
    EXPECT_TRUE(Equal(scene->dotTool->iconTints.Get(kGfGuiStateNormal), DotPalette::Get(1)));

    // Two more pairs; the middle one deleted gives its colour to the next.
    Tap(GfVec2i(4, 0));
    // This pair gets colour 1 and the next one colour 2. Deleting the middle one leaves 0 and 2 in
    // use, so the lowest free colour is 1 again.
    Tap(GfVec2i(4, 2));
    Tap(GfVec2i(0, 4));
    Tap(GfVec2i(2, 4));
    ASSERT_EQ(scene->board->pairs.count, 3);
    Press(scene->trashTool);
    Tap(GfVec2i(4, 2));
    ASSERT_EQ(scene->board->pairs.count, 2);
    EXPECT_EQ(scene->FirstFreeColour(), 1);
    Press(scene->dotTool);
    Tap(GfVec2i(5, 5));
    Tap(GfVec2i(3, 5));
    ASSERT_EQ(scene->board->pairs.count, 3);
    // The new pair is appended at index 2 yet has colour 1: after a deletion, a pair's place in
    // the list no longer tells its colour.
    EXPECT_EQ(scene->board->pairs[2]->colour, 1);

    // A half-placed pair is dropped by any other button; the board's world deletes its dot.
    Tap(GfVec2i(5, 0));
    ASSERT_EQ(scene->placeholders.count, 1);
    first = scene->placeholders[0];
    // The handler is called directly, with no step after it, so the dropped dot can still be read
    // through first: it is marked dead but the world has not yet had a step in which to delete it.
    scene->OnClick(scene->flipYButton);
    EXPECT_EQ(scene->placeholders.count, 0);
    EXPECT_TRUE(first->IsDead());
    EXPECT_EQ(scene->board->pairs.count, 3);
}

// Fills the palette to one short of its limit, places the last pair by hand, then frees one
// colour. The dot tool's enabled state has to follow both ways.
TEST_F(EditorTest, TheThirtySecondPairDisablesTheDotToolAndTheTrashGivesItBack) {
    ASSERT_NE(Open(nullptr, 16), nullptr);
    for (int32_t c = 0; c < 31; ++c) {
        // Packs upright pairs into rows 0 to 3: c = 7 gives (7,0) and (7,1), c = 20 gives (4,2)
        // and (4,3). AddPair puts dots side by side, which the dot tool would refuse; the rows
        // below stay free for the taps.
        scene->board->AddPair(c, GfVec2i(c % 16, 2 * (c / 16)), GfVec2i(c % 16, 2 * (c / 16) + 1));
    }
    Press(scene->dotTool);
    Tap(GfVec2i(0, 10));
    Tap(GfVec2i(5, 12));
    ASSERT_EQ(scene->board->pairs.count, 32);
    EXPECT_EQ(scene->board->pairs[31]->colour, 31);
    // -1 means that none of the 32 colours, 0 to 31, is left.
    EXPECT_EQ(scene->FirstFreeColour(), -1);
    EXPECT_FALSE(scene->dotTool->IsEnabled());
    // Placing the last pair also moves the selection on to the connect tool, so the disabled tool
    // does not stay checked.
    EXPECT_EQ(Checked(), std::vector<GfGuiCheckButton*>{scene->connectTool});
    // The tool is out of reach, and even checked it places nothing.
    Press(scene->dotTool);
    EXPECT_FALSE(scene->dotTool->checked);
    // Checks the tool past its disabled state, to show that placing has its own guard and does not
    // depend on the button alone.
    scene->SelectTool(scene->dotTool);
    Tap(GfVec2i(8, 14));
    EXPECT_EQ(scene->placeholders.count, 0);
    EXPECT_EQ(scene->board->pairs.count, 32);

    Press(scene->trashTool);
    Tap(GfVec2i(7, 1));  // a dot of the pair of colour 7
    ASSERT_EQ(scene->board->pairs.count, 31);
    EXPECT_TRUE(scene->dotTool->IsEnabled());
    // The freed colour is the lowest free one, so it is offered at once and the tool takes its
    // tint.
    EXPECT_EQ(scene->FirstFreeColour(), 7);
    EXPECT_TRUE(Equal(scene->dotTool->iconTints.Get(kGfGuiStateNormal), DotPalette::Get(7)));
}

// The limit has to be applied on opening too, not just when a pair is placed. No tool is checked
// at first, and a click on the disabled dot tool must leave it so.
TEST_F(EditorTest, ALevelWithEveryColourTakenOpensWithTheDotToolDisabled) {
    std::string text = "{(64,1),32}\n";
    for (int i = 0; i < 32; ++i) {
        // Pair i fills two cells of the single row, so 32 pairs fill its 64 cells: i = 3 writes
        // {2,(6,0)(7,0)}.
        text += "{2,(" + std::to_string(2 * i) + ",0)(" + std::to_string(2 * i + 1) + ",0)}\n";
    }
    text += "{0}\n";
    ASSERT_NE(OpenText(text.c_str()), nullptr);
    ASSERT_EQ(scene->board->pairs.count, 32);
    EXPECT_EQ(scene->FirstFreeColour(), -1);
    EXPECT_FALSE(scene->dotTool->IsEnabled());
    Press(scene->dotTool);
    EXPECT_TRUE(Checked().empty());
}

TEST_F(EditorTest, PathsAreDrawnByTheGamesRulesButNotWithTheWallToolOrAHalfPlacedPair) {
    ASSERT_NE(Open(nullptr, 5), nullptr);
    // The row runs along y = 0 and the column along x = 2 from y = 1 down, so they do not meet
    // until the column is drawn one cell further, to (2,0).
    GDotPair* row = scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(4, 0));
    GDotPair* column = scene->board->AddPair(1, GfVec2i(2, 1), GfVec2i(2, 4));
    // No tool needed: a drag from a dot draws, with either button (the editor does not pan).
    Drag({GfVec2i(0, 0), GfVec2i(4, 0)}, 1);
    EXPECT_TRUE(row->complete);
    EXPECT_EQ(row->path.count, 5);
    // Drawn from the other dot, through the row: the row is cut there.
    Press(scene->connectTool);
    Drag({GfVec2i(2, 4), GfVec2i(2, 1)});
    EXPECT_TRUE(column->complete);
    Drag({GfVec2i(2, 1), GfVec2i(2, 0)});
    // Cell (2,0) now belongs to the column's path, and two paths cannot share a plain cell, so the
    // row loses its connection.
    EXPECT_FALSE(row->complete);
    EXPECT_EQ(column->path.items[column->path.count - 1], GfVec2i(2, 0));
    // Copies taken before the drags that must have no effect; both paths are compared with them at
    // the end.
    const std::vector<GfVec2i> rowPath = Cells(row->path);
    const std::vector<GfVec2i> columnPath = Cells(column->path);

    // With the wall tool, or while a first dot waits, a press on a pair changes nothing.
    Press(scene->wallTool);
    // The drag starts on a dot and passes over free cells. It must neither draw a path nor leave
    // walls behind, hence the object count of 0 below.
    Drag({GfVec2i(0, 0), GfVec2i(0, 1), GfVec2i(1, 1)});
    Press(scene->dotTool);
    Tap(GfVec2i(4, 4));
    ASSERT_EQ(scene->placeholders.count, 1);
    // Neither end of this drag can finish the waiting pair: (2,4) is the column's own dot and
    // (3,4) is next to the first dot at (4,4).
    Drag({GfVec2i(2, 4), GfVec2i(3, 4)});
    EXPECT_EQ(Cells(row->path), rowPath);
    EXPECT_EQ(Cells(column->path), columnPath);
    EXPECT_EQ(scene->board->objects.count, 0);
    EXPECT_EQ(scene->placeholders.count, 1);
}

// Picks up one dot of a solved pair and tries cells of each forbidden sort. A refused move leaves
// the dot where it last was, and the drag goes on.
TEST_F(EditorTest, ADraggedDotStaysOffItsPartnerOtherPairsAndObjects) {
    ASSERT_NE(Open(nullptr, 6), nullptr);
    GDotPair* moved = scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(0, 3));
    scene->board->AddPair(1, GfVec2i(3, 0), GfVec2i(3, 3));
    scene->board->AddWall(5, 5);
    Drag({GfVec2i(0, 0), GfVec2i(0, 3)});
    Drag({GfVec2i(3, 0), GfVec2i(3, 3)});
    ASSERT_TRUE(moved->complete);
    Press(scene->moveTool);

    Pointer(GfVec2i(0, 0), GfScene::kPointerDown);
    // The path keeps what leads from the dot that stays, whose cell shows the cross.
    EXPECT_EQ(Cells(moved->path), (std::vector<GfVec2i>{{0, 3}, {0, 2}, {0, 1}}));
    EXPECT_TRUE(scene->board->CellAt(GfVec2i(0, 3))->editorSelected);
    struct Move {
        GfVec2i to;
        GfVec2i a;  // where dot A is then
    };
    // The order counts, as each refused entry expects the last accepted cell. After (1,0) four
    // refusals follow, then (4,4) shows that they did not end the drag.
    const Move moves[] = {
        {{1, 0}, {1, 0}},  // free
        {{3, 0}, {1, 0}},  // the other pair's dot
        {{3, 1}, {1, 0}},  // the other pair's path
        {{5, 5}, {1, 0}},  // a wall
        {{1, 3}, {1, 0}},  // next to the partner
        {{4, 4}, {4, 4}},  // free again
    };
    for (const Move& s : moves) {
        Pointer(s.to, GfScene::kPointerMove);
        EXPECT_EQ(moved->endpointA, s.a) << s.to.x << "," << s.to.y;
        EXPECT_EQ(moved->endpointB, GfVec2i(0, 3));
    }
    // Onto its own path: the path is cut there.
    Pointer(GfVec2i(0, 1), GfScene::kPointerMove);
    EXPECT_EQ(moved->endpointA, GfVec2i(0, 1));
    // Cell (0,1) is the far end of the kept path, so it goes to the dot and two cells remain. It
    // is two cells from the partner, so the neighbour rule does not refuse it.
    EXPECT_EQ(Cells(moved->path), (std::vector<GfVec2i>{{0, 3}, {0, 2}}));
    EXPECT_TRUE(scene->board->CellAt(GfVec2i(0, 3))->editorSelected);
    // Nor onto the partner itself.
    Pointer(GfVec2i(0, 3), GfScene::kPointerMove);
    EXPECT_EQ(moved->endpointA, GfVec2i(0, 1));
    Pointer(GfVec2i(0, 1), GfScene::kPointerUp);
    // The cross lasts as long as the drag: after the release neither dot's cell may keep it.
    EXPECT_FALSE(scene->board->CellAt(GfVec2i(0, 3))->editorSelected);
    EXPECT_FALSE(scene->board->CellAt(GfVec2i(0, 1))->editorSelected);
    // Moving the pointer now moves nothing.
    Pointer(GfVec2i(2, 5), GfScene::kPointerMove);
    EXPECT_EQ(moved->endpointA, GfVec2i(0, 1));

    // Dot B moves the same way, and A keeps the path.
    Pointer(GfVec2i(0, 3), GfScene::kPointerDown);
    // The cross now marks A at (0,1), where the first drag left it, since A is the dot that stays.
    EXPECT_TRUE(scene->board->CellAt(GfVec2i(0, 1))->editorSelected);
    Pointer(GfVec2i(1, 5), GfScene::kPointerMove);
    Pointer(GfVec2i(1, 5), GfScene::kPointerUp);
    EXPECT_EQ(moved->endpointB, GfVec2i(1, 5));
    EXPECT_EQ(moved->endpointA, GfVec2i(0, 1));
}

TEST_F(EditorTest, AnObjectIsDraggedOnlyOntoFreeCells) {
    ASSERT_NE(Open(nullptr, 6), nullptr);
    scene->board->AddPair(0, GfVec2i(3, 0), GfVec2i(3, 3));
    Drag({GfVec2i(3, 0), GfVec2i(3, 3)});
    GGridObject* wall = scene->board->AddWall(5, 5);
    scene->board->AddBridge(4, 4);
    Press(scene->moveTool);
    Pointer(GfVec2i(5, 5), GfScene::kPointerDown);
    // One cell of each sort that counts as taken: a path cell, a dot and another object.
    for (const GfVec2i& taken : {GfVec2i(3, 2), GfVec2i(3, 0), GfVec2i(4, 4)}) {
        Pointer(taken, GfScene::kPointerMove);
        EXPECT_EQ(wall->Cell(), GfVec2i(5, 5));
    }
    Pointer(GfVec2i(5, 2), GfScene::kPointerMove);
    EXPECT_EQ(wall->Cell(), GfVec2i(5, 2));
    Pointer(GfVec2i(5, 2), GfScene::kPointerUp);
    // Sent after the release, so the wall must stay put: the drag ended with the button.
    Pointer(GfVec2i(1, 1), GfScene::kPointerMove);
    EXPECT_EQ(wall->Cell(), GfVec2i(5, 2));
    // The wall has to be found by cell as well, so the board's lookup must have followed the move.
    EXPECT_EQ(scene->board->ObjectAt(GfVec2i(5, 2)), wall);
}

// The trash acts by what lies under the press: an object is removed, a path cell shortens the
// path, and a dot takes its whole pair away.
TEST_F(EditorTest, TheTrashDeletesObjectsAndPairsAndCutsAPathAtTheCellPressed) {
    ASSERT_NE(Open(nullptr, 5), nullptr);
    GDotPair* row = scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(4, 0));
    Drag({GfVec2i(0, 0), GfVec2i(4, 0)});
    Press(scene->wallTool);
    Tap(GfVec2i(1, 2));
    Press(scene->bridgeTool);
    Tap(GfVec2i(2, 2));
    Press(scene->tube1Tool);
    Tap(GfVec2i(3, 2));
    Press(scene->tube2Tool);
    Tap(GfVec2i(4, 2));
    ASSERT_EQ(scene->board->objects.count, 4);
    // Objects are listed in the order they were placed. The two tube tools both give the kind
    // Tube, so kind alone does not tell them apart.
    const GGridKind kinds[] = {GGridKind::Wall, GGridKind::Bridge, GGridKind::Tube,
                               GGridKind::Tube};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scene->board->objects[i]->kind, kinds[i]);
    }

    Press(scene->trashTool);
    Tap(GfVec2i(2, 2));
    EXPECT_EQ(scene->board->objects.count, 3);
    EXPECT_EQ(scene->board->ObjectAt(GfVec2i(2, 2)), nullptr);
    // A path cell: the path ends before it and the pair stays.
    Tap(GfVec2i(3, 0));
    ASSERT_EQ(scene->board->pairs.count, 1);
    // The cut keeps the part on the side where drawing began. The path ran from (0,0) to (4,0), so
    // a press on (3,0) leaves cells 0 to 2.
    EXPECT_EQ(Cells(row->path), (std::vector<GfVec2i>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(row->complete);
    // A dot: the pair goes.
    Tap(GfVec2i(4, 0));
    EXPECT_EQ(scene->board->pairs.count, 0);
    // Looks at the dot that was not pressed: deleting by one dot must clear the other one's cell
    // too.
    EXPECT_EQ(scene->board->PairAt(GfVec2i(0, 0)), nullptr);
}

// On this 4 x 2 board the first flip takes x to 3 - x, so the dots go from 0 and 2 to 3 and 1, and
// the wall from 3 to 0. The second takes y to 1 - y. The solution keeps the cells read from the
// file throughout.
TEST_F(EditorTest, TheFlipButtonsMirrorDotsPathsAndObjectsButNotSolutions) {
    ASSERT_NE(OpenText("{(4,2),1}\n{3,(0,0)(1,0)(2,0)}\n{1}\n{WALL,(3,1)}\n"), nullptr);
    GDotPair* pair = scene->board->pairs[0];
    Press(scene->flipXButton);
    EXPECT_EQ(pair->endpointA, GfVec2i(3, 0));
    EXPECT_EQ(pair->endpointB, GfVec2i(1, 0));
    EXPECT_EQ(Cells(pair->path), (std::vector<GfVec2i>{{3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(scene->board->objects[0]->Cell(), GfVec2i(0, 1));
    EXPECT_EQ(Cells(pair->solution), (std::vector<GfVec2i>{{0, 0}, {1, 0}, {2, 0}}));
    Press(scene->flipYButton);
    EXPECT_EQ(pair->endpointA, GfVec2i(3, 1));
    EXPECT_EQ(scene->board->objects[0]->Cell(), GfVec2i(0, 0));
    EXPECT_EQ(Cells(pair->solution), (std::vector<GfVec2i>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(EditorTest, OneToolIsCheckedAtATimeAndClickingItAgainKeepsIt) {
    ASSERT_NE(Open(nullptr, 4), nullptr);
    EXPECT_TRUE(Checked().empty());
    for (GfGuiCheckButton* tool : Tools()) {
        Press(tool);
        EXPECT_EQ(Checked(), std::vector<GfGuiCheckButton*>{tool});
        Press(tool);
        EXPECT_EQ(Checked(), std::vector<GfGuiCheckButton*>{tool});
    }
    // The file buttons leave the tool as it is.
    Press(scene->flipXButton);
    // The loop ended on tube2Tool, the last in Tools(), and pressing a flip button must not change
    // that.
    EXPECT_EQ(Checked(), std::vector<GfGuiCheckButton*>{scene->tube2Tool});
}

TEST_F(EditorTest, TheBarsHoldEveryButtonOnScreenClearOfTheBoardInEitherOrientation) {
    struct Case {
        int32_t width, height;
        std::vector<int> toolOrder;  // indices into Tools(), in the bar's order
    };
    // Tools(): dot, connect, move, wall, bridge, trash, tube1, tube2.
    const Case cases[] = {
        {1024, 600, {0, 1, 3, 2, 6, 7, 4, 5}},
        {600, 1024, {0, 3, 6, 7, 4, 1, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the editor opens, because the arrangement of its bars depends on the screen's
        // orientation.
        GfSetScreenSize(c.width, c.height);
        ASSERT_NE(Open(nullptr, 8), nullptr);
        const std::vector<GfGuiCheckButton*> tools = Tools();
        ASSERT_EQ(scene->toolBar->children.Count(), 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(scene->toolBar->children.At(i), tools[c.toolOrder[i]]) << i;
        }
        const GfTransform2D& view = scene->board->world->GetViewMatrix();
        const GfVec2 corner = view.Apply(GfVec2(0.0f, 0.0f));
        // Eight cells of 100 units make the board 800 units wide and high, so corner and end are
        // its opposite corners on screen.
        const GfVec2 end = view.Apply(GfVec2(800.0f, 800.0f));
        std::vector<GfGuiControl*> controls(tools.begin(), tools.end());
        for (GfGuiButton* button : {scene->saveButton, scene->testButton, scene->flipXButton,
                                    scene->flipYButton, scene->menuButton}) {
            controls.push_back(button);
        }
        for (GfGuiControl* control : controls) {
            const GfVec2i p = ScreenCentre(control);
            // Takes 40 pixels to each side of the centre, an 80-pixel square per control, and asks
            // that the whole square be on screen.
            EXPECT_GE(p.x - 40, 0);
            EXPECT_LE(p.x + 40, c.width);
            EXPECT_GE(p.y - 40, 0);
            EXPECT_LE(p.y + 40, c.height);
            // In landscape the bars stand left and right of the board, so x decides; in portrait
            // they lie above and below, so y does. A square whose edge just touches the board
            // still counts as clear.
            const bool clear = c.width > c.height ? p.x + 40 <= corner.x || p.x - 40 >= end.x
                                                  : p.y + 40 <= corner.y || p.y - 40 >= end.y;
            EXPECT_TRUE(clear) << p.x << "," << p.y;
        }
        game->PopScene();
        Step();
    }
}

// Builds a full 3 x 3 board with the tools alone, saves it, checks the file's exact bytes and then
// loads it again to compare.
TEST_F(EditorTest, SavingWritesTheLevelFileInItsNewFolderAndItReadsBackAsTheSameBoard) {
    ASSERT_FALSE(DataExists("levels/mine"));
    ASSERT_NE(Open("levels/mine/level00.txt", 3), nullptr);
    Press(scene->bridgeTool);
    Tap(GfVec2i(1, 0));
    Press(scene->wallTool);
    // Saving wants each cell covered: the two paths take rows 0 and 1, and these walls take row 2.
    for (int x = 0; x < 3; ++x) {
        Tap(GfVec2i(x, 2));
    }
    Press(scene->dotTool);
    // Four taps make two pairs, the first two cells colour 0 and the last two colour 1. The dots
    // of each pair are two cells apart, so no tap is refused as a neighbour.
    for (const GfVec2i& cell : {GfVec2i(0, 0), GfVec2i(2, 0), GfVec2i(0, 1), GfVec2i(2, 1)}) {
        Tap(cell);
    }
    Press(scene->connectTool);
    Drag({GfVec2i(0, 0), GfVec2i(2, 0)});
    // The second pair from its second dot: written in drawing order.
    Drag({GfVec2i(2, 1), GfVec2i(0, 1)});
    Press(scene->saveButton);

    MessageBoxScene* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Str(box->title), Str(SceneText("SUCCESS")));
    EXPECT_EQ(Str(box->text), u"Level saved at\n'levels/mine/level00.txt'");
    // The header holds the size and the number of pairs, then comes one line per pair with its
    // cell count and cells, then the number of objects and one line for each. The bridge comes
    // first because it was placed first.
    EXPECT_EQ(ReadData("levels/mine/level00.txt"),
              "{(3,3),2}\n\r{3,(0,0)(1,0)(2,0)}\n\r{3,(2,1)(1,1)(0,1)}\n\r{4}\n\r"
              "{BRIDGE,(1,0)}\n\r{WALL,(0,2)}\n\r{WALL,(1,2)}\n\r{WALL,(2,2)}\n\r");

    // Loaded without an editor and with size 0, so the 3 x 3 found below must come from the file.
    GBoard read("levels/mine/level00.txt", 0, nullptr);
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 3);
    ASSERT_EQ(read.pairs.count, 2);
    for (int i = 0; i < 2; ++i) {
        // What was drawn as a path is stored as the solution, so the two are compared across the
        // boards.
        EXPECT_EQ(Cells(read.pairs[i]->solution), Cells(scene->board->pairs[i]->path));
    }
    ASSERT_EQ(read.objects.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read.objects[i]->kind, scene->board->objects[i]->kind);
        EXPECT_EQ(read.objects[i]->Cell(), scene->board->objects[i]->Cell());
    }
}

TEST_F(EditorTest, AShippedLevelSavedAgainIsStillReadFromTheArchive) {
    const char* path = "levels/8x8/level00.txt";
    ASSERT_NE(Open(path, 8), nullptr);
    ASSERT_TRUE(scene->board->loaded);
    // Taken by value, since the board it comes from is gone by the time of the last check.
    const GfVec2i shippedA = scene->board->pairs[0]->endpointA;
    Press(scene->flipXButton);
    const GfVec2i flippedA = scene->board->pairs[0]->endpointA;
    // Makes the final check meaningful: had the flip left this dot in place, the shipped and the
    // saved level would look alike there.
    ASSERT_NE(flippedA, shippedA);
    Press(scene->saveButton);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Str(Box()->title), Str(SceneText("SUCCESS")));
    EXPECT_TRUE(DataExists(path));
    Box()->CloseOk();
    Step();
    game->PopScene();
    Step();
    // The mounted archive is searched first: the file written beside it is not what opens.
    ASSERT_NE(Open(path, 8), nullptr);
    EXPECT_EQ(scene->board->pairs[0]->endpointA, shippedA);
}

// The first two cases are stopped before writing because the board is not ready; the last two are
// ready and fail in the write itself. Each must show its own box and leave the editor on top.
TEST_F(EditorTest, ASaveThatWritesNothingShowsAnErrorBoxNeverTheSavedOne) {
    // A regular file where the level's folder would go.
    WriteData("levels/blocked", "");
    struct Case {
        const char* name;
        const char* path;
        bool complete;
        bool filled;
        bool ready;  // else the write itself fails
    };
    const Case cases[] = {
        {"incomplete pair", "levels/mine/a.txt", false, true, false},
        {"bare cell", "levels/mine/b.txt", true, false, false},
        {"no path to save at", "", true, true, true},
        {"folder cannot be made", "levels/blocked/c.txt", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(c.path, 2), nullptr);
        // On a 2 x 2 board this pair takes the top row and the walls below take the bottom one.
        // Leaving out the drag gives the incomplete pair, leaving out the walls the bare cells.
        scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(1, 0));
        if (c.filled) {
            scene->board->AddWall(0, 1);
            scene->board->AddWall(1, 1);
        }
        if (c.complete) {
            Drag({GfVec2i(0, 0), GfVec2i(1, 0)});
        }
        Press(scene->saveButton);
        if (c.ready) {
            MessageBoxScene* box = Box();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Str(box->title), Str(SceneText("ERROR")));
            // The path appears in the message even when it is empty, as a pair of quotes with
            // nothing between. The string is widened character by character, which is enough for
            // these plain ASCII paths.
            EXPECT_EQ(Str(box->text), u"Level not saved at\n'" +
                                          std::u16string(c.path, c.path + strlen(c.path)) + u"'");
            box->CloseOk();
            Step();
        } else {
            ExpectNotReadyBox();
        }
        // An empty path would name the data folder itself, which does exist, so that case is left
        // out.
        if (c.path[0] != '\0') {
            EXPECT_FALSE(DataExists(c.path));
        }
        ASSERT_EQ(game->GetTopScene(), scene);
        game->PopScene();
        Step();
    }
    // A board without pairs is not ready either.
    ASSERT_NE(Open("levels/mine/d.txt", 2), nullptr);
    scene->board->AddWall(0, 0);
    Press(scene->saveButton);
    ExpectNotReadyBox();
}

TEST_F(EditorTest, ATestPlayWritesTheTestLevelAndPlaysItThenTheEditorComesBackUnchanged) {
    ASSERT_NE(Open(nullptr, 3), nullptr);
    scene->board->AddPair(0, GfVec2i(0, 0), GfVec2i(2, 0));
    // Incomplete: the box, and no game.
    Press(scene->testButton);
    ExpectNotReadyBox();
    EXPECT_FALSE(DataExists("levels/test.txt"));
    EXPECT_EQ(game->GetTopScene(), scene);

    // Complete, with bare cells: played.
    Drag({GfVec2i(0, 0), GfVec2i(2, 0)});
    // A test play asks for less than saving: its pairs must be complete, but rows 1 and 2 may stay
    // bare, which saving would refuse.
    Press(scene->testButton);
    EXPECT_EQ(ReadData("levels/test.txt"), "{(3,3),1}\n\r{3,(0,0)(1,0)(2,0)}\n\r{0}\n\r");
    auto* play = dynamic_cast<GameScene*>(game->GetTopScene());
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->testMode);
    EXPECT_EQ(std::string(play->levelPath.c_str()), "levels/test.txt");
    ASSERT_NE(play->board, nullptr);
    EXPECT_EQ(play->board->pairs.count, 1);
    game->PopScene();
    Step(2);
    ASSERT_EQ(game->GetTopScene(), scene);
    // The play scene had a board of its own, so the path drawn in the editor is still there on
    // return.
    EXPECT_TRUE(scene->board->pairs[0]->complete);

    // When the test level cannot be written, the old one is not played.
    std::filesystem::remove(dir_ + "/data/levels/test.txt");
    // A folder under the file's name makes the write fail. The file from the first test play has
    // to be removed beforehand, as a folder cannot be created over it.
    std::filesystem::create_directories(dir_ + "/data/levels/test.txt");
    Press(scene->testButton);
    MessageBoxScene* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Str(box->title), Str(SceneText("ERROR")));
    box->CloseOk();
    Step();
    EXPECT_EQ(game->GetTopScene(), scene);
}

TEST_F(EditorTest, TheMenuButtonUncoversTheSceneBelowAtOnce) {
    ASSERT_NE(Open(nullptr, 4), nullptr);
    Press(scene->menuButton);
    EXPECT_EQ(game->GetTopScene(), below);
    ASSERT_FALSE(below->uncovered.empty());
    // The probe records which scene was popped off it, so this shows that the editor left by a pop
    // and that the scene below was kept.
    EXPECT_EQ(below->uncovered.back().poppedId, kSceneEditor);
}

// Shares the probe and Press with the editor tests. OpenSetup does not set scene, so helpers that
// read it, such as Tap or Checked, cannot be used here unless Open is called as well.
class EditorSetupTest : public EditorTest {
protected:
    SetupDevEditorScene* OpenSetup() {
        game->PushScene(kSceneEditorSetup, false);
        Step();
        // Null when the set-up screen did not come up on top, so the caller has to check it.
        return dynamic_cast<SetupDevEditorScene*>(game->GetTopScene());
    }
};

TEST_F(EditorSetupTest, ClassicAndTutorialOpenTheLevelChoiceForEditingAndBackLeaves) {
    struct Case {
        const char* caption;
        int32_t mode;
    };
    const Case cases[] = {{"Classic", ChooseLevelScene::kModeClassic},
                          {"Tutorial", ChooseLevelScene::kModeTutorial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SetupDevEditorScene* setup = OpenSetup();
        ASSERT_NE(setup, nullptr);
        EXPECT_FALSE(setup->timerButton->IsEnabled());
        // The mode picks the button, so the caption check and the mode handed to the level choice
        // both concern the same one.
        GfGuiButton* button =
            c.mode == ChooseLevelScene::kModeClassic ? setup->classicButton : setup->tutorialButton;
        EXPECT_EQ(Str(button->text), std::u16string(c.caption, c.caption + strlen(c.caption)));
        Press(button);
        auto* choice = dynamic_cast<ChooseLevelScene*>(game->GetTopScene());
        ASSERT_NE(choice, nullptr);
        EXPECT_TRUE(choice->editorMode);
        EXPECT_EQ(choice->mode, c.mode);
        // Clears the level choice and the set-up screen in one go. The pointer below was taken
        // before these switches, so the end of the test asks for the top scene's type instead of
        // comparing with it.
        game->SwitchScene(kBelow);
        Step();
    }
    ASSERT_NE(OpenSetup(), nullptr);
    SetupDevEditorScene* setup = dynamic_cast<SetupDevEditorScene*>(game->GetTopScene());
    Press(setup->backButton);
    EXPECT_NE(dynamic_cast<PlayProbeScene*>(game->GetTopScene()), nullptr);
}

TEST_F(EditorSetupTest, ItVeilsTheScreenInDarkBlueAndRestoresTheColour) {
    SetupDevEditorScene* setup = OpenSetup();
    ASSERT_NE(setup, nullptr);
    // An unlikely colour with four different channels, so that a missing or partial restore after
    // drawing would show.
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    // Drops what was recorded so far, so that the first call left is the first thing the screen
    // itself draws.
    canvas.calls.clear();
    setup->Draw();
    ASSERT_FALSE(canvas.calls.empty());
    const GfRecordingCanvas::Call& fill = canvas.calls.front();
    EXPECT_EQ(fill.kind, GfRecordingCanvas::Kind::FillRect);
    // Alpha 221 of 255 is about 87 percent, so the fill darkens what lies under it without hiding
    // it fully.
    EXPECT_TRUE(Equal(fill.color, GfColorRGBA(0, 0, 17, 221)));
    EXPECT_EQ(fill.w, 1024.0f);
    EXPECT_EQ(fill.h, 600.0f);
    EXPECT_TRUE(Equal(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4)));
}

}  // namespace

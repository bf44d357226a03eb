// The objects on a board's cells: the world layers they stand on, their names and clips, the
// markers' tints and frames, the wall's drawing, and how removal and flips move them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_bridge_object.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_marker_object.h"
#include "game/board/g_tube_object.h"
#include "game/board/g_wall_object.h"
#include "game/progress/player_settings.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/board/board_draw_fixture.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

// Paths in the order LoadClip received them. The list outlives a single test, so SetUp empties it
// and each test sees only its own loads.
std::vector<std::string> gClipPaths;

// Any clip asked for is one picture-less layer of 60 x 60 running ten frames.
GfAnimationClip* LoadClip(const char* path) {
    gClipPaths.push_back(path);
    using namespace gf_anim_test;
    const std::string text =
        Lines({Header(1, 60, 60), LayerLine("body", "", 2), Key::At(0).Line(), Key::At(10).Line()});
    // The clip is allocated with new, so the two hooks go together: a clip made here has to come
    // back through FreeClip, which deletes it.
    return new GfAnimationClip(text.data(), static_cast<int32_t>(text.size()), path);
}

void FreeClip(GfAnimationClip* clip) {
    delete clip;
}

class BoardObjects : public BoardDrawing {
protected:
    // The base set-up runs first and the hooks are read back before they are changed, so only the
    // two clip entries are replaced and the rest stay as they were. The path list is cleared last.
    void SetUp() override {
        BoardDrawing::SetUp();
        GfAssetHooks hooks = GfAssets::GetHooks();
        hooks.loadClip = &LoadClip;
        hooks.freeClip = &FreeClip;
        GfAssets::SetHooks(hooks);
        gClipPaths.clear();
    }
    // The objects of a world layer, in order.
    static std::vector<GfGameObject*> Layer(const GBoard& board, int32_t z) {
        std::vector<GfGameObject*> out;
        const GfGameWorld::Layer* layer = board.world->FindLayer(z);
        // A layer that does not exist gives an empty vector, so callers cannot tell it from a
        // layer without objects.
        if (layer != nullptr) {
            for (GfListIterator<GfGameObject*> it(layer->objects); !it.IsAtEnd(); it.Next()) {
                out.push_back(it.GetCurrent());
            }
        }
        return out;
    }
};

TEST_F(BoardObjects, EachKindStandsOnItsLayerAtItsCell) {
    GBoard board(4, 3, 88, nullptr);
    GGridObject* wall = board.AddWall(1, 2);
    GGridObject* bridge = board.AddBridge(2, 0);
    GGridObject* tube1 = board.AddTube(3, 1, GTubeObject::kHorizontal);
    GGridObject* tube2 = board.AddTube(0, 1, GTubeObject::kVertical);
    GMarkerObject* marker = board.AddMarker(3, 2, 4);
    GCellObject* placeholder = board.AddDotPlaceholder(2, 2, 5);
    board.UpdateCamera();
    // One object for each of the 4 x 3 cells; the placeholder does not add to them because it
    // stands on a layer of its own.
    EXPECT_EQ(Layer(board, GBoard::kLayerCells).size(), 12u);
    EXPECT_EQ(Layer(board, GBoard::kLayerWalls), std::vector<GfGameObject*>{wall});
    EXPECT_EQ(Layer(board, GBoard::kLayerBridgesAndTubes),
              (std::vector<GfGameObject*>{bridge, tube1, tube2}));
    EXPECT_EQ(Layer(board, GBoard::kLayerMarkers), std::vector<GfGameObject*>{marker});
    EXPECT_EQ(Layer(board, GBoard::kLayerPlaceholders), std::vector<GfGameObject*>{placeholder});
    // The wall, the bridge and the two tubes share this list, while the marker is counted in its
    // own.
    EXPECT_EQ(board.objects.count, 4);
    EXPECT_EQ(board.markers.count, 1);
    EXPECT_EQ(board.cells.count, 12);  // the placeholder is in no list

    EXPECT_STREQ(wall->GetName().c_str(), "WALL");
    EXPECT_STREQ(bridge->GetName().c_str(), "BRIDGE");
    EXPECT_STREQ(tube1->GetName().c_str(), "TUBE1");
    EXPECT_STREQ(tube2->GetName().c_str(), "TUBE2");
    EXPECT_STREQ(marker->GetName().c_str(), "MARKER");
    EXPECT_EQ(wall->GetTransform().position, GfVec2(100, 200));
    // Cells are stored row by row: on a board 4 wide, index 7 is 1 * 4 + 3, so column 3 of row 1.
    // At 100 units a cell that is (300, 100).
    EXPECT_EQ(board.cells[7]->GetTransform().position, GfVec2(300, 100));
    EXPECT_EQ(board.cells[7]->GetBounds(), GfRect(300, 100, 100, 100));
    EXPECT_EQ(placeholder->pieceCount, 1);
    EXPECT_EQ(placeholder->pieceShape[0], GPiece::kDot);
    EXPECT_EQ(placeholder->pieceColour[0], 5);
    EXPECT_EQ(placeholder->GetTransform().position, GfVec2(200, 200));

    // Bridges and tubes play their skin's clip at the cell's centre.
    EXPECT_EQ(gClipPaths, (std::vector<std::string>{"screen/high/gui/skin_test/bridge.act",
                                                    "screen/high/gui/skin_test/tube1.act",
                                                    "screen/high/gui/skin_test/tube2.act"}));
    for (GGridObject* shown : {bridge, tube1, tube2}) {
        EXPECT_EQ(shown->GetTransform().offset, GfVec2(50, 50));
        ASSERT_NE(shown->GetPlayer()->GetCurrent(), nullptr);
        // Comparing with the animation looked up by name proves that "idle" is the one chosen, not
        // merely that something is playing.
        EXPECT_EQ(shown->GetPlayer()->GetCurrent(), shown->GetPlayer()->GetAnimation("idle"));
        EXPECT_TRUE(shown->GetPlayer()->IsPlaying());
    }
}

TEST_F(BoardObjects, ObjectsOffTheBoardAreKeptButNeverDrawn) {
    GBoard board(3, 2, 88, nullptr);
    GGridObject* inside = board.AddWall(2, 1);
    GGridObject* right = board.AddWall(3, 0);
    GGridObject* above = board.AddBridge(0, -1);
    // The two ends of the int32_t range. The FlipX below meets this x as well, and there a plain 2
    // - x would be 2147483650, which does not fit in 32 bits.
    GGridObject* far = board.AddTube(INT32_MIN, INT32_MAX, GTubeObject::kVertical);
    EXPECT_TRUE(inside->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    EXPECT_FALSE(above->IsVisible());
    EXPECT_FALSE(far->IsVisible());
    EXPECT_EQ(board.objects.count, 4);
    board.FlipX();
    // On a board 3 wide a flip turns x into 2 - x, so 3 becomes -1: an object past the right edge
    // ends up past the left one, still off the board.
    EXPECT_EQ(right->Cell(), GfVec2i(-1, 0));
    board.UpdateCamera();
    board.world->Draw();
    // Two walls are on the layer but only one fill is drawn. The inside wall went from column 2 to
    // column 0 and is still on the board.
    EXPECT_EQ(Quads(board.world->FindLayer(GBoard::kLayerWalls)->draw, 0).size(), 1u);
}

TEST_F(BoardObjects, ARemovedObjectLeavesTheListAndTheWorldAfterItsNextUpdate) {
    GBoard board(3, 1, 88, nullptr);
    board.AddWall(0, 0);
    // It shares the wall's cell, so the count of 1 below also shows that removal takes the given
    // object and not everything on its cell.
    GGridObject* bridge = board.AddBridge(0, 0);
    board.UpdateCamera();
    board.RemoveObject(bridge);
    EXPECT_EQ(board.objects.count, 1);
    // Removal happens in two steps. The board's list drops the object at once, but the object
    // itself is only marked dead and stays readable until the next update takes it off its layer.
    EXPECT_TRUE(bridge->IsDead());
    board.UpdateCamera();
    EXPECT_TRUE(Layer(board, GBoard::kLayerBridgesAndTubes).empty());
    board.RemoveObject(bridge);  // no longer listed: nothing
    EXPECT_EQ(board.objects.count, 1);
}

TEST_F(BoardObjects, FlipsMoveTheObjectsToTheirNewCells) {
    GBoard board(4, 3, 88, nullptr);
    GGridObject* wall = board.AddWall(0, 2);
    GMarkerObject* marker = board.AddMarker(0, 2, 0);
    board.FlipX();
    // With 4 columns x becomes 3 - x, so 0 goes to 3. The transform follows within the flip
    // itself, as no update is run before it is checked.
    EXPECT_EQ(wall->Cell(), GfVec2i(3, 2));
    EXPECT_EQ(wall->GetTransform().position, GfVec2(300, 200));
    board.FlipY();
    // With 3 rows y becomes 2 - y, so row 2 goes to row 0 while the column keeps the value FlipX
    // gave it.
    EXPECT_EQ(wall->GetTransform().position, GfVec2(300, 0));
    EXPECT_EQ(marker->GetTransform().position, GfVec2(0, 200));  // markers stay
}

TEST_F(BoardObjects, ClearDeletesTheWorldWithEverythingOnIt) {
    GBoard board(3, 3, 88, nullptr);
    board.AddWall(0, 0);
    board.AddPair(0, GfVec2i(1, 0), GfVec2i(1, 2));
    board.Clear();
    EXPECT_EQ(board.world, nullptr);
    EXPECT_EQ(board.cells.count, 0);
    EXPECT_EQ(board.objects.count, 0);
    EXPECT_EQ(board.pairs.count, 0);
    EXPECT_FALSE(board.loaded);
    // Without a world the add calls return null, so a caller that may run after Clear has to check
    // the result.
    EXPECT_EQ(board.AddWall(0, 0), nullptr);  // nothing to stand on
    EXPECT_EQ(board.AddDotPlaceholder(0, 0, 0), nullptr);
    // Nothing is checked after these two calls: the test passes if they cope with a board whose
    // world is null and whose lists are empty.
    board.UpdateCamera();
    board.Refresh();
}

// What a marker should look like for one colour number. The frame is a column of the marker image,
// not a pixel position.
struct MarkerCase {
    int32_t colour;
    GfColorRGBA tint;
    int32_t frame;
};

TEST_F(BoardObjects, MarkersStandOutFromTheirDotsColour) {
    // The numbers run past the first few colours to show where looks repeat: 22 has the tint and
    // frame of 6, and 39 those of 7. 24 shares frame 1 with 8 but has a red of 140 instead of 120.
    const MarkerCase cases[] = {
        {0, {255, 120, 120, 255}, 0},  {2, {120, 120, 255, 255}, 0},  {3, {135, 135, 0, 255}, 0},
        {6, {135, 135, 135, 255}, 0},  {7, {220, 220, 140, 255}, 2},  {8, {120, 255, 255, 255}, 1},
        {12, {255, 140, 140, 255}, 1}, {13, {220, 140, 140, 255}, 2}, {15, {140, 140, 220, 255}, 2},
        {22, {135, 135, 135, 255}, 0}, {24, {140, 255, 255, 255}, 1}, {39, {220, 220, 140, 255}, 2},
    };
    GBoard board(3, 3, 88, nullptr);
    for (const MarkerCase& c : cases) {
        // All the markers go on the same cell; the board accepts several there, so no case has to
        // remove the one before it.
        GMarkerObject* marker = board.AddMarker(1, 1, c.colour);
        EXPECT_EQ(marker->tint, c.tint) << c.colour;
        EXPECT_EQ(marker->frameSize, 128) << c.colour;
        // The frame's left edge in pixels: frame 2 starts at 2 * 128 = 256.
        EXPECT_EQ(marker->frameX, 128 * c.frame) << c.colour;
    }
}

TEST_F(BoardObjects, MarkersShowOnlyWhenTheOptionWasOnWhenMade) {
    SaveRecord& record = PlayerSettings2::Instance().Record();
    const uint8_t saved = record.markersOn;
    GBoard board(3, 3, 88, nullptr);
    record.markersOn = 0;
    GMarkerObject* hidden = board.AddMarker(0, 0, 1);
    record.markersOn = 1;
    GMarkerObject* shown = board.AddMarker(1, 0, 1);
    // Switched off again before anything is checked or drawn, so the second marker can only be
    // visible because it kept the value read when it was made.
    record.markersOn = 0;
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(shown->IsVisible());

    board.UpdateCamera();
    board.world->Draw();
    std::vector<GfImage*> images;
    const auto quads = Quads(board.world->FindLayer(GBoard::kLayerMarkers)->draw, 1, &images);
    // One quad for two markers means the hidden one draws nothing. This has to stop the test on
    // failure, since the lines below index the first quad and image.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(FakeImagePaths()[images[0]], "screen/high/gui/marker1.png");
    EXPECT_EQ(quads[0].color, GfColorRGBA(120, 255, 120, 255));
    // du is a fraction of the image's width. One frame of 128 pixels in a 384 pixel image is a
    // third of it.
    EXPECT_FLOAT_EQ(quads[0].du * 384, 128);
    record.markersOn = saved;
}

TEST_F(BoardObjects, AWallIsAPaleSquareUnderItsFirstFrame) {
    GBoard board(2, 1, 88, nullptr);
    GWallObject* wall = static_cast<GWallObject*>(board.AddWall(1, 0));
    EXPECT_EQ(wall->frameSize, 128);
    board.UpdateCamera();
    board.world->Draw();
    const GfDraw& list = board.world->FindLayer(GBoard::kLayerWalls)->draw;
    const auto fill = Quads(list, 0);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].color, GfColorRGBA(255, 255, 255, 50));
    // The wall stands on column 1, yet its square starts at 0, 0: the quad is in the wall's own
    // coordinates, and its place on the board comes from the transform.
    EXPECT_EQ(GfRect(fill[0].x, fill[0].y, fill[0].w, fill[0].h), GfRect(0, 0, 100, 100));
    const auto image = Quads(list, 1);
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].color, GfColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(image[0].u, 0.0f);
    // A quarter of the 512 pixel wide image is 128 pixels, one frame, and dv takes the full height
    // of 128.
    EXPECT_FLOAT_EQ(image[0].du, 0.25f);
    EXPECT_FLOAT_EQ(image[0].dv, 1.0f);

    // The alias leads to another folder and the size entry is gone, so the wall made next finds no
    // image.
    GfAssets::Instance()->AddAlias("skin", "screen:gui/skin_none");
    FakeImageSizes().erase("wall.png");
    GWallObject bare(0, 0);
    // The table is shared, so the entry goes back as soon as the wall is built and before the
    // checks.
    FakeImageSizes()["wall.png"] = {512, 128};
    EXPECT_EQ(bare.image, nullptr);
    EXPECT_EQ(bare.frameSize, 0);
}

}  // namespace

// A board cell's fades and ripple over time, and what it records into its layer's draw list.
#include "game/board/g_cell_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/board/dot_palette.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/board/board_draw_fixture.h"

namespace {

// One cell alone in a world, as a board holds it.
class CellDrawing : public BoardDrawing {
protected:
    void SetUp() override {
        BoardDrawing::SetUp();
        world = std::make_unique<GfGameWorld>();
        world->SetView(GfVec2(300, 300), GfRect(0, 0, 300, 300), false);
        world->SetScreenSize(GfVec2(300, 300));  // world units are screen units
    }
    GCellObject* Add(int32_t x, int32_t y, GameSkin* skin = nullptr) {
        GCellObject* cell = new GCellObject(x, y, GfVec2i(3, 3), skin);
        world->AddObject(cell, 20);
        return cell;
    }
    // Draws one frame and gives the cell's draw list.
    const GfDraw& Frame() {
        world->Update();
        world->Draw();
        return world->FindLayer(20)->draw;
    }
    static GfVec2 Source(const GfDrawQuadRecord& q, const GfImage* sheet) {
        return GfVec2(q.u * sheet->GetWidth(), q.v * sheet->GetHeight());
    }

    std::unique_ptr<GfGameWorld> world;
};

TEST_F(CellDrawing, APieceFadesInOverHalfASecondThenItsShadowPulses) {
    GCellObject* cell = Add(0, 0);
    GfFrameClock::Instance().SetLastStepMs(33);
    cell->SetDot(0);
    cell->EndRefresh();
    EXPECT_EQ(cell->fadeIn[0], 0.0f);
    // Steps of 33 ms: the fade grows by 0.066 a step, the pulse once the fade is past 0.9.
    struct Point {
        int step;
        float fade, pulse;
    };
    const Point points[] = {{1, 0.066f, 0},      {13, 0.858f, 0},    {14, 0.924f, 0.066f},
                            {15, 0.99f, 0.132f}, {16, 1.0f, 0.198f}, {30, 1.0f, 1.0f}};
    int step = 0;
    for (const Point& p : points) {
        for (; step < p.step; ++step) {
            world->Update();
        }
        EXPECT_NEAR(cell->fadeIn[0], p.fade, 1e-4f) << step;
        EXPECT_NEAR(cell->pulse[0], p.pulse, 1e-4f) << step;
    }
    // A slot whose shape only changes keeps its fade; one that fills again starts over.
    cell->BeginRefresh();
    cell->pieceShape[0] = GPiece::kDotXPlus;
    cell->EndRefresh();
    EXPECT_EQ(cell->fadeIn[0], 1.0f);
    cell->BeginRefresh();
    cell->EndRefresh();
    cell->BeginRefresh();
    cell->SetDot(0);
    cell->EndRefresh();
    EXPECT_EQ(cell->fadeIn[0], 0.0f);
    EXPECT_EQ(cell->pulse[0], 0.0f);
}

TEST_F(CellDrawing, TheHighlightWaitsItsDelayThenFlashesAndSettles) {
    GCellObject* cell = Add(0, 0);
    GfFrameClock::Instance().SetLastStepMs(50);
    cell->AddPiece(0, GPiece::kStraightX, true);
    cell->StartRipple(0.1f);
    std::vector<uint8_t> alphas;
    for (int step = 0; step < 14; ++step) {
        const GfDraw& list = Frame();
        const auto fills = Quads(list, 10);
        ASSERT_EQ(fills.size(), 1u);
        alphas.push_back(fills[0].color.a);
        EXPECT_EQ(fills[0].w, 100.0f);
    }
    // Two steps of delay (0.1 s), then the phase in steps of 0.1 up to 1, alpha 256 t (1 - t) +
    // 32 t^2 truncated.
    const std::vector<uint8_t> expected = {0, 0, 23, 42, 56, 66, 72, 72, 69, 61, 48, 32, 32, 32};
    EXPECT_EQ(alphas, expected);
}

TEST_F(CellDrawing, PiecesComeFromTheirColoursSheetInThePaletteTint) {
    GCellObject* cell = Add(1, 1);
    cell->SetDot(3);
    cell->AddPiece(3, GPiece::kDotXPlus, false);
    cell->AddPiece(17, GPiece::kCornerXPlusYMinus, false);
    cell->AddPiece(40, GPiece::kStraightY, false);  // past the palette: wraps to colour 8
    cell->fadeIn[0] = cell->fadeIn[1] = cell->fadeIn[2] = cell->fadeIn[3] = 0.5f;
    GfFrameClock::Instance().SetLastStepMs(0);
    std::vector<GfImage*> sheets;
    const auto pieces = Quads(Frame(), 20, &sheets);
    ASSERT_EQ(pieces.size(), 4u);
    const GfImage* first = cell->dotSheets[0];
    const GfImage* second = cell->dotSheets[1];
    ASSERT_NE(first, nullptr);
    struct Expected {
        const GfImage* sheet;
        int32_t colour;
        float sx, sy, frame;
    };
    // Sheet cells of 128 (first) and 64 (second) pixels, one pixel in.
    const Expected expected[] = {
        {first, 3, 129, 1, 128},     // the dot, code 1
        {first, 3, 129, 129, 128},   // code 5
        {second, 17, 129, 193, 64},  // code 14 of the second sheet
        {first, 8, 385, 129, 128},   // code 7
    };
    // Pieces sharing a sheet are batched together: compare as a set of (sheet, source).
    for (const Expected& e : expected) {
        bool found = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const GfDrawQuadRecord& q = pieces[i];
            const GfVec2 s = Source(q, sheets[i]);
            if (sheets[i] == e.sheet && s.x == e.sx && s.y == e.sy) {
                found = true;
                EXPECT_FLOAT_EQ(q.du * e.sheet->GetWidth(), e.frame - 2);
                GfColorRGBA tint = DotPalette::Get(e.colour);
                tint.a = 127;
                EXPECT_EQ(q.color, tint) << e.colour;
                EXPECT_EQ(q.w, 100.0f);
                EXPECT_EQ(q.h, 100.0f);
                // Drawn in the cell's own frame: its corner at (100, 100) of the world.
                EXPECT_FLOAT_EQ(q.transform.tx, 100.0f);
                EXPECT_FLOAT_EQ(q.transform.ty, 100.0f);
            }
        }
        EXPECT_TRUE(found) << e.colour << " at " << e.sx << "," << e.sy;
    }
    // The cell image goes below everything, in the colour the cell found.
    std::vector<GfImage*> images;
    const auto background = Quads(world->FindLayer(20)->draw, 0, &images);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(FakeImagePaths()[images[0]], "screen/high/gui/skin_test/cell.png");
    EXPECT_EQ(background[0].color, GfColorRGBA(255, 255, 255, 255));
    EXPECT_TRUE(Quads(world->FindLayer(20)->draw, 10).empty());  // not on a complete path
}

TEST_F(CellDrawing, ShadowsShowOnceThePieceIsInThenPulse) {
    GameSkin skin("shadows");
    skin.hasDotShadows = true;
    GCellObject* cell = Add(0, 0, &skin);
    ASSERT_NE(cell->shadowSheets[0], nullptr);
    cell->SetDot(0);
    GfFrameClock::Instance().SetLastStepMs(0);
    cell->fadeIn[0] = 0.98f;  // alpha 249
    EXPECT_TRUE(Quads(Frame(), 19).empty());
    cell->fadeIn[0] = 0.99f;  // alpha 252
    cell->pulse[0] = 0.5f;
    std::vector<GfImage*> images;
    const auto shadows = Quads(Frame(), 19, &images);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(images[0], cell->shadowSheets[0]);
    EXPECT_EQ(shadows[0].color, GfColorRGBA(255, 255, 255, 75));
    EXPECT_EQ(shadows[0].y, 2.0f);
    EXPECT_EQ(shadows[0].h, 104.0f);

    GCellObject* plain = new GCellObject(0, 0, GfVec2i(3, 3), nullptr);
    EXPECT_EQ(plain->shadowSheets[0], nullptr);
    delete plain;
}

TEST_F(CellDrawing, TheEditorsCrossStopsAtTheBoardsEdges) {
    struct CrossCase {
        int32_t x, y;
        GfRect across, down;
    };
    const CrossCase cases[] = {
        {1, 1, {-100, 0, 300, 100}, {0, -100, 100, 300}},
        {0, 0, {0, 0, 200, 100}, {0, 0, 100, 200}},
        {2, 2, {-100, 0, 200, 100}, {0, -100, 100, 200}},
    };
    for (const CrossCase& c : cases) {
        world = std::make_unique<GfGameWorld>();
        GCellObject* cell = Add(c.x, c.y);
        cell->editorSelected = true;
        const auto fills = Quads(Frame(), 5);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(GfRect(fills[0].x, fills[0].y, fills[0].w, fills[0].h), c.across);
        EXPECT_EQ(GfRect(fills[1].x, fills[1].y, fills[1].w, fills[1].h), c.down);
        EXPECT_EQ(fills[0].color, GfColorRGBA(255, 0, 0, 50));
    }
}

TEST_F(CellDrawing, MissingImagesAreSkipped) {
    GfAssets::Instance()->AddAlias("skin", "screen:gui/skin_none");
    FakeImageSizes().erase("dots_skin1.png");
    GCellObject* cell = Add(0, 0);
    FakeImageSizes()["dots_skin1.png"] = {512, 512};
    cell->SetDot(1);
    cell->AddPiece(20, GPiece::kDotXMinus, true);
    const GfDraw& list = Frame();
    EXPECT_EQ(Quads(list, 20).size(), 1u);  // only the second sheet's piece
    EXPECT_EQ(Quads(list, 10).size(), 1u);  // the highlight needs no image
}

}  // namespace

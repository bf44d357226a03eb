// The tutorial hand walks its pair's solution at one cell per second and starts again.
#include "game/board/g_pointer_animation.h"

#include <gtest/gtest.h>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

GDotPair* PairWithSolution(GBoard& board, std::initializer_list<GfVec2i> cells) {
    GDotPair* pair = board.AddPair(0, *cells.begin(), *(cells.end() - 1));
    for (const GfVec2i& c : cells) {
        pair->solution.PushBack(c);
    }
    return pair;
}

TEST(GPointerAnimation, WalksTheSolutionAtOneCellPerSecondAndStartsAgain) {
    GfSetScreenSize(1024, 600);
    GfFrameClock::Instance().SetLastStepMs(50);
    GBoard board(4, 4, 88, nullptr);
    // A cell off the board is left out of the walk.
    GDotPair* pair = PairWithSolution(board, {{0, 0}, {1, 0}, {9, 9}, {1, 1}, {1, 2}});
    GPointerAnimation* hand = new GPointerAnimation(pair, &board);
    board.world->AddObject(hand, GBoard::kLayerHands);
    EXPECT_FLOAT_EQ(hand->pathLength, 300.0f);
    const struct {
        int steps;
        GfVec2 at;  // where the hand stands after that many steps: 5 units a step, from 0
    } points[] = {{1, {50, 50}},   {3, {60, 50}},    {21, {150, 50}},
                  {22, {150, 55}}, {61, {150, 250}}, {62, {55, 50}}};
    int step = 0;
    for (const auto& p : points) {
        for (; step < p.steps; ++step) {
            board.UpdateCamera();
        }
        EXPECT_NEAR(hand->GetTransform().position.x, p.at.x, 0.01f) << step;
        EXPECT_NEAR(hand->GetTransform().position.y, p.at.y, 0.01f) << step;
    }
}

TEST(GPointerAnimation, AOneCellSolutionHoldsTheHandStill) {
    GfSetScreenSize(1024, 600);
    GfFrameClock::Instance().SetLastStepMs(33);
    GBoard board(3, 3, 88, nullptr);
    GPointerAnimation* hand = new GPointerAnimation(PairWithSolution(board, {{2, 1}}), &board);
    board.world->AddObject(hand, GBoard::kLayerHands);
    for (int i = 0; i < 5; ++i) {
        board.UpdateCamera();
    }
    EXPECT_EQ(hand->distance, 0.0f);
    EXPECT_EQ(hand->GetTransform().position, GfVec2(250, 150));

    GBoard empty(0, 0, 88, nullptr);  // no world: no path at all
    GPointerAnimation lost(PairWithSolution(board, {{0, 0}, {1, 0}}), &empty);
    lost.Update(0.5f);
    EXPECT_EQ(lost.pathLength, 0.0f);
    EXPECT_EQ(lost.GetTransform().position, GfVec2(0, 0));
}

}  // namespace

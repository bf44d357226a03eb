// GPointerAnimation: the tutorial's pointing hand, walking a pair's solution from its first
// cell to its last at one cell per second, then starting again.
#pragma once

#include "gfx/core/gf_bezier.h"
#include "gfx/runtime/world/gf_game_object.h"

class GBoard;
class GDotPair;

class GPointerAnimation : public GfGameObject {
public:
    static constexpr float kSpeed = 100.0f;  // world units (one cell) per second

    // Through the centres of the solution's cells that lie on the board.
    GPointerAnimation(GDotPair* pair, GBoard* board);

    void Update(float dt) override;

    GfBezierPath path;
    GDotPair* pair = nullptr;  // not owned
    GBoard* board = nullptr;   // not owned
    float distance = 0.0f;     // along the path
    float pathLength = 0.0f;
};

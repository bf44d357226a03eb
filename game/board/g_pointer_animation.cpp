// The tutorial hand.
#include "game/board/g_pointer_animation.h"

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"

// Moves a looping hand clip along a pair's solution. The constructor turns the solution into a
// path of cell centres, cell (1, 0) giving (150, 50), and Update places the hand at the current
// distance before advancing it. The solution is read only during construction, so changing it
// later does not alter the route.
GPointerAnimation::GPointerAnimation(GDotPair* handPair, GBoard* handBoard)
    : pair(handPair), board(handBoard) {
    AddClassName("GPointerAnimation");
    if (pair != nullptr && board != nullptr && board->world != nullptr) {
        const float half = GGridObject::kCellSize / 2;
        for (const GfVec2i& cell : pair->solution) {
            if (board->CellAt(cell) != nullptr) {
                path.AddPoint(GGridObject::kCellSize * static_cast<float>(cell.x) + half,
                              GGridObject::kCellSize * static_cast<float>(cell.y) + half);
            }
        }
    }
    // Runs after the last AddPoint so that the total covers the whole route.
    path.ComputeLengths();
    pathLength = path.TotalLength();
    GfAssets* assets = GfAssets::Instance();
    GfAnimationClip* clip = assets != nullptr ? assets->GetAnimationClip("skin:hand.act") : nullptr;
    if (GetPlayer()->AddAnimation("hand", clip, GfPlayMode::Loop) != nullptr) {
        GetPlayer()->Play("hand");
    }
}

void GPointerAnimation::Update(float dt) {
    GfVec2 at;
    path.Evaluate(distance, &at, nullptr);
    SetPosition(at);
    // A path of one cell (or none) has no length to walk: the hand stays at its start.
    if (pathLength > 0.0f) {
        // With dt 0.5 the hand gains 50 units, half a cell; going past pathLength wraps it to the
        // start.
        GfWrapAdd(distance, kSpeed * dt, 0.0f, pathLength);
    }
}

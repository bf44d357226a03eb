// Starting, stepping and extending a drawn path.
#include "game/board/g_path_drawing.h"

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/board/g_tube_object.h"

// Turns pointer positions into changes of a pair's path. BeginAt picks the pair under the press
// and sets pair and head; ExtendToward then repeats NextStep, which only checks the rules, and
// applies each granted step until the target is reached, the way is barred or the pair completes.
// The member head must stay equal to the path's last point, and a null pair means idle. Each
// change of a path is followed by a board refresh.
bool GPathDrawing::BeginAt(GBoard& board, const GfVec2i* pressCell, const GfVec2i* pointerCell) {
    if (pressCell != nullptr && pointerCell != nullptr && *pressCell != *pointerCell) {
        return false;
    }
    // True from here on does not promise a drawing: with no pressed cell, or no pair on it, pair
    // and head stay as they were.
    if (pressCell == nullptr) {
        return true;
    }
    const GfVec2i c = *pressCell;
    GDotPair* p = board.PairAt(c);
    if (p == nullptr) {
        return true;
    }
    if (p->IsEndpoint(c)) {
        // Emptying the path first makes this dot its first point when AddPoint runs below.
        p->path.count = 0;
        p->complete = false;
    } else {
        // PrepareCut needs the path still whole to compare its two parts. TruncateAt then drops
        // the pressed cell too, and AddPoint puts it back as the head.
        p->PrepareCut(c);
        p->TruncateAt(c);
    }
    p->AddPoint(c);
    pair = p;
    head = c;
    board.Refresh();
    return true;
}

bool GPathDrawing::BeginPathAt(GBoard& board, const GfVec2& pressPoint, const GfVec2& pointer) {
    GfVec2i pressCell;
    GfVec2i pointerCell;
    const bool onPress = board.CellUnderPoint(pressPoint, &pressCell);
    const bool onPointer = board.CellUnderPoint(pointer, &pointerCell);
    return BeginAt(board, onPress ? &pressCell : nullptr, onPointer ? &pointerCell : nullptr);
}

bool GPathDrawing::PointerLeftPressedCell(const GBoard& board, const GfVec2& pressPoint,
                                          const GfVec2& pointer) {
    GfVec2i pressCell;
    GfVec2i pointerCell;
    return board.CellUnderPoint(pressPoint, &pressCell) &&
           board.CellUnderPoint(pointer, &pointerCell) && pressCell != pointerCell;
}

bool GPathDrawing::NextStep(const GBoard& board, const GfVec2i& target, GfVec2i* next) const {
    // From head (2, 3) the target (5, 3) gives the step (3, 3), while (5, 4) shares neither row
    // nor column and gives none.
    if (target == head || (target.x != head.x && target.y != head.y)) {
        return false;
    }
    GfVec2i n = head;
    if (target.x != head.x) {
        n.x += target.x > head.x ? 1 : -1;
    } else {
        n.y += target.y > head.y ? 1 : -1;
    }
    // Never into another pair's dot, whichever pair lists the cell first.
    for (const GDotPair* other : board.pairs) {
        if (other != pair && other->IsEndpoint(n)) {
            return false;
        }
    }
    // A tube limits leaving as well as entering, so the head's own cell is tested before the next
    // one.
    const GGridObject* here = board.ObjectAt(head);
    if (here != nullptr && here->kind == GGridKind::Tube &&
        !static_cast<const GTubeObject*>(here)->AllowsStep(n, head)) {
        return false;
    }
    const GGridObject* there = board.ObjectAt(n);
    if (there != nullptr) {
        switch (there->kind) {
            case GGridKind::Bridge:
                break;
            case GGridKind::Tube:
                if (!static_cast<const GTubeObject*>(there)->AllowsStep(n, head)) {
                    return false;
                }
                break;
            default:
                return false;
        }
    }
    *next = n;
    return true;
}

bool GPathDrawing::ExtendToward(GBoard& board, const GfVec2i& target) {
    GfVec2i next;
    while (pair != nullptr && NextStep(board, target, &next)) {
        const GGridObject* there = board.ObjectAt(next);
        if (there == nullptr || there->kind != GGridKind::Bridge) {
            GDotPair* other = board.PairAt(next);
            if (other != nullptr && other != pair) {
                // The other pair gives up the cell before this one takes it. On a bridge this is
                // skipped, so two paths can share that cell.
                other->PrepareCut(next);
                other->TruncateAt(next);
            }
        }
        // Read before AddPoint, which may complete the pair, so that true reports only a
        // completion made by this step.
        const bool wasComplete = pair->complete;
        pair->AddPoint(next);
        head = next;
        board.Refresh();
        if (pair->complete) {
            pair = nullptr;
            return !wasComplete;
        }
    }
    return false;
}

bool GPathDrawing::ExtendPath(GBoard& board, const GfVec2& pointer) {
    GfVec2i target;
    if (pair == nullptr || !board.CellUnderPoint(pointer, &target)) {
        return false;
    }
    return ExtendToward(board, target);
}

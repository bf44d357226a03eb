// GPathDrawing: the path a pointer draws on a board: which pair is being drawn and its head.
// The game scene holds one and calls it on every pointer event; the rules are the board's.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"

class GBoard;
class GDotPair;

class GPathDrawing {
public:
    bool IsDrawing() const { return pair != nullptr; }
    // Back to idle; the paths stay as drawn.
    void Stop() { pair = nullptr; }

    // Starts drawing at the pressed cell: a dot restarts its pair from that dot, a path cell
    // cuts the path there (a complete path keeps its longer part) and goes on from it. The
    // cells are null where the point lies on no cell. False, starting nothing, when both lie
    // on cells that differ (the pointer has already left the pressed cell).
    bool BeginAt(GBoard& board, const GfVec2i* pressCell, const GfVec2i* pointerCell);
    // The same for screen points, through the board's cell lookup.
    bool BeginPathAt(GBoard& board, const GfVec2& pressPoint, const GfVec2& pointer);
    // True when the pointer has left the pressed cell (both points on cells that differ).
    static bool PointerLeftPressedCell(const GBoard& board, const GfVec2& pressPoint,
                                       const GfVec2& pointer);

    // The next cell from the head toward the target, one cell along the head's row or column;
    // false when no step is allowed.
    bool NextStep(const GBoard& board, const GfVec2i& target, GfVec2i* next) const;
    // Steps toward the target while the rule allows, cutting other paths it runs over (bridge
    // cells excepted). True when the pair became complete: the drawing then ends, and the
    // scene plays its connect sound.
    bool ExtendToward(GBoard& board, const GfVec2i& target);
    // The same toward the cell under a screen point; nothing off the board.
    bool ExtendPath(GBoard& board, const GfVec2& pointer);

    GDotPair* pair = nullptr;  // being drawn; null while idle
    GfVec2i head;
};

// GDotPair: one pair of like-coloured dots, the path drawn between them and the stored solution.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_vec2.h"

class GCellObject;

class GDotPair {
public:
    GDotPair(int32_t pairColour, const GfVec2i& a, const GfVec2i& b, int32_t width);

    // The path is complete when it joins the two dots: started at A it must end at B, started
    // anywhere else it must end at A. An empty path never is.
    bool IsPathComplete() const;
    bool IsEndpoint(const GfVec2i& cell) const { return cell == endpointA || cell == endpointB; }
    bool StartsAtB() const { return path.count > 0 && path.items[0] == endpointB; }
    // The head of the path, (0, 0) when it is empty; always true.
    bool LastPoint(GfVec2i* out) const;

    // Drops the cell and every point after it, found searching from the head; nothing (not
    // even the flags) when the cell is not on the path.
    void TruncateAt(const GfVec2i& cell);
    // The cell becomes the head: a cell already on the path cuts the points after it.
    void AddPoint(const GfVec2i& cell);
    // Before a complete path is cut at the cell: when the cell lies in the first half (a tie
    // keeps the first part), the path is turned round so that the longer part survives.
    void PrepareCut(const GfVec2i& cell);
    // The path becomes the solution, and the completion ripple plays again.
    void RestoreSolution();
    // A complete path that does not already start at that dot is turned round.
    void ReverseToStartAtA();
    void ReverseToStartAtB();

    // Lays the pair's dots and path pieces into the cells (row-major, boardWidth wide); cells
    // outside the list are skipped. Starts the ripple when the pair just completed.
    void ApplyToCells(GfArray<GCellObject*>& cells);

    GfArray<GfVec2i> path;      // first point where the drawing started, last the head
    GfArray<GfVec2i> solution;  // from the level file; empty for pairs the editor makes
    GfVec2i endpointA;
    GfVec2i endpointB;
    int32_t colour = 0;  // palette index
    bool complete = false;
    int32_t boardWidth = 0;
    bool justCompleted = false;  // set by the change that completed it; Refresh clears it

private:
    // After a change of the path: complete follows it, justCompleted when it just became so.
    void UpdateCompletion();
    void Reverse();
    GCellObject* CellAt(GfArray<GCellObject*>& cells, const GfVec2i& cell) const;
};

// The piece of a path's inner point P between its neighbours U and V.
int32_t GMiddleShape(const GfVec2i& p, const GfVec2i& u, const GfVec2i& v);

// The path rules of one pair: completion, truncation, cuts, the stored solution and its pieces.
#include "game/board/g_dot_pair.h"

#include <initializer_list>

#include "game/board/g_cell_object.h"

namespace {

// Keeps one pair's drawn path in step with its two dots and turns it into cell pieces. Edits go
// through TruncateAt and AddPoint, which recompute completion; the change from incomplete to
// complete raises justCompleted. ApplyToCells lays dots and path shapes into cells already emptied
// for a refresh, then uses up that flag to start the ripple. For a cut into a complete path,
// PrepareCut has to run before TruncateAt, since it decides which end of the path is kept.
constexpr float kRippleStepSeconds = 0.1f;  // highlight delay per path position

// The pieces of one family by the side their link points to, x tested first.
struct ShapeFamily {
    int32_t xMinus, xPlus, yMinus, yPlus, same;
};
// Dots: y-, y+, x-, x+ are 2, 3, 4, 5 and a lone dot 1.
constexpr ShapeFamily kDotFamily{GPiece::kDotXMinus, GPiece::kDotXPlus, GPiece::kDotYMinus,
                                 GPiece::kDotYPlus, GPiece::kDot};
// Open path ends, for a head that is not a dot; nothing when the two points coincide.
constexpr ShapeFamily kOpenEndFamily{GPiece::kEndXMinus, GPiece::kEndXPlus, GPiece::kEndYMinus,
                                     GPiece::kEndYPlus, GPiece::kNone};

int32_t ShapeToward(const GfVec2i& at, const GfVec2i& other, const ShapeFamily& family) {
    if (other.x < at.x) {
        return family.xMinus;
    }
    if (other.x > at.x) {
        return family.xPlus;
    }
    if (other.y < at.y) {
        return family.yMinus;
    }
    if (other.y > at.y) {
        return family.yPlus;
    }
    return family.same;
}

// Index of the cell searching from the head backwards; -1 when absent.
int32_t FindFromHead(const GfArray<GfVec2i>& path, const GfVec2i& cell) {
    for (int32_t i = path.count - 1; i >= 0; --i) {
        if (path.items[i] == cell) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// The neighbours may come in either order. For p (3,3), u (2,3) and v (3,4) neither straight test
// holds, xLess and yMore are true, and the result is kCornerXMinusYPlus.
int32_t GMiddleShape(const GfVec2i& p, const GfVec2i& u, const GfVec2i& v) {
    if (u.y == p.y && p.y == v.y) {
        return GPiece::kStraightX;
    }
    if (u.x == p.x && p.x == v.x) {
        return GPiece::kStraightY;
    }
    const bool xLess = u.x < p.x || v.x < p.x;
    const bool xMore = u.x > p.x || v.x > p.x;
    const bool yLess = u.y < p.y || v.y < p.y;
    const bool yMore = u.y > p.y || v.y > p.y;
    if (xLess && yMore) {
        return GPiece::kCornerXMinusYPlus;
    }
    if (xMore && yMore) {
        return GPiece::kCornerXPlusYPlus;
    }
    if (xLess && yLess) {
        return GPiece::kCornerXMinusYMinus;
    }
    if (!xMore || !yLess) {
        return GPiece::kNone;
    }
    return GPiece::kCornerXPlusYMinus;
}

GDotPair::GDotPair(int32_t pairColour, const GfVec2i& a, const GfVec2i& b, int32_t width)
    : endpointA(a), endpointB(b), colour(pairColour), boardWidth(width) {}

bool GDotPair::IsPathComplete() const {
    if (path.count == 0) {
        return false;
    }
    const GfVec2i& last = path.items[path.count - 1];
    // A path may run from either dot; a single point completes it only when both dots share that
    // cell.
    if (path.items[0] == endpointA) {
        return last == endpointB;
    }
    return last == endpointA;
}

bool GDotPair::LastPoint(GfVec2i* out) const {
    *out = path.count > 0 ? path.items[path.count - 1] : GfVec2i(0, 0);
    return true;
}

void GDotPair::UpdateCompletion() {
    const bool now = IsPathComplete();
    justCompleted = !complete && now;
    complete = now;
}

void GDotPair::TruncateAt(const GfVec2i& cell) {
    const int32_t i = FindFromHead(path, cell);
    if (i < 0) {
        return;
    }
    // The cell itself goes too: cutting a five-point path at index 2 leaves the points at 0 and 1.
    path.count = i;
    UpdateCompletion();
}

void GDotPair::AddPoint(const GfVec2i& cell) {
    // Stepping back onto the path first drops everything from that cell on, so the cell is not
    // listed twice.
    TruncateAt(cell);
    path.PushBack(cell);
    UpdateCompletion();
}

void GDotPair::PrepareCut(const GfVec2i& cell) {
    if (!complete) {
        return;
    }
    const int32_t i = FindFromHead(path, cell);
    // Index 2 of 7 is nearer the start (2 < 5); reversing makes it index 4, so a cut there keeps
    // four points instead of two. Index 4 stays as it is (4 >= 3).
    if (i < 0 || i >= path.count - i) {
        return;
    }
    if (path.items[0] == endpointA) {
        ReverseToStartAtB();
    } else if (path.items[0] == endpointB) {
        ReverseToStartAtA();
    }
}

void GDotPair::RestoreSolution() {
    if (solution.count == 0) {
        return;
    }
    path = solution;
    complete = IsPathComplete();
    // Set even if the path was complete before, so the next ApplyToCells plays the ripple again.
    justCompleted = true;
}

void GDotPair::Reverse() {
    for (int32_t i = 0, j = path.count - 1; i < j; ++i, --j) {
        const GfVec2i t = path.items[i];
        path.items[i] = path.items[j];
        path.items[j] = t;
    }
}

void GDotPair::ReverseToStartAtA() {
    if (path.count > 0 && path.items[0] == endpointA) {
        return;
    }
    // An incomplete path that does not start at A does not end there either, so reversing it would
    // not help.
    if (complete) {
        Reverse();
    }
}

void GDotPair::ReverseToStartAtB() {
    if (path.count > 0 && path.items[0] == endpointB) {
        return;
    }
    if (complete) {
        Reverse();
    }
}

GCellObject* GDotPair::CellAt(GfArray<GCellObject*>& cells, const GfVec2i& cell) const {
    if (cell.x < 0 || cell.x >= boardWidth || cell.y < 0) {
        return nullptr;
    }
    // The row has no upper test of its own: the index is compared with the cell count, in 64 bits
    // so that a large row cannot overflow it.
    const int64_t index = static_cast<int64_t>(cell.y) * boardWidth + cell.x;
    return index < cells.count ? cells.items[index] : nullptr;
}

void GDotPair::ApplyToCells(GfArray<GCellObject*>& cells) {
    for (const GfVec2i* dot : {&endpointA, &endpointB}) {
        if (GCellObject* c = CellAt(cells, *dot)) {
            c->SetDot(colour);
        }
    }
    const int32_t n = path.count;
    if (n > 1) {
        const GfVec2i* p = path.items;
        if (GCellObject* c = CellAt(cells, p[0])) {
            c->AddPiece(colour, ShapeToward(p[0], p[1], kDotFamily), complete);
        }
        for (int32_t i = 1; i < n - 1; ++i) {
            if (GCellObject* c = CellAt(cells, p[i])) {
                c->AddPiece(colour, GMiddleShape(p[i], p[i - 1], p[i + 1]), complete);
            }
        }
        // For the path (1,1), (2,1), (2,2) with an open head, the shapes are kDotXPlus,
        // kCornerXMinusYPlus and, looking back from the head, kEndYMinus.
        const GfVec2i& last = p[n - 1];
        const GfVec2i& before = p[n - 2];
        const int32_t shape =
            ShapeToward(last, before, IsEndpoint(last) ? kDotFamily : kOpenEndFamily);
        if (GCellObject* c = CellAt(cells, last)) {
            c->AddPiece(colour, shape, complete);
        }
    }
    // The fourth cell of the path waits 0.3 s. Clearing the flag keeps the next refresh from
    // replaying the ripple.
    if (justCompleted) {
        for (int32_t k = 0; k < n; ++k) {
            if (GCellObject* c = CellAt(cells, path.items[k])) {
                c->StartRipple(kRippleStepSeconds * static_cast<float>(k));
            }
        }
        justCompleted = false;
    }
}

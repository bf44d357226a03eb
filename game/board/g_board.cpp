// The board's lists and the rules over the whole board: refresh, solved tests and flips.
#include "game/board/g_board.h"

#include <algorithm>
#include <cstdint>

#include "game/board/g_bridge_object.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_marker_object.h"
#include "game/board/g_tube_object.h"
#include "game/board/g_wall_object.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// The array holds bare pointers, so each item is deleted before the array's own storage is freed.
template <typename T>
void DeleteAll(GfArray<T*>& list) {
    for (T* item : list) {
        delete item;
    }
    list.Free();
}

constexpr float kIntroRate = 2.0f;    // per second: the intro zoom lasts 0.5 s
constexpr float kFollowShare = 0.5f;  // of the way to the desired view, per update
constexpr float kNarrowBoard = 8.0f;  // cells: narrower boards are drawn smaller

// t = 0 gives a and t = 1 gives b. Nothing is clamped here, so a t outside 0..1 would overshoot;
// UpdateCamera clamps its progress first.
GfRect Lerp(const GfRect& a, const GfRect& b, float t) {
    return GfRect(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t,
                  a.h + (b.h - a.h) * t);
}

// Removes the first occurrence, keeping the order; false when absent.
template <typename T>
bool RemoveFirst(GfArray<T*>& list, const T* item) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.items[i] == item) {
            for (int32_t j = i + 1; j < list.count; ++j) {
                list.items[j - 1] = list.items[j];
            }
            // Only the pointer leaves the list; the item itself is not deleted here.
            --list.count;
            return true;
        }
    }
    return false;
}

}  // namespace

GBoard::GBoard(int32_t boardWidth, int32_t boardHeight, int32_t bar, GameSkin* boardSkin)
    : skin(boardSkin) {
    // A side outside 1..kMaxSide returns before a grid is built or loaded is set, so callers must
    // test loaded.
    if (boardWidth < 1 || boardWidth > kMaxSide || boardHeight < 1 || boardHeight > kMaxSide) {
        return;
    }
    width = boardWidth;
    height = boardHeight;
    // BuildGrid takes its dimensions from width and height, so both are set before it runs.
    BuildGrid(bar);
    Refresh();
    loaded = true;
}

// The order matters: PlaceMarkers reads the pieces in the cells, so Refresh has to run between
// loading and marking. A failed load still goes through both calls.
GBoard::GBoard(const char* path, int32_t bar, GameSkin* boardSkin) : skin(boardSkin) {
    loaded = LoadLevel(path, bar);
    Refresh();
    PlaceMarkers();
}

GBoard::~GBoard() {
    Clear();
}

void GBoard::PlaceMarkers() {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const GCellObject* cell = CellAt(GfVec2i(x, y));
            // Only the first slot is tested, so a cell gets at most one marker, in that dot's
            // colour.
            if (cell != nullptr && cell->pieceShape[0] == GPiece::kDot) {
                AddMarker(x, y, cell->pieceColour[0]);
            }
        }
    }
}

void GBoard::Clear() {
    delete world;  // and with it every cell, wall, bridge, tube, marker and placeholder
    world = nullptr;
    // These lists still point at objects that went with the world, so they must be emptied with
    // it.
    cells.Free();
    objects.Free();
    markers.Free();
    // Pairs are never added to the world, so they need their own deletion.
    DeletePairs();
    loaded = false;
}

void GBoard::DeletePairs() {
    DeleteAll(pairs);
}

// Cells lie row by row: on a board 5 wide, cell (2, 3) is at index 2 + 3 * 5 = 17. The second test
// covers a list shorter than width * height. Off the board gives null.
GCellObject* GBoard::CellAt(const GfVec2i& cell) const {
    if (cell.x < 0 || cell.x >= width || cell.y < 0 || cell.y >= height) {
        return nullptr;
    }
    const int32_t index = cell.x + cell.y * width;
    return index < cells.count ? cells.items[index] : nullptr;
}

// The first match in list order wins. Each pair's endpoints and path are tested before the next
// pair, so an earlier pair's path takes precedence over a later pair's endpoint.
GDotPair* GBoard::PairAt(const GfVec2i& cell) const {
    for (GDotPair* pair : pairs) {
        if (pair->IsEndpoint(cell)) {
            return pair;
        }
        for (const GfVec2i& point : pair->path) {
            if (point == cell) {
                return pair;
            }
        }
    }
    return nullptr;
}

// When several objects share a cell, the one nearest the front of the list is returned. Objects
// off the board can be found too.
GGridObject* GBoard::ObjectAt(const GfVec2i& cell) const {
    for (GGridObject* object : objects) {
        if (object->cellX == cell.x && object->cellY == cell.y) {
            return object;
        }
    }
    return nullptr;
}

// The point is in screen coordinates and only the cell layer is searched. On false, out is left
// untouched.
bool GBoard::CellUnderPoint(const GfVec2& point, GfVec2i* out) const {
    if (world == nullptr) {
        return false;
    }
    GfObjectsFilterByArea filter(world->ScreenToWorld(point));
    const GGridObject* cell = dynamic_cast<GGridObject*>(world->FindObject(kLayerCells, &filter));
    // The cast of a null result is null as well, so one test covers both a miss and an object of
    // another type.
    if (cell == nullptr) {
        return false;
    }
    *out = cell->Cell();
    return true;
}

GDotPair* GBoard::AddPair(int32_t colour, const GfVec2i& a, const GfVec2i& b) {
    GDotPair* pair = new GDotPair(colour, a, b, width);
    // The list owns the pair once the push succeeds; a failed push deletes it and the caller gets
    // null.
    if (pairs.PushBack(pair) < 0) {
        delete pair;
        pair = nullptr;
    }
    Refresh();
    return pair;
}

void GBoard::RemovePair(GDotPair* pair) {
    RemoveFirst(pairs, pair);
    Refresh();
}

// The list comes first: if the push fails, the object can be deleted while the world holds no
// pointer to it. After AddObject the world owns it. The world must exist already.
template <typename T, typename Item>
T* GBoard::Place(T* object, int32_t layer, GfArray<Item*>& list) {
    if (list.PushBack(object) < 0) {
        delete object;
        return nullptr;
    }
    world->AddObject(object, layer);
    return object;
}

GGridObject* GBoard::PlaceObject(GGridObject* object, int32_t layer) {
    // A level file may name cells off the board: such objects are kept (and still counted by
    // the rules) but never drawn.
    object->SetVisible(object->cellX >= 0 && object->cellX < width && object->cellY >= 0 &&
                       object->cellY < height);
    return Place(object, layer, objects);
}

// The world is tested before anything is allocated, so a board without a grid returns null and
// leaks nothing.
GGridObject* GBoard::AddWall(int32_t x, int32_t y) {
    return world != nullptr ? PlaceObject(new GWallObject(x, y), kLayerWalls) : nullptr;
}

GGridObject* GBoard::AddBridge(int32_t x, int32_t y) {
    return world != nullptr ? PlaceObject(new GBridgeObject(x, y), kLayerBridgesAndTubes) : nullptr;
}

GGridObject* GBoard::AddTube(int32_t x, int32_t y, int32_t axis) {
    return world != nullptr ? PlaceObject(new GTubeObject(x, y, axis), kLayerBridgesAndTubes)
                            : nullptr;
}

GMarkerObject* GBoard::AddMarker(int32_t x, int32_t y, int32_t colour) {
    return world != nullptr ? Place(new GMarkerObject(x, y, colour), kLayerMarkers, markers)
                            : nullptr;
}

// The placeholder goes into the world but not into cells, so Refresh and IsFilled never visit it.
GCellObject* GBoard::AddDotPlaceholder(int32_t x, int32_t y, int32_t colour) {
    if (world == nullptr) {
        return nullptr;
    }
    GCellObject* dot = new GCellObject(x, y, GfVec2i(width, height), skin);
    dot->SetDot(colour);
    world->AddObject(dot, kLayerPlaceholders);
    return dot;
}

void GBoard::RemoveObject(GGridObject* object) {
    // An object that is not in the list is left alone.
    if (RemoveFirst(objects, object)) {
        object->Kill();
    }
}

void GBoard::BuildGrid(int32_t bar) {
    delete world;  // built once per board; a second build starts afresh
    cells.Free();
    objects.Free();
    markers.Free();
    world = new GfGameWorld();
    const float bw = static_cast<float>(width) * GGridObject::kCellSize;
    const float bh = static_cast<float>(height) * GGridObject::kCellSize;
    const GfVec2 screen = GfGetScreenSize().ToVec2();
    const bool portrait = screen.y > screen.x;
    // The bar lies along the longer side: at the left in landscape, at the top in portrait.
    const float avail = (portrait ? screen.y : screen.x) - static_cast<float>(bar);
    // s is the side of the square the board is drawn in. On a 1024 x 600 screen with a bar of 88,
    // avail is 936 and s is 600; the corner is then at x = (936 - 600) / 2 + 88 = 256.
    const float s = std::min(portrait ? screen.x : screen.y, avail);
    view = GfRect(0.0f, 0.0f, bw, bh);
    // Both margins come from the height: the intro starts from the board at half size.
    startView = GfRect(-bh / 2.0f, -bh / 2.0f, bw + bh, 2.0f * bh);
    world->SetView(GfVec2(bw, bh), startView, false);
    // A cell is never drawn larger than an eighth of the square.
    const float w = static_cast<float>(width);
    // With s = 600 and 6 columns the inset is (600 - 450) / 2 = 75, leaving 450 for the board: 75
    // per cell, the same as with 8 columns.
    const float inset = w < kNarrowBoard ? (s - w * s / kNarrowBoard) / 2.0f : 0.0f;
    const GfVec2 corner = portrait ? GfVec2((screen.x - s) / 2.0f + inset,
                                            (avail - s) / 2.0f + static_cast<float>(bar) + inset)
                                   : GfVec2((avail - s) / 2.0f + static_cast<float>(bar) + inset,
                                            (screen.y - s) / 2.0f + inset);
    world->SetScreenOffset(corner);
    world->SetScreenSize(GfVec2(s - 2.0f * inset, s - 2.0f * inset));
    cameraProgress = 0.0f;
    homeView = view;
    const GfVec2i size(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Rows outside, columns inside: CellAt's index depends on this order.
            Place(new GCellObject(x, y, size, skin), kLayerCells, cells);
        }
    }
}

void GBoard::UpdateCamera() {
    if (world == nullptr) {
        return;
    }
    GfRect shown;
    if (cameraIntro) {
        // A step of 0.033 s adds 0.066, so the intro ends on the 16th update. Clamping the
        // increment keeps one long frame from adding more than 1.
        cameraProgress += GfClamp(kIntroRate * GfFrameClock::Instance().DeltaSeconds(), 0.0f, 1.0f);
        if (cameraProgress > 1.0f) {
            cameraIntro = false;
        }
        shown = Lerp(startView, view, GfClamp01(cameraProgress));
    } else {
        // Half of the remaining distance goes at each update, whatever the frame time: after three
        // updates about an eighth is left.
        shown = Lerp(world->GetViewRect(), view, kFollowShare);
    }
    world->SetView(GfVec2(homeView.w, homeView.h), shown, false);
    world->Update();
}

// Rebuilds the cells' pieces from the pairs. Each phase must finish over the whole board before
// the next starts, because a pair is applied to the full cell list. Call it after changing a pair
// or its path, as AddPair and Mirror do.
void GBoard::Refresh() {
    for (GCellObject* cell : cells) {
        cell->BeginRefresh();
    }
    for (GDotPair* pair : pairs) {
        pair->ApplyToCells(cells);
    }
    for (GCellObject* cell : cells) {
        cell->EndRefresh();
    }
}

bool GBoard::IsFilled() const {
    for (const GCellObject* cell : cells) {
        if (cell->pieceCount != 0) {
            continue;
        }
        const GGridObject* object = ObjectAt(cell->Cell());
        // An empty cell is accepted only when it holds a wall; an empty bridge or tube leaves the
        // board unfilled. With no cells at all the result is true.
        if (object == nullptr || object->kind != GGridKind::Wall) {
            return false;
        }
    }
    return true;
}

bool GBoard::AllPairsConnected() const {
    // Without this test a board with no pairs would count as connected.
    if (pairs.count == 0) {
        return false;
    }
    for (const GDotPair* pair : pairs) {
        if (!pair->complete) {
            return false;
        }
    }
    return true;
}

void GBoard::FlipX() {
    Mirror(true);
}

void GBoard::FlipY() {
    Mirror(false);
}

void GBoard::Mirror(bool acrossColumns) {
    // Objects outside the board are kept as read: mirror them in 64 bits, saturated.
    auto flip = [this, acrossColumns](GfVec2i& c) {
        int32_t& v = acrossColumns ? c.x : c.y;
        const int64_t side = acrossColumns ? width : height;
        // With 5 columns, column 1 goes to 3 and column -2 to 6. An x of INT32_MIN would pass the
        // 32-bit range and is held at INT32_MAX, so flipping again does not bring it back.
        const int64_t m = side - 1 - static_cast<int64_t>(v);
        v = static_cast<int32_t>(m > INT32_MAX ? INT32_MAX : (m < INT32_MIN ? INT32_MIN : m));
    };
    for (GGridObject* object : objects) {
        GfVec2i c = object->Cell();
        flip(c);
        // Cells on the board map to cells on it and the others stay off it, so the visibility
        // chosen in PlaceObject still fits.
        object->SetCell(c);
    }
    for (GDotPair* pair : pairs) {
        for (GfVec2i& point : pair->path) {
            flip(point);
        }
        flip(pair->endpointA);
        flip(pair->endpointB);
    }
    // The cells themselves do not move; their pieces are rebuilt from the mirrored paths and
    // endpoints.
    Refresh();
}

// The board's lists and the rules over the whole board: refresh, solved tests and flips.
#include "game/board/g_board.h"

#include <cstdint>

#include "game/board/g_bridge_object.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_marker_object.h"
#include "game/board/g_tube_object.h"
#include "game/board/g_wall_object.h"

namespace {

template <typename T>
void DeleteAll(GfArray<T*>& list) {
    for (T* item : list) {
        delete item;
    }
    list.Free();
}

// Removes the first occurrence, keeping the order; false when absent.
template <typename T>
bool RemoveFirst(GfArray<T*>& list, const T* item) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.items[i] == item) {
            for (int32_t j = i + 1; j < list.count; ++j) {
                list.items[j - 1] = list.items[j];
            }
            --list.count;
            return true;
        }
    }
    return false;
}

}  // namespace

GBoard::GBoard(int32_t boardWidth, int32_t boardHeight, int32_t bar, GameSkin* boardSkin)
    : skin(boardSkin) {
    if (boardWidth < 1 || boardWidth > kMaxSide || boardHeight < 1 || boardHeight > kMaxSide) {
        return;
    }
    width = boardWidth;
    height = boardHeight;
    BuildGrid(bar);
    Refresh();
    loaded = true;
}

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
            if (cell != nullptr && cell->pieceShape[0] == GPiece::kDot) {
                AddMarker(x, y, cell->pieceColour[0]);
            }
        }
    }
}

void GBoard::Clear() {
    DeleteAll(cells);
    DeleteAll(objects);
    DeleteAll(markers);
    DeletePairs();
    loaded = false;
}

void GBoard::DeletePairs() {
    DeleteAll(pairs);
}

GCellObject* GBoard::CellAt(const GfVec2i& cell) const {
    if (cell.x < 0 || cell.x >= width || cell.y < 0 || cell.y >= height) {
        return nullptr;
    }
    const int32_t index = cell.x + cell.y * width;
    return index < cells.count ? cells.items[index] : nullptr;
}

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

GGridObject* GBoard::ObjectAt(const GfVec2i& cell) const {
    for (GGridObject* object : objects) {
        if (object->cellX == cell.x && object->cellY == cell.y) {
            return object;
        }
    }
    return nullptr;
}

bool GBoard::CellUnderPoint(const GfVec2& /*point*/, GfVec2i* /*out*/) const {
    return false;
}

GDotPair* GBoard::AddPair(int32_t colour, const GfVec2i& a, const GfVec2i& b) {
    GDotPair* pair = new GDotPair(colour, a, b, width);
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

GGridObject* GBoard::AddObject(GGridObject* object) {
    if (objects.PushBack(object) < 0) {
        delete object;
        return nullptr;
    }
    return object;
}

GGridObject* GBoard::AddWall(int32_t x, int32_t y) {
    return AddObject(new GWallObject(x, y));
}

GGridObject* GBoard::AddBridge(int32_t x, int32_t y) {
    return AddObject(new GBridgeObject(x, y));
}

GGridObject* GBoard::AddTube(int32_t x, int32_t y, int32_t axis) {
    return AddObject(new GTubeObject(x, y, axis));
}

GMarkerObject* GBoard::AddMarker(int32_t x, int32_t y, int32_t colour) {
    GMarkerObject* marker = new GMarkerObject(x, y, colour);
    if (markers.PushBack(marker) < 0) {
        delete marker;
        return nullptr;
    }
    return marker;
}

void GBoard::RemoveObject(GGridObject* object) {
    if (RemoveFirst(objects, object)) {
        delete object;
    }
}

void GBoard::BuildGrid(int32_t /*bar*/) {
    const GfVec2i size(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            GCellObject* cell = new GCellObject(x, y, size, skin);
            if (cells.PushBack(cell) < 0) {
                delete cell;
            }
        }
    }
}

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
        if (object == nullptr || object->kind != GGridKind::Wall) {
            return false;
        }
    }
    return true;
}

bool GBoard::AllPairsConnected() const {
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
        const int64_t m = side - 1 - static_cast<int64_t>(v);
        v = static_cast<int32_t>(m > INT32_MAX ? INT32_MAX : (m < INT32_MIN ? INT32_MIN : m));
    };
    for (GGridObject* object : objects) {
        GfVec2i c = object->Cell();
        flip(c);
        object->SetCell(c);
    }
    for (GDotPair* pair : pairs) {
        for (GfVec2i& point : pair->path) {
            flip(point);
        }
        flip(pair->endpointA);
        flip(pair->endpointB);
    }
    Refresh();
}

// GBoard: one level: its cells, pairs, walls, bridges, tubes and markers in the board's own
// world, and the rules that lay the pairs' paths into the cells and tell when it is solved.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"

class GameSkin;
class GfGameWorld;
class GCellObject;
class GDotPair;
class GGridObject;
class GMarkerObject;

class GBoard {
public:
    static constexpr int32_t kMaxSide = 64;  // cells; a level file outside 1..64 is malformed

    // World layers of the board's objects, drawn in ascending order.
    static constexpr int32_t kLayerCells = 20;
    static constexpr int32_t kLayerBridgesAndTubes = 29;
    static constexpr int32_t kLayerPlaceholders = 35;
    static constexpr int32_t kLayerWalls = 40;
    static constexpr int32_t kLayerMarkers = 45;
    static constexpr int32_t kLayerHands = 100;

    // An empty board of that size (1..64 cells a side, else a board without cells that is
    // not loaded); bar is the room in screen units kept free for the scene's buttons.
    GBoard(int32_t boardWidth, int32_t boardHeight, int32_t bar, GameSkin* boardSkin);
    // A board read from a level file, with a marker on every dot.
    GBoard(const char* path, int32_t bar, GameSkin* boardSkin);
    ~GBoard();
    GBoard(const GBoard&) = delete;
    GBoard& operator=(const GBoard&) = delete;

    // Deletes the world with every object on it, and the pairs; the board then has no cells.
    void Clear();

    // Null outside the board.
    GCellObject* CellAt(const GfVec2i& cell) const;
    // The first pair whose dot A, dot B or drawn path holds the cell.
    GDotPair* PairAt(const GfVec2i& cell) const;
    // The first wall, bridge or tube listed at the cell.
    GGridObject* ObjectAt(const GfVec2i& cell) const;

    // The cell shown under a screen point (as last drawn); false off the board or without a
    // world. On the line between two cells the first in reading order is taken.
    bool CellUnderPoint(const GfVec2& point, GfVec2i* out) const;

    // Appends a pair (empty path and solution) and refreshes.
    GDotPair* AddPair(int32_t colour, const GfVec2i& a, const GfVec2i& b);
    // Takes the pair out of the list without deleting it: the caller owns it then. Refreshes.
    void RemovePair(GDotPair* pair);
    // Create the object at the cell, put it in the world and list it; no refresh. Null
    // without a world.
    GGridObject* AddWall(int32_t x, int32_t y);
    GGridObject* AddBridge(int32_t x, int32_t y);
    GGridObject* AddTube(int32_t x, int32_t y, int32_t axis);
    GMarkerObject* AddMarker(int32_t x, int32_t y, int32_t colour);
    // For the editor: a cell object holding one dot, in the world but in no list of the
    // board's; the editor keeps it. Null without a world.
    GCellObject* AddDotPlaceholder(int32_t x, int32_t y, int32_t colour);
    // Takes that object (by identity) out of the list and kills it; the world deletes it at
    // its next update.
    void RemoveObject(GGridObject* object);

    // Lays every pair's dots and path pieces into the cells anew.
    void Refresh();
    // Every cell without pieces holds a wall listed first at it.
    bool IsFilled() const;
    // There is a pair, and every pair is complete.
    bool AllPairsConnected() const;
    // Mirror the objects, the drawn paths and the dots (not the solutions or markers).
    void FlipX();
    void FlipY();

    // Reads a level file (archives first, then the plain file under "data/"). False for a
    // missing or malformed file; a board that failed before its pairs were all read has no
    // pairs and no cells, one that failed among its objects keeps what was read.
    bool LoadLevel(const char* path, int32_t bar);
    // What LoadLevel does with the file's text (read up to its first zero byte), for a board
    // that has no cells yet.
    bool ReadLevel(const char* text, int32_t bar);
    // Writes the board in the braced form, every line ended by line feed and carriage return,
    // each pair by its drawn path. The file is replaced whole or not at all.
    bool SaveLevel(const char* path) const;
    // The level's text as SaveLevel writes it.
    GfString_c FormatLevel() const;
    // Makes the board's world, fits it to the screen beside the scene's bar of buttons and
    // makes one cell per board square.
    void BuildGrid(int32_t bar);
    // Moves the world's view (the intro zoom, then halfway toward view on every update) and
    // updates the world.
    void UpdateCamera();

    bool cameraIntro = true;
    float cameraProgress = 0.0f;
    GfRect view;       // the view pan and zoom ask for, in world units
    GfRect startView;  // where the camera intro starts
    GfRect homeView;   // the view fitted when the grid was built
    int32_t width = 0;
    int32_t height = 0;
    GfArray<GCellObject*> cells;      // row-major, width x height once built; in the world
    GfGameWorld* world = nullptr;     // owned; null until the grid is built
    GfArray<GDotPair*> pairs;         // owned; pair i of a level file has colour i
    GfArray<GGridObject*> objects;    // walls, bridges and tubes in the order added; in the world
    GfArray<GMarkerObject*> markers;  // one per dot of a level file; in the world
    GameSkin* skin = nullptr;         // not owned
    bool loaded = false;

private:
    void DeletePairs();
    // Mirrors across the columns (x) or the rows (y).
    void Mirror(bool acrossColumns);
    void PlaceMarkers();
    // Onto the list and into the world on that layer; deleted (null) when the list cannot
    // grow.
    template <typename T, typename Item>
    T* Place(T* object, int32_t layer, GfArray<Item*>& list);
    // A wall, bridge or tube onto the object list; shown only on the board.
    GGridObject* PlaceObject(GGridObject* object, int32_t layer);
};

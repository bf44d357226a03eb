// GBoard: one level: its cells, pairs, walls, bridges, tubes and markers, and the rules that
// lay the pairs' paths into the cells and tell when the level is solved.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"

class GameSkin;
class GCellObject;
class GDotPair;
class GGridObject;
class GMarkerObject;
class GTubeObject;

class GBoard {
public:
    static constexpr int32_t kMaxSide = 64;  // cells; a level file outside 1..64 is malformed

    // An empty board of that size (1..64 cells a side, else a board without cells that is
    // not loaded); bar is the room in screen units kept free for the scene's buttons.
    GBoard(int32_t boardWidth, int32_t boardHeight, int32_t bar, GameSkin* boardSkin);
    // A board read from a level file, with a marker on every dot.
    GBoard(const char* path, int32_t bar, GameSkin* boardSkin);
    ~GBoard();
    GBoard(const GBoard&) = delete;
    GBoard& operator=(const GBoard&) = delete;

    // Releases cells, objects, markers and pairs; the board then has no cells.
    void Clear();

    // Null outside the board.
    GCellObject* CellAt(const GfVec2i& cell) const;
    // The first pair whose dot A, dot B or drawn path holds the cell.
    GDotPair* PairAt(const GfVec2i& cell) const;
    // The first wall, bridge or tube listed at the cell.
    GGridObject* ObjectAt(const GfVec2i& cell) const;

    // The cell shown under a screen point; false off the board or without cells.
    bool CellUnderPoint(const GfVec2& point, GfVec2i* out) const;

    // Appends a pair (empty path and solution) and refreshes.
    GDotPair* AddPair(int32_t colour, const GfVec2i& a, const GfVec2i& b);
    // Takes the pair out of the list without deleting it: the caller owns it then. Refreshes.
    void RemovePair(GDotPair* pair);
    // Create the object at the cell and list it; no refresh.
    GGridObject* AddWall(int32_t x, int32_t y);
    GGridObject* AddBridge(int32_t x, int32_t y);
    GGridObject* AddTube(int32_t x, int32_t y, int32_t axis);
    GMarkerObject* AddMarker(int32_t x, int32_t y, int32_t colour);
    // Removes that object (by identity) from the list and deletes it.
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
    // Makes one cell per board square.
    void BuildGrid(int32_t bar);

    bool cameraIntro = true;
    float cameraProgress = 0.0f;
    GfRect view;       // the view pan and zoom ask for, in world units
    GfRect startView;  // where the camera intro starts
    GfRect homeView;   // the view fitted when the grid was built
    int32_t width = 0;
    int32_t height = 0;
    GfArray<GCellObject*> cells;      // row-major, width x height once built
    GfArray<GDotPair*> pairs;         // owned; pair i of a level file has colour i
    GfArray<GGridObject*> objects;    // walls, bridges and tubes in the order added
    GfArray<GMarkerObject*> markers;  // one per dot of a level file
    GameSkin* skin = nullptr;         // not owned
    bool loaded = false;

private:
    void DeletePairs();
    // Mirrors across the columns (x) or the rows (y).
    void Mirror(bool acrossColumns);
    void PlaceMarkers();
    GGridObject* AddObject(GGridObject* object);
};

// Boards drawn in characters, and the board's state written back as text, for rule tests.
//
// A picture is rows separated by '/': '.' an empty cell, '#' a wall, '+' a bridge, '-' a
// horizontal tube, '|' a vertical tube, a letter a dot. Letter A is pair 0 (colour 0), B pair
// 1 and so on; of two like letters the first in reading order is dot A.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_path_drawing.h"
#include "game/board/g_tube_object.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/world/gf_game_world.h"

inline std::vector<std::string> PictureRows(const std::string& picture) {
    std::vector<std::string> rows;
    std::stringstream in(picture);
    std::string row;
    while (std::getline(in, row, '/')) {
        rows.push_back(row);
    }
    return rows;
}

inline std::unique_ptr<GBoard> MakeBoard(const std::string& picture) {
    const std::vector<std::string> rows = PictureRows(picture);
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t w = static_cast<int32_t>(rows[0].size());
    auto board = std::make_unique<GBoard>(w, h, 88, nullptr);
    GfVec2i first[26];
    bool seen[26] = {};
    std::vector<std::pair<int, std::pair<GfVec2i, GfVec2i>>> dots;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const char c = rows[y][x];
            if (c == '#') {
                board->AddWall(x, y);
            } else if (c == '+') {
                board->AddBridge(x, y);
            } else if (c == '-') {
                board->AddTube(x, y, GTubeObject::kHorizontal);
            } else if (c == '|') {
                board->AddTube(x, y, GTubeObject::kVertical);
            } else if (c >= 'A' && c <= 'Z') {
                const int i = c - 'A';
                if (!seen[i]) {
                    seen[i] = true;
                    first[i] = GfVec2i(x, y);
                } else {
                    dots.push_back({i, {first[i], GfVec2i(x, y)}});
                }
            }
        }
    }
    std::sort(dots.begin(), dots.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& d : dots) {
        board->AddPair(d.first, d.second.first, d.second.second);
    }
    return board;
}

// "x,y x,y ..." in path order, then " *" when the pair is complete.
inline std::string PathText(const GDotPair& pair) {
    std::string out;
    for (const GfVec2i& p : pair.path) {
        out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return pair.complete ? out + " *" : out;
}

inline GfVec2i Cell(const char* text) {
    GfVec2i c;
    std::sscanf(text, "%d,%d", &c.x, &c.y);
    return c;
}

// Sets a pair's path from "x,y x,y ..." as if drawn, flags included.
inline void SetPath(GDotPair& pair, const std::string& text) {
    pair.path.count = 0;
    pair.complete = false;
    std::stringstream in(text);
    std::string cell;
    while (in >> cell) {
        pair.AddPoint(Cell(cell.c_str()));
    }
}

// Every cell's slot shapes as hex digits ('.' for a cell without pieces), cells separated by
// ' ' and rows by '/'.
inline std::string Shapes(const GBoard& board) {
    std::string out;
    for (int32_t y = 0; y < board.height; ++y) {
        if (y > 0) {
            out += "/";
        }
        for (int32_t x = 0; x < board.width; ++x) {
            if (x > 0) {
                out += " ";
            }
            const GCellObject* cell = board.CellAt(GfVec2i(x, y));
            if (cell->pieceCount == 0) {
                out += ".";
            }
            for (int32_t k = 0; k < cell->pieceCount; ++k) {
                out += "0123456789abcdef"[cell->pieceShape[k] & 15];
            }
        }
    }
    return out;
}

// Pointer events as the game scene passes them on: "p x,y" presses (the drawing starts at
// the first move or the release), "m x,y" moves, "r x,y" releases. By cell, or (onScreen)
// at the screen points of the cells' centres through the board's own cell lookup, once the
// board's camera has finished its intro. Counts the pairs completed by drawing (the connect
// sounds the scene plays).
struct BoardPointer {
    explicit BoardPointer(GBoard& b, bool screen = false) : board(b), onScreen(screen) {
        if (onScreen) {
            GfFrameClock::Instance().SetLastStepMs(33);
            while (board.cameraIntro && board.world != nullptr) {
                board.UpdateCamera();
            }
        }
    }

    // The screen point of a cell's centre, as last drawn.
    GfVec2 At(const GfVec2i& c) const {
        return board.world->GetViewMatrix().Apply(GfVec2(100.0f * static_cast<float>(c.x) + 50.0f,
                                                         100.0f * static_cast<float>(c.y) + 50.0f));
    }
    void Press(const GfVec2i& c) {
        press = c;
        drawingMode = true;
        drawing.Stop();
    }
    void Move(const GfVec2i& c) {
        if (!drawingMode) {
            return;
        }
        if (!drawing.IsDrawing()) {
            Begin(c);
            if (!drawing.IsDrawing()) {
                return;
            }
        }
        if (onScreen ? drawing.ExtendPath(board, At(c)) : drawing.ExtendToward(board, c)) {
            ++connects;
            drawingMode = false;
        }
    }
    void Release(const GfVec2i& c) {
        if (drawingMode && !drawing.IsDrawing()) {
            Begin(c);
        }
        drawing.Stop();
        drawingMode = false;
    }
    void Run(const std::string& script) {
        std::stringstream in(script);
        std::string op;
        std::string cell;
        while (in >> op >> cell) {
            const GfVec2i c = Cell(cell.c_str());
            if (op == "p") {
                Press(c);
            } else if (op == "m") {
                Move(c);
            } else if (op == "r") {
                Release(c);
            } else {
                ADD_FAILURE() << "unknown pointer event " << op;
            }
        }
    }

    GBoard& board;
    bool onScreen;
    GPathDrawing drawing;
    GfVec2i press;
    bool drawingMode = false;
    int32_t connects = 0;

private:
    void Begin(const GfVec2i& c) {
        if (onScreen) {
            drawing.BeginPathAt(board, At(press), At(c));
        } else {
            drawing.BeginAt(board, &press, &c);
        }
    }
};

// A small rasteriser for level pictures: grid, walls, solution paths, dots, bridges, tubes.
#include "tools/levelgen/level_render.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace levelgen {
namespace {

// Paints a level into an in-memory RGB buffer and then encodes that buffer as a PNG. Nothing is
// blended: a later draw overwrites the pixels of an earlier one, so the order of the passes in
// RenderLevelPng is the layering, from grid through object floors, walls, paths, bridge crossings,
// rails and tubes to the end dots. Shapes reach the buffer through Canvas, which clips them pixel
// by pixel. The disk is touched only by the last step, WritePng.
struct Rgb {
    uint8_t r, g, b;
};

// The game's pair colours.
constexpr Rgb kPalette[32] = {
    {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},  {255, 0, 255},
    {0, 255, 255},   {255, 255, 255}, {100, 100, 20},  {0, 160, 160},  {160, 160, 160},
    {20, 20, 160},   {20, 160, 0},    {160, 20, 20},   {100, 20, 20},  {20, 100, 20},
    {20, 20, 100},   {255, 0, 0},     {0, 255, 0},     {0, 0, 255},    {255, 255, 0},
    {255, 0, 255},   {0, 255, 255},   {255, 255, 255}, {100, 100, 20}, {20, 160, 160},
    {160, 160, 160}, {20, 20, 160},   {20, 160, 20},   {160, 20, 20},  {100, 20, 20},
    {20, 100, 20},   {20, 20, 100},
};

constexpr Rgb kBackground{24, 26, 34};
constexpr Rgb kGrid{70, 74, 88};
constexpr Rgb kWall{120, 110, 100};
constexpr Rgb kWallHatch{80, 72, 64};
constexpr Rgb kObject{235, 235, 240};
constexpr Rgb kObjectFloor{52, 58, 78};
constexpr Rgb kTube{235, 170, 60};  // tube walls, told apart from a bridge's white rails

class Canvas {
public:
    // The cast widens the product to size_t before it can overflow int. The vector starts zeroed,
    // three bytes per pixel.
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h * 3) {}

    // Boxes that share an edge neither overlap nor leave a gap, and a box with x1 <= x0 or y1 <=
    // y0 draws nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {  // half-open box
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Set(x, y, c);
            }
        }
    }
    // A pixel belongs to the disc when its centre, hence the + 0.5, lies within the radius. The
    // scanned box is one pixel larger on each side because the casts truncate: centre 40 and
    // radius 14.4 scan 24 to 55, and the distance test drops the excess.
    void Disc(double cx, double cy, double radius, Rgb c) {
        for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1;
             ++y) {
            for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1;
                 ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) {
                    Set(x, y, c);
                }
            }
        }
    }
    // Compares squared distances with both radii, so no square root is needed; pixels inside the
    // inner radius keep what was drawn before.
    void Ring(double cx, double cy, double outer, double inner, Rgb c) {
        for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y) {
            for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1;
                 ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double d2 = dx * dx + dy * dy;
                if (d2 <= outer * outer && d2 >= inner * inner) {
                    Set(x, y, c);
                }
            }
        }
    }
    // Opening with "wb" truncates an existing picture at once, so a failure after that point does
    // not bring the old one back.
    bool WritePng(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return false;
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
        // libpng reports errors by jumping back to this setjmp, which then returns nonzero, so a
        // failure in any png call below ends in this same cleanup. The null tests must come first,
        // as png_jmpbuf needs a valid png struct.
        if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(f);
            return false;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w_), static_cast<png_uint_32>(h_), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h_; ++y) {
            // Rows are packed without padding, w_ * 3 bytes each, matching the 8-bit RGB header.
            png_write_row(png, pixels_.data() + static_cast<size_t>(y) * w_ * 3);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Closing flushes buffered data, so a full disk may show up only here; its result
        // therefore decides success.
        return std::fclose(f) == 0;
    }

private:
    // Clips silently, which lets shapes reach past the picture's edge. Pixels are stored row by
    // row: with w_ = 10, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) {
            return;
        }
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    int w_;
    int h_;
    std::vector<uint8_t> pixels_;
};

Rgb Darker(Rgb c) {
    return {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
            static_cast<uint8_t>(c.b / 2)};
}

}  // namespace

bool RenderLevelPng(const levelkit::Level& level, const std::string& path, int cell) {
    using levelkit::ObjectKind;
    // Half a cell of border on each side: 8 cells of 40 pixels give 320 + 2 * 20 = 360.
    const int margin = cell / 2;
    const int w = level.width * cell + 2 * margin;
    const int h = level.height * cell + 2 * margin;
    Canvas canvas(w, h);
    canvas.Fill(0, 0, w, h, kBackground);
    // Gives the pixel where column x starts; left(x + 1) is therefore the cell's exclusive right
    // edge, and left(level.width) that of the grid.
    auto left = [&](int x) { return margin + x * cell; };
    auto top = [&](int y) { return margin + y * cell; };
    const int line = cell >= 24 ? 2 : 1;
    for (int x = 0; x <= level.width; ++x) {
        canvas.Fill(left(x) - line / 2, top(0), left(x) - line / 2 + line, top(level.height),
                    kGrid);
    }
    for (int y = 0; y <= level.height; ++y) {
        canvas.Fill(left(0), top(y) - line / 2, left(level.width), top(y) - line / 2 + line, kGrid);
    }
    // -1 marks a cell without an object. If several objects share a cell, the last in the list
    // wins.
    std::vector<int> kindAt(level.width * level.height, -1);
    for (const auto& o : level.objects) {
        if (o.x >= 0 && o.y >= 0 && o.x < level.width && o.y < level.height) {
            kindAt[o.x + o.y * level.width] = static_cast<int>(o.kind);
        }
    }
    // Runs before the paths so that they lie on top of the floors. The inset by line keeps the
    // grid lines visible.
    for (const auto& o : level.objects) {
        if (o.kind == ObjectKind::Bridge || o.kind == ObjectKind::TubeH ||
            o.kind == ObjectKind::TubeV) {
            // A lighter floor marks the cells with a bridge or a tube.
            canvas.Fill(left(o.x) + line, top(o.y) + line, left(o.x + 1) - line,
                        top(o.y + 1) - line, kObjectFloor);
        }
        if (o.kind != ObjectKind::Wall) {
            continue;
        }
        const int x0 = left(o.x) + line;
        const int y0 = top(o.y) + line;
        const int x1 = left(o.x + 1) - line;
        const int y1 = top(o.y + 1) - line;
        canvas.Fill(x0, y0, x1, y1, kWall);
        // Diagonal hatching tells walls from paths at a glance.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // x + y is constant along a diagonal, which yields slanted stripes. With cell =
                // 40, 4 of every 11 diagonals are hatched; the + 1 terms keep the modulus nonzero
                // and the stripes at least one pixel wide in tiny cells.
                if (((x - x0) + (y - y0)) % (cell / 4 + 1) < cell / 12 + 1) {
                    canvas.Fill(x, y, x + 1, y + 1, kWallHatch);
                }
            }
        }
    }
    const int thick = cell * 3 / 10;
    auto centre = [&](const levelkit::Cell& c, double* cx, double* cy) {
        *cx = left(c.x) + cell / 2.0;
        *cy = top(c.y) + cell / 2.0;
    };
    // Indexes without a bounds check, so path cells must lie inside the grid.
    auto isBridge = [&](const levelkit::Cell& c) {
        return kindAt[c.x + c.y * level.width] == static_cast<int>(ObjectKind::Bridge);
    };
    // A segment between two cell centres, drawn as a thick bar.
    auto bar = [&](const levelkit::Cell& a, const levelkit::Cell& b, int border, Rgb colour) {
        double ax, ay, bx, by;
        centre(a, &ax, &ay);
        centre(b, &bx, &by);
        // The bar runs half a thickness past both centres, so two bars meeting at a turn fill the
        // corner. With cell = 40 and thick = 12, cells (0, 0) and (1, 0) have centres (40, 40) and
        // (80, 40) and fill x 34 to 86, y 34 to 46. Taking min and max makes the direction
        // irrelevant.
        const int x0 = static_cast<int>(std::min(ax, bx)) - thick / 2 - border;
        const int y0 = static_cast<int>(std::min(ay, by)) - thick / 2 - border;
        const int x1 = static_cast<int>(std::max(ax, bx)) + thick - thick / 2 + border;
        const int y1 = static_cast<int>(std::max(ay, by)) + thick - thick / 2 + border;
        canvas.Fill(x0, y0, x1, y1, colour);
    };
    for (size_t p = 0; p < level.pairs.size(); ++p) {
        const Rgb colour = kPalette[p % 32];
        const auto& cells = level.pairs[p];
        // Starting at 1 means a path of fewer than two cells draws no bar.
        for (size_t k = 1; k < cells.size(); ++k) {
            bar(cells[k - 1], cells[k], 0, colour);
        }
    }
    // On a bridge the path running along y passes over the other, with a dark edge.
    for (size_t p = 0; p < level.pairs.size(); ++p) {
        const Rgb colour = kPalette[p % 32];
        const auto& cells = level.pairs[p];
        // Skips both ends, since the crossing needs a neighbour on either side.
        for (size_t k = 1; k + 1 < cells.size(); ++k) {
            // An equal x means the path enters vertically; the horizontal path is left as drawn
            // and so appears to pass below.
            if (!isBridge(cells[k]) || cells[k - 1].x != cells[k].x) {
                continue;
            }
            const int cx = left(cells[k].x) + cell / 2;
            const int y0 = top(cells[k].y);
            const int y1 = top(cells[k].y + 1);
            // Blanks a strip wider than the path, 20 pixels against 12 at cell = 40, which cuts
            // the lower path and leaves the dark edge. It also erases this path's own bar, so the
            // bar below must be drawn afterwards.
            canvas.Fill(cx - thick / 2 - line * 2, y0 + line, cx + thick - thick / 2 + line * 2,
                        y1 - line, kBackground);
            bar(cells[k - 1], cells[k + 1], 0, colour);
        }
    }
    // A second pass over the objects, after the paths, so that rails and tube walls stay on top of
    // them.
    for (const auto& o : level.objects) {
        double cx = left(o.x) + cell / 2.0;
        double cy = top(o.y) + cell / 2.0;
        const int inset = cell / 8;
        if (o.kind == ObjectKind::Bridge) {
            // Rails on both sides of the upper (vertical) deck.
            const int half = thick / 2 + line * 3;
            canvas.Fill(static_cast<int>(cx) - half - line, top(o.y) + inset,
                        static_cast<int>(cx) - half + line, top(o.y + 1) - inset, kObject);
            canvas.Fill(static_cast<int>(cx) + half - line, top(o.y) + inset,
                        static_cast<int>(cx) + half + line, top(o.y + 1) - inset, kObject);
        } else if (o.kind == ObjectKind::TubeH || o.kind == ObjectKind::TubeV) {
            // Tube walls run the full length of the cell, without the inset of the rails, so tubes
            // in line join up. At cell = 40 each wall covers 10 to 14 pixels from the centre,
            // clear of the path's 6.
            const int half = thick / 2 + line * 2;
            if (o.kind == ObjectKind::TubeH) {
                canvas.Fill(left(o.x), static_cast<int>(cy) - half - line * 2, left(o.x + 1),
                            static_cast<int>(cy) - half, kTube);
                canvas.Fill(left(o.x), static_cast<int>(cy) + half, left(o.x + 1),
                            static_cast<int>(cy) + half + line * 2, kTube);
            } else {
                canvas.Fill(static_cast<int>(cx) - half - line * 2, top(o.y),
                            static_cast<int>(cx) - half, top(o.y + 1), kTube);
                canvas.Fill(static_cast<int>(cx) + half, top(o.y),
                            static_cast<int>(cx) + half + line * 2, top(o.y + 1), kTube);
            }
        }
    }
    for (size_t p = 0; p < level.pairs.size(); ++p) {
        const Rgb colour = kPalette[p % 32];
        const auto& pathCells = level.pairs[p];
        // front() and back() are undefined on an empty vector.
        if (pathCells.empty()) {
            continue;
        }
        for (const auto* end : {&pathCells.front(), &pathCells.back()}) {
            double cx, cy;
            centre(*end, &cx, &cy);
            // The darker disc is slightly larger, so a thin rim of it stays visible: radius 14.4
            // under 12.8 at cell = 40.
            canvas.Disc(cx, cy, cell * 0.36, Darker(colour));
            canvas.Disc(cx, cy, cell * 0.32, colour);
            if (p >= 16) {
                // The second sixteen colours repeat the first: a ring tells them apart.
                canvas.Ring(cx, cy, cell * 0.2, cell * 0.12, kBackground);
            }
        }
    }
    return canvas.WritePng(path);
}

}  // namespace levelgen

// The demo's pictures: anti-aliased rounded boxes, discs and strokes rasterised into RGBA
// buffers and saved through SDL_image.
#include "tools/guidemo/guidemo_art.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/guidemo/guidemo_palette.h"

namespace guidemo {

namespace {

// Draws shapes from signed distances, in pixels, into RGBA buffers that start fully transparent. A
// helper such as RoundBox or Stroke gives the distance from a point to an edge, Shape turns it
// into coverage for each pixel, and Blend lays the colour over what is there, so later shapes
// cover earlier ones. The functions that return a Picture combine these into single images.
// WriteArt saves them all under the data folder, going on after a failure and reporting it at the
// end.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    // Blends a colour over the pixel with the given coverage (0..1).
    void Blend(int x, int y, const Rgba& colour, float coverage) {
        // Shape passes negative coverage for pixels outside the shape and relies on this test to
        // drop them.
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) {
            return;
        }
        const float a = std::min(1.0f, coverage) * static_cast<float>(colour.a) / 255.0f;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const float under = static_cast<float>(p[3]) / 255.0f;
        // The usual "over" rule for colours not multiplied by their alpha. Half-covered white on
        // opaque black gives alpha 1 and 127.5, stored as 128.
        const float out = a + under * (1.0f - a);
        const uint8_t in[3] = {colour.r, colour.g, colour.b};
        for (int i = 0; i < 3; ++i) {
            // Dividing by the resulting alpha keeps the colour whole on a transparent pixel, so
            // soft edges do not darken. The test avoids 0 / 0 when both alphas are zero.
            const float mixed = out > 0.0f ? (in[i] * a + p[i] * under * (1.0f - a)) / out : 0.0f;
            p[i] = static_cast<uint8_t>(std::lround(std::min(255.0f, mixed)));
        }
        p[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }

    // Paints every pixel by the signed distance to a shape (negative inside): the fill
    // (by the pixel's row) inside, a border band of the given width along the edge.
    void Shape(const std::function<float(float, float)>& distance,
               const std::function<Rgba(int)>& fill, const Rgba& border, float borderWidth) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Distances are measured from the pixel's centre, hence the half.
                const float d = distance(x + 0.5f, y + 0.5f);
                // Coverage falls from 1 at half a pixel inside the edge, through 0.5 on it, to 0
                // at half a pixel outside.
                Blend(x, y, fill(y), 0.5f - d);
                if (borderWidth > 0.0f) {
                    // Drawn over the fill, and covers distances from -borderWidth to 0 with both
                    // sides softened. At width 2, d = -1 is fully covered, d = -2 half and d = -3
                    // not at all.
                    Blend(x, y, border, std::min(0.5f - d, 0.5f + d + borderWidth));
                }
            }
        }
    }

    bool Save(const std::string& path) const {
        // The surface borrows the pixels without copying them, so rgba must outlive it, and
        // freeing the surface leaves them alone. RGBA32 means the bytes R, G, B, A in memory on
        // every platform.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                               width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) {
            return false;
        }
        const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return ok;
    }
};

// Signed distance to a box inset by `inset` from the picture's edges, with round corners.
std::function<float(float, float)> RoundBox(const Picture& p, float inset, float radius) {
    const float hw = p.width * 0.5f - inset;
    const float hh = p.height * 0.5f - inset;
    const float cx = p.width * 0.5f;
    const float cy = p.height * 0.5f;
    // Captures numbers by value and not the picture, so the function stays valid after the call.
    return [=](float x, float y) {
        // qx and qy measure how far the point lies beyond the box through the corner centres.
        const float qx = std::fabs(x - cx) - (hw - radius);
        const float qy = std::fabs(y - cy) - (hh - radius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // In a 100 x 60 picture with inset 0 and radius 10, the point (50, 1) has qx = -40 and qy
        // = 9, giving 9 + 0 - 10 = -1: one pixel inside the top edge.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// Distance to a segment, less half its width.
float Stroke(float x, float y, float x0, float y0, float x1, float y1, float halfWidth) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // t is the nearest place along the segment, and clamping it gives round ends. The two end
    // points must differ, or this divides by zero. From (0, 0) to (10, 0) with half width 2, the
    // point (13, 4) gets t = 1 and distance 5 - 2 = 3.
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
}

// From `top` at the first row to `bottom` at the last.
std::function<Rgba(int)> Gradient(const Rgba& top, const Rgba& bottom, int height) {
    return [=](int y) {
        // Dividing by height - 1 makes the last row exactly `bottom`. A single row takes `top`.
        const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;
        auto mix = [t](uint8_t a, uint8_t b) {
            // The difference is computed as int, so a falling channel works: 250 to 200 at t = 0.5
            // gives 225.
            return static_cast<uint8_t>(std::lround(a + (b - a) * t));
        };
        return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                    mix(top.a, bottom.a)};
    };
}

Picture ButtonFace(const ButtonLook& look) {
    Picture p(kButtonWidth, kButtonHeight);
    // The inset of 1 puts the edge between the first and second pixel, so the outermost ring stays
    // transparent and the curve has room to soften.
    p.Shape(RoundBox(p, 1.0f, 14.0f), Gradient(look.top, look.bottom, p.height), look.border, 2.0f);
    return p;
}

Picture Solid(int w, int h, float radius, const Rgba& colour, const Rgba& border) {
    Picture p(w, h);
    p.Shape(
        RoundBox(p, 0.5f, radius), [colour](int) { return colour; }, border, 1.5f);
    return p;
}

Picture CheckMark() {
    Picture p(kCheckSize, kCheckSize);
    const float s = static_cast<float>(kCheckSize);
    p.Shape(
        [s](float x, float y) {
            // The smaller distance joins two shapes into one. As both strokes are painted in one
            // pass, their shared corner is not blended twice.
            return std::min(Stroke(x, y, s * 0.22f, s * 0.52f, s * 0.42f, s * 0.72f, s * 0.07f),
                            Stroke(x, y, s * 0.42f, s * 0.72f, s * 0.78f, s * 0.28f, s * 0.07f));
        },
        [](int) { return kCheckMarkColour; }, Rgba{0, 0, 0, 0}, 0.0f);
    return p;
}

Picture Knob() {
    Picture p(kKnobSize, kKnobSize);
    const float r = kKnobSize * 0.5f;
    // The radius is one pixel short of the picture's half, which leaves room for the soft rim.
    p.Shape([r](float x, float y) { return std::hypot(x - r, y - r) - (r - 1.0f); },
            Gradient(Rgba{250, 250, 255, 255}, Rgba{200, 205, 220, 255}, p.height),
            Rgba{90, 100, 130, 255}, 1.5f);
    return p;
}

// A 5 x 5 board with three connected pairs, like a solved level.
Picture Board() {
    Picture p(kPictureSize, kPictureSize);
    p.Shape(
        RoundBox(p, 0.5f, 10.0f),
        [](int) {
            return Rgba{28, 32, 48, 255};
        },
        Rgba{80, 90, 120, 255}, 2.0f);
    const float cell = kPictureSize / 5.0f;
    // Cell number to the pixel coordinate of its middle: with cells of 40 pixels, cell 2 gives
    // 100.
    auto centre = [cell](int i) { return (static_cast<float>(i) + 0.5f) * cell; };
    struct Path {
        Rgba colour;
        std::vector<std::pair<int, int>> cells;
    };
    // Cells are column and row, counted from the top left. Neighbouring entries are adjacent
    // cells, and no cell belongs to two paths, so the drawing order does not matter.
    const Path paths[] = {
        {{235, 80, 80, 255}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {{80, 170, 250, 255}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}}},
        {{250, 200, 60, 255}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 3}}},
    };
    for (const Path& path : paths) {
        const auto& c = path.cells;
        p.Shape(
            [&](float x, float y) {
                // Starts above any distance in the picture, so the first segment replaces it.
                float d = 1e9f;
                for (size_t i = 0; i + 1 < c.size(); ++i) {
                    d = std::min(
                        d, Stroke(x, y, centre(c[i].first), centre(c[i].second),
                                  centre(c[i + 1].first), centre(c[i + 1].second), cell * 0.16f));
                }
                // Discs at both ends, with twice the radius of the line, mark the pair being
                // connected.
                for (const auto& end : {c.front(), c.back()}) {
                    d = std::min(d, std::hypot(x - centre(end.first), y - centre(end.second)) -
                                        cell * 0.32f);
                }
                return d;
            },
            [&path](int) { return path.colour; }, Rgba{0, 0, 0, 0}, 0.0f);
    }
    return p;
}

}  // namespace

// rgba must hold width * height * 4 bytes in rows without gaps. The size is not checked here.
bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // SDL only reads the pixels it is lent here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// The path is relative to the data folder, which WriteArt puts in front when saving.
std::string ArtPath(const char* picture) {
    return std::string(kArtFolder) + "/" + picture + ".png";
}

bool WriteArt(const std::string& dataFolder) {
    const std::string folder = dataFolder + "/" + kArtFolder;
    // The result is not used: on a later run the folder already exists, and if it could not be
    // made the saves below fail. The data folder itself must exist, since mkdir creates one level.
    mkdir(folder.c_str(), 0755);
    const auto save = [&](const char* name, const Picture& picture) {
        return picture.Save(dataFolder + "/" + ArtPath(name));
    };
    bool ok = true;
    for (const ButtonLook& look : kButtonLooks) {
        // save stands before ok, so the remaining pictures are still written after a failure. The
        // other way round, && would skip them.
        ok = save(look.picture, ButtonFace(look)) && ok;
    }
    ok = save("check_box", Solid(kCheckSize, kCheckSize, 8.0f, Rgba{36, 40, 58, 255},
                                 Rgba{150, 160, 195, 255})) &&
         ok;
    ok = save("check_mark", CheckMark()) && ok;
    // A radius of half the height rounds the track's ends.
    ok = save("slider_back", Solid(kTrackWidth, kTrackHeight, kTrackHeight * 0.5f, kTrackColour,
                                   Rgba{90, 100, 130, 255})) &&
         ok;
    // Same size and radius as the track, so the two line up when one is drawn over the other. The
    // fill colour doubles as the border.
    ok = save("slider_fill",
              Solid(kTrackWidth, kTrackHeight, kTrackHeight * 0.5f, kFillColour, kFillColour)) &&
         ok;
    ok = save("slider_knob", Knob()) && ok;
    ok = save("board", Board()) && ok;
    return ok;
}

}  // namespace guidemo

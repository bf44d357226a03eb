// Drawing surfaces (cairo, premultiplied) and finished images (straight alpha, as shipped),
// with the pixel helpers the painters share: soft blur, seeded noise and compositing.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace artgen {

constexpr double kPi = 3.14159265358979323846;

// A colour with channels 0..1, straight (not premultiplied) alpha.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha of 0..1.
Color Hex(uint32_t rgb, double alpha = 1.0);
Color Mix(const Color& from, const Color& to, double t);
Color WithAlpha(const Color& c, double alpha);
// Towards white (t > 0) or black (t < 0) by |t|.
Color Shade(const Color& c, double t);
// Relative luminance of the sRGB colour, 0..1.
double Luminance(const Color& c);
void SetSource(cairo_t* cr, const Color& c);

class Image;

// A cairo ARGB32 surface with its context. Painters draw on it; ToImage gives the result.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Raw() const { return surface_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Straight-alpha copy. Fully transparent texels take the colour of their nearest
    // coloured neighbours, so filtering and mipmaps never pull a dark fringe into a sprite.
    Image ToImage() const;
    // Sets every pixel to fn(x, y), a straight colour (replaces what was there).
    void Fill(const std::function<Color(int x, int y)>& fn);
    void Clear();

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Draws a shape's blurred silhouette in a colour, offset, under whatever is drawn next:
// shape fills its path (any colour; only coverage counts).
void SoftShadow(Surface& dst, const std::function<void(cairo_t*)>& shape, double dx, double dy,
                double blur, const Color& color);
// The same silhouette, blurred, as a glow drawn with the given operator.
void Glow(Surface& dst, const std::function<void(cairo_t*)>& shape, double blur, const Color& color,
          cairo_operator_t op = CAIRO_OPERATOR_OVER);

// Finished pixels: 8-bit straight RGBA, rows top to bottom.
class Image {
public:
    Image() = default;
    Image(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t* At(int x, int y) { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &px_[(static_cast<size_t>(y) * width_ + x) * 4];
    }
    const std::vector<uint8_t>& Pixels() const { return px_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Copies the inner edge of the cell (x, y, w, h) onto its 1-pixel border, which the
    // game never shows (it insets every source by one pixel) but samples when filtering.
    void ExtendCellBorder(int x, int y, int w, int h);
    void ClearCellBorder(int x, int y, int w, int h);
    // Fills transparent texels from their neighbours (see Surface::ToImage).
    void BleedColors();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> px_;
};

// Composites a region of an image the way the engine draws it: bilinear sampling, colour
// multiplied by tint (straight 0..1), source-over blending. Used by the contact sheets.
void DrawImage(Image& dst, const Image& src, double sx, double sy, double sw, double sh, double dx,
               double dy, double dw, double dh, const Color& tint = Color{1, 1, 1, 1});
void FillRect(Image& dst, double x, double y, double w, double h, const Color& c);
// Wraps an image as a cairo surface (premultiplied copy) so cairo can place it.
cairo_surface_t* ToCairo(const Image& img);

// Seeded, tileable value noise in 0..1: the lattice repeats every `period` units.
double Noise(double x, double y, uint32_t seed, int period = 1 << 20);
// Sum of octaves of Noise, 0..1; each octave doubles the frequency and the period.
double Fbm(double x, double y, uint32_t seed, int octaves, int period = 1 << 20);
// A repeatable hash of integers to 0..1.
double Hash01(int32_t x, int32_t y, uint32_t seed);

// A colour stop of a gradient, at 0..1 along it.
struct Stop {
    double at;
    Color color;
};
enum class Cover { Fill, KeepPath, Paint };
// Gives the gradient its stops and fills the current path with it (keeping the path, or
// painting the whole clip instead), then frees it.
void FillGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<Stop> stops,
                  Cover cover = Cover::Fill);

// Path helpers.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A regular star of n points between radii r1 (outer) and r2 (inner), first point up.
void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double turn = 0);

}  // namespace artgen

// "water": under the surface of a clear sea. Light rays and rippling caustics over a deep
// blue, pool tiles for the board, rounded sea stones for walls, bubble-glass buttons.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// Bright, thin, cell-like bands of light, as sunlight through waves paints a pool floor:
// the edges of a warped cell noise. Tiles every `period` pixels.
double Caustic(double x, double y, double scale, uint32_t seed, int period) {
    // How many noise cells fit in one period, never fewer than one. The repeat is exact when
    // period is a whole multiple of scale: a period of 128 with scale 64 gives 2 cells.
    int cells = std::max(1, static_cast<int>(std::lround(period / scale)));
    // Bends the sample point by noise so the cell borders curve like ripples. Both warps are given
    // the same cell count as the lattice below, so they repeat along with it.
    double wx = x + (Fbm(x / scale, y / scale, seed + 3, 3, cells) - 0.5) * scale * 0.9;
    double wy = y + (Fbm(x / scale, y / scale, seed + 5, 3, cells) - 0.5) * scale * 0.9;
    double gx = wx / scale, gy = wy / scale;
    int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    // Starting values larger than any distance the 3 x 3 search can meet.
    double d1 = 9, d2 = 9;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            int px = cx + i, py = cy + j;
            // In C++ the remainder keeps the sign, so -1 % 2 is -1; adding cells and taking it
            // again gives 1. Only the hash uses the wrapped index. The point's position uses the
            // plain px and py, so distances stay right across the seam.
            int hx = ((px % cells) + cells) % cells, hy = ((py % cells) + cells) % cells;
            double fx = px + Hash01(hx, hy, seed), fy = py + Hash01(hx, hy, seed + 1);
            double d = std::hypot(gx - fx, gy - fy);
            if (d < d1) {
                // The old nearest becomes the second nearest, so it must be saved before d1 is
                // overwritten.
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    double edge = d2 - d1;  // small near the border between two cells
    // Exactly on a border edge is 0 and the light is 1; an edge of 0.1 gives about 0.55 and 0.3
    // under 0.01. A larger factor makes the bands thinner.
    return std::exp(-edge * edge * 60);
}

// Keeps no state: each method paints from constants and the size of the surface it is given. Game,
// Panel and Extras are not overridden, so the versions in SkinArt apply.
class WaterSkin : public SkinArt {
public:
    std::string Name() const override { return "water"; }
    std::string BackgroundFile() const override { return "background.png"; }

    // Button passes these to PaintButton. Background, Cell and Wall mix their own colours, so a
    // change here does not reach them.
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x03213A);
        p.light = Hex(0xE9FBFF);
        p.primary = Hex(0x1C8FD1);
        p.secondary = Hex(0x3E7C8C);
        p.accent = Hex(0x8FF3FF);
        p.face = Hex(0x1595B5);
        p.faceEdge = Hex(0x063A55);
        p.faceYes = Hex(0x17A673);
        p.tintBase = Hex(0x3CB8D8);
        p.panel = Hex(0x0C3C63);
        p.panelEdge = Hex(0x7FE3F5);
        p.fade = Hex(0x021526);
        p.gold = Hex(0xF7C548);
        p.goldDark = Hex(0xA0680E);
        return p;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.gloss = 0.75;
        st.shading = 0.3;
        st.mark = PieceStyle::Mark::Ring;
        return st;
    }

    // Painted back to front: water, rays, floor, grass, bubbles. Each layer blends over the ones
    // before, so the order matters.
    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        s.Fill([&](int x, int y) {
            double t = y / h;
            Color top = Hex(0x2BA6D9), mid = Hex(0x0F5E9C), deep = Hex(0x062B52);
            // Two gradients that meet in mid at 45% of the height. At t = 0.725 the second is
            // halfway, (0.725 - 0.45) / 0.55 = 0.5.
            Color c = t < 0.45 ? Mix(top, mid, t / 0.45) : Mix(mid, deep, (t - 0.45) / 0.55);
            // Stretching y by 1.6 flattens the light cells, and the factor 1 - t fades them out
            // with depth. The huge period keeps the pattern from repeating within the picture.
            double light = Caustic(x, y * 1.6, 150, 21, 1 << 20) * (1 - t) * 0.35;
            return Mix(c, Hex(0xBFF4FF), light);
        });
        cairo_t* cr = s.Cr();
        // Rays from the surface, fanning out and fading downwards.
        for (int i = 0; i < 9; ++i) {
            // Rays start 11% of the width apart, plus a jitter. The second hash argument differs
            // for each property here, so position, spread and strength vary independently.
            double x = w * (0.05 + 0.11 * i + Hash01(i, 1, 4) * 0.05);
            double spread = 60 + Hash01(i, 2, 4) * 120;
            cairo_move_to(cr, x - 24, 0);
            cairo_line_to(cr, x + 24, 0);
            // The ray is 48 pixels wide at the top and 180 at the bottom, whatever its spread. The
            // gradient reaches zero alpha at this same height, which hides the lower edge.
            cairo_line_to(cr, x + spread + 140, h * 0.85);
            cairo_line_to(cr, x + spread - 40, h * 0.85);
            cairo_close_path(cr);
            FillGradient(cr, cairo_pattern_create_linear(0, 0, 0, h * 0.85),
                         {{0, Color{0.8, 0.97, 1, 0.16 + 0.1 * Hash01(i, 3, 4)}},
                          {1, Color{0.8, 0.97, 1, 0}}});
        }
        // A sandy floor with sea grass and stones far below, in the haze.
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 48; ++i) {
            double x = w * i / 48.0;
            cairo_line_to(cr, x, h * 0.9 - std::sin(i * 0.4) * 14 - Fbm(i * 0.3, 0, 8, 3) * 30);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        // Starts fully transparent, so the floor's upper outline melts into the water instead of
        // showing as a hard line.
        FillGradient(cr, cairo_pattern_create_linear(0, h * 0.86, 0, h),
                     {{0, Color{0.35, 0.55, 0.6, 0}},
                      {0.4, Color{0.38, 0.55, 0.58, 0.55}},
                      {1, Color{0.45, 0.55, 0.52, 0.8}}});
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 40; ++i) {
            double x = Hash01(i, 5, 4) * w, len = 60 + Hash01(i, 6, 4) * 170;
            double sway = (Hash01(i, 7, 4) - 0.5) * 80;
            // Rooted 10 pixels below the surface's edge, which keeps the round line cap out of
            // sight.
            cairo_move_to(cr, x, h + 10);
            cairo_curve_to(cr, x + sway * 0.2, h - len * 0.4, x + sway, h - len * 0.7,
                           x + sway * 0.6, h - len);
            cairo_set_line_width(cr, 5 + Hash01(i, 8, 4) * 6);
            SetSource(cr, Color{0.1, 0.45, 0.4, 0.35 + 0.25 * Hash01(i, 9, 4)});
            cairo_stroke(cr);
        }
        // Bubbles drifting up.
        for (int i = 0; i < 60; ++i) {
            double x = Hash01(i, 10, 4) * w, y = Hash01(i, 11, 4) * h;
            // The cube favours small bubbles: a hash of 0.5 gives a radius of 5.75, not 14.
            double r = 3 + std::pow(Hash01(i, 12, 4), 3) * 22;
            cairo_set_line_width(cr, std::max(1.5, r * 0.18));
            Circle(cr, x, y, r);
            SetSource(cr, Color{0.85, 0.97, 1, 0.35});
            cairo_stroke(cr);
            Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
            SetSource(cr, Color{1, 1, 1, 0.45});
            cairo_fill(cr);
        }
    }

    void Cell(Surface& s) const override {
        // A pool tile: pale aqua glaze, a thin grout line, and a trace of caustic light that
        // runs on into the neighbouring tiles.
        double f = s.Width();
        s.Fill([&](int x, int y) {
            // Scale is half the tile and the period is the whole tile, so the lattice has 2 cells
            // each way and the light bands meet at the edges.
            double light = Caustic(x, y, f / 2, 33, static_cast<int>(f));
            Color glaze = Mix(Hex(0xB9ECF5), Hex(0xD9F8FC), Fbm(x / 32.0, y / 32.0, 5, 3, 8) * 0.6);
            return Mix(glaze, Hex(0xFFFFFF), light * 0.55);
        });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.035);
        // The stroke is centred on the tile's edge, so only its inner half shows. Two tiles side
        // by side make up the full grout line.
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0x7FBFCC));
        cairo_stroke(cr);
        cairo_set_line_width(cr, f * 0.012);
        cairo_rectangle(cr, f * 0.028, f * 0.028, f * 0.944, f * 0.944);
        SetSource(cr, Color{1, 1, 1, 0.55});
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        // A smooth sea stone with a little weed, lit from the surface.
        double f = s.Width();
        // Shadow and body both use this outline, so they match. The restore undoes the shift to
        // the centre but leaves the path in place, as cairo does not save paths.
        auto stone = [&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, f / 2, f / 2);
            cairo_new_path(c);
            for (int i = 0; i < 24; ++i) {
                double a = i * 2 * kPi / 24;
                // The two waves keep the radius between 0.375 and 0.485 of the width, so the stone
                // stays inside the tile.
                double r = f * (0.43 + 0.035 * std::sin(a * 3 + 1) + 0.02 * std::cos(a * 5));
                cairo_line_to(c, r * std::cos(a), r * std::sin(a) * 0.92);
            }
            cairo_close_path(c);
            cairo_restore(c);
        };
        SoftShadow(s, stone, 0, f * 0.04, f * 0.04, Color{0, 0.05, 0.1, 0.5});
        cairo_t* cr = s.Cr();
        stone(cr);
        // KeepPath leaves the outline in place for the dark stroke that follows.
        FillGradient(
            cr,
            cairo_pattern_create_radial(f * 0.38, f * 0.3, f * 0.05, f * 0.5, f * 0.5, f * 0.55),
            {{0, Color{0.45, 0.6, 0.66, 1}},
             {0.6, Color{0.17, 0.33, 0.41, 1}},
             {1, Color{0.06, 0.16, 0.23, 1}}},
            Cover::KeepPath);
        SetSource(cr, Hex(0x041B2A));
        cairo_set_line_width(cr, f * 0.02);
        cairo_stroke(cr);
        // Applied before the weed and the highlight are drawn, so the grain does not roughen them.
        Grain(s, 0.25, f / 30, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 5; ++i) {
            double x = f * (0.3 + i * 0.09);
            cairo_move_to(cr, x, f * 0.84);
            cairo_curve_to(cr, x - f * 0.05, f * 0.74, x + f * 0.04, f * 0.68, x - f * 0.02,
                           f * (0.6 + 0.03 * i));
            cairo_set_line_width(cr, f * 0.025);
            SetSource(cr, Color{0.2, 0.6, 0.45, 0.85});
            cairo_stroke(cr);
        }
        Circle(cr, f * 0.36, f * 0.28, f * 0.06);
        SetSource(cr, Color{1, 1, 1, 0.35});
        cairo_fill(cr);
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        // Glass bubbles: the shared face with a strong sheen and a highlight dot.
        PaintButton(s, Colors(), kind, state);
        if (state == ButtonState::Disabled) {
            return;
        }
        double w = s.Width(), h = s.Height();
        // Moves the highlight down by 3% of the height while the button is pressed.
        double sink = state == ButtonState::Pressed ? h * 0.03 : 0;
        cairo_t* cr = s.Cr();
        cairo_save(cr);
        cairo_translate(cr, w * 0.1 + h * 0.08, h * 0.24 + sink);
        // Flattens the circle into an ellipse. The scale matters only while the path is built, so
        // it is undone before the fill. For a 300 x 100 button the centre is at (38, 24), or (38,
        // 27) when pressed.
        cairo_scale(cr, 1, 0.55);
        Circle(cr, 0, 0, h * 0.08);
        cairo_restore(cr);
        SetSource(cr, Color{1, 1, 1, 0.75});
        cairo_fill(cr);
    }
};

}  // namespace

// The class is in an unnamed namespace, so other files get the skin through this function. The
// caller owns the result.
std::unique_ptr<SkinArt> MakeWaterSkin() {
    return std::make_unique<WaterSkin>();
}

}  // namespace artgen

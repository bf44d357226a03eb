// "winter": a bright snowy valley. Pale sky over blue mountains, snowy pines, icy tiles on
// the board, blocks of ice for walls, ice-blue buttons with snow on top, falling flakes and
// a frosted logo with snow caps.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artgen/paint.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// A six-armed snowflake of radius r.
void Snowflake(cairo_t* cr, double cx, double cy, double r, double width) {
    // Strokes in the source colour current at the call, so the caller must set it first. Any path
    // left open on the context would be stroked too.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    for (int i = 0; i < 6; ++i) {
        // Each arm starts again from the unrotated axes; without this pair the angles would add
        // up.
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -r);
        // Two pairs of twigs, starting at 45% and 70% of the arm and ending at 61% and 86%, short
        // of its tip.
        for (double t : {0.45, 0.7}) {
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, -r * 0.22, -r * (t + 0.16));
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, r * 0.22, -r * (t + 0.16));
        }
        cairo_restore(cr);
    }
    // One stroke for all the arms, so a translucent colour does not build up where they cross in
    // the middle.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A cap of snow lying along the top of the box (x, y, w), drooping at the edges.
void SnowCap(Surface& s, double x, double y, double w, double thick) {
    // Traces the bumpy top from left to right, then the sagging underside back again. The shadow
    // and the snow share it, so their outlines agree.
    auto shape = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, x, y + thick * 0.3);
        // Bumps are about 1.4 thicknesses wide. For w = 86 and thick = 8 that is 86 / 11.2, cut to
        // 7. The minimum of 3 keeps short caps bumpy and the divisions by n valid.
        int n = std::max(3, static_cast<int>(w / (thick * 1.4)));
        for (int i = 0; i <= n; ++i) {
            double px = x + w * i / n;
            // Bumps rise from y by a hashed part of thick. The width serves as the seed, so caps
            // of different widths get different bumps while equal ones look alike.
            cairo_line_to(c, px,
                          y - thick * (0.55 + 0.35 * Hash01(i, 1, static_cast<uint32_t>(w))));
        }
        cairo_line_to(c, x + w, y + thick * 0.3);
        // The lower edge sags in drips.
        for (int i = n; i >= 0; --i) {
            double px = x + w * i / n;
            // Every third point, i = 1, 4, 7 and so on, hangs down as a drip of 0.9 thick; the
            // others sag by 0.35.
            double drop = (i % 3 == 1) ? thick * 0.9 : thick * 0.35;
            cairo_line_to(c, px, y + drop);
        }
        cairo_close_path(c);
    };
    SoftShadow(s, shape, 0, thick * 0.15, thick * 0.2, Color{0.2, 0.35, 0.6, 0.35});
    cairo_t* cr = s.Cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking the outline with round joins softens its corners and adds a quarter of thick all
    // round. A drip therefore reaches 1.15 thick below y, which matters when placing a cap.
    cairo_set_line_width(cr, thick * 0.5);
    shape(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - thick, 0, y + thick);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.9, 1);
    cairo_set_source(cr, g);
    // Keeps the path so that the fill can use it; stroke and fill share one gradient and show no
    // seam.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Stacks four triangles from the widest at the ground to the narrowest, each overlapping the one
// below. With height 100 the tip is 107 above base, and the trunk goes 8 below it.
void Pine(cairo_t* cr, double x, double base, double height, const Color& c) {
    for (int tier = 0; tier < 4; ++tier) {
        double top = base - height * (0.35 + 0.2 * tier), bottom = base - height * 0.22 * tier;
        double half = height * (0.34 - 0.07 * tier);
        cairo_move_to(cr, x, top - height * 0.12);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        SetSource(cr, Shade(c, tier * 0.04));
        cairo_fill(cr);
        // Snow on the tier.
        cairo_move_to(cr, x, top - height * 0.12);
        // The ragged lower edge of the snow. Its outer corners lie just inside the tier's slopes:
        // on the lowest tier the green is 0.59 of half wide at this corner, which sits at 0.55.
        cairo_line_to(cr, x + half * 0.55, top + (bottom - top) * 0.45);
        cairo_line_to(cr, x + half * 0.2, top + (bottom - top) * 0.38);
        cairo_line_to(cr, x - half * 0.1, top + (bottom - top) * 0.5);
        cairo_line_to(cr, x - half * 0.5, top + (bottom - top) * 0.42);
        cairo_close_path(cr);
        SetSource(cr, Color{0.96, 0.98, 1, 0.95});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - height * 0.04, base, height * 0.08, height * 0.08);
    SetSource(cr, Hex(0x3B2A22));
    cairo_fill(cr);
}

// Keeps no state. Wall, Button, Panel and the logo all get their snow from SnowCap, so a change to
// that function shows in each of them.
class WinterSkin : public SkinArt {
public:
    std::string Name() const override { return "winter"; }
    std::string BackgroundFile() const override { return "background_primary.png"; }

    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x0E1E3A);
        p.light = Hex(0xF3FAFF);
        p.primary = Hex(0x4F86C6);
        p.secondary = Hex(0x8FB6D9);
        p.accent = Hex(0xBFE9FF);
        p.face = Hex(0x3F7CC0);
        p.faceEdge = Hex(0x0F2D5A);
        p.faceYes = Hex(0x2E9C87);
        p.tintBase = Hex(0x5D8FC6);
        p.panel = Hex(0x1B2D52);
        p.panelEdge = Hex(0xBFE3FF);
        p.fade = Hex(0x0A1426);
        p.gold = Hex(0xF4C95D);
        p.goldDark = Hex(0x97701A);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.cellHighlight = Hex(0x323232);
        g.text = Hex(0x202040);
        g.levelButton = Hex(0xF0F0F0);
        g.button = Hex(0xE6E6E6);
        g.buttonPressed = Hex(0xB4FFFF);
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.gloss = 0.7;
        st.shading = 0.32;
        st.mark = PieceStyle::Mark::Studs;
        return st;
    }

    // Painted back to front: sky, two mountain ranges, far pines, hills, near pines, snow. Moving
    // a step changes what covers what.
    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        s.Fill([&](int, int y) {
            double t = static_cast<double>(y) / h;
            // Reaches the pale colour at t = 1 / 1.8, about 56% down; the clamp holds it there for
            // the rest.
            return Mix(Hex(0xB9D8F2), Hex(0xF2F8FF), std::clamp(t * 1.8, 0.0, 1.0));
        });
        cairo_t* cr = s.Cr();
        // Mountains, snow-capped.
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, 0, h);
            std::vector<std::pair<double, double>> peaks;
            for (int i = 0; i <= 12; ++i) {
                double x = w * i / 12.0;
                // Even points are summits and odd ones saddles, at 0.45 of the rise. For k = 0 and
                // a hash of 0.5 a summit is at 0.42 - 0.18 = 0.24 of the height and a saddle at
                // about 0.34. The nearer range, k = 1, sits lower and rises less.
                double y = h * (0.42 + 0.06 * k) - (i % 2 == 0 ? 1 : 0.45) * h * (0.18 - 0.04 * k) *
                                                       (0.7 + 0.6 * Hash01(i, k, 5));
                peaks.push_back({x, y});
                cairo_line_to(cr, x, y);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetSource(cr, k == 0 ? Hex(0x9CB9D8) : Hex(0x7FA2C8));
            cairo_fill(cr);
            // Steps by two to visit just the summits. The caps are drawn before the next range, so
            // nearer mountains can cover them.
            for (size_t i = 0; i < peaks.size(); i += 2) {
                auto [px, py] = peaks[i];
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + w / 24 * 0.6, py + h * 0.06);
                cairo_line_to(cr, px + w / 48, py + h * 0.05);
                cairo_line_to(cr, px, py + h * 0.07);
                cairo_line_to(cr, px - w / 48, py + h * 0.05);
                cairo_line_to(cr, px - w / 24 * 0.6, py + h * 0.06);
                cairo_close_path(cr);
                SetSource(cr, Color{0.97, 0.99, 1, 0.95});
                cairo_fill(cr);
            }
        }
        // Far pines, then snowy hills with near pines.
        for (int i = 0; i < 30; ++i) {
            // The position follows the surface size but the tree height is in pixels. The hills
            // come afterwards and hide whatever falls below their ridge.
            Pine(cr, Hash01(i, 1, 6) * w, h * (0.6 + 0.04 * Hash01(i, 2, 6)),
                 70 + 40 * Hash01(i, 3, 6), Hex(0x4E7391));
        }
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 50; ++i) {
                // The ridges lie around 66% and 78% of the height, with waves of 36 pixels. The
                // 2.2 shifts the second wave so the two hills do not run parallel.
                cairo_line_to(cr, w * i / 50.0,
                              h * (0.66 + 0.12 * k) - std::sin(i * 0.16 + k * 2.2) * 36);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            FillGradient(cr, cairo_pattern_create_linear(0, h * 0.6, 0, h),
                         {{0, Color{0.97, 0.99, 1, 1}},
                          {1, Color{k == 0 ? 0.84 : 0.9, k == 0 ? 0.9 : 0.94, 1, 1}}});
        }
        // The first entry names std::tuple, which sets the type for the plain braced ones. x and
        // base are fractions of the surface; ht is in pixels.
        for (auto [x, base, ht] : {std::tuple{0.06, 0.86, 260.0},
                                   {0.15, 0.9, 200.0},
                                   {0.9, 0.88, 280.0},
                                   {0.97, 0.93, 190.0},
                                   {0.78, 0.92, 150.0}}) {
            Pine(cr, x * w, base * h, ht, Hex(0x2F5A4E));
        }
        // Falling snow.
        for (int i = 0; i < 160; ++i) {
            // Squaring the hash favours small flakes: 0.5 gives a radius of 3.75 in a range from 2
            // to 9.
            double x = Hash01(i, 7, 6) * w, y = Hash01(i, 8, 6) * h,
                   r = 2 + std::pow(Hash01(i, 9, 6), 2) * 7;
            Circle(cr, x, y, r);
            SetSource(cr, Color{1, 1, 1, 0.85});
            cairo_fill(cr);
        }
        // Set once for all ten crystals, as Snowflake leaves the source colour alone.
        SetSource(cr, Color{1, 1, 1, 0.7});
        for (int i = 0; i < 10; ++i) {
            Snowflake(cr, Hash01(i, 10, 6) * w, Hash01(i, 11, 6) * h * 0.55,
                      14 + Hash01(i, 12, 6) * 16, 3);
        }
    }

    void Cell(Surface& s) const override {
        // An icy tile: pale blue with frost feathers and a bright rim.
        double f = s.Width();
        s.Fill([&](int x, int y) {
            double n = Fbm(x / 32.0, y / 32.0, 81, 4, 8);
            // The cube leaves frost only where the noise is high: 0.5 gives 0.2, while 0.8 gives
            // 0.82 and is capped at 0.7 so some blue still shows through.
            double frost = std::pow(Fbm(x / 16.0, y / 16.0, 82, 3, 16), 3) * 1.6;
            return Mix(Mix(Hex(0xD5E9F7), Hex(0xE9F5FD), n), Hex(0xFFFFFF), std::min(frost, 0.7));
        });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.04);
        // Half of this stroke falls outside the tile, so 0.02 of the width shows; the neighbour
        // supplies the other half.
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0x9BC1E0));
        cairo_stroke(cr);
        cairo_set_line_width(cr, f * 0.012);
        // Inset equally on all sides, 0.035 + 0.93 + 0.035 = 1, and far enough in to leave a
        // narrow gap after the blue line.
        cairo_rectangle(cr, f * 0.035, f * 0.035, f * 0.93, f * 0.93);
        SetSource(cr, Color{1, 1, 1, 0.8});
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        // A block of ice with bright edges, a crack and snow on top.
        double f = s.Width();
        BoxLook look;
        look.top = Hex(0x8CC3EC);
        look.bottom = Hex(0x3F7FB8);
        look.rim = Hex(0x1D4778);
        look.radius = 0.12;
        look.rimWidth = 0.03;
        look.gloss = 0.45;
        look.shadow = 0.4;
        PaintBox(s, f * 0.06, f * 0.08, f * 0.88, f * 0.84, look);
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.012);
        cairo_move_to(cr, f * 0.62, f * 0.3);
        cairo_line_to(cr, f * 0.55, f * 0.45);
        cairo_line_to(cr, f * 0.63, f * 0.55);
        cairo_line_to(cr, f * 0.56, f * 0.72);
        // Starts a side branch at the crack's second point; one stroke then draws both parts.
        cairo_move_to(cr, f * 0.55, f * 0.45);
        cairo_line_to(cr, f * 0.44, f * 0.5);
        SetSource(cr, Color{1, 1, 1, 0.7});
        cairo_stroke(cr);
        cairo_move_to(cr, f * 0.16, f * 0.8);
        cairo_line_to(cr, f * 0.3, f * 0.22);
        cairo_set_line_width(cr, f * 0.03);
        SetSource(cr, Color{1, 1, 1, 0.3});
        cairo_stroke(cr);
        // Laid last so that the snow covers the block's top edge and its gloss.
        SnowCap(s, f * 0.07, f * 0.12, f * 0.86, f * 0.08);
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        PaintButton(s, Colors(), kind, state);
        // These kinds get a smaller corner allowance and a slightly thinner cap below.
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        // Checked buttons go without snow as well as disabled ones.
        if (state == ButtonState::Disabled || state == ButtonState::Checked) {
            return;
        }
        double w = s.Width(), h = s.Height();
        // Lowers the snow on a pressed button, by a share of its shorter side.
        double sink = state == ButtonState::Pressed ? std::min(w, h) * 0.034 : 0;
        double mx = std::min(w, h) * 0.05;
        double r = (h - 2.6 * h * 0.05) * (tinted ? 0.22 : 0.32);
        // Starts 0.6 r past the margin at both ends to stay off the rounded corners. An untinted
        // 300 x 100 button has mx = 5 and r = 27.84, so the cap runs from about 21.7 to 278.3.
        SnowCap(s, mx + r * 0.6, h * 0.07 + sink, w - 2 * mx - r * 1.2,
                h * (tinted ? 0.07 : 0.075));
    }

    void Panel(Surface& s) const override {
        // Ornaments are sized by the shorter side, so a long panel does not get oversized snow or
        // flakes.
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        PaintPanel(s, Colors());
        SnowCap(s, u * 0.12, u * 0.035, w - u * 0.24, u * 0.035);
        cairo_t* cr = s.Cr();
        SetSource(cr, Color{0.75, 0.9, 1, 0.5});
        Snowflake(cr, u * 0.09, h - u * 0.1, u * 0.04, u * 0.008);
        Snowflake(cr, w - u * 0.09, h - u * 0.1, u * 0.04, u * 0.008);
    }

    void Extras(ArtOutput& out, const std::string& dir) const override {
        // Snow: a crystal and a soft flake side by side.
        Surface snow(160, 80);
        cairo_t* cr = snow.Cr();
        // The glow goes down first so the crystal stays sharp on top of it.
        Glow(
            snow, [&](cairo_t* c) { Circle(c, 40, 40, 20); }, 8, Color{1, 1, 1, 0.35});
        SetSource(cr, Color{1, 1, 1, 1});
        // Each picture has its own 80-pixel half. The arms reach 34 plus half the line width, 36.5
        // from the centre, and so stay clear of the other one.
        Snowflake(cr, 40, 40, 34, 5);
        Glow(
            snow, [&](cairo_t* c) { Circle(c, 120, 40, 20); }, 9, Color{1, 1, 1, 1});
        Circle(cr, 120, 40, 16);
        SetSource(cr, Color{1, 1, 1, 1});
        cairo_fill(cr);
        // dir is joined as it stands, so it must already end with a separator.
        out.AddImage(dir + "snow.png", snow);

        LogoLook look;
        look.fills = {Hex(0x6FB2E8), Hex(0xA9D8F7), Hex(0x4F97D8), Hex(0x8CC6F0),
                      Hex(0x5CA6E0), Hex(0x9BD0F5), Hex(0x79B9EA), Hex(0x6FB2E8)};
        look.letters.ink = Hex(0x173463);
        look.letters.sheen = 0.7;
        // Captures nothing, so it stays valid after Extras returns. k scales logo units to surface
        // pixels; a box gives left, top and width in its first three values.
        look.decorate = [](Surface& s, double k, const std::vector<std::array<double, 4>>& boxes) {
            for (const auto& b : boxes) {
                // The cap overhangs the box by 4 units at each side. With k = 2, a box at x = 10
                // and 50 wide gets a cap from 12 to 128.
                SnowCap(s, (b[0] - 4) * k, (b[1] - 2) * k, (b[2] + 8) * k, 6 * k);
            }
            SetSource(s.Cr(), Color{1, 1, 1, 0.9});
            Snowflake(s.Cr(), 30 * k, 40 * k, 16 * k, 3 * k);
            Snowflake(s.Cr(), 492 * k, 250 * k, 14 * k, 3 * k);
        };
        // Comes last because look must be complete, decorate included, when it is handed over.
        BuildLogo(out, dir + "logo/", look);
    }
};

}  // namespace

// Gives other files access to the class, which is local to this one; the caller owns the returned
// skin.
std::unique_ptr<SkinArt> MakeWinterSkin() {
    return std::make_unique<WinterSkin>();
}

}  // namespace artgen

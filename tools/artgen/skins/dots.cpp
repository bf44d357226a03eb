// "dots": everything is made of dots. A halftone field of coloured dots (the game darkens it
// with its moving overlay), pale tiles with a fine dot grid, walls of packed dark dots,
// round pill buttons with a dotted rim, and beaded second-sheet paths.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// Supplies one skin's colours and pictures through the SkinArt interface; the folder builder gets
// it from the factory at the end and calls each routine with a surface sized for that picture. The
// routines keep no state between calls, so their order doesn't matter, and they scale from the
// surface's size, apart from the background's fixed grid step. What isn't overridden here, such as
// the bridge, hand and coin, falls back to the shared painters with this palette. The colour table
// serves both the background and the walls, which index it modulo 6, so its length and those
// moduli must change together.
const uint32_t kDotColors[] = {0xFF5A5F, 0xFFB400, 0x00A6ED, 0x7FB800, 0xB660FF, 0x00D1B2};

class DotsSkin : public SkinArt {
public:
    std::string Name() const override { return "dots"; }
    std::string BackgroundFile() const override { return "background.png"; }

    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x121212);
        p.light = Hex(0xF7F7F7);
        p.primary = Hex(0xFF5A5F);
        p.secondary = Hex(0x5C5470);
        p.accent = Hex(0xFFD166);
        p.face = Hex(0xE84A5F);
        p.faceEdge = Hex(0x5A1020);
        p.faceYes = Hex(0x2BB673);
        p.tintBase = Hex(0x9A8FB0);
        p.panel = Hex(0x26222E);
        p.panelEdge = Hex(0xFFD166);
        p.fade = Hex(0x000000);
        p.gold = Hex(0xFFC93C);
        p.goldDark = Hex(0xB07A00);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.overlay = true;
        g.overlayColor = Color{0.01, 0, 0.15, 0.8};
        return g;
    }

    PieceStyle Pieces() const override {
        // Fractions of a cell: at 256 pixels the band is about 82 wide and a dot's radius about
        // 90, so dots stand out well beyond their paths.
        PieceStyle st;
        st.band = 0.32;
        st.dot = 0.35;
        st.shading = 0.18;
        st.gloss = 0.35;
        st.mark = PieceStyle::Mark::Studs;
        return st;
    }

    void Background(Surface& s) const override {
        // Halftone: a grid of dots whose size follows slow waves of colour, bright enough to
        // glow through the overlay.
        double w = s.Width(), h = s.Height();
        s.Fill([](int, int) { return Hex(0xF4F1FA); });
        cairo_t* cr = s.Cr();
        const double step = 36;
        // Both loops run up to a step past the edge, so the shifted odd rows leave no bare strip
        // at the right.
        for (int j = 0; j * step < h + step; ++j) {
            for (int i = 0; i * step < w + step; ++i) {
                double x = i * step + (j % 2) * step / 2, y = j * step;
                double n = Fbm(x / 420.0, y / 420.0, 17, 3);
                // The clamp keeps a speck where the noise is low and caps the radius at 0.46 of a
                // step, so neighbours never touch. With n = 0.5 the factor is 0.36, giving a
                // radius of about 6 pixels.
                double size = std::clamp((n - 0.3) * 1.8, 0.05, 1.0) * step * 0.46;
                // The stretch by 1.6 makes high noise wrap round to the first colours: 0.5 gives
                // 4, while 0.7 gives 6 and so 0. The noise must not be negative, as % would keep
                // the sign and index before the table.
                int c = static_cast<int>(Fbm(x / 700.0 + 5, y / 700.0, 29, 2) * 6 * 1.6) % 6;
                Circle(cr, x, y, size);
                SetSource(cr, Hex(kDotColors[c], 0.9));
                cairo_fill(cr);
            }
        }
    }

    void Cell(Surface& s) const override {
        double f = s.Width();
        s.Fill([](int, int) { return Hex(0xEDEBF2); });
        cairo_t* cr = s.Cr();
        // A fine grid of dots, four a side, offset by half so tiles continue the pattern.
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                Circle(cr, (i + 0.5) * f / 4, (j + 0.5) * f / 4, f * 0.018);
            }
        }
        SetSource(cr, Hex(0xC9C4D6));
        cairo_fill(cr);
        // The stroke is centred on the surface's edge, so half its width is cut off and two
        // adjoining cells together make one full seam.
        cairo_set_line_width(cr, f * 0.03);
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0xD6D2E0));
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        // Packed dark dots filling the cell, with a few coloured ones.
        double f = s.Width();
        SoftShadow(
            s, [&](cairo_t* c) { RoundedRect(c, f * 0.06, f * 0.06, f * 0.88, f * 0.88, f * 0.2); },
            0, f * 0.03, f * 0.03, Color{0, 0, 0, 0.45});
        cairo_t* cr = s.Cr();
        RoundedRect(cr, f * 0.06, f * 0.06, f * 0.88, f * 0.88, f * 0.2);
        SetSource(cr, Hex(0x2B2736));
        cairo_fill(cr);
        const int n = 5;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // Centres run from 0.18 to 0.82 of the cell, inside the plate's 0.06 to 0.94. The
                // spacing of 0.16 exceeds two radii of 0.062, which leaves a thin gap between
                // dots.
                double x = f * (0.18 + i * 0.16), y = f * (0.18 + j * 0.16);
                bool lit = Hash01(i, j, 3) > 0.84;
                Circle(cr, x, y, f * 0.062);
                SetSource(cr, lit ? Hex(kDotColors[(i + j) % 6]) : Hex(0x4A4458));
                cairo_fill(cr);
                Circle(cr, x - f * 0.018, y - f * 0.02, f * 0.02);
                SetSource(cr, Color{1, 1, 1, lit ? 0.5 : 0.12});
                cairo_fill(cr);
            }
        }
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        // Pills with a rim of small dots.
        Palette p = Colors();
        // These kinds are tinted by the game, so they start from the palette's neutral tint base
        // rather than a finished face colour.
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        Color base = tinted ? p.tintBase : kind == ButtonKind::MediumYes ? p.faceYes : p.face;
        double w = s.Width(), h = s.Height();
        double mx = std::min(w, h) * 0.05, my = h * 0.05;
        BoxLook look = ButtonLook(base, Shade(base, -0.5), tinted ? 0.32 : 0.5, 0.28, state);
        // The glow has to come before the box, which then covers its middle and leaves a halo.
        if (state == ButtonState::Checked) {
            Glow(
                s, [&](cairo_t* c) { RoundedRect(c, mx, my, w - 2 * mx, h - 2.6 * my, h * 0.3); },
                h * 0.04, WithAlpha(p.accent, 0.95));
            look.rim = p.accent;
        }
        // The bottom margin is 1.6 times my larger than the top one. A 480 x 160 button gets a
        // body of 462 x 137.2 at (9, 9).
        double bx = mx + 1, by = my + 1, bw = w - 2 * mx - 2, bh = h - 2.6 * my - 2;
        PaintBox(s, bx, by, bw, bh, look);
        cairo_t* cr = s.Cr();
        // A pressed look moves the rim dots down by up to 4% of the body's shorter side per unit
        // of press.
        double sink = look.press * std::min(bw, bh) * 0.04;
        double inset = bh * 0.14, r = bh * 0.025;
        // Dots along the inside of the rim.
        double rr = std::min(bw, bh) * look.radius - inset;
        double x0 = bx + inset, y0 = by + inset + sink, x1 = bx + bw - inset,
               y1 = by + bh - inset + sink;
        double straight = (x1 - x0) - 2 * rr, tall = (y1 - y0) - 2 * rr;
        double perimeter = 2 * straight + 2 * tall + 2 * kPi * rr;
        // Aims at one dot per tenth of the body's height, twice a dot's diameter. Truncating and
        // then dividing the perimeter by the count spreads the remainder evenly, so the ring
        // closes without an odd gap.
        int count = std::max(8, static_cast<int>(perimeter / (bh * 0.1)));
        SetSource(cr, Color{1, 1, 1, state == ButtonState::Disabled ? 0.25 : 0.45});
        for (int i = 0; i < count; ++i) {
            double d = perimeter * i / count, x, y;
            // Walk the rounded rectangle clockwise from the top-left straight.
            if (d < straight) {
                x = x0 + rr + d;
                y = y0;
            } else if ((d -= straight) < kPi / 2 * rr) {
                double a = -kPi / 2 + d / rr;
                x = x1 - rr + std::cos(a) * rr;
                y = y0 + rr + std::sin(a) * rr;
            } else if ((d -= kPi / 2 * rr) < tall) {
                x = x1;
                y = y0 + rr + d;
            } else if ((d -= tall) < kPi / 2 * rr) {
                double a = d / rr;
                x = x1 - rr + std::cos(a) * rr;
                y = y1 - rr + std::sin(a) * rr;
            } else if ((d -= kPi / 2 * rr) < straight) {
                x = x1 - rr - d;
                y = y1;
            } else if ((d -= straight) < kPi / 2 * rr) {
                double a = kPi / 2 + d / rr;
                x = x0 + rr + std::cos(a) * rr;
                y = y1 - rr + std::sin(a) * rr;
            } else if ((d -= kPi / 2 * rr) < tall) {
                x = x0;
                y = y1 - rr - d;
            } else {
                d -= tall;
                double a = kPi + d / rr;
                x = x0 + rr + std::cos(a) * rr;
                y = y0 + rr + std::sin(a) * rr;
            }
            Circle(cr, x, y, r);
        }
        // One fill covers the whole ring, using the translucent white set before the loop.
        cairo_fill(cr);
    }

    void Panel(Surface& s) const override {
        PaintPanel(s, Colors());
        // A dotted frame inside the rim.
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        cairo_t* cr = s.Cr();
        // A zero-length dash with round caps draws as a dot as wide as the line. On a 380-high
        // panel that is about 5 pixels every 11, and both panel sizes match because everything
        // follows u.
        double dash[2] = {0, u * 0.03};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, u * 0.014);
        RoundedRect(cr, u * 0.07, u * 0.065, w - u * 0.14, h - u * 0.15, u * 0.06);
        SetSource(cr, Hex(0xFFD166, 0.6));
        cairo_stroke(cr);
        // The dash pattern stays on the surface's context, so it is cleared to keep later strokes
        // solid.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
};

}  // namespace

std::unique_ptr<SkinArt> MakeDotsSkin() {
    return std::make_unique<DotsSkin>();
}

}  // namespace artgen

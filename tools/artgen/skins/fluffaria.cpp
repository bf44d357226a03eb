// "fluffaria": a soft pastel land of clouds and bunnies. A candy sky over rolling hills,
// plush stitched cushions for cells, tufted cushions for walls, candy buttons with
// stitching, hopping bunnies and a fluffy logo.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// A running stitch along the current path.
void Stitch(cairo_t* cr, double width, double step, const Color& c) {
    // Dash and gap add up to step: in Cell with f = 100, step 7 gives 4.2 on and 2.8 off. The
    // round caps add half of width to each end of a dash, so at width 1.8 only 1.0 of gap shows.
    // Keep step above 2.5 times width, or the stitches merge into a solid line.
    double dash[2] = {step * 0.6, step * 0.4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    SetSource(cr, c);
    // This uses up the path, so a caller that also wants a fill must do that first or build the
    // path again.
    cairo_stroke(cr);
    // Dashes are context state and would carry over into later strokes, such as the outline of the
    // button in Wall. The round cap, width and colour are not put back.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A puffy cloud of overlapping circles, its base flat, centred on (cx, cy).
void Cloud(Surface& s, double cx, double cy, double size, double alpha) {
    cairo_t* cr = s.Cr();
    // The outline takes its context as a parameter, so the same circles serve both the shadow and
    // the body.
    auto shape = [&](cairo_t* c) {
        // Offsets and radii are fractions of size. The circles reach from -0.85 to 0.86 across, so
        // a cloud of size 100 is about 171 wide.
        for (auto [dx, dy, r] : {std::tuple{-0.55, 0.1, 0.3},
                                 {-0.2, -0.15, 0.42},
                                 {0.25, -0.05, 0.36},
                                 {0.6, 0.12, 0.26},
                                 {0.0, 0.18, 0.32}}) {
            Circle(c, cx + dx * size, cy + dy * size, r * size);
        }
    };
    // The shadow goes down first so that the body covers it. Its opacity follows the cloud's:
    // alpha 0.95 gives 0.285.
    SoftShadow(s, shape, 0, size * 0.08, size * 0.08, Color{0.55, 0.45, 0.75, 0.3 * alpha});
    shape(cr);
    FillGradient(cr, cairo_pattern_create_linear(0, cy - size * 0.5, 0, cy + size * 0.5),
                 {{0, Color{1, 1, 1, alpha}}, {1, Color{0.9, 0.87, 1, alpha}}});
}

// Only adds a closed path, from the bottom tip up the left side to the notch and back down the
// mirrored right side; the caller sets the colour and fills. With r = 10 the tip is 9 below cy and
// the notch 4.5 above it.
void Heart(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx - r * 1.6, cy - r * 0.2, cx - r * 0.6, cy - r * 1.3, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.3, cx + r * 1.6, cy - r * 0.2, cx, cy + r * 0.9);
    cairo_close_path(cr);
}

// Holds no fields: each painter works from constants and the size of the surface it is given, so
// the methods do not depend on one another's order.
class FluffariaSkin : public SkinArt {
public:
    std::string Name() const override { return "fluffaria"; }
    std::string BackgroundFile() const override { return "paper_back.png"; }
    bool HasDotShadows() const override { return true; }

    // Button and Panel pass this palette to the shared painters, so a change here recolours both.
    // The stitching and hearts drawn on top use their own literal colours.
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x3B2B5C);
        p.light = Hex(0xFFF5FA);
        p.primary = Hex(0xB79CFF);
        p.secondary = Hex(0xF7A8C8);
        p.accent = Hex(0xFFF08A);
        p.face = Hex(0xA8E6CF);
        p.faceEdge = Hex(0x4B7A8C);
        p.faceYes = Hex(0xB9F3A8);
        p.tintBase = Hex(0x9C88D8);
        p.panel = Hex(0x4A3C7A);
        p.panelEdge = Hex(0xFFB6D5);
        p.fade = Hex(0x2A1E40);
        p.gold = Hex(0xFFD36E);
        p.goldDark = Hex(0xC2841E);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.cellHighlight = Hex(0xE6D2FA);
        g.text = Hex(0x0A1E3C);
        g.title = Hex(0x325064);
        g.messageButtonText = Hex(0x325064);
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.shading = 0.4;
        st.gloss = 0.55;
        st.outlineAlpha = 0.7;
        st.band = 0.38;
        st.mark = PieceStyle::Mark::Studs;
        return st;
    }

    // Painted back to front: sky, rainbow, clouds, hills, flowers, hearts. Each layer covers the
    // ones before it, which is how the hills hide the feet of the rainbow.
    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        s.Fill([&](int, int y) {
            // The two blends share their middle colour, so there is no seam at half height. A
            // quarter of the way down t is 0.25, which is halfway through the first blend.
            double t = static_cast<double>(y) / h;
            return t < 0.5 ? Mix(Hex(0xFFD9EC), Hex(0xE6DAFF), t / 0.5)
                           : Mix(Hex(0xE6DAFF), Hex(0xD8F3FF), (t - 0.5) / 0.5);
        });
        cairo_t* cr = s.Cr();
        // A faint rainbow.
        const uint32_t bands[] = {0xFF9AA2, 0xFFDAC1, 0xFFF1A8, 0xB5EAD7, 0xA0C4FF, 0xC7B9FF};
        cairo_set_line_width(cr, 26);
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            // With y pointing down, the angles from pi to 2 pi give the upper half of the circle.
            // The radius shrinks by 26 a band, the same as the line width, so the translucent
            // bands touch without overlapping; an overlap would show as a darker line.
            cairo_arc(cr, w * 0.62, h * 0.95, h * 0.78 - i * 26, kPi, 2 * kPi);
            SetSource(cr, Hex(bands[i], 0.35));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 9; ++i) {
            Cloud(s, Hash01(i, 1, 3) * w, h * (0.08 + 0.4 * Hash01(i, 2, 3)),
                  90 + Hash01(i, 3, 3) * 110, 0.95);
        }
        // Rolling hills in mint and lilac, with dotted flowers.
        const uint32_t hills[] = {0xCDEFD9, 0xB7E6C8, 0xA6DDBA};
        // Each hill starts 10% of the height lower than the last and covers its lower part. The
        // path runs from the bottom left corner along the crest to the bottom right. The waves are
        // in pixels, at most 70 from the base, and k shifts their phase so the crests are not
        // parallel.
        for (int k = 0; k < 3; ++k) {
            double base = h * (0.68 + 0.1 * k);
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 60; ++i) {
                double x = w * i / 60.0;
                cairo_line_to(
                    cr, x, base - std::sin(i * 0.18 + k * 1.7) * 40 - std::sin(i * 0.07 + k) * 30);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetSource(cr, Hex(hills[k]));
            cairo_fill(cr);
        }
        const uint32_t petals[] = {0xFFB6D5, 0xFFFFFF, 0xFFE38A, 0xC7B9FF};
        for (int i = 0; i < 90; ++i) {
            double x = Hash01(i, 5, 3) * w, y = h * 0.72 + Hash01(i, 6, 3) * h * 0.28;
            double r = 4 + Hash01(i, 7, 3) * 6;
            SetSource(cr, Hex(petals[i % 4]));
            // Neighbouring petals overlap, their centres being 1.41 r apart with radii of 0.8 r.
            // That leaves a small hole reaching 0.33 r from the middle, which the yellow disc of
            // 0.55 r covers.
            for (int p = 0; p < 4; ++p) {
                Circle(cr, x + std::cos(p * kPi / 2) * r, y + std::sin(p * kPi / 2) * r, r * 0.8);
            }
            cairo_fill(cr);
            SetSource(cr, Hex(0xFFC94D));
            Circle(cr, x, y, r * 0.55);
            cairo_fill(cr);
        }
        // One call is enough for the whole loop, since cairo_fill clears the path but keeps the
        // source.
        SetSource(cr, Color{1, 0.6, 0.78, 0.35});
        for (int i = 0; i < 14; ++i) {
            Heart(cr, Hash01(i, 8, 3) * w, Hash01(i, 9, 3) * h * 0.6, 8 + Hash01(i, 10, 3) * 10);
            cairo_fill(cr);
        }
    }

    void Cell(Surface& s) const override {
        // A plush square: puffed in the middle, stitched round the edge.
        double f = s.Width();
        // The larger of the two offsets gives square contours, and the fourth power keeps the
        // middle flat: halfway to the edge puff is still 0.94, at the edge it is 0. Both axes are
        // divided by the width, so the tile has to be square.
        s.Fill([&](int x, int y) {
            double dx = (x - f / 2) / f, dy = (y - f / 2) / f;
            double puff = 1 - std::pow(std::max(std::fabs(dx), std::fabs(dy)) * 2, 4);
            double fuzz = Hash01(x, y, 91) * 0.5 + Fbm(x / 16.0, y / 16.0, 92, 2, 16) * 0.5;
            return Shade(Mix(Hex(0xF2D9E8), Hex(0xFFF3F8), puff), (fuzz - 0.5) * 0.05);
        });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.03);
        // The rectangle lies on the border of the tile, so half of the stroke falls outside and is
        // cut off. Two tiles side by side each show 0.015 f and make one seam of 0.03 f.
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0xE2BCD3));
        cairo_stroke(cr);
        RoundedRect(cr, f * 0.07, f * 0.07, f * 0.86, f * 0.86, f * 0.1);
        Stitch(cr, f * 0.018, f * 0.07, Hex(0xE8A6C8));
    }

    void Wall(Surface& s) const override {
        // A tufted lilac cushion with a button in the middle.
        double f = s.Width();
        auto shape = [&](cairo_t* c) {
            RoundedRect(c, f * 0.06, f * 0.06, f * 0.88, f * 0.88, f * 0.26);
        };
        SoftShadow(s, shape, 0, f * 0.04, f * 0.04, Color{0.25, 0.15, 0.4, 0.5});
        cairo_t* cr = s.Cr();
        shape(cr);
        // The inner circle sits up and to the left, which puts the highlight there. The outer
        // radius of 0.6 f takes in the rounded corners, which lie about 0.52 f from the middle.
        FillGradient(
            cr, cairo_pattern_create_radial(f * 0.4, f * 0.35, f * 0.05, f / 2, f / 2, f * 0.6),
            {{0, Color{0.72, 0.62, 0.93, 1}}, {1, Color{0.4, 0.3, 0.66, 1}}});
        // Creases towards the button.
        cairo_set_line_width(cr, f * 0.02);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            // The creases lie on the diagonals. They start at 0.08 f, and their round caps reach
            // back to 0.07 f, just meeting the rim of the button drawn later.
            double a = kPi / 4 + i * kPi / 2;
            cairo_move_to(cr, f / 2 + std::cos(a) * f * 0.08, f / 2 + std::sin(a) * f * 0.08);
            cairo_line_to(cr, f / 2 + std::cos(a) * f * 0.3, f / 2 + std::sin(a) * f * 0.3);
        }
        SetSource(cr, Color{0.25, 0.15, 0.45, 0.45});
        cairo_stroke(cr);
        RoundedRect(cr, f * 0.13, f * 0.13, f * 0.74, f * 0.74, f * 0.2);
        Stitch(cr, f * 0.018, f * 0.07, Hex(0xF1E4FF, 0.8));
        Circle(cr, f / 2, f / 2, f * 0.07);
        SetSource(cr, Hex(0xFFB6D5));
        // Keeping the path lets the stroke below outline the same circle. The line width has to be
        // set again because Stitch changed it.
        cairo_fill_preserve(cr);
        SetSource(cr, Hex(0x7A4C8C));
        cairo_set_line_width(cr, f * 0.012);
        cairo_stroke(cr);
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        PaintButton(s, Colors(), kind, state);
        if (state == ButtonState::Disabled) {
            return;
        }
        double w = s.Width(), h = s.Height();
        double mx = std::min(w, h) * 0.05, my = h * 0.05;
        // A pressed button moves its stitching down so that it follows the face.
        double sink = state == ButtonState::Pressed ? std::min(w, h) * 0.034 : 0;
        double in = h * 0.11;
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        cairo_t* cr = s.Cr();
        // The stitch line lies a distance of in inside the face, and taking in off the corner
        // radius keeps the corners parallel. For a 300 by 100 button that is not tinted: x and y
        // are 16, the size is 268 by 65 and the radius 27.84 - 11 = 16.84.
        RoundedRect(cr, mx + in, my + in + sink, w - 2 * mx - 2 * in, h - 2.6 * my - 2 * in,
                    (h - 2.6 * my) * (tinted ? 0.22 : 0.32) - in);
        Stitch(cr, h * 0.018, h * 0.06, Color{1, 1, 1, 0.75});
    }

    void Panel(Surface& s) const override {
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        PaintPanel(s, Colors());
        cairo_t* cr = s.Cr();
        RoundedRect(cr, u * 0.075, u * 0.07, w - u * 0.15, h - u * 0.16, u * 0.06);
        Stitch(cr, u * 0.01, u * 0.035, Hex(0xFFB6D5, 0.8));
        SetSource(cr, Hex(0xFFB6D5));
        // The heart sits under the lower stitch line, which runs at h - 0.09 u; its lobes reach up
        // to about h - 0.082 u.
        Heart(cr, w / 2, h - u * 0.06, u * 0.03);
        cairo_fill(cr);
    }

    void Extras(ArtOutput& out, const std::string& dir) const override {
        // A bunny's head, white so the game's colour fade shows on it.
        Surface bunny(384, 384);
        double f = 384;
        cairo_t* cr = bunny.Cr();
        Color fur = Hex(0xFFFFFF), shade = Hex(0xE4DDF2), ink = Hex(0x4A3A66);
        auto ear = [&](double cx, double tilt, bool inner) {
            // The path keeps its place after the restore, while the pen does not keep the tilt or
            // scale, so a later stroke has an even width.
            cairo_save(cr);
            cairo_translate(cr, cx, f * 0.44);
            cairo_rotate(cr, tilt);
            cairo_scale(cr, inner ? 0.45 : 1, 1);
            cairo_new_path(cr);
            cairo_move_to(cr, -f * 0.09, 0);
            cairo_curve_to(cr, -f * 0.11, -f * 0.2, -f * 0.06, -f * 0.3, 0, -f * 0.31);
            cairo_curve_to(cr, f * 0.06, -f * 0.3, f * 0.11, -f * 0.2, f * 0.09, 0);
            cairo_close_path(cr);
            cairo_restore(cr);
        };
        for (int pass = 0; pass < 2; ++pass) {
            SetSource(cr, pass == 0 ? ink : fur);
            cairo_set_line_width(cr, f * 0.03);
            ear(f * 0.38, -0.25, false);
            ear(f * 0.62, 0.25, false);
            if (pass == 0) {
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        }
        SetSource(cr, Hex(0xFFB6D5));
        ear(f * 0.38, -0.25, true);
        cairo_fill(cr);
        ear(f * 0.62, 0.25, true);
        cairo_fill(cr);
        // The head is a circle squashed to 86% height, from about 0.36 f to 0.88 f. It is drawn
        // after the ears so that it covers their bases at 0.44 f.
        cairo_save(cr);
        cairo_translate(cr, f / 2, f * 0.62);
        cairo_scale(cr, 1, 0.86);
        Circle(cr, 0, 0, f * 0.3);
        cairo_restore(cr);
        // KeepPath leaves the outline of the head in place for the ink stroke that follows.
        FillGradient(
            cr,
            cairo_pattern_create_radial(f * 0.45, f * 0.52, f * 0.05, f / 2, f * 0.62, f * 0.32),
            {{0, WithAlpha(fur, 1)}, {1, WithAlpha(shade, 1)}}, Cover::KeepPath);
        SetSource(cr, ink);
        cairo_set_line_width(cr, f * 0.03);
        cairo_stroke(cr);
        for (double ex : {0.4, 0.6}) {
            Circle(cr, f * ex, f * 0.6, f * 0.035);
            SetSource(cr, ink);
            cairo_fill(cr);
            Circle(cr, f * ex - f * 0.01, f * 0.59, f * 0.012);
            SetSource(cr, Color{1, 1, 1, 1});
            cairo_fill(cr);
            // Cheeks sit further out than the eyes: 0.4 becomes 0.34 and 0.6 becomes 0.66.
            Circle(cr, f * (ex < 0.5 ? ex - 0.06 : ex + 0.06), f * 0.68, f * 0.04);
            SetSource(cr, Hex(0xFFB6D5, 0.7));
            cairo_fill(cr);
        }
        SetSource(cr, Hex(0xF28AB8));
        Heart(cr, f / 2, f * 0.68, f * 0.025);
        cairo_fill(cr);
        cairo_set_line_width(cr, f * 0.012);
        SetSource(cr, ink);
        cairo_move_to(cr, f / 2, f * 0.7);
        cairo_curve_to(cr, f * 0.49, f * 0.74, f * 0.45, f * 0.75, f * 0.43, f * 0.73);
        cairo_move_to(cr, f / 2, f * 0.7);
        cairo_curve_to(cr, f * 0.51, f * 0.74, f * 0.55, f * 0.75, f * 0.57, f * 0.73);
        cairo_stroke(cr);
        out.AddImage(dir + "bunny.png", bunny);

        LogoLook look;
        look.fills = {Hex(0xFF9FC6), Hex(0xFFD36E), Hex(0x9FD8FF), Hex(0xB79CFF),
                      Hex(0x9EE6C2), Hex(0xFFB48A), Hex(0xD7A8FF), Hex(0xFF9FC6)};
        look.letters.ink = Hex(0x5A4288);
        look.letters.outline = 0.2;
        look.letters.sheen = 0.6;
        look.backing = Color{1, 1, 1, 0.7};
        // Positions are in logo units and k turns them into pixels: at k = 2 the first heart is at
        // (80, 80) with radius 20. The letter boxes are ignored, so these hearts stay put if the
        // letters move.
        look.decorate = [](Surface& s, double k, const std::vector<std::array<double, 4>>&) {
            cairo_t* c = s.Cr();
            SetSource(c, Hex(0xFF7FB2));
            for (auto [x, y, r] :
                 {std::tuple{40.0, 40.0, 10.0}, {488, 60, 12}, {470, 260, 9}, {54, 262, 8}}) {
                Heart(c, x * k, y * k, r * k);
                cairo_fill(c);
            }
        };
        BuildLogo(out, dir + "logo/", look);
    }
};

}  // namespace

// The class is local to this file, so other code gets the skin through this function and sees it
// only as a SkinArt.
std::unique_ptr<SkinArt> MakeFluffariaSkin() {
    return std::make_unique<FluffariaSkin>();
}

}  // namespace artgen

// "nature": a sunny meadow at the edge of a wood. Soft light, grass and flowers behind,
// mossy garden tiles on the board, leafy bushes for walls, wooden buttons, a log for a tube,
// a plank bridge, falling leaves, and a logo grown over with leaves.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// A leaf along +x from the origin, length len.
void LeafPath(cairo_t* cr, double len) {
    // Both curves share their end points and mirror each other across the x axis. The control
    // points reach 0.42 len, but the curves themselves stay within about 0.28 len of the axis, so
    // a leaf is a little over half as wide as it is long.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.42, len * 0.75, -len * 0.32, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.32, len * 0.3, len * 0.42, 0, 0);
    cairo_close_path(cr);
}

// (x, y) is the base of the leaf, not its centre, and angle is in radians, turning clockwise on
// screen because y points down. The path, gradient and veins are all laid out in the leaf's own
// axes after the translate and rotate, and the restore keeps that transform and the line widths
// from reaching the caller.
void PaintLeaf(cairo_t* cr, double x, double y, double len, double angle, const Color& c,
               const Color& vein) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    LeafPath(cr, len);
    // The gradient runs across the leaf in its rotated axes, so the lighter side turns with the
    // leaf. The range of 0.3 len either way just covers the half width of about 0.28 len. The path
    // is kept because the dark outline below strokes it.
    FillGradient(cr, cairo_pattern_create_linear(0, -len * 0.3, 0, len * 0.3),
                 {{0, Shade(c, 0.2)}, {1, Shade(c, -0.25)}}, Cover::KeepPath);
    SetSource(cr, Shade(c, -0.5));
    cairo_set_line_width(cr, len * 0.035);
    cairo_stroke(cr);
    SetSource(cr, vein);
    cairo_set_line_width(cr, len * 0.03);
    // The midrib starts 0.08 len behind the base, which gives the leaf a short stalk, and stops
    // short of the tip.
    cairo_move_to(cr, -len * 0.08, 0);
    cairo_line_to(cr, len * 0.9, 0);
    // Side veins leave the midrib in pairs. The last pair starts at 0.7 len and ends at 0.84 len,
    // 0.16 len off the axis, which is about where the outline runs, so longer veins would poke out
    // of the leaf.
    for (double t : {0.3, 0.5, 0.7}) {
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.14), -len * 0.16);
        cairo_move_to(cr, len * t, 0);
        cairo_line_to(cr, len * (t + 0.14), len * 0.16);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Wood: a rounded plank with grain lines wandering along it.
void PaintPlank(Surface& s, double x, double y, double w, double h, double radius,
                const Color& wood, uint32_t seed, double press) {
    cairo_t* cr = s.Cr();
    // The shadow is drawn with y as passed in, before the press moves the plank. With press going
    // from 0 to 1 its offset shrinks from 0.07 h to 0.02 h while the plank drops 0.04 h, so the
    // plank seems to sink towards the ground.
    SoftShadow(
        s, [&](cairo_t* c) { RoundedRect(c, x, y, w, h, radius); }, 0, h * (0.07 - 0.05 * press),
        h * 0.06, Color{0.1, 0.05, 0, 0.5});
    y += press * h * 0.04;
    Color body = Shade(wood, -0.15 * press);
    cairo_save(cr);
    // The clip holds the body, grain and knot inside the rounded corners, since the grain lines
    // run the full width and wander up and down. It is lifted again before the frame is stroked.
    RoundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    FillGradient(cr, cairo_pattern_create_linear(0, y, 0, y + h),
                 {{0, Shade(body, 0.18)}, {1, Shade(body, -0.2)}}, Cover::Paint);
    cairo_set_line_width(cr, std::max(1.5, h * 0.018));
    // Nine lines start from 0.1 h to 0.9 h down the plank. The noise position along the plank is
    // divided by the height, so a wider plank shows more waves rather than stretched ones, and i *
    // 3.7 gives each line its own course.
    for (int i = 0; i < 9; ++i) {
        double base = y + h * (0.1 + 0.1 * i);
        // With the path emptied there is no current point, so the first cairo_line_to acts as a
        // move and the line isn't joined to the one before.
        cairo_new_path(cr);
        for (int k = 0; k <= 60; ++k) {
            double px = x + w * k / 60.0;
            double py = base + (Fbm(px / (h * 1.4), i * 3.7, seed, 3) - 0.5) * h * 0.3;
            cairo_line_to(cr, px, py);
        }
        SetSource(cr, WithAlpha(Shade(body, -0.45), 0.35));
        cairo_stroke(cr);
    }
    // A knot.
    double kx = x + w * (0.2 + 0.6 * Hash01(1, 2, seed)), ky = y + h * 0.55;
    // The stretch applies only while the circle is added to the path. Restoring before the stroke
    // keeps the ring's line equally thick all round; stroked under the scale, it would be 1.8
    // times thicker at the sides.
    cairo_save(cr);
    cairo_translate(cr, kx, ky);
    cairo_scale(cr, 1.8, 1);
    Circle(cr, 0, 0, h * 0.06);
    cairo_restore(cr);
    SetSource(cr, WithAlpha(Shade(body, -0.5), 0.6));
    cairo_set_line_width(cr, h * 0.02);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The inset of 0.025 h is half the line width when the plank is wider than tall, so the outer
    // edge of the frame falls on the edge of the plank.
    cairo_set_line_width(cr, std::min(w, h) * 0.05);
    RoundedRect(cr, x + h * 0.025, y + h * 0.025, w - h * 0.05, h - h * 0.05, radius);
    SetSource(cr, Shade(wood, -0.6));
    cairo_stroke(cr);
    // A light edge along the top.
    cairo_set_line_width(cr, std::min(w, h) * 0.025);
    // The highlight spans only the straight part between the corner curves, and its alpha reaches
    // 0 at full press.
    cairo_move_to(cr, x + radius, y + h * 0.08);
    cairo_line_to(cr, x + w - radius, y + h * 0.08);
    SetSource(cr, Color{1, 0.95, 0.8, 0.35 * (1 - press)});
    cairo_stroke(cr);
}

// The drawing methods keep no state in the object: variation comes from noise and hashes with
// constant seeds, and sizes are fractions of the surface except where pixels are written out.
// Cell, Wall, Bridge and Tube measure everything by the width alone, so they expect square
// surfaces.
class NatureSkin : public SkinArt {
public:
    std::string Name() const override { return "nature"; }
    std::string BackgroundFile() const override { return "background_primary.png"; }
    bool HasDotShadows() const override { return true; }

    // Button and Panel hand this palette to the shared painters, and Button also takes its
    // ordinary wood from face. The green wood of MediumYes is a separate constant in Button, so
    // changing faceYes doesn't change it.
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x1E2A10);
        p.light = Hex(0xF7F3E3);
        p.primary = Hex(0x5E9E32);
        p.secondary = Hex(0x8A5A2E);
        p.accent = Hex(0xFFE066);
        p.face = Hex(0x9B6535);
        p.faceEdge = Hex(0x3E2410);
        p.faceYes = Hex(0x5E9E32);
        p.tintBase = Hex(0x86B04E);
        p.panel = Hex(0x2E4A1E);
        p.panelEdge = Hex(0xC9A66B);
        p.fade = Hex(0x0E1A08);
        p.gold = Hex(0xF2C14E);
        p.goldDark = Hex(0x93630F);
        return p;
    }

    // Fields not set here keep the defaults of GameColors, and the same goes for PieceStyle in
    // Pieces.
    GameColors Game() const override {
        GameColors g;
        g.cellHighlight = Hex(0x323232);
        g.text = Hex(0x204000);
        g.title = Hex(0xFFDCE6);
        g.levelButton = Hex(0xBEFFBE);
        g.messageButtonText = Hex(0xFFDCE6);
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.grain = 0.12;
        st.seed = 41;
        st.mark = PieceStyle::Mark::Stripe;
        return st;
    }

    // Layers go on from back to front, each covering the last: sky, trees, meadow, grass, flowers,
    // haze, drifting leaves. The haze comes late so that it washes over the tree line, and the
    // leaves come after it so that it doesn't veil them.
    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        // Sky warming towards a low sun at the upper right.
        s.Fill([&](int x, int y) {
            // d is the distance from the sun at 0.8 w, 0.05 h, in fractions of the page, with
            // height counting for less. The green is full from d of about 0.77 on: at the left
            // edge level with the sun, d is 0.8, and 0.8 * 1.3 clamps to 1.
            double d = std::hypot((x - w * 0.8) / w, (y - h * 0.05) / h * 0.8);
            Color sky = Mix(Hex(0xFFF6C8), Hex(0xCDEBB0), std::clamp(d * 1.3, 0.0, 1.0));
            return sky;
        });
        cairo_t* cr = s.Cr();
        // Far tree line, two rows of soft crowns.
        for (int row = 0; row < 2; ++row) {
            Color c = row == 0 ? Hex(0x9CC77A) : Hex(0x6FA550);
            double base = h * (row == 0 ? 0.42 : 0.5);
            // The outline starts and ends at the bottom corners, so the fill reaches down behind
            // the nearer layers and leaves no strip of sky. The absolute sine makes round crowns
            // with sharp dips, about 23 across the page, and row * 2.1 shifts the second row so
            // the crowns don't line up.
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 80; ++i) {
                double x = w * i / 80.0;
                double bump =
                    std::fabs(std::sin(i * 0.9 + row * 2.1)) * 40 + Fbm(i * 0.5, row, 9, 3) * 70;
                cairo_line_to(cr, x, base - bump);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetSource(cr, c);
            cairo_fill(cr);
        }
        // The meadow, light near the front so dark text reads on it.
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 40; ++i) {
            cairo_line_to(cr, w * i / 40.0, h * 0.58 + std::sin(i * 0.35) * 18);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillGradient(cr, cairo_pattern_create_linear(0, h * 0.55, 0, h),
                     {{0, Color{0.62, 0.8, 0.42, 1}}, {1, Color{0.78, 0.9, 0.55, 1}}});
        // Grass blades and flowers.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The second argument of Hash01 works as a channel: 1 to 6 for grass, 8 and 9 for flowers,
        // 10 to 13 for leaves. Sharing a channel would tie two properties together, such as
        // position and colour.
        for (int i = 0; i < 700; ++i) {
            double x = Hash01(i, 1, 7) * w, y = h * 0.6 + Hash01(i, 2, 7) * h * 0.42;
            // Blades grow longer towards the front. A root at 0.8 h is halfway down the meadow, so
            // with a hash of 0.5 its blade is 12 + 0.5 * 40 * 0.5 = 22 pixels long. Roots go down
            // to 1.02 h, just past the edge, so blades also rise from below the picture.
            double len = 12 + (y - h * 0.6) / (h * 0.4) * 40 * Hash01(i, 3, 7);
            double lean = (Hash01(i, 4, 7) - 0.5) * len * 0.8;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x, y - len * 0.5, x + lean * 0.5, y - len * 0.8, x + lean, y - len);
            cairo_set_line_width(cr, 2 + Hash01(i, 5, 7) * 2.5);
            SetSource(cr, Mix(Hex(0x4F8A2E), Hex(0x8FC25E), Hash01(i, 6, 7)));
            cairo_stroke(cr);
        }
        const uint32_t petals[] = {0xFFFFFF, 0xFFD23F, 0xFF8FB1, 0xB59CFF};
        for (int i = 0; i < 70; ++i) {
            double x = Hash01(i, 8, 7) * w, y = h * 0.64 + Hash01(i, 9, 7) * h * 0.34;
            // The size follows depth as with the grass: centres lie between 0.64 h and 0.98 h,
            // giving r from 4.8 to 11.6 pixels.
            double r = 4 + (y - h * 0.6) / (h * 0.4) * 8;
            SetSource(cr, Hex(petals[i % 4]));
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75);
            }
            cairo_fill(cr);
            SetSource(cr, Hex(0xF2A900));
            Circle(cr, x, y, r * 0.6);
            cairo_fill(cr);
        }
        // Sun haze and a few leaves in the air.
        Glow(
            s, [&](cairo_t* c) { Circle(c, w * 0.82, h * 0.04, h * 0.16); }, h * 0.12,
            Color{1, 1, 0.85, 0.7});
        for (int i = 0; i < 12; ++i) {
            PaintLeaf(cr, Hash01(i, 10, 7) * w, Hash01(i, 11, 7) * h * 0.5,
                      30 + Hash01(i, 12, 7) * 26, Hash01(i, 13, 7) * 6.28,
                      i % 3 == 0 ? Hex(0xE0A030) : Hex(0x6DB33F), Color{1, 1, 0.8, 0.5});
        }
    }

    void Cell(Surface& s) const override {
        // A pale mossy flagstone; neighbours meet in a narrow green seam.
        double f = s.Width();
        // Moss starts only where its noise exceeds 0.55, which leaves bare stone between patches.
        // A value of 0.7 gives 0.45, then 0.27 after the final 0.6, so even full moss lets 40
        // percent of the stone colour through.
        s.Fill([&](int x, int y) {
            double n = Fbm(x / 32.0, y / 32.0, 77, 4, 8);
            double moss = std::clamp((Fbm(x / 64.0, y / 64.0, 78, 3, 4) - 0.55) * 3, 0.0, 1.0);
            Color stone = Mix(Hex(0xE3E8CF), Hex(0xD3DDB5), n);
            return Mix(stone, Hex(0xB5CF86), moss * 0.6);
        });
        cairo_t* cr = s.Cr();
        // The line is centred on the tile's border, so its outer half falls off the surface and
        // 0.02 f remains. Two tiles side by side make a seam of 0.04 f.
        cairo_set_line_width(cr, f * 0.04);
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0x9DB878));
        cairo_stroke(cr);
        cairo_set_line_width(cr, f * 0.012);
        RoundedRect(cr, f * 0.035, f * 0.035, f * 0.93, f * 0.93, f * 0.06);
        SetSource(cr, Color{1, 1, 0.9, 0.6});
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        // A round bush: overlapping leaf clusters, dark in the middle.
        double f = s.Width();
        SoftShadow(
            s, [&](cairo_t* c) { Circle(c, f / 2, f * 0.55, f * 0.42); }, 0, f * 0.03, f * 0.04,
            Color{0.05, 0.1, 0, 0.55});
        cairo_t* cr = s.Cr();
        // The bush sits 0.03 f higher than the circle that casts its shadow, so the shadow shows
        // mainly below it.
        Circle(cr, f / 2, f * 0.52, f * 0.42);
        SetSource(cr, Hex(0x21451A));
        cairo_fill(cr);
        for (int i = 0; i < 46; ++i) {
            // The square root spreads the leaves evenly over the disc; a plain hash would crowd
            // them at the centre. Bases lie within 0.34 f and leaves are 0.17 f long, so tips can
            // pass the dark disc's radius of 0.42 f and break up its outline.
            double a = Hash01(i, 1, 55) * 2 * kPi, r = std::sqrt(Hash01(i, 2, 55)) * f * 0.34;
            double x = f / 2 + std::cos(a) * r, y = f * 0.52 + std::sin(a) * r;
            // Light comes from above and a little from the left, with height counting twice as
            // much as sideways distance. A leaf 0.34 f straight above the centre gets 0.84, one as
            // far below gets 0.16.
            double lit = std::clamp(0.5 - (y - f * 0.52) / f - (x - f / 2) / (2 * f), 0.0, 1.0);
            PaintLeaf(cr, x, y, f * 0.17, Hash01(i, 3, 55) * 6.28,
                      Mix(Hex(0x2F6B24), Hex(0x7DBA45), lit), Color{0.85, 1, 0.7, 0.35});
        }
        // Berries.
        for (int i = 0; i < 4; ++i) {
            // The remainder gives 0, 1, 2, 0, so the berries step down at 0.4, 0.51 and 0.62 f and
            // the last jumps back up.
            double x = f * (0.32 + 0.12 * i), y = f * (0.4 + 0.11 * ((i * 7) % 3));
            Circle(cr, x, y, f * 0.03);
            SetSource(cr, Hex(0xD7263D));
            cairo_fill(cr);
            Circle(cr, x - f * 0.008, y - f * 0.01, f * 0.009);
            SetSource(cr, Color{1, 1, 1, 0.7});
            cairo_fill(cr);
        }
    }

    void Bridge(Surface& s) const override {
        // Planks across the vertical path with log rails; the horizontal path runs beneath.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        // Both shadows are laid before either rail, so neither falls on a rail. Their shapes run
        // 0.1 f past the tile at each end, which keeps the rounded ends out of sight and lets the
        // shadow meet the edge at full width. The space between the rails is left unpainted.
        for (double x : {f * 0.22, f * 0.78}) {
            SoftShadow(
                s,
                [&](cairo_t* c) {
                    RoundedRect(c, x - f * 0.06, -f * 0.1, f * 0.12, f * 1.2, f * 0.06);
                },
                0, 0, f * 0.03, Color{0, 0, 0, 0.6});
        }
        for (double x : {f * 0.22, f * 0.78}) {
            cairo_save(cr);
            // Moving the origin to the rail's axis lets both rails use the same coordinates. The
            // brightest stop lies left of the axis, so the rail looks round and lit from that
            // side.
            cairo_translate(cr, x, 0);
            cairo_pattern_t* g = cairo_pattern_create_linear(-f * 0.05, 0, f * 0.05, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.2, 0.08);
            cairo_pattern_add_color_stop_rgb(g, 0.35, 0.72, 0.5, 0.28);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.17, 0.06);
            cairo_rectangle(cr, -f * 0.05, 0, f * 0.1, f);
            // Cairo takes its own reference to the pattern here, so the destroy after the fill
            // only gives up the one held by this method.
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            for (double y : {f * 0.12, f * 0.88}) {  // posts
                Circle(cr, 0, y, f * 0.075);
                SetSource(cr, Hex(0x6B4221));
                cairo_fill_preserve(cr);
                SetSource(cr, Hex(0x2E1A08));
                cairo_set_line_width(cr, f * 0.015);
                cairo_stroke(cr);
                Circle(cr, 0, y, f * 0.035);
                SetSource(cr, Hex(0xB98A55));
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
    }

    void Tube(Surface& s) const override {
        // A hollow log lying along the path: bark above and below, its cut rings at the ends.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        for (int side = 0; side < 2; ++side) {
            // The two bark bands leave the lane between 0.27 f and 0.73 f open. The colour stops
            // are swapped for the lower band, so both are dark at the outer edge and lighter
            // towards the lane.
            double y0 = side == 0 ? f * 0.02 : f * 0.73, y1 = side == 0 ? f * 0.27 : f * 0.98;
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
            cairo_pattern_add_color_stop_rgb(g, 0, side == 0 ? 0.3 : 0.6, side == 0 ? 0.18 : 0.4,
                                             side == 0 ? 0.08 : 0.2);
            cairo_pattern_add_color_stop_rgb(g, 1, side == 0 ? 0.6 : 0.3, side == 0 ? 0.4 : 0.18,
                                             side == 0 ? 0.2 : 0.08);
            cairo_rectangle(cr, 0, y0, f, y1 - y0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            SetSource(cr, Color{0.15, 0.08, 0.02, 0.6});
            cairo_set_line_width(cr, f * 0.012);
            for (int i = 0; i < 6; ++i) {
                double y = y0 + (y1 - y0) * (0.2 + 0.13 * i);
                cairo_move_to(cr, 0, y);
                for (int k = 1; k <= 20; ++k) {
                    cairo_line_to(cr, f * k / 20.0,
                                  y + (Hash01(k, i + side * 9, 3) - 0.5) * f * 0.02);
                }
            }
            cairo_stroke(cr);
        }
        // Moss on top.
        for (int i = 0; i < 9; ++i) {
            // Circles 0.1 f apart with radii of 0.04 to 0.06 f touch or nearly touch, and one fill
            // joins them into an uneven strip.
            Circle(cr, f * (0.1 + 0.1 * i), f * (0.04 + 0.02 * Hash01(i, 1, 8)),
                   f * (0.04 + 0.02 * Hash01(i, 2, 8)));
        }
        SetSource(cr, Hex(0x6DAE3A));
        cairo_fill(cr);
        // The log's inner shade across the lane.
        cairo_rectangle(cr, 0, f * 0.27, f, f * 0.46);
        // The shade is clear from about 0.41 f to 0.59 f. The middle stops repeat the brown with
        // alpha 0, so only the opacity changes along the fade.
        FillGradient(cr, cairo_pattern_create_linear(0, f * 0.27, 0, f * 0.73),
                     {{0, Color{0.2, 0.1, 0, 0.45}},
                      {0.3, Color{0.2, 0.1, 0, 0}},
                      {0.7, Color{0.2, 0.1, 0, 0}},
                      {1, Color{0.2, 0.1, 0, 0.45}}});
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        // Tinted kinds, and any button in the Checked state, go to the shared painter; the rest
        // become planks.
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        if (tinted || state == ButtonState::Checked) {
            PaintButton(s, Colors(), kind, state);
            return;
        }
        double w = s.Width(), h = s.Height();
        Color wood = kind == ButtonKind::MediumYes ? Hex(0x5E8F32) : Colors().face;
        if (state == ButtonState::Disabled) {
            wood = Disabled(wood);
        }
        // The seed depends on the kind and not on the state, so the grain and knot don't jump when
        // a button is pressed.
        PaintPlank(s, w * 0.04, h * 0.06, w * 0.92, h * 0.78, h * 0.2, wood,
                   static_cast<uint32_t>(kind) * 7 + 3, state == ButtonState::Pressed ? 1 : 0);
        if (state != ButtonState::Disabled) {
            // A leaf sprouting from the corner.
            cairo_t* cr = s.Cr();
            // The plank is 0.78 h tall and drops 0.04 of that, about 0.031 h, so a sink of 0.03 h
            // keeps the leaves attached to it.
            double sink = state == ButtonState::Pressed ? h * 0.03 : 0;
            PaintLeaf(cr, w * 0.06, h * 0.2 + sink, h * 0.32, -2.3, Hex(0x6DB33F),
                      Color{1, 1, 0.8, 0.5});
            PaintLeaf(cr, w * 0.06, h * 0.2 + sink, h * 0.26, -1.2, Hex(0x8CCB52),
                      Color{1, 1, 0.8, 0.5});
        }
    }

    void Panel(Surface& s) const override {
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        PaintPanel(s, Colors());
        cairo_t* cr = s.Cr();
        // The first entry fixes the element type as a tuple of three doubles, and the braced ones
        // convert to it. The leaves are sized by the shorter side u, so they keep their shape on
        // long panels.
        for (auto [x, y, a] : {std::tuple{u * 0.06, u * 0.06, -0.6},
                               {w - u * 0.06, u * 0.06, -2.5},
                               {u * 0.06, h - u * 0.09, 0.7},
                               {w - u * 0.06, h - u * 0.09, 2.4}}) {
            PaintLeaf(cr, x, y, u * 0.14, a, Hex(0x6DB33F), Color{1, 1, 0.8, 0.5});
            PaintLeaf(cr, x, y, u * 0.11, a + 0.6, Hex(0x4C8F2C), Color{1, 1, 0.8, 0.4});
        }
    }

    void Extras(ArtOutput& out, const std::string& dir) const override {
        // Falling leaves: a green one and an autumn one side by side.
        Surface leaves(160, 80);
        // Each leaf has its own 80 pixel square: the second starts at 88, which is 8 + 80. With
        // its stalk a leaf spans about 3 to 74 within the square, so neither crosses into the
        // other.
        PaintLeaf(leaves.Cr(), 8, 40, 66, 0, Hex(0x6DB33F), Color{1, 1, 0.8, 0.55});
        PaintLeaf(leaves.Cr(), 88, 40, 66, 0, Hex(0xE8962E), Color{1, 1, 0.8, 0.55});
        // dir is joined to the names without a separator, so it must already end in one.
        out.AddImage(dir + "leaf.png", leaves);

        LogoLook look;
        look.fills = {Hex(0x5FAF3A), Hex(0xF2B53A), Hex(0x8BC34A), Hex(0x3E9B4F),
                      Hex(0xE07A3A), Hex(0xB7D94C), Hex(0x2F8F5B), Hex(0x5FAF3A)};
        look.letters.ink = Hex(0x2A1A08);
        look.backing = Color{1, 0.98, 0.85, 0.55};
        // Boxes hold left, top, width and height before scaling, hence the factor k on every
        // position and length. Even boxes get their leaves at 20 percent of the width and odd ones
        // at 80 percent, and the remainders vary the angles so the pairs don't look stamped.
        look.decorate = [](Surface& s, double k, const std::vector<std::array<double, 4>>& boxes) {
            cairo_t* cr = s.Cr();
            for (size_t i = 0; i < boxes.size(); ++i) {
                const auto& b = boxes[i];
                double x = (b[0] + b[2] * (i % 2 ? 0.8 : 0.2)) * k, y = (b[1] + 4) * k;
                PaintLeaf(cr, x, y, 26 * k, -1.9 + (i % 3) * 0.5, Hex(0x7CC242),
                          Color{1, 1, 0.8, 0.5});
                PaintLeaf(cr, x, y, 20 * k, -0.9 - (i % 2) * 0.5, Hex(0x4E9A2E),
                          Color{1, 1, 0.8, 0.4});
            }
        };
        BuildLogo(out, dir + "logo/", look);
    }
};

}  // namespace

// The class lives in the unnamed namespace, so other source files can obtain this skin only
// through this function.
std::unique_ptr<SkinArt> MakeNatureSkin() {
    return std::make_unique<NatureSkin>();
}

}  // namespace artgen

// "halloween": a moonlit night. A purple sky with a big moon, bare trees, gravestones and
// glowing pumpkins; misty stone tiles on the board, carved pumpkins for walls, pumpkin
// buttons, eyes that blink in the dark and a logo with a bat.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// A bare tree: branches that fork and thin out.
void Branch(cairo_t* cr, double x, double y, double angle, double len, double width, int depth,
            uint32_t seed) {
    // The end point is worked out first because both children start from it.
    double x1 = x + std::cos(angle) * len, y1 = y + std::sin(angle) * len;
    double bend = (Hash01(depth, static_cast<int>(seed), 5) - 0.5) * len * 0.4;
    cairo_move_to(cr, x, y);
    // The first control point is pushed sideways from the middle of the branch by bend, along its
    // normal. The second control point is the end point itself, so the bow lies in the earlier
    // part and the tip comes out straighter.
    cairo_curve_to(cr, x + std::cos(angle) * len * 0.5 - std::sin(angle) * bend,
                   y + std::sin(angle) * len * 0.5 + std::cos(angle) * bend, x1, y1, x1, y1);
    // Each branch is stroked on its own because its width differs from its parent's. Colour and
    // line cap come from the caller.
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // depth counts down to 0, where the last twig is drawn and the recursion ends, so it must not
    // start negative. Starting at 6 makes 127 strokes, and a trunk 26 wide ends in twigs about 1.5
    // wide.
    if (depth == 0) {
        return;
    }
    // One child turns to each side, by an angle that starts at 0.35 radians. Multiplying the seed
    // by 3 and adding k + 1 gives the children different seeds: 3 leads to 10 and 11, so the two
    // sides do not mirror each other.
    for (int k = 0; k < 2; ++k) {
        double spread = 0.35 + Hash01(depth, static_cast<int>(seed) + k, 6) * 0.4;
        Branch(cr, x1, y1, angle + (k == 0 ? -spread : spread), len * 0.72, width * 0.62, depth - 1,
               seed * 3 + k + 1);
    }
}

void Bat(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_move_to(cr, 0, -0.12);
    cairo_curve_to(cr, 0.15, -0.3, 0.45, -0.35, 0.7, -0.15);
    cairo_curve_to(cr, 0.6, -0.05, 0.55, 0.05, 0.5, 0.1);
    cairo_curve_to(cr, 0.42, 0.0, 0.33, 0.02, 0.28, 0.1);
    cairo_curve_to(cr, 0.2, 0.02, 0.12, 0.05, 0.08, 0.12);
    cairo_line_to(cr, 0, 0.2);
    cairo_line_to(cr, -0.08, 0.12);
    cairo_curve_to(cr, -0.12, 0.05, -0.2, 0.02, -0.28, 0.1);
    cairo_curve_to(cr, -0.33, 0.02, -0.42, 0.0, -0.5, 0.1);
    cairo_curve_to(cr, -0.55, 0.05, -0.6, -0.05, -0.7, -0.15);
    cairo_curve_to(cr, -0.45, -0.35, -0.15, -0.3, 0, -0.12);
    cairo_close_path(cr);
    // Ears.
    cairo_move_to(cr, -0.07, -0.1);
    cairo_line_to(cr, -0.05, -0.22);
    cairo_line_to(cr, 0, -0.13);
    cairo_line_to(cr, 0.05, -0.22);
    cairo_line_to(cr, 0.07, -0.1);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A pumpkin centred on (cx, cy) of radius r, its face lit from inside when carved.
void Pumpkin(Surface& s, double cx, double cy, double r, bool carved) {
    cairo_t* cr = s.Cr();
    // This ellipse is only for the shadow; the visible body is made of the ribs below.
    auto body = [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_scale(c, 1.12, 0.92);
        Circle(c, 0, 0, r);
        cairo_restore(c);
    };
    SoftShadow(s, body, 0, r * 0.1, r * 0.12, Color{0, 0, 0, 0.55});
    // Ribs: overlapping lobes, darker at the sides.
    for (int i = -2; i <= 2; ++i) {
        double w = r * (1.1 - std::abs(i) * 0.18);
        cairo_save(cr);
        cairo_translate(cr, cx + i * r * 0.33, cy);
        cairo_scale(cr, w / r * 0.55, 0.92);
        Circle(cr, 0, 0, r);
        cairo_restore(cr);
        // Made after the restore, so the gradient is in surface coordinates and is not squashed
        // with the rib. Its bright spot lies up and to the left.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx + i * r * 0.3 - r * 0.1, cy - r * 0.4,
                                                         r * 0.05, cx + i * r * 0.33, cy, r * 1.1);
        // Brightness falls by 12% a step from the middle: 1, 0.88, 0.76.
        double lift = 1 - std::abs(i) * 0.12;
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0 * lift, 0.72 * lift, 0.25 * lift);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.62 * lift, 0.25 * lift, 0.02);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference once the pattern is set as source, so this drops
        // only ours. Without it each rib would leak a pattern.
        cairo_pattern_destroy(g);
        SetSource(cr, Color{0.35, 0.12, 0.0, 0.7});
        cairo_set_line_width(cr, r * 0.035);
        cairo_stroke(cr);
    }
    // Stem.
    cairo_move_to(cr, cx - r * 0.1, cy - r * 0.8);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 1.05, cx + r * 0.05, cy - r * 1.15, cx + r * 0.22,
                   cy - r * 1.12);
    cairo_line_to(cr, cx + r * 0.14, cy - r * 0.78);
    cairo_close_path(cr);
    SetSource(cr, Hex(0x4E6B2A));
    cairo_fill_preserve(cr);
    SetSource(cr, Hex(0x22300F));
    cairo_set_line_width(cr, r * 0.03);
    cairo_stroke(cr);
    if (!carved) {
        return;
    }
    // All the openings go into one path, which is used twice: for the glow and for the sharp fill
    // over it.
    auto face = [&](cairo_t* c) {
        // side mirrors one triangle about cx, so both eyes change together.
        for (double side : {-1.0, 1.0}) {  // triangle eyes
            cairo_move_to(c, cx + side * r * 0.42, cy - r * 0.05);
            cairo_line_to(c, cx + side * r * 0.16, cy - r * 0.08);
            cairo_line_to(c, cx + side * r * 0.3, cy - r * 0.36);
            cairo_close_path(c);
        }
        cairo_move_to(c, cx, cy + r * 0.02);  // nose
        cairo_line_to(c, cx - r * 0.08, cy + r * 0.16);
        cairo_line_to(c, cx + r * 0.08, cy + r * 0.16);
        cairo_close_path(c);
        cairo_move_to(c, cx - r * 0.55, cy + r * 0.25);  // grin with two teeth
        // The lower lip is lowest at the middle, a quarter of 0.25 plus three quarters of 0.62, or
        // about 0.53 r below cy. The upper edge is at 0.4 r there, which leaves an opening of
        // about 0.13 r.
        cairo_curve_to(c, cx - r * 0.3, cy + r * 0.62, cx + r * 0.3, cy + r * 0.62, cx + r * 0.55,
                       cy + r * 0.25);
        cairo_line_to(c, cx + r * 0.3, cy + r * 0.36);
        cairo_line_to(c, cx + r * 0.22, cy + r * 0.28);
        cairo_line_to(c, cx + r * 0.12, cy + r * 0.4);
        cairo_line_to(c, cx - r * 0.12, cy + r * 0.4);
        cairo_line_to(c, cx - r * 0.22, cy + r * 0.28);
        cairo_line_to(c, cx - r * 0.3, cy + r * 0.36);
        cairo_close_path(c);
    };
    // The glow goes under the face, so the cut edges stay crisp.
    Glow(s, face, r * 0.12, Color{1, 0.85, 0.3, 0.9});
    face(cr);
    SetSource(cr, Hex(0xFFE27A));
    cairo_fill(cr);
}

// Has no fields; painters either build on a shared one (Tube, Button, Panel) and add details over
// it, or draw the whole surface themselves.
class HalloweenSkin : public SkinArt {
public:
    std::string Name() const override { return "halloween"; }
    std::string BackgroundFile() const override { return "theme.png"; }

    // Tube, Button and Panel hand this palette to the shared painters, so changing a colour here
    // affects all three.
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x150A1C);
        p.light = Hex(0xF3E9D2);
        p.primary = Hex(0xF28C28);
        p.secondary = Hex(0x6B5A7E);
        p.accent = Hex(0xFFB347);
        p.face = Hex(0xF28C28);
        p.faceEdge = Hex(0x4A1E05);
        p.faceYes = Hex(0x9BCB3C);
        p.tintBase = Hex(0x6A4790);
        p.panel = Hex(0x2E1F38);
        p.panelEdge = Hex(0xF28C28);
        p.fade = Hex(0x120818);
        p.gold = Hex(0xF6B93B);
        p.goldDark = Hex(0x8F520B);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.cellHighlight = Hex(0xB47878);
        g.text = Hex(0xC89664);
        g.title = Hex(0x000000);
        g.levelButton = Hex(0xFFFFFF);
        // The second argument is the opacity, about 0.93. The divisor has to be 255.0, as an
        // integer division would give 0.
        g.messageBackdrop = Hex(0x281E14, 238 / 255.0);
        g.messageTitle = Hex(0xC89664);
        g.messageText = Hex(0xA06E50);
        g.messageCurrency = Hex(0xDCAA78);
        g.messageButtonText = Hex(0x000000);
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.gloss = 0.4;
        st.mark = PieceStyle::Mark::Ring;
        return st;
    }

    // Painted back to front: sky, stars, moon, bats, hills, trees, gravestones, mist, pumpkins.
    // The moon hides the stars behind it, and the mist veils the stones but not the pumpkins.
    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        s.Fill([&](int x, int y) {
            double t = static_cast<double>(y) / h;
            // The power keeps the upper sky dark for longer: at half height the blend has got to
            // only 0.38.
            Color c = Mix(Hex(0x1B0F33), Hex(0x4A2760), std::pow(t, 1.4));
            // Distance is measured in heights on both axes, so the halo stays round on a wide
            // picture. Its centre repeats that of the moon below, and the two must be moved
            // together. The blend is 0.4 at the centre and fades to 0 half a height away.
            double d = std::hypot(x - w * 0.74, y - h * 0.26) / h;
            return Mix(c, Hex(0x8C6BB0), std::clamp(0.5 - d, 0.0, 0.5) * 0.8);
        });
        cairo_t* cr = s.Cr();
        for (int i = 0; i < 160; ++i) {
            Circle(cr, Hash01(i, 1, 9) * w, Hash01(i, 2, 9) * h * 0.6, 0.8 + Hash01(i, 3, 9) * 1.8);
            SetSource(cr, Color{1, 0.95, 0.85, 0.3 + 0.5 * Hash01(i, 4, 9)});
            cairo_fill(cr);
        }
        // The moon, with its glow and a few craters.
        double mx = w * 0.74, my = h * 0.26, mr = h * 0.16;
        Glow(
            s, [&](cairo_t* c) { Circle(c, mx, my, mr * 1.2); }, mr * 0.5,
            Color{1, 0.95, 0.75, 0.6});
        Circle(cr, mx, my, mr);
        FillGradient(
            cr, cairo_pattern_create_radial(mx - mr * 0.3, my - mr * 0.3, mr * 0.1, mx, my, mr),
            {{0, Color{1, 0.98, 0.86, 1}}, {1, Color{0.95, 0.82, 0.55, 1}}});
        // Craters are given in moon radii from its centre. The furthest reaches about 0.63, so
        // they all stay on the disc.
        for (auto [dx, dy, r] : {std::tuple{-0.3, -0.2, 0.16},
                                 {0.25, 0.1, 0.22},
                                 {-0.1, 0.4, 0.12},
                                 {0.35, -0.4, 0.1}}) {
            Circle(cr, mx + dx * mr, my + dy * mr, r * mr);
            SetSource(cr, Color{0.8, 0.65, 0.4, 0.35});
            cairo_fill(cr);
        }
        // Bats across the moon.
        SetSource(cr, Hex(0x0C0612));
        // Places are fractions of the picture, but sizes are pixels, so the bats do not grow with
        // a larger surface.
        for (auto [x, y, size] : {std::tuple{0.7, 0.2, 70.0},
                                  {0.8, 0.3, 50.0},
                                  {0.62, 0.33, 40.0},
                                  {0.3, 0.15, 55.0},
                                  {0.4, 0.25, 35.0}}) {
            Bat(cr, x * w, y * h, size);
            cairo_fill(cr);
        }
        // Hills, trees and gravestones in silhouette.
        for (int k = 0; k < 2; ++k) {
            // The paler hill is drawn first and the darker one, 8% of the height lower, goes in
            // front. The path runs from the bottom left corner along the crest to the bottom
            // right, with noise added to the sine to roughen it.
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 50; ++i) {
                double x = w * i / 50.0;
                cairo_line_to(cr, x,
                              h * (0.72 + 0.08 * k) - std::sin(i * 0.21 + k * 2) * 45 -
                                  Fbm(i * 0.3, k, 4, 3) * 40);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetSource(cr, k == 0 ? Hex(0x241432) : Hex(0x140A1D));
            cairo_fill(cr);
        }
        // The trees take the colour of the front hill, so the trunks merge with it.
        SetSource(cr, Hex(0x140A1D));
        // Branch strokes each limb apart; round caps fill the notches where limbs of different
        // angle meet.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Up is -pi/2 because y points down. The offsets make the left tree lean left and the
        // right one lean right, away from the middle.
        Branch(cr, w * 0.1, h * 0.86, -kPi / 2 - 0.1, h * 0.2, 26, 6, 3);
        Branch(cr, w * 0.93, h * 0.86, -kPi / 2 + 0.15, h * 0.17, 22, 6, 8);
        // The stones are 0.1 w apart with up to 0.03 w of scatter, so they keep their order and do
        // not bunch up.
        for (int i = 0; i < 7; ++i) {
            double x = w * (0.2 + 0.1 * i + 0.03 * Hash01(i, 5, 9)),
                   y = h * (0.86 + 0.02 * Hash01(i, 6, 9));
            double gw = 46 + 20 * Hash01(i, 7, 9), gh = gw * 1.3;
            cairo_save(cr);
            // The origin moves to the foot of the stone, so the tilt turns it about its base.
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (Hash01(i, 8, 9) - 0.5) * 0.3);
            cairo_move_to(cr, -gw / 2, 0);
            cairo_line_to(cr, -gw / 2, -gh + gw / 2);
            // The round top has half the width as its radius and ends exactly at -gh. With gw =
            // 50, gh is 65: the sides rise to 40 and the arc adds the last 25.
            cairo_arc(cr, 0, -gh + gw / 2, gw / 2, kPi, 2 * kPi);
            cairo_line_to(cr, gw / 2, 0);
            cairo_close_path(cr);
            SetSource(cr, Hex(0x2E2440));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // Mist low over the ground, and pumpkins glowing in it.
        for (int i = 0; i < 6; ++i) {
            // Dividing by 5.0 spreads six banks from the left edge to the right one. Each is a
            // circle stretched to 0.36 h on either side and 0.072 h up and down, wide enough to
            // run into a flat layer.
            Glow(
                s,
                [&](cairo_t* c) {
                    cairo_save(c);
                    cairo_translate(c, w * (i / 5.0), h * 0.9);
                    cairo_scale(c, 3, 0.6);
                    Circle(c, 0, 0, h * 0.12);
                    cairo_restore(c);
                },
                h * 0.05, Color{0.7, 0.6, 0.85, 0.18});
        }
        Pumpkin(s, w * 0.06, h * 0.92, 60, true);
        Pumpkin(s, w * 0.16, h * 0.95, 42, false);
        Pumpkin(s, w * 0.88, h * 0.93, 54, true);
    }

    void Cell(Surface& s) const override {
        // Pale misty flagstones with a crack or two; dark seams between them.
        double f = s.Width();
        // The noise only blends two close colours, which keeps the tile quiet.
        s.Fill([&](int x, int y) {
            double n = Fbm(x / 32.0, y / 32.0, 71, 4, 8);
            return Mix(Hex(0xC2B8D2), Hex(0xD8D0E4), n);
        });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.012);
        cairo_move_to(cr, f * 0.15, f * 0.72);
        cairo_line_to(cr, f * 0.28, f * 0.66);
        cairo_line_to(cr, f * 0.33, f * 0.74);
        cairo_line_to(cr, f * 0.45, f * 0.7);
        cairo_move_to(cr, f * 0.72, f * 0.12);
        cairo_line_to(cr, f * 0.78, f * 0.24);
        cairo_line_to(cr, f * 0.88, f * 0.28);
        SetSource(cr, Color{0.35, 0.28, 0.45, 0.45});
        cairo_stroke(cr);
        cairo_set_line_width(cr, f * 0.05);
        // Half of this stroke falls outside the tile, leaving 0.025 f. The pale line drawn next
        // begins at about 0.033 f, so it stays clear of the seam.
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0x7C6E92));
        cairo_stroke(cr);
        cairo_set_line_width(cr, f * 0.014);
        cairo_rectangle(cr, f * 0.04, f * 0.04, f * 0.92, f * 0.92);
        SetSource(cr, Color{1, 1, 1, 0.35});
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        double f = s.Width();
        // The centre is a little below the middle to make room for the stem, whose tip is near
        // 0.16 f, while the ribs end near 0.89 f.
        Pumpkin(s, f / 2, f * 0.56, f * 0.36, true);
    }

    void Bridge(Surface& s) const override {
        // Rickety planks with iron rails; the horizontal path passes below.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        // Each rail runs the full height of the tile, so it meets the rail of a tile above or
        // below. The surface between the two rails is not painted here.
        for (double x : {f * 0.24, f * 0.76}) {
            SoftShadow(
                s, [&](cairo_t* c) { cairo_rectangle(c, x - f * 0.045, 0, f * 0.09, f); }, 0, 0,
                f * 0.03, Color{0, 0, 0, 0.65});
            cairo_rectangle(cr, x - f * 0.035, 0, f * 0.07, f);
            // The gradient runs across the rail, with the bright stop off centre at 0.4, so that
            // the flat bar looks round.
            FillGradient(cr, cairo_pattern_create_linear(x - f * 0.035, 0, x + f * 0.035, 0),
                         {{0, Color{0.25, 0.2, 0.3, 1}},
                          {0.4, Color{0.55, 0.5, 0.6, 1}},
                          {1, Color{0.15, 0.1, 0.2, 1}}});
            for (double y : {f * 0.1, f * 0.9}) {
                Circle(cr, x, y, f * 0.05);
                SetSource(cr, Hex(0x2A1E36));
                cairo_fill(cr);
                Circle(cr, x - f * 0.012, y - f * 0.012, f * 0.016);
                SetSource(cr, Color{1, 1, 1, 0.4});
                cairo_fill(cr);
            }
        }
    }

    void Tube(Surface& s) const override {
        PaintTube(s, Colors());
        // Cobwebs in the corners of the mouths.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        SetSource(cr, Color{0.95, 0.95, 1, 0.55});
        cairo_set_line_width(cr, f * 0.006);
        // Threads fan out from one point at steps of 22.5 degrees, from pointing right to pointing
        // down, a quarter turn in all.
        for (int i = 0; i < 5; ++i) {
            double a = i * kPi / 8;
            cairo_move_to(cr, f * 0.1, f * 0.27);
            cairo_line_to(cr, f * 0.1 + std::cos(a) * f * 0.14, f * 0.27 + std::sin(a) * f * 0.14);
        }
        for (double r : {0.05, 0.09, 0.13}) {
            // Without a new sub-path cairo would draw a straight line from the end of the last
            // thread or arc to the start of this one.
            cairo_new_sub_path(cr);
            cairo_arc(cr, f * 0.1, f * 0.27, f * r, 0, kPi / 2);
        }
        // Threads and arcs are stroked together, so the translucent colour does not build up where
        // they cross.
        cairo_stroke(cr);
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        PaintButton(s, Colors(), kind, state);
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        // Tinted and disabled buttons keep the plain shared look.
        if (tinted || state == ButtonState::Disabled) {
            return;
        }
        // Ribs of a pumpkin's skin and a stem on top.
        double w = s.Width(), h = s.Height();
        double sink = state == ButtonState::Pressed ? h * 0.03 : 0;
        cairo_t* cr = s.Cr();
        // A clip can only be narrowed, so the save and restore around it are what give the context
        // its full area back.
        cairo_save(cr);
        RoundedRect(cr, w * 0.05, h * 0.05 + sink, w * 0.9, h * 0.78, h * 0.25);
        cairo_clip(cr);
        SetSource(cr, Color{0.45, 0.15, 0, 0.25});
        cairo_set_line_width(cr, h * 0.03);
        // The middle control points are moved away from the centre, so the ribs bulge: at t = 0.2
        // they lie at 0.17 w, at t = 0.8 at 0.83 w. The ends run slightly past the clip at the
        // bottom, which trims them to the face.
        for (double t : {0.2, 0.4, 0.6, 0.8}) {
            cairo_move_to(cr, w * t, h * 0.05 + sink);
            cairo_curve_to(cr, w * (t + (t - 0.5) * 0.1), h * 0.4, w * (t + (t - 0.5) * 0.1),
                           h * 0.5, w * t, h * 0.85 + sink);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    void Panel(Surface& s) const override {
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        PaintPanel(s, Colors());
        cairo_t* cr = s.Cr();
        // Cobweb in a corner and a bat on the rim.
        SetSource(cr, Color{0.9, 0.85, 1, 0.4});
        cairo_set_line_width(cr, u * 0.004);
        // The web hangs from a point near the bottom right corner. Its threads and arcs cover the
        // angles from pi to 1.5 pi, which is left to straight up with y pointing down.
        double cx = w - u * 0.05, cy = h - u * 0.06;
        for (int i = 0; i < 5; ++i) {
            double a = kPi + i * kPi / 8;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * u * 0.22, cy + std::sin(a) * u * 0.22);
        }
        for (double r : {0.07, 0.12, 0.17}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, u * r, kPi, 1.5 * kPi);
        }
        cairo_stroke(cr);
        SetSource(cr, Hex(0x0C0612));
        // Sized from the shorter side, the bat is about 0.17 u wide and keeps its proportion to
        // the rim on long panels.
        Bat(cr, u * 0.12, u * 0.04, u * 0.12);
        cairo_fill(cr);
    }

    void Extras(ArtOutput& out, const std::string& dir) const override {
        // Eyes in the dark: open and shut, side by side, each frame 2:1 as the clip shows it.
        Surface eyes(640, 160);
        for (int frame = 0; frame < 2; ++frame) {
            // Each frame is 320 by 160: open eyes on the left half of the sheet, shut ones on the
            // right.
            double ox = frame * 320;
            for (double ex : {100.0, 220.0}) {
                auto shape = [&](cairo_t* c) {
                    cairo_save(c);
                    cairo_translate(c, ox + ex, 80);
                    // The same circle of 46 makes both states: open it is about 28.5 high on each
                    // side of the middle, shut only 4.6.
                    cairo_scale(c, 1, frame == 0 ? 0.62 : 0.1);
                    Circle(c, 0, 0, 46);
                    cairo_restore(c);
                };
                Glow(eyes, shape, 14, Color{1, 0.85, 0.2, 0.9});
                shape(eyes.Cr());
                SetSource(eyes.Cr(), Hex(0xFFF3A0));
                cairo_fill(eyes.Cr());
                // Shut eyes get no pupil. The open one is a slit about 8.75 by 25 to each side,
                // small enough to fit within the 28.5 of the eye, and is set 6 to the right.
                if (frame == 0) {
                    cairo_save(eyes.Cr());
                    cairo_translate(eyes.Cr(), ox + ex + 6, 80);
                    cairo_scale(eyes.Cr(), 0.35, 1);
                    Circle(eyes.Cr(), 0, 0, 25);
                    cairo_restore(eyes.Cr());
                    SetSource(eyes.Cr(), Hex(0x1A0A00));
                    cairo_fill(eyes.Cr());
                }
            }
        }
        out.AddImage(dir + "eyes.png", eyes);
        Clip clip;
        // Half the size of a frame in the sheet, with the same 2:1 shape, so the eyes are not
        // distorted.
        clip.width = 160;
        clip.height = 80;
        // The sprite fills the clip, with (80, 40) as its middle. Two columns match the sheet, so
        // cell 0 is open and cell 1 shut; changing the layout of the sheet means changing both.
        auto key = [](int frame, int cell, int alpha) {
            Key k = Sprite(frame, "eyes.png", 80, 40, 160, 80, alpha);
            k.columns = 2;
            k.cell = cell;
            return k;
        };
        // Fade in open, blink twice, look on, then close and fade.
        clip.Add("eyes").keys = {key(0, 0, 0),    key(12, 0, 255), key(30, 1, 255),
                                 key(33, 0, 255), key(40, 1, 255), key(42, 0, 255),
                                 key(80, 0, 255), key(84, 1, 255), key(96, 1, 0)};
        out.AddClip(dir + "eyes.act", clip);

        LogoLook look;
        look.fills = {Hex(0xF28C28), Hex(0xFFB347), Hex(0xF28C28), Hex(0xE46B1C),
                      Hex(0xF6A13A), Hex(0xF28C28), Hex(0xFFB347), Hex(0xF28C28)};
        look.letters.ink = Hex(0x12061A);
        look.letters.outline = 0.18;
        look.backing = Color{0.5, 0.25, 0.75, 0.55};
        look.decorate = [](Surface& s, double k, const std::vector<std::array<double, 4>>& boxes) {
            cairo_t* c = s.Cr();
            SetSource(c, Hex(0x12061A));
            // Drips from the bottoms of some letters, and a bat over the O.
            for (size_t i = 3; i < boxes.size(); i += 2) {
                // A box holds left, top, width and height in logo units. For {100, 50, 40, 60} at
                // k = 1 the drip starts at x = 116 and y = 106, 4 above the bottom of the box, so
                // that it grows out of the letter.
                double x = (boxes[i][0] + boxes[i][2] * 0.4) * k,
                       y = (boxes[i][1] + boxes[i][3] - 4) * k;
                cairo_move_to(c, x - 4 * k, y);
                cairo_curve_to(c, x - 4 * k, y + 14 * k, x + 4 * k, y + 14 * k, x + 4 * k, y);
                cairo_close_path(c);
                Circle(c, x, y + 14 * k, 4.5 * k);
            }
            cairo_fill(c);
            // Centred over the second box, 14 units above its top. This index is not checked, so
            // the logo needs at least two letters.
            Bat(c, (boxes[1][0] + boxes[1][2] / 2) * k, (boxes[1][1] - 14) * k, 60 * k);
            cairo_fill(c);
        };
        BuildLogo(out, dir + "logo/", look);
    }
};

}  // namespace

// The class is local to this file, and callers get it from here as a SkinArt that they own.
std::unique_ptr<SkinArt> MakeHalloweenSkin() {
    return std::make_unique<HalloweenSkin>();
}

}  // namespace artgen

// Shared looks: boxes, buttons, panels, tokens, bridges, tubes and the tutorial hand.
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Paints the shared parts of a skin onto a Surface with Cairo, taking colours from the palette and
// sizes mostly as fractions of the picture. Buttons, panels and slider parts only fill in a
// BoxLook and leave the drawing to PaintBox, while the coin, bridge, tube, hand and effects draw
// their own shapes. Layers go from back to front, shadow or glow first and highlights last, so the
// order of the calls decides what stays visible.
Color Disabled(const Color& c) {
    // The weights add up to 1, so a grey keeps its value, while pure red becomes 0.3.
    double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    Color flat = Mix(c, Color{grey, grey, grey, c.a}, 0.75);
    return Mix(flat, Color{0.75, 0.75, 0.75, c.a}, 0.35);
}

void Grain(Surface& s, double strength, double size, uint32_t seed) {
    // The noise is built on a surface of its own so that it can be laid over the picture in one
    // pass.
    Surface noise(s.Width(), s.Height());
    noise.Fill([&](int x, int y) {
        double n = Fbm(x / size, y / size, seed, 3) - 0.5;
        double fine = Hash01(x, y, seed + 7) - 0.5;
        // Another seed keeps the per-pixel noise from following the broad pattern. The sign of the
        // sum picks white or black and its size the alpha: n = 0.1 and fine = 0.2 give v = 0.26,
        // so strength 0.2 yields white at 0.052.
        double v = n * 1.6 + fine * 0.5;
        return v > 0 ? Color{1, 1, 1, std::min(1.0, v * strength)}
                     : Color{0, 0, 0, std::min(1.0, -v * strength)};
    });
    cairo_t* cr = s.Cr();
    cairo_save(cr);
    // ATOP leaves the picture's alpha as it is, so transparent areas take no grain.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_surface(cr, noise.Raw(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void PaintBox(Surface& s, double x, double y, double w, double h, const BoxLook& look) {
    cairo_t* cr = s.Cr();
    // Proportions follow the smaller side: a 200 x 100 box with radius 0.25 and rim 0.04 gets 25
    // and 4 pixels.
    double m = std::min(w, h);
    double r = look.radius * m, rim = look.rimWidth * m;
    double sink = look.press * m * 0.04;
    if (look.shadow > 0) {
        // A pressed box sits closer to the ground: for a smaller side of 100 the shadow's drop
        // shrinks from 6 to 2 pixels while the face sinks by 4.
        double lift = m * (0.06 - 0.04 * look.press);
        SoftShadow(
            s, [&](cairo_t* c) { RoundedRect(c, x, y + sink, w, h, r); }, 0, lift, m * 0.05,
            Color{0, 0, 0, look.shadow});
    }
    // From here on the sunk position counts; the shadow above added the sink itself. The box then
    // ends below y + h, so callers need to leave room there.
    y += sink;
    Color top = Shade(look.top, -0.18 * look.press),
          bottom = Shade(look.bottom, -0.18 * look.press);
    RoundedRect(cr, x, y, w, h, r);
    FillGradient(cr, cairo_pattern_create_linear(0, y, 0, y + h), {{0, top}, {1, bottom}});
    // Gloss over the upper half, fading out towards the middle.
    double gloss = look.gloss * (1 - 0.6 * look.press);
    if (gloss > 0) {
        cairo_save(cr);
        // The clip keeps the gloss off the rim and inside the rounded corners. The radius is held
        // at zero when the rim is wider than the corner.
        RoundedRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(0.0, r - rim));
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, w, h * 0.55);
        FillGradient(cr, cairo_pattern_create_linear(0, y, 0, y + h * 0.55),
                     {{0, Color{1, 1, 1, gloss}}, {1, Color{1, 1, 1, 0}}});
        cairo_restore(cr);
    }
    if (rim > 0) {
        cairo_set_line_width(cr, rim);
        // A stroke straddles its path, so moving it in by half its width puts the rim's outer edge
        // exactly on the box.
        RoundedRect(cr, x + rim / 2, y + rim / 2, w - rim, h - rim, std::max(0.0, r - rim / 2));
        SetSource(cr, look.rim);
        cairo_stroke(cr);
        // A fine light line inside the rim, catching the light from above.
        cairo_set_line_width(cr, rim * 0.5);
        // Centred 1.4 rims in and half a rim wide, the line covers 1.15 to 1.65 rims, which leaves
        // a thin gap to the rim. It fades to nothing at full press.
        RoundedRect(cr, x + rim * 1.4, y + rim * 1.4, w - rim * 2.8, h - rim * 2.8,
                    std::max(0.0, r - rim * 1.4));
        SetSource(cr, Color{1, 1, 1, 0.22 * (1 - look.press)});
        cairo_stroke(cr);
    }
}

BoxLook ButtonLook(const Color& base, const Color& rim, double radius, double gloss,
                   ButtonState state) {
    // Fields not set below keep BoxLook's defaults, including the shadow of 0.35. A checked button
    // comes out like a normal one here; PaintButton adds its accent afterwards.
    BoxLook look;
    look.top = Shade(base, 0.22);
    look.bottom = Shade(base, -0.2);
    look.rim = rim;
    look.radius = radius;
    look.rimWidth = 0.05;
    look.gloss = gloss;
    if (state == ButtonState::Pressed) {
        // Only the press amount changes, since PaintBox derives the sinking, darkening and weaker
        // gloss from it.
        look.press = 1;
    } else if (state == ButtonState::Disabled) {
        look.top = Disabled(look.top);
        look.bottom = Disabled(look.bottom);
        look.rim = Disabled(look.rim);
        look.gloss = gloss / 3;
        look.shadow = 0.15;
    }
    return look;
}

void PaintButton(Surface& s, const Palette& p, ButtonKind kind, ButtonState state) {
    bool tinted =
        kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
    Color base = tinted ? p.tintBase : kind == ButtonKind::MediumYes ? p.faceYes : p.face;
    BoxLook look = ButtonLook(base, tinted ? Shade(base, -0.45) : p.faceEdge, tinted ? 0.22 : 0.32,
                              0.35, state);
    double w = s.Width(), h = s.Height();
    // Room for the shadow inside the picture, and the game's one-pixel inset.
    double mx = std::min(w, h) * 0.05, my = h * 0.05;
    if (state == ButtonState::Checked) {
        // The glow has to be drawn before the box, which then hides all but its outer fringe.
        Glow(
            s, [&](cairo_t* c) { RoundedRect(c, mx, my, w - 2 * mx, h - 2.6 * my, h * 0.2); },
            h * 0.04, WithAlpha(p.accent, 0.95));
        look.rim = p.accent;
        look.top = Shade(base, 0.35);
    }
    PaintBox(s, mx + 1, my + 1, w - 2 * mx - 2, h - 2.6 * my - 2, look);
}

void PaintPanel(Surface& s, const Palette& p) {
    double w = s.Width(), h = s.Height(), u = std::min(w, h);
    BoxLook look;
    look.top = Shade(p.panel, 0.12);
    look.bottom = Shade(p.panel, -0.15);
    look.rim = p.panelEdge;
    look.radius = 0.09;
    look.rimWidth = 0.022;
    look.gloss = 0.1;
    look.shadow = 0.5;
    // The bottom margin is the widest: 0.045 of the smaller side against 0.025 at the top, as the
    // shadow falls downwards.
    PaintBox(s, u * 0.03, u * 0.025, w - u * 0.06, h - u * 0.07, look);
    // The title band along the top.
    cairo_t* cr = s.Cr();
    // The band is placed by width and height separately, so it keeps its share of the panel at any
    // aspect ratio. Its partial alpha lets the panel's gradient show through.
    RoundedRect(cr, w * 0.06, h * 0.06, w * 0.88, h * 0.16, h * 0.06);
    SetSource(cr, WithAlpha(Shade(p.panel, -0.35), 0.55));
    cairo_fill(cr);
}

void PaintCoin(Surface& s, const Palette& p) {
    cairo_t* cr = s.Cr();
    // Only the width is read, and c serves as the centre on both axes, so the picture should be
    // square.
    double w = s.Width(), c = w / 2, r = w * 0.42;
    SoftShadow(
        s, [&](cairo_t* k) { Circle(k, c, c + w * 0.02, r); }, 0, w * 0.02, w * 0.03,
        Color{0, 0, 0, 0.45});
    cairo_pattern_t* rim = cairo_pattern_create_linear(c - r, c - r, c + r, c + r);
    Color a = Shade(p.gold, 0.35), b = p.goldDark;
    cairo_pattern_add_color_stop_rgb(rim, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(rim, 1, b.r, b.g, b.b);
    Circle(cr, c, c, r);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    // The inner disc, darker so a light number reads on it.
    cairo_pattern_t* disc = cairo_pattern_create_linear(c - r, c - r, c + r, c + r);
    // This gradient runs the opposite way to the rim's, from the goldDark shade at the upper left
    // to the gold one, which makes the disc look sunk.
    Color d0 = Shade(p.goldDark, -0.1), d1 = Shade(p.gold, -0.12);
    cairo_pattern_add_color_stop_rgb(disc, 0, d0.r, d0.g, d0.b);
    cairo_pattern_add_color_stop_rgb(disc, 1, d1.r, d1.g, d1.b);
    Circle(cr, c, c, r * 0.78);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    // Beads round the rim, like the dots of a solved board.
    for (int i = 0; i < 12; ++i) {
        double ang = i * kPi / 6;
        // 0.89 is midway between the disc's edge at 0.78 and the rim's at 1. The twelve beads, 30
        // degrees apart, collect in one path that is filled after the loop.
        Circle(cr, c + std::cos(ang) * r * 0.89, c + std::sin(ang) * r * 0.89, r * 0.045);
    }
    SetSource(cr, WithAlpha(Shade(p.gold, 0.55), 0.9));
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.012);
    Circle(cr, c, c, r * 0.78);
    SetSource(cr, WithAlpha(Shade(p.goldDark, -0.45), 0.8));
    cairo_stroke(cr);
    Circle(cr, c, c, r);
    // Line width and colour carry over from the disc's edge just above.
    cairo_stroke(cr);
    // Shine.
    Circle(cr, c, c, r);
    FillGradient(cr,
                 cairo_pattern_create_radial(c - r * 0.4, c - r * 0.45, 0, c - r * 0.4,
                                             c - r * 0.45, r * 0.7),
                 {{0, Color{1, 1, 1, 0.55}}, {1, Color{1, 1, 1, 0}}});
}

void PaintBridge(Surface& s, const Palette& p) {
    // Two rails along the vertical path, posts at their ends: the vertical path runs between
    // them, over the bridge; the rails and their shadows cut across the horizontal one, which
    // passes under.
    cairo_t* cr = s.Cr();
    double f = s.Width();
    Color rail = p.secondary, dark = Shade(p.secondary, -0.55), light = Shade(p.secondary, 0.4);
    // Both shadows are finished before either rail is drawn, so neither can darken a rail. They
    // run a tenth past the picture at each end to avoid fading at the cell's edges.
    for (double x : {f * 0.25, f * 0.75}) {
        SoftShadow(
            s, [&](cairo_t* c) { cairo_rectangle(c, x - f * 0.06, -f * 0.1, f * 0.12, f * 1.2); },
            0, f * 0.02, f * 0.035, Color{0, 0, 0, 0.55});
    }
    for (double x : {f * 0.25, f * 0.75}) {
        // One pixel beyond top and bottom keeps the rail's ends outside the picture, so it meets
        // the edge at full strength.
        cairo_rectangle(cr, x - f * 0.045, -1, f * 0.09, f + 2);
        FillGradient(
            cr, cairo_pattern_create_linear(x - f * 0.045, 0, x + f * 0.045, 0),
            {{0, WithAlpha(dark, 1)}, {0.35, WithAlpha(light, 1)}, {1, WithAlpha(dark, 1)}});
        for (double y : {f * 0.12, f * 0.88}) {
            Circle(cr, x, y, f * 0.075);
            SetSource(cr, rail);
            // The path is kept after filling so that the same circle can be stroked as the post's
            // rim.
            cairo_fill_preserve(cr);
            SetSource(cr, WithAlpha(p.ink, 0.85));
            cairo_set_line_width(cr, f * 0.014);
            cairo_stroke(cr);
            Circle(cr, x - f * 0.015, y - f * 0.018, f * 0.02);
            SetSource(cr, WithAlpha(light, 0.9));
            cairo_fill(cr);
        }
    }
}

void PaintTube(Surface& s, const Palette& p) {
    // Horizontal: walls above and below the path's lane, a glassy sheen over the lane, rings
    // at both mouths.
    cairo_t* cr = s.Cr();
    double f = s.Width();
    Color wall = p.secondary;
    for (int side = 0; side < 2; ++side) {
        // The walls leave a lane from 0.26 to 0.74 of the cell. Their gradients mirror each other,
        // with the light end of both next to the lane.
        double y0 = side == 0 ? 0 : f * 0.74, y1 = side == 0 ? f * 0.26 : f;
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
        Color a = side == 0 ? Shade(wall, -0.3) : Shade(wall, 0.25);
        Color b = side == 0 ? Shade(wall, 0.25) : Shade(wall, -0.3);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_rectangle(cr, 0, y0, f, y1 - y0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    SetSource(cr, WithAlpha(p.ink, 0.6));
    cairo_set_line_width(cr, f * 0.02);
    for (double y : {f * 0.26, f * 0.74}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, f, y);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, f * 0.26, f, f * 0.48);
    // Translucent white only, so whatever lies under the lane stays visible; the sheen is
    // strongest along the top and returns faintly at the bottom.
    FillGradient(cr, cairo_pattern_create_linear(0, f * 0.26, 0, f * 0.74),
                 {{0, Color{1, 1, 1, 0.35}},
                  {0.3, Color{1, 1, 1, 0.05}},
                  {0.85, Color{1, 1, 1, 0.0}},
                  {1, Color{1, 1, 1, 0.18}}});
    for (double x : {f * 0.06, f * 0.94}) {
        // In a 100 pixel cell the rings cover x 1.5 to 10.5 and 89.5 to 98.5, overlapping the
        // walls and the lane's ends.
        RoundedRect(cr, x - f * 0.045, f * 0.04, f * 0.09, f * 0.92, f * 0.04);
        SetSource(cr, Shade(wall, 0.3));
        cairo_fill_preserve(cr);
        SetSource(cr, WithAlpha(p.ink, 0.7));
        cairo_set_line_width(cr, f * 0.014);
        cairo_stroke(cr);
    }
}

void PaintHand(Surface& s, const Palette& p) {
    // A gloved hand pointing up and to the left; the fingertip is at (24, 14) of 160.
    cairo_t* cr = s.Cr();
    double k = s.Width() / 160.0;
    // All later numbers, line widths included, are in a space 160 units wide; a 320 pixel picture
    // doubles them.
    cairo_scale(cr, k, k);
    Color glove = p.light, ink = p.ink;
    // Draws the whole silhouette in the current source colour, pushed out by grow on each side:
    // the 28 unit finger becomes 36 wide at grow 4. Using it for shadow, ink and glove keeps the
    // three in register.
    auto body = [&](cairo_t* c, double grow) {
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(c, 28 + grow * 2);
        cairo_move_to(c, 34, 26);
        cairo_line_to(c, 76, 68);
        cairo_stroke(c);
        cairo_set_line_width(c, 22 + grow * 2);
        cairo_move_to(c, 62, 92);
        cairo_line_to(c, 84, 112);
        cairo_stroke(c);
        cairo_save(c);
        cairo_translate(c, 104, 100);
        cairo_rotate(c, kPi / 4);
        RoundedRect(c, -40 - grow, -30 - grow, 80 + 2 * grow, 62 + 2 * grow, 24 + grow);
        // Cairo stores path points already transformed, so the palm stays rotated although the
        // transform is restored before the fill.
        cairo_restore(c);
        cairo_fill(c);
        cairo_set_line_width(c, 26 + grow * 2);
        cairo_move_to(c, 128, 126);
        cairo_line_to(c, 142, 140);
        cairo_stroke(c);
    };
    cairo_save(cr);
    cairo_translate(cr, 4, 6);
    SetSource(cr, Color{0, 0, 0, 0.3});
    body(cr, 4);
    cairo_restore(cr);
    SetSource(cr, ink);
    // The ink copy is 4 units larger than the glove painted over it, which leaves an even contour
    // round the outside and no lines where the parts join.
    body(cr, 4);
    SetSource(cr, glove);
    body(cr, 0);
    // Folds between the fingers and the cuff's seam.
    SetSource(cr, WithAlpha(ink, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 100, 74);
    cairo_line_to(cr, 128, 102);
    cairo_move_to(cr, 92, 88);
    cairo_line_to(cr, 118, 114);
    cairo_move_to(cr, 116, 140);
    cairo_line_to(cr, 142, 114);
    cairo_stroke(cr);
    SetSource(cr, Color{1, 1, 1, 0.6});
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 36, 22);
    cairo_line_to(cr, 60, 46);
    cairo_stroke(cr);
    // Clears the 160 unit scale so that later drawing on this surface is in pixels again. Any
    // transform set before the call is lost as well.
    cairo_identity_matrix(cr);
}

void PaintSliderTrack(Surface& s, const Palette& p, bool filled) {
    double w = s.Width(), h = s.Height();
    BoxLook look;
    Color base = filled ? p.accent : Shade(p.panel, -0.2);
    // The filled part is lighter at the top and looks raised; the empty one is darker at the top
    // and looks like a groove.
    look.top = filled ? Shade(base, 0.2) : Shade(base, -0.25);
    look.bottom = filled ? Shade(base, -0.15) : Shade(base, 0.1);
    look.rim = filled ? Shade(base, -0.4) : p.ink;
    look.radius = 0.5;
    look.rimWidth = 0.1;
    look.gloss = filled ? 0.35 : 0.08;
    look.shadow = 0;
    // The bar takes the middle 56% of the height: at 50 pixels it starts at 11 and is 28 high, and
    // a radius of 0.5 rounds its ends fully.
    PaintBox(s, 2, h * 0.22, w - 4, h * 0.56, look);
}

void PaintSliderKnob(Surface& s, const Palette& p) {
    double w = s.Width(), h = s.Height();
    BoxLook look;
    look.top = Shade(p.face, 0.35);
    look.bottom = Shade(p.face, -0.1);
    look.rim = p.faceEdge;
    look.radius = 0.5;
    look.rimWidth = 0.09;
    look.shadow = 0.4;
    // Five pixels stay free below against two above, to make room for the shadow. Gloss is left at
    // BoxLook's default.
    PaintBox(s, 3, 2, w - 6, h - 7, look);
}

void PaintSparkle(Surface& s) {
    double w = s.Width(), c = w / 2;
    Glow(
        s, [&](cairo_t* k) { Circle(k, c, c, w * 0.12); }, w * 0.1, Color{1, 1, 1, 0.9});
    cairo_t* cr = s.Cr();
    Star(cr, c, c, w * 0.46, w * 0.06, 4);
    SetSource(cr, Color{1, 1, 1, 1});
    cairo_fill(cr);
    // A turn of 45 degrees puts the smaller, fainter points midway between the four long ones.
    Star(cr, c, c, w * 0.26, w * 0.05, 4, kPi / 4);
    SetSource(cr, Color{1, 1, 1, 0.8});
    cairo_fill(cr);
}

void PaintRing(Surface& s, double width) {
    // The outer edge ends up width + 2 pixels from the border, leaving room for the blur. With w =
    // 128 and width = 8, r is 50 and the ring spans 46 to 54. The inner radius stays positive only
    // while w is above 4 * width + 4.
    double w = s.Width(), c = w / 2, r = w * 0.5 - width * 1.5 - 2;
    Glow(
        s,
        [&](cairo_t* k) {
            Circle(k, c, c, r + width / 2);
            Circle(k, c, c, r - width / 2);
            // With the even-odd rule the inner circle cuts a hole in the outer one, whichever way
            // the two are drawn.
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        width * 0.5, Color{1, 1, 1, 1});
}

}  // namespace artgen

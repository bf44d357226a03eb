// gui/ and anims/: the pictures all skins share.
#include "tools/artgen/shared_screens.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/artgen/paint.h"

namespace artgen {

namespace {

constexpr int kIcon = 160;                 // icons fill 70- and 80-unit buttons: 150 pixels at most
constexpr int kLogoW = 520, kLogoH = 300;  // logo clips, in units; images at 2 pixels a unit

// Shared rim colour: PaintIcon, PaintMarkers and PaintSoundOff lay it slightly see-through beneath
// their own shapes.
const Color kInk{0.07, 0.06, 0.1, 1};

// A glyph painted by draw(cr, unit, grow): shapes filled or stroked in the current source,
// every dimension widened by grow pixels. It is drawn white over a dark rim and a soft
// shadow, so it reads on light and dark button faces alike.
using Glyph = std::function<void(cairo_t* cr, double u, double grow)>;

// Runs the glyph three times, on a grid of 100 units across: widened for the shadow mask, widened
// in ink, then at its true size on top, so the margin left showing is the rim. At 160 pixels a
// unit is 1.6 pixels and the rim 5.12. A glyph must not set a source of its own, or rim and face
// would come out alike.
void PaintIcon(Surface& s, const Glyph& glyph, const Color& fill = Color{1, 1, 1, 1}) {
    double u = s.Width() / 100.0, rim = u * 3.2;
    SoftShadow(
        s, [&](cairo_t* c) { glyph(c, u, rim); }, u * 1.2, u * 2.4, u * 2.2, Color{0, 0, 0, 0.45});
    cairo_t* cr = s.Cr();
    SetSource(cr, WithAlpha(kInk, 0.9));
    glyph(cr, u, rim);
    SetSource(cr, fill);
    glyph(cr, u, 0);
}

// Ends a glyph that has gathered several Box paths. Filling them together merges overlaps, where
// separate fills would darken the see-through rim twice.
void Fill(cairo_t* cr) {
    cairo_fill(cr);
}

// Rounded rectangle grown by g.
void Box(cairo_t* cr, double u, double g, double x, double y, double w, double h, double r) {
    // The radius grows with the sides, so the rim keeps an even width round the corners. This adds
    // to the path without painting, and needs a later Fill.
    RoundedRect(cr, x * u - g, y * u - g, w * u + 2 * g, h * u + 2 * g, r * u + g);
}

// Points come as x, y pairs, and a left-over single value is ignored. A stroke spreads to both
// sides of its line, so growing by g adds 2g to the width: 11 units at 1.6 pixels with g = 5.12 is
// 17.6 + 10.24 = 27.84 pixels. Round caps also lengthen the ends by g.
void Line(cairo_t* cr, double u, double g, double width, std::initializer_list<double> pts,
          bool round = true) {
    cairo_save(cr);
    cairo_set_line_width(cr, width * u + 2 * g);
    cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    const double* p = pts.begin();
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        if (i == 0) {
            cairo_move_to(cr, p[i] * u, p[i + 1] * u);
        } else {
            cairo_line_to(cr, p[i] * u, p[i + 1] * u);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Fills the whole pending path along with the circle, so a glyph has to call it before it starts
// gathering boxes.
void Disc(cairo_t* cr, double u, double g, double x, double y, double r) {
    Circle(cr, x * u, y * u, r * u + g);
    cairo_fill(cr);
}

// A filled polygon of the points (x, y, x, y, ...), its corners rounded by `corner` units.
void Polygon(cairo_t* cr, double u, double g, std::initializer_list<double> pts,
             double corner = 3) {
    const double* p = pts.begin();
    cairo_new_path(cr);
    // After cairo_new_path there is no current point, so the first line_to acts as a move_to.
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        cairo_line_to(cr, p[i] * u, p[i + 1] * u);
    }
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half the stroke falls outside the outline, so the shape grows by g plus half of `corner`,
    // even when g is 0. With corner = 3 and 1.6 pixels a unit that is 2.4 pixels. The round joins
    // make the rounded corners, and the fill below closes the middle.
    cairo_set_line_width(cr, 2 * g + u * corner);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_fill(cr);
}

// An arc of radius r about (x, y) from angle a0 to a1 (degrees), with an arrow head at a1.
void ArcArrow(cairo_t* cr, double u, double g, double x, double y, double r, double a0, double a1,
              double width) {
    cairo_save(cr);
    cairo_set_line_width(cr, width * u + 2 * g);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // Cairo draws from the smaller to the larger angle, clockwise on screen as y grows downwards.
    // The replay icon's 150 to 420 is thus a sweep of 270 degrees ending at 60, which is why the
    // end isn't written as 60.
    cairo_arc(cr, x * u, y * u, r * u, a0 * kPi / 180, a1 * kPi / 180);
    cairo_stroke(cr);
    cairo_restore(cr);
    double a = a1 * kPi / 180;
    double tx = x + r * std::cos(a), ty = y + r * std::sin(a);
    double dx = -std::sin(a), dy = std::cos(a);  // along the arc
    double nx = std::cos(a), ny = std::sin(a);   // across it
    // The head's base straddles the end of the arc, h to each side, and its tip lies 1.3 h further
    // along the tangent. A width of 10 gives 16 units each way and a tip 20.8 units ahead.
    double h = width * 1.6;
    Polygon(
        cr, u, g,
        {tx + nx * h, ty + ny * h, tx - nx * h, ty - ny * h, tx + dx * h * 1.3, ty + dy * h * 1.3});
}

// The name is the file name below gui/, where BuildSharedScreens stores the picture.
struct IconFile {
    const char* name;
    Glyph glyph;
};

// Coordinates are on PaintIcon's grid of 100 units, with y downwards. Each glyph has to pass g to
// what it draws, or its rim and shadow would have no margin, and must leave no unfilled path
// behind, since the next run would paint it as well.
std::vector<IconFile> Icons() {
    return {
        {"menu.png",
         [](cairo_t* c, double u, double g) {
             for (double y : {30.0, 50.0, 70.0}) {
                 Line(c, u, g, 11, {28, y, 72, y});
             }
         }},
        {"tip.png",
         [](cairo_t* c, double u, double g) {
             Disc(c, u, g, 50, 42, 21);
             Box(c, u, g, 40, 56, 20, 18, 4);
             Fill(c);
             Line(c, u, g, 5, {42, 80, 58, 80});
             // Rays between 28 and 36 units from the centre of the disc, clear of its radius of
             // 21. Negative angles lie above the centre.
             for (double a : {-150.0, -120.0, -90.0, -60.0, -30.0}) {
                 double r = a * kPi / 180;
                 Line(c, u, g, 4.5,
                      {50 + std::cos(r) * 28, 42 + std::sin(r) * 28, 50 + std::cos(r) * 36,
                       42 + std::sin(r) * 36});
             }
         }},
        {"replay.png",
         [](cairo_t* c, double u, double g) { ArcArrow(c, u, g, 50, 52, 24, 150, 420, 10); }},
        {"sound.png",
         [](cairo_t* c, double u, double g) {
             Polygon(c, u, g, {22, 40, 36, 40, 54, 24, 54, 76, 36, 60, 22, 60}, 4);
             // Two quarter circles about one point, opening to the right. They are stroked here
             // directly because Line handles straight segments alone, so the width needs the same
             // 2 * g.
             for (double r : {14.0, 25.0}) {
                 cairo_save(c);
                 cairo_set_line_width(c, 6 * u + 2 * g);
                 cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                 cairo_new_path(c);
                 cairo_arc(c, 56 * u, 50 * u, r * u, -kPi / 4, kPi / 4);
                 cairo_stroke(c);
                 cairo_restore(c);
             }
         }},
        {"leaderboard.png",
         [](cairo_t* c, double u, double g) {
             // The three bars stand on one baseline: 46 + 32, 26 + 52 and 56 + 22 are all 78. The
             // gaps of 2 units are narrower than two rims of 3.2, so in the ink run they close up
             // and appear as dark lines.
             Box(c, u, g, 22, 46, 17, 32, 3);
             Box(c, u, g, 41, 26, 18, 52, 3);
             Box(c, u, g, 61, 56, 17, 22, 3);
             Fill(c);
         }},
        {"achievements.png",
         [](cairo_t* c, double u, double g) {
             cairo_new_path(c);
             // Star adds a sub-path without clearing the old path, hence the new_path before it.
             // The outer radius grows by more than g because a sharp point must move further than
             // its sides to leave an even rim. The stroke below keeps its width in all runs, since
             // it just rounds the corners.
             Star(c, 50 * u, 52 * u, 34 * u + g * 1.6, 15 * u + g, 5);
             cairo_save(c);
             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
             cairo_set_line_width(c, 5 * u);
             cairo_stroke_preserve(c);
             cairo_restore(c);
             cairo_fill(c);
         }},
        {"create_dot.png", [](cairo_t* c, double u, double g) { Disc(c, u, g, 50, 50, 28); }},
        {"create_wall.png",
         [](cairo_t* c, double u, double g) {
             // A block of bricks: the mortar is left out of the fill.
             for (int row = 0; row < 3; ++row) {
                 double y = 24 + row * 18;
                 // Odd rows shift by half of the 26-unit brick pitch, and the bricks are cut at 22
                 // and 78 to keep the sides straight. Row 1 starts at 9 and yields 22..33, 35..59
                 // and 61..78.
                 double off = row % 2 == 0 ? 0 : 13;
                 for (double x = 22 - off; x < 78; x += 26) {
                     double x0 = std::max(22.0, x), x1 = std::min(78.0, x + 24);
                     Box(c, u, g, x0, y, x1 - x0, 16, 2.5);
                 }
             }
             Fill(c);
         }},
        {"create_bridge.png",
         [](cairo_t* c, double u, double g) {
             Line(c, u, g, 9, {18, 50, 82, 50});
             Line(c, u, g, 6, {36, 18, 36, 82});
             Line(c, u, g, 6, {64, 18, 64, 82});
         }},
        {"create_tube1.png",
         [](cairo_t* c, double u, double g) {
             // The end pieces overlap the body by 4 units each. The boxes run in the same
             // direction, so the single Fill joins them into one outline without holes.
             Box(c, u, g, 22, 34, 56, 32, 6);
             Box(c, u, g, 14, 28, 12, 44, 4);
             Box(c, u, g, 74, 28, 12, 44, 4);
             Fill(c);
         }},
        {"create_tube2.png",
         [](cairo_t* c, double u, double g) {
             // The horizontal tube with x and y exchanged; a change to one belongs in the other
             // too.
             Box(c, u, g, 34, 22, 32, 56, 6);
             Box(c, u, g, 28, 14, 44, 12, 4);
             Box(c, u, g, 28, 74, 44, 12, 4);
             Fill(c);
         }},
        {"connect.png",
         [](cairo_t* c, double u, double g) {
             // The line bends at its middle point, and the discs sit on its two ends.
             Line(c, u, g, 10, {28, 28, 28, 72, 72, 72});
             Disc(c, u, g, 28, 28, 13);
             Disc(c, u, g, 72, 72, 13);
         }},
        {"move.png",
         [](cairo_t* c, double u, double g) {
             Line(c, u, g, 8, {50, 26, 50, 74});
             Line(c, u, g, 8, {26, 50, 74, 50});
             // The heads are wider than the bars and cover their ends, so the bars' round caps
             // don't show.
             Polygon(c, u, g, {50, 12, 39, 27, 61, 27});
             Polygon(c, u, g, {50, 88, 39, 73, 61, 73});
             Polygon(c, u, g, {12, 50, 27, 39, 27, 61});
             Polygon(c, u, g, {88, 50, 73, 39, 73, 61});
         }},
        {"trash.png",
         [](cairo_t* c, double u, double g) {
             Polygon(c, u, g, {28, 34, 72, 34, 66, 82, 34, 82}, 4);
             Line(c, u, g, 7, {22, 24, 78, 24});
             Line(c, u, g, 6, {42, 16, 58, 16});
         }},
        {"flip_x.png",
         [](cairo_t* c, double u, double g) {
             // The halves mirror each other about x = 50: 44 pairs with 56 and 16 with 84. The
             // short lines above and below mark the axis.
             Polygon(c, u, g, {44, 26, 44, 74, 16, 74});
             Polygon(c, u, g, {56, 26, 56, 74, 84, 74});
             Line(c, u, g, 4, {50, 12, 50, 18});
             Line(c, u, g, 4, {50, 84, 50, 90});
         }},
        {"flip_y.png",
         [](cairo_t* c, double u, double g) {
             // The points of flip_x with x and y exchanged, so the mirror axis lies flat.
             Polygon(c, u, g, {26, 44, 74, 44, 74, 16});
             Polygon(c, u, g, {26, 56, 74, 56, 74, 84});
             Line(c, u, g, 4, {12, 50, 18, 50});
             Line(c, u, g, 4, {84, 50, 90, 50});
         }},
        {"save.png",
         [](cairo_t* c, double u, double g) {
             Line(c, u, g, 9, {50, 18, 50, 54});
             Polygon(c, u, g, {32, 48, 68, 48, 50, 68});
             Line(c, u, g, 8, {22, 66, 22, 80, 78, 80, 78, 66});
         }},
        {"test.png",
         [](cairo_t* c, double u, double g) {
             Polygon(c, u, g, {34, 22, 34, 78, 78, 50});
         }},
    };
}

// The markers the board puts on dots: a light shape the game tints against the dot's
// colour, one frame per colour group.
void PaintMarkers(Surface& s) {
    // A frame is a square as high as the surface, so the surface must be three times as wide as it
    // is high.
    int f = s.Height();
    for (int frame = 0; frame < 3; ++frame) {
        cairo_t* cr = s.Cr();
        cairo_save(cr);
        cairo_translate(cr, frame * f, 0);
        double c = f / 2.0, r = f * 0.13;
        auto shape = [&](cairo_t* k, double grow) {
            cairo_new_path(k);
            if (frame == 0) {
                Circle(k, c, c, r + grow);
            } else if (frame == 1) {  // a diamond
                // A corner pushed out by 1.4, about the square root of 2, moves the slanted sides
                // by about grow, so the rim is as wide as the circle's.
                double d = r * 1.35 + grow * 1.4;
                cairo_move_to(k, c, c - d);
                cairo_line_to(k, c + d, c);
                cairo_line_to(k, c, c + d);
                cairo_line_to(k, c - d, c);
                cairo_close_path(k);
            } else {  // a triangle
                // The sides of an equilateral triangle move out half as far as its corners, so 1.7
                // times grow makes a rim of about 0.85 grow along the sides.
                double d = r * 1.45 + grow * 1.7;
                for (int i = 0; i < 3; ++i) {
                    double a = -kPi / 2 + i * 2 * kPi / 3;
                    // With its point up, the triangle reaches twice as far above its centre as
                    // below, so it is lowered a little to look centred in the frame.
                    cairo_line_to(k, c + d * std::cos(a), c + r * 0.2 + d * std::sin(a));
                }
                cairo_close_path(k);
            }
            cairo_fill(k);
        };
        SetSource(cr, WithAlpha(kInk, 0.8));
        shape(cr, f * 0.025);
        SetSource(cr, Color{1, 1, 1, 1});
        shape(cr, 0);
        // Takes back the shift to this frame, so that the next one is measured from the left edge
        // again.
        cairo_restore(cr);
    }
}

// The prohibition sign drawn over the sound icon when the sound is off.
void PaintSoundOff(Surface& s) {
    double u = s.Width() / 100.0;
    cairo_t* cr = s.Cr();
    // Strokes the ring and the bar separately; the first stroke uses up the path, so the bar
    // starts afresh. Its ends are 24 units off centre both ways, 33.9 along the diagonal, and so
    // meet the middle of the ring's line at radius 34.
    auto sign = [&](cairo_t* c, double grow) {
        cairo_save(c);
        cairo_set_line_width(c, 9 * u + 2 * grow);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(c);
        cairo_arc(c, 50 * u, 50 * u, 34 * u, 0, 2 * kPi);
        cairo_stroke(c);
        cairo_move_to(c, 26 * u, 26 * u);
        cairo_line_to(c, 74 * u, 74 * u);
        cairo_stroke(c);
        cairo_restore(c);
    };
    SoftShadow(
        s, [&](cairo_t* c) { sign(c, u * 3); }, u, u * 2, u * 2, Color{0, 0, 0, 0.4});
    // Ink goes down first with 3 units of growth, then red at the true size, so the dark margin
    // stays visible as a rim.
    SetSource(cr, WithAlpha(kInk, 0.9));
    sign(cr, u * 3);
    SetSource(cr, Hex(0xE8303A));
    sign(cr, 0);
}

void PaintPlay(Surface& s) {
    double w = s.Width(), c = w / 2;
    SoftShadow(
        s, [&](cairo_t* k) { Circle(k, c, c, w * 0.4); }, 0, w * 0.02, w * 0.03,
        Color{0, 0, 0, 0.5});
    BoxLook look;
    look.top = Hex(0x5FD36B);
    look.bottom = Hex(0x1E8E3E);
    look.rim = Hex(0x0E4D22);
    look.radius = 0.5;
    look.rimWidth = 0.035;
    // The shadow was already laid down above from a circle of radius 0.4 w, which matches the
    // box's width of 0.8 w, so no second one is asked for.
    look.shadow = 0;
    PaintBox(s, w * 0.1, w * 0.1, w * 0.8, w * 0.8, look);
    cairo_t* cr = s.Cr();
    // The corners average to x = 0.507 w, so the triangle's weight lies almost at the centre
    // although its left edge is nearer to the middle than its tip.
    cairo_move_to(cr, w * 0.4, w * 0.3);
    cairo_line_to(cr, w * 0.4, w * 0.7);
    cairo_line_to(cr, w * 0.72, w * 0.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.05);
    SetSource(cr, Color{1, 1, 1, 1});
    // The stroke keeps the path for the fill; together they give a solid triangle with rounded
    // corners.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

// The ring widens from 120 to 160 while it fades out by frame 24, then holds to frame 36 so both
// layers are equally long. The button swells from 124 to 132 and returns, so its last key equals
// its first and a repeat shows no jump.
Clip PlayClip() {
    Clip clip;
    clip.width = clip.height = 160;
    clip.Add("ring").keys = {Sprite(0, "play_ring.png", 80, 80, 120, 120, 200),
                             Sprite(24, "play_ring.png", 80, 80, 160, 160, 0), Hold(36)};
    clip.Add("button").keys = {Sprite(0, "play.png", 80, 80, 124, 124),
                               Sprite(18, "play.png", 80, 80, 132, 132),
                               Sprite(36, "play.png", 80, 80, 124, 124)};
    return clip;
}

// The intro's backdrop: a deep night sky that brightens in, with a breathing glow and a few
// slow coloured lights.
void PaintIntroSky(Surface& s) {
    double w = s.Width(), h = s.Height();
    // Fill overwrites the surface, so the sky must come before the stars.
    s.Fill([&](int x, int y) {
        double dx = (x - w * 0.5) / w, dy = (y - h * 0.42) / h;
        // An oval distance from a point slightly above the middle, in fractions of the picture, so
        // the look doesn't depend on its size.
        double d = std::sqrt(dx * dx * 1.4 + dy * dy * 2.2);
        double n = Fbm(x / 260.0, y / 260.0, 91, 4);
        // The light is 1 at that point and reaches 0 at d = 2/3. At d = 1/3 t is 0.5: the mid tone
        // has a share of 0.25 but the glow just 0.0375, which keeps the glow close to the centre.
        double t = std::clamp(1 - d * 1.5, 0.0, 1.0);
        Color deep = Hex(0x05060F), mid = Hex(0x1B1F4A), glow = Hex(0x3A2F6E);
        Color c = Mix(deep, mid, t * t);
        c = Mix(c, glow, std::pow(t, 4) * 0.6);
        // Noise around 0.5 lightens or darkens by at most 6 percent, which breaks up the smooth
        // gradient.
        return Shade(c, (n - 0.5) * 0.12);
    });
    // Faint stars.
    cairo_t* cr = s.Cr();
    // The second hash argument picks the property (x, y, size, brightness) for star i, so each
    // gets an unrelated value and the stars fall in the same places on each run.
    for (int i = 0; i < 220; ++i) {
        double x = Hash01(i, 1, 5) * w, y = Hash01(i, 2, 5) * h;
        double r = 0.8 + Hash01(i, 3, 5) * 2.2;
        SetSource(cr, Color{0.85, 0.88, 1, 0.25 + 0.5 * Hash01(i, 4, 5)});
        Circle(cr, x, y, r);
        cairo_fill(cr);
    }
}

// `hardness` is the distance from the centre at which alpha has fallen to 0.8; from there it drops
// to 0. The glow uses 0.15 for a long fade, the dot 0.7 for a firm body.
void PaintSoftDot(Surface& s, double hardness) {
    double w = s.Width(), c = w / 2;
    // The gradient ends one pixel short of the edge. Beyond that cairo repeats the last stop,
    // which is clear, so a stretched copy has no hard border.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c - 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, hardness, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(s.Cr(), g);
    cairo_paint(s.Cr());
    cairo_pattern_destroy(g);
}

Clip IntroBackground() {
    Clip clip;
    clip.width = 1024;
    clip.height = 600;
    clip.Add("sky").keys = {Sprite(0, "intro/sky.png", 512, 300, 1024, 600, 0),
                            Sprite(18, "intro/sky.png", 512, 300, 1024, 600, 255), Hold(168)};
    // The layer's keys are set before the next Add, as elsewhere in these clips, so nothing here
    // relies on the reference staying valid once another layer is added.
    Layer& glow = clip.Add("glow");
    // Takes the key by value and hands back a tinted copy, so it can wrap each Sprite call in the
    // list.
    auto blue = [](Key k) {
        k.red = 120;
        k.green = 110;
        k.blue = 255;
        k.blend = 2;
        return k;
    };
    glow.keys = {blue(Sprite(0, "intro/glow.png", 512, 270, 500, 500, 0)),
                 blue(Sprite(48, "intro/glow.png", 512, 270, 760, 760, 140)),
                 blue(Sprite(108, "intro/glow.png", 512, 270, 640, 640, 90)),
                 blue(Sprite(168, "intro/glow.png", 512, 270, 760, 760, 130))};
    // Coloured lights that drift upwards, like dots let loose.
    const int colors[5][3] = {
        {255, 80, 90}, {80, 220, 120}, {90, 140, 255}, {255, 220, 80}, {220, 100, 255}};
    // Ten lights share five colours, two each. Fixed hash seeds keep their places: x in 80..940, y
    // in 380..580, size 14..40.
    for (int i = 0; i < 10; ++i) {
        Layer& l = clip.Add("light" + std::to_string(i + 1));
        double x = 80 + Hash01(i, 7, 3) * 860, y = 380 + Hash01(i, 8, 3) * 200;
        double size = 14 + Hash01(i, 9, 3) * 26;
        // At most 40, so the last key at start + 120 comes no later than frame 160 and stays ahead
        // of the Hold at 168. The first key is at frame 0 regardless, so a larger start makes the
        // fade-in slower.
        int start = static_cast<int>(Hash01(i, 10, 3) * 40);
        for (auto [frame, dy, alpha] :
             {std::tuple{0, 0.0, 0}, {start + 30, -60.0, 200}, {start + 120, -220.0, 0}}) {
            // The sideways drift is a fifth of the rise: 220 units up go with 44 to the left.
            Key k = Sprite(frame, "intro/glow.png", x + dy * 0.2, y + dy, size, size, alpha);
            k.red = colors[i % 5][0];
            k.green = colors[i % 5][1];
            k.blue = colors[i % 5][2];
            k.blend = 2;
            l.keys.push_back(k);
        }
        l.keys.push_back(Hold(168));
    }
    return clip;
}

// The maker's badge: a little brick tower on a moor hill before a low sun.
void PaintBrixmoorBadge(Surface& s) {
    double w = s.Width(), c = w / 2;
    cairo_t* cr = s.Cr();
    SoftShadow(
        s, [&](cairo_t* k) { Circle(k, c, c, w * 0.44); }, 0, w * 0.02, w * 0.03,
        Color{0, 0, 0, 0.6});
    // The clip confines the sky, sun, hills and tower to the disc, so they can be drawn past its
    // edge.
    cairo_save(cr);
    Circle(cr, c, c, w * 0.44);
    cairo_clip(cr);
    // Cover::Paint fills the clip; no path is left to fill once cairo_clip has used up the circle.
    FillGradient(cr, cairo_pattern_create_linear(0, c - w * 0.44, 0, c + w * 0.44),
                 {{0, Color{0.16, 0.12, 0.35, 1}},
                  {0.6, Color{0.95, 0.45, 0.3, 1}},
                  {1, Color{1.0, 0.78, 0.45, 1}}},
                 Cover::Paint);
    SetSource(cr, Hex(0xFFE3A0));
    Circle(cr, c + w * 0.1, c + w * 0.08, w * 0.16);
    cairo_fill(cr);
    // Two hills.
    for (int i = 0; i < 2; ++i) {
        SetSource(cr, i == 0 ? Hex(0x5B3F6B) : Hex(0x2E2442));
        // Starts in the lower left corner, follows 41 points of a sine along the crest and closes
        // through the lower right corner. Heights are fractions of the width measured downwards,
        // so a larger base means a lower hill; the second is drawn over the first.
        cairo_move_to(cr, 0, w);
        double base = i == 0 ? 0.66 : 0.74;
        for (int x = 0; x <= 40; ++x) {
            double t = x / 40.0;
            double y = base - 0.08 * std::sin(t * kPi * (i == 0 ? 1.2 : 0.9) + i);
            cairo_line_to(cr, t * w, y * w);
        }
        cairo_line_to(cr, w, w);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The tower: rounded bricks in courses.
    Color brick = Hex(0xC8553D), mortar = Hex(0x3A1E1A);
    for (int row = 0; row < 4; ++row) {
        int n = row == 3 ? 2 : 3;
        double bw = w * 0.075, bh = w * 0.05;
        // Rows are built from the bottom up, because subtracting from y moves upwards.
        double y = c + w * 0.16 - row * (bh + w * 0.008);
        // Centres the row of n bricks and their gaps on a point 0.05 w left of the middle. Odd
        // rows shift by 0.3 of a brick so that the joints don't line up, and the top row has two
        // bricks instead of three.
        double x0 = c - w * 0.05 - (n * bw + (n - 1) * w * 0.008) / 2 + (row % 2) * bw * 0.3;
        for (int i = 0; i < n; ++i) {
            RoundedRect(cr, x0 + i * (bw + w * 0.008), y, bw, bh, bh * 0.25);
            SetSource(cr, Shade(brick, row * 0.05));
            // The path is kept so that the mortar line can be stroked round the same brick.
            cairo_fill_preserve(cr);
            SetSource(cr, mortar);
            cairo_set_line_width(cr, w * 0.006);
            cairo_stroke(cr);
        }
    }
    // Lifts the clip before the border is drawn; otherwise the outer half of its line would be cut
    // off.
    cairo_restore(cr);
    cairo_set_line_width(cr, w * 0.03);
    Circle(cr, c, c, w * 0.44);
    SetSource(cr, Hex(0xF2D7A6));
    cairo_stroke(cr);
}

// The badge overshoots to 210 at frame 10 and settles at 196. The name waits unseen until then and
// rises 12 units while it fades in. Both hold to frame 50 and are gone by 62, so a change to the
// ending has to be made in both layers.
Clip BrixmoorIntro() {
    Clip clip;
    clip.width = 560;
    clip.height = 340;
    clip.Add("badge").keys = {Sprite(0, "badge.png", 280, 120, 120, 120, 0),
                              Sprite(10, "badge.png", 280, 120, 210, 210, 255),
                              Sprite(14, "badge.png", 280, 120, 196, 196, 255), Hold(50),
                              Sprite(62, "badge.png", 280, 120, 196, 196, 0)};
    clip.Add("name").keys = {Sprite(0, "name.png", 280, 290, 520, 80, 0),
                             Sprite(10, "name.png", 280, 300, 520, 80, 0),
                             Sprite(20, "name.png", 280, 288, 520, 80, 255), Hold(50),
                             Sprite(62, "name.png", 280, 288, 520, 80, 0)};
    return clip;
}

struct LogoLetter {
    char c;
    double x, y;  // centre in clip units
    // Size of the letter's image, including a margin of half a grid unit (12.5) on each side for
    // rim and shadow. PaintLogo takes the margin off again.
    double w, h;
    std::string image;
};

// Where the logo's letters sit in its 520 x 300 clip, at 2 pixels a unit for their images.
std::vector<LogoLetter> LogoLayout() {
    // The letters are listed in reading order, D O T W E A V E, and other code depends on it:
    // index 1 is taken as the O, and index 3, the W, starts the second word's sound.
    const double unit = 25;  // clip units per grid unit of the lettering
    std::vector<LogoLetter> letters;
    auto row = [&](const std::string& word, double cy) {
        double x = kLogoW / 2.0 - WordWidth(word) * unit / 2;
        for (char c : word) {
            double w = LetterWidth(c) * unit;
            // Assumes capitals A to Z. Both E's get the same file name and so share one image.
            std::string name = std::string("letter_") + static_cast<char>(c - 'A' + 'a') + ".png";
            letters.push_back({c, x + w / 2, cy, w + unit, 4.6 * unit + unit, name});
            // The gap of 0.9 grid units must agree with the spacing WordWidth counts, or the row
            // is no longer centred.
            x += w + 0.9 * unit;
        }
    };
    row("DOT", 78);
    row("WEAVE", 214);
    return letters;
}

// A letter's colour: the fill of its first appearance, so both E's match.
Color LetterFill(const LogoLook& look, const std::vector<LogoLetter>& layout, size_t i) {
    // Without a palette the letters keep their common fill; this also keeps the remainder below
    // from dividing by zero.
    if (look.fills.empty()) {
        return look.letters.fill;
    }
    // The last E, index 7, finds index 4 and takes the fifth colour. The remainder at the end lets
    // a palette shorter than the word repeat.
    size_t first = i;
    for (size_t j = 0; j < i; ++j) {
        if (layout[j].c == layout[i].c) {
            first = j;
            break;
        }
    }
    return look.fills[first % look.fills.size()];
}

// The shapes of the decorations: white, so the skins' random tints colour them.
void PaintRoundSquare(Surface& s, bool frame) {
    double w = s.Width(), m = w * 0.08;
    cairo_t* cr = s.Cr();
    if (frame) {
        // Two rounded boxes, one inside the other, form the frame. Even-odd filling is needed
        // because both run the same way round and the default rule would fill the hole. The rule
        // is set on the mask's temporary context, which Glow fills after this function returns, so
        // it doesn't affect the surface's own context.
        Glow(
            s,
            [&](cairo_t* c) {
                RoundedRect(c, m, m, w - 2 * m, w - 2 * m, w * 0.18);
                RoundedRect(c, m + w * 0.07, m + w * 0.07, w - 2 * m - w * 0.14,
                            w - 2 * m - w * 0.14, w * 0.12);
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            },
            w * 0.015, Color{1, 1, 1, 1});
        return;
    }
    RoundedRect(cr, m, m, w - 2 * m, w - 2 * m, w * 0.18);
    FillGradient(cr, cairo_pattern_create_radial(w * 0.4, w * 0.35, 0, w / 2, w / 2, w * 0.6),
                 {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0.55}}});
}

// A decoration that fades in, turns and drifts, and fades out.
Clip Drifter(const std::string& image, int size, int frames, double turn, double dx, double dy,
             double grow) {
    Clip clip;
    clip.width = clip.height = size;
    double c = size / 2.0;
    Layer& l = clip.Add("shape");
    // Builds a key at fraction t of the life, with place, turn and size all in proportion to t, so
    // the motion is even and alpha alone has its own course. For rect1, t = 0.25 is frame 30,
    // turned by 6.25 degrees and scaled by 1.0375.
    auto key = [&](double t, int alpha) {
        double k = 1 + (grow - 1) * t;
        Key key = Sprite(static_cast<int>(std::lround(frames * t)), image, c + dx * t, c + dy * t,
                         size * 0.8 * k, size * 0.8 * k, alpha);
        key.rotation = turn * t;
        return key;
    };
    l.keys = {key(0, 0), key(0.25, 230), key(0.7, 200), key(1, 0)};
    return clip;
}

// A row of dots joined one after another, as a path is drawn, which then fades.
Clip DotPath(const std::vector<std::pair<int, int>>& dots, int width, int height) {
    Clip clip;
    clip.width = width;
    clip.height = height;
    // A new dot starts every 4 frames, and a dot takes 7 to settle. The shared keys at frame 36
    // must come after that, which holds for up to eight dots (7 * 4 + 7 = 35); a longer path needs
    // later frames.
    const int step = 4, end = 48;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < dots.size(); ++i) {
        const int x0 = dots[i].first, y0 = dots[i].second;
        const int x1 = dots[i + 1].first, y1 = dots[i + 1].second;
        // The link starts 2 frames after its first dot and is full length 4 frames later, just as
        // the next dot is popping up.
        int start = static_cast<int>(i) * step + 2;
        Layer& link = clip.Add("link" + std::to_string(i + 1));
        double len = std::hypot(x1 - x0, y1 - y0);
        double ang = std::atan2(y1 - y0, x1 - x0) * 180 / kPi;
        auto key = [&](int frame, double t, int alpha) {
            Key k = Sprite(frame, "dot_link.png", x0, y0, len * t, 22, alpha);
            // The pivot is the middle of the left end (half of the height 22), so the link is
            // fixed to its first dot, turns about it and grows away from it as t goes from 0 to 1.
            k.pivotX = 0;
            k.pivotY = 11;
            k.rotation = ang;
            return k;
        };
        link.keys = {key(0, 0, 0), key(start, 0, 230), key(start + step, 1, 230), key(36, 1, 230),
                     key(end, 1, 0)};
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        auto [x, y] = dots[i];
        int start = static_cast<int>(i) * step;
        Layer& dot = clip.Add("dot" + std::to_string(i + 1));
        // The dot stays at size 0 until its turn, overshoots to 52 and settles at 40, and fades
        // out together with the links at the end.
        dot.keys = {Sprite(0, "dot.png", x, y, 0, 0, 0),
                    Sprite(start + 1, "dot.png", x, y, 0, 0, 0),
                    Sprite(start + 4, "dot.png", x, y, 52, 52, 255),
                    Sprite(start + 7, "dot.png", x, y, 40, 40, 255),
                    Sprite(36, "dot.png", x, y, 40, 40, 255),
                    Sprite(end, "dot.png", x, y, 40, 40, 0)};
    }
    return clip;
}

void PaintBubble(Surface& s) {
    double w = s.Width(), c = w / 2, r = w * 0.45;
    cairo_t* cr = s.Cr();
    Circle(cr, c, c, r);
    // Nearly clear inside, brightest at 0.95 of the radius and clear again at the rim, which gives
    // a thin shell with a soft outer edge.
    FillGradient(cr, cairo_pattern_create_radial(c, c, r * 0.2, c, c, r),
                 {{0, Color{0.85, 0.95, 1, 0.08}},
                  {0.75, Color{0.8, 0.95, 1, 0.22}},
                  {0.95, Color{0.9, 1, 1, 0.85}},
                  {1, Color{0.9, 1, 1, 0}}});
    cairo_save(cr);
    cairo_translate(cr, c - r * 0.38, c - r * 0.42);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, 1, 0.55);
    Circle(cr, 0, 0, r * 0.26);
    // The path keeps the squashed, tilted shape it was built with, so the transform can be undone
    // before filling and the highlight is still an ellipse.
    cairo_restore(cr);
    SetSource(cr, Color{1, 1, 1, 0.9});
    cairo_fill(cr);
    Circle(cr, c + r * 0.45, c + r * 0.42, r * 0.07);
    SetSource(cr, Color{1, 1, 1, 0.6});
    cairo_fill(cr);
}

Clip BubbleBurst() {
    // A bubble rises into view, wobbles, and bursts at "explode" into a fading ring. It is
    // centred on the object's origin, where the game sprays small bubbles from, within half
    // the clip's width.
    Clip clip;
    clip.width = clip.height = 120;
    clip.anchorX = clip.anchorY = 60;
    auto b = [](int frame, double w, double h, int alpha) {
        return Sprite(frame, "bubble.png", 0, 0, w, h, alpha);
    };
    // This key carries the name that marks the burst, so it is built apart from the list. Before
    // it the width and height trade 6 units back and forth, 106 by 94 and then 94 by 106, for the
    // wobble.
    Key burst = b(36, 112, 112, 230);
    burst.name = "explode";
    clip.Add("bubble").keys = {b(0, 50, 50, 0),     b(8, 100, 100, 230),
                               b(16, 106, 94, 230), b(24, 94, 106, 230),
                               b(32, 104, 98, 230), burst,
                               b(39, 126, 126, 0),  Hold(48)};
    // The ring is switched off until frame 36, the frame of the burst, so that it appears at once
    // and doesn't fade in while the bubble is still whole.
    Key hidden = Sprite(0, "bubble_ring.png", 0, 0, 100, 100, 0);
    hidden.visible = false;
    clip.Add("ring").keys = {hidden, Sprite(36, "bubble_ring.png", 0, 0, 100, 100, 255),
                             Sprite(46, "bubble_ring.png", 0, 0, 170, 170, 0), Hold(48)};
    return clip;
}

}  // namespace

LogoLook DefaultLogoLook() {
    LogoLook look;
    // The order matters: a letter takes the colour at the index of its first appearance, so D gets
    // the first and O the second.
    look.fills = {Hex(0xFF4A4A), Hex(0xFFC21A), Hex(0x33C3FF), Hex(0x39D353),
                  Hex(0xB455FF), Hex(0xFF7A1A), Hex(0x20D6C0), Hex(0xFF4FA8)};
    look.letters.ink = Hex(0x141024);
    return look;
}

void PaintLogo(Surface& s, const LogoLook& look) {
    // Pixels per clip unit, 2 for the 1040-pixel logo. It is taken from the width alone, so the
    // surface must keep the 520 to 300 proportion.
    double k = s.Width() / static_cast<double>(kLogoW);
    if (look.backing.a > 0) {
        Glow(
            s, [&](cairo_t* c) { RoundedRect(c, 40 * k, 20 * k, 440 * k, 260 * k, 90 * k); },
            30 * k, look.backing);
    }
    // A copy, since the fill changes from letter to letter while look stays constant.
    LetterLook letters = look.letters;
    std::vector<LogoLetter> layout = LogoLayout();
    std::vector<std::array<double, 4>> boxes;
    for (size_t i = 0; i < layout.size(); ++i) {
        letters.fill = LetterFill(look, layout, i);
        const LogoLetter& l = layout[i];
        // Passes the corner of the letter without its margin of 12.5 units, and the grid unit of
        // 25, both turned into pixels.
        PaintLetter(s, l.c, (l.x - l.w / 2 + 12.5) * k, (l.y - l.h / 2 + 12.5) * k, 25 * k,
                    letters);
        // Boxes stay in clip units, unlike the pixel values above; decorate gets k as well so that
        // it can convert them. It runs last and so draws over the letters.
        boxes.push_back({l.x - l.w / 2 + 12.5, l.y - l.h / 2 + 12.5, l.w - 25, l.h - 25});
    }
    if (look.decorate) {
        look.decorate(s, k, boxes);
    }
}

// The folder must end in a slash, as the file names are simply appended. The clip refers to its
// images by bare name because they are stored beside it.
void BuildLogo(ArtOutput& out, const std::string& folder, const LogoLook& look) {
    Surface s(kLogoW * 2, kLogoH * 2);
    PaintLogo(s, look);
    out.AddImage(folder + "logo.png", s);
    Surface shine(320, 320);
    PaintSparkle(shine);
    out.AddImage(folder + "logo_shine.png", shine);
    Surface band(160, 640);
    band.Fill([](int x, int) {
        // 1 in the middle of the 160 columns and almost 0 at both edges. Squaring it softens the
        // flanks, and the peak alpha is about 0.6.
        double t = 1 - std::fabs((x - 79.5) / 80.0);
        return Color{1, 1, 1, t * t * 0.6};
    });
    out.AddImage(folder + "logo_band.png", band);

    // Looping: the logo breathes a little, a light band sweeps across it and a sparkle
    // flashes on the O.
    Clip clip;
    clip.width = kLogoW;
    clip.height = kLogoH;
    // The last key equals the first, so the loop closes without a jump.
    clip.Add("logo").keys = {Sprite(0, "logo.png", 260, 150, 520, 300),
                             Sprite(48, "logo.png", 260, 148, 528, 305),
                             Sprite(96, "logo.png", 260, 150, 520, 300)};
    Layer& sweep = clip.Add("sweep");
    // All keys of the band share its tilt, blend and tint, the look's glint colour scaled to
    // 0..255. Position and alpha differ: it waits unseen until frame 20, crosses by 44 and stays
    // away until 96.
    auto band_key = [&](int frame, double x, int alpha) {
        Key k = Sprite(frame, "logo_band.png", x, 150, 70, 320, alpha);
        k.rotation = 18;
        k.blend = 2;
        k.red = static_cast<int>(look.glint.r * 255);
        k.green = static_cast<int>(look.glint.g * 255);
        k.blue = static_cast<int>(look.glint.b * 255);
        return k;
    };
    sweep.keys = {band_key(0, 20, 0), band_key(20, 20, 0), band_key(30, 160, 160),
                  band_key(44, 500, 0), Hold(96)};
    Layer& spark = clip.Add("sparkle");
    // Copied, not bound to an element, because the vector returned by LogoLayout is gone after
    // this statement.
    const LogoLetter o = LogoLayout()[1];
    Key a = Sprite(0, "logo_shine.png", o.x + 14, o.y - 22, 10, 10, 0);
    Key b = Sprite(60, "logo_shine.png", o.x + 14, o.y - 22, 10, 10, 0);
    Key c = Sprite(70, "logo_shine.png", o.x + 14, o.y - 22, 64, 64, 255);
    c.rotation = 45;
    Key d = Sprite(80, "logo_shine.png", o.x + 14, o.y - 22, 10, 10, 0);
    d.rotation = 90;
    // Has to happen before the keys go into the layer, which receives copies.
    for (Key* k : {&a, &b, &c, &d}) {
        k->blend = 2;
    }
    spark.keys = {a, b, c, d, Hold(96)};
    out.AddClip(folder + "logo.act", clip);
}

void BuildSharedScreens(ArtOutput& out) {
    for (const IconFile& icon : Icons()) {
        // A new surface per icon starts out transparent, so nothing carries over from the one
        // before.
        Surface s(kIcon, kIcon);
        PaintIcon(s, icon.glyph);
        out.AddImage("gui/" + std::string(icon.name), s);
    }
    {
        // The same size as the icons, so the sign lines up when laid over the sound icon.
        Surface s(kIcon, kIcon);
        PaintSoundOff(s);
        out.AddImage("gui/sound_check.png", s);
    }
    {
        Surface s(256 * 3, 256);
        PaintMarkers(s);
        out.AddImage("gui/marker1.png", s);
    }
    {
        Surface s(300, 300);
        PaintPlay(s);
        out.AddImage("gui/play.png", s);
        Surface ring(300, 300);
        PaintRing(ring, 16);
        out.AddImage("gui/play_ring.png", ring);
        out.AddClip("gui/play.act", PlayClip());
    }
    {
        // 1024 rows, stretched to the screen's 1080: a power-of-two texture of half the
        // size, the same sky. The glow is a soft light that looks the same at any size.
        Surface sky(1920, 1024);
        PaintIntroSky(sky);
        out.AddImage("gui/intro/sky.png", sky);
        Surface glow(512, 512);
        PaintSoftDot(glow, 0.15);
        out.AddImage("gui/intro/glow.png", glow);
        out.AddClip("gui/intro_background.act", IntroBackground());
    }
    {
        Surface fill(512, 512), frame(512, 512), dot(128, 128), link(256, 48), ring(320, 320);
        PaintRoundSquare(fill, false);
        PaintRoundSquare(frame, true);
        PaintSoftDot(dot, 0.7);
        link.Fill([](int, int y) {
            // Rows 0..47 lie symmetrically about 23.5. The factor of 3 with the clamp keeps the
            // inner two thirds solid and fades the outer third. Nothing varies along x, so the
            // link can be stretched to any length.
            double d = std::fabs(y - 23.5) / 24.0;
            return Color{1, 1, 1, std::clamp((1 - d) * 3, 0.0, 1.0) * 0.95};
        });
        PaintRing(ring, 18);
        out.AddImage("anims/rect_fill.png", fill);
        out.AddImage("anims/rect_frame.png", frame);
        out.AddImage("anims/dot.png", dot);
        out.AddImage("anims/dot_link.png", link);
        out.AddImage("anims/bubble_ring.png", ring);
        out.AddClip("anims/rect1.act", Drifter("rect_frame.png", 240, 120, 25, 0, -40, 1.15));
        out.AddClip("anims/rect2.act", Drifter("rect_fill.png", 180, 120, -15, 40, -10, 1.1));
        out.AddClip("anims/rect3.act", Drifter("rect_fill.png", 90, 72, 90, -20, -30, 1.2));
        out.AddClip("anims/rect4.act", Drifter("rect_frame.png", 130, 72, -90, 10, 30, 0.8));
        // Six dots 88 units apart, with a margin of 40 that leaves room for their largest size of
        // 52.
        out.AddClip(
            "anims/dot_line1.act",
            DotPath({{40, 40}, {128, 40}, {216, 40}, {304, 40}, {392, 40}, {480, 40}}, 520, 80));
        out.AddClip("anims/dot_line2.act",
                    DotPath({{40, 40}, {140, 40}, {140, 140}, {240, 140}, {240, 240}}, 280, 280));
        Surface bubble(256, 256);
        PaintBubble(bubble);
        out.AddImage("anims/bubble.png", bubble);
        out.AddClip("anims/bubble_explode.act", BubbleBurst());
    }
    {
        Surface badge(400, 400);
        PaintBrixmoorBadge(badge);
        out.AddImage("gui/brixmoor/badge.png", badge);
        Surface name(1040, 160);
        LetterLook look;
        look.fill = Hex(0xF2D7A6);
        look.ink = Hex(0x2A1A2E);
        look.shadow = 0.5;
        PaintWord(name, "BRIXMOOR", 520, 80, 26, look, {});
        out.AddImage("gui/brixmoor/name.png", name);
        out.AddClip("gui/brixmoor/intro.act", BrixmoorIntro());
    }
    {
        // The game logo and its intro: letters pop in one by one with whooshes, the O pops
        // and a light sweeps over the whole.
        LogoLook look = DefaultLogoLook();
        // Also stores logo_shine.png and logo_band.png in this folder, which the intro clip below
        // uses.
        BuildLogo(out, "gui/logo/", look);
        std::vector<LogoLetter> layout = LogoLayout();
        Clip clip;
        clip.width = kLogoW;
        clip.height = kLogoH;
        for (size_t i = 0; i < layout.size(); ++i) {
            const LogoLetter& l = layout[i];
            std::string path = "gui/logo/" + l.image;
            // The second E finds the image stored for the first, so it isn't painted or added
            // twice.
            if (!out.FindImage(path)) {
                // 2.4 pixels a unit, so the letters stay sharp through their pop.
                Surface s(static_cast<int>(l.w * 2.4), static_cast<int>(l.h * 2.4));
                LetterLook letter = look.letters;
                letter.fill = LetterFill(look, layout, i);
                // These numbers follow from 2.4 pixels a unit: the margin of 12.5 is 30 pixels and
                // the grid unit of 25 is 60. They have to change together with the surface size.
                PaintLetter(s, l.c, 30, 30, 60, letter);
                out.AddImage(path, s);
            }
            // Letters start 4 frames apart, from frame 2 for the D to 30 for the last E, which
            // comes to rest at 38, before the flash begins at 40.
            int start = 2 + static_cast<int>(i) * 4;
            Layer& layer = clip.Add("letter" + std::to_string(i + 1));
            Key hidden = Sprite(0, l.image, l.x, l.y + 30, l.w * 0.2, l.h * 0.2, 0);
            Key pop = Sprite(start + 4, l.image, l.x, l.y - 6, l.w * 1.18, l.h * 1.18);
            Key rest = Sprite(start + 8, l.image, l.x, l.y, l.w, l.h);
            // The same small, clear pose again at the start frame, so the letter keeps still until
            // its turn. From there it jumps to 118 percent, slightly too high, and settles.
            Key from = hidden;
            from.frame = start;
            // Named keys mark the sounds, one at the first letter of each word; the flash and the
            // sweep name the other two at frames 40 and 56.
            from.name = i == 0 ? "sound1" : i == 3 ? "sound2" : "";
            layer.keys = {hidden, from, pop, rest, Hold(84)};
        }
        Layer& flash = clip.Add("flash");
        const LogoLetter& o = layout[1];
        // Two equal clear keys hold the sparkle back until frame 40; it peaks at 48 and is gone at
        // 58, overlapping the start of the sweep at 56.
        Key f0 = Sprite(0, "logo_shine.png", o.x, o.y, 10, 10, 0);
        Key f1 = Sprite(40, "logo_shine.png", o.x, o.y, 10, 10, 0);
        f1.name = "sound3";
        Key f2 = Sprite(48, "logo_shine.png", o.x, o.y, 150, 150, 255);
        f2.rotation = 45;
        Key f3 = Sprite(58, "logo_shine.png", o.x, o.y, 20, 20, 0);
        f3.rotation = 90;
        for (Key* k : {&f0, &f1, &f2, &f3}) {
            k->blend = 2;
        }
        flash.keys = {f0, f1, f2, f3, Hold(84)};
        Layer& sweep = clip.Add("sweep");
        Key s0 = Sprite(0, "logo_band.png", 0, 150, 80, 330, 0);
        Key s1 = Sprite(56, "logo_band.png", 0, 150, 80, 330, 0);
        s1.name = "sound4";
        Key s2 = Sprite(64, "logo_band.png", 200, 150, 80, 330, 200);
        // Ends past the right edge of the 520-unit clip and fully clear, so the band doesn't stop
        // in view. The Hold at 84 gives this layer the same length as the others.
        Key s3 = Sprite(76, "logo_band.png", 540, 150, 80, 330, 0);
        for (Key* k : {&s0, &s1, &s2, &s3}) {
            k->blend = 2;
            k->rotation = 18;
        }
        sweep.keys = {s0, s1, s2, s3, Hold(84)};
        out.AddClip("gui/logo/intro.act", clip);
    }
}

}  // namespace artgen

// The board pieces: dots, path bands, corners and open ends, in light greys the game tints
// with each pair's colour, with a dark rim that keeps light colours visible on light cells.
#include <cmath>
#include <vector>

#include "tools/artgen/paint.h"

namespace artgen {

namespace {

enum Dir { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

struct Shape {
    bool dot;   // a pair's dot sits in the middle
    bool open;  // the path ends here while it is being drawn
    int links;  // the cell edges the path leaves through
};

// Shape codes as the board uses them (y grows downwards).
Shape ShapeOf(int code) {
    switch (code) {
        case 1:
            return {true, false, 0};
        case 2:
            return {true, false, kUp};
        case 3:
            return {true, false, kDown};
        case 4:
            return {true, false, kLeft};
        case 5:
            return {true, false, kRight};
        case 6:
            return {false, false, kLeft | kRight};
        case 7:
            return {false, false, kUp | kDown};
        case 8:
            return {false, true, kLeft};
        case 9:
            return {false, true, kRight};
        case 10:
            return {false, true, kUp};
        case 11:
            return {false, true, kDown};
        case 12:
            return {false, false, kLeft | kUp};
        case 13:
            return {false, false, kLeft | kDown};
        case 14:
            return {false, false, kRight | kUp};
        case 15:
            return {false, false, kRight | kDown};
        default:
            return {false, false, 0};
    }
}

bool IsCorner(int links) {
    return links == (kLeft | kUp) || links == (kLeft | kDown) || links == (kRight | kUp) ||
           links == (kRight | kDown);
}

// The edge midpoint a link leaves through, pushed `out` pixels past the edge.
void EdgePoint(int dir, double size, double out, double* x, double* y) {
    double c = size / 2;
    *x = dir == kLeft ? -out : dir == kRight ? size + out : c;
    *y = dir == kUp ? -out : dir == kDown ? size + out : c;
}

// The band's centre line. Corners are quarter circles about the cell corner, or two arms
// meeting in a mitre; single links run from the edge to the middle.
void CentreLine(cairo_t* cr, double size, int links, bool square) {
    const double c = size / 2, out = size * 0.1;
    std::vector<int> dirs;
    for (int d : {kLeft, kRight, kUp, kDown}) {
        if (links & d) {
            dirs.push_back(d);
        }
    }
    double x, y;
    if (dirs.size() == 1) {
        EdgePoint(dirs[0], size, out, &x, &y);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, c, c);
        return;
    }
    if (!IsCorner(links) || square) {
        EdgePoint(dirs[0], size, out, &x, &y);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, c, c);
        EdgePoint(dirs[1], size, out, &x, &y);
        cairo_line_to(cr, x, y);
        return;
    }
    // The visible cell runs from pixel 1 to size - 1; the arc passes both edge midpoints.
    double kx = (links & kLeft) ? 1 : size - 1;
    double ky = (links & kUp) ? 1 : size - 1;
    double r = c - 1;
    double a0 = std::atan2(c - ky, 0.0);  // towards the midpoint on the vertical edge
    double a1 = std::atan2(0.0, c - kx);  // towards the midpoint on the horizontal edge
    EdgePoint(links & (kLeft | kRight), size, out, &x, &y);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, kx, c);
    double sweep = a1 - a0;
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep < -kPi)
        sweep += 2 * kPi;
    if (sweep < 0) {
        cairo_arc_negative(cr, kx, ky, r, a0, a1);
    } else {
        cairo_arc(cr, kx, ky, r, a0, a1);
    }
    EdgePoint(links & (kUp | kDown), size, out, &x, &y);
    cairo_line_to(cr, x, y);
}

// Points spread along the centre line, for the studs of the second sheet.
std::vector<std::pair<double, double>> Studs(double size, int links, bool square) {
    std::vector<std::pair<double, double>> pts;
    const double c = size / 2;
    if (IsCorner(links) && !square) {
        double kx = (links & kLeft) ? 1 : size - 1;
        double ky = (links & kUp) ? 1 : size - 1;
        double sx = (links & kLeft) ? 1 : -1, sy = (links & kUp) ? 1 : -1;
        for (double deg : {18.0, 45.0, 72.0}) {
            double a = deg * kPi / 180;
            pts.push_back({kx + sx * (c - 1) * std::cos(a), ky + sy * (c - 1) * std::sin(a)});
        }
        return pts;
    }
    for (int d : {kLeft, kRight, kUp, kDown}) {
        if (!(links & d)) {
            continue;
        }
        for (double t : {1.0 / 6, 2.0 / 6}) {
            double ex, ey;
            EdgePoint(d, size, 0, &ex, &ey);
            pts.push_back({ex + (c - ex) * t * 2, ey + (c - ey) * t * 2});
        }
    }
    if (links != 0) {
        pts.push_back({c, c});
    }
    return pts;
}

void Band(cairo_t* cr, double size, const Shape& sh, const PieceStyle& st, bool second) {
    const double half = st.band * size / 2, rim = st.outline * size;
    cairo_set_line_join(cr, st.squareCorners ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, sh.open ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    CentreLine(cr, size, sh.links, st.squareCorners);
    cairo_path_t* line = cairo_copy_path(cr);
    auto stroke = [&](double width, const Color& c) {
        cairo_new_path(cr);
        cairo_append_path(cr, line);
        cairo_set_line_width(cr, width);
        SetSource(cr, c);
        cairo_stroke(cr);
    };
    stroke(2 * (half + rim), Color{0, 0, 0, st.outlineAlpha});
    // A tube: concentric strokes, darker at the rim, lightest along the middle.
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        double d = 1.0 - static_cast<double>(i) / steps;
        double v = 0.93 - st.shading * d * d * d;
        stroke(2 * half * d, Color{v, v, v, 1});
    }
    if (second) {
        Color ink{0, 0, 0, 0.62};
        switch (st.mark) {
            case PieceStyle::Mark::Ring:  // a dark lane along the middle of the band
                stroke(half * 0.42, ink);
                break;
            case PieceStyle::Mark::Stripe: {  // cross ties, like the rungs of a ladder
                cairo_new_path(cr);
                cairo_append_path(cr, line);
                // Ties every quarter cell, an eighth in from each edge, so they run on
                // evenly into the next cell; the line starts a tenth of a cell outside.
                const double on = size * 0.05, period = size / 4;
                double dash[2] = {on, period - on};
                cairo_set_dash(cr, dash, 2,
                               period - std::fmod(size * 0.1 + size / 8 - on / 2, period));
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                cairo_set_line_width(cr, 2 * half * 0.78);
                SetSource(cr, ink);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
                break;
            }
            case PieceStyle::Mark::Studs:  // a row of dark beads
                SetSource(cr, ink);
                for (auto [x, y] : Studs(size, sh.links, st.squareCorners)) {
                    Circle(cr, x, y, half * 0.36);
                }
                cairo_fill(cr);
                break;
        }
    }
    cairo_path_destroy(line);
}

void Dot(cairo_t* cr, double size, const PieceStyle& st, bool second) {
    const double c = size / 2, r = st.dot * size, rim = st.outline * size;
    SetSource(cr, Color{0, 0, 0, st.outlineAlpha});
    Circle(cr, c, c, r + rim);
    cairo_fill(cr);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.1, c, c, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(body, 0.55, 0.9, 0.9, 0.9);
    double edge = 0.9 - st.shading * 0.8;
    cairo_pattern_add_color_stop_rgb(body, 1, edge, edge, edge);
    cairo_set_source(cr, body);
    Circle(cr, c, c, r);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    if (second) {
        Color ink{0, 0, 0, 0.7};
        SetSource(cr, ink);
        switch (st.mark) {
            case PieceStyle::Mark::Ring:  // a bullseye: dark ring round a light core
                cairo_set_line_width(cr, r * 0.2);
                Circle(cr, c, c, r * 0.58);
                cairo_stroke(cr);
                break;
            case PieceStyle::Mark::Stripe:  // two bars across the dot
                cairo_set_line_width(cr, r * 0.24);
                for (double dy : {-0.32, 0.32}) {
                    double w = std::sqrt(1 - dy * dy) * r * 0.86;
                    cairo_move_to(cr, c - w, c + dy * r);
                    cairo_line_to(cr, c + w, c + dy * r);
                }
                cairo_stroke(cr);
                break;
            case PieceStyle::Mark::Studs:  // a dark pupil
                Circle(cr, c, c, r * 0.42);
                cairo_fill(cr);
                break;
        }
    }
    // Sheen, kept off the middle so the second sheet's mark stays clear.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(c - r * 0.38, c - r * 0.42, 0,
                                                         c - r * 0.38, c - r * 0.42, r * 0.42);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, st.gloss);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_set_source(cr, sheen);
    Circle(cr, c, c, r);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

template <typename Paint>
Image Sheet(int frame, double grain, uint32_t seed, Paint paint) {
    Surface s(frame * 4, frame * 4);
    for (int code = 1; code < 16; ++code) {
        cairo_t* cr = s.Cr();
        cairo_save(cr);
        cairo_rectangle(cr, (code % 4) * frame, (code / 4) * frame, frame, frame);
        cairo_clip(cr);
        cairo_translate(cr, (code % 4) * frame, (code / 4) * frame);
        paint(cr, code);
        cairo_restore(cr);
    }
    if (grain > 0) {
        Grain(s, grain, frame / 40.0, seed);
    }
    Image img = s.ToImage();
    for (int code = 0; code < 16; ++code) {
        img.ExtendCellBorder((code % 4) * frame, (code / 4) * frame, frame, frame);
    }
    return img;
}

}  // namespace

void PaintPiece(cairo_t* cr, double size, int code, const PieceStyle& style, bool second) {
    Shape sh = ShapeOf(code);
    if (sh.links != 0) {
        Band(cr, size, sh, style, second);
    }
    if (sh.dot) {
        Dot(cr, size, style, second);
    }
}

Image PaintPieceSheet(const PieceStyle& style, bool second, int frame) {
    return Sheet(frame, style.grain, style.seed,
                 [&](cairo_t* cr, int code) { PaintPiece(cr, frame, code, style, second); });
}

Image PaintShadowSheet(const PieceStyle& style, bool second, int frame) {
    (void)second;  // the silhouettes of both sheets are alike
    return Sheet(frame, 0, 0, [&](cairo_t* cr, int code) {
        Surface one(frame, frame);
        Glow(
            one,
            [&](cairo_t* c) {
                Shape sh = ShapeOf(code);
                double half = style.band * frame / 2 + style.outline * frame;
                if (sh.links != 0) {
                    cairo_save(c);
                    cairo_set_line_cap(c, sh.open ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                    CentreLine(c, frame, sh.links, style.squareCorners);
                    cairo_set_line_width(c, 2 * half);
                    cairo_stroke(c);
                    cairo_restore(c);
                }
                if (sh.dot) {
                    Circle(c, frame / 2.0, frame / 2.0, (style.dot + style.outline) * frame);
                }
            },
            frame * 0.03, Color{0, 0, 0, 0.75});
        cairo_set_source_surface(cr, one.Raw(), 0, 0);
        cairo_paint(cr);
    });
}

}  // namespace artgen

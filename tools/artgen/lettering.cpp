// Letter shapes on a grid four units tall, and their painting.
#include "tools/artgen/lettering.h"

#include <cmath>

namespace artgen {

namespace {

// Draws logo words with Cairo from a table of letter polylines laid out in grid units, which a
// unit size turns into pixels. PaintWord centres the word by its computed width, then steps from
// letter to letter. PaintLetter looks a letter up and stacks shadow, ink rim, gradient body and
// sheen, using Outline for the silhouette at different growths. Measuring and painting share
// LetterWidth, so a change there moves both the centring and the steps.
struct Pt {
    double x, y;
};

// Coordinates are for centre lines, with y running from 0 at the top to 4 at the bottom. The width
// leaves out the stroke's thickness, which is why 'I' has width 0.
struct Letter {
    char c;
    double width;
    std::vector<std::vector<Pt>> strokes;
    std::vector<Pt> dots;
    bool ring = false;  // drawn as one big dot with a hole, filling the whole box
};

const std::vector<Letter>& Letters() {
    // Built once on first use and kept until exit, so the pointers Find returns stay valid.
    static const std::vector<Letter> letters = {
        {'A', 2.3, {{{0, 4}, {1.15, 0}, {2.3, 4}}, {{0.55, 2.7}, {1.75, 2.7}}}, {{0, 4}, {2.3, 4}}},
        {'B',
         2.1,
         {{{0, 0}, {0, 4}},
          {{0, 0}, {1.25, 0}, {1.85, 0.5}, {1.85, 1.45}, {1.3, 1.95}, {0, 1.95}},
          {{0, 1.95}, {1.35, 1.95}, {2.1, 2.5}, {2.1, 3.45}, {1.4, 4}, {0, 4}}},
         {{0, 4}}},
        {'D',
         2.3,
         {{{0, 0}, {0, 4}}, {{0, 0}, {1.05, 0}, {2.3, 1.1}, {2.3, 2.9}, {1.05, 4}, {0, 4}}},
         {{0, 0}}},
        {'E',
         2.0,
         {{{2.0, 0}, {0, 0}, {0, 4}, {2.0, 4}}, {{0, 2}, {1.6, 2}}},
         {{2.0, 0}, {2.0, 4}, {1.6, 2}}},
        {'I', 0.0, {{{0, 0}, {0, 4}}}, {{0, 0}, {0, 4}}},
        {'M', 2.8, {{{0, 4}, {0, 0}, {1.4, 2.3}, {2.8, 0}, {2.8, 4}}}, {{0, 4}, {2.8, 4}}},
        {'O', 2.6, {}, {}, true},
        {'R',
         2.1,
         {{{0, 4}, {0, 0}, {1.25, 0}, {1.95, 0.55}, {1.95, 1.5}, {1.3, 2.05}, {0, 2.05}},
          {{1.0, 2.05}, {2.1, 4}}},
         {{0, 4}, {2.1, 4}}},
        {'T', 2.4, {{{0, 0}, {2.4, 0}}, {{1.2, 0}, {1.2, 4}}}, {{0, 0}, {2.4, 0}, {1.2, 4}}},
        {'V', 2.4, {{{0, 0}, {1.2, 4}, {2.4, 0}}}, {{0, 0}, {2.4, 0}}},
        {'W', 3.0, {{{0, 0}, {0.7, 4}, {1.5, 1.6}, {2.3, 4}, {3.0, 0}}}, {{0, 0}, {3.0, 0}}},
        {'X', 2.3, {{{0, 0}, {2.3, 4}}, {{2.3, 0}, {0, 4}}}, {{0, 0}, {2.3, 0}, {0, 4}, {2.3, 4}}},
    };
    return letters;
}

// Matches the exact character: lower case and spaces give null, which callers treat as a blank.
const Letter* Find(char c) {
    for (const Letter& l : Letters()) {
        if (l.c == c) {
            return &l;
        }
    }
    return nullptr;
}

// The letter's silhouette grown by `grow` grid units, as one path.
void Outline(cairo_t* cr, const Letter& l, double x, double y, double u, const LetterLook& look,
             double grow) {
    // Centre lines run over (0, 0)-(width, 4); the strokes' edges reach half a stroke beyond.
    double half = look.stroke / 2;
    cairo_save(cr);
    cairo_translate(cr, x + half * u, y + half * u);
    if (l.ring) {
        cairo_new_path(cr);
        // With width 2.6 and stroke 0.6 the radius is 1.3 + 0.3 = 1.6, so the disc is 3.2 units
        // wide, just what LetterWidth reports.
        cairo_arc(cr, l.width / 2 * u, 2 * u, (std::min(l.width / 2, 2.0) + half + grow) * u, 0,
                  2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Growth applies on both sides of the line, hence twice: 0.6 with a rim of 0.14 gives 0.88.
    cairo_set_line_width(cr, (look.stroke + 2 * grow) * u);
    auto map = [&](const Pt& p) { return Pt{p.x * u, p.y * u}; };
    for (const auto& stroke : l.strokes) {
        cairo_new_path(cr);
        for (size_t i = 0; i < stroke.size(); ++i) {
            Pt p = map(stroke[i]);
            if (i == 0) {
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_stroke(cr);
    }
    for (const Pt& d : l.dots) {
        Pt p = map(d);
        cairo_new_path(cr);
        cairo_arc(cr, p.x, p.y, (look.dot + grow) * u, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

double LetterWidth(char c) {
    const Letter* l = Find(c);
    // The 0.6 matches the default stroke, half of it on each side; 'I' becomes 0.6 wide. Unknown
    // characters take 1.5 units and so work as spaces.
    return l ? std::max(l->width, 0.0) + 0.6 : 1.5;
}

double WordWidth(const std::string& word, double gap) {
    double w = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        w += LetterWidth(word[i]) + (i + 1 < word.size() ? gap : 0);
    }
    return w;
}

void PaintLetter(Surface& s, char c, double x, double y, double u, const LetterLook& look) {
    const Letter* l = Find(c);
    if (!l) {
        return;
    }
    cairo_t* cr = s.Cr();
    if (look.shadow > 0) {
        SoftShadow(
            s, [&](cairo_t* k) { Outline(k, *l, x, y, u, look, look.outline); }, u * 0.12, u * 0.25,
            u * 0.2, Color{0, 0, 0, look.shadow});
    }
    SetSource(cr, look.ink);
    // The grown silhouette goes down first; the ungrown body then covers all but its rim.
    Outline(cr, *l, x, y, u, look, look.outline);
    // Body: the fill, darker towards the bottom.
    cairo_push_group(cr);
    SetSource(cr, Color{1, 1, 1, 1});
    Outline(cr, *l, x, y, u, look, 0);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + 4.6 * u);
    Color top = Shade(look.fill, 0.25), bottom = Shade(look.fill, -0.22);
    cairo_pattern_add_color_stop_rgba(body, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(body, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, body);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(body);
    // Sheen: the body shifted down, cut from itself, leaves a light upper lip.
    if (look.sheen > 0) {
        cairo_push_group(cr);
        cairo_set_source(cr, mask);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        // The shift must come before the mask is set as source, because Cairo fixes a pattern to
        // the transform in force at that moment. Popping the group undoes both shift and operator.
        cairo_translate(cr, 0, u * 0.16);
        cairo_set_source(cr, mask);
        cairo_paint(cr);
        cairo_pattern_t* lip = cairo_pop_group(cr);
        SetSource(cr, Color{1, 1, 1, look.sheen});
        cairo_mask(cr, lip);
        cairo_pattern_destroy(lip);
    }
    if (l->ring) {
        // The O's hole, in ink, with a light core: the game's dot seen close.
        double half = look.stroke / 2;
        // Same centre and radius as Outline's disc, so the hole stays concentric.
        double r = std::min(l->width / 2, 2.0) + half;
        double cx = x + (half + l->width / 2) * u, cy = y + (half + 2) * u;
        SetSource(cr, look.ink);
        Circle(cr, cx, cy, r * 0.46 * u);
        cairo_fill(cr);
        SetSource(cr, Shade(look.fill, 0.45));
        Circle(cr, cx, cy, r * 0.3 * u);
        cairo_fill(cr);
    }
    cairo_pattern_destroy(mask);
}

void PaintWord(Surface& s, const std::string& word, double cx, double cy, double unit,
               LetterLook look, const std::vector<Color>& fills, double gap) {
    double x = cx - WordWidth(word, gap) * unit / 2;
    // 2.3 is half the height of 4 plus a 0.6 stroke.
    double y = cy - 2.3 * unit;
    for (size_t i = 0; i < word.size(); ++i) {
        if (!fills.empty()) {
            // Colours repeat by position, and blanks use one up too. With no fills, the look's own
            // colour stays.
            look.fill = fills[i % fills.size()];
        }
        PaintLetter(s, word[i], x, y, unit, look);
        x += (LetterWidth(word[i]) + gap) * unit;
    }
}

}  // namespace artgen

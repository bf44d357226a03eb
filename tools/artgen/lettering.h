// The lettering of the logos: each letter drawn as the game draws a solved pair, a thick
// rounded path with round dots at its ends; the O is a dot of its own.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/raster.h"

namespace artgen {

struct LetterLook {
    Color fill;
    Color ink = Color{0.08, 0.06, 0.12, 1};
    double stroke = 0.6;    // path width in grid units (a letter is 4 units tall)
    double dot = 0.46;      // end-dot radius
    double outline = 0.14;  // ink rim
    double sheen = 0.5;     // white highlight along the upper side
    double shadow = 0.35;   // drop shadow alpha
};

// Width of a letter and of a word in grid units (gap between letters included).
double LetterWidth(char c);
double WordWidth(const std::string& word, double gap = 0.9);

// One letter with its top-left at (x, y), one grid unit = unit pixels. Shadows need the
// whole surface, so letters are painted onto a Surface.
void PaintLetter(Surface& s, char c, double x, double y, double unit, const LetterLook& look);
// A word, centred on (cx, cy), in letter colours taken in turn from fills.
void PaintWord(Surface& s, const std::string& word, double cx, double cy, double unit,
               LetterLook look, const std::vector<Color>& fills, double gap = 0.9);

}  // namespace artgen

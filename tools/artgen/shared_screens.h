// The pictures and clips every skin shares: gui/ (icons, markers, the intro, the logo, the
// play symbol) and anims/ (the decorations and the bubble burst).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/art_output.h"
#include "tools/artgen/lettering.h"

namespace artgen {

void BuildSharedScreens(ArtOutput& out);

// The game's logo, "DOT" over "WEAVE", into folder: logo.png and a looping logo.act with a
// glint; the skins with a logo of their own call it with their look.
struct LogoLook {
    LetterLook letters;
    std::vector<Color> fills;   // letter colours, in turn
    Color glint{1, 1, 1, 1};    // the sweeping light
    Color backing{0, 0, 0, 0};  // a soft plate behind the letters, if any
    // Drawn over the letters (leaves, snow caps, a bat...); k is pixels per clip unit and
    // the letters' boxes are given in clip units (x, y of the top-left, width, height).
    std::function<void(Surface& s, double k, const std::vector<std::array<double, 4>>& boxes)>
        decorate;
};
void BuildLogo(ArtOutput& out, const std::string& folder, const LogoLook& look);
// Draws the logo's letters onto s (2 pixels per clip unit of a 520 x 300 clip).
void PaintLogo(Surface& s, const LogoLook& look);
LogoLook DefaultLogoLook();

}  // namespace artgen

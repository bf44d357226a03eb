// Shared painters: the board pieces, button faces, panels, tokens and board objects every
// skin starts from, styled by the skin's palette.
#pragma once

#include <string>

#include "tools/artgen/raster.h"
#include "tools/artgen/skin.h"

namespace artgen {

// Board pieces. A sheet is 4 x 4 frames of frame x frame pixels; shape code c sits in
// column c % 4, row c / 4. The game shows each frame inset by one pixel, so the frame's
// border repeats its inner edge (paths then join without seams).
Image PaintPieceSheet(const PieceStyle& style, bool second, int frame = 256);
// The blurred dark silhouettes of the same pieces (skins with dot shadows).
Image PaintShadowSheet(const PieceStyle& style, bool second, int frame = 256);
// One piece of shape code into the square (0, 0, size, size) of cr.
void PaintPiece(cairo_t* cr, double size, int code, const PieceStyle& style, bool second);

// Shared looks of the skin routines (SkinArt's defaults call these).
void PaintButton(Surface& s, const Palette& p, ButtonKind kind, ButtonState state);
void PaintPanel(Surface& s, const Palette& p);
void PaintCoin(Surface& s, const Palette& p);
void PaintBridge(Surface& s, const Palette& p);
void PaintTube(Surface& s, const Palette& p);
void PaintHand(Surface& s, const Palette& p);
// The volume slider: its track (filled: the part up to the knob) and its knob.
void PaintSliderTrack(Surface& s, const Palette& p, bool filled);
void PaintSliderKnob(Surface& s, const Palette& p);
// A four-pointed sparkle and a soft ring, white so clips can colour them.
void PaintSparkle(Surface& s);
void PaintRing(Surface& s, double width);

// Building blocks.
// A rounded box with a soft shadow, a vertical gradient from top to bottom, a rim and a
// glossy upper half; the box spans (x, y, w, h) of s.
struct BoxLook {
    Color top, bottom, rim;
    double radius = 0.25;    // of the smaller side
    double rimWidth = 0.04;  // of the smaller side
    double gloss = 0.35;     // alpha of the white sheen on the upper half
    double shadow = 0.35;    // alpha of the drop shadow
    double press = 0;        // 0..1: the face sinks and darkens
};
void PaintBox(Surface& s, double x, double y, double w, double h, const BoxLook& look);
// A button face of base colour in a state: pressed faces sink and darken, disabled ones lose
// their colour and most of their shine.
BoxLook ButtonLook(const Color& base, const Color& rim, double radius, double gloss,
                   ButtonState state);
// A desaturated, lighter copy of c for disabled faces.
Color Disabled(const Color& c);
// Speckles of light and dark over the whole surface (paper grain, stone, fabric), alpha
// strength, feature size in pixels, masked by what is already drawn.
void Grain(Surface& s, double strength, double size, uint32_t seed);

}  // namespace artgen

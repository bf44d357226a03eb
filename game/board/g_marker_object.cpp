// Markers.
#include "game/board/g_marker_object.h"

#include "game/board/dot_palette.h"
#include "game/progress/player_settings.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"

namespace {

// Draws one frame of a three-frame image over a cell, in a tint derived from the dot's colour. The
// constructor settles tint, frame and visibility once and Draw only reads them, so changing colour
// on an existing marker alters neither its tint nor its frame.
constexpr int32_t kTintShift = 120;  // how far the mark moves away from the dot's colour

uint8_t Shift(uint8_t channel, int32_t by) {
    return static_cast<uint8_t>(GfClampInt(channel + by, 0, 255));
}

}  // namespace

GMarkerObject::GMarkerObject(int32_t x, int32_t y, int32_t markerColour)
    : GGridObject(GGridKind::Marker, x, y), colour(markerColour), tint(TintFor(markerColour)) {
    AddClassName("GMarkerObject");
    SetName("MARKER");
    GfAssets* assets = GfAssets::Instance();
    image = assets != nullptr ? assets->GetImage("gui:marker1.png") : nullptr;
    frameSize = image != nullptr ? image->GetWidth() / 3 : 0;
    frameX = frameSize * FrameFor(colour);
    SetVisible(PlayerSettings2::Instance().Record().AreMarkersOn());
}

GfColorRGBA GMarkerObject::TintFor(int32_t colour) {
    const GfColorRGBA c = DotPalette::Get(colour);
    const int32_t mean = (c.r + c.g + c.b) / 3;
    // The mean picks the direction: (200, 180, 100) has mean 160, and 160 / 255 is above 0.5, so
    // 120 comes off each channel and clamping gives (80, 60, 0).
    const int32_t by = static_cast<float>(mean) / 255.0f > 0.5f ? -kTintShift : kTintShift;
    return GfColorRGBA(Shift(c.r, by), Shift(c.g, by), Shift(c.b, by), 255);
}

int32_t GMarkerObject::FrameFor(int32_t colour) {
    const int32_t c = colour & 15;  // 16 to 31 repeat 0 to 15
    if (c <= 6) {
        return 0;
    }
    // Colour 7 gets frame 2 together with 13 to 15; colour 23 is masked to 7 and so gets the same.
    return c >= 8 && c <= 12 ? 1 : 2;
}

void GMarkerObject::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    GfDraw* list = GetLayerDraw();
    if (canvas == nullptr || list == nullptr) {
        return;
    }
    const GfColorRGBA saved = canvas->GetColor();
    canvas->SetColor(tint);
    list->SetLayer(1);
    const float frame = static_cast<float>(frameSize);
    list->DrawImagePart(image, 0.0f, 0.0f, kCellSize, kCellSize, static_cast<float>(frameX), 0.0f,
                        frame, frame);
    // The canvas keeps its colour between draws, so the tint must not outlast this one.
    canvas->SetColor(saved);
}

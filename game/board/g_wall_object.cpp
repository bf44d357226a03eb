// Walls.
#include "game/board/g_wall_object.h"

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"

// Draws a wall as a translucent white square with one image frame on top. The constructor looks
// the image up once and takes a quarter of its width as the frame size, or 0 without an image;
// Draw stretches that frame over the whole cell.
GWallObject::GWallObject(int32_t x, int32_t y) : GGridObject(GGridKind::Wall, x, y) {
    AddClassName("GWallObject");
    SetName("WALL");
    GfAssets* assets = GfAssets::Instance();
    image = assets != nullptr ? assets->GetImage("skin:wall.png") : nullptr;
    frameSize = image != nullptr ? image->GetWidth() / 4 : 0;
}

void GWallObject::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    GfDraw* list = GetLayerDraw();
    if (canvas == nullptr || list == nullptr) {
        return;
    }
    const GfColorRGBA saved = canvas->GetColor();
    canvas->SetColor(GfColorRGBA(255, 255, 255, 50));
    list->SetLayer(0);
    list->FillRect(0.0f, 0.0f, kCellSize, kCellSize);
    // Restored before the image rather than at the end, so that the alpha of 50 applies to the
    // square alone.
    canvas->SetColor(saved);
    list->SetLayer(1);
    const float frame = static_cast<float>(frameSize);
    list->DrawImagePart(image, 0.0f, 0.0f, kCellSize, kCellSize, static_cast<float>(frameX),
                        static_cast<float>(frameY), frame, frame);
}

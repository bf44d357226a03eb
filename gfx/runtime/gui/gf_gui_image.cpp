// GfGuiImage: the chosen image, stretched or fitted without centring.
#include "gfx/runtime/gui/gf_gui_image.h"

#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_image.h"

// Draws one image per visual state over whatever the base view draws. Draw picks the state's
// image, works out the drawn size (the control's own, or a proportional fit inside it) and leaves
// colour and canvas work to DrawStateImage.
GfGuiImage::GfGuiImage(const GfVec2& position, const GfVec2& size, GfImage* image, int32_t alignH,
                       int32_t alignV)
    : GfGuiView(position, size, alignH, alignV), images(image) {
    AddClassName("GfGuiImage");
}

GfGuiImage::~GfGuiImage() = default;

GfGuiImage* GfGuiImage::Create(const GfVec2i& position, const GfVec2i& size, GfImage* image,
                               int32_t alignH, int32_t alignV) {
    return new (std::nothrow) GfGuiImage(position.ToVec2(), size.ToVec2(), image, alignH, alignV);
}

void GfGuiImage::Draw() {
    GfGuiView::Draw();
    const GfImage* image = images.Get(GetState());
    // DrawStateImage copes with null itself, but the fit below reads the image's size.
    if (image == nullptr) {
        return;
    }
    GfVec2 drawn = size;
    if (fitImage) {
        GfVec2 fit;
        const GfVec2 imageSize(static_cast<float>(image->GetWidth()),
                               static_cast<float>(image->GetHeight()));
        if (!GfGuiFitScale(GfGuiFit::Uniform, imageSize, size, &fit)) {
            return;  // an image without pixels has no proportions to keep
        }
        drawn = GfVec2(imageSize.x * fit.x, imageSize.y * fit.y);
    }
    // Starts at the local origin, so a fitted image leaves its spare room at the right or bottom.
    DrawStateImage(images, imageColors, GfRect(0.0f, 0.0f, drawn.x, drawn.y));
}

void GfGuiImage::ReleaseGraphics() {
    GfGuiView::ReleaseGraphics();
    // Draw then finds null and skips the image until a new one is set.
    images.DropImages();
}

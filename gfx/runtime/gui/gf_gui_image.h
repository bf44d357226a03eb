// GfGuiImage: an image per state, drawn from the control's top-left, stretched to the size
// or fitted inside it with its proportions.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_view.h"

class GfImage;

class GfGuiImage : public GfGuiView {
public:
    bool fitImage = false;  // keep the image's proportions inside the control
    GfGuiImageSet images;   // not owned
    GfGuiColorSet imageColors{true};

    GfGuiImage(const GfVec2& position, const GfVec2& size, GfImage* image, int32_t alignH,
               int32_t alignV);
    ~GfGuiImage() override;

    // Null when it cannot be allocated.
    static GfGuiImage* Create(const GfVec2i& position, const GfVec2i& size, GfImage* image,
                              int32_t alignH, int32_t alignV);

    void Draw() override;
    // Also drops the images, which it holds without their paths.
    void ReleaseGraphics() override;
};

// Particle drawing: sheet cells, sizes and centres through the converter, on the canvas.
#include "gfx/runtime/particles/gf_particle_renderer.h"

#include "gfx/core/gf_math.h"
#include "gfx/core/gf_transform.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_image.h"

// Draws a layer of particles as textured quads on the current canvas. Each particle's size and
// position pass through the converter, which is never null because a null argument selects the
// built-in identity one. Draw overrides canvas state as it goes and puts colour and transform back
// at the end, so layers drawn one after another do not affect each other through them.
void GfParticleRenderer::SetCoordsConverter(GfScreenCoordsConverter* newConverter) {
    converter = newConverter != nullptr ? newConverter : &identity;
}

GfDefaultParticleRenderer::GfDefaultParticleRenderer(GfScreenCoordsConverter* coordsConverter) {
    SetCoordsConverter(coordsConverter);
}

void GfDefaultParticleRenderer::Draw(const GfParticleList& particles) {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    const GfColorRGBA savedColour = canvas->GetColor();
    if (useFixedColour) {
        canvas->SetColor(fixedColour);
    }
    if (useBlendMode) {
        canvas->SetBlendMode(blendMode);
    }
    const GfTransform2D savedTransform = canvas->GetTransform();
    const int32_t uvLayout = canvas->GetUvLayout();

    // Images A, A, B, A give three primitives; a particle skipped for lack of an image does not
    // end the run.
    GfImage* open = nullptr;  // the image of the primitive being filled
    for (const GfParticle& p : particles) {
        GfImage* image = p.image;
        const int32_t imageWidth = image != nullptr ? image->GetWidth() : 0;
        const int32_t imageHeight = image != nullptr ? image->GetHeight() : 0;
        if (imageWidth <= 0 || imageHeight <= 0) {
            continue;
        }
        GfVec2 size(p.size.x * p.scale.x, p.size.y * p.scale.y);
        // Input and output are the same object, so a converter has to read both components before
        // it overwrites them.
        converter->ToScreenSize(&size, &size);
        GfVec2 centre;
        converter->ToScreenPosition(&centre, &p.position);
        if (rotate) {
            GfTransform2D turn;
            turn.SetRotationAbout(-p.rotation * kGfDegToRad, centre);
            // Composed from the saved transform rather than the canvas's current one, so turns do
            // not accumulate from particle to particle.
            canvas->SetTransform(savedTransform.After(turn));
        }
        if (!useFixedColour) {
            canvas->SetColor(p.colour);
        }
        // A grid of 0 (or less) counts as one cell.
        const int32_t columns = p.frameColumns > 0 ? p.frameColumns : 1;
        const int32_t rows = p.frameRows > 0 ? p.frameRows : 1;
        // Whole pixels per cell: 100 pixels in 3 columns give cells of 33, and the last pixel
        // column is never sampled.
        const int32_t cellWidth = imageWidth / columns;
        const int32_t cellHeight = imageHeight / rows;
        // Frames run row by row. In a 128x64 image with 4 columns and 2 rows, frame 6 is column 2,
        // row 1: sx 64, sy 32, so u and v are both 0.5.
        const float sx = static_cast<float>((p.frame % columns) * cellWidth);
        const float sy = static_cast<float>((p.frame / columns) * cellHeight);
        const float toU = 1.0f / static_cast<float>(imageWidth);
        const float toV = 1.0f / static_cast<float>(imageHeight);
        if (image != open) {
            if (open != nullptr) {
                canvas->EndPrimitive();
            }
            canvas->BeginPrimitive(image, 0);
            open = image;
        }
        canvas->AddQuad(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y,
                        sx * toU, sy * toV, static_cast<float>(cellWidth) * toU,
                        static_cast<float>(cellHeight) * toV, uvLayout);
    }
    if (open != nullptr) {
        canvas->EndPrimitive();
    }

    canvas->SetColor(savedColour);
    canvas->SetTransform(savedTransform);
    if (useBlendMode) {
        canvas->SetBlendMode(0);
    }
}

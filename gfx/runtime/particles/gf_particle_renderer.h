// GfParticleRenderer: draws one layer of particles; GfDefaultParticleRenderer draws each as
// its sprite-sheet cell centred on the particle.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/particles/gf_particle.h"

class GfParticleRenderer {
public:
    GfParticleRenderer() = default;
    virtual ~GfParticleRenderer() = default;
    GfParticleRenderer(const GfParticleRenderer&) = delete;
    GfParticleRenderer& operator=(const GfParticleRenderer&) = delete;

    virtual void Draw(const GfParticleList& particles) = 0;

    // Not owned; null selects the renderer's own identity converter.
    void SetCoordsConverter(GfScreenCoordsConverter* converter);
    GfScreenCoordsConverter* GetCoordsConverter() const { return converter; }

protected:
    GfScreenCoordsConverterNull identity;
    GfScreenCoordsConverter* converter = &identity;
};

// Draws on the canvas in the particles' order, one primitive per run of particles that share
// an image, under the transform in force. Afterwards the colour and transform are as before;
// with useBlendMode the blend mode is left at 0.
class GfDefaultParticleRenderer : public GfParticleRenderer {
public:
    explicit GfDefaultParticleRenderer(GfScreenCoordsConverter* converter = nullptr);

    void Draw(const GfParticleList& particles) override;

    GfColorRGBA fixedColour;  // drawn instead of each particle's colour when useFixedColour
    bool useFixedColour = false;
    bool rotate = false;  // turn each sprite by minus its rotation about its centre
    int32_t blendMode = 0;
    bool useBlendMode = false;
};

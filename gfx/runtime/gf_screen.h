// The engine's screen size and centre, and the screen coordinate converters.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"

// Maps between the units a client works in and screen units.
class GfScreenCoordsConverter {
public:
    virtual ~GfScreenCoordsConverter() = default;
    virtual void ToScreenPosition(GfVec2* out, const GfVec2* in) = 0;
    virtual void FromScreenPosition(GfVec2* out, const GfVec2* in) = 0;
    virtual void ToScreenSize(GfVec2* out, const GfVec2* in) = 0;
    virtual void FromScreenSize(GfVec2* out, const GfVec2* in) = 0;
};

// The identity: every conversion copies in to out.
class GfScreenCoordsConverterNull : public GfScreenCoordsConverter {
public:
    void ToScreenPosition(GfVec2* out, const GfVec2* in) override { *out = *in; }
    void FromScreenPosition(GfVec2* out, const GfVec2* in) override { *out = *in; }
    void ToScreenSize(GfVec2* out, const GfVec2* in) override { *out = *in; }
    void FromScreenSize(GfVec2* out, const GfVec2* in) override { *out = *in; }
};

// The size the scenes and their GUI roots work in (window pixels until the game sets its
// virtual screen).
GfVec2i GfGetScreenSize();
void GfSetScreenSize(int32_t width, int32_t height);
// Half the size in each direction, truncated toward zero.
GfVec2i GfGetScreenCenter();

// The screen size becomes the window's size (unchanged while there is no platform object),
// and the engine's converter is made (once; a second call keeps it).
void GfInitScreen();
// Deletes the engine's converter.
void GfShutdownScreen();
// The engine's converter; null outside GfInitScreen..GfShutdownScreen.
GfScreenCoordsConverter* GfGetScreenCoordsConverter();

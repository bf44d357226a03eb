// The engine's screen size and its one identity converter.
#include "gfx/runtime/gf_screen.h"

#include <new>

#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Holds the screen size that scenes read when they are built, and the single converter.
// GfInitScreen must run before either is useful, and a later GfSetScreenSize replaces the window's
// size.
int32_t gScreenWidth = 0;   // screen units
int32_t gScreenHeight = 0;  // screen units
GfScreenCoordsConverter* gConverter = nullptr;

}  // namespace

GfVec2i GfGetScreenSize() {
    return GfVec2i(gScreenWidth, gScreenHeight);
}

void GfSetScreenSize(int32_t width, int32_t height) {
    gScreenWidth = width;
    gScreenHeight = height;
}

GfVec2i GfGetScreenCenter() {
    return GfVec2i(gScreenWidth / 2, gScreenHeight / 2);
}

void GfInitScreen() {
    if (const GfxSystem* platform = GfxSystem::Instance()) {
        GfSetScreenSize(platform->GetWindowWidth(), platform->GetWindowHeight());
    }
    if (gConverter == nullptr) {
        // Stays null if allocation fails, so a later call tries again.
        gConverter = new (std::nothrow) GfScreenCoordsConverterNull;
    }
}

void GfShutdownScreen() {
    delete gConverter;
    // Cleared so that a later GfInitScreen makes a new converter.
    gConverter = nullptr;
}

GfScreenCoordsConverter* GfGetScreenCoordsConverter() {
    return gConverter;
}

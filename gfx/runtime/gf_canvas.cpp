// The canvas in use: an installed one, else the platform.
#include "gfx/runtime/gf_canvas.h"

#include "gfx/runtime/platform/gfx_system.h"

namespace {
GfCanvas* gInstalled = nullptr;
}  // namespace

GfCanvas* GfCanvas::Get() {
    if (gInstalled != nullptr) {
        return gInstalled;
    }
    return GfxSystem::Instance();
}

void GfCanvas::Install(GfCanvas* canvas) {
    gInstalled = canvas;
}

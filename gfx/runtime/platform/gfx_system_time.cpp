// The platform's clock and sleep, usable before and without a window.
#include <SDL.h>

#include "gfx/runtime/platform/gfx_system.h"

uint64_t GfxSystem::GetTicks() {
    return SDL_GetTicks64();
}

void GfxSystem::Sleep(uint32_t ms) {
    SDL_Delay(ms);
}

// GfxSystemImpl: the platform's private state, shared by the platform's own source files.
#pragma once

#include <cstdint>

#include "gfx/core/gf_file.h"
#include "gfx/core/gf_string.h"
#include "gfx/runtime/platform/gfx_settings.h"

struct SDL_Window;
class GfxRenderer;

struct GfxSystemImpl {
    // The preference folder as SDL gives it (ending in '/'); empty when there is none, and the
    // platform's own files then live in the working directory.
    GfString_c prefPath;
    // The drawable size last read from the window (all four equal).
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    // Made right after GLEW; null when start-up failed before it.
    GfxRenderer* renderer = nullptr;
    bool resumeFlag = false;  // nothing on this platform sets it
    bool quitRequested = false;
    GfxSettings settings;
    bool sdlStarted = false;
    // Window, context, GLEW and renderer all made.
    bool started = false;
    GfFileOpener previousOpener = nullptr;
};

// The live record; null outside the platform's lifetime.
GfxSystemImpl* GfxGetSystemImpl();

// A file of the platform's own (settings, storage) in the preference folder, or in the working
// directory when there is none: never at the file system's root.
GfString_c GfxPrefFilePath(const GfString_c& prefPath, const char* fileName);

// testpattern: a window drawn by the engine's loop, with a frame count and a screenshot for tests.
//
//   testpattern [--frames N] [--screenshot out.png]
//
// --frames N draws N frames and exits 0; --screenshot writes the last frame drawn (read back
// before the swap) as PNG. Without --frames it runs until the window is closed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/runtime/gf_application.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tools/testpattern/pattern.h"

namespace {

struct Options {
    long frames = 0;  // 0: until closed
    std::string screenshot;
};

bool SavePng(const std::string& path, std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    // Bytes R, G, B, A in memory.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

class TestPatternApp : public GfApplication {
public:
    explicit TestPatternApp(const Options& options) : options_(options) {}

    bool Failed() const { return failed_; }

    void AfterDraw() override {
        GfxSystem* gfx = GfxSystem::Instance();
        DrawTestPattern(gfx);
        ++framesDrawn_;
        const bool last = options_.frames > 0 && framesDrawn_ >= options_.frames;
        if (last && !options_.screenshot.empty()) {
            std::vector<uint8_t> pixels;
            int32_t width = 0;
            int32_t height = 0;
            if (!gfx->ReadPixels(&pixels, &width, &height) ||
                !SavePng(options_.screenshot, pixels, width, height)) {
                std::printf("testpattern: cannot write %s\n", options_.screenshot.c_str());
                failed_ = true;
            }
        }
        if (last) {
            gfx->RequestQuit();
        }
    }

private:
    Options options_;
    long framesDrawn_ = 0;
    bool failed_ = false;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options->frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || options->frames < 1) {
                return false;
            }
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options->screenshot = argv[++i];
        } else {
            return false;
        }
    }
    // A screenshot needs a last frame.
    if (!options->screenshot.empty() && options->frames == 0) {
        options->frames = 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: testpattern [--frames N] [--screenshot out.png]\n");
        return 2;
    }
    TestPatternApp app(options);
    const bool ran = app.Run();
    ReleaseTestPattern();
    if (!ran) {
        return 1;
    }
    return app.Failed() ? 1 : 0;
}

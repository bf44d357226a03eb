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

namespace {

struct Options {
    long frames = 0;  // 0: until closed
    std::string screenshot;
};

// Seven bars of the classic colours above a grey ramp and a frame around the whole.
void DrawPattern(GfxSystem* gfx) {
    const float w = static_cast<float>(gfx->GetWindowWidth());
    const float h = static_cast<float>(gfx->GetWindowHeight());
    static const GfColorRGBA kBars[] = {
        {255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
        {255, 0, 255, 255},   {255, 0, 0, 255},   {0, 0, 255, 255},
    };
    const int barCount = static_cast<int>(sizeof(kBars) / sizeof(kBars[0]));
    const float barWidth = w / static_cast<float>(barCount);
    for (int i = 0; i < barCount; ++i) {
        gfx->SetColor(kBars[i]);
        gfx->FillRect(barWidth * static_cast<float>(i), 0.0f, barWidth, h * 0.66f);
    }
    const int steps = 8;
    const float stepWidth = w / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        uint8_t grey = static_cast<uint8_t>(i * 255 / (steps - 1));
        gfx->SetColor(GfColorRGBA(grey, grey, grey, 255));
        gfx->FillRect(stepWidth * static_cast<float>(i), h * 0.66f, stepWidth, h * 0.34f);
    }
    gfx->SetColor(GfColorRGBA(255, 128, 0, 255));
    gfx->DrawRect(0.5f, 0.5f, w - 1.0f, h - 1.0f);
    gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
}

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
        DrawPattern(gfx);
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
    if (!app.Run()) {
        return 1;
    }
    return app.Failed() ? 1 : 0;
}

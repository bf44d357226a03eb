// A hidden SDL window with an OpenGL 2.1 context and a renderer, for the GL tests.
#pragma once

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/runtime/platform/gfx_renderer.h"

struct GfxGlPixel {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline bool GfxNear(const GfxGlPixel& p, int r, int g, int b, int tolerance = 2) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const GfxGlPixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A grey point light without specular, its falloff constant 1 and nothing else.
inline GfxLight GfxGreyLight(float x, float y, float height, uint8_t level = 255) {
    GfxLight light;
    light.x = x;
    light.y = y;
    light.height = height;
    light.color = GfColorRGBA(level, level, level, 255);
    light.falloffConstant = 1.0f;
    return light;
}

class GfxGlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    // One window and context for the whole suite: opening and closing X connections
    // test after test is what a display server is least happy about.
    static void SetUpTestSuite() {
        // GLEW finds its entry points through GLX.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        GfxRequestGlAttributes();  // the game's own context
        window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            return;
        }
        glewExperimental = GL_TRUE;
        glewReady = glewInit() == GLEW_OK;
    }

    static void TearDownTestSuite() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        SDL_Quit();
    }

    void SetUp() override {
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_NE(context, nullptr) << SDL_GetError();
        ASSERT_TRUE(glewReady);
        renderer = GfxRenderer::Create(kWidth, kHeight);
        ASSERT_NE(renderer, nullptr);
    }

    void TearDown() override {
        delete renderer;
        renderer = nullptr;
    }

    // Flushes and reads the back buffer, top row first, RGBA.
    std::vector<uint8_t> Frame() {
        renderer->FlushBatches();
        std::vector<uint8_t> rows(static_cast<size_t>(kWidth * kHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<uint8_t> flipped(rows.size());
        size_t stride = static_cast<size_t>(kWidth * 4);
        for (int y = 0; y < kHeight; ++y) {
            std::copy(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                      rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                      flipped.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * stride));
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return flipped;
    }

    static GfxGlPixel At(const std::vector<uint8_t>& frame, int x, int y) {
        size_t i = static_cast<size_t>((y * kWidth + x) * 4);
        return GfxGlPixel{frame[i], frame[i + 1], frame[i + 2]};
    }

    // RGB only: alpha writes are off after BeginFrame.
    static bool SameRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                        int* firstDifference) {
        for (size_t i = 0; i < a.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
                *firstDifference = static_cast<int>(i / 4);
                return false;
            }
        }
        return true;
    }

    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
    static inline bool glewReady = false;
    GfxRenderer* renderer = nullptr;
};

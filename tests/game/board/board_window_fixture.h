// A real 1024 x 600 window in a temporary working folder, with the game's aliases and the
// step the board reads, for drawing boards and reading the frames back.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_image_fixture.h"

struct BoardRgb {
    int r, g, b;
};

inline bool BoardNear(const BoardRgb& p, const GfColorRGBA& c, int tolerance = 6) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
           std::abs(p.b - c.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const BoardRgb& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class BoardWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 600;

    // After the subclass has written what it needs into folder's data/.
    void OpenWindow() {
        ASSERT_TRUE(folder.WriteWindowSettings("BoardTest", kWidth, kHeight));
        setenv("XDG_DATA_HOME", folder.root.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
        GfAssets::Instance()->AddAlias("screen", "screen/high");
        GfAssets::Instance()->AddAlias("gui", "screen:gui");
        GfSetScreenSize(kWidth, kHeight);
        GfFrameClock::Instance().SetLastStepMs(33);
    }
    void TearDown() override {
        GfFrameClock::Instance().Reset();
        if (platform != nullptr) {
            GfxSystem::Destroy();
        }
    }

    // A frame cleared to black and drawn, read back before it is shown.
    std::vector<uint8_t> Capture(const std::function<void()>& draw) {
        std::vector<uint8_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        draw();
        EXPECT_TRUE(platform->ReadPixels(&pixels, &w, &h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        platform->Present();
        return pixels;
    }
    static BoardRgb Pixel(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return BoardRgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static void SavePng(const std::vector<uint8_t>& pixels, const std::string& path) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(const_cast<uint8_t*>(pixels.data()), kWidth,
                                                        kHeight, 32, kWidth * 4, 0x000000FFu,
                                                        0x0000FF00u, 0x00FF0000u, 0xFF000000u);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
    }

    // Declared before the folder, which moves into a temporary working folder when made.
    std::filesystem::path startFolder = std::filesystem::current_path();
    GfImageFolder folder;
    GfxSystem* platform = nullptr;
};

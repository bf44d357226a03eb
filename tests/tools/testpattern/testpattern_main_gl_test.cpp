// The testpattern program as a smoke test: it runs in a real window for a few frames, exits
// 0, and its screenshot shows the pattern. Only the parts whose pixels are known are checked
// (colour bars, grey ramp, the checker, the blend swatches, the lit checker's light), so
// whatever is added to the empty bands between them changes nothing here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/core/gf_color.h"
#include "tests/tools/data/tool_test_support.h"

namespace {

using tooltest::Quote;
using tooltest::ScratchDir;
using tooltest::WriteFile;

constexpr int kWidth = 320;  // the window the settings below ask for
constexpr int kHeight = 240;

struct Shot {
    SDL_Surface* surface = nullptr;  // RGBA32
    ~Shot() { SDL_FreeSurface(surface); }

    GfColorRGBA At(int x, int y) const {
        const uint8_t* p =
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return GfColorRGBA(p[0], p[1], p[2], 255);
    }
};

::testing::AssertionResult Near(const GfColorRGBA& got, const GfColorRGBA& want, int x, int y) {
    auto off = [](uint8_t a, uint8_t b) { return std::abs(static_cast<int>(a) - b) > 3; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g)
               << ", " << int(got.b) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
               << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Source (255, 96, 0) at alpha 192 over white and over black, per blend mode.
struct Swatch {
    GfColorRGBA overWhite;
    GfColorRGBA overBlack;
};

GfColorRGBA Over(float alpha, float dst) {
    auto mix = [&](float src) {
        return static_cast<uint8_t>(src * alpha + dst * (1.0f - alpha) + 0.5f);
    };
    return GfColorRGBA(mix(255.0f), mix(96.0f), mix(0.0f), 255);
}

TEST(TestPatternProgram, RunsItsFramesAndItsLastFrameShowsThePattern) {
    ScratchDir dir;
    WriteFile(dir / "data/gfx.settings",
              "appName = TestPattern\rwindowMode = default\r"
              "windowWidth = 320\rwindowHeight = 240\r");
    WriteFile(dir / "data/gfx_en.json", "{ \"windowCaption\": \"Test pattern\" }");
    const std::string shotPath = (dir / "shot.png").string();
    const std::string command = "cd " + Quote(dir.Path().string()) +
                                " && XDG_DATA_HOME=" + Quote((dir / "xdg").string()) +
                                " SDL_AUDIODRIVER=dummy " + Quote(TESTPATTERN_EXE) +
                                " --frames 5 --screenshot " + Quote(shotPath) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Shot shot;
    SDL_Surface* loaded = IMG_Load(shotPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    shot.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.surface->w, kWidth);
    ASSERT_EQ(shot.surface->h, kHeight);

    // Seven colour bars over the top 30%.
    const GfColorRGBA bars[7] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
                                 {0, 255, 0, 255},     {255, 0, 255, 255}, {255, 0, 0, 255},
                                 {0, 0, 255, 255}};
    for (int i = 0; i < 7; ++i) {
        const int x = (2 * i + 1) * kWidth / 14;
        const int y = kHeight * 15 / 100;
        EXPECT_TRUE(Near(shot.At(x, y), bars[i], x, y)) << "bar " << i;
    }
    // Eight grey steps over the bottom 10%.
    for (int i = 0; i < 8; ++i) {
        const int x = (2 * i + 1) * kWidth / 16;
        const int y = kHeight * 95 / 100;
        const uint8_t grey = static_cast<uint8_t>(i * 255 / 7);
        EXPECT_TRUE(Near(shot.At(x, y), GfColorRGBA(grey, grey, grey, 255), x, y)) << "step " << i;
    }

    // The middle row: four 64-pixel squares, one per quarter, from y = 112.
    const int top = 112;
    auto left = [](int column) { return column * kWidth / 4 + 8; };
    // The checker, one texel to a pixel: 8-pixel squares, light at the top left.
    const GfColorRGBA light(235, 235, 235, 255), dark(40, 90, 200, 255);
    for (int sx = 0; sx < 8; sx += 3) {
        for (int sy = 0; sy < 8; sy += 3) {
            const int x = left(0) + sx * 8 + 4;
            const int y = top + sy * 8 + 4;
            EXPECT_TRUE(Near(shot.At(x, y), (sx + sy) % 2 == 0 ? light : dark, x, y));
        }
    }
    // The blend swatches, two by two: white over black, the source over the middle of both.
    const float alpha = 192.0f / 255.0f;
    const Swatch swatches[4] = {
        {Over(alpha, 255.0f), Over(alpha, 0.0f)},
        {Over(alpha / 2.0f, 255.0f), Over(alpha / 2.0f, 0.0f)},
        {GfColorRGBA(255, 255, 255, 255), GfColorRGBA(192, 72, 0, 255)},
        {GfColorRGBA(255, 96, 0, 255), GfColorRGBA(0, 0, 0, 255)},
    };
    for (int mode = 0; mode < 4; ++mode) {
        const int x = left(1) + (mode % 2) * 35 + 14;
        const int y = top + (mode / 2) * 35;
        EXPECT_TRUE(Near(shot.At(x, y + 9), swatches[mode].overWhite, x, y + 9)) << "mode " << mode;
        EXPECT_TRUE(Near(shot.At(x, y + 20), swatches[mode].overBlack, x, y + 20))
            << "mode " << mode;
        EXPECT_TRUE(Near(shot.At(x - 12, y + 3), GfColorRGBA(255, 255, 255, 255), x - 12, y + 3));
    }
    // The lit checker: a light square near the light far brighter than one in the far corner.
    const GfColorRGBA nearLight = shot.At(left(3) + 19, top + 19);
    const GfColorRGBA farCorner = shot.At(left(3) + 59, top + 59);
    EXPECT_GT(nearLight.r, farCorner.r + 60) << int(nearLight.r) << " vs " << int(farCorner.r);
    EXPECT_GT(farCorner.r, 20);  // the dim ambient pass
}

}  // namespace

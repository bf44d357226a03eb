// The testpattern program as a smoke test: it runs in a real window for a few frames, exits
// 0, and its screenshot shows the pattern. Only the parts whose pixels are known are checked
// (colour bars, grey ramp, the checker, the blend swatches, the lit checker's light), so
// whatever is added to the empty bands between them changes nothing here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/core/gf_color.h"
#include "tests/tools/data/tool_test_support.h"

namespace {

using tooltest::Quote;
using tooltest::ScratchDir;
using tooltest::WriteFile;

constexpr int kWidth = 1024;  // the window the settings below ask for: the game's screen
constexpr int kHeight = 600;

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
              "windowWidth = 1024\rwindowHeight = 600\r");
    WriteFile(dir / "data/gfx_en.json", "{ \"windowCaption\": \"Test pattern\" }");
    // The clip and the text come from the built archives, as the game's do.
    for (const char* archive : {"screen.data", "locale.data"}) {
        std::filesystem::create_symlink(std::filesystem::path(GF_DATA_DIR) / archive,
                                        dir / "data" / archive);
    }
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

    // The pattern's rows, as it lays them out: bars over the top 18%, a middle row of four
    // five squares from 18% to 56%, text below, eight grey steps over the bottom 8%.
    const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
    const float rowTop = h * 0.18f, rowHeight = h * 0.38f;
    const float size = std::fmin(w / 5.0f, rowHeight) * 0.85f;
    const float topF = rowTop + (rowHeight - size) * 0.5f;
    auto px = [](float v) { return static_cast<int>(v); };

    const GfColorRGBA bars[7] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
                                 {0, 255, 0, 255},     {255, 0, 255, 255}, {255, 0, 0, 255},
                                 {0, 0, 255, 255}};
    for (int i = 0; i < 7; ++i) {
        const int x = (2 * i + 1) * kWidth / 14;
        const int y = px(rowTop * 0.5f);
        EXPECT_TRUE(Near(shot.At(x, y), bars[i], x, y)) << "bar " << i;
    }
    for (int i = 0; i < 8; ++i) {
        const int x = (2 * i + 1) * kWidth / 16;
        const int y = px(h * 0.96f);
        const uint8_t grey = static_cast<uint8_t>(i * 255 / 7);
        EXPECT_TRUE(Near(shot.At(x, y), GfColorRGBA(grey, grey, grey, 255), x, y)) << "step " << i;
    }

    // The middle row: a square of `size` pixels centred in each quarter.
    auto leftF = [&](int column) {
        return w / 5.0f * static_cast<float>(column) + (w / 5.0f - size) * 0.5f;
    };
    const float texel = size / 64.0f;  // the checker's 64 texels over the square
    // The checker: 8-texel squares, light at the top left, sampled at their centres.
    const GfColorRGBA light(235, 235, 235, 255), dark(40, 90, 200, 255);
    for (int sx = 0; sx < 8; sx += 3) {
        for (int sy = 0; sy < 8; sy += 3) {
            const int x = px(leftF(0) + (static_cast<float>(sx) * 8.0f + 4.0f) * texel);
            const int y = px(topF + (static_cast<float>(sy) * 8.0f + 4.0f) * texel);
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
    const float swatch = size * 0.45f;
    for (int mode = 0; mode < 4; ++mode) {
        const float sl = leftF(1) + static_cast<float>(mode % 2) * size * 0.55f;
        const float st = topF + static_cast<float>(mode / 2) * size * 0.55f;
        const int x = px(sl + swatch * 0.5f);
        const int upper = px(st + swatch * 0.35f);  // inside the source, over white
        const int lower = px(st + swatch * 0.65f);  // inside the source, over black
        EXPECT_TRUE(Near(shot.At(x, upper), swatches[mode].overWhite, x, upper)) << "mode " << mode;
        EXPECT_TRUE(Near(shot.At(x, lower), swatches[mode].overBlack, x, lower)) << "mode " << mode;
        const int gx = px(sl + swatch * 0.08f), gy = px(st + swatch * 0.08f);  // bare white ground
        EXPECT_TRUE(Near(shot.At(gx, gy), GfColorRGBA(255, 255, 255, 255), gx, gy));
    }
    // The lit checker: a light square near the light far brighter than one in the far corner.
    const GfColorRGBA nearLight = shot.At(px(leftF(3) + 20.0f * texel), px(topF + 20.0f * texel));
    const GfColorRGBA farCorner = shot.At(px(leftF(3) + 60.0f * texel), px(topF + 60.0f * texel));
    EXPECT_GT(nearLight.r, farCorner.r + 60) << int(nearLight.r) << " vs " << int(farCorner.r);
    EXPECT_GT(farCorner.r, 20);  // the dim ambient pass

    // The playing clip: the game's logo, coloured letters on black, inside the fifth square
    // and nowhere in the gap between it and the fourth.
    int lit = 0, total = 0;
    for (int y = px(topF); y < px(topF + size); ++y) {
        for (int x = px(leftF(4)); x < px(leftF(4) + size); ++x) {
            const GfColorRGBA c = shot.At(x, y);
            lit += (c.r + c.g + c.b > 90) ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(lit, total / 20) << lit << " of " << total << " pixels of the clip's square lit";
    for (int y = px(topF); y < px(topF + size); y += 4) {
        const int x = px(leftF(4) - (w / 5.0f - size) * 0.25f);
        EXPECT_TRUE(Near(shot.At(x, y), GfColorRGBA(0, 0, 0, 255), x, y)) << "left of the clip";
    }
}

}  // namespace

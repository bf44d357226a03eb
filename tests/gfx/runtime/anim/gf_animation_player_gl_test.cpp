// A clip read from its file, fitted to a box by the player and drawn in a real window:
// the frame read back holds the cell's inside exactly where the fit puts it.
#include "gfx/runtime/anim/gf_animation_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

class Box : public GfAnimationOwner {
public:
    GfVec2 GetSize() const override { return GfVec2(200, 60); }
};

struct Rgb {
    int r, g, b;
};

class GfPlayerPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.WriteWindowSettings("AnimTest", 320, 240));
        // Two 16 x 16 cells side by side, each with a magenta ring that must never show:
        // red inside the first, green inside the second.
        ASSERT_TRUE(folder.WriteRingedSheet(
            "anims/sheet.png", 16, {GfColorRGBA(255, 0, 0, 255), GfColorRGBA(0, 255, 0, 255)}));
        // 64 x 32, one layer on cell 0 until frame 12, then cell 1.
        ASSERT_TRUE(folder.WriteText(
            "anims/box.act",
            "1.000000,24,1.000000,1.000000,64,32,0,0,0,0,64,32,1\n"
            "\"box\",\"\",3\n"
            "0,\"\",\"Sheet.png\",1,2,0,0,0,64,32,0,0,0.000000,1,255,255,255,255,0\n"
            "12,\"\",\"sheet.png\",1,2,1,0,0,64,32,0,0,0.000000,1,255,255,255,255,0\n"
            "24\n"));
        setenv("XDG_DATA_HOME", folder.root.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
    }
    void TearDown() override { GfxSystem::Destroy(); }

    // Draws the player at (40, 100) on black and reads the frame back.
    void DrawAt(GfAnimationPlayer& player) {
        ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        platform->SetTransform(GfTransform2D::Translation(40, 100));
        player.Draw();
        platform->SetTransform(GfTransform2D());
        ASSERT_TRUE(platform->ReadPixels(&pixels, &width, &height));
        platform->Present();
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Every pixel of the box has the colour, but for an edge of half a texel of the 14-pixel
    // inset cell (and one pixel more) where filtering blends in the ring; every pixel 2 or
    // more outside the box is black. Without the inset the ring would fill a whole texel.
    void ExpectBox(int w, int h, Rgb want) const {
        const int bandX = (w + 27) / 28 + 1;
        const int bandY = (h + 27) / 28 + 1;
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb p = At(x, y);
                const int bx = x - 40, by = y - 100;
                const bool inside = bx >= bandX && bx < w - bandX && by >= bandY && by < h - bandY;
                const bool outside = bx < -2 || bx >= w + 2 || by < -2 || by >= h + 2;
                if (inside && (std::abs(p.r - want.r) > 8 || std::abs(p.g - want.g) > 8 ||
                               std::abs(p.b - want.b) > 8)) {
                    if (wrongInside++ == 0) {
                        ADD_FAILURE() << "inside at " << x << "," << y << ": " << p.r << " " << p.g
                                      << " " << p.b;
                    }
                }
                if (outside && (p.r > 8 || p.g > 8 || p.b > 8)) {
                    if (wrongOutside++ == 0) {
                        ADD_FAILURE() << "outside at " << x << "," << y << ": " << p.r << " " << p.g
                                      << " " << p.b;
                    }
                }
            }
        }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
    }

    GfImageFolder folder;
    GfxSystem* platform = nullptr;
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

TEST_F(GfPlayerPixels, ClipFittedToABoxShowsItsCellsInsideTheBox) {
    GfAnimationClip* clip = GfAssets::Instance()->GetAnimationClip("anims/box.act");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->GetLayers().count, 1);
    Box box;
    const struct {
        GfAnimationFit fit;
        int w, h;
    } fits[] = {
        {GfAnimationFit::Uniform, 120, 60},  // 64 x 32 by min(200 / 64, 60 / 32) = 1.875
        {GfAnimationFit::Stretch, 200, 60},
        {GfAnimationFit::Height, 120, 60},
        {GfAnimationFit::None, 64, 32},
    };
    for (const auto& f : fits) {
        SCOPED_TRACE(static_cast<int>(f.fit));
        GfAnimationPlayer player(&box);
        player.SetFitMode(f.fit);
        ASSERT_NE(player.AddAnimation("main", clip, GfPlayMode::Once), nullptr);
        player.Play("main");
        DrawAt(player);
        ASSERT_EQ(width, 320);
        ExpectBox(f.w, f.h, Rgb{255, 0, 0});
        player.Update(0.5f);  // frame 12: the second cell
        DrawAt(player);
        ExpectBox(f.w, f.h, Rgb{0, 255, 0});
    }
}

}  // namespace

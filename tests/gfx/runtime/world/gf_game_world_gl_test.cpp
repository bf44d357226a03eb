// A world drawn in a real window through a view that doubles it: an animated object, a
// square drawn by a lower object and particles in a higher layer, read back from the frame.
#include "gfx/runtime/world/gf_game_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_emitter.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_object.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// Channels are signed ints, so Near can subtract them in either direction. The fourth byte of a
// pixel is not kept.
struct Rgb {
    int r, g, b;
};

// Each channel may be off by up to 8, so 247 still passes for 255 and 246 fails. This leaves room
// for small rounding differences in the rendering.
bool Near(const Rgb& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
}

// Every emission puts one particle of the image at the same spot of the object.
class SpotEmitter : public GfParticleEmitter {
public:
    // Start() is called here because the test prewarms the system right after building it and does
    // not start the emitter itself.
    SpotEmitter(GfImage* sprite, const GfVec2& where, float side)
        : GfParticleEmitter(10), image(sprite), spot(where), size(side) {
        Start();
    }
    // The position is relative to the object and is the particle's centre: spot (10, 10) on an
    // object at (90, 40) is world (100, 50), screen (200, 100). The lifetime of 100 s far outlasts
    // the prewarm and the test's updates, so no particle expires between the two frames.
    void Emit(IParticleContainer* container) override {
        GfParticle p;
        p.image = image;
        p.position = spot;
        p.size = GfVec2(size, size);
        p.lifetime = 100.0f;
        container->AddParticle(0, p);
    }
    GfImage* image;
    GfVec2 spot;
    float size;
};

// Fills a square of its own in its Draw.
class Square : public GfGameObject {
public:
    // The rectangle is in the object's own coordinates. At position (15, 45) it covers world (15,
    // 45) to (25, 55), which the doubling view turns into screen (30, 90) to (50, 110).
    void Draw() override {
        GfCanvas* canvas = GfCanvas::Get();
        canvas->SetColor(GfColorRGBA(0, 0, 255, 255));
        canvas->FillRect(0, 0, 10, 10);
    }
};

class GfWorldPixels : public ::testing::Test {
protected:
    // The files and the environment are prepared before GfxSystem::Create. A failed ASSERT here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(folder.WriteWindowSettings("WorldTest", 320, 240));
        // Two 16 x 16 cells: red, then yellow.
        ASSERT_TRUE(folder.WriteRingedSheet(
            "anims/square.png", 16, {GfColorRGBA(255, 0, 0, 255), GfColorRGBA(255, 255, 0, 255)}));
        ASSERT_TRUE(folder.WritePng("anims/white.png", 8, 8,
                                    [](int, int) { return GfColorRGBA(255, 255, 255, 255); }));
        // 20 x 20: cell 0 until frame 12 (0.5 s), then cell 1.
        ASSERT_TRUE(folder.WriteText(
            "anims/square.act",
            "1.000000,24,1.000000,1.000000,20,20,0,0,0,0,20,20,1\n"
            "\"square\",\"\",3\n"
            "0,\"\",\"square.png\",1,2,0,0,0,20,20,0,0,0.000000,1,255,255,255,255,0\n"
            "12,\"\",\"square.png\",1,2,1,0,0,20,20,0,0,0.000000,1,255,255,255,255,0\n"
            "24\n"));
        setenv("XDG_DATA_HOME", folder.root.c_str(), 1);
        // SDL's dummy audio driver lets the test run on a machine without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
        GfSetScreenSize(320, 240);
        // A fixed step makes the animation time depend on the number of updates and not on how
        // fast the machine is.
        GfFrameClock::Instance().SetLastStepMs(33);
    }
    // The clock is a singleton that outlives the test, so it is reset to keep the fixed step from
    // reaching later tests.
    void TearDown() override {
        GfFrameClock::Instance().Reset();
        GfxSystem::Destroy();
    }

    // The pixels are read before Present, because the back buffer's content is not dependable
    // after a swap. A failed ASSERT leaves only this helper and the calling test goes on.
    void DrawFrame(GfGameWorld& world) {
        ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        world.Draw();
        ASSERT_TRUE(platform->ReadPixels(&pixels, &width, &height));
        platform->Present();
    }
    // Needs an earlier DrawFrame and a point inside the frame. Rows are width pixels of four
    // bytes: (60, 110) at width 320 starts at byte (110 * 320 + 60) * 4 = 141040.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    GfImageFolder folder;
    GfxSystem* platform = nullptr;
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// The world is a local, so it and its objects are gone before TearDown destroys the graphics
// system.
TEST_F(GfWorldPixels, LayersDrawInZOrderThroughTheViewAndTheAnimationAdvancesWithTheWorld) {
    GfAnimationClip* clip = GfAssets::Instance()->GetAnimationClip("anims/square.act");
    GfImage* white = GfAssets::Instance()->GetImage("anims/white.png");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(white, nullptr);

    GfGameWorld world;
    world.SetView(GfVec2(160, 120), GfRect(0, 0, 160, 120), false);  // twice the size
    // z 10: the animated square, world (20, 50) to (40, 70), screen (40, 100) to (80, 140).
    auto* animated = new GfGameObject;
    animated->SetPosition(GfVec2(20, 50));
    animated->SetSize(GfVec2(20, 20));
    animated->GetPlayer()->AddAnimation("main", clip, GfPlayMode::Once);
    animated->GetPlayer()->Play("main");
    world.AddObject(animated, 10);
    // z 5, added later: a blue square under the animated one, screen (30, 90) to (50, 110).
    auto* below = new Square;
    below->SetPosition(GfVec2(15, 45));
    world.AddObject(below, 5);
    // z 20: green particles, one spot apart at screen (188, 88) to (212, 112), one over the
    // animated square's corner at (60, 120) to (80, 140).
    for (const GfVec2& at : {GfVec2(90, 40), GfVec2(35, 65)}) {
        auto* sparks = new GfGameObject;
        sparks->SetPosition(at);
        // The first object gets size 12 centred on world (100, 50). The second gets size 10
        // centred on its own position (35, 65), so it covers world (30, 60) to (40, 70).
        const bool apart = at.x > 50;
        auto* system = new GfParticleSystem(
            new SpotEmitter(white, apart ? GfVec2(10, 10) : GfVec2(0, 0), apart ? 12.0f : 10.0f),
            new GfDefaultParticleRenderer);
        const GfColorRGBA green(0, 255, 0, 255);
        system->AddController(new GfColorParticleController3(green, green, green));
        // Runs the system ahead by one second so that particles already exist in the first frame,
        // after a single 33 ms update.
        system->Prewarm(1.0f);
        sparks->GetParticles().AddSystem(system);
        world.AddObject(sparks, 20);
    }

    // Added objects join their layers only in an update, so without this one the frame would be
    // empty.
    world.Update();
    DrawFrame(world);
    ASSERT_EQ(width, 320);
    EXPECT_TRUE(Near(At(60, 110), 255, 0, 0)) << "the animated square, cell 0";
    EXPECT_TRUE(Near(At(200, 100), 0, 255, 0)) << "particles";
    EXPECT_TRUE(Near(At(75, 135), 0, 255, 0)) << "particles over the square";
    // This point lies in both squares. Red shows because z 10 is drawn after z 5, although the
    // blue square was added later.
    EXPECT_TRUE(Near(At(45, 105), 255, 0, 0)) << "the square over the lower layer";
    EXPECT_TRUE(Near(At(34, 94), 0, 0, 255)) << "the lower layer where it is not covered";
    EXPECT_TRUE(Near(At(300, 10), 0, 0, 0)) << "background";
    EXPECT_TRUE(Near(At(120, 100), 0, 0, 0)) << "between";
    EXPECT_TRUE(Near(At(214, 100), 0, 0, 0)) << "beside the particles";

    // These 16 steps alone make 0.528 s, and 0.561 s with the first update, so cell 1 is due
    // either way while the one-second clip is still running.
    for (int i = 0; i < 16; ++i) {  // past 0.5 s
        world.Update();
    }
    DrawFrame(world);
    EXPECT_TRUE(Near(At(60, 110), 255, 255, 0)) << "the animated square, cell 1";
    EXPECT_TRUE(Near(At(75, 135), 0, 255, 0));
    EXPECT_TRUE(Near(At(44, 118), 255, 255, 0)) << "no ring of the cell shows";
}

}  // namespace

// Each skin's backdrop in a real 1024 x 600 window with the shipped art, read back after some
// seconds of running: the background covers the screen, the decorations and effects show and
// move, and the overlay tints everything in the skins that have one. The frames are saved as
// backdrop-<skin>.png (in the build's docs folder, or $GF_DOCS_DIR).
#include "game/skins/game_skin_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"

namespace {

// At 1024 x 600 a frame holds 614,400 pixels, and the limits in the test below are shares of that.
constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kStepsPerSecond = 30;  // of 33 ms

using Frame = std::vector<uint8_t>;

// One test case: overlay decides whether hiding the overlay layer must change over half the
// picture or nothing at all.
struct Look {
    const char* skin;
    bool overlay;
};

bool SavePng(const std::string& path, Frame& rgba, int width, int height) {
    // The surface borrows the frame's memory instead of copying it, so rgba must hold width *
    // height * 4 bytes and outlive the surface; SDL_FreeSurface leaves those pixels alone. The
    // masks read red from the lowest byte, which is R, G, B, A order in memory on a little-endian
    // machine.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(rgba.data(), width, height, 32, width * 4, 0x000000FFu,
                                 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Pixels whose red, green or blue differ by more than a faint shade.
int Differing(const Frame& a, const Frame& b) {
    int count = 0;
    // Writing i + 3 < size() keeps the unsigned arithmetic from wrapping on an empty frame. Frames
    // of unequal length are compared only as far as the shorter one goes.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        // The bytes are promoted to int before the subtraction, so it can go negative. A
        // difference of 24 still counts as the same, 25 does not.
        if (std::abs(a[i] - b[i]) > 24 || std::abs(a[i + 1] - b[i + 1]) > 24 ||
            std::abs(a[i + 2] - b[i + 2]) > 24) {
            ++count;
        }
    }
    return count;
}

// Counts pixels that are exactly black, whatever their alpha. Draw clears to black first, so a
// spot nothing has painted is counted.
int Black(const Frame& frame) {
    int count = 0;
    for (size_t i = 0; i + 3 < frame.size(); i += 4) {
        count += frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 0 ? 1 : 0;
    }
    return count;
}

class Backdrop : public GfLoopWindowTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            EnterWindowFolder("backdrop_gl_test", "BackdropTest", nullptr, kWidth, kHeight));
        std::filesystem::create_symlink(GF_DATA_DIR "/screen.data", "data/screen.data");
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
        ASSERT_TRUE(platform->IsStarted());
        GfAssets* assets = GfAssets::Instance();
        ASSERT_TRUE(assets->AddAlias("screen", "screen/high"));
        ASSERT_TRUE(assets->MountArchive("screen.data"));
        GfSetScreenSize(kWidth, kHeight);
        // A fixed step makes the running time depend on the number of steps alone, not on the
        // speed of the machine.
        GfFrameClock::Instance().SetLastStepMs(33);
        world = std::make_unique<GfGameWorld>();
        world->SetView(GfVec2(kWidth, kHeight), GfRect(0, 0, kWidth, kHeight), false);
    }
    // Left to the fixture's destructor, the runner and the world would outlive GfxSystem, so both
    // are dropped by hand first.
    void TearDown() override {
        runner.reset();
        world.reset();
        GfxSystem::Destroy();
        LeaveWindowFolder();
    }

    // The runner only queues its new objects, and the world's update lets them in, so this order
    // has them join in the same step.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            runner->Update(world.get());
            world->Update();
        }
    }
    // A decoration is part-way through its clip, so it shows well.
    bool ADecorationShows() {
        GfGameWorld::Layer* layer = world->FindLayer(kSkinDecorationLayer);
        if (layer == nullptr) {
            return false;
        }
        for (GfListIterator<GfGameObject*> it(layer->objects); !it.IsAtEnd(); it.Next()) {
            GfGameObject* object = it.GetCurrent();
            if (object->GetParticles().GetCount() > 0) {
                return true;  // an effect's particles
            }
            const GfAnimation* clip = object->GetPlayer()->GetCurrent();
            // Only the middle 30% of the clip counts: for one of 2 s, from 0.7 s to 1.3 s.
            if (clip != nullptr && clip->GetTime() > clip->GetDuration() * 0.35f &&
                clip->GetTime() < clip->GetDuration() * 0.65f) {
                return true;
            }
        }
        return false;
    }
    // Touches only the objects on the layer at this moment; one spawned later is not hidden. A
    // skin with no such layer is left as it is.
    void SetLayerVisible(int32_t z, bool on) {
        if (GfGameWorld::Layer* layer = world->FindLayer(z)) {
            for (GfListIterator<GfGameObject*> it(layer->objects); !it.IsAtEnd(); it.Next()) {
                it.GetCurrent()->SetVisible(on);
            }
        }
    }
    // Nothing is updated here, so two calls with no Run between them show the same moment. The
    // pixels are read before Present, since the back buffer need not keep its contents after it.
    Frame Draw() {
        Frame pixels;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        world->Draw();
        EXPECT_TRUE(platform->ReadPixels(&pixels, &w, &h));
        platform->Present();
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return pixels;
    }

    GfxSystem* platform = nullptr;
    std::unique_ptr<GfGameWorld> world;
    std::unique_ptr<GameSkinRunner> runner;
};

TEST_P(Backdrop, CoversTheScreenAndComesAlive) {
    const Look look = GetParam();
    // Made here rather than in SetUp because it needs the skin's name, and its skin looks up the
    // background image at once, so the archive must be mounted already.
    runner = std::make_unique<GameSkinRunner>(look.skin);
    ASSERT_NE(runner->skin->backgroundImage, nullptr);
    runner->Start(world.get());
    // A few seconds in, then on until a decoration is half-way through its clip.
    Run(4 * kStepsPerSecond);
    // Waits at most 900 steps, about 30 s, because some decorations are rare: the halloween eyes
    // come only every 5 to 10 s.
    for (int wait = 0; wait < 30 * kStepsPerSecond && !ADecorationShows(); ++wait) {
        Run(1);
    }
    ASSERT_TRUE(ADecorationShows()) << "nothing on the decoration layer";

    Frame shown = Draw();
    // Allows 614 black pixels, a thousandth of the screen, for dark spots in the art itself.
    EXPECT_LT(Black(shown), kWidth * kHeight / 1000) << "the background covers the screen";

    // The rest is judged without the overlay, which dims whatever lies under it.
    SetLayerVisible(kSkinOverlayLayer, false);
    const Frame clear = Draw();
    if (look.overlay) {
        EXPECT_GT(Differing(shown, clear), kWidth * kHeight / 2) << "the overlay tints it all";
    } else {
        EXPECT_EQ(Differing(shown, clear), 0);
    }

    SetLayerVisible(kSkinDecorationLayer, false);
    EXPECT_GT(Differing(clear, Draw()), 400) << "decorations and effects show";
    SetLayerVisible(kSkinDecorationLayer, true);

    // The overlay stays hidden, so this frame compares with clear like for like; decorations
    // spawned meanwhile count as movement too.
    Run(3 * kStepsPerSecond);
    EXPECT_GT(Differing(clear, Draw()), 200) << "three seconds later things have moved";

    const char* folder = std::getenv("GF_DOCS_DIR");
    const std::string docs = folder != nullptr ? folder : GF_BACKDROP_DIR;
    std::filesystem::create_directories(docs);
    EXPECT_TRUE(SavePng(docs + "/backdrop-" + look.skin + ".png", shown, kWidth, kHeight));
}

INSTANTIATE_TEST_SUITE_P(EightSkins, Backdrop,
                         ::testing::Values(Look{"default", true}, Look{"water", false},
                                           Look{"dots", true}, Look{"nature", false},
                                           Look{"paper", false}, Look{"fluffaria", false},
                                           Look{"halloween", false}, Look{"winter", false}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             // The skin's name ends the test's name, as in
                             // EightSkins/Backdrop.CoversTheScreenAndComesAlive/water. GoogleTest
                             // accepts only letters, digits and underscores here, and no name
                             // twice.
                             return std::string(info.param.skin);
                         });

}  // namespace

// The background plane covers the virtual screen in the skin's colour whatever the world's
// view, with its image or without; the overlay sweeps its colours once every 20 s.
#include "game/skins/g_screen_planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/skins/game_skin.h"
#include "tests/game/skins/skin_fixture.h"

namespace {

using Kind = GfRecordingCanvas::Kind;
using skin_test::SkinTest;

const GfColorRGBA kWhite(255, 255, 255, 255);

// Within one step of each byte: a float at a sweep's end may truncate either way.
bool Near(const GfColorRGBA& a, const GfColorRGBA& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

std::string Text(const GfColorRGBA& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

class Planes : public SkinTest {
protected:
    // Zoomed in twice and scrolled: the planes must not follow.
    void ZoomTheView() {
        world->SetView(GfVec2(skin_test::kWidth, skin_test::kHeight), GfRect(100, 50, 512, 300),
                       false);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world->Update();
        }
    }
};

// The image stretched over the screen, or the colour alone when the image is missing.
TEST_F(Planes, TheBackgroundCoversTheScreenWhateverTheView) {
    sizes["screen/high/gui/skin_halloween/theme.png"] = {-1, -1};
    struct Case {
        const char* skin;
        Kind drawn;
    };
    for (const Case& c : {Case{"paper", Kind::DrawImage}, Case{"halloween", Kind::FillRect}}) {
        SCOPED_TRACE(c.skin);
        std::unique_ptr<GameSkin> skin(CreateGameSkin(c.skin));
        skin->backgroundColor = GfColorRGBA(10, 20, 30, 255);
        NewWorld();
        ZoomTheView();
        world->AddObject(new GBackgroundPlane(skin.get()), kSkinBackgroundLayer);
        world->Update();
        canvas.Clear();
        world->Draw();
        ASSERT_EQ(canvas.calls.size(), 1u);
        const GfRecordingCanvas::Call& call = canvas.calls[0];
        EXPECT_EQ(call.kind, c.drawn);
        EXPECT_EQ(call.image, skin->backgroundImage);
        EXPECT_EQ(call.image == nullptr, c.drawn == Kind::FillRect);
        EXPECT_EQ(call.color, GfColorRGBA(10, 20, 30, 255));
        EXPECT_EQ(call.transform, GfTransform2D());
        EXPECT_EQ(GfRect(call.x, call.y, call.w, call.h), GfRect(0, 0, 1024, 600));
        EXPECT_EQ(canvas.GetColor(), kWhite);
        EXPECT_EQ(canvas.GetTransform(), GfTransform2D()) << "the world's transform is back";
    }
}

TEST_F(Planes, APlaneClipLoopsStretchedOverTheScreen) {
    // 200 x 100, 0.5 s.
    WriteData("screen/high/anims/wide.act", skin_test::OneLayerClip(200, 100, 12));
    std::unique_ptr<GameSkin> skin(CreateGameSkin("default"));
    skin->backgroundAnimation = "screen:anims/wide.act";
    skin->overlayAnimation = "screen:anims/wide.act";
    auto* background = new GBackgroundPlane(skin.get());
    auto* overlay = new GOverlayPlane(skin.get());
    world->AddObject(background, kSkinBackgroundLayer);
    world->AddObject(overlay, kSkinOverlayLayer);
    Steps(60);  // 2 s: four times round
    for (GfGameObject* plane :
         {static_cast<GfGameObject*>(background), static_cast<GfGameObject*>(overlay)}) {
        GfAnimationPlayer* player = plane->GetPlayer();
        ASSERT_NE(player->GetCurrent(), nullptr);
        EXPECT_STREQ(player->GetCurrent()->GetName(), "idle");
        EXPECT_EQ(player->GetCurrent()->GetMode(), GfPlayMode::Loop);
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_EQ(player->GetFitMode(), GfAnimationFit::Stretch);
        EXPECT_EQ(player->GetScale(), GfVec2(1024.0f / 200.0f, 6.0f));
    }
}

// The sweep is read by the frame clock, so a world that runs at half speed does not slow it.
TEST_F(Planes, TheOverlaySweepsItsFourColoursOnceEvery20Seconds) {
    std::unique_ptr<GameSkin> skin(CreateGameSkin("default"));
    auto* overlay = new GOverlayPlane(skin.get());
    world->SetTimeScale(0.5f);
    world->AddObject(overlay, kSkinOverlayLayer);
    GfFrameClock::Instance().SetLastStepMs(50);

    struct Sample {
        int steps;  // of 50 ms since the last sample
        GfColor4f colour;
        GfColorRGBA drawn;
    };
    // Halfway the weights are 1/8, 3/8, 3/8, 1/8; at a quarter 27, 27, 9 and 1 in 64.
    const Sample samples[] = {
        {100, {1.63f / 64, 2.79f / 64, 7.4f / 64, 0.8f}, {6, 11, 29, 204}},
        {100, {0.05875f, 0.04125f, 0.0875f, 0.8f}, {14, 10, 22, 204}},
        {200, {0.01f, 0.0f, 0.2f, 0.8f}, {2, 0, 51, 204}},
    };
    EXPECT_EQ(overlay->currentColor.b, 0.2f) << "starts at the first colour";
    int total = 0;
    for (const Sample& s : samples) {
        Steps(s.steps);
        total += s.steps;
        SCOPED_TRACE(total);
        const GfColor4f& c = overlay->currentColor;
        EXPECT_NEAR(c.r, s.colour.r, 2e-4f);
        EXPECT_NEAR(c.g, s.colour.g, 2e-4f);
        EXPECT_NEAR(c.b, s.colour.b, 2e-4f);
        EXPECT_NEAR(c.a, s.colour.a, 2e-4f);
        canvas.Clear();
        world->Draw();
        const auto fills = canvas.Of(Kind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_TRUE(Near(fills[0].color, s.drawn)) << Text(fills[0].color);
        EXPECT_EQ(fills[0].transform, GfTransform2D());
        EXPECT_EQ(GfRect(fills[0].x, fills[0].y, fills[0].w, fills[0].h), GfRect(0, 0, 1024, 600));
        EXPECT_EQ(canvas.GetColor(), kWhite);
    }
    // Round once in 400 steps of 50 ms, give or take the sum's rounding.
    EXPECT_LT(std::min(overlay->phase, 1.0f - overlay->phase), 1e-4f) << overlay->phase;
}

TEST_F(Planes, AnOverlayThatDoesNotAnimateKeepsItsFirstColourAndAClearOneDrawsNothing) {
    std::unique_ptr<GameSkin> dots(CreateGameSkin("dots"));
    dots->animateOverlayColor = false;
    auto* still = new GOverlayPlane(dots.get());
    world->AddObject(still, kSkinOverlayLayer);
    std::unique_ptr<GameSkin> plain(CreateGameSkin("none of them"));
    world->AddObject(new GOverlayPlane(plain.get()), kSkinOverlayLayer);
    Steps(100);
    EXPECT_EQ(still->phase, 0.0f);
    EXPECT_EQ(still->currentColor.b, 0.15f);
    world->Draw();
    const auto fills = canvas.Of(Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u) << "the plain skin's overlay is clear";
    EXPECT_EQ(fills[0].color, GfColorRGBA(2, 0, 38, 204));
}

}  // namespace

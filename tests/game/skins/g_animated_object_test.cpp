// Decorations: placed in the world, sized to their clip, tinted at random within bounds, gone
// when the clip ends, and killed at once without a clip.
#include "game/skins/g_animated_object.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/skins/game_skin.h"
#include "tests/game/skins/skin_fixture.h"

namespace {

using skin_test::SkinTest;

class Decorations : public SkinTest {
protected:
    GAnimatedObject* Add(const char* path, bool tint = false) {
        auto* object = new GAnimatedObject();
        object->animationPath = path;
        object->randomTint = tint;
        world->AddObject(object, kSkinDecorationLayer);
        return object;
    }
};

TEST_F(Decorations, PlayTheirClipOnceInTheWorldAndGoWhenItEnds) {
    // 100 x 50, 12 frames at 24 fps: 0.5 s, which 33 ms steps pass in their 16th update.
    WriteData("screen/high/anims/short.act", skin_test::OneLayerClip(100, 50, 12));
    std::vector<GAnimatedObject*> added;
    for (int i = 0; i < 40; ++i) {
        added.push_back(Add("screen:anims/short.act"));
    }
    world->Update();
    ASSERT_EQ(Layer(kSkinDecorationLayer).size(), added.size());
    float minX = skin_test::kWidth, maxX = 0.0f, minY = skin_test::kHeight, maxY = 0.0f;
    for (GAnimatedObject* object : added) {
        const GfVec2 at = object->GetTransform().position;
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, skin_test::kWidth);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, skin_test::kHeight);
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
        EXPECT_EQ(object->GetTransform().scale, GfVec2(1, 1));
        GfAnimation* current = object->GetPlayer()->GetCurrent();
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->GetName(), "animation");
        EXPECT_EQ(current->GetMode(), GfPlayMode::Once);
        EXPECT_FALSE(object->GetPlayer()->IsTintEnabled());
        // Sized to the clip, so the player draws it at its own size.
        EXPECT_EQ(object->GetPlayer()->GetScale(), GfVec2(1, 1));
        EXPECT_EQ(object->GetSize(), GfVec2(100, 50));
    }
    // Spread over the world, not stacked at one spot.
    EXPECT_GT(maxX - minX, skin_test::kWidth / 2);
    EXPECT_GT(maxY - minY, skin_test::kHeight / 2);

    for (int update = 2; update <= 15; ++update) {
        world->Update();
    }
    EXPECT_EQ(Layer(kSkinDecorationLayer).size(), added.size()) << "alive until the clip ends";
    world->Update();
    EXPECT_TRUE(Layer(kSkinDecorationLayer).empty()) << "deleted in the update that ends it";
}

TEST_F(Decorations, WithoutAClipAreKilledAtOnce) {
    for (const char* path : {"screen:anims/missing.act", "", "screen:anims/empty.act"}) {
        WriteData("screen/high/anims/empty.act", "");
        Add(path);
    }
    world->Update();
    EXPECT_TRUE(Layer(kSkinDecorationLayer).empty());
    EXPECT_EQ(world->GetPendingCount(), 0);
}

TEST_F(Decorations, RandomTintVariesEveryChannelWithinItsBounds) {
    WriteData("screen/high/anims/short.act", skin_test::OneLayerClip(100, 50, 12));
    std::vector<GAnimatedObject*> tinted;
    for (int i = 0; i < 300; ++i) {
        tinted.push_back(Add("screen:anims/short.act", true));
    }
    GAnimatedObject* plain = Add("screen:anims/short.act", false);
    world->Update();
    int lowest[4] = {255, 255, 255, 255};
    int highest[4] = {0, 0, 0, 0};
    for (GAnimatedObject* object : tinted) {
        ASSERT_TRUE(object->GetPlayer()->IsTintEnabled());
        const GfColorRGBA t = object->GetPlayer()->GetTint();
        const int channels[4] = {t.r, t.g, t.b, t.a};
        for (int c = 0; c < 4; ++c) {
            ASSERT_GE(channels[c], 100) << c;
            ASSERT_LE(channels[c], 220) << c;
            lowest[c] = std::min(lowest[c], channels[c]);
            highest[c] = std::max(highest[c], channels[c]);
        }
    }
    for (int c = 0; c < 4; ++c) {
        EXPECT_LE(lowest[c], 110) << "channel " << c << " reaches down its range";
        EXPECT_GE(highest[c], 210) << "channel " << c << " reaches up its range";
    }
    EXPECT_FALSE(plain->GetPlayer()->IsTintEnabled());

    // A white layer is drawn in the tint itself, so its alpha lies within the bounds too.
    world->Draw();
    int drawn = 0;
    for (const auto& call : canvas.Of(GfRecordingCanvas::Kind::DrawImageRegion)) {
        if (call.color == GfColorRGBA(255, 255, 255, 255)) {
            continue;  // the untinted one
        }
        ++drawn;
        EXPECT_GE(call.color.a, 99);
        EXPECT_LE(call.color.a, 220);
    }
    EXPECT_EQ(drawn, 300);
}

}  // namespace

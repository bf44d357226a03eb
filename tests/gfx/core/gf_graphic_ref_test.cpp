// Tests of GfGraphicRef: a clip for a ".act" path, an image for any other.
#include "gfx/core/gf_graphic_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"

// Holds just the path given to the load hook, so a test can see how an alias was resolved.
class GfImage {
public:
    std::string path;
};
class GfAnimationClip {
public:
    std::string path;
};

namespace {

// Installs hooks that allocate small objects instead of reading files. They are set before the
// manager is created and cleared after it is destroyed, so whatever Destroy frees still goes
// through the matching delete hooks.
class GfGraphicRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfAssetHooks hooks;
        hooks.loadImage = [](const char* path) { return new GfImage{path}; };
        hooks.freeImage = [](GfImage* image) { delete image; };
        hooks.loadClip = [](const char* path) { return new GfAnimationClip{path}; };
        hooks.freeClip = [](GfAnimationClip* clip) { delete clip; };
        GfAssets::SetHooks(hooks);
        assets = GfAssets::Create();
        // Makes "skin:hand.act" resolve to "screen/high/gui/skin_default/hand.act".
        ASSERT_TRUE(assets->AddAlias("skin", "screen/high/gui/skin_default"));
    }
    void TearDown() override {
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }
    GfAssets* assets = nullptr;
};

// The text from the last dot has to begin with ".act" in lower case, with something before it:
// "a.action" counts as a clip, but "anim.act.png" and a bare ".act" do not.
TEST_F(GfGraphicRefTest, NamesAClipByItsLowerCaseActExtension) {
    const struct {
        const char* path;
        bool clip;
    } cases[] = {
        {"skin:hand.act", true},        {"a.action", true},
        {"dir.v2/anim.act", true},      {"skin:hand.ACT", false},
        {"skin:buttons/ok.png", false}, {".act", false},
        {"anim.act.png", false},        {"noextension", false},
    };
    for (const auto& c : cases) {
        GfGraphicRef ref(c.path);
        EXPECT_EQ(ref.isClip, c.clip) << c.path;
        EXPECT_EQ(ref.clip != nullptr, c.clip) << c.path;
        EXPECT_EQ(ref.image != nullptr, !c.clip) << c.path;
    }
    GfGraphicRef hand("skin:hand.act");
    EXPECT_EQ(hand.clip->path, "screen/high/gui/skin_default/hand.act");
    // The same pointer comes back from the manager, so the reference shares the managed clip and
    // holds no copy of its own.
    EXPECT_EQ(hand.clip, assets->GetAnimationClip("skin:hand.act"));
}

TEST_F(GfGraphicRefTest, SetPathDropsTheOtherKind) {
    GfGraphicRef ref("skin:hand.act");
    ASSERT_NE(ref.clip, nullptr);
    GfString_c path("skin:back.png");
    // The hash is filled in by hand, so the last check can show that SetPath carries it along with
    // the text.
    path.hash = GfHashString(path.c_str());
    ref.SetPath(path);
    EXPECT_FALSE(ref.isClip);
    EXPECT_EQ(ref.clip, nullptr);
    ASSERT_NE(ref.image, nullptr);
    EXPECT_EQ(ref.image->path, "screen/high/gui/skin_default/back.png");
    EXPECT_STREQ(ref.path.c_str(), "skin:back.png");
    EXPECT_EQ(ref.path.hash, path.hash);
}

TEST_F(GfGraphicRefTest, HoldsNothingWithoutAnAssetManager) {
    // The kind follows from the path alone, so isClip is still set although there is no manager to
    // load anything.
    GfAssets::Destroy();
    GfGraphicRef clip("skin:hand.act");
    EXPECT_TRUE(clip.isClip);
    EXPECT_EQ(clip.clip, nullptr);
    GfGraphicRef image("skin:back.png");
    EXPECT_EQ(image.image, nullptr);
}

}  // namespace

// The eight skins by name: class, colours, flags, decorations, playlist, folder and alias; the
// plain "null" skin for any other name; the name table by save-record index.
#include "game/skins/game_skin.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/skins/game_skins.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// Lists the colour fields of GameSkin once for ColoursOf to expand. The field names become the map
// keys, so a colour added here needs an entry of the same name in BaseColours, or the comparison
// of the plain skin fails.
#define SKIN_COLOURS(X)                                                                          \
    X(backgroundColor)                                                                           \
    X(cellHighlightColor)                                                                        \
    X(textColor) X(titleColor) X(optionsRowColor) X(levelButtonColor) X(levelButtonPressedColor) \
        X(levelButtonDisabledColor) X(levelButtonDisabledTextColor) X(toastBackgroundColor)      \
            X(toastTextColor) X(messageBackdropColor) X(buttonColor) X(buttonPressedColor)       \
                X(buttonDisabledColor) X(messageTitleColor) X(messageTextColor)                  \
                    X(messageCurrencyColor) X(messageButtonTextColor)

using Colours = std::map<std::string, GfColorRGBA>;

// Turns the colour fields into a map by name, so that a skin can be compared with the base values
// plus a few changes, and a mismatch can be reported by field.
Colours ColoursOf(const GameSkin& skin) {
    Colours out;
#define GF_READ_COLOUR(field) out[#field] = skin.field;
    SKIN_COLOURS(GF_READ_COLOUR)
#undef GF_READ_COLOUR
    return out;
}

// The base values; every one of the eight also has a white background.
Colours BaseColours() {
    // The plain skin must match these exactly, transparent background included. For the eight
    // named skins they are only the start: the test puts the white background and the row's own
    // changes over them.
    return {
        {"backgroundColor", {0, 0, 0, 0}},
        {"cellHighlightColor", {255, 255, 255, 255}},
        {"textColor", {255, 255, 255, 255}},
        {"titleColor", {255, 255, 255, 255}},
        {"optionsRowColor", {150, 200, 180, 50}},
        {"levelButtonColor", {220, 220, 220, 200}},
        {"levelButtonPressedColor", {220, 220, 220, 250}},
        {"levelButtonDisabledColor", {160, 160, 160, 140}},
        {"levelButtonDisabledTextColor", {150, 150, 190, 100}},
        {"toastBackgroundColor", {120, 120, 120, 150}},
        {"toastTextColor", {255, 255, 255, 255}},
        {"messageBackdropColor", {0, 0, 17, 204}},
        {"buttonColor", {255, 160, 160, 255}},
        {"buttonPressedColor", {255, 255, 160, 255}},
        {"buttonDisabledColor", {160, 160, 160, 160}},
        {"messageTitleColor", {240, 245, 255, 255}},
        {"messageTextColor", {200, 220, 240, 255}},
        {"messageCurrencyColor", {250, 240, 220, 255}},
        {"messageButtonTextColor", {255, 255, 255, 255}},
    };
}

// The flags that are set, in field order.
std::string FlagsOf(const GameSkin& s) {
    std::string out;
    // Puts a space before each word but the first, so the result compares directly with a string
    // such as "background logo buttonStates"; with no flag set it stays empty.
    auto add = [&out](bool on, const char* flag) {
        if (on) {
            out += (out.empty() ? "" : " ") + std::string(flag);
        }
    };
    add(s.tintRandomAnimations, "tint");
    add(s.animateOverlayColor, "animateOverlay");
    add(s.hasOverlayPlane, "overlay");
    add(s.hasBackgroundPlane, "background");
    add(s.hasDotShadows, "shadows");
    add(s.hasOwnLogo, "logo");
    add(s.hasButtonStateImages, "buttonStates");
    return out;
}

// Writes each entry as class, path, shortest and longest interval, in the skin's own order, so the
// order of the entries is checked along with their values. An entry without a path keeps both
// spaces around it, which is why the water row reads "EffectBubbleExplosion  2.0 3.0".
std::vector<std::string> DecorationsOf(const GameSkin& skin) {
    std::vector<std::string> out;
    for (int i = 0; i < skin.randomAnimations.Count(); ++i) {
        const GameSkin::RandomAnimation& a = skin.randomAnimations.At(i);
        char interval[32];
        // One decimal is enough for the intervals in the table, such as 3.5, but a difference in
        // the second decimal could round away unseen.
        std::snprintf(interval, sizeof(interval), " %.1f %.1f", a.minInterval, a.maxInterval);
        out.push_back(std::string(a.className.c_str()) + " " + a.animationPath.c_str() + interval);
    }
    return out;
}

// What one named skin must look like. Only departures from BaseColours are listed in changed, so a
// row with an empty map still has all its colours checked.
struct SkinCase {
    const char* name;
    // Points to an instance of Is below, which lets each row name its own class while the rows
    // share one type.
    bool (*isClass)(const GameSkin*);
    const char* background;  // the image looked up, resolved
    std::vector<std::string> decorations;
    std::string flags;
    const char* playlist;
    Colours changed;  // besides the white background
};

// True for T and for anything derived from it, so this alone does not prove the exact class; the
// test of the plain skin uses typeid for that.
template <typename T>
bool Is(const GameSkin* skin) {
    return dynamic_cast<const T*>(skin) != nullptr;
}

const char* const kAllStates = "background logo buttonStates";

// The order of the rows is part of the test: row i must be the skin that GameSkinNameByIndex(i)
// names, and that index is what save records hold. Moving a row breaks the match, and a new skin
// needs its row at the same index as in the game's name table.
const std::vector<SkinCase>& SkinTable() {
    static const std::vector<SkinCase> skins = {
        {"default",
         &Is<GameSkin_Default>,
         "screen/high/gui/skin_default/background.png",
         {"GAnimatedObject screen:anims/rect1.act 4.0 6.0",
          "GAnimatedObject screen:anims/rect2.act 4.0 6.0",
          "GAnimatedObject screen:anims/rect3.act 2.0 3.5",
          "GAnimatedObject screen:anims/rect4.act 2.0 3.5"},
         "tint animateOverlay overlay background buttonStates",
         "loop",
         {}},
        {"water",
         &Is<GameSkin_Water>,
         "screen/high/gui/skin_water/background.png",
         {"EffectBubbleExplosion  2.0 3.0"},
         "background buttonStates",
         "loop",
         {}},
        {"dots",
         &Is<GameSkin_Dots>,
         "screen/high/gui/skin_dots/background.png",
         {"GAnimatedObject screen:anims/dot_line1.act 1.5 2.5",
          "GAnimatedObject screen:anims/dot_line2.act 1.5 2.5"},
         "tint animateOverlay overlay background buttonStates",
         "loop",
         {}},
        {"nature",
         &Is<GameSkin_Nature>,
         "screen/high/gui/skin_nature/background_primary.png",
         {},
         "background shadows logo buttonStates",
         "loop",
         {{"cellHighlightColor", {50, 50, 50, 255}},
          {"textColor", {32, 64, 0, 255}},
          {"titleColor", {255, 220, 230, 255}},
          {"optionsRowColor", {60, 120, 30, 150}},
          {"levelButtonColor", {190, 255, 190, 255}},
          {"levelButtonPressedColor", {255, 255, 255, 255}},
          {"levelButtonDisabledColor", {150, 150, 150, 200}},
          {"levelButtonDisabledTextColor", {80, 100, 30, 255}},
          {"messageButtonTextColor", {255, 220, 230, 255}}}},
        {"paper",
         &Is<GameSkin_Paper>,
         "screen/high/gui/skin_paper/paper_back.png",
         {"GAnimatedObject skin:line_h.act 2.0 3.0", "GAnimatedObject skin:line_h.act 1.0 4.0"},
         "background shadows logo buttonStates",
         "loop",
         {{"cellHighlightColor", {50, 50, 50, 255}},
          {"textColor", {20, 0, 10, 255}},
          {"titleColor", {60, 20, 40, 255}},
          {"optionsRowColor", {130, 130, 130, 100}},
          {"levelButtonColor", {255, 255, 255, 200}},
          {"levelButtonPressedColor", {255, 255, 255, 255}},
          {"levelButtonDisabledColor", {150, 150, 150, 100}},
          {"levelButtonDisabledTextColor", {120, 80, 60, 255}},
          {"toastBackgroundColor", {30, 0, 20, 120}},
          {"toastTextColor", {220, 200, 200, 255}},
          {"messageBackdropColor", {40, 20, 30, 238}}}},
        {"fluffaria",
         &Is<GameSkin_Fluffaria>,
         "screen/high/gui/skin_fluffaria/paper_back.png",
         {},
         "background shadows logo buttonStates",
         "loop",
         {{"cellHighlightColor", {230, 210, 250, 255}},
          {"textColor", {10, 30, 60, 255}},
          {"titleColor", {50, 80, 100, 255}},
          {"optionsRowColor", {200, 180, 180, 128}},
          {"messageButtonTextColor", {50, 80, 100, 255}}}},
        {"halloween",
         &Is<GameSkin_Halloween>,
         "screen/high/gui/skin_halloween/theme.png",
         {"GAnimatedObject skin:eyes.act 5.0 10.0"},
         kAllStates,
         "halloween",
         {{"cellHighlightColor", {180, 120, 120, 255}},
          {"textColor", {200, 150, 100, 255}},
          {"titleColor", {0, 0, 0, 255}},
          {"optionsRowColor", {130, 130, 130, 100}},
          {"levelButtonColor", {255, 255, 255, 255}},
          {"levelButtonPressedColor", {255, 255, 190, 255}},
          {"levelButtonDisabledColor", {100, 100, 100, 255}},
          {"levelButtonDisabledTextColor", {0, 0, 0, 255}},
          {"toastBackgroundColor", {100, 70, 50, 120}},
          {"toastTextColor", {240, 220, 200, 255}},
          {"messageBackdropColor", {40, 30, 20, 238}},
          {"messageTitleColor", {200, 150, 100, 255}},
          {"messageTextColor", {160, 110, 80, 255}},
          {"messageCurrencyColor", {220, 170, 120, 255}},
          {"messageButtonTextColor", {0, 0, 0, 255}}}},
        {"winter",
         &Is<GameSkin_Winter>,
         "screen/high/gui/skin_winter/background_primary.png",
         {},
         kAllStates,
         "loop",
         {{"cellHighlightColor", {50, 50, 50, 255}},
          {"textColor", {32, 32, 64, 255}},
          {"optionsRowColor", {60, 60, 100, 150}},
          {"levelButtonColor", {240, 240, 240, 255}},
          {"levelButtonPressedColor", {240, 255, 255, 255}},
          {"levelButtonDisabledColor", {190, 190, 190, 200}},
          {"levelButtonDisabledTextColor", {200, 210, 220, 255}},
          {"buttonColor", {230, 230, 230, 255}},
          {"buttonPressedColor", {180, 255, 255, 255}}}},
    };
    return skins;
}

// Images load as sizes only; the paths asked for are kept.
std::vector<std::string> gLoadedImages;
// Stands in for the real loader, so the tests need no art on disk. The image is allocated with new
// and must come back through FreeImage, which deletes it.
GfImage* LoadImage(const char* path) {
    gLoadedImages.push_back(path);
    return new GfFakeImage(4, 4);
}
void FreeImage(GfImage* image) {
    delete image;
}

// Gives each test a fresh GfAssets with the fake image hooks and the "screen" alias. The skins
// need both as they are made: their folder is given as a "screen:" path and their background is
// looked up at once.
class Skins : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are set before GfAssets is created and taken away only after it is destroyed,
        // so they are in place for its whole life.
        GfAssetHooks hooks;
        hooks.loadImage = &LoadImage;
        hooks.freeImage = &FreeImage;
        GfAssets::SetHooks(hooks);
        GfAssets::Create();
        GfAssets::Instance()->AddAlias("screen", "screen/high");
        // The list is global and would otherwise carry paths over from the test before.
        gLoadedImages.clear();
    }
    void TearDown() override {
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }
    // Resolves a path through the aliases as they stand now. With the water skin made last,
    // "skin:cell.png" goes by way of "screen:gui/skin_water" to
    // "screen/high/gui/skin_water/cell.png".
    static std::string Skin(const char* path) {
        return GfAssets::Instance()->ResolvePath(path).c_str();
    }
};

TEST_F(Skins, EachNameMakesItsSkin) {
    for (int32_t index = 0; index < kGameSkinCount; ++index) {
        const SkinCase& c = SkinTable()[index];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(GameSkinNameByIndex(index), c.name);
        // Emptied before each skin is made, so the comparison below demands exactly one load, that
        // of the background, and no other image.
        gLoadedImages.clear();
        std::unique_ptr<GameSkin> skin(CreateGameSkin(c.name));
        EXPECT_TRUE(c.isClass(skin.get()));
        EXPECT_STREQ(skin->name.c_str(), c.name);
        EXPECT_EQ(std::string(skin->guiFolder.c_str()), std::string("screen:gui/skin_") + c.name);
        // Making a skin also moves the shared "skin" alias to its folder, so this must be asked
        // before the next skin is made.
        EXPECT_EQ(Skin("skin:cell.png"),
                  std::string("screen/high/gui/skin_") + c.name + "/cell.png");
        EXPECT_EQ(gLoadedImages, std::vector<std::string>{c.background});
        EXPECT_NE(skin->backgroundImage, nullptr);
        EXPECT_EQ(DecorationsOf(*skin), c.decorations);
        EXPECT_EQ(FlagsOf(*skin), c.flags);
        EXPECT_STREQ(skin->playlist.c_str(), c.playlist);
        EXPECT_TRUE(skin->overlayAnimation.IsEmpty());
        EXPECT_TRUE(skin->backgroundAnimation.IsEmpty());

        // Built in three layers, later ones winning: base values, white background, the row's
        // changes. For nature, textColor starts as 255, 255, 255 and ends as 32, 64, 0.
        Colours expected = BaseColours();
        expected["backgroundColor"] = GfColorRGBA(255, 255, 255, 255);
        for (const auto& change : c.changed) {
            expected[change.first] = change.second;
        }
        const Colours actual = ColoursOf(*skin);
        // Walks the expected names, so a misspelt name in a row is not passed over: it becomes an
        // extra entry here, and actual.at throws for it.
        for (const auto& entry : expected) {
            const GfColorRGBA& a = actual.at(entry.first);
            const GfColorRGBA& e = entry.second;
            // The casts to int make the channels print as numbers.
            EXPECT_EQ(a, e) << entry.first << " is " << int{a.r} << "," << int{a.g} << ","
                            << int{a.b} << "," << int{a.a};
        }
    }
}

TEST_F(Skins, OnlyDefaultAndDotsBlendAnOverlay) {
    // The three different colours of an overlay, each as red, green, blue and alpha from 0 to 1.
    struct Overlay {
        float c[3][4];
    };
    const Overlay defaultOverlay = {
        {{0.01f, 0.0f, 0.2f, 0.8f}, {0.0f, 0.1f, 0.05f, 0.8f}, {0.15f, 0.01f, 0.05f, 0.8f}}};
    const Overlay dotsOverlay = {
        {{0.01f, 0.0f, 0.15f, 0.8f}, {0.0f, 0.15f, 0.01f, 0.8f}, {0.15f, 0.01f, 0.0f, 0.8f}}};
    for (int32_t index = 0; index < kGameSkinCount; ++index) {
        std::unique_ptr<GameSkin> skin(CreateGameSkin(GameSkinNameByIndex(index)));
        SCOPED_TRACE(skin->name.c_str());
        // Indices 0 and 2 are default and dots, in the order of SkinTable. For the other skins a
        // null pointer stands for four colours that are zero throughout.
        const Overlay* expected = index == 0   ? &defaultOverlay
                                  : index == 2 ? &dotsOverlay
                                               : nullptr;
        for (int k = 0; k < 4; ++k) {
            // The skin holds four colours but only three differ: k = 3 gives 3 % 3 = 0, so the
            // last must equal the first.
            const float* e = expected != nullptr ? expected->c[k % 3] : nullptr;
            const GfColor4f& a = skin->overlayColors[k];
            // Exact comparison of floats works here because the values are expected to be set from
            // the same constants, not calculated.
            EXPECT_EQ(a.r, e != nullptr ? e[0] : 0.0f) << k;
            EXPECT_EQ(a.g, e != nullptr ? e[1] : 0.0f) << k;
            EXPECT_EQ(a.b, e != nullptr ? e[2] : 0.0f) << k;
            EXPECT_EQ(a.a, e != nullptr ? e[3] : 0.0f) << k;
        }
    }
}

TEST_F(Skins, NamesAreMatchedIgnoringCaseAndOthersGiveThePlainSkin) {
    std::unique_ptr<GameSkin> upper(CreateGameSkin("WATER"));
    EXPECT_TRUE(Is<GameSkin_Water>(upper.get()));
    std::unique_ptr<GameSkin> mixed(CreateGameSkin("HallOween"));
    EXPECT_TRUE(Is<GameSkin_Halloween>(mixed.get()));
    // The alias has the folder in lower case although the name was given as "HallOween": the path
    // follows the skin, not the spelling asked for.
    EXPECT_EQ(Skin("skin:a.png"), "screen/high/gui/skin_halloween/a.png");

    // One letter too many, one too few and a leading space all miss, so a name has to match as a
    // whole, without trimming.
    for (const char* other : {"waters", "wate", "", " dots", "null"}) {
        gLoadedImages.clear();
        std::unique_ptr<GameSkin> plain(CreateGameSkin(other));
        const GameSkin& made = *plain;  // typeid of a plain reference: no side effect for clang
        // Must be exactly GameSkin: a check with Is would also accept the eight skins derived from
        // it.
        EXPECT_EQ(typeid(made), typeid(GameSkin)) << other;
        EXPECT_STREQ(plain->name.c_str(), "null");
        EXPECT_TRUE(plain->guiFolder.IsEmpty());
        EXPECT_EQ(FlagsOf(*plain), "");
        EXPECT_EQ(DecorationsOf(*plain), std::vector<std::string>{});
        // The plain skin has no picture and asks for none, so whoever uses a skin must be ready
        // for a null backgroundImage.
        EXPECT_EQ(plain->backgroundImage, nullptr);
        EXPECT_TRUE(gLoadedImages.empty());
        EXPECT_EQ(ColoursOf(*plain), BaseColours());
        EXPECT_STREQ(plain->playlist.c_str(), "loop");
        // The alias stays where the last of the eight put it.
        EXPECT_EQ(Skin("skin:a.png"), "screen/high/gui/skin_halloween/a.png") << other;
    }
    // A null name is allowed and gives the plain skin too, just like an unknown one.
    std::unique_ptr<GameSkin> none(CreateGameSkin(nullptr));
    EXPECT_STREQ(none->name.c_str(), "null");
}

TEST_F(Skins, AnIndexOutsideTheTableNamesTheDefaultSkin) {
    // The table has eight names, so 8 is the first index past its end. Negative values are covered
    // down to the smallest, so a stray index gives a usable name instead of a read outside the
    // table.
    for (int32_t index : {-1, 8, 1000, INT32_MIN}) {
        EXPECT_STREQ(GameSkinNameByIndex(index), "default") << index;
    }
}

TEST_F(Skins, AMissingBackgroundImageIsLeftNull) {
    // Starts GfAssets again without the hooks, so there is no fake image to be had; the "screen"
    // alias is then set once more for the new start.
    GfAssets::SetHooks(GfAssetHooks());
    GfAssets::Create();
    GfAssets::Instance()->AddAlias("screen", "screen/high");
    std::unique_ptr<GameSkin> skin(CreateGameSkin("paper"));
    EXPECT_EQ(skin->backgroundImage, nullptr);
    // The flag says that the skin wants a background plane, not that its picture was found, so the
    // two must be checked separately.
    EXPECT_TRUE(skin->hasBackgroundPlane);
}

// Builds the water skin as the scene being pushed, as a scene's runner would.
struct WaterScene : GfScene {
    // The skin lives only as long as this constructor, so the number of its decorations is noted
    // by scene id before it goes.
    explicit WaterScene(int32_t id) {
        sceneId = id;
        GameSkin_Water skin;
        decorations[id] = skin.randomAnimations.Count();
    }
    // Static, because the results are read after the scenes and the game itself are gone.
    static std::map<int32_t, int> decorations;
};
std::map<int32_t, int> WaterScene::decorations;

TEST_F(Skins, WaterBubblesBurstEverywhereButOverTheBoard) {
    // The menu (1) and the game (2) are the game's own scenes: each is pushed, and the skin
    // is built while it is the scene last pushed.
    GfGame::Create();
    for (int32_t id : {1, 2}) {
        GfGame::Instance()->PushScene(id, false);
        GfGame::Instance()->Update();
        // The skin decides by the scene last pushed, so the count means nothing unless this id is
        // the one; the test stops here if it is not.
        ASSERT_EQ(GfGame::Instance()->GetLastPushedSceneId(), id);
        WaterScene scene(id);
    }
    GfGame::Destroy();
    // The menu gets the same single entry as the water row of SkinTable, which is checked with no
    // game created in that test.
    EXPECT_EQ(WaterScene::decorations[1], 1);
    // Here at() matters: with [] a count that was never noted would be created as 0 and pass,
    // whereas at() throws.
    EXPECT_EQ(WaterScene::decorations.at(2), 0);
}

}  // namespace

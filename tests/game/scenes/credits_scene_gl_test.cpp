// The credits and languages screens drawn by the real game in a real window: the credits' lines
// and the title where their areas are, the translucent OK button in its corner, and OK's way to
// the menu; saved as credits.png and languages.png for the docs.
#include "game/scenes/credits_scene.h"

#include <gtest/gtest.h>

#include "game/scenes/scene_ids.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "tests/game/scenes/app_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

class TextScreensInAWindow : public GameWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Enter("credits_gl_test", "default", 1024, 600));
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // Pixels of a band of the grabbed frame at least as bright as the text's light colour
    // gives over the dark screen.
    int BrightPixels(int top, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < app_->frameWidth; ++x) {
                const Rgb p = Pixel(x, y);
                count += p.r > 180 && p.g > 180 && p.b > 180 ? 1 : 0;
            }
        }
        return count;
    }
    // Pixel rows of a band that hold any bright pixel: lines of text show as runs of them.
    int TextLines(int top, int bottom) const {
        int lines = 0;
        bool inLine = false;
        for (int y = top; y < bottom; ++y) {
            bool bright = false;
            for (int x = 0; x < app_->frameWidth && !bright; ++x) {
                const Rgb p = Pixel(x, y);
                bright = p.r > 180 && p.g > 180 && p.b > 180;
            }
            lines += bright && !inLine ? 1 : 0;
            inLine = bright;
        }
        return lines;
    }

    // The OK button's face at its left third, away from its text: seen, but dimmed by its tint.
    void ExpectTranslucentOkButton(const OkButtonScene& scene) {
        const GfVec2 at = scene.okButton->world.Apply(GfVec2(40.0f, 40.0f));
        const Rgb face = Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(face.r + face.g + face.b, 40);
        EXPECT_LT(face.b, 200);
    }
};

}  // namespace

TEST_F(TextScreensInAWindow, TheCreditsShowLineByLineAboveTheOkButton) {
    CreditsScene* credits = Show<CreditsScene>(kSceneCredits);
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(Pass(5));
    ASSERT_TRUE(GrabFrame());
    EXPECT_TRUE(SaveFrame(DocsFolder() + "/credits.png"));

    // Every non-empty line of the text, centred in the 480 units above the button; empty lines
    // show as gaps, so the runs are the lines with text between blank ones.
    const std::u16string text = credits->creditsLabel->text.c_str();
    int written = 0;
    bool gap = true;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == u'\n';
        if (end) {
            gap = true;
        } else if (gap) {
            ++written;
            gap = false;
        }
    }
    EXPECT_EQ(TextLines(0, 480), written);
    EXPECT_GT(BrightPixels(0, 480), 2000);
    ExpectTranslucentOkButton(*credits);

    ClickOn(credits->okButton);
    EXPECT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneMenu);
}

TEST_F(TextScreensInAWindow, TheLanguagesScreenShowsItsTitleAcrossTheTop) {
    LanguagesScene* languages = Show<LanguagesScene>(kSceneLanguages);
    ASSERT_NE(languages, nullptr);
    ASSERT_TRUE(Pass(5));
    ASSERT_TRUE(GrabFrame());
    EXPECT_TRUE(SaveFrame(DocsFolder() + "/languages.png"));

    EXPECT_EQ(TextLines(0, 80), 1);
    EXPECT_GT(BrightPixels(0, 80), 300);
    // Nothing else but the button below it.
    EXPECT_EQ(BrightPixels(80, 470), 0);
    ExpectTranslucentOkButton(*languages);

    ClickOn(languages->okButton);
    EXPECT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneMenu);
}

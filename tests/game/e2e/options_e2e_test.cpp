// The options from the player's side: in the real program, with real clicks, the language,
// the markers, the volume and the sound are changed and applied; the menu then speaks the new
// language, the files hold the choices, and after a restart the menu and the options screen
// look as they did before it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/progress/save_record.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"
#include "tests/game/e2e/menu_screen.h"
#include "tests/game/e2e/play_steps.h"

namespace {

using menu_layout::CentreY;
using menu_layout::kColumnCentreX;
using menu_layout::MenuShows;

// Where the options screen puts its controls on the 1024 x 600 screen: four rows of 90, 100,
// 100 and 100 units (tops 34.5, 134, 244, 354) across the screen, the controls 48 units apart
// about its middle, Apply in the bottom right corner.
struct Box {
    float x, y, w, h;
    float CentreX() const { return x + w / 2.0f; }
    float CentreY() const { return y + h / 2.0f; }
};
constexpr Box kSoundButton{302.0f, 44.5f, 70.0f, 70.0f};
constexpr Box kVolumeSlider{372.0f, 61.5f, 360.0f, 36.0f};
constexpr Box kLanguageButton{536.0f, 254.0f, 240.0f, 80.0f};
constexpr Box kMarkersButton{536.0f, 364.0f, 240.0f, 80.0f};
constexpr Box kApplyButton{744.0f, 480.0f, 240.0f, 80.0f};
constexpr Box kPlayButton{kColumnCentreX - 120.0f, 80.8f, 240.0f, 80.0f};
// The slider's knob is 36 units wide: its centre travels over the other 324.
constexpr float kKnobHalf = 18.0f;
constexpr float kKnobTravel = 324.0f;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The share of a box's pixels that differ clearly between two frames of the same window: a
// caption that changes moves a few per cent of its button's pixels, one frame of a still screen
// against another none.
double Difference(const DotweaveDriver& game, const DotweaveFrame& a, const DotweaveFrame& b,
                  const Box& box) {
    const int x0 = game.ToWindowX(box.x);
    const int y0 = game.ToWindowY(box.y);
    const int x1 = game.ToWindowX(box.x + box.w);
    const int y1 = game.ToWindowY(box.y + box.h);
    int differing = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            differing += a.At(x, y).DistanceTo(b.At(x, y)) > 40 ? 1 : 0;
            ++count;
        }
    }
    return count > 0 ? static_cast<double>(differing) / count : 0.0;
}
constexpr double kChanged = 0.01;
constexpr double kSame = 0.002;

// The options screen is up: left of every control, the rows' colour stands out from the
// dark gaps between them (the menu has nothing there).
bool OptionsShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    for (float rowY : {140.0f, 250.0f, 360.0f}) {
        const DotweaveFrame::Rgb row =
            frame.MeanOf(game.ToWindowX(10.0f), game.ToWindowY(rowY), 20, 4);
        const DotweaveFrame::Rgb gap =
            frame.MeanOf(game.ToWindowX(10.0f), game.ToWindowY(rowY - 11.0f), 20, 3);
        if (row.g - gap.g < 15) {
            return false;
        }
    }
    return true;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadSave(const DotweaveDriver& game, SaveRecord* record) {
    const std::string bytes = FileText(game.SaveFile());
    if (bytes.size() != static_cast<size_t>(SaveRecord::kBytes)) {
        return false;
    }
    record->Read(reinterpret_cast<const uint8_t*>(bytes.data()));
    return true;
}

// A click, then a pause: a button takes no press in the step after its click.
bool ClickOn(DotweaveDriver& game, float x, float y) {
    const bool clicked = game.Click(x, y);
    Pause(150);
    return clicked;
}

// The menu, once its column has come to rest.
bool WaitForMenu(DotweaveDriver& game, DotweaveFrame* frame) {
    if (!game.WaitFor([&](const DotweaveFrame& f) { return MenuShows(game, f); }, 30.0, frame)) {
        return false;
    }
    for (int i = 0; i < 50; ++i) {
        Pause(200);
        DotweaveFrame next;
        if (!game.Grab(&next)) {
            return false;
        }
        const bool still = Difference(game, *frame, next, kPlayButton) == 0.0;
        *frame = next;
        if (still) {
            return true;
        }
    }
    return false;
}

// From the menu to the options screen, settled.
bool OpenOptions(DotweaveDriver& game, DotweaveFrame* frame) {
    if (!ClickOn(game, kColumnCentreX, CentreY(menu_layout::kOptions)) ||
        !game.WaitFor([&](const DotweaveFrame& f) { return OptionsShows(game, f); }, 10.0, frame)) {
        return false;
    }
    Pause(300);
    return game.Grab(frame);
}

}  // namespace

TEST(DotweaveOptions, ChoicesMadeByClickingAreAppliedAndKeptAcrossARestart) {
    const Box kept[] = {kLanguageButton, kMarkersButton, kVolumeSlider, kSoundButton};
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();
    DotweaveFrame englishMenu;
    ASSERT_TRUE(WaitForMenu(game, &englishMenu)) << game.Output();

    DotweaveFrame before;
    ASSERT_TRUE(OpenOptions(game, &before)) << game.Output();
    before.SavePng(Shot("options_e2e_before"));

    // Sound off (which writes the record at once); markers on; a quarter of the volume; German,
    // two steps on from English.
    ASSERT_TRUE(ClickOn(game, kSoundButton.CentreX(), kSoundButton.CentreY()));
    ASSERT_TRUE(ClickOn(game, kMarkersButton.CentreX(), kMarkersButton.CentreY()));
    ASSERT_TRUE(
        ClickOn(game, kVolumeSlider.x + kKnobHalf + kKnobTravel / 4.0f, kVolumeSlider.CentreY()));
    ASSERT_TRUE(ClickOn(game, kLanguageButton.CentreX(), kLanguageButton.CentreY()));
    ASSERT_TRUE(ClickOn(game, kLanguageButton.CentreX(), kLanguageButton.CentreY()));
    DotweaveFrame changed;
    ASSERT_TRUE(game.Grab(&changed));
    changed.SavePng(Shot("options_e2e_changed"));
    for (const Box& box : kept) {
        SCOPED_TRACE(box.y);
        EXPECT_GT(Difference(game, before, changed, box), kChanged);
    }
    SaveRecord saved;
    ASSERT_TRUE(ReadSave(game, &saved));
    EXPECT_EQ(saved.soundOn, 0);
    EXPECT_EQ(saved.markersOn, 0);
    EXPECT_EQ(saved.volume, 500);
    EXPECT_EQ(FileText(game.SettingsFile()), "");

    // Apply: the menu in German, the files holding every choice.
    ASSERT_TRUE(ClickOn(game, kApplyButton.CentreX(), kApplyButton.CentreY()));
    DotweaveFrame germanMenu;
    ASSERT_TRUE(WaitForMenu(game, &germanMenu)) << game.Output();
    germanMenu.SavePng(Shot("options_e2e_menu_de"));
    EXPECT_GT(Difference(game, englishMenu, germanMenu, kPlayButton), kChanged);
    const std::string settings =
        "locale = de\rwindowMode = default\rwindowWidth = 1024\rwindowHeight = 600\r"
        "showConsole = no\r";
    EXPECT_EQ(FileText(game.SettingsFile()), settings);
    ASSERT_TRUE(ReadSave(game, &saved));
    EXPECT_EQ(saved.soundOn, 0);
    EXPECT_EQ(saved.volume, 250);
    EXPECT_EQ(saved.markersOn, 1);

    // The options as applied, now in German; Apply again without a change keeps the files.
    DotweaveFrame applied;
    ASSERT_TRUE(OpenOptions(game, &applied)) << game.Output();
    applied.SavePng(Shot("options_e2e_applied"));
    ASSERT_TRUE(ClickOn(game, kApplyButton.CentreX(), kApplyButton.CentreY()));
    ASSERT_TRUE(WaitForMenu(game, &germanMenu)) << game.Output();
    EXPECT_EQ(FileText(game.SettingsFile()), settings);
    ASSERT_TRUE(ReadSave(game, &saved));
    EXPECT_EQ(saved.volume, 250);

    // The player ends the game and starts it again: the menu speaks German still, and the
    // options look as they did.
    game.Stop();
    ASSERT_TRUE(game.Start()) << game.Output();
    DotweaveFrame menuAgain;
    ASSERT_TRUE(WaitForMenu(game, &menuAgain)) << game.Output();
    EXPECT_LT(Difference(game, germanMenu, menuAgain, kPlayButton), kSame);
    DotweaveFrame after;
    ASSERT_TRUE(OpenOptions(game, &after)) << game.Output();
    after.SavePng(Shot("options_e2e_after_restart"));
    for (const Box& box : kept) {
        SCOPED_TRACE(box.y);
        EXPECT_LT(Difference(game, applied, after, box), kSame);
        EXPECT_GT(Difference(game, before, after, box), kChanged);
    }
    // The start-up read the files without writing anything else over them.
    EXPECT_EQ(FileText(game.SettingsFile()), settings);
    ASSERT_TRUE(ReadSave(game, &saved));
    EXPECT_EQ(saved.soundOn, 0);
    EXPECT_EQ(saved.volume, 250);
    EXPECT_EQ(saved.markersOn, 1);
    game.Stop();
}

// Platform tests in a real window and OpenGL context: start-up, settings, storage, window modes.
#include "gfx/runtime/platform/gfx_system.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_system_impl.h"
#include "tests/gfx/runtime/platform/gfx_temp_dir_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// A working folder with its own data/ and preference folder, entered for the test's length.
class GfxSystemWindow : public GfxTempDirTest {
protected:
    // Runs before each test's own body and leaves the platform unstarted, so a test can still
    // change the files before it calls GfxSystem::Create. The folders come first because Write
    // does not make them, and the settings files must be in place by Create.
    void SetUp() override {
        // A failed ASSERT inside MakeTempDir returns only from MakeTempDir. The wrapper makes
        // SetUp stop too; otherwise dir_ would still be empty and the next line would try to make
        // "/data".
        ASSERT_NO_FATAL_FAILURE(MakeTempDir("gfx_system_gl_test"));
        ASSERT_EQ(mkdir((dir_ + "/data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir_ + "/xdg").c_str(), 0755), 0);
        // Only a name so far: xdg exists, the two levels below it do not. The last level is the
        // appName written to data/gfx.settings below, and the closing slash lets file names be
        // appended directly.
        prefDir_ = dir_ + "/xdg/Brixmoor/PlatformTest/";
        Write("data/gfx_en.json", "{ \"windowCaption\": \"Dotweave Test\" }");
        // The f is written as \x66 because a hex escape takes in every hex digit that follows:
        // \xbcf would be read as one escape. The u after \x66 is not a hex digit, so that escape
        // ends where it should.
        Write("data/gfx_de.json", "{ \"windowCaption\": \"Dotweave Pr\xc3\xbc\x66ung\" }");
        // Entries end in a carriage return, with no line feed. Tests that do not write their own
        // settings rely on these values: a 320 by 240 window, and a default mode that reads back
        // as 0.
        Write("data/gfx.settings",
              "appName = PlatformTest\rwindowMode = default\rwindowWidth = 320\rwindowHeight = "
              "240\r");
        // Must be read before the chdir below, or TearDown would return to the temporary folder
        // instead of the starting one.
        ASSERT_NE(getcwd(oldCwd_, sizeof(oldCwd_)), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        // The final 1 replaces a value already in the environment, so preferences land below the
        // temporary folder even when the session has its own XDG_DATA_HOME.
        setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
        // Set again for every test, which also undoes the driver name that
        // MissingAudioDeviceLeavesVideoRunning puts here.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The platform goes first, while its working directory and preference folder still exist.
    // Tests that have already destroyed it themselves end with a second Destroy here, which does
    // nothing.
    void TearDown() override {
        GfxSystem::Destroy();
        // If going back fails, the ASSERT returns before RemoveTempDir, so the folder is not
        // deleted while the process is still inside it.
        ASSERT_EQ(chdir(oldCwd_), 0);
        RemoveTempDir();
    }
    // Takes a path relative to dir_ whose folder must already exist. An existing file is replaced
    // whole, and binary mode keeps the carriage returns and UTF-8 bytes as given.
    void Write(const std::string& path, const std::string& bytes) const {
        std::ofstream out(dir_ + "/" + path, std::ios::binary);
        out << bytes;
    }
    // Takes a bare file name. The folder may not exist before the first start-up, and mkdir -p
    // also succeeds when it does, so a test can call this between several starts.
    void WritePref(const std::string& name, const std::string& bytes) const {
        std::string command = "mkdir -p '" + prefDir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ofstream out(prefDir_ + name, std::ios::binary);
        out << bytes;
    }
    // Needs a live platform, since GfxGetSystemImpl is null after Destroy. SDL owns the string, so
    // compare it before the window goes.
    static const char* Title() { return SDL_GetWindowTitle(GfxGetSystemImpl()->window); }

    std::string prefDir_;
    // Working directory the process had before SetUp entered dir_.
    char oldCwd_[4096] = {};
};

// Fills the whole window and expects its four corners filled on the frame read back.
void ExpectFullWindowFill(GfxSystem* platform, const GfVec2i& size) {
    // The size the platform reports is checked here and the size of the frame read back further
    // down, so a drawable that differs from the reported window fails one of the two.
    EXPECT_EQ(platform->GetWindowWidth(), size.x);
    EXPECT_EQ(platform->GetWindowHeight(), size.y);
    // The clear colour is black, so a corner the fill misses reads 0, 0, 0 and not the fill
    // colour. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
    platform->SetColor(GfColorRGBA(10, 200, 30, 255));
    platform->FillRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(platform->ReadPixels(&pixels, &width, &height));
    ASSERT_EQ(width, size.x);
    ASSERT_EQ(height, size.y);
    // Four bytes a pixel with no padding between rows. At 320 by 240 a row is 1280 bytes and the
    // frame 307200, so the corners start at bytes 0, 1276, 305920 and 307196.
    const size_t row = static_cast<size_t>(width) * 4;
    for (size_t at : {size_t{0}, row - 4, pixels.size() - row, pixels.size() - 4}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(pixels[at], 10);
        EXPECT_EQ(pixels[at + 1], 200);
        EXPECT_EQ(pixels[at + 2], 30);
    }
    // Comes after the read-back, because the contents of a back buffer are undefined once it has
    // been swapped.
    platform->Present();
}

}  // namespace

TEST_F(GfxSystemWindow, StartsInARealWindowAndShutsDownCleanly) {
    // Capturing has to begin before Create, since start-up failures are reported on standard
    // output.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GfxSystem::Create());
    const std::string out = testing::internal::GetCapturedStdout();
    GfxSystem* platform = GfxSystem::Instance();
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(platform->IsStarted());
    EXPECT_EQ(out.find("Failed"), std::string::npos) << out;
    EXPECT_EQ(platform->GetWindowWidth(), 320);
    EXPECT_EQ(platform->GetWindowHeight(), 240);
    EXPECT_EQ(platform->GetWindowMode(), 0);
    EXPECT_STREQ(Title(), "Dotweave Test");
    EXPECT_EQ(GfxGetSystemImpl()->prefPath.c_str(), prefDir_);
    GfVec2i desktop = platform->GetDesktopSize();
    EXPECT_GT(desktop.x, 0);
    EXPECT_GT(desktop.y, 0);

    // Quit request and resume flag.
    EXPECT_FALSE(platform->TakeResumeFlag());
    // PollEvents answers whether to keep running: true here, and false once a quit has been
    // requested.
    EXPECT_TRUE(platform->PollEvents());
    platform->RequestQuit();
    EXPECT_FALSE(platform->PollEvents());

    // Destroyed by hand so the test can see both global pointers cleared and then start again in
    // the same process.
    GfxSystem::Destroy();
    EXPECT_EQ(GfxSystem::Instance(), nullptr);
    EXPECT_EQ(GfxGetSystemImpl(), nullptr);

    // A second platform starts as the first did.
    ASSERT_TRUE(GfxSystem::Create());
    EXPECT_TRUE(GfxSystem::Instance()->IsStarted());
    // A true answer also shows that the quit requested from the first platform did not carry over
    // to the second.
    EXPECT_TRUE(GfxSystem::Instance()->PollEvents());
}

// Shutdown releases the image registry: the assets' images are freed, and one made outside
// them that outlives the platform is no longer listed; it goes later without GL.
TEST_F(GfxSystemWindow, ShutdownReleasesTheImageRegistry) {
    // The picture has to be on disk before anything asks for it by name. SetUp has entered the
    // temporary folder, so the relative path below lands in this test's own data folder.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xffffffffu);
    ASSERT_EQ(SDL_SaveBMP(surface, "data/pic.bmp"), 0);
    SDL_FreeSurface(surface);
    ASSERT_TRUE(GfxSystem::Create());
    // Start-up may have registered images of its own, so the test counts from here rather than
    // from zero.
    const int32_t before = GfImageImpl::GetRegistryCount();
    ASSERT_NE(GfAssets::Instance()->GetImage("pic.bmp"), nullptr);  // owned by the assets
    std::unique_ptr<GfImageImpl> survivor(GfxSystem::Instance()->CreateImage("pic.bmp"));
    ASSERT_NE(survivor, nullptr);
    // Both requests name the same file yet add two entries: the image from CreateImage is separate
    // from the one the assets hold, and belongs to the caller.
    EXPECT_EQ(GfImageImpl::GetRegistryCount(), before + 2);
    GfxSystem::Destroy();
    // Zero although survivor still exists: shutdown empties the list itself and does not wait for
    // each image to be deleted.
    EXPECT_EQ(GfImageImpl::GetRegistryCount(), 0);
    EXPECT_EQ(GfImageImpl::GetRegistered(0), nullptr);
    // Deleted after the platform is gone. The count must stay at zero, as this image is no longer
    // in the list and must not be taken off a second time.
    survivor.reset();
    EXPECT_EQ(GfImageImpl::GetRegistryCount(), 0);
}

TEST_F(GfxSystemWindow, TitleFollowsTheLocaleAndFallsBackToEnglish) {
    // The locale is read at start-up, so the file is written before each Create, and the platform
    // is destroyed before the next locale is tried.
    WritePref("gfx.settings", "locale = de\r");
    ASSERT_TRUE(GfxSystem::Create());
    EXPECT_STREQ(Title(), "Dotweave Pr\xc3\xbc\x66ung");
    GfxSystem::Destroy();

    // A known code without its own file, and a code that is not a language at all.
    for (const char* locale : {"ko", "../../etc"}) {
        SCOPED_TRACE(locale);
        WritePref("gfx.settings", std::string("locale = ") + locale + "\r");
        ASSERT_TRUE(GfxSystem::Create());
        // Both codes end at gfx_en.json, by different ways: ko has no gfx_ko.json here, while a
        // value that is no language code is replaced by en, as
        // SettingsPersistInThePreferenceFolder shows.
        EXPECT_STREQ(Title(), "Dotweave Test");
        GfxSystem::Destroy();
    }

    // Neither file: the title is empty.
    ASSERT_EQ(unlink((dir_ + "/data/gfx_en.json").c_str()), 0);
    WritePref("gfx.settings", "locale = ko\r");
    ASSERT_TRUE(GfxSystem::Create());
    // A missing caption does not fail the start; Create above still has to return true.
    EXPECT_STREQ(Title(), "");
}

TEST_F(GfxSystemWindow, SettingsPersistInThePreferenceFolder) {
    // The preference folder's own file cannot move the folder.
    WritePref("gfx.settings", "appName = Elsewhere\rwindowWidth = 300\r");
    ASSERT_TRUE(GfxSystem::Create());
    GfxSystem* platform = GfxSystem::Instance();
    EXPECT_EQ(GfxGetSystemImpl()->prefPath.c_str(), prefDir_);
    // The preference file wins over data/gfx.settings, which says 320. It names no height, so 240
    // still comes from the data file and turns up in the saved text below.
    EXPECT_EQ(platform->GetWindowWidth(), 300);

    // Setting names match whatever their case: the value set as LOCALE is read back as Locale.
    EXPECT_TRUE(platform->SetSetting("LOCALE", "de"));
    EXPECT_STREQ(platform->GetSetting("Locale").c_str(), "de");
    EXPECT_FALSE(platform->SetSetting("appName", "Other"));
    // The window size can be neither set nor read by name. GetSetting gives an empty string
    // although the platform holds 300.
    EXPECT_FALSE(platform->SetSetting("windowWidth", "10"));
    EXPECT_STREQ(platform->GetSetting("windowWidth").c_str(), "");
    // An unknown locale is not refused: the call returns true and en is stored in its place.
    EXPECT_TRUE(platform->SetSetting("locale", "../../x"));
    EXPECT_STREQ(platform->GetSetting("locale").c_str(), "en");
    EXPECT_TRUE(platform->SetSetting("locale", "zh_hans"));

    // Setting changes nothing on disk until the settings are saved.
    EXPECT_EQ(Read(prefDir_ + "gfx.settings"), "appName = Elsewhere\rwindowWidth = 300\r");
    ASSERT_TRUE(platform->SaveSettings());
    // Saving writes the full set of settings afresh instead of editing the old text. The appName
    // line is gone, the height comes from the data file, and showConsole appears though no file
    // named it.
    EXPECT_EQ(Read(prefDir_ + "gfx.settings"),
              "locale = zh_hans\rwindowMode = default\rwindowWidth = 300\rwindowHeight = "
              "240\rshowConsole = no\r");
}

TEST_F(GfxSystemWindow, StorageBlockLivesInThePreferenceFolder) {
    ASSERT_TRUE(GfxSystem::Create());
    GfxSystem* platform = GfxSystem::Instance();
    unsigned char block[116];
    // Nothing has been saved yet, so a missing file is a plain false.
    EXPECT_FALSE(platform->LoadStorage(block, sizeof(block)));
    for (size_t i = 0; i < sizeof(block); ++i) {
        // The values run from 255 down to 140, so none equals the zeros that loaded starts with
        // and an unread byte would show.
        block[i] = static_cast<unsigned char>(255 - i);
    }
    ASSERT_TRUE(platform->SaveStorage(block, sizeof(block)));
    // The file holds the block's bytes and nothing else, with no header or length.
    EXPECT_EQ(Read(prefDir_ + "gfstorage.dat"),
              std::string(reinterpret_cast<const char*>(block), sizeof(block)));
    unsigned char loaded[116] = {};
    ASSERT_TRUE(platform->LoadStorage(loaded, sizeof(loaded)));
    EXPECT_EQ(0, memcmp(block, loaded, sizeof(block)));
    unsigned char larger[2076];
    // The file has 116 bytes, fewer than the 2076 asked for, so the load fails instead of filling
    // part of the buffer.
    EXPECT_FALSE(platform->LoadStorage(larger, sizeof(larger)));
    EXPECT_FALSE(platform->SaveStorage(nullptr, 4));
    EXPECT_FALSE(platform->LoadStorage(loaded, 0));
}

TEST_F(GfxSystemWindow, WindowModeChangesResizeAndKeepTheStoredSize) {
    ASSERT_TRUE(GfxSystem::Create());
    GfxSystem* platform = GfxSystem::Instance();
    EXPECT_TRUE(platform->SetWindowMode(0, GfVec2i(400, 300)));
    // The window manager's answer may take a moment.
    for (int i = 0; i < 50 && platform->GetWindowWidth() != 400; ++i) {
        platform->PollEvents();
        SDL_Delay(10);
        platform->RefreshView();
    }
    EXPECT_EQ(platform->GetWindowWidth(), 400);
    EXPECT_EQ(platform->GetWindowHeight(), 300);

    // (0, 0) keeps the size the settings hold.
    EXPECT_TRUE(platform->SetWindowMode(0, GfVec2i(0, 0)));
    // The stored size is now the 400 by 300 of the first switch, no longer the 320 by 240 of the
    // settings file.
    EXPECT_EQ(GfxGetSystemImpl()->settings.windowWidth, 400);
    EXPECT_EQ(GfxGetSystemImpl()->settings.windowHeight, 300);

    // Mode 2 is kept as 2 although the switch makes desktop fullscreen.
    platform->SetWindowMode(2, GfVec2i(0, 0));
    EXPECT_EQ(platform->GetWindowMode(), 2);
    Uint32 flags = SDL_GetWindowFlags(GfxGetSystemImpl()->window);
    // The desktop flag is two bits and one of them is SDL_WINDOW_FULLSCREEN, so the whole mask is
    // compared. A test for nonzero would also pass for exclusive fullscreen.
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_TRUE(platform->SetWindowMode(0, GfVec2i(0, 0)));
    // Both kinds of fullscreen carry this bit, so finding it clear rules out both.
    EXPECT_EQ(SDL_GetWindowFlags(GfxGetSystemImpl()->window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(GfxGetSystemImpl()->settings.windowWidth, 400);
}

TEST_F(GfxSystemWindow, ExclusiveFullscreenStaysExclusiveAtStartUp) {
    // Desktop fullscreen carries the exclusive bit too: start-up must not read an exclusive
    // window as a desktop one, nor switch it.
    Write("data/gfx.settings", "appName = PlatformTest\rwindowMode = fullscreen\r");
    ASSERT_TRUE(GfxSystem::Create());
    EXPECT_EQ(GfxSystem::Instance()->GetWindowMode(), 2);
    Uint32 flags = SDL_GetWindowFlags(GfxGetSystemImpl()->window);
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN, 0u);
    // In SDL2 the exclusive flag is 0x1 and the desktop flag 0x1001. An exclusive window gives 0x1
    // under the desktop mask: not zero, but not the full mask either.
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(GfxSystemWindow, DesktopFullscreenFrameCoversTheWholeDesktop) {
    // A bare X server has no window manager to carry out the fullscreen request.
    Write("data/gfx.settings",
          "appName = PlatformTest\rwindowMode = fullscreenWindow\rwindowWidth = 320\r"
          "windowHeight = 240\r");
    ASSERT_TRUE(GfxSystem::Create());
    GfxSystem* platform = GfxSystem::Instance();
    const GfVec2i desktop = platform->GetDesktopSize();
    // The waits and size checks below tell windowed from fullscreen by width, which needs a
    // desktop wider than the 320 of the settings.
    ASSERT_GT(desktop.x, 320);
    // No waiting loop here: the size must be right as soon as Create returns.
    EXPECT_EQ(platform->GetWindowWidth(), desktop.x);
    EXPECT_EQ(platform->GetWindowHeight(), desktop.y);

    // The corners of a full-window fill read back filled: the drawable is as large as the
    // engine believes, not the settings' size.
    ExpectFullWindowFill(platform, desktop);
    // Going windowed returns to the settings' size.
    EXPECT_TRUE(platform->SetWindowMode(0, GfVec2i(0, 0)));
    // Waits until the width is back at 320, for at most about half a second, as the window system
    // may answer late.
    for (int i = 0; i < 50 && platform->GetWindowWidth() != 320; ++i) {
        platform->PollEvents();
        SDL_Delay(10);
        platform->RefreshView();
    }
    EXPECT_EQ(platform->GetWindowWidth(), 320);
    EXPECT_EQ(platform->GetWindowHeight(), 240);
    ExpectFullWindowFill(platform, GfVec2i(320, 240));

    // And fullscreen again, switched at run time, covers the desktop as well.
    EXPECT_TRUE(platform->SetWindowMode(1, GfVec2i(0, 0)));
    for (int i = 0; i < 50 && platform->GetWindowWidth() != desktop.x; ++i) {
        platform->PollEvents();
        SDL_Delay(10);
        platform->RefreshView();
    }
    ExpectFullWindowFill(platform, desktop);
    // Covering the desktop must not write the desktop's size into the settings, or the next switch
    // to windowed would lose the 320.
    EXPECT_EQ(GfxGetSystemImpl()->settings.windowWidth, 320);
}

TEST_F(GfxSystemWindow, FrameReadsBackBeforeTheSwap) {
    ASSERT_TRUE(GfxSystem::Create());
    GfxSystem* platform = GfxSystem::Instance();
    // Nothing is drawn after the clear, so the clear colour itself is read back. Its three
    // channels differ, so swapped red and blue would show.
    ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(200, 40, 10, 255)));
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(platform->ReadPixels(&pixels, &width, &height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    ASSERT_EQ(pixels.size(), 320u * 240u * 4u);
    // Looks at the first pixel, the last, and byte 153600, which is where row 120 of 240 begins.
    for (size_t at : {size_t{0}, pixels.size() / 2, pixels.size() - 4}) {
        EXPECT_EQ(pixels[at], 200);
        EXPECT_EQ(pixels[at + 1], 40);
        EXPECT_EQ(pixels[at + 2], 10);
    }
    platform->Present();
}

TEST_F(GfxSystemWindow, MissingAudioDeviceLeavesVideoRunning) {
    // Replaces the dummy driver from SetUp, and must come before Create, which opens the audio.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GfxSystem::Create());
    const std::string out = testing::internal::GetCapturedStdout();
    // The failure is reported but does not count against the start: Create has returned true, and
    // events and frames must work below.
    EXPECT_NE(out.find("Failed to open audio\n"), std::string::npos) << out;
    EXPECT_TRUE(GfxSystem::Instance()->IsStarted());
    EXPECT_TRUE(GfxSystem::Instance()->PollEvents());
    EXPECT_TRUE(GfxSystem::Instance()->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
    GfxSystem::Instance()->Present();
}

TEST_F(GfxSystemWindow, ConsoleSettingUnbuffersOutputAndSaysSo) {
    // Written to the preference folder, which shows that showConsole is taken from there at
    // start-up.
    WritePref("gfx.settings", "showConsole = yes\r");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GfxSystem::Create());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Gfx console opened\n"), std::string::npos) << out;
}

// Tests of the settings reader and writer, their bounds, and atomic file replacement.
#include "gfx/runtime/platform/gfx_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/gfx/runtime/platform/gfx_temp_dir_fixture.h"

namespace {

// Checks settings on their way from text to GfxSettings and back to disk. Parsing, bounds,
// language codes and formatting are tested on strings in memory, while the tests on this fixture
// use real files in a temporary folder that is made before each test and removed after it. Reading
// applies pairs on top of the values already present, so several files can be read in turn, each
// overriding only the keys it names. Writing goes through a temporary file beside the target, so a
// failed write leaves the old content in place.
class GfxSettingsFiles : public GfxTempDirTest {
protected:
    void SetUp() override { MakeTempDir("gfx_settings_test"); }
    void TearDown() override { RemoveTempDir(); }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    // The stream closes when the function returns, so the bytes are on file before a test reads
    // them back. Binary mode keeps the carriage returns as given.
    void Write(const std::string& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
};

}  // namespace

// The tests below take these values as the sign that a key was not applied.
TEST(GfxSettings, DefaultsBeforeAnyFile) {
    GfxSettings settings;
    EXPECT_STREQ(settings.locale.c_str(), "en");
    EXPECT_STREQ(settings.appName.c_str(), "Game");
    EXPECT_EQ(settings.windowWidth, 1024);
    EXPECT_EQ(settings.windowHeight, 600);
    EXPECT_FALSE(settings.showConsole);
    EXPECT_EQ(settings.windowMode, 1);
}

// The reader takes blank-separated tokens three at a time: key, "=", value. It stops at the first
// triple whose middle token is not "=" or whose value is absent.
TEST(GfxSettings, ParsesKeyEqualsValueTriplesUpToTheFirstMalformedOne) {
    struct Case {
        const char* text;
        const char* locale;
        int32_t width;
        int32_t height;
        int32_t mode;
        bool console;
    };
    // Each case starts from the defaults, so en, 1024, 600, 1 and false mean untouched. In
    // "windowHeight 480 locale" the middle token is 480, so reading ends there and the locale
    // after it stays en. A window mode the reader does not know, such as "Fullscreen", gives 0
    // rather than the default 1.
    const Case cases[] = {
        // Blanks around '=' make three tokens; line ends play no part.
        {"locale = de\rwindowWidth = 800\nwindowHeight = 480\r\nwindowMode = default", "de", 800,
         480, 0, false},
        // Without blanks the pair is one token and the token after it is not "=".
        {"windowWidth=800\rwindowHeight = 480", "en", 1024, 600, 1, false},
        {"showConsole = true", "en", 1024, 600, 1, true},
        {"showConsole = yes", "en", 1024, 600, 1, true},
        {"showConsole = TRUE", "en", 1024, 600, 1, false},
        {"windowMode = Fullscreen", "en", 1024, 600, 0, false},
        {"windowMode = fullscreen", "en", 1024, 600, 2, false},
        {"windowMode = default\rwindowMode = fullscreenWindow", "en", 1024, 600, 1, false},
        // A malformed pair stops the reading; the pairs before it stay applied.
        {"windowWidth = 640\rwindowHeight 480\rlocale = fr", "en", 640, 600, 1, false},
        {"windowWidth = 640\rwindowHeight =", "en", 640, 600, 1, false},
        // Keys are compared exactly; unknown keys are skipped.
        {"WindowWidth = 640\rcolour = blue\rwindowHeight = 500", "en", 1024, 500, 1, false},
        // atoi's reading of the value.
        {"windowWidth = 0800x", "en", 800, 600, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GfxSettings settings;
        GfxParseSettings(&settings, c.text);
        EXPECT_STREQ(settings.locale.c_str(), c.locale);
        EXPECT_EQ(settings.windowWidth, c.width);
        EXPECT_EQ(settings.windowHeight, c.height);
        EXPECT_EQ(settings.windowMode, c.mode);
        EXPECT_EQ(settings.showConsole, c.console);
    }
}

// The accepted range is 1 to 16384, both ends included. Text that is no number, such as "abc",
// ends at the default like any value out of range.
TEST(GfxSettings, WindowSidesOutsideTheirBoundsFallBackToTheDefaults) {
    struct Case {
        const char* value;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        {"1", 1, 1},        {"16384", 16384, 16384}, {"0", 1024, 600},
        {"-5", 1024, 600},  {"16385", 1024, 600},    {"99999999999999999999", 1024, 600},
        {"abc", 1024, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GfxSettings settings;
        // Neither start value is a default, so falling back to 1024 and 600 can be told from
        // leaving the field alone.
        settings.windowWidth = 7;
        settings.windowHeight = 9;
        GfxApplySetting(&settings, "windowWidth", c.value);
        GfxApplySetting(&settings, "windowHeight", c.value);
        EXPECT_EQ(settings.windowWidth, c.width);
        EXPECT_EQ(settings.windowHeight, c.height);
    }
}

// The match is exact and case-sensitive against these eighteen codes, so "zh" is refused although
// "zh_hans" is known.
TEST(GfxSettings, LocaleMustBeAShippedLanguageCode) {
    const char* codes[] = {"en", "ru", "de", "es", "fr", "tr", "it", "cz",      "pl",
                           "lt", "ua", "be", "bg", "sq", "id", "ko", "zh_hans", "zh_hant"};
    for (const char* code : codes) {
        GfxSettings settings;
        GfxApplySetting(&settings, "locale", code);
        EXPECT_STREQ(settings.locale.c_str(), code);
    }
    // Anything else would name other files and folders.
    const char* refused[] = {"xx", "EN", "zh", "en_", "", "..", "de-x"};
    for (const char* code : refused) {
        SCOPED_TRACE(code);
        GfxSettings settings;
        // Starts away from "en" to show that a refused code resets the locale instead of keeping
        // the earlier one.
        settings.locale = "de";
        GfxApplySetting(&settings, "locale", code);
        EXPECT_STREQ(settings.locale.c_str(), "en");
        EXPECT_FALSE(GfxIsLanguageCode(code));
    }
    EXPECT_FALSE(GfxIsLanguageCode(nullptr));
}

TEST(GfxSettings, WriterGivesFiveCarriageReturnLinesWithoutAppName) {
    GfxSettings settings;
    settings.locale = "zh_hant";
    // Set only to show that the writer leaves it out.
    settings.appName = "Other";
    settings.windowMode = 0;
    settings.windowWidth = 800;
    settings.windowHeight = 480;
    settings.showConsole = true;
    // The order of the lines is fixed, each ends in a carriage return, and the blanks around "="
    // are needed: the reader would take a pair without them as one token.
    EXPECT_STREQ(GfxFormatSettings(settings).c_str(),
                 "locale = zh_hant\rwindowMode = default\rwindowWidth = 800\rwindowHeight = "
                 "480\rshowConsole = yes\r");
    settings.windowMode = 2;
    settings.showConsole = false;
    EXPECT_STREQ(GfxFormatSettings(settings).c_str(),
                 "locale = zh_hant\rwindowMode = fullscreen\rwindowWidth = 800\rwindowHeight = "
                 "480\rshowConsole = no\r");
    // A mode outside 0..2 has no line.
    settings.windowMode = 5;
    EXPECT_STREQ(GfxFormatSettings(settings).c_str(),
                 "locale = zh_hant\rwindowWidth = 800\rwindowHeight = 480\rshowConsole = no\r");
}

// Settings gather over successive reads, so the order of the calls decides which file wins.
TEST_F(GfxSettingsFiles, LaterFileWinsAndAppNameComesOnlyFromWhereItIsWritten) {
    Write(Path("data.settings"),
          "locale = de\rappName = Dotweave\rwindowMode = default\rwindowWidth = 800\r");
    Write(Path("pref.settings"), "locale = fr\rwindowWidth = 640\r");
    GfxSettings settings;
    EXPECT_TRUE(GfxReadSettingsFile(&settings, Path("data.settings").c_str()));
    EXPECT_TRUE(GfxReadSettingsFile(&settings, Path("pref.settings").c_str()));
    EXPECT_STREQ(settings.locale.c_str(), "fr");
    EXPECT_STREQ(settings.appName.c_str(), "Dotweave");
    // Only the first file names the window mode, so its 0 survives the second read; the height is
    // in neither file and stays 600.
    EXPECT_EQ(settings.windowMode, 0);
    EXPECT_EQ(settings.windowWidth, 640);
    EXPECT_EQ(settings.windowHeight, 600);

    // A missing or empty file applies nothing and leaves the earlier values.
    Write(Path("empty.settings"), "");
    EXPECT_FALSE(GfxReadSettingsFile(&settings, Path("empty.settings").c_str()));
    EXPECT_FALSE(GfxReadSettingsFile(&settings, Path("missing.settings").c_str()));
    EXPECT_FALSE(GfxReadSettingsFile(&settings, nullptr));
    EXPECT_STREQ(settings.locale.c_str(), "fr");
    EXPECT_EQ(settings.windowWidth, 640);
}

TEST_F(GfxSettingsFiles, FilesLargerThanTheBoundAreRefusedWhole) {
    const std::string pair = "windowWidth = 800\r";
    // Blanks only separate tokens, so padding brings the file to the exact limit without adding a
    // pair.
    std::string atBound = pair + std::string(GfxSettings::kMaxFileBytes - pair.size(), ' ');
    ASSERT_EQ(atBound.size(), static_cast<size_t>(GfxSettings::kMaxFileBytes));
    Write(Path("at.settings"), atBound);
    Write(Path("over.settings"), atBound + " ");

    GfxSettings settings;
    // The oversized file starts with a valid pair, so the unchanged 1024 shows that not even its
    // beginning is applied. It is read first, while the width is still the default.
    EXPECT_FALSE(GfxReadSettingsFile(&settings, Path("over.settings").c_str()));
    EXPECT_EQ(settings.windowWidth, 1024);
    EXPECT_TRUE(GfxReadSettingsFile(&settings, Path("at.settings").c_str()));
    EXPECT_EQ(settings.windowWidth, 800);
}

// Every written value differs from its default, so each match below must come from the file.
TEST_F(GfxSettingsFiles, WrittenFileReadsBackTheSame) {
    GfxSettings written;
    written.locale = "ko";
    written.windowMode = 2;
    written.windowWidth = 1280;
    written.windowHeight = 720;
    written.showConsole = true;
    ASSERT_TRUE(GfxWriteSettingsFile(written, Path("gfx.settings").c_str()));
    EXPECT_EQ(Read(Path("gfx.settings")).find('\n'), std::string::npos);

    GfxSettings read;
    // The file has no line for this field, so reading has to leave it as set here.
    read.appName = "Kept";
    ASSERT_TRUE(GfxReadSettingsFile(&read, Path("gfx.settings").c_str()));
    EXPECT_STREQ(read.locale.c_str(), "ko");
    EXPECT_STREQ(read.appName.c_str(), "Kept");
    EXPECT_EQ(read.windowMode, 2);
    EXPECT_EQ(read.windowWidth, 1280);
    EXPECT_EQ(read.windowHeight, 720);
    EXPECT_TRUE(read.showConsole);
    // No temporary file is left behind.
    EXPECT_NE(access(Path("gfx.settings.tmp").c_str(), F_OK), 0);
}

// Makes the write fail at different steps: creating the temporary file, finding the folder, and
// renaming over the target.
TEST_F(GfxSettingsFiles, FailedWriteLeavesTheOldFileWhole) {
    const std::string target = Path("gfx.settings");
    Write(target, "locale = de\r");

    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_EQ(mkdir((target + ".tmp").c_str(), 0755), 0);
    GfxSettings settings;
    settings.locale = "fr";
    EXPECT_FALSE(GfxWriteSettingsFile(settings, target.c_str()));
    EXPECT_EQ(Read(target), "locale = de\r");
    // Frees the temporary name again, which the successful write at the end needs.
    ASSERT_EQ(rmdir((target + ".tmp").c_str()), 0);

    // A folder that does not exist.
    EXPECT_FALSE(GfxWriteSettingsFile(settings, Path("no/such/gfx.settings").c_str()));
    // The rename cannot replace a folder: the temporary file goes again.
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    const char bytes[] = "x";
    EXPECT_FALSE(GfxWriteFileAtomically(Path("folder").c_str(), bytes, 1));
    EXPECT_NE(access(Path("folder.tmp").c_str(), F_OK), 0);

    // The same settings and target now succeed, so the first failure came from the blocked
    // temporary name.
    EXPECT_TRUE(GfxWriteSettingsFile(settings, target.c_str()));
    // "locale = fr" and its carriage return make 12 characters.
    EXPECT_EQ(Read(target).substr(0, 12), "locale = fr\r");
}

// Tests of the built data/ folder: archives that unzip -t accepts and that hold exactly their
// source folders under the names the game looks up, and the plain files beside them.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_read_stream.h"
#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadFile;
using tooltest::ReadTree;
using tooltest::RunTool;
using tooltest::ScratchDir;

// Checks the built data folder against the sources it was made from. The build's archive list is
// read into records, and the packing tests loop over them: one unpacks each archive and compares
// it with its filtered, prefixed source folder, another packs the sources again and compares
// bytes. Further tests look up member names directly or open paths through the asset manager,
// which needs the working directory changed while it runs. Checks on the levels and screen
// archives apply only where their folder or file exists, while the locale archive is required.
const fs::path kData = GF_DATA_DIR;
const fs::path kAssets = GF_ASSETS_DIR;

// One row of the list. The prefix is the folder put in front of each member name, empty for none,
// and the excludes are file patterns left out of the archive.
struct PackedArchive {
    std::string name;
    fs::path source;
    std::string prefix;
    std::vector<std::string> excludes;
};

// The build's own list of the archives it packs, and from what.
std::vector<PackedArchive> Archives() {
    std::vector<PackedArchive> archives;
    std::istringstream in(ReadFile(fs::path(GF_DATA_WORK) / "archives.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cols(line);
        while (std::getline(cols, field, '\t')) {
            fields.push_back(field);
        }
        // Blank lines and rows without both a name and a source are dropped.
        if (fields.size() < 2) {
            continue;
        }
        // Columns go by position, so a row with excludes but no prefix still needs its empty third
        // column. The columns a.data, src, an empty one and *.tmp give no prefix and one exclude.
        PackedArchive packed{fields[0], fields[1], fields.size() > 2 ? fields[2] : "", {}};
        for (size_t i = 3; i < fields.size(); ++i) {
            if (!fields[i].empty()) {
                packed.excludes.push_back(fields[i]);
            }
        }
        archives.push_back(packed);
    }
    return archives;
}

bool Excluded(const PackedArchive& packed, const std::string& rel) {
    for (const std::string& pattern : packed.excludes) {
        std::string subject =
            pattern.find('/') != std::string::npos ? rel : fs::path(rel).filename().string();
        if (fnmatch(pattern.c_str(), subject.c_str(), FNM_PATHNAME) == 0) {
            return true;
        }
    }
    return false;
}

// Being a set, the result does not show whether a name occurs twice in the archive.
std::set<std::string> MemberNames(const fs::path& archive) {
    std::set<std::string> names;
    for (const auto& m : ziptest::Parse(ReadFile(archive)).local) {
        names.insert(m.name);
    }
    return names;
}

TEST(DataArchives, TheBuildPacksTheLocaleArchiveAndTheOthersItHasSourcesFor) {
    std::set<std::string> names;
    for (const PackedArchive& packed : Archives()) {
        names.insert(packed.name);
    }
    EXPECT_TRUE(names.count("locale.data"));
    if (fs::exists(kAssets / "levels")) {
        EXPECT_TRUE(names.count("levels.data"));
    }
}

TEST(DataArchives, PassUnzipAndHoldExactlyTheirSourceFolders) {
    for (const PackedArchive& packed : Archives()) {
        SCOPED_TRACE(packed.name);
        fs::path archive = kData / packed.name;
        ASSERT_TRUE(fs::exists(archive));
        // unzip also returns non-zero for mere warnings, so 0 asks for more than readable members.
        EXPECT_EQ(RunTool({"unzip", "-tq", archive.string()}), 0);
        ScratchDir tmp;
        ASSERT_EQ(RunTool({"unzip", "-q", archive.string(), "-d", tmp.Path().string()}), 0);
        std::map<std::string, std::string> expected;
        for (const auto& [rel, bytes] : ReadTree(packed.source)) {
            if (!Excluded(packed, rel)) {
                // With prefix locale, the source file en/default.json is expected as
                // locale/en/default.json.
                expected[packed.prefix.empty() ? rel : packed.prefix + "/" + rel] = bytes;
            }
        }
        // Without this, an empty source folder and an empty unpacked tree would compare equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadTree(tmp.Path()), expected);
    }
}

TEST(DataArchives, AreWhatAFreshPackOfTheirSourcesGives) {
    for (const PackedArchive& packed : Archives()) {
        SCOPED_TRACE(packed.name);
        ScratchDir tmp;
        std::vector<std::string> args = {ZIPPACK_EXE, (tmp / packed.name).string(),
                                         packed.source.string()};
        if (!packed.prefix.empty()) {
            args.insert(args.end(), {"--prefix", packed.prefix});
        }
        for (const std::string& pattern : packed.excludes) {
            args.insert(args.end(), {"--exclude", pattern});
        }
        ASSERT_EQ(RunTool(args), 0);
        // Comparing raw bytes also covers member order and zip headers, so the packer's output
        // must not depend on the time or place of the run.
        EXPECT_EQ(ReadFile(tmp / packed.name), ReadFile(kData / packed.name));
    }
}

// The paths the game asks for, with its aliases expanded, are members.
TEST(DataArchives, HoldThePathsTheGameLooksUp) {
    std::set<std::string> locale = MemberNames(kData / "locale.data");
    EXPECT_TRUE(locale.count("locale/languages.json"));
    for (const char* code : {"en", "ru", "de", "es", "fr", "tr", "it", "cz", "pl", "lt", "ua", "be",
                             "bg", "sq", "id", "ko", "zh_hans", "zh_hant"}) {
        EXPECT_TRUE(locale.count(std::string("locale/") + code + "/default.json")) << code;
    }
    // Caption files with this prefix belong beside the archives as plain files, as the last test
    // checks.
    for (const std::string& name : locale) {
        EXPECT_EQ(name.find("gfx_"), std::string::npos) << name;
    }
    if (fs::exists(kData / "levels.data")) {
        std::set<std::string> levels = MemberNames(kData / "levels.data");
        EXPECT_TRUE(levels.count("levels/tutorial/level00.txt"));
        EXPECT_TRUE(levels.count("levels/8x8/level00.txt"));
    }
    if (fs::exists(kData / "screen.data")) {
        std::string screen = ReadFile(kData / "screen.data");
        ziptest::Layout z = ziptest::Parse(screen);
        std::set<std::string> names = MemberNames(kData / "screen.data");
        for (const char* font : {"small", "normal", "large"}) {
            std::string fnt = std::string("screen/high/fonts_universal_bin/") + font + ".fnt";
            ASSERT_TRUE(names.count(fnt)) << fnt;
            // Binary descriptors name their page images in block 3; they sit beside them.
            for (const auto& m : z.local) {
                if (m.name != fnt || m.data.compare(0, 3, "BMF") != 0) {
                    continue;
                }
                // Blocks start after the three letters and a version byte. Each has a type byte, a
                // four-byte size and then its payload, so a block at 4 with size 26 is followed by
                // one at 35.
                size_t pos = 4;
                while (pos + 5 <= m.data.size()) {
                    int type = static_cast<uint8_t>(m.data[pos]);
                    uint32_t size = ziptest::Get32(m.data, pos + 1);
                    if (type == 3) {
                        std::string pages = m.data.substr(pos + 5, size);
                        // Page names lie back to back, each ended by a zero byte. For a.png and
                        // b.png the block has 12 bytes, and at goes 0, 6, 12 and ends the loop.
                        for (size_t at = 0; at < pages.size();) {
                            std::string page = pages.c_str() + at;
                            EXPECT_TRUE(names.count("screen/high/fonts_universal_bin/" + page))
                                << page;
                            at += page.size() + 1;
                        }
                    }
                    pos += 5 + size;
                }
            }
        }
    }
}

// A short read returns a marker text instead of the partial bytes, so the caller's comparison
// fails with a readable reason.
std::string ReadStream(GfFile_r& file) {
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    int32_t got = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return got == static_cast<int32_t>(bytes.size()) ? bytes : std::string("<short read>");
}

// The game's own asset manager, set up as the game sets it up in the folder holding data/,
// finds each path in an archive and reads the source file's bytes back.
TEST(DataArchives, ResolveThroughTheGamesAssetManager) {
    // The working directory belongs to the whole process, so it is saved here and put back once
    // the manager is destroyed.
    fs::path previous = fs::current_path();
    fs::current_path(kData.parent_path());
    GfAssets* assets = GfAssets::Create();
    // The cases below rely on these aliases: screen:fonts_universal_bin/small.fnt must resolve to
    // the member screen/high/fonts_universal_bin/small.fnt.
    ASSERT_TRUE(assets->AddAlias("screen", "screen/high"));
    ASSERT_TRUE(assets->AddAlias("locale", "locale/en"));
    for (const char* archive : {"screen.data", "levels.data", "locale.data"}) {
        // Mounting must succeed exactly when the file exists, so a missing optional archive has to
        // be reported as false.
        EXPECT_EQ(assets->MountArchive(archive), fs::exists(kData / archive)) << archive;
    }
    struct Case {
        const char* path;
        fs::path source;
    };
    std::vector<Case> cases = {
        {"locale/languages.json", kAssets / "locale/languages.json"},
        {"locale:default.json", kAssets / "locale/en/default.json"},
    };
    if (fs::exists(kData / "levels.data")) {
        cases.push_back({"levels/8x8/level00.txt", kAssets / "levels/8x8/level00.txt"});
        cases.push_back({"levels/tutorial/level00.txt", kAssets / "levels/tutorial/level00.txt"});
    }
    if (fs::exists(kData / "screen.data")) {
        // The expected bytes come from the build's work folder here, not from the assets tree as
        // in the other cases.
        cases.push_back(
            {"screen:fonts_universal_bin/small.fnt",
             fs::path(GF_DATA_WORK) / "screen/screen/high/fonts_universal_bin/small.fnt"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Plain files under data/ would do as well for OpenFile, so the hit is checked too.
        EXPECT_NE(assets->FindInArchives(assets->ResolvePath(c.path).c_str()).archive, nullptr);
        // The reference lives only for one pass of the loop, so each file is let go before the
        // manager unloads and is destroyed.
        GfRef<GfFile_r> file = GfAssets::OpenFile(c.path);
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadStream(*file), ReadFile(c.source));
    }
    assets->UnloadAll();
    GfAssets::Destroy();
    fs::current_path(previous);
}

TEST(DataPlainFiles, CaptionsSettingsSoundsAndMusicSitBesideTheArchives) {
    int captions = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "locale")) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("gfx_", 0) == 0) {
            EXPECT_EQ(ReadFile(kData / name), ReadFile(entry.path())) << name;
            ++captions;
        }
    }
    // Guards against the loop finding no caption file and so comparing nothing.
    EXPECT_GE(captions, 1);
    EXPECT_TRUE(fs::exists(kData / "gfx_en.json"));
    // One "key = value" line ended by a carriage return alone.
    EXPECT_EQ(ReadFile(kData / "gfx.settings"), "appName = Dotweave\r");
    for (const char* sound : {"1click.wav", "1connect1.wav", "1connect2.wav", "1connect3.wav",
                              "pop1.wav", "swoof1.wav", "swoof2.wav", "ogg/floating_cities.ogg",
                              "ogg/space.ogg", "ogg/forest1.ogg", "ogg/halloween.ogg"}) {
        // Only presence as a regular file is checked here, not the sound data.
        EXPECT_TRUE(fs::is_regular_file(kData / "music" / sound)) << sound;
    }
}

}  // namespace

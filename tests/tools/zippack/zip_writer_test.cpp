// Tests of the archive builder: which names it stores, the order and limits of its members.
#include "tools/zippack/zip_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadFile;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::WriteFile;

// Calls the archive builder's functions directly: IsStorableName on single names, CollectMembers
// to list a folder, and BuildArchive to turn that list into bytes. Listing and building are
// separate steps, so a file can change between them, and one test does just that. The limit tests
// try the largest accepted value and then one more. Each test that needs files makes its own
// scratch folder, so the tests do not depend on their order.
TEST(ZipWriterNames, StoresOnlyNamesTheGameSpellsTheSameWay) {
    struct Case {
        std::string name;
        bool storable;
    };
    const std::vector<Case> cases = {
        {"levels/8x8/level00.txt", true},
        {"screen/high/fonts_universal_bin/small_0.png", true},
        {"locale/zh_hans/default.json", true},
        {std::string(1023, 'a'), true},
        {std::string(1024, 'a'), false},  // beyond the reader's name buffer
        {"", false},
        {"Levels/level00.txt", false},
        {"levels\\level00.txt", false},
        {"c:levels", false},
        {"levels//level00.txt", false},
        {"/levels/level00.txt", false},
        {"levels/", false},
        {"levels/../x.txt", false},
        {"./x.txt", false},
        {"caf\xc3\xa9.txt", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(zippack::IsStorableName(c.name, why), c.storable) << c.name.substr(0, 40);
        // A reason must be given exactly when the name is refused; why is fresh for each case, so
        // no earlier text can satisfy this.
        EXPECT_EQ(why.empty(), c.storable) << c.name.substr(0, 40);
    }
}

TEST(ZipWriterMembers, AreSortedByTheirBytes) {
    ScratchDir tmp;
    // Chosen around the separator: '-' (0x2D), '.' (0x2E) and '/' (0x2F) are neighbours, so a-b
    // and a.txt come before a/a/a. Comparing folder by folder would put a/a/a ahead of both.
    for (const char* name : {"b", "a/z", "a.txt", "a-b", "a/a/a", "_x", "0"}) {
        WriteFile(tmp / "src" / name, name);
    }
    std::vector<zippack::ZipMember> members;
    std::string error;
    ASSERT_TRUE(zippack::CollectMembers((tmp / "src").string(), {}, members, error)) << error;
    std::vector<std::string> names;
    for (const auto& m : members) {
        names.push_back(m.name);
        EXPECT_EQ(m.size, m.name.size());  // each file holds its own path
    }
    EXPECT_EQ(names, (std::vector<std::string>{"0", "_x", "a-b", "a.txt", "a/a/a", "a/z", "b"}));
}

TEST(ZipWriterMembers, RefusesAFileThatChangedSinceItWasListed) {
    ScratchDir tmp;
    WriteFile(tmp / "src/level.txt", "12345");
    std::vector<zippack::ZipMember> members;
    std::string error;
    ASSERT_TRUE(zippack::CollectMembers((tmp / "src").string(), {}, members, error));
    // Five bytes were listed, so growing to seven and shrinking to three must both be refused.
    for (const char* now : {"1234567", "123"}) {
        WriteFile(tmp / "src/level.txt", now);
        std::vector<uint8_t> archive;
        EXPECT_FALSE(zippack::BuildArchive(members, {}, archive, error)) << now;
    }
    // The same length with other bytes is accepted, and the archive must hold what the file
    // contains when it is built, not when it was listed.
    WriteFile(tmp / "src/level.txt", "54321");
    std::vector<uint8_t> archive;
    ASSERT_TRUE(zippack::BuildArchive(members, {}, archive, error)) << error;
    ziptest::Layout z = ziptest::Parse(std::string(archive.begin(), archive.end()));
    ASSERT_EQ(z.local.size(), 1u);
    EXPECT_EQ(z.local[0].data, "54321");
}

TEST(ZipWriterLimits, MemberSizeStopsAt256MiB) {
    ScratchDir tmp;
    WriteFile(tmp / "src/big.bin", "");
    std::vector<zippack::ZipMember> members;
    std::string error;
    // The limit itself still passes; one byte more is refused below.
    fs::resize_file(tmp / "src/big.bin", zippack::kMaxMemberBytes);  // sparse
    EXPECT_TRUE(zippack::CollectMembers((tmp / "src").string(), {}, members, error)) << error;
    fs::resize_file(tmp / "src/big.bin", zippack::kMaxMemberBytes + 1);
    EXPECT_FALSE(zippack::CollectMembers((tmp / "src").string(), {}, members, error));
}

// 0xFFFF in the end record means "look for a ZIP64 record", so 65534 is the most it holds.
TEST(ZipWriterLimits, MemberCountStopsBelowTheZip64Escape) {
    ScratchDir tmp;
    fs::create_directories(tmp / "src");
    for (size_t i = 0; i < zippack::kMaxMembers; ++i) {
        // The temporary stream creates an empty file and closes it at once, so no handles pile up
        // over the many files.
        std::ofstream(tmp / "src" / std::to_string(i));
    }
    std::vector<zippack::ZipMember> members;
    std::string error;
    EXPECT_TRUE(zippack::CollectMembers((tmp / "src").string(), {}, members, error)) << error;
    EXPECT_EQ(members.size(), zippack::kMaxMembers);
    std::ofstream(tmp / "src" / "one_more");
    EXPECT_FALSE(zippack::CollectMembers((tmp / "src").string(), {}, members, error));
    // The program must report the same limit as exit status 1 and leave no archive behind.
    EXPECT_EQ(RunTool({ZIPPACK_EXE, (tmp / "out.zip").string(), (tmp / "src").string()}), 1);
    EXPECT_FALSE(fs::exists(tmp / "out.zip"));
}

}  // namespace

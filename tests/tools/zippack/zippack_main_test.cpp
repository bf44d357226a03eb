// Tests of the zippack tool: archives that unzip -t accepts, that unpack to the same bytes,
// whose headers are what the game reads, made the same on every run, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadFile;
using tooltest::ReadTree;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::WriteFile;

// Runs the zippack program on small trees and checks its exit status and the archives it leaves.
// MakeTree fills a folder with the help of Noise and Repeated, Pack runs the tool on it, and the
// result is judged by unzip, by ziptest::Parse or by comparing whole files. Noise depends only on
// its size and seed, so the tree has the same contents in every test. The expected statuses are 0
// for success, 1 for a tree that is refused and 2 for a wrong command line. Each test works in
// scratch folders of its own and relies on no other test.
std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly; the lowest
        // one merely alternates.
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

std::string Repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += line;
    }
    return s;
}

// A small tree with a compressible text, an empty file, random bytes and nested folders.
void MakeTree(const fs::path& root) {
    // 200 lines of 30 bytes make 6000 highly repetitive bytes, which is the case that must come
    // out deflated.
    WriteFile(root / "a.txt", Repeated("width 8 height 8 pair 0 1 2 3\n", 200));
    WriteFile(root / "empty.bin", "");
    WriteFile(root / "noise.bin", Noise(4000, 7));
    // Deflating saves about 5 %: not worth inflating.
    WriteFile(root / "mostly_noise.bin", Noise(4000, 9) + std::string(200, 'a'));
    WriteFile(root / "sub/b.txt", "short\n");
    WriteFile(root / "sub/deeper/c.json", "{\"KEY\": \"value\"}\n");
    WriteFile(root / "gfx_en.json", "{\"windowCaption\": \"Dotweave\"}\n");
    // Together with gfx_en.json at the top, this gives the exclude test a match at two depths.
    WriteFile(root / "sub/gfx_x.json", "{}\n");
}

// The extra options follow the two paths on the command line, so these tests also need the tool to
// accept options in that place.
int Pack(const fs::path& out, const fs::path& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {ZIPPACK_EXE, out.string(), dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(args);
}

TEST(ZippackTool, ArchivesPassUnzipAndUnpackToTheSameBytes) {
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "deflated");
        ScratchDir tmp;
        MakeTree(tmp / "src");
        fs::path zip = tmp / "out.zip";
        ASSERT_EQ(Pack(zip, tmp / "src",
                       store ? std::vector<std::string>{"--store"} : std::vector<std::string>{}),
                  0);
        // With -t unzip checks each member against its stored CRC without writing files; the next
        // call really unpacks them.
        EXPECT_EQ(RunTool({"unzip", "-tq", zip.string()}), 0);
        ASSERT_EQ(RunTool({"unzip", "-q", zip.string(), "-d", (tmp / "unpacked").string()}), 0);
        EXPECT_EQ(ReadTree(tmp / "unpacked"), ReadTree(tmp / "src"));
    }
}

TEST(ZippackTool, HeadersAreWhatTheGameReads) {
    ScratchDir tmp;
    MakeTree(tmp / "src");
    ASSERT_EQ(Pack(tmp / "deflated.zip", tmp / "src"), 0);
    ASSERT_EQ(Pack(tmp / "stored.zip", tmp / "src", {"--store"}), 0);
    auto source = ReadTree(tmp / "src");
    for (const char* name : {"deflated.zip", "stored.zip"}) {
        SCOPED_TRACE(name);
        bool stored = std::string(name) == "stored.zip";
        ziptest::Layout z = ziptest::Parse(ReadFile(tmp / name));
        ASSERT_TRUE(z.ok);
        // These must be assertions that stop the test: the loop below indexes central and advances
        // expected by the count of local, and would run past their ends if the counts differed.
        ASSERT_EQ(z.local.size(), source.size());
        ASSERT_EQ(z.central.size(), source.size());
        EXPECT_EQ(z.eocdEntries, source.size());
        auto expected = source.begin();  // a std::map walks its names in sorted order
        for (size_t i = 0; i < z.local.size(); ++i, ++expected) {
            const ziptest::Member& m = z.local[i];
            const ziptest::Member& c = z.central[i];
            SCOPED_TRACE(m.name);
            EXPECT_EQ(m.name, expected->first);
            EXPECT_EQ(m.flags, 0u);  // no data descriptor, no encryption
            EXPECT_EQ(m.extraLength, 0u);
            EXPECT_TRUE(m.inflated);
            EXPECT_EQ(m.data, expected->second);
            EXPECT_EQ(m.size, expected->second.size());
            EXPECT_EQ(m.crc, ziptest::Crc(expected->second));
            // A DOS date holds the day in bits 0 to 4, the month in bits 5 to 8 and the years
            // since 1980 above them: 0 << 9 | 1 << 5 | 1 = 0x21.
            EXPECT_EQ(m.date, 0x21u);  // 1980-01-01
            EXPECT_EQ(m.time, 0u);
            // The central directory repeats the local header.
            EXPECT_EQ(c.name, m.name);
            EXPECT_EQ(c.method, m.method);
            EXPECT_EQ(c.crc, m.crc);
            EXPECT_EQ(c.compressedSize, m.compressedSize);
            EXPECT_EQ(c.size, m.size);
            EXPECT_EQ(c.flags, m.flags);
            // The local offset is where Parse actually met the header, so this shows that the
            // offset written in the directory points at the right place.
            EXPECT_EQ(c.headerOffset, m.headerOffset);
        }
        auto method = [&](const std::string& n) {
            for (const auto& m : z.local) {
                if (m.name == n) {
                    return static_cast<int>(m.method);
                }
            }
            // No method has this value, so a missing member fails the checks below instead of
            // passing as stored.
            return -1;
        };
        // Text deflates; an empty file is always stored (the game cannot open an empty
        // deflated member), and so are bytes that deflating would shrink by less than an
        // eighth.
        EXPECT_EQ(method("a.txt"), stored ? 0 : 8);
        EXPECT_EQ(method("empty.bin"), 0);
        EXPECT_EQ(method("noise.bin"), 0);
        // The file has 4200 bytes, an eighth of which is 525; the run of 200 equal letters is all
        // there is to squeeze, so the saving falls short and the member is stored.
        EXPECT_EQ(method("mostly_noise.bin"), 0);
    }
}

TEST(ZippackTool, SameTreeGivesTheSameBytesWhereverAndWheneverItIsPacked) {
    ScratchDir tmp;
    MakeTree(tmp / "one");
    ASSERT_EQ(Pack(tmp / "first.zip", tmp / "one"), 0);
    ASSERT_EQ(Pack(tmp / "second.zip", tmp / "one"), 0);
    // A copy elsewhere, with other modification times, packs the same.
    fs::copy(tmp / "one", tmp / "two", fs::copy_options::recursive);
    // The walk visits folders as well as files, so the times of both differ from the first tree.
    for (const auto& entry : fs::recursive_directory_iterator(tmp / "two")) {
        fs::last_write_time(entry.path(),
                            fs::file_time_type::clock::now() - std::chrono::hours(50));
    }
    ASSERT_EQ(Pack(tmp / "third.zip", tmp / "two"), 0);
    std::string first = ReadFile(tmp / "first.zip");
    // Without this, archives that were all read as empty would count as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ReadFile(tmp / "second.zip"), first);
    EXPECT_EQ(ReadFile(tmp / "third.zip"), first);
}

TEST(ZippackTool, PrefixAndExcludesShapeTheMemberNames) {
    ScratchDir tmp;
    MakeTree(tmp / "src");
    ASSERT_EQ(Pack(tmp / "a.zip", tmp / "src", {"--prefix", "locale", "--exclude", "gfx_*.json"}),
              0);
    // This should drop sub/b.txt alone: a.txt is not below sub, and sub/deeper/c.json does not end
    // in .txt.
    ASSERT_EQ(Pack(tmp / "b.zip", tmp / "src", {"--exclude", "sub/*.txt"}), 0);
    std::vector<std::string> a, b;
    // The loop holds a reference to a member of the temporary Layout, which keeps the whole Layout
    // alive until the loop ends.
    for (const auto& m : ziptest::Parse(ReadFile(tmp / "a.zip")).local) {
        a.push_back(m.name);
    }
    for (const auto& m : ziptest::Parse(ReadFile(tmp / "b.zip")).local) {
        b.push_back(m.name);
    }
    // A pattern without '/' matches file names at any depth.
    EXPECT_EQ(a, (std::vector<std::string>{"locale/a.txt", "locale/empty.bin",
                                           "locale/mostly_noise.bin", "locale/noise.bin",
                                           "locale/sub/b.txt", "locale/sub/deeper/c.json"}));
    // One with '/' matches the path below the tree only.
    EXPECT_EQ(b, (std::vector<std::string>{"a.txt", "empty.bin", "gfx_en.json", "mostly_noise.bin",
                                           "noise.bin", "sub/deeper/c.json", "sub/gfx_x.json"}));
}

TEST(ZippackTool, RefusesTreesTheGameCouldNotReadAndWritesNothing) {
    struct Case {
        const char* what;
        const char* file;  // created under the tree
        std::vector<std::string> extra;
        // 1 where the names are refused, 2 where the command line itself is wrong.
        int status;
    };
    const std::vector<Case> cases = {
        {"upper-case file name", "Level00.txt", {}, 1},
        {"upper-case folder", "Tutorial/level00.txt", {}, 1},
        {"upper-case prefix", "level00.txt", {"--prefix", "Levels"}, 1},
        {"non-ASCII name", "caf\xc3\xa9.txt", {}, 1},
        {"backslash in a name", "a\\b.txt", {}, 1},
        {"unknown option", "level00.txt", {"--fast"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir tmp;
        WriteFile(tmp / "src" / c.file, "x");
        EXPECT_EQ(Pack(tmp / "out.zip", tmp / "src", c.extra), c.status);
        EXPECT_FALSE(fs::exists(tmp / "out.zip"));
        // A refusal must not leave a partial file under the temporary name either.
        EXPECT_FALSE(fs::exists(tmp / "out.zip.tmp"));
    }
    ScratchDir tmp;
    WriteFile(tmp / "src/level00.txt", "x");
    // The link leads back to the folder that contains it, so a walk that followed it would go
    // round in circles.
    fs::create_directory_symlink(tmp / "src", tmp / "src/loop");
    EXPECT_EQ(Pack(tmp / "out.zip", tmp / "src"), 1);
    // A source folder that does not exist is status 1, whereas leaving out the argument, as in the
    // next call, is status 2.
    EXPECT_EQ(Pack(tmp / "out.zip", tmp / "missing"), 1);
    EXPECT_EQ(RunTool({ZIPPACK_EXE, (tmp / "out.zip").string()}), 2);
    EXPECT_FALSE(fs::exists(tmp / "out.zip"));
}

TEST(ZippackTool, RefusesAMemberOver256MiB) {
    ScratchDir tmp;
    WriteFile(tmp / "src/big.bin", "");
    // The file must exist before it can be resized, hence the empty write above.
    fs::resize_file(tmp / "src/big.bin", 256ull * 1024 * 1024 + 1);  // sparse, costs no disk
    EXPECT_EQ(Pack(tmp / "out.zip", tmp / "src"), 1);
    EXPECT_FALSE(fs::exists(tmp / "out.zip"));
}

}  // namespace

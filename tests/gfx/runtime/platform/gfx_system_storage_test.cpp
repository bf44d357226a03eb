// Tests of the storage block's file: whole-block reads, atomic replacement, and where it lives.
#include "gfx/runtime/platform/gfx_system_storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/runtime/platform/gfx_system_impl.h"
#include "tests/gfx/runtime/platform/gfx_temp_dir_fixture.h"

namespace {

// Saves and loads blocks through one file in a fresh temporary folder and checks both the returned
// result and the bytes left on disk. The fixture sets the path but makes no file, so a test begins
// with nothing saved; WriteBytes puts raw bytes there without the save function, and Contents
// reads them back. The failure tests save one block, make a second save fail, and compare the file
// before and after. The path rule is tested without the fixture, as it touches no file.
class GfxStorageFile : public GfxTempDirTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeTempDir("gfx_storage_test"));
        path_ = dir_ + "/gfstorage.dat";
    }
    void TearDown() override { RemoveTempDir(); }
    void WriteBytes(size_t count, unsigned char fill) const {
        std::ofstream out(path_, std::ios::binary);
        out << std::string(count, static_cast<char>(fill));
    }
    std::string Contents() const { return Read(path_); }

    std::string path_;
};

// Each byte is i * 7 + 3 cut to eight bits: 3, 10, 17, up to 255 at i = 36, then 6. As 7 is odd
// the values repeat only every 256 bytes, so a shifted block would not compare equal.
std::vector<unsigned char> Pattern(size_t count) {
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    return bytes;
}

}  // namespace

TEST_F(GfxStorageFile, SavedBlockLoadsBackByteForByte) {
    std::vector<unsigned char> saved = Pattern(2076);
    ASSERT_TRUE(GfxSaveStorageFile(path_.c_str(), saved.data(), 2076));
    std::vector<unsigned char> loaded(2076, 0);
    ASSERT_TRUE(GfxLoadStorageFile(path_.c_str(), loaded.data(), 2076));
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(Contents().size(), 2076u);
    // A save goes through a second file named path plus ".tmp", which must be gone once the block
    // is in place.
    EXPECT_NE(access((path_ + ".tmp").c_str(), F_OK), 0);

    // A shorter save replaces the file whole, leaving no tail of the old one.
    ASSERT_TRUE(GfxSaveStorageFile(path_.c_str(), saved.data(), 116));
    EXPECT_EQ(Contents().size(), 116u);
}

TEST_F(GfxStorageFile, LoadSucceedsOnlyWhenTheWholeRequestIsThere) {
    std::vector<unsigned char> buffer(2076, 0);
    EXPECT_FALSE(GfxLoadStorageFile(path_.c_str(), buffer.data(), 2076));  // no file

    // A file longer than the request is accepted; the first 2076 of the 3000 bytes are loaded.
    WriteBytes(3000, 0x5a);
    EXPECT_TRUE(GfxLoadStorageFile(path_.c_str(), buffer.data(), 2076));
    EXPECT_EQ(buffer[2075], 0x5a);

    WriteBytes(116, 0x11);
    EXPECT_FALSE(GfxLoadStorageFile(path_.c_str(), buffer.data(), 2076));
    EXPECT_TRUE(GfxLoadStorageFile(path_.c_str(), buffer.data(), 116));
    EXPECT_TRUE(GfxLoadStorageFile(path_.c_str(), buffer.data(), 64));
}

TEST_F(GfxStorageFile, RefusesNullBuffersAndEmptyBlocks) {
    WriteBytes(10, 1);
    unsigned char byte = 0;
    EXPECT_FALSE(GfxLoadStorageFile(path_.c_str(), nullptr, 4));
    EXPECT_FALSE(GfxLoadStorageFile(path_.c_str(), &byte, 0));
    EXPECT_FALSE(GfxLoadStorageFile(nullptr, &byte, 1));
    EXPECT_FALSE(GfxSaveStorageFile(path_.c_str(), nullptr, 4));
    EXPECT_FALSE(GfxSaveStorageFile(path_.c_str(), &byte, 0));
    // The refused saves must fail before they touch the file, so the ten bytes written above are
    // still there.
    EXPECT_EQ(Contents().size(), 10u);
}

TEST_F(GfxStorageFile, FailedSaveLeavesThePreviousBlockWhole) {
    std::vector<unsigned char> old = Pattern(2076);
    ASSERT_TRUE(GfxSaveStorageFile(path_.c_str(), old.data(), 2076));
    const std::string before = Contents();

    // A folder in the temporary file's place cannot be opened for writing, not even by root, so
    // the save fails before it writes a byte.
    ASSERT_EQ(mkdir((path_ + ".tmp").c_str(), 0755), 0);
    std::vector<unsigned char> fresh(2076, 0xff);
    EXPECT_FALSE(GfxSaveStorageFile(path_.c_str(), fresh.data(), 2076));
    EXPECT_EQ(Contents(), before);
}

TEST_F(GfxStorageFile, WriteThatFailsPartWayLeavesThePreviousBlockWhole) {
    std::vector<unsigned char> old = Pattern(116);
    ASSERT_TRUE(GfxSaveStorageFile(path_.c_str(), old.data(), 116));
    const std::string before = Contents();

    // A file size limit below the block makes the writes stop part-way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it makes the write return an error the save can report. This must come before the limit is
    // lowered.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Less than the 2076 bytes to be saved, so the write cannot finish. Only the soft limit
    // changes, which lets the process raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<unsigned char> fresh = Pattern(2076);
    // The result is kept and checked later, since the limit holds for every file the process
    // writes and has to be lifted first.
    const bool wrote = GfxSaveStorageFile(path_.c_str(), fresh.data(), 2076);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(Contents(), before);
    // The part-written temporary file must be removed too.
    EXPECT_NE(access((path_ + ".tmp").c_str(), F_OK), 0);
}

TEST(GfxStoragePath, PreferenceFolderOrWorkingDirectoryNeverTheRoot) {
    // An empty folder gives the bare name, relative to the working directory. Joining with a slash
    // regardless would give "/gfstorage.dat".
    EXPECT_STREQ(GfxPrefFilePath(GfString_c(""), "gfstorage.dat").c_str(), "gfstorage.dat");
    EXPECT_STREQ(
        GfxPrefFilePath(GfString_c("/home/a/.local/share/Brixmoor/Dotweave/"), "gfstorage.dat")
            .c_str(),
        "/home/a/.local/share/Brixmoor/Dotweave/gfstorage.dat");
    // A slash is added only where the folder lacks one; the longer path above ends in one and gets
    // no second.
    EXPECT_STREQ(GfxPrefFilePath(GfString_c("/p"), "gfx.settings").c_str(), "/p/gfx.settings");
}

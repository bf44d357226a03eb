// Tests of the platform files: the "data/" path rule, long paths, seeks, whole and failed writes.
#include "gfx/core/gf_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/gfx/core/gf_file_fixture.h"

namespace {

using gf_test::TempFolderTest;

// Tests declared with TEST_F on this class run inside a new temporary folder, so the relative
// paths they write cannot collide with those of other tests.
class GfFileTest : public TempFolderTest {};

// A path as passed in and what GetPath should then return; an empty stored text means the path was
// refused.
struct PathCase {
    const char* given;
    const char* stored;
};

// A leading slash or backslash, or a colon as second character, marks a path as absolute. Other
// paths get the "data/" prefix, except those shorter than two characters, which are refused.
TEST(GfFileImplPath, RelativeGoesUnderDataOthersUnchanged) {
    const PathCase cases[] = {
        {"levels/x.txt", "data/levels/x.txt"},
        {"ab", "data/ab"},
        {"./a/../b", "data/./a/../b"},  // no normalisation
        {"/tmp/a", "/tmp/a"},
        {"\\\\share\\a", "\\\\share\\a"},
        {"C:\\a", "C:\\a"},
        {"C:", "C:"},
        {"a", ""},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        // Construction works out the stored path without opening anything, so the files need not
        // exist.
        GfFileImpl file(c.given);
        EXPECT_STREQ(file.GetPath(), c.stored) << c.given;
    }
    GfFileImpl none(nullptr);
    EXPECT_STREQ(none.GetPath(), "");
}

TEST(GfFileImplPath, LongPathIsKeptWholeOrRefusedNeverCut) {
    // "data/" + 4090 characters + terminator fills the buffer exactly.
    const std::string fits(4090, 'x');
    GfFileImpl kept(fits.c_str());
    EXPECT_EQ(std::string(kept.GetPath()), "data/" + fits);

    // One character more would need 4097 bytes. The stored path becomes empty, because a cut path
    // could name a different file.
    const std::string tooLong(4091, 'x');
    GfFileImpl refused(tooLong.c_str());
    EXPECT_STREQ(refused.GetPath(), "");
    EXPECT_FALSE(refused.Open("rb"));

    // No prefix is added here: the slash, kGfMaxPathBytes - 2 letters and the terminator fill the
    // buffer exactly, and one more letter is refused.
    const std::string absolute = "/" + std::string(kGfMaxPathBytes - 2, 'y');
    EXPECT_EQ(std::string(GfFileImpl(absolute.c_str()).GetPath()), absolute);
    const std::string absoluteTooLong = absolute + "y";
    EXPECT_STREQ(GfFileImpl(absoluteTooLong.c_str()).GetPath(), "");
}

TEST_F(GfFileTest, OpensRelativePathsUnderData) {
    // The same name exists in both places with different contents, so the text read tells which
    // file was opened.
    WriteFile("data/levels/x.txt", "under data");
    WriteFile("levels/x.txt", "beside data");
    GfFile* file = GfFileOpen("levels/x.txt", "rb");
    ASSERT_NE(file, nullptr);
    char text[32] = {};
    // With an element size of 1 the returned count is in bytes; the zeroed array supplies the
    // terminator for the string comparison.
    EXPECT_EQ(GfFileRead(text, 1, sizeof text, file), 10);
    EXPECT_STREQ(text, "under data");
    EXPECT_TRUE(GfFileClose(file));
}

TEST_F(GfFileTest, OpensAbsolutePathsAsTheyAre) {
    WriteFile(At("plain.txt"), "abs");
    GfFile* file = GfFileOpen(At("plain.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 3);
    GfFileClose(file);
}

TEST_F(GfFileTest, OneCharacterPathOpensNothing) {
    // Files of this name exist both beside and under data/, so the null result below comes from
    // the path rule and not from a missing file.
    WriteFile("a", "x");
    WriteFile("data/a", "x");
    EXPECT_EQ(GfFileOpen("a", "rb"), nullptr);
    EXPECT_EQ(GfFileOpen("", "rb"), nullptr);
    EXPECT_EQ(GfFileOpen(nullptr, "rb"), nullptr);
    EXPECT_EQ(GfFileOpen("levels/x.txt", nullptr), nullptr);
    EXPECT_EQ(GfFileOpen("missing.txt", "rb"), nullptr);
}

TEST_F(GfFileTest, PathLongerThanTheOldLimitOpens) {
    // Well past 255 characters: such paths are real (a deep preference folder) and must
    // reach the same file.
    std::string folder = "data";
    // Six names of 60 characters plus slashes make "data" 370 characters long, while no single
    // name comes near the usual 255-byte limit for one component.
    for (int i = 0; i < 6; ++i) {
        folder += "/" + std::string(60, static_cast<char>('a' + i));
    }
    WriteFile(folder + "/file.bin", "deep");
    // Drops "data/", which opening adds again; 365 characters plus "/file.bin" leaves 374.
    const std::string relative = folder.substr(5) + "/file.bin";
    ASSERT_GT(relative.size(), 300u);
    GfFile* file = GfFileOpen(relative.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 4);
    GfFileClose(file);
}

TEST_F(GfFileTest, SeekTellAndSizeFollowTheOrigins) {
    WriteFile("data/ten.bin", "0123456789");
    GfFile* file = GfFileOpen("ten.bin", "rb");
    ASSERT_NE(file, nullptr);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. The position
    // goes 3, then 3 + 2 = 5, then 10 - 4 = 6, then 6 + 1 = 7.
    EXPECT_TRUE(file->Seek(3, 0));
    EXPECT_EQ(file->Tell(), 3);
    EXPECT_EQ(file->GetSize(), 10);
    EXPECT_EQ(file->Tell(), 3) << "GetSize keeps the position";
    EXPECT_TRUE(file->Seek(2, 1));
    EXPECT_EQ(file->Tell(), 5);
    EXPECT_TRUE(file->Seek(-4, 2));
    EXPECT_EQ(file->Tell(), 6);
    EXPECT_TRUE(file->Seek(1, 7)) << "any other origin counts from the current position";
    EXPECT_EQ(file->Tell(), 7);
    // A seek to before the start fails and leaves the position at 7, which the next read confirms
    // by returning "78".
    EXPECT_FALSE(file->Seek(-20, 0));
    char two[2];
    EXPECT_EQ(file->Read(two, 2, 1), 1);
    EXPECT_EQ(std::string(two, 2), "78");
    EXPECT_EQ(file->Read(two, 2, 1), 0) << "one byte left is no whole element";
    // A real reopening with "wb" would empty the file, so the unchanged contents below prove that
    // the call did nothing.
    EXPECT_TRUE(file->Open("wb")) << "already open: the mode is ignored";
    EXPECT_EQ(ReadFile("data/ten.bin"), "0123456789");
    GfFileClose(file);
}

TEST_F(GfFileTest, ClosedFileAnswersZeroAndFalse) {
    WriteFile("data/f.bin", "abc");
    // Built directly instead of through GfFileOpen, so it starts closed; the same object can then
    // be opened and closed again.
    GfFileImpl file("f.bin");
    char buffer[4];
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_FALSE(file.Seek(0, 0));
    EXPECT_EQ(file.Read(buffer, 1, 3), 0);
    EXPECT_EQ(file.Write("x", 1, 1), 0);
    EXPECT_EQ(file.Printf("x"), 0);
    ASSERT_TRUE(file.Open("rb"));
    EXPECT_EQ(file.Read(buffer, 1, 3), 3);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(buffer, 1, 3), 0);
}

// A failed GfFileOpen gives null, and passing that on yields false or 0 instead of a crash.
TEST_F(GfFileTest, FreeFunctionsAcceptNullFile) {
    char buffer[4];
    EXPECT_FALSE(GfFileClose(nullptr));
    EXPECT_EQ(GfFileRead(buffer, 1, 4, nullptr), 0);
    EXPECT_FALSE(GfFileSeek(0, 0, nullptr));
    EXPECT_EQ(GfFileWrite(buffer, 1, 4, nullptr), 0);
    EXPECT_FALSE(GfFilePrintf(nullptr, "%d", 1));
}

TEST_F(GfFileTest, WriteThenReadBack) {
    GfFile* file = GfFileOpen("out.bin", "wb");
    ASSERT_NE(file, nullptr);
    const int32_t values[3] = {1, 2, 3};
    // The result counts whole elements, 3, and not the 12 bytes written.
    EXPECT_EQ(GfFileWrite(values, sizeof values[0], 3, file), 3);
    // Going back to the start overwrites the first two bytes without shortening the file, so the
    // size stays 12.
    EXPECT_TRUE(GfFileSeek(0, 0, file));
    EXPECT_TRUE(GfFilePrintf(file, "%s", "ab"));
    EXPECT_TRUE(GfFileClose(file));
    const std::string bytes = ReadFile("data/out.bin");
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 2), "ab");
    // Byte 4 is the low byte of the second integer, 2, which holds on a little-endian machine.
    EXPECT_EQ(bytes[4], 2);
}

TEST_F(GfFileTest, PrintfWritesTheWholeTextHoweverLong) {
    for (size_t length : {size_t{0}, size_t{1023}, size_t{1024}, size_t{200000}}) {
        const std::string text = gf_test::PatternBytes(length);
        std::string printable = text;
        for (char& c : printable) {
            // Maps the bytes to letters, since a zero byte in the pattern would end the %s text
            // early.
            c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
        }
        GfFile* viaFree = GfFileOpen("free.txt", "wb");
        ASSERT_NE(viaFree, nullptr);
        EXPECT_TRUE(GfFilePrintf(viaFree, "<%s>", printable.c_str())) << length;
        EXPECT_TRUE(GfFileClose(viaFree));
        EXPECT_EQ(ReadFile("data/free.txt"), "<" + printable + ">") << length;

        GfFile* viaMember = GfFileOpen("member.txt", "wb");
        ASSERT_NE(viaMember, nullptr);
        // The member reports success as 1, not as a number of characters; the free function gives
        // a bool.
        EXPECT_EQ(viaMember->Printf("%s|%d", printable.c_str(), 7), 1) << length;
        EXPECT_TRUE(GfFileClose(viaMember));
        EXPECT_EQ(ReadFile("data/member.txt"), printable + "|7") << length;
    }
}

TEST_F(GfFileTest, FailedWritesAreReported) {
    // /dev/full takes no byte: a text larger than the stdio buffer fails at once, a short
    // one at the latest when the file is closed.
    const std::string longText(1 << 20, 'z');
    // The leading slash keeps the device path out of the "data/" rule.
    GfFile* file = GfFileOpen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(GfFilePrintf(file, "%s", longText.c_str()));
    EXPECT_FALSE(GfFilePrintf(file, "x")) << "a write after a failed one fails too";
    EXPECT_EQ(file->Printf("x"), 0);
    EXPECT_FALSE(GfFileClose(file));

    GfFile* shortWrites = GfFileOpen("/dev/full", "wb");
    ASSERT_NE(shortWrites, nullptr);
    bool allWritten = true;
    // Single lines may fit the stdio buffer and seem to succeed. 10000 of them come to 98,890
    // bytes, enough to overflow a buffer of a few KiB and meet the failure inside the loop.
    for (int i = 0; i < 10000 && allWritten; ++i) {
        allWritten = GfFilePrintf(shortWrites, "line %d\n", i);
    }
    EXPECT_FALSE(allWritten);
    // Closing still reports the loss after an earlier write has already failed.
    EXPECT_FALSE(GfFileClose(shortWrites));

    GfFile* oneLine = GfFileOpen("/dev/full", "wb");
    ASSERT_NE(oneLine, nullptr);
    // The result is ignored because this short text may merely have reached the buffer; the close
    // has to tell.
    GfFilePrintf(oneLine, "buffered\n");
    EXPECT_FALSE(GfFileClose(oneLine)) << "the loss shows when the buffer is flushed";
}

GfFile* CountingOpener(const char* path, const char* mode);
int g_opened = 0;

// Counts the call, then hands over to the default opener so that callers still get a working file.
GfFile* CountingOpener(const char* path, const char* mode) {
    ++g_opened;
    return GfFileImpl::Create(path, mode);
}

TEST_F(GfFileTest, PlatformOpenerHookIsUsedAndRestored) {
    WriteFile("data/hook.txt", "h");
    g_opened = 0;
    GfFileOpener previous = GfSetFileOpener(&CountingOpener);
    EXPECT_EQ(previous, &GfFileImpl::Create);
    // GfFileOpen and CreateReadFile both go through the installed opener, which accounts for the
    // count of 2.
    GfFileClose(GfFileOpen("hook.txt", "rb"));
    EXPECT_TRUE(CreateReadFile("hook.txt"));
    EXPECT_EQ(g_opened, 2);
    // Passing null puts the default opener back and returns the one removed, so the next open
    // leaves the count at 2.
    EXPECT_EQ(GfSetFileOpener(nullptr), &CountingOpener);
    GfFileClose(GfFileOpen("hook.txt", "rb"));
    EXPECT_EQ(g_opened, 2);
}

TEST_F(GfFileTest, OpenFileUtf8TakesPathsAsBytesWithoutTheDataRule) {
    const char* name = "caf\xc3\xa9-\xff\xfe.txt";  // valid UTF-8, then bytes that are not
    WriteFile(name, "raw");
    // Opens the file in the working folder itself; the result is a plain FILE*, hence fclose and
    // not GfFileClose.
    FILE* file = GfOpenFileUtf8(name, "rb");
    ASSERT_NE(file, nullptr);
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, file), 3u);
    EXPECT_STREQ(text, "raw");
    std::fclose(file);
    EXPECT_EQ(GfOpenFileUtf8(nullptr, "rb"), nullptr);
    EXPECT_EQ(GfOpenFileUtf8(name, nullptr), nullptr);

    // The copy under data/ holds 4 bytes against 3 for the other, so the size shows that
    // GfFileOpen applied the rule to the same raw bytes.
    WriteFile(std::string("data/") + name, "data");
    GfFile* ruled = GfFileOpen(name, "rb");
    ASSERT_NE(ruled, nullptr);
    EXPECT_EQ(ruled->GetSize(), 4);
    GfFileClose(ruled);
}

}  // namespace

// Tests of the read streams: files, windows and memory read, seek and keep positions alike.
#include "gfx/core/gf_read_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/gfx/core/gf_file_fixture.h"

namespace {

using gf_test::PatternBytes;
using gf_test::ReadRest;

// The window bounds tested below are worked out for exactly this size: 100 + 900 just fits, and
// 100 + 901 does not.
constexpr int32_t kFileBytes = 1000;

// Puts the same patterned bytes in a file and in a vector, so streams over either can be checked
// against one expected string.
class GfReadStreamTest : public gf_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        bytes_ = PatternBytes(kFileBytes);
        WriteFile("data/stream.bin", bytes_);
        memory_.assign(bytes_.begin(), bytes_.end());
    }

    // Passes false so that the stream does not free the bytes. They belong to memory_, which
    // outlives any stream held by a test body.
    GfRef<GfFile_r> Memory() {
        return CreateMemoryReadFile(memory_.data(), static_cast<int32_t>(memory_.size()), false);
    }

    std::string bytes_;
    std::vector<uint8_t> memory_;
};

// Cuts the buffer to the count returned, so a short read shows as a shorter string, and a refused
// or failed one as an empty string.
std::string ReadAtString(GfFile_r& s, int32_t size, int32_t position, bool keep) {
    std::string out(static_cast<size_t>(size), '\0');
    const int32_t got = s.ReadAt(&out[0], size, position, keep);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

// Same trimming as ReadAtString, but reads from the current position and moves it on.
std::string ReadString(GfFile_r& s, int32_t size) {
    std::string out(static_cast<size_t>(size), '\0');
    const int32_t got = s.Read(&out[0], size);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

// Every kind of stream must answer the same way over the same bytes. Only a whole file
// lets a seek pass its end.
void ExpectStreamShows(GfFile_r& s, const std::string& expected, bool seekPastEnd) {
    const int32_t size = static_cast<int32_t>(expected.size());
    // The fixed offsets below reach up to byte 254, so a much shorter stream would fail for
    // reasons unrelated to its kind.
    ASSERT_GE(size, 300);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.GetSize(), size);
    EXPECT_EQ(s.Tell(), 0);

    EXPECT_EQ(ReadRest(s), expected);
    EXPECT_EQ(s.Tell(), size);
    char byte;
    EXPECT_EQ(s.Read(&byte, 1), 0);

    EXPECT_TRUE(s.Seek(10, false));
    // A relative seek counts from the current position: 10 - 3 = 7.
    EXPECT_TRUE(s.Seek(-3, true));
    EXPECT_EQ(s.Tell(), 7);
    EXPECT_EQ(ReadString(s, 5), expected.substr(7, 5));

    EXPECT_TRUE(s.Seek(size, false)) << "the end itself is a position";
    EXPECT_EQ(s.Read(&byte, 1), 0);
    EXPECT_FALSE(s.Seek(-1, false));
    // The position is at the end here, so this relative seek aims at -1 and must be refused like
    // the absolute one before it.
    EXPECT_FALSE(s.Seek(-size - 1, true));
    EXPECT_EQ(s.Tell(), size) << "a refused seek leaves the position";
    // A whole file may now stand one byte past its end while the other kinds stay at the end. Read
    // gives 0 in both cases, and the next call uses an absolute position, so the difference does
    // not carry over.
    EXPECT_EQ(s.Seek(size + 1, false), seekPastEnd);
    EXPECT_EQ(s.Read(&byte, 1), 0);

    // ReadAt without keeping: the stream continues after the bytes read.
    EXPECT_EQ(ReadAtString(s, 20, 100, false), expected.substr(100, 20));
    EXPECT_EQ(s.Tell(), 120);
    EXPECT_EQ(ReadString(s, 3), expected.substr(120, 3));

    // With keeping: the position stays, the next Read continues from it.
    ASSERT_TRUE(s.Seek(3, false));
    EXPECT_EQ(ReadAtString(s, 20, 200, true), expected.substr(200, 20));
    EXPECT_EQ(s.Tell(), 3);
    EXPECT_EQ(ReadString(s, 5), expected.substr(3, 5));
    // Only 10 bytes are left before the end, so the request for 50 returns those 10 and does not
    // fail.
    EXPECT_EQ(ReadAtString(s, 50, size - 10, true), expected.substr(size - 10));
    EXPECT_EQ(ReadAtString(s, 1, size, true), "");
    EXPECT_EQ(ReadAtString(s, 1, -1, true), "");
    // This is refused for a whole file too, although its Seek accepts such a position. The
    // position stays at 8, which is 3 plus the 5 bytes read above.
    EXPECT_EQ(ReadAtString(s, 1, size + 5, false), "");
    EXPECT_EQ(s.Tell(), 8) << "a read at a refused position moves nothing";

    // A seek made after a keeping ReadAt is where the next Read starts.
    EXPECT_EQ(ReadAtString(s, 4, 250, true), expected.substr(250, 4));
    ASSERT_TRUE(s.Seek(50, false));
    EXPECT_EQ(ReadString(s, 4), expected.substr(50, 4));

    EXPECT_EQ(s.Read(nullptr, 4), 0);
    EXPECT_EQ(s.Read(&byte, 0), 0);
}

TEST_F(GfReadStreamTest, EveryKindReadsSeeksAndTellsAlike) {
    GfRef<GfFile_r> file = CreateReadFile("stream.bin");
    GfRef<GfFile_r> fileWindow = CreateLimitReadFile("stream.bin", 100, 600);
    GfRef<GfFile_r> memory = Memory();
    GfRef<GfFile_r> memoryWindow = CreateLimitReadFileRef(memory, 100, 600);
    struct Case {
        const char* kind;
        GfRef<GfFile_r> stream;
        std::string expected;
        bool seekPastEnd;
        const char* name;
    };
    // All streams are created before any is read. Parents come before their windows in the list,
    // so each window must still start at 0 after its parent has been read. Nested offsets add up:
    // 50 inside a window at 100 starts at byte 150 of the source.
    const Case cases[] = {
        {"file", file, bytes_, true, "stream.bin"},
        {"window of a file", fileWindow, bytes_.substr(100, 600), false, "stream.bin"},
        {"window of a file stream", CreateLimitReadFileRef(file, 100, 600), bytes_.substr(100, 600),
         false, "stream.bin"},
        {"window of a window of a file", CreateLimitReadFileRef(fileWindow, 50, 400),
         bytes_.substr(150, 400), false, "stream.bin"},
        {"memory", memory, bytes_, false, "#MEMORY#"},
        {"window of memory", memoryWindow, bytes_.substr(100, 600), false, "#MEMORY#"},
        {"window of a window of memory", CreateLimitReadFileRef(memoryWindow, 50, 400),
         bytes_.substr(150, 400), false, "#MEMORY#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(c.stream);
        ExpectStreamShows(*c.stream, c.expected, c.seekPastEnd);
        EXPECT_STREQ(c.stream->GetName().c_str(), c.name);
    }
}

TEST_F(GfReadStreamTest, FileStreamsFollowTheDataRule) {
    WriteFile("data/sub/x.bin", "inside");
    WriteFile("sub/x.bin", "outside!");
    // The path exists both under the data folder and beside it. The differing contents show that
    // the one under data is chosen.
    GfRef<GfFile_r> s = CreateReadFile("sub/x.bin");
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadRest(*s), "inside");
    EXPECT_FALSE(CreateReadFile("missing.bin"));
    EXPECT_FALSE(CreateReadFile(nullptr));
    EXPECT_FALSE(CreateReadFile("x"));
    // Even an empty window needs its file to exist.
    EXPECT_FALSE(CreateLimitReadFile("missing.bin", 0, 0));

    GfRef<GfFile_r> absolute = CreateReadFile(At("data/sub/x.bin").c_str());
    ASSERT_TRUE(absolute);
    EXPECT_EQ(absolute->GetSize(), 6);
}

TEST_F(GfReadStreamTest, WindowMustLieInsideItsSource) {
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Bounds {
        int32_t offset;
        int32_t size;
        bool opens;
    };
    // An empty window may start exactly at the end, but not one byte later. The pairs with kMax
    // add up to more than an int32 can hold, so a bounds check on a wrapped sum would see a
    // negative end and let them through.
    const Bounds cases[] = {
        {100, 900, true},      {100, 901, false},          {0, kFileBytes, true},
        {kFileBytes, 0, true}, {kFileBytes + 1, 0, false}, {-1, 10, false},
        {10, -1, false},       {kMax, 1, false},           {1, kMax, false},
    };
    GfRef<GfFile_r> file = CreateReadFile("stream.bin");
    GfRef<GfFile_r> memory = Memory();
    for (const Bounds& b : cases) {
        SCOPED_TRACE(testing::Message() << b.offset << "+" << b.size);
        EXPECT_EQ(static_cast<bool>(CreateLimitReadFile("stream.bin", b.offset, b.size)), b.opens);
        EXPECT_EQ(static_cast<bool>(CreateLimitReadFileRef(file, b.offset, b.size)), b.opens);
        EXPECT_EQ(static_cast<bool>(CreateLimitReadFileRef(memory, b.offset, b.size)), b.opens);
    }
    // A window of a window is bounded by the inner window, not by the file.
    GfRef<GfFile_r> inner = CreateLimitReadFile("stream.bin", 100, 600);
    EXPECT_TRUE(CreateLimitReadFileRef(inner, 0, 600));
    // Bytes 101 to 700 do exist in the file, but the inner window is 600 long and 1 + 600 passes
    // its end.
    EXPECT_FALSE(CreateLimitReadFileRef(inner, 1, 600));
    EXPECT_FALSE(CreateLimitReadFileRef(GfRef<GfFile_r>(), 0, 0));

    GfRef<GfFile_r> empty = CreateLimitReadFile("stream.bin", kFileBytes, 0);
    ASSERT_TRUE(empty);
    char byte;
    EXPECT_EQ(empty->GetSize(), 0);
    EXPECT_EQ(empty->Read(&byte, 1), 0);
    // In an empty window 0 is both the start and the end, so it is the one position a seek can
    // reach.
    EXPECT_TRUE(empty->Seek(0, false));
    EXPECT_FALSE(empty->Seek(1, false));
}

TEST_F(GfReadStreamTest, MemoryStreamNeedsBytes) {
    uint8_t block[10] = {};
    EXPECT_FALSE(CreateMemoryReadFile(nullptr, 10, false));
    // A memory stream refuses zero bytes, unlike a window, which may be empty.
    EXPECT_FALSE(CreateMemoryReadFile(block, 0, false));
    EXPECT_FALSE(CreateMemoryReadFile(block, -1, false));
    GfRef<GfFile_r> s = CreateMemoryReadFile(block, 10, false);
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->GetName().c_str(), "#MEMORY#");
}

TEST_F(GfReadStreamTest, OwnedBytesAreFreedWithTheStream) {
    // A leak or a double free here shows under the sanitizer build.
    uint8_t* owned = new uint8_t[64];
    std::memset(owned, 'o', 64);
    {
        // Passing true hands the array to the stream, so the test must not delete it. The stream
        // goes away with its last reference at the closing brace.
        GfRef<GfFile_r> s = CreateMemoryReadFile(owned, 64, true);
        ASSERT_TRUE(s);
        EXPECT_EQ(ReadRest(*s), std::string(64, 'o'));
    }
    uint8_t* borrowed = new uint8_t[8]();
    // The returned reference is not kept, so the stream is destroyed within this statement.
    // Writing to the array and deleting it afterwards works only because false left it with the
    // test.
    CreateMemoryReadFile(borrowed, 8, false);
    borrowed[0] = 1;  // still ours
    delete[] borrowed;
}

TEST_F(GfReadStreamTest, WindowOfMemoryLeavesTheParentWhereItWas) {
    GfRef<GfFile_r> memory = Memory();
    ASSERT_TRUE(memory->Seek(5, false));
    GfRef<GfFile_r> window = CreateLimitReadFileRef(memory, 500, 300);
    ASSERT_TRUE(window);
    EXPECT_EQ(ReadRest(*window), bytes_.substr(500, 300));
    EXPECT_TRUE(window->Seek(10, false));
    // The window has been read to its end and moved again, yet the parent is still at 5, so the
    // two keep separate positions.
    EXPECT_EQ(memory->Tell(), 5);
    EXPECT_EQ(ReadString(*memory, 2), bytes_.substr(5, 2));
}

TEST_F(GfReadStreamTest, WindowKeepsItsParentAlive) {
    uint8_t* owned = new uint8_t[kFileBytes];
    std::memcpy(owned, bytes_.data(), kFileBytes);
    GfRef<GfFile_r> memory = CreateMemoryReadFile(owned, kFileBytes, true);
    GfRef<GfFile_r> window = CreateLimitReadFileRef(memory, 400, 400);
    ASSERT_TRUE(window);
    // One reference is the test's and the other is the window's. After the Reset below, the window
    // alone keeps the parent and its owned array alive.
    EXPECT_EQ(memory->RefCount(), 2);
    memory.Reset();
    EXPECT_EQ(ReadRest(*window), bytes_.substr(400, 400));
}

TEST_F(GfReadStreamTest, WindowOfAFileHasItsOwnHandle) {
    GfRef<GfFile_r> file = CreateReadFile("stream.bin");
    ASSERT_TRUE(file->Seek(10, false));
    GfRef<GfFile_r> window = CreateLimitReadFileRef(file, 300, 300);
    ASSERT_TRUE(window);
    EXPECT_EQ(file->RefCount(), 1) << "the file is opened anew, not held";
    EXPECT_EQ(ReadRest(*window, 64), bytes_.substr(300, 300));
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_EQ(ReadString(*file, 3), bytes_.substr(10, 3));
    // This drops the only reference to the first stream, so the reads that follow must work
    // through the window's own handle.
    file.Reset();
    ASSERT_TRUE(window->Seek(0, false));
    EXPECT_EQ(ReadString(*window, 4), bytes_.substr(300, 4));
}

TEST_F(GfReadStreamTest, PositionGuardSeeksBackOnScopeExit) {
    GfRef<GfFile_r> streams[] = {CreateReadFile("stream.bin"), Memory(),
                                 CreateLimitReadFile("stream.bin", 1, 500)};
    for (GfRef<GfFile_r>& s : streams) {
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->Seek(42, false));
        {
            // The guard holds a reference of its own, hence the count of 2, and remembers position
            // 42. The read to the end and the seek to 3 are both undone when it leaves scope.
            GfStreamPositionGuard guard(s);
            EXPECT_EQ(s->RefCount(), 2);
            ReadRest(*s);
            s->Seek(3, false);
        }
        EXPECT_EQ(s->RefCount(), 1);
        EXPECT_EQ(s->Tell(), 42);
    }
    // A guard over an empty reference must cope with being created and destroyed. The braces
    // matter: with parentheses this line would declare a function instead of an object.
    GfStreamPositionGuard none{GfRef<GfFile_r>()};
}

}  // namespace

// Tests of the ZIP reader over Info-ZIP archives and hand-built ones with every field set wrong.
#include "gfx/core/gf_zip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/gfx/core/gf_file_fixture.h"

namespace {

using gf_test::PatternBytes;
using gf_test::ReadRest;

// A member of an archive written by hand, so that every header field can be set wrong.
struct Member {
    std::string name;
    std::string data;  // the member's bytes; deflated when method is 8
    // BuildZip compresses the data for 8; for other values it writes the data as it is, whatever
    // the header claims.
    uint16_t method = 0;
    // The general-purpose bits of the ZIP header, written unchanged; setting a bit doesn't change
    // how BuildZip lays out the member.
    uint16_t flags = 0;
    // Goes into the local header alone; the central header states an extra length of 0.
    std::string extra;
    // Header values and raw payload that replace the computed ones when set.
    bool setCrc = false;
    uint32_t crc = 0;
    bool setSizes = false;
    // setSizes replaces both sizes at once, so a test that wants one of them wrong has to fill in
    // the true value of the other.
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    bool setPayload = false;
    // Replaces the bytes in the file but not `data`, from which the CRC and the uncompressed size
    // are still computed unless they are set as well.
    std::string payload;
};

// ZIP numbers are little-endian, low byte first. Higher bits are dropped without notice, so
// lengths and counts passed in must be at most 65535.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

// The low half goes first: 0x04034b50 becomes the bytes 50 4b 03 04, which start with "PK".
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Produces a raw deflate stream: the negative window size leaves out the zlib header and checksum,
// which ZIP members don't have.
std::string Deflate(const std::string& data) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    EXPECT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size for these settings, so it is asked after
    // deflateInit2; with that much room a single deflate call can finish the stream.
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

uint32_t Crc(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Local headers and data, then (unless left out) a central directory and its end record.
std::string BuildZip(const std::vector<Member>& members, bool centralDirectory = true) {
    std::string out;
    // Grows alongside the local headers because each of its records needs the offset of its
    // member; it is appended once all the members are written.
    std::string central;
    for (const Member& m : members) {
        const std::string payload =
            m.setPayload ? m.payload : (m.method == 8 ? Deflate(m.data) : m.data);
        // The CRC covers the uncompressed data, also for a deflated member.
        const uint32_t crc = m.setCrc ? m.crc : Crc(m.data);
        const uint32_t packed = m.setSizes ? m.compressedSize : payload.size();
        const uint32_t plain = m.setSizes ? m.uncompressedSize : m.data.size();
        // Taken before the local header is written, so it is the position of the header's
        // signature that the central record points to.
        const uint32_t offset = out.size();
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, m.flags);
        Put16(out, m.method);
        Put16(out, 0);
        Put16(out, 0x21);
        Put32(out, crc);
        Put32(out, packed);
        Put32(out, plain);
        // The two lengths close the fixed part of the local header, 30 bytes in all. The next
        // member starts at 30 + name + extra + payload, so a wrong length or packed size misleads
        // a reader that walks from header to header.
        Put16(out, m.name.size());
        Put16(out, m.extra.size());
        out += m.name + m.extra + payload;

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, m.flags);
        Put16(central, m.method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, packed);
        Put32(central, plain);
        Put16(central, m.name.size());
        // Five fields left at zero: extra length, comment length, disk number, and the internal
        // and external attributes.
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += m.name;
    }
    if (centralDirectory) {
        const uint32_t start = out.size();
        out += central;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        // The number of records on this disk and in total. Both fields have 16 bits, which limits
        // a plain archive to 65535 members.
        Put16(out, members.size());
        Put16(out, members.size());
        Put32(out, central.size());
        Put32(out, start);
        // An empty comment, so the end record is exactly 22 bytes long and sits at the very end;
        // the tests that cut it off or read it rely on that.
        Put16(out, 0);
    }
    return out;
}

Member Stored(const std::string& name, const std::string& data) {
    Member m;
    m.name = name;
    m.data = data;
    return m;
}

// Keeps the data uncompressed; the method makes BuildZip deflate it when the archive is written.
Member Deflated(const std::string& name, const std::string& data) {
    Member m = Stored(name, data);
    m.method = 8;
    return m;
}

// Gives an empty string both for a member that can't be opened and for an empty one; pass `opened`
// where the two must be told apart.
std::string ReadEntry(GfZipArchive& zip, int32_t index, bool* opened = nullptr) {
    GfRef<GfFile_r> s = zip.OpenEntry(index);
    if (opened != nullptr) {
        *opened = static_cast<bool>(s);
    }
    return s ? ReadRest(*s, 4096) : std::string();
}

std::string ExtractEntry(GfZipArchive& zip, int32_t index, bool* ok) {
    GfZipEntry entry;
    *ok = zip.GetEntry(index, &entry);
    // The directory's size has to be known before the buffer can be made. For an empty member
    // &out[0] still points at the string's terminator, so the pointer isn't null.
    std::string out(entry.uncompressedSize, '\0');
    *ok = *ok && zip.Extract(index, &out[0], entry.uncompressedSize);
    return out;
}

// Puts archives into the folder of the test at hand and opens them through the file system, as
// Open takes a path and not bytes.
class GfZipArchiveTest : public gf_test::TempFolderTest {
protected:
    // Writes the bytes to a file in the folder and opens it as an archive.
    bool OpenBytes(GfZipArchive& zip, const std::string& bytes, const char* name = "t.zip") {
        // The same name is written again on every call, so loops that open many variants go
        // through one file unless the caller passes a name of its own.
        WriteFile(At(name), bytes);
        return zip.Open(At(name).c_str());
    }

    // A small tree of files of every kind the game packs, and the zip command's archives of it.
    std::map<std::string, std::string> MakeTree() {
        std::map<std::string, std::string> files = {
            {"empty.txt", ""},
            {"small.txt", "a small text\n"},
            {"sub/noise.bin", PatternBytes(100 * 1024, 7)},
            {"sub/deep/text.txt", ""},
            {"Mixed/Case.TXT", "Upper case in the archive, lower case in the directory"},
        };
        // A reference into the map, so the loop fills the stored text in place before the files
        // are written below.
        std::string& text = files["sub/deep/text.txt"];
        for (int i = 0; text.size() < 1024 * 1024; ++i) {
            text += "line " + std::to_string(i) + " of a long compressible text\n";
        }
        for (const auto& [name, bytes] : files) {
            WriteFile(At("tree/" + name), bytes);
        }
        return files;
    }

    bool Zip(const std::string& options, const std::string& archive) {
        // Runs zip inside the tree, so member names begin at its top, as in sub/deep/text.txt, and
        // match the keys of the map from MakeTree.
        return Run("cd '" + At("tree") + "' && zip -q -r " + options + " '" + At(archive) +
                   "' . -x '.*'");
    }
};

// Changes ASCII letters alone, independent of the locale.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// Reads the same tree once stored and once deflated, through both ways of getting at a member: the
// stream from OpenEntry and the copy from Extract.
TEST_F(GfZipArchiveTest, ZipCommandArchivesReadBackByteIdentical) {
    const std::map<std::string, std::string> files = MakeTree();
    ASSERT_TRUE(Zip("-0", "stored.zip"));
    ASSERT_TRUE(Zip("-9", "deflated.zip"));
    for (const char* archive : {"stored.zip", "deflated.zip"}) {
        SCOPED_TRACE(archive);
        const bool stored = std::strcmp(archive, "stored.zip") == 0;
        GfZipArchive zip;
        ASSERT_TRUE(zip.Open(At(archive).c_str()));
        // Five files and the folders sub/, sub/deep/ and mixed/.
        EXPECT_EQ(zip.GetEntryCount(), 8);
        int32_t deflatedCount = 0;
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            const int32_t index = zip.FindEntry(Lower(name).c_str());
            ASSERT_GE(index, 0);
            EXPECT_EQ(zip.FindEntry(name.c_str()), index) << "the case of the name is ignored";
            GfZipEntry entry;
            ASSERT_TRUE(zip.GetEntry(index, &entry));
            EXPECT_EQ(entry.uncompressedSize, bytes.size());
            deflatedCount += entry.method == 8;
            if (stored) {
                EXPECT_EQ(entry.method, 0);
            }
            bool opened = false;
            // Compared inside EXPECT_TRUE, so a mismatch doesn't print a megabyte of text.
            EXPECT_TRUE(ReadEntry(zip, index, &opened) == bytes);
            // A deflated member without content may give no stream; any other member has to open.
            EXPECT_TRUE(opened || (entry.method == 8 && bytes.empty()));
            bool extracted = false;
            EXPECT_TRUE(ExtractEntry(zip, index, &extracted) == bytes);
            EXPECT_TRUE(extracted);
        }
        if (!stored) {
            // zip stores a file when deflating doesn't make it smaller, as with the empty one, so
            // not all five files need to be deflated.
            EXPECT_GE(deflatedCount, 3);
        }
        // Folders have entries of their own, named with a final slash. The split leaves the base
        // name empty and the folder name without that slash, and reading one gives no bytes.
        const int32_t folder = zip.FindEntry("sub/deep/");
        ASSERT_GE(folder, 0);
        GfZipEntry entry;
        ASSERT_TRUE(zip.GetEntry(folder, &entry));
        EXPECT_STREQ(entry.baseName.c_str(), "");
        EXPECT_STREQ(entry.dirName.c_str(), "sub/deep");
        EXPECT_EQ(ReadEntry(zip, folder), "");
    }
}

TEST_F(GfZipArchiveTest, RelativePathIsTakenUnderData) {
    // Written under data/ but opened without that prefix, so Open has to add it to a relative
    // path.
    WriteFile("data/levels.data", BuildZip({Stored("levels/a.txt", "A")}));
    GfZipArchive zip;
    ASSERT_TRUE(zip.Open("levels.data"));
    EXPECT_EQ(ReadEntry(zip, zip.FindEntry("levels/a.txt")), "A");
    GfZipArchive missing;
    EXPECT_FALSE(missing.Open("nope.data"));
    EXPECT_EQ(missing.FindEntry("levels/a.txt"), -1);
}

TEST_F(GfZipArchiveTest, NamesAreNormalisedAndSplit) {
    struct NameCase {
        const char* stored;
        const char* full;
        const char* base;
        const char* dir;
    };
    const NameCase cases[] = {
        {"Screen\\Gui\\A.PNG", "screen/gui/a.png", "a.png", "screen/gui"},
        {"top.txt", "top.txt", "top.txt", ""},
        {"/root.txt", "/root.txt", "root.txt", ""},
        {"Dir/", "dir/", "", "dir"},
    };
    std::vector<Member> members;
    // Each member's content is its own stored name; entries keep the order of the table, so the
    // index i serves for both below.
    for (const NameCase& c : cases) {
        members.push_back(Stored(c.stored, c.stored));
    }
    GfZipArchive zip;
    ASSERT_TRUE(OpenBytes(zip, BuildZip(members)));
    ASSERT_EQ(zip.GetEntryCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        GfZipEntry entry;
        ASSERT_TRUE(zip.GetEntry(i, &entry));
        EXPECT_STREQ(entry.fullName.c_str(), cases[i].full);
        EXPECT_STREQ(entry.baseName.c_str(), cases[i].base);
        EXPECT_STREQ(entry.dirName.c_str(), cases[i].dir);
        // The length is that of the name as stored in the archive, before it is normalised and
        // split.
        EXPECT_EQ(entry.nameLength, std::strlen(cases[i].stored));
    }
    EXPECT_EQ(zip.FindEntry("screen/gui/a.png"), 0);
    EXPECT_EQ(zip.FindEntry("SCREEN/Gui/a.PNG"), 0);
    EXPECT_EQ(zip.FindEntry("screen\\gui\\a.png"), -1) << "lookups take the name as given";
    // A name that is one character short must not match as a prefix.
    EXPECT_EQ(zip.FindEntry("screen/gui/a.pn"), -1);
    EXPECT_EQ(zip.FindEntry(nullptr), -1);
}

TEST_F(GfZipArchiveTest, FirstOfTwoSameNamesWins) {
    GfZipArchive zip;
    // The names differ in case alone, so they are equal once lowered. The second member can't be
    // found by name but still reads through its index.
    ASSERT_TRUE(OpenBytes(zip, BuildZip({Stored("x.txt", "first"), Deflated("X.TXT", "second")})));
    EXPECT_EQ(zip.FindEntry("x.txt"), 0);
    EXPECT_EQ(ReadEntry(zip, 1), "second");
}

// Faults in the structure refuse the whole archive, unlike the damaged members of
// BadMembersFailAloneAndTheRestStillReads, which fail one by one.
TEST_F(GfZipArchiveTest, UntrustworthyDirectoriesAreRefused) {
    const std::string good = BuildZip({Stored("a.txt", "alpha"), Deflated("b.txt", "beta beta")});
    // The sound member comes first, so the fault turns up after an entry has already been read;
    // the lookup of ok.txt below proves that this entry is gone as well.
    auto withMember = [](Member m) { return BuildZip({Stored("ok.txt", "fine"), m}); };
    Member pastEnd = Stored("p.txt", "data");
    pastEnd.setSizes = true;
    // Both sizes are equal, so the rule for stored sizes that differ can't be what refuses this
    // member.
    pastEnd.compressedSize = pastEnd.uncompressedSize = 5000;
    // Deflated, because unequal sizes in a stored member would be refused for that alone.
    Member backwards = Deflated("n.txt", "data");
    backwards.setSizes = true;
    backwards.compressedSize = 0xffffffe2u;  // -30 as a 32-bit offset: would rescan a header
    backwards.uncompressedSize = 4;
    Member unequal = Stored("u.txt", "data");
    unequal.setSizes = true;
    unequal.compressedSize = 4;
    unequal.uncompressedSize = 3;
    Member descriptor = Deflated("d.txt", "data");
    // Bit 3 says that CRC and sizes follow the data instead of standing in the local header.
    descriptor.flags = 1u << 3;
    Member encrypted = Stored("e.txt", "data");
    encrypted.flags = 1u << 0;
    Member zip64 = Deflated("z.txt", "data");
    zip64.setSizes = true;
    // In ZIP64 this value in a size field means that the real size stands in the extra field.
    zip64.compressedSize = zip64.uncompressedSize = 0xffffffffu;
    Member longName = Stored(std::string(1024, 'n'), "data");
    // Four wrong bytes stand where a signature is due. The zeros after them make 44 bytes, more
    // than the 30 of a local header, so the refusal can't come from a header that is cut short.
    std::string garbageAfter =
        BuildZip({Stored("a.txt", "alpha")}, false) + "XXXX" + std::string(40, '\0');

    struct Refused {
        const char* what;
        std::string bytes;
    };
    const Refused cases[] = {
        {"empty file", ""},
        {"end record only", good.substr(good.size() - 22)},
        {"header cut short", good.substr(0, 20)},
        {"no central directory", BuildZip({Stored("a.txt", "alpha")}, false)},
        {"member data past the end", withMember(pastEnd)},
        {"size that wraps backwards", withMember(backwards)},
        {"stored sizes that differ", withMember(unequal)},
        {"data descriptor", withMember(descriptor)},
        {"encrypted", withMember(encrypted)},
        {"zip64 sizes", withMember(zip64)},
        {"name of 1024 bytes", withMember(longName)},
        {"something other than the directory after a member", garbageAfter},
        {"not a zip file", std::string(64, 'q')},
    };
    for (const Refused& c : cases) {
        GfZipArchive zip;
        EXPECT_FALSE(OpenBytes(zip, c.bytes)) << c.what;
        EXPECT_EQ(zip.GetEntryCount(), 0) << c.what;
        EXPECT_EQ(zip.FindEntry("ok.txt"), -1) << c.what;
    }
    GfZipArchive zip;
    // The other side of the name limit: 1023 bytes are accepted, and the lookup in capitals still
    // finds the long name.
    ASSERT_TRUE(OpenBytes(zip, withMember(Stored(std::string(1023, 'n'), "kept"))));
    EXPECT_EQ(ReadEntry(zip, zip.FindEntry(std::string(1023, 'N').c_str())), "kept");
}

TEST_F(GfZipArchiveTest, ZipCommandFormsWeDoNotReadAreRefused) {
    WriteFile(At("tree/a.txt"), "hello hello hello hello hello\n");
    WriteFile(At("tree/b.txt"), "second member\n");
    // To a pipe zip cannot seek back, so it puts sizes and CRC in data descriptors.
    ASSERT_TRUE(
        Run("cd '" + At("tree") + "' && zip -q - a.txt b.txt | cat > '" + At("piped.zip") + "'"));
    ASSERT_TRUE(
        Run("cd '" + At("tree") + "' && zip -q -P secret '" + At("enc.zip") + "' a.txt b.txt"));
    ASSERT_TRUE(Run("cd '" + At("tree") + "' && zip -q -fz '" + At("z64.zip") + "' a.txt b.txt"));
    const std::string piped = ReadFile(At("piped.zip"));
    ASSERT_GT(piped.size(), 8u);
    // Byte 6 is the low half of the flags, behind the signature (4 bytes) and the version (2);
    // 0x08 is bit 3. Without this check, a zip command that wrote no descriptor would make the
    // test prove something else.
    ASSERT_NE(piped[6] & 0x08, 0) << "the fixture must use a data descriptor";
    for (const char* name : {"piped.zip", "enc.zip", "z64.zip"}) {
        GfZipArchive zip;
        EXPECT_FALSE(zip.Open(At(name).c_str())) << name;
    }
}

TEST_F(GfZipArchiveTest, BadMembersFailAloneAndTheRestStillReads) {
    // Even empty input deflates to a few bytes, so this member has a payload though its
    // uncompressed size is 0.
    Member emptyDeflated = Deflated("empty.z", "");
    Member unknownMethod = Stored("method12.bin", "data");
    // Set after Stored, so the bytes stay plain and the header alone names a method that is
    // neither 0 nor 8.
    unknownMethod.method = 12;
    Member corrupt = Deflated("corrupt.z", "text");
    corrupt.setPayload = true;
    // The low three bits of 0xff announce a last block of type 3, which deflate reserves, so
    // inflating fails at the first byte.
    corrupt.payload = "\xff\xff\xff\xff\xff\xff";
    const std::string longText(5000, 'L');
    Member shortOutput = Deflated("short.z", longText);
    shortOutput.setSizes = true;
    // setSizes replaces this value too, so the true packed size is worked out again; a wrong one
    // would make the scan miss the next header.
    shortOutput.compressedSize = Deflate(longText).size();
    shortOutput.uncompressedSize = 6000;  // the stream ends after 5000 bytes
    Member longOutput = shortOutput;
    longOutput.name = "long.z";
    longOutput.uncompressedSize = 4000;  // the stream holds more
    Member badCrcStored = Stored("crc.txt", "checked");
    badCrcStored.setCrc = true;
    // One wrong bit at the low end of the CRC here and one at the high end below, so a comparison
    // of just a part of it would be noticed.
    badCrcStored.crc = Crc("checked") ^ 1;
    Member badCrcDeflated = Deflated("crc.z", longText);
    badCrcDeflated.setCrc = true;
    badCrcDeflated.crc = Crc(longText) ^ 0x80000000u;
    Member huge = Deflated("huge.z", "tiny");
    huge.setSizes = true;
    huge.compressedSize = Deflate("tiny").size();
    // One byte above the cap. The stream itself is tiny and whole, so the claimed size has to be
    // checked before memory is set aside for it.
    huge.uncompressedSize = GfZipArchive::kMaxMemberBytes + 1;

    const std::vector<Member> bad = {emptyDeflated, unknownMethod, corrupt,        shortOutput,
                                     longOutput,    badCrcStored,  badCrcDeflated, huge};
    std::vector<Member> members = bad;
    // The sound members come last, so reaching them means that the scan stepped correctly over
    // every bad one.
    members.push_back(Deflated("good.z", longText));
    members.push_back(Stored("empty.txt", ""));
    GfZipArchive zip;
    ASSERT_TRUE(OpenBytes(zip, BuildZip(members)));
    ASSERT_EQ(zip.GetEntryCount(), static_cast<int32_t>(members.size()));
    for (const Member& m : bad) {
        const int32_t index = zip.FindEntry(m.name.c_str());
        ASSERT_GE(index, 0);
        EXPECT_FALSE(zip.OpenEntry(index)) << m.name;
        // More than the 6000 bytes that short.z claims, so lack of room isn't why the damaged
        // members fail. For huge.z the room is too small as well;
        // RefusesAWholeMemberLargerThanTheCap tests the cap by itself.
        std::vector<uint8_t> room(8000);
        // An empty deflated member is whole, only it is not handed out as a stream.
        EXPECT_EQ(zip.Extract(index, room.data(), room.size()), m.name == "empty.z") << m.name;
    }
    EXPECT_EQ(ReadEntry(zip, zip.FindEntry("good.z")), longText);
    GfRef<GfFile_r> empty = zip.OpenEntry(zip.FindEntry("empty.txt"));
    ASSERT_TRUE(empty) << "an empty stored member is an empty window";
    EXPECT_EQ(empty->GetSize(), 0);
}

// A deflated member of `size` zero bytes, made a piece at a time so that no buffer of the
// member's size is needed; its sizes and CRC-32 are all true.
Member DeflatedZeros(const std::string& name, uint32_t size) {
    Member m;
    m.name = name;
    m.method = 8;
    // `data` stays empty, so all three overrides are needed; otherwise BuildZip would write the
    // CRC and sizes of an empty member.
    m.setPayload = m.setSizes = m.setCrc = true;
    m.uncompressedSize = size;
    const std::string zeros(1 << 20, '\0');
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    uLong crc = crc32(0L, Z_NULL, 0);
    char out[1 << 16];
    uint32_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        const uInt piece = static_cast<uInt>(left < zeros.size() ? left : zeros.size());
        left -= piece;
        // The last piece finishes the stream. A size of 3 MiB + 5 takes three full pieces and one
        // of 5 bytes; a size of 0 would take one empty piece.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), piece);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = piece;
        // A full output buffer means that zlib may hold more, so it is called again until room is
        // left over. Then the piece is used up and, after Z_FINISH, the stream is complete.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = sizeof out;
            deflate(&zs, flush);
            m.payload.append(out, sizeof out - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    m.compressedSize = static_cast<uint32_t>(m.payload.size());
    m.crc = static_cast<uint32_t>(crc);
    return m;
}

TEST_F(GfZipArchiveTest, RefusesAWholeMemberLargerThanTheCap) {
    // Both members are sound; only the size tells them apart.
    const uint32_t under = (3u << 20) + 5;
    GfZipArchive zip;
    ASSERT_TRUE(OpenBytes(zip, BuildZip({DeflatedZeros("under.z", under),
                                         DeflatedZeros("over.z", GfZipArchive::kMaxMemberBytes + 1),
                                         Stored("after.txt", "after")})));
    EXPECT_EQ(ReadEntry(zip, zip.FindEntry("under.z")), std::string(under, '\0'));
    EXPECT_FALSE(zip.OpenEntry(zip.FindEntry("over.z")));
    // Room enough for the whole member: the size alone refuses it (the pages stay untouched).
    std::unique_ptr<uint8_t[]> room(new uint8_t[GfZipArchive::kMaxMemberBytes + 1]);
    EXPECT_FALSE(
        zip.Extract(zip.FindEntry("over.z"), room.get(), GfZipArchive::kMaxMemberBytes + 1));
    // The packed size of over.z is true, so the refused member doesn't keep the scan from the one
    // behind it.
    EXPECT_EQ(ReadEntry(zip, zip.FindEntry("after.txt")), "after");
}

TEST_F(GfZipArchiveTest, RefusesAnArchiveFileTooLargeForItsOffsets) {
    // Offsets are 32-bit: a file past 2 GiB is refused, also one whose size would wrap to a
    // small one. The files are sparse: the members are whole, the tail is never read.
    const std::string bytes = BuildZip({Stored("a.txt", "alpha")});
    // 2^31 is one more than a signed 32-bit offset can hold. The second size cut to 32 bits is
    // exactly bytes.size(), so a check made after the cut would take the file for the small sound
    // archive.
    for (const uint64_t size : {(uint64_t{1} << 31), (uint64_t{1} << 32) + bytes.size()}) {
        SCOPED_TRACE(size);
        WriteFile(At("big.zip"), bytes);
        std::filesystem::resize_file(At("big.zip"), size);
        GfZipArchive zip;
        EXPECT_FALSE(zip.Open(At("big.zip").c_str()));
        EXPECT_EQ(zip.FindEntry("a.txt"), -1);
    }
    // Shrinks the file left over from the loop to 2^31 - 1 bytes; its start still holds the
    // archive.
    std::filesystem::resize_file(At("big.zip"), (uint64_t{1} << 31) - 1);
    GfZipArchive largest;
    EXPECT_TRUE(largest.Open(At("big.zip").c_str())) << "the largest addressable file opens";
    EXPECT_EQ(ReadEntry(largest, largest.FindEntry("a.txt")), "alpha");
}

TEST_F(GfZipArchiveTest, ExtractNeedsRoomForTheWholeMember) {
    GfZipArchive zip;
    // Before any Open the archive has no entries, so even index 0 is refused.
    EXPECT_FALSE(zip.GetEntry(0, nullptr));
    ASSERT_TRUE(
        OpenBytes(zip, BuildZip({Stored("s.txt", "stored"), Deflated("d.txt", "deflated")})));
    for (int32_t index : {0, 1}) {
        GfZipEntry entry;
        ASSERT_TRUE(zip.GetEntry(index, &entry));
        std::string out(entry.uncompressedSize, '\0');
        // One byte too little must fail as a whole instead of giving a shortened copy; the same
        // buffer then works with its full size.
        EXPECT_FALSE(zip.Extract(index, &out[0], entry.uncompressedSize - 1));
        EXPECT_TRUE(zip.Extract(index, &out[0], entry.uncompressedSize));
        EXPECT_EQ(out, index == 0 ? "stored" : "deflated");
        EXPECT_FALSE(zip.Extract(index, nullptr, 100));
    }
    char room[16];
    // The archive holds two members, so 2 is the first index past the end.
    EXPECT_FALSE(zip.Extract(2, room, sizeof room));
    EXPECT_FALSE(zip.Extract(-1, room, sizeof room));
    EXPECT_FALSE(zip.OpenEntry(2));
    EXPECT_FALSE(zip.GetEntry(2, nullptr));
    // A null entry is allowed and turns the call into a plain test of whether the index exists;
    // for index 2 above the answer is false.
    EXPECT_TRUE(zip.GetEntry(1, nullptr));
}

TEST_F(GfZipArchiveTest, MemberStreamsOutliveTheArchive) {
    const std::string text = PatternBytes(3000, 3);
    GfZipArchive zip;
    ASSERT_TRUE(OpenBytes(zip, BuildZip({Stored("s.bin", text), Deflated("d.bin", text)})));
    GfRef<GfFile_r> stored = zip.OpenEntry(0);
    GfRef<GfFile_r> deflated = zip.OpenEntry(1);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(deflated);
    EXPECT_STREQ(deflated->GetName().c_str(), "#MEMORY#");
    // Closes the archive while both streams are still unread: the directory goes, but each stream
    // must be able to deliver its 3000 bytes without it.
    zip.Close();
    EXPECT_EQ(zip.FindEntry("s.bin"), -1);
    EXPECT_EQ(ReadRest(*stored, 1000), text);
    EXPECT_EQ(ReadRest(*deflated, 1000), text);
}

// Offset of the central directory, from the end record of an archive without a comment.
size_t CentralDirectoryStart(const std::string& zip) {
    const uint8_t* end = reinterpret_cast<const uint8_t*>(zip.data()) + zip.size() - 22;
    // Bytes 16 to 19 of the 22-byte end record, low byte first. The top byte is widened before its
    // shift, as shifting it as an int could reach the sign bit.
    return end[16] | (end[17] << 8) | (end[18] << 16) | (static_cast<size_t>(end[19]) << 24);
}

TEST_F(GfZipArchiveTest, TruncatedArchiveOpensOnlyWithItsMembersWhole) {
    WriteFile(At("tree/one.txt"), std::string(300, 'a') + "one");
    WriteFile(At("tree/two.bin"), PatternBytes(200, 9));
    WriteFile(At("tree/three.txt"), "three");
    ASSERT_TRUE(Run("cd '" + At("tree") + "' && zip -q -X '" + At("small.zip") +
                    "' one.txt two.bin three.txt"));
    const std::string whole = ReadFile(At("small.zip"));
    const size_t central = CentralDirectoryStart(whole);
    ASSERT_LT(central, whole.size());
    // Tries every shorter length from 0 up, so the cut falls once at each place in headers, names,
    // data and directory.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        GfZipArchive zip;
        const bool opened = OpenBytes(zip, whole.substr(0, length));
        // The scan ends at the first central header, which needs its first 30 bytes.
        ASSERT_EQ(opened, length >= central + 30);
        if (opened) {
            ASSERT_EQ(zip.GetEntryCount(), 3);
            EXPECT_EQ(ReadEntry(zip, zip.FindEntry("three.txt")), "three");
            EXPECT_EQ(ReadEntry(zip, zip.FindEntry("two.bin")), PatternBytes(200, 9));
        }
    }
}

TEST_F(GfZipArchiveTest, FlippedBitNeverGivesWrongBytes) {
    WriteFile(At("tree/one.txt"), std::string(300, 'a') + "one");
    WriteFile(At("tree/two.bin"), PatternBytes(200, 9));
    WriteFile(At("tree/three.txt"), "three");
    // The second command replaces three.txt by a stored copy, so flips meet stored data as well as
    // deflated data.
    ASSERT_TRUE(Run("cd '" + At("tree") + "' && zip -q -X '" + At("flip.zip") +
                    "' one.txt two.bin three.txt && zip -q -X -0 '" + At("flip.zip") +
                    "' three.txt"));
    const std::string whole = ReadFile(At("flip.zip"));
    // Any of the three contents is accepted, because a flip may change a member's name; for the
    // same reason the members are read by index.
    const std::set<std::string> contents = {std::string(300, 'a') + "one", PatternBytes(200, 9),
                                            "three"};
    int opened = 0;
    int refusedMembers = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        std::string bytes = whole;
        // Flips one bit in each byte and moves through the bit positions: byte 0 loses or gains
        // bit 0, byte 10 bit 2.
        bytes[i] = static_cast<char>(bytes[i] ^ (1 << (i % 8)));
        GfZipArchive zip;
        // Refusing the whole archive is a correct outcome; what matters is that an archive that
        // opens gives the right bytes or none.
        if (!OpenBytes(zip, bytes)) {
            continue;
        }
        ++opened;
        for (int32_t e = 0; e < zip.GetEntryCount(); ++e) {
            bool ok = false;
            const std::string got = ReadEntry(zip, e, &ok);
            bool extracted = false;
            const std::string copy = ExtractEntry(zip, e, &extracted);
            // The stream and the copy have to judge a member alike, or damage caught on one way
            // would slip through on the other.
            EXPECT_EQ(ok, extracted) << "byte " << i;
            if (!ok) {
                ++refusedMembers;
                continue;
            }
            EXPECT_EQ(contents.count(got), 1u) << "byte " << i << " member " << e;
            EXPECT_EQ(got, copy);
        }
    }
    // Flips in times, dates and the central directory leave the archive readable; flips in
    // CRCs and data make their members fail. Both must have happened.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refusedMembers, 0);
}

TEST_F(GfZipArchiveTest, OpenAgainReplacesTheDirectory) {
    GfZipArchive zip;
    // Each archive has a file name of its own, so writing the next one doesn't overwrite the file
    // that `zip` still has open.
    ASSERT_TRUE(OpenBytes(zip, BuildZip({Stored("a.txt", "a")}), "a.zip"));
    ASSERT_TRUE(OpenBytes(zip, BuildZip({Stored("b.txt", "b"), Stored("c.txt", "c")}), "b.zip"));
    EXPECT_EQ(zip.GetEntryCount(), 2);
    EXPECT_EQ(zip.FindEntry("a.txt"), -1);
    // A failed Open doesn't fall back to the archive that was open before; the directory ends up
    // empty.
    EXPECT_FALSE(OpenBytes(zip, "broken", "c.zip"));
    EXPECT_EQ(zip.GetEntryCount(), 0);
}

// The largest member count a plain archive can state; opening grows the directory
// geometrically, so this takes a fraction of a second, not the seconds a fixed step took.
TEST_F(GfZipArchiveTest, OpensTheLargestPlainMemberCountAndReadsTheLastMember) {
    constexpr int kMembers = 65535;
    std::vector<Member> members;
    members.reserve(kMembers);
    // Makes 65534 empty members, m/0 to m/65533, so the member added below gets the last index,
    // 65534.
    for (int i = 0; i < kMembers - 1; ++i) {
        members.push_back(Stored("m/" + std::to_string(i), ""));
    }
    members.push_back(Deflated("m/last.txt", "the last member"));
    GfZipArchive zip;
    ASSERT_TRUE(OpenBytes(zip, BuildZip(members)));
    ASSERT_EQ(zip.GetEntryCount(), kMembers);
    const int32_t last = zip.FindEntry("m/last.txt");
    EXPECT_EQ(last, kMembers - 1);
    EXPECT_EQ(ReadEntry(zip, last), "the last member");
    // The name m/65533 has index 65533, the last but one, so numbering stayed in step over the
    // whole directory.
    EXPECT_EQ(zip.FindEntry("m/65533"), kMembers - 2);
}

}  // namespace

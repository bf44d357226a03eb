// The ZIP reader: a directory scan over the local headers, stored windows, raw inflate, CRC.
#include "gfx/core/gf_zip.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

// Reads members out of a ZIP file in two stages. Open walks the local headers through
// ReadLocalHeader, where a successful call leaves the stream at the next header, so the calls must
// follow one another without another seek between them. The resulting entries_ and the shared
// stream_ then serve lookups by index until Close drops both. OpenEntry hands a stored member out
// as a window of the file and sends other methods through Extract, which reads and inflates into
// memory. Both compare the bytes with the recorded CRC-32 before they report success.
constexpr int32_t kLocalHeaderBytes = 30;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;    // "PK" 3 4
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;  // "PK" 1 2
constexpr uint32_t kEndRecordSignature = 0x06054b50;      // "PK" 5 6
constexpr uint32_t kZip64Size = 0xffffffffu;  // a size that lives in a ZIP64 extra field
// Flag bits: 0 encrypted, 3 sizes and CRC in a data descriptor after the data, 6 strong
// encryption.
constexpr uint16_t kRefusedFlags = (1u << 0) | (1u << 3) | (1u << 6);
constexpr int32_t kCrcChunkBytes = 64 * 1024;
constexpr int64_t kScanInitialEntries = 64;  // entries room is first made for

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Assembling the value byte by byte works at unaligned addresses and on hosts of either byte
// order: 50 4b 03 04 gives 0x04034b50.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Splits a normalised name at its last '/'.
void SplitName(GfZipEntry& entry) {
    const char* text = entry.fullName.c_str();
    const char* slash = std::strrchr(text, '/');
    if (slash == nullptr) {
        entry.baseName = entry.fullName;
        // Open passes the same entry object for each member, so the directory of the previous one
        // has to be cleared here.
        entry.dirName = GfString_c();
        return;
    }
    // For "a/b/c.txt" the last slash is at 3, giving "a/b" and "c.txt". For "/c.txt" it is at 0,
    // giving an empty directory, and a name ending in '/' gets an empty base name.
    const int32_t at = static_cast<int32_t>(slash - text);
    entry.dirName = at > 0 ? GfString_c(text, at) : GfString_c();
    entry.baseName = GfString_c(slash + 1);
}

// One step of the directory scan. Gives true with the next entry; false at the end of the
// members, with `error` set when the directory cannot be trusted.
bool ReadLocalHeader(GfFile_r& stream, int64_t fileSize, GfZipEntry& entry, bool& error) {
    // Set first so that the early returns below report a failure by themselves; only the signature
    // test and the success path change it.
    error = true;
    const int32_t headerStart = stream.Tell();
    uint8_t header[kLocalHeaderBytes];
    if (stream.Read(header, kLocalHeaderBytes) != kLocalHeaderBytes) {
        return false;
    }
    entry.signature = Le32(header + 0);
    entry.versionNeeded = Le16(header + 4);
    entry.flags = Le16(header + 6);
    entry.method = Le16(header + 8);
    entry.modTime = Le16(header + 10);
    entry.modDate = Le16(header + 12);
    entry.crc32 = Le32(header + 14);
    entry.compressedSize = Le32(header + 18);
    entry.uncompressedSize = Le32(header + 22);
    entry.nameLength = Le16(header + 26);
    entry.extraLength = Le16(header + 28);

    if (entry.signature != kLocalHeaderSignature) {
        // The members end where the central directory (or, with none, the end record)
        // begins; anything else means a member was lost on the way.
        error =
            entry.signature != kCentralHeaderSignature && entry.signature != kEndRecordSignature;
        return false;
    }
    // The scan finds the next header by skipping compressedSize bytes, so a header that keeps its
    // sizes elsewhere gives it nothing to skip by. The name limit also keeps the read below inside
    // the local array.
    if ((entry.flags & kRefusedFlags) != 0 || entry.compressedSize == kZip64Size ||
        entry.uncompressedSize == kZip64Size || entry.nameLength > GfZipArchive::kMaxNameBytes ||
        (entry.method == 0 && entry.compressedSize != entry.uncompressedSize)) {
        return false;
    }

    char name[GfZipArchive::kMaxNameBytes + 1];
    if (entry.nameLength > 0 && stream.Read(name, entry.nameLength) != entry.nameLength) {
        return false;
    }
    name[entry.nameLength] = '\0';
    entry.fullName = name;  // up to a zero byte, if the name holds one
    GfToLowerAscii(entry.fullName.buffer);
    entry.fullName.ReplaceChar('\\', '/');
    SplitName(entry);

    // Summed in 64 bits because a 32-bit member size can exceed int32_t. A header at 0 with a
    // 5-byte name, no extra field and 100 packed bytes has its data at 35 and ends at 135. The
    // test against fileSize has to precede the narrowing casts.
    const int64_t dataOffset = static_cast<int64_t>(headerStart) + kLocalHeaderBytes +
                               entry.nameLength + entry.extraLength;
    const int64_t dataEnd = dataOffset + entry.compressedSize;
    if (dataEnd > fileSize) {
        return false;
    }
    entry.dataOffset = static_cast<int32_t>(dataOffset);
    // Jumps over the extra field and the data to the next local header, where the next call starts
    // reading.
    if (!stream.Seek(static_cast<int32_t>(dataEnd), false)) {
        return false;
    }
    error = false;
    return true;
}

// An empty member has CRC 0, so it passes only when 0 is what the header recorded.
bool CrcMatches(const void* data, uint32_t size, uint32_t expected) {
    return crc32(0L, static_cast<const Bytef*>(data), size) == expected;
}

// Reads the stream from its start to its end and compares the CRC-32; the stream is left
// at its start.
bool StreamCrcMatches(GfFile_r& stream, uint32_t size, uint32_t expected) {
    uint8_t* chunk = new (std::nothrow) uint8_t[kCrcChunkBytes];
    if (chunk == nullptr) {
        return false;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    uint32_t done = 0;
    // The running CRC carries over from chunk to chunk and equals that of a single pass: 150000
    // bytes are read as 65536, 65536 and 18928. A read that ends early leaves done short of size,
    // which the final test rejects.
    while (done < size) {
        const int32_t got = stream.Read(chunk, kCrcChunkBytes);
        if (got <= 0) {
            break;
        }
        crc = crc32(crc, chunk, static_cast<uInt>(got));
        done += static_cast<uint32_t>(got);
    }
    delete[] chunk;
    // The rewind happens only after size and CRC agree, and a failed rewind counts as a mismatch,
    // because the caller hands the stream on to be read from its start.
    return done == size && crc == expected && stream.Seek(0, false);
}

bool Inflate(const uint8_t* input, uint32_t inputSize, void* output, uint32_t outputSize) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = inputSize;
    zs.next_out = static_cast<Bytef*>(output);
    zs.avail_out = outputSize;
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {  // raw deflate: no header, no check value
        return false;
    }
    // Input and output are both present in full, so one call must reach the end of the stream.
    // Data that would exceed outputSize never gives Z_STREAM_END, and data that ends sooner fails
    // the total_out test.
    const int result = inflate(&zs, Z_FINISH);
    const bool whole = result == Z_STREAM_END && zs.total_out == outputSize;
    inflateEnd(&zs);
    return whole;
}

}  // namespace

bool GfZipArchive::Open(const char* path) {
    Close();
    stream_ = CreateReadFile(path);
    if (!stream_) {
        return false;
    }
    const int64_t fileSize = stream_->GetSize();
    bool error = false;
    GfZipEntry entry;
    while (ReadLocalHeader(*stream_, fileSize, entry, error)) {
        // Doubling while scanning: the array's own growth step would copy every entry again
        // each 64 members, quadratic in the member count.
        if (entries_.count == entries_.capacity) {
            // Room grows 64, 128, 256 and so on. Doubling in 64 bits lets the INT32_MAX test see a
            // value that would have overflowed an int.
            const int64_t doubled = static_cast<int64_t>(entries_.capacity) * 2;
            const int64_t wanted = doubled < kScanInitialEntries ? kScanInitialEntries : doubled;
            if (wanted > INT32_MAX ||
                entries_.Reserve(static_cast<int>(wanted), false, true) == 0) {
                error = true;
                break;
            }
        }
        if (entries_.PushBack(entry) < 0) {
            error = true;
            break;
        }
    }
    // The directory is kept whole or not at all. With no entries left, the index checks of the
    // other methods refuse whatever they are given.
    if (error) {
        entries_.Free();
        return false;
    }
    return true;
}

void GfZipArchive::Close() {
    stream_.Reset();
    entries_.Free();
}

int32_t GfZipArchive::FindEntry(const char* name) const {
    if (!stream_ || name == nullptr) {
        return -1;
    }
    const size_t length = std::strlen(name);
    for (int32_t i = 0; i < entries_.count; ++i) {
        const GfString_c& full = entries_.items[i].fullName;
        // Comparing lengths first stops a prefix from matching, as "a/b" would with "a/b.txt".
        // Stored names use '/', so a query containing '\\' finds nothing.
        if (static_cast<size_t>(full.CharCount()) == length &&
            GfCompareNoCaseN(full.c_str(), name, full.CharCount())) {
            return i;
        }
    }
    return -1;
}

bool GfZipArchive::GetEntry(int32_t index, GfZipEntry* out) const {
    if (!stream_ || index < 0 || index >= entries_.count) {
        return false;
    }
    if (out != nullptr) {
        *out = entries_.items[index];
    }
    return true;
}

GfRef<GfFile_r> GfZipArchive::OpenEntry(int32_t index) {
    if (!stream_ || index < 0 || index >= entries_.count) {
        return GfRef<GfFile_r>();
    }
    const GfZipEntry& entry = entries_.items[index];
    const uint32_t size = entry.uncompressedSize;
    // The cap of 268435456 bytes also keeps the casts of size to int32_t in range.
    if (size > kMaxMemberBytes) {
        return GfRef<GfFile_r>();
    }
    if (entry.method == 0) {
        GfRef<GfFile_r> window =
            CreateLimitReadFileRef(stream_, entry.dataOffset, static_cast<int32_t>(size));
        if (!window || !StreamCrcMatches(*window, size, entry.crc32)) {
            return GfRef<GfFile_r>();
        }
        return window;
    }
    if (size == 0) {
        return GfRef<GfFile_r>();
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    if (bytes == nullptr) {
        return GfRef<GfFile_r>();
    }
    if (!Extract(index, bytes, size)) {
        delete[] bytes;
        return GfRef<GfFile_r>();
    }
    // On success the stream takes over the array; it is freed here only when no stream was made.
    GfRef<GfFile_r> memory = CreateMemoryReadFile(bytes, static_cast<int32_t>(size), true);
    if (!memory) {
        delete[] bytes;
    }
    return memory;
}

bool GfZipArchive::Extract(int32_t index, void* buffer, uint32_t capacity) {
    if (!stream_ || index < 0 || index >= entries_.count || buffer == nullptr) {
        return false;
    }
    const GfZipEntry& entry = entries_.items[index];
    const uint32_t size = entry.uncompressedSize;
    // The packed size is capped as well, since it sizes an allocation and is cast to int32_t for
    // ReadAt.
    if (capacity < size || size > kMaxMemberBytes || entry.compressedSize > kMaxMemberBytes) {
        return false;
    }
    // Restores the position of the shared stream on whichever return is taken.
    GfStreamPositionGuard keep(stream_);
    if (entry.method == 0) {
        if (size > 0 && stream_->ReadAt(buffer, static_cast<int32_t>(size), entry.dataOffset,
                                        true) != static_cast<int32_t>(size)) {
            return false;
        }
        return CrcMatches(buffer, size, entry.crc32);
    }
    if (entry.method != 8) {
        return false;
    }
    const uint32_t packedSize = entry.compressedSize;
    uint8_t* packed = new (std::nothrow) uint8_t[packedSize > 0 ? packedSize : 1];
    if (packed == nullptr) {
        return false;
    }
    bool ok = packedSize == 0 ||
              stream_->ReadAt(packed, static_cast<int32_t>(packedSize), entry.dataOffset, true) ==
                  static_cast<int32_t>(packedSize);
    // The steps run only while the earlier ones succeed. On failure the caller's buffer may
    // already hold some of the output.
    ok = ok && Inflate(packed, packedSize, buffer, size) && CrcMatches(buffer, size, entry.crc32);
    delete[] packed;
    return ok;
}

// GfZipArchive: read access to the stored and deflated members of a ZIP file.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_ref_counted.h"
#include "gfx/core/gf_string.h"

// One member, as its local header describes it.
struct GfZipEntry {
    GfString_c fullName;     // ASCII lower case, '\' turned into '/'
    GfString_c baseName;     // after the last '/' (the whole name without one)
    GfString_c dirName;      // before the last '/' (empty without one, or when it is the first)
    int32_t dataOffset = 0;  // of the first data byte in the archive file

    uint32_t signature = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint16_t modTime = 0;
    uint16_t modDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

// The directory comes from the local headers alone, read one after another from the start.
// Open refuses an archive it cannot read whole: a header cut short, member data outside the
// file, a stored member whose two sizes differ, a name of 1024 bytes or more, members with
// sizes in a data descriptor (flag bit 3), encrypted members, ZIP64 sizes, or anything other
// than the central directory right after the last member. Every member handed out has been
// checked against its CRC-32.
class GfZipArchive {
public:
    static constexpr uint32_t kMaxMemberBytes = 256u * 1024u * 1024u;  // larger ones are refused
    static constexpr uint16_t kMaxNameBytes = 1023;

    GfZipArchive() = default;
    ~GfZipArchive() { Close(); }
    GfZipArchive(const GfZipArchive&) = delete;
    GfZipArchive& operator=(const GfZipArchive&) = delete;

    // Opens the file through CreateReadFile (a relative path is taken under "data/") and
    // reads its directory. On failure the archive has no entries.
    bool Open(const char* path);
    // Releases the stream and the entries.
    void Close();

    // Index of the first entry whose full name equals `name` ignoring ASCII case, or -1.
    // The name is used as given: no separator or case conversion.
    int32_t FindEntry(const char* name) const;
    // Copies the entry into out (when out is non-null); false for a bad index.
    bool GetEntry(int32_t index, GfZipEntry* out) const;
    // A stored member as a window of the archive file (its own handle), a deflated one as
    // a memory stream; empty for a bad index, an empty deflated member, another method, or
    // a member that fails to inflate or to match its CRC-32.
    GfRef<GfFile_r> OpenEntry(int32_t index);
    // The member's bytes into buffer (capacity bytes, at least the member's size). The
    // archive stream's position is kept.
    bool Extract(int32_t index, void* buffer, uint32_t capacity);

    int32_t GetEntryCount() const { return entries_.count; }

private:
    GfArray<GfZipEntry> entries_;
    GfRef<GfFile_r> stream_;
};

// libFuzzer target for the ZIP reader: open the input as an archive, then read every member.
//
// The input is the archive file. It is served from memory through the platform file opener,
// so the archive stream and every stored member's window (which opens the file anew) read it
// as they would read a file. Whatever the reader hands out must match its own directory: the
// stated size, the CRC-32, and Extract and OpenEntry agreeing byte for byte.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "gfx/core/gf_file.h"
#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_zip.h"

namespace {

constexpr const char* kArchivePath = "/fuzz/input.zip";
constexpr uint32_t kExtractLimit = 16u * 1024u * 1024u;  // bytes; larger members are only opened

const uint8_t* g_data = nullptr;
size_t g_size = 0;

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A read-only GfFile over the current input.
class InputFile : public GfFile {
public:
    bool Open(const char*) override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    int32_t GetSize() override { return static_cast<int32_t>(g_size); }
    int32_t Tell() override { return static_cast<int32_t>(position_); }
    bool Seek(int32_t offset, int32_t origin) override {
        const int64_t base = origin == 0   ? 0
                             : origin == 2 ? static_cast<int64_t>(g_size)
                                           : static_cast<int64_t>(position_);
        const int64_t target = base + offset;
        if (target < 0) {
            return false;
        }
        position_ = static_cast<uint64_t>(target);  // past the end is allowed, as in stdio
        return true;
    }
    int32_t Read(void* buffer, int32_t elementSize, int32_t count) override {
        if (elementSize <= 0 || count <= 0 || position_ >= g_size) {
            return 0;
        }
        const uint64_t wanted = static_cast<uint64_t>(elementSize) * static_cast<uint64_t>(count);
        const uint64_t left = g_size - position_;
        const uint64_t whole = (wanted < left ? wanted : left) / static_cast<uint64_t>(elementSize);
        const size_t bytes = static_cast<size_t>(whole) * static_cast<size_t>(elementSize);
        std::memcpy(buffer, g_data + position_, bytes);
        position_ += bytes;
        return static_cast<int32_t>(whole);
    }
    int32_t Write(const void*, int32_t, int32_t) override { return 0; }
    int32_t Printf(const char*, ...) override { return 0; }

private:
    uint64_t position_ = 0;
};

GfFile* OpenInput(const char* path, const char* mode) {
    if (std::strcmp(path, kArchivePath) != 0 || std::strcmp(mode, "rb") != 0) {
        return nullptr;
    }
    return new InputFile();
}

std::string ReadAll(GfFile_r& stream) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const int32_t got = stream.Read(buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

bool IsNormalised(const GfString_c& name) {
    for (const char* p = name.c_str(); *p != '\0'; ++p) {
        if ((*p >= 'A' && *p <= 'Z') || *p == '\\') {
            return false;
        }
    }
    return true;
}

void CheckEntry(GfZipArchive& zip, int32_t index) {
    GfZipEntry entry;
    Check(zip.GetEntry(index, &entry));
    Check(IsNormalised(entry.fullName));
    Check(entry.dataOffset >= 0 &&
          static_cast<uint64_t>(entry.dataOffset) + entry.compressedSize <= g_size);
    const int32_t found = zip.FindEntry(entry.fullName.c_str());
    Check(found >= 0 && found <= index);

    GfRef<GfFile_r> stream = zip.OpenEntry(index);
    std::string opened;
    if (stream) {
        Check(stream->GetSize() == static_cast<int32_t>(entry.uncompressedSize));
        opened = ReadAll(*stream);
        Check(opened.size() == entry.uncompressedSize);
        Check(crc32(0, reinterpret_cast<const Bytef*>(opened.data()),
                    static_cast<uInt>(opened.size())) == entry.crc32);
    }
    if (entry.uncompressedSize > kExtractLimit) {
        return;
    }
    std::unique_ptr<uint8_t[]> copy(new uint8_t[entry.uncompressedSize + 1]);
    const bool extracted = zip.Extract(index, copy.get(), entry.uncompressedSize);
    if (stream) {
        Check(extracted);
        Check(std::memcmp(copy.get(), opened.data(), opened.size()) == 0);
    } else {
        // Only an empty deflated member extracts without opening as a stream.
        Check(!extracted || (entry.uncompressedSize == 0 && entry.method != 0));
    }
    if (entry.uncompressedSize > 0) {
        Check(!zip.Extract(index, copy.get(), entry.uncompressedSize - 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (GfSetFileOpener(&OpenInput), true);
    (void)installed;
    g_data = data;
    g_size = size;

    GfZipArchive zip;
    const bool opened = zip.Open(kArchivePath);
    if (!opened) {
        Check(zip.GetEntryCount() == 0);
        return 0;
    }
    for (int32_t i = 0; i < zip.GetEntryCount(); ++i) {
        CheckEntry(zip, i);
    }
    Check(zip.OpenEntry(zip.GetEntryCount()).Get() == nullptr);
    return 0;
}

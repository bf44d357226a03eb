// Platform files: the GfFile interface, its C-stdio implementation and the C-style file calls.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gfx/core/gf_string.h"

// A file opened by the platform. Sizes and positions are bytes; Seek origins are 0 from the
// start, 2 from the end, any other value from the current position.
class GfFile {
public:
    virtual ~GfFile() = default;
    virtual bool Open(const char* mode) = 0;
    // False when buffered output could not be written: the file on disk is then incomplete.
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    // 0 when closed, -1 when the size is unknown or does not fit 31 bits.
    virtual int32_t GetSize() = 0;
    virtual int32_t Tell() = 0;
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    // Whole elements read or written.
    virtual int32_t Read(void* buffer, int32_t elementSize, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t elementSize, int32_t count) = 0;
    // Writes the whole formatted text, however long: 1 when it was written (an empty text
    // counts), 0 when formatting or writing failed.
    GF_PRINTF_FORMAT(2, 3) virtual int32_t Printf(const char* format, ...) = 0;
};

// Longest path a GfFileImpl holds, terminator included. A longer one is refused, never cut:
// a cut path would name another file.
constexpr int32_t kGfMaxPathBytes = 4096;

// A GfFile over a buffered C standard file.
//
// Path rule, applied once by the constructor: a path of fewer than two characters opens
// nothing; one that begins with '/' or '\' or has ':' as its second character is used as it
// is; any other is taken under "data/". No other normalisation ("." and ".." pass through).
class GfFileImpl : public GfFile {
public:
    explicit GfFileImpl(const char* path);
    ~GfFileImpl() override;
    GfFileImpl(const GfFileImpl&) = delete;
    GfFileImpl& operator=(const GfFileImpl&) = delete;

    // Null when either argument is null or the file cannot be opened; the caller owns it.
    // This is the platform's file opener unless the platform installs its own.
    static GfFile* Create(const char* path, const char* mode);

    // True at once when already open (the mode is then ignored).
    bool Open(const char* mode) override;
    bool Close() override;
    bool IsOpen() const override { return file_ != nullptr; }
    int32_t GetSize() override;
    int32_t Tell() override;
    bool Seek(int32_t offset, int32_t origin) override;
    // A write made after an earlier one failed (an error seen while flushing the buffer)
    // reports 0: the file is already incomplete.
    int32_t Read(void* buffer, int32_t elementSize, int32_t count) override;
    int32_t Write(const void* buffer, int32_t elementSize, int32_t count) override;
    GF_PRINTF_FORMAT(2, 3) int32_t Printf(const char* format, ...) override;

    // The path after the rule; empty when it opens nothing.
    const char* GetPath() const { return path_; }

private:
    char path_[kGfMaxPathBytes];
    FILE* file_ = nullptr;
};

// Opens a C standard file by a UTF-8 path (as its bytes); null when either argument is null
// or the open fails. No "data/" rule: the settings files use it with their own paths.
FILE* GfOpenFileUtf8(const char* path, const char* mode);

// The platform's file opener. Core opens every GfFile through it; the platform may install
// its own (null restores GfFileImpl::Create). Returns the previous opener.
using GfFileOpener = GfFile* (*)(const char* path, const char* mode);
GfFileOpener GfSetFileOpener(GfFileOpener opener);
// Opens through the installed opener; null on failure.
GfFile* GfOpenPlatformFile(const char* path, const char* mode);

// C-style calls over GfFile, all null-safe on the file.
GfFile* GfFileOpen(const char* path, const char* mode);
// Closes and deletes; false for null or when buffered output could not be written.
bool GfFileClose(GfFile* file);
int32_t GfFileRead(void* buffer, int32_t elementSize, int32_t count, GfFile* file);
bool GfFileSeek(int32_t offset, int32_t origin, GfFile* file);
int32_t GfFileWrite(const void* buffer, int32_t elementSize, int32_t count, GfFile* file);
// Writes the whole formatted text; false for a null file or when formatting or writing failed.
bool GfFilePrintf(GfFile* file, const char* format, ...) GF_PRINTF_FORMAT(2, 3);
bool GfFilePrintfV(GfFile* file, const char* format, va_list args);

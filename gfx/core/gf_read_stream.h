// Reference-counted read streams over a file, a window of a file or stream, or a memory block.
#pragma once

#include <cstdint>

#include "gfx/core/gf_ref_counted.h"
#include "gfx/core/gf_string.h"

// A read stream. Positions and sizes are bytes. Factories never hand out a closed stream.
class GfFile_r : public GfRefCounted {
public:
    ~GfFile_r() override = default;

    // Bytes read from the current position, which advances by them.
    virtual int32_t Read(void* buffer, int32_t size) = 0;
    // relative adds the offset to the current position, else it is absolute. Windows and
    // memory refuse a result below 0 or past the end (the end itself is allowed).
    virtual bool Seek(int32_t offset, bool relative) = 0;
    virtual int32_t Tell() const = 0;
    virtual int32_t GetSize() const = 0;
    virtual bool IsOpen() const = 0;
    // Bytes read from `position`. Without keepPosition the stream is left after them, as a
    // Seek and a Read would leave it; with keepPosition its position stays where it was.
    // A position outside the stream reads nothing.
    virtual int32_t ReadAt(void* buffer, int32_t size, int32_t position, bool keepPosition) = 0;
    virtual GfString_c GetName() const = 0;
};

// Names of streams without a path of their own.
constexpr const char* kGfUndefinedStreamName = "#UNDEFINED#";
constexpr const char* kGfMemoryStreamName = "#MEMORY#";

// A whole file, opened "rb" through the platform opener (so the "data/" rule applies).
GfRef<GfFile_r> CreateReadFile(const char* path);
// The bytes [offset, offset + size) of a file opened anew; empty when they are not all in it.
GfRef<GfFile_r> CreateLimitReadFile(const char* path, int32_t offset, int32_t size);
// The bytes [offset, offset + size) of an open stream; empty when they are not all in it.
// A window of a file stream opens the file anew (its own handle, offset from the parent's
// start); a window of any other stream reads through it and keeps it alive.
GfRef<GfFile_r> CreateLimitReadFileRef(const GfRef<GfFile_r>& parent, int32_t offset, int32_t size);
// Empty when data is null or size is not positive; the bytes then stay the caller's. With
// ownsData the stream deletes them (allocated with new uint8_t[]) when it is destroyed.
GfRef<GfFile_r> CreateMemoryReadFile(const uint8_t* data, int32_t size, bool ownsData);

// Keeps a stream's position for a scope: remembered when made, sought back when destroyed.
class GfStreamPositionGuard {
public:
    explicit GfStreamPositionGuard(const GfRef<GfFile_r>& stream);
    ~GfStreamPositionGuard();
    GfStreamPositionGuard(const GfStreamPositionGuard&) = delete;
    GfStreamPositionGuard& operator=(const GfStreamPositionGuard&) = delete;

private:
    GfRef<GfFile_r> stream_;
    int32_t savedPosition_ = 0;
};

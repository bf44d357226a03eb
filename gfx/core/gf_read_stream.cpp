// The four read streams (whole file, window of a file, window of a stream, memory) and their
// factories.
#include "gfx/core/gf_read_stream.h"

#include <cstring>
#include <limits>
#include <new>

#include "gfx/core/gf_file.h"

namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();

int32_t Smaller(int64_t a, int64_t b) {
    return static_cast<int32_t>(a < b ? a : b);
}

// A stream over a file it owns, showing the bytes [base, base + size). The stream's position
// is its own: seeks only move it, and a keeping ReadAt moves the file but not the position,
// so the file is sought to the position before the next sequential read.
class FileStream : public GfFile_r {
public:
    FileStream(GfFile* file, const char* name) : file_(file), name_(name) {}
    ~FileStream() override {
        if (file_ != nullptr) {
            file_->Close();
            delete file_;
        }
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int32_t Read(void* buffer, int32_t size) override {
        if (file_ == nullptr || buffer == nullptr || size <= 0) {
            return 0;
        }
        if (!fileAtPosition_) {
            if (!file_->Seek(base_ + position_, 0)) {
                return 0;
            }
            fileAtPosition_ = true;
        }
        int32_t wanted = size;
        if (bounded_) {
            wanted = Smaller(size, static_cast<int64_t>(size_) - position_);
            if (wanted <= 0) {
                return 0;
            }
        }
        const int32_t got = file_->Read(buffer, 1, wanted);
        position_ += got;
        return got;
    }

    bool Seek(int32_t offset, bool relative) override {
        if (file_ == nullptr) {
            return false;
        }
        const int64_t target = relative ? static_cast<int64_t>(position_) + offset : offset;
        const int64_t limit = bounded_ ? size_ : kMaxPosition - base_;
        if (target < 0 || target > limit) {
            return false;
        }
        // The file follows at the next sequential read: a seek that is followed by none
        // (a position guard, the directory scan) costs nothing.
        position_ = static_cast<int32_t>(target);
        fileAtPosition_ = false;
        return true;
    }

    int32_t Tell() const override { return file_ != nullptr ? position_ : 0; }
    int32_t GetSize() const override { return size_; }
    bool IsOpen() const override { return file_ != nullptr; }

    int32_t ReadAt(void* buffer, int32_t size, int32_t position, bool keepPosition) override {
        if (file_ == nullptr || buffer == nullptr || size <= 0 || position < 0 ||
            position > size_) {
            return 0;
        }
        if (!keepPosition) {
            if (position != position_ && !Seek(position, false)) {
                return 0;
            }
            return Read(buffer, size);
        }
        const int32_t wanted = Smaller(size, static_cast<int64_t>(size_) - position);
        if (wanted <= 0) {
            return 0;
        }
        fileAtPosition_ = false;
        if (!file_->Seek(base_ + position, 0)) {
            return 0;
        }
        return file_->Read(buffer, 1, wanted);
    }

    GfString_c GetName() const override {
        return file_ != nullptr ? name_ : GfString_c(kGfUndefinedStreamName);
    }

    // Finishes the construction: the window [base, base + size) of a file at least
    // base + size bytes long. False when the file is shorter or cannot be sought.
    bool Frame(int32_t base, int32_t size, bool bounded) {
        if (file_ == nullptr || !file_->Seek(0, 2)) {
            return false;
        }
        const int32_t fileSize = file_->Tell();
        if (fileSize < 0) {
            return false;
        }
        if (!bounded) {
            size = fileSize;
        } else if (base < 0 || size < 0 ||
                   static_cast<int64_t>(base) + size > static_cast<int64_t>(fileSize)) {
            return false;
        }
        if (!file_->Seek(base, 0)) {
            return false;
        }
        base_ = base;
        size_ = size;
        bounded_ = bounded;
        position_ = 0;
        fileAtPosition_ = true;
        return true;
    }

    int32_t Base() const { return base_; }

protected:
    GfFile* file_;
    int32_t size_ = 0;
    int32_t base_ = 0;
    int32_t position_ = 0;
    bool bounded_ = true;
    bool fileAtPosition_ = true;
    GfString_c name_;
};

// A whole file. Its size is the file's when opened; a seek past the end is allowed (a read
// there gives nothing).
class ReadFileImpl : public FileStream {
public:
    using FileStream::FileStream;
};

// A window of a file opened anew for it.
class ReadFileLimited : public FileStream {
public:
    using FileStream::FileStream;
};

// A window of another stream, read through the parent's keeping ReadAt, so the parent's
// position is never moved.
class ReadFileLimitedRef : public GfFile_r {
public:
    ReadFileLimitedRef(const GfRef<GfFile_r>& parent, int32_t offset, int32_t size)
        : parent_(parent), size_(size), offset_(offset) {}

    int32_t Read(void* buffer, int32_t size) override {
        const int32_t got = ReadAt(buffer, size, position_, true);
        position_ += got;
        return got;
    }

    bool Seek(int32_t offset, bool relative) override {
        if (!parent_) {
            return false;
        }
        const int64_t target = relative ? static_cast<int64_t>(position_) + offset : offset;
        if (target < 0 || target > size_) {
            return false;
        }
        position_ = static_cast<int32_t>(target);
        return true;
    }

    int32_t Tell() const override { return parent_ ? position_ : 0; }
    int32_t GetSize() const override { return size_; }
    bool IsOpen() const override { return static_cast<bool>(parent_); }

    int32_t ReadAt(void* buffer, int32_t size, int32_t position, bool keepPosition) override {
        if (!parent_ || buffer == nullptr || size <= 0 || position < 0 || position > size_) {
            return 0;
        }
        const int32_t wanted = Smaller(size, static_cast<int64_t>(size_) - position);
        if (wanted <= 0) {
            return 0;
        }
        const int32_t got = parent_->ReadAt(buffer, wanted, offset_ + position, true);
        if (!keepPosition && got > 0) {
            position_ = position + got;
        }
        return got;
    }

    GfString_c GetName() const override {
        return parent_ ? parent_->GetName() : GfString_c(kGfUndefinedStreamName);
    }

private:
    GfRef<GfFile_r> parent_;
    int32_t size_;
    int32_t offset_;
    int32_t position_ = 0;
};

// A memory block, owned or borrowed.
class ReadFileMem : public GfFile_r {
public:
    ReadFileMem(const uint8_t* data, int32_t size, bool ownsData)
        : data_(data), size_(size), ownsData_(ownsData) {}
    ~ReadFileMem() override {
        if (ownsData_) {
            delete[] data_;
        }
    }
    ReadFileMem(const ReadFileMem&) = delete;
    ReadFileMem& operator=(const ReadFileMem&) = delete;

    int32_t Read(void* buffer, int32_t size) override {
        const int32_t got = ReadAt(buffer, size, position_, true);
        position_ += got;
        return got;
    }

    bool Seek(int32_t offset, bool relative) override {
        if (data_ == nullptr) {
            return false;
        }
        const int64_t target = relative ? static_cast<int64_t>(position_) + offset : offset;
        if (target < 0 || target > size_) {
            return false;
        }
        position_ = static_cast<int32_t>(target);
        return true;
    }

    int32_t Tell() const override { return position_; }
    int32_t GetSize() const override { return size_; }
    bool IsOpen() const override { return data_ != nullptr; }

    int32_t ReadAt(void* buffer, int32_t size, int32_t position, bool keepPosition) override {
        if (data_ == nullptr || buffer == nullptr || size <= 0 || position < 0 ||
            position >= size_) {
            return 0;
        }
        const int32_t got = Smaller(size, static_cast<int64_t>(size_) - position);
        std::memcpy(buffer, data_ + position, static_cast<size_t>(got));
        if (!keepPosition) {
            position_ = position + got;
        }
        return got;
    }

    GfString_c GetName() const override { return GfString_c(kGfMemoryStreamName); }

private:
    const uint8_t* data_;
    int32_t size_;
    int32_t position_ = 0;
    bool ownsData_;
};

template <class Stream>
GfRef<GfFile_r> OpenFileStream(const char* path, int32_t base, int32_t size, bool bounded) {
    GfFile* file = GfOpenPlatformFile(path, "rb");
    if (file == nullptr) {
        return GfRef<GfFile_r>();
    }
    Stream* stream = new (std::nothrow) Stream(file, path);
    if (stream == nullptr) {
        GfFileClose(file);
        return GfRef<GfFile_r>();
    }
    GfRef<GfFile_r> ref(stream);
    if (!stream->Frame(base, size, bounded)) {
        return GfRef<GfFile_r>();  // releasing the stream closes its file
    }
    return ref;
}

}  // namespace

GfRef<GfFile_r> CreateReadFile(const char* path) {
    return OpenFileStream<ReadFileImpl>(path, 0, 0, false);
}

GfRef<GfFile_r> CreateLimitReadFile(const char* path, int32_t offset, int32_t size) {
    if (offset < 0 || size < 0) {
        return GfRef<GfFile_r>();
    }
    return OpenFileStream<ReadFileLimited>(path, offset, size, true);
}

GfRef<GfFile_r> CreateLimitReadFileRef(const GfRef<GfFile_r>& parent, int32_t offset,
                                       int32_t size) {
    if (!parent || !parent->IsOpen() || offset < 0 || size < 0 ||
        static_cast<int64_t>(offset) + size > static_cast<int64_t>(parent->GetSize())) {
        return GfRef<GfFile_r>();
    }
    // Chosen by kind, not by name: a file (or a window of one) is opened anew at the same
    // bytes, so the window gets a handle of its own.
    if (auto* file = dynamic_cast<FileStream*>(parent.Get())) {
        const int64_t base = static_cast<int64_t>(file->Base()) + offset;
        if (base > kMaxPosition) {
            return GfRef<GfFile_r>();
        }
        const GfString_c name = file->GetName();
        return CreateLimitReadFile(name.c_str(), static_cast<int32_t>(base), size);
    }
    auto* window = new (std::nothrow) ReadFileLimitedRef(parent, offset, size);
    return GfRef<GfFile_r>(window);
}

GfRef<GfFile_r> CreateMemoryReadFile(const uint8_t* data, int32_t size, bool ownsData) {
    if (data == nullptr || size <= 0) {
        return GfRef<GfFile_r>();
    }
    return GfRef<GfFile_r>(new (std::nothrow) ReadFileMem(data, size, ownsData));
}

GfStreamPositionGuard::GfStreamPositionGuard(const GfRef<GfFile_r>& stream) : stream_(stream) {
    if (stream_ && stream_->IsOpen()) {
        savedPosition_ = stream_->Tell();
    }
}

GfStreamPositionGuard::~GfStreamPositionGuard() {
    if (stream_ && stream_->IsOpen()) {
        stream_->Seek(savedPosition_, false);
    }
}

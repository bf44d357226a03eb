// Platform files over C stdio, the path rule, the opener hook and the C-style file calls.
#include "gfx/core/gf_file.h"

#include <sys/types.h>

#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Wraps C stdio in the GfFile interface and adds free calls that forward to a file object. An open
// goes from GfFileOpen through GfOpenPlatformFile to the installed opener, by default
// GfFileImpl::Create, which hands back an open file or null. Both printf routes meet in
// WriteFormatted, which turns the finished text into a single Write. The opener is shared by the
// whole program, and changing it affects later opens only.
constexpr int32_t kFormatBufferBytes = 1024;  // texts below this size need no allocation

GfFileOpener g_fileOpener = nullptr;  // null: GfFileImpl::Create

// Narrows a stdio offset to 31 bits: ftello's failure value of -1 and any offset above 2147483647
// both come back as -1, so a caller never sees a wrapped number.
int32_t ToInt32Position(off_t value) {
    if (value < 0 || value > std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    return static_cast<int32_t>(value);
}

// Formats the whole text and writes it with one Write; an empty text writes nothing and
// succeeds.
bool WriteFormatted(GfFile* file, const char* format, va_list args) {
    if (file == nullptr || format == nullptr) {
        return false;
    }
    char local[kFormatBufferBytes];
    va_list again;
    // The first vsnprintf uses up args, so the second pass for a long text needs its own copy.
    // Each return after this point has to end that copy with va_end.
    va_copy(again, args);
    const int needed = std::vsnprintf(local, sizeof local, format, args);
    if (needed < 0) {
        va_end(again);
        return false;
    }
    const char* text = local;
    char* heap = nullptr;
    // The needed count leaves out the terminator: 1023 characters just fill the local buffer,
    // while 1024 would lose the last one and so take the heap pass with 1025 bytes.
    if (needed >= kFormatBufferBytes) {
        heap = new (std::nothrow) char[static_cast<size_t>(needed) + 1];
        if (heap == nullptr ||
            std::vsnprintf(heap, static_cast<size_t>(needed) + 1, format, again) != needed) {
            delete[] heap;
            va_end(again);
            return false;
        }
        text = heap;
    }
    va_end(again);
    // The text goes out as one element of needed bytes, so a result of 1 means all of it. An empty
    // text is settled first, because Write answers 0 for an element size of 0 and that would look
    // like a failure.
    const bool written = needed == 0 || file->Write(text, needed, 1) == 1;
    delete[] heap;
    return written;
}

}  // namespace

GfFileImpl::GfFileImpl(const char* path) {
    path_[0] = '\0';
    if (path == nullptr) {
        return;
    }
    const size_t length = std::strlen(path);
    if (length < 2) {
        return;
    }
    const bool asIs = path[0] == '/' || path[0] == '\\' || path[1] == ':';
    const char* prefix = asIs ? "" : "data/";
    const size_t prefixLength = std::strlen(prefix);
    // The 1 is the terminator: under "data/" the longest path that fits has 4090 characters (5 +
    // 4090 + 1 = 4096).
    if (prefixLength + length + 1 > static_cast<size_t>(kGfMaxPathBytes)) {
        return;  // refused: the path stays empty and every open fails
    }
    std::memcpy(path_, prefix, prefixLength);
    std::memcpy(path_ + prefixLength, path, length + 1);
}

GfFileImpl::~GfFileImpl() {
    Close();
}

GfFile* GfFileImpl::Create(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    GfFileImpl* file = new (std::nothrow) GfFileImpl(path);
    // A path refused by the constructor is empty, so Open fails on it and the caller gets null
    // rather than a closed file.
    if (file != nullptr && !file->Open(mode)) {
        delete file;
        file = nullptr;
    }
    return file;
}

bool GfFileImpl::Open(const char* mode) {
    if (file_ != nullptr) {
        return true;
    }
    if (mode == nullptr || path_[0] == '\0') {
        return false;
    }
    file_ = GfOpenFileUtf8(path_, mode);
    return file_ != nullptr;
}

bool GfFileImpl::Close() {
    if (file_ == nullptr) {
        return true;
    }
    // The error flag has to be read before fclose, after which the FILE is gone. It brings up an
    // earlier failed write even when the close itself succeeds.
    const bool hadError = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared even when the close failed, so the destructor's own Close cannot close the same FILE
    // twice.
    file_ = nullptr;
    return closed && !hadError;
}

int32_t GfFileImpl::GetSize() {
    if (file_ == nullptr) {
        return 0;
    }
    // Measuring moves the file to its end, so the position is saved here and put back before
    // returning.
    const off_t position = ftello(file_);
    if (position < 0 || fseeko(file_, 0, SEEK_END) != 0) {
        return -1;
    }
    const off_t size = ftello(file_);
    fseeko(file_, position, SEEK_SET);
    return ToInt32Position(size);
}

int32_t GfFileImpl::Tell() {
    if (file_ == nullptr) {
        return 0;
    }
    return ToInt32Position(ftello(file_));
}

bool GfFileImpl::Seek(int32_t offset, int32_t origin) {
    if (file_ == nullptr) {
        return false;
    }
    const int whence = origin == 0 ? SEEK_SET : origin == 2 ? SEEK_END : SEEK_CUR;
    return fseeko(file_, offset, whence) == 0;
}

int32_t GfFileImpl::Read(void* buffer, int32_t elementSize, int32_t count) {
    if (file_ == nullptr || buffer == nullptr || elementSize <= 0 || count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(
        std::fread(buffer, static_cast<size_t>(elementSize), static_cast<size_t>(count), file_));
}

int32_t GfFileImpl::Write(const void* buffer, int32_t elementSize, int32_t count) {
    // The error flag stays set once raised, by a failed read too, and nothing in this class clears
    // it, so each later Write returns 0 until the file is closed and opened again.
    if (file_ == nullptr || buffer == nullptr || elementSize <= 0 || count <= 0 ||
        std::ferror(file_) != 0) {
        return 0;
    }
    const size_t written =
        std::fwrite(buffer, static_cast<size_t>(elementSize), static_cast<size_t>(count), file_);
    if (std::ferror(file_) != 0) {
        return 0;
    }
    return static_cast<int32_t>(written);
}

int32_t GfFileImpl::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool written = WriteFormatted(this, format, args);
    va_end(args);
    return written ? 1 : 0;
}

FILE* GfOpenFileUtf8(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    // Linux file names are bytes: UTF-8 or not, they are opened as they are.
    return std::fopen(path, mode);
}

GfFileOpener GfSetFileOpener(GfFileOpener opener) {
    // The default is reported as Create rather than null, so the result is always callable and can
    // be passed back to restore the same behaviour.
    GfFileOpener previous = g_fileOpener != nullptr ? g_fileOpener : &GfFileImpl::Create;
    g_fileOpener = opener;
    return previous;
}

GfFile* GfOpenPlatformFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    GfFileOpener opener = g_fileOpener != nullptr ? g_fileOpener : &GfFileImpl::Create;
    return opener(path, mode);
}

GfFile* GfFileOpen(const char* path, const char* mode) {
    return GfOpenPlatformFile(path, mode);
}

bool GfFileClose(GfFile* file) {
    if (file == nullptr) {
        return false;
    }
    // Closed explicitly because the destructor's close would drop the result.
    const bool closed = file->Close();
    delete file;
    return closed;
}

int32_t GfFileRead(void* buffer, int32_t elementSize, int32_t count, GfFile* file) {
    return file != nullptr ? file->Read(buffer, elementSize, count) : 0;
}

bool GfFileSeek(int32_t offset, int32_t origin, GfFile* file) {
    return file != nullptr && file->Seek(offset, origin);
}

int32_t GfFileWrite(const void* buffer, int32_t elementSize, int32_t count, GfFile* file) {
    return file != nullptr ? file->Write(buffer, elementSize, count) : 0;
}

bool GfFilePrintf(GfFile* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool written = GfFilePrintfV(file, format, args);
    va_end(args);
    return written;
}

bool GfFilePrintfV(GfFile* file, const char* format, va_list args) {
    return WriteFormatted(file, format, args);
}

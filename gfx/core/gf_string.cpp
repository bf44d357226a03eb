// GfString_c and the free narrow-text helpers.
#include "gfx/core/gf_string.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/core/gf_string_storage.h"

namespace storage = gf_string_storage;

namespace {

// One byte more than the longest kept result, so vsnprintf can store 1023 characters and still
// terminate them.
constexpr int32_t kScratchSize = GfString_c::kFormatLimit + 1;

// Formats into the scratch buffer and gives the kept length (cut to the limit), or -1 when
// the format fails. The text stays in the scratch buffer until the next call.
int32_t FormatToScratch(const char* format, va_list args, const char** out) {
    // One buffer per thread, so formatting on two threads cannot mix; callers copy the text out
    // before formatting again.
    thread_local char scratch[kScratchSize];
    *out = scratch;
    if (format == nullptr) {
        return -1;
    }
    const int n = std::vsnprintf(scratch, sizeof scratch, format, args);
    if (n < 0) {
        return -1;
    }
    // vsnprintf returns the length the full text would have had, not what it stored: a
    // 2000-character result reports 2000, while the buffer holds 1023 and a terminator.
    return n > GfString_c::kFormatLimit ? GfString_c::kFormatLimit : n;
}

// The limit, INT32_MAX - 128, leaves room for the terminator and one growth step: the largest n,
// 2147483519, gives a capacity of 2147483584, which still fits in int32.
int32_t ClampedLength(size_t n) {
    // Longer texts than the int32 range cannot be held; they are cut.
    const size_t limit = static_cast<size_t>(INT32_MAX) - 2 * GfString_c::kGrowStep;
    return static_cast<int32_t>(n > limit ? limit : n);
}

// A backslash anywhere wins over a slash that comes later: in "a\b/c" the result is the backslash
// at index 1. The slash loop matters only when the text has no backslash.
const char* LastSeparator(const GfString_c& s) {
    const int32_t n = s.CharCount();
    const char* found = nullptr;
    for (int32_t i = n - 1; i >= 0; --i) {
        if (s.buffer[i] == '\\') {
            return s.buffer + i;
        }
    }
    for (int32_t i = n - 1; i >= 0 && found == nullptr; --i) {
        if (s.buffer[i] == '/') {
            found = s.buffer + i;
        }
    }
    return found;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

GfString_c::GfString_c() {
    // Allocates a one-byte buffer holding the terminator, so length is 1 and not the released 0.
    storage::Clear(*this);
}

GfString_c::GfString_c(const char* text) {
    if (text == nullptr) {
        storage::Clear(*this);
        return;
    }
    const int32_t n = ClampedLength(std::strlen(text));
    // For "abc", n is 3, capacity becomes 68 and length 4. If the allocation fails, the member
    // defaults stay and c_str still gives "".
    buffer = new (std::nothrow) char[n + 1 + growStep];
    if (buffer == nullptr) {
        return;
    }
    capacity = n + 1 + growStep;
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    length = n + 1;
}

GfString_c::GfString_c(const char* data, int32_t count) {
    if (data == nullptr || count < 1) {
        storage::Clear(*this);
        return;
    }
    // Keeps count + growStep and count + 1 within int32; a larger count leaves the string in the
    // released state.
    if (count > INT32_MAX - 1 - growStep) {
        return;
    }
    buffer = new (std::nothrow) char[count + growStep];
    if (buffer == nullptr) {
        return;
    }
    // Capacity count + 64 holds count bytes and the terminator.
    capacity = count + growStep;
    std::memcpy(buffer, data, static_cast<size_t>(count));
    buffer[count] = '\0';
    length = count + 1;
}

GfString_c::GfString_c(const GfString_c& other) {
    storage::Assign(*this, other);
}

GfString_c::GfString_c(GfString_c&& other) noexcept {
    storage::Steal(*this, other);
}

GfString_c::~GfString_c() {
    storage::Release(*this);
}

GfString_c& GfString_c::operator=(const GfString_c& other) {
    storage::Assign(*this, other);
    return *this;
}

GfString_c& GfString_c::operator=(GfString_c&& other) noexcept {
    // Releasing first would destroy the very text that Steal is about to take.
    if (this != &other) {
        storage::Release(*this);
        storage::Steal(*this, other);
    }
    return *this;
}

GfString_c& GfString_c::operator=(const char* text) {
    // The text is already in place, so the cached hash stays valid and is kept.
    if (text != nullptr && text == buffer) {
        return *this;
    }
    if (storage::Inside(*this, text)) {
        // A tail of this string's own text: move it to the front.
        const size_t room = static_cast<size_t>(buffer + capacity - text);
        // The search stops at the end of the allocation. With "hello" and text at index 2, n is 3,
        // "llo" moves to the front and length becomes 4; the ranges can overlap, hence memmove.
        const size_t n = strnlen(text, room);
        std::memmove(buffer, text, n);
        // If no zero was found, n equals room and the last byte is given up for the terminator.
        buffer[n < room ? n : room - 1] = '\0';
        length = static_cast<int32_t>(n < room ? n : room - 1) + 1;
        hash = 0;
        return *this;
    }
    // Clear keeps the existing buffer for reuse. Null text appends nothing, so assigning null
    // empties the string.
    storage::Clear(*this);
    Append(text);
    hash = 0;
    return *this;
}

char* GfString_c::Reserve(int32_t newCapacity, bool allowShrink, bool keep) {
    return storage::Reserve(*this, newCapacity, allowShrink, keep);
}

char* GfString_c::Resize(int32_t n) {
    return storage::Resize(*this, n);
}

void GfString_c::Clear() {
    storage::Clear(*this);
}

char* GfString_c::AppendData(const char* data, int32_t count) {
    return storage::AppendUnits(*this, data, count);
}

char* GfString_c::Append(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    if (storage::Inside(*this, text)) {
        // Own text: never read past the buffer, even from its unused tail.
        return AppendData(text, static_cast<int32_t>(
                                    strnlen(text, static_cast<size_t>(buffer + capacity - text))));
    }
    return AppendData(text, ClampedLength(std::strlen(text)));
}

char* GfString_c::AppendChar(char c) {
    return AppendData(&c, 1);
}

bool GfString_c::operator==(const GfString_c& other) const {
    // A stored hash must match the current text, so code that writes into buffer directly has to
    // zero it, or equal strings will compare unequal.
    if (hash != 0 && other.hash != 0 && hash != other.hash) {
        return false;
    }
    return EqualBytes(other);
}

bool GfString_c::EqualBytes(const GfString_c& other) const {
    const int32_t n = CharCount();
    if (n != other.CharCount()) {
        return false;
    }
    // The zero test makes a released string equal an empty one and keeps its null buffer away from
    // memcmp.
    return n == 0 || std::memcmp(buffer, other.buffer, static_cast<size_t>(n)) == 0;
}

bool GfString_c::EqualsCString(const char* text) const {
    if (text == nullptr) {
        return false;
    }
    const size_t n = std::strlen(text);
    // CharCount includes zeros inside the text and strlen does not, so a string with an inner zero
    // never matches.
    if (n != static_cast<size_t>(CharCount())) {
        return false;
    }
    return GfCompareNoCaseN(c_str(), text, static_cast<int32_t>(n));
}

bool GfString_c::Less(const GfString_c& a, const GfString_c& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

GfString_c GfString_c::Substring(int32_t index, int32_t count) const {
    // The sum is taken in 64 bits so that a huge index cannot wrap. A range past the end is
    // refused, not cut: on "hello", (3, 2) gives "lo" but (3, 3) gives the empty string.
    if (index < 0 || count < 1 ||
        static_cast<int64_t>(index) + static_cast<int64_t>(count) > CharCount()) {
        return GfString_c();
    }
    return GfString_c(buffer + index, count);
}

void GfString_c::Left(int32_t count, GfString_c& out) const {
    if (count >= 1 && count <= CharCount()) {
        // The temporary is complete before out gives up its buffer, so out may be this same
        // string.
        out = GfString_c(buffer, count);
    }
}

GfString_c GfString_c::Right(int32_t count) const {
    if (count < 1 || count > CharCount()) {
        return GfString_c();
    }
    // For "texture.dds" and count 4 this is Substring(7, 4), which gives ".dds".
    return Substring(CharCount() - count, count);
}

GfString_c GfString_c::GetDirectory() const {
    const char* sep = LastSeparator(*this);
    if (sep == nullptr) {
        return GfString_c("./");
    }
    // The separator is dropped. When it is the first character the count is 0 and the result is
    // empty, not "./".
    return GfString_c(buffer, static_cast<int32_t>(sep - buffer));
}

GfString_c GfString_c::GetFileName() const {
    const char* sep = LastSeparator(*this);
    if (sep == nullptr) {
        return *this;
    }
    const char* start = sep + 1;
    // A text ending in its separator leaves a count of 0, which gives the empty string.
    return GfString_c(start, static_cast<int32_t>(buffer + CharCount() - start));
}

// The caller must supply at least count readable bytes of pattern, since memcmp does not stop at a
// zero. In "banana", looking for "an" from position 2 fails at 2 and returns 3.
int32_t GfString_c::Find(const char* pattern, int32_t count, int32_t start) const {
    const int32_t n = CharCount();
    if (pattern == nullptr || start < 0 || start >= n || count <= 0 ||
        static_cast<int64_t>(start) + count > n) {
        return -1;
    }
    for (int32_t p = start; p + count <= n; ++p) {
        if (std::memcmp(buffer + p, pattern, static_cast<size_t>(count)) == 0) {
            return p;
        }
    }
    return -1;
}

void GfString_c::ReplaceChar(char from, char to) {
    const int32_t n = CharCount();
    for (int32_t i = 0; i < n; ++i) {
        if (buffer[i] == from) {
            buffer[i] = to;
        }
    }
    // The cached hash described the old text; it is dropped even if no character matched.
    hash = 0;
}

int32_t GfString_c::ToInt() const {
    // strtol instead of atoi: same reading, but a defined result on overflow.
    const long value = std::strtol(c_str(), nullptr, 10);
    // These tests act where long is 64 bits; where it is 32 bits, strtol itself stops at the same
    // limits. Text without a leading number gives 0.
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

void GfString_c::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// The whole result is in the scratch buffer before this string changes, so s.Format("%s!",
// s.c_str()) works.
void GfString_c::FormatV(const char* format, va_list args) {
    const char* text = nullptr;
    const int32_t n = FormatToScratch(format, args, &text);
    if (n < 0) {
        Clear();
        return;
    }
    // Copied from the scratch buffer rather than formatted a second time: the arguments
    // may point into this string's buffer, which Resize may free.
    if (Resize(n + 1) == nullptr) {
        return;
    }
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    hash = 0;
}

GfString_c operator+(const GfString_c& a, const GfString_c& b) {
    GfString_c result(a);
    // Appending clears the hash copied from a. An empty b appends nothing, and then the hash
    // stays, still matching the text.
    result.AppendData(b.buffer, b.CharCount());
    return result;
}

GfString_c operator+(const GfString_c& a, const char* b) {
    GfString_c result(a);
    result.Append(b);
    return result;
}

GfString_c operator+(const char* a, const GfString_c& b) {
    // A null a becomes the empty string, so the result is just b's text.
    GfString_c result(a);
    result.AppendData(b.buffer, b.CharCount());
    return result;
}

bool GfEqualsNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    const size_t n = std::strlen(a);
    // The lengths must agree first, because GfCompareNoCaseN reads n bytes from both sides without
    // stopping at a terminator.
    if (n != std::strlen(b)) {
        return false;
    }
    return GfCompareNoCaseN(a, b, ClampedLength(n));
}

bool GfCompareNoCaseN(const char* a, const char* b, int32_t n) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // With n at 0 or below nothing is compared and two non-null pointers count as equal.
    for (int32_t i = 0; i < n; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Bytes outside 'A'..'Z' pass unchanged, so multi-byte UTF-8 characters survive.
void GfToLowerAscii(char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        *text = FoldAscii(*text);
    }
}

void GfToUpperAscii(char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        if (*text >= 'a' && *text <= 'z') {
            *text = static_cast<char>(*text - 'a' + 'A');
        }
    }
}

int32_t GfFormatToBuffer(char* buffer, int32_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = GfFormatToBufferV(buffer, size, format, args);
    va_end(args);
    return n;
}

int32_t GfFormatToBufferV(char* buffer, int32_t size, const char* format, va_list args) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const char* text = nullptr;
    const int32_t n = FormatToScratch(format, args, &text);
    // Ten characters need a size of 11; with 10 the buffer keeps its old content. An empty result
    // also returns 0, but does write its terminator, so 0 alone does not tell failure from empty
    // text.
    if (n < 0 || size < n + 1) {
        return 0;
    }
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

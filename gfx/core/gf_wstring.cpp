// GfWString, its formatter and the UTF-8 / UTF-16 conversions.
#include "gfx/core/gf_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "gfx/core/gf_string_storage.h"

namespace storage = gf_string_storage;

namespace {

// Collects formatted units, silently dropping what passes the limit.
class UnitSink {
public:
    // The buffer is borrowed and needs room for kFormatLimit units. No terminator is written here;
    // that is left to whoever takes the result.
    explicit UnitSink(char16_t* out) : out_(out) {}

    void Put(char16_t u) {
        if (count_ < GfWString::kFormatLimit) {
            out_[count_++] = u;
        }
    }
    void PutRepeated(char16_t u, int32_t n) {
        // Testing the limit in the loop ends the padding once the buffer is full, so a width of
        // 2147483647 does not spin through billions of dropped units.
        for (int32_t i = 0; i < n && count_ < GfWString::kFormatLimit; ++i) {
            Put(u);
        }
    }
    void PutBytes(const char* bytes, int32_t n) {
        for (int32_t i = 0; i < n && count_ < GfWString::kFormatLimit; ++i) {
            // The unsigned cast prevents sign extension: byte 0xE9 becomes unit 0x00E9, not
            // 0xFFE9.
            Put(static_cast<unsigned char>(bytes[i]));
        }
    }
    int32_t Count() const { return count_; }

private:
    char16_t* out_;
    int32_t count_ = 0;
};

// A va_list wrapped so that helpers can share it by reference on every ABI.
struct ArgList {
    va_list list;
};

// The modifier decides which type is taken from the argument list. For text and single characters
// only kL matters: it selects 16-bit units instead of bytes.
enum class LengthMod { kNone, kHh, kH, kL, kLl, kJ, kZ, kT, kBigL };

// One conversion after its '%', with '*' fields already read.
struct Spec {
    // At most five flags are stored, so zero bytes always follow them and the array can be used as
    // a C string.
    char flags[8] = {};
    int flagCount = 0;
    // Repeats the '-' flag for PutText, which pads by itself; numeric conversions get the flag
    // through flags.
    bool leftAlign = false;
    // Negative means that no width was given. ParseSpec turns a negative '*' width into a positive
    // one, so the two cases do not mix.
    int width = -1;
    int precision = -1;
    LengthMod mod = LengthMod::kNone;
    char conversion = 0;
};

bool IsFlag(char16_t u) {
    return u == '-' || u == '+' || u == ' ' || u == '#' || u == '0';
}

bool IsDigit(char16_t u) {
    return u >= '0' && u <= '9';
}

// Reads a decimal field, saturating instead of overflowing.
int ReadNumber(const char16_t*& p) {
    // With no digit at p the result is 0, which makes a bare '.' a precision of zero, as in
    // printf.
    int value = 0;
    while (IsDigit(*p)) {
        // Above 100000 further digits are consumed but ignored. 100000 itself still takes one
        // more, so the largest result is 1000009, well inside an int.
        value = value > 100000 ? value : value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// Parses a conversion spec at p (just after the '%'). False for a malformed one.
bool ParseSpec(const char16_t*& p, ArgList& args, Spec& spec) {
    // Fields are read in printf order, and each '*' takes its int at once, so width, precision and
    // then the value leave the list in the order the caller passed them.
    while (IsFlag(*p)) {
        if (*p == '-') {
            spec.leftAlign = true;
        }
        if (spec.flagCount < 5) {
            spec.flags[spec.flagCount++] = static_cast<char>(*p);
        }
        ++p;
    }
    if (*p == '*') {
        spec.width = va_arg(args.list, int);
        if (spec.width < 0) {
            spec.leftAlign = true;
            // The flag is added to the stored ones too, because numeric conversions are aligned by
            // the C library and not by leftAlign.
            if (spec.flagCount < 5) {
                spec.flags[spec.flagCount++] = '-';
            }
            // A width of -8 becomes 8 with left alignment. The smallest int has no positive
            // counterpart, so it becomes the largest int instead of overflowing.
            spec.width = spec.width == -2147483647 - 1 ? 2147483647 : -spec.width;
        }
        ++p;
    } else if (IsDigit(*p)) {
        spec.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            spec.precision = va_arg(args.list, int);  // negative: as if omitted
            ++p;
        } else {
            spec.precision = ReadNumber(p);
        }
    }
    switch (*p) {
        case 'h':
            ++p;
            spec.mod = LengthMod::kH;
            if (*p == 'h') {
                ++p;
                spec.mod = LengthMod::kHh;
            }
            break;
        case 'l':
            ++p;
            spec.mod = LengthMod::kL;
            if (*p == 'l') {
                ++p;
                spec.mod = LengthMod::kLl;
            }
            break;
        case 'j':
            ++p;
            spec.mod = LengthMod::kJ;
            break;
        case 'z':
            ++p;
            spec.mod = LengthMod::kZ;
            break;
        case 't':
            ++p;
            spec.mod = LengthMod::kT;
            break;
        case 'L':
            ++p;
            spec.mod = LengthMod::kBigL;
            break;
        default:
            break;
    }
    const char16_t c = *p;
    // The range test comes before the cast, or unit 0x0164 would narrow to 0x64 and pass for 'd'.
    // Zero has its own test because strchr would find the terminator of the set. 'n' is not in the
    // set, so %n makes the format malformed.
    if (c == 0 || c > 0x7f || std::strchr("diouxXcspfFeEgGaA%", static_cast<char>(c)) == nullptr) {
        return false;
    }
    spec.conversion = static_cast<char>(c);
    ++p;
    return true;
}

// The narrow printf form of a numeric spec, with width and precision spelled out.
void NarrowSpec(const Spec& spec, const char* lengthText, char* out, size_t size) {
    char flags[8] = {};
    std::memcpy(flags, spec.flags, static_cast<size_t>(spec.flagCount));
    char width[16] = "";
    char precision[16] = "";
    // Values read from '*' are written out as digits here, so the later snprintf call needs
    // exactly one argument, the number itself. A negative width or precision is left out and the C
    // library applies its default.
    if (spec.width >= 0) {
        std::snprintf(width, sizeof width, "%d", spec.width);
    }
    if (spec.precision >= 0) {
        std::snprintf(precision, sizeof precision, ".%d", spec.precision);
    }
    std::snprintf(out, size, "%%%s%s%s%s%c", flags, width, precision, lengthText, spec.conversion);
}

// Formats one numeric argument through the C library and widens the digits.
template <typename V>
void PutNumber(UnitSink& sink, const Spec& spec, const char* lengthText, V value) {
    // The longest form takes 31 bytes: '%', 5 flags, 10 width digits, '.' with 10 precision
    // digits, 2 length letters, the conversion and the terminator.
    char format[64];
    NarrowSpec(spec, lengthText, format, sizeof format);
    char text[GfWString::kFormatLimit + 1];
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The compiler cannot check this format, so the caller must pass a lengthText that fits V and
    // the conversion.
    const int n = std::snprintf(text, sizeof text, format, value);
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // snprintf returns the length the whole text would have had, so a cut result is clamped to the
    // characters really stored. An error or an empty result, such as %.0d of 0, adds nothing.
    if (n > 0) {
        sink.PutBytes(text,
                      n < static_cast<int>(sizeof text) ? n : static_cast<int>(sizeof text) - 1);
    }
}

// Text conversions (%s, %ls, %c, %lc): precision limits the units, width pads with blanks.
template <typename Char>
void PutText(UnitSink& sink, const Spec& spec, const Char* text, int32_t available) {
    int32_t n = 0;
    // Single characters come with available 1 and so need no terminator. A zero character counts
    // as empty text, and only its padding is written.
    while (n < available && text[n] != 0 && (spec.precision < 0 || n < spec.precision)) {
        ++n;
    }
    // Width 8 with a text of 5 units gives a pad of 3. An absent width is -1, never above n, and
    // gives no pad.
    const int32_t pad = spec.width > n ? spec.width - n : 0;
    if (!spec.leftAlign) {
        sink.PutRepeated(u' ', pad);
    }
    for (int32_t i = 0; i < n; ++i) {
        // Widening through the unsigned type maps each narrow byte to the unit of the same value,
        // so %s reads its text as Latin-1 and not as UTF-8.
        sink.Put(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i])));
    }
    if (spec.leftAlign) {
        sink.PutRepeated(u' ', pad);
    }
}

void PutSigned(UnitSink& sink, const Spec& spec, ArgList& args) {
    // Each case must take the type the caller's argument has after promotion, or later arguments
    // would be misread. char and short arrive as int, and the C library narrows them again because
    // of hh or h.
    switch (spec.mod) {
        case LengthMod::kHh:
            PutNumber(sink, spec, "hh", va_arg(args.list, int));
            break;
        case LengthMod::kH:
            PutNumber(sink, spec, "h", va_arg(args.list, int));
            break;
        case LengthMod::kL:
            PutNumber(sink, spec, "l", va_arg(args.list, long));
            break;
        case LengthMod::kLl:
        case LengthMod::kJ:
            PutNumber(sink, spec, "ll", va_arg(args.list, long long));
            break;
        case LengthMod::kZ:
        case LengthMod::kT:
            // Both modifiers are served by ptrdiff_t, so the length text is "t" even when the
            // format said 'z'.
            PutNumber(sink, spec, "t", va_arg(args.list, ptrdiff_t));
            break;
        default:
            PutNumber(sink, spec, "", va_arg(args.list, int));
            break;
    }
}

void PutUnsigned(UnitSink& sink, const Spec& spec, ArgList& args) {
    // Mirrors PutSigned with the unsigned types; here 'z' and 't' share size_t and the length text
    // "z".
    switch (spec.mod) {
        case LengthMod::kHh:
            PutNumber(sink, spec, "hh", va_arg(args.list, unsigned int));
            break;
        case LengthMod::kH:
            PutNumber(sink, spec, "h", va_arg(args.list, unsigned int));
            break;
        case LengthMod::kL:
            PutNumber(sink, spec, "l", va_arg(args.list, unsigned long));
            break;
        case LengthMod::kLl:
        case LengthMod::kJ:
            PutNumber(sink, spec, "ll", va_arg(args.list, unsigned long long));
            break;
        case LengthMod::kZ:
        case LengthMod::kT:
            PutNumber(sink, spec, "z", va_arg(args.list, size_t));
            break;
        default:
            PutNumber(sink, spec, "", va_arg(args.list, unsigned int));
            break;
    }
}

// Formats into out (room for kFormatLimit units); -1 for a malformed format.
int32_t FormatUnits(const char16_t* format, ArgList& args, char16_t* out) {
    // A null format is reported like a malformed one, so FormatV leaves an empty string.
    if (format == nullptr) {
        return -1;
    }
    UnitSink sink(out);
    const char16_t* p = format;
    while (*p != 0) {
        if (*p != u'%') {
            sink.Put(*p++);
            continue;
        }
        ++p;
        // A fresh Spec for each conversion keeps flags, width and precision from leaking into the
        // next one.
        Spec spec;
        if (!ParseSpec(p, args, spec)) {
            // One bad conversion discards the whole result, including the units already in the
            // sink.
            return -1;
        }
        switch (spec.conversion) {
            case '%':
                // Takes no value, and a width or flag is parsed but has no effect: %5% gives a
                // single percent sign.
                sink.Put(u'%');
                break;
            case 'd':
            case 'i':
                PutSigned(sink, spec, args);
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                PutUnsigned(sink, spec, args);
                break;
            case 'c':
                if (spec.mod == LengthMod::kL) {
                    // A char16_t is promoted to int when passed through '...', so it has to be
                    // read as int and cast back.
                    const char16_t unit = static_cast<char16_t>(va_arg(args.list, int));
                    PutText(sink, spec, &unit, 1);
                } else {
                    const char byte = static_cast<char>(va_arg(args.list, int));
                    PutText(sink, spec, &byte, 1);
                }
                break;
            case 's':
                if (spec.mod == LengthMod::kL) {
                    const char16_t* text = va_arg(args.list, const char16_t*);
                    // %ls expects char16_t text here, not wchar_t. INT32_MAX sets no practical
                    // bound, so the terminator or the precision ends the text.
                    PutText(sink, spec, text != nullptr ? text : u"(null)", INT32_MAX);
                } else {
                    const char* text = va_arg(args.list, const char*);
                    PutText(sink, spec, text != nullptr ? text : "(null)", INT32_MAX);
                }
                break;
            case 'p':
                PutNumber(sink, spec, "", va_arg(args.list, void*));
                break;
            // ParseSpec lets only f, e, g and a in either case get this far. An 'l' needs no case
            // of its own, since %lf and %f both take a double.
            default:  // floating point
                if (spec.mod == LengthMod::kBigL) {
                    PutNumber(sink, spec, "L", va_arg(args.list, long double));
                } else {
                    PutNumber(sink, spec, "", va_arg(args.list, double));
                }
                break;
        }
    }
    return sink.Count();
}

}  // namespace

GfWString::GfWString() {
    storage::Clear(*this);
}

GfWString::GfWString(const char16_t* text) {
    if (text == nullptr) {
        storage::Clear(*this);
        return;
    }
    // Capacity length + 64, as for a narrow string built from text.
    const int32_t n = GfWideLength(text);
    // The length is tested before the sum is formed, because n + 1 + growStep could overflow an
    // int32_t for a huge text.
    if (n > INT32_MAX - 1 - growStep ||
        storage::Reserve(*this, n + 1 + growStep, true, false) == nullptr) {
        return;
    }
    std::memcpy(buffer, text, sizeof(char16_t) * static_cast<size_t>(n));
    buffer[n] = 0;
    // length counts the terminator: a text of 3 units gives length 4.
    length = n + 1;
}

GfWString::GfWString(const GfString_c& text) {
    storage::Clear(*this);
    if (text.length >= 2 && Resize(text.length) != nullptr) {
        GfWidenAscii(text.buffer, buffer, text.length);
    }
}

GfWString::GfWString(const char* text) {
    storage::Clear(*this);
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    // INT32_MAX itself is refused because n + 1 must still fit an int32_t. Widening n + 1 units
    // carries the terminator across with the text.
    if (n > 0 && n < static_cast<size_t>(INT32_MAX) && Resize(static_cast<int32_t>(n) + 1)) {
        GfWidenAscii(text, buffer, static_cast<int32_t>(n) + 1);
    }
}

GfWString::GfWString(const GfWString& other) {
    storage::Assign(*this, other);
}

GfWString::GfWString(GfWString&& other) noexcept {
    storage::Steal(*this, other);
}

GfWString::~GfWString() {
    storage::Release(*this);
}

GfWString& GfWString::operator=(const GfWString& other) {
    storage::Assign(*this, other);
    return *this;
}

GfWString& GfWString::operator=(GfWString&& other) noexcept {
    // Release runs before Steal, so without this test a self-move would release the very storage
    // it is about to take over.
    if (this != &other) {
        storage::Release(*this);
        storage::Steal(*this, other);
    }
    return *this;
}

char16_t* GfWString::Reserve(int32_t newCapacity, bool allowShrink, bool keep) {
    return storage::Reserve(*this, newCapacity, allowShrink, keep);
}

char16_t* GfWString::Resize(int32_t n) {
    return storage::Resize(*this, n);
}

void GfWString::Clear() {
    storage::Clear(*this);
}

char16_t* GfWString::Append(const char16_t* text, int32_t count) {
    return storage::AppendUnits(*this, text, count);
}

void GfWString::Format(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void GfWString::FormatV(const char16_t* format, va_list args) {
    // One buffer per thread keeps concurrent calls apart. Formatting here first also lets an
    // argument point into this string's own text, since buffer is not touched until the last
    // argument has been read.
    thread_local char16_t scratch[kFormatLimit + 1];
    ArgList copy;
    // Working on a copy leaves the caller's list unread, and each side ends its own: this function
    // the copy, Format the original.
    va_copy(copy.list, args);
    const int32_t n = FormatUnits(format, copy, scratch);
    va_end(copy.list);
    if (n < 0) {
        // A malformed format empties the string instead of keeping its former text.
        Clear();
        return;
    }
    if (Resize(n + 1) == nullptr) {
        return;
    }
    std::memcpy(buffer, scratch, sizeof(char16_t) * static_cast<size_t>(n));
    buffer[n] = 0;
    // The units were written straight into buffer, so a hash cached for the former text no longer
    // applies.
    hash = 0;
}

GfString_c GfWString::ToUtf8() const {
    const int32_t units = CharCount();
    if (units == 0) {
        return GfString_c();
    }
    // Three bytes per unit at most, and the terminator, counted in size_t so that a huge text
    // cannot overflow; the encoding is cut where a GfString_c could hold no more.
    const size_t size = 3 * static_cast<size_t>(units) + 1;
    char* scratch = new (std::nothrow) char[size];
    if (scratch == nullptr) {
        return GfString_c();
    }
    const size_t most = static_cast<size_t>(INT32_MAX) - 2 * GfString_c::kGrowStep;
    // One byte is held back because GfUtf16ToUtf8 writes no terminator: 10 units give a size of
    // 31, of which 30 are offered for the encoding.
    const int32_t n =
        GfUtf16ToUtf8(buffer, scratch, static_cast<int32_t>(size - 1 < most ? size - 1 : most));
    scratch[n] = '\0';
    GfString_c result(scratch);
    delete[] scratch;
    return result;
}

GfWString operator+(const GfWString& a, const GfWString& b) {
    // Only this copy of a grows, so both operands stay as they were and a + a works.
    GfWString result(a);
    result.Append(b.buffer, b.CharCount());
    return result;
}

bool GfWidenAscii(const char* src, char16_t* dst, int32_t n) {
    // On a refusal dst is left untouched.
    if (n < 1 || src == nullptr || dst == nullptr) {
        return false;
    }
    // Zero bytes are copied like others and no terminator is added, so a caller who wants a
    // terminated result counts the terminator in n.
    for (int32_t i = 0; i < n; ++i) {
        dst[i] = static_cast<unsigned char>(src[i]);  // Latin-1
    }
    return true;
}

int32_t GfWideLength(const char16_t* text) {
    int32_t n = 0;
    // The null test comes first in the condition, so a null text gives 0 without being read.
    while (text != nullptr && text[n] != 0 && n < INT32_MAX) {
        ++n;
    }
    return n;
}

int32_t GfUtf8ToUtf16(const char* src, int32_t srcLength, char16_t* dst, int32_t dstCount) {
    if (dst == nullptr || dstCount < 1) {
        return 0;
    }
    // Zeroing the whole destination first means the result is terminated wherever decoding stops.
    for (int32_t i = 0; i < dstCount; ++i) {
        dst[i] = 0;
    }
    // With a single unit there is room for the terminator alone.
    if (src == nullptr || dstCount < 2) {
        return 0;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
    int32_t read = 0;
    int32_t written = 0;
    // A continuation byte must be present, non-zero and of the form 10xxxxxx.
    auto continuation = [&](int32_t at, uint16_t& out) {
        // The bound is tested before the byte is read, so a sequence cut off at srcLength fails
        // instead of reading on.
        if (at >= srcLength || bytes[at] == 0 || (bytes[at] & 0xC0) != 0x80) {
            return false;
        }
        out = bytes[at] & 0x3F;
        return true;
    };
    // One unit stays reserved for the terminator. The source ends at srcLength or at a zero byte,
    // whichever comes first.
    while (written < dstCount - 1 && read < srcLength && bytes[read] != 0) {
        const unsigned char b = bytes[read];
        uint16_t unit = 0;
        if (b < 0x80) {
            unit = b;
            read += 1;
        } else if ((b & 0xE0) == 0xC0) {
            uint16_t c1 = 0;
            if (!continuation(read + 1, c1)) {
                // A broken sequence ends the conversion, and the units decoded before it are kept.
                break;
            }
            // Five bits of the lead byte and six of the next: C3 A9 gives (0x03 << 6) | 0x29 =
            // 0xE9.
            unit = static_cast<uint16_t>(((b & 0x1F) << 6) | c1);
            read += 2;
        } else if ((b & 0xF0) == 0xE0) {
            uint16_t c1 = 0;
            uint16_t c2 = 0;
            if (!continuation(read + 1, c1) || !continuation(read + 2, c2)) {
                break;
            }
            // Four bits, then six and six: E2 82 AC gives 0x82 after the first step and (0x82 <<
            // 6) | 0x2C = 0x20AC after the second.
            unit = static_cast<uint16_t>((((b & 0x0F) << 6) | c1) << 6 | c2);
            read += 3;
        } else {
            unit = b;  // stray continuation or a lead byte of a longer form
            read += 1;
        }
        if (unit == 0) {
            break;  // an overlong zero ends the text
        }
        dst[written++] = static_cast<char16_t>(unit);
    }
    return written;
}

int32_t GfUtf16ToUtf8(const char16_t* src, char* dst, int32_t dstSize) {
    if (src == nullptr || dst == nullptr) {
        return 0;
    }
    // Counts bytes without a terminator, which the caller must add, as ToUtf8 does.
    int32_t n = 0;
    for (; *src != 0; ++src) {
        const uint32_t u = *src;
        if (u < 0x80) {
            // Each branch checks room for its whole sequence before writing, so the output never
            // ends inside a character: two three-byte units with a dstSize of 4 give 3 bytes.
            if (n + 1 > dstSize) {
                break;
            }
            dst[n++] = static_cast<char>(u);
        } else if (u < 0x800) {
            if (n + 2 > dstSize) {
                break;
            }
            dst[n++] = static_cast<char>(0xC0 | (u >> 6));
            dst[n++] = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            if (n + 3 > dstSize) {
                break;
            }
            // Each unit is encoded by itself, so a surrogate pair becomes two three-byte
            // sequences, which GfUtf8ToUtf16 turns back into the same two units.
            dst[n++] = static_cast<char>(0xE0 | (u >> 12));
            dst[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            dst[n++] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return n;
}

// The JSON push parser: a byte-driven state machine with an inline token buffer and mode stack.
#include "gfx/core/gf_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kInlineBufferSize = 3500;  // bytes; a longer token grows the buffer
constexpr int32_t kInlineStackSize = 128;   // modes; a deeper text grows the stack
constexpr int32_t kDefaultDepth = 127;

// What the collection at each level of the mode stack is; the document sits at the bottom.
enum class Mode : uint8_t { Document, Array, Object };

enum class State : uint8_t {
    Start,           // before the top-level value
    Done,            // after the top-level value: only blanks and comments
    ObjectFirst,     // after '{': a key or '}'
    Key,             // after ',' in an object: a key
    Colon,           // after a key
    Value,           // after ':'
    ArrayFirst,      // after '[': a value or ']'
    Element,         // after ',' in an array: a value
    AfterValue,      // after a value in a collection: ',' or a closing bracket
    String,          // inside a key or a string value
    Escape,          // after a backslash in a string
    Unicode,         // inside the four hex digits of \u
    SurrogateSlash,  // after a high surrogate: its low half's backslash must follow
    SurrogateU,      // ... and then its 'u'
    Minus,           // number: after the sign
    Zero,            // number: a leading 0
    Integer,         // number: integer digits
    Point,           // number: after the point (it may end the number)
    Fraction,        // number: fraction digits
    ExpMark,         // number: after e or E
    ExpSign,         // number: after the exponent's sign
    Exponent,        // number: exponent digits
    Keyword,         // inside true, false or null
    CommentStart,    // after '/': '*' must follow
    Comment,         // inside a block comment
    CommentStar,     // inside a block comment, after '*'
    Failed,          // nothing more is accepted
};

// A value that is reported only when the byte after it shows that it has ended.
enum class Pending : uint8_t { None, Integer, Float, Null, True, False };

// Bytes that a string takes as they are: everything but controls, the quote and the backslash.
struct PlainStringTable {
    bool plain[256];
    constexpr PlainStringTable() : plain() {
        for (int c = 0; c < 256; ++c) {
            plain[c] = c >= 0x20 && c != '"' && c != '\\';
        }
    }
};
constexpr PlainStringTable kPlainString;

// What the byte after a backslash stands for; 0 for 'u' and for the bytes that are no escape.
struct EscapeTable {
    char decoded[256];
    constexpr EscapeTable() : decoded() {
        const char pairs[] = "\"\"\\\\//b\bf\fn\nr\rt\t";  // escape letter, then its byte
        for (int i = 0; pairs[i]; i += 2) {
            decoded[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
        }
    }
};
constexpr EscapeTable kEscape;

// The length of the run of plain string bytes at s, read eight at a time, first byte lowest.
size_t PlainRun(const unsigned char* s, const unsigned char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const unsigned char* p = s;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);  // the first byte must be the lowest
#endif
        uint64_t quote = word ^ (kOnes * '"');
        uint64_t slash = word ^ (kOnes * '\\');
        // A high bit is set exactly when some byte is a control, a quote or a backslash.
        uint64_t special = ((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
                           ((slash - kOnes) & ~slash);
        special &= kHighs;
        if (special) {
            // Borrows can only mark bytes above the first special one, so the lowest is it.
            return size_t(p - s) + size_t(__builtin_ctzll(special) / 8);
        }
        p += 8;
    }
    while (p < end && kPlainString.plain[*p]) {
        ++p;
    }
    return size_t(p - s);
}

}  // namespace

struct GfJsonParser {
    GfJsonCallback callback;
    void* userData;
    int32_t depth;  // negative: unlimited
    bool allowComments;
    bool handleFloatsManually;
    void* (*allocate)(size_t size);
    void (*release)(void* block);

    State state;
    State commentReturn;  // where a comment hands back
    GfJsonError error;
    Pending pending;
    bool inKey;           // the open string is an object key
    const char* keyword;  // the keyword being read, and how far
    int32_t keywordPos;
    int32_t hexCount;        // hex digits of the current \u read so far
    uint32_t unit;           // their value
    uint32_t highSurrogate;  // 0 when none is held

    Mode* stack;  // stack[0] is the document; top is the count of open collections
    int32_t stackCapacity;
    int32_t top;
    char* buffer;  // the current token's text; length < capacity always (room for a zero)
    size_t length;
    size_t capacity;
    Mode inlineStack[kInlineStackSize];
    char inlineBuffer[kInlineBufferSize];
};

namespace {

bool IsBlank(unsigned c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(unsigned c) {
    return c >= '0' && c <= '9';
}
bool EndsNumber(unsigned c) {
    return IsBlank(c) || c == ',' || c == ']' || c == '}' || c == '/';
}

int Fail(GfJsonParser* p, GfJsonError error) {
    p->error = error;
    p->state = State::Failed;
    return 0;
}

int Report(GfJsonParser* p, GfJsonEvent event, const GfJsonValue* value) {
    if (!p->callback || p->callback(p->userData, event, value)) {
        return 1;
    }
    p->state = State::Failed;  // the callback's refusal leaves the error as it is
    return 0;
}

void ReleaseGrown(GfJsonParser* p) {
    if (p->buffer != p->inlineBuffer) {
        p->release(p->buffer);
    }
    if (p->stack != p->inlineStack) {
        p->release(p->stack);
    }
    p->buffer = p->inlineBuffer;
    p->capacity = kInlineBufferSize;
    p->stack = p->inlineStack;
    p->stackCapacity = kInlineStackSize;
}

// Makes room for extra more bytes and a terminating zero, doubling the buffer.
bool Reserve(GfJsonParser* p, size_t extra) {
    if (extra < p->capacity - p->length) {
        return true;
    }
    if (extra > SIZE_MAX - 1 - p->length) {
        return false;
    }
    size_t need = p->length + extra + 1;
    size_t capacity = p->capacity;
    while (capacity < need) {
        if (capacity > SIZE_MAX / 2) {
            return false;
        }
        capacity *= 2;
    }
    char* grown = static_cast<char*>(p->allocate(capacity));
    if (!grown) {
        return false;
    }
    std::memcpy(grown, p->buffer, p->length);
    if (p->buffer != p->inlineBuffer) {
        p->release(p->buffer);
    }
    p->buffer = grown;
    p->capacity = capacity;
    return true;
}

int Append(GfJsonParser* p, const void* bytes, size_t count) {
    if (count >= p->capacity - p->length && !Reserve(p, count)) {
        return Fail(p, GfJsonError::OutOfMemory);
    }
    std::memcpy(p->buffer + p->length, bytes, count);
    p->length += count;
    return 1;
}

int AppendByte(GfJsonParser* p, unsigned char c) {
    if (p->length + 1 >= p->capacity && !Reserve(p, 1)) {
        return Fail(p, GfJsonError::OutOfMemory);
    }
    p->buffer[p->length++] = static_cast<char>(c);
    return 1;
}

int AppendUtf8(GfJsonParser* p, uint32_t code) {
    unsigned char bytes[4];
    size_t count;
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
        count = 1;
    } else if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 2;
    } else if (code < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 4;
    }
    return Append(p, bytes, count);
}

// The number's text read as a 32-bit integer, clamped at both ends of the range.
int32_t ParseInteger(const char* text, size_t length) {
    bool negative = length > 0 && text[0] == '-';
    const int64_t limit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (size_t i = negative ? 1 : 0; i < length && value <= limit; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// Rough decimal order of magnitude of a valid number's text: only its sign matters, to tell
// an overflow from an underflow.
int64_t DecimalMagnitude(const char* text, size_t length) {
    size_t i = text[0] == '-' ? 1 : 0;
    int64_t magnitude = 0;
    bool seenNonZero = false;
    int64_t integerDigits = 0;
    for (; i < length && IsDigit(text[i]); ++i) {
        seenNonZero = seenNonZero || text[i] != '0';
        integerDigits += seenNonZero ? 1 : 0;
    }
    if (seenNonZero) {
        magnitude = integerDigits - 1;
    } else if (i < length && text[i] == '.') {
        for (++i; i < length && text[i] == '0'; ++i) {
            --magnitude;
        }
        --magnitude;
    }
    for (; i < length && text[i] != 'e' && text[i] != 'E'; ++i) {
    }
    if (i < length) {
        ++i;
        bool negative = i < length && text[i] == '-';
        if (i < length && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        int64_t exponent = 0;
        for (; i < length; ++i) {
            exponent = exponent < 1000000000 ? exponent * 10 + (text[i] - '0') : exponent;
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// The number's text read as a double in the "C" notation, whatever the process locale.
double ParseFloat(const char* text, size_t length) {
    double value = 0.0;
    std::from_chars_result result = std::from_chars(text, text + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        value = DecimalMagnitude(text, length) > 0 ? HUGE_VAL : 0.0;
        if (text[0] == '-') {
            value = -value;
        }
    }
    return value;
}

int Flush(GfJsonParser* p) {
    Pending pending = p->pending;
    if (pending == Pending::None) {
        return 1;
    }
    p->pending = Pending::None;
    p->buffer[p->length] = '\0';
    GfJsonValue value;
    int ok = 1;
    switch (pending) {
        case Pending::Integer:
            value.integer = ParseInteger(p->buffer, p->length);
            ok = Report(p, GfJsonEvent::Integer, &value);
            break;
        case Pending::Float:
            if (p->handleFloatsManually) {
                value.text = GfJsonText{p->buffer, p->length};
            } else {
                value.number = ParseFloat(p->buffer, p->length);
            }
            ok = Report(p, GfJsonEvent::Float, &value);
            break;
        case Pending::Null:
            ok = Report(p, GfJsonEvent::Null, nullptr);
            break;
        case Pending::True:
            ok = Report(p, GfJsonEvent::True, nullptr);
            break;
        case Pending::False:
            ok = Report(p, GfJsonEvent::False, nullptr);
            break;
        case Pending::None:
            break;
    }
    p->length = 0;
    return ok;
}

int BeginComment(GfJsonParser* p) {
    if (!p->allowComments) {
        return Fail(p, GfJsonError::InvalidChar);
    }
    p->commentReturn = p->state;
    p->state = State::CommentStart;
    return 1;
}

int Open(GfJsonParser* p, unsigned char c) {
    if (p->depth >= 0 && p->top >= p->depth) {
        return Fail(p, GfJsonError::NestingDepth);
    }
    if (p->top + 1 >= p->stackCapacity) {
        if (p->stackCapacity > INT32_MAX / 2) {
            return Fail(p, GfJsonError::OutOfMemory);
        }
        int32_t capacity = p->stackCapacity * 2;
        if (p->depth >= 0 && int64_t{capacity} > int64_t{p->depth} + 1) {
            capacity = p->depth + 1;  // above top + 1, as the depth test passed
        }
        Mode* grown = static_cast<Mode*>(p->allocate(sizeof(Mode) * size_t(capacity)));
        if (!grown) {
            return Fail(p, GfJsonError::OutOfMemory);
        }
        std::memcpy(grown, p->stack, sizeof(Mode) * size_t(p->top + 1));
        if (p->stack != p->inlineStack) {
            p->release(p->stack);
        }
        p->stack = grown;
        p->stackCapacity = capacity;
    }
    bool object = c == '{';
    p->stack[++p->top] = object ? Mode::Object : Mode::Array;
    p->state = object ? State::ObjectFirst : State::ArrayFirst;
    return Report(p, object ? GfJsonEvent::ObjectBegin : GfJsonEvent::ArrayBegin, nullptr);
}

// The end event goes out before the bracket is matched against the open collection.
int Close(GfJsonParser* p, unsigned char c) {
    bool object = c == '}';
    if (!Report(p, object ? GfJsonEvent::ObjectEnd : GfJsonEvent::ArrayEnd, nullptr)) {
        return 0;
    }
    if (p->stack[p->top] != (object ? Mode::Object : Mode::Array)) {
        return Fail(p, GfJsonError::Unbalanced);
    }
    --p->top;
    p->state = p->top == 0 ? State::Done : State::AfterValue;
    return 1;
}

int OpenString(GfJsonParser* p, bool key) {
    p->length = 0;
    p->inKey = key;
    p->state = State::String;
    return 1;
}

int CloseString(GfJsonParser* p) {
    p->buffer[p->length] = '\0';
    GfJsonValue value;
    value.text = GfJsonText{p->buffer, p->length};
    bool key = p->inKey;
    p->state = key ? State::Colon : State::AfterValue;
    int ok = Report(p, key ? GfJsonEvent::Key : GfJsonEvent::String, &value);
    p->length = 0;
    return ok;
}

int StartNumber(GfJsonParser* p, State state, unsigned char c) {
    p->length = 0;
    p->pending = Pending::Integer;
    p->state = state;
    return AppendByte(p, c);
}

int StartKeyword(GfJsonParser* p, const char* keyword, Pending pending) {
    p->keyword = keyword;
    p->keywordPos = 1;
    p->pending = pending;
    p->state = State::Keyword;
    return 1;
}

// Starts the value that c begins; -1 when c begins none.
int BeginValue(GfJsonParser* p, unsigned char c) {
    switch (c) {
        case '"':
            return OpenString(p, false);
        case '{':
        case '[':
            return Open(p, c);
        case '-':
            return StartNumber(p, State::Minus, c);
        case '0':
            return StartNumber(p, State::Zero, c);
        case 't':
            return StartKeyword(p, "true", Pending::True);
        case 'f':
            return StartKeyword(p, "false", Pending::False);
        case 'n':
            return StartKeyword(p, "null", Pending::Null);
        default:
            return c >= '1' && c <= '9' ? StartNumber(p, State::Integer, c) : -1;
    }
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int EndUnicode(GfJsonParser* p) {
    uint32_t unit = p->unit;
    bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (p->highSurrogate) {
        if (!low) {
            return Fail(p, GfJsonError::InvalidUnicode);
        }
        uint32_t code = 0x10000 + ((p->highSurrogate & 0x3FF) << 10) + (unit & 0x3FF);
        p->highSurrogate = 0;
        p->state = State::String;
        return AppendUtf8(p, code);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        p->highSurrogate = unit;
        p->state = State::SurrogateSlash;
        return 1;
    }
    if (low) {
        return Fail(p, GfJsonError::InvalidUnicode);
    }
    p->state = State::String;
    return AppendUtf8(p, unit);
}

// The four hex digits at s as a 16-bit unit, or -1 when one is not a hex digit.
int32_t HexUnit(const unsigned char* s) {
    int32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = HexValue(s[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// The code point of a sound \u escape, or surrogate pair, lying whole in [s, end) with s at
// its 'u'; *taken is set to the bytes it spans. Anything else sets no *taken: the state
// machine then reads those bytes one by one and raises any error in its place.
uint32_t WholeUnicodeEscape(const unsigned char* s, const unsigned char* end, size_t* taken) {
    if (end - s < 5 || s[0] != 'u') {
        return 0;
    }
    int32_t unit = HexUnit(s + 1);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
        return 0;
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
        *taken = 5;
        return uint32_t(unit);
    }
    if (end - s < 11 || s[5] != '\\' || s[6] != 'u') {
        return 0;
    }
    int32_t low = HexUnit(s + 7);
    if (low < 0xDC00 || low > 0xDFFF) {
        return 0;
    }
    *taken = 11;
    return 0x10000 + ((uint32_t(unit) & 0x3FF) << 10) + (uint32_t(low) & 0x3FF);
}

int StepEscape(GfJsonParser* p, unsigned char c) {
    if (c == 'u') {
        p->state = State::Unicode;
        p->hexCount = 0;
        p->unit = 0;
        return 1;
    }
    if (!kEscape.decoded[c]) {
        return Fail(p, GfJsonError::InvalidEscape);
    }
    p->state = State::String;
    return AppendByte(p, static_cast<unsigned char>(kEscape.decoded[c]));
}

// One byte in a number state: the number goes on, ends (the byte is then taken as after a
// value) or is broken.
int EndNumberOr(GfJsonParser* p, unsigned char c);

// One byte in any state but String and Comment, which the feed loop runs itself.
int Step(GfJsonParser* p, unsigned char c) {
    switch (p->state) {
        case State::Start:
        case State::Done:
            if (IsBlank(c)) {
                return 1;
            }
            if (c == '/') {
                return BeginComment(p);
            }
            if (c == ']' || c == '}') {
                return Fail(p, GfJsonError::Unbalanced);
            }
            if (p->state == State::Start && (c == '{' || c == '[')) {
                return Open(p, c);
            }
            return Fail(p, GfJsonError::InvalidChar);
        case State::ObjectFirst:
        case State::Key:
            if (IsBlank(c)) {
                return 1;
            }
            if (c == '"') {
                return OpenString(p, true);
            }
            if (c == '/') {
                return BeginComment(p);
            }
            if (c == '}' && p->state == State::ObjectFirst) {
                return Close(p, c);
            }
            return Fail(p, GfJsonError::ExpectedKey);
        case State::Colon:
            if (IsBlank(c)) {
                return 1;
            }
            if (c == ':') {
                p->state = State::Value;
                return 1;
            }
            if (c == '/') {
                return BeginComment(p);
            }
            return Fail(p, GfJsonError::ExpectedColon);
        case State::Value:
        case State::Element:
        case State::ArrayFirst: {
            if (IsBlank(c)) {
                return 1;
            }
            if (c == '/') {
                return BeginComment(p);
            }
            bool first = p->state == State::ArrayFirst;
            if (c == ']' && first) {
                return Close(p, c);
            }
            int started = BeginValue(p, c);
            if (started >= 0) {
                return started;
            }
            return Fail(p, first ? GfJsonError::Unbalanced : GfJsonError::InvalidChar);
        }
        case State::AfterValue:
            if (IsBlank(c)) {
                return 1;
            }
            if (c == ',') {
                if (!Flush(p)) {
                    return 0;
                }
                p->state = p->stack[p->top] == Mode::Array ? State::Element : State::Key;
                return 1;
            }
            if (c == ']' || c == '}') {
                return Flush(p) ? Close(p, c) : 0;
            }
            if (c == '/') {
                if (!p->allowComments) {
                    return Fail(p, GfJsonError::InvalidChar);
                }
                return Flush(p) ? BeginComment(p) : 0;
            }
            return Fail(p, GfJsonError::InvalidChar);
        case State::Escape:
            return StepEscape(p, c);
        case State::Unicode: {
            int digit = HexValue(c);
            if (digit < 0) {
                return Fail(p, GfJsonError::InvalidUnicode);
            }
            p->unit = p->unit * 16 + uint32_t(digit);
            return ++p->hexCount == 4 ? EndUnicode(p) : 1;
        }
        case State::SurrogateSlash:
            if (c != '\\') {
                return Fail(p, GfJsonError::InvalidUnicode);
            }
            p->state = State::SurrogateU;
            return 1;
        case State::SurrogateU:
            if (c != 'u') {
                return Fail(p, GfJsonError::InvalidUnicode);
            }
            p->state = State::Unicode;
            p->hexCount = 0;
            p->unit = 0;
            return 1;
        case State::Minus:
            if (IsDigit(c)) {
                p->state = c == '0' ? State::Zero : State::Integer;
                return AppendByte(p, c);
            }
            return Fail(p, GfJsonError::InvalidNumber);
        case State::Zero:
        case State::Integer:
        case State::Point:
        case State::Fraction:
        case State::ExpMark:
        case State::ExpSign:
        case State::Exponent:
            return EndNumberOr(p, c);
        case State::Keyword:
            if (c != static_cast<unsigned char>(p->keyword[p->keywordPos])) {
                return Fail(p, GfJsonError::InvalidKeyword);
            }
            if (p->keyword[++p->keywordPos] == '\0') {
                p->state = State::AfterValue;
            }
            return 1;
        case State::CommentStart:
            if (c != '*') {
                return Fail(p, GfJsonError::InvalidChar);
            }
            p->state = State::Comment;
            return 1;
        case State::Comment:
            if (c == '*') {
                p->state = State::CommentStar;
            }
            return 1;
        case State::CommentStar:
            if (c == '/') {
                p->state = p->commentReturn;
            } else if (c != '*') {
                p->state = State::Comment;
            }
            return 1;
        case State::String:
        case State::Failed:
            break;
    }
    return 0;
}

int EndNumberOr(GfJsonParser* p, unsigned char c) {
    State state = p->state;
    State next = State::Failed;
    if (IsDigit(c)) {
        switch (state) {
            case State::Integer:
            case State::Fraction:
            case State::Exponent:
                next = state;
                break;
            case State::Point:
                next = State::Fraction;
                break;
            case State::ExpMark:
            case State::ExpSign:
                next = State::Exponent;
                break;
            default:  // a leading zero takes no more digits
                break;
        }
    } else if (c == '.') {
        next = state == State::Zero || state == State::Integer ? State::Point : State::Failed;
    } else if (c == 'e' || c == 'E') {
        // a lone 0 takes no exponent
        next = state == State::Integer || state == State::Fraction ? State::ExpMark : State::Failed;
    } else if (c == '+' || c == '-') {
        next = state == State::ExpMark ? State::ExpSign : State::Failed;
    } else if (EndsNumber(c) && state != State::ExpMark && state != State::ExpSign) {
        p->state = State::AfterValue;
        return Step(p, c);
    }
    if (next == State::Failed) {
        return Fail(p, GfJsonError::InvalidNumber);
    }
    if (next == State::Point || next == State::ExpMark) {
        p->pending = Pending::Float;
    }
    p->state = next;
    return AppendByte(p, c);
}

int Feed(GfJsonParser* p, const unsigned char* s, const unsigned char* end) {
    if (p->state == State::Failed) {
        return 0;
    }
    while (s < end) {
        if (p->state == State::String) {
            // The common case: runs of plain bytes copied in one go, simple escapes between them.
            for (;;) {
                size_t run = PlainRun(s, end);
                if (run && !Append(p, s, run)) {
                    return 0;
                }
                s += run;
                if (s == end) {
                    return 1;
                }
                unsigned char c = *s++;
                if (c == '"') {
                    if (!CloseString(p)) {
                        return 0;
                    }
                    break;
                }
                if (c != '\\') {
                    return Fail(p, GfJsonError::InvalidChar);
                }
                if (s != end && kEscape.decoded[*s]) {
                    if (!AppendByte(p, static_cast<unsigned char>(kEscape.decoded[*s++]))) {
                        return 0;
                    }
                    continue;
                }
                size_t taken = 0;
                uint32_t code = WholeUnicodeEscape(s, end, &taken);
                if (!taken) {
                    p->state = State::Escape;  // a bad or split escape: byte by byte
                    break;
                }
                if (!AppendUtf8(p, code)) {
                    return 0;
                }
                s += taken;
            }
        } else if (p->state == State::Comment) {
            const void* star = std::memchr(s, '*', size_t(end - s));
            if (!star) {
                break;
            }
            s = static_cast<const unsigned char*>(star) + 1;
            p->state = State::CommentStar;
        } else if (!Step(p, *s++)) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

void GfJsonInitConfig(GfJsonConfig* config) {
    config->callback = nullptr;
    config->userData = nullptr;
    config->depth = kDefaultDepth;
    config->allowComments = false;
    config->handleFloatsManually = false;
    config->allocate = std::malloc;
    config->release = std::free;
}

GfJsonParser* GfJsonCreateParser(const GfJsonConfig* config) {
    GfJsonConfig settings;
    if (config) {
        settings = *config;
    } else {
        GfJsonInitConfig(&settings);
    }
    if (!settings.allocate || !settings.release) {
        settings.allocate = std::malloc;
        settings.release = std::free;
    }
    void* block = settings.allocate(sizeof(GfJsonParser));
    if (!block) {
        return nullptr;
    }
    GfJsonParser* p = new (block) GfJsonParser();
    p->callback = settings.callback;
    p->userData = settings.userData;
    p->depth = settings.depth == 0 ? 1 : settings.depth;
    p->allowComments = settings.allowComments;
    p->handleFloatsManually = settings.handleFloatsManually;
    p->allocate = settings.allocate;
    p->release = settings.release;
    p->buffer = p->inlineBuffer;
    p->capacity = kInlineBufferSize;
    p->stack = p->inlineStack;
    p->stackCapacity = kInlineStackSize;
    if (!GfJsonResetParser(p)) {
        GfJsonDestroyParser(p);
        return nullptr;
    }
    return p;
}

int GfJsonResetParser(GfJsonParser* p) {
    ReleaseGrown(p);
    p->state = State::Start;
    p->commentReturn = State::Start;
    p->error = GfJsonError::None;
    p->pending = Pending::None;
    p->inKey = false;
    p->keyword = nullptr;
    p->keywordPos = 0;
    p->hexCount = 0;
    p->unit = 0;
    p->highSurrogate = 0;
    p->top = 0;
    p->stack[0] = Mode::Document;
    p->length = 0;
    p->buffer[0] = '\0';
    return 1;
}

int GfJsonFeedByte(GfJsonParser* p, int byte) {
    if (p->state == State::Failed) {
        return 0;
    }
    if (byte < 0 || byte > 255) {
        return Fail(p, GfJsonError::InvalidChar);
    }
    unsigned char c = static_cast<unsigned char>(byte);
    return Feed(p, &c, &c + 1);
}

int GfJsonFeed(GfJsonParser* p, const void* bytes, size_t count) {
    const unsigned char* s = static_cast<const unsigned char*>(bytes);
    return Feed(p, s, s + count);
}

int GfJsonDone(GfJsonParser* p) {
    if (p->state == State::Start || p->state == State::Done) {
        return 1;
    }
    // A text that ends inside a value, a string or a comment is incomplete.
    if (p->error == GfJsonError::None) {
        p->error = GfJsonError::Unbalanced;
    }
    p->state = State::Failed;
    return 0;
}

GfJsonError GfJsonGetError(const GfJsonParser* p) {
    return p->error;
}

void GfJsonDestroyParser(GfJsonParser* p) {
    if (!p) {
        return;
    }
    ReleaseGrown(p);
    void (*release)(void*) = p->release;
    p->~GfJsonParser();
    release(p);
}

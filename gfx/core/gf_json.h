// Event-driven JSON push parser: bytes go in, one callback per bracket, key and value comes out.
#pragma once

#include <cstddef>
#include <cstdint>

// What the callback is told; the codes are fixed.
enum class GfJsonEvent : int32_t {
    ArrayBegin = 1,
    ArrayEnd = 2,
    ObjectBegin = 3,
    ObjectEnd = 4,
    Integer = 5,
    Float = 6,
    Null = 7,
    True = 8,
    False = 9,
    String = 10,
    Key = 11,
};

// Why a feed failed; kept in the parser, None until then.
enum class GfJsonError : int32_t {
    None = 0,
    InvalidChar = 1,
    InvalidKeyword = 2,
    InvalidEscape = 3,
    InvalidUnicode = 4,
    InvalidNumber = 5,
    NestingDepth = 6,
    Unbalanced = 7,
    ExpectedKey = 8,
    ExpectedColon = 9,
    OutOfMemory = 10,
};

// Decoded UTF-8 bytes (zeros allowed) followed by a terminating zero not counted in length.
struct GfJsonText {
    const char* data;
    size_t length;
};

// The value of an Integer, Float, String or Key event. The text points into the parser's
// buffer and is valid only during the callback.
union GfJsonValue {
    int32_t integer;  // Integer: clamped to the 32-bit range
    double number;    // Float, when floats are converted
    GfJsonText text;  // String, Key, and Float when floats are handled manually
};

// Returns non-zero to go on, 0 to abort the parse. value is null for events without one.
using GfJsonCallback = int (*)(void* userData, GfJsonEvent type, const GfJsonValue* value);

struct GfJsonConfig {
    GfJsonCallback callback;  // null: the text is only validated
    void* userData;
    int32_t depth;  // deepest nesting of arrays and objects; 0 means 1, negative means unlimited
    bool allowComments;              // C-style block comments between tokens
    bool handleFloatsManually;       // floats handed over as their text instead of a double
    void* (*allocate)(size_t size);  // when either is null, malloc and free are used
    void (*release)(void* block);
};

struct GfJsonParser;

// Defaults: no callback, no user data, depth 127, comments off, floats converted, malloc/free.
void GfJsonInitConfig(GfJsonConfig* config);

// A null config means the defaults. Null when memory cannot be had.
GfJsonParser* GfJsonCreateParser(const GfJsonConfig* config);

// Back to the beginning of a text, error None. Returns 1, or 0 when memory cannot be had.
int GfJsonResetParser(GfJsonParser* parser);

// Advances by one byte (0..255). Returns 1 to go on, 0 on an error or when the callback
// returned 0 (the error is then left as it was). A failed parser accepts nothing more.
int GfJsonFeedByte(GfJsonParser* parser, int byte);

// Feeds count bytes in order, exactly as many GfJsonFeedByte calls would, stopping at the
// first failure. Chunks may be split anywhere.
int GfJsonFeed(GfJsonParser* parser, const void* bytes, size_t count);

// 1 when the text is complete (a whole top-level value, or only blanks and comments);
// else 0, with the error Unbalanced unless a feed had already failed with another.
int GfJsonDone(GfJsonParser* parser);

GfJsonError GfJsonGetError(const GfJsonParser* parser);

void GfJsonDestroyParser(GfJsonParser* parser);

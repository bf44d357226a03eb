// GfStringTokenizer: splits a text into words of letters, digits, '-', '_' and an extra set.
#pragma once

#include <cstdint>

#include "gfx/core/gf_string.h"

// A token is a maximal run of letters, digits, '-', '_' and the characters of the extra set
// (`delimiters`): those characters JOIN tokens, they do not split them. Every other byte
// (blanks, line ends, other punctuation, bytes of 0x80 and above) separates tokens. The
// classes are plain byte ranges, the same in every locale.
//
// Tokens come back in the tokenizer's own buffer: each NextToken or PeekToken overwrites the
// previous token, so a caller copies a token before it asks for the next one. A run longer
// than kMaxTokenLength is cut to that many characters and the rest of the run is skipped,
// so the following tokens are the same as without the cut.
class GfStringTokenizer {
public:
    static constexpr int32_t kMaxTokenLength = 255;  // characters, without the terminator

    // A null text reads as empty. With copy the tokenizer reads its own copy of the text
    // (empty when no copy could be made); otherwise the caller's text, which must outlive it.
    // A null delimiter text is the empty set.
    GfStringTokenizer(const char* sourceText, bool copy, const char* delimiterText);
    virtual ~GfStringTokenizer();

    GfStringTokenizer(const GfStringTokenizer&) = delete;
    GfStringTokenizer& operator=(const GfStringTokenizer&) = delete;

    // 'a'..'z', 'A'..'Z', '-' or '_'.
    virtual bool IsWordChar(unsigned char c) const;
    // '0'..'9'.
    virtual bool IsDigit(unsigned char c) const;
    // One of the extra set's characters; never the terminator.
    virtual bool IsDelimiter(unsigned char c) const;
    // The next token after the cursor, the cursor left just behind it; null at the end of the
    // text (the cursor then stays on the terminator, and a null cursor stays null).
    virtual const char* NextToken(const char*& at);
    // The token NextToken would give; the cursor is not moved.
    virtual const char* PeekToken(const char*& at);

    // NextToken on the tokenizer's own cursor.
    const char* NextTokenAtCursor();

protected:
    bool IsTokenChar(unsigned char c) const {
        return IsWordChar(c) || IsDigit(c) || IsDelimiter(c);
    }

    const char* text = nullptr;  // terminated; owned (new[]) when ownsText
    bool ownsText = false;
    const char* cursor = nullptr;  // where the next token is searched
    GfString_c delimiters;         // the extra token characters

private:
    char token[kMaxTokenLength + 1] = {};
};

// GfStringTokenizer: the word rule and the bounded token buffer.
#include "gfx/core/gf_word_tokenizer.h"

#include <cstring>
#include <new>

namespace {

// Cuts a text into tokens held one at a time in a fixed buffer. The constructor points text and
// cursor at the caller's text, at an owned copy or at this shared empty string, so scanning starts
// on a terminated text. NextToken does the scanning, and PeekToken and NextTokenAtCursor differ
// only in the cursor they hand to it.
const char kEmptyText[] = "";

}  // namespace

GfStringTokenizer::GfStringTokenizer(const char* sourceText, bool copy, const char* delimiterText)
    : delimiters(delimiterText != nullptr ? delimiterText : "") {
    text = kEmptyText;
    if (sourceText != nullptr) {
        if (copy) {
            const size_t size = std::strlen(sourceText) + 1;
            char* own = new (std::nothrow) char[size];
            if (own != nullptr) {
                std::memcpy(own, sourceText, size);
                // Ownership is recorded only for this allocation, so the destructor leaves the
                // caller's text and the shared empty string alone.
                text = own;
                ownsText = true;
            }
            // Without a copy the text reads as empty: the caller's text may not outlive us.
        } else {
            text = sourceText;
        }
    }
    cursor = text;
}

GfStringTokenizer::~GfStringTokenizer() {
    if (ownsText) {
        delete[] text;
    }
}

bool GfStringTokenizer::IsWordChar(unsigned char c) const {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

bool GfStringTokenizer::IsDigit(unsigned char c) const {
    return c >= '0' && c <= '9';
}

bool GfStringTokenizer::IsDelimiter(unsigned char c) const {
    if (c == 0) {
        return false;
    }
    const char* set = delimiters.c_str();
    const int32_t n = delimiters.CharCount();
    for (int32_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(set[i]) == c) {
            return true;
        }
    }
    return false;
}

const char* GfStringTokenizer::NextToken(const char*& at) {
    // Cleared even when no token follows, so a pointer kept from an earlier call then reads as
    // empty.
    token[0] = '\0';
    if (at == nullptr) {
        return nullptr;
    }
    while (*at != '\0' && !IsTokenChar(static_cast<unsigned char>(*at))) {
        ++at;
    }
    if (*at == '\0') {
        return nullptr;
    }
    int32_t n = 0;
    while (*at != '\0' && IsTokenChar(static_cast<unsigned char>(*at))) {
        // The cursor moves on after storing stops: a run of 300 characters returns its first 255,
        // and the next call starts behind all 300.
        if (n < kMaxTokenLength) {
            token[n++] = *at;
        }
        ++at;
    }
    token[n] = '\0';
    return token;
}

const char* GfStringTokenizer::PeekToken(const char*& at) {
    const char* copy = at;
    return NextToken(copy);
}

const char* GfStringTokenizer::NextTokenAtCursor() {
    return NextToken(cursor);
}

// libFuzzer target for the word tokenizer: its tokens must match a plain reading of the rule.
//
// Input: a selector byte, then the text (a zero byte ends it). The selector's low two bits pick
// the extra set: none, "=", "{}.", or the bytes up to the first '\n' of the input after the
// selector (then the text follows that line).
#include "gfx/core/gf_word_tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsTokenByte(unsigned char c, const std::string& set) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_') {
        return true;
    }
    return c != 0 && set.find(static_cast<char>(c)) != std::string::npos;
}

// The rule written out without the tokenizer's code.
std::vector<std::string> Expected(const std::string& text, const std::string& set) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsTokenByte(static_cast<unsigned char>(text[i]), set)) {
            ++i;
            continue;
        }
        std::string token;
        while (i < text.size() && IsTokenByte(static_cast<unsigned char>(text[i]), set)) {
            if (token.size() < static_cast<size_t>(GfStringTokenizer::kMaxTokenLength)) {
                token += text[i];
            }
            ++i;
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t selector = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string set;
    switch (selector & 3) {
        case 1:
            set = "=";
            break;
        case 2:
            set = "{}.";
            break;
        case 3: {
            const size_t line = rest.find('\n');
            set = rest.substr(0, line);
            rest = line == std::string::npos ? std::string() : rest.substr(line + 1);
            break;
        }
        default:
            break;
    }
    set = set.substr(0, set.find('\0'));
    const std::string text = rest.substr(0, rest.find('\0'));
    const std::vector<std::string> expected = Expected(text, set);

    // The copy reads while the caller's text is already gone; the in-place one peeks first.
    char* heap = new char[text.size() + 1];
    std::memcpy(heap, text.c_str(), text.size() + 1);
    GfStringTokenizer copied(heap, true, set.c_str());
    std::memset(heap, 'x', text.size());
    delete[] heap;
    GfStringTokenizer inPlace(text.c_str(), false, set.c_str());

    const char* at = text.c_str();
    for (const std::string& want : expected) {
        const char* peeked = inPlace.PeekToken(at);
        if (peeked == nullptr || want != peeked) {
            __builtin_trap();
        }
        const char* before = at;
        const char* got = inPlace.NextToken(at);
        if (got == nullptr || want != got || at <= before || at > text.c_str() + text.size()) {
            __builtin_trap();
        }
        const char* fromCopy = copied.NextTokenAtCursor();
        if (fromCopy == nullptr || want != fromCopy) {
            __builtin_trap();
        }
    }
    if (inPlace.PeekToken(at) != nullptr || inPlace.NextToken(at) != nullptr ||
        at != text.c_str() + text.size() || copied.NextTokenAtCursor() != nullptr ||
        copied.NextTokenAtCursor() != nullptr) {
        __builtin_trap();
    }
    return 0;
}

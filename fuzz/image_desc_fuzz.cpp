// libFuzzer target for image descriptions: groups and requests must match a plain reading.
//
// Input: the description text (a zero byte ends it).
#include "gfx/core/gf_image_desc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Group = std::vector<std::string>;

// Braces are token bytes too, so a group opens only where the brace stands apart: "{image a}"
// reads as the tokens "{image" and "a}", and Groups rejects it at the first one.
bool IsTokenByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '{' || c == '}' || c == '.';
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsTokenByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::string token;
        while (i < text.size() && IsTokenByte(static_cast<unsigned char>(text[i]))) {
            // The run is read to its end even once the token is full, so an overlong word is cut
            // to kMaxTokenLength and its tail does not turn up as a second token.
            if (token.size() < static_cast<size_t>(GfStringTokenizer::kMaxTokenLength)) {
                token += text[i];
            }
            ++i;
        }
        tokens.push_back(token);
    }
    return tokens;
}

// "{" words "}" repeated; a "{" inside a group is a word; empty groups are dropped.
bool Groups(const std::vector<std::string>& tokens, std::vector<Group>& groups) {
    // For example, "{ } { a { b }" gives true and one group holding "a", "{" and "b".
    size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i++] != "{") {
            return false;
        }
        Group group;
        while (i < tokens.size() && tokens[i] != "}") {
            group.push_back(tokens[i++]);
        }
        // Groups closed before the missing brace stay in the list, and their count and words are
        // compared with the parser's even when both report failure: "{ a } { b" returns false with
        // one group.
        if (i == tokens.size()) {
            return false;
        }
        ++i;
        if (!group.empty()) {
            groups.push_back(group);
        }
    }
    return true;
}

// Only ASCII letters of the word are folded, so the keyword must be passed in lower case.
bool Lower(const std::string& word, const char* keyword) {
    std::string folded = word;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded == keyword;
}

// A name made only of dots is refused, while "a.." passes.
bool Usable(const std::string& name) {
    return !name.empty() &&
           name.size() <= static_cast<size_t>(GfImageDescription::kMaxNameLength) &&
           name.find_first_not_of('.') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The parser gets a C string, so the model must stop at the first zero byte as well; without
    // one, find gives npos and the text stays whole.
    text = text.substr(0, text.find('\0'));

    std::vector<Group> expected;
    const bool expectedOk = Groups(Tokens(text), expected);

    GfStringMetaParser parser(text.c_str(), false);
    if (parser.ok != expectedOk || static_cast<size_t>(parser.groups.count) != expected.size()) {
        __builtin_trap();
    }
    for (int g = 0; g < parser.groups.count; ++g) {
        const GfList<GfString_c>* list = parser.groups[g];
        if (list == nullptr || static_cast<size_t>(list->Count()) != expected[g].size()) {
            __builtin_trap();
        }
        for (int w = 0; w < list->Count(); ++w) {
            if (expected[g][w] != list->At(w).c_str()) {
                __builtin_trap();
            }
        }
    }

    // Going one past kMaxDepth covers both sides of the limit; from kMaxDepth on, no sub-image may
    // be read.
    for (int32_t depth = 0; depth <= GfImageDescription::kMaxDepth + 1; ++depth) {
        std::string image;
        std::string layers[GfImageDescription::kMaxSubImages];
        int slot = 0;
        // Malformed text leaves every expected name empty, even if some groups were closed before
        // the fault.
        if (expectedOk) {
            for (const Group& group : expected) {
                if (group.size() < 2) {
                    continue;
                }
                if (Lower(group[0], "image")) {
                    // The first usable name wins: "{ image .. } { image a }" gives "a", and a
                    // later image group changes nothing.
                    if (image.empty() && Usable(group[1])) {
                        image = group[1];
                    }
                } else if (Lower(group[0], "subimage") && depth < GfImageDescription::kMaxDepth &&
                           slot < GfImageDescription::kMaxSubImages) {
                    if (Usable(group[1])) {
                        layers[slot] = group[1];
                    }
                    // An unusable name still takes its slot: "{ subimage .. } { subimage a }"
                    // leaves slot 0 empty and puts "a" in slot 1.
                    ++slot;
                }
            }
        }
        GfImageDescription description;
        if (description.Read(text.c_str(), depth) != expectedOk ||
            image != description.image.c_str()) {
            __builtin_trap();
        }
        for (int i = 0; i < GfImageDescription::kMaxSubImages; ++i) {
            if (layers[i] != description.subImages[i].c_str()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}

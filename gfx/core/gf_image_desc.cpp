// Image descriptions: the brace-group grammar and the image and subimage groups.
#include "gfx/core/gf_image_desc.h"

#include <cstring>
#include <new>

namespace {

// Reads image descriptions in two stages: GfStringMetaParser cuts the text into one word list per
// brace group, then GfImageDescription::Read picks the image and subimage names out of those
// lists. Read clears its old names first and looks at the groups only when the whole text parsed.
bool IsUsableName(const GfString_c& name) {
    const int32_t n = name.CharCount();
    if (n < 1 || n > GfImageDescription::kMaxNameLength) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (name.c_str()[i] != '.') {
            return true;
        }
    }
    return false;  // "." or "..": a folder
}

}  // namespace

GfStringMetaParser::GfStringMetaParser(const char* sourceText, bool copy)
    : GfStringTokenizer(sourceText, copy, kTokenChars) {
    ok = Parse();
}

GfStringMetaParser::~GfStringMetaParser() {
    for (GfList<GfString_c>* group : groups) {
        delete group;
    }
    groups.Free();
}

bool GfStringMetaParser::Parse() {
    for (;;) {
        // Running out of tokens counts as success only here, between groups; inside a group it is
        // a failure.
        const char* t = NextTokenAtCursor();
        if (t == nullptr) {
            return true;
        }
        if (std::strcmp(t, "{") != 0 || !ParseGroup()) {
            return false;
        }
        t = NextTokenAtCursor();
        if (t == nullptr || std::strcmp(t, "}") != 0) {
            return false;
        }
    }
}

// After its "{"; leaves the closing "}" to the caller.
bool GfStringMetaParser::ParseGroup() {
    GfList<GfString_c>* words = new (std::nothrow) GfList<GfString_c>();
    if (words == nullptr) {
        return false;
    }
    for (;;) {
        // The token is only peeked at, so a closing brace is still there for Parse to consume.
        const char* t = PeekToken(cursor);
        if (t == nullptr) {
            delete words;
            return false;
        }
        if (std::strcmp(t, "}") == 0) {
            break;
        }
        words->PushBack(GfString_c(t));
        NextTokenAtCursor();
    }
    if (words->IsEmpty()) {
        delete words;
        return true;
    }
    // A negative result means the list was not stored and is still owned here; once stored, the
    // destructor deletes it.
    if (groups.PushBack(words) < 0) {
        delete words;
        return false;
    }
    return true;
}

bool GfImageDescription::Read(const char* text, int32_t depth) {
    image.Clear();
    for (GfString_c& name : subImages) {
        name.Clear();
    }
    GfStringMetaParser parser(text, false);
    if (!parser.ok) {
        return false;
    }
    // With kMaxDepth at 2, descriptions at depths 0 and 1 still take sub-images and one at depth 2
    // does not.
    const bool followSubImages = depth < kMaxDepth;
    bool haveImage = false;
    int32_t slot = 0;
    for (const GfList<GfString_c>* group : parser.groups) {
        if (group->Count() < 2) {
            continue;
        }
        const GfString_c& keyword = group->At(0);
        const GfString_c& name = group->At(1);
        if (keyword.EqualsCString("image")) {
            // The flag is set only by a usable name, so a refused one leaves the choice to a later
            // image group.
            if (!haveImage && IsUsableName(name)) {
                image = name;
                haveImage = true;
            }
        } else if (keyword.EqualsCString("subimage")) {
            if (followSubImages && slot < kMaxSubImages) {
                if (IsUsableName(name)) {
                    subImages[slot] = name;
                }
                // Counted outside the name test so that later names keep their layer: if the first
                // is refused, the second still lands in subImages[1].
                ++slot;
            }
        }
    }
    return true;
}

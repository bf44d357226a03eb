// GfStringMetaParser, the brace groups of an image description, and GfImageDescription,
// what those groups ask of the image.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_word_tokenizer.h"

// Parses, at construction, a text of brace groups "{ word word ... }". Its tokens may also
// hold '{', '}' and '.', so a brace must stand apart from its words: one written against a
// word is part of that word. Groups do not nest (a "{" inside a group is a plain word) and
// empty groups are dropped. `ok` says whether the whole text parsed; groups completed before
// a failure stay in `groups`, and a consumer uses none of them unless ok.
class GfStringMetaParser : public GfStringTokenizer {
public:
    static constexpr const char* kTokenChars = "{}.";  // extra token characters

    GfStringMetaParser(const char* sourceText, bool copy);
    ~GfStringMetaParser() override;

    bool ok = false;
    GfArray<GfList<GfString_c>*> groups;  // owned; each list holds at least one word

private:
    bool Parse();
    bool ParseGroup();
};

// What an image description asks, from its groups "image <file>" (the pixels come from that
// file instead) and "subimage <file>" (the next extra texture layer comes from that file).
// Keywords ignore ASCII case; words after a group's second are ignored, and so are groups
// without a second word and groups of any other keyword. Names are files in the folder of
// the described image.
struct GfImageDescription {
    static constexpr int32_t kMaxSubImages = 3;     // extra texture layers of an image
    static constexpr int32_t kMaxNameLength = 127;  // characters of a file name
    // Descriptions followed through sub-images before their subimage groups are ignored.
    static constexpr int32_t kMaxDepth = 2;

    GfString_c image;                     // empty: the image keeps its own pixels
    GfString_c subImages[kMaxSubImages];  // slot by slot; empty: the slot stays empty

    // Reads a description; false when the text does not parse, and then nothing is asked.
    // depth is the number of descriptions that led here: 0 for an image asked for by name,
    // one more for each sub-image. From kMaxDepth on, subimage groups are ignored, so
    // descriptions naming each other (or themselves) end.
    //
    // Only the first usable "image" group counts. Every "subimage" group with a name takes
    // the next slot, also when its name is refused (the slot then stays empty); groups beyond
    // the last slot are ignored. A refused name is longer than kMaxNameLength (a cut token
    // among them) or made of dots only, which would name a folder, not a file.
    bool Read(const char* text, int32_t depth);
};

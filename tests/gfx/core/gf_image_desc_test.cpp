// Tests of the brace-group parser and of what an image description asks for.
#include "gfx/core/gf_image_desc.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Group = std::vector<std::string>;
using Groups = std::vector<Group>;

Groups GroupsOf(const GfStringMetaParser& parser) {
    Groups out;
    for (const GfList<GfString_c>* list : parser.groups) {
        Group words;
        for (int i = 0; i < list->Count(); ++i) {
            words.push_back(list->At(i).c_str());
        }
        out.push_back(words);
    }
    return out;
}

struct ParseCase {
    const char* text;
    bool ok;
    Groups groups;
};

TEST(GfStringMetaParser, ParsesBraceGroupsAndKeepsThoseBeforeAFailure) {
    const ParseCase cases[] = {
        {"{ image b.png }\n{ subimage n.png }", true, {{"image", "b.png"}, {"subimage", "n.png"}}},
        {"{\timage\r\nb.png\n}", true, {{"image", "b.png"}}},
        {"", true, {}},
        {" \r\n\t ", true, {}},
        {"{ } { a }", true, {{"a"}}},  // empty groups are dropped
        {"{ a.b-c_D 12 x }", true, {{"a.b-c_D", "12", "x"}}},
        // Bytes that are no token characters only separate, inside groups too.
        {"{ a,b \xc3\xa4x }", true, {{"a", "b", "x"}}},
        // Groups do not nest: "{" inside is a word, and the second "}" stands at the top.
        {"{ a { b }", true, {{"a", "{", "b"}}},
        {"{ a { b } }", false, {{"a", "{", "b"}}},
        // A brace against a word is part of it.
        {"{image b.png }", false, {}},
        {"{ image b.png}", false, {}},
        {"{ a }}", false, {}},
        {"image { a }", false, {}},
        {"}", false, {}},
        {". { a }", false, {}},
        // Unterminated groups.
        {"{", false, {}},
        {"{ image", false, {}},
        {"{ a } { b", false, {{"a"}}},
        {"{ a } junk { b }", false, {{"a"}}},
    };
    for (const ParseCase& c : cases) {
        GfStringMetaParser parser(c.text, false);
        EXPECT_EQ(parser.ok, c.ok) << "text \"" << c.text << "\"";
        EXPECT_EQ(GroupsOf(parser), c.groups) << "text \"" << c.text << "\"";
    }
    GfStringMetaParser none(nullptr, false);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.groups.count, 0);
}

TEST(GfStringMetaParser, CopiedTextParsesTheSame) {
    std::string* text = new std::string("{ subimage n.png }");
    GfStringMetaParser parser(text->c_str(), true);
    delete text;
    EXPECT_TRUE(parser.ok);
    EXPECT_EQ(GroupsOf(parser), (Groups{{"subimage", "n.png"}}));
}

// Braces by the thousand neither nest nor recurse: the text is one long flat group.
TEST(GfStringMetaParser, StaysFlatUnderManyOpeningBraces) {
    const int n = 100000;
    std::string open;
    for (int i = 0; i < n; ++i) {
        open += "{ ";
    }
    GfStringMetaParser unterminated(open.c_str(), false);
    EXPECT_FALSE(unterminated.ok);
    EXPECT_EQ(unterminated.groups.count, 0);

    const std::string closed = open + "}";
    GfStringMetaParser flat(closed.c_str(), false);
    EXPECT_TRUE(flat.ok);
    ASSERT_EQ(flat.groups.count, 1);
    EXPECT_EQ(flat.groups[0]->Count(), n - 1);
}

struct Asked {
    bool ok;
    std::string image;
    std::vector<std::string> subImages;
};

Asked Read(const char* text, int depth = 0) {
    GfImageDescription description;
    Asked asked;
    asked.ok = description.Read(text, depth);
    asked.image = description.image.c_str();
    for (const GfString_c& name : description.subImages) {
        asked.subImages.push_back(name.c_str());
    }
    return asked;
}

void ExpectAsked(const char* text, const Asked& expected, int depth = 0) {
    const Asked asked = Read(text, depth);
    EXPECT_EQ(asked.ok, expected.ok) << "text \"" << text << "\"";
    EXPECT_EQ(asked.image, expected.image) << "text \"" << text << "\"";
    EXPECT_EQ(asked.subImages, expected.subImages) << "text \"" << text << "\"";
}

TEST(GfImageDescription, ReadsTheReplacementImage) {
    ExpectAsked("{ image other.png }", {true, "other.png", {"", "", ""}});
    ExpectAsked("{ IMAGE Other.PNG }", {true, "Other.PNG", {"", "", ""}});
    ExpectAsked("{ image a.png b.png }", {true, "a.png", {"", "", ""}});  // extra words
    ExpectAsked("{ image a.png } { image b.png }", {true, "a.png", {"", "", ""}});
    ExpectAsked("{ image } { images x.png } { image2 y.png }", {true, "", {"", "", ""}});
    ExpectAsked("{ other.png image }", {true, "", {"", "", ""}});  // the keyword comes first
}

TEST(GfImageDescription, FillsAtMostThreeLayersInGroupOrder) {
    ExpectAsked("{ subimage n.png } { image d.png } { SubImage r.png }",
                {true, "d.png", {"n.png", "r.png", ""}});
    ExpectAsked("{ subimage a.png } { subimage b.png } { subimage c.png } { subimage d.png }",
                {true, "", {"a.png", "b.png", "c.png"}});
    // A group without a name takes no slot; an unknown keyword neither.
    ExpectAsked("{ subimage } { normal x.png } { subimage n.png }", {true, "", {"n.png", "", ""}});
}

TEST(GfImageDescription, RefusesNamesThatAreTooLongOrNameAFolder) {
    const int32_t max = GfImageDescription::kMaxNameLength;
    const std::string longest = std::string(static_cast<size_t>(max - 4), 'n') + ".png";
    const std::string tooLong = "x" + longest;
    const std::string cut(400, 'c');  // longer than a token: read back cut

    const std::string a = "{ image " + longest + " }";
    ExpectAsked(a.c_str(), {true, longest, {"", "", ""}});
    // A refused replacement leaves room for a later one.
    const std::string b = "{ image " + tooLong + " } { image ok.png }";
    ExpectAsked(b.c_str(), {true, "ok.png", {"", "", ""}});
    // A refused layer still takes its slot, as a missing file would.
    const std::string c =
        "{ subimage " + cut + " } { subimage n.png } { subimage .. } { subimage r.png }";
    ExpectAsked(c.c_str(), {true, "", {"", "n.png", ""}});
    ExpectAsked("{ image .. } { image . }", {true, "", {"", "", ""}});
    ExpectAsked("{ image ..png }", {true, "..png", {"", "", ""}});
}

TEST(GfImageDescription, AsksNothingOfATextThatDoesNotParse) {
    const char* const texts[] = {
        "{image a.png }",                    // brace against the keyword
        "{ image a.png",                     // unterminated
        "{ image a.png } { subimage n.png",  // complete groups before the failure
        "{ subimage n.png } }",              // a stray closing brace
        "subimage n.png",                    // no braces
    };
    for (const char* text : texts) {
        ExpectAsked(text, {false, "", {"", "", ""}});
    }
    ExpectAsked("", {true, "", {"", "", ""}});
    ExpectAsked(nullptr, {true, "", {"", "", ""}});

    // A second read forgets the first.
    GfImageDescription description;
    ASSERT_TRUE(description.Read("{ image a.png } { subimage n.png }", 0));
    EXPECT_FALSE(description.Read("{ image", 0));
    EXPECT_TRUE(description.image.IsEmpty());
    EXPECT_TRUE(description.subImages[0].IsEmpty());
}

TEST(GfImageDescription, IgnoresLayersFromTheDepthLimitOn) {
    const char text[] = "{ image d.png } { subimage n.png }";
    for (int depth = 0; depth < GfImageDescription::kMaxDepth; ++depth) {
        ExpectAsked(text, {true, "d.png", {"n.png", "", ""}}, depth);
    }
    ExpectAsked(text, {true, "d.png", {"", "", ""}}, GfImageDescription::kMaxDepth);
    ExpectAsked(text, {true, "d.png", {"", "", ""}}, GfImageDescription::kMaxDepth + 5);
}

// A loader that follows layers as the image loader does, one depth further per layer, over
// descriptions that name themselves and each other: it ends, after a bounded number of loads.
TEST(GfImageDescription, EndsDescriptionsThatNameEachOther) {
    const std::map<std::string, std::string> files = {
        {"a", "{ subimage a.png } { subimage b.png } { subimage a.png }"},
        {"b", "{ subimage a.png } { image b.png }"},
    };
    int loads = 0;
    int deepest = 0;
    struct Loader {
        const std::map<std::string, std::string>& files;
        int& loads;
        int& deepest;
        void Load(const std::string& name, int depth) {
            ++loads;
            deepest = depth > deepest ? depth : deepest;
            ASSERT_LT(loads, 1000);
            const auto found = files.find(name.substr(0, name.find('.')));
            if (found == files.end()) {
                return;
            }
            GfImageDescription description;
            if (!description.Read(found->second.c_str(), depth)) {
                return;
            }
            for (const GfString_c& layer : description.subImages) {
                if (!layer.IsEmpty()) {
                    Load(layer.c_str(), depth + 1);
                }
            }
        }
    } loader{files, loads, deepest};
    loader.Load("a.png", 0);
    EXPECT_EQ(deepest, GfImageDescription::kMaxDepth);
    // a: 3 layers (a, b, a); at depth 1 the a's give 3 each and b gives 1; depth 2 stops.
    EXPECT_EQ(loads, 1 + 3 + (3 + 1 + 3));
}

}  // namespace

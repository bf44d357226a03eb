// Tests of GfNormalizePath: tokens joined to a base, ".." dropping one, and the length bound.
#include "gfx/core/gf_normalize_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GfNormalizePath, JoinsTokensAndDropsOneForEachDotDot) {
    const struct {
        const char* path;
        const char* base;
        const char* out;
    } cases[] = {
        {"a/b/../c", "", "a/c"},
        {"../a", "", "a"},
        {"/x//y/", "", "x/y"},
        {"../img.png", "folder", "img.png"},
        {"img.png", "screen/high/gui/", "screen/high/gui/img.png"},
        {"../../../x", "a/b", "x"},
        {"./a/./b", "", "./a/./b"},   // "." is a token like any other
        {"c", "a/../b", "a/../b/c"},  // the base is taken as it is
        {"..", "a", ""},
        {"", "", ""},
        {"////", "//", ""},
        {"a\\b", "", "a\\b"},  // only '/' separates
    };
    for (const auto& c : cases) {
        GfString_c out("stale");
        EXPECT_TRUE(GfNormalizePath(c.path, out, c.base)) << c.path << " on " << c.base;
        EXPECT_STREQ(out.c_str(), c.out) << c.path << " on " << c.base;
    }
    GfString_c out;
    EXPECT_TRUE(GfNormalizePath(nullptr, out, nullptr));
    EXPECT_STREQ(out.c_str(), "");
}

TEST(GfNormalizePath, RefusesTextsBeyondItsBound) {
    const std::string longest(kGfMaxNormalizedPath, 'p');
    const std::string tooLong(kGfMaxNormalizedPath + 1, 'p');
    GfString_c out;
    EXPECT_TRUE(GfNormalizePath(longest.c_str(), out, ""));
    EXPECT_EQ(std::string(out.c_str()), longest);
    EXPECT_TRUE(GfNormalizePath(("/" + longest.substr(2) + "/").c_str(), out, ""));

    EXPECT_FALSE(GfNormalizePath(tooLong.c_str(), out, ""));
    EXPECT_STREQ(out.c_str(), "");
    EXPECT_FALSE(GfNormalizePath("a", out, tooLong.c_str()));
    // Each fits, the join does not.
    EXPECT_FALSE(GfNormalizePath(longest.c_str(), out, "base"));
    EXPECT_STREQ(out.c_str(), "");
    // ... unless the path climbs back out of the base.
    EXPECT_TRUE(GfNormalizePath(("../" + longest.substr(3)).c_str(), out, "base"));
    EXPECT_EQ(std::string(out.c_str()), longest.substr(3));

    // The most tokens either side can hold.
    std::string many;
    for (int i = 0; i < 250; ++i) {
        many += i ? "/t" : "t";
    }
    ASSERT_LE(many.size(), static_cast<size_t>(kGfMaxNormalizedPath));
    EXPECT_FALSE(GfNormalizePath(many.c_str(), out, many.c_str()));
    EXPECT_TRUE(GfNormalizePath(many.c_str(), out, ""));
    EXPECT_EQ(std::string(out.c_str()), many);
}

}  // namespace

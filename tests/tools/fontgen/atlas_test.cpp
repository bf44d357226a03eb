// The page packer on made-up glyphs: page size and count, code order across pages, and
// rectangles that stay inside their page and apart.
#include "tools/fontgen/atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fontgen {
namespace {

struct GlyphRun {
    int count;
    int width, height;  // rectangle size, padding included
};

// Glyphs with ids from 0x20 up, in runs of one size; each pixel's coverage is 255.
BitmapFont MakeFont(const std::vector<GlyphRun>& runs) {
    BitmapFont font;
    uint32_t id = 0x20;
    for (const GlyphRun& run : runs) {
        for (int i = 0; i < run.count; ++i) {
            Glyph glyph;
            glyph.id = id++;
            glyph.width = run.width;
            glyph.height = run.height;
            glyph.coverage.assign(static_cast<size_t>(run.width) * run.height, 255);
            font.glyphs.push_back(glyph);
        }
    }
    return font;
}

std::vector<GlyphRun> Alternating(int pairs, GlyphRun a, GlyphRun b) {
    std::vector<GlyphRun> runs;
    for (int i = 0; i < pairs; ++i) {
        runs.push_back(a);
        runs.push_back(b);
    }
    return runs;
}

// Every inked rectangle on its page, at least kGlyphSpacing from every other on the same
// page, its coverage copied there; pages filled in code order.
void ExpectSoundPlacement(const BitmapFont& font) {
    int lastPage = 0;
    std::vector<std::vector<uint32_t>> owner(
        font.pages.size(), std::vector<uint32_t>(size_t(font.scaleW) * font.scaleH, 0));
    for (const Glyph& g : font.glyphs) {
        if (g.width == 0 || g.height == 0) {
            EXPECT_EQ(g.page, 0) << g.id;
            continue;
        }
        ASSERT_LT(g.page, static_cast<int>(font.pages.size())) << g.id;
        EXPECT_GE(g.page, lastPage) << g.id << " goes back to an earlier page";
        lastPage = g.page;
        ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= font.scaleW &&
                    g.y + g.height <= font.scaleH)
            << g.id << " leaves its page";
        // The rectangle grown by one pixel less than the spacing must be free.
        const int reach = kGlyphSpacing - 1;
        for (int y = std::max(0, g.y - reach); y < std::min(font.scaleH, g.y + g.height + reach);
             ++y) {
            for (int x = std::max(0, g.x - reach); x < std::min(font.scaleW, g.x + g.width + reach);
                 ++x) {
                uint32_t& cell = owner[g.page][size_t(y) * font.scaleW + x];
                ASSERT_EQ(cell, 0u) << g.id << " too close to " << cell;
                cell = g.id;
            }
        }
        EXPECT_EQ(font.pages[g.page][size_t(g.y) * font.scaleW + g.x], 255) << g.id;
    }
}

TEST(FontgenAtlas, ChoosesTheFewestThenTheSmallestPages) {
    struct Case {
        const char* label;
        std::vector<GlyphRun> runs;
        int width, height, pages;
    };
    // A 30 x 30 glyph takes 32 pixels with its spacing, but the last of a row needs none.
    const Case cases[] = {
        {"one small glyph", {{1, 10, 12}}, 64, 64, 1},
        {"only blanks", {{5, 0, 0}}, 64, 64, 1},
        {"exactly a square page", {{16 * 16, 30, 30}}, 512, 512, 1},
        {"one more takes a page twice as wide, not twice as tall",
         {{16 * 16 + 1, 30, 30}},
         1024,
         512,
         1},
        {"too many for one page of the largest size", {{32 * 32 + 1, 30, 30}}, 1024, 1024, 2},
        // In code order every row would be as tall as the tall glyphs: 512 x 512.
        {"tall and short glyphs taking turns", Alternating(150, {1, 8, 60}, {1, 8, 8}), 512, 256,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BitmapFont font = MakeFont(c.runs);
        ASSERT_TRUE(PackGlyphs(&font));
        EXPECT_EQ(font.scaleW, c.width);
        EXPECT_EQ(font.scaleH, c.height);
        EXPECT_EQ(static_cast<int>(font.pages.size()), c.pages);
        for (const auto& page : font.pages) {
            EXPECT_EQ(page.size(), size_t(font.scaleW) * font.scaleH);
        }
        ExpectSoundPlacement(font);
    }
}

TEST(FontgenAtlas, SecondPageHoldsTheLaterCodes) {
    // Latin-sized glyphs first, then many wide ones, as in a font with ideographs.
    BitmapFont font = MakeFont({{200, 14, 20}, {1500, 30, 30}});
    ASSERT_TRUE(PackGlyphs(&font));
    ASSERT_EQ(font.pages.size(), 2u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(font.glyphs[i].page, 0) << "the first script stays on the first page";
    }
    EXPECT_EQ(font.glyphs.back().page, 1);
    ExpectSoundPlacement(font);
}

TEST(FontgenAtlas, RefusesAGlyphLargerThanAPage) {
    BitmapFont font = MakeFont({{3, 10, 10}, {1, kMaxPageSize + 1, 10}});
    EXPECT_FALSE(PackGlyphs(&font));
}

}  // namespace
}  // namespace fontgen

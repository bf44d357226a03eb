// Tests of the font object: descriptor paths, loading through the asset manager (files and
// archives), measuring in both text widths, the draw-list text seam, what a font leaves behind
// when it goes, and the fonts the data build ships in both descriptor forms.
#include "gfx/runtime/font/gf_font.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/core/gf_assets_fixture.h"
#include "tests/gfx/runtime/font/font_fixture.h"

namespace {

using acGraphics::CBitmapFont;

TEST(GfFontImplPath, FolderAndNameMakeTheDescriptorPath) {
    // A folder without a separator at its end gets one, a backslash becomes a slash, and "/"
    // counts as no folder, just like "" and null. A name may also carry folders of its own, as in
    // the "screen/high" row.
    const struct {
        const char* name;
        const char* folder;
        const char* path;
    } cases[] = {
        {"small", "", "small.fnt"},
        {"small", "fonts/", "fonts/small.fnt"},
        {"small", "fonts\\", "fonts/small.fnt"},
        {"small", "fonts", "fonts/small.fnt"},
        {"small", "/", "small.fnt"},
        {"screen/high/fonts_universal_bin/small", "", "screen/high/fonts_universal_bin/small.fnt"},
        {"small", nullptr, "small.fnt"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GfFontImpl::DescriptorPath(c.name, c.folder).c_str(), c.path) << c.folder;
    }
}

// The asset fixture starts without hooks; the fake pages come after it.
class GfFontImplTest : public GfAssetsFolderTest {
protected:
    void SetUp() override {
        GfAssetsFolderTest::SetUp();
        pages = std::make_unique<GfFakePages>();
    }
    void TearDown() override {
        // The reverse of SetUp: the fake pages put back the hooks they found after the base
        // fixture's SetUp, so they must go before its TearDown.
        pages.reset();
        GfAssetsFolderTest::TearDown();
    }

    // A pointer, because a plain member would be constructed before SetUp runs, and so before the
    // base fixture has prepared the hooks.
    std::unique_ptr<GfFakePages> pages;
};

TEST_F(GfFontImplTest, MeasuresNarrowTextByteByByteAndWideTextAsUtf16) {
    Write("data/fonts/test.fnt", GfSmallFontText());
    // Folder and name make "fonts/test.fnt", looked up below data/. The page names then get the
    // same folder, hence "fonts/test_0.png" below.
    std::unique_ptr<GfFontImpl> font(GfxSystem::CreateFont("test", "fonts"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetLoadResult(), 0);
    ASSERT_EQ(GfFakePages::Paths().size(), 2u);
    EXPECT_EQ(GfFakePages::Paths()[0], "fonts/test_0.png");
    EXPECT_EQ(font->GetLineHeight(), 20);
    // Each call sets its own encoding: read as UTF-16, "AV" would be one unknown character.
    EXPECT_EQ(font->GetTextWidthW(u"AV"), 19);
    EXPECT_EQ(font->GetTextWidth("AV"), 19);
    EXPECT_EQ(font->GetTextWidthW(u"AV"), 19);
    // Unbroken, the text is 10 + 10 + 5 + 10 + 10 = 45 wide. A limit of 30 breaks it at the space
    // into two lines of 20, giving a height of 2 * 20. The limit of 45 below is just reached, and
    // the text stays on one line.
    const GfVec2 narrow = font->MeasureText("aa bb", 30.0f);
    EXPECT_FLOAT_EQ(narrow.x, 20.0f);
    EXPECT_FLOAT_EQ(narrow.y, 40.0f);
    const GfVec2 wide = font->MeasureTextW(u"aa bb", 45.0f);
    EXPECT_FLOAT_EQ(wide.x, 45.0f);
    EXPECT_FLOAT_EQ(wide.y, 20.0f);

    // An empty wide text is measured without touching the encoding the last call left.
    font->GetTextWidth("a");
    EXPECT_EQ(font->GetTextWidthW(u""), 0);
    EXPECT_EQ(font->GetTextWidthW(nullptr), 0);
    // Empty text has no lines at all, so its height is 0 and not one line height.
    EXPECT_EQ(font->MeasureTextW(u"", 10.0f).y, 0.0f);
    EXPECT_EQ(font->GetFontData().encoding, CBitmapFont::kBytes);
}

TEST_F(GfFontImplTest, AnArchiveMemberShadowsThePlainFile) {
    // The heights 7 here and 20 in the archive show which of the two files was read.
    Write("data/fonts/test.fnt", "common lineHeight=7 scaleW=64 scaleH=64 pages=0\n");
    Zip("fonts.data", {{"fonts/test.fnt", GfSmallFontText()}});
    ASSERT_TRUE(assets->MountArchive("fonts.data"));
    std::unique_ptr<GfFontImpl> font(GfxSystem::CreateFont("test", "fonts/"));
    EXPECT_EQ(font->GetLineHeight(), 20);
}

TEST_F(GfFontImplTest, AFontThatDoesNotLoadIsEmptyButUsable) {
    std::unique_ptr<GfFontImpl> font(GfxSystem::CreateFont("absent", ""));
    ASSERT_NE(font, nullptr);
    // CreateFont hands back an object even when the descriptor is not found, so the failure shows
    // only in this result.
    EXPECT_EQ(font->GetLoadResult(), -1);
    EXPECT_EQ(font->GetLineHeight(), 0);
    EXPECT_EQ(font->GetTextWidthW(u"abc"), 0);
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    font->DrawTextW(u"abc", 0, 0, 100, 100, 0, 0, nullptr);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(GfFontImplTest, AFontThatGoesLeavesNoSlotOrCurrentFontPointingAtIt) {
    Write("data/test.fnt", GfSmallFontText());
    std::unique_ptr<GfxRenderer> renderer(GfxRenderer::CreateRecording(64, 64));
    // A raw pointer, since the test deletes this font by hand. It takes three slots and is the
    // renderer's current font, while the other font takes the large slot, which shows that only
    // the slots of the deleted font are emptied.
    GfFontImpl* font = GfxSystem::CreateFont("test", "");
    std::unique_ptr<GfFontImpl> other(GfxSystem::CreateFont("test", ""));
    assets->SetDefaultFont(font);
    assets->SetSmallFont(font);
    assets->SetNormalFont(font);
    assets->SetLargeFont(other.get());
    renderer->SetFont(font);
    delete font;
    EXPECT_EQ(assets->GetDefaultFont(), nullptr);
    EXPECT_EQ(assets->GetSmallFont(), nullptr);
    EXPECT_EQ(assets->GetNormalFont(), nullptr);
    EXPECT_EQ(assets->GetLargeFont(), other.get());
    EXPECT_EQ(renderer->GetFont(), nullptr);
    // The same again for the second font, now that the renderer has dropped the first.
    renderer->SetFont(other.get());
    other.reset();
    EXPECT_EQ(renderer->GetFont(), nullptr);
}

TEST_F(GfFontImplTest, ADrawListRecordsTextInThePlatformsFontWithFoldedCodes) {
    Write("data/test.fnt", GfSmallFontText());
    std::unique_ptr<GfxRenderer> renderer(GfxRenderer::CreateRecording(256, 256));
    std::unique_ptr<GfFontImpl> font(GfxSystem::CreateFont("test", ""));
    GfDraw list;
    list.DrawText("ab", 0, 0, 100, 100, 0, 0);
    EXPECT_EQ(list.GetLayerCount(), 0);  // no current font yet
    renderer->SetFont(font.get());
    // Codes outside 0..3 and 0..2 act as 0: left and top.
    list.DrawText("ab", 10, 20, 100, 100, 9, -1);
    list.DrawTextW(u"x", GfVec2(10, 50), GfVec2(100, 100), 2, 2);
    ASSERT_EQ(list.GetLayerCount(), 1);
    const GfDrawLayer* layer = list.GetLayerAt(0);
    // The first batch holds 'a' and 'b' from page 0, the second 'x' from page 1.
    ASSERT_EQ(layer->batches.size(), 2u);
    ASSERT_EQ(layer->batches[0]->quads.size(), 2u);
    EXPECT_FLOAT_EQ(layer->batches[0]->quads[0].x, 11.0f);
    EXPECT_FLOAT_EQ(layer->batches[0]->quads[0].y, 22.0f);
    ASSERT_EQ(layer->batches[1]->quads.size(), 1u);
    EXPECT_FLOAT_EQ(layer->batches[1]->quads[0].x, 101.0f);  // 10 + 100 - 10 + 1
    EXPECT_FLOAT_EQ(layer->batches[1]->quads[0].y, 132.0f);  // 50 + 100 - 20 + 2

    // Replayed, all three glyphs reach the back-end (fake pages replay untextured).
    renderer->BeginFrame(GfColorRGBA());
    list.Render();
    renderer->FlushBatches();
    int32_t vertices = 0;
    for (const GfxRecordedBatch& batch : renderer->GetRecorded()) {
        vertices += batch.vertexCount;
        EXPECT_EQ(batch.material.texture, nullptr);
    }
    // Three glyph quads of four vertices each.
    EXPECT_EQ(vertices, 12);
}

// --- The shipped fonts ---

// Runs the font generator for the text form of the shipped fonts into data/text/.
bool GenerateTextForms() {
    // The output folder and the log are relative paths, so this must run inside the fixture's
    // working folder. The single quotes keep paths with spaces in one piece.
    const std::string command = "'" FONTGEN_EXE "' --texts '" GF_ASSETS_DIR
                                "/locale' --out data/text --text >fontgen.log 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status here, and WEXITSTATUS means something only once WIFEXITED
    // has confirmed a normal exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class GfShippedFonts : public GfAssetsFolderTest {
protected:
    void SetUp() override {
        GfAssetsFolderTest::SetUp();
        // Has to follow the base SetUp, which starts the fixture without hooks.
        GfxInstallImageHooks();  // real page images, decoded without GL
        renderer.reset(GfxRenderer::CreateRecording(64, 64));
        ASSERT_TRUE(assets->AddAlias("screen", "screen/high"));
        ASSERT_TRUE(assets->MountArchive(GF_DATA_DIR "/screen.data"));
    }

    std::unique_ptr<GfxRenderer> renderer;
};

TEST_F(GfShippedFonts, BothFormsLoadAndAgreeAndThePagesHaveTheDescribedSize) {
    ASSERT_TRUE(GenerateTextForms());
    const struct {
        const char* name;
        int32_t lineHeight;
    } fonts[] = {{"small", 20}, {"normal", 30}, {"large", 47}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        // Expands the "screen" alias, giving "screen/high/fonts_universal_bin/small" for the first
        // font. The name then holds the whole folder, so CreateFont gets an empty one.
        const GfString_c resolved =
            assets->ResolvePath((std::string("screen:fonts_universal_bin/") + f.name).c_str());
        std::unique_ptr<GfFontImpl> binary(GfxSystem::CreateFont(resolved.c_str(), ""));
        std::unique_ptr<GfFontImpl> text(GfxSystem::CreateFont(f.name, "text"));
        ASSERT_EQ(binary->GetLoadResult(), 0);
        ASSERT_EQ(text->GetLoadResult(), 0);
        const CBitmapFont& data = binary->GetFontData();
        EXPECT_EQ(GfDescribeFont(data), GfDescribeFont(text->GetFontData()));
        EXPECT_EQ(data.lineHeight, f.lineHeight);
        EXPECT_GT(data.GetGlyphs().size(), 500u);
        ASSERT_GT(data.GetPageCount(), 0);
        for (int32_t page = 0; page < data.GetPageCount(); ++page) {
            ASSERT_NE(data.GetPage(page), nullptr) << page;
            // Glyph positions are turned into fractions of scaleW and scaleH, so a page image of
            // another size would show the wrong part of the page.
            EXPECT_EQ(data.GetPage(page)->GetWidth(), data.scaleW);
            EXPECT_EQ(data.GetPage(page)->GetHeight(), data.scaleH);
        }
        // Line breaking needs the space's advance; 8-bit text needs Latin-1.
        EXPECT_GT(data.GlyphOf(' ').xadvance, 0);
        EXPECT_NE(data.FindGlyph(0xE9), nullptr);
        // One Cyrillic, one Korean and one Chinese character, which together must be wider than
        // three spaces.
        EXPECT_GT(binary->GetTextWidthW(u"\x0416\xD55C\x4E2D"), 3 * data.GlyphOf(' ').xadvance);
    }
}

}  // namespace

// The layout: rows of children with margins in percent of their own size or spread evenly,
// the block centred or aligned, hidden and excluded children skipped, and when it runs.
#include "gfx/runtime/gui/gf_gui_hlayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Child {
    float w, h;
};

// Builds a layout 1000 x 600 with centre-aligned children and returns their positions.
std::vector<GfVec2> Lay(int32_t spacingX, int32_t spacingY, int32_t perRow, int32_t alignH,
                        int32_t alignV, const std::vector<Child>& children) {
    GfGuiHLayout layout(GfVec2(), GfVec2(1000, 600), spacingX, spacingY, 0, 0);
    layout.itemsPerRow = perRow;
    layout.contentAlignH = alignH;
    layout.contentAlignV = alignV;
    std::vector<GfGuiControl*> made;
    for (const Child& c : children) {
        made.push_back(new GfGuiControl(GfVec2(), GfVec2(c.w, c.h), 2, 2));
        layout.AddChild(made.back());
    }
    std::vector<GfVec2> positions;
    for (GfGuiControl* c : made) {
        positions.push_back(c->position);
    }
    return positions;
}

void ExpectPositions(const std::vector<GfVec2>& actual, const std::vector<GfVec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << i;
    }
}

}  // namespace

TEST(GfGuiHLayout, PlacesRowsOfChildren) {
    struct Case {
        const char* label;
        int32_t spacingX, spacingY, perRow, alignH, alignV;
        std::vector<Child> children;
        std::vector<GfVec2> centres;
    };
    const Child c100{100, 50};
    const Case cases[] = {
        {"10% margins, one row, centred",
         10,
         0,
         0,
         2,
         2,
         {c100, c100, c100},
         {{380, 300}, {500, 300}, {620, 300}}},
        {"spread evenly",
         -1,
         0,
         0,
         2,
         2,
         {c100, c100, c100},
         {{166.667f, 300}, {500, 300}, {833.333f, 300}}},
        {"left and top", 10, 0, 0, 0, 0, {c100, c100}, {{60, 25}, {180, 25}}},
        {"right and bottom", 10, 0, 0, 1, 1, {c100, c100}, {{820, 575}, {940, 575}}},
        // Rows of two: the third row starts at x0 like the others; rows step by h + 2 sy.
        {"two per row",
         0,
         20,
         2,
         2,
         2,
         {c100, c100, c100, c100, c100},
         {{450, 240}, {550, 240}, {450, 310}, {550, 310}, {450, 380}}},
        // Widths are counted from the first n children only.
        {"only the first row counts",
         0,
         0,
         2,
         2,
         2,
         {{100, 50}, {100, 50}, {400, 50}},
         {{450, 275}, {550, 275}, {600, 325}}},
        {"rows spread evenly", 0, -1, 1, 2, 2, {c100, c100}, {{500, 150}, {500, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectPositions(Lay(c.spacingX, c.spacingY, c.perRow, c.alignH, c.alignV, c.children),
                        c.centres);
    }
}

TEST(GfGuiHLayout, SkipsHiddenAndExcludedChildrenUntilItRunsAgain) {
    GfGuiHLayout* layout = GfGuiHLayout::CreateUniform(GfVec2i(0, 0), GfVec2i(1000, 100), 0, 0, 0);
    ASSERT_NE(layout, nullptr);
    std::unique_ptr<GfGuiHLayout> owner(layout);
    GfGuiControl* a = new GfGuiControl(GfVec2(), GfVec2(100, 10), 2, 2);
    GfGuiControl* b = new GfGuiControl(GfVec2(), GfVec2(100, 10), 2, 2);
    GfGuiControl* c = new GfGuiControl(GfVec2(), GfVec2(100, 10), 2, 2);
    layout->AddChild(a);
    layout->AddChild(b);
    layout->AddChild(c);
    EXPECT_EQ(b->position.x, 500.0f);
    b->SetVisible(false);
    EXPECT_EQ(a->position.x, 400.0f);  // a visibility change does not lay out
    layout->Layout();
    EXPECT_EQ(a->position.x, 450.0f);
    EXPECT_EQ(c->position.x, 550.0f);
    EXPECT_EQ(b->position.x, 500.0f);  // the hidden child keeps its place
    b->SetVisible(true);
    c->excludedFromLayout = true;
    layout->Layout();
    EXPECT_EQ(a->position.x, 450.0f);
    EXPECT_EQ(b->position.x, 550.0f);

    // All skipped: nothing moves.
    a->SetVisible(false);
    b->excludedFromLayout = true;
    a->position = GfVec2(1, 2);
    layout->Layout();
    EXPECT_EQ(a->position, GfVec2(1, 2));
}

TEST(GfGuiHLayout, ASuspendedLayoutRunsOnceAtTheEnd) {
    GfGuiHLayout layout(GfVec2(), GfVec2(1000, 100), 0, 0, 0, 0);
    layout.BeginUpdate();
    GfGuiControl* a = new GfGuiControl(GfVec2(), GfVec2(100, 10), 2, 2);
    GfGuiControl* b = new GfGuiControl(GfVec2(), GfVec2(100, 10), 2, 2);
    layout.AddChild(a);
    layout.AddChild(b);
    EXPECT_EQ(a->position, GfVec2(0, 0));
    layout.EndUpdate();
    EXPECT_FALSE(layout.suspended);
    EXPECT_EQ(a->position.x, 450.0f);
    EXPECT_EQ(b->position.x, 550.0f);
    EXPECT_TRUE(layout.IsA("GfGuiHLayout"));
    // The children are placed with their transforms: a hit test works at once.
    EXPECT_EQ(b->world.tx, 500.0f);
}

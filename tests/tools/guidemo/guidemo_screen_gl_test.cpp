// The demo screen drawn in a real window with the shipped fonts and read back: each button
// shows the face of its state, the check mark only when checked, the slider's fill up to its
// value, every label's ink in its own place (taller for the larger fonts), and the image.
#include "tools/guidemo/guidemo_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/font/gf_shipped_fonts.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tools/guidemo/guidemo_art.h"
#include "tools/guidemo/guidemo_palette.h"

namespace {

using guidemo::Rgba;

class GuiDemoScreenPixels : public GfLoopWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterWindowFolder("guidemo_screen_gl_test", "GuiDemoTest", nullptr,
                                                  guidemo::kScreenWidth, guidemo::kScreenHeight));
        ASSERT_TRUE(guidemo::WriteArt("data"));
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
        ASSERT_TRUE(platform->IsStarted());
        ASSERT_NO_FATAL_FAILURE(LoadShippedFonts(GF_DATA_DIR "/screen.data", &fonts));
        root = std::make_unique<GfSceneGUI>(
            GfVec2(0, 0), GfVec2(guidemo::kScreenWidth, guidemo::kScreenHeight), 0, 0);
        screen.Build(root.get(), fonts[0].get(), fonts[1].get(), fonts[2].get());
    }
    void TearDown() override {
        root.reset();
        fonts.clear();
        GfxSystem::Destroy();
        LeaveWindowFolder();
    }

    void Draw() {
        root->Tick();
        ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        root->Render();
        root->RenderOverlay();
        ASSERT_TRUE(platform->ReadPixels(&pixels, &width, &height));
        platform->Present();
        ASSERT_EQ(width, guidemo::kScreenWidth);
    }
    Rgba At(const GfVec2& p) const {
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return Rgba{0, 0, 0, 0};
        }
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], 255};
    }
    static bool Near(const Rgba& a, const Rgba& b, int tolerance = 16) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Pixels of a colour within a control's box.
    int Count(const GfGuiControl* control, const Rgba& colour) const {
        int count = 0;
        const GfVec2 corner = control->world.Apply(GfVec2(0, 0));
        for (int dy = 0; dy < static_cast<int>(control->size.y); ++dy) {
            for (int dx = 0; dx < static_cast<int>(control->size.x); ++dx) {
                count += Near(At(corner + GfVec2(dx, dy)), colour) ? 1 : 0;
            }
        }
        return count;
    }
    // The rows of a control's box that hold bright ink (text).
    std::pair<int, int> InkRows(const GfGuiControl* control) const {
        const GfVec2 corner = control->world.Apply(GfVec2(0, 0));
        int first = -1;
        int last = -1;
        for (int dy = 0; dy < static_cast<int>(control->size.y); ++dy) {
            for (int dx = 0; dx < static_cast<int>(control->size.x); ++dx) {
                const Rgba p = At(corner + GfVec2(dx, dy));
                if (p.r > 150 && p.g > 150 && p.b > 150) {
                    first = first < 0 ? dy : first;
                    last = dy;
                    break;
                }
            }
        }
        return {first, last};
    }

    GfxSystem* platform = nullptr;
    std::vector<std::unique_ptr<GfFontImpl>> fonts;
    std::unique_ptr<GfSceneGUI> root;
    guidemo::Screen screen;
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// The face colour of a row, as the picture's gradient gives it.
Rgba FaceAt(const guidemo::ButtonLook& look, int row) {
    const float t = static_cast<float>(row) / (guidemo::kButtonHeight - 1);
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
    return Rgba{mix(look.top.r, look.bottom.r), mix(look.top.g, look.bottom.g),
                mix(look.top.b, look.bottom.b), 255};
}

}  // namespace

TEST_F(GuiDemoScreenPixels, EveryControlShowsItsState) {
    ASSERT_NO_FATAL_FAILURE(Draw());

    // Buttons, left to right: normal, hover, pressed, disabled; sampled above the caption.
    std::vector<const GfGuiControl*> row;
    for (GfListIterator<GfGuiControl*> it(screen.pressMe->parent->children); !it.IsAtEnd();
         it.Next()) {
        row.push_back(it.GetCurrent());
    }
    ASSERT_EQ(row.size(), 4u);
    for (size_t i = 0; i < row.size(); ++i) {
        const Rgba seen = At(row[i]->world.Apply(GfVec2(12, 8)));
        EXPECT_TRUE(Near(seen, FaceAt(guidemo::kButtonLooks[i], 8), 12))
            << guidemo::kButtonLooks[i].picture << ": " << int(seen.r) << "," << int(seen.g) << ","
            << int(seen.b);
        // Every caption has light ink in the middle of its face.
        const GfVec2 corner = row[i]->world.Apply(GfVec2(0, 0));
        int ink = 0;
        for (int dx = 20; dx < guidemo::kButtonWidth - 20; ++dx) {
            for (int dy = 14; dy < guidemo::kButtonHeight - 14; ++dy) {
                const Rgba p = At(corner + GfVec2(dx, dy));
                ink += p.r > 160 && p.g > 160 && p.b > 160 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 20) << guidemo::kButtonLooks[i].picture;
    }

    // The check mark only once checked.
    EXPECT_EQ(Count(screen.check, guidemo::kCheckMarkColour), 0);

    // The slider at 40%: fill, knob, then the bare track.
    EXPECT_TRUE(Near(At(screen.TrackPoint(0.15f)), guidemo::kFillColour));
    EXPECT_TRUE(Near(At(screen.SliderPoint(0.4f)), Rgba{225, 228, 240, 255}, 30));
    EXPECT_TRUE(Near(At(screen.TrackPoint(0.8f)), guidemo::kTrackColour));

    // The three fonts: ink in each label, taller from small to large.
    std::vector<int> heights;
    const GfGuiControl* column = nullptr;
    for (GfListIterator<GfGuiControl*> it(root->children); !it.IsAtEnd(); it.Next()) {
        for (GfListIterator<GfGuiControl*> in(it.GetCurrent()->children); !in.IsAtEnd();
             in.Next()) {
            if (in.GetCurrent()->IsA("GfGuiHLayout") && in.GetCurrent()->children.Count() == 3) {
                column = in.GetCurrent();
            }
        }
    }
    ASSERT_NE(column, nullptr);
    for (GfListIterator<GfGuiControl*> it(column->children); !it.IsAtEnd(); it.Next()) {
        const auto rows = InkRows(it.GetCurrent());
        ASSERT_GE(rows.first, 0);
        heights.push_back(rows.second - rows.first + 1);
    }
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);

    // The image: the red path's dot in the board's first cell.
    const float cell = screen.board->size.x / 5.0f;
    EXPECT_TRUE(Near(At(screen.board->world.Apply(GfVec2(cell * 0.5f, cell * 0.5f))),
                     Rgba{235, 80, 80, 255}, 24));

    // Checked, and the slider moved by its value.
    screen.check->checked = true;
    screen.slider->SetValue(0.9f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_GT(Count(screen.check, guidemo::kCheckMarkColour), 40);
    EXPECT_TRUE(Near(At(screen.TrackPoint(0.8f)), guidemo::kFillColour));
}

// The image control (stretched, fitted from the corner, nothing for an image without pixels;
// its images, and the slider's, dropped before the caches empty) and the label (text in its
// rectangle, its colours, font, and a mirrored parent).
#include <gtest/gtest.h>

#include "gfx/runtime/gui/gf_gui_image.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_gui_slider.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

TEST(GfGuiImageDraw, StretchedOrFittedFromTheTopLeft) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    GfFakeImage square(40, 40);
    GfGuiImage* image = GfGuiImage::Create(GfVec2i(10, 10), GfVec2i(100, 50), &square, 0, 0);
    ASSERT_NE(image, nullptr);
    GfSceneGUI root(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    root.AddChild(image);
    EXPECT_TRUE(image->IsA("GfGuiImage"));
    struct Case {
        bool fit;
        GfRect drawn;
    };
    for (const Case& c : {Case{false, {0, 0, 100, 50}}, Case{true, {0, 0, 50, 50}}}) {
        image->fitImage = c.fit;
        canvas.Clear();
        image->Render();
        const auto draws = canvas.Of(GfRecordingCanvas::Kind::DrawImage);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].image, &square);
        EXPECT_EQ(GfRect(draws[0].x, draws[0].y, draws[0].w, draws[0].h), c.drawn);
        EXPECT_EQ(draws[0].transform.tx, 10.0f);
    }
    // Per state, with its colour; an image without pixels or none at all draws nothing.
    GfFakeImage empty(0, 0);
    image->images.Set(kGfGuiStateDisabled, &empty);
    image->imageColors.Set(kGfGuiStateDisabled, GfColorRGBA(1, 2, 3, 4));
    image->SetEnabled(false);
    canvas.Clear();
    image->Render();
    EXPECT_TRUE(canvas.calls.empty());
    image->fitImage = false;
    image->Render();
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].color, GfColorRGBA(1, 2, 3, 4));
    image->images.Set(kGfGuiStateDisabled, nullptr);
    canvas.Clear();
    image->Render();
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(GfGuiImageDraw, ImagesTakenWithoutTheirPathsAreDroppedBeforeTheCachesEmpty) {
    // Before the caches are emptied the tables must name none of their images; with no path
    // to take them again from, the controls then show without them.
    GfFakeImage picture(8, 8);
    GfSceneGUI root(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    GfGuiImage* image = GfGuiImage::Create(GfVec2i(0, 0), GfVec2i(10, 10), &picture, 0, 0);
    image->images.Set(kGfGuiStatePressed, &picture);
    GfGuiSlider* slider = GfGuiSlider::Create(GfVec2i(0, 0), GfVec2i(10, 10), nullptr, 0, 0);
    for (GfGuiImageSet* set :
         {&slider->backgroundImages, &slider->fillImages, &slider->knobImages}) {
        set->Set(kGfGuiStateNormal, &picture);
    }
    root.AddChild(image);
    image->AddChild(slider);  // reached through its parent
    root.ReleaseGraphics();
    for (const GfGuiImageSet* set :
         {&image->images, &slider->backgroundImages, &slider->fillImages, &slider->knobImages}) {
        for (int32_t state = 0; state < kGfGuiStateCount; ++state) {
            EXPECT_EQ(set->Get(state), nullptr);
        }
    }
    EXPECT_TRUE(image->images.entries[kGfGuiStatePressed].isSet);
    root.ReloadGraphics();
    EXPECT_EQ(image->images.Get(kGfGuiStateNormal), nullptr);
}

TEST(GfGuiLabelDraw, TextInItsRectangleReadableUnderAMirroredParent) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    GfSceneGUI root(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    GfGuiControl* mirror = new GfGuiControl(GfVec2(500, 0), GfVec2(200, 100), 0, 0);
    root.AddChild(mirror);
    GfFakeImage fontStandIn(1, 1);
    GfFont* font = reinterpret_cast<GfFont*>(&fontStandIn);  // only compared
    GfGuiLabel* label = GfGuiLabel::Create(GfVec2(10, 20), GfVec2(120, 30), GfWString(u"Score"),
                                           GfVec2i(kGfGuiAlignCenter, kGfGuiAlignEnd), font, 0, 0);
    ASSERT_NE(label, nullptr);
    mirror->AddChild(label);
    label->textColors.Set(kGfGuiStateNormal, GfColorRGBA(200, 100, 50, 255));
    label->defaultTint = GfColorRGBA(255, 255, 255, 128);

    label->Render();
    auto texts = canvas.Of(GfRecordingCanvas::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Score");
    EXPECT_EQ(GfRect(texts[0].x, texts[0].y, texts[0].w, texts[0].h), GfRect(0, 0, 120, 30));
    EXPECT_EQ(texts[0].horizontal, 1);
    EXPECT_EQ(texts[0].vertical, 2);
    EXPECT_EQ(texts[0].color, GfColorRGBA(200, 100, 50, 128));
    EXPECT_EQ(texts[0].font, font);
    EXPECT_EQ(texts[0].transform.a, 1.0f);
    EXPECT_EQ(texts[0].transform.tx, 510.0f);

    // Mirrored: drawn left to right over the same place.
    mirror->scale = GfVec2(-1, 1);
    root.Tick();
    canvas.Clear();
    label->Render();
    texts = canvas.Of(GfRecordingCanvas::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].transform.a, 1.0f);
    EXPECT_EQ(texts[0].transform.tx, 490.0f - 120.0f);  // the mirrored box spans 370..490
    EXPECT_EQ(canvas.GetTransform(), mirror->world);    // the label leaves its parent's

    // Empty text: only the background.
    label->text = GfWString(u"");
    label->fillColors.isEnabled = true;
    canvas.Clear();
    label->Render();
    EXPECT_TRUE(canvas.Of(GfRecordingCanvas::Kind::DrawText).empty());
    EXPECT_EQ(canvas.Of(GfRecordingCanvas::Kind::FillRect).size(), 1u);
}

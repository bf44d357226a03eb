// The slider: the value a press stands for (with and without a knob, reversed), the drag
// inside and outside, the release, SetValue's notice, and the track, fill and knob drawn.
#include "gfx/runtime/gui/gf_gui_slider.h"

#include <gtest/gtest.h>

#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"

using gf_gui_test::Recorder;

namespace {

// A 200 x 20 slider at (100, 100) under a root.
struct OneSlider {
    // The slider is given the address of recorder, so recorder is declared before root: members
    // are destroyed in reverse order, and the recorder therefore outlives the scene that the
    // slider was added to.
    OneSlider() {
        slider = GfGuiSlider::Create(GfVec2i(100, 100), GfVec2i(200, 20), &recorder, 0, 0);
        slider->name = "volume";
        root.AddChild(slider);
    }
    Recorder recorder;
    GfSceneGUI root{GfVec2(0, 0), GfVec2(1024, 600), 0, 0};
    GfGuiSlider* slider = nullptr;
};

}  // namespace

TEST(GfGuiSliderValue, APressStandsForTheKnobCentresPlace) {
    GfFakeImage knob(20, 20);
    GfFakeImage track(30, 30);
    struct Case {
        bool withKnob, reversed;
        int32_t x;
        float value;
    };
    // The x values are local to the slider. With the 20 wide knob its centre can travel from 10 to
    // 190, so x 100 gives (100 - 10) / 180 = 0.5, while 5 and 199 lie beyond the ends and are
    // clamped. Without a knob the whole width counts: 50 / 200 = 0.25. Reversing turns a value v
    // into 1 - v.
    const Case cases[] = {
        {true, false, 10, 0.0f},  {true, false, 100, 0.5f}, {true, false, 190, 1.0f},
        {true, false, 5, 0.0f},   {true, false, 199, 1.0f}, {true, true, 10, 1.0f},
        {true, true, 100, 0.5f},  {true, true, 190, 0.0f},  {false, false, 50, 0.25f},
        {false, true, 50, 0.75f},
    };
    for (const Case& c : cases) {
        // A new slider for each case keeps the knob and the direction of one row from leaking into
        // the next.
        OneSlider t;
        t.slider->reversed = c.reversed;
        if (c.withKnob) {
            t.slider->knobImages.Set(kGfGuiStateNormal, &knob);
        }
        EXPECT_FLOAT_EQ(t.slider->ValueFromX(c.x), c.value)
            << c.withKnob << c.reversed << " x " << c.x;
    }

    // No room for the knob to travel: the value is 0, never a division by nothing.
    OneSlider t;
    // The knob is as wide as the slider, so the travel is 200 - 200 = 0.
    GfFakeImage wide(200, 20);
    t.slider->knobImages.Set(kGfGuiStateNormal, &wide);
    EXPECT_EQ(t.slider->ValueFromX(150), 0.0f);
    t.slider->knobImages.Set(kGfGuiStateNormal, nullptr);
    // With the knob gone the divisor is the width itself, so a zero width needs the same guard.
    t.slider->size = GfVec2(0, 20);
    EXPECT_EQ(t.slider->ValueFromX(150), 0.0f);
}

TEST(GfGuiSliderDrag, APressInsideDragsUntilAnyRelease) {
    OneSlider t;
    EXPECT_FALSE(t.root.DispatchPointerMove(150, 110, false));  // not dragging: not taken
    EXPECT_FALSE(t.root.DispatchPointerDown(150, 130, false));  // below it
    // Pointer coordinates are the scene's, so x 150 is 50 inside the slider, which gives 50 / 200
    // = 0.25.
    EXPECT_TRUE(t.root.DispatchPointerDown(150, 110, false));
    EXPECT_TRUE(t.slider->dragging);
    EXPECT_FLOAT_EQ(t.slider->value, 0.25f);
    // During a drag only x matters: (250 - 100) / 200 = 0.75, although y is far outside the
    // rectangle.
    EXPECT_TRUE(t.root.DispatchPointerMove(250, 500, false));  // far below: still dragging
    // The raw result would be 800 / 200 = 4, which is limited to 1. The move to 950 ends at 1 as
    // well and so leaves no entry in the recorder.
    EXPECT_TRUE(t.root.DispatchPointerMove(900, 500, false));  // clamped
    EXPECT_TRUE(t.root.DispatchPointerMove(950, 500, false));  // no change: no notice
    // The result tells whether the release was taken, not whether a drag ended: it is false here,
    // yet the drag still stops.
    EXPECT_FALSE(t.root.DispatchPointerUp(0, 0, false));       // outside: no final update
    EXPECT_FALSE(t.slider->dragging);
    EXPECT_FLOAT_EQ(t.slider->value, 1.0f);
    // Three entries for five events: the press, the first move and the clamped move. The repeated
    // maximum and the release outside add nothing.
    EXPECT_EQ(t.recorder.values, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    EXPECT_TRUE(t.root.DispatchPointerDown(150, 110, false));
    EXPECT_TRUE(t.root.DispatchPointerUp(200, 110, false));  // inside: sets the value once more
    EXPECT_FLOAT_EQ(t.slider->value, 0.5f);
}

TEST(GfGuiSliderDrag, SetValueNotifiesOnlyAChangeAndDoesNotClamp) {
    OneSlider t;
    // The slider starts at 0, so this sets the value it already has.
    t.slider->SetValue(0.0f);
    EXPECT_TRUE(t.recorder.values.empty());
    // The limit to 0..1 belongs to the pointer path, so a caller of SetValue must keep to the
    // range itself.
    t.slider->SetValue(1.5f);
    EXPECT_EQ(t.slider->value, 1.5f);
    EXPECT_EQ(t.recorder.values, (std::vector<float>{1.5f}));
    t.slider->handler = nullptr;  // without a handler it changes silently
    t.slider->SetValue(0.5f);
    EXPECT_EQ(t.slider->value, 0.5f);
}

TEST(GfGuiSliderDraw, TrackFillAndKnob) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    GfFakeImage track(64, 8);
    GfFakeImage fill(64, 8);
    GfFakeImage knob(20, 10);
    for (const bool reversed : {false, true}) {
        OneSlider t;
        t.slider->backgroundImages.Set(kGfGuiStateNormal, &track);
        t.slider->fillImages.Set(kGfGuiStateNormal, &fill);
        t.slider->knobImages.Set(kGfGuiStateNormal, &knob);
        t.slider->reversed = reversed;
        t.slider->value = 0.25f;
        // Both passes record into the same canvas, so the old calls must go before three new ones
        // can be counted.
        canvas.Clear();
        t.slider->Render();
        ASSERT_EQ(canvas.calls.size(), 3u);
        const auto& back = canvas.calls[0];
        // Drawing is in the slider's own coordinates, so its position of (100, 100) does not
        // appear here.
        EXPECT_EQ(GfRect(back.x, back.y, back.w, back.h), GfRect(0, 0, 200, 20));
        const auto& part = canvas.calls[1];
        EXPECT_EQ(part.image, &fill);
        const auto& knobCall = canvas.calls[2];
        EXPECT_EQ(knobCall.image, &knob);
        if (!reversed) {
            // The fill covers a quarter of the width, 0.25 x 200 = 50, and takes the same quarter
            // of its image, 0.25 x 64 = 16, so the picture is cut off and not squeezed.
            EXPECT_EQ(GfRect(part.x, part.y, part.w, part.h), GfRect(0, 0, 50, 20));
            EXPECT_EQ(GfRect(part.sx, part.sy, part.sw, part.sh), GfRect(0, 0, 16, 8));
            // The knob's left edge is 0.25 x (200 - 20) = 45, and it is centred vertically at (20
            // - 10) / 2 = 5.
            EXPECT_EQ(GfRect(knobCall.x, knobCall.y, knobCall.w, knobCall.h),
                      GfRect(45, 5, 20, 10));
        } else {
            // Reversed, the fill grows from the right: it starts at 200 - 50 = 150 and shows the
            // last quarter of its image, from 64 - 16 = 48. The knob sits at (1 - 0.25) x 180 =
            // 135.
            EXPECT_EQ(GfRect(part.x, part.y, part.w, part.h), GfRect(150, 0, 50, 20));
            EXPECT_EQ(GfRect(part.sx, part.sy, part.sw, part.sh), GfRect(48, 0, 16, 8));
            EXPECT_EQ(GfRect(knobCall.x, knobCall.y, knobCall.w, knobCall.h),
                      GfRect(135, 5, 20, 10));
        }
    }
}

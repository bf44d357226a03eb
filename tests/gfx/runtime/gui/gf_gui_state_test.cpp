// State visuals: the entry choice of the per-state tables, the toolkit's fit rule, the
// animation tables (assignment, restart, frame size, per-tick step), how state animations,
// images, fills and tints are drawn, the size sources and the binding to a parent's layer.
#include "gfx/runtime/gui/gf_gui_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gui/gf_gui_size_source.h"
#include "gfx/runtime/gui/gf_gui_state_animations.h"
#include "gfx/runtime/gui/gf_gui_view.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"

using gf_anim_test::Header;
using gf_anim_test::Key;
using gf_anim_test::LayerLine;
using gf_anim_test::Lines;
using gf_gui_test::BoxClip;
using gf_gui_test::ClipRef;
using gf_gui_test::ImageRef;

namespace {

// A view whose state the test chooses.
class StateView : public GfGuiView {
public:
    StateView(const GfVec2& position, const GfVec2& size) : GfGuiView(position, size, 0, 0) {}
    // Overriding the state query lets a test switch states directly, without sending pointer
    // events.
    int32_t GetState() const override { return state; }
    int32_t state = kGfGuiStateNormal;
};

// A clip of one layer "face" showing face.png (w x h) from its top-left.
std::unique_ptr<GfAnimationClip> FaceClip(int w, int h) {
    Key key;
    // The quotes are part of the value, because the key is written out as a line of clip text and
    // then parsed.
    key.image = "\"face.png\"";
    key.w = w;
    key.h = h;
    // The closing key repeats the first one at frame 24, so the layer looks the same at whatever
    // time the clip has reached. The tests can then tick freely without changing the expected
    // geometry.
    Key end = key;
    end.frame = 24;
    // The numbers in the text must agree with the lines that follow: one layer in the header, two
    // keys in the layer line.
    return gf_anim_test::Parse(
        Lines({Header(1, w, h), LayerLine("face", "", 2), key.Line(), end.Line()}));
}

class GfGuiStateVisuals : public gf_anim_test::FakeImages {
protected:
    void SetUp() override {
        // The base fixture is set up first, since this one builds on its fake images.
        FakeImages::SetUp();
        // One tick is 33 ms, which is where the expected times 0.033 and 0.099 come from.
        gf_gui_test::SetStep(33);
    }
    GfRecordingCanvas canvas;
    // It takes the canvas's address, so it has to stay declared after canvas. It is then also
    // destroyed first.
    GfScopedCanvas scoped{&canvas};
};

void ExpectNear(const GfVec2& actual, const GfVec2& expected) {
    // The compared points come out of float transforms, so each component may differ slightly from
    // the round number.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST(GfGuiStateSet, AStateWithoutItsOwnValueShowsTheNormalOne) {
    GfGuiColorSet colors;
    EXPECT_TRUE(colors.isEnabled);
    // Nothing has been set yet, so the normal entry that this falls back to is white.
    EXPECT_EQ(colors.Get(kGfGuiStatePressed), kGfGuiWhite);
    colors.Set(kGfGuiStatePressed, GfColorRGBA(1, 2, 3, 4));
    // Setting the normal value after the pressed one must not overwrite the pressed entry. It only
    // changes what states without their own value show.
    colors.Set(kGfGuiStateNormal, GfColorRGBA(9, 9, 9, 9));
    EXPECT_EQ(colors.Get(kGfGuiStatePressed), GfColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(colors.Get(kGfGuiStateHover), GfColorRGBA(9, 9, 9, 9));
    // Numbers that have no entry, even far out of range such as 99, fall back to the normal value.
    EXPECT_EQ(colors.Get(4), GfColorRGBA(9, 9, 9, 9));
    EXPECT_EQ(colors.Get(99), GfColorRGBA(9, 9, 9, 9));

    // Assign copies the entries but leaves the flag.
    GfGuiColorSet off(false);
    off.Assign(colors);
    EXPECT_FALSE(off.isEnabled);
    EXPECT_EQ(off.Get(kGfGuiStatePressed), GfColorRGBA(1, 2, 3, 4));

    GfFakeImage image(7, 3);
    // The image given to the constructor becomes the normal entry, so the disabled state finds it
    // by falling back.
    GfGuiImageSet images(&image);
    EXPECT_EQ(images.GetImageSize(kGfGuiStateDisabled), GfVec2i(7, 3));
    // An explicitly set null counts as the state's own value. It stops the fallback, which is how
    // a state can be made to show no image at all.
    images.Set(kGfGuiStateDisabled, nullptr);
    EXPECT_EQ(images.GetImageSize(kGfGuiStateDisabled), GfVec2i(0, 0));
}

TEST(GfGuiStateSet, FitModesAndAlignmentCodes) {
    struct Case {
        GfGuiFit mode;
        GfVec2 factors;
    };
    // A 200 x 100 source into a 100 x 100 target.
    const Case cases[] = {
        {GfGuiFit::Stretch, {0.5f, 1.0f}}, {GfGuiFit::Width, {0.5f, 0.5f}},
        {GfGuiFit::Height, {1.0f, 1.0f}},  {GfGuiFit::Uniform, {0.5f, 0.5f}},
        {GfGuiFit::None, {1.0f, 1.0f}},    {static_cast<GfGuiFit>(9), {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        GfVec2 factors;
        EXPECT_TRUE(GfGuiFitScale(c.mode, GfVec2(200, 100), GfVec2(100, 100), &factors));
        EXPECT_EQ(factors, c.factors) << static_cast<int>(c.mode);
    }
    // The odd starting value shows that a failed call still writes its output: (5, 5) is replaced
    // by (1, 1).
    GfVec2 factors(5, 5);
    // The source height is almost zero, so dividing by it would give a huge factor. The function
    // reports failure instead.
    EXPECT_FALSE(GfGuiFitScale(GfGuiFit::Uniform, GfVec2(200, 0.000001f), GfVec2(1, 1), &factors));
    EXPECT_EQ(factors, GfVec2(1, 1));

    // The two numberings differ in the middle: 1 and 2 change places. The value -1 gives 3, the
    // same as code 3.
    EXPECT_EQ(GfGuiAlignToText(0), 0);
    EXPECT_EQ(GfGuiAlignToText(1), 2);
    EXPECT_EQ(GfGuiAlignToText(2), 1);
    EXPECT_EQ(GfGuiAlignToText(3), 3);
    EXPECT_EQ(GfGuiAlignToText(-1), 3);
}

TEST_F(GfGuiStateVisuals, TheSamePathKeepsThePlayerAndAnotherStartsANewOne) {
    // The clips are declared before the view, so they outlive the players that run them.
    auto clipA = BoxClip(100, 100);
    auto clipB = BoxClip(50, 50);
    GfGuiView view(GfVec2(), GfVec2(100, 100), 0, 0);
    GfGuiStateAnimations& table = view.mainAnimations;
    // The path is what identifies the graphics of an entry. It decides below whether an assignment
    // keeps the running player or replaces it.
    table.SetState(ClipRef(clipA.get(), "skin:a.act"), kGfGuiStateNormal, GfPlayMode::Loop);
    GfAnimationPlayer* first = table.ChosenPlayer(kGfGuiStateNormal);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetCurrent()->GetTime(), 0.033f, 1e-5f);  // stepped once at once
    EXPECT_STREQ(first->GetCurrent()->GetName(), "idle");
    view.Tick();
    view.Tick();
    // One step at assignment and two ticks make 3 x 0.033 = 0.099.
    EXPECT_NEAR(first->GetCurrent()->GetTime(), 0.099f, 1e-5f);

    // Assigning the same path again neither restarts the player nor gives it the extra first step,
    // so code may repeat the assignment without making the animation jump.
    table.SetState(ClipRef(clipA.get(), "skin:a.act"), kGfGuiStateNormal, GfPlayMode::Loop);
    EXPECT_EQ(table.ChosenPlayer(kGfGuiStateNormal), first);
    EXPECT_NEAR(first->GetCurrent()->GetTime(), 0.099f, 1e-5f);

    table.SetState(ClipRef(clipB.get(), "skin:b.act"), kGfGuiStateNormal, GfPlayMode::Loop);
    GfAnimationPlayer* second = table.ChosenPlayer(kGfGuiStateNormal);
    EXPECT_NE(second, first);
    // The new player begins from zero and gets its own first step, whatever time the old one had
    // reached.
    EXPECT_NEAR(second->GetCurrent()->GetTime(), 0.033f, 1e-5f);
    EXPECT_EQ(table.GetFrameSize(kGfGuiStateNormal), GfVec2i(50, 50));
    EXPECT_EQ(table.GetFrameSize(kGfGuiStatePressed), GfVec2i(50, 50));  // falls back

    // An image becomes a one-layer clip of its size.
    GfFakeImage image(30, 20);
    table.SetState(ImageRef(&image, "gui:icon.png"), kGfGuiStateHover, GfPlayMode::Loop);
    EXPECT_EQ(table.GetFrameSize(kGfGuiStateHover), GfVec2i(30, 20));
}

TEST_F(GfGuiStateVisuals, OnlyTheShownStateAdvancesAndOnlyAnOwnEntryRestarts) {
    auto normal = BoxClip(100, 100);
    auto pressed = BoxClip(100, 100);
    StateView view(GfVec2(), GfVec2(100, 100));
    GfGuiStateAnimations& table = view.mainAnimations;
    table.SetState(ClipRef(normal.get(), "n.act"), kGfGuiStateNormal, GfPlayMode::Loop);
    table.SetState(ClipRef(pressed.get(), "p.act"), kGfGuiStatePressed, GfPlayMode::Loop);
    // Both players were stepped once when they were assigned. From here on the ticks go to the
    // pressed one, which reaches 0.099 while the normal one stays at 0.033.
    view.state = kGfGuiStatePressed;
    view.Tick();
    view.Tick();
    EXPECT_NEAR(table.ChosenPlayer(kGfGuiStatePressed)->GetCurrent()->GetTime(), 0.099f, 1e-5f);
    EXPECT_NEAR(table.ChosenPlayer(kGfGuiStateNormal)->GetCurrent()->GetTime(), 0.033f, 1e-5f);

    // Restarting sets the time to exactly 0, without the first step that an assignment makes.
    table.RestartState(kGfGuiStatePressed);
    EXPECT_EQ(table.ChosenPlayer(kGfGuiStatePressed)->GetCurrent()->GetTime(), 0.0f);
    // Restarting through the fallback would make the normal animation jump whenever a state
    // without graphics was entered.
    table.RestartState(kGfGuiStateHover);  // no entry of its own: the normal one runs on
    EXPECT_NEAR(table.ChosenPlayer(kGfGuiStateNormal)->GetCurrent()->GetTime(), 0.033f, 1e-5f);

    // The tick centres the shown player's bounds on the origin, then scales.
    table.scale = GfVec2(2, 2);
    view.Tick();
    // The clip is 100 x 100, so its centre (50, 50) goes to the origin. The corner (100, 100) is
    // first moved to (50, 50) and then doubled to (100, 100). Scaling before centring would give
    // another result.
    ExpectNear(table.transform.Apply(GfVec2(50, 50)), GfVec2(0, 0));
    ExpectNear(table.transform.Apply(GfVec2(100, 100)), GfVec2(100, 100));
}

TEST_F(GfGuiStateVisuals, StateAnimationsAreCentredAndFittedIntoTheRectangle) {
    struct Case {
        GfGuiFit mode;
        GfVec2 topLeft, bottomRight;  // where the clip's corners land in the control
    };
    // A 200 x 100 clip in a 100 x 100 control.
    const Case cases[] = {
        {GfGuiFit::Uniform, {0, 25}, {100, 75}},
        {GfGuiFit::Stretch, {0, 0}, {100, 100}},
        {GfGuiFit::None, {-50, 0}, {150, 100}},
    };
    auto clip = FaceClip(200, 100);
    for (const Case& c : cases) {
        GfGuiView view(GfVec2(), GfVec2(100, 100), 0, 0);
        view.mainAnimations.SetState(ClipRef(clip.get(), "face.act"), 0, GfPlayMode::Loop);
        view.mainAnimations.fitMode = c.mode;
        // The tick works out the player's transform, so it has to run before the drawing is
        // checked.
        view.Tick();
        canvas.Clear();
        view.Render();
        const auto draws = canvas.Of(GfRecordingCanvas::Kind::DrawImageRegion);
        ASSERT_EQ(draws.size(), 1u) << static_cast<int>(c.mode);
        const auto& d = draws[0];
        // The recorded rectangle is in the clip's space. Applying the transform recorded with the
        // call gives the place in the control.
        ExpectNear(d.transform.Apply(GfVec2(d.x, d.y)), c.topLeft);
        ExpectNear(d.transform.Apply(GfVec2(d.x + d.w, d.y + d.h)), c.bottomRight);
    }

    // A clip without a size draws nothing rather than an unbounded scale.
    auto flat = FaceClip(0, 0);
    GfGuiView view(GfVec2(), GfVec2(100, 100), 0, 0);
    view.mainAnimations.SetState(ClipRef(flat.get(), "flat.act"), 0, GfPlayMode::Loop);
    view.Tick();
    canvas.Clear();
    view.Render();
    EXPECT_TRUE(canvas.Of(GfRecordingCanvas::Kind::DrawImageRegion).empty());
}

TEST_F(GfGuiStateVisuals, TintsAndTheStateThatIsDrawn) {
    auto normal = FaceClip(100, 100);
    auto pressed = FaceClip(100, 100);
    StateView view(GfVec2(), GfVec2(100, 100));
    view.mainAnimations.SetState(ClipRef(normal.get(), "n.act"), kGfGuiStateNormal,
                                 GfPlayMode::Loop);
    view.mainAnimations.SetState(ClipRef(pressed.get(), "p.act"), kGfGuiStatePressed,
                                 GfPlayMode::Loop);
    view.tints.Set(kGfGuiStatePressed, GfColorRGBA(255, 0, 0, 255));
    view.defaultTint = GfColorRGBA(255, 255, 255, 128);
    // Each use clears the canvas, ticks and then renders, so that a state or tint changed just
    // before it has reached the player when the picture is recorded.
    auto drawnImage = [&] {
        canvas.Clear();
        view.Tick();
        view.Render();
        const auto draws = canvas.Of(GfRecordingCanvas::Kind::DrawImageRegion);
        EXPECT_EQ(draws.size(), 1u);
        // EXPECT_EQ does not stop the lambda, so an empty result must be handled here or draws[0]
        // would read past the end.
        return draws.empty() ? GfRecordingCanvas::Call() : draws[0];
    };
    // Each state shows its own player, tinted by its colour and the default tint.
    view.state = kGfGuiStatePressed;
    GfRecordingCanvas::Call call = drawnImage();
    // The colours multiply channel by channel: (255, 0, 0, 255) by (255, 255, 255, 128) gives
    // (255, 0, 0, 128).
    EXPECT_EQ(call.color, GfColorRGBA(255, 0, 0, 128));
    EXPECT_EQ(view.mainAnimations.ChosenPlayer(kGfGuiStatePressed)->GetTint(),
              GfColorRGBA(255, 0, 0, 128));
    view.state = kGfGuiStateHover;  // no entry: the normal player and colour
    call = drawnImage();
    EXPECT_EQ(call.color, GfColorRGBA(255, 255, 255, 128));
    EXPECT_TRUE(view.mainAnimations.ChosenPlayer(kGfGuiStateNormal)->IsTintEnabled());

    // A colour table that is off leaves the default tint alone.
    view.state = kGfGuiStatePressed;
    // The pressed entry is still red, but a table that is switched off is not consulted.
    view.tints.isEnabled = false;
    EXPECT_EQ(drawnImage().color, GfColorRGBA(255, 255, 255, 128));

    // Images take their own table's colour, or white when it is off; never the default tint.
    GfFakeImage image(10, 10);
    GfGuiImageSet images(&image);
    GfGuiColorSet colors;
    colors.Set(kGfGuiStatePressed, GfColorRGBA(0, 255, 0, 255));
    canvas.Clear();
    // An unusual canvas colour is set beforehand, so the last check can tell whether the draw
    // calls put it back.
    canvas.SetColor(GfColorRGBA(1, 1, 1, 1));
    view.DrawStateImage(images, colors, GfRect(1, 2, 3, 4));
    colors.isEnabled = false;
    view.DrawStateImage(images, colors, GfRect(1, 2, 3, 4));
    const GfRect source(5, 6, 7, 8);
    // With a source rectangle in pixels the call becomes a region draw, and the rectangle is
    // passed on unchanged.
    view.DrawStateImage(images, colors, GfRect(1, 2, 3, 4), &source);
    // Here the part is given in fractions of the image: (0.5, 0, 0.5, 1) of 10 x 10 becomes (5, 0,
    // 5, 10) in pixels.
    const GfRect half(0.5f, 0, 0.5f, 1);
    view.DrawStateImagePart(images, colors, GfRect(1, 2, 3, 4), &half);
    ASSERT_EQ(canvas.calls.size(), 4u);
    EXPECT_EQ(canvas.calls[0].color, GfColorRGBA(0, 255, 0, 255));
    EXPECT_EQ(canvas.calls[1].color, kGfGuiWhite);
    EXPECT_EQ(canvas.calls[2].kind, GfRecordingCanvas::Kind::DrawImageRegion);
    EXPECT_EQ(
        GfRect(canvas.calls[2].sx, canvas.calls[2].sy, canvas.calls[2].sw, canvas.calls[2].sh),
        source);
    EXPECT_EQ(
        GfRect(canvas.calls[3].sx, canvas.calls[3].sy, canvas.calls[3].sw, canvas.calls[3].sh),
        GfRect(5, 0, 5, 10));
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 1, 1, 1));
}

TEST_F(GfGuiStateVisuals, SizeSourcesFollowTheNormalStateGraphics) {
    auto clip = BoxClip(120, 40);
    GfGuiView view(GfVec2(), GfVec2(10, 10), 0, 0);
    view.mainAnimations.SetState(ClipRef(clip.get(), "c.act"), 0, GfPlayMode::Loop);
    view.SetSizeFromAnimation(&view.mainAnimations);
    // The 10 x 10 from the constructor is replaced during the call, without waiting for a tick.
    EXPECT_EQ(view.size, GfVec2(120, 40));
    EXPECT_EQ(view.localRect, GfRect(0, 0, 120, 40));  // applied and transformed at once

    // Again at every tick: the size follows the graphics.
    auto bigger = BoxClip(200, 50);
    view.mainAnimations.SetState(ClipRef(bigger.get(), "d.act"), 0, GfPlayMode::Loop);
    view.Tick();
    EXPECT_EQ(view.size, GfVec2(200, 50));

    // A null image leaves the size as it was; a later image sizes it.
    GfGuiImageSet images(nullptr);
    // A source whose image is null is still a source: it is kept and looked at again on later
    // ticks.
    view.SetSizeFromImage(&images);
    EXPECT_EQ(view.size, GfVec2(200, 50));
    EXPECT_EQ(view.sizeSource->isImage, 1);
    GfFakeImage image(64, 32);
    // The change is made in the set after it was handed over, and the next tick sees it. The
    // source therefore refers to the set and does not keep a copy of its image.
    images.Set(kGfGuiStateNormal, &image);
    view.Tick();
    EXPECT_EQ(view.size, GfVec2(64, 32));
    // A null set removes the source. The control then keeps the last size it was given and does
    // not return to an earlier one.
    view.SetSizeFromImage(nullptr);
    EXPECT_TRUE(view.sizeSource->IsEmpty());
    view.Tick();
    EXPECT_EQ(view.size, GfVec2(64, 32));
}

namespace {

// A 200 x 100 panel clip with a layer "title" (80 x 30, pivot (10, 5), at (60, 25), 30
// degrees, colour alpha given) and a layer "ghost" that is never visible.
std::unique_ptr<GfAnimationClip> PanelClip(int titleAlpha, int titleVisible,
                                           const char* rotation = "0.000000") {
    Key back;
    back.w = 200;
    back.h = 100;
    Key backEnd = back;
    // Each layer has equal keys at its start and at frame 24, so the ticks do not move anything
    // that a binding reads.
    backEnd.frame = 24;
    Key title;
    title.x = 60;
    title.y = 25;
    title.w = 80;
    title.h = 30;
    // The pivot is an offset inside the layer. The picture's top-left corner is therefore at (60 -
    // 10, 25 - 5) = (50, 20), not at (60, 25).
    title.pivotX = 10;
    title.pivotY = 5;
    title.alpha = titleAlpha;
    title.visible = titleVisible;
    title.rotation = rotation;
    Key titleEnd = title;
    titleEnd.frame = 24;
    Key ghost;
    ghost.visible = 0;
    Key ghostEnd = ghost;
    ghostEnd.frame = 24;
    // The header announces three layers and each layer line two keys, so adding a layer or a key
    // means changing these numbers too.
    return gf_anim_test::Parse(
        Lines({Header(3, 200, 100), LayerLine("back", "", 2), back.Line(), backEnd.Line(),
               LayerLine("title", "", 2), title.Line(), titleEnd.Line(), LayerLine("ghost", "", 2),
               ghost.Line(), ghostEnd.Line()}));
}

struct BoundPanel {
    GfSceneGUI root{GfVec2(0, 0), GfVec2(1024, 600), 0, 0};
    GfGuiView* panel = nullptr;
    GfGuiView* child = nullptr;

    // The panel is 400 x 200: its clip is drawn twice its size.
    BoundPanel(GfAnimationClip* clip, const char* element, int32_t flags, int32_t align) {
        panel = new GfGuiView(GfVec2(0, 0), GfVec2(400, 200), 0, 0);
        panel->mainAnimations.SetState(ClipRef(clip, "panel.act"), 0, GfPlayMode::Loop);
        root.AddChild(panel);
        // The 5 x 5 size is a placeholder that shows whether the binding has set the size.
        child = new GfGuiView(GfVec2(), GfVec2(5, 5), align, align);
        child->SetBinding(element, flags, GfVec2(1, 2));
        // The element name is looked up in the parent's animation, so the child must hang under
        // the panel and not directly under the root.
        panel->AddChild(child);
        // One tick of the whole tree brings the panel's clip up to date and applies the binding,
        // so the tests can read the results at once.
        root.Tick();
    }
};

}  // namespace

TEST_F(GfGuiStateVisuals, ABoundControlSitsOnItsElementScaledByTheParentsFit) {
    auto clip = PanelClip(255, 1);
    struct Case {
        int32_t align;
        GfVec2 position;  // the aligned point, plus the offset (1, 2)
        GfVec2 pivot;
    };
    // The panel doubles its clip, so the title's corner (50, 20) lands at (100, 40) with a size of
    // 160 x 60. Start adds only the offset and gives (101, 42). End adds the whole size, 100 + 160
    // + 1 = 261 and 40 + 60 + 2 = 102, and Center adds half of it. The pivot is the doubled (10,
    // 5) plus the same share of the size, so for End it is (20 + 160, 10 + 60).
    const Case cases[] = {
        {kGfGuiAlignStart, {101, 42}, {20, 10}},
        {kGfGuiAlignEnd, {261, 102}, {180, 70}},
        {kGfGuiAlignCenter, {181, 72}, {100, 40}},
    };
    for (const Case& c : cases) {
        BoundPanel bound(clip.get(), "title", GfGuiControl::kBindPosition | GfGuiControl::kBindSize,
                         c.align);
        SCOPED_TRACE(c.align);
        EXPECT_TRUE(bound.child->visibleByBinding);
        ExpectNear(bound.child->size, GfVec2(160, 60));
        ExpectNear(bound.child->position, c.position);
        ExpectNear(bound.child->pivot, c.pivot);
        // Whatever the alignment, the control covers the element's place.
        ExpectNear(bound.child->world.Apply(GfVec2(0, 0)), GfVec2(101, 42));
    }

    // Size only: the position stays; rotation and colour follow their flags.
    auto turned = PanelClip(128, 1, "30.000000");
    BoundPanel sized(
        turned.get(), "title",
        GfGuiControl::kBindSize | GfGuiControl::kBindRotation | GfGuiControl::kBindColor,
        kGfGuiAlignStart);
    // Without the position flag not even the binding's offset (1, 2) is applied.
    EXPECT_EQ(sized.child->position, GfVec2(0, 0));
    EXPECT_NEAR(sized.child->rotation, 30.0f, 1e-3f);
    // The layer's colour goes into the default tint, where its alpha of 128 then fades the
    // control's own animation.
    EXPECT_EQ(sized.child->defaultTint, GfColorRGBA(255, 255, 255, 128));
}

TEST_F(GfGuiStateVisuals, ABoundControlWithAnAnimationSizeKeepsItsProportions) {
    auto clip = PanelClip(255, 1);
    auto square = BoxClip(100, 100);
    GfSceneGUI root(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    GfGuiView* panel = new GfGuiView(GfVec2(0, 0), GfVec2(400, 200), 0, 0);
    panel->mainAnimations.SetState(ClipRef(clip.get(), "panel.act"), 0, GfPlayMode::Loop);
    root.AddChild(panel);
    GfGuiView* child = new GfGuiView(GfVec2(), GfVec2(), 0, 0);
    child->mainAnimations.SetState(ClipRef(square.get(), "sq.act"), 0, GfPlayMode::Loop);
    // The size source is what changes the outcome: with it, the element's rectangle is a box to
    // fit into and not the size to take.
    child->SetSizeFromAnimation(&child->mainAnimations);
    child->SetBinding("title", GfGuiControl::kBindSize, GfVec2());
    panel->AddChild(child);
    root.Tick();
    // The ratios are 160 / 100 = 1.6 and 60 / 100 = 0.6. The smaller one is used for both axes,
    // giving 60 x 60.
    ExpectNear(child->size, GfVec2(60, 60));  // 100 x 100 uniformly into 160 x 60
}

TEST_F(GfGuiStateVisuals, ABindingHidesItsControlWhileTheElementIsMissingOrInvisible) {
    auto shown = PanelClip(255, 1);
    auto hidden = PanelClip(255, 0);
    BoundPanel missing(shown.get(), "nothing", GfGuiControl::kBindPosition, 0);
    EXPECT_FALSE(missing.child->visibleByBinding);
    EXPECT_FALSE(missing.child->IsVisible());
    // A missing element hides the control but leaves its position alone, offset included.
    EXPECT_EQ(missing.child->position, GfVec2(0, 0));

    // No flags are set, so nothing is copied from the element, yet its visibility is still
    // followed.
    BoundPanel ghost(shown.get(), "ghost", 0, 0);
    EXPECT_FALSE(ghost.child->IsVisible());

    BoundPanel bound(hidden.get(), "title", GfGuiControl::kBindPosition, 0);
    EXPECT_FALSE(bound.child->IsVisible());
    // The new clip has the same layer name but shows it. The binding is worked out again at each
    // tick, so the control reappears without being bound anew.
    bound.panel->mainAnimations.SetState(ClipRef(shown.get(), "shown.act"), 0, GfPlayMode::Loop);
    bound.root.Tick();
    EXPECT_TRUE(bound.child->IsVisible());

    // A control whose parent shows no animation keeps what it had.
    BoundPanel bare(shown.get(), "title", GfGuiControl::kBindPosition, 0);
    // The entry is emptied directly, which leaves the panel without a player after the first tick
    // has already made the child visible.
    bare.panel->mainAnimations.entries[0].value.Reset();
    bare.child->position = GfVec2(7, 7);
    bare.root.Tick();
    EXPECT_EQ(bare.child->position, GfVec2(7, 7));
    EXPECT_TRUE(bare.child->IsVisible());
}

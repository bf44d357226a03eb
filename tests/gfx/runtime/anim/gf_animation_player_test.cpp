// The player: play once, loop and stepped sheets, fitting, layer matrices, drawing through
// the canvas, and callbacks that change the player while it steps.
#include "gfx/runtime/anim/gf_animation_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

using namespace gf_anim_test;  // clip text helpers
using Kind = GfRecordingCanvas::Kind;

// Drives a player through small clips and checks its time, scale, layer matrices, recorded draw
// calls and callbacks. A typical test writes Key lines into clip text, parses it, adds the clip
// under a name with a play mode, and calls Play. Play alone already sets the time, the layout and
// the layer states, so many checks need no Update. Drawing goes to whichever canvas is installed,
// here a recording one that keeps its calls until it is cleared. The later tests replace or
// release the player's animations, and the player itself, while a step is running.
class Owner : public GfAnimationOwner {
public:
    explicit Owner(GfVec2 s) : size(s) {}
    GfVec2 GetSize() const override { return size; }
    // Writable, since the fitting test resizes the owner after Play and then asks for a new
    // layout.
    GfVec2 size;
};

// Images come from the fake loader: "sheet.png" is a 4 x 1 sheet of 64 x 16.
class GfPlayer : public gf_anim_test::FakeImages {
protected:
    void SetUp() override {
        gf_anim_test::FakeImages::SetUp();
        // The key is the full path, while the clip text names just "sheet.png": the folder and
        // screen variant are put in front before the image is asked for.
        sizes["screen/high/gui/a/sheet.png"] = {64, 16};
        sizes["screen/high/gui/a/tiny.png"] = {8, 2};
    }

    // One layer "a" showing `image` from frame 0 to `frames`, size 100 x 100.
    static std::unique_ptr<GfAnimationClip> Simple(int frames, const char* image = "\"sheet.png\"",
                                                   int width = 100, int height = 100) {
        // Both keyframes are equal but for the frame, so the pose stays constant and only time
        // matters. At 24 frames per second, 24 frames last 1 s.
        Key first, last;
        // The image value carries its own quotes, because it goes into the clip text as written; a
        // pair of quotes with nothing between them means no image.
        first.image = last.image = image;
        last.frame = frames;
        return Parse(
            Lines({Header(1, width, height), LayerLine("a", "", 2), first.Line(), last.Line()}));
    }

    // Calls pile up across draws, so a test that draws more than once clears it in between.
    GfRecordingCanvas canvas;
};

TEST_F(GfPlayer, OnceStopsOnItsLastPoseWhichStaysOnScreen) {
    const auto clip = Simple(24);
    GfAnimationPlayer player;
    ASSERT_NE(player.AddAnimation("main", clip.get(), GfPlayMode::Once), nullptr);
    player.Play("main");
    EXPECT_TRUE(player.IsPlaying());
    // The third step would reach 1.2 s and is cut to the clip's 1.0 s. Playing ends in that same
    // step, and the fourth one changes nothing.
    const float times[] = {0.4f, 0.8f, 1.0f, 1.0f};
    const bool playing[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        player.Update(0.4f);
        EXPECT_NEAR(player.GetCurrent()->GetTime(), times[i], 1e-6f);
        EXPECT_EQ(player.IsPlaying(), playing[i]);
    }
    GfScopedCanvas installed(&canvas);
    player.Draw();
    // The animation has finished but is still current, so its last pose is drawn.
    EXPECT_EQ(canvas.Of(Kind::DrawImageRegion).size(), 1u);

    // An unknown name changes nothing; Stop shows nothing.
    player.Play("other");
    // The finished animation stays current after the failed Play.
    EXPECT_EQ(player.GetCurrent(), player.GetAnimation("main"));
    player.Stop();
    EXPECT_EQ(player.GetCurrent(), nullptr);
    EXPECT_FALSE(player.IsPlaying());
    // Removes the earlier draw, so that any call left afterwards comes from the Draw after Stop.
    canvas.Clear();
    player.Draw();
    EXPECT_TRUE(canvas.calls.empty());
}

// Target for a delegate, which binds an object and a member function; the object has to exist for
// as long as the callback may fire.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST_F(GfPlayer, ZeroLengthAnimationIsSteppedOnceThenStops) {
    // A single keyframe at frame 0 makes a clip of length 0.
    Key only;
    const auto clip = Parse(Lines({Header(1), LayerLine("a", "", 1), only.Line()}));
    GfAnimationPlayer player;
    GfAnimation* animation = player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    Counter counter;
    animation->AddCallbackAtTime(0.0f, GfDelegate<void>(&counter, &Counter::Hit));
    player.Play("main");
    // Finished as soon as it is played, before any step. The first Update must still run, or the
    // callback at time 0 would not fire.
    EXPECT_TRUE(animation->IsFinished());
    player.Update(0.033f);
    player.Update(0.033f);
    // One call after two updates: the second step does not fire the callback again.
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(GfPlayer, LoopKeepsPlayingAndStartTimeIsBoundedByTheMode) {
    const auto clip = Simple(24);
    GfAnimationPlayer player;
    player.AddAnimation("loop", clip.get(), GfPlayMode::Loop);
    player.AddAnimation("once", clip.get(), GfPlayMode::Once);
    player.Play("loop", 2.25f);
    // The clip lasts 1 s, so looping wraps 2.25 to 0.25.
    EXPECT_NEAR(player.GetCurrent()->GetTime(), 0.25f, 1e-6f);
    for (int i = 0; i < 10; ++i) {
        player.Update(0.3f);
    }
    EXPECT_TRUE(player.IsPlaying());
    // The tolerance is wider than above because ten additions of 0.3 gather rounding error.
    EXPECT_NEAR(player.GetCurrent()->GetTime(), 0.25f, 1e-4f);  // 3.25 s wrapped
    player.Play("once", 7.0f);
    // Playing once limits the start to the end of the clip instead of wrapping: 7.0 becomes 1.0.
    EXPECT_EQ(player.GetCurrent()->GetTime(), 1.0f);
    player.Stop();
    player.Play("once", 0.0f, true);  // not started: stepping does nothing
    player.Update(0.5f);
    EXPECT_EQ(player.GetCurrent()->GetTime(), 0.0f);
}

TEST_F(GfPlayer, SpriteSheetStepsThroughItsCellsInsetByAPixel) {
    Key first, last;
    first.image = last.image = "\"sheet.png\"";
    first.columns = last.columns = 4;
    // The cell runs from 0 to 3 over 24 frames and is truncated, so each cell but the last is
    // shown for a third of a second.
    last.cell = 3;
    last.frame = 24;
    const auto clip = Parse(Lines({Header(1), LayerLine("a", "", 2), first.Line(), last.Line()}));
    GfAnimationPlayer player;
    player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    GfScopedCanvas installed(&canvas);
    // At 0.4 s the cell is 3 x 0.4 = 1.2, cut to 1, and the source starts at 1 x 16 + 1 = 17. The
    // last cell appears only at the very end, 1.0 s.
    const struct {
        float time;
        float sourceX;  // cell x 16 + 1
    } steps[] = {{0.2f, 1.0f}, {0.4f, 17.0f}, {0.7f, 33.0f}, {1.0f, 49.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        // Playing the same name again moves it to the given time, and the pose is ready to draw
        // without an Update.
        player.Play("main", s.time);
        canvas.Clear();
        player.Draw();
        const auto drawn = canvas.Of(Kind::DrawImageRegion);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].sx, s.sourceX);
        EXPECT_EQ(drawn[0].sy, 1.0f);
        // A pixel is taken off both sides of the 16-pixel cell: 16 - 2 = 14.
        EXPECT_EQ(drawn[0].sw, 14.0f);
        EXPECT_EQ(drawn[0].sh, 14.0f);
    }
    // Cells under 3 px keep their pixels on that axis: 8 x 2 in 4 columns is 2 x 2.
    Key t;
    t.image = "\"tiny.png\"";
    t.columns = 4;
    t.cell = 1;
    const auto small = Parse(Lines({Header(1), LayerLine("a", "", 1), t.Line()}));
    player.AddAnimation("tiny", small.get(), GfPlayMode::Once);
    player.Play("tiny");
    canvas.Clear();
    player.Draw();
    const auto drawn = canvas.Of(Kind::DrawImageRegion);
    ASSERT_EQ(drawn.size(), 1u);
    // Cell 1 starts at 1 x 2. Taking a pixel off both sides would leave a width of 2 - 2 = 0, so
    // nothing is taken off.
    EXPECT_EQ(drawn[0].sx, 2.0f);
    EXPECT_EQ(drawn[0].sy, 0.0f);
    EXPECT_EQ(drawn[0].sw, 2.0f);
    EXPECT_EQ(drawn[0].sh, 2.0f);
}

TEST_F(GfPlayer, FitModesScaleTheClipToItsOwner) {
    // Clip 100 x 100 with anchor (10, 20); owner 200 x 100.
    const std::string text =
        Lines({"1,24,1,1,100,100,10,20,0,0,100,100,1", LayerLine("a", "", 1), Key().Line()});
    const auto clip = Parse(text);
    // The owner is 200 / 100 = 2 times the clip's width and 100 / 100 = 1 times its height.
    // Uniform takes the smaller ratio, Width and Height use their own ratio on both axes, and
    // Stretch keeps the two apart. A value outside the enumeration gives (1, 1) here.
    const struct {
        GfAnimationFit fit;
        GfVec2 scale;
    } cases[] = {
        {GfAnimationFit::Uniform, GfVec2(1, 1)}, {GfAnimationFit::Width, GfVec2(2, 2)},
        {GfAnimationFit::Height, GfVec2(1, 1)},  {GfAnimationFit::Stretch, GfVec2(2, 1)},
        {GfAnimationFit::None, GfVec2(1, 1)},    {static_cast<GfAnimationFit>(9), GfVec2(1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fit));
        // Each row gets its own owner and player, so no target size or scale carries over from the
        // mode before.
        Owner owner(GfVec2(200, 100));
        GfAnimationPlayer player(&owner);
        // Set before Play, whose layout already has to use this mode.
        player.SetFitMode(c.fit);
        player.AddAnimation("main", clip.get(), GfPlayMode::Once);
        player.Play("main");
        EXPECT_EQ(player.GetScale(), c.scale);
        EXPECT_EQ(player.GetTargetSize(), GfVec2(100 * c.scale.x, 100 * c.scale.y));
        // The anchor is the local origin, so the box starts at minus the anchor, scaled. For Width
        // that is (-20, -40) with a size of 200 x 200.
        EXPECT_EQ(player.GetLocalBounds(),
                  GfRect(-10 * c.scale.x, -20 * c.scale.y, 100 * c.scale.x, 100 * c.scale.y));
    }
    // A resized owner is followed at the next layout.
    Owner owner(GfVec2(200, 100));
    GfAnimationPlayer player(&owner);
    player.SetFitMode(GfAnimationFit::Stretch);
    player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    player.Play("main");
    owner.size = GfVec2(50, 300);
    player.UpdateLayout();
    // 50 / 100 = 0.5 across and 300 / 100 = 3 down, without playing the clip again.
    EXPECT_EQ(player.GetScale(), GfVec2(0.5f, 3.0f));
}

TEST_F(GfPlayer, WithoutOwnerTheFirstClipsSizeIsKept) {
    const auto big = Simple(24, "\"\"", 100, 100);
    const auto half = Simple(24, "\"\"", 50, 50);
    GfAnimationPlayer player;
    player.AddAnimation("big", big.get(), GfPlayMode::Once);
    player.AddAnimation("half", half.get(), GfPlayMode::Once);
    // With no owner and no target size set, the first clip played supplies the target, 100 x 100.
    player.Play("big");
    EXPECT_EQ(player.GetScale(), GfVec2(1, 1));
    player.Play("half");
    EXPECT_EQ(player.GetTargetSize(), GfVec2(100, 100));
    // The target stays at 100 x 100, so the 50 x 50 clip is doubled.
    EXPECT_EQ(player.GetScale(), GfVec2(2, 2));
    EXPECT_EQ(player.GetLocalBounds(), GfRect(0, 0, 50, 50));  // fitting needs an owner
    // A size set by hand replaces the one kept from the first clip: 25 / 50 = 0.5 and 100 / 50 = 2
    // after the next layout.
    player.SetTargetSize(GfVec2(25, 100));
    player.UpdateLayout();
    EXPECT_EQ(player.GetScale(), GfVec2(0.5f, 2));
}

TEST_F(GfPlayer, ClipWithoutSizeScalesByOneOrByItsOwnScale) {
    // Size 0 x 40, clip scale (3, 5).
    const auto clip =
        Parse(Lines({"1,24,3,5,0,40,0,0,0,0,0,40,1", LayerLine("a", "", 1), Key().Line()}));
    // Against a target the axis without size scales by 1, not without bound.
    GfAnimationPlayer sized;
    // Given before Play, so the clip's own size does not become the target.
    sized.SetTargetSize(GfVec2(200, 80));
    sized.AddAnimation("main", clip.get(), GfPlayMode::Once);
    sized.Play("main");
    EXPECT_EQ(sized.GetScale(), GfVec2(1, 2));
    GfTransform2D m;
    ASSERT_TRUE(sized.GetLayerMatrix("a", m));
    // 80 / 40 = 2 on the axis that has a size. The clip's own scale (3, 5) plays no part here.
    EXPECT_EQ(m, GfTransform2D::Scaling(1, 2));

    // With the clip's own size as the target, zero on an axis, the clip's scale applies.
    GfAnimationPlayer own;
    own.AddAnimation("main", clip.get(), GfPlayMode::Once);
    own.Play("main");
    // GetScale reports the fitted scale and stays at 1, while the layer matrix below carries the
    // clip's (3, 5). The two are not interchangeable in this case.
    EXPECT_EQ(own.GetScale(), GfVec2(1, 1));
    ASSERT_TRUE(own.GetLayerMatrix("a", m));
    EXPECT_EQ(m, GfTransform2D::Scaling(3, 5));
}

// A parent layer at (100, 50) turned 90 degrees, a child at (1, 0) with pivot (16, 16), the
// clip stretched by 2: the child's origin is Scale(Parent((1, 0))) = 2 x (100, 51).
TEST_F(GfPlayer, LayerMatrixIsScaleThenParentThenPositionThenRotation) {
    Key parent;
    parent.x = 100;
    parent.y = 50;
    // Rotation is held as text and written in degrees, while GetLayerAngle answers in radians.
    parent.rotation = "90.0";
    Key child;
    child.x = 1;
    child.w = 32;
    child.h = 32;
    child.pivotX = 16;
    child.pivotY = 16;
    // The second layer finds its parent by the name "arm".
    const auto clip = Parse(Lines({Header(2), LayerLine("arm", "", 1), parent.Line(),
                                   LayerLine("hand", "arm", 1), child.Line()}));
    Owner owner(GfVec2(200, 200));
    GfAnimationPlayer player(&owner);
    player.SetFitMode(GfAnimationFit::Stretch);
    player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    player.Play("main");

    GfVec2 at;
    ASSERT_TRUE(player.GetLayerPosition("hand", at));
    EXPECT_NEAR(at.x, 200.0f, 1e-3f);
    EXPECT_NEAR(at.y, 102.0f, 1e-3f);
    // The hand has no rotation of its own; the 90 degrees come from the arm.
    EXPECT_NEAR(player.GetLayerAngle("hand"), 1.5707964f, 1e-5f);
    EXPECT_NEAR(player.GetLayerAngle("arm"), 1.5707964f, 1e-5f);
    // An unknown layer gives 0, the same as a layer that is not turned. GetLayerPosition does tell
    // the two apart, by returning false.
    EXPECT_EQ(player.GetLayerAngle("nothing"), 0.0f);
    EXPECT_FALSE(player.GetLayerPosition("nothing", at));

    GfAnimationPlayer::LayerState hand;
    ASSERT_TRUE(player.GetLayerState("hand", hand));
    EXPECT_TRUE(hand.active);
    // (-16, -16) -> moved to (-15, -16) -> turned to (16, -15) -> (116, 35) -> x2.
    const GfVec2 want[4] = {GfVec2(232, 70), GfVec2(232, 134), GfVec2(168, 134), GfVec2(168, 70)};
    // The corners go around the layer from its top left: then top right, bottom right, bottom
    // left. The second one starts at (16, -16), moves to (17, -16), turns to (16, 17), lands at
    // (116, 67) and doubles to (232, 134).
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(hand.corners[i].x, want[i].x, 1e-3f);
        EXPECT_NEAR(hand.corners[i].y, want[i].y, 1e-3f);
    }
}

TEST_F(GfPlayer, DrawsEachPosedVisibleLayerThroughTheTransformInForce) {
    // a0 and a1 differ only in their frame, 0 and 24, so layer "a" has the same pose at any time
    // in between.
    Key a0, a1, b0, hidden, early;
    a0.image = a1.image = "\"sheet.png\"";
    a0.columns = a1.columns = 4;
    a0.cell = a1.cell = 2;
    a0.x = a1.x = 30;
    a0.pivotX = a1.pivotX = 5;
    a0.pivotY = a1.pivotY = 6;
    a0.w = a1.w = 20;
    a0.h = a1.h = 10;
    a0.blend = a1.blend = 2;
    a0.red = a1.red = 200;
    a1.frame = 24;
    b0.image = "\"\"";  // posed, no image: nothing drawn
    b0.frame = 0;
    hidden.visible = 0;
    hidden.image = "\"sheet.png\"";
    early.image = "\"sheet.png\"";  // ends at frame 0
    const auto clip = Parse(Lines({Header(4), LayerLine("a", "", 2), a0.Line(), a1.Line(),
                                   LayerLine("b", "", 1), b0.Line(), LayerLine("hidden", "", 1),
                                   hidden.Line(), LayerLine("early", "", 1), early.Line()}));
    GfAnimationPlayer player;
    player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    player.Play("main");
    // The first Play gives "early" an active state at frame 0. This one moves to frame 12, where
    // the flag must be cleared although the state can still be found.
    player.Play("main", 0.5f);
    GfAnimationPlayer::LayerState state;
    ASSERT_TRUE(player.GetLayerState("early", state));
    EXPECT_FALSE(state.active);  // past its last keyframe

    GfScopedCanvas installed(&canvas);
    const GfTransform2D outer = GfTransform2D::Translation(7, 9);
    // Transform, colour and blend mode get unusual values first, so that the checks after Draw can
    // tell whether each was put back.
    canvas.SetTransform(outer);
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    canvas.SetBlendMode(3);
    player.Draw();
    const auto drawn = canvas.Of(Kind::DrawImageRegion);
    ASSERT_EQ(drawn.size(), 1u);
    const GfRecordingCanvas::Call& call = drawn[0];
    ASSERT_NE(call.image, nullptr);
    EXPECT_EQ(call.image->GetWidth(), 64);
    EXPECT_EQ(call.x, -5.0f);  // the pivot lands on the position
    EXPECT_EQ(call.y, -6.0f);
    EXPECT_EQ(call.w, 20.0f);
    EXPECT_EQ(call.h, 10.0f);
    EXPECT_EQ(call.sx, 33.0f);  // cell 2 of 4 x 1 on 64 x 16: (32, 0, 16, 16) inset
    EXPECT_EQ(call.sy, 1.0f);
    EXPECT_EQ(call.sw, 14.0f);
    EXPECT_EQ(call.sh, 14.0f);
    EXPECT_EQ(call.blendMode, 2);
    EXPECT_EQ(call.color, GfColorRGBA(200, 255, 255, 255));
    // The layer matrix first, then the transform that was in force.
    EXPECT_EQ(call.transform, GfTransform2D::Translation(37, 9));
    // Draw leaves the canvas as it found it, so whatever is drawn next is not affected by the last
    // layer.
    EXPECT_EQ(canvas.GetTransform(), outer);
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(canvas.GetBlendMode(), 3);

    // The tint multiplies each channel, with 255 standing for 1: 200 x 128 / 255 = 100.4, drawn as
    // 100. Alpha is multiplied as well, so 128 there halves the opacity. The last row would make
    // the layer vanish, but the tint is switched off and the layer's own colour comes through.
    const struct {
        GfColorRGBA tint;
        bool enabled;
        GfColorRGBA drawn;
    } tints[] = {
        {GfColorRGBA(128, 128, 128, 255), true, GfColorRGBA(100, 128, 128, 255)},
        {GfColorRGBA(255, 255, 255, 255), true, GfColorRGBA(200, 255, 255, 255)},
        {GfColorRGBA(0, 10, 255, 128), true, GfColorRGBA(0, 10, 255, 128)},
        {GfColorRGBA(0, 0, 0, 0), false, GfColorRGBA(200, 255, 255, 255)},
    };
    for (const auto& t : tints) {
        // The tint is read while drawing, so a change shows at the next Draw without another Play
        // or Update.
        player.SetTint(t.tint);
        player.SetTintEnabled(t.enabled);
        canvas.Clear();
        player.Draw();
        ASSERT_EQ(canvas.Of(Kind::DrawImageRegion).size(), 1u);
        EXPECT_EQ(canvas.Of(Kind::DrawImageRegion)[0].color, t.drawn);
    }
}

TEST_F(GfPlayer, LayerStateOfTheLowestIndexActiveOrNot) {
    // Two layers share the name "twin". The first has one keyframe, at frame 0, and the second
    // reaches frame 12, so at 0.5 s only the second has a pose.
    Key first, late;
    first.x = 1;
    late.x = 2;
    late.frame = 12;
    const auto clip = Parse(Lines({Header(2), LayerLine("twin", "", 1), first.Line(),
                                   LayerLine("twin", "", 2), Key().Line(), late.Line()}));
    GfAnimationPlayer player;
    player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    player.Play("main");
    GfAnimationPlayer::LayerState state;
    ASSERT_TRUE(player.GetLayerState("twin", state));
    EXPECT_EQ(state.keyframe.position.x, 1.0f);
    player.Play("main", 0.5f);  // the first has no pose now; its old state is still found
    ASSERT_TRUE(player.GetLayerState("twin", state));
    // The lookup does not move on to the active twin, whose x would be 2. A caller has to check
    // the active flag before relying on the keyframe, which may be an old one.
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.keyframe.position.x, 1.0f);
}

// Keyframes "hit" at frames 6 and 18 and "swap" at 12 of a 1 s clip.
struct Script {
    // Both pointers are borrowed and have to be set before Swap can run.
    GfAnimationPlayer* player = nullptr;
    GfAnimationClip* next = nullptr;
    std::vector<std::string> log;
    void Quarter() { log.push_back("0.25s"); }
    void Hit() { log.push_back("hit"); }
    void End() { log.push_back("end"); }
    void NextEnd() { log.push_back("next end"); }
    // Replaces the running animation under its own name and plays the new one.
    void Swap() {
        log.push_back("swap");
        // Runs inside the Update of the animation it replaces, so the player has to keep the old
        // one alive until that step has returned.
        GfAnimation* fresh = player->AddAnimation("main", next, GfPlayMode::Once);
        // Added before Play, so the end callback is in place before the new animation takes its
        // first step.
        fresh->AddCallbackAtEnd(GfDelegate<void>(this, &Script::NextEnd));
        player->Play("main");
    }
};

TEST_F(GfPlayer, CallbacksFireOnceEachInOrderAndMayReplaceTheAnimation) {
    const auto clip = Parse(
        Lines({Header(1), LayerLine("a", "", 5), Key::At(0).Line(), Key::At(6, "\"hit\"").Line(),
               Key::At(12, "\"swap\"").Line(), Key::At(18, "\"hit\"").Line(), Key::At(24).Line()}));
    const auto next = Simple(12);
    // Made with new and given up through Release at the end, because the player counts its
    // references.
    auto* player = new GfAnimationPlayer;
    Script script;
    script.player = player;
    script.next = next.get();
    GfAnimation* first = player->AddAnimation("main", clip.get(), GfPlayMode::Once);
    // Frame 6 is 6 / 24 = 0.25 s, the same moment as the timed callback added next. Both come due
    // in the step from 0.2 to 0.3 s, and the log expects "hit" first.
    first->AddCallbackAtKeyframe("hit", GfDelegate<void>(&script, &Script::Hit));
    first->AddCallbackAtTime(0.25f, GfDelegate<void>(&script, &Script::Quarter));
    first->AddCallbackAtEnd(GfDelegate<void>(&script, &Script::End));
    player->Play("main");
    for (int i = 0; i < 6; ++i) {  // to 0.6 s: past the swap
        player->Update(0.1f);
    }
    EXPECT_EQ(script.log, (std::vector<std::string>{"hit", "0.25s"}));
    // The first run passed "swap" with no callback on it, so nothing was replaced and this pointer
    // is still good.
    first->AddCallbackAtKeyframe("swap", GfDelegate<void>(&script, &Script::Swap));
    // Starting at 0.45 s puts "hit" at 0.25 s behind, and the next step to 0.55 s crosses "swap"
    // at 0.5 s.
    player->Play("main", 0.45f);
    player->Update(0.1f);  // swaps inside the first animation's own step
    EXPECT_NE(player->GetCurrent(), nullptr);
    // From here on the test does not touch the first animation again, as the Play inside Swap
    // ended its time as the current one.
    EXPECT_EQ(player->GetCurrent()->GetClip(), next.get());
    // The new clip lasts 12 / 24 = 0.5 s, so 0.8 s of steps pass its end, and the log must show
    // that end once.
    for (int i = 0; i < 8; ++i) {
        player->Update(0.1f);
    }
    // The replaced animation falls silent: its second "hit" at 0.75 s and its "end" are missing
    // from the log.
    EXPECT_EQ(script.log, (std::vector<std::string>{"hit", "0.25s", "swap", "next end"}));
    EXPECT_FALSE(player->IsPlaying());
    player->Release();
}

TEST_F(GfPlayer, ReplacedCurrentAnimationLastsUntilTheNextPlay) {
    const auto clip = Simple(24);
    GfAnimationPlayer player;
    GfAnimation* old = player.AddAnimation("main", clip.get(), GfPlayMode::Loop);
    player.Play("main");
    GfAnimation* fresh = player.AddAnimation("main", clip.get(), GfPlayMode::Once);
    EXPECT_EQ(player.GetAnimation("main"), fresh);
    // The name already leads to the new animation, while the old one stays current.
    EXPECT_EQ(player.GetCurrent(), old);
    player.Update(0.5f);  // still the old one, still alive
    // Reads through the old pointer on purpose: it has to stay valid until the next Play, and is
    // not used after that.
    EXPECT_EQ(old->GetMode(), GfPlayMode::Loop);
    player.Play("main");
    EXPECT_EQ(player.GetCurrent(), fresh);
    // Replacing one that is not current frees it at once; null clips add nothing.
    player.AddAnimation("other", clip.get(), GfPlayMode::Once);
    player.AddAnimation("other", clip.get(), GfPlayMode::Loop);
    // A null clip returns null and leaves no entry under the name.
    EXPECT_EQ(player.AddAnimation("none", nullptr, GfPlayMode::Once), nullptr);
    EXPECT_EQ(player.GetAnimation("none"), nullptr);
}

// The only holder lets go from inside a callback: the player finishes its step, then goes
// (a sanitizer build sees any use after that, and a leak if it never went).
struct Holder {
    // The one reference to the player; resetting it during a step would destroy the player at once
    // if the step did not hold on to it.
    GfRef<GfAnimationPlayer> player;
    void Drop() { player.Reset(); }
};

TEST_F(GfPlayer, PlayerReleasedFromItsOwnCallbackFinishesTheStep) {
    const auto clip = Simple(24);
    Holder holder;
    holder.player = GfRef<GfAnimationPlayer>(new GfAnimationPlayer);
    // A plain pointer for the calls below, since the holder's reference becomes empty halfway
    // through Update.
    GfAnimationPlayer* player = holder.player.Get();
    GfAnimation* animation = player->AddAnimation("main", clip.get(), GfPlayMode::Once);
    // 0.1 s lies inside the single step from 0 to 0.2 s, so the release happens while Update is
    // still running.
    animation->AddCallbackAtTime(0.1f, GfDelegate<void>(&holder, &Holder::Drop));
    player->Play("main");
    player->Update(0.2f);
    // Only the holder is checked, because the player may no longer be used once Update has
    // returned.
    EXPECT_FALSE(holder.player);
}

TEST_F(GfPlayer, ImageAnimationsAndSkins) {
    GfFakeImage image(40, 20);
    GfAnimationPlayer player;
    // This overload builds a clip around a single image, and the animation owns that clip, so the
    // test has none to keep alive.
    GfAnimation* animation = player.AddAnimation("idle", &image, "screen/high/gui/a/sheet.png",
                                                 0.0f, GfPlayMode::Once, "winter");
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->OwnsClip());
    EXPECT_EQ(player.GetSkinHash(), GfHashString("winter"));
    // The skin becomes a folder in front of the file name, and this skinned path is the last one
    // the loader was asked for.
    EXPECT_EQ(asked.back(), "screen/high/gui/a/winter/sheet.png");
    player.Play("idle");
    // The bounds come from the 40 x 20 image passed in, not from the 64 x 16 size registered for
    // the path.
    EXPECT_EQ(player.GetLocalBounds(), GfRect(0, 0, 40, 20));
    GfScopedCanvas installed(&canvas);
    player.Draw();
    const auto drawn = canvas.Of(Kind::DrawImageRegion);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_NE(drawn[0].image, nullptr);
    // The image is drawn at the clip's full size, right after Play and without an Update.
    EXPECT_EQ(drawn[0].w, 40.0f);
    EXPECT_EQ(drawn[0].h, 20.0f);
}

}  // namespace

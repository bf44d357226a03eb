// Buttons and check buttons: the press cycle and its states, when the click is reported, the
// click sound through the real mixer, toggling, and what a button draws in each state.
#include "gfx/runtime/gui/gf_gui_button.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"

using gf_gui_test::ClipRef;
using gf_gui_test::Log;
using gf_gui_test::Recorder;

namespace {

// A root with one button at (100, 100), 80 x 40; presses at (120, 110) are inside it.
struct OneButton {
    explicit OneButton(bool check = false) {
        gf_gui_test::SetStep(33);
        button = check
                     ? GfGuiCheckButton::Create(GfVec2i(100, 100), GfVec2i(80, 40), &recorder, 0, 0)
                     : GfGuiButton::Create(GfVec2i(100, 100), GfVec2i(80, 40), &recorder, 0, 0);
        button->name = "ok";
        root.AddChild(button);
    }
    bool Down(int32_t x = 120, int32_t y = 110, bool right = false) {
        return root.DispatchPointerDown(x, y, right);
    }
    bool Move(int32_t x, int32_t y) { return root.DispatchPointerMove(x, y, false); }
    bool Up(int32_t x = 120, int32_t y = 110, bool right = false) {
        return root.DispatchPointerUp(x, y, right);
    }
    GfGuiCheckButton* Check() { return static_cast<GfGuiCheckButton*>(button); }

    Recorder recorder;
    GfSceneGUI root{GfVec2(0, 0), GfVec2(1024, 600), 0, 0};
    GfGuiButton* button = nullptr;
};

}  // namespace

TEST(GfGuiButtonPress, DownAndUpInsideClickOnceAtTheNextTick) {
    OneButton t;
    EXPECT_EQ(t.button->GetState(), kGfGuiStateNormal);
    EXPECT_TRUE(t.Down());
    EXPECT_EQ(t.button->GetState(), kGfGuiStatePressed);
    EXPECT_TRUE(t.Move(500, 500));  // a pressed button keeps every move
    EXPECT_TRUE(t.Move(130, 110));
    EXPECT_TRUE(t.Up());
    EXPECT_TRUE(t.button->clickPending);
    EXPECT_EQ(t.button->GetState(), kGfGuiStatePressed);  // until the click is reported
    EXPECT_TRUE(t.recorder.log.empty());
    t.root.Tick();
    EXPECT_EQ(t.recorder.log, (Log{"click ok"}));
    EXPECT_TRUE(t.button->clickFired);
    EXPECT_EQ(t.button->GetState(), kGfGuiStateNormal);
    t.root.Tick();
    EXPECT_FALSE(t.button->clickFired);
    EXPECT_EQ(t.recorder.log.size(), 1u);

    // The right button presses it too.
    EXPECT_TRUE(t.Down(120, 110, true));
    EXPECT_TRUE(t.Up(120, 110, true));
    t.root.Tick();
    EXPECT_EQ(t.recorder.log.size(), 2u);
}

TEST(GfGuiButtonPress, ReleasesThatDoNotCountGoOnToTheScene) {
    OneButton t;
    // Down inside, out, up outside: no click, the release is not taken.
    EXPECT_TRUE(t.Down());
    EXPECT_FALSE(t.Up(10, 10));
    EXPECT_FALSE(t.button->pressed);
    // Up inside without a press first.
    EXPECT_FALSE(t.Up());
    // A press outside is not taken.
    EXPECT_FALSE(t.Down(10, 10));
    t.root.Tick();
    EXPECT_TRUE(t.recorder.log.empty());

    // A second press while a click is pending is taken and changes nothing.
    EXPECT_TRUE(t.Down());
    EXPECT_TRUE(t.Up());
    EXPECT_TRUE(t.Down());
    EXPECT_FALSE(t.button->pressed);
    EXPECT_FALSE(t.Up());
    t.root.Tick();
    EXPECT_EQ(t.recorder.log, (Log{"click ok"}));
}

TEST(GfGuiButtonPress, ClicksReachTheHandlerInTheGuiTickOfTheStepOfTheRelease) {
    class ButtonScene : public GfScene, public GfGuiEventHandler {
    public:
        ButtonScene() {
            delete gui;
            gui = new GfSceneGUI(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
            button = GfGuiButton::Create(GfVec2i(100, 100), GfVec2i(80, 40), this, 0, 0);
            gui->AddChild(button);
        }
        void OnClick(GfGuiControl* control) override {
            log.push_back(control == button && button->GetState() == kGfGuiStateNormal
                              ? "click, released"
                              : "click, wrong state");
        }
        void OnPointerUp(int32_t, int32_t, int32_t) override { log.push_back("scene up"); }
        void Update() override { log.push_back("update"); }
        GfGuiButton* button;
        Log log;
    };
    gf_gui_test::SetStep(33);
    ButtonScene scene;
    scene.QueuePointerEvent(120, 110, 0, GfScene::kPointerDown);
    scene.QueuePointerEvent(120, 110, 0, GfScene::kPointerUp);
    scene.QueuePointerEvent(120, 110, 0, GfScene::kPointerUp);  // not pressed: the scene's
    scene.Tick();
    EXPECT_EQ(scene.log, (Log{"scene up", "click, released", "update"}));
}

TEST(GfGuiButtonPress, WithoutHandlerTheClickStillFires) {
    GfSceneGUI root(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    GfGuiButton* button = GfGuiButton::Create(GfVec2(0, 0), GfVec2(50, 50), nullptr, 0, 0);
    root.AddChild(button);
    ASSERT_TRUE(root.DispatchPointerDown(10, 10, false));
    ASSERT_TRUE(root.DispatchPointerUp(10, 10, false));
    root.Tick();
    EXPECT_TRUE(button->clickFired);
}

TEST(GfGuiButtonPress, AClickDelayCountsTheSteps) {
    OneButton t;
    t.button->clickDelayMs = 100;
    t.Down();
    t.Up();
    t.root.Tick();
    t.root.Tick();
    t.root.Tick();
    EXPECT_TRUE(t.recorder.log.empty());  // 99 ms
    t.root.Tick();
    EXPECT_EQ(t.recorder.log, (Log{"click ok"}));
}

TEST(GfGuiButtonState, HoverPressedDisabledAndChecked) {
    OneButton t;
    EXPECT_FALSE(t.Move(120, 110));  // hovering never takes a move
    EXPECT_EQ(t.button->GetState(), kGfGuiStateHover);
    EXPECT_FALSE(t.Move(10, 10));
    EXPECT_EQ(t.button->GetState(), kGfGuiStateNormal);
    t.Move(120, 110);
    t.button->SetEnabled(false);
    EXPECT_EQ(t.button->GetState(), kGfGuiStateDisabled);
    EXPECT_TRUE(t.Down());  // swallowed
    EXPECT_FALSE(t.button->pressed);

    OneButton c(true);
    c.Move(120, 110);
    EXPECT_EQ(c.button->GetState(), kGfGuiStateNormal);  // a check button never hovers
    c.Down();
    c.Up();
    EXPECT_TRUE(c.button->IsA("GfGuiCheckButton"));
    c.root.Tick();
    EXPECT_EQ(c.button->GetState(), kGfGuiStateChecked);
    c.button->SetEnabled(false);
    EXPECT_EQ(c.button->GetState(), kGfGuiStateDisabled);
}

TEST(GfGuiCheckButtonToggle, TheHandlerSeesTheNewValue) {
    OneButton t(true);
    for (int i = 0; i < 2; ++i) {
        t.Down();
        t.Up();
        t.root.Tick();
    }
    EXPECT_EQ(t.recorder.log, (Log{"click ok checked=1", "click ok checked=0"}));
    EXPECT_FALSE(t.Check()->checked);
    EXPECT_TRUE(t.Check()->FilterCheckedValue(true));
}

TEST(GfGuiButtonFace, PressedAndHoverFacesRestartWhenTheyBegin) {
    auto normal = gf_gui_test::BoxClip(80, 40);
    auto pressed = gf_gui_test::BoxClip(80, 40);
    OneButton t;
    t.button->faceAnimations.SetState(ClipRef(normal.get(), "n.act"), kGfGuiStateNormal,
                                      GfPlayMode::Loop);
    GfAnimationPlayer* face = t.button->faceAnimations.ChosenPlayer(kGfGuiStateNormal);
    t.root.Tick();
    // No pressed face of its own: the normal face shows and nothing restarts.
    t.Down();
    EXPECT_EQ(t.button->faceAnimations.ChosenPlayer(t.button->GetState()), face);
    EXPECT_NEAR(face->GetCurrent()->GetTime(), 0.066f, 1e-5f);
    t.Up();
    t.root.Tick();
    t.root.Tick();  // the step after a click lets go of any press (clickFired)

    t.button->faceAnimations.SetState(ClipRef(pressed.get(), "p.act"), kGfGuiStatePressed,
                                      GfPlayMode::Loop);
    GfAnimationPlayer* press = t.button->faceAnimations.ChosenPlayer(kGfGuiStatePressed);
    t.Down();
    t.root.Tick();
    t.root.Tick();
    EXPECT_NEAR(press->GetCurrent()->GetTime(), 0.066f, 1e-5f);
    t.Up(10, 10);
    t.Down();  // starts from the beginning
    EXPECT_EQ(press->GetCurrent()->GetTime(), 0.0f);
}

class GfGuiButtonDraw : public gf_anim_test::FakeImages {};

TEST_F(GfGuiButtonDraw, FaceIconAndCaptionInTheirOrderAndColours) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    OneButton t;
    // The layers of image clips load their pictures through the asset manager.
    sizes["face.png"] = {8, 8};
    sizes["icon.png"] = {4, 4};
    sizes["check.png"] = {2, 2};
    GfFakeImage face(8, 8);
    GfFakeImage icon(4, 4);
    GfFakeImage check(2, 2);
    GfGuiCheckButton* box = GfGuiCheckButton::Create(GfVec2i(0, 0), GfVec2i(80, 40), nullptr, 0, 0);
    t.root.AddChild(box);
    box->faceAnimations.SetState(gf_gui_test::ImageRef(&face, "face.png"), 0, GfPlayMode::Loop);
    box->iconAnimations.SetState(gf_gui_test::ImageRef(&icon, "icon.png"), 0, GfPlayMode::Loop);
    box->checkAnimations.SetState(gf_gui_test::ImageRef(&check, "check.png"), 0, GfPlayMode::Loop);
    box->text = u"OK";
    box->textAlignment = GfVec2i(kGfGuiAlignEnd, kGfGuiAlignStart);
    box->textColors.Set(kGfGuiStateDisabled, GfColorRGBA(100, 100, 100, 255));
    box->defaultTint = GfColorRGBA(255, 255, 255, 128);
    // Fonts only compared, never used.
    GfFont* font = reinterpret_cast<GfFont*>(&face);
    GfFont* current = reinterpret_cast<GfFont*>(&icon);
    canvas.SetFont(current);
    box->font = font;
    box->SetEnabled(false);
    t.root.Tick();
    canvas.Clear();
    box->Render();
    ASSERT_EQ(canvas.calls.size(), 4u);
    EXPECT_EQ(canvas.calls[0].w, 8.0f);
    EXPECT_EQ(canvas.calls[1].w, 4.0f);
    const GfRecordingCanvas::Call& text = canvas.calls[2];
    EXPECT_EQ(text.kind, GfRecordingCanvas::Kind::DrawText);
    EXPECT_EQ(text.text, u"OK");
    EXPECT_EQ(GfRect(text.x, text.y, text.w, text.h), GfRect(0, 0, 80, 40));
    EXPECT_EQ(text.horizontal, 2);
    EXPECT_EQ(text.vertical, 0);
    EXPECT_EQ(text.color, GfColorRGBA(100, 100, 100, 128));
    EXPECT_EQ(text.font, font);
    EXPECT_EQ(canvas.calls[3].w, 2.0f);
    EXPECT_EQ(canvas.GetFont(), current);

    // No caption when the text is empty or its colours are off.
    box->textColors.isEnabled = false;
    canvas.Clear();
    box->Render();
    EXPECT_TRUE(canvas.Of(GfRecordingCanvas::Kind::DrawText).empty());
    box->textColors.isEnabled = true;
    box->text = u"";
    canvas.Clear();
    box->Render();
    EXPECT_TRUE(canvas.Of(GfRecordingCanvas::Kind::DrawText).empty());
}

namespace {

class GfGuiButtonSound : public gfx_sound_test::SoundTest {
protected:
    void TearDown() override {
        GfGuiButton::SetDefaultClickSound(nullptr);
        SoundTest::TearDown();
    }
    // Presses and releases, and tells whether a sound plays right after.
    static bool Clicks(OneButton& t, int32_t upX) {
        Mix_HaltChannel(-1);
        t.Down();
        t.Up(upX, 110);
        t.root.Tick();
        return Mix_Playing(-1) > 0;
    }
};

}  // namespace

TEST_F(GfGuiButtonSound, TheClickSoundPlaysOnAReleaseInside) {
    OpenDummy();
    GfSound* click = GfAssets::Instance()->GetSound(MakeSound("click.wav", 8000, 2.0).c_str());
    GfSound* own = GfAssets::Instance()->GetSound(MakeSound("own.wav", 8000, 2.0).c_str());
    ASSERT_NE(click, nullptr);
    OneButton t;
    EXPECT_FALSE(Clicks(t, 120));  // no sound set: silent, but it clicks
    EXPECT_EQ(t.recorder.log.size(), 1u);
    GfGuiButton::SetDefaultClickSound(click);
    EXPECT_TRUE(Clicks(t, 120));
    EXPECT_FALSE(Clicks(t, 10));  // released outside: no click, no sound
    EXPECT_EQ(t.recorder.log.size(), 2u);

    // A sound of its own, used only with its flag.
    t.button->clickSound = own;
    GfGuiButton::SetDefaultClickSound(nullptr);
    EXPECT_FALSE(Clicks(t, 120));
    t.button->hasClickSound = true;
    EXPECT_TRUE(Clicks(t, 120));

    // Disabling a pressed button: no click and no sound.
    Mix_HaltChannel(-1);
    t.Down();
    t.button->SetEnabled(false);
    t.root.Tick();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(t.recorder.log.size(), 4u);
}

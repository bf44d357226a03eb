// Message boxes: what each show function opens, which handler a close runs and which it
// drops, the result the scene below receives, the first close winning, the pending score and
// the backdrop.
#include "game/scenes/message_box_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/scene_ids.h"
#include "game/scenes/score_panel.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/play_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// The scene every box here is opened over. Its creator is a namespace-scope object, so it is built
// before any test runs and SetUp can switch to the id.
constexpr int32_t kBelow = 951;
GfTestSceneCreator<PlayProbeScene> gBelowCreator(kBelow);

// Makes a value that compares by its characters; comparing c_str() with a literal would compare
// addresses.
std::u16string Str(const GfWString& s) {
    return std::u16string(s.c_str());
}

// Each test starts with the built data and one PlayProbeScene on the stack. The probe notes which
// scene was popped off it and with what result, which is how the tests see a box close.
class MessageBoxTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        game->SwitchScene(kBelow);
        // The switch only takes effect in a step, so the top scene must not be read before it.
        Step();
        below = static_cast<PlayProbeScene*>(game->GetTopScene());
    }

    // The box on top once the step that pushed it has run, after its panel clip has come in.
    MessageBoxScene* OpenedBox() {
        Step(10);
        // Gives null when the top scene is not a message box, so callers assert on the result
        // before using it.
        return dynamic_cast<MessageBoxScene*>(game->GetTopScene());
    }

    // Sends a click to the control's centre on the screen, so the control must be visible and in
    // its final place. Click also runs the steps that the close needs, unlike a direct OnClick,
    // after which a test must call Step itself. A failed assertion here returns from this helper
    // only, not from the calling test.
    void ClickControl(GfGuiControl* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->IsVisible());
        const GfVec2i p = ScreenCentre(control);
        Click(p.x, p.y);
    }

    PlayProbeScene* below = nullptr;
};

TEST_F(MessageBoxTest, EachShowFunctionOpensItsPanelWithItsButtonsAndCount) {
    const struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own call.
        void (*show)();
        // Type 0 has a single button, bound to btn0. Type 1 has two: OK on btn1 and No on btn2.
        int32_t type;
        const char16_t* currency;  // null: no count label
        const char* okElement;     // null: no OK button
    } cases[] = {
        {"text box", [] { ShowTextBox(u"msg", u"head", u"Go", nullptr, nullptr); }, 0, nullptr,
         "btn0"},
        {"ok box", [] { ShowOkBox(u"msg", u"head", nullptr, nullptr); }, 0, nullptr, "btn0"},
        {"question",
         [] { ShowQuestionBox(u"msg", u"head", u"Yes", u"No", nullptr, nullptr, nullptr); }, 1,
         nullptr, "btn1"},
        {"price question",
         [] {
             ShowPriceQuestion(u"msg", u"head", u"7 tokens", u"Yes", u"No", nullptr, nullptr,
                               nullptr);
         },
         1, u"1", "btn1"},
        {"reward 5", [] { ShowRewardBox(u"head", u"Go", 5, nullptr); }, 0, u"5", "btn0"},
        {"reward 0", [] { ShowRewardBox(u"head", u"Go", 0, nullptr); }, 0, nullptr, "btn0"},
        {"reward -1", [] { ShowRewardBox(u"head", u"Go", -1, nullptr); }, 0, nullptr, "btn0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        MessageBoxScene* box = OpenedBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->sceneId, kSceneMessageBox);
        EXPECT_TRUE(box->overlay);
        EXPECT_EQ(box->type, c.type);
        EXPECT_EQ(Str(box->title), u"head");
        ASSERT_NE(box->panel, nullptr);
        // The panel takes its size from panel.png and sits on the screen's centre.
        EXPECT_GT(box->panel->size.x, 0.0f);
        // Half of the 1024 x 600 screen each way.
        EXPECT_EQ(ScreenCentre(box->panel), GfVec2i(512, 300));
        // A reward of 0 or below must leave the label out altogether, not show a zero, so null is
        // the expected answer in those rows.
        GfGuiLabel* currency = FindBoundLabel(box->panel, "currency");
        if (c.currency == nullptr) {
            EXPECT_EQ(currency, nullptr);
        } else {
            ASSERT_NE(currency, nullptr);
            EXPECT_EQ(std::u16string(currency->text.c_str()), c.currency);
            EXPECT_EQ(currency->textColors.Get(0), box->GetSkin()->messageCurrencyColor);
        }
        ASSERT_NE(box->okButton, nullptr);
        EXPECT_EQ(box->okButton->bindingElement, GfString_c(c.okElement));
        EXPECT_TRUE(box->okButton->IsVisible());
        EXPECT_GT(box->okButton->size.x, 0.0f);
        // Compares two truth values, so it fails both for a missing No button and for one that a
        // single-button box should not have.
        EXPECT_EQ(box->noButton != nullptr, c.type == 1);
        if (box->noButton != nullptr) {
            EXPECT_EQ(box->noButton->bindingElement, GfString_c("btn2"));
            EXPECT_EQ(Str(box->noButton->text), u"No");
        }
        GfGuiLabel* title = FindBoundLabel(box->panel, "title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->textColors.Get(0), box->GetSkin()->messageTitleColor);
        // Closes the box before the next row opens its own; otherwise the boxes would pile up over
        // the probe.
        box->OnBack();
        Step();
        EXPECT_EQ(game->GetTopScene(), below);
    }
}

TEST_F(MessageBoxTest, AQuestionClosedWithNoRunsOnlyTheNoHandlerAndHandsZeroBelow) {
    // The logs live in the test because the handlers are gone by the time they are checked. The
    // box takes over the handlers made with new and deletes them.
    HandlerLog yes, no;
    ShowQuestionBox(u"Sure?", u"Quit", u"Yes", u"No", new CountingHandler(&yes),
                    new CountingHandler(&no), nullptr);
    MessageBoxScene* box = OpenedBox();
    ASSERT_NE(box, nullptr);
    ClickControl(box->noButton);

    EXPECT_EQ(game->GetTopScene(), below);
    ASSERT_EQ(below->uncovered.size(), 1u);
    EXPECT_EQ(below->uncovered[0].poppedId, kSceneMessageBox);
    // No hands 0 to the scene below, and OK hands 1.
    EXPECT_EQ(below->uncovered[0].result, 0);
    EXPECT_EQ(no.runs, 1);
    EXPECT_EQ(yes.runs, 0);
    // The handler that was not chosen has to be deleted too, though it never ran.
    EXPECT_EQ(yes.deletions, 1);
    EXPECT_EQ(no.deletions, 1);
}

TEST_F(MessageBoxTest, OkWithoutAHandlerStillClosesAndTheOtherHandlerGoesWithTheBox) {
    HandlerLog no;
    // Only the OK handler is null here, so the close must not depend on having something to run.
    ShowQuestionBox(u"Sure?", u"Quit", u"Yes", u"No", nullptr, new CountingHandler(&no), nullptr);
    MessageBoxScene* box = OpenedBox();
    ASSERT_NE(box, nullptr);
    ClickControl(box->okButton);

    EXPECT_EQ(game->GetTopScene(), below);
    ASSERT_EQ(below->uncovered.size(), 1u);
    EXPECT_EQ(below->uncovered[0].result, 1);
    EXPECT_EQ(no.runs, 0);
    EXPECT_EQ(no.deletions, 1);
}

TEST_F(MessageBoxTest, TheFirstCloseWinsAndTheSceneBelowSurvivesASecond) {
    const struct {
        const char* name;
        void (*second)(MessageBoxScene*);
    } cases[] = {
        {"no after yes", [](MessageBoxScene* b) { b->OnClick(b->noButton); }},
        {"back after yes", [](MessageBoxScene* b) { b->OnBack(); }},
        {"yes again", [](MessageBoxScene* b) { b->OnClick(b->okButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe is shared by all the rows, so the last row's entry has to go before the size
        // is checked again.
        below->uncovered.clear();
        HandlerLog yes, no;
        ShowQuestionBox(u"Sure?", u"Quit", u"Yes", u"No", new CountingHandler(&yes),
                        new CountingHandler(&no), nullptr);
        MessageBoxScene* box = OpenedBox();
        ASSERT_NE(box, nullptr);
        // Both in the same step, before the queued pop runs.
        box->OnClick(box->okButton);
        // The box is still alive here because its pop is only queued. A second close must neither
        // run a handler nor queue another pop.
        c.second(box);
        Step();

        EXPECT_EQ(game->GetTopScene(), below);
        // A second pop would have taken the probe off the stack as well.
        EXPECT_EQ(game->GetSceneCount(), 1);
        ASSERT_EQ(below->uncovered.size(), 1u);
        EXPECT_EQ(below->uncovered[0].result, 1);
        EXPECT_EQ(yes.runs, 1);
        EXPECT_EQ(no.runs, 0);
        EXPECT_EQ(yes.deletions, 1);
        EXPECT_EQ(no.deletions, 1);
    }
}

TEST_F(MessageBoxTest, AHandlerMayOpenTheNextBox) {
    // Chain stays in the test's frame and outlives both boxes, as the delegate holds a pointer to
    // it.
    struct Chain {
        int opened = 0;
        void Next() {
            ++opened;
            ShowOkBox(u"second", u"two", nullptr, nullptr);
        }
    } chain;
    ShowOkBox(u"first", u"one", new GfDelegate<void>(&chain, &Chain::Next), nullptr);
    MessageBoxScene* first = OpenedBox();
    ASSERT_NE(first, nullptr);
    ClickControl(first->okButton);
    EXPECT_EQ(chain.opened, 1);
    auto* second = dynamic_cast<MessageBoxScene*>(game->GetTopScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Str(second->title), u"two");
    // The probe and the second box: the first box is gone, and its closing did not take the box
    // its handler opened.
    EXPECT_EQ(game->GetSceneCount(), 2);
}

TEST_F(MessageBoxTest, OnlyTheBoxAfterSetPendingScoreShowsTheScore) {
    // The score is kept outside any box, and the next one to open uses it up.
    SetPendingScore(170);
    ShowOkBox(u"one", u"one", nullptr, nullptr);
    MessageBoxScene* first = OpenedBox();
    ASSERT_NE(first, nullptr);
    int panels = 0;
    for (int i = 0; i < first->gui->children.Count(); ++i) {
        // The panel has no name to look up, so it is found by its type among the direct children
        // of the box's gui.
        if (auto* top = dynamic_cast<ScorePanelTop*>(first->gui->children.At(i))) {
            ++panels;
            EXPECT_EQ(top->score, 170);
            EXPECT_EQ(top->skin, nullptr);
        }
    }
    EXPECT_EQ(panels, 1);
    first->OnBack();
    Step();

    ShowOkBox(u"two", u"two", nullptr, nullptr);
    // Opened without another SetPendingScore, so a panel here would mean that the first box left
    // the score behind.
    MessageBoxScene* second = OpenedBox();
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < second->gui->children.Count(); ++i) {
        EXPECT_EQ(dynamic_cast<ScorePanelTop*>(second->gui->children.At(i)), nullptr);
    }
}

TEST_F(MessageBoxTest, TheBackdropCoversTheScreenInTheSkinsColourAndTheColourIsRestored) {
    ShowOkBox(u"msg", u"head", nullptr, nullptr);
    MessageBoxScene* box = OpenedBox();
    ASSERT_NE(box, nullptr);
    // An unlikely colour, so that the check at the end can tell a restored colour from a default
    // one.
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    // Drops what the steps before have drawn, leaving only the calls made by Draw below.
    canvas.calls.clear();
    box->Draw();
    // Draw itself paints the backdrop and nothing else; the panel is not drawn by this call.
    ASSERT_EQ(canvas.calls.size(), 1u);
    const GfRecordingCanvas::Call& fill = canvas.calls[0];
    EXPECT_EQ(fill.kind, GfRecordingCanvas::Kind::FillRect);
    EXPECT_EQ(fill.color, box->GetSkin()->messageBackdropColor);
    EXPECT_EQ(fill.w, 1024.0f);
    EXPECT_EQ(fill.h, 600.0f);
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4));
}

// Without texts: the OK button's caption is empty and the box still closes.
class MessageBoxWithoutTexts : public GameSceneTest {};

TEST_F(MessageBoxWithoutTexts, AnOkBoxWithoutTheButtonTextStillCloses) {
    WriteData("screen/high/gui/skin_default/fadein.act", "");
    game->SwitchScene(kBelow);
    Step();
    auto* probe = static_cast<PlayProbeScene*>(game->GetTopScene());
    HandlerLog ok;
    ShowOkBox(u"msg", u"head", new CountingHandler(&ok), nullptr);
    // One step is enough to push the box. The test never clicks by position, so it need not wait
    // for the panel to come in.
    Step();
    auto* box = dynamic_cast<MessageBoxScene*>(game->GetTopScene());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->okButton, nullptr);
    EXPECT_TRUE(box->okButton->text.IsEmpty());
    // Called directly, so the result does not depend on where the button lies or how large it is
    // without its image.
    box->OnClick(box->okButton);
    Step();
    EXPECT_EQ(game->GetTopScene(), probe);
    EXPECT_EQ(ok.runs, 1);
    ASSERT_EQ(probe->uncovered.size(), 1u);
    EXPECT_EQ(probe->uncovered[0].result, 1);
}

}  // namespace

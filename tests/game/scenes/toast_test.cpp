// Toasts: the three phases and their lengths, one toast at a time on the overlay scene, the
// colours with and without a skin, and who deletes what.
#include "game/scenes/toast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/skins/game_skin.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

class ToastTest : public GameSceneTest {
protected:
    GfGuiControl* Root() const { return game->GetOverlayScene()->gui; }

    // The toasts the overlay root shows now.
    std::vector<Toast*> Shown() const {
        std::vector<Toast*> out;
        for (GfListIterator<GfGuiControl*> it(Root()->children); !it.IsAtEnd(); it.Next()) {
            if (Toast* t = dynamic_cast<Toast*>(it.GetCurrent())) {
                out.push_back(t);
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(ToastTest, ThreeToastsShowOneAfterAnotherForAboutFiveSecondsEach) {
    ToastMgr* manager = new ToastMgr();
    EXPECT_EQ(ToastMgr::Instance(), manager);
    EXPECT_EQ(manager->parent, Root());
    const char16_t* texts[] = {u"one", u"two", u"three"};
    for (const char16_t* text : texts) {
        manager->Show(GfVec2(400.0f, 60.0f), GfWString(text), nullptr);
    }
    // Per toast: 21 steps sliding in, 102 holding, 31 sliding out (33 ms each), then the
    // manager drops it on the next step and shows the next. Toasts are told apart by their
    // text: a new one may take a deleted one's address.
    std::u16string showing;
    std::vector<int> firstStep;
    for (int step = 0; step < 600; ++step) {
        Step();
        const std::vector<Toast*> shown = Shown();
        ASSERT_LE(shown.size(), 1u) << "step " << step;
        if (shown.empty()) {
            continue;
        }
        const std::u16string text =
            static_cast<GfGuiLabel*>(shown[0]->children.At(0))->text.c_str();
        if (text != showing) {
            showing = text;
            firstStep.push_back(step);
        }
    }
    ASSERT_EQ(firstStep.size(), 3u);
    for (size_t i = 1; i < firstStep.size(); ++i) {
        EXPECT_NEAR(firstStep[i] - firstStep[i - 1], 155, 2);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(manager->queue.IsEmpty());
}

TEST_F(ToastTest, AToastSlidesFromAboveTheTopEdgeToItAndBack) {
    ToastMgr* manager = new ToastMgr();
    manager->Show(GfVec2(400.0f, 60.0f), GfWString(u"x"), nullptr);
    Step(2);  // queued, then shown and stepped once
    ASSERT_NE(manager->current, nullptr);
    Toast* toast = manager->current;
    EXPECT_FLOAT_EQ(toast->hiddenPosition.x, 512.0f);
    EXPECT_FLOAT_EQ(toast->hiddenPosition.y, -60.0f);
    EXPECT_FLOAT_EQ(toast->position.y, -60.0f);  // placed before the step is added
    Step(25);
    EXPECT_EQ(toast->phase, Toast::kHolding);
    EXPECT_FLOAT_EQ(toast->position.y, 0.0f);
    Step(110);
    EXPECT_EQ(toast->phase, Toast::kSlidingOut);
    EXPECT_LT(toast->position.y, 0.0f);
}

TEST_F(ToastTest, WithoutASkinTheStripIsGreyAndTheTextKeepsItsColour) {
    ToastMgr* manager = new ToastMgr();
    std::unique_ptr<GameSkin> skin(CreateGameSkin("halloween"));
    manager->Show(GfVec2(300.0f, 50.0f), GfWString(u"plain"), nullptr);
    manager->Show(GfVec2(300.0f, 50.0f), GfWString(u"skinned"), skin.get());
    ASSERT_EQ(manager->queue.Count(), 2);
    Toast* plain = manager->queue.At(0);
    Toast* skinned = manager->queue.At(1);
    EXPECT_TRUE(plain->fillColors.isEnabled);
    EXPECT_EQ(plain->fillColors.Get(0), GfColorRGBA(120, 120, 120, 150));
    EXPECT_EQ(skinned->fillColors.Get(0), skin->toastBackgroundColor);
    auto label = [](Toast* t) { return static_cast<GfGuiLabel*>(t->children.At(0)); };
    EXPECT_EQ(label(plain)->textColors.Get(0), kGfGuiWhite);
    EXPECT_EQ(label(skinned)->textColors.Get(0), skin->toastTextColor);
    EXPECT_EQ(std::u16string(label(skinned)->text.c_str()), u"skinned");
    EXPECT_EQ(label(skinned)->size.x, 300.0f);
}

TEST_F(ToastTest, TheManagerDeletesOnlyTheWaitingToasts) {
    // One shown, two waiting, when the overlay scene goes: each toast is deleted once
    // (AddressSanitizer reports a double or missed delete).
    ToastMgr* manager = new ToastMgr();
    for (int i = 0; i < 3; ++i) {
        manager->Show(GfVec2(200.0f, 40.0f), GfWString(u"t"), nullptr);
    }
    Step(3);
    ASSERT_NE(manager->current, nullptr);
    EXPECT_EQ(manager->queue.Count(), 2);
    GfGame::Destroy();
    game = nullptr;
    EXPECT_EQ(ToastMgr::Instance(), nullptr);
    GfGame::Create();
    game = GfGame::Instance();
}

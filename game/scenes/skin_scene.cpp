// The skin scene: its controls, the preview, unlocking and applying.
#include "game/scenes/skin_scene.h"

#include "game/progress/player_settings.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/token_counter.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Lets the player preview skins, unlock them for tokens and put one to use. previewIndex drives it
// all: a click on a skin changes it, and RebuildPreview then moves the backdrop, the button
// pictures and the text colours to that skin. Unlock and Apply write the save record, while
// previewing leaves it alone. entryIndex keeps the skin the scene opened with, which decides how
// to leave and what to return to. Once leaving is set, further clicks and back requests are
// ignored.
constexpr const char* kButtonImage = "skin:button.png";
constexpr const char* kButtonPressedImage = "skin:button_clicked.png";
constexpr const char* kButtonDisabledImage = "skin:button_disabled.png";

GameSceneCreatorFor<SkinScene, kSceneSkins> GfSceneCreator_SkinScene;

GfGraphicRef Graphic(const char* path) {
    return GfGraphicRef(GfString_c(path));
}

// A file of a skin's folder, "screen:gui/skin_<name>/<file>".
GfGraphicRef InFolder(const GfString_c& folder, const char* file) {
    GfString_c path = folder;
    path.Append("/");
    path.Append(file);
    return GfGraphicRef(path);
}

// The three button pictures of a skin.
struct ButtonFaces {
    GfGraphicRef normal;
    GfGraphicRef clicked;
    GfGraphicRef disabled;
};

// Through the alias, as the skin in use when the scene opens has them.
ButtonFaces AliasFaces() {
    return {Graphic(kButtonImage), Graphic(kButtonPressedImage), Graphic(kButtonDisabledImage)};
}

// Names the files by the skin's own folder instead of the alias, so the pictures are those of the
// skin passed in, wherever the alias points.
ButtonFaces FolderFaces(const GfString_c& folder) {
    return {InFolder(folder, "button.png"), InFolder(folder, "button_clicked.png"),
            InFolder(folder, "button_disabled.png")};
}

// The button's faces (the pressed and the checked one only when asked for) and its caption's
// colour.
void Dress(GfGuiButton* button, const ButtonFaces& faces, bool pressed, bool checked,
           const GfColorRGBA& textColor) {
    // Callers pass buttons without checking them, since any of them may have failed to be created.
    if (button == nullptr) {
        return;
    }
    GfGuiStateAnimations& face = button->faceAnimations;
    face.SetState(faces.normal, kGfGuiStateNormal, GfPlayMode::Loop);
    // A face that is not asked for is left as it was, not cleared.
    if (pressed) {
        face.SetState(faces.clicked, kGfGuiStatePressed, GfPlayMode::Loop);
    }
    if (checked) {
        face.SetState(faces.clicked, kGfGuiStateChecked, GfPlayMode::Loop);
    }
    face.SetState(faces.disabled, kGfGuiStateDisabled, GfPlayMode::Loop);
    button->textColors.Set(kGfGuiStateNormal, textColor);
}

GfFont* NormalFont() {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetNormalFont() : nullptr;
}

SaveRecord& Record() {
    return PlayerSettings2::Instance().Record();
}

}  // namespace

GfGuiButton* SkinScene::AddActionButton(const char* textKey) {
    const GfVec2i screen = GfGetScreenSize();
    // Apply and Unlock both get this same rectangle in the bottom-right corner. They don't clash
    // because RefreshUnlockState shows one and hides the other.
    GfGuiButton* button = GfGuiButton::Create(
        GfVec2i(screen.x - kButtonMargin, screen.y - kButtonMargin),
        GfVec2i(kButtonWidth, kButtonHeight), this, kGfGuiAlignEnd, kGfGuiAlignEnd);
    if (button == nullptr) {
        return nullptr;
    }
    Dress(button, AliasFaces(), true, false, skin->titleColor);
    button->text = SceneText(textKey);
    gui->AddChild(button);
    return button;
}

void SkinScene::Init(GfSceneParams* /*params*/) {
    // A damaged record's index never reaches the tables below.
    entryIndex = Record().ChosenSkin();
    previewIndex = entryIndex;
    const GfVec2i screen = GfGetScreenSize();

    skinsLayout = GfGuiHLayout::CreateUniform(GfVec2i(0, 0), GfVec2i(screen.x / 2, screen.y),
                                              kLayoutSpacing, kGfGuiAlignStart, kGfGuiAlignStart);
    if (skinsLayout != nullptr) {
        skinsLayout->contentAlignH = kGfGuiAlignCenter;
        skinsLayout->contentAlignV = kGfGuiAlignCenter;
        // The title is added first and takes a cell of its own, so skin 0 shares the top row with
        // it and the other skins follow in pairs.
        skinsLayout->itemsPerRow = 2;
        gui->AddChild(skinsLayout);
    }

    applyButton = AddActionButton("BTN_APPLY");
    unlockButton = AddActionButton("BTN_UNLOCK");
    if (unlockButton != nullptr) {
        // The price, just left of the button and level with it.
        if (TokenCounterStatic* price =
                AddTokenCounterStatic(unlockButton, static_cast<int32_t>(kUnlockPrice), true)) {
            price->SetAlignment(kGfGuiAlignEnd, kGfGuiAlignCenter);
            price->SetPosition(GfVec2(0.0f, kButtonHeight / 2.0f));
        }
    }

    if (skinsLayout != nullptr) {
        skinsLayout->BeginUpdate();
        titleLabel = GfGuiLabel::Create(GfVec2i(0, 0), GfVec2i(kButtonWidth, kButtonHeight),
                                        SceneText("CHOOSE_SKIN"),
                                        GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), NormalFont(),
                                        kGfGuiAlignCenter, kGfGuiAlignCenter);
        skinsLayout->AddChild(titleLabel);
        for (int32_t i = 0; i < kGameSkinCount; ++i) {
            GfGuiCheckButton* button =
                GfGuiCheckButton::Create(GfVec2i(0, 0), GfVec2i(kButtonWidth, kButtonHeight), this,
                                         kGfGuiAlignCenter, kGfGuiAlignCenter);
            // The position in this array is the skin's index, which OnClick relies on. A failed
            // button leaves a null entry, so each later walk over the array has to allow for null.
            skinButtons[i] = button;
            if (button == nullptr) {
                continue;
            }
            Dress(button, AliasFaces(), true, true, skin->titleColor);
            button->text = SceneText(kSkinLabels[i]);
            button->checked = i == previewIndex;
            skinsLayout->AddChild(button);
        }
        skinsLayout->EndUpdate();
    }

    // The top edge of the action button. The info text takes the right half of the screen down to
    // this line and so stays clear of the button.
    const int32_t applyTop = screen.y - kButtonMargin - kButtonHeight;
    infoLabel = GfGuiLabel::Create(GfVec2i(screen.x / 2, 0), GfVec2i(screen.x / 2, applyTop),
                                   GfWString(), GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
                                   NormalFont(), kGfGuiAlignStart, kGfGuiAlignStart);
    gui->AddChild(infoLabel);

    // Comes last because it dresses the controls made above, fills in the info text, which is
    // still empty, and picks which action button shows.
    RebuildPreview();
}

bool SkinScene::IsPreviewAvailable() const {
    // Skin 0 needs no unlocking, so the record is not asked about it.
    return previewIndex == 0 || Record().IsSkinUnlocked(previewIndex);
}

void SkinScene::RefreshUnlockState() {
    const bool available = IsPreviewAvailable();
    // Having exactly the price is enough.
    const bool affordable = Record().tokens >= kUnlockPrice;
    if (applyButton != nullptr) {
        applyButton->SetVisible(available);
    }
    if (unlockButton != nullptr) {
        unlockButton->SetVisible(!available);
        unlockButton->SetEnabled(affordable);
    }
    if (infoLabel != nullptr) {
        // Availability is tested first, so an unlocked skin gets the first text however few tokens
        // are left. A locked one gets the second when it can be paid for and the third when it
        // can't.
        const char* key = available ? "UNLOCK_TEXT1" : affordable ? "UNLOCK_TEXT2" : "UNLOCK_TEXT3";
        infoLabel->text = SceneText(key);
    }
}

void SkinScene::RebuildPreview() {
    RefreshUnlockState();
    // Has to run before the faces and colours are read: it makes skin the previewed one, and the
    // lines below take the folder and the colours from skin.
    StartBackdrop(GameSkinNameByIndex(previewIndex));

    const ButtonFaces faces = FolderFaces(skin->guiFolder);
    for (GfGuiCheckButton* button : skinButtons) {
        Dress(button, faces, true, true, skin->titleColor);
    }
    Dress(applyButton, faces, true, true, skin->titleColor);
    // Unlock's pressed face stays the one it was built with.
    Dress(unlockButton, faces, false, true, skin->titleColor);
    for (GfGuiLabel* label : {titleLabel, infoLabel}) {
        if (label != nullptr) {
            label->textColors.Set(kGfGuiStateNormal, skin->textColor);
        }
    }

    // Never from inside a walk over the tree (a click is reported in the GUI's own tick).
    if (GfGuiControl::IsWalking()) {
        // Update picks this up and does the tick once the walk is over.
        guiTickPending = true;
    } else if (gui != nullptr) {
        gui->Tick();
    }
}

void SkinScene::Update() {
    AnimatedScene::Update();
    if (guiTickPending) {
        // Cleared before the tick, not after: a click reported during that tick may rebuild the
        // preview and set the flag again, and that new request must last until the next update.
        guiTickPending = false;
        if (gui != nullptr) {
            gui->Tick();
        }
    }
}

void SkinScene::OnClick(GfGuiControl* control) {
    // A null control is turned away here because the buttons compared below may be null
    // themselves.
    if (leaving || control == nullptr) {
        return;
    }
    if (control == applyButton) {
        Apply();
        return;
    }
    if (control == unlockButton) {
        Unlock();
        return;
    }
    for (int32_t i = 0; i < kGameSkinCount; ++i) {
        if (control != skinButtons[i]) {
            continue;
        }
        // A click on the skin already previewed skips the rebuild but still needs the loop below.
        // With skin 2 previewed, clicking it unchecks it, and the loop checks it again.
        if (i != previewIndex) {
            previewIndex = i;
            RebuildPreview();
        }
        // The click toggled the button: exactly the previewed one stays checked.
        for (int32_t j = 0; j < kGameSkinCount; ++j) {
            if (skinButtons[j] != nullptr) {
                skinButtons[j]->checked = j == previewIndex;
            }
        }
        return;
    }
}

void SkinScene::Unlock() {
    SaveRecord& record = Record();
    // Keeps the token count from going below zero, whatever state the button is in. Whether the
    // skin is already unlocked is not tested here; that rests on the button being hidden for
    // available skins.
    if (record.tokens < kUnlockPrice) {
        return;
    }
    record.tokens -= kUnlockPrice;
    record.skinUnlocked[previewIndex] = 1;
    PlayerSettings2::Instance().Save();
    // Swaps the Unlock button for Apply and updates the text. The skin is now owned but not yet
    // chosen, as skinIndex is left to Apply.
    RefreshUnlockState();
}

void SkinScene::Apply() {
    // Set first, so that a second click or a back request can't ask for another scene change.
    // Callers must make sure the previewed skin is available: the button is hidden otherwise, and
    // OnBack checks.
    leaving = true;
    Record().skinIndex = previewIndex;
    PlayerSettings2::Instance().Save();
    GfGame* game = GfGame::Instance();
    if (game == nullptr) {
        return;
    }
    // With the skin unchanged, the scene below already looks right and can simply come back.
    // Entering with skin 0 and applying skin 3 starts a new menu instead.
    if (previewIndex == entryIndex) {
        game->PopScene();
    } else {
        // The new menu and everything after it load the new skin's graphics.
        game->SwitchSceneEmptyingCaches(kSceneMenu);
    }
}

void SkinScene::OnBack() {
    if (leaving) {
        return;
    }
    // Going back counts as applying when the previewed skin is available, so the choice is saved
    // even if Apply was not pressed. A locked preview is dropped and the saved skinIndex stays as
    // it was.
    if (IsPreviewAvailable()) {
        Apply();
        return;
    }
    // The alias goes back to the skin in use, which the menu below still shows.
    previewIndex = entryIndex;
    // Run for its effect on the skin in use, though the scene is about to close. It must come
    // after previewIndex is reset, since that index names the skin it loads.
    RebuildPreview();
    leaving = true;
    if (GfGame* game = GfGame::Instance()) {
        game->PopScene();
    }
}

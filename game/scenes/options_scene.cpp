// The options screen: its four rows, what each control does, and Apply.
#include "game/scenes/options_scene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "game/progress/player_settings.h"
#include "game/scenes/large_button.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_gui_slider.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Runs the settings screen: it builds four rows of controls, turns clicks and slider moves into
// changes, and leaves for the menu. Init trims the window sizes to the desktop, then adds the
// rows, each noting the current state as its starting point. OnClick and OnValueChanged act on the
// shared save record or on a chosen index, and the Refresh functions rewrite the button texts from
// that state. Apply compares the choices with the starting points, passes on what differs, saves
// and switches scene. The leaving flag, set there first, shuts out later input.
GameSceneCreatorFor<OptionsScene, kSceneOptions> GfSceneCreator_OptionsScene;

// Pixels, in the order the size button cycles through them.
constexpr GfVec2i kWindowSizes[] = {{800, 480},  {960, 540},  {1024, 600},
                                    {1280, 720}, {1600, 900}, {1920, 1080}};

// Thousandths a slider place may lie below a whole one and still count as it: a float quotient
// v / 1000 misses v by far less, a pointer never aims this finely.
constexpr double kVolumeTolerance = 1e-3;

constexpr const char* kSmallButtonImage = "skin:button_small.png";
constexpr const char* kSmallButtonPressedImage = "skin:button_small_clicked.png";
constexpr const char* kSmallButtonDisabledImage = "skin:button_small_disabled.png";
constexpr const char* kSoundIcon = "gui:sound.png";
constexpr const char* kSoundOffIcon = "gui:sound_check.png";
constexpr const char* kSliderTrack = "skin:slider_back.png";
constexpr const char* kSliderFill = "skin:slider_active.png";
constexpr const char* kSliderKnob = "skin:slider.png";
constexpr const char16_t* kNoSizeText = u"...";

GfGraphicRef Graphic(const char* path) {
    return GfGraphicRef(GfString_c(path));
}

// Gives null when there is no asset manager, as NormalFont does.
GfImage* Image(const char* path) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetImage(path) : nullptr;
}

GfFont* NormalFont() {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetNormalFont() : nullptr;
}

// A reference to the live record, not a copy: a change made through it is seen by the next reader
// at once, but is written out only by PlayerSettings2's Save.
SaveRecord& Record() {
    return PlayerSettings2::Instance().Record();
}

// Builds the label from width and height, so {960, 540} becomes "960x540".
GfWString SizeText(const GfVec2i& size) {
    GfString_c text;
    text.Format("%dx%d", size.x, size.y);
    return GfWString(text);
}

// A large button or check button in a row, with the skin's title colour on its text.
void DressLargeButton(GfGuiButton* button, const GameSkin& skin) {
    SetLargeButtonFaces(button);
    button->textColors.Set(kGfGuiStateNormal, skin.titleColor);
}

}  // namespace

// The sizes are copied because Init trims the member list; the constant table stays whole and
// serves ChosenSize as its last resort. The language list may hold null entries, since the
// allocation does not throw, so readers of an entry check it first.
OptionsScene::OptionsScene() {
    for (const GfVec2i& size : kWindowSizes) {
        resolutions.PushBack(size);
    }
    for (int32_t i = 0; i < kGfxLanguageCount; ++i) {
        languages.PushBack(new (std::nothrow) GfString_c(GfxLanguageCode(i)));
    }
}

OptionsScene::~OptionsScene() {
    // The array holds bare pointers, so the strings must be deleted while it can still be read,
    // before Free. Deleting a null entry does nothing.
    for (int32_t i = 0; i < languages.count; ++i) {
        delete languages[i];
    }
    languages.Free();
}

// --- The rules ---

void OptionsScene::FitWindowSizes(GfArray<GfVec2i>& sizes, const GfVec2i& desktop) {
    // Compacts the list in place: kept never runs ahead of i, so no entry is overwritten before it
    // has been read. The first entry stays whatever the desktop, which leaves something to offer
    // even for the 0 x 0 passed when there is no platform. The comparison is strict: on a 1280 x
    // 720 desktop the 1280 x 720 entry goes and 1024 x 600 is the largest left.
    int32_t kept = sizes.count > 0 ? 1 : 0;
    for (int32_t i = 1; i < sizes.count; ++i) {
        const GfVec2i size = sizes[i];
        if (size.x < desktop.x && size.y < desktop.y) {
            sizes[kept++] = size;
        }
    }
    sizes.count = kept;
}

int32_t OptionsScene::NextIndex(int32_t index, int32_t count) {
    // With four entries, 2 gives 3 and 3 gives 0. A count of 0 also gives 0, so a caller must
    // still check the index against the list before using it, as ChosenSize and ChosenLanguage do.
    return index >= 0 && index + 1 < count ? index + 1 : 0;
}

GfString_c OptionsScene::LanguageLabelKey(const char* code) {
    GfString_c key("LANG_");
    key.Append(code);
    GfToUpperAscii(key.buffer);
    // The capitals were written straight into the buffer, so a hash kept from before would belong
    // to the old spelling and a lookup by it could miss.
    key.hash = 0;
    return key;
}

float OptionsScene::SliderValue(uint16_t volume) {
    // The clamp matters only for records above the scale: 250 gives 0.25, while 1500 gives 1.0,
    // the same place as 1000.
    return GfClamp(static_cast<float>(volume) / static_cast<float>(kVolumeScale), 0.0f, 1.0f);
}

uint16_t OptionsScene::VolumeFromSlider(float value) {
    // Written as value > 0 so that a NaN also ends up at 0. The upper bound keeps the result at
    // 1000 or less, well inside uint16_t.
    const double place = value > 0.0f ? std::min(static_cast<double>(value), 1.0) : 0.0;
    // 0.29f is really about 0.28999999, which times 1000 is 289.99999 and would floor to 289. The
    // tolerance lifts it past 290, so the volume 290 survives the round trip. A place of 0.2895
    // still gives 289.
    return static_cast<uint16_t>(std::floor(place * kVolumeScale + kVolumeTolerance));
}

GfVec2i OptionsScene::ChosenSize() const {
    // The index can be out of range only if the list is empty or the index was set from outside;
    // the fallback is the smallest size.
    if (resolutionIndex < 0 || resolutionIndex >= resolutions.count) {
        return resolutions.count > 0 ? resolutions[0] : kWindowSizes[0];
    }
    return resolutions[resolutionIndex];
}

// The pointer belongs to a string in languages, or is a literal, so it must not be kept beyond the
// life of the scene.
const char* OptionsScene::ChosenLanguage() const {
    if (languageIndex < 0 || languageIndex >= languages.count ||
        languages[languageIndex] == nullptr) {
        return "en";
    }
    return languages[languageIndex]->c_str();
}

// --- Building ---

void OptionsScene::Init(GfSceneParams* /*params*/) {
    GfxSystem* platform = GfxSystem::Instance();
    // Has to come before AddWindowRow, which looks up the current window size in the trimmed list
    // and keeps its index.
    FitWindowSizes(resolutions, platform != nullptr ? platform->GetDesktopSize() : GfVec2i(0, 0));
    const GfVec2i screen = GfGetScreenSize();

    applyButton = CreateCornerButton(this, SceneText("BTN_APPLY"));
    int32_t rowsHeight = screen.y;
    if (applyButton != nullptr) {
        applyButton->textColors.Set(kGfGuiStateNormal, skin->titleColor);
        gui->AddChild(applyButton);
        // The rows get only the space above the Apply button, so its top edge is read after it has
        // joined the GUI. Without a button they take the full screen height.
        rowsHeight = GfTruncToInt(applyButton->GetBounds().y);
    }

    rowsLayout = GfGuiHLayout::CreateUniform(GfVec2i(0, 0), GfVec2i(screen.x, rowsHeight),
                                             kRowSpacing, kGfGuiAlignStart, kGfGuiAlignStart);
    if (rowsLayout == nullptr) {
        return;
    }
    // One item per row turns the horizontal layout into a column.
    rowsLayout->itemsPerRow = 1;
    rowsLayout->contentAlignH = kGfGuiAlignCenter;
    rowsLayout->contentAlignV = kGfGuiAlignCenter;
    gui->AddChild(rowsLayout);
    rowsLayout->BeginUpdate();
    AddSoundRow();
    AddWindowRow();
    AddLanguageRow();
    AddMarkersRow();
    rowsLayout->EndUpdate();
}

// Needs rowsLayout to exist; Init returns before adding rows when it could not be created.
GfGuiControl* OptionsScene::AddRow(int32_t height) {
    GfGuiControl* row = GfGuiControl::Create(GfVec2i(0, 0), GfVec2i(GfGetScreenSize().x, height),
                                             kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (row == nullptr) {
        return nullptr;
    }
    row->fillColors.Set(kGfGuiStateNormal, skin->optionsRowColor);
    row->fillColors.isEnabled = true;
    rowsLayout->AddChild(row);
    return row;
}

GfGuiButton* OptionsScene::AddCaptionedRow(const char* captionKey) {
    GfGuiControl* row = AddRow(kLargeButtonHeight + kRowPadding);
    if (row == nullptr) {
        return nullptr;
    }
    // Caption and button meet around the row's centre: in a row 800 units wide the centre is 400,
    // the caption ends at 376 and the button starts at 424. The caption's text is aligned to its
    // end, so it sits next to the button whatever its length.
    const GfVec2i centre(GfTruncToInt(row->size.x) / 2, GfTruncToInt(row->size.y) / 2);
    const GfVec2i size(kLargeButtonWidth, kLargeButtonHeight);
    GfGuiLabel* caption =
        GfGuiLabel::Create(GfVec2i(centre.x - kColumnGap, centre.y), size, SceneText(captionKey),
                           GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), NormalFont(),
                           kGfGuiAlignEnd, kGfGuiAlignCenter);
    if (caption != nullptr) {
        caption->textColors.Set(kGfGuiStateNormal, skin->textColor);
        row->AddChild(caption);
    }
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(centre.x + kColumnGap, centre.y), size, this,
                                              kGfGuiAlignStart, kGfGuiAlignCenter);
    if (button != nullptr) {
        DressLargeButton(button, *skin);
        row->AddChild(button);
    }
    return button;
}

void OptionsScene::AddSoundRow() {
    GfGuiControl* row = AddRow(kSmallButtonSide + kRowPadding);
    if (row == nullptr) {
        return;
    }
    // Both controls hang on this one point, the button ending there and the slider starting there.
    // In a row 800 units wide it lies at 260, so the 70 unit button spans 190 to 260.
    const GfVec2i at(GfTruncToInt(row->size.x) / 2 - kSoundOffset, GfTruncToInt(row->size.y) / 2);

    soundButton = GfGuiCheckButton::Create(at, GfVec2i(kSmallButtonSide, kSmallButtonSide), this,
                                           kGfGuiAlignEnd, kGfGuiAlignCenter);
    if (soundButton != nullptr) {
        soundButton->faceAnimations.SetState(Graphic(kSmallButtonImage), kGfGuiStateNormal,
                                             GfPlayMode::Loop);
        // A skin without state images gets the normal face only, so the pressed and disabled paths
        // are not requested from it.
        if (skin->hasButtonStateImages) {
            soundButton->faceAnimations.SetState(Graphic(kSmallButtonPressedImage),
                                                 kGfGuiStatePressed, GfPlayMode::Loop);
            soundButton->faceAnimations.SetState(Graphic(kSmallButtonDisabledImage),
                                                 kGfGuiStateDisabled, GfPlayMode::Loop);
        }
        soundButton->iconAnimations.SetState(Graphic(kSoundIcon), kGfGuiStateNormal,
                                             GfPlayMode::Loop);
        // The check mark is the sound-off icon, because checked means muted here.
        soundButton->checkAnimations.SetState(Graphic(kSoundOffIcon), kGfGuiStateChecked,
                                              GfPlayMode::Loop);
        row->AddChild(soundButton);
    }

    volumeSlider =
        GfGuiSlider::Create(at, GfVec2i(0, 0), this, kGfGuiAlignStart, kGfGuiAlignCenter);
    if (volumeSlider != nullptr) {
        volumeSlider->backgroundImages.Set(kGfGuiStateNormal, Image(kSliderTrack));
        volumeSlider->fillImages.Set(kGfGuiStateNormal, Image(kSliderFill));
        volumeSlider->knobImages.Set(kGfGuiStateNormal, Image(kSliderKnob));
        // The slider was created with size 0 x 0 and takes its size from the track, so the track
        // image must be set before this call.
        volumeSlider->SetSizeFromImage(&volumeSlider->backgroundImages);
        row->AddChild(volumeSlider);
        // Tells OnValueChanged, which applies the audio again and keeps the stored volume.
        volumeSlider->SetValue(SliderValue(Record().volume));
    }
    if (soundButton != nullptr) {
        // Inverted on purpose: the record stores sound on, the button shows sound off.
        soundButton->checked = Record().soundOn == 0;
    }
}

void OptionsScene::AddWindowRow() {
    GfGuiControl* row = AddRow(kLargeButtonHeight + kRowPadding);
    if (row == nullptr) {
        return;
    }
    const GfVec2i centre(GfTruncToInt(row->size.x) / 2, GfTruncToInt(row->size.y) / 2);
    const GfVec2i buttonSize(kLargeButtonWidth, kLargeButtonHeight);
    windowModeButton =
        GfGuiCheckButton::Create(GfVec2i(centre.x - kColumnGap, centre.y), buttonSize, this,
                                 kGfGuiAlignEnd, kGfGuiAlignCenter);
    resolutionButton =
        GfGuiCheckButton::Create(GfVec2i(centre.x + kColumnGap, centre.y), buttonSize, this,
                                 kGfGuiAlignStart, kGfGuiAlignCenter);
    for (GfGuiCheckButton* button : {windowModeButton, resolutionButton}) {
        if (button != nullptr) {
            DressLargeButton(button, *skin);
            row->AddChild(button);
        }
    }

    GfxSystem* platform = GfxSystem::Instance();
    // Without a platform the screen starts as windowed. The value is kept so that Apply can tell
    // whether the mode was changed.
    initialWindowed =
        platform == nullptr || GfxSystem::IsDefaultWindowMode(platform->GetWindowMode());
    if (windowModeButton != nullptr) {
        windowModeButton->checked = initialWindowed;
    }
    initialWidth = platform != nullptr ? platform->GetWindowWidth() : 0;
    initialHeight = platform != nullptr ? platform->GetWindowHeight() : 0;
    resolutionIndex = 0;
    for (int32_t i = 0; i < resolutions.count; ++i) {
        if (resolutions[i].x == initialWidth && resolutions[i].y == initialHeight) {
            resolutionIndex = i;
            break;
        }
    }
    // Comes after the check state and the index are set, since both texts are derived from them.
    RefreshWindowMode();
    // Every desktop platform of the game lets the player choose the window.
    row->SetVisible(GfxSystem::IsDefaultWindowMode(0));
}

void OptionsScene::AddLanguageRow() {
    languageButton = AddCaptionedRow("LANGUAGE");
    GfxSystem* platform = GfxSystem::Instance();
    // Kept as read, for two uses: finding the entry to show first, and deciding in Apply whether
    // the language has to be switched.
    initialLocale = platform != nullptr ? platform->GetSetting("locale") : GfString_c();
    languageIndex = 0;
    for (int32_t i = 0; i < languages.count; ++i) {
        if (languages[i] != nullptr && languages[i]->EqualBytes(initialLocale)) {
            languageIndex = i;
            break;
        }
    }
    RefreshLanguage();
}

void OptionsScene::AddMarkersRow() {
    markersButton = AddCaptionedRow("MARKERS");
    RefreshMarkers();
}

// --- Refreshes ---

void OptionsScene::RefreshWindowMode() {
    // The size can be chosen only for a window. In full screen the button is disabled and shows
    // dots, but resolutionIndex is left alone, so going back to a window shows the size chosen
    // before.
    const bool windowed = windowModeButton != nullptr && windowModeButton->checked;
    if (windowModeButton != nullptr) {
        windowModeButton->text =
            SceneText(windowed ? "WINDOW_MODE_WINDOW" : "WINDOW_MODE_FULLSCREEN");
    }
    if (resolutionButton != nullptr) {
        resolutionButton->SetEnabled(windowed);
        resolutionButton->text = windowed ? SizeText(ChosenSize()) : GfWString(kNoSizeText);
    }
}

void OptionsScene::RefreshLanguage() {
    if (languageButton != nullptr) {
        // The key is rebuilt from the code on each refresh, and its text comes from the strings
        // loaded now: the chosen language's own strings are loaded only in Apply.
        languageButton->text = SceneText(LanguageLabelKey(ChosenLanguage()).c_str());
    }
}

void OptionsScene::RefreshMarkers() {
    if (markersButton != nullptr) {
        markersButton->text =
            SceneText(Record().AreMarkersOn() ? "MARKERS_ENABLED" : "MARKERS_DISABLED");
    }
}

// --- What the controls do ---

void OptionsScene::OnClick(GfGuiControl* control) {
    if (control == nullptr || leaving) {
        return;
    }
    if (control == applyButton) {
        Apply();
    } else if (control == soundButton) {
        ToggleSound();
    } else if (control == windowModeButton) {
        // The check button's state is taken as already flipped when the click arrives, so only the
        // texts need to follow. Flipping it here as well would undo the click.
        RefreshWindowMode();
    } else if (control == resolutionButton) {
        resolutionIndex = NextIndex(resolutionIndex, resolutions.count);
        RefreshWindowMode();
    } else if (control == languageButton) {
        languageIndex = NextIndex(languageIndex, languages.count);
        RefreshLanguage();
    } else if (control == markersButton) {
        SaveRecord& record = Record();
        // Changes the record in memory only; a later Save writes it.
        record.markersOn = record.markersOn == 0 ? 1 : 0;
        RefreshMarkers();
    }
}

// Reads the new state from the button, as it is after the click, and stores its opposite. Unlike
// the other controls it saves right away, and since the whole record is saved, a volume or markers
// change made earlier on this screen goes with it.
void OptionsScene::ToggleSound() {
    SaveRecord& record = Record();
    record.soundOn = soundButton->checked ? 0 : 1;
    GfxSystem::SetAudioEnabled(record.IsSoundOn());
    GfxSystem::SetMasterVolume(record.VolumeFraction());
    PlayerSettings2::Instance().Save();
    GfMusicPlayer* music = GfMusicPlayer::Instance();
    // Music is started only when sound has just come on and nothing is playing, so a track that is
    // still running is not replaced.
    if (record.IsSoundOn() && !GfxSystem::IsMusicPlaying() && music != nullptr) {
        music->Play(music->RandomTrack(skin->playlist.c_str()), false, false);
    }
}

// Runs for each move of the slider and also for the SetValue in AddSoundRow, which is why
// volumeSlider is assigned before that call. Moves reach the audio at once but are not saved here;
// writing waits for Apply or the next sound toggle.
void OptionsScene::OnValueChanged(GfGuiControl* control, float value) {
    if (control == nullptr || control != volumeSlider || leaving) {
        return;
    }
    SaveRecord& record = Record();
    // The place the stored volume already shows keeps its number, so a volume above 1000 (a
    // damaged save) survives a visit unchanged, and so does every other.
    if (value != SliderValue(record.volume)) {
        record.volume = VolumeFromSlider(value);
    }
    GfxSystem::SetAudioEnabled(record.IsSoundOn());
    GfxSystem::SetMasterVolume(record.VolumeFraction());
}

// --- Apply ---

void OptionsScene::OnBack() {
    // Going back keeps the choices just as the button does; this screen has no way to discard
    // them.
    Apply();
}

void OptionsScene::Apply() {
    if (leaving) {
        return;
    }
    // Set before any work, so a second Apply, whether from a click or from going back, returns at
    // once and the scene switch is requested only once.
    leaving = true;
    GfxSystem* platform = GfxSystem::Instance();

    // A missing button counts as no change of mode.
    const bool windowed = windowModeButton != nullptr ? windowModeButton->checked : initialWindowed;
    const GfVec2i size = ChosenSize();
    const bool windowChanged =
        windowed != initialWindowed || size.x != initialWidth || size.y != initialHeight;
    if (windowChanged && platform != nullptr) {
        // The mode is passed as 0 for a window and 1 for full screen.
        platform->SetWindowMode(windowed ? 0 : 1, size);
    }

    const char* code = ChosenLanguage();
    if (!initialLocale.EqualBytes(GfString_c(code))) {
        if (platform != nullptr) {
            platform->SetSetting("locale", code);
        }
        if (GfAssets* assets = GfAssets::Instance()) {
            // The alias must point at the new folder, such as "locale/zh_hans", before Reload, or
            // the strings would be read again from the old one. Both precede the scene switch, so
            // that the menu is built with the new texts.
            assets->AddAlias("locale", (GfString_c("locale/") + code).c_str());
            assets->GetStrings().Reload();
        }
        if (platform != nullptr) {
            platform->SaveSettings();
        }
    } else if (windowChanged && platform != nullptr) {
        // The settings are written once at most: the language branch above saves after its own
        // change and so covers a window change too, and this branch serves a window change alone.
        platform->SaveSettings();
    }

    // Runs whatever else changed, because volume and markers may have been altered in the record
    // without being saved.
    PlayerSettings2::Instance().Save();
    if (GfGame* game = GfGame::Instance()) {
        game->SwitchScene(kSceneMenu);
    }
}

// --- Drawing ---

void OptionsScene::Draw() {
    AnimatedScene::Draw();
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // Holds the canvas colour until the function returns, so the veil's colour does not leak into
    // what is drawn next.
    GfAutoBackupColor keep;
    canvas->SetColor(kVeil);
    const GfVec2i screen = GfGetScreenSize();
    // Laid over the backdrop that the base class has just drawn. With an alpha of 85 out of 255 it
    // covers about a third, so the backdrop is dimmed but stays visible.
    canvas->FillRect(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
}

// OptionsScene: the settings screen: sound switch and volume, window mode and size, language and
// markers, in four rows over the skin's backdrop, with Apply in the bottom right corner.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "gfx/core/gf_array.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiCheckButton;
class GfGuiControl;
class GfGuiHLayout;
class GfGuiSlider;

// Sound and volume act at once; window mode, size and language wait for Apply, which also
// writes the settings file (when something of it changed) and the save record, and restarts
// the scene stack at the menu, whose texts are then built in the chosen language. The markers
// switch changes the record at once; Apply writes it.
class OptionsScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kSmallButtonSide = 70;  // units
    static constexpr int32_t kRowPadding = 20;       // units added to a row's tallest control
    static constexpr int32_t kRowSpacing = 5;        // percent of a row's height, above and below
    static constexpr int32_t kSoundOffset = 140;     // units left of the centre: sound | volume
    static constexpr int32_t kColumnGap = 24;        // units from the centre to either column
    static constexpr int32_t kVolumeScale = 1000;    // the record keeps the volume per mille
    static constexpr GfColorRGBA kVeil{0, 0, 17, 85};

    OptionsScene();
    ~OptionsScene() override;

    void Draw() override;
    // Apply.
    void OnBack() override;
    void Init(GfSceneParams* params) override;
    void OnClick(GfGuiControl* control) override;
    void OnValueChanged(GfGuiControl* control, float value) override;

    // --- The rules the screen works by ---

    // The window sizes offered on this desktop: every entry after the first that is at least as
    // wide or as high as the desktop is dropped, the rest keep their order.
    static void FitWindowSizes(GfArray<GfVec2i>& sizes, const GfVec2i& desktop);
    // The entry after index, back to 0 after the last (and for an index outside 0..count-1).
    static int32_t NextIndex(int32_t index, int32_t count);
    // "LANG_" and the code in capitals: "zh_hans" gives "LANG_ZH_HANS".
    static GfString_c LanguageLabelKey(const char* code);
    // The slider's place for a stored volume: volume / 1000, clamped to 0..1.
    static float SliderValue(uint16_t volume);
    // The stored volume for a slider place: the whole thousandths of clamp(value, 0, 1). A place
    // SliderValue gave maps back to the volume it came from, although the float quotient may lie
    // a hair below it.
    static uint16_t VolumeFromSlider(float value);

    // The window size chosen now.
    GfVec2i ChosenSize() const;
    // The language code chosen now; "en" when there is none.
    const char* ChosenLanguage() const;

    GfGuiButton* applyButton = nullptr;
    GfGuiCheckButton* soundButton = nullptr;  // checked: the sound is off
    GfGuiSlider* volumeSlider = nullptr;
    GfGuiCheckButton* windowModeButton = nullptr;  // checked: windowed
    GfGuiCheckButton* resolutionButton = nullptr;
    GfArray<GfVec2i> resolutions;  // pixels
    int32_t resolutionIndex = 0;
    GfGuiButton* languageButton = nullptr;
    GfGuiButton* markersButton = nullptr;
    GfGuiHLayout* rowsLayout = nullptr;
    bool initialWindowed = false;
    int32_t initialWidth = 0;
    int32_t initialHeight = 0;
    GfString_c initialLocale;
    int32_t languageIndex = 0;
    GfArray<GfString_c*> languages;  // owned
    // Apply has queued the switch to the menu: nothing more is taken.
    bool leaving = false;

private:
    // A row of the screen's width and the height given, filled with the skin's row colour and
    // appended to the rows.
    GfGuiControl* AddRow(int32_t height);
    void AddSoundRow();
    void AddWindowRow();
    void AddLanguageRow();
    void AddMarkersRow();
    // A row with a 240 x 80 caption left of its centre, in the skin's text colour, and a large
    // button right of it, which is returned (null when it cannot be made).
    GfGuiButton* AddCaptionedRow(const char* captionKey);

    void RefreshWindowMode();
    void RefreshLanguage();
    void RefreshMarkers();
    void ToggleSound();
    void Apply();
};

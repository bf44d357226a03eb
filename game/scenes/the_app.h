// TheApp: the game's application: start-up (assets, texts, fonts, music, the save record,
// the global services) and shutdown, and the virtual screen the whole game draws in.
#pragma once

#include <cstdint>

#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gf_application.h"

class GfAssets;
class GfMusicPlayer;

// Window pixels per virtual unit, as the last step set them; 1.0 before the first.
extern float virtualScaleX;
extern float virtualScaleY;

constexpr int32_t kVirtualLong = 1024;  // units along the window's longer side at start-up
constexpr int32_t kVirtualShort = 600;

// The virtual screen a window gives: its orientation comes from the engine screen as it is
// (the window at the first call, the virtual screen afterwards), so only the window's shape at
// start-up chooses it. A window side of 0 or less keeps the previous scales.
struct GfVirtualScreen {
    GfVec2i size;
    GfVec2 scale;
};
GfVirtualScreen GfComputeVirtualScreen(const GfVec2i& window, const GfVec2i& engineScreen,
                                       const GfVec2& previousScale);

class TheApp : public GfApplication {
public:
    static constexpr float kRateEventSeconds = 300.0f;

    TheApp();
    ~TheApp() override;

    void Update() override;
    void OnInit() override;
    void OnShutdown() override;
    void OnUpdate() override;

    // The virtual size and scales for the window as it is now; the listeners that scale
    // drawn points up and pointer points down are installed again.
    static void SetupVirtualScreen();

    // The start-up's steps that tests also take, in OnInit's order.
    // The aliases "screen", "gui" and "music", then the three archives (a missing one is
    // skipped).
    static void AddAliasesAndArchives(GfAssets& assets);
    // The setting's language when it is one of the shipped codes, else "en".
    static GfString_c ChooseLanguage(const GfString_c& setting);
    // The language names, the alias "locale" and the language's texts over them.
    static void LoadTexts(GfAssets& assets, const GfString_c& language);
    // The playlists "loop" and "halloween" with their tracks.
    static void AddPlaylists(GfMusicPlayer& music);
};

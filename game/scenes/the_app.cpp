// TheApp: the start-up steps, the shutdown, the virtual screen and its two listeners.
#include "game/scenes/the_app.h"

#include <initializer_list>
#include <new>

#include "game/progress/player_settings.h"
#include "game/scenes/gf_game_services.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/toast.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_system.h"

// Runs the start-up and the shutdown, and lets the game draw in virtual units whatever the
// window's size. SetupVirtualScreen works out a size and two scales, keeps the scales in these two
// globals and installs two listeners that read them: one multiplies drawn points, the other
// divides pointer points. OnInit calls it before anything is loaded, and OnUpdate repeats it. The
// rest of OnInit depends on its order: aliases and archives, then texts and fonts, then settings,
// sound and the first scene.
float virtualScaleX = 1.0f;
float virtualScaleY = 1.0f;

namespace {

constexpr const char* kSmallFont = "screen:fonts_universal_bin/small";
constexpr const char* kNormalFont = "screen:fonts_universal_bin/normal";
constexpr const char* kLargeFont = "screen:fonts_universal_bin/large";

// Every drawn point from virtual units to window pixels.
class PostTransformListener : public GfPostTransformListener {
public:
    // Each axis has its own factor, so a window of another shape stretches the picture. A 2048 x
    // 900 window over a 1024 x 600 screen gives 2.0 and 1.5, and the virtual point (100, 100)
    // lands on pixel (200, 150).
    void Transform(GfVec2* points, int32_t count) override {
        for (int32_t i = 0; i < count; ++i) {
            points[i].x *= virtualScaleX;
            points[i].y *= virtualScaleY;
        }
    }
};

// Pointer points from window pixels to virtual units (truncated) on their way to the scenes.
class EventListenerImpl : public GfDefaultEventListener {
public:
    // The inverse of Transform: with scales 2.0 and 1.5, pixel (201, 150) divides to (100.5,
    // 100.0) and reaches the game as (100, 100). Without a game the event is dropped.
    void OnPointer(int32_t kind, int32_t x, int32_t y, bool secondButton) override {
        GfGame* game = GfGame::Instance();
        if (game == nullptr) {
            return;
        }
        game->OnPointerEvent(GfTruncToInt(static_cast<float>(x) / virtualScaleX),
                             GfTruncToInt(static_cast<float>(y) / virtualScaleY),
                             secondButton ? 1 : 0, kind);
    }
};

// The platform is handed the addresses of these two, so they must outlive the calls that install
// them; hence static storage.
PostTransformListener gPostTransformListener;
EventListenerImpl gEventListener;

void AddPlaylist(GfMusicPlayer& music, const char* name,
                 std::initializer_list<const char*> tracks) {
    // When the playlist comes back null, its tracks are skipped.
    if (GfMusicPlaylist* playlist = music.AddPlaylist(name)) {
        for (const char* track : tracks) {
            playlist->AddTrack(track);
        }
    }
}

// The font paths start with "screen:", so AddAliasesAndArchives has to run before this. The fonts
// made here are deleted in OnShutdown.
GfFont* LoadFont(GfAssets& assets, const char* path) {
    return GfxSystem::CreateFont(assets.ResolvePath(path).c_str(), "");
}

}  // namespace

GfVirtualScreen GfComputeVirtualScreen(const GfVec2i& window, const GfVec2i& engineScreen,
                                       const GfVec2& previousScale) {
    GfVirtualScreen out;
    // The comparison is strict, so a square screen counts as landscape. An 800 x 600 window at
    // start-up gives 1024 x 600 with scales 0.78125 and 1.0; the next call sees 1024 x 600 as the
    // engine screen and stays landscape even if the window has become tall.
    out.size = engineScreen.x < engineScreen.y ? GfVec2i(kVirtualShort, kVirtualLong)
                                               : GfVec2i(kVirtualLong, kVirtualShort);
    out.scale = previousScale;
    // A minimised window may report no size: dividing a pointer by a zero scale has no value.
    if (window.x > 0 && window.y > 0) {
        out.scale = GfVec2(static_cast<float>(window.x) / static_cast<float>(out.size.x),
                           static_cast<float>(window.y) / static_cast<float>(out.size.y));
    }
    return out;
}

TheApp::TheApp() = default;

TheApp::~TheApp() = default;

void TheApp::Update() {
    GfApplication::Update();
}

void TheApp::OnUpdate() {
    // The window is measured afresh on each call, so a resize changes the scales without an event
    // of its own.
    SetupVirtualScreen();
}

void TheApp::SetupVirtualScreen() {
    GfxSystem* platform = GfxSystem::Instance();
    if (platform == nullptr) {
        return;
    }
    const GfVirtualScreen screen =
        GfComputeVirtualScreen(GfVec2i(platform->GetWindowWidth(), platform->GetWindowHeight()),
                               GfGetScreenSize(), GfVec2(virtualScaleX, virtualScaleY));
    GfSetScreenSize(screen.size.x, screen.size.y);
    // Both listeners read these globals when they are called, so new scales apply at once to
    // drawing and pointer alike.
    virtualScaleX = screen.scale.x;
    virtualScaleY = screen.scale.y;
    platform->SetPostTransformListener(&gPostTransformListener);
    platform->SetEventListener(&gEventListener);
    // The overlay scene was built in window pixels, before there was a virtual screen.
    GfGame* game = GfGame::Instance();
    GfScene* overlay = game != nullptr ? game->GetOverlayScene() : nullptr;
    if (overlay != nullptr && overlay->gui != nullptr) {
        const GfVec2 size = screen.size.ToVec2();
        // This runs again with each OnUpdate, so the transforms are recomputed just when the size
        // differs.
        if (overlay->gui->size.x != size.x || overlay->gui->size.y != size.y) {
            overlay->gui->SetSize(size);
            overlay->gui->UpdateTransforms();
        }
    }
}

void TheApp::OnInit() {
    GfxSystem* platform = GfxSystem::Instance();
    GfAssets* assets = GfAssets::Instance();
    GfMusicPlayer* music = GfMusicPlayer::Instance();
    GfGame* game = GfGame::Instance();
    // Platform and assets are required: without either, no later step runs, not even the switch to
    // the first scene. Music and game may be missing and are tested where they are used.
    if (platform == nullptr || assets == nullptr) {
        return;
    }

    // Has to precede whatever is built below: a Toast, for one, takes its position from the screen
    // size and needs it in virtual units.
    SetupVirtualScreen();
    platform->SetMipmaps(true);
    platform->SetSmoothing(true);

    AddAliasesAndArchives(*assets);
    // The texts lie under "locale/", so this follows the mounting of the archives.
    LoadTexts(*assets, ChooseLanguage(platform->GetSetting("locale")));

    GfFont* small = LoadFont(*assets, kSmallFont);
    GfFont* normal = LoadFont(*assets, kNormalFont);
    GfFont* large = LoadFont(*assets, kLargeFont);
    assets->SetSmallFont(small);
    assets->SetNormalFont(normal);
    assets->SetLargeFont(large);
    assets->SetDefaultFont(normal);
    platform->SetFont(normal);

    if (music != nullptr) {
        AddPlaylists(*music);
    }

    PlayerSettings2& settings = PlayerSettings2::Instance();
    // The record is loaded before its sound switch and volume are read, and both are applied
    // before the first track starts.
    settings.Load();
    GfxSystem::SetAudioEnabled(settings.Record().IsSoundOn());
    GfxSystem::SetMasterVolume(settings.Record().VolumeFraction());

    if (music != nullptr) {
        music->Play(music->NextTrack("loop"), false, false);
    }

    // The overlay scene's GUI owns it from here on.
    new (std::nothrow) ToastMgr();
    GfGameServices::Create();

    if (game != nullptr) {
        game->StartTimedEvent(GfString_c("rate_event"), kRateEventSeconds);
        game->SwitchScene(kSceneIntro);
    }
}

void TheApp::AddAliasesAndArchives(GfAssets& assets) {
    assets.AddAlias("screen", "screen/high");
    // Built on the alias above, so pointing "screen" at another folder moves "gui" with it.
    assets.AddAlias("gui", "screen:gui");
    assets.AddAlias("music", "music");
    assets.MountArchive("screen.data");
    assets.MountArchive("levels.data");
    assets.MountArchive("locale.data");
}

// An empty setting and an unknown code both end as "en", so LoadTexts is never given an empty
// folder name.
GfString_c TheApp::ChooseLanguage(const GfString_c& setting) {
    // The language names a folder: only a known code may reach a path.
    if (setting.IsEmpty() || !GfxIsLanguageCode(setting.c_str())) {
        return GfString_c("en");
    }
    return setting;
}

void TheApp::LoadTexts(GfAssets& assets, const GfString_c& language) {
    GfLocaleStrings& strings = assets.GetStrings();
    strings.AddFile("locale/languages.json", true, false);
    // For "en" the alias stands for "locale/en". It must be set before the next line, whose path
    // goes through it.
    assets.AddAlias("locale", (GfString_c("locale/") + language).c_str());
    strings.AddFile("locale:default.json", true, false);
}

void TheApp::AddPlaylists(GfMusicPlayer& music) {
    AddPlaylist(music, "loop",
                {"music:ogg/floating_cities.ogg", "music:ogg/space.ogg", "music:ogg/forest1.ogg"});
    AddPlaylist(music, "halloween", {"music:ogg/halloween.ogg"});
}

void TheApp::OnShutdown() {
    // Comes before the test of the assets, so the services go even when there are none. Deleting
    // null does nothing.
    delete GfGameServices::Instance();
    GfAssets* assets = GfAssets::Instance();
    if (assets == nullptr) {
        return;
    }
    // The pointers are copied first because the getters have nothing to return once the slots are
    // cleared. The default slot is left out: it holds the same object as the normal slot, and
    // listing it would delete that font twice.
    GfFont* fonts[] = {assets->GetSmallFont(), assets->GetNormalFont(), assets->GetLargeFont()};
    // Nothing may point at a font once it is gone: the slots and the current font go first.
    assets->SetSmallFont(nullptr);
    assets->SetNormalFont(nullptr);
    assets->SetLargeFont(nullptr);
    assets->SetDefaultFont(nullptr);
    for (GfFont* font : fonts) {
        delete font;
    }
}

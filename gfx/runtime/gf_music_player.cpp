// The music player: playlists, in-turn and random tracks, and the cross-fade state machine.
#include "gfx/runtime/gf_music_player.h"

#include <cstdio>
#include <cstring>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_application.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Keeps one player that picks tracks from named playlists and drives the platform's music volume
// through fades. Play starts a track at once, while PlayWithFade either starts it silent or, if
// music is playing, queues it behind a fade-out. Update moves fadeState along: 1 ramps down, stops
// and starts the queued track, which sets 2; 2 ramps up to musicVolume and returns to 0. The
// application reaches the player through a module table installed during static initialisation, so
// Update must run each step for a fade to progress.
GfMusicPlayer* gPlayer = nullptr;

// A path that fits a track string; a longer one is refused with a line, never cut.
bool FitsTrack(const char* path) {
    // The limit is inclusive: 100 characters pass, 101 are refused.
    if (std::strlen(path) <= static_cast<size_t>(GfMusicPlaylist::kTrackChars)) {
        return true;
    }
    std::printf("MUSIC : track path too long : %s\n", path);
    return false;
}

// Without an asset manager the text is used unchanged as the path.
GfString_c Resolve(const char* track) {
    if (GfAssets* assets = GfAssets::Instance()) {
        return assets->ResolvePath(track);
    }
    return GfString_c(track);
}

void CreateModule() {
    GfMusicPlayer::Create();
}

void UpdateModule() {
    if (GfMusicPlayer* player = GfMusicPlayer::Instance()) {
        player->Update();
    }
}

void DestroyModule() {
    GfMusicPlayer::Destroy();
}

GfApplicationModule MakeModule() {
    GfApplicationModule module;
    module.create = &CreateModule;
    module.update = &UpdateModule;
    module.destroy = &DestroyModule;
    return module;
}

// The application creates, steps and deletes the player through its module table.
struct MusicModuleInstaller {
    // Runs before main; Module builds its table on first call, so the pointer handed over is
    // already valid here.
    MusicModuleInstaller() { GfApplication::InstallModule(GfMusicPlayer::Module()); }
} gMusicModuleInstaller;

}  // namespace

bool GfMusicPlaylist::AddTrack(const char* path) {
    if (path == nullptr || !FitsTrack(path)) {
        return false;
    }
    tracks.PushBack(Track(path));
    return true;
}

// The platform volume is sampled once, before any fade moves it; Play and every fade-in return to
// this value.
GfMusicPlayer::GfMusicPlayer() : musicVolume(GfxSystem::GetMusicVolume()) {}

GfMusicPlayer::~GfMusicPlayer() {
    // The list holds plain pointers, so each playlist must be deleted before Clear drops the
    // entries.
    for (bool more = playlists.First(); more; more = playlists.Next()) {
        delete playlists.GetCurrent();
    }
    playlists.Clear();
}

GfMusicPlayer* GfMusicPlayer::Create() {
    Destroy();
    gPlayer = new GfMusicPlayer;
    return gPlayer;
}

GfMusicPlayer* GfMusicPlayer::Instance() {
    return gPlayer;
}

void GfMusicPlayer::Destroy() {
    delete gPlayer;
    gPlayer = nullptr;
}

const GfApplicationModule* GfMusicPlayer::Module() {
    static const GfApplicationModule module = MakeModule();
    return &module;
}

GfMusicPlaylist* GfMusicPlayer::AddPlaylist(const char* name) {
    GfMusicPlaylist* playlist = new GfMusicPlaylist(GfHashString(name));
    playlists.PushBack(playlist);
    return playlist;
}

GfMusicPlaylist* GfMusicPlayer::FindPlaylist(const char* name) {
    // Playlists keep only the hash of their name, so the lookup compares hashes, and of two equal
    // ones the earlier wins.
    const uint32_t hash = GfHashString(name);
    for (GfListIterator<GfMusicPlaylist*> it(playlists); !it.IsAtEnd(); it.Next()) {
        GfMusicPlaylist* playlist = it.GetCurrent();
        if (playlist != nullptr && playlist->nameHash == hash) {
            return playlist;
        }
    }
    return nullptr;
}

GfMusicPlaylist* GfMusicPlayer::UsePlaylist(const char* name) {
    GfMusicPlaylist* playlist = FindPlaylist(name);
    if (playlist == nullptr) {
        return nullptr;
    }
    // Compares addresses, not text: a caller may pass the current playlist's own buffer, which
    // must not be assigned to itself.
    if (currentPlaylist.c_str() != name) {
        currentPlaylist = name;
    }
    // An empty playlist still becomes the current one, but callers get null and so can index the
    // tracks without testing the count.
    return playlist->tracks.IsEmpty() ? nullptr : playlist;
}

const char* GfMusicPlayer::NextTrack(const char* name) {
    GfMusicPlaylist* playlist = UsePlaylist(name);
    if (playlist == nullptr) {
        return nullptr;
    }
    const int32_t count = playlist->tracks.Count();
    // nextIndex is a public field, so it is brought back into range before it is used.
    if (playlist->nextIndex < 0 || playlist->nextIndex >= count) {
        playlist->nextIndex = 0;
    }
    GfMusicPlaylist::Track* track = playlist->tracks.AtPtr(playlist->nextIndex);
    // Moves on before returning, so three tracks give indices 0, 1, 2, 0; the returned text stays
    // in the playlist.
    playlist->nextIndex += 1;
    if (playlist->nextIndex >= count) {
        playlist->nextIndex = 0;
    }
    return track->c_str();
}

const char* GfMusicPlayer::RandomTrack(const char* name) {
    GfMusicPlaylist* playlist = UsePlaylist(name);
    if (playlist == nullptr) {
        return nullptr;
    }
    const int32_t count = playlist->tracks.Count();
    // UsePlaylist has ruled out an empty list, so the upper bound is at least 0.
    return playlist->tracks.AtPtr(GfRandomInt(0, count - 1))->c_str();
}

void GfMusicPlayer::Play(const char* track, bool once, bool keepIfSame) {
    if (!enabled || track == nullptr || !FitsTrack(track)) {
        return;
    }
    const GfMusicPlaylist::Track wanted(track);
    if (keepIfSame && currentTrack == wanted) {
        return;
    }
    GfxSystem::StopMusic(0.0f);
    // An interrupted fade may have left the platform at another volume.
    GfxSystem::SetMusicVolume(musicVolume);
    GfxSystem::PlayMusic(Resolve(track).c_str(), !once, 0.0f);
    currentTrack = wanted;  // also when the file did not load
    // Cancels any running fade; a track still queued is not started, because Update does nothing
    // in state 0.
    fadeState = 0;
}

void GfMusicPlayer::PlayWithFade(const char* track, bool once, float seconds, bool keepIfSame) {
    if (track == nullptr) {
        Stop();
        return;
    }
    if (!enabled || !FitsTrack(track)) {
        return;
    }
    const GfMusicPlaylist::Track wanted(track);  // the caller's text may be queuedTrack
    if (keepIfSame && currentTrack == wanted) {
        return;
    }
    fadeSeconds = seconds;
    fadeElapsed = 0.0f;
    // A call during a fade-out lands here too: it replaces the queued track and restarts the ramp
    // from the volume reached so far, so there is no jump.
    if (GfxSystem::IsMusicPlaying()) {
        // The playing track fades out first; it stays current until the new one starts.
        queuedTrack = wanted;
        queuedOnce = once;
        fadeState = 1;
        fadeFrom = fadeCurrent = GfxSystem::GetMusicVolume();
        fadeTo = 0.0f;
        return;
    }
    currentTrack = wanted;
    queuedTrack = GfMusicPlaylist::Track();
    queuedOnce = false;
    fadeFrom = fadeCurrent = 0.0f;
    fadeTo = musicVolume;
    // Silenced before the new track starts, so it is not heard at the old volume ahead of the
    // fade-in.
    GfxSystem::SetMusicVolume(0.0f);
    GfxSystem::StopMusic(0.0f);
    GfxSystem::PlayMusic(Resolve(wanted.c_str()).c_str(), !once, 0.0f);
    fadeState = 2;
}

void GfMusicPlayer::Stop() {
    // The queued track stays: the end of a fade-out stops first, then starts it.
    GfxSystem::StopMusic(0.0f);
    currentTrack = GfMusicPlaylist::Track();
    fadeState = 0;
}

bool GfMusicPlayer::StepFade(float dt) {
    fadeElapsed += dt;
    // Tested before the ramp, so a fade of 0 seconds never divides by it.
    if (fadeElapsed >= fadeSeconds) {
        fadeElapsed = fadeSeconds;
        return true;
    }
    // Linear ramp: from 0.8 to 0 over 2 seconds, 0.5 seconds in gives 0.8 - 0.8 * 0.5 / 2 = 0.6.
    // The final step does not set the volume; Update finishes each fade in its own way.
    fadeCurrent = fadeFrom + (fadeTo - fadeFrom) * fadeElapsed / fadeSeconds;
    GfxSystem::SetMusicVolume(fadeCurrent);
    return false;
}

void GfMusicPlayer::Update() {
    if (fadeState == 0) {
        return;
    }
    const float dt = GfFrameClock::Instance().DeltaSeconds();
    if (fadeState == 2) {
        if (StepFade(dt)) {
            GfxSystem::SetMusicVolume(fadeTo);
            fadeState = 0;
        }
        return;
    }
    if (StepFade(dt)) {
        // Silences the old track and clears currentTrack first, so that PlayWithFade can start the
        // queued one rather than fade out again.
        Stop();
        if (queuedTrack.length != 0) {
            // A copy, because PlayWithFade empties queuedTrack while starting the track. The same
            // fadeSeconds then serves for the fade-in.
            const GfMusicPlaylist::Track next = queuedTrack;
            PlayWithFade(next.c_str(), queuedOnce, fadeSeconds, false);
        }
    }
}

// GfMusicPlayer: background music from named playlists, played at once or with a cross-fade.
#pragma once

#include <cstdint>

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_string.h"

struct GfApplicationModule;

// A named list of track paths (a path may start with an alias such as "music:").
class GfMusicPlaylist {
public:
    static constexpr int kTrackChars = 100;
    using Track = GfStaticString_c<kTrackChars>;

    explicit GfMusicPlaylist(uint32_t nameHash) : nameHash(nameHash) {}

    // Appends a track. A null path is refused, and so is one longer than kTrackChars with a
    // "MUSIC : track path too long : <path>" line: cut, it would name another file.
    bool AddTrack(const char* path);

    uint32_t nameHash;  // GfHashString of the playlist's name
    GfList<Track> tracks;
    int32_t nextIndex = 0;  // the track the next in-turn request gives
};

// The singleton is created at application start-up and updated once per step, after the
// scenes. Main thread only. The fades are volume ramps on the platform's music volume.
class GfMusicPlayer {
public:
    // Deletes any existing player, then creates the singleton.
    static GfMusicPlayer* Create();
    static GfMusicPlayer* Instance();
    // Deletes the singleton with every playlist.
    static void Destroy();
    // Create, Update of the singleton and Destroy: the application's module for the player,
    // installed before main.
    static const GfApplicationModule* Module();

    // A new empty playlist, appended; no test for an existing one of the same name.
    GfMusicPlaylist* AddPlaylist(const char* name);
    // The first playlist whose name hash equals the name's; null when none.
    GfMusicPlaylist* FindPlaylist(const char* name);

    // The playlist's tracks in turn, cycling; a random one (nextIndex untouched). Null when
    // the playlist does not exist or has no tracks; the text lives as long as the playlist.
    // A found playlist becomes the current playlist.
    const char* NextTrack(const char* name);
    const char* RandomTrack(const char* name);

    // Starts a track at once at the player's volume, looping unless once. Nothing while
    // disabled, or when keepIfSame and the track is already current.
    void Play(const char* track, bool once, bool keepIfSame);
    // While music plays, fades it out over seconds, then starts the track and fades it in
    // over as long; otherwise starts it silent and fades it in. A null track stops at once.
    void PlayWithFade(const char* track, bool once, float seconds, bool keepIfSame);
    // Stops the music at once and ends any fade.
    void Stop();
    // Advances a fade by the step's length (GfFrameClock::DeltaSeconds).
    void Update();

    // Empty after a stop.
    const char* GetCurrentTrack() const { return currentTrack.c_str(); }
    const GfString_c& GetCurrentPlaylist() const { return currentPlaylist; }
    // 0 none, 1 fading out, 2 fading in.
    int32_t GetFadeState() const { return fadeState; }
    float GetMusicVolume() const { return musicVolume; }

private:
    GfMusicPlayer();
    ~GfMusicPlayer();
    GfMusicPlayer(const GfMusicPlayer&) = delete;
    GfMusicPlayer& operator=(const GfMusicPlayer&) = delete;

    // The track's playlist lookup and bookkeeping shared by NextTrack and RandomTrack.
    GfMusicPlaylist* UsePlaylist(const char* name);
    // Applies fadeElapsed to the volume; true when the fade has ended.
    bool StepFade(float dt);

    GfList<GfMusicPlaylist*> playlists;  // owned, in creation order
    float musicVolume;
    int32_t fadeState = 0;
    // Written by every fade before they are read.
    float fadeSeconds = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeFrom = 0.0f;
    float fadeCurrent = 0.0f;
    float fadeTo = 0.0f;
    GfMusicPlaylist::Track queuedTrack;  // started when the fade-out ends; empty for none
    bool queuedOnce = false;
    GfMusicPlaylist::Track currentTrack;
    GfString_c currentPlaylist;
    bool enabled = true;  // nothing clears it
};

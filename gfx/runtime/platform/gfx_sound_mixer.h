// GfxSoundMixer: the platform's sound state over SDL_mixer: channel table and play handles,
// finished-channel reports, the three volumes and the audio switch, and the one music stream.
#pragma once

#include <cstdint>

#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_string.h"

class GfSoundImpl;

// The handler told of finished sounds, by the play handle each was started with.
class GfxSoundFinishedHandler final : public GfDelegate1<void, int32_t> {
public:
    GfxSoundFinishedHandler() = default;
    GfxSoundFinishedHandler(const GfDelegate1<void, int32_t>& handler)  // NOLINT: implicit
        : GfDelegate1<void, int32_t>(handler) {}
};

// Everything here is called on the main thread, except ReportChannelFinished, which the
// mixer calls on its own thread (and inside Mix_HaltChannel on the caller's). A report only
// queues the channel; the main thread drains the queue once per step and before every use of
// the channel table, clears the record and calls the handler. No lock is held around a mixer
// call, and the mixer's thread never calls the mixer.
//
// Without an open mixer nothing plays: PlaySound gives 0 and music fails to load.
class GfxSoundMixer {
public:
    // After the mixer opened: empties the channel table and installs the finished callback.
    static void Open();
    // Halts every channel, reports what finished, frees the music and removes the callback.
    static void Close();
    static bool IsOpen();

    // --- Effects ---

    // A play handle, 0 when nothing plays: the sound is null or not loaded, audio is off,
    // every channel is busy or the mixer refused it. once below 1 loops until stopped.
    static int32_t PlaySound(GfSoundImpl* sound, int32_t once);
    // The channel whose record holds the handle; nothing for 0 or a handle that has finished.
    static void PauseSound(int32_t handle);
    static void ResumeSound(int32_t handle);
    static void StopSound(int32_t handle);
    static void StopAllSounds();
    // A sound being destroyed: HaltSound halts every channel that still plays it and takes in
    // what the halts reported; ReleaseSound, once its chunk is freed, takes in the reports left
    // and clears every record that still names it.
    static void HaltSound(GfSoundImpl* sound);
    static void ReleaseSound(GfSoundImpl* sound);
    // The current handler is called for each report; a copy of the given one is kept.
    static void SetSoundFinishedHandler(const GfDelegate1<void, int32_t>& handler);

    // Clears the record of every reported channel, in report order, and tells the handler.
    static void DrainFinished();
    // What the mixer's callback does: queues a channel with the generation of the play that
    // ran on it. Exposed so a late report can be made on purpose.
    static void ReportChannelFinished(int32_t channel, uint32_t generation);
    // The generation of the latest play started on a channel (0 outside 0..31).
    static uint32_t GetChannelGeneration(int32_t channel);
    // The play handle a channel's record holds; 0 when free or outside 0..31.
    static int32_t GetChannelHandle(int32_t channel);
    // The handle after this one: one more, 1 after -1, so 0 is never handed out.
    static int32_t NextPlayHandle(int32_t handle);

    // --- Music ---

    // Nothing for a null path or while audio is off. Releases the previous music, loads
    // "data/" + the resolved path ("Loading music...", "Failed to load music") and starts it,
    // then applies the volumes.
    static void PlayMusic(const char* path, bool loop, float fadeInSeconds);
    // When music is loaded and playing. A fade-out never blocks: the fading music is freed
    // once it has stopped, or at the next PlayMusic or Close.
    static void StopMusic(float fadeOutSeconds);
    static bool IsMusicPlaying();
    // Halts and frees the music now, the current one and one still fading out.
    static void ReleaseMusic();
    // The file name of the music loaded last ("data/..."); empty when none is held.
    static const GfString_c& GetMusicName();

    // --- Volumes ---

    // Stored as given and applied at the next step; the mixer gets them clamped to 0..1.
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();
    static void SetMusicVolume(float volume);
    static float GetMusicVolume();
    static float GetEffectsVolume();
    // Applies the volumes at once: off silences music and effects without stopping them.
    static void SetAudioEnabled(bool on);
    static bool IsAudioEnabled();
    // The mixer volume (0..128) of a volume: clamped to 0..1, times 128, truncated.
    static int32_t ToMixerVolume(float volume);
    // Once per step: drains the reports, frees music that has faded out, and applies the
    // volumes when they changed.
    static void Refresh();
    // Music volume master x music, effects master x effects (0 while audio is off); each goes
    // to the mixer only when it moved by more than 0.01 since it was last applied.
    static void ApplyVolumes();

    // The path as GfAssets resolves it; unchanged without an asset manager.
    static GfString_c ResolvePath(const char* path);
};

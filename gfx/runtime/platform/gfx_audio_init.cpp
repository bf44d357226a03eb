// The mixer's start-up and shutdown, kept apart so that a missing audio device never stops video.
#include "gfx/runtime/platform/gfx_audio_init.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/platform/gfx_sound.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"

namespace {

constexpr int kSampleRate = 44100;   // Hz
constexpr int kOutputChannels = 2;   // stereo
constexpr int kChunkSamples = 4096;  // samples per mixing chunk

bool gAudioOpen = false;

GfSound* LoadSound(const char* path) {
    return new GfSoundImpl(path);
}

void FreeSound(GfSound* sound) {
    delete sound;
}

// The assets' halt hook: the cached sounds are about to go, the music is not theirs.
void HaltChannels() {
    GfxSoundMixer::StopAllSounds();
}

void InstallSoundHooks() {
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.loadSound = &LoadSound;
    hooks.freeSound = &FreeSound;
    GfAssets::SetHooks(hooks);
}

}  // namespace

bool GfxAudioOpen() {
    if (gAudioOpen) {
        return true;
    }
    InstallSoundHooks();
    // Its own subsystem: a failure here must not take the video subsystem down with it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::printf("Failed to open audio\n");
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16LSB, kOutputChannels, kChunkSamples) == -1) {
        std::printf("Failed to open audio\n");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kGfxMixerChannels);
    GfxSoundMixer::Open();
    gAudioOpen = true;
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.haltAllChannels = &HaltChannels;
    GfAssets::SetHooks(hooks);
    return true;
}

void GfxAudioHaltAll() {
    if (!gAudioOpen) {
        return;
    }
    GfxSoundMixer::StopAllSounds();
    GfxSoundMixer::ReleaseMusic();
}

void GfxAudioClose() {
    // New sounds would only fail from here on. The free hook stays: sounds still cached must
    // be freed whenever their cache goes.
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.loadSound = nullptr;
    if (!gAudioOpen) {
        GfAssets::SetHooks(hooks);
        return;
    }
    hooks.haltAllChannels = nullptr;
    GfAssets::SetHooks(hooks);
    GfxSoundMixer::Close();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudioOpen = false;
}

bool GfxAudioIsOpen() {
    return gAudioOpen;
}

void GfxAudioApplyPendingVolumes() {
    GfxSoundMixer::Refresh();
}

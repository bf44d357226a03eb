// The mixer's start-up and shutdown, kept apart so that a missing audio device never stops video.
#include "gfx/runtime/platform/gfx_audio_init.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "gfx/core/gf_assets.h"

namespace {

constexpr int kSampleRate = 44100;   // Hz
constexpr int kOutputChannels = 2;   // stereo
constexpr int kChunkSamples = 4096;  // samples per mixing chunk

bool gAudioOpen = false;

}  // namespace

bool GfxAudioOpen() {
    if (gAudioOpen) {
        return true;
    }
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
    gAudioOpen = true;
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.haltAllChannels = &GfxAudioHaltAll;
    GfAssets::SetHooks(hooks);
    return true;
}

void GfxAudioHaltAll() {
    if (!gAudioOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

void GfxAudioClose() {
    if (!gAudioOpen) {
        return;
    }
    GfxAudioHaltAll();
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.haltAllChannels = nullptr;
    GfAssets::SetHooks(hooks);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudioOpen = false;
}

bool GfxAudioIsOpen() {
    return gAudioOpen;
}

void GfxAudioApplyPendingVolumes() {}

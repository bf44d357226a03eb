// Loading and freeing sound effects.
#include "gfx/runtime/platform/gfx_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_string.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"

GfWaveFile::~GfWaveFile() {
    std::free(data);
}

GfSoundImpl::GfSoundImpl(const char* path) {
    GfString_c name("data/");
    name.Append(GfxSoundMixer::ResolvePath(path).c_str());
    std::printf("SOUND : %s\n", name.c_str());
    // The stream is closed here: the mixer leaves it open when it refuses a file whose format
    // it does not know, or when it is not open. The chunk holds the decoded samples, not it.
    if (SDL_RWops* stream = SDL_RWFromFile(name.c_str(), "rb")) {
        chunk_ = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
    }
    loaded_ = chunk_ != nullptr;
    if (!loaded_) {
        std::printf("Failed to load sound : %s\n", SDL_GetError());
    }
}

GfSoundImpl::~GfSoundImpl() {
    // The halts below tell the finished-sound handler, which may not start it again.
    loaded_ = false;
    if (chunk_ == nullptr) {
        return;
    }
    GfxSoundMixer::HaltSound(this);
    // Freeing takes the mixer's lock, so an end of this sound that the mixer's thread was
    // reporting meanwhile is queued by the time ReleaseSound takes the reports in.
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    GfxSoundMixer::ReleaseSound(this);
}

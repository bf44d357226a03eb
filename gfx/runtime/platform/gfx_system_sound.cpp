// GfxSystem's sound and music calls, forwarded to the mixer's state.
#include "gfx/runtime/platform/gfx_sound.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"
#include "gfx/runtime/platform/gfx_system.h"

// Hands each sound and music call on to GfxSoundMixer, whose state is static, so this class keeps
// no sound state of its own. CreateSound makes the object with plain new, and PlaySound returns
// the handle that the pause, resume and stop calls take.
GfSoundImpl* GfxSystem::CreateSound(const char* path) {
    return new GfSoundImpl(path);
}

int32_t GfxSystem::PlaySound(GfSound* sound, int32_t once) {
    // The mixer works on GfSoundImpl. A null sound, or one of another class, reaches it as null,
    // because dynamic_cast on a pointer gives null instead of throwing.
    return GfxSoundMixer::PlaySound(dynamic_cast<GfSoundImpl*>(sound), once);
}

void GfxSystem::PauseSound(int32_t handle) {
    GfxSoundMixer::PauseSound(handle);
}

void GfxSystem::ResumeSound(int32_t handle) {
    GfxSoundMixer::ResumeSound(handle);
}

void GfxSystem::StopSound(int32_t handle) {
    GfxSoundMixer::StopSound(handle);
}

void GfxSystem::StopAllSounds() {
    GfxSoundMixer::StopAllSounds();
}

void GfxSystem::SetSoundFinishedHandler(const GfxSoundFinishedHandler& handler) {
    GfxSoundMixer::SetSoundFinishedHandler(handler);
}

void GfxSystem::PlayMusic(const char* path, bool loop, float fadeInSeconds) {
    GfxSoundMixer::PlayMusic(path, loop, fadeInSeconds);
}

void GfxSystem::StopMusic(float fadeOutSeconds) {
    GfxSoundMixer::StopMusic(fadeOutSeconds);
}

bool GfxSystem::IsMusicPlaying() {
    return GfxSoundMixer::IsMusicPlaying();
}

void GfxSystem::SetMasterVolume(float volume) {
    GfxSoundMixer::SetMasterVolume(volume);
}

void GfxSystem::SetMusicVolume(float volume) {
    GfxSoundMixer::SetMusicVolume(volume);
}

float GfxSystem::GetMusicVolume() {
    return GfxSoundMixer::GetMusicVolume();
}

void GfxSystem::SetAudioEnabled(bool on) {
    GfxSoundMixer::SetAudioEnabled(on);
}

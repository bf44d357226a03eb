// Opening and closing the mixer at platform start-up and shutdown, apart from video.
#pragma once

#include <cstdint>

constexpr int32_t kGfxMixerChannels = 32;

// Starts SDL's audio subsystem on its own and opens the mixer (44100 Hz, 16-bit, stereo,
// 4096-sample chunks) with kGfxMixerChannels channels. On failure prints "Failed to open
// audio\n" and returns false; video and the rest of start-up go on either way.
bool GfxAudioOpen();
// Halts every channel and the music; nothing when the mixer is not open. Installed as the
// assets' halt hook, so no cached sound is freed while it plays.
void GfxAudioHaltAll();
// Halts every channel and stops the music, then closes the mixer and the audio subsystem.
// Nothing when the mixer is not open.
void GfxAudioClose();
bool GfxAudioIsOpen();
// Called by GfxSystem::RefreshView once per step to apply volume changes that are pending.
void GfxAudioApplyPendingVolumes();

// Opening and closing the mixer at platform start-up and shutdown, apart from video.
#pragma once

#include <cstdint>

constexpr int32_t kGfxMixerChannels = 32;

// Installs the asset manager's sound hooks (whether or not audio opens, so a sound asked for
// without audio is an object that never plays), starts SDL's audio subsystem on its own and
// opens the mixer (44100 Hz, 16-bit, stereo, 4096-sample chunks) with kGfxMixerChannels
// channels, an empty channel table and the channel-finished callback. On failure prints
// "Failed to open audio\n" and returns false; video and the rest of start-up go on either way.
bool GfxAudioOpen();
// Halts every channel and stops and frees the music; nothing when the mixer is not open.
void GfxAudioHaltAll();
// Halts every channel and frees the music, then closes the mixer and the audio subsystem.
// Nothing when the mixer is not open, apart from taking the sound loader hook out.
void GfxAudioClose();
bool GfxAudioIsOpen();
// Called by GfxSystem::RefreshView once per step: takes in the finished-channel reports,
// frees music that has faded out and applies volume changes that are pending.
void GfxAudioApplyPendingVolumes();

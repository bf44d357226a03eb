// The channel table, finished-channel queue, volumes and music stream over SDL_mixer.
#include "gfx/runtime/platform/gfx_sound_mixer.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/platform/gfx_audio_init.h"
#include "gfx/runtime/platform/gfx_sound.h"

namespace {

constexpr float kVolumeEpsilon = 0.01f;  // smaller moves are not worth a mixer call
constexpr int32_t kMaxFadeMs = 3600 * 1000;

struct GfxSoundChannel {
    int32_t playHandle = 0;  // 0 = free
    GfSoundImpl* sound = nullptr;
    int32_t channel = 0;
    uint32_t generation = 0;  // of the play the record describes
};

struct FinishedReport {
    int32_t channel;
    uint32_t generation;
};

struct MixerState {
    bool open = false;
    GfxSoundChannel channels[kGfxMixerChannels];
    int32_t nextPlayHandle = 1;
    bool audioEnabled = true;
    bool volumesDirty = true;
    float appliedMusicVolume = -1.0f;
    float appliedEffectsVolume = -1.0f;
    float masterVolume = 1.0f;
    float effectsVolume = 1.0f;  // nothing changes it
    float musicVolume = 1.0f;
    Mix_Music* music = nullptr;
    // Music fading out after StopMusic with a fade; freed once it has stopped, since freeing
    // a fading music waits for the fade to end.
    Mix_Music* retiringMusic = nullptr;
    GfString_c musicName;
    GfxSoundFinishedHandler handler =
        GfxSoundFinishedHandler(GfDelegate1<void, int32_t>::BoundToNothing());
};

MixerState& State() {
    static MixerState state;
    return state;
}

// Shared with the mixer's thread: only these two, and only under the lock or atomically.
std::atomic<uint32_t> gGenerations[kGfxMixerChannels];
std::mutex gReportLock;
std::deque<FinishedReport>& Reports() {
    static std::deque<FinishedReport> reports;
    return reports;
}

// Runs on the mixer's thread, under its audio lock, or inside Mix_HaltChannel: it may not
// call the mixer, nor take a lock that is held around a mixer call.
void OnChannelFinished(int channel) {
    if (channel < 0 || channel >= kGfxMixerChannels) {
        return;
    }
    GfxSoundMixer::ReportChannelFinished(channel,
                                         gGenerations[channel].load(std::memory_order_acquire));
}

float Clamp01(float v) {
    if (!(v > 0.0f)) {  // also NaN
        return 0.0f;
    }
    return v > 1.0f ? 1.0f : v;
}

int FadeMs(float seconds) {
    if (!(seconds > 0.0f)) {
        return 0;
    }
    float ms = seconds * 1000.0f;
    return ms >= static_cast<float>(kMaxFadeMs) ? kMaxFadeMs : static_cast<int>(ms);
}

// The first record holding the handle, after the reports are in; null for 0 or none.
GfxSoundChannel* FindHandle(int32_t handle) {
    GfxSoundMixer::DrainFinished();
    if (handle == 0) {
        return nullptr;
    }
    for (GfxSoundChannel& record : State().channels) {
        if (record.playHandle == handle) {
            return &record;
        }
    }
    return nullptr;
}

void FreeMusic(Mix_Music*& music) {
    if (music == nullptr) {
        return;
    }
    // Halted first: freeing the music that plays while it fades out would wait for the fade.
    if (Mix_PlayingMusic() != 0) {
        Mix_HaltMusic();
    }
    Mix_FreeMusic(music);
    music = nullptr;
}

}  // namespace

void GfxSoundMixer::Open() {
    MixerState& state = State();
    DrainFinished();
    for (int32_t i = 0; i < kGfxMixerChannels; ++i) {
        state.channels[i] = GfxSoundChannel();
        state.channels[i].channel = i;
    }
    // A new mixer starts at full volume, whatever was applied to the last one.
    state.appliedMusicVolume = -1.0f;
    state.appliedEffectsVolume = -1.0f;
    state.volumesDirty = true;
    state.open = true;
    Mix_ChannelFinished(&OnChannelFinished);
}

void GfxSoundMixer::Close() {
    MixerState& state = State();
    if (!state.open) {
        return;
    }
    StopAllSounds();
    ReleaseMusic();
    Mix_ChannelFinished(nullptr);
    DrainFinished();
    for (GfxSoundChannel& record : state.channels) {
        record.playHandle = 0;
        record.sound = nullptr;
    }
    state.open = false;
}

bool GfxSoundMixer::IsOpen() {
    return State().open;
}

int32_t GfxSoundMixer::NextPlayHandle(int32_t handle) {
    if (handle == -1) {
        return 1;
    }
    // Unsigned, so the step past the largest handle wraps to the most negative one.
    return static_cast<int32_t>(static_cast<uint32_t>(handle) + 1u);
}

int32_t GfxSoundMixer::PlaySound(GfSoundImpl* sound, int32_t once) {
    MixerState& state = State();
    DrainFinished();
    if (!state.open || sound == nullptr || !sound->IsLoaded() || !state.audioEnabled) {
        return 0;
    }
    // A channel the mixer has finished with whose report is not in yet is skipped: its late
    // report must not end up describing the new play.
    GfxSoundChannel* record = nullptr;
    for (GfxSoundChannel& candidate : state.channels) {
        if (candidate.playHandle == 0 && Mix_Playing(candidate.channel) == 0) {
            record = &candidate;
            break;
        }
    }
    if (record == nullptr) {
        return 0;
    }
    const int32_t channel = record->channel;
    // Before the play: a report of this play may come before PlayChannelTimed returns.
    const uint32_t generation = gGenerations[channel].fetch_add(1, std::memory_order_acq_rel) + 1;
    // Set before the play, so no mixed buffer goes out at the channel's earlier volume.
    Mix_Volume(channel, ToMixerVolume(state.masterVolume * state.effectsVolume));
    if (Mix_PlayChannelTimed(channel, sound->GetChunk(), once < 1 ? -1 : 0, -1) == -1) {
        return 0;
    }
    const int32_t handle = state.nextPlayHandle;
    state.nextPlayHandle = NextPlayHandle(handle);
    record->playHandle = handle;
    record->sound = sound;
    record->generation = generation;
    return handle;
}

void GfxSoundMixer::PauseSound(int32_t handle) {
    if (GfxSoundChannel* record = FindHandle(handle)) {
        Mix_Pause(record->channel);
    }
}

void GfxSoundMixer::ResumeSound(int32_t handle) {
    if (GfxSoundChannel* record = FindHandle(handle)) {
        Mix_Resume(record->channel);
    }
}

void GfxSoundMixer::StopSound(int32_t handle) {
    if (GfxSoundChannel* record = FindHandle(handle)) {
        Mix_HaltChannel(record->channel);
        // The halt reported the channel at once; the record is cleared and the handler told.
        DrainFinished();
    }
}

void GfxSoundMixer::StopAllSounds() {
    if (!State().open) {
        return;
    }
    DrainFinished();
    Mix_HaltChannel(-1);
    DrainFinished();
}

void GfxSoundMixer::HaltSound(GfSoundImpl* sound) {
    MixerState& state = State();
    DrainFinished();
    if (sound == nullptr || !state.open) {
        return;
    }
    for (GfxSoundChannel& record : state.channels) {
        if (record.sound == sound && Mix_Playing(record.channel) != 0) {
            Mix_HaltChannel(record.channel);
        }
    }
    DrainFinished();
}

void GfxSoundMixer::ReleaseSound(GfSoundImpl* sound) {
    // An end the mixer's thread was reporting while the channels were halted is in by now.
    DrainFinished();
    if (sound == nullptr) {
        return;
    }
    // Whatever is left names a chunk that is gone and will never be reported.
    for (GfxSoundChannel& record : State().channels) {
        if (record.sound == sound) {
            record.playHandle = 0;
            record.sound = nullptr;
        }
    }
}

void GfxSoundMixer::SetSoundFinishedHandler(const GfDelegate1<void, int32_t>& handler) {
    State().handler = handler;
}

void GfxSoundMixer::ReportChannelFinished(int32_t channel, uint32_t generation) {
    if (channel < 0 || channel >= kGfxMixerChannels) {
        return;
    }
    std::lock_guard<std::mutex> lock(gReportLock);
    Reports().push_back(FinishedReport{channel, generation});
}

void GfxSoundMixer::DrainFinished() {
    MixerState& state = State();
    for (;;) {
        FinishedReport report;
        {
            std::lock_guard<std::mutex> lock(gReportLock);
            if (Reports().empty()) {
                return;
            }
            report = Reports().front();
            Reports().pop_front();
        }
        GfxSoundChannel& record = state.channels[report.channel];
        // A report of an earlier play on a channel that plays again since clears nothing.
        if (record.playHandle == 0 || record.generation != report.generation) {
            continue;
        }
        const int32_t handle = record.playHandle;
        record.playHandle = 0;
        record.sound = nullptr;
        // One at a time, with whichever handler is current: it may stop sounds (and drain
        // the next report) or be replaced while it runs.
        GfxSoundFinishedHandler handler(state.handler);
        handler.Invoke(handle);
    }
}

uint32_t GfxSoundMixer::GetChannelGeneration(int32_t channel) {
    if (channel < 0 || channel >= kGfxMixerChannels) {
        return 0;
    }
    return gGenerations[channel].load(std::memory_order_acquire);
}

int32_t GfxSoundMixer::GetChannelHandle(int32_t channel) {
    if (channel < 0 || channel >= kGfxMixerChannels) {
        return 0;
    }
    return State().channels[channel].playHandle;
}

void GfxSoundMixer::PlayMusic(const char* path, bool loop, float fadeInSeconds) {
    MixerState& state = State();
    if (path == nullptr || !state.audioEnabled) {
        return;
    }
    ReleaseMusic();
    std::printf("Loading music...\n");
    GfString_c resolved = ResolvePath(path);
    GfString_c name("data/");
    name.Append(resolved.c_str());
    // An unresolvable path names no file under "data/"; without a mixer nothing decodes.
    if (state.open && resolved.c_str()[0] != '\0') {
        state.music = Mix_LoadMUS(name.c_str());
    }
    if (state.music != nullptr) {
        state.musicName = name;
        Mix_FadeInMusic(state.music, loop ? -1 : 1, FadeMs(fadeInSeconds));
    } else {
        std::printf("Failed to load music\n");
    }
    ApplyVolumes();
}

void GfxSoundMixer::StopMusic(float fadeOutSeconds) {
    MixerState& state = State();
    if (state.music == nullptr || Mix_PlayingMusic() == 0) {
        return;
    }
    const int ms = FadeMs(fadeOutSeconds);
    if (ms > 0) {
        FreeMusic(state.retiringMusic);  // not the one playing: only one stream plays
        if (Mix_FadeOutMusic(ms) == 1) {
            state.retiringMusic = state.music;
            state.music = nullptr;
            state.musicName.Clear();
            return;
        }
    }
    FreeMusic(state.music);
    state.musicName.Clear();
}

bool GfxSoundMixer::IsMusicPlaying() {
    return State().music != nullptr && Mix_PlayingMusic() != 0;
}

void GfxSoundMixer::ReleaseMusic() {
    MixerState& state = State();
    FreeMusic(state.music);
    FreeMusic(state.retiringMusic);
    state.musicName.Clear();
}

const GfString_c& GfxSoundMixer::GetMusicName() {
    return State().musicName;
}

void GfxSoundMixer::SetMasterVolume(float volume) {
    State().masterVolume = volume;
    State().volumesDirty = true;
}

float GfxSoundMixer::GetMasterVolume() {
    return State().masterVolume;
}

void GfxSoundMixer::SetMusicVolume(float volume) {
    State().musicVolume = volume;
    State().volumesDirty = true;
}

float GfxSoundMixer::GetMusicVolume() {
    return State().musicVolume;
}

float GfxSoundMixer::GetEffectsVolume() {
    return State().effectsVolume;
}

void GfxSoundMixer::SetAudioEnabled(bool on) {
    State().audioEnabled = on;
    ApplyVolumes();
}

bool GfxSoundMixer::IsAudioEnabled() {
    return State().audioEnabled;
}

int32_t GfxSoundMixer::ToMixerVolume(float volume) {
    return static_cast<int32_t>(Clamp01(volume) * static_cast<float>(MIX_MAX_VOLUME));
}

void GfxSoundMixer::Refresh() {
    MixerState& state = State();
    DrainFinished();
    if (state.retiringMusic != nullptr && Mix_PlayingMusic() == 0) {
        FreeMusic(state.retiringMusic);
    }
    if (state.volumesDirty) {
        ApplyVolumes();
    }
}

void GfxSoundMixer::ApplyVolumes() {
    MixerState& state = State();
    if (state.open) {
        float music = state.audioEnabled ? Clamp01(state.masterVolume * state.musicVolume) : 0.0f;
        if (std::fabs(state.appliedMusicVolume - music) > kVolumeEpsilon) {
            Mix_VolumeMusic(ToMixerVolume(music));
            state.appliedMusicVolume = music;
        }
        float effects =
            state.audioEnabled ? Clamp01(state.masterVolume * state.effectsVolume) : 0.0f;
        if (std::fabs(state.appliedEffectsVolume - effects) > kVolumeEpsilon) {
            for (int32_t channel = 0; channel < kGfxMixerChannels; ++channel) {
                if (Mix_Playing(channel) != 0) {
                    Mix_Volume(channel, ToMixerVolume(effects));
                }
            }
            state.appliedEffectsVolume = effects;
        }
    }
    state.volumesDirty = false;
}

GfString_c GfxSoundMixer::ResolvePath(const char* path) {
    if (path == nullptr) {
        return GfString_c();
    }
    if (GfAssets* assets = GfAssets::Instance()) {
        return assets->ResolvePath(path);
    }
    return GfString_c(path);
}

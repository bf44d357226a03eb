// Test helper for sound tests: a working folder with data/music/, generated WAV files and a
// mixer opened on a chosen SDL audio driver.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/platform/gfx_audio_init.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"
#include "tests/gfx/core/gf_file_fixture.h"

namespace gfx_sound_test {

constexpr int kRate = 44100;  // Hz, the mixer's rate: no resampling changes the samples

// A square wave of the amplitude with a period of 100 frames, the same on both sides.
inline std::vector<int16_t> SquareTone(int16_t amplitude, int frames) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        int16_t v = (i % 100) < 50 ? amplitude : static_cast<int16_t>(-amplitude);
        samples.push_back(v);
        samples.push_back(v);
    }
    return samples;
}

inline int Frames(double seconds) {
    return static_cast<int>(seconds * kRate);
}

inline void PutLe(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit stereo PCM WAV at 44100 Hz.
inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    std::filesystem::create_directories(path.parent_path());
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    PutLe(&bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(&bytes, 16, 4);
    PutLe(&bytes, 1, 2);          // PCM
    PutLe(&bytes, 2, 2);          // channels
    PutLe(&bytes, kRate, 4);      // frames per second
    PutLe(&bytes, kRate * 4, 4);  // bytes per second
    PutLe(&bytes, 4, 2);          // bytes per frame
    PutLe(&bytes, 16, 2);         // bits per sample
    bytes += "data";
    PutLe(&bytes, dataBytes, 4);
    for (int16_t s : samples) {
        PutLe(&bytes, static_cast<uint16_t>(s), 2);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Records what the finished-sound handler is told, and on which thread.
struct FinishedRecorder {
    void OnFinished(int32_t handle) {
        handles.push_back(handle);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int32_t> handles;
    std::vector<std::thread::id> threads;
};

// Each test runs in a fresh folder holding data/music/, with the asset manager (alias
// "music") and the mixer opened on the driver the test names.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gf_test::EnterFreshFolder("gfx_sound_test", &root_, &previous_));
        std::filesystem::create_directory(root_ / "data" / "music");
        GfAssets::Create()->AddAlias("music", "music");
        GfxSoundMixer::SetMasterVolume(1.0f);
        GfxSoundMixer::SetMusicVolume(1.0f);
        GfxSoundMixer::SetAudioEnabled(true);
        GfxSoundMixer::SetSoundFinishedHandler(
            GfDelegate1<void, int32_t>(&recorder_, &FinishedRecorder::OnFinished));
    }

    void TearDown() override {
        GfxSoundMixer::SetSoundFinishedHandler(GfDelegate1<void, int32_t>::BoundToNothing());
        GfAssets::Destroy();
        GfxAudioClose();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The dummy driver plays in real time and writes nothing.
    void OpenDummy() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(GfxAudioOpen());
    }

    // The disk driver writes the mixed output to a file as it plays, in real time.
    void OpenDisk() {
        diskFile_ = (root_ / "out.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", diskFile_.c_str(), 1);
        ASSERT_TRUE(GfxAudioOpen());
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16LSB);
        ASSERT_EQ(channels, 2);
    }

    // The bytes the disk driver has written so far.
    size_t DiskBytes() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(diskFile_, error);
        return error ? 0 : static_cast<size_t>(size);
    }

    // The samples written so far, after the mixer is closed.
    std::vector<int16_t> CloseAndReadDisk() {
        GfxAudioClose();
        std::ifstream in(diskFile_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                              (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        }
        return samples;
    }

    // Steps the platform's per-step refresh until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, uint32_t timeoutMs) {
        const uint64_t end = SDL_GetTicks64() + timeoutMs;
        while (SDL_GetTicks64() < end) {
            GfxAudioApplyPendingVolumes();
            if (condition()) {
                return true;
            }
            SDL_Delay(5);
        }
        GfxAudioApplyPendingVolumes();
        return condition();
    }

    // Keeps refreshing for a while (what the loop does between two checks).
    static void RunFor(uint32_t ms) {
        WaitFor([] { return false; }, ms);
    }

    // A WAV under data/music/ and the name a caller passes for it.
    std::string MakeSound(const std::string& file, int16_t amplitude, double seconds) {
        WriteWav(root_ / "data" / "music" / file, SquareTone(amplitude, Frames(seconds)));
        return "music:" + file;
    }

    std::filesystem::path root_;
    std::filesystem::path previous_;
    std::string diskFile_;
    FinishedRecorder recorder_;
};

}  // namespace gfx_sound_test

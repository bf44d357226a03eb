// Loading sounds from plain files under data/, through the platform and the asset cache.
#include "gfx/runtime/platform/gfx_sound.h"

#include <gtest/gtest.h>

#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"

namespace {

using gfx_sound_test::SoundTest;

// Opens no driver in SetUp, because one of the cases below needs the mixer closed.
class GfSoundImplLoad : public SoundTest {};

}  // namespace

TEST_F(GfSoundImplLoad, LoadsTheResolvedPathUnderDataAndReadsNoWaveRecord) {
    OpenDummy();
    const std::string name = MakeSound("click.wav", 8000, 0.05);
    testing::internal::CaptureStdout();
    // CreateSound takes the alias form and resolves it itself; the printed line shows the
    // resulting path.
    GfSoundImpl* sound = GfxSystem::CreateSound(name.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SOUND : data/music/click.wav\n");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_NE(sound->GetChunk(), nullptr);
    // The audio is held in the chunk alone; the wave fields keep their null and zero values even
    // after a successful load.
    EXPECT_EQ(sound->GetData(), nullptr);
    EXPECT_EQ(sound->GetDataSize(), 0u);
    EXPECT_EQ(sound->GetChannels(), 0);
    EXPECT_EQ(sound->GetSampleRate(), 0);
    EXPECT_EQ(sound->GetBitsPerSample(), 0);
    // Always a new object, the cache aside.
    GfSoundImpl* again = GfxSystem::CreateSound(name.c_str());
    EXPECT_NE(again, sound);
    // The caller owns what CreateSound returns, and both objects go while the mixer is still open.
    delete again;
    delete sound;
}

TEST_F(GfSoundImplLoad, FailuresGiveAnObjectThatNeverPlays) {
    struct Case {
        const char* label;
        bool open;
        const char* path;
        const char* lines;  // expected output up to SDL's error text
    };
    const Case cases[] = {
        {"missing file", true, "music:missing.wav", "SOUND : data/music/missing.wav\n"},
        {"not a WAV", true, "music:text.wav", "SOUND : data/music/text.wav\n"},
        {"no mixer", false, "music:click.wav", "SOUND : data/music/click.wav\n"},
    };
    // The file for the last case exists and is valid, so only the closed mixer can make that load
    // fail.
    MakeSound("click.wav", 8000, 0.05);
    std::ofstream(root_ / "data" / "music" / "text.wav") << "not a sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.open) {
            // Runs for two cases in a row, so opening a mixer that is already open has to succeed.
            OpenDummy();
        } else {
            GfxAudioClose();
        }
        testing::internal::CaptureStdout();
        GfSoundImpl sound(GfxSoundMixer::ResolvePath(c.path).c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        // Finding the text at position 0 makes this a prefix check; SDL's own error text follows
        // and is not compared.
        EXPECT_EQ(out.rfind(std::string(c.lines) + "Failed to load sound : ", 0), 0u) << out;
        EXPECT_FALSE(sound.IsLoaded());
        EXPECT_EQ(GfxSystem::PlaySound(&sound, 1), 0);
    }
}

TEST_F(GfSoundImplLoad, TheAssetCacheLoadsThroughTheHookAndFreesAtUnload) {
    OpenDummy();
    const std::string name = MakeSound("click.wav", 8000, 2.0);
    GfAssets* assets = GfAssets::Instance();
    GfSound* sound = assets->GetSound(name.c_str());
    // The static_casts in the mixer tests rely on the asset manager creating this type.
    ASSERT_NE(dynamic_cast<GfSoundImpl*>(sound), nullptr);
    EXPECT_EQ(assets->GetSound(name.c_str()), sound);
    // Looped, so the finish recorded below can only come from the unload.
    const int32_t handle = GfxSystem::PlaySound(sound, 0);
    ASSERT_NE(handle, 0);
    // Unloading halts the channels before the sound goes (the finish is still reported).
    assets->SetAudioUsed();
    assets->UnloadAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_EQ(recorder_.handles.size(), 1u);
    EXPECT_EQ(recorder_.handles[0], handle);
}

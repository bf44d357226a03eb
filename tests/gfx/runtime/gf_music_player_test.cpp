// The music player over real SDL_mixer: playlists, and cross-fades stepped on a controlled clock.
#include "gfx/runtime/gf_music_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"

namespace {

using gfx_sound_test::Frames;
using gfx_sound_test::SoundTest;
using gfx_sound_test::SquareTone;
using gfx_sound_test::WriteWav;

// Runs the music player against the mixer while the tests own the time. Most tests start tracks or
// fades on player_, then call Step(), which moves gNow, ticks the frame clock, applies the volume
// left pending by the step before and updates the player. Results are read back from the player,
// from GfxSystem and from the mixer itself. The looping test uses the base fixture's RunFor and
// WaitFor in place of Step().
uint64_t gNow = 0;  // ms
// The clock takes its time source as a plain function pointer, which can carry no state, so the
// time it returns lives in gNow.
uint64_t FakeTicks() {
    return gNow;
}

class GfMusicPlayerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        OpenDummy();
        // These land where the "music:" prefix leads: "music:a.wav" is later reported by the mixer
        // as "data/music/a.wav".
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            WriteWav(root_ / "data" / "music" / name, SquareTone(3000, Frames(1.0)));
        }
        // Set again for each test, so the steps of one test never shift the start time of the
        // next.
        gNow = 1000;
        GfFrameClock::Instance().Reset();
        GfFrameClock::Instance().SetTimeSource(&FakeTicks);
        player_ = GfMusicPlayer::Create();
    }
    void TearDown() override {
        // The player goes first, while the sound set-up it plays through is still there; the base
        // class takes that down last.
        GfMusicPlayer::Destroy();
        // Without this the shared clock would go on reading gNow after the test.
        GfFrameClock::Instance().SetTimeSource(nullptr);
        GfFrameClock::Instance().Reset();
        SoundTest::TearDown();
    }
    // One loop step of 33 ms: the clock, the platform's refresh, the player.
    void Step() {
        gNow += 33;
        // A false tick fails the test and leaves Step() at once, so the player is not updated for
        // it.
        ASSERT_TRUE(GfFrameClock::Instance().Tick(33, 66));
        // Applied before Update(), so the mixer always hears the volume of the previous step. The
        // cross-fade test counts on this lag of one step.
        GfxAudioApplyPendingVolumes();
        player_->Update();
    }
    static std::string Playing() { return GfxSoundMixer::GetMusicName().c_str(); }

    GfMusicPlayer* player_ = nullptr;
};

}  // namespace

TEST_F(GfMusicPlayerTest, PlaylistsGiveTheirTracksInTurnAndRememberTheLastFound) {
    GfMusicPlaylist* loop = player_->AddPlaylist("loop");
    for (const char* t : {"music:a.wav", "music:b.wav", "music:c.wav"}) {
        ASSERT_TRUE(loop->AddTrack(t));
    }
    player_->AddPlaylist("empty");
    EXPECT_EQ(player_->FindPlaylist("loop"), loop);

    // Five draws from three tracks pass the end once: positions 0, 1, 2, 0, 1.
    const char* expected[] = {"music:a.wav", "music:b.wav", "music:c.wav", "music:a.wav",
                              "music:b.wav"};
    for (const char* e : expected) {
        const char* track = player_->NextTrack("loop");
        ASSERT_NE(track, nullptr);
        EXPECT_STREQ(track, e);
    }
    EXPECT_EQ(player_->GetCurrentPlaylist(), "loop");
    // An unknown name gives null and leaves the current playlist alone. An empty list also gives
    // null, but it was found, so it becomes the current one.
    EXPECT_EQ(player_->NextTrack("never added"), nullptr);
    EXPECT_EQ(player_->GetCurrentPlaylist(), "loop");
    EXPECT_EQ(player_->NextTrack("empty"), nullptr);
    EXPECT_EQ(player_->GetCurrentPlaylist(), "empty");

    // Random picks stay in the list and leave the turn where it was.
    for (int i = 0; i < 50; ++i) {
        const std::string track = player_->RandomTrack("loop");
        EXPECT_TRUE(track == "music:a.wav" || track == "music:b.wav" || track == "music:c.wav");
    }
    // Still 2 after the fifty random picks, as the five draws in turn left it, so c.wav comes
    // next.
    EXPECT_EQ(loop->nextIndex, 2);
    EXPECT_STREQ(player_->NextTrack("loop"), "music:c.wav");
}

TEST_F(GfMusicPlayerTest, TrackPathsThatDoNotFitAreRefusedNotCut) {
    GfMusicPlaylist* list = player_->AddPlaylist("long");
    // The prefix has 6 characters and the filler 94. One more makes 101, which is refused.
    const std::string fits = "music:" + std::string(94, 'x');  // exactly 100 characters
    const std::string tooLong = fits + "y";
    EXPECT_TRUE(list->AddTrack(fits.c_str()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(list->AddTrack(tooLong.c_str()));
    player_->Play(tooLong.c_str(), false, false);
    player_->PlayWithFade(tooLong.c_str(), false, 1.0f, false);
    // One message each from AddTrack, Play and PlayWithFade, all with the full path.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MUSIC : track path too long : " + tooLong + "\n" + "MUSIC : track path too long : " +
                  tooLong + "\n" + "MUSIC : track path too long : " + tooLong + "\n");
    EXPECT_EQ(list->tracks.Count(), 1);
    EXPECT_STREQ(player_->GetCurrentTrack(), "");
    EXPECT_FALSE(GfxSystem::IsMusicPlaying());
}

TEST_F(GfMusicPlayerTest, LoopingTracksGoOnAndOneShotTracksEnd) {
    WriteWav(root_ / "data" / "music" / "brief.wav", SquareTone(3000, Frames(0.1)));
    player_->Play("music:brief.wav", false, false);
    // Five times the length of the 0.1 s clip, so only a looping track can still be playing.
    RunFor(500);
    EXPECT_TRUE(GfxSystem::IsMusicPlaying());
    // The second argument makes it one-shot. The third is false, so the track already playing is
    // started anew instead of being kept.
    player_->Play("music:brief.wav", true, false);
    EXPECT_TRUE(WaitFor([] { return !GfxSystem::IsMusicPlaying(); }, 10000));
    // A track that runs out keeps its name as the current one, whereas a stop clears it.
    EXPECT_STREQ(player_->GetCurrentTrack(), "music:brief.wav");
}

TEST_F(GfMusicPlayerTest, CrossFadeRampsDownStartsTheNextTrackAndRampsUp) {
    player_->Play("music:a.wav", false, false);
    ASSERT_EQ(Playing(), "data/music/a.wav");
    player_->PlayWithFade("music:b.wav", false, 1.5f, true);
    // The fade states are 1 on the way down, 2 on the way up and 0 when no fade runs.
    EXPECT_EQ(player_->GetFadeState(), 1);

    // Down: linear from 1 to 0 over 1.5 s while the old track plays and stays current.
    float t = 0.0f;
    float previous = 1.0f;
    while (player_->GetFadeState() == 1) {
        Step();
        t += 0.033f;
        // The step that ends the descent has already started the next track, so the checks on the
        // old one no longer hold.
        if (player_->GetFadeState() != 1) {
            break;
        }
        const float volume = GfxSystem::GetMusicVolume();
        // After the first step this expects 1 - 0.033 / 1.5 = 0.978.
        EXPECT_NEAR(volume, 1.0f - t / 1.5f, 1e-4f) << t;
        EXPECT_LT(volume, previous);
        // The platform applied the volume of the step before, at this step's refresh.
        EXPECT_NEAR(Mix_VolumeMusic(-1), 128.0f * previous, 2.0f);
        previous = volume;
        EXPECT_EQ(Playing(), "data/music/a.wav");
        EXPECT_STREQ(player_->GetCurrentTrack(), "music:a.wav");
        // Ends the loop if the fade never finishes.
        ASSERT_LT(t, 1.6f);
    }
    // 1.5 s is not a whole number of steps: the 46th brings t to 1.518, so the tolerance is just
    // over one step.
    EXPECT_NEAR(t, 1.5f, 0.034f);

    // The next track starts silent...
    EXPECT_EQ(player_->GetFadeState(), 2);
    EXPECT_EQ(Playing(), "data/music/b.wav");
    EXPECT_TRUE(GfxSystem::IsMusicPlaying());
    EXPECT_STREQ(player_->GetCurrentTrack(), "music:b.wav");
    EXPECT_EQ(GfxSystem::GetMusicVolume(), 0.0f);

    // ...and rises linearly to the player's volume over as long.
    t = 0.0f;
    previous = 0.0f;
    while (player_->GetFadeState() == 2) {
        Step();
        t += 0.033f;
        const float volume = GfxSystem::GetMusicVolume();
        // Left out for the last step, where t / 1.5 would be about 1.012 but the volume stops at
        // the player's own.
        if (player_->GetFadeState() == 2) {
            EXPECT_NEAR(volume, t / 1.5f, 1e-4f) << t;
        }
        EXPECT_GT(volume, previous);
        previous = volume;
        ASSERT_LT(t, 1.6f);
    }
    EXPECT_NEAR(t, 1.5f, 0.034f);
    EXPECT_EQ(GfxSystem::GetMusicVolume(), player_->GetMusicVolume());
    GfxAudioApplyPendingVolumes();  // the next step's refresh
    // Passing -1 reads the mixer's volume without changing it; 128 is SDL_mixer's maximum.
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_EQ(Playing(), "data/music/b.wav");
}

TEST_F(GfMusicPlayerTest, FadeOfZeroSecondsEndsAtTheNextStep) {
    player_->Play("music:a.wav", false, false);
    player_->PlayWithFade("music:b.wav", false, 0.0f, false);
    // Each half of the fade still takes one step: this one swaps the tracks, the next ends the
    // rise.
    Step();
    EXPECT_EQ(Playing(), "data/music/b.wav");
    EXPECT_EQ(player_->GetFadeState(), 2);
    Step();
    EXPECT_EQ(player_->GetFadeState(), 0);
    EXPECT_EQ(GfxSystem::GetMusicVolume(), 1.0f);
    // Elapsed time divided by a length of zero could give NaN, which would then reach the mixer as
    // a volume.
    EXPECT_FALSE(std::isnan(GfxSystem::GetMusicVolume()));
}

TEST_F(GfMusicPlayerTest, WithNothingPlayingTheTrackStartsSilentAndFadesIn) {
    player_->PlayWithFade("music:a.wav", true, 0.33f, false);
    EXPECT_EQ(player_->GetFadeState(), 2);
    EXPECT_EQ(Playing(), "data/music/a.wav");
    EXPECT_EQ(GfxSystem::GetMusicVolume(), 0.0f);
    // Ten steps make exactly 0.33 s; the eleventh keeps rounding from deciding whether the fade
    // has ended.
    for (int i = 0; i < 11; ++i) {
        Step();
    }
    EXPECT_EQ(player_->GetFadeState(), 0);
    EXPECT_EQ(GfxSystem::GetMusicVolume(), 1.0f);
}

TEST_F(GfMusicPlayerTest, SameTrackIsKeptAndANullTrackStopsAtOnce) {
    player_->Play("music:a.wav", false, false);
    testing::internal::CaptureStdout();
    // With true as the third argument, a track that is already current plays on untouched.
    player_->Play("music:a.wav", false, true);
    player_->PlayWithFade("music:a.wav", false, 1.0f, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing reloaded
    EXPECT_EQ(player_->GetFadeState(), 0);
    EXPECT_TRUE(GfxSystem::IsMusicPlaying());

    // A cross-fade under way is ended by a stop.
    player_->PlayWithFade("music:b.wav", false, 1.0f, true);
    Step();
    // A null track skips the fade despite the 1.0 s given, and b.wav, still waiting for its turn,
    // is dropped.
    player_->PlayWithFade(nullptr, false, 1.0f, false);
    EXPECT_FALSE(GfxSystem::IsMusicPlaying());
    EXPECT_STREQ(player_->GetCurrentTrack(), "");
    EXPECT_EQ(player_->GetFadeState(), 0);
}

TEST_F(GfMusicPlayerTest, PlayDuringAFadeStartsAtThePlayersVolume) {
    player_->Play("music:a.wav", false, false);
    player_->PlayWithFade("music:b.wav", false, 1.0f, false);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    // Ten steps into a 1 s fade the volume is near 0.67; at full volume the checks below would
    // prove nothing.
    ASSERT_LT(GfxSystem::GetMusicVolume(), 1.0f);
    player_->Play("music:c.wav", false, false);
    EXPECT_EQ(player_->GetFadeState(), 0);
    EXPECT_EQ(GfxSystem::GetMusicVolume(), 1.0f);
    EXPECT_EQ(Playing(), "data/music/c.wav");
    // Another step shows that the abandoned fade does not bring b.wav in later.
    Step();
    EXPECT_EQ(Playing(), "data/music/c.wav");
}

TEST_F(GfMusicPlayerTest, ACrossFadeAskedForDuringAFadeInFadesOutFromWhereTheVolumeIs) {
    player_->PlayWithFade("music:a.wav", false, 0.66f, false);
    for (int i = 0; i < 10; ++i) {  // half-way up
        Step();
    }
    const float reached = GfxSystem::GetMusicVolume();
    ASSERT_NEAR(reached, 0.5f, 1e-4f);
    player_->PlayWithFade("music:b.wav", false, 0.66f, false);
    EXPECT_EQ(player_->GetFadeState(), 1);
    // No jump back to full volume: down from 0.5 to 0 over the new fade's 0.66 s, the old
    // track playing until then.
    int steps = 0;
    while (steps < 30) {
        Step();
        ++steps;
        if (player_->GetFadeState() != 1) {
            break;
        }
        // For example, after 5 steps a quarter of the fade is over, so the volume is 0.5 * 0.75 =
        // 0.375.
        EXPECT_NEAR(GfxSystem::GetMusicVolume(), reached * (1.0f - steps * 0.033f / 0.66f), 1e-4f);
        EXPECT_EQ(Playing(), "data/music/a.wav");
    }
    // 0.66 / 0.033 is 20 steps; summed floats may end the fade one step sooner or later.
    EXPECT_NEAR(steps, 20, 1);
    EXPECT_EQ(player_->GetFadeState(), 2);
    EXPECT_EQ(Playing(), "data/music/b.wav");
}

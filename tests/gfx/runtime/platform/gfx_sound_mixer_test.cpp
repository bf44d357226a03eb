// The sound state over real SDL_mixer: play handles, pause and stop, finished reports taken in
// on the main thread, volumes, music; the mixed output read back through the disk driver.
#include "gfx/runtime/platform/gfx_sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>

#include "gfx/runtime/platform/gfx_sound.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"

namespace {

using gfx_sound_test::Frames;
using gfx_sound_test::kRate;
using gfx_sound_test::SoundTest;

// The channel whose record holds the handle, or -1.
int ChannelOf(int32_t handle) {
    // Free records hold handle 0, so without the zero check a refused play would match the first
    // free channel. With it, a refused play gives -1.
    for (int c = 0; c < kGfxMixerChannels; ++c) {
        if (handle != 0 && GfxSoundMixer::GetChannelHandle(c) == handle) {
            return c;
        }
    }
    return -1;
}

// The bounds are sample indexes, not frames, so callers double a frame count: one second is 88200
// samples. The range is half-open and cut at the end of the data. Each sample is widened before
// std::abs so that -32768 gives 32768 instead of not fitting in 16 bits.
int32_t Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int32_t peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int32_t>(samples[i])));
    }
    return peak;
}

// The driver writes from the moment it opens, so the output can begin with silence and tests
// measure from this index. All-silent output gives the size, which callers rule out with ASSERT_LT
// before they use the index.
size_t FirstSound(const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0) {
            return i;
        }
    }
    return samples.size();
}

// The output is discarded here, so these tests check handles, records and SDL_mixer's own state,
// never samples.
class GfxSoundMixerDummy : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        OpenDummy();
    }
    // Writes the WAV, then loads it by its alias through the asset manager, which keeps the
    // object: tests must not delete what they get here. A sound that has to be destroyed during a
    // test is made with new instead.
    GfSoundImpl* Sound(const std::string& file, double seconds) {
        GfSoundImpl* sound = static_cast<GfSoundImpl*>(
            GfAssets::Instance()->GetSound(MakeSound(file, 8000, seconds).c_str()));
        EXPECT_TRUE(sound != nullptr && sound->IsLoaded());
        return sound;
    }
};

class GfxSoundMixerDisk : public SoundTest {
protected:
    // The base must run first, because OpenDisk builds the output path from the folder that the
    // base creates.
    void SetUp() override {
        SoundTest::SetUp();
        OpenDisk();
    }
};

}  // namespace

// 0 means "no play", so the sequence has to step over it: -1 is followed by 1. The largest value
// goes on to the smallest without a signed overflow, which would be undefined behaviour.
TEST(GfxSoundMixerHandles, FollowOnWithoutOverflowAndNeverGiveZero) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {41, 42}, {max, min}, {-2, -1}, {-1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GfxSoundMixer::NextPlayHandle(c.first), c.second) << c.first;
    }
}

// The scale is 128 and the fraction is dropped: 0.999 * 128 = 127.87 gives 127, and 0.004 * 128 =
// 0.512 gives 0. NaN needs its own case because it compares false with both limits, and converting
// it to an integer is undefined.
TEST(GfxSoundMixerVolumes, ReachTheMixerClampedAndTruncated) {
    const std::pair<float, int32_t> cases[] = {{1.0f, 128},       {0.5f, 64},  {0.999f, 127},
                                               {0.004f, 0},       {1.5f, 128}, {-0.5f, 0},
                                               {std::nanf(""), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GfxSoundMixer::ToMixerVolume(c.first), c.second) << c.first;
    }
}

TEST_F(GfxSoundMixerDummy, PausesResumesAndStopsByHandle) {
    // Three seconds is long enough that the sound does not end by itself while the test runs, so
    // each finish recorded comes from a stop.
    GfSoundImpl* sound = Sound("long.wav", 3.0);
    // The second argument is the play count: 1 plays once, 0 loops until stopped.
    const int32_t handle = GfxSoundMixer::PlaySound(sound, 1);
    ASSERT_NE(handle, 0);
    const int channel = ChannelOf(handle);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);

    GfxSoundMixer::PauseSound(handle);
    EXPECT_EQ(Mix_Paused(channel), 1);
    GfxSoundMixer::ResumeSound(handle);
    EXPECT_EQ(Mix_Paused(channel), 0);

    // A stop takes effect before the call returns: the channel is halted, its record cleared and
    // the handler told, with no refresh in between.
    GfxSoundMixer::StopSound(handle);
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(channel), 0);
    ASSERT_EQ(recorder_.handles.size(), 1u);
    EXPECT_EQ(recorder_.handles[0], handle);

    // The handle names nothing now, and 0 never names the free records: neither touches the
    // newer play on the same channel.
    const int32_t next = GfxSoundMixer::PlaySound(sound, 1);
    // The checks below prove something only if the newer play took over the channel that the old
    // handle used.
    ASSERT_EQ(ChannelOf(next), channel);
    GfxSoundMixer::PauseSound(handle);
    GfxSoundMixer::StopSound(handle);
    GfxSoundMixer::StopSound(0);
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(recorder_.handles.size(), 1u);
}

TEST_F(GfxSoundMixerDummy, EndedSoundIsReportedOnceOnTheMainThreadWithItsHandle) {
    GfSoundImpl* sound = Sound("short.wav", 0.03);
    const int32_t handle = GfxSoundMixer::PlaySound(sound, 1);
    ASSERT_NE(handle, 0);
    // Looked up before the end, since the record is cleared when the end is taken in and the
    // handle then finds no channel.
    const int channel = ChannelOf(handle);
    // WaitFor does the refresh that takes finished reports in; a plain delay would leave the
    // recorder empty.
    ASSERT_TRUE(WaitFor([&] { return !recorder_.handles.empty(); }, 10000));
    // Keeps refreshing after the first report so that a second one for the same play would show up
    // in the count below.
    RunFor(300);
    ASSERT_EQ(recorder_.handles.size(), 1u);
    EXPECT_EQ(recorder_.handles[0], handle);
    // SDL_mixer ends a channel on its audio thread. The recorder has no lock, so the handler must
    // be called from the refresh on the test's thread.
    EXPECT_EQ(recorder_.threads[0], std::this_thread::get_id());
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(channel), 0);
    // A stop after the end does nothing more.
    GfxSoundMixer::StopSound(handle);
    EXPECT_EQ(recorder_.handles.size(), 1u);
}

TEST_F(GfxSoundMixerDummy, LateReportAfterTheChannelWasReusedKeepsTheNewerPlay) {
    GfSoundImpl* sound = Sound("long.wav", 3.0);
    const int32_t first = GfxSoundMixer::PlaySound(sound, 1);
    const int channel = ChannelOf(first);
    ASSERT_GE(channel, 0);
    // The generation tells two plays on one channel apart. It is kept from the first play so that
    // its end can be reported after the second has started.
    const uint32_t firstGeneration = GfxSoundMixer::GetChannelGeneration(channel);
    GfxSoundMixer::StopSound(first);
    const int32_t second = GfxSoundMixer::PlaySound(sound, 1);
    ASSERT_EQ(ChannelOf(second), channel);
    // With equal generations the late report could not be told from an end of the second play.
    ASSERT_NE(GfxSoundMixer::GetChannelGeneration(channel), firstGeneration);

    // The first play's end, reported from another thread after the reuse.
    std::thread late([&] { GfxSoundMixer::ReportChannelFinished(channel, firstGeneration); });
    // Joining first makes sure the report is queued before the drain; otherwise the drain could
    // find nothing and the test would pass without checking anything.
    late.join();
    GfxSoundMixer::DrainFinished();
    // The stale report is dropped: it neither clears the newer record nor reaches the handler.
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(channel), second);
    ASSERT_EQ(recorder_.handles.size(), 1u);  // the first play's own stop

    GfxSoundMixer::StopSound(second);
    ASSERT_EQ(recorder_.handles.size(), 2u);
    EXPECT_EQ(recorder_.handles[1], second);
}

TEST_F(GfxSoundMixerDummy, EveryPlayIsReportedOnceWhileTheMixerThreadEndsOthers) {
    // Many short plays ending on the mixer's thread while the main thread starts and stops
    // others: every started play is reported exactly once, with its own handle.
    GfSoundImpl* blip = Sound("blip.wav", 0.01);
    GfSoundImpl* held = Sound("held.wav", 3.0);
    std::vector<int32_t> started;
    // Every fifth round starts and stops the long sound, 40 of the 200; the other 160 start a blip
    // of 441 frames that ends by itself on the mixer's thread.
    for (int round = 0; round < 200; ++round) {
        int32_t h = GfxSoundMixer::PlaySound(round % 5 == 0 ? held : blip, 1);
        // A play is refused with 0 when no channel is free. It was never started, so no report is
        // expected for it.
        if (h != 0) {
            started.push_back(h);
        }
        if (round % 5 == 0) {
            // The handle may be 0 here if the play was refused, and stopping 0 does nothing.
            GfxSoundMixer::StopSound(h);
        }
        GfxAudioApplyPendingVolumes();
        SDL_Delay(1);
    }
    // The test is >= and not ==, so an extra report also ends the wait and then fails the
    // comparison below.
    ASSERT_TRUE(WaitFor([&] { return recorder_.handles.size() >= started.size(); }, 5000));
    RunFor(200);
    std::vector<int32_t> reported = recorder_.handles;
    // Ends come in a different order from starts, so both lists are sorted. Equality then catches
    // a missing report, a double one and a wrong handle alike.
    std::sort(reported.begin(), reported.end());
    std::sort(started.begin(), started.end());
    EXPECT_EQ(reported, started);
}

TEST_F(GfxSoundMixerDummy, RefusesWhenEveryChannelIsBusyAndWithoutAPlayableSound) {
    GfSoundImpl* sound = Sound("long.wav", 3.0);
    std::vector<int32_t> handles;
    for (int i = 0; i < kGfxMixerChannels; ++i) {
        // Looped, so no channel comes free before the check for one play too many.
        handles.push_back(GfxSoundMixer::PlaySound(sound, 0));
        EXPECT_NE(handles.back(), 0);
    }
    EXPECT_EQ(GfxSoundMixer::PlaySound(sound, 1), 0);
    GfxSoundMixer::StopAllSounds();
    // Like a single stop, StopAllSounds has told the handler about each play by the time it
    // returns.
    EXPECT_EQ(recorder_.handles.size(), handles.size());

    // The constructor does not fail on a missing file; it leaves an object that is not loaded,
    // which PlaySound refuses.
    GfSoundImpl missing("music/missing.wav");
    EXPECT_EQ(GfxSoundMixer::PlaySound(&missing, 1), 0);
    EXPECT_EQ(GfxSoundMixer::PlaySound(nullptr, 1), 0);
    GfxSoundMixer::SetAudioEnabled(false);
    EXPECT_EQ(GfxSoundMixer::PlaySound(sound, 1), 0);
    // All channels were stopped above, so a record found here would have been left by one of the
    // refused plays.
    for (int c = 0; c < kGfxMixerChannels; ++c) {
        EXPECT_EQ(GfxSoundMixer::GetChannelHandle(c), 0);
    }
}

TEST_F(GfxSoundMixerDummy, DestroyingASoundHaltsEveryChannelThatPlaysIt) {
    std::string name = MakeSound("twice.wav", 8000, 3.0);
    // Made with new and not through the asset manager, because the test deletes it itself. The
    // constructor takes a real path, so the alias is resolved first.
    auto* twice = new GfSoundImpl(GfxSoundMixer::ResolvePath(name.c_str()).c_str());
    GfSoundImpl* other = Sound("other.wav", 3.0);
    // One looping and one single play, so that the destructor has to find both channels and not
    // stop at the first match.
    const int a = ChannelOf(GfxSoundMixer::PlaySound(twice, 0));
    const int b = ChannelOf(GfxSoundMixer::PlaySound(twice, 1));
    const int c = ChannelOf(GfxSoundMixer::PlaySound(other, 1));
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    delete twice;
    EXPECT_EQ(Mix_Playing(a), 0);
    EXPECT_EQ(Mix_Playing(b), 0);
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(a), 0);
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(b), 0);
    EXPECT_EQ(Mix_Playing(c), 1);
    EXPECT_NE(GfxSoundMixer::GetChannelHandle(c), 0);
}

TEST_F(GfxSoundMixerDummy, ASoundBeingDestroyedCannotBeStartedByTheHandlerItsHaltTells) {
    // A handler that starts the sound again whenever one ends, as a scene restarting a loop.
    struct Replayer {
        // Called from inside the destructor of the sound it tries to play again, so PlaySound must
        // already refuse that sound.
        void OnFinished(int32_t handle) {
            reported.push_back(handle);
            started.push_back(GfxSoundMixer::PlaySound(sound, 0));
        }
        GfSoundImpl* sound = nullptr;
        std::vector<int32_t> reported;
        std::vector<int32_t> started;
    } replayer;
    const std::string name = MakeSound("dying.wav", 8000, 3.0);
    replayer.sound = new GfSoundImpl(GfxSoundMixer::ResolvePath(name.c_str()).c_str());
    const int32_t handle = GfxSoundMixer::PlaySound(replayer.sound, 0);
    ASSERT_NE(handle, 0);
    // Set only after the play has started; from here the halt made by the delete is the one event
    // that reaches the replayer.
    GfxSoundMixer::SetSoundFinishedHandler(
        GfDelegate1<void, int32_t>(&replayer, &Replayer::OnFinished));
    delete replayer.sound;
    replayer.sound = nullptr;
    // The replayer is a local and is gone before TearDown runs, so the handler must be unbound
    // here or it would keep a dangling pointer.
    GfxSoundMixer::SetSoundFinishedHandler(GfDelegate1<void, int32_t>::BoundToNothing());

    // A handle given out then would name a play whose chunk was freed under it, never reported.
    EXPECT_EQ(replayer.reported, std::vector<int32_t>{handle});
    EXPECT_EQ(replayer.started, std::vector<int32_t>{0});
    // Channel -1 asks SDL_mixer for the number of channels playing, so this also covers a play
    // that has no record.
    EXPECT_EQ(Mix_Playing(-1), 0);
    for (int c = 0; c < kGfxMixerChannels; ++c) {
        EXPECT_EQ(GfxSoundMixer::GetChannelHandle(c), 0) << c;
    }
}

TEST_F(GfxSoundMixerDummy, APlayTheMixerRefusesGivesZeroSpendsNoHandleAndLeavesNoRecord) {
    // A WAV without samples loads, but the mixer will not play a chunk of none.
    gfx_sound_test::WriteWav(root_ / "data" / "music" / "empty.wav", {});
    auto* empty = static_cast<GfSoundImpl*>(GfAssets::Instance()->GetSound("music:empty.wav"));
    ASSERT_TRUE(empty != nullptr && empty->IsLoaded());
    GfSoundImpl* sound = Sound("long.wav", 3.0);
    // This play runs on through the test, and its handle is the base for the check of the next
    // one.
    const int32_t before = GfxSoundMixer::PlaySound(sound, 1);
    ASSERT_NE(before, 0);
    EXPECT_EQ(GfxSoundMixer::PlaySound(empty, 1), 0);
    EXPECT_EQ(GfxSoundMixer::PlaySound(empty, 0), 0);
    int busy = 0;
    for (int c = 0; c < kGfxMixerChannels; ++c) {
        busy += GfxSoundMixer::GetChannelHandle(c) != 0 ? 1 : 0;
    }
    // The one busy record belongs to the first play; neither refusal left its own.
    EXPECT_EQ(busy, 1);
    // The next handle follows directly on the first: two refusals in between used up no number.
    EXPECT_EQ(GfxSoundMixer::PlaySound(sound, 1), GfxSoundMixer::NextPlayHandle(before));
    RunFor(100);
    // The long sound is still playing, so a report here could only come from a refused play.
    EXPECT_TRUE(recorder_.handles.empty());
}

TEST_F(GfxSoundMixerDummy, EndsAreReportedInTheOrderTheSoundsEnded) {
    // Started on channels 0, 1, 2; they end the other way round, far enough apart that no two
    // end in one mixing pass.
    const int32_t slow = GfxSoundMixer::PlaySound(Sound("slow.wav", 2.0), 1);
    const int32_t middle = GfxSoundMixer::PlaySound(Sound("middle.wav", 1.0), 1);
    const int32_t fast = GfxSoundMixer::PlaySound(Sound("fast.wav", 0.1), 1);
    ASSERT_EQ(ChannelOf(slow), 0);
    ASSERT_EQ(ChannelOf(middle), 1);
    ASSERT_EQ(ChannelOf(fast), 2);
    // Nothing is taken in until all have ended, so the queue holds all three at once.
    const uint64_t end = SDL_GetTicks64() + 10000;
    // Waits with plain delays instead of WaitFor, whose refresh would take each end in as it came
    // and hide a wrong order in the queue.
    while (Mix_Playing(-1) != 0 && SDL_GetTicks64() < end) {
        SDL_Delay(5);
    }
    ASSERT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(recorder_.handles.empty());
    RunFor(50);
    EXPECT_EQ(recorder_.handles, (std::vector<int32_t>{fast, middle, slow}));
}

TEST_F(GfxSoundMixerDummy, VolumesReachPlayingAndNewChannelsOnlyWhenTheyMove) {
    GfSoundImpl* sound = Sound("long.wav", 3.0);
    const int before = ChannelOf(GfxSoundMixer::PlaySound(sound, 0));
    GfxSoundMixer::SetMasterVolume(0.5f);
    // Passing -1 as the volume only reads it.
    EXPECT_EQ(Mix_Volume(before, -1), 128);  // applied at the next step, not at once
    GfxAudioApplyPendingVolumes();
    // Started after the change was passed on, this play must begin at 64 without another refresh.
    const int after = ChannelOf(GfxSoundMixer::PlaySound(sound, 0));
    EXPECT_EQ(Mix_Volume(before, -1), 64);
    EXPECT_EQ(Mix_Volume(after, -1), 64);

    // 0.508 would give 65, but a move below 0.01 is not passed on; 0.512 is.
    GfxSoundMixer::SetMasterVolume(0.508f);
    GfxAudioApplyPendingVolumes();
    EXPECT_EQ(Mix_Volume(before, -1), 64);
    // The move is measured from the last volume passed on, not the last one set: 0.512 - 0.5 =
    // 0.012 is enough, while 0.512 - 0.508 = 0.004 would not be. 0.512 * 128 = 65.5 truncates to
    // 65.
    GfxSoundMixer::SetMasterVolume(0.512f);
    GfxAudioApplyPendingVolumes();
    EXPECT_EQ(Mix_Volume(before, -1), 65);

    // Out-of-range volumes are stored as given but reach the mixer clamped.
    GfxSoundMixer::SetMasterVolume(1.5f);
    GfxAudioApplyPendingVolumes();
    EXPECT_EQ(Mix_Volume(before, -1), 128);
    EXPECT_EQ(GfxSoundMixer::GetMasterVolume(), 1.5f);
    GfxSoundMixer::SetMasterVolume(-0.5f);
    GfxAudioApplyPendingVolumes();
    EXPECT_EQ(Mix_Volume(before, -1), 0);
}

TEST_F(GfxSoundMixerDummy, AudioOffSilencesMusicWithoutStoppingItAndOnRestoresIt) {
    gfx_sound_test::WriteWav(root_ / "data" / "music" / "track.wav",
                             gfx_sound_test::SquareTone(4000, Frames(2.0)));
    GfxSoundMixer::SetMusicVolume(0.5f);
    GfxSoundMixer::PlayMusic("music:track.wav", true, 0.0f);
    ASSERT_TRUE(GfxSoundMixer::IsMusicPlaying());
    // The name is the resolved path, not the alias the caller passed.
    EXPECT_EQ(GfxSoundMixer::GetMusicName(), "data/music/track.wav");
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    GfxSoundMixer::SetAudioEnabled(false);
    // Switching audio off or on reaches the music at once, unlike a master volume change, which
    // waits for the refresh for playing sounds.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    // The music runs on at volume 0, so switching audio on again only has to restore 64 and not
    // restart the track.
    EXPECT_TRUE(GfxSoundMixer::IsMusicPlaying());
    GfxSoundMixer::SetAudioEnabled(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

TEST_F(GfxSoundMixerDummy, MusicRefusalsAndFailures) {
    // The empty output shows that both refusals come before any loading: with audio on, the same
    // missing file prints two lines.
    testing::internal::CaptureStdout();
    GfxSoundMixer::PlayMusic(nullptr, true, 0.0f);
    GfxSoundMixer::SetAudioEnabled(false);
    GfxSoundMixer::PlayMusic("music:missing.wav", true, 0.0f);
    GfxSoundMixer::SetAudioEnabled(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    GfxSoundMixer::PlayMusic("music:missing.wav", true, 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading music...\nFailed to load music\n");
    EXPECT_FALSE(GfxSoundMixer::IsMusicPlaying());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. This file can be opened but not decoded, the other way for a load to fail.
    std::ofstream(root_ / "data" / "music" / "words.ogg") << "not music, just words";
    testing::internal::CaptureStdout();
    GfxSoundMixer::PlayMusic("music:words.ogg", true, 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading music...\nFailed to load music\n");
    EXPECT_FALSE(GfxSoundMixer::IsMusicPlaying());
    EXPECT_EQ(GfxSoundMixer::GetMusicName(), "");
    GfxSoundMixer::StopMusic(0.0f);  // nothing plays: nothing to do
    EXPECT_FALSE(GfxSoundMixer::IsMusicPlaying());
}

TEST_F(GfxSoundMixerDummy, OneShotMusicEndsAndLoopingMusicGoesOn) {
    gfx_sound_test::WriteWav(root_ / "data" / "music" / "brief.wav",
                             gfx_sound_test::SquareTone(4000, Frames(0.1)));
    GfxSoundMixer::PlayMusic("music:brief.wav", false, 0.0f);
    ASSERT_TRUE(GfxSoundMixer::IsMusicPlaying());
    EXPECT_TRUE(WaitFor([] { return !GfxSoundMixer::IsMusicPlaying(); }, 10000));

    GfxSoundMixer::PlayMusic("music:brief.wav", true, 0.0f);
    // 600 ms is six times the length of the track, so music played once would have ended long
    // before the check.
    RunFor(600);
    EXPECT_TRUE(GfxSoundMixer::IsMusicPlaying());
}

TEST_F(GfxSoundMixerDummy, StoppingMusicWithAFadeDoesNotBlock) {
    gfx_sound_test::WriteWav(root_ / "data" / "music" / "track.wav",
                             gfx_sound_test::SquareTone(4000, Frames(1.0)));
    GfxSoundMixer::PlayMusic("music:track.wav", true, 0.0f);
    ASSERT_TRUE(GfxSoundMixer::IsMusicPlaying());
    // Waiting for the fade would take its 5 s; a busy machine takes nowhere near 2 s.
    uint64_t start = SDL_GetTicks64();
    GfxSoundMixer::StopMusic(5.0f);
    EXPECT_LT(SDL_GetTicks64() - start, 2000u);
    // IsMusicPlaying turns false as soon as a stop is asked for, even while SDL_mixer is still
    // fading the track out.
    EXPECT_FALSE(GfxSoundMixer::IsMusicPlaying());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);

    // A new track while the old one still fades replaces it at once.
    start = SDL_GetTicks64();
    // SDL_mixer waits for a running fade-out when music is started or freed during it, so the old
    // track has to be cut off first or this call would take up to the rest of the 5 s.
    GfxSoundMixer::PlayMusic("music:track.wav", true, 0.0f);
    EXPECT_LT(SDL_GetTicks64() - start, 2000u);
    EXPECT_TRUE(GfxSoundMixer::IsMusicPlaying());
    EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);

    // A fade left alone ends and the music is freed by the per-step refresh.
    GfxSoundMixer::StopMusic(0.2f);
    // Asks SDL_mixer directly, because IsMusicPlaying is already false when the fade begins and
    // would end the wait at once.
    EXPECT_TRUE(WaitFor([] { return Mix_PlayingMusic() == 0; }, 10000));
}

TEST_F(GfxSoundMixerDisk, HalfMasterVolumeHalvesTheMixedAmplitude) {
    auto* sound = static_cast<GfSoundImpl*>(
        GfAssets::Instance()->GetSound(MakeSound("tone.wav", 16000, 0.5).c_str()));
    ASSERT_TRUE(sound->IsLoaded());
    GfxSoundMixer::SetMasterVolume(0.5f);
    // Applied before the play, so the first buffer is already at half; applied later, some samples
    // would come out at 16000.
    GfxAudioApplyPendingVolumes();
    ASSERT_NE(GfxSoundMixer::PlaySound(sound, 1), 0);
    ASSERT_TRUE(WaitFor([&] { return !recorder_.handles.empty(); }, 10000));
    // Read only after closing, when the driver has finished writing the file.
    std::vector<int16_t> out = CloseAndReadDisk();
    const size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    // Every sample of the tone, from the first buffer on, at exactly half.
    EXPECT_EQ(Peak(out, 0, out.size()), 8000);
    size_t atHalf = 0;
    for (int16_t s : out) {
        atHalf += std::abs(s) == 8000 ? 1 : 0;
    }
    // Half a second is 22050 frames or 44100 samples; one frame may be missing, which leaves
    // 44098.
    EXPECT_GE(atHalf, static_cast<size_t>(Frames(0.5)) * 2 - 2);
}

TEST_F(GfxSoundMixerDisk, LoopingSoundKeepsPlayingWhileAOneShotStops) {
    GfAssets* assets = GfAssets::Instance();
    auto* loop =
        static_cast<GfSoundImpl*>(assets->GetSound(MakeSound("loop.wav", 2000, 0.1).c_str()));
    auto* once =
        static_cast<GfSoundImpl*>(assets->GetSound(MakeSound("once.wav", 10000, 0.2).c_str()));
    // Opening the driver already started the output, so the amount needed is counted from here.
    const size_t bytesBefore = DiskBytes();
    const int32_t loopHandle = GfxSoundMixer::PlaySound(loop, 0);
    const int32_t onceHandle = GfxSoundMixer::PlaySound(once, 1);
    ASSERT_NE(loopHandle, 0);
    ASSERT_NE(onceHandle, 0);
    // The disk driver keeps time only roughly on a busy machine: wait for the one-shot's end
    // and for well over a second of output, not for a fixed time.
    ASSERT_TRUE(WaitFor([&] { return !recorder_.handles.empty(); }, 10000));
    // A frame is 4 bytes, two 16-bit sides, so 1.5 s is 66150 * 4 = 264600 bytes.
    const size_t bytesNeeded = bytesBefore + 4u * static_cast<size_t>(Frames(1.5));
    ASSERT_TRUE(WaitFor([&] { return DiskBytes() >= bytesNeeded; }, 10000));
    // The loop has started over many times by now, and none of those restarts counts as a finish.
    ASSERT_EQ(recorder_.handles.size(), 1u);
    EXPECT_EQ(recorder_.handles[0], onceHandle);
    EXPECT_EQ(Mix_Playing(ChannelOf(loopHandle)), 1);

    std::vector<int16_t> out = CloseAndReadDisk();
    const size_t start = FirstSound(out);
    // Makes sure the output covers the late window, since Peak would silently cut it short and the
    // loop below indexes without a check.
    ASSERT_LT(start + static_cast<size_t>(Frames(1.0)) * 2, out.size());
    // Both at first (the two square waves add up), the loop alone long after the one-shot.
    EXPECT_EQ(Peak(out, start, start + static_cast<size_t>(Frames(0.4)) * 2), 12000);
    // The one-shot lasts 0.2 s, so from 0.5 s on only the loop's 2000 can be heard.
    const size_t lateFrom = start + static_cast<size_t>(Frames(0.5)) * 2;
    const size_t lateTo = start + static_cast<size_t>(Frames(1.0)) * 2;
    EXPECT_EQ(Peak(out, lateFrom, lateTo), 2000);
    // The square wave has no zero samples, so a zero here would be a gap where the 0.1 s loop
    // starts over, about five times in this window.
    size_t silent = 0;
    for (size_t i = lateFrom; i < lateTo; ++i) {
        silent += out[i] == 0 ? 1 : 0;
    }
    EXPECT_EQ(silent, 0u);
}

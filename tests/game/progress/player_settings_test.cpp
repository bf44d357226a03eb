// Tests of loading and saving the player's record through real files: the migrations by file
// size, round trips, failed saves, the cloud copy, and saves cut short by a killed process.
#include "game/progress/player_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/game/progress/save_record_fixture.h"
#include "tests/game/scenes/gf_fake_game_services.h"
#include "tests/gfx/runtime/platform/gfx_temp_dir_fixture.h"

namespace {

// Builds save images byte by byte, lets PlayerSettings2 load, merge or save them, and compares the
// outcome with records put together by hand. LegacyFile and WholeFile make the input;
// ExpectedFrom64, ExpectedFrom116 and WholeRecord hold the expected results, so a new migration
// rule needs both sides changed. SameRecord compares the serialized bytes, so reserved fields
// count as much as scores. The merge and instance tests use no file. The last test forks a child
// that saves until it is killed, and the parent reads the file only after reaping that child.
class PlayerSettingsFile : public GfxTempDirTest {
protected:
    // A fatal failure inside MakeTempDir returns only from that function; the wrapper stops SetUp
    // too, before path_ is built from a folder that does not exist.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeTempDir("player_settings_test"));
        path_ = dir_ + "/gfstorage.dat";
    }
    void TearDown() override { RemoveTempDir(); }
    // Truncates first, so a short image keeps no tail of a longer one: the file's size decides how
    // it is loaded. An empty vector still creates a file, which is a different case from no file.
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // The member hides the helper of the same name, so the leading :: is needed to reach it.
    std::vector<uint8_t> FileBytes() const { return ::FileBytes(path_); }

    std::string path_;
};

// Low byte first: 1000 is 0x3e8 and becomes e8 03 00 00. The cast to unsigned keeps the shift free
// of sign bits. The caller makes sure that offset + 3 lies inside the vector.
void PutLe32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// The head an older version wrote: settings unlike the defaults, solved counts in its own
// episode numbering (its episode 1 is the current episode 3).
SaveRecordHead LegacyHead() {
    SaveRecordHead head;
    head.formatNumber = 2;
    head.spare1 = 7;
    head.spare3 = 8;
    head.soundOn = 0;
    head.volume = 250;
    head.tokens = 7;
    head.skinIndex = 3;
    // Set, but not to 1, so a load that turned the flag into a plain yes or no would show.
    head.skinUnlocked[3] = 4;
    head.solvedCount[0] = 30;
    head.solvedCount[1] = 60;
    head.solvedCount[2] = 5;
    // The last older count with a current place: episodes from 1 on move up by two, and 13 + 2 =
    // 15 is the final slot. Episode 0 stays where it is.
    head.solvedCount[13] = 9;
    head.solvedCount[14] = 4;  // older counts 14 and 15 have no current episode
    head.solvedCount[15] = 3;
    head.reserved[2] = 9;
    return head;
}

// An older 116-byte image (ten totals 1000 + k, ten percentages 10 + k), then bytes that a
// 1316-byte image would hold as best scores, cut or filled to the size.
std::vector<uint8_t> LegacyFile(size_t size) {
    // At least 116 bytes are allocated even for a 1-byte file, because the writes below go up to
    // offset 115. The filler is not zero, so a load that took bytes past 116 for best scores would
    // give scores the expected record lacks. A 1316-byte image has room for 10 x 60 two-byte
    // scores there.
    std::vector<uint8_t> bytes(std::max<size_t>(size, 116), 0xa5);
    LegacyHead().WriteHead(bytes.data());
    for (int k = 0; k < 10; ++k) {
        // Ten totals fill bytes 64 to 103, right behind the head, and the ten percentages bytes
        // 104 to 113.
        PutLe32(bytes, 64 + 4 * static_cast<size_t>(k), 1000 + k);
        bytes[104 + static_cast<size_t>(k)] = static_cast<uint8_t>(10 + k);
    }
    // The last two bytes of the image hold neither a total nor a percentage; they are cleared of
    // the filler.
    bytes[114] = 0;
    bytes[115] = 0;
    // Cuts the image for sizes below 116; from 116 on the vector already has its size.
    bytes.resize(size);
    return bytes;
}

// A whole record unlike the defaults in every part, down to its last two bytes.
SaveRecord WholeRecord() {
    SaveRecord record = PlayerSettings2::FreshRecord();
    // Assigning through the base reference replaces the head alone; the totals, percentages and
    // scores stay those of the fresh record.
    static_cast<SaveRecordHead&>(record) = LegacyHead();
    // Neither the 2 of the older head nor the 3 of a fresh record, so a load that rewrote the
    // number of a whole record would be noticed.
    record.formatNumber = 7;
    for (int32_t e = 0; e < 16; ++e) {
        for (int32_t l = 0; l < 60; ++l) {
            record.bestScore[e][l] = static_cast<uint16_t>(e * 1000 + l);
        }
        // Episode 0 gets 0 percent and episode 1 gets 3, although their 30 and 60 solved levels
        // would complete them. A load that ran the completion rule on a whole record would turn
        // both into 100.
        record.percent[e] = static_cast<uint8_t>(e * 3);
    }
    // Must follow the scores, as it sums them; the largest, 15 * 1000 + 59 = 15059, fits its 16
    // bits.
    record.RecomputeTotals();
    record.markersOn = 1;
    record.reserved2[4] = 0x44;
    record.reserved3[0] = 0xbe;
    record.reserved3[1] = 0xef;
    return record;
}

// Appends filler past the 2076 bytes of the record, which a load has to ignore: the 2077-byte and
// 3000-byte cases expect the same record as the exact size.
std::vector<uint8_t> WholeFile(size_t size) {
    std::vector<uint8_t> bytes = RecordBytes(WholeRecord());
    bytes.resize(size, 0xcc);
    return bytes;
}

// The 116-byte image's fields at the same slots; nothing else changes, not even by the
// completion rule (episode 1's 60 solved levels keep their 11 percent).
SaveRecord ExpectedFrom116() {
    SaveRecord record = PlayerSettings2::FreshRecord();
    static_cast<SaveRecordHead&>(record) = LegacyHead();
    // Set after the head is copied, which brings in a 2: a record taken over from 116 bytes
    // carries the current number.
    record.formatNumber = 3;
    for (int k = 0; k < 10; ++k) {
        record.episodeTotal[k] = 1000 + k;
        record.percent[k] = static_cast<uint8_t>(10 + k);
    }
    return record;
}

// The 64-byte image merged: tokens, skins, counts shifted by two episodes, and the completion
// rule on the result; sound, volume and the chosen skin stay the defaults.
SaveRecord ExpectedFrom64() {
    SaveRecord record = PlayerSettings2::FreshRecord();
    // The larger of the fresh record's 1 and the file's 7, not their sum.
    record.tokens = 7;
    record.skinUnlocked[3] = 4;
    record.reserved[2] = 9;
    record.solvedCount[0] = 30;
    record.solvedCount[3] = 60;
    record.solvedCount[4] = 5;
    record.solvedCount[15] = 9;
    // Episode 0 is complete at 30 levels and episode 3 at 60, and both reach exactly that. Episode
    // 4, with 5 solved, stays at zero.
    record.percent[0] = 100;
    record.percent[3] = 100;
    return record;
}

}  // namespace

TEST_F(PlayerSettingsFile, LoadTakesOverEachFileSizeByItsOwnRule) {
    enum class Source { kNone, kLegacy, kWhole };
    struct Case {
        const char* name;
        Source source;
        size_t size;
        SaveRecord expected;
    };
    // Sizes lie just below, at and just above the limits 64, 116 and 2076, where the rule changes.
    // Between two limits the lower rule holds and the extra bytes are ignored, so 1316 and 2075
    // bytes load like 116.
    const Case cases[] = {
        {"no file", Source::kNone, 0, PlayerSettings2::FreshRecord()},
        {"empty file", Source::kLegacy, 0, PlayerSettings2::FreshRecord()},
        {"1 byte", Source::kLegacy, 1, PlayerSettings2::FreshRecord()},
        {"63 bytes", Source::kLegacy, 63, PlayerSettings2::FreshRecord()},
        {"64 bytes", Source::kLegacy, 64, ExpectedFrom64()},
        {"65 bytes", Source::kLegacy, 65, ExpectedFrom64()},
        {"115 bytes", Source::kLegacy, 115, ExpectedFrom64()},
        {"116 bytes", Source::kLegacy, 116, ExpectedFrom116()},
        {"117 bytes", Source::kLegacy, 117, ExpectedFrom116()},
        {"1316 bytes", Source::kLegacy, 1316, ExpectedFrom116()},
        {"2075 bytes", Source::kLegacy, 2075, ExpectedFrom116()},
        {"2076 bytes", Source::kWhole, 2076, WholeRecord()},
        {"2077 bytes", Source::kWhole, 2077, WholeRecord()},
        {"3000 bytes", Source::kWhole, 3000, WholeRecord()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, which the case without a file would otherwise load.
        std::remove(path_.c_str());
        if (c.source == Source::kLegacy) {
            WriteFile(LegacyFile(c.size));
        } else if (c.source == Source::kWhole) {
            WriteFile(WholeFile(c.size));
        }
        const std::vector<uint8_t> before = FileBytes();

        SaveFileStorage storage(path_);
        PlayerSettings2 settings(&storage);
        settings.Load();
        EXPECT_TRUE(SameRecord(settings.Record(), c.expected));
        // Migration happens in memory alone; the older image stays on disk until something calls
        // Save.
        EXPECT_EQ(FileBytes(), before) << "loading wrote the file";
    }
}

TEST_F(PlayerSettingsFile, FreshStartSavesOneWholeRecordThatLoadsBack) {
    SaveFileStorage storage(path_);
    PlayerSettings2 settings(&storage);
    settings.Load();
    const SaveRecord& fresh = settings.Record();
    EXPECT_EQ(fresh.tokens, 1u);
    EXPECT_EQ(fresh.ChosenSkin(), 0);
    EXPECT_TRUE(fresh.IsSkinUnlocked(0));
    EXPECT_TRUE(fresh.IsSoundOn());
    EXPECT_EQ(fresh.volume, 500);
    EXPECT_FALSE(fresh.AreMarkersOn());

    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(FileBytes(), RecordBytes(PlayerSettings2::FreshRecord()));

    // A played record, with fields no screen would store, comes back exactly as saved.
    SaveRecord& record = settings.Record();
    // Above the largest signed 32-bit value, so a detour through a signed or narrower type would
    // be caught. The skin, volume and solved count below are likewise outside their useful ranges.
    record.tokens = 4000000000u;
    record.skinIndex = 12;
    record.volume = 5000;
    record.solvedCount[1] = 200;
    record.SetBestScore(2, 59, 65535);
    record.percent[9] = 250;
    record.markersOn = 1;
    // SetBestScore is followed by this call so that episode 2's total, 65535, is part of what is
    // saved.
    record.RecomputeTotals();
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(FileBytes(), RecordBytes(record));

    PlayerSettings2 reloaded(&storage);
    reloaded.Load();
    EXPECT_TRUE(SameRecord(reloaded.Record(), record));
    // The accessors bound what the record stores raw: skin 12 reads as 0, and volume 5000 as full
    // volume, while the bytes compared above keep both numbers.
    EXPECT_EQ(reloaded.Record().ChosenSkin(), 0);
    EXPECT_FLOAT_EQ(reloaded.Record().VolumeFraction(), 1.0f);
}

TEST(PlayerSettings2Merge, OlderScoresAndCountsMoveTwoEpisodesUpAndTakeTheLarger) {
    SaveRecord current = PlayerSettings2::FreshRecord();
    current.tokens = 10;
    current.solvedCount[1] = 8;
    current.solvedCount[3] = 2;
    current.bestScore[0][0] = 50;
    current.bestScore[3][1] = 900;
    // Stays as it is: older episode 0 does not move, so nothing older lands in slot 2.
    current.percent[2] = 60;

    LegacySaveRecord1316 old;
    old.formatNumber = 3;
    old.tokens = 4;
    old.skinUnlocked[0] = 0;  // a zero byte never clears the current one
    old.skinUnlocked[6] = 1;
    old.solvedCount[0] = 2;
    old.bestScore[0][0] = 70;
    old.bestScore[0][1] = 20;
    old.bestScore[0][2] = 999;  // past the two solved levels: not taken
    old.solvedCount[1] = 3;
    old.bestScore[1][0] = 100;
    old.bestScore[1][1] = 800;
    old.bestScore[1][2] = 5;
    old.bestScore[1][3] = 777;
    old.solvedCount[9] = 200;  // more than an episode holds: 60 levels taken
    old.bestScore[9][59] = 60000;
    old.percent[1] = 40;
    old.percent[9] = 77;

    // Works on the second argument in place.
    PlayerSettings2::MergeLegacy(old, current);

    SaveRecord expected = PlayerSettings2::FreshRecord();
    // The larger count wins; adding would give 14.
    expected.tokens = 10;
    expected.skinUnlocked[6] = 1;
    expected.solvedCount[0] = 2;
    expected.solvedCount[1] = 8;
    expected.solvedCount[3] = 3;
    // The count is carried over unbounded, though only 60 levels of scores can come with it.
    expected.solvedCount[11] = 200;
    expected.bestScore[0][0] = 70;
    expected.bestScore[0][1] = 20;
    expected.bestScore[3][0] = 100;
    expected.bestScore[3][1] = 900;
    expected.bestScore[3][2] = 5;
    expected.bestScore[11][59] = 60000;
    expected.percent[2] = 60;
    expected.percent[3] = 40;
    expected.percent[11] = 77;
    // Totals follow the merged scores: 70 + 20 = 90, and for episode 3 the larger of each pair,
    // 100 + 900 + 5 = 1005.
    expected.episodeTotal[0] = 90;
    expected.episodeTotal[3] = 1005;
    expected.episodeTotal[11] = 60000;
    EXPECT_TRUE(SameRecord(current, expected));
}

TEST_F(PlayerSettingsFile, FailedSavePrintsOneLineAndKeepsTheRecordForTheNextSave) {
    // The folder does not exist yet, which makes the write fail without touching permissions.
    SaveFileStorage nowhere(dir_ + "/missing/gfstorage.dat");
    PlayerSettings2 settings(&nowhere);
    settings.Record().tokens = 42;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(settings.Save());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "SAVE: the progress could not be written; the next save tries again\n");
    EXPECT_EQ(settings.Record().tokens, 42u);

    // The same settings and storage are used again once the folder is there, so a failure must
    // leave nothing behind that blocks a later save.
    ASSERT_EQ(mkdir((dir_ + "/missing").c_str(), 0755), 0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    PlayerSettings2 reloaded(&nowhere);
    reloaded.Load();
    EXPECT_EQ(reloaded.Record().tokens, 42u);
}

TEST_F(PlayerSettingsFile, CloudCopyGetsTheSavedBytesOnlyWhenTheServicesOfferIt) {
    SaveFileStorage storage(path_);
    PlayerSettings2 settings(&storage);
    settings.Record().tokens = 3;
    // The first save needs a process without a services object, so one left alive by another test
    // would spoil this case.
    ASSERT_EQ(GfGameServices::Instance(), nullptr);
    EXPECT_TRUE(settings.Save());  // no services object at all

    GfFakeGameServices services;
    EXPECT_TRUE(settings.Save());
    EXPECT_TRUE(services.cloudSaves.empty());

    services.cloudSaveAvailable = true;
    settings.Record().tokens = 5;
    EXPECT_TRUE(settings.Save());
    // Exactly one entry: the two earlier saves were not kept back and sent later.
    ASSERT_EQ(services.cloudSaves.size(), 1u);
    EXPECT_EQ(services.cloudSaves[0].first, "savegame.dat");
    EXPECT_EQ(services.cloudSaves[0].second, FileBytes());
}

// Relies on the platform not having been created in this process, and on no other test changing
// the shared instance.
TEST(PlayerSettings2Instance, WithoutThePlatformTheGameKeepsItsDefaults) {
    PlayerSettings2& settings = PlayerSettings2::Instance();
    EXPECT_EQ(&settings, &PlayerSettings2::Instance());
    EXPECT_TRUE(SameRecord(settings.Record(), PlayerSettings2::FreshRecord()));
    settings.Load();
    EXPECT_TRUE(SameRecord(settings.Record(), PlayerSettings2::FreshRecord()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(settings.Save());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SAVE: "), std::string::npos);
}

namespace {

// A record whose every score, total and flag follows from one generation number (its token
// count), so that a block mixing two generations matches neither.
SaveRecord GenerationRecord(uint32_t generation) {
    SaveRecord record = PlayerSettings2::FreshRecord();
    record.tokens = generation;
    for (int32_t e = 0; e < 16; ++e) {
        for (int32_t l = 0; l < 60; ++l) {
            // Neighbouring generations differ by 7 in every score, so blocks from two saves cannot
            // pass for one. Generation 1 runs from 7 to 966; larger values wrap at 16 bits, the
            // same way when the parent rebuilds the record.
            record.bestScore[e][l] = static_cast<uint16_t>(generation * 7 + e * 60 + l);
        }
    }
    record.RecomputeTotals();
    record.markersOn = static_cast<uint8_t>(generation & 1);
    // The very last byte of the block, tied to the token count near its start, so a stale tail
    // shows.
    record.reserved3[1] = static_cast<uint8_t>(generation);
    return record;
}

// The child: loads what the last one left, then saves one generation after another until it is
// killed (or its parent goes).
[[noreturn]] void SaveForever(const std::string& path, int readyPipe) {
    // If the test process dies first, the kernel kills this child too, and no writer is left
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    SaveFileStorage storage(path);
    PlayerSettings2 settings(&storage);
    settings.Load();
    // Counting on from the loaded record keeps the generations rising across children, which the
    // parent checks.
    uint32_t generation = settings.Record().tokens;
    const char ready = 'r';
    // Sent after loading and before the first save, so the parent's random wait does not include
    // the start-up.
    if (write(readyPipe, &ready, 1) != 1) {
        // _exit skips the exit handlers and buffered output copied from the parent by fork.
        _exit(2);
    }
    for (int saves = 0; saves < 1000000; ++saves) {
        settings.Record() = GenerationRecord(++generation);
        settings.Save();
    }
    _exit(0);
}

}  // namespace

TEST_F(PlayerSettingsFile, KilledWhileSavingLeavesAWholeOldOrNewRecord) {
    constexpr int kRounds = 250;
    constexpr int kTimedSaves = 5;
    // Kills are spread over a few saves' time, however long the disk takes for one.
    int64_t longestWaitUs = 0;
    {
        // Leaves a whole generation 0 in the file, so even a child killed before its first save
        // leaves something to check.
        SaveFileStorage storage(path_);
        PlayerSettings2 first(&storage);
        first.Record() = GenerationRecord(0);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedSaves; ++i) {
            ASSERT_TRUE(first.Save());
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        // Three times the mean save: 5 saves in 2000 us give 3 * 2000 / 5 = 1200 us. The bounds of
        // 1 ms and 200 ms keep a very fast disk from leaving no spread and a slow one from
        // stretching 250 rounds beyond about 50 s of waiting.
        longestWaitUs = std::clamp<int64_t>(3 * took.count() / kTimedSaves, 1000, 200000);
    }

    std::mt19937 random(14);
    std::uniform_int_distribution<int64_t> wait(0, longestWaitUs);
    uint32_t lastGeneration = 0;
    int roundsThatSaved = 0;
    int killsMidWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // Does not return, so the child never runs the parent's half of the loop.
            SaveForever(path_, ready[1]);
        }
        // The parent's copy of the write end must go before the read: if the child died early, the
        // read would otherwise wait forever instead of reporting the end of the pipe.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        usleep(static_cast<useconds_t>(wait(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more, so the file is still while it is checked.
        // The assertions come after this, and a failed one leaves no child running.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "round " << round << ": the saving process did not start";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        // The temporary file is counted but not removed, so the next child has to save with a
        // leftover in place.
        if (access((path_ + ".tmp").c_str(), F_OK) == 0) {
            ++killsMidWrite;
        }

        const std::vector<uint8_t> bytes = FileBytes();
        // Must hold before Read, which takes a full block from the pointer.
        ASSERT_EQ(bytes.size(), 2076u) << "round " << round;
        SaveRecord left;
        left.Read(bytes.data());
        ASSERT_TRUE(SameRecord(left, GenerationRecord(left.tokens)))
            << "round " << round << ": a mixture of generations near " << left.tokens;
        // Equal is allowed: a child may be killed before its first save is finished. After 43, the
        // next round may leave 43 or more, but not 42.
        ASSERT_GE(left.tokens, lastGeneration)
            << "round " << round << ": an older record came back";
        if (left.tokens > lastGeneration) {
            ++roundsThatSaved;
        }
        lastGeneration = left.tokens;
    }
    // The kills must have landed inside saves for the test to mean anything.
    EXPECT_GT(roundsThatSaved, 10);
    EXPECT_GT(killsMidWrite, 0);
    std::printf("%d kills within %lld us: %d rounds saved, %d left a temporary file\n", kRounds,
                static_cast<long long>(longestWaitUs), roundsThatSaved, killsMidWrite);
}

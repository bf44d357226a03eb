// Tests of the save record: defaults, byte layout, totals, the completion rule and bounded use.
#include "game/progress/save_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "game/progress/player_settings.h"
#include "tests/game/progress/save_record_fixture.h"

// Exercises SaveRecord in memory, with no file or storage. The tests set public fields directly,
// which stores values raw, then call a method and compare fields or the serialized block from
// RecordBytes. The accessors are the bounded way in, and the last test sets the two ways side by
// side. The offsets and byte order checked here are the format of saved files, so changing them
// changes how existing saves are read. Each test builds its own records, and their order does not
// matter.
TEST(SaveRecord, NewRecordHoldsTheDefaults) {
    SaveRecord record;
    EXPECT_EQ(record.formatNumber, 2);
    // A bare record and the one a new player starts with differ in this number: the constructor
    // gives 2, FreshRecord 3.
    EXPECT_EQ(PlayerSettings2::FreshRecord().formatNumber, 3);
    EXPECT_EQ(record.spare1, 1);
    EXPECT_EQ(record.spare2, 1);
    EXPECT_EQ(record.soundOn, 1);
    EXPECT_EQ(record.spare3, 1000);
    EXPECT_EQ(record.spare4, 1000);
    EXPECT_EQ(record.volume, 500);
    EXPECT_EQ(record.tokens, 1u);
    EXPECT_EQ(record.skinIndex, 0);
    EXPECT_EQ(record.markersOn, 0);

    // Every byte past the fixed settings is zero but skin 0's unlocked flag.
    std::vector<uint8_t> bytes = RecordBytes(record);
    // Offset 24 is the first of eight skin flags, which end at 31. Going through the bytes instead
    // of the fields covers the reserved ones too.
    for (size_t i = 24; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bytes[i], i == 24 ? 1 : 0);
    }
}

TEST(SaveRecord, InitRestoresTheDefaultsButLeavesTheBytesFromTheMarkersOn) {
    SaveRecord record;
    // One change in each part that Init has to reset: settings, flags, counts, totals and scores,
    // the last two at the end of an array or row.
    record.tokens = 9;
    record.skinUnlocked[0] = 0;
    record.solvedCount[4] = 3;
    record.episodeTotal[15] = 7;
    record.bestScore[8][59] = 12;
    record.markersOn = 1;
    record.reserved2[8] = 5;
    record.reserved3[1] = 6;
    record.Init();

    // Starts from a new record, so the comparison also shows that Init and the constructor agree
    // on the first 2064 bytes. The 12 bytes from markersOn on keep their values.
    SaveRecord expected;
    expected.markersOn = 1;
    expected.reserved2[8] = 5;
    expected.reserved3[1] = 6;
    EXPECT_TRUE(SameRecord(record, expected));
}

TEST(SaveRecord, FieldsLandAtTheirOffsetsLittleEndian) {
    SaveRecord record;
    // A negative number shows the two's complement form: -2 is stored as fe ff ff ff.
    record.formatNumber = -2;
    record.spare1 = 0x0102;
    record.soundOn = 0x0304;
    record.spare4 = 0x0506;
    record.volume = 0x0708;
    record.tokens = 0x090a0b0c;
    record.skinIndex = 0x0d0e0f10;
    record.skinUnlocked[7] = 0x11;
    record.solvedCount[15] = 0x12;
    record.reserved[0] = 0x13;
    record.episodeTotal[1] = 0x14151617;
    record.percent[15] = 0x18;
    record.bestScore[3][7] = 0x1234;
    record.bestScore[15][59] = 0xabcd;
    record.markersOn = 0x19;
    record.reserved2[0] = 0x1a;
    record.reserved2[8] = 0x1b;
    record.reserved3[1] = 0x1c;

    const std::vector<uint8_t> bytes = RecordBytes(record);
    // Has to be fatal, since the slices below use these offsets unchecked; the last one, 2073 + 3,
    // ends exactly at 2076.
    ASSERT_EQ(bytes.size(), 2076u);
    struct Place {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // First and last elements of the arrays pin down where each begins and ends. The final score
    // sits at 144 + 2 * (15 * 60 + 59) = 2062, directly before markersOn at 2064.
    const Place places[] = {
        {0, {0xfe, 0xff, 0xff, 0xff}},
        {4, {0x02, 0x01}},
        {8, {0x04, 0x03}},
        {12, {0x06, 0x05}},
        {14, {0x08, 0x07}},
        {16, {0x0c, 0x0b, 0x0a, 0x09}},
        {20, {0x10, 0x0f, 0x0e, 0x0d}},
        {31, {0x11}},
        {47, {0x12}},
        {48, {0x13}},
        {68, {0x17, 0x16, 0x15, 0x14}},
        {143, {0x18}},
        {144 + 2 * (3 * 60 + 7), {0x34, 0x12}},  // bytes 518 and 519
        {2062, {0xcd, 0xab}},
        {2064, {0x19, 0x1a}},
        {2073, {0x1b, 0x00, 0x1c}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.offset);
        EXPECT_EQ(std::vector<uint8_t>(
                      bytes.begin() + static_cast<long>(place.offset),
                      bytes.begin() + static_cast<long>(place.offset + place.bytes.size())),
                  place.bytes);
    }
}

TEST(SaveRecord, AnyBlockReadsAndWritesBackByteForByte) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(2076);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> block(SaveRecord::kBytes);
        for (uint8_t& byte : block) {
            byte = static_cast<uint8_t>(random());
        }
        SaveRecord record;
        // Random blocks hold totals that do not match their scores and indexes out of range.
        // Reading must not repair or clamp them, or the bytes written back would differ.
        record.Read(block.data());
        ASSERT_EQ(RecordBytes(record), block) << "round " << round;
    }
}

TEST(SaveRecord, TotalsAreTheSumsOfTheirEpisodesBestScores) {
    SaveRecord record;
    for (int32_t l = 0; l < 60; ++l) {
        record.bestScore[0][l] = static_cast<uint16_t>(l + 1);
        record.bestScore[15][l] = 65535;  // the largest sum still fits
    }
    // Only the last level has a score, so a sum that stopped one level early would give 0.
    record.bestScore[4][59] = 40;
    record.episodeTotal[7] = 99;  // a stale total is replaced
    record.RecomputeTotals();
    for (int32_t e = 0; e < 16; ++e) {
        SCOPED_TRACE(e);
        // 1 + 2 + ... + 60 = 1830, and 60 * 65535 = 3932100, far inside 32 signed bits. Episodes
        // without scores must come out as 0, the stale 99 included.
        const int32_t expected = e == 0 ? 1830 : e == 4 ? 40 : e == 15 ? 60 * 65535 : 0;
        EXPECT_EQ(record.episodeTotal[e], expected);
    }
}

TEST(SaveRecord, CompletionRaisesOnlyFinishedEpisodesAndNeverLowers) {
    struct Case {
        int32_t episode;
        uint8_t solved;
        uint8_t before;
        uint8_t after;
    };
    // Episode 0 is finished at 30 levels, the others tried up to 10 at 60; 11 and 15 are not
    // raised even with 60. Finishing lifts a percentage below 100 to 100, as 97 and 16 show, while
    // 150 stays 150. Unfinished episodes keep what they had, 98 at 59 levels for one.
    const Case cases[] = {
        {0, 29, 0, 0},     {0, 30, 0, 100}, {0, 31, 97, 100}, {0, 30, 100, 100},
        {0, 30, 150, 150}, {1, 59, 98, 98}, {1, 60, 16, 100}, {8, 255, 0, 100},
        {10, 60, 0, 100},  {11, 60, 0, 0},  {15, 60, 0, 0},   {3, 0, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode << " solved " << int{c.solved}
                                        << " percent " << int{c.before});
        SaveRecord record;
        record.solvedCount[c.episode] = c.solved;
        record.percent[c.episode] = c.before;
        record.UpdateCompletion();
        EXPECT_EQ(record.percent[c.episode], c.after);
        // The other episodes have nothing solved, so raising one episode must leave their
        // percentages at 0.
        for (int32_t other = 0; other < 16; ++other) {
            if (other != c.episode) {
                EXPECT_EQ(record.percent[other], 0) << "slot " << other;
            }
        }
    }
}

TEST(SaveRecord, OutOfRangeFieldsAreBoundedWhereUsedAndStoredAsTheyAre) {
    struct SkinCase {
        int32_t stored;
        int32_t chosen;
    };
    // Skins 0 to 7 are valid. Anything else falls back to skin 0 and is not clamped to the
    // nearest, so 8 gives 0, not 7.
    const SkinCase skins[] = {{0, 0}, {5, 5}, {7, 7}, {8, 0}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (const SkinCase& c : skins) {
        SaveRecord record;
        record.skinIndex = c.stored;
        EXPECT_EQ(record.ChosenSkin(), c.chosen) << "skin index " << c.stored;
        // Reading the chosen skin leaves the stored index alone, so a later save writes it back
        // unchanged.
        EXPECT_EQ(record.skinIndex, c.stored);
    }

    struct VolumeCase {
        uint16_t stored;
        float fraction;
    };
    // The fraction is the stored value over 1000, held at 1 from there on.
    const VolumeCase volumes[] = {
        {0, 0.0f}, {500, 0.5f}, {1000, 1.0f}, {1001, 1.0f}, {65535, 1.0f}};
    for (const VolumeCase& c : volumes) {
        SaveRecord record;
        record.volume = c.stored;
        EXPECT_FLOAT_EQ(record.VolumeFraction(), c.fraction) << "volume " << c.stored;
    }

    // Slots clamp to the arrays: the first and last episode and level.
    SaveRecord record;
    // The four corners of the table get different scores, so each result tells which slot was
    // read.
    record.bestScore[0][0] = 11;
    record.bestScore[0][59] = 12;
    record.bestScore[15][0] = 13;
    record.bestScore[15][59] = 14;
    record.solvedCount[0] = 21;
    record.solvedCount[15] = 22;
    const std::vector<uint8_t> stored = RecordBytes(record);
    struct SlotCase {
        int32_t episode;
        int32_t level;
        uint16_t score;
        uint8_t solved;
    };
    // Episode and level clamp separately: INT_MIN and 60 become 0 and 59, which holds 12, and 16
    // and -5 become 15 and 0, which holds 13.
    const SlotCase slots[] = {
        {-1, -1, 11, 21}, {INT_MIN, 60, 12, 21},      {16, -5, 13, 22},
        {99, 60, 14, 22}, {INT_MAX, INT_MAX, 14, 22},
    };
    for (const SlotCase& c : slots) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode << " level " << c.level);
        EXPECT_EQ(record.BestScore(c.episode, c.level), c.score);
        EXPECT_EQ(record.SolvedCount(c.episode), c.solved);
    }
    EXPECT_EQ(RecordBytes(record), stored);

    // Here a bad index is refused, not clamped: -1 clamped to skin 0 would answer true.
    EXPECT_FALSE(record.IsSkinUnlocked(-1));
    EXPECT_FALSE(record.IsSkinUnlocked(8));
    EXPECT_TRUE(record.IsSkinUnlocked(0));

    // The setters clamp as well, so a bad index overwrites a real slot: (16, 60) replaces the 14
    // in the last one, and -3 replaces episode 0's count of 21. Callers that need such a write
    // dropped have to check the range themselves.
    record.SetBestScore(16, 60, 77);
    record.SetSolvedCount(-3, 9);
    EXPECT_EQ(record.bestScore[15][59], 77);
    EXPECT_EQ(record.solvedCount[0], 9);
}

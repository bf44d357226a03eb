// SaveRecord: the player's whole progress as one 2076-byte block, and the older, shorter images.
#pragma once

#include <cstdint>

// The first 64 bytes, laid out alike in the record and in every older image.
struct SaveRecordHead {
    static constexpr int32_t kBytes = 64;
    static constexpr int32_t kSkins = 8;
    static constexpr int32_t kEpisodeSlots = 16;

    // Every image starts from the defaults.
    SaveRecordHead() { InitHead(); }

    int32_t formatNumber = 0;
    uint16_t spare1 = 0;
    uint16_t spare2 = 0;
    uint16_t soundOn = 0;  // 0 off
    uint16_t spare3 = 0;
    uint16_t spare4 = 0;
    uint16_t volume = 0;  // master volume, per mille
    uint32_t tokens = 0;
    int32_t skinIndex = 0;
    uint8_t skinUnlocked[kSkins] = {};        // non-zero: available
    uint8_t solvedCount[kEpisodeSlots] = {};  // levels solved per episode
    uint8_t reserved[kEpisodeSlots] = {};     // carried and merged, never interpreted

    // Format number 2, sound on at volume 500, one token, skin 0 chosen and unlocked, nothing
    // solved.
    void InitHead();
    // Little-endian, at bytes 0 to 63 of the block.
    void ReadHead(const uint8_t* bytes);
    void WriteHead(uint8_t* bytes) const;
};

// Episodes: 0 is the tutorial, 1 to 8 the board sizes; entries 9 to 15 of the per-episode arrays
// are carried but no level uses them. Every field is stored as loaded; the accessors below bound
// each use, so a damaged file can never pick a slot outside the arrays. A new record holds the
// defaults (Init) and zero from markersOn onward.
struct SaveRecord : SaveRecordHead {
    static constexpr int32_t kBytes = 2076;
    static constexpr int32_t kLevelsPerEpisode = 60;
    static constexpr int32_t kTutorialLevels = 30;
    static constexpr int32_t kReserved2Bytes = 9;
    static constexpr int32_t kReserved3Bytes = 2;

    int32_t episodeTotal[kEpisodeSlots] = {};  // sum of the episode's best scores
    uint8_t percent[kEpisodeSlots] = {};       // completion per percent slot
    uint16_t bestScore[kEpisodeSlots][kLevelsPerEpisode] = {};
    uint8_t markersOn = 0;
    uint8_t reserved2[kReserved2Bytes] = {};
    uint8_t reserved3[kReserved3Bytes] = {};  // written only by loading a whole file

    // The head's defaults and no totals, percentages or scores. The bytes from markersOn onward
    // are left as they are.
    void Init();
    // episodeTotal[e] := the sum of bestScore[e][0..59], for every episode slot.
    void RecomputeTotals();
    // Raises to 100 the percentage of the tutorial once 30 levels are solved and of episodes 1
    // to 10 once 60 are; percentages are never lowered.
    void UpdateCompletion();

    // The block, byte by byte and little-endian: exactly kBytes bytes.
    void Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;

    // --- Bounded reads and writes for the screens ---

    // The chosen skin; an index outside 0..7 gives 0, the default skin.
    int32_t ChosenSkin() const;
    // False outside 0..7.
    bool IsSkinUnlocked(int32_t skin) const;
    // Episodes are clamped to 0..15 and levels to 0..59.
    uint8_t SolvedCount(int32_t episode) const;
    void SetSolvedCount(int32_t episode, uint8_t count);
    uint16_t BestScore(int32_t episode, int32_t level) const;
    void SetBestScore(int32_t episode, int32_t level, uint16_t score);
    // The volume as a fraction, clamped to 0..1.
    float VolumeFraction() const;
    bool IsSoundOn() const { return soundOn != 0; }
    bool AreMarkersOn() const { return markersOn != 0; }

    static int32_t EpisodeSlot(int32_t episode);
    static int32_t LevelSlot(int32_t level);
};

// The oldest image is the 64 bytes alone (format number 1).
using LegacySaveRecord64 = SaveRecordHead;

// The 116-byte image (format number 2): ten episode totals and percentages after the head.
struct LegacySaveRecord116 : SaveRecordHead {
    static constexpr int32_t kBytes = 116;
    static constexpr int32_t kEpisodes = 10;

    int32_t episodeTotal[kEpisodes] = {};
    uint8_t percent[kEpisodes] = {};
    uint8_t padding[2] = {};

    void Read(const uint8_t* bytes);
};

// The 1316-byte image (format number 3): ten episodes' best scores follow. Its older episode
// numbering is kept: its episode k >= 1 is the current episode k + 2.
struct LegacySaveRecord1316 : LegacySaveRecord116 {
    static constexpr int32_t kBytes = 1316;

    uint16_t bestScore[kEpisodes][SaveRecord::kLevelsPerEpisode] = {};
};

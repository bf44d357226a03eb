// PlayerSettings2: the player's save record, loaded once at start-up and saved after every
// change; PlayerSettings: the older settings object that reads the oldest image while loading.
#pragma once

#include <cstdint>

#include "game/progress/save_record.h"
#include "game/progress/save_storage.h"

class PlayerSettings2 {
public:
    // The name of the cloud copy the game services are given.
    static constexpr const char* kCloudSaveName = "savegame.dat";

    // Holds the defaults with format number 3 until Load. A null storage is the platform's.
    explicit PlayerSettings2(SaveStorage* storage = nullptr);
    virtual ~PlayerSettings2() = default;
    PlayerSettings2(const PlayerSettings2&) = delete;
    PlayerSettings2& operator=(const PlayerSettings2&) = delete;

    // The game's one object, filled with its defaults on first use.
    static PlayerSettings2& Instance();

    // Writes the whole record. On failure one diagnostic line is printed and the record stays in
    // memory for the next save. Then, when the game services offer a cloud copy, they get the
    // same bytes. True when the storage took the record.
    virtual bool Save();
    // Replaces or merges the record from the stored block, chosen by its size:
    //   2076 bytes or more: the first 2076 bytes are the whole record;
    //   116 to 2075: the settings, counts, ten totals and ten percentages of a 116-byte image,
    //     at the same episode slots, best scores untouched;
    //   64 to 115: a 64-byte image merged in with the older episode numbering (MergeLegacy);
    //   shorter or missing: a merge of the defaults, which changes nothing visible.
    // Nothing is saved here.
    virtual void Load();

    SaveRecord& Record() { return record_; }
    const SaveRecord& Record() const { return record_; }

    // The defaults with format number 3, as a fresh start holds them.
    static SaveRecord FreshRecord();
    // Episodes 0 to 8 use percent slots 0 to 8; any other value uses slot 9.
    static int32_t EpisodePercentSlot(int32_t episode);
    // Merges an older record into the current one: tokens and solved counts by the larger,
    // unlocked skins and reserved bytes when set, percentages and best scores of the older
    // episode k >= 1 into episode k + 2; then the totals and the completion rule.
    static void MergeLegacy(const LegacySaveRecord1316& old, SaveRecord& current);

private:
    SaveStorage& Storage() const;

    SaveStorage* storage_;
    SaveRecord record_;
};

// The older settings object, made only while loading.
class PlayerSettings {
public:
    // Holds the older record's defaults (format number 3, no best scores). A null storage is
    // the platform's.
    explicit PlayerSettings(SaveStorage* storage = nullptr);
    virtual ~PlayerSettings() = default;

    // Takes the settings, tokens, skins, solved counts and reserved bytes of a 64-byte image
    // when the block holds one; false, with the defaults kept, when it does not.
    virtual bool Load();

    const LegacySaveRecord1316& Record() const { return record_; }

private:
    SaveStorage* storage_;
    LegacySaveRecord1316 record_;
};

// Loading the save record with its migrations from older images, and saving it whole.
#include "game/progress/player_settings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "game/scenes/gf_game_services.h"

namespace {

constexpr int32_t kCurrentFormat = 3;
constexpr int32_t kPercentSlotOther = 9;
constexpr int32_t kPercentSlotEpisodes = 9;  // episodes 0..8 have slots of their own
// An older image's episode k >= 1 is the current episode k + 2.
constexpr int32_t kLegacyEpisodeShift = 2;
constexpr int32_t kLegacyShiftedCounts = 13;  // older solved counts 1..13 have a place

// The head's fields but the format number, which the loading record keeps.
void CopySettings(const SaveRecordHead& from, SaveRecordHead& to) {
    const int32_t format = to.formatNumber;
    to = from;
    to.formatNumber = format;
}

}  // namespace

PlayerSettings2::PlayerSettings2(SaveStorage* storage)
    : storage_(storage), record_(FreshRecord()) {}

PlayerSettings2& PlayerSettings2::Instance() {
    // Made on first use, so the record holds its defaults before anything reads it, whatever
    // order the static objects are built in.
    static PlayerSettings2 settings;
    return settings;
}

SaveRecord PlayerSettings2::FreshRecord() {
    SaveRecord record;  // the defaults, zero from markersOn onward
    record.formatNumber = kCurrentFormat;
    return record;
}

int32_t PlayerSettings2::EpisodePercentSlot(int32_t episode) {
    return episode >= 0 && episode < kPercentSlotEpisodes ? episode : kPercentSlotOther;
}

SaveStorage& PlayerSettings2::Storage() const {
    return storage_ != nullptr ? *storage_ : SaveStorage::Platform();
}

bool PlayerSettings2::Save() {
    uint8_t bytes[SaveRecord::kBytes];
    record_.Write(bytes);
    const bool saved = Storage().Save(bytes, SaveRecord::kBytes);
    if (!saved) {
        std::printf("SAVE: the progress could not be written; the next save tries again\n");
    }
    GfGameServices* services = GfGameServices::Instance();
    if (services != nullptr && services->IsCloudSaveAvailable()) {
        services->CloudSave(kCloudSaveName, bytes, SaveRecord::kBytes);
    }
    return saved;
}

void PlayerSettings2::Load() {
    SaveStorage& storage = Storage();

    uint8_t whole[SaveRecord::kBytes];
    if (storage.Load(whole, SaveRecord::kBytes)) {
        record_.Read(whole);
        return;
    }

    // The 116-byte image is taken at the same episode slots; its best scores (in a 1316-byte
    // file) are not read.
    uint8_t image[LegacySaveRecord116::kBytes];
    if (storage.Load(image, LegacySaveRecord116::kBytes)) {
        LegacySaveRecord116 legacy;
        legacy.Read(image);
        CopySettings(legacy, record_);
        std::copy(std::begin(legacy.episodeTotal), std::end(legacy.episodeTotal),
                  record_.episodeTotal);
        std::copy(std::begin(legacy.percent), std::end(legacy.percent), record_.percent);
        return;
    }

    PlayerSettings older(storage_);
    older.Load();
    MergeLegacy(older.Record(), record_);
}

void PlayerSettings2::MergeLegacy(const LegacySaveRecord1316& old, SaveRecord& current) {
    current.tokens = std::max(old.tokens, current.tokens);
    for (int32_t i = 0; i < SaveRecordHead::kSkins; ++i) {
        if (old.skinUnlocked[i] != 0) {
            current.skinUnlocked[i] = old.skinUnlocked[i];
        }
    }
    for (int32_t i = 0; i < SaveRecordHead::kEpisodeSlots; ++i) {
        if (old.reserved[i] != 0) {
            current.reserved[i] = old.reserved[i];
        }
    }

    current.solvedCount[0] = std::max(old.solvedCount[0], current.solvedCount[0]);
    for (int32_t k = 1; k <= kLegacyShiftedCounts; ++k) {
        uint8_t& count = current.solvedCount[k + kLegacyEpisodeShift];
        count = std::max(old.solvedCount[k], count);
    }

    if (old.percent[0] != 0) {
        current.percent[0] = old.percent[0];
    }
    for (int32_t k = 1; k < LegacySaveRecord116::kEpisodes; ++k) {
        if (old.percent[k] != 0) {
            current.percent[k + kLegacyEpisodeShift] = old.percent[k];
        }
    }

    for (int32_t k = 0; k < LegacySaveRecord116::kEpisodes; ++k) {
        const int32_t target = k == 0 ? 0 : k + kLegacyEpisodeShift;
        const int32_t levels = std::min<int32_t>(old.solvedCount[k], SaveRecord::kLevelsPerEpisode);
        for (int32_t l = 0; l < levels; ++l) {
            uint16_t& best = current.bestScore[target][l];
            best = std::max(old.bestScore[k][l], best);
        }
    }

    current.RecomputeTotals();
    current.UpdateCompletion();
}

PlayerSettings::PlayerSettings(SaveStorage* storage) : storage_(storage) {
    record_.formatNumber = kCurrentFormat;
}

bool PlayerSettings::Load() {
    SaveStorage& storage = storage_ != nullptr ? *storage_ : SaveStorage::Platform();
    uint8_t image[LegacySaveRecord64::kBytes];
    if (!storage.Load(image, LegacySaveRecord64::kBytes)) {
        return false;
    }
    LegacySaveRecord64 oldest;
    oldest.ReadHead(image);
    CopySettings(oldest, record_);
    return true;
}

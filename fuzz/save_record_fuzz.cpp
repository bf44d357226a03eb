// libFuzzer target for the save record's loader: a stored block of any size and content loads
// without harm, every bounded read stays in range, and the record saves back whole.
//
// Input: the stored block itself, as "gfstorage.dat" would hold it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/scenes/gf_game_services.h"

namespace {

// The block in memory, read with the platform's rule: a read succeeds only when the block holds
// the whole request, and a short block still leaves its bytes in the buffer.
class MemoryStorage : public SaveStorage {
public:
    MemoryStorage(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Load(void* buffer, uint16_t size) override {
        const size_t available = std::min<size_t>(size, size_);
        if (available > 0) {
            std::memcpy(buffer, data_, available);
        }
        return available == size;
    }
    bool Save(const void* buffer, uint16_t size) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        saved.assign(bytes, bytes + size);
        return true;
    }

    std::vector<uint8_t> saved;

private:
    const uint8_t* data_;
    size_t size_;
};

// Signed in, so the progress report sums whatever totals the block held.
class SignedInServices : public GfGameServices {
public:
    bool IsSignedIn() override { return true; }
};

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStorage storage(data, size);
    PlayerSettings2 settings(&storage);
    settings.Load();
    const SaveRecord& record = settings.Record();

    Check(record.ChosenSkin() >= 0 && record.ChosenSkin() < SaveRecordHead::kSkins);
    const float volume = record.VolumeFraction();
    Check(volume >= 0.0f && volume <= 1.0f);
    // Loaded numbers used as the slots a damaged record could make a screen ask for.
    volatile uint32_t sink =
        record.BestScore(record.skinIndex, static_cast<int32_t>(record.tokens));
    sink = sink + record.SolvedCount(record.formatNumber) + record.IsSkinUnlocked(record.skinIndex);
    sink = sink + record.solvedCount[PlayerSettings2::EpisodePercentSlot(record.skinIndex)];
    (void)sink;

    // A merged record's totals are its scores' sums; a whole block is taken byte for byte.
    if (size < LegacySaveRecord116::kBytes) {
        SaveRecord summed = record;
        summed.RecomputeTotals();
        Check(std::equal(std::begin(summed.episodeTotal), std::end(summed.episodeTotal),
                         std::begin(record.episodeTotal)));
    }
    Check(settings.Save());
    Check(storage.saved.size() == static_cast<size_t>(SaveRecord::kBytes));
    if (size >= static_cast<size_t>(SaveRecord::kBytes)) {
        Check(std::memcmp(storage.saved.data(), data, SaveRecord::kBytes) == 0);
    }

    // What was saved loads back to the same record.
    MemoryStorage again(storage.saved.data(), storage.saved.size());
    PlayerSettings2 reloaded(&again);
    reloaded.Load();
    Check(reloaded.Save() && again.saved == storage.saved);

    SignedInServices services;
    PlayerSettings2::Instance().Record() = record;
    services.ReportProgress();
    return 0;
}

// The game-services stub, and the progress report it makes of the save record.
#include "game/scenes/gf_game_services.h"

#include <new>

#include "game/progress/player_settings.h"

namespace {

constexpr int32_t kReportedPercentSlots = 9;  // slots 0..8; the rest are never reported
constexpr uint8_t kMaxReportedPercent = 100;
constexpr int32_t kReservedCount = 9;

GfGameServices* gInstance = nullptr;

}  // namespace

GfGameServices* GfGameServices::Create() {
    return new (std::nothrow) GfGameServices();
}

GfGameServices* GfGameServices::Instance() {
    return gInstance;
}

GfGameServices::GfGameServices() {
    gInstance = this;
}

GfGameServices::~GfGameServices() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

bool GfGameServices::CloudSave(const char*, const void*, int32_t) {
    return false;
}

bool GfGameServices::ReservedQuery(int32_t, int32_t) {
    return false;
}

void GfGameServices::SubmitTotalScore(int32_t) {}

void GfGameServices::SubmitEpisodePercent(int32_t, int32_t) {}

void GfGameServices::ReportProgress() {
    SaveRecord& record = PlayerSettings2::Instance().Record();
    record.UpdateCompletion();
    if (!IsSignedIn()) {
        return;
    }
    // Summed as unsigned so that damaged totals wrap like a 32-bit sum instead of overflowing.
    uint32_t total = 0;
    for (int32_t episodeTotal : record.episodeTotal) {
        total += static_cast<uint32_t>(episodeTotal);
    }
    SubmitTotalScore(static_cast<int32_t>(total));
    for (int32_t slot = 0; slot < kReportedPercentSlots; ++slot) {
        if (record.percent[slot] <= kMaxReportedPercent) {
            SubmitEpisodePercent(slot, record.percent[slot]);
        }
    }
}

int32_t GfGameServices::ReservedCount(int32_t) {
    return kReservedCount;
}

GfString_c GfGameServices::ReservedText(int32_t) {
    return GfString_c();
}

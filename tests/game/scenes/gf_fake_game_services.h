// A game-services object for tests: chosen answers to the sign-in and cloud-save tests, and a
// record of everything the game submitted or saved through it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/scenes/gf_game_services.h"

class GfFakeGameServices : public GfGameServices {
public:
    bool IsSignedIn() override { return signedIn; }
    bool IsCloudSaveAvailable() override { return cloudSaveAvailable; }
    bool CloudSave(const char* name, const void* data, int32_t size) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        cloudSaves.emplace_back(name, std::vector<uint8_t>(bytes, bytes + size));
        return true;
    }
    void SubmitTotalScore(int32_t total) override { totals.push_back(total); }
    void SubmitEpisodePercent(int32_t episode, int32_t percent) override {
        percents.emplace_back(episode, percent);
    }

    bool signedIn = false;
    bool cloudSaveAvailable = false;
    std::vector<int32_t> totals;
    std::vector<std::pair<int32_t, int32_t>> percents;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cloudSaves;
};

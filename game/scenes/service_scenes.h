// The two scenes that stand where the game would meet services outside it: the rate prompt,
// which closes itself in the step that opens it, and the reward wait, which no screen opens.
#pragma once

#include <cstdint>

#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_timer_task.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;

// A dark veil over the whole screen, through which the scenes below show.
void DrawServiceVeil();

// The rate prompt. "rate.cfg" under data/ holds one little-endian int32: 0 means the player is
// not to be asked again; a missing or shorter file leaves 1. Whatever it holds, the prompt
// builds nothing and queues exactly one pop of itself, so it is gone within the command drain
// that made it.
class RateScene : public GfScene, public GfGuiEventHandler {
public:
    static constexpr const char* kConfigFile = "rate.cfg";

    RateScene();
    ~RateScene() override;

    void Draw() override { DrawServiceVeil(); }
    void Init(GfSceneParams* params) override;

    // The mode a file's first bytes give; fewer than 4 bytes give 1.
    static int32_t DecodeRateMode(const uint8_t* bytes, int32_t count);

    int32_t rateMode = 1;

private:
    void PopOnce();

    bool popQueued = false;
};

// The reward wait: a play symbol under a title, a NO button, and a 5 s wait that would end in
// an error box; its Init stops the wait, so left alone it only waits for NO.
class RewardedAdsScene : public GfScene, public GfGuiEventHandler {
public:
    static constexpr float kWaitSeconds = 5.0f;

    RewardedAdsScene();
    ~RewardedAdsScene() override;

    void Draw() override { DrawServiceVeil(); }
    void Update() override;
    void OnBack() override;
    void Init(GfSceneParams* params) override;
    void OnClick(GfGuiControl* control) override;

    GfTimerTask waitTimer;
    GfGuiButton* playButton = nullptr;  // the GUI tree owns both buttons
    GfGuiButton* noButton = nullptr;
};

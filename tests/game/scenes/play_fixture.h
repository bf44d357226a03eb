// Helpers for the tests of the screens a player plays on: a probe scene that records what it
// is handed when uncovered, handlers that count their calls and their deletion, and clicks
// on a control wherever it sits in the GUI tree.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_delegate.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gui/gf_gui_control.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "tests/game/scenes/scene_fixture.h"

// A scene that stands below the ones under test and records every uncovering.
class PlayProbeScene : public GfScene {
public:
    struct Uncovering {
        int32_t poppedId;
        int32_t result;
    };
    explicit PlayProbeScene(int32_t /*id*/) {}
    void Init(GfSceneParams* p) override { params = *p; }
    void OnUncovered(int32_t poppedId, GfVar* result) override {
        GfScene::OnUncovered(poppedId, result);
        uncovered.push_back({poppedId, result != nullptr ? result->GetInt() : -1});
    }

    GfSceneParams params;
    std::vector<Uncovering> uncovered;
};

// What a handler did: its runs and whether it was deleted.
struct HandlerLog {
    int runs = 0;
    int deletions = 0;
    void Run() { ++runs; }
};

// A heap handler that counts into a log, as the boxes take ownership of one.
class CountingHandler : public GfDelegate<void> {
public:
    explicit CountingHandler(HandlerLog* log) : GfDelegate<void>(log, &HandlerLog::Run), log(log) {}
    ~CountingHandler() override { ++log->deletions; }

private:
    HandlerLog* log;
};

// The screen point at the centre of a control.
inline GfVec2i ScreenCentre(GfGuiControl* control) {
    control->UpdateTransforms();
    const GfVec2 p =
        control->world.Apply(GfVec2(control->localRect.x + control->localRect.w * 0.5f,
                                    control->localRect.y + control->localRect.h * 0.5f));
    return GfVec2i(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

// The first label below a control (depth first) whose binding element is the name; null when
// there is none.
inline GfGuiLabel* FindBoundLabel(GfGuiControl* control, const char* element) {
    const int count = control->children.Count();
    for (int i = 0; i < count; ++i) {
        GfGuiControl* child = control->children.At(i);
        auto* label = dynamic_cast<GfGuiLabel*>(child);
        if (label != nullptr && child->bindingElement == GfString_c(element)) {
            return label;
        }
        if (GfGuiLabel* found = FindBoundLabel(child, element)) {
            return found;
        }
    }
    return nullptr;
}

// Test helpers for the controls: a probe control that logs what reaches it, a handler that
// logs clicks and value changes, graphic references made without the asset manager, and a
// step of the frame clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"
#include "gfx/runtime/gui/gf_gui_view.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace gf_gui_test {

using Log = std::vector<std::string>;

// A control that logs its pointer calls, ticks and draws as "<name> <what>", and takes the
// events it is told to.
class Probe : public GfGuiView {
public:
    Probe(Log* log, const char* probeName, const GfVec2& position, const GfVec2& size)
        : GfGuiView(position, size, kGfGuiAlignStart, kGfGuiAlignStart), log(log) {
        name = probeName;
        inputEnabled = true;
    }

    bool takeDown = true;
    bool takeMove = false;
    bool takeUp = false;
    std::function<void()> onUpdate;  // runs inside Update

    bool OnPointerDown(int32_t x, int32_t y, bool second) override {
        Add("down", x, y, second);
        return takeDown;
    }
    bool OnPointerMove(int32_t x, int32_t y, bool second) override {
        Add("move", x, y, second);
        return takeMove;
    }
    bool OnPointerUp(int32_t x, int32_t y, bool second) override {
        Add("up", x, y, second);
        return takeUp;
    }
    void Update() override {
        log->push_back(std::string(name.c_str()) + " tick");
        if (onUpdate) {
            onUpdate();
        }
    }
    void Draw() override { log->push_back(std::string(name.c_str()) + " draw"); }
    void DrawOverlay() override { log->push_back(std::string(name.c_str()) + " overlay"); }

private:
    void Add(const char* what, int32_t x, int32_t y, bool second) {
        log->push_back(std::string(name.c_str()) + " " + what + " " + std::to_string(x) + "," +
                       std::to_string(y) + (second ? " right" : ""));
    }
    Log* log;
};

// Logs "click <name> checked=<0|1>" (checked only for check buttons) and "value <name> <v>".
class Recorder : public GfGuiEventHandler {
public:
    void OnClick(GfGuiControl* control) override {
        std::string entry = std::string("click ") + control->name.c_str();
        if (control->IsA("GfGuiCheckButton")) {
            entry += static_cast<GfGuiCheckButton*>(control)->checked ? " checked=1" : " checked=0";
        }
        log.push_back(entry);
        if (onClick) {
            onClick(control);
        }
    }
    void OnValueChanged(GfGuiControl* control, float value) override {
        log.push_back(std::string("value ") + control->name.c_str() + " " + std::to_string(value));
        values.push_back(value);
    }

    Log log;
    std::vector<float> values;
    std::function<void(GfGuiControl*)> onClick;
};

// A reference to a clip or an image that the test owns, as the asset caches would give it.
inline GfGraphicRef ClipRef(GfAnimationClip* clip, const char* path) {
    GfGraphicRef ref{GfString_c()};
    ref.path = path;
    ref.clip = clip;
    ref.isClip = true;
    return ref;
}
inline GfGraphicRef ImageRef(GfImage* image, const char* path) {
    GfGraphicRef ref{GfString_c()};
    ref.path = path;
    ref.image = image;
    ref.isClip = false;
    return ref;
}

// A clip of one layer "face", w x h, anchored at its top-left, lasting `frames` frames at 24 fps.
inline std::unique_ptr<GfAnimationClip> BoxClip(int w, int h, int frames = 24) {
    using namespace gf_anim_test;
    Key first;
    first.w = w;
    first.h = h;
    Key last = first;
    last.frame = frames;
    return Parse(Lines({Header(1, w, h), LayerLine("face", "", 2), first.Line(), last.Line()}));
}

// The next ticks report steps of this length.
inline void SetStep(uint32_t ms) {
    GfFrameClock::Instance().SetLastStepMs(ms);
}

}  // namespace gf_gui_test

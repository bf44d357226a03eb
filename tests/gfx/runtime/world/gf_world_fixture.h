// World test helpers: an object that logs its hooks (and can run code from them) into a
// shared log, and a world whose frame clock reports a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace gf_world_test {

using Log = std::vector<std::string>;

// Every hook appends "<tag>:<hook>"; Draw also fills a 1 x 1 square at the origin, so the
// recording canvas shows where and in which order objects drew.
class Probe : public GfGameObject {
public:
    Probe(std::string tagText, Log* logLines) : tag(std::move(tagText)), log(logLines) {}
    ~Probe() override { Note("deleted"); }

    void Update(float dt) override {
        Note("update");
        lastDt = dt;
        if (onUpdate)
            onUpdate();
    }
    void Draw() override {
        Note("draw");
        if (GfCanvas* canvas = GfCanvas::Get())
            canvas->FillRect(0, 0, 1, 1);
    }
    void OnAdded() override {
        Note("added");
        if (onAdded)
            onAdded();
    }
    void OnKill() override { Note("kill"); }
    void OnRemove() override {
        Note("remove");
        if (onRemove)
            onRemove();
    }
    void OnParentRemoved() override {
        Note("parent removed");
        GfGameObject::OnParentRemoved();
    }

    void Note(const std::string& what) {
        if (log != nullptr)
            log->push_back(tag + ":" + what);
    }

    std::string tag;
    Log* log;
    float lastDt = -1.0f;
    std::function<void()> onUpdate;
    std::function<void()> onAdded;
    std::function<void()> onRemove;
};

// The lines of the log that end with ":<hook>", without it: who did that, in order.
inline std::vector<std::string> Who(const Log& log, const std::string& hook) {
    std::vector<std::string> out;
    const std::string suffix = ":" + hook;
    for (const std::string& line : log) {
        if (line.size() > suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(line.substr(0, line.size() - suffix.size()));
        }
    }
    return out;
}

// A 1024 x 600 engine screen, a 33 ms step and a recording canvas for every test.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        GfSetScreenSize(1024, 600);
        GfFrameClock::Instance().SetLastStepMs(33);
    }
    ~WorldTest() override { GfFrameClock::Instance().Reset(); }

    Probe* Make(const std::string& tag) { return new Probe(tag, &log); }

    Log log;
    GfRecordingCanvas canvas;
    GfScopedCanvas scope{&canvas};
};

}  // namespace gf_world_test

// Skin test helpers: a temporary data folder for clip files, images that are sizes without
// textures, a 1024 x 600 screen and world, a 33 ms frame step and a recording canvas.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace skin_test {

using gf_anim_test::Header;
using gf_anim_test::Key;
using gf_anim_test::LayerLine;
using gf_anim_test::Lines;

constexpr float kWidth = 1024.0f;
constexpr float kHeight = 600.0f;
constexpr uint32_t kStepMs = 33;

// A clip of w x h units at 24 fps whose one layer shows "dot.png" from frame 0 to lastFrame;
// a keyframe name may be put on a frame in between.
inline std::string OneLayerClip(int w, int h, int lastFrame, int namedFrame = -1,
                                const std::string& name = "") {
    std::vector<std::string> lines = {Header(1, w, h),
                                      LayerLine("dot", "", namedFrame >= 0 ? 3 : 2),
                                      Key::At(0, "\"\"", "\"dot.png\"").Line()};
    if (namedFrame >= 0) {
        lines.push_back(Key::At(namedFrame, "\"" + name + "\"", "\"dot.png\"").Line());
    }
    lines.push_back(Key::At(lastFrame, "\"\"", "\"dot.png\"").Line());
    return Lines(lines);
}

class SkinTest : public gf_anim_test::FakeImages {
protected:
    void SetUp() override {
        FakeImages::SetUp();
        GfAssets::Instance()->AddAlias("screen", "screen/high");
        GfSetScreenSize(1024, 600);
        GfFrameClock::Instance().SetLastStepMs(kStepMs);
        NewWorld();
    }
    // The objects go before the clips and images they show.
    void TearDown() override {
        world.reset();
        GfFrameClock::Instance().Reset();
        FakeImages::TearDown();
    }

    // An empty world over the screen in place of the last one.
    void NewWorld() {
        world = std::make_unique<GfGameWorld>();
        world->SetView(GfVec2(kWidth, kHeight), GfRect(0, 0, kWidth, kHeight), false);
    }

    // data/<path>, e.g. "screen/high/anims/rect1.act".
    void WriteData(const std::string& path, const std::string& text) {
        ASSERT_TRUE(folder.WriteText(path, text)) << path;
    }

    // The live objects of a layer, in insertion order.
    std::vector<GfGameObject*> Layer(int32_t z) const {
        std::vector<GfGameObject*> out;
        if (GfGameWorld::Layer* layer = world->FindLayer(z)) {
            for (GfListIterator<GfGameObject*> it(layer->objects); !it.IsAtEnd(); it.Next()) {
                out.push_back(it.GetCurrent());
            }
        }
        return out;
    }

    // "z:Class" for every object of every layer, most derived class name, in draw order.
    std::string Contents() const {
        std::string out;
        for (GfListIterator<GfGameWorld::Layer*> it(world->GetLayers()); !it.IsAtEnd(); it.Next()) {
            for (GfGameObject* object : Layer(it.GetCurrent()->z)) {
                out += (out.empty() ? "" : " ") + std::to_string(it.GetCurrent()->z) + ":" +
                       object->GetClassNames().At(0).c_str();
            }
        }
        return out;
    }

    GfImageFolder folder;  // the working folder for the test's length
    GfRecordingCanvas canvas;
    GfScopedCanvas scope{&canvas};
    std::unique_ptr<GfGameWorld> world;  // made on the test's screen
};

}  // namespace skin_test

// Test helpers for the animation stack: clip text built line by line, and an asset manager
// whose images are sizes without textures, so clips with pictures parse headless.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace gf_anim_test {

// One full keyframe line; every field has a plain default.
struct Key {
    int frame = 0;
    std::string name = "\"\"";
    std::string image = "\"\"";
    int rows = 1, columns = 1, cell = 0;
    int x = 0, y = 0, w = 16, h = 16, pivotX = 0, pivotY = 0;
    std::string rotation = "0.000000";
    int visible = 1;
    int alpha = 255, red = 255, green = 255, blue = 255;
    int blend = 0;

    // A keyframe at a frame with a name and an image field, written as the file holds them.
    static Key At(int frame, const std::string& name = "\"\"", const std::string& image = "\"\"") {
        Key k;
        k.frame = frame;
        k.name = name;
        k.image = image;
        return k;
    }

    std::string Line() const {
        return std::to_string(frame) + "," + name + "," + image + "," + std::to_string(rows) + "," +
               std::to_string(columns) + "," + std::to_string(cell) + "," + std::to_string(x) +
               "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h) + "," +
               std::to_string(pivotX) + "," + std::to_string(pivotY) + "," + rotation + "," +
               std::to_string(visible) + "," + std::to_string(alpha) + "," + std::to_string(red) +
               "," + std::to_string(green) + "," + std::to_string(blue) + "," +
               std::to_string(blend);
    }
};

// A header for a clip of the given size and layer count at 24 fps.
inline std::string Header(int layers, int width = 100, int height = 100, int fps = 24) {
    return "1.000000," + std::to_string(fps) + ",1.000000,1.000000," + std::to_string(width) + "," +
           std::to_string(height) + ",0,0,0,0," + std::to_string(width) + "," +
           std::to_string(height) + "," + std::to_string(layers);
}

// "name","parent",count
inline std::string LayerLine(const std::string& name, const std::string& parent, int count) {
    return "\"" + name + "\",\"" + parent + "\"," + std::to_string(count);
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

inline std::unique_ptr<GfAnimationClip> Parse(const std::string& text,
                                              const char* path = "screen/high/gui/a/b.act") {
    return std::make_unique<GfAnimationClip>(text.data(), static_cast<int32_t>(text.size()), path);
}

// A fresh GfAssets whose image loader hands out GfFakeImage objects of the sizes registered
// for their paths (16 x 16 for any other path), and remembers every path it was asked for.
class FakeImages : public ::testing::Test {
protected:
    void SetUp() override {
        sizes.clear();
        asked.clear();
        GfAssetHooks hooks;
        hooks.loadImage = &Load;
        hooks.freeImage = &Free;
        GfAssets::SetHooks(hooks);
        GfInstallClipHooks();
        ASSERT_NE(GfAssets::Create(), nullptr);
    }
    void TearDown() override {
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }

    // A registered size of 0 x 0 is an image without pixels; a negative width, a missing file.
    static inline std::map<std::string, std::pair<int, int>> sizes;
    static inline std::vector<std::string> asked;

private:
    static GfImage* Load(const char* path) {
        asked.push_back(path);
        auto found = sizes.find(path);
        if (found == sizes.end()) {
            return new GfFakeImage(16, 16);
        }
        if (found->second.first < 0) {
            return nullptr;
        }
        return new GfFakeImage(found->second.first, found->second.second);
    }
    static void Free(GfImage* image) { delete image; }
};

}  // namespace gf_anim_test

// Headless drawing of board objects: fake images by path, a recording renderer, and a canvas
// that hands its state on to the renderer, so that what the objects record into their
// layers' draw lists carries the colours and transforms they set.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

class GfRendererCanvas : public GfRecordingCanvas {
public:
    void SetColor(const GfColorRGBA& c) override {
        GfRecordingCanvas::SetColor(c);
        GfxRenderer::Current()->SetColor(c);
    }
    void SetTransform(const GfTransform2D& t) override {
        GfRecordingCanvas::SetTransform(t);
        GfxRenderer::Current()->SetTransform(t);
    }
    void SetShader(int32_t index) override {
        GfRecordingCanvas::SetShader(index);
        GfxRenderer::Current()->SetShader(index);
    }
    void SetBlendMode(int32_t mode) override {
        GfRecordingCanvas::SetBlendMode(mode);
        GfxRenderer::Current()->SetBlendMode(mode);
    }
};

// Sizes of the fake images by file name; any other image is missing.
inline std::map<std::string, std::pair<int, int>>& FakeImageSizes() {
    static std::map<std::string, std::pair<int, int>> sizes = {
        {"cell.png", {128, 128}},
        {"dots_skin1.png", {512, 512}},
        {"dots_skin2.png", {256, 256}},
        {"dots_skin1_shadow.png", {512, 512}},
        {"dots_skin2_shadow.png", {256, 256}},
        {"wall.png", {512, 128}},
        {"marker1.png", {384, 128}},
    };
    return sizes;
}

// The path each fake image was loaded from.
inline std::map<const GfImage*, std::string>& FakeImagePaths() {
    static std::map<const GfImage*, std::string> paths;
    return paths;
}

inline GfImage* LoadFakeImage(const char* path) {
    const std::string p = path;
    const std::string file = p.substr(p.find_last_of('/') + 1);
    const auto size = FakeImageSizes().find(file);
    if (size == FakeImageSizes().end()) {
        return nullptr;
    }
    GfImage* image = new GfFakeImage(size->second.first, size->second.second);
    FakeImagePaths()[image] = p;
    return image;
}

inline void FreeFakeImage(GfImage* image) {
    FakeImagePaths().erase(image);
    delete image;
}

class BoardDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        GfAssetHooks hooks;
        hooks.loadImage = &LoadFakeImage;
        hooks.freeImage = &FreeFakeImage;
        GfAssets::SetHooks(hooks);
        GfAssets::Create();
        GfAssets::Instance()->AddAlias("screen", "screen/high");
        GfAssets::Instance()->AddAlias("gui", "screen:gui");
        GfAssets::Instance()->AddAlias("skin", "screen:gui/skin_test");
        GfSetScreenSize(1024, 600);
        GfFrameClock::Instance().SetLastStepMs(33);
        renderer.reset(GfxRenderer::CreateRecording(1024, 600));
    }
    void TearDown() override {
        renderer.reset();
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }

    // The quads recorded on one layer of a draw list, in order.
    static std::vector<GfDrawQuadRecord> Quads(const GfDraw& list, int32_t layer,
                                               std::vector<GfImage*>* textures = nullptr) {
        std::vector<GfDrawQuadRecord> out;
        for (int32_t i = 0; i < list.GetLayerCount(); ++i) {
            const GfDrawLayer* l = list.GetLayerAt(i);
            if (l->number != layer) {
                continue;
            }
            for (const GfDrawBatch* batch : l->batches) {
                for (const GfDrawQuadRecord& q : batch->quads) {
                    out.push_back(q);
                    if (textures != nullptr) {
                        textures->push_back(batch->material.texture);
                    }
                }
            }
        }
        return out;
    }

    std::unique_ptr<GfxRenderer> renderer;
    GfRendererCanvas canvas;
    GfScopedCanvas scoped{&canvas};
};

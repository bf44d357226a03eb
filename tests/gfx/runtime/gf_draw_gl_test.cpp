// The retained draw list replays to the same pixels as the same calls made directly.
#include "gfx/runtime/gf_draw.h"

#include <memory>

#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_image.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

using GfDrawPixels = GfxGlFixture;

// One drawing call with all the state it needs, so that the same shape can go either to the list
// or straight to the renderer.
struct Shape {
    int32_t layer;
    bool quad;  // else a rectangle outline
    float x, y, size;
    GfColorRGBA color;
    GfTransform2D transform;
};

TEST_F(GfDrawPixels, ReplayMatchesDirectDrawingInLayerOrder) {
    GfImageFolder folder;
    std::vector<std::unique_ptr<GfImageImpl>> textures;
    for (int t = 0; t < 4; ++t) {
        std::string name = "layer" + std::to_string(t) + ".png";
        ASSERT_TRUE(folder.WritePng(name, 8, 8, [t](int x, int y) {
            return GfColorRGBA(static_cast<uint8_t>(60 * t), static_cast<uint8_t>(30 * x),
                               static_cast<uint8_t>(30 * y), static_cast<uint8_t>(100 + 20 * x));
        }));
        textures.emplace_back(GfImageImpl::Create(name.c_str()));
        ASSERT_NE(textures.back(), nullptr);
    }
    // Each layer has its own blend mode, so a replay that mixed up the layers' modes would give
    // other pixels.
    const int32_t blendOfLayer[4] = {0, 2, 1, 3};

    // A seeded scene; each layer starts with a quad, so its texture batch comes first.
    GfRandom random(77);
    std::vector<Shape> shapes;
    for (int32_t layer = 0; layer < 4; ++layer) {
        for (int i = 0; i < 40; ++i) {
            Shape s;
            s.layer = layer;
            s.quad = i == 0 || random.NextInt(0, 3) != 0;
            s.x = static_cast<float>(random.NextInt(0, 100));
            s.y = static_cast<float>(random.NextInt(0, 100));
            s.size = static_cast<float>(random.NextInt(5, 40));
            s.color = GfColorRGBA(static_cast<uint8_t>(random.NextInt(0, 255)),
                                  static_cast<uint8_t>(random.NextInt(0, 255)),
                                  static_cast<uint8_t>(random.NextInt(0, 255)),
                                  static_cast<uint8_t>(random.NextInt(80, 255)));
            float turn = static_cast<float>(random.NextInt(-30, 30)) / 100.0f;
            // At most 0.3 either way, about the point (64, 64).
            s.transform.SetRotationAbout(turn, GfVec2(64, 64));
            shapes.push_back(s);
        }
    }
    // Sets the state on the renderer in both cases, because the list copies colour, transform and
    // blend mode from there when it records. Each layer has one texture, so all its quads can
    // share one batch.
    auto drawShape = [&](const Shape& s, GfDraw* list) {
        renderer->SetColor(s.color);
        renderer->SetTransform(s.transform);
        renderer->SetBlendMode(blendOfLayer[s.layer]);
        GfImageImpl* texture = textures[static_cast<size_t>(s.layer)].get();
        if (list != nullptr) {
            list->SetLayer(s.layer);
            if (s.quad) {
                list->DrawImage(texture, s.x, s.y, s.size, s.size);
            } else {
                list->DrawRect(s.x + 0.5f, s.y + 0.5f, s.size, s.size);
            }
        } else if (s.quad) {
            renderer->DrawImage(texture, s.x, s.y, s.size, s.size);
        } else {
            renderer->DrawRect(s.x + 0.5f, s.y + 0.5f, s.size, s.size);
        }
    };

    // Recorded with the layers interleaved, highest first.
    GfDraw list;
    for (int i = 0; i < 40; ++i) {
        for (int32_t layer = 3; layer >= 0; --layer) {
            // The shapes were stored layer by layer, 40 each: shape 2 of layer 3 is at 3 * 40 + 2
            // = 122. Within a layer the order stays that of i, which matters because blended
            // shapes overlap.
            drawShape(shapes[static_cast<size_t>(layer * 40 + i)], &list);
        }
    }
    // Neutral state before the replay, so the right pixels can only come from what the list
    // recorded.
    renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
    renderer->SetTransform(GfTransform2D());
    renderer->SetBlendMode(0);
    renderer->BeginFrame(GfColorRGBA(20, 40, 60, 255));
    list.Render();
    std::vector<uint8_t> replayed = Frame();

    // Directly: layer by layer, the quads of a layer before its outlines.
    renderer->BeginFrame(GfColorRGBA(20, 40, 60, 255));
    // This is the order the list must reach by itself: layers ascending, and in each the quad
    // batch, created first, before the outline batch. Shapes of one kind keep their stored order.
    for (int32_t layer = 0; layer < 4; ++layer) {
        for (bool quads : {true, false}) {
            for (const Shape& s : shapes) {
                if (s.layer == layer && s.quad == quads) {
                    drawShape(s, nullptr);
                }
            }
        }
    }
    std::vector<uint8_t> direct = Frame();
    int difference = -1;
    EXPECT_TRUE(SameRgb(replayed, direct, &difference)) << "first difference at " << difference;
    // Comparing with an all-zero image shows that the replay drew something and that the
    // comparison can fail.
    EXPECT_FALSE(SameRgb(replayed, std::vector<uint8_t>(replayed.size(), 0), &difference));
}

}  // namespace

// Pixel tests of the back-end on a real context: fills, blend modes, texture coordinates,
// lines, lighting, and batching that never changes the picture.
#include "gfx/runtime/platform/gfx_renderer.h"

#include <memory>
#include <new>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_shaders.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

// A seeded scene of `count` images (three textures), fills and outlines in all blend modes, at
// tenths of a pixel (lines between pixel centres light pixels past their ends); `first` the
// first shape's colour (null: drawn like the rest); afterEach after every shape.
void DrawSeededShapes(GfxRenderer* renderer, const std::vector<std::unique_ptr<GfImageImpl>>& t,
                      uint32_t seed, int count, const GfColorRGBA* first,
                      const std::function<void()>& afterEach) {
    GfRandom random(seed);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(random.NextInt(0, 1100)) / 10.0f;
        float y = static_cast<float>(random.NextInt(0, 1100)) / 10.0f;
        float size = static_cast<float>(random.NextInt(40, 300)) / 10.0f;
        renderer->SetBlendMode(random.NextInt(0, 3));
        GfColorRGBA color(static_cast<uint8_t>(random.NextInt(0, 255)),
                          static_cast<uint8_t>(random.NextInt(0, 255)),
                          static_cast<uint8_t>(random.NextInt(0, 255)),
                          static_cast<uint8_t>(random.NextInt(60, 255)));
        renderer->SetColor(i == 0 && first != nullptr ? *first : color);
        int what = random.NextInt(0, 4);
        if (what == 4) {
            renderer->DrawRect(x, y, size, size);
        } else if (what == 3) {
            renderer->FillRect(x, y, size, size);
        } else {
            renderer->DrawImage(t[static_cast<size_t>(what)].get(), x, y, size, size);
        }
        afterEach();
    }
    renderer->SetBlendMode(0);
}

class GfxRendererPixels : public GfxGlFixture {
protected:
    std::unique_ptr<GfImageImpl> Image(const std::string& name, int w, int h,
                                       const std::function<GfColorRGBA(int, int)>& colour) {
        EXPECT_TRUE(folder.WritePng(name, w, h, colour));
        return std::unique_ptr<GfImageImpl>(GfImageImpl::Create(name.c_str()));
    }

    // Red, green / blue, white quadrants of a size x size image.
    std::unique_ptr<GfImageImpl> Quadrants(int size) {
        return Image("quadrants.png", size, size, [size](int x, int y) {
            bool right = x >= size / 2;
            bool bottom = y >= size / 2;
            if (!bottom) {
                return right ? GfColorRGBA(0, 255, 0, 255) : GfColorRGBA(255, 0, 0, 255);
            }
            return right ? GfColorRGBA(255, 255, 255, 255) : GfColorRGBA(0, 0, 255, 255);
        });
    }

    // Three 8 x 8 textures of colour gradients and varying alpha, for the seeded scenes; as
    // many as loaded.
    std::vector<std::unique_ptr<GfImageImpl>> SceneTextures() {
        std::vector<std::unique_ptr<GfImageImpl>> textures;
        for (int t = 0; t < 3; ++t) {
            auto image = Image("t" + std::to_string(t) + ".png", 8, 8, [t](int x, int y) {
                return GfColorRGBA(static_cast<uint8_t>(40 + 70 * t), static_cast<uint8_t>(x * 30),
                                   static_cast<uint8_t>(y * 30),
                                   static_cast<uint8_t>(128 + 16 * x));
            });
            if (image != nullptr) {
                textures.push_back(std::move(image));
            }
        }
        return textures;
    }

    GfImageFolder folder;
};

TEST_F(GfxRendererPixels, SolidFillCoversItsPixelsOnly) {
    renderer->BeginFrame(GfColorRGBA(10, 20, 30, 255));
    renderer->SetColor(GfColorRGBA(200, 100, 50, 255));
    renderer->FillRect(16, 32, 40, 20);
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 16, 32), 200, 100, 50)) << At(frame, 16, 32);
    EXPECT_TRUE(GfxNear(At(frame, 55, 51), 200, 100, 50)) << At(frame, 55, 51);
    EXPECT_TRUE(GfxNear(At(frame, 56, 40), 10, 20, 30)) << At(frame, 56, 40);
    EXPECT_TRUE(GfxNear(At(frame, 20, 52), 10, 20, 30)) << At(frame, 20, 52);
    EXPECT_TRUE(GfxNear(At(frame, 15, 40), 10, 20, 30)) << At(frame, 15, 40);
}

TEST_F(GfxRendererPixels, BlendModesCombineWithTheBackground) {
    // Background (200, 100, 40); source (40, 200, 100) at alpha 128.
    const float a = 128.0f / 255.0f;
    auto over = [](float d, float s, float alpha) { return d * (1 - alpha) + s * alpha; };
    struct Case {
        int32_t mode;
        float r, g, b;
    };
    const Case cases[] = {
        {0, over(200, 40, a), over(100, 200, a), over(40, 100, a)},
        {1, over(200, 40, a / 2), over(100, 200, a / 2), over(40, 100, a / 2)},
        {2, std::min(255.0f, 200 + 40 * a), std::min(255.0f, 100 + 200 * a), 40 + 100 * a},
        {3, 200 * 40 / 255.0f, 100 * 200 / 255.0f, 40 * 100 / 255.0f},
        {99, over(200, 40, a), over(100, 200, a), over(40, 100, a)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        renderer->BeginFrame(GfColorRGBA(200, 100, 40, 255));
        renderer->SetBlendMode(c.mode);
        renderer->SetColor(GfColorRGBA(40, 200, 100, 128));
        renderer->FillRect(0, 0, 64, 64);
        renderer->SetBlendMode(0);
        std::vector<uint8_t> frame = Frame();
        GfxGlPixel p = At(frame, 32, 32);
        EXPECT_TRUE(GfxNear(p, static_cast<int>(c.r + 0.5f), static_cast<int>(c.g + 0.5f),
                            static_cast<int>(c.b + 0.5f)))
            << p << " want " << c.r << ", " << c.g << ", " << c.b;
    }
}

TEST_F(GfxRendererPixels, TextureCoordinatesOnAFourColourTexture) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> texture = Quadrants(2);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetTexture(), 0u);
    const GfxGlPixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    struct Case {
        int32_t layout;
        GfxGlPixel topLeft, topRight, bottomRight, bottomLeft;
    };
    const Case cases[] = {
        {6, red, green, white, blue},  // plain
        {0, green, red, blue, white},  // mirrored left to right
        {1, blue, white, green, red},  // mirrored top to bottom
        {3, blue, red, green, white},  // a quarter turn clockwise
        {4, white, blue, red, green},  // a half turn
        {5, green, white, blue, red},  // a quarter turn counter-clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
        renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
        renderer->BeginPrimitive(texture.get(), 0);
        renderer->AddQuad(0, 0, 64, 64, 0, 0, 1, 1, c.layout);
        renderer->EndPrimitive();
        std::vector<uint8_t> frame = Frame();
        const GfxGlPixel* want[4] = {&c.topLeft, &c.topRight, &c.bottomRight, &c.bottomLeft};
        const int xs[4] = {16, 48, 48, 16};
        const int ys[4] = {16, 16, 48, 48};
        for (int i = 0; i < 4; ++i) {
            GfxGlPixel p = At(frame, xs[i], ys[i]);
            EXPECT_TRUE(GfxNear(p, want[i]->r, want[i]->g, want[i]->b))
                << "corner " << i << " " << p;
        }
    }
}

TEST_F(GfxRendererPixels, WholeImageSamplesNoPadding) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> image = Image("wide.png", 100, 60, [](int x, int y) {
        return x == 99   ? GfColorRGBA(255, 0, 0, 255)
               : y == 59 ? GfColorRGBA(0, 0, 255, 255)
                         : GfColorRGBA(0, 255, 0, 255);
    });
    ASSERT_NE(image, nullptr);
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->DrawImage(image.get(), 0, 0, 100, 60);
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 99, 30), 255, 0, 0)) << At(frame, 99, 30);
    EXPECT_TRUE(GfxNear(At(frame, 50, 59), 0, 0, 255)) << At(frame, 50, 59);
    EXPECT_TRUE(GfxNear(At(frame, 50, 30), 0, 255, 0)) << At(frame, 50, 30);
    // A region in the image's pixels: the right column, stretched.
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->DrawImageRegion(image.get(), 0, 0, 40, 40, 99, 0, 1, 50);
    frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 20, 20), 255, 0, 0)) << At(frame, 20, 20);
}

TEST_F(GfxRendererPixels, LinesAndRectangleOutlines) {
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->BeginPrimitive(nullptr, 1);
    renderer->AddLine(4.5f, 10.5f, 100.5f, 10.5f, GfColorRGBA(255, 0, 0, 255),
                      GfColorRGBA(255, 0, 0, 255));
    renderer->EndPrimitive();
    renderer->SetColor(GfColorRGBA(0, 255, 0, 255));
    renderer->DrawRect(20.5f, 30.5f, 40, 40);
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 50, 10), 255, 0, 0)) << At(frame, 50, 10);
    EXPECT_TRUE(GfxNear(At(frame, 50, 12), 0, 0, 0)) << At(frame, 50, 12);
    EXPECT_TRUE(GfxNear(At(frame, 40, 30), 0, 255, 0)) << At(frame, 40, 30);
    EXPECT_TRUE(GfxNear(At(frame, 60, 50), 0, 255, 0)) << At(frame, 60, 50);
    EXPECT_TRUE(GfxNear(At(frame, 40, 70), 0, 255, 0)) << At(frame, 40, 70);
    EXPECT_TRUE(GfxNear(At(frame, 20, 50), 0, 255, 0)) << At(frame, 20, 50);
    EXPECT_TRUE(GfxNear(At(frame, 40, 50), 0, 0, 0)) << At(frame, 40, 50);
}

// The same seeded scene drawn with batching and with a flush after every primitive.
TEST_F(GfxRendererPixels, BatchingNeverChangesThePicture) {
    std::vector<std::unique_ptr<GfImageImpl>> textures = SceneTextures();
    ASSERT_EQ(textures.size(), 3u);
    auto scene = [&](bool flushEach) {
        renderer->BeginFrame(GfColorRGBA(30, 30, 30, 255));
        int32_t batches = 0;
        DrawSeededShapes(renderer, textures, 1234, 300, nullptr, [&] {
            if (flushEach) {
                batches += renderer->FlushBatches();
            }
        });
        batches += renderer->FlushBatches();
        return std::make_pair(Frame(), batches);
    };
    auto batched = scene(false);
    auto single = scene(true);
    EXPECT_EQ(single.second, 300);
    EXPECT_LT(batched.second, 300);
    int difference = -1;
    EXPECT_TRUE(SameRgb(batched.first, single.first, &difference))
        << "first difference at pixel " << difference;
}

// The seeded scene, then one fill of its own material whose colour is `top`: the last batch of
// the frame.
void DrawReuseScene(GfxRenderer* renderer, const std::vector<std::unique_ptr<GfImageImpl>>& t,
                    const GfColorRGBA& first, const GfColorRGBA& top) {
    DrawSeededShapes(renderer, t, 4321, 400, &first, [] {});
    renderer->SetAmbientColor(GfColorRGBA(250, 250, 250, 255));  // a material of its own
    renderer->SetColor(top);
    renderer->FillRect(40, 40, 50, 30);
    renderer->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
}

// Frames that begin as the ones before them are drawn partly from the picture the earlier
// ones left: each frame looks as it does with every batch drawn.
TEST_F(GfxRendererPixels, ReusedFrameBeginningsNeverChangeThePicture) {
    std::vector<std::unique_ptr<GfImageImpl>> textures = SceneTextures();
    ASSERT_EQ(textures.size(), 3u);
    const GfColorRGBA grey(30, 30, 30, 255), blue(10, 20, 90, 255);
    const GfColorRGBA red(255, 0, 0, 200), green(0, 255, 0, 200), white(255, 255, 255, 255);
    struct Step {
        const char* what;
        GfColorRGBA clear, first, top;
        bool reuses;  // some batches come from the picture
    };
    const Step frames[] = {
        {"first frame", grey, white, red, false},
        {"the same again", grey, white, red, false},
        {"held still for two frames: pictured", grey, white, red, false},
        {"all from the picture", grey, white, red, true},
        {"the last batch changes", grey, white, green, false},
        {"it changes again; the rest held still: pictured", grey, white, red, false},
        {"picture and the last batch", grey, white, green, true},
        {"the same", grey, white, green, true},
        {"another clear colour", blue, white, red, false},
        {"the first batch changes", blue, red, red, false},
        {"the same again", blue, red, red, false},
        {"pictured", blue, red, red, false},
        {"all from the picture again", blue, red, red, true},
    };
    std::vector<std::vector<uint8_t>> reused;
    for (bool reuse : {true, false}) {
        renderer->SetFrameReuse(reuse);
        for (const Step& f : frames) {
            SCOPED_TRACE(f.what);
            renderer->BeginFrame(f.clear);
            DrawReuseScene(renderer, textures, f.first, f.top);
            std::vector<uint8_t> pixels = Frame();
            const int32_t fromPicture = renderer->GetStats().batchesReused;
            if (reuse) {
                EXPECT_EQ(fromPicture > 0, f.reuses) << fromPicture;
                reused.push_back(pixels);
            } else {
                EXPECT_EQ(fromPicture, 0);
                size_t at = static_cast<size_t>(&f - frames);
                int difference = -1;
                EXPECT_TRUE(SameRgb(reused[at], pixels, &difference))
                    << "first difference at pixel " << difference;
            }
        }
    }
    EXPECT_TRUE(renderer->GetFrameReuse() == false);
}

// An image freed and another made where it was: a frame that begins as before with the new
// image shows the new image, not the picture of the old one.
TEST_F(GfxRendererPixels, FreedImageIsNeverDrawnFromAPicture) {
    renderer->SetSmoothing(false);
    ASSERT_TRUE(
        folder.WritePng("old.png", 4, 4, [](int, int) { return GfColorRGBA(200, 0, 0, 255); }));
    ASSERT_TRUE(
        folder.WritePng("new.png", 4, 4, [](int, int) { return GfColorRGBA(0, 0, 200, 255); }));
    alignas(GfImageImpl) unsigned char storage[sizeof(GfImageImpl)];
    GfImageImpl* image = new (storage) GfImageImpl(false);
    ASSERT_TRUE(image->Load("old.png"));
    auto frame = [&] {
        renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
        renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
        for (int i = 0; i < 300; ++i) {  // enough vertices to be worth a picture
            renderer->DrawImage(image, static_cast<float>(i % 100), 0, 28, 128);
        }
        return Frame();
    };
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    ASSERT_GT(renderer->GetStats().batchesReused, 0);
    image->~GfImageImpl();
    image = new (storage) GfImageImpl(false);
    ASSERT_TRUE(image->Load("new.png"));
    std::vector<uint8_t> pixels = frame();
    EXPECT_TRUE(GfxNear(At(pixels, 50, 64), 0, 0, 200)) << At(pixels, 50, 64);
    image->~GfImageImpl();
}

// A line lights pixels up to half a pixel beyond its end points, so one drawn just outside a
// quad drawn before it shares pixels with that quad and must stay after it.
TEST_F(GfxRendererPixels, LineJustOutsideAnEarlierQuadStaysAboveIt) {
    const GfColorRGBA red(255, 0, 0, 255);
    struct Case {
        const char* name;
        float x1, y1, x2, y2;  // the second line
        int probeX, probeY;    // a pixel it lights inside the quad
    };
    // The quad covers (20.4, 20.4) to (100, 100).
    const Case cases[] = {
        {"above the top edge", 30.0f, 20.2f, 90.0f, 20.2f, 50, 20},
        {"left of the left edge", 20.2f, 30.0f, 20.2f, 90.0f, 20, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool flushEach) {
            renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
            auto line = [&](float x1, float y1, float x2, float y2) {
                renderer->BeginPrimitive(nullptr, 1);
                renderer->AddLine(x1, y1, x2, y2, red, red);
                renderer->EndPrimitive();
            };
            line(110.5f, 110.5f, 120.5f, 120.5f);  // an earlier line batch to merge into
            if (flushEach) {
                renderer->FlushBatches();
            }
            renderer->SetColor(GfColorRGBA(0, 255, 0, 255));
            renderer->FillRect(20.4f, 20.4f, 79.6f, 79.6f);
            if (flushEach) {
                renderer->FlushBatches();
            }
            line(c.x1, c.y1, c.x2, c.y2);
            return Frame();
        };
        std::vector<uint8_t> batched = draw(false);
        std::vector<uint8_t> single = draw(true);
        ASSERT_TRUE(GfxNear(At(single, c.probeX, c.probeY), 255, 0, 0))
            << At(single, c.probeX, c.probeY);
        int difference = -1;
        EXPECT_TRUE(SameRgb(batched, single, &difference))
            << "first difference at pixel " << difference;
    }
}

// A texture destroyed while batches that draw it wait for the flush: they are drawn first.
TEST_F(GfxRendererPixels, ImageDestroyedBeforeTheFlushIsStillDrawn) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> image =
        Image("gone.png", 4, 4, [](int, int) { return GfColorRGBA(250, 120, 10, 255); });
    ASSERT_NE(image, nullptr);
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
    renderer->DrawImage(image.get(), 0, 0, 32, 32);
    image.reset();
    renderer->FillRect(64, 64, 8, 8);
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 16, 16), 250, 120, 10)) << At(frame, 16, 16);
    EXPECT_TRUE(GfxNear(At(frame, 68, 68), 255, 255, 255)) << At(frame, 68, 68);
}

TEST_F(GfxRendererPixels, LitBatchesDrawAmbientThenOneAdditivePassPerLight) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> white =
        Image("lit.png", 4, 4, [](int, int) { return GfColorRGBA(255, 255, 255, 255); });
    ASSERT_NE(white, nullptr);

    // No light: the ambient pass alone, tinted by the ambient colour; the plain program
    // ignores it.
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->SetAmbientColor(GfColorRGBA(128, 64, 255, 255));
    renderer->SetShader(1);
    renderer->DrawImage(white.get(), 0, 0, 64, 64);
    renderer->SetShader(0);
    renderer->DrawImage(white.get(), 64, 0, 64, 64);
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 32, 32), 128, 64, 255)) << At(frame, 32, 32);
    EXPECT_TRUE(GfxNear(At(frame, 96, 32), 255, 255, 255)) << At(frame, 96, 32);
    EXPECT_EQ(renderer->GetStats().drawCalls, 2);

    // One light above (32, 32), popped before the flush: its batch keeps it. The light's
    // additive pass brightens the middle more than the far corner.
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->SetAmbientColor(GfColorRGBA(0, 0, 0, 255));
    renderer->SetBlendMode(3);
    GfxLight light = GfxGreyLight(32, 32, 20);
    light.falloffLinear = 0.01f;
    renderer->PushLight(&light);
    renderer->SetShader(1);
    renderer->SetBlendMode(0);
    renderer->DrawImage(white.get(), 0, 0, 64, 64);
    renderer->PopLight();
    renderer->SetShader(0);
    GLint sourceBefore = 0;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceBefore);
    frame = Frame();
    EXPECT_EQ(renderer->GetStats().drawCalls, 2);
    GfxGlPixel centre = At(frame, 32, 32);
    GfxGlPixel corner = At(frame, 2, 2);
    EXPECT_GT(centre.r, 100) << centre;
    EXPECT_GT(centre.r, corner.r + 20) << centre << " " << corner;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);

    // Twenty lights: the ambient draw and sixteen light draws.
    GfxLight many[20];
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    for (GfxLight& l : many) {
        l = light;
        renderer->PushLight(&l);
    }
    renderer->SetShader(2);
    renderer->DrawImage(white.get(), 0, 0, 64, 64);
    renderer->SetShader(0);
    renderer->ClearLights();
    Frame();
    EXPECT_EQ(renderer->GetStats().drawCalls, 17);
}

// The light passes blend additively; afterwards the blend function is the batch's own again,
// so the next batch of that mode, which sets nothing, blends as it should.
TEST_F(GfxRendererPixels, LitBatchRestoresItsBlendFunction) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> white =
        Image("restore.png", 4, 4, [](int, int) { return GfColorRGBA(255, 255, 255, 255); });
    ASSERT_NE(white, nullptr);
    GfxLight light = GfxGreyLight(0, 0, 10);
    struct Case {
        int32_t mode;
        GLint source, destination;
    };
    const Case cases[] = {{0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                          {2, GL_SRC_ALPHA, GL_ONE},
                          {3, GL_ZERO, GL_SRC_COLOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        renderer->BeginFrame(GfColorRGBA(100, 100, 100, 255));
        renderer->SetBlendMode(c.mode);
        renderer->PushLight(&light);
        renderer->SetShader(1);
        renderer->DrawImage(white.get(), 0, 0, 16, 16);
        renderer->SetShader(0);
        renderer->ClearLights();
        renderer->SetColor(GfColorRGBA(255, 0, 0, 128));
        renderer->FillRect(64, 64, 16, 16);
        renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
        renderer->SetBlendMode(0);
        std::vector<uint8_t> frame = Frame();
        GLint source = 0;
        GLint destination = 0;
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(destination, c.destination);
        // Red at alpha 128 over grey 100 in the batch's own mode.
        const GfxGlPixel want[4] = {{178, 50, 50}, {0, 0, 0}, {228, 100, 100}, {100, 0, 0}};
        const GfxGlPixel& w = want[c.mode];
        EXPECT_TRUE(GfxNear(At(frame, 72, 72), w.r, w.g, w.b)) << At(frame, 72, 72);
    }
}

TEST_F(GfxRendererPixels, LitProgramsTurnTheNormalWithTheTransform) {
    // A flat normal map lights the same whatever the drawing transform's rotation.
    std::unique_ptr<GfImageImpl> white =
        Image("flat.png", 4, 4, [](int, int) { return GfColorRGBA(255, 255, 255, 255); });
    ASSERT_NE(white, nullptr);
    GfxLight light = GfxGreyLight(64, 64, 30, 200);
    std::vector<uint8_t> frames[2];
    for (int turn = 0; turn < 2; ++turn) {
        renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
        renderer->SetAmbientColor(GfColorRGBA(0, 0, 0, 255));
        renderer->PushLight(&light);
        renderer->SetShader(1);
        // A half turn about (64, 64) maps the quad onto itself.
        renderer->SetTransform(turn == 0 ? GfTransform2D() : GfTransform2D(-1, 0, 0, -1, 128, 128));
        renderer->DrawImage(white.get(), 32, 32, 64, 64);
        renderer->SetTransform(GfTransform2D());
        renderer->SetShader(0);
        renderer->ClearLights();
        frames[turn] = Frame();
    }
    GfxGlPixel a = At(frames[0], 50, 70);
    GfxGlPixel b = At(frames[1], 50, 70);
    EXPECT_GT(a.r, 20) << a;
    EXPECT_TRUE(GfxNear(a, b.r, b.g, b.b, 3)) << a << " vs " << b;
}

// Each pass keeps its own uniform locations: the lit programs' ambient pass samples the
// texture and is tinted by the ambient colour, like no other pass.
TEST_F(GfxRendererPixels, LitAmbientPassSamplesTheTexture) {
    renderer->SetSmoothing(false);
    std::unique_ptr<GfImageImpl> image =
        Image("tinted.png", 4, 4, [](int, int) { return GfColorRGBA(200, 100, 40, 255); });
    ASSERT_NE(image, nullptr);
    for (int32_t shader : {1, 2}) {
        SCOPED_TRACE(shader);
        renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
        renderer->SetAmbientColor(GfColorRGBA(255, 128, 255, 255));
        renderer->SetShader(shader);
        renderer->DrawImage(image.get(), 0, 0, 32, 32);
        renderer->SetShader(0);
        renderer->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
        std::vector<uint8_t> frame = Frame();
        EXPECT_TRUE(GfxNear(At(frame, 16, 16), 200, 50, 40)) << At(frame, 16, 16);
    }
}

// An image read from an archive, whose plain description names its normal map (also in the
// archive): drawn plain it shows its pixels; lit, the normal map turns the light away.
TEST_F(GfxRendererPixels, ArchiveImageWithANormalMapFromItsDescription) {
    renderer->SetSmoothing(false);
    ASSERT_TRUE(folder.WritePng("pics/stone.png", 8, 8,
                                [](int, int) { return GfColorRGBA(90, 180, 240, 255); }));
    // Every normal points along +x, away from a light straight above.
    ASSERT_TRUE(folder.WritePng("pics/stone_n.png", 8, 8,
                                [](int, int) { return GfColorRGBA(255, 128, 128, 255); }));
    ASSERT_EQ(folder.RunInData("zip -q -9 pics.data pics/stone.png pics/stone_n.png && "
                               "rm pics/stone.png pics/stone_n.png"),
              0);
    ASSERT_TRUE(folder.WriteText("pics/stone.meta.txt", "{ subimage stone_n.png }"));
    ASSERT_TRUE(folder.WritePng("pics/flat.png", 8, 8,
                                [](int, int) { return GfColorRGBA(90, 180, 240, 255); }));
    GfAssets::Create();
    ASSERT_TRUE(GfAssets::Instance()->MountArchive("pics.data"));
    std::unique_ptr<GfImageImpl> stone(GfImageImpl::Create("pics/stone.png"));
    std::unique_ptr<GfImageImpl> flat(GfImageImpl::Create("pics/flat.png"));
    GfAssets::Destroy();
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(stone->GetSubImage(0), nullptr);
    ASSERT_NE(flat, nullptr);

    GfxLight light = GfxGreyLight(32, 32, 40);
    renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
    renderer->DrawImage(stone.get(), 64, 64, 32, 32);
    renderer->SetAmbientColor(GfColorRGBA(0, 0, 0, 255));
    renderer->PushLight(&light);
    renderer->SetShader(1);
    renderer->DrawImage(stone.get(), 0, 0, 64, 64);
    renderer->ClearLights();
    light.x = 96;
    renderer->PushLight(&light);
    renderer->DrawImage(flat.get(), 64, 0, 64, 64);
    renderer->SetShader(0);
    renderer->ClearLights();
    renderer->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
    std::vector<uint8_t> frame = Frame();
    EXPECT_TRUE(GfxNear(At(frame, 80, 80), 90, 180, 240)) << At(frame, 80, 80);
    GfxGlPixel turned = At(frame, 32, 32);
    GfxGlPixel facing = At(frame, 96, 32);
    EXPECT_TRUE(GfxNear(facing, 90, 180, 240, 4)) << facing;
    EXPECT_LT(turned.b, 20) << turned;
}

}  // namespace

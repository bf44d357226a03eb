// Tests of the back-end's primitives, merge rule and state, over a renderer that records the
// batches it would draw.
#include "gfx/runtime/platform/gfx_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_image.h"

namespace {

// Checks how drawing calls turn into batches, and how renderer state shapes them. A test sets
// state, draws between BeginFrame and Flush, then compares the recorded batches' materials,
// vertices and indices. Setup gives each test its own 256 by 256 renderer, so state from one test
// cannot reach the next. Within a test, BeginFrame starts an empty record, while repeated flushes
// in one frame append to it. The reference Flush returns is the renderer's own list, so it is read
// before the next frame begins.
class GfxRendererRecording : public ::testing::Test {
protected:
    void SetUp() override { renderer.reset(GfxRenderer::CreateRecording(256, 256)); }

    // The batches the frame so far would have drawn.
    const std::vector<GfxRecordedBatch>& Flush() {
        renderer->FlushBatches();
        return renderer->GetRecorded();
    }

    // Owned by the fixture, so it outlives the images declared inside a test body; their
    // destructors still find a live renderer.
    std::unique_ptr<GfxRenderer> renderer;
};

// An image with a size but no pixels: enough for the CPU side of the back-end.
struct FakeImage {
    // Each call makes a separate object, and the recorded material is compared with its address.
    static std::unique_ptr<GfImageImpl> Make() { return std::make_unique<GfImageImpl>(true); }
};

// A primitive may join an earlier batch of the same material only if no batch drawn in between
// overlaps it. Otherwise joining would move it underneath something it was drawn over.
TEST_F(GfxRendererRecording, MergeRuleKeepsVisualOrder) {
    std::unique_ptr<GfImageImpl> texture = FakeImage::Make();
    struct Case {
        const char* name;
        GfRect rect;  // the untextured rectangle drawn between the two images
        // 2 means the second image joined the first one's batch, 3 means it had to open its own.
        // Touching counts as overlap: the rectangle at x 90 with width 10 ends at 100, just where
        // the second image starts, and gives 3. Touching the first image does not matter, since
        // that image is drawn before the rectangle either way.
        int32_t batches;
    };
    // Images at (0,0,10,10) and (100,100,10,10).
    const Case cases[] = {
        {"rect apart from the second image", {40, 40, 10, 10}, 2},
        {"rect over the second image", {95, 95, 10, 10}, 3},
        {"rect touching the second image's edge", {90, 100, 10, 10}, 3},
        {"rect touching the first image only", {10, 10, 5, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record, so the batch counts of the cases do not add up.
        renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
        renderer->BeginPrimitive(texture.get(), 0);
        renderer->AddQuad(0, 0, 10, 10, 0, 0, 1, 1, 6);
        renderer->EndPrimitive();
        renderer->FillRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        renderer->BeginPrimitive(texture.get(), 0);
        renderer->AddQuad(100, 100, 10, 10, 0, 0, 1, 1, 6);
        renderer->EndPrimitive();
        const std::vector<GfxRecordedBatch>& drawn = Flush();
        ASSERT_EQ(static_cast<int32_t>(drawn.size()), c.batches);
        EXPECT_EQ(drawn[0].material.texture, texture.get());
        // Four vertices a quad: 8 when both images share the first batch, 4 when the second stands
        // alone.
        EXPECT_EQ(drawn[0].vertexCount, c.batches == 2 ? 8 : 4);
        EXPECT_EQ(drawn[1].material.texture, nullptr);
    }
}

// Five draws give four batches: line or triangle kind, blend mode and ambient colour each keep a
// batch apart, even where nothing overlaps.
TEST_F(GfxRendererRecording, DifferentKindOrMaterialNeverMerges) {
    renderer->BeginFrame(GfColorRGBA());
    renderer->FillRect(0, 0, 5, 5);
    renderer->DrawRect(50, 50, 5, 5);  // lines
    renderer->SetBlendMode(2);
    renderer->FillRect(0, 100, 5, 5);
    renderer->SetBlendMode(0);
    renderer->SetAmbientColor(GfColorRGBA(1, 2, 3, 4));
    renderer->FillRect(0, 150, 5, 5);
    renderer->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
    // Blend mode and ambient colour are back to what the first fill had, so the materials are
    // equal again and the first batch grows to 8 vertices.
    renderer->FillRect(0, 200, 5, 5);  // joins the first batch: nothing overlaps in between
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].vertexCount, 8);
    EXPECT_EQ(drawn[1].kind, 1);
    // Four edges with two indices each.
    EXPECT_EQ(drawn[1].indexCount, 8);
    EXPECT_EQ(drawn[2].material.blendMode, 2);
    EXPECT_EQ(drawn[3].material.ambientColor, GfColorRGBA(1, 2, 3, 4));
}

TEST_F(GfxRendererRecording, QuadVerticesCarryTransformColourAndHalvedAlpha) {
    class Doubler : public GfPostTransformListener {
    public:
        // Changes the points in place and runs after the transform. The order shows in the result:
        // doubling first would take corner (4, 0) to (10, 8) instead of (20, 8).
        void Transform(GfVec2* points, int32_t count) override {
            for (int32_t i = 0; i < count; ++i) {
                points[i] = points[i] * 2.0f;
            }
        }
    } doubler;
    renderer->BeginFrame(GfColorRGBA());
    renderer->SetTransform(GfTransform2D(0, 1, -1, 0, 10, 0));  // a quarter turn, then +10 x
    renderer->SetPostTransformListener(&doubler);
    // Blue 51 / 255 gives the 0.2 expected below, and full alpha becomes 0.5 once blend mode 1
    // halves it.
    renderer->SetColor(GfColorRGBA(255, 0, 51, 255));
    renderer->SetBlendMode(1);
    renderer->FillRect(0, 0, 4, 2);
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<GfxVertex>& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Corner (4, 0) turns to (0, 4), moves to (10, 4), doubles to (20, 8).
    EXPECT_FLOAT_EQ(v[1].x, 20.0f);
    EXPECT_FLOAT_EQ(v[1].y, 8.0f);
    // The angle is the transform's quarter turn, pi / 2; the listener's doubling leaves it alone.
    EXPECT_NEAR(v[0].angle, 1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(v[0].w, 1.0f);
    EXPECT_FLOAT_EQ(v[0].r, 1.0f);
    EXPECT_FLOAT_EQ(v[0].b, 0.2f);
    EXPECT_FLOAT_EQ(v[0].a, 0.5f);
    // Two triangles, 0-2-1 and 3-2-0, that share the diagonal from corner 0 to corner 2.
    const uint16_t expected[6] = {0, 2, 1, 3, 2, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn[0].indices[static_cast<size_t>(i)], expected[i]);
    }

    // Lines too: both ends halved under blend mode 1, each keeping its own colour.
    renderer->BeginFrame(GfColorRGBA());
    // BeginFrame kept the blend mode, transform and listener set above, so these lines are halved,
    // turned and doubled as well.
    renderer->BeginPrimitive(nullptr, 1);
    renderer->AddLine(0, 0, 4, 0, GfColorRGBA(255, 0, 0, 255), GfColorRGBA(0, 0, 255, 102));
    renderer->EndPrimitive();
    // Comes too late to affect the line: its alpha was already halved when it was added under mode
    // 1.
    renderer->SetBlendMode(0);
    const std::vector<GfxRecordedBatch>& lines = Flush();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].vertices.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].vertices[0].a, 0.5f);
    // 102 / 255 is 0.4, halved to 0.2.
    EXPECT_FLOAT_EQ(lines[0].vertices[1].a, 0.2f);
    EXPECT_FLOAT_EQ(lines[0].vertices[1].b, 1.0f);
    EXPECT_FLOAT_EQ(lines[0].vertices[1].x, 20.0f);  // through the transform and the listener
}

// Layouts 2, 6, 7 and the out-of-range -1 all give the upright picture. Layout 0 mirrors u, 1
// mirrors v and 4 mirrors both; 3 and 5 are quarter turns. In layout 3, for example, the top left
// corner takes the source's bottom left, (0, 1).
TEST_F(GfxRendererRecording, UvLayoutsPlaceTheSourceCorners) {
    // Expected (u, v) of corners TL, TR, BR, BL for source (0, 0)-(1, 1).
    struct Case {
        int32_t layout;
        float u[4];
        float v[4];
    };
    const Case cases[] = {
        {0, {1, 0, 0, 1}, {0, 0, 1, 1}},  {1, {0, 1, 1, 0}, {1, 1, 0, 0}},
        {2, {0, 1, 1, 0}, {0, 0, 1, 1}},  {3, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {4, {1, 0, 0, 1}, {1, 1, 0, 0}},  {5, {1, 1, 0, 0}, {0, 1, 1, 0}},
        {6, {0, 1, 1, 0}, {0, 0, 1, 1}},  {7, {0, 1, 1, 0}, {0, 0, 1, 1}},
        {-1, {0, 1, 1, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        renderer->BeginFrame(GfColorRGBA());
        renderer->BeginPrimitive(nullptr, 0);
        renderer->AddQuad(0, 0, 8, 8, 0, 0, 1, 1, c.layout);
        renderer->EndPrimitive();
        const std::vector<GfxRecordedBatch>& drawn = Flush();
        ASSERT_EQ(drawn.size(), 1u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(drawn[0].vertices[i].u, c.u[i]) << "corner " << i;
            EXPECT_EQ(drawn[0].vertices[i].v, c.v[i]) << "corner " << i;
        }
    }
}

// Calls that do not fit the open primitive, or that come without one, are dropped without any
// effect on later drawing.
TEST_F(GfxRendererRecording, PrimitiveRulesAndStateGuards) {
    renderer->BeginFrame(GfColorRGBA());
    // A quad into a line primitive, a line into a quad primitive, either without one.
    renderer->AddQuad(0, 0, 1, 1, 0, 0, 0, 0, 6);
    renderer->BeginPrimitive(nullptr, 1);
    renderer->AddQuad(0, 0, 1, 1, 0, 0, 0, 0, 6);
    // Shader 1 is a valid index, so only the open primitive can be the reason it is refused.
    renderer->SetShader(1);  // ignored: a primitive is open
    renderer->EndPrimitive();
    renderer->BeginPrimitive(nullptr, 0);
    renderer->AddLine(0, 0, 1, 1, GfColorRGBA(), GfColorRGBA());
    renderer->EndPrimitive();
    EXPECT_EQ(renderer->GetShader(), 0);
    renderer->SetShader(7);  // no such program
    EXPECT_EQ(renderer->GetShader(), 0);
    renderer->SetShader(2);
    EXPECT_EQ(renderer->GetShader(), 2);
    renderer->SetFont(nullptr);
    EXPECT_EQ(renderer->GetFont(), nullptr);
    // Also proves that the three misplaced calls above stored no vertices.
    EXPECT_EQ(Flush().size(), 0u);  // empty primitives make no batch
    EXPECT_EQ(renderer->GetUvLayout(), 6);
}

// Without an image the call falls back to an untextured quad in the current colour. Vertex 2 is
// the bottom right corner: (1 + 3, 2 + 4) = (4, 6).
TEST_F(GfxRendererRecording, NullImageDrawsAFilledRectangle) {
    renderer->BeginFrame(GfColorRGBA());
    renderer->SetColor(GfColorRGBA(9, 8, 7, 255));
    renderer->DrawImage(nullptr, 1, 2, 3, 4);
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].material.texture, nullptr);
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].x, 4.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].y, 6.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].r, 9.0f / 255.0f);
}

// A 16-bit index reaches 65536 vertices at most, so one primitive of 80000 has to be cut in two,
// on a quad boundary and without losing or reordering quads.
TEST_F(GfxRendererRecording, PrimitivePastSixteenBitIndicesIsSplitInOrder) {
    renderer->BeginFrame(GfColorRGBA());
    const int32_t quads = 20000;  // 80000 vertices in one primitive
    renderer->BeginPrimitive(nullptr, 0);
    for (int32_t i = 0; i < quads; ++i) {
        // Lays the quads out in rows of 200, so a quad's position tells its number.
        renderer->AddQuad(static_cast<float>(i % 200), static_cast<float>(i / 200), 1, 1, 0, 0, 0,
                          0, 6);
    }
    renderer->EndPrimitive();
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].vertexCount, GfxBufferImpl::kMaxVertices);
    EXPECT_EQ(drawn[0].vertexCount + drawn[1].vertexCount, quads * 4);
    // Every index stays within its batch, and the second batch goes on where the first ended.
    for (const GfxRecordedBatch& batch : drawn) {
        for (uint16_t index : batch.indices) {
            // Indices must restart from zero in the second batch, which holds only 80000 - 65536 =
            // 14464 vertices.
            ASSERT_LT(index, batch.vertexCount);
        }
    }
    // The first batch takes 65536 / 4 = 16384 quads, so the second opens with quad 16384, at
    // column 184 of row 81.
    EXPECT_FLOAT_EQ(drawn[1].vertices[0].x, static_cast<float>(16384 % 200));
    EXPECT_FLOAT_EQ(drawn[1].vertices[0].y, static_cast<float>(16384 / 200));
}

// A lit batch copies the lights on the stack when it is drawn. Popping or editing a light before
// the flush must not change what was already drawn.
TEST_F(GfxRendererRecording, LitBatchesKeepTheirLightsByValue) {
    GfxLight light;
    light.x = 5;
    light.color = GfColorRGBA(10, 20, 30, 40);
    renderer->BeginFrame(GfColorRGBA());
    renderer->PushLight(&light);
    renderer->SetShader(1);
    renderer->FillRect(0, 0, 4, 4);
    renderer->SetShader(0);
    renderer->FillRect(10, 10, 4, 4);  // plain batches ignore the stack
    renderer->PopLight();
    light.x = 99;  // changed after drawing: the batch keeps what it was drawn with
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[0].material.lightCount, 1);
    EXPECT_EQ(drawn[0].material.lights[0].x, 5.0f);
    EXPECT_EQ(drawn[1].material.lightCount, 0);

    // Twenty lights: a batch keeps sixteen.
    GfxLight many[20];
    for (GfxLight& l : many) {
        renderer->PushLight(&l);
    }
    // The stack itself is not cut to sixteen; the limit applies to what a batch copies. Valid
    // indices here are 0 to 19, and those on either side give null.
    EXPECT_EQ(renderer->GetLightCount(), 20);
    EXPECT_EQ(renderer->GetLight(20), nullptr);
    EXPECT_EQ(renderer->GetLight(-1), nullptr);
    renderer->SetShader(2);
    renderer->FillRect(0, 0, 1, 1);
    // No new frame was begun, so the record still holds the two earlier batches and the new one is
    // last.
    EXPECT_EQ(Flush().back().material.lightCount, 16);
}

// Batches refer to their texture by pointer, so destroying an image that a waiting batch uses must
// draw the waiting batches while the image still exists.
TEST_F(GfxRendererRecording, ImageDestroyedWhileDrawnIsFlushedFirstAndClosesItsPrimitive) {
    renderer->BeginFrame(GfColorRGBA());
    renderer->FillRect(0, 200, 4, 4);
    std::unique_ptr<GfImageImpl> other = FakeImage::Make();
    renderer->BeginPrimitive(other.get(), 0);
    renderer->AddQuad(50, 50, 4, 4, 0, 0, 1, 1, 6);
    renderer->EndPrimitive();
    EXPECT_TRUE(renderer->GetRecorded().empty());
    other.reset();  // destroyed before the flush: the batches so far are drawn now
    // Both the plain fill and the image's quad are out, since flushing draws everything waiting,
    // in order.
    ASSERT_EQ(renderer->GetRecorded().size(), 2u);
    EXPECT_EQ(renderer->GetRecorded()[1].vertexCount, 4);

    std::unique_ptr<GfImageImpl> open = FakeImage::Make();
    std::unique_ptr<GfImageImpl> unused = FakeImage::Make();
    renderer->BeginPrimitive(open.get(), 0);
    renderer->AddQuad(0, 0, 4, 4, 0, 0, 1, 1, 6);
    unused.reset();  // drawn by nothing: no flush
    EXPECT_TRUE(renderer->IsPrimitiveOpen());
    EXPECT_EQ(renderer->GetRecorded().size(), 2u);
    // This image belongs to the open primitive, so that primitive is closed and its one quad kept.
    open.reset();
    EXPECT_FALSE(renderer->IsPrimitiveOpen());
    renderer->AddQuad(8, 0, 4, 4, 0, 0, 1, 1, 6);  // the primitive went with its texture
    renderer->EndPrimitive();
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 3u);
    // Only the quad added before the image was destroyed; the later one would have made it 8.
    EXPECT_EQ(drawn[2].vertexCount, 4);
}

// The matrix is column-major: entries 0 and 5 scale x and y, 12 and 13 shift them. For a width of
// 200 the scale is 2 / 200, so x = 200 gives 2 - 1 = 1.
TEST_F(GfxRendererRecording, ProjectionIsPixelOrthographicWithYDown) {
    renderer->SetViewport(200, 100);
    const float* m = renderer->GetProjection();
    // (x, y) = (200, 100) maps to (1, -1); (0, 0) to (-1, 1).
    EXPECT_FLOAT_EQ(m[0] * 200 + m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[5] * 100 + m[13], -1.0f);
    EXPECT_FLOAT_EQ(m[12], -1.0f);
    EXPECT_FLOAT_EQ(m[13], 1.0f);
    // A scale of 2 / width has no value at width 0; the x entries become those of the identity
    // instead.
    renderer->SetViewport(0, 100);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
}

// FillScreen works in window pixels and opaque colour whatever the caller has set, then leaves the
// caller's colour, transform and listener as they were.
TEST_F(GfxRendererRecording, FillScreenCoversTheWindowUntransformed) {
    class Shift : public GfPostTransformListener {
    public:
        void Transform(GfVec2* points, int32_t count) override {
            for (int32_t i = 0; i < count; ++i) {
                points[i].x += 1000;
            }
        }
    } shift;
    renderer->BeginFrame(GfColorRGBA());
    renderer->SetPostTransformListener(&shift);
    renderer->SetTransform(GfTransform2D(2, 0, 0, 2, 5, 5));
    renderer->SetColor(GfColorRGBA(1, 1, 1, 1));
    renderer->FillScreen(255, 0, 0);
    const std::vector<GfxRecordedBatch>& drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    // With the transform applied this would be 2 * 256 + 5 = 517, and the listener would add
    // another 1000.
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].x, 256.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[2].y, 256.0f);
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].a, 1.0f);
    EXPECT_EQ(renderer->GetColor(), GfColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(renderer->GetTransform(), GfTransform2D(2, 0, 0, 2, 5, 5));
    EXPECT_EQ(renderer->GetPostTransformListener(), &shift);
}

TEST_F(GfxRendererRecording, PoolGrowsPastItsFirstBatches) {
    // The pool grows past its first 32 batches and keeps them.
    for (int frame = 0; frame < 2; ++frame) {
        // The second frame draws through the pool that the first one enlarged.
        renderer->BeginFrame(GfColorRGBA());
        for (int i = 0; i < 40; ++i) {
            // Each fill has the material of the one two before it, but the fill in between covers
            // the same place, so it cannot join.
            renderer->SetBlendMode(i % 2 == 0 ? 0 : 2);
            renderer->FillRect(0, 0, 10, 10);  // overlapping, alternating: a batch each
        }
        EXPECT_EQ(renderer->FlushBatches(), 40);
    }
    // Counts the current frame only: two frames of 40 still give 40.
    EXPECT_EQ(renderer->GetPrimitiveCount(), 40);
}

}  // namespace

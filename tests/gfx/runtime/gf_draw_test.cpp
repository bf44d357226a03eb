// Tests of the retained draw list: recording, layer and batch order, state snapshots and
// restores, replayed over a renderer that records what it would draw.
#include "gfx/runtime/gf_draw.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"

namespace {

// An image with a size but no pixels.
class SizedImage : public GfImageImpl {
public:
    SizedImage() : GfImageImpl(true) {}
    // Width and height differ, so swapping them would show: a source 5 wide spans 0.5 across, and
    // one 10 high spans 0.5 down.
    int32_t GetWidth() const override { return 10; }
    int32_t GetHeight() const override { return 20; }
};

class GfDrawReplay : public ::testing::Test {
protected:
    // Tests record in an open frame, and the list reads the current state from this renderer.
    void SetUp() override {
        renderer.reset(GfxRenderer::CreateRecording(256, 256));
        renderer->BeginFrame(GfColorRGBA());
    }

    // Starts a new frame, so only the replayed list is in the record, and flushes because the last
    // batch may still be pending. The result refers to the renderer's own record, which the next
    // replay replaces; copy what has to outlast it.
    const std::vector<GfxRecordedBatch>& Replay() {
        renderer->BeginFrame(GfColorRGBA());
        draw.Render();
        renderer->FlushBatches();
        return renderer->GetRecorded();
    }

    std::unique_ptr<GfxRenderer> renderer;
    GfDraw draw;
    SizedImage a;
    SizedImage b;
};

TEST_F(GfDrawReplay, LayersAscendingBatchesInCreationOrderQuadsBeforeLines) {
    // The higher layer is recorded first, so ascending order cannot come from the order of the
    // calls.
    draw.SetLayer(5);
    draw.FillRect(0, 0, 4, 4);
    draw.SetLayer(2);
    draw.DrawImage(&a, 0, 0);
    draw.DrawImage(&b, 0, 0);
    draw.DrawRect(0, 0, 8, 8);  // untextured lines, a batch of their own
    draw.DrawImage(&a, 50, 50);
    const std::vector<GfxRecordedBatch>& drawn = Replay();
    // The back-end merges nothing here: every batch overlaps the one before.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].material.texture, &a);
    // Four vertices for each image. The second image of a was drawn last but joins the batch
    // opened by the first, and so comes out before b and the lines.
    EXPECT_EQ(drawn[0].vertexCount, 8);  // both images of a, recorded apart, replayed together
    EXPECT_EQ(drawn[1].material.texture, &b);
    EXPECT_EQ(drawn[2].kind, 1);
    EXPECT_EQ(drawn[3].material.texture, nullptr);  // layer 5 last
    EXPECT_EQ(drawn[3].kind, 0);
}

TEST_F(GfDrawReplay, RecordsSnapshotsOfColourTransformAndSource) {
    renderer->SetColor(GfColorRGBA(10, 20, 30, 255));
    renderer->SetTransform(GfTransform2D(1, 0, 0, 1, 100, 0));
    draw.DrawImagePart(&a, 0, 0, 5, 10, 2, 4, 5, 10);
    // Same texture and same state as the call above, so this reopens its batch: one batch results,
    // with vertices 0 to 3 from DrawImagePart and 4 to 7 from AddQuadPixels.
    draw.BeginBatch(&a, 0);
    draw.AddQuadPixels(0, 0, 1, 1, 5, 10, 5, 10, 6, 7, 8);
    draw.EndBatch();
    // Changing the state after recording must not touch what is already in the list.
    renderer->SetColor(GfColorRGBA(255, 255, 255, 255));
    renderer->SetTransform(GfTransform2D());
    const std::vector<GfxRecordedBatch>& drawn = Replay();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<GfxVertex>& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // Local x 0 moved by the recorded translation of 100.
    EXPECT_FLOAT_EQ(v[0].x, 100.0f);
    EXPECT_FLOAT_EQ(v[0].r, 10.0f / 255.0f);
    // Source (2, 4, 5, 10) of a 10 x 20 image: 0.2 .. 0.7 across, 0.2 .. 0.7 down.
    EXPECT_FLOAT_EQ(v[0].u, 0.2f);
    EXPECT_FLOAT_EQ(v[2].u, 0.7f);
    EXPECT_FLOAT_EQ(v[0].v, 0.2f);
    EXPECT_FLOAT_EQ(v[2].v, 0.7f);
    // The second quad's source starts at 5 of 10 pixels across and ends at 10 + 10 = 20 of 20
    // down, hence 0.5 and 1.
    EXPECT_FLOAT_EQ(v[4].u, 0.5f);
    EXPECT_FLOAT_EQ(v[6].v, 1.0f);
    // A replay leaves the list as it was: the same again.
    std::vector<GfxVertex> first = v;
    const std::vector<GfxRecordedBatch>& again = Replay();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].vertexCount, 8);
    EXPECT_FLOAT_EQ(again[0].vertices[5].x, first[5].x);
}

TEST_F(GfDrawReplay, NothingIsRecordedWithoutAnOpenBatchOrAnImage) {
    // Without an open batch there is nowhere to put a quad or a line, so both calls are dropped.
    draw.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, 6, 0, 0);
    draw.AddLine(0, 0, 1, 1, GfColorRGBA(), GfColorRGBA());
    draw.DrawImage(nullptr, 0, 0);
    class ZeroImage : public GfImageImpl {
    public:
        ZeroImage() : GfImageImpl(true) {}
    } zero;
    // The destination size is given, so it is the image itself that makes the list drop the call.
    draw.DrawImage(&zero, 0, 0, 5, 5);
    EXPECT_FALSE(draw.IsBatchOpen());
    draw.BeginBatch(&a, 0);
    EXPECT_TRUE(draw.IsBatchOpen());
    EXPECT_EQ(draw.GetTexture(), &a);
    draw.EndBatch();
    EXPECT_FALSE(draw.IsBatchOpen());
    EXPECT_EQ(draw.GetTexture(), nullptr);
    // The batch opened above stayed empty, and an empty batch draws nothing.
    EXPECT_EQ(Replay().size(), 0u);
}

TEST_F(GfDrawReplay, RenderRestoresThePlatformStateAfterOrWithoutDrawing) {
    GfxLight lights[18];
    // A different x for each light; the order is checked by address at the end of the round.
    for (int i = 0; i < 18; ++i) {
        lights[i].x = static_cast<float>(i);
    }
    renderer->SetShader(1);
    for (GfxLight& light : lights) {
        renderer->PushLight(&light);
    }
    draw.FillRect(0, 0, 1, 1);  // recorded lit, with sixteen lights
    renderer->SetShader(0);
    renderer->SetBlendMode(2);
    // Shader and blend mode differ from the first rectangle, so this one needs a second batch in
    // the same layer.
    draw.FillRect(0, 0, 1, 1);

    // Round 0 replays two batches; round 1 runs on the cleared list. The state must come back in
    // both, so restoring cannot depend on something having been drawn.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const GfColorRGBA color(1, 2, 3, 4);
        const GfTransform2D transform(2, 0, 0, 2, 3, 3);
        // Values unlike those recorded, so a state left over from a batch would be noticed.
        renderer->SetColor(color);
        renderer->SetTransform(transform);
        renderer->SetBlendMode(3);
        renderer->SetShader(2);
        renderer->SetAmbientColor(GfColorRGBA(9, 9, 9, 9));
        renderer->SetSmoothing(false);
        const std::vector<GfxRecordedBatch>& drawn = Replay();
        EXPECT_EQ(drawn.size(), round == 0 ? 2u : 0u);
        if (round == 0) {
            EXPECT_EQ(drawn[0].material.shaderIndex, 1);
            EXPECT_EQ(drawn[0].material.lightCount, 16);
            EXPECT_EQ(drawn[1].material.blendMode, 2);
        }
        EXPECT_EQ(renderer->GetColor(), color);
        EXPECT_EQ(renderer->GetTransform(), transform);
        EXPECT_EQ(renderer->GetBlendMode(), 3);
        EXPECT_EQ(renderer->GetShader(), 2);
        EXPECT_EQ(renderer->GetAmbientColor(), GfColorRGBA(9, 9, 9, 9));
        EXPECT_FALSE(renderer->GetSmoothing());
        // All eighteen lights come back, in order, not the sixteen a batch keeps.
        ASSERT_EQ(renderer->GetLightCount(), 18);
        for (int i = 0; i < 18; ++i) {
            EXPECT_EQ(renderer->GetLight(i), &lights[i]);
        }
        draw.Clear();
    }
    // Clear keeps the layer and its batches.
    ASSERT_EQ(draw.GetLayerCount(), 1);
    // Both batches survive with their storage, so recording the same kind of scene again need not
    // allocate it anew.
    EXPECT_EQ(draw.GetLayerAt(0)->batches.size(), 2u);
    EXPECT_GE(draw.GetLayerAt(0)->batches[0]->quads.capacity(), 512u);
}

TEST_F(GfDrawReplay, LightsAreKeptByValue) {
    auto light = std::make_unique<GfxLight>();
    light->x = 7;
    renderer->PushLight(light.get());
    renderer->SetShader(1);
    draw.FillRect(0, 0, 1, 1);
    renderer->SetShader(0);
    renderer->ClearLights();
    // The list must hold a copy by now: a stored pointer would dangle during the replay.
    light.reset();  // gone before the replay
    const std::vector<GfxRecordedBatch>& drawn = Replay();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].material.lightCount, 1);
    EXPECT_EQ(drawn[0].material.lights[0].x, 7.0f);
}

TEST_F(GfDrawReplay, TextGoesToTheFontsWithThisListAsTarget) {
    struct Seen {
        GfDraw* target = nullptr;
        int32_t horizontal = -1;
        int32_t vertical = -1;
    };
    // Static, so the hook below can reach it without a capture.
    static Seen seen;
    GfxTextHooks hooks;
    hooks.drawText = [](GfFont*, const char*, float x, float y, float, float, int32_t horizontal,
                        int32_t vertical, GfDraw* target) {
        seen.target = target;
        seen.horizontal = horizontal;
        seen.vertical = vertical;
        target->FillRect(x, y, 1, 1);  // a glyph
    };
    // The hooks are global to the program; the old ones are put back before the checks, so that
    // later tests see them.
    GfxTextHooks previous = GfxGetTextHooks();
    GfxSetTextHooks(hooks);
    draw.DrawText("x", 3, 4, 10, 10, 1, 2);
    EXPECT_EQ(seen.target, nullptr);  // no font: nothing
    // Any non-null address will do, as the hook ignores its font.
    renderer->SetFont(reinterpret_cast<GfFont*>(&seen));
    // Alignments 7 and 9 are out of range and must reach the hook as 0. The -1 defaults in Seen
    // tell that apart from a hook that never ran.
    draw.DrawText("x", 3, 4, 10, 10, 7, 9);
    GfxSetTextHooks(previous);
    EXPECT_EQ(seen.target, &draw);
    EXPECT_EQ(seen.horizontal, 0);
    EXPECT_EQ(seen.vertical, 0);
    const std::vector<GfxRecordedBatch>& drawn = Replay();
    ASSERT_EQ(drawn.size(), 1u);
    // The glyph drawn by the hook landed in this list at x 3, the position given to DrawText.
    EXPECT_FLOAT_EQ(drawn[0].vertices[0].x, 3.0f);
}

}  // namespace

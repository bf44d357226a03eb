// Renderer tests on the recording canvas: sheet cells, centred and scaled sprites, colours,
// rotation, primitives per image run, and the state left behind.
#include "gfx/runtime/particles/gf_particle_renderer.h"

#include <gtest/gtest.h>

#include "gfx/core/gf_math.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

using Kind = GfRecordingCanvas::Kind;

// Drives the default particle renderer against a canvas that records calls, then compares the
// recorded quads, primitives and remaining state with values worked out by hand. Draw is given no
// canvas, so the scope object is what routes its output to the recording one; `canvas` has to be
// declared before `scope`, which takes its address and must be destroyed first. Sprites are 8 x 4,
// so at scale 1 a quad's corner lies at the particle's position minus (4, 2). The expected numbers
// below depend on that size.
class GfParticleRendererTest : public ::testing::Test {
protected:
    GfParticle Sprite(GfImage* image, float x, float y) {
        GfParticle p;
        p.image = image;
        p.position = GfVec2(x, y);
        p.size = GfVec2(8, 4);
        // Four different channel values, so a swapped or dropped channel shows up in the colour
        // checks.
        p.colour = GfColorRGBA(10, 20, 30, 40);
        return p;
    }

    GfRecordingCanvas canvas;
    GfScopedCanvas scope{&canvas};
    GfFakeImage sheet{128, 64};
    GfFakeImage other{16, 16};
    GfDefaultParticleRenderer renderer;
};

TEST_F(GfParticleRendererTest, DrawsTheFramesCellCentredAtTheScaledSize) {
    GfParticle p = Sprite(&sheet, 10, 20);
    // Only the width is scaled, 8 to 16, while the height stays 4. This keeps the axes apart: x is
    // 10 - 8 = 2 and y is 20 - 2 = 18.
    p.scale = GfVec2(2, 1);
    p.frameColumns = 4;
    p.frameRows = 2;
    p.frame = 6;  // column 2, row 1 of cells 32 x 32
    renderer.Draw({p});
    const auto quads = canvas.Of(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].image, &sheet);
    EXPECT_FLOAT_EQ(quads[0].x, 2.0f);  // 10 - 16 / 2
    EXPECT_FLOAT_EQ(quads[0].y, 18.0f);
    EXPECT_FLOAT_EQ(quads[0].w, 16.0f);
    EXPECT_FLOAT_EQ(quads[0].h, 4.0f);
    // Source (64, 32, 32, 32) in pixels, handed over relative to the image's size.
    EXPECT_FLOAT_EQ(quads[0].sx * 128, 64.0f);
    EXPECT_FLOAT_EQ(quads[0].sy * 64, 32.0f);
    EXPECT_FLOAT_EQ(quads[0].sw * 128, 32.0f);
    EXPECT_FLOAT_EQ(quads[0].sh * 64, 32.0f);
    EXPECT_EQ(quads[0].color, GfColorRGBA(10, 20, 30, 40));
}

// Zero and negative counts both behave as 1, so the source is the whole image: relative width and
// height 1.
TEST_F(GfParticleRendererTest, AGridOfNoColumnsOrRowsIsOneCell) {
    GfParticle p = Sprite(&sheet, 0, 0);
    p.frameColumns = 0;
    p.frameRows = -3;
    p.frame = 0;
    renderer.Draw({p});
    const auto quads = canvas.Of(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].sw, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].sh, 1.0f);
}

TEST_F(GfParticleRendererTest, ParticlesWithoutAnImageDrawNothing) {
    GfFakeImage empty(0, 32);
    renderer.Draw({Sprite(nullptr, 0, 0), Sprite(&empty, 1, 1)});
    // The whole log is checked, not just the quads, so an empty begin/end pair would fail too.
    EXPECT_TRUE(canvas.calls.empty());
}

// The third sheet sprite comes after a sprite of another image and gets a primitive of its own.
// Merging it with the first two would save a primitive but change the order in which overlapping
// sprites are painted.
TEST_F(GfParticleRendererTest, OnePrimitivePerRunOfOneImageInTheParticlesOrder) {
    renderer.Draw({Sprite(&sheet, 0, 0), Sprite(&sheet, 1, 0), Sprite(nullptr, 9, 9),
                   Sprite(&other, 2, 0), Sprite(&sheet, 3, 0)});
    std::vector<std::pair<Kind, float>> seen;
    for (const auto& c : canvas.calls) {
        // Adding half the width of 8 turns the quad's left edge back into the particle's x: the
        // sprite at 3 is recorded at -1 and reads 3 again. Other calls get -1, which no particle
        // here uses as its x. Small whole numbers are exact in float, so the pairs can be compared
        // with ==.
        seen.emplace_back(c.kind, c.kind == Kind::Quad ? c.x + 4 : -1);
    }
    const std::vector<std::pair<Kind, float>> expected = {{Kind::BeginPrimitive, -1},
                                                          {Kind::Quad, 0},
                                                          {Kind::Quad, 1},
                                                          {Kind::EndPrimitive, -1},
                                                          {Kind::BeginPrimitive, -1},
                                                          {Kind::Quad, 2},
                                                          {Kind::EndPrimitive, -1},
                                                          {Kind::BeginPrimitive, -1},
                                                          {Kind::Quad, 3},
                                                          {Kind::EndPrimitive, -1}};
    EXPECT_EQ(seen, expected);
    const auto begins = canvas.Of(Kind::BeginPrimitive);
    EXPECT_EQ(begins[1].image, &other);
    EXPECT_EQ(begins[1].primitiveKind, 0);
}

// The outer translation shows that the rotation is combined with the canvas's transform instead of
// replacing it. The centre is the fixed point of the rotation, so only the translation moves it,
// from (10, 20) to (110, 20).
TEST_F(GfParticleRendererTest, RotatesEachSpriteByMinusItsRotationAboutItsCentre) {
    const GfTransform2D outer = GfTransform2D::Translation(100, 0);
    canvas.SetTransform(outer);
    renderer.rotate = true;
    GfParticle p = Sprite(&sheet, 10, 20);
    p.rotation = 90;
    renderer.Draw({p});
    const auto quads = canvas.Of(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    const GfVec2 centre = quads[0].transform.Apply(GfVec2(10, 20));
    EXPECT_NEAR(centre.x, 110, 1e-4);
    EXPECT_NEAR(centre.y, 20, 1e-4);
    // Minus 90 degrees: the +x axis turns toward -y.
    const GfVec2 right = quads[0].transform.Apply(GfVec2(11, 20));
    // The offset (1, 0) from the centre becomes (0, -1), giving (10, 19) before the outer
    // translation and (110, 19) after it.
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 19, 1e-4);
    EXPECT_EQ(canvas.GetTransform(), outer);
}

TEST_F(GfParticleRendererTest, FixedColourAndBlendModeAndWhatIsLeftAfterwards) {
    // Colour and blend mode start at values that differ from both the sprites' and the renderer's,
    // so the checks can tell an override from a leftover.
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    canvas.SetBlendMode(3);
    renderer.useFixedColour = true;
    renderer.fixedColour = GfColorRGBA(200, 100, 50, 25);
    renderer.useBlendMode = true;
    renderer.blendMode = 2;
    renderer.Draw({Sprite(&sheet, 0, 0), Sprite(&sheet, 5, 5)});
    for (const auto& q : canvas.Of(Kind::Quad)) {
        EXPECT_EQ(q.color, GfColorRGBA(200, 100, 50, 25));
        EXPECT_EQ(q.blendMode, 2);
    }
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4));
    // The blend mode is reset to 0, not restored.
    EXPECT_EQ(canvas.GetBlendMode(), 0);

    // Drops the first draw's calls so that index 0 below is the plain renderer's quad. The blend
    // mode is set again because the first draw left it at 0; with useBlendMode off, the renderer
    // must neither change nor reset it.
    canvas.Clear();
    canvas.SetBlendMode(3);
    GfDefaultParticleRenderer plain;
    plain.Draw({Sprite(&sheet, 0, 0)});
    EXPECT_EQ(canvas.Of(Kind::Quad)[0].blendMode, 3);
    EXPECT_EQ(canvas.GetBlendMode(), 3);
}

TEST_F(GfParticleRendererTest, SizesAndCentresGoThroughTheConverter) {
    class Doubling : public GfScreenCoordsConverter {
    public:
        void ToScreenPosition(GfVec2* out, const GfVec2* in) override { *out = *in * 2.0f; }
        void FromScreenPosition(GfVec2* out, const GfVec2* in) override { *out = *in * 0.5f; }
        void ToScreenSize(GfVec2* out, const GfVec2* in) override { *out = *in * 2.0f; }
        void FromScreenSize(GfVec2* out, const GfVec2* in) override { *out = *in * 0.5f; }
    };
    // Declared before the renderer that is given its address, so it outlives it.
    Doubling doubling;
    GfDefaultParticleRenderer converted(&doubling);
    converted.Draw({Sprite(&sheet, 10, 20)});
    auto quads = canvas.Of(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    // Needs both conversions: with only the centre doubled x would be 16, with only the size
    // doubled it would be 2.
    EXPECT_FLOAT_EQ(quads[0].x, 12.0f);  // 20 - 16 / 2
    EXPECT_FLOAT_EQ(quads[0].y, 36.0f);  // 40 - 8 / 2
    EXPECT_FLOAT_EQ(quads[0].w, 16.0f);
    // Null goes back to the renderer's own identity.
    converted.SetCoordsConverter(nullptr);
    canvas.Clear();
    converted.Draw({Sprite(&sheet, 10, 20)});
    quads = canvas.Of(Kind::Quad);
    // Back to unconverted numbers: 10 - 8 / 2.
    EXPECT_FLOAT_EQ(quads[0].x, 6.0f);
}

}  // namespace

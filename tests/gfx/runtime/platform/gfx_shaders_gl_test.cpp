// The three programs on a real driver: passes, texture units, uniforms, compile errors.
#include "gfx/runtime/platform/gfx_shaders.h"

#include <memory>

#include "gfx/runtime/gf_image.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

using GfxShaderPrograms = GfxGlFixture;

// Program 0 has the plain pass alone; 1 and 2 add a lit pass that samples two and three textures.
// Asking about a pass beyond the last gives false, and a program index outside 0 to 2 gives null.
TEST_F(GfxShaderPrograms, AllPassesCompileAndLink) {
    struct Case {
        int32_t index;
        int32_t passes;
        int32_t litUnits;
    };
    const Case cases[] = {{0, 1, 0}, {1, 2, 2}, {2, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SdlShaders::ESShaderProgram* program = renderer->GetProgram(c.index);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetPassCount(), c.passes);
        EXPECT_TRUE(program->IsPassValid(0));
        EXPECT_EQ(program->GetTextureUnitCount(0), 1);
        EXPECT_EQ(program->IsPassValid(1), c.passes == 2);
        if (c.passes == 2) {
            EXPECT_EQ(program->GetTextureUnitCount(1), c.litUnits);
        }
        // Attributes sit where the draw path enables them.
        for (int32_t pass = 0; pass < c.passes; ++pass) {
            // The draw path refers to attributes by number, so every pass has to keep position at
            // 0 and texture coordinates at 2, whatever order the driver would choose.
            GLuint name = program->GetProgramName(pass);
            EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
            EXPECT_EQ(glGetAttribLocation(name, "a_texCoord"), 2);
        }
    }
    EXPECT_EQ(renderer->GetProgram(3), nullptr);
    EXPECT_EQ(renderer->GetProgram(-1), nullptr);
}

TEST_F(GfxShaderPrograms, CompileAndLinkErrorsPrintTheLog) {
    testing::internal::CaptureStdout();
    // An integer cannot be assigned to a vec4, so the vertex shader fails to compile and the
    // returned program name is 0.
    EXPECT_EQ(SdlShaders::CompileProgram("void main() { gl_Position = 1; }",
                                         "void main() { gl_FragColor = vec4(1.0); }"),
              0u);
    std::string compile = testing::internal::GetCapturedStdout();
    // rfind from position 0 tests only the start of the text; the driver's own message follows and
    // differs between drivers.
    EXPECT_EQ(compile.rfind("Error compiling shader:\n", 0), 0u) << compile;

    // Both compile, but the varying the fragment reads is never written.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SdlShaders::CompileProgram(
                  "void main() { gl_Position = vec4(0.0); }",
                  "varying vec4 v_missing; void main() { gl_FragColor = v_missing; }"),
              0u);
    std::string link = testing::internal::GetCapturedStdout();
    EXPECT_EQ(link.rfind("Error linking program:\n", 0), 0u) << link;
}

// A driver that rejects a lit program's source costs only the lights: the pass is left out,
// the renderer starts, lit batches draw their ambient pass. Without the plain pass nothing
// could draw, and the renderer is refused.
TEST_F(GfxShaderPrograms, ProgramSourceThatDoesNotCompile) {
    const char* const kBroken = "void main() { this is not GLSL; }";
    struct Case {
        const char* name;
        // A pointer to member, so each case can replace one source and leave the rest at their
        // defaults.
        const char* SdlShaders::GfxProgramSources::*source;
        int32_t passes[3];  // of programs 0, 1, 2; all 0: no renderer
    };
    using Sources = SdlShaders::GfxProgramSources;
    // The lit vertex source is shared, so breaking it costs programs 1 and 2 their second pass,
    // while a broken lit fragment costs only its own program.
    const Case cases[] = {
        {"normal-map fragment", &Sources::normalMapFragment, {1, 1, 2}},
        {"reflection fragment", &Sources::reflectFragment, {1, 2, 1}},
        {"lit vertex", &Sources::litVertex, {1, 1, 1}},
        {"plain fragment", &Sources::basicFragment, {0, 0, 0}},
    };
    GfImageFolder folder;
    ASSERT_TRUE(folder.WritePng("white.png", 4, 4,
                                [](int, int) { return GfColorRGBA(255, 255, 255, 255); }));
    // Each case creates and deletes its own renderer, so the fixture's one goes first.
    delete renderer;
    renderer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sources sources;
        sources.*c.source = kBroken;
        testing::internal::CaptureStdout();
        renderer = GfxRenderer::Create(kWidth, kHeight, sources);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.rfind("Error compiling shader:\n", 0), 0u) << log;
        if (c.passes[0] == 0) {
            EXPECT_EQ(renderer, nullptr);
            continue;
        }
        ASSERT_NE(renderer, nullptr);
        for (int32_t index = 0; index < 3; ++index) {
            EXPECT_EQ(renderer->GetProgram(index)->GetPassCount(), c.passes[index]) << index;
        }
        // Lit with a light: the ambient pass alone where the lit pass is gone.
        std::unique_ptr<GfImageImpl> white(GfImageImpl::Create("white.png"));
        ASSERT_NE(white, nullptr);
        GfxLight light = GfxGreyLight(16, 16, 10);
        for (int32_t shader : {1, 2}) {
            SCOPED_TRACE(shader);
            renderer->BeginFrame(GfColorRGBA(0, 0, 0, 255));
            renderer->SetAmbientColor(GfColorRGBA(100, 100, 100, 255));
            renderer->PushLight(&light);
            renderer->SetShader(shader);
            renderer->DrawImage(white.get(), 0, 0, 32, 32);
            // Shader, lights and ambient colour go back to plain, so the second image must come
            // out pure white and the next round starts from the same state.
            renderer->SetShader(0);
            renderer->ClearLights();
            renderer->SetAmbientColor(GfColorRGBA(255, 255, 255, 255));
            renderer->DrawImage(white.get(), 64, 64, 32, 32);
            std::vector<uint8_t> frame = Frame();
            const bool lit = c.passes[shader] == 2;
            // A lit image takes an ambient and a light pass, and the plain image one more draw: 3.
            // Without the lit pass it is 2.
            EXPECT_EQ(renderer->GetStats().drawCalls, lit ? 3 : 2);
            GfxGlPixel p = At(frame, 16, 16);
            if (lit) {
                // Ambient 100 on white gives 100, so anything clearly above it was added by the
                // light. Without the lit pass the pixel stays at 100.
                EXPECT_GT(p.r, 110) << p;
            } else {
                EXPECT_TRUE(GfxNear(p, 100, 100, 100)) << p;
            }
            EXPECT_TRUE(GfxNear(At(frame, 80, 80), 255, 255, 255)) << At(frame, 80, 80);
        }
        // The image would otherwise live to the end of the loop body and be destroyed after its
        // renderer.
        white.reset();
        delete renderer;
        renderer = nullptr;
    }
}

}  // namespace

// The three programs on a real driver: passes, texture units, uniforms, compile errors.
#include "gfx/runtime/platform/gfx_shaders.h"

#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

using GfxShaderPrograms = GfxGlFixture;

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
    EXPECT_EQ(SdlShaders::CompileProgram("void main() { gl_Position = 1; }",
                                         "void main() { gl_FragColor = vec4(1.0); }"),
              0u);
    std::string compile = testing::internal::GetCapturedStdout();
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

}  // namespace

// The shader sources pass the reference GLSL compiler as OpenGL ES 2 and as OpenGL 2.1.
#include "gfx/runtime/platform/gfx_shader_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs glslangValidator on the text preceded by a version line; its exit status and output.
int Validate(const std::string& version, const GfxShaderSource& source, std::string* output) {
    char folder[] = "/tmp/gfx_glsl_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return -1;
    }
    std::string path = std::string(folder) + "/" + source.name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return -1;
    }
    std::string text = version + "\n" + *source.text;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::string log = path + ".log";
    std::string command = "glslangValidator '" + path + "' > '" + log + "' 2>&1";
    int status = std::system(command.c_str());
    if (FILE* in = std::fopen(log.c_str(), "rb")) {
        char buffer[4096];
        size_t n = std::fread(buffer, 1, sizeof(buffer), in);
        output->assign(buffer, n);
        std::fclose(in);
    }
    std::remove(log.c_str());
    std::remove(path.c_str());
    rmdir(folder);
    return status;
}

TEST(GfxShaderSources, CompileAsEs2AndAsDesktop21) {
    int32_t count = 0;
    const GfxShaderSource* sources = GfxShaderSources(&count);
    ASSERT_EQ(count, 5);
    for (int32_t i = 0; i < count; ++i) {
        for (const char* version : {"#version 100", "#version 110"}) {
            std::string output;
            EXPECT_EQ(Validate(version, sources[i], &output), 0)
                << sources[i].name << " as " << version << ":\n"
                << output;
        }
    }
}

TEST(GfxShaderSources, ValidatorRejectsAnIntegerLiteralWhereAFloatIsNeeded) {
    // The check above would pass vacuously if the validator accepted anything.
    const char* const text = "void main() { gl_FragColor = vec4(1.0) * 2; }\n";
    GfxShaderSource bad = {"bad.frag", false, &text};
    std::string output;
    EXPECT_NE(Validate("#version 100", bad, &output), 0) << output;
}

}  // namespace

// The GLSL sources of the three shader programs, written once for OpenGL 2.1 and OpenGL ES 2.
#pragma once

#include <cstdint>

// No version directive: the same text compiles as desktop GLSL 1.10 and GLSL ES 1.00, so
// every literal is a float and precision is declared only under GL_ES.
extern const char* const kGfxBasicVertexSource;
extern const char* const kGfxBasicFragmentSource;
extern const char* const kGfxLitVertexSource;
extern const char* const kGfxNormalMapFragmentSource;
extern const char* const kGfxReflectFragmentSource;

struct GfxShaderSource {
    const char* name;  // a file name for tools that want one: "basic.vert"
    bool vertex;       // false: a fragment shader
    const char* const* text;
};

// Every source, for tools that check them outside a context.
const GfxShaderSource* GfxShaderSources(int32_t* count);

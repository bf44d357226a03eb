// The three shader programs: compiling, uniform locations per pass, passes and light draws.
#include "gfx/runtime/platform/gfx_shaders.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/platform/gfx_shader_sources.h"

namespace SdlShaders {

namespace {

// Builds GL programs from shader pairs, keeps their uniform locations per pass and feeds the
// uniforms while a batch is drawn. Init fills the pass slots through InitPass. For each pass the
// caller then runs BeginPass, sets or clears textures, asks NextDraw before each draw until it
// returns false, and ends with EndPass. BeginPass must come first: it makes the program current,
// which glUniform calls write to, and resets currentPass and drawIndex, which the other methods
// read. Everything here, the destructor included, needs a current GL context.
const char* const kSamplerNames[ESShaderProgram::kMaxUnits] = {"s_texture", "s_textureNormalMap",
                                                               "s_textureReflectMap"};
// Indexed by texture unit in step with kSamplerNames, so the orders must agree.
const char* const kSizeNames[ESShaderProgram::kMaxUnits] = {"v_texSize", "v_texSizeNormalMap",
                                                            "v_texSizeReflectMap"};
const char* const kInvSizeNames[ESShaderProgram::kMaxUnits] = {
    "v_invTexSize", "v_invTexSizeNormalMap", "v_invTexSizeReflectMap"};

// The format must hold exactly one %s, and the log must end in a zero.
void PrintLog(const char* format, const std::vector<char>& log) {
    // A log of one character is the terminating zero alone.
    if (log.size() > 1) {
        std::printf(format, log.data());
    }
}

// Returns a shader the caller must delete, or 0 with no GL object left behind.
GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length already counts the terminating zero. A driver that reports 0 still
        // gets a one-byte buffer, so data() is valid to pass on.
        std::vector<char> log(length > 0 ? static_cast<size_t>(length) : 1, '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        PrintLog("Error compiling shader:\n%s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Each failure path deletes what was created before it, so a result of 0 leaves no shader or
// program behind. On success the caller owns the program.
uint32_t CompileProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    if (vertex == 0) {
        return 0;
    }
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    if (program == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The draw path enables and disables arrays 0, 1 and 2, so the attributes must sit there.
    glBindAttribLocation(program, ESShaderProgram::kPositionAttribute, "a_position");
    glBindAttribLocation(program, ESShaderProgram::kColorAttribute, "a_color");
    glBindAttribLocation(program, ESShaderProgram::kTexCoordAttribute, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders live as long as the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(length > 0 ? static_cast<size_t>(length) : 1, '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        PrintLog("Error linking program:\n%s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

ESShaderProgram::~ESShaderProgram() {
    for (Pass& pass : passes) {
        if (pass.program != 0) {
            glDeleteProgram(pass.program);
        }
    }
}

bool ESShaderProgram::InitPass(int32_t slot, const char* vertexSource, const char* fragmentSource,
                               int32_t units) {
    GLuint program = CompileProgram(vertexSource, fragmentSource);
    if (program == 0) {
        return false;
    }
    // The slot is written only after the link succeeded, so a failed pass keeps program 0, which
    // IsPassValid tests. Neither slot nor units is checked: slot must be below kMaxPasses and
    // units at most kMaxUnits.
    Pass& pass = passes[slot];
    pass.program = program;
    pass.textureUnitCount = units;
    pass.mvpLocation = glGetUniformLocation(program, "m_mvp");
    for (int32_t unit = 0; unit < units; ++unit) {
        pass.samplerLocation[unit] = glGetUniformLocation(program, kSamplerNames[unit]);
        pass.texSizeLocation[unit] = glGetUniformLocation(program, kSizeNames[unit]);
        pass.invTexSizeLocation[unit] = glGetUniformLocation(program, kInvSizeNames[unit]);
    }
    // A program without one of these uniforms gives -1, which glUniform calls ignore, so one list
    // serves both the basic and the lit programs.
    pass.ambientLocation = glGetUniformLocation(program, "v_ambientLightColor");
    pass.hasTextureLocation = glGetUniformLocation(program, "hasTexture");
    pass.lightPosLocation = glGetUniformLocation(program, "v_lightPos");
    pass.lightColorLocation = glGetUniformLocation(program, "v_lightColor");
    pass.falloffLocation = glGetUniformLocation(program, "v_falloff");
    pass.specularColorLocation = glGetUniformLocation(program, "v_specularColor");
    pass.specularPowerLocation = glGetUniformLocation(program, "f_specularPower");
    // A count above zero also tells a repeated Init that the programs are already built.
    ++passCount;
    return true;
}

void ESShaderProgram::SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height) {
    // The limit is that of the current pass: the ambient pass has one unit, so a normal map
    // offered on unit 1 is ignored there and bound in the lit pass.
    const Pass& pass = passes[currentPass];
    if (unit < 0 || unit >= pass.textureUnitCount) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, name);
    // A sampler uniform takes the unit number, not the texture name.
    glUniform1i(pass.samplerLocation[unit], unit);
    glUniform2f(pass.texSizeLocation[unit], static_cast<float>(width), static_cast<float>(height));
    // An empty size would divide by zero, so a small fixed step stands in. Otherwise 256 x 128
    // gives 0.00390625 and 0.0078125.
    if (width == 0 || height == 0) {
        glUniform2f(pass.invTexSizeLocation[unit], 0.001f, 0.001f);
    } else {
        glUniform2f(pass.invTexSizeLocation[unit], 1.0f / static_cast<float>(width),
                    1.0f / static_cast<float>(height));
    }
    // Unit 0 is left active, so a later bind that selects no unit lands there.
    if (unit != 0) {
        glActiveTexture(GL_TEXTURE0);
    }
}

void ESShaderProgram::ClearTexture() {}

void ESShaderProgram::BeginPass(int32_t pass, const PassContext& context) {
    currentPass = pass;
    glUseProgram(passes[pass].program);
    // The matrix is already column-major, and OpenGL ES 2 accepts only GL_FALSE for the transpose
    // flag.
    glUniformMatrix4fv(passes[pass].mvpLocation, 1, GL_FALSE, context.projection);
    drawIndex = 0;
}

void ESShaderProgram::EndPass(int32_t) {}

bool ESShaderProgram::NextDraw(int32_t, const PassContext&) {
    // The first call after BeginPass sees 0 and returns true; later calls return false until the
    // next BeginPass.
    return drawIndex++ == 0;
}

// --- Plain sprites ---

void ESShaderProgram1::SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height) {
    glUniform1i(passes[currentPass].hasTextureLocation, 1);
    ESShaderProgram::SetTexture(unit, name, width, height);
}

void ESShaderProgram1::ClearTexture() {
    glUniform1i(passes[currentPass].hasTextureLocation, 0);
}

void ESShaderProgram1::BeginPass(int32_t pass, const PassContext& context) {
    ESShaderProgram::BeginPass(pass, context);
    // White leaves the vertex colour alone and only the alpha is scaled: a vertex alpha of 0.8
    // with alphaScale 0.5 becomes 0.4.
    glUniform4f(passes[pass].ambientLocation, 1.0f, 1.0f, 1.0f, context.alphaScale);
}

bool ESShaderProgram1::Init() {
    if (passCount > 0) {
        return IsPassValid(0);
    }
    return InitPass(0, sources.basicVertex, sources.basicFragment, 1);
}

// --- Lit sprites ---

void ESShaderProgram2::SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height) {
    glUniform1i(passes[currentPass].hasTextureLocation, 1);
    ESShaderProgram::SetTexture(unit, name, width, height);
}

void ESShaderProgram2::ClearTexture() {
    // Only the basic fragment text has this uniform. In the lit pass the location is -1 and the
    // call does nothing.
    glUniform1i(passes[currentPass].hasTextureLocation, 0);
}

void ESShaderProgram2::BeginPass(int32_t pass, const PassContext& context) {
    ESShaderProgram::BeginPass(pass, context);
    if (pass == 0) {
        // The material must not be null here. Channels go from 0..255 to 0..1, so 51 becomes 0.2.
        GfColorRGBA ambient = context.material->ambientColor;
        glUniform4f(passes[0].ambientLocation, ambient.r / 255.0f, ambient.g / 255.0f,
                    ambient.b / 255.0f, ambient.a / 255.0f * context.alphaScale);
    } else {
        // The initial values remain only if the queries write nothing.
        GLint source = GL_SRC_ALPHA;
        GLint destination = GL_ONE_MINUS_SRC_ALPHA;
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
        savedBlendSource = source;
        savedBlendDestination = destination;
        glEnable(GL_BLEND);
        // Each light is added to what is already in the target, so lights accumulate over the
        // ambient pass.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
}

void ESShaderProgram2::EndPass(int32_t pass) {
    // Must follow BeginPass(1), which saved the factors; without it later draws would stay
    // additive.
    if (pass == 1) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(savedBlendSource),
                    static_cast<GLenum>(savedBlendDestination));
    }
}

bool ESShaderProgram2::NextDraw(int32_t pass, const PassContext& context) {
    if (pass == 0) {
        return drawIndex++ == 0;
    }
    const GfxBatchMaterialImpl& material = *context.material;
    // Three lights give three draws and then false; a batch without lights gets no lit draw.
    if (drawIndex >= material.lightCount || drawIndex >= GfxBatchMaterialImpl::kMaxLights) {
        return false;
    }
    const GfxLight& light = material.lights[drawIndex];
    // The listener moves this copy, so the material's light keeps its position for later batches.
    // The height is passed on untransformed.
    GfVec2 position(light.x, light.y);
    if (context.listener != nullptr) {
        context.listener->Transform(&position, 1);
    }
    // The view transform is the identity on this platform.
    const Pass& lit = passes[1];
    // The shader subtracts the vertex position from this one, so both must be in the same space.
    glUniform3f(lit.lightPosLocation, position.x, position.y, light.height);
    glUniform4f(lit.lightColorLocation, light.color.r / 255.0f, light.color.g / 255.0f,
                light.color.b / 255.0f, light.color.a / 255.0f);
    glUniform4f(lit.specularColorLocation, light.specularColor.r / 255.0f,
                light.specularColor.g / 255.0f, light.specularColor.b / 255.0f,
                light.specularColor.a / 255.0f);
    glUniform1f(lit.specularPowerLocation, light.specularPower);
    glUniform3f(lit.falloffLocation, light.falloffConstant, light.falloffLinear,
                light.falloffQuadratic);
    ++drawIndex;
    return true;
}

bool ESShaderProgram2::InitLit(const char* litFragmentSource, int32_t units) {
    if (passCount > 0) {
        return IsPassValid(0);
    }
    // The ambient pass samples the sprite texture alone, hence one unit.
    if (!InitPass(0, sources.basicVertex, sources.basicFragment, 1)) {
        return false;
    }
    // The game never lights anything: a driver that rejects the lit pass costs only the light.
    InitPass(1, sources.litVertex, litFragmentSource, units);
    // True even when slot 1 stayed empty, so callers must ask IsPassValid(1) before drawing the
    // lit pass.
    return true;
}

bool ESShaderProgram2::Init() {
    // Two units: the sprite texture and its normal map.
    return InitLit(sources.normalMapFragment, 2);
}

bool ESShaderProgram3::Init() {
    // The third unit makes InitPass look up the reflection map's uniforms as well.
    return InitLit(sources.reflectFragment, 3);
}

}  // namespace SdlShaders

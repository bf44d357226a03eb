// The GLSL sources of the three shader programs.
#include "gfx/runtime/platform/gfx_shader_sources.h"

// Holds the GLSL texts as string constants, plus a table that gives each one a file name and a
// stage. The basic pair draws plain or textured sprites; the lit vertex text is shared by the
// normal map and reflection fragment texts, which shade one light per draw. The names inside the
// strings are a contract: gfx_shaders.cpp binds the attributes and looks up the uniforms by name,
// and a uniform renamed only here gets location -1, so its value is dropped without an error.
// Varyings must also match between the two texts of a pair.
const char* const kGfxBasicVertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 m_mvp;
uniform vec4 v_ambientLightColor;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = m_mvp * vec4(a_position.x, a_position.y, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color * v_ambientLightColor;
}
)";

// Without a texture texColor stays white, so the vertex colour comes through unchanged. With one,
// colours and alphas multiply: a texel alpha of 0.5 under a v_color alpha of 0.5 gives 0.25.
const char* const kGfxBasicFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D s_texture;
uniform vec2 v_texSize;
uniform vec2 v_invTexSize;
uniform bool hasTexture;
void main() {
    vec4 texColor = vec4(1.0, 1.0, 1.0, 1.0);
    if (hasTexture) {
        texColor = texture2D(s_texture, v_texCoord);
    }
    gl_FragColor = vec4(v_color.rgb * texColor.rgb, texColor.a * v_color.a);
}
)";

// a_position.z carries the rotation of the drawing transform, which turns the normals.
const char* const kGfxLitVertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 m_mvp;
uniform vec4 v_ambientLightColor;
varying vec2 v_texCoord;
varying vec4 v_color;
varying vec3 v_position;
varying float v_angle;
void main() {
    v_angle = a_position.z;
    gl_Position = m_mvp * vec4(a_position.x, a_position.y, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_position = vec3(a_position.x, a_position.y, 0.0);
}
)";

// The floors on the specular power and the falloff keep pow(0, 0) and a division by zero
// out of lights that set them to zero; valid lights are unchanged.
const char* const kGfxNormalMapFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
varying vec3 v_position;
varying float v_angle;
uniform sampler2D s_texture;
uniform vec2 v_texSize;
uniform vec2 v_invTexSize;
uniform sampler2D s_textureNormalMap;
uniform vec2 v_texSizeNormalMap;
uniform vec2 v_invTexSizeNormalMap;
uniform vec2 Resolution;
uniform vec3 v_lightPos;
uniform vec4 v_lightColor;
uniform vec3 v_falloff;
uniform vec4 v_specularColor;
uniform float f_specularPower;
void main() {
    vec4 diffuseColor = texture2D(s_texture, v_texCoord);
    vec4 normalColor = texture2D(s_textureNormalMap, v_texCoord);
    vec3 lightDir = v_lightPos - v_position;
    float D = length(lightDir);
    vec3 N = normalize(normalColor.rgb * 2.0 - 1.0);
    vec3 L = normalize(lightDir);
    float c = cos(v_angle);
    float s = sin(v_angle);
    N = vec3(c * N.x - s * N.y, s * N.x + c * N.y, N.z);
    float df = max(dot(N, L), 0.0);
    float attenuation = 1.0 / max(v_falloff.x + v_falloff.y * D + v_falloff.z * D * D, 0.0001);
    vec3 diffuse = v_lightColor.rgb * v_lightColor.a * df;
    float sp = pow(max(0.0, dot(reflect(-L, N), vec3(0.0, 0.0, 1.0))),
                   max(f_specularPower, 0.0001)) * df;
    vec3 specular = v_specularColor.rgb * v_specularColor.a * sp;
    vec3 finalColor = (diffuseColor.rgb * diffuse + specular * normalColor.a) * attenuation;
    gl_FragColor = vec4(finalColor, diffuseColor.a);
}
)";

// The lighting is that of the normal map text, so a change to the formula belongs in both. Here
// the reflection map's rgb tints the diffuse part alone, while its alpha scales the whole light,
// specular included. With falloff (1, 0, 0.01) and D = 10 the divisor is 1 + 0 + 1 = 2, so
// attenuation is 0.5, and a reflection alpha of 0.5 brings the factor to 0.25. The output alpha is
// the sprite's own, so the additive blend of the lit pass adds nothing where the sprite is
// transparent.
const char* const kGfxReflectFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
varying vec3 v_position;
varying float v_angle;
uniform sampler2D s_texture;
uniform vec2 v_texSize;
uniform vec2 v_invTexSize;
uniform sampler2D s_textureNormalMap;
uniform vec2 v_texSizeNormalMap;
uniform vec2 v_invTexSizeNormalMap;
uniform vec2 Resolution;
uniform vec3 v_lightPos;
uniform vec4 v_lightColor;
uniform vec3 v_falloff;
uniform vec4 v_specularColor;
uniform float f_specularPower;
uniform sampler2D s_textureReflectMap;
uniform vec2 v_texSizeReflectMap;
uniform vec2 v_invTexSizeReflectMap;
void main() {
    vec4 diffuseColor = texture2D(s_texture, v_texCoord);
    vec4 normalColor = texture2D(s_textureNormalMap, v_texCoord);
    vec4 reflectColor = texture2D(s_textureReflectMap, v_texCoord);
    vec3 lightDir = v_lightPos - v_position;
    float D = length(lightDir);
    vec3 N = normalize(normalColor.rgb * 2.0 - 1.0);
    vec3 L = normalize(lightDir);
    float c = cos(v_angle);
    float s = sin(v_angle);
    N = vec3(c * N.x - s * N.y, s * N.x + c * N.y, N.z);
    float df = max(dot(N, L), 0.0);
    float attenuation = 1.0 / max(v_falloff.x + v_falloff.y * D + v_falloff.z * D * D, 0.0001);
    vec3 diffuse = v_lightColor.rgb * v_lightColor.a * df;
    float sp = pow(max(0.0, dot(reflect(-L, N), vec3(0.0, 0.0, 1.0))),
                   max(f_specularPower, 0.0001)) * df;
    vec3 specular = v_specularColor.rgb * v_specularColor.a * sp;
    vec3 finalColor = (diffuseColor.rgb * diffuse * reflectColor.rgb + specular * normalColor.a) *
                      attenuation * reflectColor.a;
    gl_FragColor = vec4(finalColor, diffuseColor.a);
}
)";

// count is written unconditionally and must not be null.
const GfxShaderSource* GfxShaderSources(int32_t* count) {
    // Each entry stores the address of the constant, not the text, so a reader dereferences text
    // once. A source added to the file is seen by callers only when it is listed here too; the
    // count follows from the array size.
    static const GfxShaderSource kSources[] = {
        {"basic.vert", true, &kGfxBasicVertexSource},
        {"basic.frag", false, &kGfxBasicFragmentSource},
        {"lit.vert", true, &kGfxLitVertexSource},
        {"normal_map.frag", false, &kGfxNormalMapFragmentSource},
        {"reflect.frag", false, &kGfxReflectFragmentSource},
    };
    *count = static_cast<int32_t>(sizeof(kSources) / sizeof(kSources[0]));
    // The table is static, so the pointer stays valid after the call and the caller frees nothing.
    return kSources;
}

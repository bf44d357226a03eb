// The three shader programs: plain sprites, and sprites lit by point lights through a normal
// map (with a reflection map in the third).
#pragma once

#include <cstdint>

#include "gfx/runtime/platform/gfx_batch.h"
#include "gfx/runtime/platform/gfx_shader_sources.h"

class GfPostTransformListener;

namespace SdlShaders {

// What a pass reads from the back-end while it draws one batch.
struct PassContext {
    const float* projection = nullptr;  // column-major 4x4
    const GfxBatchMaterialImpl* material = nullptr;
    GfPostTransformListener* listener = nullptr;  // applied to light positions
    // The stream carries the colour's own alpha; blend mode 1 halves it here, in the colour
    // the first pass multiplies every vertex colour by.
    float alphaScale = 1.0f;
};

// The texts a renderer's programs are built from: the built-in ones unless a test gives
// others (a driver that rejects one, say).
struct GfxProgramSources {
    const char* basicVertex = kGfxBasicVertexSource;
    const char* basicFragment = kGfxBasicFragmentSource;
    const char* litVertex = kGfxLitVertexSource;
    const char* normalMapFragment = kGfxNormalMapFragmentSource;
    const char* reflectFragment = kGfxReflectFragmentSource;
};

// Compiles and links a program from two sources with the attributes bound to 0, 1 and 2;
// 0 on failure, after printing the driver's log.
uint32_t CompileProgram(const char* vertexSource, const char* fragmentSource);

class ESShaderProgram {
public:
    static constexpr int32_t kMaxPasses = 2;
    static constexpr int32_t kMaxUnits = 3;
    // Attribute locations, bound before linking.
    static constexpr int32_t kPositionAttribute = 0;
    static constexpr int32_t kColorAttribute = 1;
    static constexpr int32_t kTexCoordAttribute = 2;

    explicit ESShaderProgram(const GfxProgramSources& programSources) : sources(programSources) {}
    virtual ~ESShaderProgram();
    // Binds a texture to a unit the current pass samples (others are ignored) and sets its
    // sampler and size uniforms.
    virtual void SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height);
    virtual void ClearTexture();
    virtual void BeginPass(int32_t pass, const PassContext& context);
    virtual void EndPass(int32_t pass);
    // True once for every draw call the pass wants.
    virtual bool NextDraw(int32_t pass, const PassContext& context);
    // Compiles and links the passes. A lit pass that fails is left out, and the program draws
    // its ambient pass alone; false only when the first pass failed (it then draws nothing).
    virtual bool Init() = 0;

    // Passes that compiled, in their fixed slots; a program whose pass 0 failed draws nothing.
    int32_t GetPassCount() const { return passCount; }
    bool IsPassValid(int32_t pass) const {
        return pass >= 0 && pass < kMaxPasses && passes[pass].program != 0;
    }
    int32_t GetTextureUnitCount(int32_t pass) const { return passes[pass].textureUnitCount; }
    uint32_t GetProgramName(int32_t pass) const { return passes[pass].program; }

protected:
    // Locations are kept per pass: a location belongs to one linked program.
    struct Pass {
        uint32_t program = 0;
        int32_t textureUnitCount = 0;
        int32_t mvpLocation = -1;
        int32_t samplerLocation[kMaxUnits] = {-1, -1, -1};
        int32_t texSizeLocation[kMaxUnits] = {-1, -1, -1};
        int32_t invTexSizeLocation[kMaxUnits] = {-1, -1, -1};
        int32_t ambientLocation = -1;
        int32_t hasTextureLocation = -1;
        int32_t lightPosLocation = -1;
        int32_t lightColorLocation = -1;
        int32_t falloffLocation = -1;
        int32_t specularColorLocation = -1;
        int32_t specularPowerLocation = -1;
    };

    // Builds pass `slot` from the sources; false (slot left empty) when that fails.
    bool InitPass(int32_t slot, const char* vertexSource, const char* fragmentSource,
                  int32_t units);

    GfxProgramSources sources;
    int32_t currentPass = 0;
    int32_t passCount = 0;
    Pass passes[kMaxPasses];
    int32_t drawIndex = 0;
};

// Plain sprites: one pass, untinted by the ambient colour.
class ESShaderProgram1 : public ESShaderProgram {
public:
    explicit ESShaderProgram1(const GfxProgramSources& s = GfxProgramSources())
        : ESShaderProgram(s) {}
    void SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height) override;
    void ClearTexture() override;
    void BeginPass(int32_t pass, const PassContext& context) override;
    bool Init() override;
};

// Lit sprites: an ambient pass, then one additive pass per light of the batch (at most 16).
class ESShaderProgram2 : public ESShaderProgram {
public:
    explicit ESShaderProgram2(const GfxProgramSources& s = GfxProgramSources())
        : ESShaderProgram(s) {}
    void SetTexture(int32_t unit, uint32_t name, int32_t width, int32_t height) override;
    void ClearTexture() override;
    void BeginPass(int32_t pass, const PassContext& context) override;
    void EndPass(int32_t pass) override;
    bool NextDraw(int32_t pass, const PassContext& context) override;
    bool Init() override;

protected:
    bool InitLit(const char* litFragmentSource, int32_t units);

    int32_t savedBlendSource = 0;
    int32_t savedBlendDestination = 0;
};

// Lit sprites with a reflection map on the third unit.
class ESShaderProgram3 : public ESShaderProgram2 {
public:
    explicit ESShaderProgram3(const GfxProgramSources& s = GfxProgramSources())
        : ESShaderProgram2(s) {}
    bool Init() override;
};

}  // namespace SdlShaders

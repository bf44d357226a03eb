// Colour conversions and blends; every step stays in single precision.
#include "gfx/core/gf_color.h"

#include "gfx/core/gf_math.h"

namespace {

// The float nearest to 1/255; with it the product truncates to floor(x y / 255) for all bytes.
constexpr float kInv255 = 0.003921569f;

uint8_t ModulateChannel(uint8_t self, uint8_t other) {
    return static_cast<uint8_t>(static_cast<float>(other) * kInv255 * static_cast<float>(self));
}

uint8_t BezierChannel(uint8_t c0, uint8_t c1, uint8_t c2, float t) {
    float v = GfQuadraticBezier(static_cast<float>(c0), static_cast<float>(c1),
                                static_cast<float>(c2), t);
    return static_cast<uint8_t>(GfClamp(v, 0.0f, 255.0f));
}

uint32_t PackChannel(float v) {
    // NaN fails both comparisons inside GfClamp01: treat it as 0.
    float c = v == v ? GfClamp01(v) : 0.0f;
    return static_cast<uint32_t>(c * 255.0f);
}

}  // namespace

GfColorRGBA GfColorRGBA::Modulate(const GfColorRGBA& other) const {
    return GfColorRGBA(ModulateChannel(r, other.r), ModulateChannel(g, other.g),
                       ModulateChannel(b, other.b), ModulateChannel(a, other.a));
}

GfColorRGBA GfColorRGBA::QuadraticBezier(const GfColorRGBA& c0, const GfColorRGBA& c1,
                                         const GfColorRGBA& c2, float t) {
    t = GfClamp01(t);
    return GfColorRGBA(BezierChannel(c0.r, c1.r, c2.r, t), BezierChannel(c0.g, c1.g, c2.g, t),
                       BezierChannel(c0.b, c1.b, c2.b, t), BezierChannel(c0.a, c1.a, c2.a, t));
}

GfColor4f GfColor4f::FromRGBA(const GfColorRGBA& rgba) {
    return GfColor4f(static_cast<float>(rgba.r) / 255.0f, static_cast<float>(rgba.g) / 255.0f,
                     static_cast<float>(rgba.b) / 255.0f, static_cast<float>(rgba.a) / 255.0f);
}

uint32_t GfColor4f::ToRGBA() const {
    return PackChannel(a) << 24 | PackChannel(b) << 16 | PackChannel(g) << 8 | PackChannel(r);
}

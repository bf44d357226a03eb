// Byte colour (red, green, blue, alpha in memory order) and its float twin, with their blends.
#pragma once

#include <cstdint>

struct GfColorRGBA {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr GfColorRGBA() = default;
    constexpr GfColorRGBA(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}

    bool operator==(const GfColorRGBA& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const GfColorRGBA& o) const { return !(*this == o); }

    // A << 24 | B << 16 | G << 8 | R.
    uint32_t ToUInt32() const {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r);
    }

    // Per channel this x other / 255, rounded down.
    GfColorRGBA Modulate(const GfColorRGBA& other) const;

    // Quadratic Bezier blend of three colours per channel, t clamped to 0..1, truncated.
    static GfColorRGBA QuadraticBezier(const GfColorRGBA& c0, const GfColorRGBA& c1,
                                       const GfColorRGBA& c2, float t);
};

struct GfColor4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr GfColor4f() = default;
    constexpr GfColor4f(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}

    static GfColor4f FromRGBA(const GfColorRGBA& rgba);
    // The packed word (as GfColorRGBA::ToUInt32); channels are clamped to 0..1 first.
    uint32_t ToRGBA() const;
};

// 2x3 affine transform carried by every sprite, control and game object; angles in radians.
#pragma once

#include "gfx/core/gf_vec2.h"

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct GfTransform2D {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    constexpr GfTransform2D() = default;
    constexpr GfTransform2D(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    bool operator==(const GfTransform2D& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    bool operator!=(const GfTransform2D& o) const { return !(*this == o); }

    void SetIdentity() { *this = GfTransform2D(); }

    GfVec2 Apply(const GfVec2& p) const {
        return GfVec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    }

    // out = this transform first, then `other`. `out` may be this or `other`.
    void Multiply(GfTransform2D& out, const GfTransform2D& other) const;

    // Composition by name, so that "A o B, applied right to left" is never read backwards:
    // A.After(B) is A o B (B maps a point first, then A); A.Then(B) is B o A (A first).
    GfTransform2D After(const GfTransform2D& first) const;
    GfTransform2D Then(const GfTransform2D& next) const;

    static GfTransform2D Translation(float x, float y) {
        return GfTransform2D(1.0f, 0.0f, 0.0f, 1.0f, x, y);
    }
    static GfTransform2D Translation(const GfVec2& offset) {
        return Translation(offset.x, offset.y);
    }
    static GfTransform2D Scaling(float sx, float sy) {
        return GfTransform2D(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f);
    }
    // About the origin, by `angle` radians (the +x axis turns toward +y).
    static GfTransform2D Rotation(float angle);

    // The transform that undoes this one; a singular one (determinant 0) gives the identity.
    GfTransform2D Inverse() const;

    // Sets the rotation part to `angle` radians; resets the translation only when asked.
    void SetRotation(float angle, bool resetTranslation);
    // Rotation by `angle` radians that keeps `pivot` fixed.
    void SetRotationAbout(float angle, const GfVec2& pivot);
    // The angle of the first column, in radians (0 for a zero column).
    float GetRotation() const;
};

// Composition, inversion and rotation of the 2x3 affine transform.
#include "gfx/core/gf_transform.h"

#include <cmath>

// Composes, inverts and rotates 2x3 affine transforms. Multiply holds the matrix product, with
// this transform applied first and other second; After and Then only choose which operand takes
// which part. Rotation and SetRotationAbout both get their linear part from SetRotation.
void GfTransform2D::Multiply(GfTransform2D& out, const GfTransform2D& other) const {
    // Built in a temporary so that out may alias either operand.
    GfTransform2D r;
    r.a = other.a * a + other.c * b;
    r.b = other.b * a + other.d * b;
    r.c = other.a * c + other.c * d;
    r.d = other.b * c + other.d * d;
    r.tx = other.a * tx + other.c * ty + other.tx;
    r.ty = other.b * tx + other.d * ty + other.ty;
    out = r;
}

GfTransform2D GfTransform2D::After(const GfTransform2D& first) const {
    GfTransform2D out;
    first.Multiply(out, *this);
    return out;
}

GfTransform2D GfTransform2D::Then(const GfTransform2D& next) const {
    GfTransform2D out;
    Multiply(out, next);
    return out;
}

GfTransform2D GfTransform2D::Rotation(float angle) {
    GfTransform2D out;
    out.SetRotation(angle, true);
    return out;
}

GfTransform2D GfTransform2D::Inverse() const {
    float det = a * d - b * c;
    // Only an exact zero counts as singular; a tiny determinant still goes through and gives very
    // large entries.
    if (det == 0.0f) {
        return GfTransform2D();
    }
    float r = 1.0f / det;
    // The new translation is the inverted linear part applied to (-tx, -ty): a scale of 2 with tx
    // 6 has det 4, so a becomes 0.5 and tx (0 - 2 * 6) * 0.25 = -3.
    return GfTransform2D(d * r, -b * r, -c * r, a * r, (c * ty - d * tx) * r,
                         (b * tx - a * ty) * r);
}

void GfTransform2D::SetRotation(float angle, bool resetTranslation) {
    float cs = std::cos(angle);
    float sn = std::sin(angle);
    a = cs;
    b = sn;
    c = -sn;
    d = cs;
    if (resetTranslation) {
        tx = 0.0f;
        ty = 0.0f;
    }
}

void GfTransform2D::SetRotationAbout(float angle, const GfVec2& pivot) {
    SetRotation(angle, false);
    // Reads the a to d that SetRotation has just written, so the order matters.
    tx = pivot.x - (a * pivot.x + c * pivot.y);
    ty = pivot.y - (b * pivot.x + d * pivot.y);
}

float GfTransform2D::GetRotation() const {
    GfVec2 column(a, b);
    column.Normalize();
    return std::atan2(column.y, column.x);
}

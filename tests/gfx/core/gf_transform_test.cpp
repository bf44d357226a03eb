/*
 * Checks a 2D affine transform with fields a, b, c, d, tx and ty, where (a, b) and (c, d) are the
 * images of the x and y axes. Much of it concerns order: Multiply and Then apply the object first
 * and the argument second, while After applies the argument first. Results are compared exactly
 * where the inputs are exact in floats, and with a tolerance where sines, cosines or divisions
 * take part.
 */
#include "gfx/core/gf_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares field by field so that a failure names the one that is off.
void ExpectNear(const GfTransform2D& got, const GfTransform2D& want, float eps = 1e-5f) {
    EXPECT_NEAR(got.a, want.a, eps);
    EXPECT_NEAR(got.b, want.b, eps);
    EXPECT_NEAR(got.c, want.c, eps);
    EXPECT_NEAR(got.d, want.d, eps);
    EXPECT_NEAR(got.tx, want.tx, eps);
    EXPECT_NEAR(got.ty, want.ty, eps);
}

TEST(GfTransform2DApply, MapsByColumns) {
    EXPECT_EQ(GfTransform2D().Apply(GfVec2(3.0f, 4.0f)), GfVec2(3.0f, 4.0f));
    // Six different values make a mix-up of rows and columns visible.
    const GfTransform2D t(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    // (1*1 + 3*10 + 5, 2*1 + 4*10 + 6)
    EXPECT_EQ(t.Apply(GfVec2(1.0f, 10.0f)), GfVec2(36.0f, 48.0f));
}

TEST(GfTransform2DMultiply, AppliesThisFirstThenOther) {
    GfTransform2D scale(2.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f);
    GfTransform2D move(1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 20.0f);
    GfTransform2D out;
    // (1, 1) is scaled to (2, 3) and then moved to (12, 23). In the other order below it moves to
    // (11, 21) and is then scaled to (22, 63).
    scale.Multiply(out, move);
    EXPECT_EQ(out.Apply(GfVec2(1.0f, 1.0f)), GfVec2(12.0f, 23.0f));
    move.Multiply(out, scale);
    EXPECT_EQ(out.Apply(GfVec2(1.0f, 1.0f)), GfVec2(22.0f, 63.0f));

    const GfTransform2D a(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    const GfTransform2D b(-2.0f, 1.0f, 0.5f, 3.0f, -7.0f, 8.0f);
    const GfVec2 p(3.0f, -2.0f);
    GfTransform2D ab;
    a.Multiply(ab, b);
    // a takes (3, -2) to (2, 4), and b takes that to (-9, 22). These steps are exact in floats, so
    // no tolerance is needed.
    EXPECT_EQ(ab.Apply(p), b.Apply(a.Apply(p)));
    // Aliased output: the operands are read before anything is written.
    GfTransform2D self = a;
    self.Multiply(self, b);
    EXPECT_EQ(self, ab);
    GfTransform2D other = b;
    // The output is also the argument here, so writing a field early would spoil the later ones.
    a.Multiply(other, other);
    EXPECT_EQ(other, ab);
}

TEST(GfTransform2DInverse, UndoesTheTransform) {
    // A zero determinant has no inverse; the result is the identity, and the translation (5, 6) is
    // dropped as well.
    ExpectNear(GfTransform2D(0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 6.0f).Inverse(), GfTransform2D());
    // The inverse shift is the negated translation after inverse scaling: -10 * 0.5 and -20 * 0.25
    // both give -5.
    ExpectNear(GfTransform2D(2.0f, 0.0f, 0.0f, 4.0f, 10.0f, 20.0f).Inverse(),
               GfTransform2D(0.5f, 0.0f, 0.0f, 0.25f, -5.0f, -5.0f));
    GfTransform2D rot, back;
    rot.SetRotation(0.7f, true);
    back.SetRotation(-0.7f, true);
    ExpectNear(rot.Inverse(), back);

    const GfTransform2D t(1.5f, 0.5f, -0.25f, 2.0f, 7.0f, -3.0f);
    const GfTransform2D inv = t.Inverse();
    for (GfVec2 p : {GfVec2(0.0f, 0.0f), GfVec2(3.0f, -4.0f), GfVec2(-100.0f, 25.0f)}) {
        // Applying the transform and then its inverse must return the starting point, here with
        // shear and translation involved.
        GfVec2 q = inv.Apply(t.Apply(p));
        EXPECT_NEAR(q.x, p.x, 1e-4f);
        EXPECT_NEAR(q.y, p.y, 1e-4f);
    }
}

TEST(GfTransform2DRotation, RadiansAboutOriginOrPivot) {
    GfTransform2D t(1.0f, 0.0f, 0.0f, 1.0f, 3.0f, 4.0f);
    // The flag chooses whether the translation is reset. With false, (1, 0) turns to (0, 1) and is
    // then shifted by (3, 4) to (3, 5).
    t.SetRotation(90.0f * kGfDegToRad, false);
    EXPECT_EQ(t.tx, 3.0f);  // translation kept
    EXPECT_EQ(t.ty, 4.0f);
    GfVec2 p = t.Apply(GfVec2(1.0f, 0.0f));
    EXPECT_NEAR(p.x, 3.0f, 1e-6f);
    EXPECT_NEAR(p.y, 5.0f, 1e-6f);
    t.SetRotation(0.3f, true);
    EXPECT_EQ(t.tx, 0.0f);
    EXPECT_EQ(t.ty, 0.0f);
    EXPECT_EQ(t.c, -t.b);
    EXPECT_EQ(t.a, t.d);

    GfTransform2D about;
    const GfVec2 pivot(10.0f, -5.0f);
    about.SetRotationAbout(1.1f, pivot);
    // The pivot is the point that a rotation about it leaves in place.
    GfVec2 fixed = about.Apply(pivot);
    EXPECT_NEAR(fixed.x, pivot.x, 1e-5f);
    EXPECT_NEAR(fixed.y, pivot.y, 1e-5f);
}

TEST(GfTransform2DRotation, GetRotationReadsFirstColumn) {
    GfTransform2D t;
    for (float angle : {0.0f, 0.5f, -2.0f, 3.0f}) {
        t.SetRotation(angle, true);
        EXPECT_NEAR(t.GetRotation(), angle, 1e-5f);
        // Scaling a and b by the same positive factor keeps the direction of the first column, so
        // the angle stays the same.
        GfTransform2D scaled(t.a * 3.0f, t.b * 3.0f, t.c, t.d, 0.0f, 0.0f);
        EXPECT_NEAR(scaled.GetRotation(), angle, 1e-5f);
    }
    // With a and b both zero there is no direction to read, and the angle is 0.
    EXPECT_EQ(GfTransform2D(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f).GetRotation(), 0.0f);
}

// The engine's worked numbers: an object at (100, 50) turned 90 degrees with scale 2 is
// Translate o Rotate o Scale, so its local (1, 0) lands at (100, 52); a view of (100, 0,
// 512, 300) on a 1024 x 600 screen is Scale o Translate(-100, 0): x2 with a shift of -200.
TEST(GfTransform2DCompose, AfterAndThenFollowTheWorkedNumbers) {
    const GfTransform2D object = GfTransform2D::Translation(100.0f, 50.0f)
                                     .After(GfTransform2D::Rotation(90.0f * kGfDegToRad))
                                     .After(GfTransform2D::Scaling(2.0f, 2.0f));
    // Read from the right: (1, 0) scales to (2, 0), turns to (0, 2) and moves to (100, 52).
    GfVec2 p = object.Apply(GfVec2(1.0f, 0.0f));
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 52.0f, 1e-4f);
    // The same chain written in application order.
    const GfTransform2D same = GfTransform2D::Scaling(2.0f, 2.0f)
                                   .Then(GfTransform2D::Rotation(90.0f * kGfDegToRad))
                                   .Then(GfTransform2D::Translation(100.0f, 50.0f));
    ExpectNear(same, object);
    // Read backwards, the chain would scale the translation too: (1, 0) -> (-100, 202).
    const GfTransform2D reversed = GfTransform2D::Translation(100.0f, 50.0f)
                                       .Then(GfTransform2D::Rotation(90.0f * kGfDegToRad))
                                       .Then(GfTransform2D::Scaling(2.0f, 2.0f));
    // Step by step: (1, 0) moves to (101, 50), turns to (-50, 101) and scales to (-100, 202).
    p = reversed.Apply(GfVec2(1.0f, 0.0f));
    EXPECT_NEAR(p.x, -100.0f, 1e-3f);
    EXPECT_NEAR(p.y, 202.0f, 1e-3f);

    const GfTransform2D view = GfTransform2D::Scaling(1024.0f / 512.0f, 600.0f / 300.0f)
                                   .After(GfTransform2D::Translation(-100.0f, 0.0f));
    EXPECT_EQ(view.Apply(GfVec2(100.0f, 0.0f)), GfVec2(0.0f, 0.0f));
    EXPECT_EQ(view.Apply(GfVec2(0.0f, 0.0f)), GfVec2(-200.0f, 0.0f));
    // The far corner of the view, (100 + 512, 300), lands on the far corner of the screen: (612 -
    // 100) * 2 = 1024 and 300 * 2 = 600.
    EXPECT_EQ(view.Apply(GfVec2(612.0f, 300.0f)), GfVec2(1024.0f, 600.0f));
}

}  // namespace

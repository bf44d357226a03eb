// Layer poses: holding, markers, interpolation, sprite-sheet cells and parent chains.
#include "gfx/runtime/anim/gf_animation_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/core/gf_math.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

// Checks how a layer turns its keyframes into one pose for a frame or a time, and how it inherits
// from its parents. The helpers build keyframes on the heap and hand their pointers to a layer,
// which the tests then ask for poses through GetKeyframeAtFrame, GetKeyframeAtTime and
// GetParentTransform. Interpolate and the cell methods are also called directly, with values
// outside the normal range. The expected numbers pin down where a value is clamped, truncated or
// carried on past its end.
GfAnimationKeyframe* Full(int32_t frame, const GfVec2& position, const GfColorRGBA& colour,
                          int32_t cell = 0, float rotation = 0.0f) {
    return new GfAnimationKeyframe(frame, "k", "img.png", frame, 2, 4, cell, position,
                                   GfVec2(10.0f, 20.0f), GfVec2(1.0f, 2.0f), rotation, true, colour,
                                   1);
}

GfAnimationKeyframe* Marker(int32_t frame) {
    return new GfAnimationKeyframe(GfAnimationKeyframe::Marker(frame));
}

// The parent is passed by address and read again on later queries, so a test declares it before
// its children and keeps it alive as long as they are used.
GfAnimationLayer Layer(std::initializer_list<GfAnimationKeyframe*> entries,
                       GfAnimationLayer* parent = nullptr) {
    GfArray<GfAnimationKeyframe*> keyframes;
    for (GfAnimationKeyframe* k : entries) {
        keyframes.PushBack(k);
    }
    return GfAnimationLayer("layer", parent, std::move(keyframes));
}

TEST(GfAnimationLayerPose, HoldsMovesAndEndsAsTheFramesSay) {
    const GfColorRGBA black(0, 0, 0, 0);
    // Odd channels make truncation visible: halfway from 0, 101 gives 50.5 and is expected as 50,
    // and 255 gives 127.5 and is expected as 127.
    const GfColorRGBA grey(101, 201, 51, 255);
    // 0 full, 10 full
    GfAnimationLayer linear =
        Layer({Full(0, GfVec2(0, 0), black, 0), Full(10, GfVec2(100, -50), grey, 7)});
    // 5 full, 10 marker, 20 full
    GfAnimationLayer held =
        Layer({Full(5, GfVec2(0, 0), black), Marker(10), Full(20, GfVec2(100, 0), grey)});
    // The asked frame is truncated toward zero for the range check, so 10.9 still counts as 10 and
    // -0.5 as 0, while 4.9 becomes 4 and misses a first keyframe at 5. At -0.5 the colour runs
    // backwards and wraps to 8 bits: red is 101 x -0.05 = -5.05, cut to -5, stored as 251. In the
    // last row t is (15 - 10) / (20 - 10) = 0.5; counted from frame 5 it would be 0.67.
    const struct {
        const char* what;
        GfAnimationLayer* layer;
        float frame;
        bool posed;
        GfVec2 position;
        GfColorRGBA colour;
        int32_t cell;
    } cases[] = {
        {"halfway", &linear, 5.0f, true, GfVec2(50, -25), GfColorRGBA(50, 100, 25, 127), 3},
        {"start", &linear, 0.0f, true, GfVec2(0, 0), black, 0},
        {"last frame truncated", &linear, 10.9f, true, GfVec2(100, -50), grey, 7},
        {"after the last", &linear, 11.0f, false, GfVec2(), black, 0},
        // Truncates to frame 0: t = -0.05 clamps the position but extrapolates the colour.
        {"just before the first", &linear, -0.5f, true, GfVec2(0, 0),
         GfColorRGBA(251, 246, 254, 244), 0},
        {"before the first", &linear, -1.0f, false, GfVec2(), black, 0},
        {"first at 5, asked 4.9", &held, 4.9f, false, GfVec2(), black, 0},
        {"held up to the marker", &held, 8.0f, true, GfVec2(0, 0), black, 0},
        {"at the marker", &held, 10.0f, true, GfVec2(0, 0), black, 0},
        {"from the marker on", &held, 15.0f, true, GfVec2(50, 0), GfColorRGBA(50, 100, 25, 127), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.frame));
        // A new pose for each row, so fields filled by an earlier row cannot satisfy the checks.
        GfAnimationKeyframe pose;
        ASSERT_EQ(c.layer->GetKeyframeAtFrame(c.frame, pose), c.posed);
        // Without a pose only the false result counts; the position, colour and cell in such a row
        // are not compared.
        if (!c.posed) {
            continue;
        }
        // An interpolated pose counts as full too, not just a copied keyframe.
        EXPECT_EQ(pose.isFull, 1);
        EXPECT_EQ(pose.position, c.position);
        EXPECT_EQ(pose.colour, c.colour);
        EXPECT_EQ(pose.cell, c.cell);
    }
    // In seconds: frame = fps x time.
    GfAnimationKeyframe pose;
    // 0.25 s at 20 frames per second is frame 5, the same pose as the halfway row.
    ASSERT_TRUE(linear.GetKeyframeAtTime(0.25f, 20, pose));
    EXPECT_EQ(pose.position, GfVec2(50, -25));
}

TEST(GfAnimationLayerPose, MarkerSpanIsMeasuredFromTheMarker) {
    // 0 full, 5 marker, 10 full: at 7.5 keyframe 0 has moved halfway toward keyframe 10.
    GfAnimationLayer layer = Layer({Full(0, GfVec2(0, 0), GfColorRGBA(0, 0, 0, 0)), Marker(5),
                                    Full(10, GfVec2(80, 40), GfColorRGBA(200, 100, 50, 255))});
    GfAnimationKeyframe pose;
    ASSERT_TRUE(layer.GetKeyframeAtFrame(3.0f, pose));
    EXPECT_EQ(pose.position, GfVec2(0, 0));
    EXPECT_STREQ(pose.name.c_str(), "k");  // a held keyframe is a copy, name and all
    ASSERT_TRUE(layer.GetKeyframeAtFrame(7.5f, pose));
    // t is (7.5 - 5) / (10 - 5) = 0.5. Measured from frame 0 it would be 0.75 and the position
    // (60, 30).
    EXPECT_EQ(pose.position, GfVec2(40, 20));
    EXPECT_EQ(pose.colour, GfColorRGBA(100, 50, 25, 127));
    // The frame number is interpolated between the two full keyframes, 0 + 10 x 0.5 = 5. It is not
    // the 7.5 that was asked for.
    EXPECT_EQ(pose.frame, 5);

    // Without a full keyframe before the markers there is no pose.
    GfAnimationLayer leading = Layer({Marker(0), Full(10, GfVec2(), GfColorRGBA())});
    EXPECT_FALSE(leading.GetKeyframeAtFrame(2.0f, pose));
    GfAnimationLayer three = Layer({Full(0, GfVec2(), GfColorRGBA()), Marker(2), Marker(4),
                                    Marker(6), Full(10, GfVec2(), GfColorRGBA())});
    EXPECT_TRUE(three.GetKeyframeAtFrame(5.0f, pose));  // two markers back reach frame 0
    // At 7 the search starts on the marker at 6, and the full keyframe lies three entries back,
    // one more than from the marker at 4. That is out of reach, so there is no pose.
    EXPECT_FALSE(three.GetKeyframeAtFrame(7.0f, pose));
}

TEST(GfAnimationLayerInterpolate, ClampsGeometryAndExtrapolatesTheRest) {
    // The two keyframes differ in every field, so a value taken from the wrong side shows up in
    // the checks below.
    GfAnimationKeyframe a(0, "from", "a.png", 0, 2, 3, 1, GfVec2(0, 0), GfVec2(10, 10),
                          GfVec2(0, 0), 350.0f, true, GfColorRGBA(0, 10, 200, 255), 2);
    GfAnimationKeyframe b(10, "to", "b.png", 10, 5, 5, 6, GfVec2(100, 50), GfVec2(20, 30),
                          GfVec2(4, 8), 10.0f, false, GfColorRGBA(250, 20, 100, 0), 3);
    GfAnimationKeyframe half = GfAnimationLayer::Interpolate(a, b, 0.5f);
    EXPECT_FLOAT_EQ(half.rotation, 180.0f);  // 350 to 10 turns back, no wrapping
    EXPECT_EQ(half.position, GfVec2(50, 25));

    // With t above 1, position, size and pivot stop at the second keyframe, while rotation,
    // colour, cell and frame run on past it.
    GfAnimationKeyframe over = GfAnimationLayer::Interpolate(a, b, 1.2f);
    EXPECT_EQ(over.position, GfVec2(100, 50));
    EXPECT_EQ(over.size, GfVec2(20, 30));
    EXPECT_EQ(over.pivot, GfVec2(4, 8));
    // 350 + (10 - 350) x 1.2 = -58, neither clamped to 10 nor brought back into 0 to 360.
    EXPECT_NEAR(over.rotation, -58.0f, 1e-3f);
    // 300 keeps its low 8 bits (44), -51 too (205); blue is 200 - 100 x 1.2f = 79.99999
    // in single precision, truncated.
    EXPECT_EQ(over.colour, GfColorRGBA(44, 22, 79, static_cast<uint8_t>(-51)));
    // 1 + (6 - 1) x 1.2 = 7, beyond the second keyframe's cell 6.
    EXPECT_EQ(over.cell, 7);
    EXPECT_EQ(over.frame, 12);
    // An interpolated pose loses its name and name hash, unlike a held one. Image, grid,
    // visibility and blend mode are not mixed but come from the first keyframe.
    EXPECT_STREQ(over.name.c_str(), "");
    EXPECT_EQ(over.nameHash, 0u);
    EXPECT_STREQ(over.imagePath.c_str(), "a.png");
    EXPECT_EQ(over.imageKey, 0);
    EXPECT_EQ(over.rows, 2);
    EXPECT_EQ(over.columns, 3);
    EXPECT_EQ(over.visible, 1);
    EXPECT_EQ(over.blend, 2);
}

TEST(GfAnimationKeyframeCell, SplitsTheImageIntoTheGrid) {
    GfFakeImage sheet(256, 128);
    GfAnimationKeyframe k(0, "", "", 0, 2, 4, 5, GfVec2(), GfVec2(), GfVec2(), 0, true,
                          GfColorRGBA(), 0);
    EXPECT_EQ(k.GetCellSize(&sheet), GfVec2i(64, 64));
    // Cells count row by row: 5 in 4 columns is row 1, column 1, so the origin is (64, 64).
    EXPECT_EQ(k.GetCellOrigin(&sheet), GfVec2i(64, 64));
    k.cell = 3;
    EXPECT_EQ(k.GetCellOrigin(&sheet), GfVec2i(192, 0));
    // Without an image both the size and the origin are zero.
    EXPECT_EQ(k.GetCellSize(nullptr), GfVec2i());
    EXPECT_EQ(k.GetCellOrigin(nullptr), GfVec2i());
    k.rows = 0;  // counts as 1
    k.columns = -2;
    k.cell = 1;
    EXPECT_EQ(k.GetCellSize(&sheet), GfVec2i(256, 128));
    // With a single column, cell 1 is the second row, so its origin lies one whole image height
    // down.
    EXPECT_EQ(k.GetCellOrigin(&sheet), GfVec2i(0, 128));
    k.cell = 2000000000;  // far off the sheet, without overflow
    k.columns = 1;
    // 2000000000 x 128 does not fit in 32 bits, so the origin is held at the largest value.
    EXPECT_EQ(k.GetCellOrigin(&sheet).y, INT32_MAX);
}

TEST(GfAnimationLayerParents, InheritRotationAndPositionOfPosedParents) {
    const GfColorRGBA white(255, 255, 255, 255);
    GfAnimationLayer grandparent =
        Layer({Full(0, GfVec2(1000, 0), white), Full(10, GfVec2(1000, 0), white)});
    // Posed only from frame 20 on: skipped at frame 5.
    GfAnimationLayer middle = Layer({Full(20, GfVec2(7, 7), white, 0, 45.0f)}, &grandparent);
    GfAnimationLayer parent =
        Layer({Full(0, GfVec2(10, 0), white, 0, 90.0f), Full(10, GfVec2(10, 0), white, 0, 90.0f)},
              &middle);
    // The child's own position is not part of GetParentTransform, which is why the checks apply
    // the result to (5, 0) themselves.
    GfAnimationLayer child = Layer({Full(0, GfVec2(5, 0), white)}, &parent);

    // The child's origin at (5, 0) in its parent's space: turned to (0, 5), moved by (10, 0),
    // then by the grandparent's (1000, 0).
    const GfVec2 origin = child.GetParentTransform(5.0f / 24.0f, 24).Apply(GfVec2(5, 0));
    // Turning comes before moving. The other way round the parent would take (5, 0) to (15, 0) and
    // then to (0, 15).
    EXPECT_NEAR(origin.x, 1010.0f, 1e-3f);
    EXPECT_NEAR(origin.y, 5.0f, 1e-3f);
    // A layer without a parent gets the identity, even though it has a pose itself.
    EXPECT_EQ(grandparent.GetParentTransform(0.0f, 24), GfTransform2D());
    // The parent posed from frame 0 to 10 only: past it the child inherits nothing of it.
    const GfVec2 late = child.GetParentTransform(15.0f / 24.0f, 24).Apply(GfVec2(5, 0));
    // At frame 15 none of the three ancestors has a pose: two end at 10 and the middle one starts
    // at 20. The point comes back unchanged.
    EXPECT_NEAR(late.x, 5.0f, 1e-3f);
    EXPECT_NEAR(late.y, 0.0f, 1e-3f);

    // A cycle made by hand is walked no further than its limit.
    GfAnimationLayer a = Layer({Full(0, GfVec2(1, 0), white)});
    GfAnimationLayer b = Layer({Full(0, GfVec2(1, 0), white)}, &a);
    // The loop can be closed only once both layers exist. With a limit of 2 the walk from a adds
    // b's (1, 0) and then a's own (1, 0), giving 2.
    a.SetParent(&b, 2);
    b.SetParent(&a, 2);
    EXPECT_NEAR(a.GetParentTransform(0.0f, 24).tx, 2.0f, 1e-6f);
}

}  // namespace

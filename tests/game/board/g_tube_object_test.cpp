// A tube lets a step through only along its axis.
#include "game/board/g_tube_object.h"

#include <gtest/gtest.h>

namespace {

TEST(GTubeObject, AllowsStepsOnlyAlongItsAxis) {
    struct Case {
        // A plain integer, so that values which are neither axis, 2 and -1, can be tried; they
        // refuse even a step to a neighbour.
        int32_t axis;
        GfVec2i a, b;
        bool allowed;
    };
    // Staying in the same cell is allowed, two cells at once is not. In the INT32_MAX row a
    // wrapped 32-bit difference would be 1 and pass for a neighbour, so the distance must not be
    // taken that way.
    const Case cases[] = {
        {GTubeObject::kHorizontal, {2, 1}, {1, 1}, true},
        {GTubeObject::kHorizontal, {2, 1}, {3, 1}, true},
        {GTubeObject::kHorizontal, {2, 1}, {2, 1}, true},
        {GTubeObject::kHorizontal, {2, 1}, {2, 0}, false},
        {GTubeObject::kHorizontal, {2, 1}, {4, 1}, false},
        {GTubeObject::kHorizontal, {INT32_MAX, 0}, {INT32_MIN, 0}, false},
        {GTubeObject::kVertical, {2, 1}, {2, 0}, true},
        {GTubeObject::kVertical, {2, 1}, {2, 2}, true},
        {GTubeObject::kVertical, {2, 1}, {1, 1}, false},
        {GTubeObject::kVertical, {2, 1}, {2, 3}, false},
        {2, {2, 1}, {2, 2}, false},
        {-1, {2, 1}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        GTubeObject tube(2, 1, c.axis);
        EXPECT_EQ(tube.AllowsStep(c.a, c.b), c.allowed) << "axis " << c.axis << ": " << c.a.x << ","
                                                        << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

}  // namespace

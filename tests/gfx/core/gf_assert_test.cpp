/*
 * Puts a counting handler in place and checks that GF_ASSERT calls it only for a false condition,
 * then restores the old one.
 */
#include "gfx/core/gf_assert.h"

#include <gtest/gtest.h>

namespace {

int g_failures = 0;
void Count(const char*, const char*, int) { ++g_failures; }

TEST(GfAssert, ReplacedHandlerSeesFailuresOnly) {
    GfAssertHandler old = GfSetAssertHandler(Count);
    g_failures = 0;
    GF_ASSERT(1 + 1 == 2);
    EXPECT_EQ(g_failures, 0);
    GF_ASSERT(1 + 1 == 3);
    EXPECT_EQ(g_failures, 1);
    EXPECT_EQ(GfSetAssertHandler(old), Count);
}

}  // namespace

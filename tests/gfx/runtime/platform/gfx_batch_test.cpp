// Tests of the back-end's vertex buffers: vertices and indices grow together, appends rebase.
#include "gfx/runtime/platform/gfx_batch.h"

#include <gtest/gtest.h>

namespace {

// Appends one quad at (x, y) of size 1 to the buffer, as the back-end does.
bool AddQuad(GfxBufferImpl* buffer, float x, float y) {
    if (!buffer->Reserve(4, 6)) {
        return false;
    }
    int32_t base = buffer->GetVertexCount();
    const float xs[4] = {x, x + 1, x + 1, x};
    const float ys[4] = {y, y, y + 1, y + 1};
    for (int i = 0; i < 4; ++i) {
        GfxVertex v;
        v.x = xs[i];
        v.y = ys[i];
        buffer->AddVertex(v);
    }
    buffer->AddQuadIndices(base);
    return true;
}

TEST(GfxBufferImpl, VerticesAndIndicesGrowTogetherOrNotAtAll) {
    GfxBufferImpl buffer;
    EXPECT_FALSE(buffer.Reserve(GfxBufferImpl::kMaxVertices + 1, 6));
    EXPECT_FALSE(buffer.Reserve(-1, 6));
    EXPECT_FALSE(buffer.Reserve(4, -1));
    const int32_t quads = GfxBufferImpl::kMaxVertices / 4;
    for (int32_t i = 0; i < quads; ++i) {
        ASSERT_TRUE(AddQuad(&buffer, static_cast<float>(i % 256), static_cast<float>(i / 256)));
    }
    // Full: a further quad is refused whole, and what is there stays as it was.
    EXPECT_FALSE(AddQuad(&buffer, 0, 0));
    EXPECT_EQ(buffer.GetVertexCount(), GfxBufferImpl::kMaxVertices);
    EXPECT_EQ(buffer.GetIndexCount(), quads * 6);
    EXPECT_EQ(buffer.GetIndices()[buffer.GetIndexCount() - 3], GfxBufferImpl::kMaxVertices - 1);

    GfxBufferImpl more;
    ASSERT_TRUE(AddQuad(&more, 500, 500));
    GfRect before = buffer.GetBounds();
    EXPECT_FALSE(buffer.Append(more));
    EXPECT_EQ(buffer.GetVertexCount(), GfxBufferImpl::kMaxVertices);
    EXPECT_EQ(buffer.GetIndexCount(), quads * 6);
    EXPECT_EQ(buffer.GetBounds(), before);
}

TEST(GfxBufferImpl, AppendRebasesIndicesAndJoinsBounds) {
    GfxBufferImpl target;
    GfxBufferImpl quad;
    ASSERT_TRUE(AddQuad(&quad, 10, 20));
    ASSERT_TRUE(target.Append(quad));  // into an empty buffer: its bounds are the other's
    EXPECT_EQ(target.GetBounds(), GfRect(10, 20, 1, 1));
    quad.Clear();
    EXPECT_EQ(quad.GetBounds(), GfRect());
    ASSERT_TRUE(AddQuad(&quad, -5, 30));
    ASSERT_TRUE(target.Append(quad));
    EXPECT_EQ(target.GetBounds(), GfRect(-5, 20, 16, 11));
    const uint16_t expected[12] = {0, 2, 1, 3, 2, 0, 4, 6, 5, 7, 6, 4};
    ASSERT_EQ(target.GetIndexCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(target.GetIndices()[i], expected[i]) << i;
    }
    EXPECT_FLOAT_EQ(target.GetVertices()[4].x, -5.0f);
}

}  // namespace

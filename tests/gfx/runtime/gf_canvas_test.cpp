// Tests of the canvas seam: which canvas drawing code reaches, and what the recording one keeps.
#include "gfx/runtime/gf_canvas.h"

#include <gtest/gtest.h>

#include "gfx/runtime/gf_frame_clock.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

// Checks that GfCanvas::Get returns the installed canvas only while its scope lasts, and that the
// recording canvas stores each draw call along with the state in force at that moment. The last
// test sets a frame clock's step by hand.
TEST(GfCanvas, InstalledCanvasStandsInFrontOfThePlatformUntilRemoved) {
    EXPECT_EQ(GfCanvas::Get(), nullptr);  // no platform in a unit test
    GfRecordingCanvas canvas;
    {
        GfScopedCanvas installed(&canvas);
        EXPECT_EQ(GfCanvas::Get(), &canvas);
    }
    EXPECT_EQ(GfCanvas::Get(), nullptr);
}

TEST(GfCanvas, RecordingKeepsEachCallWithTheStateItWasDrawnIn) {
    GfRecordingCanvas canvas;
    GfFakeImage image(32, 16);
    const GfTransform2D moved(1, 0, 0, 1, 10, 20);
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    canvas.SetTransform(moved);
    canvas.SetBlendMode(2);
    // The destination is 8 x 8 at the origin and the source 16 x 16 starting at x 16, which is the
    // sx checked below.
    canvas.DrawImageRegion(&image, 0, 0, 8, 8, 16, 0, 16, 16);
    // Changed after the first call: its record must still say 2, so the state is copied per call.
    canvas.SetBlendMode(0);
    canvas.DrawTextW(u"ab", 1, 2, 3, 4, 1, 2);

    ASSERT_EQ(canvas.calls.size(), 2u);
    const GfRecordingCanvas::Call& region = canvas.calls[0];
    EXPECT_EQ(region.kind, GfRecordingCanvas::Kind::DrawImageRegion);
    EXPECT_EQ(region.image, &image);
    EXPECT_EQ(region.color, GfColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(region.transform, moved);
    EXPECT_EQ(region.blendMode, 2);
    EXPECT_FLOAT_EQ(region.sx, 16.0f);
    const GfRecordingCanvas::Call& text = canvas.calls[1];
    EXPECT_EQ(text.text, u"ab");
    EXPECT_EQ(text.blendMode, 0);
    EXPECT_EQ(text.horizontal, 1);
    EXPECT_EQ(text.vertical, 2);
}

TEST(GfFrameClock, TestsCanSetTheStepLengthGameLogicReads) {
    // A clock of its own, so the shared instance keeps its step.
    GfFrameClock clock;
    clock.SetLastStepMs(50);
    EXPECT_FLOAT_EQ(clock.DeltaSeconds(), 0.05f);
}

}  // namespace

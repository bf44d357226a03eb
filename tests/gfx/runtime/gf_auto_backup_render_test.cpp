// Tests of the render-state guards: what each saves, and restores in reverse order.
#include "gfx/runtime/gf_auto_backup_render.h"

#include <gtest/gtest.h>

#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

// Checks that each guard saves its part of the render state when constructed and puts it back when
// its scope ends, leaving other state alone. The guards take no argument, so the fixture installs
// a recording canvas for them to find, and the tests change and read the state through that same
// canvas.
class GfAutoBackupRender : public ::testing::Test {
protected:
    GfRecordingCanvas canvas;
    // Declared after canvas, so it is destroyed first and the canvas is uninstalled while it still
    // exists.
    GfScopedCanvas installed{&canvas};
    GfRecordingCanvas* renderer = &canvas;
};

TEST_F(GfAutoBackupRender, NestedColourGuardsRestoreInReverseOrder) {
    const GfColorRGBA red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    renderer->SetColor(red);
    {
        GfAutoBackupColor outer;
        renderer->SetColor(green);
        {
            GfAutoBackupColor inner;
            renderer->SetColor(blue);
        }
        // The inner guard restores the green it found, not the red saved by the outer one.
        EXPECT_EQ(renderer->GetColor(), green);
        renderer->SetBlendMode(2);  // not the colour guard's business
    }
    EXPECT_EQ(renderer->GetColor(), red);
    EXPECT_EQ(renderer->GetBlendMode(), 2);
}

TEST_F(GfAutoBackupRender, RenderStateGuardRestoresColourBlendAndFont) {
    // Only an address to compare; no font is ever used through it.
    GfFont* font = reinterpret_cast<GfFont*>(this);
    renderer->SetFont(font);
    renderer->SetBlendMode(1);
    renderer->SetColor(GfColorRGBA(1, 2, 3, 4));
    renderer->SetTransform(GfTransform2D(1, 0, 0, 1, 5, 5));
    {
        GfAutoBackupRenderState guard;
        renderer->SetFont(reinterpret_cast<GfFont*>(&guard));
        renderer->SetBlendMode(3);
        renderer->SetColor(GfColorRGBA());
        renderer->SetTransform(GfTransform2D());
    }
    EXPECT_EQ(renderer->GetFont(), font);
    EXPECT_EQ(renderer->GetBlendMode(), 1);
    EXPECT_EQ(renderer->GetColor(), GfColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(renderer->GetTransform(), GfTransform2D());  // the transform is not its business
}

TEST_F(GfAutoBackupRender, TransformGuardRestoresTheTransformOnly) {
    const GfTransform2D turned(0, 1, -1, 0, 3, 4);
    renderer->SetTransform(turned);
    {
        GfAutoBackupTransform guard;
        renderer->SetTransform(GfTransform2D(2, 0, 0, 2, 0, 0));
        renderer->SetColor(GfColorRGBA(7, 7, 7, 7));
    }
    EXPECT_EQ(renderer->GetTransform(), turned);
    EXPECT_EQ(renderer->GetColor(), GfColorRGBA(7, 7, 7, 7));
}

}  // namespace

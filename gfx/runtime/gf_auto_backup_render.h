// The render states a GfAutoBackup guard saves and restores: colour, blend mode and font,
// the colour alone, or the drawing transform, on the canvas in use.
#pragma once

#include <cstdint>

#include "gfx/core/gf_auto_backup.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_transform.h"
#include "gfx/runtime/gf_canvas.h"

class GfFont;

class GfRenderStateColor {
public:
    virtual ~GfRenderStateColor() = default;
    virtual void Capture() {
        if (GfCanvas* r = GfCanvas::Get()) {
            color = r->GetColor();
        }
    }
    virtual void Apply() {
        if (GfCanvas* r = GfCanvas::Get()) {
            r->SetColor(color);
        }
    }

    GfColorRGBA color;
};

class GfRenderState : public GfRenderStateColor {
public:
    void Capture() override {
        GfRenderStateColor::Capture();
        if (GfCanvas* r = GfCanvas::Get()) {
            blendMode = r->GetBlendMode();
            font = r->GetFont();
        }
    }
    // The font only when one was saved, the blend mode only when it changed.
    void Apply() override {
        GfRenderStateColor::Apply();
        if (GfCanvas* r = GfCanvas::Get()) {
            if (font != nullptr) {
                r->SetFont(font);
            }
            if (r->GetBlendMode() != blendMode) {
                r->SetBlendMode(blendMode);
            }
        }
    }

    int32_t blendMode = 0;
    GfFont* font = nullptr;
};

class GfRenderStateTransform {
public:
    virtual ~GfRenderStateTransform() = default;
    virtual void Capture() {
        if (GfCanvas* r = GfCanvas::Get()) {
            transform = r->GetTransform();
        }
    }
    virtual void Apply() {
        if (GfCanvas* r = GfCanvas::Get()) {
            r->SetTransform(transform);
        }
    }

    GfTransform2D transform;  // the identity until captured
};

class GfAutoBackupRenderState : public GfAutoBackup<GfRenderState> {
public:
    GfAutoBackupRenderState() = default;
};

class GfAutoBackupColor : public GfAutoBackup<GfRenderStateColor> {
public:
    GfAutoBackupColor() = default;
};

class GfAutoBackupTransform : public GfAutoBackup<GfRenderStateTransform> {
public:
    GfAutoBackupTransform() = default;
};

// A control's state visuals: state animations fitted into a rectangle, state images, fill
// and outline, and the base Draw and DrawOverlay built from them.
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/gui/gf_gui_control.h"

void GfGuiControl::DrawStateAnimation(const GfGuiStateAnimations& animations,
                                      const GfGuiColorSet& colors, const GfRect& rect) {
    GfCanvas* canvas = GfCanvas::Get();
    GfAnimationPlayer* player = animations.ChosenPlayer(GetState());
    if (canvas == nullptr || player == nullptr || player->GetCurrent() == nullptr) {
        return;
    }
    const GfRect bounds = player->GetLocalBounds();
    GfVec2 fit;
    if (!GfGuiFitScale(animations.fitMode, GfVec2(bounds.w, bounds.h), GfVec2(rect.w, rect.h),
                       &fit)) {
        return;  // a clip without a size has nothing to fit
    }
    // Centred in the rectangle whatever the clip's own anchor: the table's transform has
    // already moved the clip's centre to the origin.
    const GfTransform2D placed =
        GfTransform2D::Translation(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f)
            .After(GfTransform2D::Scaling(fit.x, fit.y));
    GfAutoBackupColor keepColor;
    GfAutoBackupTransform keepTransform;
    canvas->SetTransform(canvas->GetTransform().After(placed.After(animations.transform)));
    const int32_t state = GetState();
    player->SetTint(colors.isEnabled ? colors.Get(state).Modulate(defaultTint) : defaultTint);
    player->SetTintEnabled(true);
    // Held while it draws: a callback of the player may replace the table's entry.
    player->AddRef();
    player->Draw();
    player->Release();
}

void GfGuiControl::DrawStateImage(const GfGuiImageSet& images, const GfGuiColorSet& colors,
                                  const GfRect& rect, const GfRect* source) {
    GfCanvas* canvas = GfCanvas::Get();
    const int32_t state = GetState();
    GfImage* image = images.Get(state);
    if (canvas == nullptr || image == nullptr) {
        return;
    }
    GfAutoBackupColor keepColor;
    // Images take no default tint: only their own colour table, white while it is off.
    canvas->SetColor(colors.isEnabled ? colors.Get(state) : kGfGuiWhite);
    if (source == nullptr) {
        canvas->DrawImage(image, rect.x, rect.y, rect.w, rect.h);
    } else {
        canvas->DrawImageRegion(image, rect.x, rect.y, rect.w, rect.h, source->x, source->y,
                                source->w, source->h);
    }
}

void GfGuiControl::DrawStateImagePart(const GfGuiImageSet& images, const GfGuiColorSet& colors,
                                      const GfRect& rect, const GfRect* fraction) {
    GfImage* image = images.Get(GetState());
    if (fraction == nullptr || image == nullptr) {
        DrawStateImage(images, colors, rect, nullptr);
        return;
    }
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    const GfRect pixels(static_cast<float>(GfTruncToInt(fraction->x * w)),
                        static_cast<float>(GfTruncToInt(fraction->y * h)),
                        static_cast<float>(GfTruncToInt(fraction->w * w)),
                        static_cast<float>(GfTruncToInt(fraction->h * h)));
    DrawStateImage(images, colors, rect, &pixels);
}

void GfGuiControl::DrawFillAndFrame(const GfGuiColorSet& fill, const GfGuiColorSet& frame,
                                    const GfRect& rect) {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    GfAutoBackupColor keepColor;
    const int32_t state = GetState();
    if (fill.isEnabled) {
        canvas->SetColor(fill.Get(state));
        canvas->FillRect(rect.x, rect.y, rect.w, rect.h);
    }
    if (frame.isEnabled) {
        canvas->SetColor(frame.Get(state));
        canvas->DrawRect(rect.x, rect.y, rect.w, rect.h);
    }
}

void GfGuiControl::Draw() {
    if (fillColors.isEnabled || frameColors.isEnabled) {
        DrawFillAndFrame(fillColors, frameColors, localRect);
    }
    DrawStateAnimation(mainAnimations, tints);
}

void GfGuiControl::DrawOverlay() {
    DrawStateAnimation(overlayAnimations, overlayTints);
}

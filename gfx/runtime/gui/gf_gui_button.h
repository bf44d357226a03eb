// GfGuiButton, the push button (face, icon and caption per state, hover, press, click sound,
// a click reported at its next update), and GfGuiCheckButton, which toggles on every click.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_view.h"

class GfFont;
class GfSound;

class GfGuiButton : public GfGuiView {
public:
    bool clickPending = false;  // accepted, waiting for its delay
    bool pressed = false;       // went down on the button and not yet released
    bool clickFired = false;    // reported at this update; cleared at the next
    bool hover = false;         // the pointer is over the button (not pressed)
    uint32_t clickElapsedMs = 0;
    uint32_t clickDelayMs = 0;      // between acceptance and report
    GfSound* clickSound = nullptr;  // not owned; used only with hasClickSound
    bool hasClickSound = false;
    GfGuiStateAnimations faceAnimations;
    GfGuiColorSet faceTints{true};
    GfGuiStateAnimations iconAnimations;  // drawn over the face
    GfGuiColorSet iconTints{true};
    GfVec2i textAlignment{kGfGuiAlignCenter, kGfGuiAlignCenter};  // horizontal, vertical codes
    GfWString text;
    GfGuiColorSet textColors{true};
    GfFont* font = nullptr;  // null draws with the current font

    GfGuiButton(const GfVec2& position, const GfVec2& size, GfGuiEventHandler* handler,
                int32_t alignH, int32_t alignV);
    ~GfGuiButton() override;

    // Null when it cannot be allocated.
    static GfGuiButton* Create(const GfVec2i& position, const GfVec2i& size,
                               GfGuiEventHandler* handler, int32_t alignH, int32_t alignV);
    static GfGuiButton* Create(const GfVec2& position, const GfVec2& size,
                               GfGuiEventHandler* handler, int32_t alignH, int32_t alignV);

    // The sound of every button without one of its own; not owned (the sound cache's).
    static void SetDefaultClickSound(GfSound* sound);
    static GfSound* GetDefaultClickSound();

    void Draw() override;
    void Update() override;
    bool OnPointerDown(int32_t x, int32_t y, bool secondButton) override;
    bool OnPointerUp(int32_t x, int32_t y, bool secondButton) override;
    bool OnPointerMove(int32_t x, int32_t y, bool secondButton) override;
    // Disabled 1, pressed or a click pending 2, hover 5, else 0.
    int32_t GetState() const override;

    virtual bool IsClickPending() const { return clickPending; }
    // Runs just before the handler is told.
    virtual void OnClick() {}
    virtual void StartClickDelay();
    virtual void UpdateClickDelay();
    // OnClick, the handler's OnClick, then clickFired.
    virtual void FireClick();

protected:
    // Also drops a click accepted but not yet reported: a button being disabled or hidden
    // reports nothing more.
    void CancelPointer() override;
};

class GfGuiCheckButton : public GfGuiButton {
public:
    GfGuiStateAnimations checkAnimations;  // drawn over the button
    GfGuiColorSet checkTints{true};
    bool checked = false;

    GfGuiCheckButton(const GfVec2& position, const GfVec2& size, GfGuiEventHandler* handler,
                     int32_t alignH, int32_t alignV);
    ~GfGuiCheckButton() override;

    static GfGuiCheckButton* Create(const GfVec2i& position, const GfVec2i& size,
                                    GfGuiEventHandler* handler, int32_t alignH, int32_t alignV);
    static GfGuiCheckButton* Create(const GfVec2& position, const GfVec2& size,
                                    GfGuiEventHandler* handler, int32_t alignH, int32_t alignV);

    void Draw() override;
    void Update() override;
    // Disabled 1, pressed or a click pending 2, checked 3, else 0; never hover.
    int32_t GetState() const override;
    // Toggles first, so the handler sees the new value.
    void FireClick() override;
    // Gives its argument back; nothing calls it.
    virtual bool FilterCheckedValue(bool value);
};

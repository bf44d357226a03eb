// GfGuiControl: the base of every control: the tree, geometry and transforms, hit test,
// pointer dispatch, the two drawing passes and the tick.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gf_class.h"
#include "gfx/runtime/gui/gf_gui_state.h"
#include "gfx/runtime/gui/gf_gui_state_animations.h"

class GfGuiControlSizeSource;
class GfGuiEventHandler;

// A control owns its children (drawn first to last, offered pointer events last to first).
// The tree may change from inside any walk over it (a handler, an Update, a hook): a control
// removed during a walk is unlinked at once and, when it is to be deleted, deleted once the
// outermost walk has ended; children added during a walk take part from the next one.
class GfGuiControl : public GfClass {
public:
    // bindingFlags: what a bound control takes from its element.
    static constexpr int32_t kBindPosition = 1;
    static constexpr int32_t kBindSize = 2;
    static constexpr int32_t kBindRotation = 4;
    static constexpr int32_t kBindColor = 8;

    bool enabled = true;  // children receive pointer events only while it is set
    bool visible = true;
    bool inputEnabled = false;  // the control itself takes pointer events
    bool visibleByBinding = true;
    GfGuiControl* parent = nullptr;
    GfList<GfGuiControl*> children;  // owned
    GfString_c name;
    GfTransform2D parentWorld;  // the parent's world at the last transform update
    GfTransform2D local;
    GfTransform2D world;                   // parentWorld after local
    GfGuiEventHandler* handler = nullptr;  // not owned
    GfString_c bindingElement;  // layer of the parent's main animation this control follows
    int32_t bindingFlags = 0;
    GfVec2 bindingOffset;
    GfVec2 origin;  // the point of the control placed at `position`
    GfVec2 pivot;   // rotation centre, in unscaled local units
    GfVec2 position;
    GfVec2 size;
    int32_t alignH = kGfGuiAlignStart;
    int32_t alignV = kGfGuiAlignStart;
    float rotation = 0.0f;  // degrees
    GfVec2 scale{1.0f, 1.0f};
    bool excludedFromLayout = false;
    GfRect localRect;  // (0, 0, width, height) as of the last transform update
    GfGuiControlSizeSource* sizeSource = nullptr;       // owned
    GfArray<GfGuiStateAnimations*> stateAnimationSets;  // every table advanced at each tick
    GfGuiStateAnimations mainAnimations;
    GfGuiColorSet tints{true};
    GfGuiColorSet fillColors{false};
    GfGuiColorSet frameColors{false};
    GfColorRGBA defaultTint = kGfGuiWhite;  // multiplied into every animation tint
    GfGuiStateAnimations overlayAnimations;
    GfGuiColorSet overlayTints{true};

    GfGuiControl(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV);
    GfGuiControl(int32_t alignH, int32_t alignV);
    // Deletes the children and what the control owns. A control still attached leaves its
    // parent first, so the parent never holds a dead child.
    ~GfGuiControl() override;

    // Null when it cannot be allocated.
    static GfGuiControl* Create(const GfVec2i& position, const GfVec2i& size, int32_t alignH,
                                int32_t alignV);

    // --- Engine entries and hooks ---
    virtual void Tick();
    virtual void Render();
    virtual void RenderOverlay();
    // Disabling or hiding first releases whatever the subtree holds pressed, with a pointer-up
    // that hits nothing: no click follows.
    virtual void SetEnabled(bool value);
    virtual bool IsEnabled() const { return enabled; }
    virtual void SetVisible(bool value);
    virtual bool IsVisible() const { return visible && visibleByBinding; }
    virtual void SetInputEnabled(bool value) { inputEnabled = value; }
    virtual bool IsInputEnabled() const { return inputEnabled; }
    virtual void OnChildAdded(GfGuiControl* /*child*/) {}
    virtual void OnChildRemoved(GfGuiControl* /*child*/) {}
    // When the control gets a parent.
    virtual void OnAttached() {}
    // Background fill and outline, then the main state animation.
    virtual void Draw();
    virtual void DrawOverlay();
    virtual void PreDraw() {}
    virtual void PostDraw() {}
    // Runs first in Tick.
    virtual void Update() {}
    // Local points, truncated toward zero; true when the control took the event.
    virtual bool OnPointerDown(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) {
        return false;
    }
    virtual bool OnPointerUp(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) { return false; }
    virtual bool OnPointerMove(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) {
        return false;
    }
    // 1 when disabled, else 0.
    virtual int32_t GetState() const;
    // For controls that outlive an emptying of the image and clip caches: before it, this
    // control and every one below it let go of what they took from the caches; after it they
    // take it again, through the caches and aliases as they are then. A state made from a
    // path (GfGuiStateAnimations::SetState) comes back by itself; a control that filled a
    // player or an image table by hand refills it in ReloadGraphics, or shows without it.
    virtual void ReleaseGraphics();
    virtual void ReloadGraphics();

    // --- Tree; null children are ignored ---
    void AddChild(GfGuiControl* child);
    // Before `before`; nothing when `before` is not a child. A null `before` appends.
    void InsertChild(GfGuiControl* child, GfGuiControl* before);
    // Unlinks the child; the caller owns it from then on.
    void RemoveChild(GfGuiControl* child);
    // Unlinks the child and deletes it, at once or, during a walk, when the walk ends.
    void RemoveAndDeleteChild(GfGuiControl* child);

    // --- Geometry; the setters take effect at the next UpdateTransforms ---
    void SetPosition(const GfVec2& value) { position = value; }
    void SetSize(const GfVec2& value) { size = value; }
    void SetAlignment(int32_t h, int32_t v) {
        alignH = h;
        alignV = v;
    }
    GfVec2 GetTopLeft() const;
    GfRect GetBounds() const;
    // Strictly inside localRect: a point on an edge does not hit.
    bool HitTest(float x, float y) const;
    void UpdateTransforms();
    void ComputeLocalTransform();
    // A screen point in this control's local units.
    GfVec2 ToLocal(int32_t x, int32_t y) const;

    // --- Pointer entries, with screen points; true when a control took the event ---
    bool DispatchPointerDown(int32_t x, int32_t y, bool secondButton);
    bool DispatchPointerMove(int32_t x, int32_t y, bool secondButton);
    bool DispatchPointerUp(int32_t x, int32_t y, bool secondButton);

    // --- State visuals, drawn into a rectangle for the current state, leaving the colour
    // and transform as they were ---
    void DrawStateAnimation(const GfGuiStateAnimations& animations, const GfGuiColorSet& colors,
                            const GfRect& rect);
    void DrawStateAnimation(const GfGuiStateAnimations& animations, const GfGuiColorSet& colors) {
        DrawStateAnimation(animations, colors, localRect);
    }
    // source: a region in the image's pixels, or null for the whole image.
    void DrawStateImage(const GfGuiImageSet& images, const GfGuiColorSet& colors,
                        const GfRect& rect, const GfRect* source = nullptr);
    // fraction: a region as fractions of the image's size, or null for the whole image.
    void DrawStateImagePart(const GfGuiImageSet& images, const GfGuiColorSet& colors,
                            const GfRect& rect, const GfRect* fraction);
    void DrawFillAndFrame(const GfGuiColorSet& fill, const GfGuiColorSet& frame,
                          const GfRect& rect);

    // --- Size sources and binding ---
    void SetSizeFromAnimation(const GfGuiStateAnimations* animations);
    void SetSizeFromImage(const GfGuiImageSet* images);
    void SetBinding(const char* element, int32_t flags, const GfVec2& offset);
    // Follows the bound element of the parent's main animation (Tick runs it).
    void ApplyBinding();

    // True while some GUI walk is running (deletions wait for its end).
    static bool IsWalking();

protected:
    // The release of disabling and hiding, for the control itself: a pointer-up at a point
    // that hits nothing. Buttons also drop a click not yet reported.
    virtual void CancelPointer();

private:
    friend class GfGuiChildSnapshot;

    uint32_t childrenVersion = 0;  // changes at every removal of a child

    void Attach(GfGuiControl* child);
    // Render (the normal pass) or RenderOverlay.
    void RenderPass(bool overlay);
    // DispatchPointerUp (up) or DispatchPointerMove.
    bool DispatchUnchecked(bool up, int32_t x, int32_t y, bool secondButton);
    void ReleasePointers();
};

// GfGuiControl: tree, transforms, hit test, dispatch, drawing passes and tick, with walks
// that survive the tree changing under them.
#include "gfx/runtime/gui/gf_gui_control.h"

#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gui/gf_gui_size_source.h"

namespace {

// Walks in progress, over every GUI tree; deletions asked for meanwhile wait in gDeferred.
int32_t gWalkDepth = 0;
GfArray<GfGuiControl*> gDeferred;

void DeleteDeferred() {
    // A deleted control's destructor may defer nothing (no walk runs), but take the list
    // first all the same: deleting must never read the array while it changes.
    while (gDeferred.count > 0) {
        GfArray<GfGuiControl*> batch;
        batch = gDeferred;
        gDeferred.count = 0;
        for (GfGuiControl* control : batch) {
            delete control;
        }
    }
}

bool IsDeferred(const GfGuiControl* control) {
    for (const GfGuiControl* waiting : gDeferred) {
        if (waiting == control) {
            return true;
        }
    }
    return false;
}

// Marks a walk for its lifetime; the end of the outermost one deletes what was deferred.
class WalkScope {
public:
    WalkScope() { ++gWalkDepth; }
    ~WalkScope() {
        if (--gWalkDepth == 0) {
            DeleteDeferred();
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

void SetCanvasTransform(const GfTransform2D& transform) {
    if (GfCanvas* canvas = GfCanvas::Get()) {
        canvas->SetTransform(transform);
    }
}

// A local point that no control's rectangle holds: HitTest needs 0 < x.
constexpr int32_t kNowhere = INT32_MIN;

}  // namespace

// The children as they were when a walk began. A child that has left since is skipped, found
// by comparing pointers only, so a child deleted meanwhile is never read.
class GfGuiChildSnapshot {
public:
    explicit GfGuiChildSnapshot(const GfGuiControl& owner)
        : owner_(owner), version_(owner.childrenVersion) {
        for (GfListIterator<GfGuiControl*> it(owner.children); !it.IsAtEnd(); it.Next()) {
            if (count_ < kInline) {
                inline_[count_++] = it.GetCurrent();
            } else if (overflow_.PushBack(it.GetCurrent()) > 0) {
                ++count_;
            }
        }
    }
    GfGuiChildSnapshot(const GfGuiChildSnapshot&) = delete;
    GfGuiChildSnapshot& operator=(const GfGuiChildSnapshot&) = delete;

    int32_t Count() const { return count_; }
    // The child at a snapshot position, or null when it is no longer a child of the owner.
    GfGuiControl* Get(int32_t index) const {
        GfGuiControl* child = index < kInline ? inline_[index] : overflow_.items[index - kInline];
        if (owner_.childrenVersion == version_) {
            return child;  // nothing left since the snapshot
        }
        for (GfListIterator<GfGuiControl*> it(owner_.children); !it.IsAtEnd(); it.Next()) {
            if (it.GetCurrent() == child) {
                return child;
            }
        }
        return nullptr;
    }

private:
    static constexpr int32_t kInline = 16;  // children held without an allocation

    const GfGuiControl& owner_;
    uint32_t version_;
    GfGuiControl* inline_[kInline] = {};
    GfArray<GfGuiControl*> overflow_;
    int32_t count_ = 0;
};

namespace {

// Every child still there, first to last.
template <typename Visit>
void ForEachChild(const GfGuiControl& owner, Visit visit) {
    GfGuiChildSnapshot snapshot(owner);
    for (int32_t i = 0; i < snapshot.Count(); ++i) {
        if (GfGuiControl* child = snapshot.Get(i)) {
            visit(child);
        }
    }
}

// Offers an event to the children still there, topmost (last) first, until one takes it.
template <typename Offer>
bool AnyChildTakes(const GfGuiControl& owner, Offer offer) {
    GfGuiChildSnapshot snapshot(owner);
    for (int32_t i = snapshot.Count() - 1; i >= 0; --i) {
        GfGuiControl* child = snapshot.Get(i);
        if (child != nullptr && offer(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GfGuiControl::GfGuiControl(const GfVec2& position, const GfVec2& size, int32_t alignH,
                           int32_t alignV)
    : position(position), size(size), alignH(alignH), alignV(alignV) {
    AddClassName("GfGuiControl");
    mainAnimations.SetOwner(this);
    overlayAnimations.SetOwner(this);
    // localRect is right from the start: a control hit-tests, and a layout lays out in its
    // own size, before its first tick.
    UpdateTransforms();
}

GfGuiControl::GfGuiControl(int32_t alignH, int32_t alignV)
    : GfGuiControl(GfVec2(), GfVec2(), alignH, alignV) {}

GfGuiControl::~GfGuiControl() {
    if (parent != nullptr) {
        parent->RemoveChild(this);
    }
    while (children.Last()) {
        GfGuiControl* child = children.GetCurrent();
        children.RemoveCurrent();
        ++childrenVersion;
        if (child != nullptr) {
            child->parent = nullptr;
            delete child;
        }
    }
    delete sizeSource;
    sizeSource = nullptr;
}

GfGuiControl* GfGuiControl::Create(const GfVec2i& position, const GfVec2i& size, int32_t alignH,
                                   int32_t alignV) {
    return new (std::nothrow) GfGuiControl(position.ToVec2(), size.ToVec2(), alignH, alignV);
}

bool GfGuiControl::IsWalking() {
    return gWalkDepth > 0;
}

// --- Tree ---

void GfGuiControl::Attach(GfGuiControl* child) {
    // A control lives in one list only: one held elsewhere leaves that parent first.
    if (child->parent != nullptr) {
        child->parent->RemoveChild(child);
    }
    child->parent = this;
    child->OnAttached();
}

namespace {

// A control may not become its own descendant.
bool IsSelfOrAncestor(const GfGuiControl* control, const GfGuiControl* of) {
    for (const GfGuiControl* c = of; c != nullptr; c = c->parent) {
        if (c == control) {
            return true;
        }
    }
    return false;
}

}  // namespace

void GfGuiControl::AddChild(GfGuiControl* child) {
    if (child == nullptr || IsSelfOrAncestor(child, this)) {
        return;
    }
    Attach(child);
    children.PushBack(child);
    OnChildAdded(child);
    UpdateTransforms();
}

void GfGuiControl::InsertChild(GfGuiControl* child, GfGuiControl* before) {
    if (before == nullptr) {
        AddChild(child);
        return;
    }
    if (child == nullptr || child == before || IsSelfOrAncestor(child, this) ||
        !children.Contains(before)) {
        return;
    }
    Attach(child);
    // OnAttached may have moved the cursor, or even `before`.
    if (children.Contains(before)) {
        children.InsertBeforeCursor(child);
    } else {
        children.PushBack(child);
    }
    OnChildAdded(child);
    UpdateTransforms();
}

void GfGuiControl::RemoveChild(GfGuiControl* child) {
    if (child == nullptr || !children.Contains(child)) {
        return;
    }
    children.RemoveCurrent();
    ++childrenVersion;
    child->parent = nullptr;
    OnChildRemoved(child);
}

void GfGuiControl::RemoveAndDeleteChild(GfGuiControl* child) {
    if (child == nullptr) {
        return;
    }
    RemoveChild(child);
    if (gWalkDepth == 0) {
        delete child;
    } else if (!IsDeferred(child)) {
        // Some walk may still stand on it (its own handler, a caller up the stack).
        if (gDeferred.PushBack(child) < 0) {
            // Without room to remember it, leaking is the safe choice.
            return;
        }
    }
}

// --- Geometry ---

GfVec2 GfGuiControl::GetTopLeft() const {
    return GfVec2(position.x + GfGuiAlignOffset(alignH, size.x) - origin.x,
                  position.y + GfGuiAlignOffset(alignV, size.y) - origin.y);
}

GfRect GfGuiControl::GetBounds() const {
    const GfVec2 topLeft = GetTopLeft();
    return GfRect(topLeft.x, topLeft.y, size.x, size.y);
}

bool GfGuiControl::HitTest(float x, float y) const {
    return localRect.x < x && x < localRect.x + localRect.w && localRect.y < y &&
           y < localRect.y + localRect.h;
}

void GfGuiControl::ComputeLocalTransform() {
    localRect = GfRect(0.0f, 0.0f, size.x, size.y);
    const GfTransform2D scaling = GfTransform2D::Scaling(scale.x, scale.y);
    GfTransform2D turning;
    turning.SetRotationAbout(rotation * kGfDegToRad, GfVec2(pivot.x * scale.x, pivot.y * scale.y));
    local = GfTransform2D::Translation(GetTopLeft()).After(turning.After(scaling));
}

void GfGuiControl::UpdateTransforms() {
    ComputeLocalTransform();
    parentWorld = parent != nullptr ? parent->world : GfTransform2D();
    world = parentWorld.After(local);
    // No hook runs here, so the list cannot change under this walk.
    for (GfListIterator<GfGuiControl*> it(children); !it.IsAtEnd(); it.Next()) {
        if (it.GetCurrent() != nullptr) {
            it.GetCurrent()->UpdateTransforms();
        }
    }
}

GfVec2 GfGuiControl::ToLocal(int32_t x, int32_t y) const {
    return world.Inverse().Apply(GfVec2(static_cast<float>(x), static_cast<float>(y)));
}

// --- Pointer dispatch ---

bool GfGuiControl::DispatchPointerDown(int32_t x, int32_t y, bool secondButton) {
    if (!IsVisible()) {
        return false;
    }
    WalkScope walk;
    if (IsEnabled() && AnyChildTakes(*this, [=](GfGuiControl* child) {
            return child->DispatchPointerDown(x, y, secondButton);
        })) {
        return true;
    }
    const GfVec2 point = ToLocal(x, y);
    if (!inputEnabled || !HitTest(point.x, point.y)) {
        return false;
    }
    if (!IsEnabled()) {
        return true;  // a disabled control that takes input swallows presses on it
    }
    return OnPointerDown(GfTruncToInt(point.x), GfTruncToInt(point.y), secondButton);
}

bool GfGuiControl::DispatchPointerMove(int32_t x, int32_t y, bool secondButton) {
    return DispatchUnchecked(false, x, y, secondButton);
}

bool GfGuiControl::DispatchPointerUp(int32_t x, int32_t y, bool secondButton) {
    return DispatchUnchecked(true, x, y, secondButton);
}

// Moves and releases go to every visible, input-taking control of an enabled chain, topmost
// first, until one takes it: each control decides itself whether the point concerns it.
bool GfGuiControl::DispatchUnchecked(bool up, int32_t x, int32_t y, bool secondButton) {
    if (!IsVisible()) {
        return false;
    }
    WalkScope walk;
    if (IsEnabled() && AnyChildTakes(*this, [=](GfGuiControl* child) {
            return child->DispatchUnchecked(up, x, y, secondButton);
        })) {
        return true;
    }
    if (!inputEnabled) {
        return false;
    }
    const GfVec2 point = ToLocal(x, y);
    const int32_t lx = GfTruncToInt(point.x);
    const int32_t ly = GfTruncToInt(point.y);
    return up ? OnPointerUp(lx, ly, secondButton) : OnPointerMove(lx, ly, secondButton);
}

void GfGuiControl::CancelPointer() {
    OnPointerUp(kNowhere, kNowhere, false);
}

// Every input-taking control of the subtree lets go, whatever its flags: none is left
// holding a press that no release can reach any more.
void GfGuiControl::ReleasePointers() {
    WalkScope walk;
    // Topmost first, as a release would go; none takes it from the others.
    AnyChildTakes(*this, [](GfGuiControl* child) {
        child->ReleasePointers();
        return false;
    });
    if (inputEnabled) {
        CancelPointer();
    }
}

void GfGuiControl::SetEnabled(bool value) {
    if (enabled && !value) {
        ReleasePointers();
    }
    enabled = value;
}

void GfGuiControl::SetVisible(bool value) {
    if (visible && !value) {
        ReleasePointers();
    }
    visible = value;
}

int32_t GfGuiControl::GetState() const {
    return IsEnabled() ? kGfGuiStateNormal : kGfGuiStateDisabled;
}

// --- Drawing passes and tick ---

void GfGuiControl::RenderPass(bool overlay) {
    if (!IsVisible()) {
        return;
    }
    WalkScope walk;
    GfAutoBackupColor keepColor;
    SetCanvasTransform(world);
    if (overlay) {
        DrawOverlay();
    } else {
        PreDraw();
        Draw();
        PostDraw();
    }
    ForEachChild(*this, [overlay](GfGuiControl* child) {
        if (overlay) {
            child->RenderOverlay();
        } else {
            child->Render();
        }
    });
    SetCanvasTransform(parentWorld);
}

void GfGuiControl::Render() {
    RenderPass(false);
}

void GfGuiControl::RenderOverlay() {
    RenderPass(true);
}

void GfGuiControl::ReleaseGraphics() {
    WalkScope walk;
    for (int32_t i = 0; i < stateAnimationSets.count; ++i) {
        stateAnimationSets.items[i]->ReleasePlayers();
    }
    ForEachChild(*this, [](GfGuiControl* child) { child->ReleaseGraphics(); });
}

void GfGuiControl::ReloadGraphics() {
    WalkScope walk;
    for (int32_t i = 0; i < stateAnimationSets.count; ++i) {
        stateAnimationSets.items[i]->ReloadPlayers();
    }
    ForEachChild(*this, [](GfGuiControl* child) { child->ReloadGraphics(); });
}

void GfGuiControl::Tick() {
    WalkScope walk;
    Update();
    const int32_t state = GetState();
    for (int32_t i = 0; i < stateAnimationSets.count; ++i) {
        stateAnimationSets.items[i]->Advance(state);
    }
    if (sizeSource != nullptr) {
        sizeSource->Apply(this);
    }
    if (!bindingElement.IsEmpty() && parent != nullptr) {
        ApplyBinding();
    }
    UpdateTransforms();
    ForEachChild(*this, [](GfGuiControl* child) { child->Tick(); });
}

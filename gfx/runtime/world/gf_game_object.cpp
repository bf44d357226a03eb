// Game objects: tick and render, timers and tasks walked so that they may add and remove
// one another, transforms, removal from groups, parents and physics.
#include "gfx/runtime/world/gf_game_object.h"

#include <new>

#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/world/gf_game_object_group.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "gfx/runtime/world/gf_physics_world.h"

namespace {

// Keeps drawing upright in a world whose y axis points up.
const GfTransform2D kMirrorY(1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);

}  // namespace

// The player keeps this object as its owner, a pointer the destructor clears before dropping the
// object's one reference.
GfGameObject::GfGameObject() : player(new GfAnimationPlayer(this)) {
    AddClassName("GfGameObject");
    children.growStep = 4;
}

GfGameObject::~GfGameObject() {
    if (!removed) {
        // OnRemove is not called on this path; only the links and the body are undone.
        Unlink();  // deleted without its world: nothing may keep pointing here
    }
    // Both arrays are freed directly, not through Sweep, because entries that were never flagged
    // as removed must go too.
    for (Timer* timer : timers) {
        delete timer;
    }
    for (const TaskEntry& entry : tasks) {
        delete entry.task;
    }
    // Someone else may still hold the player: it must not read a gone owner.
    player->SetOwner(nullptr);
    player->Release();
}

// --- Identity, life and removal ---

void GfGameObject::SetWorld(GfGameWorld* newWorld, int32_t z, GfDraw* draw) {
    world = newWorld;
    layerZ = z;
    layerDraw = draw;
}

void GfGameObject::SetName(const char* text) {
    // Passing the object's own name skips the assignment, which would otherwise read from the
    // string it is overwriting. Null becomes an empty name.
    if (text != name.c_str()) {
        name = text != nullptr ? text : "";
    }
    nameHash = GfHashString(name.c_str());
}

void GfGameObject::Kill() {
    if (dead) {
        return;
    }
    // Set before the hook, so an OnKill that calls Kill again returns at once. The links stay in
    // place until Remove.
    dead = true;
    OnKill();
}

void GfGameObject::Remove() {
    if (removed) {
        return;
    }
    // The hook runs before Unlink, so it can still use the groups, parent, children and body.
    OnRemove();
    Unlink();
    removed = true;
}

void GfGameObject::Unlink() {
    // Takes the first entry until none is left instead of walking by index, since OnMemberRemoved
    // may change the list. Both sides of the link are gone before the group is told.
    while (groups.count > 0) {
        GfGameObjectGroup* group = groups.items[0];
        GfTakeOutFirst(groups, group);
        GfTakeOutFirst(group->members, this);
        group->OnMemberRemoved(this);
    }
    if (parent != nullptr) {
        GfTakeOutFirst(parent->children, this);
        parent = nullptr;
    }
    // The array is emptied first: a child's hook may reach back here.
    GfArray<GfGameObject*> leaving;
    leaving = children;
    children.count = 0;
    for (GfGameObject* child : leaving) {
        child->OnParentRemoved();
    }
    // The body belongs to the world's physics, so without a world or its physics the pointer is
    // only dropped.
    if (body != nullptr && world != nullptr && world->GetPhysics() != nullptr) {
        world->GetPhysics()->DestroyBody(body);
    }
    body = nullptr;
}

void GfGameObject::OnParentRemoved() {
    parent = nullptr;
    if (dieWithParent && !dead) {
        Kill();
    }
}

GfRect GfGameObject::GetBounds() const {
    GfRect local(0.0f, 0.0f, size.x, size.y);
    if (player->GetCurrent() != nullptr) {
        local = player->GetLocalBounds();
        if (world != nullptr && world->IsFlipY()) {
            // The player's rectangle has y pointing down, so it is mirrored about the origin: y 10
            // with height 20 covers 10 to 30 and becomes y -30, covering -30 to -10.
            local.y = -(local.y + local.h);
        }
    }
    const GfVec2 a = transform.worldMatrix.Apply(GfVec2(local.x, local.y));
    const GfVec2 b = transform.worldMatrix.Apply(GfVec2(local.x + local.w, local.y + local.h));
    // Rotation or a negative scale can swap the corners, so the smaller and larger values are
    // picked per axis: (5, -10) and (15, -30) give left 5, top -30, width 10, height 20.
    const float left = GfMin(a.x, b.x);
    const float top = GfMin(a.y, b.y);
    return GfRect(left, top, (a.x > b.x ? a.x : b.x) - left, (a.y > b.y ? a.y : b.y) - top);
}

void GfGameObject::SetLifetime(float seconds) {
    // Kept in whole milliseconds, so 1.5 seconds is stored as 1500. Calling it again restarts the
    // countdown.
    lifetimeMs = GfTruncToInt(seconds * 1000.0f);
    lifetimeOn = true;
}

void GfGameObject::SetState(int32_t id, const GfGameObjectState::Handler& draw,
                            const GfGameObjectState::Handler& update,
                            const GfGameObjectState::Handler& enter,
                            const GfGameObjectState::Handler& exit) {
    state.Set(id, draw, update, enter, exit);
}

// --- Parent ---

bool GfGameObject::Attach(GfGameObject* newParent, const char* point, GfAttachMode mode,
                          bool dieWithParentToo) {
    if (newParent == nullptr) {
        Detach();
        return true;
    }
    // Starting at newParent itself also refuses attaching an object to itself.
    for (const GfGameObject* above = newParent; above != nullptr; above = above->parent) {
        if (above == this) {
            return false;  // a loop would tick and transform forever
        }
    }
    // Attaching again to the same parent only updates the point, mode and flag, so the child is
    // never listed twice.
    if (newParent != parent) {
        // The new link is made before the old one is cut, so a failed push leaves the object
        // attached as it was.
        if (newParent->children.PushBack(this) < 0) {
            return false;
        }
        Detach();
        parent = newParent;
    }
    attachPoint = point != nullptr ? point : "";
    attachMode = mode;
    dieWithParent = dieWithParentToo;
    return true;
}

// The position is not converted: numbers that were relative to a followed parent are read as world
// coordinates from the next tick. OnParentRemoved is not called.
void GfGameObject::Detach() {
    if (parent != nullptr) {
        GfTakeOutFirst(parent->children, this);
        parent = nullptr;
    }
}

// --- Timers and tasks ---

bool GfGameObject::AddTimer(float period, const GfDelegate<bool>& callback) {
    Timer* timer = new (std::nothrow) Timer;
    if (timer == nullptr) {
        return false;
    }
    timer->period = period;
    timer->callback = callback;
    if (timers.PushBack(timer) < 0) {
        delete timer;
        return false;
    }
    return true;
}

bool GfGameObject::RemoveTimer(const GfDelegate<bool>& callback) {
    for (Timer* timer : timers) {
        if (!timer->removed && timer->callback.Equals(callback)) {
            // Only flagged here, because a callback may remove its own timer while it runs. Sweep
            // deletes it now, or at the end of the outermost walk.
            timer->removed = true;
            Sweep();
            return true;
        }
    }
    return false;
}

int32_t GfGameObject::GetTimerCount() const {
    int32_t count = 0;
    for (const Timer* timer : timers) {
        count += timer->removed ? 0 : 1;
    }
    return count;
}

bool GfGameObject::AddTask(GfTask* task) {
    if (task == nullptr) {
        return false;
    }
    TaskEntry entry;
    entry.task = task;
    if (tasks.PushBack(entry) < 0) {
        // Ownership passes even on failure, so the caller must not use or delete the task after
        // this returns false.
        delete task;
        return false;
    }
    return true;
}

bool GfGameObject::RemoveTask(GfTask* task) {
    for (TaskEntry& entry : tasks) {
        if (!entry.removed && entry.task == task) {
            entry.removed = true;
            Sweep();
            return true;
        }
    }
    return false;
}

int32_t GfGameObject::GetTaskCount() const {
    int32_t count = 0;
    for (const TaskEntry& entry : tasks) {
        // Entries removed during a walk stay in the array until Sweep, so they are left out of the
        // count.
        count += entry.removed ? 0 : 1;
    }
    return count;
}

void GfGameObject::RunTimers(float dt) {
    // A counter and not a flag, so that a walk started inside another cannot let Sweep free
    // entries the outer one still uses.
    ++walking;
    // By index with the count read again: callbacks may add and remove timers.
    for (int i = 0; i < timers.count; ++i) {
        Timer* timer = timers.items[i];
        // The removed test comes first, so a timer removed earlier in this walk no longer fires. A
        // timer fires at most once per walk, however large dt is. One added by a callback is
        // reached in the same walk.
        if (!timer->removed && timer->task.Update(dt, timer->period) && !timer->callback.Invoke()) {
            timer->removed = true;
        }
    }
    --walking;
    Sweep();
}

void GfGameObject::RunTasks(float dt) {
    ++walking;
    for (int i = 0; i < tasks.count; ++i) {
        if (tasks.items[i].removed) {
            continue;
        }
        // The task pointer is copied and the entry indexed again afterwards, because an update
        // that adds tasks may move the array's storage. The task itself stays valid, as deletion
        // waits for Sweep.
        GfTask* task = tasks.items[i].task;
        // A task already finished before its turn is retired without another update and without
        // telling its listener.
        if (!task->finished) {
            task->Update(dt);
            if (task->finished && task->listener != nullptr) {
                task->listener->OnTaskFinished(task);
            }
        }
        if (task->finished) {
            tasks.items[i].removed = true;
        }
    }
    --walking;
    Sweep();
}

void GfGameObject::Sweep() {
    if (walking > 0) {
        return;
    }
    // Survivors are packed toward the front in their order: with A, B, C and B removed, A stays at
    // 0, C moves to 1 and the count becomes 2.
    int kept = 0;
    for (int i = 0; i < timers.count; ++i) {
        if (timers.items[i]->removed) {
            delete timers.items[i];
        } else {
            timers.items[kept++] = timers.items[i];
        }
    }
    timers.count = kept;
    kept = 0;
    for (int i = 0; i < tasks.count; ++i) {
        if (tasks.items[i].removed) {
            delete tasks.items[i].task;
        } else {
            tasks.items[kept++] = tasks.items[i];
        }
    }
    tasks.count = kept;
}

// --- Tick and render ---

void GfGameObject::Tick(float dt) {
    // A child may already have ticked this object as its parent, so a second call in the same
    // frame must do nothing.
    if (updatedThisFrame || !active) {
        return;
    }
    const bool paused = world != nullptr && world->IsPaused();
    if (!paused) {
        if (body != nullptr) {
            const float scale = world != nullptr ? world->GetPhysicsScale() : 1.0f;
            // While a body is set it overrides position and rotation on every unpaused tick. A
            // body at (2, 3) with scale 32 puts the object at (64, 96).
            transform.position = GfPhysicsWorld::GetPosition(body) * scale;
            transform.rotation = GfPhysicsWorld::GetAngle(body) * kRadiansToDegrees;
        }
        player->Update(dt);
        particles.Update(dt);
        RunTimers(dt);
        RunTasks(dt);
        // Applied after timers and tasks, so a state they set is entered in this tick. One set
        // later, in Update, waits for the next.
        state.Apply();
        state.RunUpdate();
        Update(dt);
    }
    // Runs after Update so this tick's movement shows in this frame, and also while paused so the
    // object follows a changed view.
    UpdateTransform(dt);
    if (lifetimeOn && !paused) {
        lifetimeMs += GfTruncToInt(dt * -1000.0f);
        if (lifetimeMs <= 0) {
            lifetimeOn = false;
            lifetimeMs = 0;
            Kill();
        }
    }
    updatedThisFrame = true;
}

void GfGameObject::UpdateTransform(float dt) {
    // Scaled first, then rotated, then moved, so the offset is neither scaled nor rotated by the
    // object itself.
    GfTransform2D local = GfTransform2D::Translation(transform.position + transform.offset)
                              .After(GfTransform2D::Rotation(transform.rotation * kGfDegToRad))
                              .After(GfTransform2D::Scaling(transform.scale.x, transform.scale.y));
    if (parent != nullptr) {
        // The parent's matrix must be current before it is read, whichever of the two is ticked
        // first.
        parent->Tick(dt);  // nothing when it has been ticked already
        if (attachMode != GfAttachMode::Independent) {
            GfTransform2D base = parent->transform.worldMatrix;
            GfVec2 point;
            if (!attachPoint.IsEmpty() &&
                parent->player->GetLayerPosition(attachPoint.c_str(), point)) {
                base = base.After(GfTransform2D::Translation(point))
                           .After(GfTransform2D::Rotation(
                               parent->player->GetLayerAngle(attachPoint.c_str())));
            }
            local = base.After(local);
        }
    }
    transform.worldMatrix = local;
    if (world != nullptr) {
        transform.screenMatrix = world->GetViewMatrix().After(local);
        if (world->IsFlipY()) {
            // The mirror acts on the object's own points before the world matrix, so only the
            // drawing is flipped, not its position. The world matrix stays without it, which is
            // why GetBounds mirrors the player's rectangle itself.
            transform.screenMatrix = transform.screenMatrix.After(kMirrorY);
        }
    } else {
        transform.screenMatrix = local;
    }
    transform.inverseScreenMatrix = transform.screenMatrix.Inverse();
}

void GfGameObject::Render() {
    GfCanvas* canvas = GfCanvas::Get();
    // The matrices are computed in Tick, so an object not ticked since the flag was cleared, such
    // as an inactive one, is not drawn.
    if (!visible || !updatedThisFrame || canvas == nullptr) {
        return;
    }
    const GfTransform2D savedTransform = canvas->GetTransform();
    const int32_t savedShader = canvas->GetShader();
    canvas->SetShader(shader);
    canvas->SetTransform(savedTransform.After(transform.screenMatrix));
    PreDraw();
    if (!hideAnimation) {
        player->Draw();
    }
    Draw();
    // A task's Draw may add or remove tasks, so this counts as a walk and the Sweep below frees
    // what was removed.
    ++walking;
    for (int i = 0; i < tasks.count; ++i) {
        if (!tasks.items[i].removed) {
            tasks.items[i].task->Draw();
        }
    }
    --walking;
    state.RunDraw();
    particles.Draw();
    Sweep();
    canvas->SetTransform(savedTransform);
    canvas->SetShader(savedShader);
    PostDraw();
}

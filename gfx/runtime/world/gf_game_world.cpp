// The world's update (physics, insertion, view, layers), drawing, contacts and teardown.
#include "gfx/runtime/world/gf_game_world.h"

#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_object.h"

namespace {

// target / view on one axis; 1 for a view without size, so the matrices stay finite.
float ViewScale(float screen, float view) {
    return GfIsWithin(view) ? 1.0f : screen / view;
}

}  // namespace

bool GfObjectsFilterByArea::Matches(GfGameObject* object) {
    return object != nullptr && object->GetBounds().Intersects(area);
}

GfGameWorld::GfGameWorld() {
    const GfVec2i screen = GfGetScreenSize();
    screenSize = screen.ToVec2();
    light.falloffConstant = 1.0f;
}

GfGameWorld::~GfGameWorld() {
    // An object's removal may add objects (and layers); they go too.
    while (RemoveAll()) {
    }
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        delete it.GetCurrent();
    }
    layers.Clear();
    delete physicsWorld;  // last: removed objects destroy their bodies in it
}

bool GfGameWorld::RemoveAll() {
    bool any = false;
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        GfList<GfGameObject*>& objects = it.GetCurrent()->objects;
        while (objects.First()) {
            GfGameObject* object = objects.GetCurrent();
            objects.RemoveCurrent();
            object->Remove();
            delete object;
            any = true;
        }
    }
    while (pending.First()) {
        GfGameObject* object = pending.GetCurrent().object;
        pending.RemoveCurrent();
        object->Remove();
        delete object;
        any = true;
    }
    return any;
}

// --- Contacts ---

namespace {

// Tells the object of body A (when there is one) with B as the other, then B's with A.
template <typename Tell>
void TellBoth(b2Contact* contact, Tell tell) {
    GfGameObject* a = nullptr;
    GfGameObject* b = nullptr;
    GfPhysicsWorld::GetObjects(contact, &a, &b);
    if (a != nullptr) {
        tell(a, b);
    }
    if (b != nullptr) {
        tell(b, a);
    }
}

}  // namespace

void GfGameWorld::BeginContact(b2Contact* contact) {
    TellBoth(contact, [contact](GfGameObject* self, GfGameObject* other) {
        self->OnBeginContact(other, contact);
    });
}

void GfGameWorld::EndContact(b2Contact* contact) {
    TellBoth(contact, [contact](GfGameObject* self, GfGameObject* other) {
        self->OnEndContact(other, contact);
    });
}

void GfGameWorld::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    TellBoth(contact, [contact, oldManifold](GfGameObject* self, GfGameObject*) {
        self->OnPreSolve(contact, oldManifold);
    });
}

void GfGameWorld::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    TellBoth(contact, [contact, impulse](GfGameObject* self, GfGameObject*) {
        self->OnPostSolve(contact, impulse);
    });
}

GfPhysicsWorld* GfGameWorld::CreatePhysics(const GfVec2& gravity) {
    if (physicsWorld == nullptr) {
        physicsWorld = new (std::nothrow) GfPhysicsWorld(gravity, this);
    }
    return physicsWorld;
}

// --- Layers and objects ---

void GfGameWorld::SetView(const GfVec2& worldSize, const GfRect& view, bool flip) {
    worldRect = GfRect(0.0f, 0.0f, worldSize.x, worldSize.y);
    viewRect = view;
    flipY = flip;
}

void GfGameWorld::AddObject(GfGameObject* object, int32_t z) {
    if (object == nullptr) {
        return;
    }
    Layer* layer = GetOrCreateLayer(z);
    if (layer == nullptr) {
        return;
    }
    object->SetWorld(this, z, &layer->draw);
    AddedObject record;
    record.z = z;
    record.object = object;
    pending.PushBack(record);
}

GfGameWorld::Layer* GfGameWorld::GetOrCreateLayer(int32_t z) {
    bool more = layers.First();
    while (more && layers.GetCurrent()->z < z) {
        more = layers.Next();
    }
    if (more && layers.GetCurrent()->z == z) {
        return layers.GetCurrent();
    }
    Layer* layer = new (std::nothrow) Layer;
    if (layer == nullptr) {
        return nullptr;
    }
    layer->z = z;
    layer->world = this;
    if (more) {
        layers.InsertBeforeCursor(layer);
    } else {
        layers.PushBack(layer);
    }
    return layer;
}

GfGameWorld::Layer* GfGameWorld::FindLayer(int32_t z) const {
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        if (it.GetCurrent()->z == z) {
            return it.GetCurrent();
        }
    }
    return nullptr;
}

GfGameObject* GfGameWorld::FindObject(int32_t z, GfObjectsFilter* filter) const {
    const Layer* layer = FindLayer(z);
    if (layer == nullptr || filter == nullptr) {
        return nullptr;
    }
    for (GfListIterator<GfGameObject*> it(layer->objects); !it.IsAtEnd(); it.Next()) {
        if (filter->Matches(it.GetCurrent())) {
            return it.GetCurrent();
        }
    }
    return nullptr;
}

// --- Update ---

void GfGameWorld::Update() {
    const float step = GfFrameClock::Instance().DeltaSeconds() * timeScale;
    StepPhysics(step);
    InsertPending();
    UpdateView();
    // Every flag first: a parent in a higher layer ticked through its child in a lower one
    // must not be ticked again when its own layer comes.
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        for (GfListIterator<GfGameObject*> o(it.GetCurrent()->objects); !o.IsAtEnd(); o.Next()) {
            o.GetCurrent()->ClearUpdatedThisFrame();
        }
    }
    // Layers made during the walk (by objects added meanwhile) are empty until the next
    // update, so it does not matter whether the walk meets them.
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        UpdateLayer(it.GetCurrent(), step);
    }
}

void GfGameWorld::StepPhysics(float step) {
    if (physicsWorld == nullptr) {
        return;
    }
    // Bodies are only ever destroyed outside a step: objects go after the ticks, and a body
    // destroyed from a contact callback waits for the step's end.
    physicsStepAccumulator += step;
    while (physicsStepAccumulator >= fixedStep) {
        physicsWorld->Step(fixedStep, kVelocityIterations, kPositionIterations);
        physicsStepAccumulator -= fixedStep;
    }
    physicsWorld->ClearForces();
}

void GfGameWorld::InsertPending() {
    for (bool more = pending.First(); more; more = pending.Next()) {
        AddedObject* record = pending.GetCurrentPtr();
        Layer* layer = GetOrCreateLayer(record->z);
        if (layer != nullptr) {
            layer->objects.PushBack(record->object);
            record->done = true;
        }
    }
    // Objects added from OnAdded join the list undone and wait for the next update.
    bool more = pending.First();
    while (more) {
        const AddedObject record = pending.GetCurrent();
        if (record.done) {
            more = pending.RemoveCurrent();
            record.object->OnAdded();
        } else {
            more = pending.Next();
        }
    }
}

void GfGameWorld::UpdateView() {
    const float sx = ViewScale(screenSize.x, viewRect.w);
    const float sy = ViewScale(screenSize.y, viewRect.h);
    screenScale = GfTransform2D::Translation(screenOffset).After(GfTransform2D::Scaling(sx, sy));
    viewMatrix = screenScale.After(GfTransform2D::Translation(-viewRect.x, -viewRect.y));
    if (flipY) {
        const float height = static_cast<float>(GfGetScreenSize().y);
        viewMatrix = GfTransform2D(1.0f, 0.0f, 0.0f, -1.0f, 0.0f, height).After(viewMatrix);
    }
    inverseViewMatrix = viewMatrix.Inverse();
}

void GfGameWorld::UpdateLayer(Layer* layer, float step) {
    GfList<GfGameObject*>& objects = layer->objects;
    for (GfListIterator<GfGameObject*> it(objects); !it.IsAtEnd(); it.Next()) {
        it.GetCurrent()->Tick(step);
    }
    bool more = objects.First();
    while (more) {
        GfGameObject* object = objects.GetCurrent();
        if (object->IsDead()) {
            more = objects.RemoveCurrent();  // on to the one after, which is examined next
            object->Remove();
            delete object;
        } else {
            more = objects.Next();
        }
    }
}

// --- Drawing ---

void GfGameWorld::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    const GfTransform2D saved = canvas->GetTransform();
    if (lightOn) {
        canvas->PushLight(&light);
    }
    DrawLayers();
    if (lightOn) {
        canvas->PopLight();
    }
    canvas->SetTransform(saved);
}

void GfGameWorld::DrawLayers() {
    for (GfListIterator<Layer*> it(layers); !it.IsAtEnd(); it.Next()) {
        Layer* layer = it.GetCurrent();
        layer->draw.Clear();
        for (GfListIterator<GfGameObject*> o(layer->objects); !o.IsAtEnd(); o.Next()) {
            o.GetCurrent()->Render();
        }
        layer->draw.Render();
    }
}

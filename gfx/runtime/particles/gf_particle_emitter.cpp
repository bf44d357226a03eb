// Emission timing, the particle walk with its controllers, and the stop timer.
#include "gfx/runtime/particles/gf_particle_emitter.h"

#include "gfx/core/gf_math.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"

namespace {

// Live particles are handled in runs small enough to stay in the first-level cache while
// every controller and the ageing pass over them.
constexpr int32_t kRunLength = 64;

// Clamping makes the age equal to the lifetime, which the next Update takes as expired. With
// lifetime 1.0, age 0.99 and dt 0.02 the age becomes 1.0, and the particle can still be drawn once
// before it is dropped.
void Age(GfParticle* particles, int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i) {
        GfParticle& p = particles[i];
        p.age += dt;
        if (p.age > p.lifetime) {
            p.age = p.lifetime;
        }
    }
}

}  // namespace

// The interval is cut to whole milliseconds: 60 per second gives 16 ms. A rate above 1000 gives 0,
// which leaves the cap in Update as the limit; a rate of 0 also gives 0, but Update then emits
// nothing.
GfParticleEmitter::GfParticleEmitter(uint32_t particlesPerSecond)
    : rate(particlesPerSecond),
      intervalMs(particlesPerSecond > 0 ? 1000u / particlesPerSecond : 0u) {}

GfParticleEmitter::~GfParticleEmitter() {
    delete renderer;
}

void GfParticleEmitter::StopAfter(float seconds) {
    const uint32_t whole = GfParticleSecondsToMs(seconds);
    if (whole == 0) {
        // Only emission ends; particles already alive go on being updated and drawn.
        stopped = true;
        accumulatorMs = 0;
        return;
    }
    // A timer already running keeps its deadline: StopAfter(2) followed by StopAfter(1) still
    // stops after two seconds.
    if (!stopped && !stopTimerOn) {
        stopTimerMs = whole;
        stopTimerOn = true;
    }
}

void GfParticleEmitter::SetPosition(const GfVec2& point) {
    // The first point has no predecessor, so both positions start there and no movement from the
    // origin appears.
    if (!hasPosition) {
        hasPosition = true;
        previousPosition = point;
    } else {
        previousPosition = position;
    }
    position = point;
}

void GfParticleEmitter::SetRenderer(GfParticleRenderer* newRenderer) {
    // Setting the same renderer again must not delete it. The emitter owns what it is given, and
    // null removes the old one.
    if (newRenderer != renderer) {
        delete renderer;
        renderer = newRenderer;
    }
}

GfParticleList* GfParticleEmitter::GetLayer(uint32_t key) {
    // Remembers the last layer found, since particles often arrive in a row under one key. This
    // relies on a layer keeping its address while others are inserted. A miss is not remembered.
    if (lastLayer != nullptr && lastKey == key) {
        return lastLayer;
    }
    GfParticleList* layer = layers.GetPtr(key);
    if (layer != nullptr) {
        lastKey = key;
        lastLayer = layer;
    }
    return layer;
}

void GfParticleEmitter::AddParticle(uint32_t key, const GfParticle& particle) {
    GfParticleList* layer = GetLayer(key);
    if (layer == nullptr) {
        layer = layers.Insert(key, GfParticleList(), false);
        lastKey = key;
        lastLayer = layer;
    }
    layer->push_back(particle);
}

bool GfParticleEmitter::IsEmpty() const {
    // Update empties layers without removing them, so the presence of a layer does not mean there
    // are particles.
    for (GfListIterator<Layers::Item> it(layers.Items()); !it.IsAtEnd(); it.Next()) {
        if (!it.GetCurrent().value.empty()) {
            return false;
        }
    }
    return true;
}

int32_t GfParticleEmitter::GetParticleCount() const {
    int32_t count = 0;
    for (GfListIterator<Layers::Item> it(layers.Items()); !it.IsAtEnd(); it.Next()) {
        count += static_cast<int32_t>(it.GetCurrent().value.size());
    }
    return count;
}

void GfParticleEmitter::Update(uint32_t dtMs, IParticleContainer* container,
                               GfParticleControllerManager* systemControllers) {
    // Time reaches the accumulator after the emission test, so a new emitter emits one
    // update after its first interval has gathered.
    if (!stopped && hasPosition && rate > 0) {
        int32_t emitted = 0;
        // With an interval of 16 ms and 40 ms gathered, two emissions leave 8 ms for later
        // updates.
        while (accumulatorMs >= intervalMs) {
            // This cap also ends the loop when the interval is 0, as the accumulator then never
            // shrinks.
            if (emitted == kMaxEmitsPerUpdate) {
                accumulatorMs = 0;  // a long stall is not caught up
                break;
            }
            Emit(container);
            accumulatorMs -= intervalMs;
            ++emitted;
        }
        accumulatorMs += dtMs;
    }

    const float dt = static_cast<float>(dtMs) / 1000.0f;
    UpdateControllers(dt);
    GfList<Layers::Item>& items = layers.Items();
    for (bool more = items.First(); more; more = items.Next()) {
        GfParticleList& particles = items.GetCurrentPtr()->value;
        // One pass: expired particles are dropped (the others keep their order) while the
        // survivors are gathered into runs, and each run meets every controller in turn.
        GfParticle* all = particles.data();
        const int32_t count = static_cast<int32_t>(particles.size());
        int32_t read = 0;
        int32_t kept = 0;
        while (read < count) {
            // The write position never passes the read position, so no unread particle is
            // overwritten. These pointers go into the vector's storage, so nothing may be added to
            // this layer until the resize below.
            GfParticle* run = all + kept;
            int32_t length = 0;
            for (; read < count && length < kRunLength; ++read) {
                const GfParticle& p = all[read];
                if (p.age >= p.lifetime) {
                    continue;
                }
                // Until the first expired particle, source and target are the same element and
                // need no copy.
                if (kept + length != read) {
                    run[length] = p;
                }
                // Has to happen before the controllers move the particle.
                run[length].previousPosition = run[length].position;
                ++length;
            }
            if (length == 0) {
                break;
            }
            // The emitter's own controllers go first, so the system's see their results and have
            // the last word.
            UpdateParticles(run, length, dt);
            if (systemControllers != nullptr) {
                systemControllers->UpdateParticles(run, length, dt);
            }
            // Ageing comes last, so the controllers work with the age at the start of the step.
            Age(run, length, dt);
            kept += length;
        }
        particles.resize(static_cast<size_t>(kept));
    }

    if (stopTimerOn) {
        // Testing before subtracting keeps the unsigned value from wrapping. With 16 ms left, a 16
        // ms update leaves 0 and the next non-zero one stops the emitter. As this follows the
        // emission, the update in which the time runs out may still emit.
        if (stopTimerMs < dtMs) {
            stopped = true;
            stopTimerOn = false;
        } else {
            stopTimerMs -= dtMs;
        }
    }
}

void GfParticleEmitter::Draw() {
    if (renderer == nullptr) {
        return;
    }
    for (GfListIterator<Layers::Item> it(layers.Items()); !it.IsAtEnd(); it.Next()) {
        const GfParticleList& particles = it.GetCurrent().value;
        if (!particles.empty()) {
            renderer->Draw(particles);
        }
    }
}

// Systems step their controllers, then their emitters; managers step and draw their systems.
#include "gfx/runtime/particles/gf_particle_system.h"

#include "gfx/core/gf_math.h"
#include "gfx/runtime/particles/gf_particle_emitter.h"

// Advances and draws particle systems: a manager passes each call to its systems, and a system to
// its emitters. Both own what they hold and delete it in their destructors. Time enters in seconds
// and is stepped in whole milliseconds, through the same Step for live updates and prewarming. A
// system counts as finished only when its emitters are both stopped and empty.
GfParticleSystem::GfParticleSystem(GfParticleEmitter* emitter, GfParticleRenderer* renderer) {
    if (emitter == nullptr) {
        return;
    }
    // A negative result means the emitter was not stored; since ownership has already passed here,
    // it is deleted at once.
    if (emitters.PushBack(emitter) < 0) {
        delete emitter;
        return;
    }
    emitter->SetRenderer(renderer);
}

GfParticleSystem::~GfParticleSystem() {
    for (GfParticleEmitter* emitter : emitters) {
        delete emitter;
    }
}

void GfParticleSystem::Update(float dt) {
    // The fraction cut off is not carried to the next call: 0.0167 s steps 16 ms.
    Step(GfParticleSecondsToMs(dt));
}

void GfParticleSystem::Step(uint32_t ms) {
    // Runs before the emitters, which receive this system below and age their particles through
    // its controllers.
    UpdateControllers(static_cast<float>(ms) / 1000.0f);
    for (GfParticleEmitter* emitter : emitters) {
        emitter->SetPosition(GfVec2(0.0f, 0.0f));
        // The emitter is also its own container, so new particles land in its own layers.
        emitter->Update(ms, emitter, this);
    }
}

void GfParticleSystem::Prewarm(float seconds) {
    // Written as a negation so that NaN is turned away as well.
    if (!(seconds > 0.0f)) {
        return;
    }
    // 1 second gives 3 steps, 990 ms in all; anything under 0.33 gives none. The divisor has to
    // stay in line with kPrewarmStepMs.
    const int32_t steps = GfTruncToInt(seconds / 0.33f);
    for (int32_t i = 0; i < steps; ++i) {
        Step(kPrewarmStepMs);
    }
}

void GfParticleSystem::Draw() {
    for (GfParticleEmitter* emitter : emitters) {
        emitter->Draw();
    }
}

bool GfParticleSystem::AreAllEmittersEmpty() const {
    for (const GfParticleEmitter* emitter : emitters) {
        if (!emitter->IsEmpty()) {
            return false;
        }
    }
    return true;
}

bool GfParticleSystem::AreAllEmittersStopped() const {
    for (const GfParticleEmitter* emitter : emitters) {
        if (!emitter->IsStopped()) {
            return false;
        }
    }
    return true;
}

GfParticleSystemManager::~GfParticleSystemManager() {
    for (GfParticleSystem* system : systems) {
        delete system;
    }
}

GfParticleSystem* GfParticleSystemManager::AddSystem(GfParticleSystem* system) {
    if (system == nullptr) {
        return nullptr;
    }
    // On failure the caller's pointer is already deleted, so only the returned one may be used.
    if (systems.PushBack(system) < 0) {
        delete system;
        return nullptr;
    }
    return system;
}

void GfParticleSystemManager::Update(float dt) {
    for (GfParticleSystem* system : systems) {
        system->Update(dt);
    }
}

void GfParticleSystemManager::Draw() {
    for (GfParticleSystem* system : systems) {
        system->Draw();
    }
}

bool GfParticleSystemManager::IsAnyAlive() const {
    for (const GfParticleSystem* system : systems) {
        for (int32_t i = 0; i < system->GetEmitterCount(); ++i) {
            const GfParticleEmitter* emitter = system->GetEmitter(i);
            // Either condition is enough: a stopped emitter may still have particles to age, and a
            // running one may not have made its first yet.
            if (!emitter->IsStopped() || !emitter->IsEmpty()) {
                return true;
            }
        }
    }
    return false;
}

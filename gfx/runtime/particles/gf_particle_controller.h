// GfParticleController: a named behaviour applied to particles every step, and the manager
// that owns a list of them (the base of emitters and systems).
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/runtime/particles/gf_particle.h"

class GfParticleController {
public:
    static constexpr int32_t kMaxNameLength = 31;  // characters; longer names are cut

    explicit GfParticleController(const char* name);
    virtual ~GfParticleController() = default;
    GfParticleController(const GfParticleController&) = delete;
    GfParticleController& operator=(const GfParticleController&) = delete;

    // Once per step of its owner, before any particle is visited.
    virtual void Update(float dt);
    virtual void UpdateParticle(GfParticle& particle, float dt) = 0;
    // Every particle of a run, in order. Particles are independent of one another, so the
    // owner may run each controller over all of its particles in turn; the kinds of the
    // engine override this with the same maths in one loop.
    virtual void UpdateParticles(GfParticle* particles, int32_t count, float dt);

    const char* GetName() const { return name; }
    uint32_t GetNameHash() const { return nameHash; }

private:
    char name[kMaxNameLength + 1];
    uint32_t nameHash;
};

// Owns its controllers and applies them in the order they were added.
class GfParticleControllerManager {
public:
    GfParticleControllerManager() = default;
    virtual ~GfParticleControllerManager();
    GfParticleControllerManager(const GfParticleControllerManager&) = delete;
    GfParticleControllerManager& operator=(const GfParticleControllerManager&) = delete;

    // Takes ownership; a controller that cannot be stored is deleted. Null is ignored.
    void AddController(GfParticleController* controller);
    int32_t GetControllerCount() const { return controllers.count; }
    GfParticleController* GetController(int32_t index) const { return controllers.items[index]; }

    // GfParticleController::Update on each, in order.
    void UpdateControllers(float dt);
    // Each controller in order over the whole run.
    void UpdateParticles(GfParticle* particles, int32_t count, float dt);

private:
    GfArray<GfParticleController*> controllers;  // owned
};

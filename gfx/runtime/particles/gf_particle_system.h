// GfParticleSystem: emitters with the controllers shared by all their particles; and
// GfParticleSystemManager, the systems of one game object.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/runtime/particles/gf_particle_controller.h"

class GfParticleEmitter;
class GfParticleRenderer;

// Its own controllers (the base) act on the particles of every emitter. Systems stay at the
// origin: every step hands each emitter the position (0, 0).
class GfParticleSystem : public GfParticleControllerManager {
public:
    static constexpr uint32_t kPrewarmStepMs = 330;

    // Owns the emitter (null: none), which receives the renderer.
    GfParticleSystem(GfParticleEmitter* emitter, GfParticleRenderer* renderer);
    ~GfParticleSystem() override;

    // One step of dt seconds, truncated to whole milliseconds (a negative dt is 0).
    void Update(float dt);
    void Step(uint32_t ms);
    // trunc(seconds / 0.33) steps of 330 ms at once; nothing for a negative time.
    void Prewarm(float seconds);
    void Draw();

    // True when there are no emitters.
    bool AreAllEmittersEmpty() const;
    bool AreAllEmittersStopped() const;
    int32_t GetEmitterCount() const { return emitters.count; }
    GfParticleEmitter* GetEmitter(int32_t index) const { return emitters.items[index]; }

private:
    GfArray<GfParticleEmitter*> emitters;  // owned
};

class GfParticleSystemManager {
public:
    GfParticleSystemManager() = default;
    virtual ~GfParticleSystemManager();
    GfParticleSystemManager(const GfParticleSystemManager&) = delete;
    GfParticleSystemManager& operator=(const GfParticleSystemManager&) = delete;

    // Takes ownership and gives the system back; a system that cannot be stored is deleted
    // and null is given.
    GfParticleSystem* AddSystem(GfParticleSystem* system);
    void Update(float dt);
    void Draw();
    // Some system has an emitter still running or still holding particles.
    bool IsAnyAlive() const;
    int32_t GetCount() const { return systems.count; }
    GfParticleSystem* Get(int32_t index) const { return systems.items[index]; }

private:
    GfArray<GfParticleSystem*> systems;  // owned
};

// GfParticleEmitter: gives birth to particles at a rate, keeps them in keyed layers, ages them
// through its controllers and those of its system, and draws them through its renderer.
#pragma once

#include <cstdint>

#include "gfx/core/gf_map.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/particles/gf_particle.h"
#include "gfx/runtime/particles/gf_particle_controller.h"

class GfParticleRenderer;

// Where an emitter's Emit puts the particles it makes.
class IParticleContainer {
public:
    virtual ~IParticleContainer() = default;
    virtual void AddParticle(uint32_t key, const GfParticle& particle) = 0;
};

// The game's emitters decide in Emit where and how particles are born. An emitter starts
// stopped; concrete emitters call Start (and StopAfter for a burst).
class GfParticleEmitter : public GfParticleControllerManager, public IParticleContainer {
public:
    // Particles in ascending layer key order.
    using Layers = GfMap<uint32_t, GfParticleList, GfMapKeyLesser>;

    static constexpr int32_t kMaxEmitsPerUpdate = 10;

    // rate in particles per second; 0 never emits.
    explicit GfParticleEmitter(uint32_t rate);
    ~GfParticleEmitter() override;

    virtual void Emit(IParticleContainer* container) = 0;

    void Start() { stopped = false; }
    // Stops once the time has run out (a negative or sub-millisecond time at once). While
    // stopped, or while a stop is already pending, a non-zero time is ignored.
    void StopAfter(float seconds);
    // The first call puts both positions there; later ones keep the old one as previous.
    void SetPosition(const GfVec2& point);
    // Takes ownership; the renderer held is deleted.
    void SetRenderer(GfParticleRenderer* newRenderer);

    // A copy joins the layer of that key, made when absent.
    void AddParticle(uint32_t key, const GfParticle& particle) override;
    bool IsEmpty() const;

    // One update of dtMs milliseconds: emission into the container, then every particle
    // aged or removed, then the stop timer. systemControllers may be null.
    void Update(uint32_t dtMs, IParticleContainer* container,
                GfParticleControllerManager* systemControllers);
    // Every non-empty layer through the renderer, in ascending key order.
    void Draw();

    bool IsStopped() const { return stopped; }
    bool IsStopTimerOn() const { return stopTimerOn; }
    uint32_t GetStopTimerMs() const { return stopTimerMs; }
    uint32_t GetRate() const { return rate; }
    uint32_t GetIntervalMs() const { return intervalMs; }
    uint32_t GetAccumulatorMs() const { return accumulatorMs; }
    bool HasPosition() const { return hasPosition; }
    GfVec2 GetPosition() const { return position; }
    GfVec2 GetPreviousPosition() const { return previousPosition; }
    GfParticleRenderer* GetRenderer() const { return renderer; }
    Layers& GetLayers() { return layers; }
    // The layer of that key, or null.
    GfParticleList* GetLayer(uint32_t key);
    int32_t GetParticleCount() const;

private:
    Layers layers;
    bool stopped = true;
    uint32_t stopTimerMs = 0;
    bool stopTimerOn = false;
    uint32_t rate;
    uint32_t intervalMs;  // 1000 / rate, truncated
    uint32_t accumulatorMs = 0;
    GfParticleRenderer* renderer = nullptr;  // owned
    bool hasPosition = false;
    GfVec2 previousPosition;
    GfVec2 position;
    // The layer AddParticle found last: emitters mostly add to one key in a row.
    uint32_t lastKey = 0;
    GfParticleList* lastLayer = nullptr;
};

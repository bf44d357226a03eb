// Particle test helpers: an emitter that adds a prototype particle on every Emit, and a
// controller and a renderer that log what they are given.
#pragma once

#include <string>
#include <vector>

#include "gfx/runtime/particles/gf_particle_controller.h"
#include "gfx/runtime/particles/gf_particle_emitter.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"

namespace gf_particle_test {

// Started at once, as the game's emitters are; every Emit adds one copy of `prototype` under
// `key`, its frame set to the number of the emission (from 0) so particles can be told apart.
class TestEmitter : public GfParticleEmitter {
public:
    explicit TestEmitter(uint32_t rate, bool start = true) : GfParticleEmitter(rate) {
        if (start) {
            Start();
        }
    }
    void Emit(IParticleContainer* container) override {
        GfParticle p = prototype;
        p.frame = emits++;
        container->AddParticle(key, p);
    }

    GfParticle prototype;
    uint32_t key = 0;
    int emits = 0;
};

// Appends "<tag>:<frame>" for every particle it is given, and "<tag>:update" for every step,
// to a shared log.
class LoggingController : public GfParticleController {
public:
    LoggingController(std::string tagText, std::vector<std::string>* logLines)
        : GfParticleController("log"), tag(std::move(tagText)), log(logLines) {}
    void Update(float dt) override {
        log->push_back(tag + ":update");
        lastDt = dt;
        ++updates;
    }
    void UpdateParticle(GfParticle& particle, float) override {
        log->push_back(tag + ":" + std::to_string(particle.frame));
    }

    std::string tag;
    std::vector<std::string>* log;
    float lastDt = -1.0f;
    int updates = 0;
};

// Keeps a copy of every list it is asked to draw; tells a flag when it is deleted.
class ListRenderer : public GfParticleRenderer {
public:
    explicit ListRenderer(bool* deletedFlag = nullptr) : deleted(deletedFlag) {}
    ~ListRenderer() override {
        if (deleted != nullptr) {
            *deleted = true;
        }
    }
    void Draw(const GfParticleList& particles) override { drawn.push_back(particles); }

    std::vector<GfParticleList> drawn;
    bool* deleted;
};

}  // namespace gf_particle_test

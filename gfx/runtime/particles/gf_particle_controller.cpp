// The controller base and the manager that owns and applies controllers.
#include "gfx/runtime/particles/gf_particle_controller.h"

#include "gfx/core/gf_hash.h"

// Applies an owned list of named behaviours to runs of particles, in the order they were added.
// The manager's UpdateControllers goes before UpdateParticles in each step, so that a controller
// can prepare values its particles then share. Names are copied into a fixed buffer: null gives an
// empty name and a 40-character name keeps its first 31.
GfParticleController::GfParticleController(const char* controllerName) {
    int32_t n = 0;
    if (controllerName != nullptr) {
        while (n < kMaxNameLength && controllerName[n] != '\0') {
            name[n] = controllerName[n];
            ++n;
        }
    }
    // n is at most 31 here, the last index of the buffer. The hash is taken after this, so it
    // covers the cut name.
    name[n] = '\0';
    nameHash = GfHashString(name);
}

void GfParticleController::Update(float) {}

void GfParticleController::UpdateParticles(GfParticle* particles, int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i) {
        UpdateParticle(particles[i], dt);
    }
}

GfParticleControllerManager::~GfParticleControllerManager() {
    for (GfParticleController* controller : controllers) {
        delete controller;
    }
}

void GfParticleControllerManager::AddController(GfParticleController* controller) {
    // A negative result means the array did not take the pointer, and ownership has already passed
    // here.
    if (controller != nullptr && controllers.PushBack(controller) < 0) {
        delete controller;
    }
}

void GfParticleControllerManager::UpdateControllers(float dt) {
    for (GfParticleController* controller : controllers) {
        controller->Update(dt);
    }
}

void GfParticleControllerManager::UpdateParticles(GfParticle* particles, int32_t count, float dt) {
    if (count <= 0) {
        return;
    }
    for (GfParticleController* controller : controllers) {
        controller->UpdateParticles(particles, count, dt);
    }
}

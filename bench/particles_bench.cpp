// Particle benchmark: 10,000 live particles over 4 systems, each with the controllers the
// game's effects use (movement, gravity and a random force, then size, colour and alpha
// curves), stepped at 30 frames per second and drawn onto a canvas that only keeps count; and
// the update step alone against a plain vector-of-structs loop that does the same maths.
// Run it as particles_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians; on a busy machine read the CPU-time ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_alloc_count.h"
#include "bench/bench_support.h"
#include "gfx/core/gf_math.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/gf_timer_task.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_emitter.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "gfx/runtime/particles/gf_particle_system.h"

namespace {

constexpr int kSystems = 4;
// The step length stands here twice, in milliseconds for the plain loop's accumulator and in
// seconds for the engine's manager. Change both together, or the two sides no longer simulate the
// same time per step.
constexpr uint32_t kStepMs = 33;  // 30 frames per second
constexpr float kStep = 0.033f;
// This counts bursts, not particles. The plain loop turns it into a whole-number interval, 1000 /
// 30 = 33 ms, which equals kStepMs. At 60 the interval would be 16 ms, and one step would bring
// two or more bursts.
constexpr uint32_t kRate = 30;     // one burst per 33 ms step
constexpr int kBurst = 84;         // particles per burst
constexpr float kLifetime = 1.0f;  // so each system holds about 30 x 84 = 2520
constexpr float kGravity = 40.0f;
constexpr float kForcePeriod = 0.5f;
const GfVec2 kForceMin(-20.0f, -20.0f);
const GfVec2 kForceMax(20.0f, 20.0f);
const GfVec2 kScales[3] = {GfVec2(0.5f, 0.5f), GfVec2(2.0f, 2.0f), GfVec2(1.0f, 1.0f)};
const GfColorRGBA kColours[3] = {GfColorRGBA(255, 255, 255, 255), GfColorRGBA(255, 200, 0, 255),
                                 GfColorRGBA(255, 0, 0, 255)};
const float kAlphas[3] = {0.0f, 255.0f, 0.0f};

// At 64 x 32, the 4 x 2 frame grid set in Newborn gives cells of 16 x 16, the same as the particle
// size there.
class SizedImage : public GfImage {
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 32; }
};
// Particles on both sides keep a plain pointer to this one image, so it has to outlive every
// system; as a global it does.
SizedImage gSprite;

// Where a burst's particles are born and how fast they go; the same for both sides.
struct Birth {
    GfVec2 position;
    GfVec2 velocity;
};
std::vector<Birth> MakeBirths() {
    // The fixed seed gives the same 84 births on every run, so results from separate runs cover
    // the same starting data.
    GfRandom random(4711);
    std::vector<Birth> births(kBurst);
    for (Birth& b : births) {
        b.position = GfVec2(static_cast<float>(random.NextInt(0, 1000)),
                            static_cast<float>(random.NextInt(0, 600)));
        b.velocity = GfVec2(static_cast<float>(random.NextInt(-60, 60)),
                            static_cast<float>(random.NextInt(-90, 0)));
    }
    return births;
}
const std::vector<Birth>& Births() {
    // Built on first use and then shared. Both sides first ask for it during their warm-up steps,
    // so its allocation falls outside the measured loops.
    static const std::vector<Birth> births = MakeBirths();
    return births;
}

// Both sides start from this one particle: the emitter hands it over whole, while
// PlainSystem::Step copies it field by field. A field newly set here must be added to that copy
// too.
GfParticle Newborn(const Birth& b) {
    GfParticle p;
    p.position = b.position;
    p.velocity = b.velocity;
    p.size = GfVec2(16, 16);
    p.angularVelocity = 45.0f;
    p.lifetime = kLifetime;
    p.image = &gSprite;
    p.frameColumns = 4;
    p.frameRows = 2;
    p.frame = 5;
    return p;
}

class BurstEmitter : public GfParticleEmitter {
public:
    BurstEmitter() : GfParticleEmitter(kRate) { Start(); }
    // One call adds the whole burst of 84, with the same positions and velocities each time.
    void Emit(IParticleContainer* container) override {
        for (const Birth& b : Births()) {
            container->AddParticle(0, Newborn(b));
        }
    }
};

// A canvas that keeps the state and a checksum of what it is given, and draws nothing.
class SinkCanvas : public GfCanvas {
public:
    // The setters store and the getters give back what was stored, so drawing code that saves and
    // restores the state sees the values it would expect.
    void SetColor(const GfColorRGBA& c) override { color = c; }
    GfColorRGBA GetColor() const override { return color; }
    void SetTransform(const GfTransform2D& t) override { transform = t; }
    GfTransform2D GetTransform() const override { return transform; }
    void SetBlendMode(int32_t mode) override { blend = mode; }
    int32_t GetBlendMode() const override { return blend; }
    void SetShader(int32_t index) override { shader = index; }
    int32_t GetShader() const override { return shader; }
    void SetFont(GfFont*) override {}
    GfFont* GetFont() const override { return nullptr; }
    int32_t GetUvLayout() const override { return 6; }
    void BeginPrimitive(GfImage*, int32_t) override { ++primitives; }
    void AddQuad(float x, float y, float w, float h, float u, float, float, float,
                 int32_t) override {
        ++quads;
        // Reading the arguments and the current alpha makes the result depend on the values
        // computed for each quad. The sum is only a sink and is compared with nothing, so float
        // rounding in it does not matter.
        checksum += x + y + w + h + u + static_cast<float>(color.a);
    }
    void AddLine(float, float, float, float, const GfColorRGBA&, const GfColorRGBA&) override {}
    void EndPrimitive() override {}
    void FillRect(float, float, float, float) override {}
    void DrawRect(float, float, float, float) override {}
    void DrawImage(GfImage*, float, float, float, float) override {}
    void DrawImageRegion(GfImage*, float, float, float, float, float, float, float,
                         float) override {}
    void DrawText(const char*, float, float, float, float, int32_t, int32_t) override {}
    void DrawTextW(const char16_t*, float, float, float, float, int32_t, int32_t) override {}
    void PushLight(GfxLight*) override {}
    void PopLight() override {}

    GfColorRGBA color{255, 255, 255, 255};
    GfTransform2D transform;
    int32_t blend = 0;
    int32_t shader = 0;
    int64_t primitives = 0;
    int64_t quads = 0;
    float checksum = 0.0f;
};

// --- The engine's side ---

struct Effects {
    GfParticleSystemManager manager;

    Effects() {
        for (int i = 0; i < kSystems; ++i) {
            auto* renderer = new GfDefaultParticleRenderer;
            renderer->rotate = true;
            auto* system = new GfParticleSystem(new BurstEmitter, renderer);
            // The controllers are added in the order in which PlainSystem::Step does the same
            // maths. Keep the two lists alike, with alpha after colour, because the colour curve
            // has an alpha of its own.
            system->AddController(new GfMovementParticleController);
            system->AddController(new GfGravityParticleController(kGravity));
            auto* force = new GfRandomForceParticleController(kForceMin, kForceMax);
            force->period = kForcePeriod;
            system->AddController(force);
            system->AddController(
                new GfScaleParticleController3(kScales[0], kScales[1], kScales[2]));
            system->AddController(
                new GfColorParticleController3(kColours[0], kColours[1], kColours[2]));
            system->AddController(
                new GfAlphaParticleController3(kAlphas[0], kAlphas[1], kAlphas[2]));
            manager.AddSystem(system);
        }
        for (int i = 0; i < 90; ++i) {  // 3 s: every list at its full size
            manager.Update(kStep);
        }
    }

    int64_t LiveParticles() const {
        int64_t n = 0;
        for (int i = 0; i < manager.GetCount(); ++i) {
            // Each system was built with a single emitter, so index 0 covers all its particles.
            n += manager.Get(i)->GetEmitter(0)->GetParticleCount();
        }
        return n;
    }
};

// --- The yardstick: the same particles and maths in one plain loop ---

struct PlainParticle {
    GfVec2 previousPosition, position, velocity, size, scale{1.0f, 1.0f};
    // Step uses this damping as it stands, since the copy from Newborn does not set it. It is
    // applied once per step whatever the step's length, so another kStepMs would also change how
    // fast particles slow down.
    float damping = 0.95f, rotation = 0.0f, angularVelocity = 0.0f, lifetime = 1.0f, age = 0.0f;
    GfColorRGBA colour;
    GfImage* image = nullptr;
    int32_t frame = 0, frameColumns = 1, frameRows = 1;
};

// Keeps the low 8 bits instead of clamping: a truncated 256 becomes 0 and -1 becomes 255. Going
// through uint32_t makes the wrap of negative values well defined.
inline uint8_t LowByte(float v) {
    return static_cast<uint8_t>(static_cast<uint32_t>(GfTruncToInt(v)) & 0xFFu);
}

struct PlainSystem {
    std::vector<PlainParticle> particles;
    GfTimerTask timer;
    GfVec2 force;
    uint32_t accumulatorMs = 0;

    void Step() {
        const float t = static_cast<float>(kStepMs) / 1000.0f;
        // One force serves all particles of the system and stays in place until the timer next
        // reports a full period. It changes only velocities, so the number of live particles does
        // not depend on the random values.
        if (timer.Update(t, kForcePeriod)) {
            force = GfVec2(GfRandomFloat(kForceMin.x, kForceMax.x),
                           GfRandomFloat(kForceMin.y, kForceMax.y));
        }
        // Births come before the update loop, so new particles are moved and aged in the step that
        // creates them. The accumulator grows only afterwards: step 1 finds 0 and emits nothing,
        // and from step 2 on it finds 33, emits one burst and goes back to 0.
        while (accumulatorMs >= 1000u / kRate) {
            for (const Birth& b : Births()) {
                const GfParticle n = Newborn(b);
                PlainParticle p;
                p.position = n.position;
                p.velocity = n.velocity;
                p.size = n.size;
                p.angularVelocity = n.angularVelocity;
                p.lifetime = n.lifetime;
                p.image = n.image;
                p.frameColumns = n.frameColumns;
                p.frameRows = n.frameRows;
                p.frame = n.frame;
                particles.push_back(p);
            }
            accumulatorMs -= 1000u / kRate;
        }
        accumulatorMs += kStepMs;
        // Compacts in place: survivors are written back in their old order, and kept never passes
        // i, so no unread particle is overwritten.
        size_t kept = 0;
        for (size_t i = 0; i < particles.size(); ++i) {
            PlainParticle p = particles[i];
            if (p.age >= p.lifetime) {
                continue;
            }
            p.previousPosition = p.position;
            // The position moves by the old velocity, before damping and forces. A velocity.y of
            // -90 moves the particle by -2.97, then becomes -85.5 through damping and -84.18 after
            // gravity adds 40 x 0.033 = 1.32, before the random force.
            p.position += p.velocity * t;
            p.rotation += p.angularVelocity * t;
            p.velocity = p.velocity * p.damping;
            p.velocity.y += kGravity * t;
            p.velocity += force * t;
            // Taken from the age before this step is added, so the curves start at 0 for a newborn
            // and end near 0.99 in the last step.
            const float f = p.lifetime > 0.0f ? GfClamp01(p.age / p.lifetime) : 1.0f;
            p.scale = GfQuadraticBezierPoint(kScales[0], kScales[1], kScales[2], f);
            p.colour = GfColorRGBA(
                LowByte(GfQuadraticBezier(kColours[0].r, kColours[1].r, kColours[2].r, f)),
                LowByte(GfQuadraticBezier(kColours[0].g, kColours[1].g, kColours[2].g, f)),
                LowByte(GfQuadraticBezier(kColours[0].b, kColours[1].b, kColours[2].b, f)),
                LowByte(GfQuadraticBezier(kColours[0].a, kColours[1].a, kColours[2].a, f)));
            // Replaces the alpha just computed from kColours, so it has to follow the colour
            // assignment.
            p.colour.a = LowByte(GfQuadraticBezier(kAlphas[0], kAlphas[1], kAlphas[2], f));
            p.age += t;
            // After 30 updates the age is about 0.99, so a 31st still runs and is cut to exactly
            // 1.0; the next step then drops the particle. After a step a full list therefore holds
            // 31 bursts, 31 x 84 = 2604 particles, or 10,416 over the four systems.
            if (p.age > p.lifetime) {
                p.age = p.lifetime;
            }
            particles[kept++] = p;
        }
        // Shrinking keeps the vector's capacity, so once the list has reached its full size the
        // next bursts need no new memory.
        particles.resize(kept);
    }
};

struct PlainEffects {
    PlainSystem systems[kSystems];
    PlainEffects() {
        // The same 90 steps as in Effects, so both sides enter the measured loop with full lists.
        for (int i = 0; i < 90; ++i) {
            Step();
        }
    }
    void Step() {
        for (PlainSystem& s : systems) {
            s.Step();
        }
    }
    int64_t LiveParticles() const {
        int64_t n = 0;
        for (const PlainSystem& s : systems) {
            n += static_cast<int64_t>(s.particles.size());
        }
        return n;
    }
};

// Heap allocations per iteration of a warm loop, as a counter.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // The counter is read right around the body, so allocations made by the set-up or by the
        // benchmark library between iterations are left out.
        const int64_t before = gAllocations.load(std::memory_order_relaxed);
        body();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
    Effects effects;
    SinkCanvas canvas;
    GfCanvas::Install(&canvas);
    // This first draw lets buffers grow before counting starts. Its quads are in canvas.quads too,
    // hence the iterations() + 1 in the average below.
    effects.manager.Draw();  // warm
    Measure(state, [&] {
        effects.manager.Update(kStep);
        effects.manager.Draw();
    });
    // The canvas is a local object, so it is uninstalled before it goes out of scope.
    GfCanvas::Install(nullptr);
    benchmark::DoNotOptimize(canvas.checksum);
    state.counters["live_particles"] = static_cast<double>(effects.LiveParticles());
    state.counters["quads_per_frame"] =
        static_cast<double>(canvas.quads) / static_cast<double>(state.iterations() + 1);
}

void BM_ParticlesUpdate(benchmark::State& state) {
    Effects effects;
    Measure(state, [&] { effects.manager.Update(kStep); });
    state.counters["live_particles"] = static_cast<double>(effects.LiveParticles());
}

void BM_PlainVectorUpdate(benchmark::State& state) {
    PlainEffects effects;
    Measure(state, [&] { effects.Step(); });
    benchmark::DoNotOptimize(effects.systems[0].particles.data());
    // Compare this with the engine's live_particles: the ratio of the times means something only
    // while both sides carry the same load.
    state.counters["live_particles"] = static_cast<double>(effects.LiveParticles());
}

BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainVectorUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GfBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the MinTime setting to a benchmark's name, so these strings must follow
    // any change to the registrations above. Only the two update-only runs are compared, as the
    // plain loop draws nothing.
    reporter.PrintRatio("BM_ParticlesUpdate/min_time:2.000", "BM_PlainVectorUpdate/min_time:2.000");
    benchmark::Shutdown();
    return 0;
}

// The engine's deterministic pseudo-random numbers: the minimal standard generator
// (multiplier 16807, modulus 2^31 - 1) and the two fixed-seed generators behind
// GfRandomInt and GfRandomFloat.
#pragma once

#include <cstdint>

class GfRandom {
public:
    static constexpr int32_t kModulus = 2147483647;  // 2^31 - 1

    // A seed outside 1 .. 2^31 - 2 is brought into it (reduced modulo 2^31 - 1, 0 becomes 1),
    // since 0 and the modulus are fixed points of the step.
    explicit GfRandom(int32_t seed);

    int32_t State() const { return state_; }

    // Advances the state one step (Schrage's method, no overflow).
    void Step();
    // One step, then state / (2^31 - 1), within 0..1.
    float NextUnit();
    // a == b gives a without a step; otherwise one step and a value between the bounds
    // inclusive, in either order of the bounds. Ranges of 2^31 or more are handled.
    int32_t NextInt(int32_t a, int32_t b);

private:
    int32_t state_;
};

// Each engine generator takes its seed from one shared word (starting at 1376312589) when it
// is first used: the first one created starts at 29377, the second at 15336.
int32_t GfRandomInt(int32_t a, int32_t b);
float GfRandomFloat(float a, float b);

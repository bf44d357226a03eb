// The minimal standard generator and the engine's two lazily created generators.
#include "gfx/core/gf_random.h"

namespace {

constexpr int32_t kMultiplier = 16807;
constexpr int32_t kSchrageQ = 127773;  // kModulus / kMultiplier
constexpr int32_t kSchrageR = 2836;    // kModulus % kMultiplier

// Shared by both engine generators; each creation replaces it with its next value.
int32_t g_seedWord = 1376312589;

int32_t NextSeed() {
    uint32_t w = static_cast<uint32_t>(g_seedWord) * 22695477u + 1u;
    g_seedWord = static_cast<int32_t>((w >> 16) & 0x7FFFu);
    return g_seedWord;
}

GfRandom& IntGenerator() {
    static GfRandom generator(NextSeed());
    return generator;
}

GfRandom& FloatGenerator() {
    static GfRandom generator(NextSeed());
    return generator;
}

}  // namespace

GfRandom::GfRandom(int32_t seed) {
    int64_t s = static_cast<int64_t>(seed) % kModulus;
    if (s < 0) {
        s += kModulus;
    }
    state_ = s == 0 ? 1 : static_cast<int32_t>(s);
}

void GfRandom::Step() {
    if (state_ <= kSchrageQ) {
        state_ = (state_ * kMultiplier) % kModulus;
        return;
    }
    int32_t hi = state_ / kSchrageQ;
    int32_t lo = state_ % kSchrageQ;
    int32_t t = lo * kMultiplier - hi * kSchrageR;
    state_ = t > 0 ? t : t + kModulus;
}

float GfRandom::NextUnit() {
    Step();
    double unit = static_cast<double>(state_) / 2147483647.0;
    if (unit < 0.0) {
        unit = 0.0;
    } else if (unit > 1.0) {
        unit = 1.0;
    }
    return static_cast<float>(unit);
}

int32_t GfRandom::NextInt(int32_t a, int32_t b) {
    if (a == b) {
        return a;
    }
    Step();
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    // Up to 2^32 values: the range and the remainder are taken in 64 bits.
    uint64_t range = static_cast<uint64_t>(hi - lo + 1);
    uint64_t offset = static_cast<uint64_t>(static_cast<uint32_t>(state_)) % range;
    return static_cast<int32_t>(lo + static_cast<int64_t>(offset));
}

int32_t GfRandomInt(int32_t a, int32_t b) {
    return IntGenerator().NextInt(a, b);
}

float GfRandomFloat(float a, float b) {
    // Any call counts as the first use, as for GfRandomInt, so the seed order does not
    // depend on the arguments.
    GfRandom& generator = FloatGenerator();
    if (a < b) {
        return a + generator.NextUnit() * (b - a);
    }
    if (a > b) {
        return b + generator.NextUnit() * (a - b);
    }
    return a;
}

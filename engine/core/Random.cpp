/*
 * Turns one stream of 64-bit values into numbers, points and rotations. Seed fills the four state
 * words, NextBits advances them, and the other draws all go through NextBits. Results therefore
 * depend on the seed and on the order of calls: adding or removing one draw shifts those after it.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    // k must lie between 1 and 63, since shifting by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

float detail::UnitFromBits(uint64_t bits) {
    // 24 bits fit a float exactly, so the top value divides to exactly 1.
    constexpr float kMax = float((1u << 24) - 1);
    return float(bits >> 40) / kMax;
}

float detail::RangeFromUnit(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Each call advances x, so the words differ even for seed 0; an all-zero state would make
    // NextBits return 0 forever.
    for (auto& s : state_) s = SplitMix64(x);
}

uint64_t RandomGenerator::NextBits() {
    uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Widening before subtracting avoids overflow: the full int range spans 4294967295.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(detail::BelowFromBits(span, [this] { return NextBits(); })));
}

float RandomGenerator::Range(float a, float b) {
    return detail::RangeFromUnit(a, b, Value());
}

float RandomGenerator::Value() {
    return detail::UnitFromBits(NextBits());
}

glm::vec3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Rejecting the cube's corners keeps the density even, at the cost of a varying number of
        // draws per call.
        if (math::SqrMagnitude(p) <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    // Uniform height and angle are uniform on the sphere (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float phi = Value() * 2.0f * math::kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::quat RandomGenerator::RotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    float u1 = Value(), u2 = Value() * 2.0f * math::kPi, u3 = Value() * 2.0f * math::kPi;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    glm::quat q(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));
    return glm::normalize(q);
}

RandomGenerator& Random::Generator() {
    // Created on first use with seed 1, so draws made before Seed are the same in each run.
    static RandomGenerator generator(1);
    return generator;
}

}  // namespace engine

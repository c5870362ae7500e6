#pragma once
#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A small deterministic generator (xoshiro256**): the same seed gives the same sequence on every
// platform and run, unlike the standard distributions.
class RandomGenerator {
public:
    using State = std::array<uint64_t, 4>;

    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextBits();

    // [a, b); a when b <= a.
    int Range(int a, int b);
    // [a, b], both ends reachable; either order.
    float Range(float a, float b);
    // [0, 1], both ends reachable.
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::quat RotationUniform();

    State GetState() const { return state_; }
    void SetState(const State& s) { state_ = s; }

private:
    State state_{};
};

// The game's shared generator. The World seeds it from its config; not thread-safe (main thread).
class Random {
public:
    static void Seed(uint64_t seed) { Generator().Seed(seed); }
    static int Range(int a, int b) { return Generator().Range(a, b); }
    static float Range(float a, float b) { return Generator().Range(a, b); }
    static float Value() { return Generator().Value(); }
    static glm::vec3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
    static glm::vec3 OnUnitSphere() { return Generator().OnUnitSphere(); }
    static glm::vec2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
    static glm::quat RotationUniform() { return Generator().RotationUniform(); }
    static RandomGenerator::State GetState() { return Generator().GetState(); }
    static void SetState(const RandomGenerator::State& s) { Generator().SetState(s); }

    static RandomGenerator& Generator();
};

namespace detail {
// The mappings from raw generator bits, exposed so their end points can be tested.
// 0 maps to 0 and all-ones to exactly 1.
float UnitFromBits(uint64_t bits);
// a at t == 0 and exactly b at t == 1.
float RangeFromUnit(float a, float b, float t);
// [0, n) without modulo bias for any n >= 1; draws more bits from next when it must.
template <class Next>
uint64_t BelowFromBits(uint64_t n, Next&& next);
}  // namespace detail

template <class Next>
uint64_t detail::BelowFromBits(uint64_t n, Next&& next) {
    // Rejects the top partial bucket so every residue is equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    for (;;) {
        uint64_t bits = next();
        if (bits < limit) return bits % n;
    }
}

}  // namespace engine

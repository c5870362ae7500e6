/*
 * Pins down the numeric behaviour of the engine's rotation, vector, angle and damping helpers and
 * of its random generator. Rotations are compared by the angle between them or by where they send
 * an axis, since one rotation has many Euler triples and two quaternions. Degenerate inputs such
 * as zero vectors, equal ends and zero lengths are checked for a defined result. Generators get
 * fixed seeds, so a failure repeats; the static Random keeps shared state and is seeded before it
 * is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;
using namespace engine::math;

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation: q and -q are equal.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.01f) {
    EXPECT_LT(QuaternionAngle(a, b), degrees)
        << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << "," << b.x << ","
        << b.y << "," << b.z << ")";
}

TEST(MathTest, AxesFollowTheGameConvention) {
    // A positive yaw turns forward (+Z) toward right (+X); a positive pitch tips it down.
    ExpectVec(FromEulerDegrees({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(FromEulerDegrees({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVec(FromEulerDegrees({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, kEps);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90, kEps);

    glm::quat look = LookRotation({1, 0, 0});
    ExpectVec(look * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(look * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectVec(ToEulerDegrees(look), {0, 90, 0});
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    glm::vec3 e(30, 50, 70);
    // Quaternion products act from the right, so the z turn reaches a vector first. Three
    // different angles make a swapped order give a different rotation.
    glm::quat expected = AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
    ExpectSameRotation(FromEulerDegrees(e), expected);
}

TEST(MathTest, EulerRoundTripsIncludingThePoles) {
    // The poles are pitches of 90 and -90 (270 is -90 again), with near misses beside them. A
    // pitch past the pole returns as another triple: {135, 200, 300} is the same rotation as {45,
    // 20, 120}, which is why the loop compares rotations and not angles.
    const glm::vec3 cases[] = {
        {0, 0, 0},       {10, 20, 30},        {-10, -20, -30}, {89.9f, 45, 10}, {90, 30, 0},
        {90, 30, 40},    {-90, 30, 40},       {270, 10, 5},    {180, 0, 0},     {0, 180, 0},
        {0, 0, 180},     {359.5f, 0.5f, 720}, {45, 45, 45},    {-89.99f, 1, 2}, {135, 200, 300},
        {0.0001f, 0, 0}, {90.0001f, 0, 0},
    };
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        glm::quat q = FromEulerDegrees(e);
        glm::vec3 back = ToEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper end is excluded: a tiny negative angle plus 360 rounds to 360 in float,
            // which must not come out.
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(FromEulerDegrees(back), q, 1e-3f);
    }
    // At a pole the roll folds into the yaw.
    glm::vec3 pole = ToEulerDegrees(FromEulerDegrees({90, 30, 40}));
    // With the pitch at 90 only yaw minus roll matters: 30 and 40 give a yaw of 350 with no roll.
    EXPECT_NEAR(pole.x, 90, 1e-3f);
    EXPECT_NEAR(pole.z, 0, 1e-3f);
    // Away from the poles the angles come back as given (wrapped).
    ExpectVec(ToEulerDegrees(FromEulerDegrees({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(MathTest, EulerRoundTripsForRandomRotations) {
    RandomGenerator rng(7);
    for (int i = 0; i < 2000; ++i) {
        glm::quat q = rng.RotationUniform();
        ExpectSameRotation(FromEulerDegrees(ToEulerDegrees(q)), q, 1e-3f);
    }
}

TEST(MathTest, RotationBuildersAndDegenerateInputs) {
    ExpectSameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    // Forward parallel to up still turns +Z onto forward.
    ExpectVec(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
    ExpectVec(LookRotation({0, 0, 5}, {0, 5, 0}) * glm::vec3(1, 0, 0), {1, 0, 0});
    // This up vector is not square to the forward one, so it can only be a hint. Taking the part
    // along forward out of (0, 1, 1) leaves (-0.5, 1, 0.5), whose unit y is about 0.82, above the
    // 0.5 asked for.
    glm::quat tilted = LookRotation({1, 0, 1}, {0, 1, 1});
    ExpectVec(tilted * glm::vec3(0, 0, 1), Normalize({1, 0, 1}));
    EXPECT_GT(glm::dot(tilted * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.5f);

    // Unequal lengths must not matter, and the two opposite pairs have a zero cross product, so a
    // turn axis has to be found another way. Just the mapped direction is checked, because a half
    // turn may use any axis square to it.
    const glm::vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {0, 0, 3}},     {{1, 0, 0}, {-1, 0, 0}},
        {{0, 1, 0}, {0, -2, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}},
    };
    for (const auto& p : pairs) ExpectVec(FromToRotation(p[0], p[1]) * Normalize(p[0]), Normalize(p[1]));
    ExpectSameRotation(FromToRotation({0, 0, 0}, {1, 0, 0}), glm::quat(1, 0, 0, 0));
    ExpectSameRotation(AngleAxis(45, {0, 0, 0}), glm::quat(1, 0, 0, 0));
    ExpectVec(AngleAxis(90, {0, 3, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(MathTest, QuaternionAnglesAndInterpolation) {
    // Both turns share an axis and lie 90 apart, so results read as plain yaws: 30 towards b gives
    // 40, halfway gives 55, and an unclamped 2 gives 10 + 2 * 90 = 190.
    glm::quat a = AngleAxis(10, {0, 1, 0});
    glm::quat b = AngleAxis(100, {0, 1, 0});
    EXPECT_NEAR(QuaternionAngle(a, b), 90, 1e-3f);
    EXPECT_EQ(QuaternionAngle(a, -a), 0) << "q and -q are one rotation";
    ExpectSameRotation(RotateTowards(a, b, 30), AngleAxis(40, {0, 1, 0}));
    ExpectSameRotation(RotateTowards(a, b, 500), b);
    ExpectSameRotation(Slerp(a, b, 0.5f), AngleAxis(55, {0, 1, 0}));
    ExpectSameRotation(Slerp(a, b, 2), b);
    ExpectSameRotation(SlerpUnclamped(a, b, 2), AngleAxis(190, {0, 1, 0}));
    // The shortest way round even when the second is stored negated.
    ExpectSameRotation(Slerp(a, -b, 0.5f), AngleAxis(55, {0, 1, 0}));
    ExpectSameRotation(Lerp(a, -b, 0.5f), AngleAxis(55, {0, 1, 0}), 0.5f);
}

TEST(MathTest, VectorHelpers) {
    ExpectVec(Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
    ExpectVec(Normalize({1e-6f, 0, 0}), {0, 0, 0});
    EXPECT_FLOAT_EQ(Magnitude({3, 0, 4}), 5);
    EXPECT_FLOAT_EQ(SqrMagnitude({3, 0, 4}), 25);
    ExpectVec(ClampMagnitude({3, 0, 4}, 2), {1.2f, 0, 1.6f});
    ExpectVec(ClampMagnitude({3, 0, 4}, 10), {3, 0, 4});
    ExpectVec(MoveTowards(glm::vec3(0), {10, 0, 0}, 3), {3, 0, 0});
    ExpectVec(MoveTowards(glm::vec3(0), {1, 0, 0}, 3), {1, 0, 0});
    ExpectVec(MoveTowards(glm::vec3(0), {1, 0, 0}, -1), {-1, 0, 0});
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 1, 0}), 90, kEps);
    EXPECT_NEAR(Angle({1, 0, 0}, {-2, 0, 0}), 180, kEps);
    EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0);
    // 1e-4 radians is about 0.0057 degrees. The cosine of so small an angle rounds to 1 in float,
    // so an angle taken from it alone would be 0 and fail here.
    EXPECT_NEAR(Angle({1, 1e-4f, 0}, {1, 0, 0}), 0.0057f, 1e-3f);
    ExpectVec(Project({2, 3, 0}, {0, 5, 0}), {0, 3, 0});
    ExpectVec(Project({2, 3, 0}, {0, 0, 0}), {0, 0, 0});
    ExpectVec(ProjectOnPlane({2, 3, 0}, {0, 1, 0}), {2, 0, 0});
    ExpectVec(Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would make this 0 / 0; the result is defined as 0.
    EXPECT_EQ(InverseLerp(2, 2, 2), 0.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -1.0f, 3.0f), -1.0f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));

    struct AngleCase {
        float current, target, expectedDelta;
    };
    // The difference is wrapped to the short way round: 350 - 10 = 340 becomes -20, and 90 + 720 =
    // 810 becomes 90. An exact half turn is reported as 180, not -180.
    const AngleCase angleCases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {-720, 90, 90}};
    for (AngleCase c : angleCases) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expectedDelta, kEps) << c.current << "->" << c.target;
    }
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, kEps);
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 50), 10, kEps);
    // Halfway along the 20 degrees from 350 to 10; the result is not wrapped to 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, kEps);

    struct WrapCase {
        float t, length, repeat, pingPong;
    };
    // PingPong runs up and back with a period of twice the length: 4 folds to 6 - 4 = 2, and -1 is
    // 5 in that period, so 6 - 5 = 1. For -1e-9 the sum with 3 rounds to 3 in float, which the
    // strict bound on Repeat below rules out.
    const WrapCase wrapCases[] = {{0, 3, 0, 0},  {3, 3, 0, 3},          {4, 3, 1, 2},
                                  {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {-1e-9f, 3, 0, 0}};
    for (WrapCase c : wrapCases) {
        float r = Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.repeat, kEps) << c.t;
        EXPECT_GE(r, 0);
        EXPECT_LT(r, c.length);
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, kEps) << c.t;
    }
    EXPECT_EQ(Repeat(5, 0), 0) << "zero length must not divide by zero";
}

TEST(MathTest, SmoothDampSettlesWithoutOvershoot) {
    float x = 0, v = 0;
    float prev = x;
    for (int i = 0; i < 200; ++i) {
        // The velocity is carried from call to call through v and must be left alone between
        // steps. The 200 steps cover 4 seconds against a smoothing time of 0.3.
        x = SmoothDamp(x, 10, v, 0.3f, std::numeric_limits<float>::infinity(), 0.02f);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // The speed limit caps each step; a zero delta changes nothing.
    v = 0;
    float limited = SmoothDamp(0, 100, v, 0.1f, 5, 0.02f);
    // A fresh velocity, so the two calls differ in the speed limit alone. At 5 units a second a
    // step of 0.02 covers about 0.1; the bound of 0.15 leaves room.
    float v2 = 0;
    float unlimited = SmoothDamp(0, 100, v2, 0.1f, 1000, 0.02f);
    EXPECT_GT(limited, 0);
    EXPECT_LE(limited, 5 * 0.02f * 1.5f);
    EXPECT_GT(unlimited, 10 * limited);
    float frozenV = 3;
    EXPECT_EQ(SmoothDamp(4, 10, frozenV, 0.3f, 100, 0), 4);
    EXPECT_EQ(frozenV, 3);

    glm::vec3 p(0), pv(0);
    for (int i = 0; i < 200; ++i) {
        p = SmoothDamp(p, {3, 0, 4}, pv, 0.3f, std::numeric_limits<float>::infinity(), 0.02f);
        EXPECT_LE(Magnitude(p), 5.0f + 1e-4f);
    }
    ExpectVec(p, {3, 0, 4}, 1e-3f);
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        differs |= x != c.NextBits();
    }
    EXPECT_TRUE(differs);

    Random::Seed(5);
    float first = Random::Value();
    int second = Random::Range(0, 1000);
    auto state = Random::GetState();
    float third = Random::Value();
    Random::Seed(5);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
    Random::SetState(state);
    EXPECT_EQ(Random::Value(), third);
}

TEST(RandomTest, MappingsReachBothEnds) {
    EXPECT_EQ(detail::UnitFromBits(0), 0.0f);
    EXPECT_EQ(detail::UnitFromBits(UINT64_MAX), 1.0f);
    // 2^40 out of 2^64 is 2^-24, the float step just below 1, so this input must not round up to
    // 1.
    EXPECT_LT(detail::UnitFromBits(UINT64_MAX - (uint64_t(1) << 40)), 1.0f);
    const std::pair<float, float> ranges[] = {{0.1f, 0.7f}, {-3.3f, 9.1f}, {5.0f, -2.0f}, {1e6f, 1e6f + 1}};
    for (auto [a, b] : ranges) {
        EXPECT_EQ(detail::RangeFromUnit(a, b, 0), a);
        EXPECT_EQ(detail::RangeFromUnit(a, b, 1), b);
    }
    // Integer draws: the top of the raw range is rejected rather than folded onto low values.
    int calls = 0;
    // 2^64 ends in the digit 6, so the six highest raw values form an incomplete group of ten and
    // would favour 0 to 5. The first two inputs fall in that group, so the third is used: 7 % 10 =
    // 7.
    uint64_t seq[] = {UINT64_MAX, UINT64_MAX - 1, 7};
    EXPECT_EQ(detail::BelowFromBits(10, [&] { return seq[calls++]; }), 7u);
    EXPECT_EQ(calls, 3);
}

TEST(RandomTest, DrawsStayInTheirRanges) {
    RandomGenerator rng(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Integer ranges leave out the upper end, so the values are -2 to 2, five in all; float
        // ranges may return both ends.
        int v = rng.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
        float f = rng.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        float u = rng.Value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
        EXPECT_LE(Magnitude(rng.InsideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(Magnitude(rng.OnUnitSphere()), 1.0f, 1e-5f);
        glm::vec2 c = rng.InsideUnitCircle();
        EXPECT_LE(c.x * c.x + c.y * c.y, 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(rng.RotationUniform()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(4, -10), 4);
    for (int i = 0; i < 100; ++i) {
        // The span of 2^32 - 1 does not fit in an int, so it has to be computed in a wider or
        // unsigned type.
        int wide = rng.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(wide, std::numeric_limits<int>::max());
    }
}

}  // namespace

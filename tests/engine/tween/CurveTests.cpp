/*
 * Checks the values an animation curve gives inside, before and after its keys, and that its keys
 * stay in time order whether code or content supplies them. The first test goes through a table of
 * curves and times. The second adds and moves keys, then reads a curve from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Value.h"
#include "engine/tween/AnimationCurve.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, Evaluate) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.preWrapMode = loop.postWrapMode = WrapMode::Loop;
    AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
    pingPong.postWrapMode = WrapMode::PingPong;
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite tangents make a step: the value stays 1 up to the next key and is 5 from there.
    const AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
    struct Case {
        const AnimationCurve* c;
        float t, v;
    };
    // Smooth follows 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. Looping takes -0.25 to
    // 0.75, and ping-pong runs 1.25 back to 0.75.
    for (const Case k : {Case{&line, 1, 2}, Case{&line, 0.5f, 1}, Case{&line, -3, 0}, Case{&line, 9, 4},
                         Case{&smooth, 0.5f, 0.5f}, Case{&smooth, 0.25f, 0.15625f}, Case{&loop, 1.25f, 0.25f},
                         Case{&loop, -0.25f, 0.75f}, Case{&pingPong, 1.25f, 0.75f}, Case{&step, 0.99f, 1},
                         Case{&step, 1, 5}}) {
        EXPECT_NEAR(k.c->Evaluate(k.t), k.v, 1e-5) << k.t;
    }
    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-1), 7);
}

TEST(AnimationCurveTest, KeysStaySortedFromCodeAndContent) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 3), -1);  // a key already sits there
    // Moved from 0 to 2, the key now sorts after the one at 1, so its new index is 1.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), 1);
    EXPECT_EQ(c.Keys()[0].time, 1);

    Value v;
    std::string error;
    // The keys are written in reverse order on purpose, as reading must sort them.
    ASSERT_TRUE(Value::Parse(
        R"({"keys": [{"time": 1, "value": 2}, {"time": 0, "value": 0}], "postWrapMode": 1})", v, error))
        << error;
    ReadContext ctx;
    AnimationCurve read;
    ASSERT_TRUE(AnimationCurve::StaticType().ReadFields(&read, v, ctx));
    EXPECT_EQ(read.Keys()[0].time, 0);
    EXPECT_EQ(read.postWrapMode, WrapMode::Loop);
    EXPECT_NEAR(read.Evaluate(0.5f), 1, 1e-5);
}

}  // namespace

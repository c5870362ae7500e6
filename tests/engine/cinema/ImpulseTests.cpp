/*
 * Checks that an impulse shakes a listener's transform, weakens with distance and ends on time
 * without leaving a trace. A source emits an event, and the listener turns running events into an
 * offset that goes on top of a base pose. That base is the brain's pose in one test and the
 * object's own resting pose in another. The event test calls Evaluate directly and needs no world.
 */
#include <gtest/gtest.h>

#include "engine/cinema/CinemaSystem.h"
#include "engine/cinema/ImpulseListener.h"
#include "engine/cinema/ImpulseSource.h"
#include "engine/core/Math.h"
#include "tests/engine/cinema/CinemaTestUtil.h"

using namespace engine;

namespace {

class ImpulseTest : public gridtown::testing::CinemaTest {
protected:
    // The shake lasts 25 frames of 0.02 s and reaches 20 units.
    ImpulseSource* MakeSource(glm::vec3 at) {
        GameObject* go = CreateObject("Boom");
        go->GetTransform().SetPosition(at);
        auto* s = go->AddComponent<ImpulseSource>();
        s->amplitude = 0.5f;
        s->duration = 0.5f;
        s->falloffRadius = 20;
        return s;
    }
};

TEST_F(ImpulseTest, ShakeDecaysToZeroAndLeavesTheBrainsPose) {
    MakeMainCamera();
    auto* listener = camera->GetGameObject().AddComponent<ImpulseListener>();
    MakeFixed("A", {0, 2, 0}, 10);
    ImpulseSource* source = MakeSource({0, 0, 5});
    // Lets the brain put the camera at (0, 2, 0) before the shake begins.
    StepFrames(1);
    source->GenerateImpulse();
    float peak = 0;
    // 24 frames are 0.48 s, still inside the 0.5 s duration. The two frames after the loop pass
    // its end.
    for (int i = 0; i < 24; ++i) {
        StepFrames(1);
        peak = std::max(peak, math::Magnitude(listener->PositionOffset()));
        // The brain's pose plus this frame's shake, never the shakes piled up.
        EXPECT_NEAR(math::Distance(CameraPosition(), glm::vec3(0, 2, 0) + listener->PositionOffset()), 0,
                    1e-5);
    }
    EXPECT_GT(peak, 0.05f);
    StepFrames(2);
    EXPECT_EQ(listener->PositionOffset(), glm::vec3(0));
    EXPECT_EQ(listener->RotationOffset(), glm::vec3(0));
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, 0));
    EXPECT_TRUE(CinemaSystem::Current()->Impulses().empty());
}

TEST_F(ImpulseTest, WithoutABrainTheShakeIsTakenBackEachFrame) {
    GameObject* cam = CreateObject("Cam");
    cam->GetTransform().SetPosition({1, 1, 1});
    auto* listener = cam->AddComponent<ImpulseListener>();
    MakeSource({0, 0, 0})->GenerateImpulse(2);
    StepFrames(10);
    EXPECT_NE(listener->PositionOffset(), glm::vec3(0));
    EXPECT_NEAR(math::Distance(cam->GetTransform().GetPosition(), glm::vec3(1) + listener->PositionOffset()),
                0, 1e-5);
    // 40 frames in all are 0.8 s, past the end. The exact comparison means that adding and taking
    // back the offset must leave no rounding error behind.
    StepFrames(30);
    EXPECT_EQ(cam->GetTransform().GetPosition(), glm::vec3(1));
    EXPECT_EQ(cam->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
}

TEST(ImpulseEventTest, StrengthFallsOffWithDistanceAndEndsWithItsDuration) {
    ImpulseEvent e;
    e.amplitude = 1;
    e.rotationAmplitude = 2;
    e.frequency = 7;
    e.duration = 1;
    e.falloffRadius = 10;
    e.seed = 3;
    glm::vec3 near, far, outside, rot;
    // Sum of offsets over a stretch of time, as a robust measure of strength.
    auto energy = [&](const glm::vec3& at) {
        float sum = 0;
        // A single sample may fall where the shake passes near zero, so 99 are summed. Evaluate
        // must return true for all of them, even outside the radius, where the offset is zero but
        // the event is still running.
        for (int i = 1; i < 100; ++i) {
            glm::vec3 o, r;
            EXPECT_TRUE(e.Evaluate(i / 100.0, at, o, r));
            sum += math::Magnitude(o);
        }
        return sum;
    };
    const float atCentre = energy({0, 0, 0}), atHalf = energy({5, 0, 0});
    // 5 is half of the radius 10, so half of the strength is left.
    EXPECT_NEAR(atHalf, atCentre * 0.5f, atCentre * 1e-3);
    EXPECT_FLOAT_EQ(energy({11, 0, 0}), 0);
    e.falloffRadius = 0;  // everywhere
    EXPECT_FLOAT_EQ(energy({1000, 0, 0}), atCentre);

    // The end is exclusive: time 1.0 with duration 1 is over, and a negative time has not begun.
    // The offset is zero even when the result is false.
    EXPECT_FALSE(e.Evaluate(1.0, {}, near, rot));
    EXPECT_FALSE(e.Evaluate(-0.1, {}, far, rot));
    EXPECT_EQ(near, glm::vec3(0));
    EXPECT_TRUE(e.Expired(1.0));
    (void)outside;
}

TEST_F(ImpulseTest, ListenersHearOnlyTheirChannels) {
    GameObject* cam = CreateObject("Cam");
    auto* listener = cam->AddComponent<ImpulseListener>();
    listener->channelMask = 2;
    ImpulseSource* s = MakeSource({0, 0, 0});
    s->GenerateImpulse();
    StepFrames(5);
    EXPECT_EQ(listener->PositionOffset(), glm::vec3(0));
    // Mask and channel match by bits: 6 & 2 is 2, so one common bit is enough.
    s->channel = 2 | 4;
    s->GenerateImpulse();
    StepFrames(5);
    EXPECT_NE(listener->PositionOffset(), glm::vec3(0));
}

}  // namespace

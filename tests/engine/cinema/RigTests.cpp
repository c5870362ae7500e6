/*
 * Checks the moving parts behind the cameras: axis values, the free look orbit with its collision,
 * and the dolly track with its cart. The tests set plain numbers, step a known count of 0.02 s
 * frames and compare with positions worked out by hand. Axis and track tests call the objects
 * directly, while orbit and cart tests let the world's frames drive them. The track converts
 * between waypoint units, distance and a 0..1 share, and the cart relies on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/cinema/AxisState.h"
#include "engine/cinema/DollyCart.h"
#include "engine/cinema/DollyTrack.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/core/Math.h"
#include "tests/engine/cinema/CinemaTestUtil.h"

using namespace engine;

namespace {

class RigTest : public gridtown::testing::CinemaTest {};

TEST(AxisStateTest, WrapsClampsAndMovesByItsSpeedMode) {
    AxisState heading;  // -180..180, wrapping
    AxisState height;
    height.minValue = 0;
    height.maxValue = 1;
    height.wrap = false;
    struct Case {
        AxisState* axis;
        float start;
        float expected;
    };
    // The wrapping range holds -180 but not 180: 190 - 360 = -170, and 900 - 720 = 180 becomes
    // -180. A value that is not a number falls to the minimum. The height axis clamps instead, so
    // 1.3 becomes 1.
    for (const Case c : {Case{&heading, 190, -170}, Case{&heading, -190, 170}, Case{&heading, 180, -180},
                         Case{&heading, 900, 180 - 360}, Case{&heading, NAN, -180}, Case{&height, 1.3f, 1},
                         Case{&height, -0.2f, 0}, Case{&height, 0.25f, 0.25f}}) {
        c.axis->value = c.start;
        c.axis->Validate();
        EXPECT_FLOAT_EQ(c.axis->value, c.expected) << c.start;
    }

    AxisState a;
    a.maxSpeed = 90;
    a.inputAxisValue = 1;
    // 90 a second for 0.5 s is 45. The inverted update takes the same 45 off again.
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.value, 45);  // per second
    a.invertInput = true;
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0);
    a.speedMode = AxisSpeedMode::InputValueGain;
    a.invertInput = false;
    a.maxSpeed = 3;
    a.inputAxisValue = 2;
    // In this mode the step is input times speed, 2 * 3 = 6, and the frame time plays no part.
    a.Update(0.001f);
    EXPECT_FLOAT_EQ(a.value, 6);  // per frame, whatever the frame time

    // A range of zero width leaves nothing to wrap around, so any value must end at its single
    // point, 4.
    AxisState empty;
    empty.minValue = empty.maxValue = 4;
    empty.value = 9;
    empty.Validate();
    EXPECT_FLOAT_EQ(empty.value, 4);
}

TEST_F(RigTest, FreeLookOrbitsFromInputBetweenItsRigs) {
    MakeMainCamera();
    float mouseX = 0, mouseY = 0;
    CinemaInput::SetAxisProvider([&](std::string_view axis) {
        return axis == "Mouse X" ? mouseX : axis == "Mouse Y" ? mouseY : 0.0f;
    });
    GameObject* target = CreateObject("Target");
    target->GetTransform().SetPosition({10, 0, 0});
    auto* f = CreateObject("FreeLook")->AddComponent<FreeLookCamera>();
    f->follow = &target->GetTransform();
    f->xAxis.maxSpeed = 90;
    f->yAxis.maxSpeed = 0.5f;
    StepFrames(1);
    // Middle rig, heading 0: behind the target on -Z, looking at it.
    EXPECT_NEAR(math::Distance(CameraPosition(), {10, 2.5f, -3}), 0, 1e-4);
    EXPECT_NEAR(math::Angle(camera->GetTransform().Forward(), glm::vec3(0, -2.5f, 3)), 0, 1e-2);

    mouseX = 1;  // 90 degrees a second
    // 50 frames are 1 s, so the heading is 90 and the camera sits 3 to the -X side of the target.
    // Another 2 s add 180, and 270 - 360 = -90.
    StepFrames(50);
    EXPECT_NEAR(f->xAxis.value, 90, 1e-2);
    EXPECT_NEAR(math::Distance(CameraPosition(), {10 - 3, 2.5f, 0}), 0, 1e-3);
    StepFrames(100);
    EXPECT_NEAR(f->xAxis.value, -90, 1e-2);  // wrapped past 180

    mouseX = 0;
    mouseY = -1;  // inverted by default: pushes the camera up
    StepFrames(60);
    EXPECT_FLOAT_EQ(f->yAxis.value, 1);  // clamped at the top rig
    EXPECT_NEAR(CameraPosition().y, f->topRig.height, 1e-4);
    EXPECT_NEAR(f->CurrentDistance(), std::hypot(f->topRig.height, f->topRig.radius), 1e-4);

    // The rigs lie at 0, 0.5 and 1 on the vertical axis, so 0.25 and 0.75 are midway between
    // neighbours.
    EXPECT_FLOAT_EQ(f->RigAt(0.25f).height, (f->bottomRig.height + f->middleRig.height) / 2);
    EXPECT_FLOAT_EQ(f->RigAt(0.75f).radius, (f->middleRig.radius + f->topRig.radius) / 2);
}

TEST_F(RigTest, FreeLookPullsInFrontOfObstaclesAndEasesBackOut) {
    MakeMainCamera();
    GameObject* target = CreateObject("Target");
    auto* f = CreateObject("FreeLook")->AddComponent<FreeLookCamera>();
    f->follow = &target->GetTransform();
    f->xAxis.inputAxisName = f->yAxis.inputAxisName = "";
    f->yAxis.value = 0.5f;  // middle rig: 2.5 up, 3 out; 3.905 from the target
    float wall = 1.5f;      // distance of the hit; <= 0 means clear
    glm::vec3 castDir{0};
    // Stands in for physics. It captures wall by reference, so the test moves the obstacle by
    // changing that variable, and it keeps the direction to check the camera's position against. A
    // hit beyond maxDistance doesn't count.
    f->SetCast(
        [&](const glm::vec3&, const glm::vec3& dir, float radius, float maxDistance, uint32_t, float& hit) {
            castDir = dir;
            EXPECT_FLOAT_EQ(radius, f->collisionRadius);
            if (wall <= 0 || wall > maxDistance) return false;
            hit = wall;
            return true;
        });
    const float full = std::hypot(2.5f, 3.0f);
    StepFrames(1);
    // Pulling in happens at once, within the first frame, so the camera isn't left behind the
    // obstacle. The target is at the origin, so the position is just direction times distance.
    EXPECT_NEAR(f->CurrentDistance(), 1.5f, 1e-5);
    EXPECT_NEAR(math::Distance(CameraPosition(), castDir * 1.5f), 0, 1e-4);

    wall = 0.01f;  // right at the target: no closer than the minimum
    StepFrames(1);
    EXPECT_NEAR(f->CurrentDistance(), f->minimumDistanceFromTarget, 1e-5);

    // Moving out is gradual: after one clear frame the distance has grown but is still at least
    // 0.5 short of full, and 100 frames, 2 s, reach it.
    wall = 0;
    StepFrames(1);
    EXPECT_GT(f->CurrentDistance(), f->minimumDistanceFromTarget);
    EXPECT_LT(f->CurrentDistance(), full - 0.5f);  // not all at once
    StepFrames(100);
    EXPECT_NEAR(f->CurrentDistance(), full, 1e-3);

    // A wall at 1 would pull the camera in, so the full distance shows that the cast's answer is
    // not used.
    f->collide = false;
    wall = 1;
    StepFrames(1);
    EXPECT_NEAR(f->CurrentDistance(), full, 1e-3);
}

TEST_F(RigTest, DollyTrackMeasuresInPathUnitsAndDistance) {
    auto* track = CreateObject("Track")->AddComponent<DollyTrack>();
    // Two straight spans of 10. Path units count waypoints, so 1.5 is half-way along the second
    // span, which is distance 10 + 5 = 15. The normalized 0.25 is 0.25 * 20 = 5 along the first.
    track->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    EXPECT_FLOAT_EQ(track->MaxPos(), 2);
    EXPECT_FLOAT_EQ(track->PathLength(), 20);
    EXPECT_EQ(track->EvaluatePosition(1.5f), glm::vec3(10, 0, 5));
    EXPECT_FLOAT_EQ(track->ToPathUnits(15, PathUnits::Distance), 1.5f);
    EXPECT_FLOAT_EQ(track->FromPathUnits(0.5f, PathUnits::Distance), 5);
    EXPECT_EQ(track->EvaluatePositionAtUnit(0.25f, PathUnits::Normalized), glm::vec3(5, 0, 0));
    // An open track clamps positions to its ends. A looped one wraps them, as checked further
    // down.
    EXPECT_FLOAT_EQ(track->StandardizePos(7), 2);
    EXPECT_FLOAT_EQ(track->StandardizePos(-1), 0);

    // World units follow the track's transform.
    track->GetTransform().SetPosition({0, 0, 100});
    track->GetTransform().SetLocalScale(glm::vec3(2));
    // Scale 2 doubles the length to 40. Waypoint 1 becomes (20, 0, 0) plus the track's position
    // (0, 0, 100).
    EXPECT_FLOAT_EQ(track->PathLength(), 40);
    EXPECT_EQ(track->EvaluatePosition(1), glm::vec3(20, 0, 100));
    track->GetTransform().SetPosition({0, 0, 0});
    track->GetTransform().SetLocalScale(glm::vec3(1));

    track->looped = true;
    // Closing the loop adds a third span from (10, 0, 10) back to the origin, sqrt(200) long.
    // Position 3.5 wraps to 3.5 - 3 = 0.5.
    EXPECT_FLOAT_EQ(track->MaxPos(), 3);
    EXPECT_NEAR(track->PathLength(), 20 + std::sqrt(200.0f), 1e-4);
    EXPECT_FLOAT_EQ(track->StandardizePos(3.5f), 0.5f);

    track->looped = false;
    track->smooth = true;
    EXPECT_NEAR(math::Distance(track->EvaluatePosition(1), {10, 0, 0}), 0, 1e-5);  // through the waypoints
    EXPECT_GT(track->PathLength(), 15);
    EXPECT_NE(track->PathLength(), 20);  // curved, not straight spans
    // Distance to path units and back must return the same distance on a curve as well, where
    // equal steps in path units need not be equal lengths.
    const float half = track->ToPathUnits(track->PathLength() / 2, PathUnits::Distance);
    EXPECT_NEAR(track->FromPathUnits(half, PathUnits::Distance), track->PathLength() / 2, 1e-3);

    // A track without waypoints has length 0 and evaluates to the origin, so neither call needs a
    // check beforehand.
    auto* none = CreateObject("Empty")->AddComponent<DollyTrack>();
    EXPECT_FLOAT_EQ(none->PathLength(), 0);
    EXPECT_EQ(none->EvaluatePositionAtUnit(5, PathUnits::Distance), glm::vec3(0));
}

TEST_F(RigTest, DollyCartRidesTheTrackAtItsSpeed) {
    auto* track = CreateObject("Track")->AddComponent<DollyTrack>();
    track->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    auto* cart = CreateObject("Cart")->AddComponent<DollyCart>();
    cart->track = track;
    cart->speed = 5;  // metres a second
    // 50 frames are 1 s, so 5 m along the first span. 100 more make 15 m, which is 5 m into the
    // second span, and the cart has turned to face +Z.
    StepFrames(50);
    EXPECT_NEAR(math::Distance(cart->GetTransform().GetPosition(), {5, 0, 0}), 0, 1e-3);
    EXPECT_NEAR(math::Angle(cart->GetTransform().Forward(), {1, 0, 0}), 0, 1e-2);
    StepFrames(100);
    EXPECT_NEAR(math::Distance(cart->GetTransform().GetPosition(), {10, 0, 5}), 0, 1e-3);
    EXPECT_NEAR(math::Angle(cart->GetTransform().Forward(), {0, 0, 1}), 0, 1e-2);
    // 10 s more would add 50 m, far past the end at 20.
    StepFrames(500);
    EXPECT_FLOAT_EQ(cart->position, 20);  // stops at the end of an open track
    EXPECT_NEAR(math::Distance(cart->GetTransform().GetPosition(), {10, 0, 10}), 0, 1e-4);

    // In path units, around a loop.
    track->looped = true;
    cart->positionUnits = PathUnits::PathUnits;
    cart->position = 0;
    cart->speed = 1;
    // 175 frames are 3.5 s at 1 path unit a second. The loop is 3 units long, so the cart ends at
    // 0.5, the middle of the first span.
    StepFrames(175);  // 3.5 waypoints a second on a 3-span loop
    EXPECT_NEAR(cart->position, 0.5f, 1e-3);
    EXPECT_NEAR(math::Distance(cart->GetTransform().GetPosition(), {5, 0, 0}), 0, 1e-2);

    // Without its track the cart stays where it is. The first step comes before the position is
    // taken, so the comparison covers only frames after the track is gone.
    World::Destroy(&track->GetGameObject());
    StepFrames(1);
    const glm::vec3 held = cart->GetTransform().GetPosition();
    StepFrames(5);
    EXPECT_EQ(cart->GetTransform().GetPosition(), held);
}

}  // namespace

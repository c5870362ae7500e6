/*
 * Puts a CharacterMotor through walking, walls, steps, falls, launches, turns and slopes in a
 * small physics world. The fixture lays a floor, stands a motor on it and adds a Driver that calls
 * SimpleMove in FixedUpdate. A test sets the driver's desired velocity, steps the world and reads
 * position, velocity and ground state back from the motor. Teleports, launches and turns go
 * straight to the motor, but the driver keeps moving it with the last desired velocity whenever
 * the world is stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

namespace {

// Has to match the world's fixed step, since JumpArc turns a count of frames into seconds with it.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

// Drives a motor from FixedUpdate the way the game's movement code does.
class Driver : public Component {
public:
    glm::vec3 desired{0};
    float maxSpeed = 5, accel = 20, decel = 20, friction = 8, braking = 2;
    std::vector<bool> grounded;
    std::vector<float> heights;

protected:
    // Samples are taken after SimpleMove, so they show the result of this step's move. The motor
    // is used without a null check, so a Driver needs a CharacterMotor on the same object.
    void FixedUpdate() override {
        auto* m = GetComponent<CharacterMotor>();
        m->SimpleMove(desired, maxSpeed, accel, decel, friction, braking, kG, true, Time::DeltaTime());
        grounded.push_back(m->IsGrounded());
        heights.push_back(GetTransform().GetPosition().y);
    }
};

class MotorTest : public ::testing::Test {
protected:
    // The driver is added before the settling frames, so those steps already put samples into
    // grounded and heights. A test that wants only its own samples has to clear them first.
    void SetUp() override {
        Ground(world);
        motor = Walker(world, {0, 0, 0});
        driver = motor->GetGameObject().AddComponent<Driver>();
        world.StepFrames(3);  // settle onto the floor
    }
    glm::vec3 Pos() const { return motor->GetTransform().GetPosition(); }
    World world;
    CharacterMotor* motor;
    Driver* driver;
};

TEST_F(MotorTest, WalksOnFlatGroundAtTheAskedSpeed) {
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_TRUE(motor->IsOnGround());
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
    driver->desired = {0, 0, 4};
    world.StepSeconds(1.0f);
    EXPECT_NEAR(motor->GetVelocity().z, 4.0f, 1e-3f);
    const float z0 = Pos().z;
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Pos().z - z0, 4.0f, 0.05f);
    EXPECT_NEAR(Pos().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
    EXPECT_TRUE(std::all_of(driver->grounded.begin(), driver->grounded.end(), [](bool g) { return g; }));
    // Asking for more than the limit walks at the limit; letting go stops.
    driver->desired = {0, 0, 50};
    world.StepSeconds(1.0f);
    EXPECT_NEAR(glm::length(motor->GetVelocity()), 5.0f, 1e-3f);
    driver->desired = {0, 0, 0};
    world.StepSeconds(1.0f);
    EXPECT_NEAR(glm::length(motor->GetVelocity()), 0.0f, 1e-4f);
}

TEST_F(MotorTest, StopsAtAWallAndSlidesAlongIt) {
    Box(world, "wall", {0, 1.5f, 5}, {20, 3, 1});  // near face at z = 4.5
    driver->desired = {0, 0, 5};
    // Unblocked, 3 s at 5 m/s would carry it more than 14 m, so it surely reaches the wall. Its
    // centre stops one capsule radius, 0.5 m, before the face.
    world.StepSeconds(3.0f);
    EXPECT_NEAR(Pos().z, 4.5f - 0.5f, 0.05f);
    EXPECT_LT(Pos().z, 4.0f + 1e-3f);
    EXPECT_NEAR(motor->GetVelocity().z, 0.0f, 1e-3f);
    EXPECT_TRUE(motor->LastFlags() & CharacterMotor::kSides);
    // Pushing diagonally into it slides along it.
    driver->desired = {3, 0, 3};
    const float x0 = Pos().x;
    world.StepSeconds(1.0f);
    EXPECT_GT(Pos().x - x0, 2.0f);
    EXPECT_LT(Pos().z, 4.0f + 1e-3f);
}

TEST_F(MotorTest, StepsUpALedgeButNotAWall) {
    Box(world, "ledge", {0, 0.15f, 5}, {4, 0.3f, 4});   // top at 0.3, starts at z = 3
    Box(world, "block", {10, 0.25f, 5}, {4, 0.5f, 4});  // 0.5 high: too tall
    driver->desired = {0, 0, 3};
    world.StepSeconds(2.0f);
    EXPECT_GT(Pos().z, 4.0f);
    EXPECT_NEAR(Pos().y, 0.3f, 0.05f);
    EXPECT_TRUE(motor->IsOnGround());

    // At x = 10 only the block is in the way, as the ledge ends at x = 2. The block's face is at z
    // = 3, so the capsule's centre may get no further than 2.5.
    motor->SetPositionAndRotation({10, 0, 0}, glm::quat(1, 0, 0, 0));
    world.StepSeconds(2.0f);
    EXPECT_LT(Pos().z, 2.5f + 1e-3f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
}

TEST_F(MotorTest, FallsOffAnEdgeAndLands) {
    // Start on a 2 m platform ending at z = 2.
    Box(world, "platform", {0, 1, -3}, {4, 2, 10});
    motor->SetPositionAndRotation({0, 2.02f, 0}, glm::quat(1, 0, 0, 0));
    world.StepFrames(3);
    ASSERT_TRUE(motor->IsGrounded());
    driver->grounded.clear();
    driver->desired = {0, 0, 3};
    bool sawLeave = false, sawLand = false;
    // The Was/Is pair shows a change only in the step where it happens, so the world advances one
    // frame at a time. A landing counts only after a departure. The 150 frames last 3 s, ample for
    // a 2 m drop of about 0.64 s.
    for (int i = 0; i < 150; ++i) {
        world.StepFrames(1);
        if (motor->WasGrounded() && !motor->IsGrounded()) sawLeave = true;
        if (sawLeave && !motor->WasGrounded() && motor->IsGrounded()) sawLand = true;
    }
    EXPECT_TRUE(sawLeave);
    EXPECT_TRUE(sawLand);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
    EXPECT_GT(Pos().z, 2.5f);
    EXPECT_TRUE(motor->IsOnGround() && motor->WasOnGround());
    EXPECT_NEAR(motor->GetVelocity().y, 0.0f, 1e-4f);
}

TEST_F(MotorTest, JumpArc) {
    motor->Launch({0, 5, 0}, true, false);
    EXPECT_FALSE(motor->IsGrounded());
    driver->heights.clear();
    int airborne = 0;
    // The expected flight is about 51 frames. The cap of 100 ends the loop if the motor never
    // lands, and the 2 s then counted fail the time check.
    for (int i = 0; i < 100; ++i) {
        world.StepFrames(1);
        if (motor->IsGrounded()) break;
        ++airborne;
    }
    const float peak = *std::max_element(driver->heights.begin(), driver->heights.end());
    // v^2 / 2g = 1.27 m, back down after 2 v / g = 1.02 s.
    EXPECT_NEAR(peak, 25.0f / (2 * kG), 0.07f);
    EXPECT_NEAR(airborne * kDt, 2 * 5.0f / kG, 0.06f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
}

TEST_F(MotorTest, LaunchOverridesAndUnconstrainedTimer) {
    motor->SetVelocity({2, 0, 0});
    // With both flags false the launch adds to the current velocity: (2, 0, 0) + (0, 3, 1) = (2,
    // 3, 1). With both true it replaces it.
    motor->Launch({0, 3, 1}, false, false);
    EXPECT_EQ(motor->GetVelocity(), glm::vec3(2, 3, 1));
    motor->Launch({0, 1, 0}, true, true);
    EXPECT_EQ(motor->GetVelocity(), glm::vec3(0, 1, 0));
    motor->ResetVelocity();
    world.StepFrames(30);
    ASSERT_TRUE(motor->IsOnGround());
    // Released from the ground, it does not stick to a step down while walking off it.
    motor->SetUnconstrainedTimer(0.5f);
    EXPECT_FALSE(motor->IsOnGround());
    world.StepFrames(1);
    EXPECT_NEAR(motor->UnconstrainedTime(), 0.48f, 1e-4f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(motor->UnconstrainedTime(), 0.0f);
    EXPECT_TRUE(motor->IsOnGround());
}

TEST_F(MotorTest, RotateTowardsAndExplosion) {
    // Facing +X is a yaw of 90 degrees. The limit of 30 stops the first turn short; the second may
    // turn 180 but ends after the 60 still missing.
    motor->RotateTowards({1, 0.5f, 0}, 30, true);
    EXPECT_NEAR(motor->GetTransform().GetEulerAngles().y, 30.0f, 1e-3f);
    motor->RotateTowards({1, 0, 0}, 180, true);
    EXPECT_NEAR(motor->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(motor->GetTransform().GetEulerAngles().x, 0.0f, 1e-3f);

    motor->AddExplosionForce(10, Pos() + glm::vec3(-1, 1, 0), 4);
    EXPECT_GT(motor->GetVelocity().x, 5.0f);
    EXPECT_FALSE(motor->IsGrounded() && motor->GetVelocity().y > 0);
}

TEST_F(MotorTest, DisabledMotorRidesAParentAndResumes) {
    GameObject* carrier = world.CreateObject("carrier");
    motor->SetEnabled(false);
    motor->GetTransform().SetParent(&carrier->GetTransform());
    // The last pass has i = 49, which puts the carrier at 0.2 * 49 = 9.8. The driver still calls
    // SimpleMove all this time, so the disabled motor has to ignore it.
    for (int i = 0; i < 50; ++i) {
        carrier->GetTransform().SetPosition({0.2f * i, 0, 0});
        world.StepFrames(1);
    }
    EXPECT_NEAR(Pos().x, 9.8f, 1e-4f);  // untouched by the motor while disabled
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
    motor->GetTransform().SetParent(nullptr);
    motor->SetEnabled(true);
    driver->desired = {0, 0, 2};
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Pos().x, 9.8f, 1e-3f);
    EXPECT_GT(Pos().z, 1.0f);
    EXPECT_TRUE(motor->IsGrounded());
}

TEST_F(MotorTest, OthersSeeTheCapsule) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, motor);
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
}

TEST_F(MotorTest, WalksUpAGentleSlopeNotASteepOne) {
    auto ramp = [&](const char* name, float x, float degrees) {
        GameObject* r = Box(world, name, {x, 0, 8}, {3, 1, 10});
        // A negative angle about X raises the far +Z end, so the walker meets the ramp at its low
        // side.
        r->GetTransform().SetEulerAngles({-degrees, 0, 0});
        return r;
    };
    ramp("gentle", 0, 20);
    ramp("steep", 10, 60);
    driver->desired = {0, 0, 3};
    // Up the 20 degree ramp from z = 6.5 to about z = 9: some 0.9 m higher.
    world.StepSeconds(3.0f);
    EXPECT_GT(Pos().y, 0.75f);
    motor->SetPositionAndRotation({10, 0, 0}, glm::quat(1, 0, 0, 0));
    world.StepSeconds(3.0f);
    EXPECT_LT(Pos().y, 0.5f);
}

}  // namespace

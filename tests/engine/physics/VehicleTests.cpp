/*
 * Drives a four-wheeled RaycastVehicle over a flat floor and checks rest, top speed, braking,
 * turning, reversing and wheel poses. The fixture lets the car settle on its suspension first, so
 * tests start from a standing car. Most of them set fields on VehicleStandardInput, which hands
 * them to the vehicle as the world steps, and then read speed, pose and wheel contact back. The
 * last test bypasses that path and steps the wheels and the physics itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/VehicleStandardInput.h"

using namespace engine;
using namespace physics_test;

namespace {

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The usual 200 m floor would end at z = 100. Starting at z = -80, the top speed test
        // drives past z = 150, so it needs the longer one.
        Ground(world, 1000);
        car = Car(world, {0, 0.3f, -80});
        input = car->GetGameObject().AddComponent<VehicleStandardInput>();
        world.StepSeconds(2.0f);  // settle on the suspension
    }
    glm::vec3 Pos() const { return car->GetTransform().GetPosition(); }
    // This is the cosine of the tilt: 1 is upright, and 0.9 is a lean of about 26 degrees.
    float Up() const { return car->GetTransform().Up().y; }
    World world;
    RaycastVehicle* car;
    VehicleStandardInput* input;
};

TEST_F(VehicleTest, AtRestItNeitherCreepsNorShakes) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->WheelGrounded(i));
    const glm::vec3 start = Pos();
    float maxSpeed = 0, maxVertical = 0;
    // Peaks are collected frame by frame over 5 s, because a car that rocks in place could still
    // end where it started.
    for (int i = 0; i < 250; ++i) {
        world.StepFrames(1);
        auto* rb = car->GetGameObject().GetComponent<Rigidbody>();
        maxSpeed = std::max(maxSpeed, std::abs(car->ForwardSpeed()));
        maxVertical = std::max(maxVertical, std::abs(rb->GetVelocity().y));
    }
    EXPECT_LT(glm::length(Pos() - start), 0.01f);
    EXPECT_LT(maxSpeed, 0.01f);
    EXPECT_LT(maxVertical, 0.02f);
    EXPECT_GT(Up(), 0.999f);
}

TEST_F(VehicleTest, FullThrottleReachesAndHoldsTopSpeedStraight) {
    EXPECT_FLOAT_EQ(car->tuning.maxSpeedForward, 27.78f);
    EXPECT_FLOAT_EQ(car->tuning.maxSteerAngle, 35.0f);
    input->throttleInput = 1;
    world.StepSeconds(12.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 27.78f, 0.4f);
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 150; ++i) {
        world.StepFrames(1);
        lo = std::min(lo, car->ForwardSpeed());
        hi = std::max(hi, car->ForwardSpeed());
    }
    EXPECT_GT(lo, 27.3f);
    EXPECT_LT(hi, 27.8f);
    EXPECT_NEAR(Pos().x, 0.0f, 0.1f);  // straight along +Z
    EXPECT_GT(Pos().z, 150.0f);
}

TEST_F(VehicleTest, FullBrakeStops) {
    input->throttleInput = 1;
    world.StepSeconds(4.0f);
    // Without real speed at this point the braking check below would prove nothing.
    ASSERT_GT(car->ForwardSpeed(), 15.0f);
    input->throttleInput = 0;
    input->brakeInput = 1;
    int steps = 0;
    // The limit of 500 frames, or 10 s, keeps a car that never stops from hanging the test; the 4
    // s check then fails.
    while (car->ForwardSpeed() > 0.05f && steps < 500) {
        world.StepFrames(1);
        ++steps;
    }
    EXPECT_LT(steps * 0.02f, 4.0f);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f);
    EXPECT_NEAR(Pos().x, 0.0f, 0.2f);
    EXPECT_GT(Up(), 0.99f);
}

TEST_F(VehicleTest, ModerateTurnStaysUpright) {
    input->throttleInput = 1;
    world.StepSeconds(3.0f);
    input->throttleInput = 0.3f;
    input->steerInput = 0.6f;
    float minUp = 1;
    for (int i = 0; i < 300; ++i) {
        world.StepFrames(1);
        minUp = std::min(minUp, Up());
    }
    EXPECT_GT(minUp, 0.9f);
    // Steer > 0 turns right: toward +X.
    EXPECT_GT(Pos().x, 5.0f);
    EXPECT_NEAR(car->SteerAngle(), 0.6f * 35.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->WheelGrounded(i));
}

TEST_F(VehicleTest, ThrottleBackBrakesThenReverses) {
    input->throttleInput = 1;
    world.StepSeconds(2.0f);
    input->throttleInput = -1;
    // Only 0.1 s after the throttle is reversed the car must still roll forward, which shows that
    // it brakes and does not jump into reverse.
    world.StepFrames(5);
    EXPECT_GT(car->ForwardSpeed(), 0.0f);  // still braking
    world.StepSeconds(6.0f);
    EXPECT_LT(car->ForwardSpeed(), -5.0f);
    EXPECT_GT(car->ForwardSpeed(), -car->tuning.maxSpeedReverse - 0.3f);
}

TEST_F(VehicleTest, StopFlagHoldsTheCar) {
    input->throttleInput = 1;
    input->steerInput = 1;
    world.StepSeconds(2.0f);
    input->stop = true;
    // Throttle and steer inputs are still 1 here, so stop has to override them. The step is needed
    // for the input to reach the car.
    world.StepFrames(1);
    EXPECT_EQ(car->Steer(), 0.0f);
    EXPECT_EQ(car->Throttle(), 0.0f);
    EXPECT_EQ(car->Brake(), 1.0f);
    EXPECT_EQ(car->Handbrake(), 1.0f);
    world.StepSeconds(4.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f);
}

TEST_F(VehicleTest, WheelPosesAndSwitch) {
    glm::vec3 p;
    glm::quat q;
    ASSERT_TRUE(car->WheelPose(0, p, q));
    EXPECT_FALSE(car->WheelPose(4, p, q));
    EXPECT_NEAR(p.y, car->tuning.wheelRadius, 0.03f);  // touching the floor
    EXPECT_LT(p.x, Pos().x);                           // wheel 0 is front left
    EXPECT_GT(p.z, Pos().z);
    input->steerInput = 1;
    world.StepFrames(1);
    car->WheelPose(0, p, q);
    EXPECT_NEAR((q * glm::vec3(0, 0, 1)).x, std::sin(35.0f * 3.14159265f / 180), 1e-3f);

    // Switched off, the wheels no longer hold the chassis up.
    const float y = Pos().y;
    car->SetSimulationEnabled(false);
    // Kept short so the chassis just begins to drop: at 9.81 m/s^2, 0.12 s of free fall is about
    // 0.07 m, clear of the 0.04 m threshold.
    world.StepSeconds(0.12f);
    EXPECT_LT(Pos().y, y - 0.04f);
    car->SetSimulationEnabled(true);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Pos().y, y, 0.05f);
}

TEST_F(VehicleTest, ManualStepDrivesTheWheels) {
    car->autoStep = false;
    const float y = Pos().y;
    world.StepSeconds(0.12f);
    EXPECT_LT(Pos().y, y - 0.04f);  // nobody runs the wheels
    car->autoStep = true;
    world.StepSeconds(1.0f);
    car->autoStep = false;
    // Set on the car directly. No world frame runs after this, so the input component does not
    // write its own zero throttle over it.
    car->SetThrottle(1);
    auto* pw = PhysicsWorld::Get();
    pw->autoSimulation = false;
    for (int i = 0; i < 50; ++i) {
        // The wheels go first so that their forces are there for the physics step that follows.
        // Fifty rounds of 0.02 s make one second of driving.
        car->ManualStep(0.02f);
        pw->Simulate(0.02f);
    }
    EXPECT_GT(car->ForwardSpeed(), 3.0f);
}

}  // namespace

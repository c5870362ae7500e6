/*
 * Checks helicopter flight at three depths: the smoothing step as plain arithmetic, direct calls
 * to the probe and lift code on hand-set state, and whole frames through input and physics. The
 * fixture lays a slab with its top at y = 0, puts a 1000 kg body with one rotor over it and runs a
 * frame before the test body starts. Tests that measure a push reset the velocities, run one frame
 * and read the change, so leftover motion must be cleared first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/HelicopterPhysics1.h"
#include "game/vehicles/PartControllers.h"
#include "tests/support/WorldFixture.h"

namespace {

// The spring step written out from its formula.
float Spring(float value, float target, float& velocity, float smoothTime, float t) {
    // A critically damped spring, where e approximates exp(-x). For value 3, target 1, velocity 0,
    // smoothTime 1 and t 0.5: w = 2, x = 1, e = 1 / 2.715 = 0.368, c = 2 and q = 2. The velocity
    // becomes -1.47 and the result 1 + 4 * 0.368 = 2.47.
    const float w = 2 / smoothTime, x = w * t;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = value - target, q = (velocity + w * c) * t;
    velocity = (velocity - w * q) * e;
    return target + (c + q) * e;
}

TEST(HelicopterSpring, FollowsTheFormulaWithoutASpeedLimitAndSnapsOnPassing) {
    struct Case {
        float value, target, velocity, time, dt;
    };
    // The 1e7 case would expose a speed limit: its single step of 0.02 s covers about 616,000.
    for (const Case& c : {Case{0, 19810, 0, 5, 0.02f}, Case{19810, 9810, -400, 1, 0.02f},
                          Case{0, 1e7f, 0, 0.1f, 0.02f}, Case{3, 1, 0, 1, 0.5f}}) {
        // Both functions update the velocity through a reference, so each needs its own copy of
        // the start value.
        float expectedVelocity = c.velocity, velocity = c.velocity;
        const float expected = Spring(c.value, c.target, expectedVelocity, c.time, c.dt);
        const float got = HelicopterPhysics1::SmoothTowards(c.value, c.target, velocity, c.time, c.dt);
        // The tolerance scales with the target because floats near 1e7 resolve only whole units:
        // about 100 is allowed there.
        EXPECT_NEAR(got, expected, std::abs(c.target) * 1e-5f + 1e-4f) << c.value << " -> " << c.target;
        EXPECT_NEAR(velocity, expectedVelocity, std::abs(expectedVelocity) * 1e-5f + 1e-4f);
    }
    // A step that would carry it past the target lands on it, standing still.
    float velocity = 500;
    // The bare formula would give about 46.3 here, far beyond 10.
    EXPECT_EQ(HelicopterPhysics1::SmoothTowards(9.0f, 10.0f, velocity, 0.5f, 0.5f), 10.0f);
    EXPECT_EQ(velocity, 0);
    // No smoothing time: straight to the target, never a NaN.
    for (float time : {0.0f, -1.0f}) {
        // Starting from a nonzero velocity makes the zero below a real result. With a time of 0
        // the bare formula would divide by zero.
        velocity = 3;
        EXPECT_EQ(HelicopterPhysics1::SmoothTowards(0.0f, 42.0f, velocity, time, 0.02f), 42.0f);
        EXPECT_EQ(velocity, 0);
    }
}

class Helicopter : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::GameObject* ground = CreateObject("Ground");
        ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));

        body = CreateObject("Helicopter");
        body->GetTransform().SetPosition(glm::vec3(0, 0.05f, 0));
        rb = body->AddComponent<engine::Rigidbody>();
        rb->SetMass(1000);
        // A collider around the origin: the probe starts inside it.
        body->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2, 2, 4));
        rotors = body->AddComponent<PartControllers>();
        rotor = CreateObject("Rotor");
        rotor->GetTransform().SetParent(&body->GetTransform(), false);
        // Turns about its local y axis at 90 degrees per second at full speed.
        rotors->propellers.push_back({rotor, glm::vec3(0, 1, 0), 90});
        // Added once the body, rotors and propeller are in place. The frame after it gives the
        // component its start before a test reads weightLift.
        heli = body->AddComponent<HelicopterPhysics1>();
        StepFrames(1);
    }
    void TearDown() override {
        // Input is reached through static functions, not through this world, so a held key must
        // not carry over into the next test.
        engine::Input::OnFocusLost();
        WorldFixture::TearDown();
    }
    // In degrees and wrapping at a full turn, so callers compare differences with std::remainder.
    float RotorYaw() const { return rotor->GetTransform().GetLocalEulerAngles().y; }

    engine::GameObject* body = nullptr;
    engine::GameObject* rotor = nullptr;
    engine::Rigidbody* rb = nullptr;
    PartControllers* rotors = nullptr;
    HelicopterPhysics1* heli = nullptr;
};

TEST_F(Helicopter, TheProbeIgnoresItsOwnBodyAndSeesAirHighUp) {
    // 1000 kg times 9.81 is the lift that just carries the weight.
    EXPECT_NEAR(heli->weightLift, 9810, 0.01);
    heli->ProbeGround();
    EXPECT_TRUE(heli->onSurface) << "the pad below is ground";
    body->GetTransform().SetPosition(glm::vec3(0, 20, 0));
    heli->ProbeGround();
    EXPECT_FALSE(heli->onSurface) << "its own collider read as ground";
}

TEST_F(Helicopter, LiftInTheAirFollowsTheClimbInput) {
    // The body still sits where the probe reports ground, so this relies on StepLift taking the
    // flag as it stands.
    heli->onSurface = false;
    const float hover = heli->weightLift, extra = heli->AdditionalLiftThrust;
    struct Case {
        float input, from;
        float towards;  // where one step moves the lift; NaN: it stays
    };
    const float stays = std::numeric_limits<float>::quiet_NaN();
    // Full input aims at hover plus or minus extra, and 0 or 0.05 aims at hover. A lift already
    // within 5 or 9 of its target is left alone. An input of exactly 0.1 counts as neither centred
    // nor climbing, so the lift stays even 500 away from hover.
    for (const Case& c :
         {Case{1, hover, hover + extra}, Case{1, hover + extra - 5, stays}, Case{0.05f, hover + extra, hover},
          Case{0, hover - 3000, hover}, Case{0, hover + 9, stays}, Case{-1, hover, hover - extra},
          Case{-1, hover - extra + 5, stays}, Case{0.1f, hover + 500, stays}}) {
        heli->liftInput = c.input;
        heli->currentLift = c.from;
        // Cleared so that smoothing left from one case cannot bend the next.
        heli->reference1 = 0;
        heli->StepLift(0.02f);
        if (std::isnan(c.towards)) {
            EXPECT_EQ(heli->currentLift, c.from) << "input " << c.input << " from " << c.from;
        } else {
            // Asks only that the lift got nearer, since a 0.02 s step covers just part of the way.
            EXPECT_LT(std::abs(heli->currentLift - c.towards), std::abs(c.from - c.towards))
                << "input " << c.input << " from " << c.from;
        }
    }
    // In the air the rotors turn at full speed whatever they did on the ground.
    heli->rotorSpeed = 0;
    const float before = RotorYaw();
    heli->StepLift(1.0f);
    // The remainder undoes the wrap: a turn from 350 to 80 degrees differs by -270, which becomes
    // 90.
    EXPECT_NEAR(std::remainder(RotorYaw() - before, 360.0f), 90, 0.01);
}

TEST_F(Helicopter, OnTheGroundTheRotorsSpinUpOverTheTakeOffTimeAndDecay) {
    heli->onSurface = true;
    heli->liftInput = 1;
    const float full = heli->weightLift + heli->AdditionalLiftThrust;
    for (int i = 0; i < 50; ++i) heli->StepLift(0.02f);  // 1 s: still spinning up
    EXPECT_GT(heli->rotorSpeed, 0.05f);
    EXPECT_LT(heli->rotorSpeed, 0.3f);
    // 700 steps of 0.02 s make 14 s.
    for (int i = 0; i < 700; ++i) heli->StepLift(0.02f);  // well past takeOffTime
    EXPECT_GT(heli->rotorSpeed, 0.95f);
    EXPECT_NEAR(heli->currentLift, full, full * 0.05f);
    // On the ground a centred input lets the lift fall towards zero, whereas in the air it returns
    // to hover.
    heli->liftInput = 0;
    for (int i = 0; i < 700; ++i) heli->StepLift(0.02f);
    EXPECT_LT(heli->rotorSpeed, 0.05f);
    EXPECT_LT(heli->currentLift, full * 0.05f);
}

// One physics step of the forces alone, no gravity: the change of velocity shows the push.
TEST_F(Helicopter, HBrakesOnlyAboveOneMetrePerSecondAndNoseDownPushesAhead) {
    rb->SetUseGravity(false);
    body->GetTransform().SetPosition(glm::vec3(0, 30, 0));
    heli->currentLift = 0;
    heli->AdditionalLiftThrust = 0;  // hold the lift at zero in the air
    StepFrames(2);                   // clear of the ground before measuring
    engine::Input::OnKey(engine::KeyCode::H, true);
    StepFrames(1);  // read at the frame's input
    for (float speed : {0.8f, 3.0f}) {
        rb->SetVelocity(glm::vec3(0, 0, speed));
        // Spin left from the previous speed would tilt the body and disturb the measurement.
        rb->SetAngularVelocity(glm::vec3(0));
        StepFrames(1);
        const float after = rb->GetVelocity().z;
        if (speed > 1)
            EXPECT_LT(after, speed - 0.005f) << "no braking at " << speed;
        else
            EXPECT_NEAR(after, speed, 1e-3f) << "braked below 1 m/s";
    }
    engine::Input::OnKey(engine::KeyCode::H, false);
    // The release, like the press, takes a frame to be read; without it the brake could still act
    // below.
    StepFrames(1);
    // Nose down 20 degrees, standing still: the push points ahead.
    rb->SetVelocity(glm::vec3(0));
    body->GetTransform().SetRotation(engine::math::FromEulerDegrees(glm::vec3(20, 0, 0)));
    // Read before the step, which may turn the body.
    const glm::vec3 forward = body->GetTransform().Forward();
    StepFrames(1);
    const glm::vec3 v = rb->GetVelocity();
    // Height is dropped from both vectors, so vertical motion cannot decide the sign.
    EXPECT_GT(glm::dot(glm::vec3(v.x, 0, v.z), glm::vec3(forward.x, 0, forward.z)), 0) << "pushed backwards";
}

TEST_F(Helicopter, LevelsOnlyWhenBothPitchAndRollAreTilted) {
    rb->SetUseGravity(false);
    body->GetTransform().SetPosition(glm::vec3(0, 30, 0));
    heli->currentLift = 0;
    heli->AdditionalLiftThrust = 0;
    // Without forward thrust a tilted body is not pushed along, which leaves the levelling to be
    // measured.
    heli->AdditionalForwardThrust = 0;
    StepFrames(2);  // clear of the ground before measuring
    struct Case {
        glm::vec3 euler;
        bool levels;
    };
    for (const Case& c : {Case{{10, 0, 0}, false}, Case{{0, 0, 10}, false}, Case{{10, 0, 10}, true}}) {
        body->GetTransform().SetRotation(engine::math::FromEulerDegrees(c.euler));
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
        StepFrames(1);
        // The length catches a turn about whichever axis, in either direction.
        const float spin = glm::length(rb->GetAngularVelocity());
        if (c.levels)
            EXPECT_GT(spin, 0.01f) << "no levelling at " << c.euler.x << "," << c.euler.z;
        else
            EXPECT_LT(spin, 1e-4f) << "levelled at " << c.euler.x << "," << c.euler.z;
    }
}

TEST_F(Helicopter, BrokenSetupsAreSkipped) {
    // A propeller without an object or with a zero axis is passed over; the good one still turns.
    engine::GameObject* still = CreateObject("Still");
    still->GetTransform().SetParent(&body->GetTransform(), false);
    // Placed in front, so the good propeller turns only if the loop carries on past the empty one.
    rotors->propellers.insert(rotors->propellers.begin(), {{}, glm::vec3(0, 1, 0), 90});
    rotors->propellers.push_back({still, glm::vec3(0), 90});
    const float before = RotorYaw();
    rotors->Spin(1, 1);
    EXPECT_NEAR(std::remainder(RotorYaw() - before, 360.0f), 90, 0.01);
    // Normalising a zero axis would give NaN, which would fail this exact comparison with the
    // identity rotation.
    EXPECT_EQ(still->GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0));

    // Without its rigid body it says so once and leaves everything alone.
    engine::GameObject* bare = CreateObject("Bare");
    // Rotors are supplied so that the rigid body is the part it lacks.
    bare->AddComponent<PartControllers>();
    auto* lone = bare->AddComponent<HelicopterPhysics1>();
    ClearLog();
    // Five frames, so an error repeated per frame would give more than the one entry expected.
    StepFrames(5);
    // Must stop the test on failure, because the next line indexes the first error.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Rigidbody"), std::string::npos);
    EXPECT_EQ(lone->currentLift, 0);
}

}  // namespace

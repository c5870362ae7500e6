/*
 * Checks how vehicle controllers turn their public input fields into driving: clamping, signed
 * speed, switching on and off, and the read-only view that other code uses. Tests write the inputs
 * and then either call ManualFixedUpdate for a single control step or run the world for a while to
 * see real motion. A standard input component on the same car overwrites those fields while it is
 * enabled. The bike tests add the handlebar pose and the wheelie, whose results are read from
 * transforms after stepping frames.
 */
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/core/Math.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/vehicles/BikeWheelieComponent.h"
#include "game/vehicles/CarControllerKit.h"
#include "game/vehicles/MotorbikeController.h"

using namespace vehicles_test;

namespace {

class ControllerTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeGround(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        car = MakeCar(World());
    }
    glm::vec3 Pos() const { return car.go->GetTransform().GetPosition(); }
    EntityManager* registry = nullptr;
    Car car;
};

TEST_F(ControllerTest, InputsAreClampedWhenStepped) {
    struct Case {
        float throttle, brake, handbrake, steer;
        float throttleOut, brakeOut, handbrakeOut;
    };
    // Throttle is held to -1..1, brake and handbrake to 0..1. The last row lies inside the ranges
    // and must come through unchanged.
    const Case cases[] = {
        {3, -1, 2, 4, 1, 0, 1},
        {-3, 2, -0.5f, -4, -1, 1, 0},
        {0.25f, 0.5f, 0.75f, 0.3f, 0.25f, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        VehicleController& v = *car.controller;
        v.throttleInput = c.throttle;
        v.brakeInput = c.brake;
        v.handbrakeInput = c.handbrake;
        v.steerInput = c.steer;
        v.ManualFixedUpdate();
        EXPECT_EQ(v.throttleInput, c.throttleOut) << c.throttle;
        EXPECT_EQ(v.brakeInput, c.brakeOut) << c.brake;
        EXPECT_EQ(v.handbrakeInput, c.handbrakeOut) << c.handbrake;
        EXPECT_EQ(v.steerInput, c.steer);  // left as written
        // Steering is clamped only when the angle is worked out: an input of 4 stays 4 but gives
        // 35 degrees, and 0.3 gives 10.5.
        EXPECT_FLOAT_EQ(v.SteerAngle(), std::clamp(c.steer, -1.0f, 1.0f) * 35.0f);
    }
}

TEST_F(ControllerTest, DrivingViewSplitsTheThrottle) {
    struct Case {
        float throttle, acceleration, brakeReverse;
    };
    // A positive throttle appears as acceleration and a negative one as brake or reverse, with its
    // minus sign kept. At most one of the two is non-zero.
    for (const Case& c : {Case{0.7f, 0.7f, 0}, Case{-0.4f, 0, -0.4f}, Case{0, 0, 0}}) {
        car.controller->throttleInput = c.throttle;
        const IVehicleController& view = *car.controller;
        EXPECT_EQ(view.Acceleration(), c.acceleration);
        EXPECT_EQ(view.BrakeReverse(), c.brakeReverse);
    }
    car.controller->steerInput = -0.6f;
    car.controller->maxSpeedForward = 12;
    EXPECT_EQ(car.controller->Horizontal(), -0.6f);
    EXPECT_EQ(car.controller->MaxSpeed(), 12.0f);
    EXPECT_FALSE(car.controller->IsBike());
}

TEST_F(ControllerTest, SwitchedOffItNeitherDrivesNorClamps) {
    // Lets the car settle on the ground first, so the start position is not taken in mid-drop.
    StepSeconds(1.5f);
    ASSERT_FALSE(car.controller->IsCarEnabled());
    const glm::vec3 start = Pos();
    car.controller->throttleInput = 3;
    StepSeconds(2);
    EXPECT_EQ(car.controller->throttleInput, 3.0f);
    // Only the ground plane is compared, so a little movement of the suspension does not count as
    // driving.
    EXPECT_LT(glm::length(glm::vec2(Pos().x - start.x, Pos().z - start.z)), 0.05f);

    car.controller->ActiveVehicle(true);
    auto* rb = car.go->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(rb->GetDrag(), 0.0f);
    EXPECT_EQ(rb->GetInterpolation(), engine::RigidbodyInterpolation::Interpolate);
    StepSeconds(2);
    // The 3 written before switching on is still there, and the first active steps bring it down
    // to 1.
    EXPECT_EQ(car.controller->throttleInput, 1.0f);
    EXPECT_GT(Pos().z - start.z, 2.0f);
    EXPECT_GT(car.controller->CurrentSpeed(), 1.0f);
}

TEST_F(ControllerTest, SpeedIsSignedAlongTheCarsForward) {
    car.controller->ActiveVehicle(true);
    StepSeconds(1);
    // From rest, a negative throttle drives backwards, so the speed must come out negative and not
    // as a plain magnitude.
    car.controller->throttleInput = -1;
    StepSeconds(2);
    EXPECT_LT(car.controller->CurrentSpeed(), -1.0f);
    EXPECT_LT(car.controller->BrakeReverse(), 0.0f);
    EXPECT_EQ(car.controller->Acceleration(), 0.0f);
}

TEST_F(ControllerTest, StandardInputFeedsTheControllerAndItsStopHolds) {
    auto* input = car.go->AddComponent<engine::VehicleStandardInput>();
    input->throttleInput = 0.5f;
    input->steerInput = 0.2f;
    car.controller->ManualFixedUpdate();
    EXPECT_EQ(car.controller->throttleInput, 0.5f);
    EXPECT_EQ(car.controller->steerInput, 0.2f);
    // The component still holds throttle 0.5 and steer 0.2, but stop wins over both and applies
    // brake and handbrake in full.
    input->stop = true;
    car.controller->ManualFixedUpdate();
    EXPECT_EQ(car.controller->throttleInput, 0.0f);
    EXPECT_EQ(car.controller->steerInput, 0.0f);
    EXPECT_EQ(car.controller->brakeInput, 1.0f);
    EXPECT_EQ(car.controller->handbrakeInput, 1.0f);
    input->SetEnabled(false);  // switched off, callers own the inputs again
    car.controller->throttleInput = 0.3f;
    car.controller->ManualFixedUpdate();
    EXPECT_EQ(car.controller->throttleInput, 0.3f);
}

TEST_F(ControllerTest, KitCarViewReadsZeroInsteadOfFailing) {
    // The component gets no further setup, so the view has to cope with having nothing behind it.
    auto* kit = car.go->AddComponent<KitCarController>();
    const IVehicleController& view = *kit;
    EXPECT_FALSE(view.IsBike());
    EXPECT_EQ(view.MaxSpeed(), 0.0f);
    EXPECT_EQ(view.SteerAngle(), 0.0f);
    EXPECT_EQ(view.Acceleration(), 0.0f);
    EXPECT_EQ(view.BrakeReverse(), 0.0f);
    EXPECT_EQ(view.Horizontal(), 0.0f);
}

class BikeTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The batch lasts until SetUp returns, so the handlebar is assigned before it closes,
        // although the controller is added first.
        engine::CreationBatch batch(World());
        bikeObject = CreateObject("Bike");
        bikeObject->AddComponent<engine::Rigidbody>()->SetMass(200);
        bikeObject->AddComponent<engine::RaycastVehicle>();
        bar = CreateObject("HandleBar");
        // A tilted start pose, so that a controller which overwrites the rotation instead of
        // building on it is caught.
        bar->GetTransform().SetLocalEulerAngles(glm::vec3(10, 0, 0));
        bike = bikeObject->AddComponent<MotorbikeController>();
        bike->HandleBar = &bar->GetTransform();
    }
    engine::GameObject* bikeObject = nullptr;
    engine::GameObject* bar = nullptr;
    MotorbikeController* bike = nullptr;
};

TEST_F(BikeTest, HandlebarTurnsWithTheSteeringFromItsStartPose) {
    EXPECT_TRUE(bike->IsBike());
    const glm::quat awake = bar->GetTransform().GetLocalRotation();
    bike->steerInput = 1;
    bike->ManualFixedUpdate();
    StepFrames(1);
    // Multiplying on the right turns the bar about its own tilted axis. With the factors swapped
    // it would turn about the parent's upright axis. Full steering is 35 degrees.
    const glm::quat want = awake * engine::math::AngleAxis(35, glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value; a result near
    // 1 means the two poses match.
    EXPECT_GT(std::abs(glm::dot(bar->GetTransform().GetLocalRotation(), want)), 0.99999f);

    bike->HandleBar = nullptr;  // a bike without a handlebar model still runs
    bike->ManualFixedUpdate();
    StepFrames(1);
}

// The wheelie pose, held below and above the speed, and the wheel spin copied onto z.
TEST_F(BikeTest, WheelieRisesOnlyAboveItsSpeedAndCopiesTheWheelSpin) {
    engine::GameObject* view = CreateObject("View");
    engine::GameObject* model = CreateObject("FrontWheelModel");
    engine::GameObject* ref = CreateObject("FrontWheel");
    auto* wheelie = bikeObject->AddComponent<BikeWheelieComponent>();
    wheelie->_view = &view->GetTransform();
    wheelie->wheelieSpeed = 5;
    wheelie->wheeliePosition = glm::vec3(0, 0.5f, 0);
    wheelie->wheelieEulerAngle = glm::vec3(-30, 0, 0);
    wheelie->targetFrontWheel = &model->GetTransform();
    wheelie->refFrontWheelTf = &ref->GetTransform();
    // The spin is about x on the reference wheel but must show up on z of the model, even while
    // the bike stands still.
    ref->GetTransform().SetLocalEulerAngles(glm::vec3(40, 0, 0));

    wheelie->SetIsWheelie(true);
    view->GetTransform().SetLocalPosition(glm::vec3(0, 0.2f, 0));
    // At speed 0, below the threshold of 5, the view neither rises nor sinks back, although the
    // wheelie is switched on.
    StepFrames(3);  // standing still: the pose holds
    EXPECT_EQ(view->GetTransform().GetLocalPosition(), glm::vec3(0, 0.2f, 0));
    EXPECT_NEAR(model->GetTransform().GetLocalEulerAngles().z, 40.0f, 1e-3f);

    bike->m_speed = 8;
    // Ten frames above the threshold move the view only part of the way from 0.2 to 0.5, which
    // shows that the pose is eased in and not set in one go.
    StepFrames(10);
    EXPECT_GT(view->GetTransform().GetLocalPosition().y, 0.2f);
    EXPECT_LT(view->GetTransform().GetLocalPosition().y, 0.5f);

    wheelie->SetIsWheelie(false);
    StepSeconds(2);
    // An exact comparison: the view has to arrive at the rest position, not just come close to it.
    EXPECT_EQ(view->GetTransform().GetLocalPosition(), glm::vec3(0));
}

}  // namespace

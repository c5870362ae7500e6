/*
 * Plays the physics and cinema demos with scripted input and checks what moves. Each test boots a
 * scene through the shared fixture, finds its parts by type or, for some cameras, by object name,
 * then alternates input with stepped frames and compares positions, states or the active camera.
 * An input or a moved object is given frames to take effect before its result is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/demo/CinemaDemoKeys.h"
#include "app/demo/DemoCarDriver.h"
#include "app/demo/DemoWalker.h"
#include "app/demo/PhysicsDemoKeys.h"
#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/DollyCart.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/cinema/ImpulseListener.h"
#include "engine/cinema/VirtualCameraBase.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "game/framework/ResetPosition.h"
#include "tests/content/DemoSceneFixture.h"

namespace gridtown {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchControls;

class DemoSceneTest : public testing::DemoSceneFixture {
protected:
    // Null covers both a missing object and one without a camera, so the caller needs a single
    // check.
    engine::VirtualCameraBase* CameraOn(const char* objectName) {
        engine::GameObject* go = World().FindObjectByName(objectName);
        return go ? go->GetComponent<engine::VirtualCameraBase>() : nullptr;
    }
};

// Removes height, so that settling or bouncing does not count as travel over the ground.
glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

TEST_F(DemoSceneTest, PhysicsDemoDrivesTheCarForwardThenWalksTheCapsule) {
    Boot("PhysicsDemo");
    auto* keys = Find<PhysicsDemoKeys>();
    auto* car = Find<DemoCarDriver>();
    auto* walker = Find<DemoWalker>();
    ASSERT_TRUE(keys && car && walker);
    StepFrames(30);  // the car settles on its wheels
    EXPECT_FALSE(keys->IsDriving());

    TapControl("Interact");
    ASSERT_TRUE(keys->IsDriving());
    EXPECT_EQ(TouchControls::ActiveRig(), "Car");
    engine::Transform& carPose = car->GetTransform();
    const glm::vec3 carStart = carPose.GetPosition(), carForward = Flat(carPose.Forward());
    const glm::vec3 walkerStart = walker->GetTransform().GetPosition();
    TouchControls::SetAxis("Throttle", 1);
    // The walker's stick is not live in the car: it must stay where it is.
    TouchControls::SetAxis("Vertical", 1);
    StepFrames(120);
    const glm::vec3 travelled = carPose.GetPosition() - carStart;
    // Projecting the movement on the starting heading means that sliding sideways adds nothing and
    // reversing counts against the car.
    EXPECT_GT(glm::dot(travelled, carForward), 5.0f);
    EXPECT_GT(carPose.Up().y, 0.9f);  // on its wheels
    EXPECT_LT(glm::length(Flat(walker->GetTransform().GetPosition() - walkerStart)), 0.05f);

    // Getting out at speed: the car brakes to a stop by itself while the capsule walks.
    TapControl("Interact");
    ASSERT_FALSE(keys->IsDriving());
    EXPECT_EQ(TouchControls::ActiveRig(), "OnFoot");
    // Throttle is never set back to 0 in this test, so the car's stop below does not come from the
    // test letting go of it.
    TouchControls::SetAxis("Vertical", 1);
    StepFrames(100);
    EXPECT_GT(glm::length(Flat(walker->GetTransform().GetPosition() - walkerStart)), 3.0f);
    auto* vehicle = car->GetComponent<engine::RaycastVehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_LT(std::abs(vehicle->ForwardSpeed()), 0.5f);
}

// A crate knocked 12 m or more from its place comes back to it, so the course stays set up.
TEST_F(DemoSceneTest, PhysicsDemoCratesComeBackWhenKnockedFarAway) {
    Boot("PhysicsDemo");
    auto* reset = Find<ResetPosition>();
    ASSERT_NE(reset, nullptr);
    StepFrames(5);
    engine::Transform& crate = reset->GetTransform();
    const glm::vec3 home = crate.GetPosition();
    // The two moves lie on either side of the 12 m limit: at 11 m the crate must stay away, at 13
    // m it must be back after one frame.
    crate.SetPosition(home + glm::vec3(11, 0, 0));
    StepFrames(1);
    EXPECT_GT(glm::distance(crate.GetPosition(), home), 5.0f) << "11 m away is still in reach";
    crate.SetPosition(home + glm::vec3(13, 0, 0));
    StepFrames(1);
    EXPECT_LT(glm::distance(crate.GetPosition(), home), 0.5f);
}

TEST_F(DemoSceneTest, CinemaDemoOrbitsBlendsAwayAndBackRidesTheDollyAndShakes) {
    Boot("CinemaDemo");
    auto* brain = Find<engine::CameraBrain>();
    auto* listener = Find<engine::ImpulseListener>();
    auto* orbit = Find<engine::FreeLookCamera>();
    auto* cart = Find<engine::DollyCart>();
    engine::VirtualCameraBase* second = CameraOn("Overview Camera");
    engine::VirtualCameraBase* dolly = CameraOn("Dolly Camera");
    ASSERT_TRUE(brain && listener && orbit && cart && second && dolly);
    StepFrames(5);
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);

    const float heading = orbit->xAxis.value;
    Input::OnMouseMotion(40, 0);
    StepFrames(1);
    EXPECT_NE(orbit->xAxis.value, heading);

    Tap(KeyCode::C);
    EXPECT_EQ(brain->ActiveVirtualCamera(), second);
    // The new camera counts as active from the start of the blend, while the picture is still on
    // its way; two seconds are enough for the blend to end.
    EXPECT_TRUE(brain->IsBlending());
    StepSeconds(2);
    EXPECT_FALSE(brain->IsBlending());
    Tap(KeyCode::C);
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);
    StepSeconds(2);
    EXPECT_FALSE(brain->IsBlending());

    Tap(KeyCode::V);
    EXPECT_EQ(brain->ActiveVirtualCamera(), dolly);
    StepSeconds(2);
    const glm::vec3 camera = brain->GetTransform().GetPosition();
    // Measured on the brain and not on the dolly camera, so this shows that the final view rides
    // with the cart.
    EXPECT_LT(glm::length(camera - cart->GetTransform().GetPosition()), 0.5f);
    EXPECT_GT(cart->position, 0.0f);

    // A zero offset beforehand shows that the shake found below comes from the Space key.
    EXPECT_EQ(glm::length(listener->PositionOffset()), 0.0f);
    Tap(KeyCode::Space);
    StepFrames(3);
    EXPECT_GT(glm::length(listener->PositionOffset()), 0.0f);
}

}  // namespace
}  // namespace gridtown

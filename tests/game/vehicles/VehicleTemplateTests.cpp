/*
 * Loads the car and motorbike templates into a physics world and drives them by setting the
 * throttle on their standard input component. One test checks the wiring and the motion, the other
 * that the engine sound depends on camera distance and rises in pitch with speed. Both keep the
 * same order: instantiate, ForceInit, ActiveVehicle, a second to settle, then input and throttle.
 */
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/vehicles/BikeWheelieComponent.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/MotorbikeController.h"

using namespace vehicles_test;

namespace {

class TemplateTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeGround(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
    }
    EntityManager* registry = nullptr;
};

// Both templates load, are wired seat-to-health, and drive forward under the standard input.
TEST_F(TemplateTest, CarAndMotorbikeAreDrivable) {
    for (const char* address : {"templates/vehicles/Car.json", "templates/vehicles/Motorbike.json"}) {
        SCOPED_TRACE(address);
        // The identity rotation makes the vehicle face world +z, which the distance check below
        // relies on.
        engine::GameObject* go =
            engine::Instantiate(engine::TemplateRef{address}, glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        // ASSERT leaves the whole test, so a template that fails to load also stops the loop
        // before the next address.
        ASSERT_NE(go, nullptr);
        auto* seat = go->GetComponent<VehicleInteractive>();
        auto* controller = go->GetComponent<VehicleController>();
        auto* input = go->GetComponent<engine::VehicleStandardInput>();
        ASSERT_TRUE(seat && controller && input);
        EXPECT_EQ(seat->Health(), go->GetComponent<VehicleHealth>());
        EXPECT_FALSE(seat->IsHavingDriver());
        EXPECT_TRUE(seat->EnterPos && seat->SitPoint);
        EXPECT_EQ(controller->IsBike(), seat->isBike);
        seat->ForceInit(true);
        EXPECT_TRUE(seat->IsInteractable());

        controller->ActiveVehicle(true);
        StepSeconds(1);
        // Taken after the settling second, so movement from the landing does not count as distance
        // driven.
        const glm::vec3 start = go->GetTransform().GetPosition();
        input->SetEnabled(true);
        input->throttleInput = 1;
        StepSeconds(3);
        EXPECT_GT(controller->CurrentSpeed(), 3.0f);
        EXPECT_GT(go->GetTransform().GetPosition().z - start.z, 4.0f);
        // Up().y is the cosine of the tilt, so 0.9 allows a lean of about 25 degrees.
        EXPECT_GT(go->GetTransform().Up().y, 0.9f);  // still on its wheels
        // Removed at once, because the next template spawns at the same position.
        engine::World::DestroyImmediate(go);
    }
}

// The templates' engine note is fed from their own controller: silent while parked out of range,
// sources once the camera is near, a higher pitch as the vehicle speeds up.
TEST_F(TemplateTest, EngineNoteFollowsTheSpeed) {
    engine::Camera* cam = nullptr;
    {
        // The camera, its manager and the link between them share one batch, so targetCamera is
        // set by the time the batch closes.
        engine::CreationBatch batch(World());
        cam = CreateObject("Main Camera")->AddComponent<engine::Camera>();
        CreateObject("Cameras")->AddComponent<CameraManager>()->targetCamera = cam;
    }
    for (const char* address : {"templates/vehicles/Car.json", "templates/vehicles/Motorbike.json"}) {
        SCOPED_TRACE(address);
        // Moved away again on each pass, because the previous one left the camera 6 m from the
        // spawn point.
        cam->GetTransform().SetPosition(glm::vec3(0, 2, -300));
        engine::GameObject* go =
            engine::Instantiate(engine::TemplateRef{address}, glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        auto* audio = go->GetComponent<CustomVehicleAudio>();
        auto* controller = go->GetComponent<VehicleController>();
        auto* input = go->GetComponent<engine::VehicleStandardInput>();
        ASSERT_TRUE(audio && controller && input);
        go->GetComponent<VehicleInteractive>()->ForceInit(true);
        controller->ActiveVehicle(true);
        StepSeconds(1);
        EXPECT_FALSE(audio->m_StartedSound) << "out of range";

        cam->GetTransform().SetPosition(glm::vec3(0, 2, -6));
        StepSeconds(0.5f);
        ASSERT_TRUE(audio->m_StartedSound);
        ASSERT_TRUE(audio->m_HighAccel);
        // Read before the throttle is applied, so each vehicle is compared with its own idle: an
        // idle pitch of 0.5 would have to pass 0.6.
        const float idlePitch = audio->m_HighAccel->pitch;
        input->SetEnabled(true);
        input->throttleInput = 1;
        StepSeconds(1.5f);
        EXPECT_GT(controller->CurrentSpeed(), 2.0f);
        EXPECT_GT(audio->m_HighAccel->pitch, idlePitch * 1.2f);
        engine::World::DestroyImmediate(go);
    }
}

}  // namespace

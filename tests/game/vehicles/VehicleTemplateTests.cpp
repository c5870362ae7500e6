#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/vehicles/BikeWheelieComponent.h"
#include "game/vehicles/MotorbikeController.h"

using namespace vehicles_test;

namespace {

class TemplateTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* ground = CreateObject("Ground");
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(400, 1, 400));
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
    }
    EntityManager* registry = nullptr;
};

// Both templates load, are wired seat-to-health, and drive forward under the standard input.
TEST_F(TemplateTest, CarAndMotorbikeAreDrivable) {
    for (const char* address : {"templates/vehicles/Car.json", "templates/vehicles/Motorbike.json"}) {
        SCOPED_TRACE(address);
        engine::GameObject* go =
            engine::Instantiate(engine::TemplateRef{address}, glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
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
        const glm::vec3 start = go->GetTransform().GetPosition();
        input->SetEnabled(true);
        input->throttleInput = 1;
        StepSeconds(3);
        EXPECT_GT(controller->CurrentSpeed(), 3.0f);
        EXPECT_GT(go->GetTransform().GetPosition().z - start.z, 4.0f);
        EXPECT_GT(go->GetTransform().Up().y, 0.9f);  // still on its wheels
        engine::World::DestroyImmediate(go);
    }
}

}  // namespace

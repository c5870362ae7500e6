#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/VehicleStandardInput.h"

using namespace engine;
using namespace physics_test;

namespace {

// Walks the motor through a list of points, turning toward each.
class Waypoints : public Component {
public:
    std::vector<glm::vec3> points;
    size_t next = 0;

protected:
    void FixedUpdate() override {
        auto* m = GetComponent<CharacterMotor>();
        glm::vec3 to(0);
        if (next < points.size()) {
            to = points[next] - GetTransform().GetPosition();
            to.y = 0;
            if (glm::length(to) < 0.3f) ++next;
        }
        const glm::vec3 want = glm::length(to) > 1e-3f ? glm::normalize(to) * 4.0f : glm::vec3(0);
        m->RotateTowards(want, 720 * Time::DeltaTime(), true);
        m->SimpleMove(want, 4, 20, 20, 8, 2, 9.81f, true, Time::DeltaTime());
    }
};

// The demo scene headless: a box-car driven around a plane and a capsule walked around
// obstacles, both checked against where they must end up.
TEST(DemoScenario, DriveTheBoxCarAndWalkTheCapsule) {
    World world;
    Ground(world, 400);
    Box(world, "crate", {0, 1, 6}, {2, 2, 2});
    Box(world, "pillar", {4, 1.5f, 12}, {1, 3, 1});
    Box(world, "kerb", {-3, 0.1f, 9}, {2, 0.2f, 6});

    RaycastVehicle* car = Car(world, {30, 0.3f, 0});
    auto* input = car->GetGameObject().AddComponent<VehicleStandardInput>();
    CharacterMotor* walker = Walker(world, {0, 0, 0});
    auto* path = walker->GetGameObject().AddComponent<Waypoints>();
    // Around the crate on the left, over the kerb, past the pillar on its far side.
    path->points = {{-2.5f, 0, 4}, {-2.5f, 0, 10}, {2, 0, 14}, {6, 0, 14}};

    input->throttleInput = 1;
    world.StepSeconds(3.0f);
    input->throttleInput = 0.4f;
    input->steerInput = -0.5f;  // a left turn
    world.StepSeconds(3.0f);
    input->steerInput = 0;
    input->stop = true;
    world.StepSeconds(4.0f);

    const glm::vec3 carPos = car->GetTransform().GetPosition();
    EXPECT_LT(carPos.x, 25.0f);  // turned toward -X
    EXPECT_GT(glm::length(carPos - glm::vec3(30, 0, 0)), 15.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f);
    EXPECT_GT(car->GetTransform().Up().y, 0.99f);

    EXPECT_EQ(path->next, path->points.size());
    const glm::vec3 p = walker->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 6.0f, 0.35f);
    EXPECT_NEAR(p.z, 14.0f, 0.35f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(walker->IsOnGround());
}

TEST(ProjectSettings, LoadedFromContent) {
    World world;
    PhysicsWorld* pw = PhysicsWorld::Get();
    ASSERT_NE(pw, nullptr);
    const PhysicsMaterial* ice = pw->FindMaterial("Ice");
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->dynamicFriction, 0.05f);
    EXPECT_NEAR(pw->GetGravity().y, -9.81f, 1e-5f);
    EXPECT_TRUE(pw->QueriesHitTriggers());
    // Everything collides unless the settings say otherwise.
    EXPECT_EQ(pw->LayerCollisionMask(0), 0xFFFFFFFFu);

    // Unknown names are reported and skipped, never fatal.
    PhysicsSettings s;
    s.ignoredLayerPairs.push_back({"NoSuchLayer", "Default"});
    s.materials.push_back({});
    pw->ApplySettings(s);
    EXPECT_EQ(pw->LayerCollisionMask(0), 0xFFFFFFFFu);
    GameObject* slick = Box(world, "slick", {0, 0, 0}, {1, 1, 1});
    slick->GetComponent<BoxCollider>()->SetMaterial("NoSuchMaterial");
    world.StepFrames(1);
}

}  // namespace

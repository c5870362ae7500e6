/*
 * Blows up a car among six prop templates and follows the props for about five seconds. The order
 * of the table matters, because the checks pick props by index: 0 to 3 break at once, 4 is the bin
 * and 5 the cone. A disabled first collider is the sign that a prop is breaking.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/vehicles/VehicleHealth.h"
#include "game/world/props/FallingObject.h"
#include "game/world/props/HardObject.h"
#include "game/world/props/IndestructibleObject.h"
#include "game/world/props/SoftObject.h"
#include "game/world/props/TreeObject.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using props_test::PropFixture;

// A car blown up among the real prop templates: the breakable ones start their break, the bin is
// thrown and breaks later, the cone is only pushed.
TEST_F(PropFixture, ACarExplosionBreaksOrPushesThePropsAroundIt) {
    engine::GameObject* ground = CreateObject("ground");
    ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
    const struct {
        const char* address;
        glm::vec3 at;
    } props[] = {{"templates/props/Hydrant.json", {4, 0, 0}},  {"templates/props/GlassPane.json", {-4, 0, 1}},
                 {"templates/props/SignPost.json", {0, 0, 4}}, {"templates/props/Tree.json", {0, 0, -5}},
                 {"templates/props/Bin.json", {3, 0, 3}},      {"templates/props/Cone.json", {-3, 0, -3}}};
    std::vector<DestructibleObject*> placed;
    for (const auto& p : props) {
        engine::GameObject* go = Spawn(p.address, p.at);
        ASSERT_NE(go, nullptr) << p.address;
        placed.push_back(go->GetComponent<DestructibleObject>());
        placed.back()->Initialize();
    }
    StepSeconds(1.5f);  // settle
    // Spawned only after the props have settled, so their landing does not mix with the blast.
    engine::GameObject* car = Spawn("templates/vehicles/Car.json", glm::vec3(0, 0, 0));
    ASSERT_NE(car, nullptr);
    StepFrames(2);
    bool fatal = false;
    car->GetComponent<VehicleHealth>()->TakeDamage(0, 1e6f, glm::vec3(0), 99, fatal);
    // Without a fatal hit there is no explosion, and the checks below would mean nothing.
    ASSERT_TRUE(fatal);
    // Short enough to catch the bin while it is still moving and has not yet broken.
    StepSeconds(0.3f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(placed[i]->colliders[0]->IsEnabled()) << props[i].address << " is breaking";
    // The tree's collider is already off at this point, so a prop can be breaking and still count
    // as alive.
    EXPECT_TRUE(placed[3]->IsAlive()) << "an explosion leaves the tree's health";
    auto* bin = dynamic_cast<SoftObject*>(placed[4]);
    EXPECT_GT(glm::length(bin->rb->GetVelocity()), 1.0f) << "the bin is thrown";
    EXPECT_GT(glm::distance(placed[5]->GetTransform().GetPosition(), props[5].at), 0.3f) << "the cone is pushed";
    StepSeconds(5);
    EXPECT_FALSE(placed[4]->colliders[0]->IsEnabled()) << "the thrown bin breaks 5 s later";
    EXPECT_TRUE(placed[5]->colliders[0]->IsEnabled()) << "the cone never breaks from an explosion";
}

}  // namespace

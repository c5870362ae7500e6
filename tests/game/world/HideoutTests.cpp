/*
 * Checks that teleporting takes the local character to the spawn point of the nearest hideout, and
 * that a hideout's trigger stays unset in the cases tried here. The fixture puts a manager and an
 * entity registry into a fresh world. Tests then push hideouts into the manager's list by hand and
 * register a character before the Teleport that should move it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/hideouts/HideoutManager.h"
#include "game/world/hideouts/HideoutPointController.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class HideoutTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        manager = CreateObject("Hideouts")->AddComponent<HideoutManager>();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
    }
    // A hideout `distance` units east of the origin, its spawn point 2 units north of it.
    HideoutPointController* Add(float distance) {
        GameObject* o = CreateObject("Hideout");
        o->GetTransform().SetPosition({distance, 0, 0});
        auto* h = o->AddComponent<HideoutPointController>();
        // A child at local (0, 0, 2), so a hideout at x = 20 spawns at (20, 0, 2), which tells it
        // apart from the hideout's own position.
        h->pointSpwan = Ref<Transform>(CreateChildAt(&o->GetTransform(), {0, 0, 2}, "spawn"));
        manager->hideoutPoints.push_back(Ref<HideoutPointController>(h));
        return h;
    }
    Character* Player(glm::vec3 at) {
        GameObject* p = CreateObject("Player");
        p->GetTransform().SetPosition(at);
        auto* c = p->AddComponent<Character>();
        registry->SetLocalCharacter(c);
        return c;
    }
    HideoutManager* manager = nullptr;
    EntityManager* registry = nullptr;
};

TEST_F(HideoutTest, TeleportUsesTheNearestHideoutsSpawnPoint) {
    Add(50);
    Add(20);
    Add(80);
    Add(-20);  // as near as the second: the earlier one stays
    Character* p = Player({0, 0, 0});
    manager->Teleport();
    EXPECT_EQ(p->GetTransform().GetPosition(), glm::vec3(20, 0, 2));
}

TEST_F(HideoutTest, NoCharacterOrNoHideoutLeavesThePlayerWhereItIs) {
    Add(20);
    manager->Teleport();  // no character: nothing to move, no crash
    // Now there is a character but no hideout, the reverse of the first call.
    manager->hideoutPoints.clear();
    Character* p = Player({5, 0, 5});
    manager->Teleport();
    EXPECT_EQ(p->GetTransform().GetPosition(), glm::vec3(5, 0, 5));  // never to the origin
}

TEST_F(HideoutTest, OnlyThePlayersTagFiresAndOnlyWithASceneLoader) {
    PhysicsWorld::Install(World());
    HideoutPointController* h = Add(10);
    GameObject* car = CreateObject("Car");
    car->SetTag("Vehicle");
    GameObject* player = CreateObject("PlayerBody");
    player->SetTag("Player");
    // The handler is called directly, so the outcome does not depend on a physics step finding an
    // overlap.
    h->OnTriggerEnter(*car->AddComponent<BoxCollider>());
    EXPECT_FALSE(h->inHideout);
    h->OnTriggerEnter(*player->AddComponent<BoxCollider>());
    EXPECT_FALSE(h->inHideout);  // no scene loader in this world
}

}  // namespace

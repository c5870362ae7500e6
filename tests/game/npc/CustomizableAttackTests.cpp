/*
 * Runs CustomizableAttackAction against a real officer template and checks which row it picks, how
 * the officer moves, where it takes cover and what ends an attack. The fixture builds registry,
 * weapon data, ground, police and target before the officer, then the tests call Execute by hand
 * with a fixed step. Instead of waiting for timers they write zero into the officer's StateStatus,
 * which makes the next call act at once. World frames are stepped only where created or moved
 * objects have to settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/CustomizableAttackAction.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/vehicles/AIAutoDrive.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace Core::AI::Implementation;
using Row = CustomizableAttackAction::InternalState;
// Simulated seconds handed to each direct Execute call. No world frame passes with it.
constexpr float kStep = 0.02f;
constexpr uint32_t kNoPeople = 4288489467u;

// An officer from the City's agent template, a target to fight, the police manager with its
// handler and real police cars, over a ground slab.
class Officers : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        CreateObject("Data")->AddComponent<DataManager>()->Library =
            engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        engine::GameObject* ground = CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        engine::GameObject* host = CreateObject("Police");
        handler = host->AddComponent<PoliceObjectHandler>();
        handler->policeCar = engine::TemplateRef{"templates/vehicles/PoliceCar.json"};
        police = host->AddComponent<PoliceManager>();
        // The tests place the target on either side of this: 10 and 20 are within vision, 40 is
        // not.
        police->stats.MaxVisionDistance = 30;
        // The target must exist before the officer, because MakeOfficer reads its id.
        target = MakeTarget({0, 0, 10});
        npc = MakeOfficer({0, 0, 0});
        action.attackZone = 12;
        action.distanceToAttack = 1.5f;
        action.raycastLayer = kNoPeople;
        action.raycastCheckInterval = 0.5f;
        action._movementProfile = {2, 1, 8, 0.4f};
        // The tests check SelectedActionIndex against this order, so 0 is Wander, 1 is Crouch and
        // 2 is Attack. Reordering the rows changes the expected numbers.
        action._actionData = {{Row::Wander, 2, 4}, {Row::Crouch, 3, 6}, {Row::Attack, 2, 5}};
    }
    // Gives a new officer each time, and an earlier one stays in the world. The target id and the
    // ray buffer are written last, after the state has been set and a frame has run, so neither
    // step can overwrite them.
    NPCBrainStateMachine* MakeOfficer(const glm::vec3& at) {
        engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
        go->GetTransform().SetPosition(at);
        go->GetComponent<PedestrianAgent>()->Init();
        auto* brain = go->GetComponent<NPCBrainStateMachine>();
        brain->SetInitialState(npctest::MakeState(40));
        brain->SetCurrentState(brain->InitialState());
        StepFrames(1);
        brain->StateStatus.DesignedEnemyAttack = target->id;
        brain->StateStatus.RaycastHits = SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
        return brain;
    }
    // The health component is linked by hand before Initialize runs, and MaxHP is set before the
    // reset that follows it.
    Character* MakeTarget(const glm::vec3& at) {
        engine::GameObject* go = CreateObject("target");
        go->GetTransform().SetPosition(at);
        auto* health = go->AddComponent<EntityHealth>();
        health->MaxHP = 100;
        health->ResetCurrentHP();
        auto* character = go->AddComponent<Character>();
        character->_health = health;
        character->Initialize();
        return character;
    }
    // The result of the handler is used without a null check, so it must have a car to give. The
    // car is moved first, so that activation finds it already in place.
    AIAutoDrive* Car(const glm::vec3& at) {
        AIAutoDrive* car = handler->GetAvailableAutoDrive();
        car->GetTransform().SetPosition(at);
        car->GetGameObject().SetActive(true);
        return car;
    }
    // Arms the officer that npc points to at the time of the call. One made later by MakeOfficer
    // starts without the rifle.
    void Rifle() { npc->InventorySystem()->EquipWeapon(1, "ASSAULT_RIFLE", 30, 120, false); }
    // One tick past the facing pause, with the current row over.
    void Tick() {
        npc->StateStatus.CurrentTransitionTime = 0;
        action.Execute(*npc, kStep);
    }
    void NextRow() {
        // With nothing left of the current row, the next Execute has to choose another one.
        npc->StateStatus.ActionInterval = 0;
        Tick();
    }

    EntityManager* registry = nullptr;
    PoliceObjectHandler* handler = nullptr;
    PoliceManager* police = nullptr;
    Character* target = nullptr;
    NPCBrainStateMachine* npc = nullptr;
    CustomizableAttackAction action;
};

TEST_F(Officers, FirearmsWalkTheRowsAndMeleeKeepsToTheFirstAttackRow) {
    Rifle();
    action.Execute(*npc, kStep);
    EXPECT_EQ(npc->StateStatus.AttackTarget.Get(), &target->GetTransform());
    EXPECT_FALSE(npc->ReactionSystem()->isInternalUpdate) << "the stress update is paused";
    // The first choice leaves row 0 for row 1, and after row 2 the index wraps round to 0.
    const int firearm[] = {1, 2, 0, 1};
    for (int expected : firearm) {
        NextRow();
        EXPECT_EQ(npc->StateStatus.SelectedActionIndex, expected);
    }
    EXPECT_TRUE(npc->StateStatus.CanSeeTarget);

    struct Case {
        std::vector<CustomizableAttackAction::ActionData> rows;
        int expected;
    };
    // In the first case rows 1 and 2 both attack, and three rounds stay on 1, the earlier one. The
    // second case has no attack row, so the choice falls back to row 0.
    const Case melee[] = {{{{Row::Wander, 1, 1}, {Row::Attack, 1, 1}, {Row::Attack, 1, 1}}, 1},
                          {{{Row::Wander, 1, 1}, {Row::Crouch, 1, 1}}, 0}};
    // One metre is inside the attack distance of 1.5, so the bare-handed officer has no need to
    // close in.
    target->GetTransform().SetPosition({0, 0, 1});
    npc = MakeOfficer({0, 0, 0});  // bare-handed
    action.Execute(*npc, kStep);
    for (const Case& c : melee) {
        action._actionData = c.rows;
        for (int i = 0; i < 3; ++i) {
            NextRow();
            EXPECT_TRUE(npc->InventorySystem()->IsMelee());
            EXPECT_EQ(npc->StateStatus.SelectedActionIndex, c.expected);
        }
    }
}

TEST_F(Officers, OutOfVisionTheyHaltUnlessThePoliceShareVision) {
    Rifle();
    target->GetTransform().SetPosition({0, 0, 40});
    action.Execute(*npc, kStep);
    Tick();
    EXPECT_FALSE(npc->StateStatus.CanSeeTarget);
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 0);
    EXPECT_TRUE(npc->MoveSystem()->IsStopRequested());
    // Kept so that the check after shared vision is switched on can show that the rows have moved
    // on.
    const int row = npc->StateStatus.SelectedActionIndex;

    // Shared vision: the rifle reaches 40 m, beyond the attack zone, so the rows run on.
    police->stats.SharedVision = true;
    NextRow();
    EXPECT_FALSE(npc->StateStatus.CanSeeTarget);
    EXPECT_NE(npc->StateStatus.SelectedActionIndex, row);
    // Either half may be true alone. Sprinting with the target's own position as destination is
    // what must not happen.
    EXPECT_FALSE(npc->MoveSystem()->IsSprint() && npc->NavigationSystem()->currentPosition == glm::vec3(0, 0, 40))
        << "no run at the target";

    // Bare-handed beyond the zone it runs in.
    npc = MakeOfficer({0, 0, 0});
    // 20 is beyond the attack zone of 12 yet within the vision of 30, so distance alone calls for
    // the run.
    target->GetTransform().SetPosition({0, 0, 20});
    action.Execute(*npc, kStep);
    NextRow();
    EXPECT_FLOAT_EQ(npc->MoveSystem()->_speed, 4);
    EXPECT_TRUE(npc->MoveSystem()->IsSprint());
    EXPECT_EQ(npc->NavigationSystem()->currentPosition, glm::vec3(0, 0, 20));
}

TEST_F(Officers, CoverIsBehindACarWithTheWayBackOpen) {
    // The car between the cover and the target, the officer on the cover's side.
    AIAutoDrive* car = Car({0, 0, 4});
    target->GetTransform().SetPosition({0, 0, -6});
    npc->GetTransform().SetPosition({0, 0, 10});
    StepFrames(1);
    action.Execute(*npc, kStep);
    // The searches below write into this copy, which keeps the officer's own CrouchPosition as it
    // was.
    MachineStatusState s = npc->StateStatus;
    // A zero vector means that no point is stored. It has to be put back before each new search,
    // since a stored point makes the call return false straight away.
    s.CrouchPosition = glm::vec3(0);
    ASSERT_TRUE(action.SetCrouchPoint(*npc, s));
    std::vector<engine::Transform*> points;
    car->GetAvailableCrouchPoints(points);
    // The car is at z = 4 and the target at z = -6, so cover must lie above 4, on the side where
    // the officer waits at 10.
    EXPECT_GT(s.CrouchPosition.z, car->GetTransform().GetPosition().z) << "on the far side from the target";
    EXPECT_FALSE(action.SetCrouchPoint(*npc, s)) << "a stored point is not searched again";

    // The officer on the target's side: every way back runs through the car.
    npc->GetTransform().SetPosition({0, 0, -3});
    s.CrouchPosition = glm::vec3(0);
    EXPECT_FALSE(action.SetCrouchPoint(*npc, s));

    // No car within 20 m.
    car->GetTransform().SetPosition({0, 0, 40});
    npc->GetTransform().SetPosition({0, 0, 0});
    EXPECT_FALSE(action.SetCrouchPoint(*npc, s));
}

TEST_F(Officers, ACarInTheLineOfFireEndsTheAttackRowAndAWallDoesNot) {
    Rifle();
    // Both bounds are 5 and there is only one row, so the interval is predictable: a single step
    // of 0.02 leaves it well above 4, and a drop to 0 can only mean that the row was ended.
    action._actionData = {{Row::Attack, 5, 5}};
    action.Execute(*npc, kStep);
    Tick();
    ASSERT_GT(npc->StateStatus.ActionInterval, 4.0f);
    engine::GameObject* wall = CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 1, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 0.5f});
    StepFrames(1);
    // Forces the line of fire to be checked in the next tick. With an interval of 0.5 and steps of
    // 0.02 it would otherwise take about 25 ticks.
    npc->StateStatus.RaycastCheckInterval = 0;
    Tick();
    EXPECT_GT(npc->StateStatus.ActionInterval, 4.0f) << "walls do not end the row";
    // The interval being back at its full value proves that the check did run and the wall was not
    // simply missed out.
    EXPECT_NEAR(npc->StateStatus.RaycastCheckInterval, 0.5f, 1e-5f);

    // The wall stands at the same z as the car to come and could stop the ray first, so it has to
    // go before the car is placed.
    engine::World::Destroy(wall);
    Car({0, 0, 5});
    StepFrames(1);
    npc->StateStatus.RaycastCheckInterval = 0;
    Tick();
    EXPECT_FLOAT_EQ(npc->StateStatus.ActionInterval, 0);
}

TEST(CustomizableAttackAsset, WithoutRowsItIsRefusedAtLoad) {
    // The capture must be open before OnLoaded, which logs during the call.
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    CustomizableAttackAction empty;
    empty.OnLoaded();
    EXPECT_TRUE(log.Contains("has no rows"));
}

}  // namespace

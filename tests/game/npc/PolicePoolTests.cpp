/*
 * Drives a police handler and manager against a pedestrian pool and car template inside a small
 * simulated world with a player at its centre. The fixture wires these together once per test. The
 * tests then call the handler or a response asset directly and read back its lists, counters and
 * the state of the spawned objects. Calls build on earlier ones within a test, so the order of
 * statements matters: a count checked late depends on officers and cars added or removed before
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/FriendlyFireTag.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/npc/police/PoliceResponse.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

// Handed to the handler as its default police state in the fixture.
constexpr int kOfficerState = 40;

// The police manager and its handler over the real pedestrian pool and police car, and a player.
class PolicePools : public gridtown::testing::WorldFixture {
protected:
    // The player must exist and be registered before the handler is given it as target, and the
    // pool is initialised before any test asks for an officer. The base fixture runs first because
    // everything below creates objects in its world.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        engine::GameObject* me = CreateObject("Player");
        player = me->AddComponent<Character>();
        player->Initialize();
        me->AddComponent<EntityHealth>();
        registry->SetLocalCharacter(player);
        skins = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        ASSERT_TRUE(skins);
        {
            // The components get their templates, sizes and data while this batch is open. The
            // scope closes before the pool is initialised, so that call sees complete settings.
            engine::CreationBatch batch(World());
            pool = CreateObject("Pedestrians")->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = skins;
            pool->states = {engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Police.json#WaveOfficer"),
                            engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Police.json#PoliceDriver")};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = 0;
            pool->agentSizePerGroup = 0;
            engine::GameObject* host = CreateObject("Police");
            handler = host->AddComponent<PoliceObjectHandler>();
            handler->policeCar = engine::TemplateRef{"templates/vehicles/PoliceCar.json"};
            // Two is the baseline the car tests count from: both cars are in the list, inactive,
            // before anything is handed out.
            handler->vehicleSize = 2;
            handler->defaultAgentType = 3;
            handler->defaultPoliceState = kOfficerState;
            handler->data = engine::LoadAsset<NPCGraphicData>("data/npc/PoliceOfficer.json");
            police = host->AddComponent<PoliceManager>();
            // The range test relies on this figure: an officer 30 away counts as around, one at
            // 30.1 does not.
            police->stats.MaxVisionDistance = 30;
        }
        pool->Initialize();
        StepFrames(2);
        // Officers sent out later take this player as their enemy; the tests compare their
        // designated enemy with the player's id.
        handler->SetTarget(player);
    }
    // Builds a bare officer outside the pool, with just a character and health, so list handling
    // can be tested without spawning. The 2000 hit points outlast the 999 taken on removal, which
    // leaves 1001, so a second hit would show in the value instead of being lost at zero.
    engine::GameObject* Officer(const std::string& name, glm::vec3 at) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetPosition(at);
        go->AddComponent<Character>()->Initialize();
        health.push_back(go->AddComponent<EntityHealth>());
        health.back()->SetMaxHP(2000);
        health.back()->ResetCurrentHP();
        return go;
    }
    // Raises the officer's own removal event by hand, passing its id. Whatever the handler hooked
    // up in AddPolice runs here; with nothing hooked up, the handler's count and lists stay as
    // they are.
    static void Remove(engine::GameObject& officer) {
        officer.GetComponent<Character>()->OnRemoveRequestEvt().Raise(officer.GetComponent<Character>()->id);
    }
    // Counts over the whole pool, not the in-use list, so a car that is active without having been
    // handed out is included.
    int ActiveCars() const {
        int n = 0;
        for (const auto& car : handler->VehicleList()) n += car->GetGameObject().ActiveSelf();
        return n;
    }

    EntityManager* registry = nullptr;
    Character* player = nullptr;
    std::shared_ptr<NPCGraphicDataLibrary> skins;
    PedestrianPoolingManager* pool = nullptr;
    PoliceObjectHandler* handler = nullptr;
    PoliceManager* police = nullptr;
    // Filled by Officer in creation order, so health[0] belongs to the first officer a test makes.
    std::vector<EntityHealth*> health;
};

TEST_F(PolicePools, CarsComeFromThePoolGrowByOneAndLeaveButThePlayersCar) {
    ASSERT_EQ(handler->VehicleList().size(), 2u) << "made in advance";
    EXPECT_EQ(ActiveCars(), 0);
    std::vector<AIAutoDrive*> out;
    // Each car is switched on before the next is requested, so the pool of two is used up and the
    // third request has to make a new one.
    for (int i = 0; i < 3; ++i) {
        out.push_back(handler->GetAvailableAutoDrive());
        ASSERT_NE(out.back(), nullptr);
        out.back()->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(handler->VehicleList().size(), 3u) << "every pooled car was out: one more";
    EXPECT_EQ(handler->VehicleList()[0].Get(), out[0]);
    // This car was already listed when it was handed out, so the count is three, not four.
    handler->AddVehicleInUse(out[0]);
    EXPECT_EQ(handler->ActiveVehicleCount(), 3) << "a car handed in twice is listed once";

    // The player drives the second: it stays, the others leave play.
    out[1]->vehicleInteractive->_driverId = player->id;
    // The driver id set above is what spares the second car: it stays active and remains the
    // single entry in use, while the first and third are switched off and dropped.
    handler->RemoveVehicle(0);
    EXPECT_FALSE(out[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(out[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(out[2]->GetGameObject().ActiveSelf());
    ASSERT_EQ(handler->ActiveVehicleCount(), 1);
    EXPECT_EQ(handler->VehicleInUse()[0].Get(), out[1]);
}

TEST_F(PolicePools, NearestCarsAreActiveOnesWithinTheRadiusInPoolOrder) {
    const auto& cars = handler->VehicleList();
    // The first car is 10 away and the second 5, so pool order and distance order differ. Finding
    // the first car at index 0 shows that the result is not sorted by distance.
    const glm::vec3 at[] = {{10, 0, 0}, {0, 0, 5}};
    for (size_t i = 0; i < 2; ++i) {
        cars[i]->GetTransform().SetPosition(at[i]);
        cars[i]->GetGameObject().SetActive(true);
    }
    auto near = handler->GetNearestCars(glm::vec3(0), 10);
    ASSERT_EQ(near.size(), 2u) << "exactly the radius counts";
    EXPECT_EQ(near[0], &cars[0]->GetGameObject());
    // At 9.9 the car 10 away drops out and the one at 5 remains; switching that one off then
    // leaves nothing.
    EXPECT_EQ(handler->GetNearestCars(glm::vec3(0), 9.9f).size(), 1u);
    cars[1]->GetGameObject().SetActive(false);
    EXPECT_TRUE(handler->GetNearestCars(glm::vec3(0), 9.9f).empty());
}

TEST_F(PolicePools, OnlyWaveOfficersCountAsPoliceAround) {
    engine::GameObject* street = Officer("Street", {5, 0, 0});
    // Goes straight into the pedestrian police list, bypassing AddPolice. At 5 away it is well
    // within range, so it is the list that keeps it from counting.
    handler->ActivePolicePedList().emplace_back(street);
    EXPECT_FALSE(handler->IsPoliceAround(player->GetGameObject()));
    engine::GameObject* wave = Officer("Wave", {30, 0, 0});
    handler->AddPolice(*wave);
    EXPECT_TRUE(handler->IsPoliceAround(player->GetGameObject())) << "the vision distance counts";
    wave->GetTransform().SetPosition({30.1f, 0, 0});
    EXPECT_FALSE(handler->IsPoliceAround(player->GetGameObject()));
}

TEST_F(PolicePools, EachOfficerCarriesOneRemovalHandlerAndTheCountStaysAtZeroOrMore) {
    engine::GameObject* a = Officer("A", {1, 0, 0});
    engine::GameObject* b = Officer("B", {2, 0, 0});
    engine::GameObject* c = Officer("C", {3, 0, 0});
    // A vehicle wave counts one, and lets out three.
    handler->SetActivePoliceCount(1);
    // Adding the same officer twice must give one list entry and one removal handler, so four
    // calls end in three of each.
    handler->AddPolice(*a);
    handler->AddPolice(*a);
    handler->AddPolice(*b);
    handler->AddPolice(*c);
    EXPECT_EQ(handler->ActivePoliceList().size(), 3u);
    EXPECT_EQ(handler->WatchedCount(), 3u);

    // Takes the count from 1 to 0, the list from 3 to 2 and the officer's health from 2000 to
    // 1001.
    Remove(*a);
    EXPECT_EQ(handler->ActivePoliceCount(), 0);
    EXPECT_EQ(handler->ActivePoliceList().size(), 2u);
    EXPECT_FLOAT_EQ(health[0]->currentHP(), 2000 - 999);
    Remove(*a);
    EXPECT_FLOAT_EQ(health[0]->currentHP(), 2000 - 999) << "the handler went with its first run";
    // The count is already 0 when the second officer goes; it must stay there and not drop to -1.
    Remove(*b);
    EXPECT_EQ(handler->ActivePoliceCount(), 0);

    // Out of play by the reset: a later removal of that officer changes nothing.
    handler->SetActivePoliceCount(4);
    handler->ResetActiveList();
    EXPECT_EQ(handler->WatchedCount(), 0u);
    // The reset has unhooked this officer, so the event leaves the count at 4 and the officer
    // still in the list.
    Remove(*c);
    EXPECT_EQ(handler->ActivePoliceCount(), 4);
    EXPECT_EQ(handler->ActivePoliceList().size(), 1u) << "the reset leaves the manager's lists to it";
}

TEST_F(PolicePools, ScriptedPoliceAndTheResetThatTakesEverythingOut) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    AIAutoDrive* car = handler->SetPoliceCarAtPoint({20, 0, 4}, turned, player);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->GetGameObject().ActiveSelf());
    EXPECT_LT(glm::distance(car->GetTransform().GetPosition(), glm::vec3(20, 0, 4)), 1e-3f);
    EXPECT_EQ(car->character.Get(), player);
    EXPECT_TRUE(car->vehicleInteractive->IsHavingDriver());
    EXPECT_FALSE(car->onFirstTimeReachedTarget) << "its officer stays inside";
    ASSERT_EQ(handler->ActiveAutoDriveList().size(), 1u);

    PedestrianAgent* foot = handler->SetPoliceAtPoint({-6, 0, 2}, turned);
    ASSERT_NE(foot, nullptr);
    EXPECT_TRUE(foot->GetGameObject().ActiveSelf());
    EXPECT_LT(glm::distance(foot->GetTransform().GetPosition(), glm::vec3(-6, 0, 2)), 1e-3f);
    EXPECT_EQ(foot->GetComponent<NPCBrainStateMachine>()->StateStatus.DesignedEnemyAttack, player->id);
    EXPECT_EQ(foot->GetComponent<Character>()->Role(), Entity::EntityRole::POLICE);
    EXPECT_TRUE(handler->ActivePoliceList().empty()) << "scripted officers count for no chase list";
    // One agent belongs to the car and one stands on foot.
    EXPECT_EQ(handler->ActiveAgent().size(), 2u);

    // Switched on behind the handler's back, so a reset that walked just the in-use list would
    // miss it.
    handler->VehicleList()[1]->GetGameObject().SetActive(true);  // never handed out
    handler->ResetActiveList();
    EXPECT_EQ(ActiveCars(), 0);
    EXPECT_FALSE(foot->GetGameObject().ActiveSelf());
    EXPECT_TRUE(handler->ActiveAgent().empty());
    EXPECT_TRUE(handler->ActiveAutoDriveList().empty());
    EXPECT_EQ(handler->ActiveVehicleCount(), 0);
    EXPECT_EQ(handler->VehicleList().size(), 2u) << "the pool keeps its cars";
}

TEST_F(PolicePools, WaveOfficersStartArmedAtFullHealthAgainstThePlayer) {
    auto response = engine::LoadAsset<LowPoliceResponseData>("data/npc/police/PoliceResponses.json#Medium");
    ASSERT_TRUE(response);
    // Set before the officers are made, since SetupPolice copies it into both their maximum and
    // current health.
    response->maxHP = 150;
    const auto rifle = engine::LoadAsset<NPCConfig>("data/npc/police/PoliceOfficers.json#Rifle");
    const auto bat = engine::LoadAsset<NPCConfig>("data/npc/police/PoliceOfficers.json#Bat");
    // Positions and configurations pair up by index, so the bat goes to the first officer and the
    // rifle to the second, the order the weapon names below follow.
    response->SetupPolice(*handler, {{4, 0, 0}, {-4, 0, 0}}, {bat, rifle});
    ASSERT_EQ(handler->ActivePoliceList().size(), 2u);
    const char* weapon[] = {"BASEBALL_BAT", "ASSAULT_RIFLE"};
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* go = handler->ActivePoliceList()[i].Get();
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->ActiveSelf());
        auto* hp = go->GetComponent<EntityHealth>();
        EXPECT_FLOAT_EQ(hp->GetCurrentMaxHP(), 150);
        EXPECT_FLOAT_EQ(hp->currentHP(), 150);
        const MachineStatusState& s = go->GetComponent<NPCBrainStateMachine>()->StateStatus;
        EXPECT_EQ(s.DesignedEnemyAttack, player->id);
        EXPECT_EQ(s.RaycastHits.Length(), 5u);
        EXPECT_EQ(go->GetComponent<Character>()->Role(), Entity::EntityRole::POLICE);
        // The same number the fixture sets as the default agent type.
        EXPECT_EQ(go->GetComponent<FriendlyFireTag>()->TagId(), 3) << "the police skin";
        int slot = -1;
        EXPECT_TRUE(go->GetComponent<CharacterInventory>()->isEquiped(weapon[i], slot)) << weapon[i];
        EXPECT_TRUE(police->IsTracked(go->GetComponent<Character>()->id));
    }
    EXPECT_EQ(handler->WatchedCount(), 2u);
}

TEST_F(PolicePools, ACarLetsOutItsOfficersOnceAtItsSpawnPointsAndEmptiesTheSeat) {
    auto response = engine::LoadAsset<LowPoliceResponseData>("data/npc/police/PoliceResponses.json#Wanted");
    ASSERT_TRUE(response);
    // Guards the premise of the test: with direct spawning there would be no car to wait for.
    ASSERT_FALSE(response->spawnPolicesDirectly);
    response->Execute(*handler, PoliceResponse::PoliceResponseParam{4});
    ASSERT_EQ(handler->ActiveVehicleCount(), 1);
    AIAutoDrive* car = handler->VehicleInUse()[0].Get();
    EXPECT_LE(glm::distance(car->GetTransform().GetPosition(), glm::vec3(0)), response->vehicleRadius + 0.01f)
        << "no zone: the fallback round the player";
    VehicleInteractive* seat = car->vehicleInteractive.Get();
    ASSERT_TRUE(seat->IsHavingDriver());
    ASSERT_TRUE(car->onFirstTimeReachedTarget);
    // Stands in for the car's first arrival at its target. This call is what lets the four
    // officers out and empties the seat.
    car->onFirstTimeReachedTarget();
    ASSERT_EQ(handler->ActivePoliceList().size(), 4u);
    std::vector<engine::Transform*> points;
    car->GetSpawnPoints(points);
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 p = handler->ActivePoliceList()[i]->GetTransform().GetPosition();
        // Compares x and z and leaves height out.
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(points[i]->GetPosition().x, points[i]->GetPosition().z)),
                  1e-3f);
    }
    EXPECT_FALSE(seat->IsHavingDriver());
    EXPECT_EQ(seat->DriverEntity(), nullptr);
    // Its driver is an idle agent again: the next car's driver is the same one.
    const size_t agents = pool->PoliceAgentList().size();
    // This car needs a driver too. Had the first one not gone back to idle, the agent list would
    // have grown.
    response->Execute(*handler, PoliceResponse::PoliceResponseParam{4});
    EXPECT_EQ(pool->PoliceAgentList().size(), agents);
    // The second car has not let anyone out, so its driver is still seated when the reset comes.
    handler->ResetActiveList();
    for (const auto& agent : pool->PoliceAgentList())
        EXPECT_FALSE(agent->GetComponent<NPCTrafficDriver>()->IsDriving()) << "a reset car keeps nobody seated";
    handler->ActivePoliceList().clear();  // as the manager's reset does

    // A car with two spawn points lets out two, logged once for its template.
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    // Two rounds are needed to show that the message is not repeated: both waves fall short, yet
    // one line is logged.
    for (int wave = 0; wave < 2; ++wave) {
        response->Execute(*handler, PoliceResponse::PoliceResponseParam{4});
        AIAutoDrive* next = handler->VehicleInUse().back().Get();
        // Has to come after Execute has picked the car and before the arrival callback reads its
        // points. Four officers are asked for, two places are left, so two come out.
        next->vehicleInteractive->_spawnPoints.resize(2);
        // The list keeps the first wave's officers, so the second is measured from here: 0 to 2,
        // then 2 to 4.
        const size_t before = handler->ActivePoliceList().size();
        next->onFirstTimeReachedTarget();
        EXPECT_EQ(handler->ActivePoliceList().size(), before + 2);
    }
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("officer spawn points") != std::string::npos; }),
              1);
}

}  // namespace

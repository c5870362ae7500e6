#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/modules/CallVehicleController.h"
#include "game/missions/story/modules/EscapeCopController.h"
#include "game/missions/story/modules/EscapeCopHooks.h"
#include "game/missions/story/modules/FollowCarMissionController.h"
#include "game/missions/story/modules/MissionOnMapData.h"
#include "game/missions/story/modules/MissionOnMapManager.h"
#include "game/missions/story/modules/PathCarController.h"
#include "game/missions/story/modules/SetPlayerPositionStartController.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/VehicleHealth.h"
#include "tests/game/missions/StoryMissionTestUtil.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::GameObject;
using gridtown::testing::LogCapture;
using gridtown::testing::StoryMission;

// The story service with the player (character, interactor), the player's driving controller,
// and a lead car with its marker.
class Chase : public gridtown::testing::StoryWorld {
protected:
    void SetUp() override {
        StoryWorld::SetUp();
        engine::PhysicsWorld::Install(World());
        StartService({StoryMission("follow"), StoryMission("again")});
        ASSERT_TRUE(service->RegisterMission("follow"));
        GameObject* go = CreateObject("Player");
        player = go->AddComponent<Character>();
        interactor = go->AddComponent<CharacterInteractor>();
        player->_characterInteractor = engine::Ref<Interactor>(interactor);
        service->SetCharacter(player);
        GameObject* inputs = CreateObject("Inputs");
        inputs->AddComponent<VehicleInput>();
        driving = inputs->AddComponent<PlayerCarController>();
        StepFrames(1);
        interactor->CanInteract = true;
        car = &CreateObject("LeadCar")->GetTransform();
        marker = &CreateObject("Marker")->GetTransform();
    }

    PathCarController* Mover(const std::vector<glm::vec3>& points, GameObject* on = nullptr) {
        auto* m = (on ? on : CreateObject("Path"))->AddComponent<PathCarController>();
        m->autoCar = car;
        m->HUD = marker;
        m->speedRun = 5;
        for (const glm::vec3& p : points) m->path.push_back(CreateChildAt(nullptr, p));
        return m;
    }
    FollowCarMissionController* Follow(const std::vector<glm::vec3>& points) {
        GameObject* root = CreateObject("FollowCar");
        PathCarController* m = Mover(points, root);
        auto* f = root->AddComponent<FollowCarMissionController>();
        f->_pathCarController = m;
        f->distanceConditionStop = 10;
        if (!m->path.empty()) f->finalPoint = m->path.back();
        f->finalObj = CreateObject("Final");
        return f;
    }
    void PlayerAt(const glm::vec3& p) { player->GetTransform().SetPosition(p); }
    // The player keeps just behind the car, frame by frame.
    void Tail(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) {
            PlayerAt(car->GetPosition() - glm::vec3(0, 0, 2));
            StepFrames(1);
        }
    }

    Character* player = nullptr;
    CharacterInteractor* interactor = nullptr;
    PlayerCarController* driving = nullptr;
    engine::Transform* car = nullptr;
    engine::Transform* marker = nullptr;
};

// One point: the car drives to it; at the point the index reaches the count and the path is done
// once the car is within 0.1. Done alone is no arrival: that takes the player at the final point,
// and an arrived chase moves no more.
TEST_F(Chase, OnePointPathIsDoneAtThePointAndArrivesWithThePlayer) {
    car->SetPosition({0, 0, -6});
    PathCarController* m = Mover({{0, 0, 0}});
    m->Init();
    m->isMove = true;
    PlayerAt({50, 0, 50});
    for (int f = 0; f < 200 && !m->isDone; ++f) {
        m->CustomUpdate(m->path[0].Get());
        StepFrames(1);
    }
    ASSERT_TRUE(m->isDone);
    EXPECT_EQ(m->index, 1);
    EXPECT_LE(glm::distance(car->GetPosition(), glm::vec3(0)), 0.1f);
    EXPECT_NEAR(marker->GetPosition().y - car->GetPosition().y, 1.f, 1e-4f);
    m->CustomUpdate(m->path[0].Get());
    EXPECT_FALSE(m->isCame());
    PlayerAt({0, 0, 2.5f});
    m->CustomUpdate(m->path[0].Get());
    EXPECT_TRUE(m->isCame());
    const glm::vec3 at = car->GetPosition();
    m->path[0]->SetPosition({0, 0, 20});
    for (int f = 0; f < 30; ++f) m->CustomUpdate(m->path[0].Get());
    EXPECT_EQ(car->GetPosition(), at);
}

// The car turns towards the point it heads for and never overshoots it.
TEST_F(Chase, TheCarFacesItsPointAndStopsOnIt) {
    car->SetPosition({0, 0, 0});
    PathCarController* m = Mover({{0, 0, 0}, {10, 0, 0}});
    m->speedRotate = 60;
    m->Init();
    m->isMove = true;
    for (int f = 0; f < 200; ++f) {
        m->CustomUpdate(nullptr);
        StepFrames(1);
        EXPECT_LE(car->GetPosition().x, 10.f);
    }
    EXPECT_TRUE(m->isDone);
    EXPECT_NEAR(car->GetPosition().x, 10.f, 1e-4f);
    EXPECT_NEAR(glm::dot(car->Forward(), glm::vec3(1, 0, 0)), 1.f, 0.02f);
}

// Too far from the player the lead car does not move at all, also at the start; both locks hold
// from the start. The player early at the final point changes nothing until the car is done; then
// the mission completes and the locks go 2 s after the end.
TEST_F(Chase, TheCarWaitsForThePlayerAndTheLocksOutlastTheEnd) {
    car->SetPosition({0, 0, 0});
    FollowCarMissionController* f = Follow({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    PlayerAt({0, 0, -30});
    StepSeconds(2);
    EXPECT_EQ(car->GetPosition(), glm::vec3(0));
    EXPECT_FALSE(interactor->CanInteract);
    EXPECT_TRUE(driving->BlockExitCar);
    EXPECT_FALSE(f->finalObj->ActiveSelf());

    Tail(2);
    EXPECT_GT(car->GetPosition().z, 5.f) << "with the player near it drives";
    Tail(4);
    EXPECT_TRUE(f->finalObj->ActiveSelf()) << "heading for the final point, its marker shows";
    // The player is at the final point before the car has finished: nothing ends yet.
    PlayerAt({0, 0, 39});
    StepFrames(1);
    ASSERT_FALSE(f->_pathCarController->isDone);
    EXPECT_FALSE(f->isMissionDone);
    EXPECT_FALSE(service->allCompleted);
    for (int frame = 0; frame < 60 * 10 && !f->isMissionDone; ++frame) StepFrames(1);
    ASSERT_TRUE(f->isMissionDone);
    EXPECT_LE(glm::distance(car->GetPosition(), glm::vec3(0, 0, 40)), 0.1f);
    EXPECT_TRUE(service->allCompleted);
    StepSeconds(1.5f);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);
    EXPECT_EQ(service->GetPreviousMissionId(), "follow");
    EXPECT_TRUE(driving->BlockExitCar) << "exit stays locked until 2 s after the end";
    EXPECT_FALSE(interactor->CanInteract);
    StepSeconds(0.6f);
    EXPECT_FALSE(driving->BlockExitCar);
    EXPECT_TRUE(interactor->CanInteract);
}

// However the chase ends, its locks go with it: a mission scene closed mid-chase, and a chase
// whose content has no path (which fails its mission at the start instead of never ending).
TEST_F(Chase, LocksGoWhenTheChaseGoesAndNoPathFails) {
    car->SetPosition({0, 0, 0});
    FollowCarMissionController* f = Follow({{0, 0, 0}, {0, 0, 20}});
    PlayerAt({0, 0, -2});
    StepSeconds(0.5f);
    ASSERT_TRUE(driving->BlockExitCar);
    ASSERT_FALSE(interactor->CanInteract);
    engine::World::Destroy(&f->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(driving->BlockExitCar);
    EXPECT_TRUE(interactor->CanInteract);

    LogCapture log;
    Follow({});
    StepFrames(3);
    EXPECT_TRUE(log.Contains("has no lead car or path points"));
    EXPECT_FALSE(driving->BlockExitCar);
    EXPECT_TRUE(interactor->CanInteract);
    StepSeconds(1.2f);
    EXPECT_EQ(service->GetCurrentMission(), nullptr);
    EXPECT_FALSE(service->allCompleted);
}

// The vehicle goes 3 above the player and `range` along the player's forward, normalised; a zero
// forward adds nothing.
TEST(CallVehicle, SpawnPositionTable) {
    struct Case {
        glm::vec3 at, forward;
        float range;
        glm::vec3 expected;
    };
    const Case cases[] = {{{1, 0, 1}, {0, 0, 1}, 4, {1, 3, 5}},
                          {{0, 1, 0}, {3, 0, 0}, 2, {2, 4, 0}},
                          {{5, 0, 5}, {0, 0, 0}, 4, {5, 3, 5}},
                          {{0, 0, 0}, {0, 0, -1}, 0, {0, 3, 0}}};
    for (const Case& c : cases) {
        const glm::vec3 p = CallVehicleController::SpawnPosition(c.at, c.forward, c.range);
        EXPECT_LT(glm::distance(p, c.expected), 1e-4f) << c.expected.x << "," << c.expected.y << "," << c.expected.z;
    }
}

// A called car faces the player's way with full health; without a template nothing is made.
TEST_F(Chase, CalledVehicleFacesThePlayersWayAtFullHealth) {
    player->GetTransform().SetPositionAndRotation({10, 0, 10}, engine::math::LookRotation({1, 0, 0}));
    auto* caller = CreateObject("Caller")->AddComponent<CallVehicleController>();
    caller->range = 5;
    {
        LogCapture log;
        EXPECT_EQ(caller->CallVehicle(), nullptr);
        EXPECT_TRUE(log.Contains("no vehicle template"));
    }
    caller->VehicleObject = engine::TemplateRef{"templates/vehicles/Car.json"};
    GameObject* vehicle = caller->CallVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_LT(glm::distance(vehicle->GetTransform().GetPosition(), glm::vec3(15, 3, 10)), 1e-3f);
    EXPECT_NEAR(glm::dot(vehicle->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.f, 1e-3f);
    auto* health = vehicle->GetComponentInChildren<VehicleHealth>(true);
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->currentHP, health->maxHP);
}

TEST_F(Chase, StartSetterPutsThePlayerAtItsPose) {
    GameObject* start = CreateObject("Start");
    start->GetTransform().SetPositionAndRotation({7, 0, -3}, engine::math::LookRotation({-1, 0, 0}));
    start->AddComponent<SetPlayerPositionStartController>();
    StepFrames(1);
    EXPECT_LT(glm::distance(player->GetTransform().GetPosition(), glm::vec3(7, 0, -3)), 1e-4f);
    EXPECT_NEAR(glm::dot(player->GetTransform().Forward(), glm::vec3(-1, 0, 0)), 1.f, 1e-3f);
}

// The alternative loader: registration of a listed mission loads its scene, a second one first
// unloads the one tracked, an unknown id does nothing, and the scene close unloads. A mesh file
// that does not load keeps the current mesh.
class OnMap : public gridtown::testing::StoryWorld {
protected:
    void SetUp() override {
        StoryWorld::SetUp();
        for (const char* name : {"MapA", "MapB"})
            World().Scenes().RegisterCodeScene(name, [](engine::Scene& s) { s.CreateObject("content"); });
        StartService({StoryMission("a"), StoryMission("b"), StoryMission("plain")});
        manager = CreateObject("OnMap")->AddComponent<MissionOnMapManager>();
        manager->listMissionsOnMap = {Entry("a", "MapA", ""), Entry("b", "MapB", "meshes/NoSuchMesh.json"),
                                      Entry("c", "NoSuchScene", "")};
        surface = CreateObject("Navigation")->AddComponent<engine::NavMeshSurface>();
        surface->SetMesh(std::make_shared<engine::NavMesh>());
        StepFrames(1);
    }
    static std::shared_ptr<MissionOnMapData> Entry(const char* id, const char* scene, const char* mesh) {
        auto e = std::make_shared<MissionOnMapData>();
        e->_missionID = id;
        e->_missionNameScene = scene;
        e->_textAsset = mesh;
        return e;
    }
    bool Loaded(const char* name) { return World().Scenes().GetSceneByName(name) != nullptr; }

    MissionOnMapManager* manager = nullptr;
    engine::NavMeshSurface* surface = nullptr;
};

TEST_F(OnMap, OneSceneAtATimeFollowsTheService) {
    LogCapture log(engine::LogLevel::Info);
    ASSERT_TRUE(manager->IsBound());
    ASSERT_TRUE(service->RegisterMission("a"));
    EXPECT_TRUE(Loaded("MapA")) << "loaded at once";
    EXPECT_TRUE(log.Contains("MapA active"));
    ASSERT_NE(manager->currentMissionOnMapData, nullptr);

    const engine::NavMesh* mesh = surface->Mesh();
    ASSERT_NE(mesh, nullptr);
    manager->OnActiveMission().Raise("b");
    StepFrames(2);
    EXPECT_FALSE(Loaded("MapA")) << "the tracked scene goes first";
    EXPECT_TRUE(Loaded("MapB"));
    EXPECT_EQ(surface->Mesh(), mesh) << "a mesh file that does not load keeps the mesh";
    EXPECT_TRUE(log.Contains("kept the current mesh"));

    manager->OnActiveMission().Raise("zzz");
    manager->OnActiveMission().Raise("c");
    StepFrames(1);
    EXPECT_TRUE(Loaded("MapB")) << "no entry, or no scene: nothing changes";
    EXPECT_EQ(manager->currentMissionOnMapData->_missionID, "b");

    service->OnCancelMissionScene.Raise(MissionEndType::FAILED);
    StepFrames(2);
    EXPECT_FALSE(Loaded("MapB"));
    EXPECT_EQ(manager->currentMissionOnMapData, nullptr);

    ASSERT_TRUE(service->RegisterMission("plain"));
    EXPECT_EQ(manager->currentMissionOnMapData, nullptr) << "a mission without entry loads nothing";
    manager->ClearAllEvent();
    manager->OnActiveMission().Raise("a");
    EXPECT_FALSE(Loaded("MapA"));
}

// The escape along a route of nodes, the player on foot; the police come through the hooks.
class Escape : public Chase {
protected:
    void SetUp() override {
        Chase::SetUp();
        CreateObject("Registry")->AddComponent<EntityManager>()->SetLocalCharacter(player);
        EscapeCopHooks::setPoliceAtPoint = [this](const glm::vec3& p, const glm::quat&) { officers.push_back(p); };
        EscapeCopHooks::setPoliceCarAtPoint = [this](const glm::vec3& p, const glm::quat&, engine::Transform* target) {
            cars.push_back(p);
            EXPECT_EQ(target, &player->GetTransform()) << "police cars drive at the player";
        };
        EscapeCopHooks::resetActiveList = [this] { ++resets; };
        GameObject* root = CreateObject("Escape");
        route = root->AddComponent<NodeInMissionDestinationManager>();
        for (int i = 0; i < 4; ++i) route->listNodeToCome.push_back(CreateChildAt(nullptr, {0, 0, 30.f * (i + 1)}));
        escape = root->AddComponent<EscapeCopController>();
        escape->_nodeInMissionDestinationManager = route;
        escape->pointPolice1 = route->listNodeToCome[0];
        escape->posPolice1 = {CreateChildAt(nullptr, {5, 0, 30}), CreateChildAt(nullptr, {-5, 0, 30})};
        escape->posCarPolice1 = {CreateChildAt(nullptr, {0, 0, 45})};
        escape->pointPolice2 = route->listNodeToCome[1];
        escape->posPolice2 = {CreateChildAt(nullptr, {5, 0, 60})};
        escape->pointOutOfGas = route->listNodeToCome[2];
        escape->posPaking = CreateChildAt(nullptr, {0, 0, -50});
        escape->escapeCam = CreateObject("EscapeCam");
        escape->escapeCam->SetActive(false);
        PlayerAt({0, 0, -10});
    }
    void TearDown() override {
        EscapeCopHooks::setPoliceAtPoint = nullptr;
        EscapeCopHooks::setPoliceCarAtPoint = nullptr;
        EscapeCopHooks::resetActiveList = nullptr;
        Chase::TearDown();
    }
    void At(int node) {
        route->currentNode = route->listNodeToCome[static_cast<size_t>(node)];
        StepFrames(1);
    }

    NodeInMissionDestinationManager* route = nullptr;
    EscapeCopController* escape = nullptr;
    std::vector<glm::vec3> officers, cars;
    int resets = 0;
};

// Each police node releases its group the first time the route reaches it, never again.
TEST_F(Escape, APoliceNodePassedTwicePlacesItsGroupOnce) {
    StepFrames(2);
    At(0);
    EXPECT_EQ(officers, (std::vector<glm::vec3>{{5, 0, 30}, {-5, 0, 30}}));
    EXPECT_EQ(cars, (std::vector<glm::vec3>{{0, 0, 45}}));
    At(1);
    At(0);
    At(1);
    EXPECT_EQ(officers.size(), 3u);
    EXPECT_EQ(cars.size(), 1u);
    EXPECT_TRUE(escape->zone1 && escape->zone2);
    EXPECT_FALSE(escape->zone3 || escape->zone4);
}

// On foot at the out-of-fuel node (the escape started on foot, so no car was parked): only the
// camera cut runs, the police go and interaction is forbidden, until the escape's scene goes.
TEST_F(Escape, OnFootAtTheOutOfFuelNodeOnlyTheCutRuns) {
    LogCapture log(engine::LogLevel::Info);
    StepFrames(2);
    EXPECT_TRUE(log.Contains("the escape starts on foot"));
    EXPECT_LT(glm::distance(player->GetTransform().GetPosition(), glm::vec3(0, 0, -10)), 1e-4f);
    At(2);
    EXPECT_TRUE(escape->escapeCam->ActiveSelf());
    StepSeconds(2.5f);
    EXPECT_TRUE(escape->escapeCam->ActiveSelf());
    EXPECT_EQ(resets, 0);
    StepSeconds(1);
    EXPECT_FALSE(escape->escapeCam->ActiveSelf());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(interactor->CanInteract);
    EXPECT_TRUE(escape->IsStopSequenceDone());
    At(2);
    StepSeconds(4);
    EXPECT_EQ(resets, 1) << "the stop runs once";
    engine::World::Destroy(&escape->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(interactor->CanInteract);
}

}  // namespace

// One police car placement over a zone: the spawn-point ranking that computes a path from each
// of the zone's 24 points to the player over the zone's baked drivable mesh. BM_OfficersInCover12:
// one physics step's attack ticks of 12 officers (the City's agent template) round 5 police cars,
// each tick a fresh cover search (the worst case: rows of cover only, the point cleared).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/brain/CustomizableAttackAction.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/vehicles/AIAutoDrive.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/police/PoliceManager.h"

namespace {

// Keeps the zone's data and the world that carries its nav surface together for as long as the
// ranking is measured. The benchmark hands over only the spawn points from data, while the world
// has to stay alive for the surface placed in it.
struct Zone {
    std::unique_ptr<engine::World> world;
    std::shared_ptr<NavmeshData> data;
};

// The static is built by the lambda on the first call and returned by reference afterwards, so the
// asset and mesh loading happens once. Callers fetch it ahead of their timed loop, which keeps the
// loading out of the figures.
Zone& TheZone() {
    static Zone z = [] {
        Zone zone;
        zone.world = std::make_unique<engine::World>(engine::WorldConfig{.headless = true});
        auto& db = engine::ContentDatabase::Get();
        zone.data = db.LoadAsset<NavmeshData>("data/navigation/zones/NavZoneNW.json");
        auto settings = db.LoadAsset<engine::NavMeshBakeSettings>("data/navigation/CityNavMeshSettings.json");
        std::string error;
        // The settings are dereferenced for the call, so the settings asset has to have loaded by
        // this point.
        auto mesh = engine::NavMeshStore::Load("meshes/city/DrivableNavZoneNW.json", *settings, error);
        zone.world->CreateObject("Zone")->AddComponent<engine::NavMeshSurface>()->SetMesh(mesh);
        return zone;
    }();
    return z;
}

void BM_CarPlacementRanking(benchmark::State& state) {
    Zone& z = TheZone();
    // A player on a street corner of the zone, looking north.
    const glm::vec3 player(-148, 0, 74), forward(0, 0, 1);
    PoliceManager::SpawnRanking ranked;
    for (auto _ : state) {
        // Emptied on each pass so that no entry of the previous ranking is present when the next
        // one starts.
        ranked.clear();
        PoliceManager::RankSpawnPoints(ranked, z.data->SpawnPoints(), player, 40, 120, forward);
        // The ranking is otherwise unused inside the loop, and this keeps the compiler from
        // dropping the work that produced it.
        benchmark::DoNotOptimize(ranked.data());
    }
    state.counters["points"] = static_cast<double>(z.data->SpawnPoints().size());
    // Read after the loop, so it reports the last ranking alone. Every pass uses the same inputs.
    state.counters["candidates"] = static_cast<double>(ranked.size());
}
BENCHMARK(BM_CarPlacementRanking)->Unit(benchmark::kMillisecond);

using Core::AI::Implementation::CustomizableAttackAction;

// A scene that is built once and then ticked many times. The officers stand at z 4, the cars at z
// 0 and the player at z -15, so the row of cars lies between the two sides. All officers run
// through the one shared action, and what belongs to a single officer is written to that brain's
// StateStatus.
struct Standoff {
    engine::World world;
    CustomizableAttackAction action;
    std::vector<NPCBrainStateMachine*> officers;
    // Counts ticks that ended with a crouch point set. It keeps growing across steps until the
    // benchmark function resets it.
    int searches = 0;

    Standoff() {
        engine::InstallContent(world);
        engine::PhysicsWorld::Install(world);
        world.CreateObject("Registry")->AddComponent<EntityManager>();
        world.CreateObject("Data")->AddComponent<DataManager>()->Library =
            engine::ContentDatabase::Get().LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        engine::GameObject* ground = world.CreateObject("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y 0, the height at which the
        // player, cars and officers are placed.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        engine::GameObject* host = world.CreateObject("Police");
        auto* handler = host->AddComponent<PoliceObjectHandler>();
        // Has to be set before the loop below asks the handler for cars.
        handler->policeCar = engine::TemplateRef{"templates/vehicles/PoliceCar.json"};
        host->AddComponent<PoliceManager>()->stats.MaxVisionDistance = 60;
        engine::GameObject* me = world.CreateObject("Player");
        me->GetTransform().SetPosition({0, 0, -15});
        auto* health = me->AddComponent<EntityHealth>();
        health->MaxHP = 100;
        health->ResetCurrentHP();
        auto* player = me->AddComponent<Character>();
        player->_health = health;
        player->Initialize();
        for (int i = 0; i < 5; ++i) {
            AIAutoDrive* car = handler->GetAvailableAutoDrive();
            // Puts the cars 6 apart at x -12, -6, 0, 6 and 12. Each is moved first and activated
            // afterwards, so it becomes active at its final place.
            car->GetTransform().SetPosition({-12.0f + 6.0f * i, 0, 0});
            car->GetGameObject().SetActive(true);
        }
        // One state object serves all twelve brains, both as their initial and as their current
        // state.
        auto state = std::make_shared<Core::AI::AIState>();
        state->runtimeID = 40;
        for (int i = 0; i < 12; ++i) {
            engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
            // Officers stand 2 apart from x -11 to x 11, which spans nearly the whole row of cars.
            go->GetTransform().SetPosition({-11.0f + 2.0f * i, 0, 4});
            go->GetComponent<PedestrianAgent>()->Init();
            auto* brain = go->GetComponent<NPCBrainStateMachine>();
            brain->SetInitialState(state);
            brain->SetCurrentState(state);
            brain->InventorySystem()->EquipWeapon(1, "ASSAULT_RIFLE", 30, 120, false);
            brain->StateStatus.DesignedEnemyAttack = player->id;
            brain->StateStatus.RaycastHits =
                SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
            officers.push_back(brain);
        }
        action.attackZone = 30;
        action.raycastLayer = 4288489467u;
        action.raycastCheckInterval = 0.5f;
        action._movementProfile = {2, 1, 8, 0.4f};
        action._actionData = {{CustomizableAttackAction::InternalState::Crouch, 3, 6}};
        // Lets the new objects run through their first frames, because Step calls the action
        // directly and never advances the world.
        world.StepFrames(2);
    }
    void Step() {
        for (NPCBrainStateMachine* brain : officers) {
            // The brain carries its timers and crouch point from one tick to the next. Without
            // these resets, later ticks would start from the previous tick's result and not from
            // the same state.
            brain->StateStatus.CurrentTransitionTime = 0;
            brain->StateStatus.ActionInterval = 0;
            brain->StateStatus.CrouchPosition = glm::vec3(0);
            action.Execute(*brain, 0.02f);
            // Zero, written just above, stands for no cover, so a changed value adds 1 and an
            // unchanged one adds 0.
            searches += brain->StateStatus.CrouchPosition != glm::vec3(0);
        }
    }
};

void BM_OfficersInCover12(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count. The
    // static keeps the scene across those calls, so the counter must be reset for each.
    static Standoff standoff;
    standoff.searches = 0;
    for (auto _ : state) standoff.Step();
    // Twelve finds a step over 100 iterations give 1200 / 100 = 12, the highest value possible.
    state.counters["covers_found_per_step"] =
        benchmark::Counter(static_cast<double>(standoff.searches) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OfficersInCover12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

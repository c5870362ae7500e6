// NPC behaviours at crowd size. BM_BrainTick150: one physics step's brain tick of 150 pedestrian
// agents (the City's template), a third each walking their path, fleeing along it after the
// flinch, and fighting an attacker in range, through the pedestrian graph's own action assets.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianSystem.h"

namespace {

// Divides evenly by three, which gives 50 agents to each of the three behaviours.
constexpr int kNpcs = 150;

// Sets up the world in dependency order: content, physics and the entity registry first, then the
// path, then the attacker, and the agents last because they need the path and the attacker's id.
// The brains are plain pointers to components of objects living in world, so they are good only as
// long as this struct is.
struct Street {
    engine::World world;
    std::vector<NPCBrainStateMachine*> brains;

    Street() {
        engine::InstallContent(world);
        engine::PhysicsWorld::Install(world);
        world.CreateObject("Registry")->AddComponent<EntityManager>();
        std::vector<glm::vec3> points;
        // Forty points 3 apart along x, from 0 to 117.
        for (int i = 0; i < 40; ++i) points.push_back({float(i) * 3, 0, 0});
        engine::GameObject* crowd = world.CreateObject("Pedestrians");
        crowd->SetActive(false);  // carries the path only
        auto* system = crowd->AddComponent<PedestrianSystem>();
        PedestrianSystem::Path path;
        path.positions = SharedArray<glm::vec3>::Make(points);
        // The path has to be in the system before PathSystem::Initialize is handed it below.
        system->paths.push_back(path);
        world.CreateObject("Paths")->AddComponent<PathSystem>()->Initialize(*system);
        auto patrol = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Patrol");
        auto flee = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Flee");
        auto fight = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#AttackLastEnemy");
        engine::GameObject* attacker = world.CreateObject("Attacker");
        auto* health = attacker->AddComponent<EntityHealth>();
        // Enough health that the fighting agents can't realistically finish the attacker during a
        // run, which would change what their brains do. Current health is reset after the maximum
        // is set, and the health component is linked before Initialize.
        health->MaxHP = 1e9f;
        health->ResetCurrentHP();
        auto* character = attacker->AddComponent<Character>();
        character->_health = health;
        character->Initialize();
        for (int i = 0; i < kNpcs; ++i) {
            engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
            // Columns match the spacing of the path points, with rows 2 apart: agent 45 is in
            // column 5, row 1, at (15, 0, 2).
            const glm::vec3 at{float(i % 40) * 3, 0, float(i / 40) * 2};
            go->GetTransform().SetPosition(at);
            go->GetComponent<PedestrianAgent>()->Init();
            auto* brain = go->GetComponent<NPCBrainStateMachine>();
            const int third = i % 3;
            brain->SetInitialState(patrol);
            // Patrol is the initial state for all agents; only the current state differs: i % 3 of
            // 0 patrols, 1 flees, 2 fights.
            brain->SetCurrentState(third == 0 ? patrol : third == 1 ? flee : fight);
            brain->StateStatus.PatrolPositions = path.positions;
            // Given to all agents whatever their state, as the registry id of the one attacker.
            brain->HealthSystem()->LastAttackerId = character->id;
            if (third == 2) attacker->GetTransform().SetPosition(at + glm::vec3(0, 0, 1));
            brains.push_back(brain);
        }
        world.StepFrames(60);  // flinches over, targets picked
    }
};

// Calls the brains directly rather than stepping the world, so physics and the other components'
// updates stay out of the time. The 0.02 is the time step each brain is told has passed.
void BM_BrainTick150(benchmark::State& state) {
    Street street;
    for (auto _ : state)
        for (NPCBrainStateMachine* brain : street.brains) brain->ProcessUpdate(0.02f);
    // Counts one item per brain tick, so the rate reads as ticks per second rather than passes
    // over the crowd.
    state.SetItemsProcessed(state.iterations() * kNpcs);
}
BENCHMARK(BM_BrainTick150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

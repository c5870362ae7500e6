// Pedestrian bodies from templates/npc/RagdollBody.json falling and settling together on flat
// ground, in a world with the game's content and physics settings and nothing else.
// BM_TenBodiesFall: ten bodies knocked down side by side, one frame of one physics step each
// until they have lain 2 s (settled and getting up); the counter is the mean step.
// Goal: <= 1 ms per physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "game/npc/ragdoll/RagdollSystem.h"

namespace {

// Holds the scene that the iterations share. The world owns everything in it, and system is a
// plain pointer to one of its components, so it is valid only as long as the world is.
struct Bodies {
    std::unique_ptr<engine::World> world;
    RagdollSystem* system = nullptr;

    Bodies() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        // Installed ahead of the world and its content, so that a preference store is in place
        // before any of them could ask for one.
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        world = std::make_unique<engine::World>(engine::WorldConfig{.seed = 1, .fixedDeltaTime = 0.02f, .headless = true});
        engine::InstallContent(*world);
        engine::PhysicsWorld::Install(*world);
        engine::GameObject* ground = world->CreateObject("Ground");
        ground->SetLayer(engine::Layers::NameToLayer("Ground"));
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
        auto library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        {
            // Components created inside this scope wake when the batch ends, by which time the
            // fields below are filled in. Without it they would wake at AddComponent, with no
            // library or template.
            engine::CreationBatch batch(*world);
            auto* pool = world->CreateObject("Pedestrians")->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = library;
            pool->initSize = 0;
            pool->agentSizePerGroup = 0;
            pool->IsDebugMode = true;  // initialises itself
            system = world->CreateObject("Ragdolls")->AddComponent<RagdollSystem>();
            system->dataArray = library;
            // Matches the ten bodies that KnockDown asks for.
            system->_initSize = 10;
            system->RagdollAvatar = engine::TemplateRef{"templates/npc/RagdollBody.json"};
        }
        world->StepFrames(1);
    }

    // Works in two passes: all ten bodies are fetched and placed first, then all are knocked down,
    // so they start falling on the same step. If an instance cannot be had, it returns before any
    // is knocked down.
    void KnockDown() {
        std::vector<RagdollMechanic*> bodies;
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* body = nullptr;
            if (!system->GetAvailableInstance(i % 2 ? "Pedestrian_Woman" : "Pedestrian_Man", body)) return;
            body->SetActive(true);
            // Two rows of five, 1.2 apart within a row and 2 between rows. Body 7 goes to x 2.4, z
            // 2.
            body->GetTransform().SetPosition(glm::vec3((i % 5) * 1.2f, 0, (i / 5) * 2.0f));
            bodies.push_back(body->GetComponent<RagdollMechanic>());
        }
        for (RagdollMechanic* m : bodies) m->InitiateRagdoll(glm::vec3(0.3f, 0, 1), 3);
    }
    // Switches every listed body off and runs one frame, so the change has been processed before
    // KnockDown asks for instances again. Empty entries are skipped.
    void Clear() {
        for (const auto& m : system->RagdollAvatarList)
            if (m) m->GetGameObject().SetActive(false);
        world->StepFrames(1);
    }
};

void BM_TenBodiesFall(benchmark::State& state) {
    static Bodies bodies;
    double totalUs = 0;
    int steps = 0;
    for (auto _ : state) {
        // Resetting the scene is kept out of the benchmark's time, including the frame that Clear
        // runs.
        state.PauseTiming();
        bodies.Clear();
        bodies.KnockDown();
        state.ResumeTiming();
        // 100 frames of 0.02 s make the 2 s of falling and lying.
        for (int frame = 0; frame < 100; ++frame) {
            // The library times the whole fall, so the cost of a single step is gathered with a
            // separate clock.
            const auto t0 = std::chrono::steady_clock::now();
            bodies.world->StepFrames(1);
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            ++steps;
        }
    }
    state.counters["us_per_step"] = steps ? totalUs / steps : 0;
    state.counters["bodies_in_use"] = bodies.system->InUseCount();
}
// Five iterations of 100 frames make the reported mean an average over 500 steps.
BENCHMARK(BM_TenBodiesFall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

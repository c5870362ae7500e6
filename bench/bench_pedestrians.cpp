// The city's crowd, in the real game booted headless (null renderer) into the City scene.
// BM_PedestrianStreamingPass: one streaming pass over all the city's pedestrian records with the
// player standing among the live ones (nothing spawns or goes). BM_TryFindClosest: a path point
// near a random place on the city's sidewalks. BM_PedestrianRespawnStep: the player's respawn
// (every agent back to the pool) and the pass that stands the crowd up again around him.
// BM_PedestrianStep/N: one frame of one physics step with N agents of the real agent template
// on a grid round the player (brain, steering, bot movement and ground probe, reaction model,
// bodies in the physics step, culling), the city's own crowd removed; the counter is the frame's
// extra time over the same city without them, per agent.
// Goals: <= 4 us per agent, per agent at 500 within 1.2x of 150; the pass <= 20 us;
// TryFindClosest <= 2 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "app/setup/GameSetup.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasSystem.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/player/PlayerPedestrianHooks.h"
#include "tests/support/TutorialSeed.h"

namespace {

struct City {
    std::unique_ptr<engine::World> world;
    engine::Transform* player = nullptr;
    bool ok = false;
    // The bench's own agents, once the city's crowd is gone.
    std::vector<engine::GameObject*> agents;
    double emptyFrameUs = -1;

    City() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        static char dataDir[] = "/tmp/gridtown-bench-peds-XXXXXX";
        if (!mkdtemp(dataDir)) return;
        engine::SetPersistentDataPath(dataDir);
        engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        gridtown::testing::SeedTutorialRecord(true, true);  // free play, not the new-player tutorial
        world = std::make_unique<engine::World>(engine::WorldConfig{.seed = 1, .fixedDeltaTime = 0.02f, .headless = true});
        gridtown::InstallGameSystems(*world);
        if (!world->Scenes().LoadScene("Boot")) return;
        engine::InstallUi(*world);
        for (int frame = 0; frame < 900 && !player; ++frame) {
            world->StepFrames(1);
            EntityManager* registry = EntityManager::Instance();
            Character* local = registry ? registry->LocalCharacter() : nullptr;
            if (local && world->Scenes().ActiveSceneName() == "City") player = &local->GetTransform();
        }
        if (!player) return;
        world->StepFrames(150);  // the crowd stands up round the player
        ok = PedestrianSystem::Instance() && PathSystem::Instance();
    }

    double FrameUs(int frames) {
        const auto t0 = std::chrono::steady_clock::now();
        world->StepFrames(frames);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
    }

    // The city without its crowd, timed once.
    void RemoveCrowd() {
        if (emptyFrameUs >= 0) return;
        if (engine::GameObject* crowd = world->FindObjectByName("Pedestrians", true)) engine::World::Destroy(crowd);
        world->StepFrames(30);
        emptyFrameUs = MedianFrameUs(300);
    }

    double MedianFrameUs(int frames) {
        std::vector<double> us;
        for (int i = 0; i < frames; ++i) us.push_back(FrameUs(1));
        std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
        return us[us.size() / 2];
    }

    void SetAgentCount(int n) {
        while (static_cast<int>(agents.size()) > n) {
            engine::World::Destroy(agents.back());
            agents.pop_back();
        }
        const glm::vec3 at = player->GetPosition();
        while (static_cast<int>(agents.size()) < n) {
            const int i = static_cast<int>(agents.size());
            // A 1.5 m grid spiralling out from the player, as dense as the crowd gets.
            const int side = 24;
            const glm::vec3 p = at + glm::vec3((i % side - side / 2) * 1.5f + 0.75f, 0, (i / side - side / 2) * 1.5f + 0.75f);
            engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"templates/npc/PedestrianAgent.json"});
            if (!go) break;
            go->GetTransform().SetPosition(p);
            if (auto* agent = go->GetComponent<PedestrianAgent>()) agent->Init();
            agents.push_back(go);
        }
        world->StepFrames(120);  // settle on the ground and into the idle
    }
};

City& TheCity() {
    static City city;
    return city;
}

void BM_PedestrianStreamingPass(benchmark::State& state) {
    City& city = TheCity();
    if (!city.ok) return state.SkipWithError("the city did not boot");
    PedestrianSystem* system = PedestrianSystem::Instance();
    for (auto _ : state) system->UpdateAgentDistance(system->agentData, city.player);
    state.counters["records"] = double(system->agentData.size());
    state.counters["live"] = system->LiveCount();
}
BENCHMARK(BM_PedestrianStreamingPass)->Unit(benchmark::kMicrosecond);

void BM_TryFindClosest(benchmark::State& state) {
    City& city = TheCity();
    if (!city.ok) return state.SkipWithError("the city did not boot");
    PathSystem* paths = PathSystem::Instance();
    const std::vector<glm::vec3>& points = paths->PositionList();
    if (points.empty()) return state.SkipWithError("no path points");
    engine::RandomGenerator random(7);
    std::vector<glm::vec3> places;
    for (int i = 0; i < 1024; ++i)
        places.push_back(points[size_t(random.Range(0, 1 << 30)) % points.size()] +
                         glm::vec3(random.Range(-6.0f, 6.0f), 0, random.Range(-6.0f, 6.0f)));
    size_t i = 0;
    glm::vec3 found;
    for (auto _ : state) benchmark::DoNotOptimize(paths->TryFindClosest(places[i++ & 1023], found));
}
BENCHMARK(BM_TryFindClosest)->Unit(benchmark::kMicrosecond);

void BM_PedestrianRespawnStep(benchmark::State& state) {
    City& city = TheCity();
    if (!city.ok) return state.SkipWithError("the city did not boot");
    PedestrianSystem* system = PedestrianSystem::Instance();
    for (auto _ : state) {
        PlayerPedestrianHooks::resetPopulation(city.player);
        system->UpdateAgentDistance(system->agentData, city.player);
        state.PauseTiming();
        city.world->StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["live"] = system->LiveCount();
}
BENCHMARK(BM_PedestrianRespawnStep)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PedestrianStep(benchmark::State& state) {
    City& city = TheCity();
    if (!city.ok) return state.SkipWithError("the city did not boot");
    city.RemoveCrowd();
    const int n = static_cast<int>(state.range(0));
    city.SetAgentCount(n);
    std::vector<double> us;
    for (auto _ : state) us.push_back(city.FrameUs(1));
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    const double median = us.empty() ? 0 : us[us.size() / 2];
    state.counters["agents"] = double(city.agents.size());
    state.counters["us_per_agent"] = city.agents.empty() ? 0 : (median - city.emptyFrameUs) / double(city.agents.size());
    state.counters["empty_city_us"] = city.emptyFrameUs;
}
BENCHMARK(BM_PedestrianStep)->Arg(150)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

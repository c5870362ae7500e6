// One police car placement over a zone: the spawn-point ranking that computes a path from each
// of the zone's 24 points to the player over the zone's baked drivable mesh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/police/PoliceManager.h"

namespace {

struct Zone {
    std::unique_ptr<engine::World> world;
    std::shared_ptr<NavmeshData> data;
};

Zone& TheZone() {
    static Zone z = [] {
        Zone zone;
        zone.world = std::make_unique<engine::World>(engine::WorldConfig{.headless = true});
        auto& db = engine::ContentDatabase::Get();
        zone.data = db.LoadAsset<NavmeshData>("data/navigation/zones/NavZoneNW.json");
        auto settings = db.LoadAsset<engine::NavMeshBakeSettings>("data/navigation/CityNavMeshSettings.json");
        std::string error;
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
        ranked.clear();
        PoliceManager::RankSpawnPoints(ranked, z.data->SpawnPoints(), player, 40, 120, forward);
        benchmark::DoNotOptimize(ranked.data());
    }
    state.counters["points"] = static_cast<double>(z.data->SpawnPoints().size());
    state.counters["candidates"] = static_cast<double>(ranked.size());
}
BENCHMARK(BM_CarPlacementRanking)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

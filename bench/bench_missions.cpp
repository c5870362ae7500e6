// The side-mission registry is stored on the main thread after every service call: what writing
// a 20-mission registry costs, and what committing it to a real preference store adds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/side/MissionBuilder.h"
#include "game/missions/side/MissionRegistryJson.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "game/missions/side/SurvivalTask.h"

namespace {

using namespace MissionCore;

// Five of each kind, with the sizes the city's assets have (routes of a few points, two or
// three targets, taxi jobs of up to four fares).
MissionRegistry Registry20() {
    MissionRegistry r;
    for (int i = 0; i < 20; ++i) {
        MissionBuilder b;
        const std::string id = "mission_" + std::to_string(i);
        switch (i % 4) {
            case 0: {
                b.CreateMissionInformation("Run " + id, "Get to the end of the route.");
                auto t = std::make_shared<MoveToTargetTask>();
                t->points = {glm::vec3(10, 0, 20), glm::vec3(40, 0, 60), glm::vec3(-5, 0, 90)};
                b.AddTask("task0", t);
                break;
            }
            case 1:
                b.CreateMissionInformation("Hit " + id, "Take out the targets.");
                for (int k = 0; k < 3; ++k) {
                    auto t = std::make_shared<KillTargetTask>();
                    t->spawnPosition = glm::vec3(30 + k, 0, -30);
                    t->patrolPoints = {glm::vec3(30, 0, -30), glm::vec3(36, 0, -34)};
                    b.AddTask("task" + std::to_string(k), t);
                }
                break;
            case 2: {
                b.CreateMissionInformation("Hold " + id, "Hold out.");
                auto t = std::make_shared<SurvivalTask>();
                t->spawnPoint = glm::vec3(-30, 0, -30);
                t->botsSpawnPoint = {glm::vec3(-50, 0, -30), glm::vec3(-30, 0, -50), glm::vec3(-10, 0, -40)};
                t->countdownTime = 60;
                b.AddTask("task0", t);
                break;
            }
            default: {
                auto t = std::make_shared<EscortPersonWithVehicleTask>();
                for (int f = 0; f < 4; ++f)
                    t->Info.push_back({f, glm::vec3(12, 0, 30), glm::vec3(15, 0.2f, 30), glm::vec3(60, 0, -20),
                                       glm::vec3(63, 0.2f, -20)});
                t->ReturnPoint = glm::vec3(4, 0, 8);
                t->VehicleSpawnPosition = glm::vec3(6, 0, 10);
                b.AddTask("task " + std::to_string(i), t);
                break;
            }
        }
        r.Add(b.Build(id));
    }
    return r;
}

void BM_SerialiseRegistry20(benchmark::State& state) {
    const MissionRegistry r = Registry20();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = RegistryJson::Write(r);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseRegistry20)->Unit(benchmark::kMicrosecond);

// Serialise and commit through SavedRecord::Write to a store on disk (WAL, one transaction).
void BM_CommitRegistry20(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gt_bench_missions_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto previous = engine::Prefs::Install(engine::PreferenceStore::Open((dir / "prefs.db").string()));
    engine::Prefs::Current().SetBackupInterval(1e9);  // the last-good copy is not part of a call
    const MissionRegistry r = Registry20();
    for (auto _ : state) benchmark::DoNotOptimize(SavedRecord::Write("missions", RegistryJson::Write(r)));
    engine::Prefs::Install(std::move(previous));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitRegistry20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

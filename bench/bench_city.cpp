// The whole city, headless: the real boot (Boot, loading, City), the player walking
// content/input/WalkRoute.json, and extra agents on top. Prints the per-frame simulation time
// (p50/p99), each system's and component phase's share of a frame, and the memory. The player is
// a returning one (both tutorials done, as tests/support/TutorialSeed.h stores it), so the run is
// free play rather than the new-player tutorial, and starts at the city's player spawn, where a
// first run starts too.
//
//   bench_city [--frames N] [--agents N | --agents KIND=N[,KIND=N...]] [--without NAME[,NAME...]]
//              [--input FILE] [--wanted]
//
// Agents are spawned once the city is running; a bare count is parked cars, traffic=N sets the
// city traffic's car count (0: no traffic). Later kinds (pedestrians, police) join the table
// below. --without destroys the named City objects as the city starts (PropSpawner,Props: the
// city without its props), for runs with and without a system. --wanted raises the rating to
// five stars as the city starts and keeps it there, the player unhurt, so the police waves keep coming (the chase
// run to compare with the same run without it). Google Benchmark flags
// (scripts/bench passes them to every program) are ignored.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "app/setup/GameSetup.h"
#include "app/setup/RunStats.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/platform/Application.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasSystem.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/world/hideouts/HideoutManager.h"
#include "tests/support/TutorialSeed.h"

namespace {

using gridtown::Percentile;
using gridtown::StatusMegabytes;

// Parked cars along both kerbs of the street north of the origin, 7 m apart, leaving out slots
// next to a vehicle the city already has.
int SpawnParkedCars(engine::World& world, int count) {
    std::vector<glm::vec3> taken;
    for (auto* v : world.FindObjectsOfType<engine::RaycastVehicle>(true))
        taken.push_back(v->GetTransform().GetPosition());
    const engine::TemplateRef car{"templates/vehicles/Car.json"};
    int made = 0;
    for (int slot = 0; made < count && slot < count * 4; ++slot) {
        const glm::vec3 pos(slot % 2 ? -5.7f : 5.7f, 0.0f, 20.0f + 7.0f * static_cast<float>(slot / 2));
        if (std::any_of(taken.begin(), taken.end(), [&](const glm::vec3& t) { return glm::distance(t, pos) < 6; }))
            continue;
        if (engine::Instantiate(car, pos, glm::quat(1, 0, 0, 0))) ++made;
    }
    return made;
}

// The city's traffic keeps `count` cars around the player; cars above a lowered count are pooled
// now rather than waiting for them to drive out of range.
int SetTrafficCount(engine::World& world, int count) {
    int kept = 0;
    for (auto* traffic : world.FindObjectsOfType<engine::TrafficSystem>(true)) {
        traffic->count = count;
        std::vector<engine::GameObject*> extra;
        int active = 0;
        for (const auto& car : traffic->Cars()) {
            const bool driving = car.state == engine::TrafficSystem::CarState::Driving ||
                                 car.state == engine::TrafficSystem::CarState::Stopped;
            if (driving && car.object && ++active > count) extra.push_back(car.object.Get());
        }
        for (engine::GameObject* go : extra) traffic->RemoveVehicle(go);
        kept += count;
    }
    return kept;
}

struct AgentKind {
    const char* name;
    std::function<int(engine::World&, int)> spawn;  // returns how many it made
};
const AgentKind kAgentKinds[] = {
    {"car", SpawnParkedCars},
    {"traffic", SetTrafficCount},
};

struct AgentRequest {
    const AgentKind* kind;
    int count;
};

bool ParseAgents(const std::string& list, std::vector<AgentRequest>& out) {
    size_t at = 0;
    while (at <= list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const size_t eq = item.find('=');
        const std::string name = eq == std::string::npos ? "car" : item.substr(0, eq);
        const std::string number = eq == std::string::npos ? item : item.substr(eq + 1);
        char* end = nullptr;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end || n < 0) return false;
        const auto* kind = std::find_if(std::begin(kAgentKinds), std::end(kAgentKinds),
                                        [&](const AgentKind& k) { return name == k.name; });
        if (kind == std::end(kAgentKinds)) return false;
        out.push_back({kind, static_cast<int>(n)});
        at = comma + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t frames = 3000;
    std::string input = (engine::ContentDatabase::Get().Root() / "input/WalkRoute.json").string();
    std::vector<AgentRequest> agents;
    std::vector<std::string> without;
    bool wanted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_", 0) == 0) continue;
        const bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue) {
            frames = std::strtoll(argv[++i], nullptr, 10);
        } else if (a == "--input" && hasValue) {
            input = argv[++i];
        } else if (a == "--agents" && hasValue) {
            if (!ParseAgents(argv[++i], agents)) {
                std::fprintf(stderr, "bench_city: bad --agents '%s' (N or KIND=N,...; kinds: car, traffic)\n", argv[i]);
                return 2;
            }
        } else if (a == "--wanted") {
            wanted = true;
        } else if (a == "--without" && hasValue) {
            const std::string names = argv[++i];
            for (size_t at = 0; at <= names.size();) {
                const size_t comma = std::min(names.find(',', at), names.size());
                if (comma > at) without.push_back(names.substr(at, comma - at));
                at = comma + 1;
            }
        } else {
            std::fprintf(stderr, "usage: bench_city [--frames N] [--agents N|KIND=N,...] [--without NAME,...] [--input FILE] [--wanted]\n");
            return 2;
        }
    }

    engine::Log::SetLevel(engine::LogLevel::Error);
    char dataDir[] = "/tmp/gridtown-bench-city-XXXXXX";
    if (!mkdtemp(dataDir)) {
        std::perror("bench_city: mkdtemp");
        return 1;
    }
    engine::SetPersistentDataPath(dataDir);
    engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    gridtown::testing::SeedTutorialRecord(true, true);

    std::vector<double> frameMs;
    std::string systems, spawned, removed;
    double rss = 0, peak = 0, wall = 0, simulated = 0;
    // What the chase put in play: waves called, the most cars, wave officers and street officers
    // at once, and the player's respawns (each one clears the police), so a wanted run that meets
    // no police shows it.
    int waves = 0, respawns = 0, playerId = 0;
    size_t carsPeak = 0, officersPeak = 0, streetPeak = 0;
    int exitCode = 0;
    {
        engine::World world({.seed = 1, .fixedDeltaTime = 0.02f, .headless = true});
        engine::Time::SetTargetFrameRate(60);
        gridtown::InstallGameSystems(world, {}, input);
        engine::AppOptions app;
        app.headless = true;
        app.frames = frames;
        app.targetFrameRate = 60;
        engine::Application application;
        std::string error;
        if (!application.Open(world, app, error) || !world.Scenes().LoadScene("Boot")) {
            std::fprintf(stderr, "bench_city: the game did not start: %s\n", error.c_str());
            return 1;
        }
        engine::InstallUi(world);
        bool inCity = false;
        bool placed = false;
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        exitCode = application.Run([&](int64_t) {
            const auto now = std::chrono::steady_clock::now();
            if (inCity) frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            engine::Scene* active = world.Scenes().GetActiveScene();
            // Five stars and held there: decay never brings the chase to an end.
            if (inCity && wanted) {
                if (PoliceManager* police = PoliceManager::Instance(); police && police->CurrentRating() != CrimeRating::WANTED)
                    police->TestWanted();
                // The player outlives the fire, so the waves build up instead of restarting
                // after every death; the shots and hits still cost what they cost.
                if (EntityManager* registry = EntityManager::Instance())
                    if (Character* local = registry->LocalCharacter())
                        if (EntityHealth* health = local->CharacterHealth()) health->IsImmortal = true;
            }
            if (PoliceManager* police = inCity ? PoliceManager::Instance() : nullptr) {
                waves = police->WavesCalled();
                if (IPoliceObjectHandler* pools = police->Handler()) {
                    carsPeak = std::max(carsPeak, static_cast<size_t>(pools->ActiveVehicleCount()));
                    officersPeak = std::max(officersPeak, pools->ActivePoliceList().size());
                    streetPeak = std::max(streetPeak, pools->ActivePolicePedList().size());
                }
                if (EntityManager* registry = EntityManager::Instance()) {
                    const int id = registry->LocalCharacterId();
                    if (id > 0 && playerId > 0 && id != playerId) ++respawns;
                    if (id > 0) playerId = id;
                }
            }
            if (!inCity && active && active->Name() == "City") {
                inCity = true;
                for (const std::string& name : without) {
                    engine::GameObject* go = world.FindObjectByName(name, true);
                    if (!go) {
                        std::fprintf(stderr, "bench_city: --without %s: no such object in the city\n", name.c_str());
                        continue;
                    }
                    engine::World::Destroy(go);
                    removed += (removed.empty() ? "" : ",") + name;
                }
                for (const AgentRequest& r : agents) {
                    const int made = r.kind->spawn(world, r.count);
                    spawned += (spawned.empty() ? "" : ",") + std::string(r.kind->name) + ":" + std::to_string(made);
                }
                // Measure the city only, not the boot and the load.
                world.SetProfiling(true);
                last = std::chrono::steady_clock::now();
            }
            // A returning player starts at the nearest hideout; the route is walked from the
            // player spawn, the same start as before the tutorial.
            if (inCity && !placed)
                if (Character* local = EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr) {
                    placed = true;
                    if (PlayerSpawner* spawner = PlayerSpawner::Instance()) {
                        const glm::vec3 spawn = spawner->savePointPlayer.PointSpawn;
                        const glm::vec3 at = local->GetTransform().GetPosition();
                        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(spawn.x, spawn.z)) > 0.1f)
                            HideoutManager::PlaceCharacter(*local, spawn, glm::quat(1, 0, 0, 0));
                    }
                }
        });
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated = engine::Time::UnscaledTime();
        systems = world.ProfileSummary();
        rss = StatusMegabytes("VmRSS:");
        peak = StatusMegabytes("VmHWM:");
        application.Close();
        if (!inCity) {
            std::fprintf(stderr, "bench_city: the city never became the active scene\n");
            exitCode = 1;
        }
    }
    std::printf("bench_city: frames=%zu wanted=%d agents=%s without=%s sim_ms_p50=%.3f sim_ms_p99=%.3f realtime_factor=%.2f "
                "rss_mb=%.1f rss_peak_mb=%.1f police_waves=%d police_cars_peak=%zu police_officers_peak=%zu "
                "police_street_peak=%zu respawns=%d\n",
                frameMs.size(), wanted ? 1 : 0, spawned.empty() ? "none" : spawned.c_str(),
                removed.empty() ? "none" : removed.c_str(), Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), wall > 0 ? simulated / wall : 0.0, rss, peak, waves, carsPeak, officersPeak,
                streetPeak, respawns);
    std::printf("systems: %s\n", systems.c_str());
    return exitCode;
}

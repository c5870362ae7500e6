// The traffic step on the city lanes, among the city's static colliders (the obstacle probes
// cast against them): 40 and 200 cars. Bullet's own step is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficSystem.h"

namespace {

void BM_TrafficStep(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    const int cars = static_cast<int>(state.range(0));
    engine::World world;
    // The car and city templates name the project's layers.
    std::string error;
    // The layers have to be in place before the templates below are instantiated. On failure the
    // run is skipped with the reason and nothing is measured.
    if (!engine::ApplyLayerSettings(error)) {
        state.SkipWithError(("layer settings: " + error).c_str());
        return;
    }
    engine::PhysicsWorld::Install(world);
    engine::Instantiate(engine::TemplateRef{"templates/city/City.json"});
    engine::GameObject* anchor = world.CreateObject("Anchor");
    auto* traffic = world.CreateObject("Traffic")->AddComponent<engine::TrafficSystem>();
    traffic->anchor = &anchor->GetTransform();
    traffic->templates = {{engine::TemplateRef{"templates/vehicles/traffic/TrafficVehicle1.json"}, 1},
                          {engine::TemplateRef{"templates/vehicles/traffic/TrafficVehicle2.json"}, 1}};
    traffic->count = cars;
    traffic->spawnRadiusMin = 0;
    traffic->spawnRadiusMax = 500;
    traffic->despawnRadius = 10000;
    traffic->obstacleLayers = 14337;
    // The fields are set before this call, which takes no arguments and so has to find its
    // settings in them.
    traffic->Initialize();
    world.StepFrames(50);  // settle into traffic
    double seconds = 0;
    for (auto _ : state) {
        // The clock brackets Step alone, so the per-car counter leaves out the cost of pausing and
        // resuming the benchmark timer.
        const auto t0 = std::chrono::steady_clock::now();
        traffic->Step(0.02f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The world advances one frame untimed, so the next Step works on a scene that has moved
        // on.
        state.PauseTiming();
        world.StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["cars"] = traffic->ActiveCount();
    // Mean microseconds per car and step, using the cars active at the end of the run, which may
    // differ from the number asked for. For example, 0.4 s over 1000 iterations with 200 cars
    // gives 400000 / 200000 = 2.
    state.counters["us_per_car_step"] = seconds * 1e6 / (double(state.iterations()) * traffic->ActiveCount());
}
BENCHMARK(BM_TrafficStep)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

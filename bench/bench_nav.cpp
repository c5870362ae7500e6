// Navigation over the city's walkable mesh: paths between seeded street and sidewalk points, the
// nearest point on the mesh, the bake and loading the baked file. Percentiles of FindPath come
// from the per-query times (p50_us, p99_us counters).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/WalkableGeometry.h"

namespace {

using engine::NavMesh;

// As the City's surface prices its sidewalks.
constexpr float kRaisedCost = 3;

// The fixture the benchmarks share. Geometry and settings stay beside the finished mesh because
// the bake benchmark runs on them again and the load benchmark hashes them; bytes is the same mesh
// serialised, as input for both load benchmarks.
struct City {
    engine::WalkableGeometry geometry;
    std::shared_ptr<engine::NavMeshBakeSettings> settings;
    std::unique_ptr<NavMesh> mesh;
    std::string bytes;
    std::vector<glm::vec3> points;  // on streets and sidewalks
};

// Built on the first call and kept for the process, so the bake and the point search run once.
// Each benchmark calls this before its timed loop, which keeps that cost out of the results.
City& TheCity() {
    static City city = [] {
        City c;
        std::string error;
        engine::WalkableGeometry::Load("meshes/city/Walkable.json", c.geometry, error);
        c.settings = engine::ContentDatabase::Get().LoadAsset<engine::NavMeshBakeSettings>(
            "data/navigation/CityNavMeshSettings.json");
        c.mesh = NavMesh::Bake(c.geometry, *c.settings, error);
        c.bytes = c.mesh->ToBytes();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xz(-300, 300);
        const glm::vec3 box(2, 2, 2);
        // Random places that miss the mesh are thrown away, so the loop runs until 512 hits are
        // collected, however many tries that takes.
        while (c.points.size() < 512) {
            glm::vec3 p;
            if (c.mesh->NearestPoint({xz(rng), 0.1f, xz(rng)}, box, p)) c.points.push_back(p);
        }
        return c;
    }();
    return city;
}

void BM_FindPath(benchmark::State& state) {
    City& c = TheCity();
    const glm::vec3 box(4, 4, 4);
    std::vector<glm::vec3> corners;
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3& a = c.points[i % c.points.size()];
        // Seven shares no factor with 512, so 512 iterations in a row use each point once as a
        // goal too: i = 1 pairs points 1 and 10, i = 100 pairs 100 and 191. The two indices never
        // meet, since 6i + 3 is odd.
        const glm::vec3& b = c.points[(i * 7 + 3) % c.points.size()];
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(c.mesh->FindPath(a, b, box, kRaisedCost, corners));
        // The clock is read before push_back runs, so growth of the vector stays out of the
        // sample.
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++i;
    }
    std::sort(us.begin(), us.end());
    // With no samples, size() - 1 would wrap round and the lookups would run off the vector. With
    // 5000 sorted samples the counters read entries 2500 and 4950.
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
}
BENCHMARK(BM_FindPath)->Iterations(5000);

void BM_SamplePosition(benchmark::State& state) {
    City& c = TheCity();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xz(-300, 300);
    std::vector<glm::vec3> queries;
    // Queries are made ahead so the loop doesn't time the random generator. Unlike the path points
    // they aren't filtered, so places off the mesh count too.
    for (int i = 0; i < 1024; ++i) queries.emplace_back(xz(rng), 1.0f, xz(rng));
    size_t i = 0;
    glm::vec3 out;
    for (auto _ : state) benchmark::DoNotOptimize(c.mesh->NearestPoint(queries[i++ % queries.size()], {3, 3, 3}, out));
}
BENCHMARK(BM_SamplePosition);

void BM_BakeCity(benchmark::State& state) {
    City& c = TheCity();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake(c.geometry, *c.settings, error));
}
BENCHMARK(BM_BakeCity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadBakedCity(benchmark::State& state) {
    City& c = TheCity();
    // Hashed once outside the loop: this measures only the check and decoding of bytes already in
    // memory.
    const uint64_t hash = NavMesh::BakeHash(c.geometry, *c.settings);
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::FromBytes(c.bytes, hash, error));
}
BENCHMARK(BM_LoadBakedCity)->Unit(benchmark::kMillisecond);

// As a scene load does it: the mesh file read and hashed, the baked file read and checked.
void BM_LoadCityThroughTheStore(benchmark::State& state) {
    City& c = TheCity();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gt_bench_nav";
    std::filesystem::create_directories(dir);
    setenv("GRIDTOWN_NAV_DIR", dir.c_str(), 1);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first load.
    std::ofstream(engine::NavMeshStore::BakedFilePath("meshes/city/Walkable.json"), std::ios::binary) << c.bytes;
    std::string error;
    for (auto _ : state) {
        // Without this, later iterations could be answered from the cache instead of the files.
        engine::NavMeshStore::ClearCache();
        benchmark::DoNotOptimize(engine::NavMeshStore::Load("meshes/city/Walkable.json", *c.settings, error));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadCityThroughTheStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

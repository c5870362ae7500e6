// 2,000 lit boxes of 10 materials: draw calls per frame (instancing keeps them near 10) and the
// CPU time of a rendered frame, on the null backend and on GL offscreen when there is one.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

using namespace engine;

void BuildBoxes(World& world) {
    GameObject* cam = world.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 40, -60});
    cam->GetTransform().LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    // Boxes take these in turn by i % 10, so each material is shared by 200 of them.
    std::shared_ptr<Material> mats[10];
    for (int i = 0; i < 10; ++i) {
        mats[i] = std::make_shared<Material>(Shader::Find("Gridtown/Lit"));
        mats[i]->SetMainColor(Color(0.1f * i, 1 - 0.1f * i, 0.5f, 1));
    }
    auto cube = Mesh::GetPrimitive(PrimitiveType::Cube);
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = world.CreateObject("Box");
        // Fills a grid of 50 columns and 40 rows centred near the origin. For example, i = 123
        // goes to x -2, z -18.
        go->GetTransform().SetPosition({(i % 50) - 25.0f, 0, (i / 50) - 20.0f});
        // All boxes share one mesh, which leaves the material as the only thing that splits them
        // into separate instanced draws.
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 10]);
    }
}

// Expects a world that already has a render system. app is null for the null backend, which has
// nothing to present.
void RunFrames(benchmark::State& state, World& world, bool instancing, Application* app = nullptr) {
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    rs->instancingEnabled = instancing;
    // Untimed frames, so that first-use work is not charged to the measured ones.
    world.StepFrames(2);
    for (auto _ : state) {
        world.StepFrames(1);
        // Presenting flushes the frame, so GL work does not pile up across iterations.
        if (app) app->Present();
    }
    // Both counters describe the last frame only, which stands for the rest because nothing in the
    // scene moves.
    state.counters["draw_calls"] = rs->LastFrameStats().drawCalls;
    state.counters["instances"] = rs->LastFrameStats().instances;
}

void BM_Boxes2000_Null(benchmark::State& state) {
    World world;
    Screen::SetSize(1280, 720);
    InstallRender(world);
    BuildBoxes(world);
    RunFrames(state, world, state.range(0) != 0);
}
BENCHMARK(BM_Boxes2000_Null)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Boxes2000_GL(benchmark::State& state) {
    World world;
    Application app;
    AppOptions opt;
    opt.offscreen = true;
    std::string error;
    // Where no GL context can be opened, the run is marked as skipped with the reason, and the
    // other benchmarks still go ahead. On success, Open has also supplied the render system that
    // RunFrames looks up.
    if (!app.Open(world, opt, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildBoxes(world);
    RunFrames(state, world, state.range(0) != 0, &app);
    app.Close();
}
BENCHMARK(BM_Boxes2000_GL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Render tools: a region of 5,000 static boxes drawn as separate renderers against the same
// boxes combined by render optimisation (draw calls and CPU frame time, null backend and GL
// offscreen), and the per-frame cost of the culling system over 1,000 cullable objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/render_tools/CullingSystem.h"
#include "game/render_tools/RenderOptimizeSystem.h"

namespace {

constexpr int kBoxes = 5000;
constexpr int kCullables = 1000;

glm::vec3 GridPosition(int i) {
    return {float(i % 100) * 2.0f - 100, 0, float(i / 100) * 2.0f + 5};
}

engine::Camera* MakeCamera(engine::World& world) {
    auto* cam = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({0, 30, -20});
    cam->GetTransform().LookAt({0, 0, 50});
    return cam;
}

void ReportDraws(benchmark::State& state, engine::RenderSystem* render) {
    state.counters["drawCalls"] = render->LastFrameStats().drawCalls;
    state.counters["instances"] = render->LastFrameStats().instances;
}

void AddSeparateBoxes(engine::World& world) {
    auto cube = engine::Mesh::GetPrimitive(engine::PrimitiveType::Cube);
    auto mat = std::make_shared<engine::Material>();
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = world.CreateObject("Box");
        go->GetTransform().SetPosition(GridPosition(i));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
}

void AddOptimizedBoxes(engine::World& world) {
    auto* root = world.CreateObject("Optimizer");
    root->AddComponent<RenderOptimizeSystem>();
    auto* region = world.CreateObject("Region");
    region->GetTransform().SetParent(&root->GetTransform());
    auto* element = region->AddComponent<RenderOptimizeElement>();
    auto cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    element->SetSourceMesh(cube);
    element->renderMeshes = {{0, int32_t(cube->Vertices().size()), 0, int32_t(cube->Indices().size())}};
    element->staticBatchingSettings.shareMaterial = std::make_shared<engine::Material>();
    RenderList list;
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = world.CreateObject("Box");
        go->GetTransform().SetPosition(GridPosition(i));
        list.transforms.emplace_back(&go->GetTransform());
    }
    element->renderList = {list};
}

// Arg: instancing on (1) or off (0).
void BM_StaticBoxesSeparate(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    auto* render = engine::InstallRender(world);
    render->instancingEnabled = state.range(0) != 0;
    MakeCamera(world);
    AddSeparateBoxes(world);
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
    ReportDraws(state, render);
}
BENCHMARK(BM_StaticBoxesSeparate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Arg: adjacent sub-mesh merging on (1) or off (0, a draw per copy).
void BM_StaticBoxesOptimized(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    auto* render = engine::InstallRender(world);
    render->staticBatchMerging = state.range(0) != 0;
    MakeCamera(world);
    AddOptimizedBoxes(world);
    world.Step(0.02f);
    world.Step(0.02f);  // built one frame after start
    for (auto _ : state) world.Step(0.02f);
    ReportDraws(state, render);
}
BENCHMARK(BM_StaticBoxesOptimized)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same two scenes through GL offscreen (llvmpipe here), presented each frame.
// Args: optimised (1) or separate (0).
void BM_StaticBoxes_GL(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::World world;
    engine::Application app;
    engine::AppOptions opt;
    opt.offscreen = true;
    opt.width = 1280;
    opt.height = 720;
    std::string error;
    if (!app.Open(world, opt, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* render = world.GetSystem<engine::RenderSystem>();
    MakeCamera(world);
    if (state.range(0) != 0)
        AddOptimizedBoxes(world);
    else
        AddSeparateBoxes(world);
    world.StepFrames(3);
    for (auto _ : state) {
        world.StepFrames(1);
        app.Present();
    }
    ReportDraws(state, render);
    app.Close();
}
BENCHMARK(BM_StaticBoxes_GL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CullingSystemFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    auto* cam = MakeCamera(world);
    auto* system = world.CreateObject("Culling")->AddComponent<CullingSystem>();
    system->SetCamera(cam);
    system->SetAnchorTransform(&cam->GetTransform());
    std::vector<CullableObject*> objects;
    for (int i = 0; i < kCullables; ++i) {
        auto* go = world.CreateObject("Cullable");
        go->GetTransform().SetPosition(GridPosition(i * 5));
        auto* c = go->AddComponent<CullableObject>();
        c->SetLocalProperties(glm::vec3(0), 1);
        system->AddElement(c);
        objects.push_back(c);
    }
    world.Step(0.02f);
    int frame = 0;
    for (auto _ : state) {
        // A tenth of the objects move each frame, as traffic and pedestrians do.
        for (int i = frame % 10; i < kCullables; i += 10) objects[i]->GetTransform().Translate({0, 0, 0.5f});
        ++frame;
        world.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * kCullables);
}
BENCHMARK(BM_CullingSystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

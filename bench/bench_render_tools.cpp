// Render tools: a region of 5,000 static boxes drawn as separate renderers against the same
// boxes combined by render optimisation (draw calls and CPU frame time, null backend and GL
// offscreen), the per-frame cost of the culling system over 1,000 cullable objects, and the map
// mark views (camera minimap, HUD, 3D markers) over 64 marks each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/render_tools/CullingSystem.h"
#include "game/render_tools/MapMarking3D.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarkingHUD.h"
#include "game/render_tools/MapMarkingInit.h"
#include "game/render_tools/MapMarkingMinimapv2.h"
#include "game/render_tools/MapMarkingSystem.h"
#include "game/render_tools/RenderOptimizeSystem.h"

namespace {

// Shared by the separate and the combined scene, so that their figures can be compared. At 100 to
// a row it fills 50 rows of the grid.
constexpr int kBoxes = 5000;
constexpr int kCullables = 1000;

// Rows of 100 positions, 2 apart, running from x -100 to 98 and starting at z 5. For example, i =
// 250 gives x 0, z 9. There is no upper bound: a larger index just adds rows further away.
glm::vec3 GridPosition(int i) {
    return {float(i % 100) * 2.0f - 100, 0, float(i / 100) * 2.0f + 5};
}

// Looks down on the grid from in front of its first row. The camera is left untagged, so a scene
// that needs a main camera has to set the tag itself.
engine::Camera* MakeCamera(engine::World& world) {
    auto* cam = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({0, 30, -20});
    cam->GetTransform().LookAt({0, 0, 50});
    return cam;
}

// Reads the last frame only, so it has to be called after the timed loop, while the world still
// exists.
void ReportDraws(benchmark::State& state, engine::RenderSystem* render) {
    state.counters["drawCalls"] = render->LastFrameStats().drawCalls;
    state.counters["instances"] = render->LastFrameStats().instances;
}

void AddSeparateBoxes(engine::World& world) {
    auto cube = engine::Mesh::GetPrimitive(engine::PrimitiveType::Cube);
    // A single material and a single mesh for all the boxes, so with instancing on nothing about
    // them forces separate draws.
    auto mat = std::make_shared<engine::Material>();
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = world.CreateObject("Box");
        go->GetTransform().SetPosition(GridPosition(i));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
}

// Builds the same grid without any mesh filter or renderer on the boxes. They contribute only
// their transforms, and the mesh, the material and the list of copies all sit on the one element.
// That element is on a child of the object that carries the RenderOptimizeSystem.
void AddOptimizedBoxes(engine::World& world) {
    auto* root = world.CreateObject("Optimizer");
    root->AddComponent<RenderOptimizeSystem>();
    auto* region = world.CreateObject("Region");
    region->GetTransform().SetParent(&root->GetTransform());
    auto* element = region->AddComponent<RenderOptimizeElement>();
    auto cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    element->SetSourceMesh(cube);
    // One sub-mesh range that covers the whole cube, with vertices and indices both starting at 0
    // and running to the full count.
    element->renderMeshes = {{0, int32_t(cube->Vertices().size()), 0, int32_t(cube->Indices().size())}};
    element->staticBatchingSettings.shareMaterial = std::make_shared<engine::Material>();
    RenderList list;
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = world.CreateObject("Box");
        go->GetTransform().SetPosition(GridPosition(i));
        list.transforms.emplace_back(&go->GetTransform());
    }
    // The list is copied here, so it has to be complete first. Transforms added to the local list
    // afterwards would not reach the element.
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
    // One untimed step, so that start-up work stays out of the measurement.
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
    // Without a GL context the benchmark is reported as skipped and returns before anything is
    // built. After a successful Open, the render system can be looked up in the world, so it is
    // not installed separately here.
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
    // Enough untimed frames for either scene, including the extra one that the combined boxes need
    // before they are built.
    world.StepFrames(3);
    for (auto _ : state) {
        world.StepFrames(1);
        app.Present();
    }
    ReportDraws(state, render);
    app.Close();
}
BENCHMARK(BM_StaticBoxes_GL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// No render system is installed in this world, so the measured frame holds the culling work and
// the moving of the objects but no drawing.
void BM_CullingSystemFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    auto* cam = MakeCamera(world);
    auto* system = world.CreateObject("Culling")->AddComponent<CullingSystem>();
    // The camera also serves as the anchor, so both references follow one transform.
    system->SetCamera(cam);
    system->SetAnchorTransform(&cam->GetTransform());
    std::vector<CullableObject*> objects;
    for (int i = 0; i < kCullables; ++i) {
        auto* go = world.CreateObject("Cullable");
        // Taking every fifth grid position spreads the 1000 objects over the same area as the 5000
        // boxes. The last one, at index 4995, is at x 90, z 103.
        go->GetTransform().SetPosition(GridPosition(i * 5));
        auto* c = go->AddComponent<CullableObject>();
        c->SetLocalProperties(glm::vec3(0), 1);
        system->AddElement(c);
        // Kept so that the timed loop can move objects by index. The world owns the components,
        // and none is destroyed during the run.
        objects.push_back(c);
    }
    world.Step(0.02f);
    int frame = 0;
    for (auto _ : state) {
        // A tenth of the objects move each frame, as traffic and pedestrians do.
        for (int i = frame % 10; i < kCullables; i += 10) objects[i]->GetTransform().Translate({0, 0, 0.5f});
        world.Step(0.02f);
    }
    // Counts each object once per frame, which lets the library report a rate per object as well
    // as the time per frame.
    state.SetItemsProcessed(state.iterations() * kCullables);
}
BENCHMARK(BM_CullingSystemFrame)->Unit(benchmark::kMicrosecond);

// The three views the City places, 64 marks each (one type per view), the reference walking and
// turning; the frame includes the minimap camera's manual render (null backend).
void BM_MapMarkViewsFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::Layers::SetName(19, "Minimap");  // the icon template's layer, as content names it
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    engine::InstallRender(world);
    auto conf = std::make_shared<MapMarkingConfiguration>();
    // This and maxMinimapPoint are both above the 192 marks added below. Raise them if more marks
    // are added.
    conf->maxTrackPoint = 256;
    conf->detectInterval = 1;
    conf->maxMinimapPoint = 256;
    // Each point switches on one view only, so a mark's type decides which of the three views has
    // to handle it.
    MapMarkingConfiguration::MarkPoint mini, hud, door;
    mini.type = 1;
    mini.enableMinimap = true;
    mini.minimapShowOnBorder = true;
    mini.minimapIcon = "ui/icons/MapDoor.json";
    hud.type = 2;
    hud.enableHUD = true;
    hud.hudIcon = "ui/icons/MapTaxi.json";
    hud.hudScaleWithDistance = true;
    hud.hudSize = {24, 48};
    hud.hudDistance = {10, 150};
    door.type = 3;
    door.enable3D = true;
    door.object3DTemplate.address = "templates/world/DoorMarker.json";
    door.height3D = 3;
    conf->points = {mini, hud, door};
    // Declared outside the batch's scope because the timed loop and the counters still need them
    // after it closes.
    engine::Transform* reference = nullptr;
    engine::Transform *icons = nullptr, *hudIcons = nullptr, *markers = nullptr;
    {
        // Holds back the components' wake-up until the scope closes. The marking components refer
        // to one another and to objects made further down, so they must not wake until all those
        // links are set.
        engine::CreationBatch batch(world);
        auto* main = MakeCamera(world);
        main->GetGameObject().SetTag("MainCamera");
        reference = &main->GetTransform();
        auto* mc = world.CreateObject("MinimapCamera")->AddComponent<engine::Camera>();
        mc->orthographic = true;
        auto* rootGo = world.CreateObject("MapRoot");
        auto* anchorGo = world.CreateObject("MapAnchor");
        anchorGo->GetTransform().SetParent(&rootGo->GetTransform());
        auto* poolGo = world.CreateObject("IconPool");
        icons = &poolGo->GetTransform();
        auto* raw = world.CreateObject("MinimapView");
        raw->AddComponent<engine::RectTransform>();
        auto* canvasGo = world.CreateObject("Canvas");
        auto* canvas = canvasGo->AddComponent<engine::RectTransform>();
        canvas->SetSizeDelta({1280, 720});
        auto* iconsGo = world.CreateObject("Icons");
        iconsGo->GetTransform().SetParent(&canvasGo->GetTransform());
        hudIcons = &iconsGo->GetTransform();
        auto* tmpl = world.CreateObject("IconTemplate");
        tmpl->AddComponent<engine::RectTransform>();
        auto* tmplImage = tmpl->AddComponent<engine::Image>();
        // Serves only as the pattern for the HUD elements. Being inactive, it does not show up as
        // a mark itself.
        tmpl->SetActive(false);
        auto* go = world.CreateObject("MapMarking");
        auto* registry = go->AddComponent<MapMarkingSystem>();
        auto* minimap = go->AddComponent<MapMarkingMinimapv2>();
        minimap->templateSprite.address = "templates/world/MinimapIcon.json";
        minimap->rootPool = &poolGo->GetTransform();
        minimap->mapAnchor = &anchorGo->GetTransform();
        minimap->mapRoot = &rootGo->GetTransform();
        minimap->referenceTransform = reference;
        minimap->minimapCamera = mc;
        minimap->targetMinimapImage = raw->AddComponent<engine::RawImage>();
        auto* marksHud = go->AddComponent<MapMarkingHUD>();
        marksHud->rootCanvas = canvas;
        marksHud->rootHUDIcon = iconsGo->AddComponent<engine::RectTransform>();
        marksHud->templateHUDElement = tmplImage;
        auto* marks3D = go->AddComponent<MapMarking3D>();
        markers = &world.CreateObject("Markers")->GetTransform();
        marks3D->rootMark = markers;
        auto* init = go->AddComponent<MapMarkingInit>();
        // The init component ties the parts together: it gets the configuration, the registry and
        // all three views, and so it is filled in last, once they exist.
        init->configuration = conf;
        init->mapMarkingSystem = registry;
        init->minimapv2 = minimap;
        init->markHud = marksHud;
        init->mark3D = marks3D;
    }
    // After the batch: the registry is sized when its init wakes.
    for (int type = 1; type <= 3; ++type)
        for (int i = 0; i < 64; ++i) {
            // Required by AddMark, but not kept, since no mark is removed or changed later.
            int64_t id;
            // The stride of 37 shares no factor with the 100 columns, so the 64 marks of one type
            // all fall in different columns. The type's offset of 11 shifts each set against the
            // others. For example, type 2 with i = 10 uses index 392, at x 84, z 11.
            IMapMarking::I()->AddMark(GridPosition(i * 37 + type * 11), type, id);
        }
    world.Step(0.02f);
    // Switched on after the first step, so that the start-up frame does not weigh on the averages.
    world.SetProfiling(true);
    for (auto _ : state) {
        // The reference moves and turns before every step, so the views have a new position and
        // heading to work from in each measured frame.
        reference->Translate({0.1f, 0, 0.1f});
        reference->Rotate({0, 2, 0}, true);
        world.Step(0.02f);
    }
    // 192 is 3 types times 64 marks and has to follow the loops above if either count changes.
    state.SetItemsProcessed(state.iterations() * 192);
    // Pooled elements: what the views drew at most (minimap icons inside its circle only).
    state.counters["minimapIcons"] = static_cast<double>(icons->ChildCount());
    state.counters["hudIcons"] = static_cast<double>(hudIcons->ChildCount());
    state.counters["markers"] = static_cast<double>(markers->ChildCount());
    // The views alone (their LateUpdate, the minimap's manual render included), beside the
    // whole frame's canvas layout and drawing.
    const auto& profile = world.GetProfile();
    // lateMs is the total over all profiled frames, in milliseconds. It is scaled to microseconds
    // and divided by the frame count, so 50 ms over 1000 frames reads as 50. With no frames
    // recorded, the counter is 0.
    state.counters["viewsUsPerFrame"] = profile.frames ? profile.lateMs * 1000 / profile.frames : 0;
}
BENCHMARK(BM_MapMarkViewsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

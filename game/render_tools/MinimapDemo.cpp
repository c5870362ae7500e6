/*
 * Places one canvas minimap when the wanted scene is active. Update polls each frame until the
 * scene, the mark registry and the main camera are all there, then instantiates the template,
 * hands it the camera and registry, and starts the optional walk script. A missing configuration
 * or unusable template sets failed_, which ends the attempts for good.
 */
#include "game/render_tools/MinimapDemo.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/render_tools/IMapMarking.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarkingMinimap.h"

GT_DEFINE_TYPE(MinimapDemo, "MinimapDemo") {
    t.Field("scene", &MinimapDemo::scene);
    t.Field("minimapTemplate", &MinimapDemo::minimapTemplate);
    t.Field("configuration", &MinimapDemo::configuration);
    t.Field("walkScript", &MinimapDemo::walkScript);
}

MapMarkingMinimap* MinimapDemo::Placed() const {
    engine::GameObject* go = placed_.Get();
    return go ? go->GetComponentInChildren<MapMarkingMinimap>(true) : nullptr;
}

void MinimapDemo::Update() {
    // If placed_ stops resolving to an object, placement starts over.
    if (failed_ || placed_.Get()) return;
    engine::World* world = engine::World::Current();
    if (!world || world->Scenes().ActiveSceneName() != scene) return;
    // The scene's own map marking wakes first and makes its registry current.
    IMapMarking* registry = IMapMarking::I();
    engine::Camera* camera = engine::Camera::Main();
    // Not a failure: these may appear later, so the next frame tries again without logging.
    if (!registry || !camera) return;
    if (!configuration) {
        GT_CLOG_ERROR("no configuration; no canvas minimap");
        failed_ = true;
        return;
    }
    engine::GameObject* go = engine::Instantiate(minimapTemplate);
    MapMarkingMinimap* minimap = go ? go->GetComponentInChildren<MapMarkingMinimap>(true) : nullptr;
    if (!minimap) {
        GT_CLOG_ERROR("minimapTemplate '" << minimapTemplate.address << "' has no MapMarkingMinimap");
        failed_ = true;
        return;
    }
    placed_ = go;
    // The reference is set before Init, so it is already in place when the minimap starts.
    minimap->referenceTransform = &camera->GetTransform();
    minimap->Init(registry, *configuration);
    if (walkScript.empty()) return;
    if (auto* input = engine::InputSystem::Current())
        input->RunScriptFile((engine::ContentDatabase::Get().Root() / walkScript).string());
}

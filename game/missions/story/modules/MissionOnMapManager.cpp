/*
 * Ties additive mission scenes to the story service. Update polls until the service exists and
 * then binds once. From there a registered mission's id passes through onActiveMission_ to the
 * lookup, which loads the scene and may swap the navigation mesh, while a closed mission scene
 * passes through onEndMission_ to the unload. currentMissionOnMapData links the two halves: it is
 * set after a scene has loaded and reset when that scene is dropped.
 */
#include "game/missions/story/modules/MissionOnMapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/missions/story/Mission.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/MissionOnMapData.h"

GT_DEFINE_TYPE(MissionOnMapData, "MissionOnMapData") {
    t.Field("_missionID", &MissionOnMapData::_missionID)
        .Field("_missionNameScene", &MissionOnMapData::_missionNameScene)
        .Field("_textAsset", &MissionOnMapData::_textAsset);
}
GT_DEFINE_TYPE(MissionOnMapManager, "MissionOnMapManager") {
    t.Field("listMissionsOnMap", &MissionOnMapManager::listMissionsOnMap)
        .Field("navMeshSurface", &MissionOnMapManager::navMeshSurface);
}

MissionOnMapManager* MissionOnMapManager::Instance() {
    return engine::SceneSingleton<MissionOnMapManager>::Instance();
}

void MissionOnMapManager::Initialize() {
    // Clearing first keeps a repeated call from subscribing the handlers twice. It also drops
    // listeners added from outside through the two accessors.
    onActiveMission_.Clear();
    onActiveMission_.Add(this, &MissionOnMapManager::ActiveMissionOnMapByID);
    onEndMission_.Clear();
    onEndMission_.Add(this, &MissionOnMapManager::EndMissionOnMap);
}

void MissionOnMapManager::ClearAllEvent() {
    onActiveMission_.Clear();
    onEndMission_.Clear();
}

engine::NavMeshSurface* MissionOnMapManager::Surface() {
    // The surface found is kept in the field, so the world is searched again only while none is
    // held.
    if (!navMeshSurface)
        if (engine::World* world = engine::World::Current())
            navMeshSurface = world->FindObjectOfType<engine::NavMeshSurface>();
    return navMeshSurface.Get();
}

void MissionOnMapManager::ActiveMissionOnMapByID(const std::string& id) {
    std::shared_ptr<MissionOnMapData> entry;
    for (const auto& e : listMissionsOnMap)
        if (e && e->_missionID == id) {
            entry = e;
            break;
        }
    // Missions without an entry are normal here and leave the current scene alone. If two entries
    // share an id, the first in the list wins.
    if (!entry) return;
    engine::World& world = engine::World::Get();
    // Checked before the tracked scene is let go, so an entry with a wrong scene name does not
    // cost the scene already loaded.
    if (!world.Scenes().HasScene(entry->_missionNameScene)) {
        GT_CLOG_ERROR("mission '" << id << "' names scene '" << entry->_missionNameScene << "', which does not exist");
        return;
    }
    // Only one alternative scene at a time: the one tracked goes before the next loads.
    if (currentMissionOnMapData) EndMissionOnMap();
    if (!world.Scenes().LoadScene(entry->_missionNameScene, engine::LoadSceneMode::Additive)) {
        GT_CLOG_ERROR("scene '" << entry->_missionNameScene << "' did not load");
        return;
    }
    // Set only after a successful load, so EndMissionOnMap never works on a scene that did not
    // come up.
    currentMissionOnMapData = entry;
    GT_CLOG_INFO(entry->_missionNameScene << " active");
    if (entry->_textAsset.empty()) return;
    engine::NavMeshSurface* surface = Surface();
    if (!surface) {
        GT_CLOG_WARNING("no navigation mesh to replace with " << entry->_textAsset);
        return;
    }
    // A mesh file that does not load keeps the current mesh (logged there).
    surface->ReplaceMesh(entry->_textAsset);
}

void MissionOnMapManager::EndMissionOnMap() {
    if (!currentMissionOnMapData) return;
    engine::World& world = engine::World::Get();
    // The scene may already have gone by another way; the tracking is dropped in either case.
    if (world.Scenes().GetSceneByName(currentMissionOnMapData->_missionNameScene))
        world.Scenes().UnloadSceneAsync(currentMissionOnMapData->_missionNameScene);
    currentMissionOnMapData.reset();
}

void MissionOnMapManager::Update() {
    if (bound_) return;
    MissionSystem* service = StoryService::Find();
    if (!service) return;
    bound_ = true;
    service_ = service;
    Initialize();
    service->OnRegister.AddOnce(this, &MissionOnMapManager::OnRegistered);
    service->OnCancelMissionScene.AddOnce(this, &MissionOnMapManager::OnSceneClosed);
}

void MissionOnMapManager::OnRegistered(Mission* mission) {
    if (mission) onActiveMission_.Raise(mission->Id);
}

void MissionOnMapManager::OnSceneClosed(MissionEndType) {
    onEndMission_.Raise();
}

void MissionOnMapManager::OnDestroy() {
    // Null when the service never appeared or has gone first; then there is nothing to unsubscribe
    // from.
    if (MissionSystem* service = service_.Get()) {
        service->OnRegister.RemoveAll(this);
        service->OnCancelMissionScene.RemoveAll(this);
    }
}

/*
 * Waits in Update until the story service is initialized, then subscribes once to its events and
 * works out which zones to offer. Registering a mission starts its scene load and hides the
 * offered zones; the cancel event unloads the scene, offers the zones again and settles the zone
 * of the mission that ended. sceneName and currentMissionActive carry state from the register
 * handlers to the cancel handlers.
 */
#include "game/missions/story/LoadSceneMissionController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/RegisterMissionByZoneController.h"
#include "game/missions/story/StoryService.h"
#include "game/ui/CutsceneController.h"

GT_DEFINE_TYPE(LoadSceneMissionController, "LoadSceneMissionController") {
    t.Field("_listRegisterMissionByZoneController",
            &LoadSceneMissionController::_listRegisterMissionByZoneController);
}

namespace {
void TakeControlsAway() {
    if (CutsceneController* cutscenes = CutsceneController::Instance()) cutscenes->FadeInOut();
}
}  // namespace

void LoadSceneMissionController::Update() {
    if (setUp_) return;
    MissionSystem* service = StoryService::Find();
    if (!service || !service->IsInitialized()) return;
    SetUp(*service);
}

// The flag is the inverse of offered and is set before the object is switched, so code that runs
// on activation already sees the new value. A null zone is ignored, which lets callers pass
// unchecked refs.
void LoadSceneMissionController::Show(RegisterMissionByZoneController* zone, bool offered) {
    if (!zone) return;
    zone->isHaveMissionActive = !offered;
    zone->GetGameObject().SetActive(offered);
}

void LoadSceneMissionController::SetUp(MissionSystem& service) {
    setUp_ = true;
    _missionSystem = &service;
    // Our own handlers only, so mission-scene components may subscribe before or after us.
    service.OnRegister.AddOnce(this, &LoadSceneMissionController::OnLoad);
    service.OnRegister.AddOnce(this, &LoadSceneMissionController::OnRegistered);
    service.OnCancelMissionScene.AddOnce(this, &LoadSceneMissionController::OnUnload);
    service.OnCancelMissionScene.AddOnce(this, &LoadSceneMissionController::OnCancel);
    service.OnCancelMissionScene.AddOnce(this, &LoadSceneMissionController::OnReload);
    // Hides every zone first, so the zones of finished missions, which the filter below leaves
    // out, stay hidden.
    for (const auto& zone : _listRegisterMissionByZoneController) Show(zone.Get(), false);

    // Finished: the profile's list and the service's stored list both count.
    std::vector<std::string> finished = service.CompletedIds();
    if (AchievementRewardManager* store = AchievementRewardManager::Instance())
        if (const MissionTutorialProgress* progress = store->SubMissionTutorialProgress())
            finished.insert(finished.end(), progress->FinishMissions.begin(), progress->FinishMissions.end());
    _listRegisterMission.clear();
    // Keeps the zones whose id is in neither finished list. With zones for a, b and c, and b
    // finished, a and c remain and are shown.
    for (const auto& zone : _listRegisterMissionByZoneController) {
        const RegisterMissionByZoneController* z = zone.Get();
        if (z && std::find(finished.begin(), finished.end(), z->idMission) != finished.end()) continue;
        _listRegisterMission.push_back(zone);
    }
    for (const auto& zone : _listRegisterMission) Show(zone.Get(), true);
}

void LoadSceneMissionController::OnLoad(Mission* mission) {
    // A mission without a scene name is valid and simply runs in the scenes already loaded.
    if (!mission || mission->SceneName.empty()) return;
    engine::World& world = engine::World::Get();
    if (!world.Scenes().HasScene(mission->SceneName)) {
        GT_CLOG_ERROR("mission '" << mission->Id << "' names scene '" << mission->SceneName
                                  << "', which does not exist; it runs without one");
        return;
    }
    GT_CLOG_INFO("loads mission scene " << mission->SceneName);
    // Kept as a member because OnUnload gets only the end type and needs the name to find the
    // scene.
    sceneName = mission->SceneName;
    auto op = world.Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    op->Completed.Add(this, [] { TakeControlsAway(); });
}

void LoadSceneMissionController::OnRegistered(Mission* mission) {
    // Runs before the null test, so the zones are withdrawn on every registration event.
    for (const auto& zone : _listRegisterMission) Show(zone.Get(), false);
    if (!mission) return;
    for (const auto& zone : _listRegisterMission) {
        RegisterMissionByZoneController* z = zone.Get();
        if (!z) break;
        if (z->idMission == mission->Id) {
            currentMissionActive = z;
            break;
        }
    }
}

void LoadSceneMissionController::OnUnload(MissionEndType) {
    if (sceneName.empty()) return;
    engine::World& world = engine::World::Get();
    // sceneName is not cleared after an unload and can still name an earlier mission's scene, for
    // instance when the latest mission has none. The lookup skips the unload when that scene is
    // not loaded.
    if (!world.Scenes().GetSceneByName(sceneName)) return;
    auto op = world.Scenes().UnloadSceneAsync(sceneName);
    op->Completed.Add(this, [] { TakeControlsAway(); });
}

void LoadSceneMissionController::OnCancel(MissionEndType) {
    for (const auto& zone : _listRegisterMission) Show(zone.Get(), true);
}

// A failed mission's zone stays in the list and remains current, so the mission can be taken
// again. A completed one leaves the list for good. Other end types change nothing here.
void LoadSceneMissionController::OnReload(MissionEndType type) {
    RegisterMissionByZoneController* zone = currentMissionActive.Get();
    if (!zone) return;
    if (type == MissionEndType::FAILED) {
        zone->GetGameObject().SetActive(true);
    } else if (type == MissionEndType::COMPLETED) {
        const auto it = std::find_if(_listRegisterMission.begin(), _listRegisterMission.end(),
                                     [&](const auto& r) { return r.Get() == zone; });
        // Removing the zone as well as hiding it makes the result independent of whether OnCancel
        // runs before or after: OnCancel shows only listed zones.
        if (it != _listRegisterMission.end()) _listRegisterMission.erase(it);
        Show(zone, false);
        currentMissionActive = {};
    }
}

void LoadSceneMissionController::OnDestroy() {
    // The ref is empty if SetUp never ran, and then there is nothing to remove. Otherwise
    // RemoveAll takes off both OnRegister handlers and all three OnCancelMissionScene handlers,
    // which would otherwise still point at this object.
    if (MissionSystem* service = _missionSystem.Get()) {
        service->OnRegister.RemoveAll(this);
        service->OnCancelMissionScene.RemoveAll(this);
    }
}

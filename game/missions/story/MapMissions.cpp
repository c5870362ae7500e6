// The map chains: task zones, the chains and the scene's chain controller.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/missions/story/CheckInsideZoneController.h"
#include "game/missions/story/MissionActiveCotroller.h"
#include "game/missions/story/MissionActiveOnMapController.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(CheckInsideZoneController, "CheckInsideZoneController") {
    t.Field("point", &CheckInsideZoneController::point)
        .Field("targetActiveZone", &CheckInsideZoneController::targetActiveZone)
        .Field("task", &CheckInsideZoneController::task)
        .Field("idTask", &CheckInsideZoneController::idTask);
}
GT_DEFINE_TYPE(MissionActiveCotroller, "MissionActiveCotroller") {
    t.Field("idMission", &MissionActiveCotroller::idMission).Field("tasks", &MissionActiveCotroller::tasks);
}
GT_DEFINE_TYPE(MissionActiveOnMapController, "MissionActiveOnMapController") {
    t.Field("listMissionOnMap", &MissionActiveOnMapController::listMissionOnMap);
}

void CheckInsideZoneController::Touched() {
    // The tag tested is the zone's own, not that of whatever touched it. A zone that is already
    // done ignores further touches.
    if (isDone || !GetGameObject().CompareTag("Bot")) return;
    SetValueForTask(kClearValue);
}

void CheckInsideZoneController::SetValueForTask(const std::string& value) {
    valueForTask = value;
    // Must be set before the event below, because the chain's OnZoneDone finds the finished zone
    // by looking for an active one with isDone on.
    isDone = true;
    OnInsideZoneDone.Raise(idTask, value);
    // Raised after the chain has handled the zone, so listeners can read the new id and value from
    // the chain. A scene without a map controller skips this step.
    if (MissionActiveOnMapController* map = MissionActiveOnMapController::Instance())
        map->OnDoMission.Raise();
    GT_CLOG_INFO("Player entered zone, id = " << idTask << ", paramcheck = " << value);
    OnTaskDone.Raise();
}

// Restarts the chain from its first zone each time the object is enabled, whatever progress it had
// made before.
void MissionActiveCotroller::OnEnable() {
    isDone = false;
    for (const auto& ref : tasks) {
        CheckInsideZoneController* zone = ref.Get();
        if (!zone) continue;
        // Drops the subscription of an earlier enable, so one finished zone does not call
        // OnZoneDone twice. Other listeners of this event are dropped too.
        zone->OnInsideZoneDone.Clear();
        // Switches on even the zones that the next loop hides again, so every hidden zone passes
        // through an activation on restart.
        if (!zone->GetGameObject().ActiveSelf()) zone->GetGameObject().SetActive(true);
        zone->OnInsideZoneDone.Add(this, &MissionActiveCotroller::OnZoneDone);
    }
    // Starts at 1 to leave the first zone shown: with three tasks, zones 1 and 2 are hidden.
    for (size_t i = 1; i < tasks.size(); ++i)
        if (CheckInsideZoneController* zone = tasks[i].Get()) zone->GetGameObject().SetActive(false);
    currentTask = tasks.empty() ? engine::Ref<CheckInsideZoneController>() : tasks.front();
}

// Moves the chain one step. With three zones, finishing zone 0 hides it, shows zone 1 and makes
// that current; finishing zone 2 finds no successor and sets isDone. An empty next slot ends the
// chain as well. The return after the first match keeps one report from advancing more than one
// step.
void MissionActiveCotroller::OnZoneDone(const std::string& id, const std::string& value) {
    idForTask = id;
    valueForTask = value;
    for (size_t i = 0; i < tasks.size(); ++i) {
        CheckInsideZoneController* zone = tasks[i].Get();
        if (!zone || !zone->GetGameObject().ActiveSelf() || !zone->isDone) continue;
        zone->GetGameObject().SetActive(false);
        if (i + 1 < tasks.size() && tasks[i + 1]) {
            tasks[i + 1]->GetGameObject().SetActive(true);
            currentTask = tasks[i + 1];
        } else {
            isDone = true;
        }
        return;
    }
}

MissionActiveOnMapController* MissionActiveOnMapController::Instance() {
    return engine::SceneSingleton<MissionActiveOnMapController>::Instance();
}

void MissionActiveOnMapController::Start() {
    // Chains may be saved active in the scene; they stay hidden until a registration asks for
    // them.
    TurnOffAllMissionOnMap();
    OnCompletedMission.AddOnce(this, &MissionActiveOnMapController::Completed);
}

// Registration shows the mission's chain and completion hides it; the service may start later.
void MissionActiveOnMapController::Update() {
    if (service_) return;
    MissionSystem* service = StoryService::Find();
    if (!service) return;
    service_ = service;
    service->OnRegister.AddOnce(this, &MissionActiveOnMapController::FindMissionToActive);
    // Passes the id on through this controller's own event, so Completed and outside listeners
    // hear of it in the same way.
    service->OnMissionCompleted.Add(this, [this](const std::string& id) { OnCompletedMission.Raise(id); });
    // A failed mission's chain goes too; taking the mission again shows it afresh.
    service->OnEndMission.Add(this, [this](bool, int, MissionEndType type) {
        // Calls Completed directly instead of raising OnCompletedMission, so listeners of that
        // event are not told that a failed mission was completed.
        if (type == MissionEndType::FAILED && service_) Completed(service_->previousMissionId);
    });
}

void MissionActiveOnMapController::TurnOffAllMissionOnMap() {
    for (const auto& chain : listMissionOnMap)
        if (chain && chain->GetGameObject().ActiveSelf()) chain->GetGameObject().SetActive(false);
}

void MissionActiveOnMapController::FindMissionToActive(Mission* mission) {
    if (!mission) return;
    for (const auto& ref : listMissionOnMap) {
        MissionActiveCotroller* chain = ref.Get();
        // A chain that is already shown is skipped, so registering its mission again neither
        // restarts it nor loses its progress.
        if (!chain || chain->idMission != mission->Id || chain->GetGameObject().ActiveSelf()) continue;
        // Activation runs the chain's OnEnable, which puts it back to its first zone.
        chain->GetGameObject().SetActive(true);
        missionCurentOnMap = chain;
    }
}

void MissionActiveOnMapController::Completed(const std::string& id) {
    for (const auto& ref : listMissionOnMap) {
        MissionActiveCotroller* chain = ref.Get();
        // Only a shown chain with this id is affected; an unknown id leaves both the chains and
        // missionCurentOnMap as they are.
        if (!chain || chain->idMission != id || !chain->GetGameObject().ActiveSelf()) continue;
        chain->GetGameObject().SetActive(false);
        missionCurentOnMap = {};
    }
}

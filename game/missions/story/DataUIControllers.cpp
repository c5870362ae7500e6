// The two data providers of the mission list screens.
#include "engine/core/World.h"
#include "game/missions/story/DataMissionUIController.h"
#include "game/missions/story/DataTaskUIController.h"
#include "game/missions/story/Mission.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(DataMissionUIController, "DataMissionUIController") {}
GT_DEFINE_TYPE(DataTaskUIController, "DataTaskUIController") {}

namespace {
// Searches for the service only while the caller's ref is empty and stores the result in that ref,
// so later calls skip the search. The result can be null, and callers have to test it.
MissionSystem* FindSystem(engine::Ref<MissionSystem>& system) {
    if (!system) system = StoryService::Find();
    return system.Get();
}
}  // namespace

void DataMissionUIController::Awake() {
    // Has to come before the Add calls, or it would drop the handlers just added. It also drops
    // listeners that others added earlier, so they must subscribe after this Awake.
    CleanEvent();
    OnSetUpDataMission.Add(this, &DataMissionUIController::Initialize);
    OnLoadDataMission.Add(this, &DataMissionUIController::LoadDataMission);
    OnSetIdChoose.Add(this, &DataMissionUIController::SetIdChoose);
    OnActiveMission.Add(this, &DataMissionUIController::ActiveMission);
}

void DataMissionUIController::LoadDataMission() {
    if (MissionSystem* s = FindSystem(system)) AvaliableMissions = s->datas;
}

void DataMissionUIController::ActiveMission() {
    // Uses whatever idChoose holds at this moment, so the choice has to be made before
    // OnActiveMission is raised.
    if (MissionSystem* s = FindSystem(system)) s->RegisterMission(idChoose);
}

void DataMissionUIController::CleanEvent() {
    OnLoadDataMission.Clear();
    OnSetUpDataMission.Clear();
    OnSetIdChoose.Clear();
    OnActiveMission.Clear();
}

void DataTaskUIController::Awake() {
    CleanEvent();
    OnSetUpDataTasks.Add(this, &DataTaskUIController::Initialize);
    OnLoadDataTasks.Add(this, &DataTaskUIController::LoadDataTasks);
}

// With no service, no missions or no current mission, the list keeps its previous content.
void DataTaskUIController::LoadDataTasks() {
    MissionSystem* s = FindSystem(system);
    if (!s || s->datas.empty()) return;
    // Comes before the copy below, so the copy sees any change this call makes to the service's
    // list.
    s->GetInfoCurrentMission();
    if (s->GetCurrentMission()) listTaskOfCurrentMission = s->listTaskOfCurrentMission;
}

std::string DataTaskUIController::GetNameMission() {
    MissionSystem* s = FindSystem(system);
    const Mission* m = s ? s->GetCurrentMission() : nullptr;
    return m ? m->Name : std::string();
}

void DataTaskUIController::CleanEvent() {
    OnLoadDataTasks.Clear();
    OnSetUpDataTasks.Clear();
}

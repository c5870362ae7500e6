/*
 * Turns a zone's registration attempt into an offer, and the answer to it into a registered
 * mission. Init subscribes to the listed zones; a zone's event reaches TryRegister, which
 * remembers the mission and raises OnTryRegister, and AcceptMission or ExitMission then acts on
 * that remembered mission. Separately, OnEndMission, raised by other components, is passed on to
 * MissionSystem::EndMission.
 */
#include "game/missions/story/MissionManagerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/RegisterMissionByZoneController.h"

GT_DEFINE_TYPE(MissionManagerController, "MissionManagerController") {
    t.Field("_listRegister", &MissionManagerController::_listRegister);
}

MissionManagerController* MissionManagerController::Instance() {
    return engine::SceneSingleton<MissionManagerController>::Instance();
}

MissionSystem* MissionManagerController::Service() {
    // Looked up on demand and tried again on later calls while it is still null, so callers have
    // to check the result.
    if (!_missionSystem)
        if (ActivitySystem* activity = ActivitySystem::Instance()) _missionSystem = activity->missionSystem;
    return _missionSystem.Get();
}

void MissionManagerController::Init() {
    // Only our own handlers: a dialog that subscribed first keeps its subscription.
    OnEndMission.AddOnce(this, &MissionManagerController::AnswerEndRequest);
    currentMissionTryRegister = nullptr;
    Service();
    listRegisterAvaliable.clear();
    for (const engine::Ref<RegisterMissionByZoneController>& ref : _listRegister) {
        RegisterMissionByZoneController* zone = ref.Get();
        if (!zone) continue;
        // The first zone listed for an id wins; a later one is not subscribed, so its attempts
        // raise no offer here.
        if (listRegisterAvaliable.count(zone->idMission)) {
            GT_CLOG_ERROR("two zones offer '" << zone->idMission << "'; the second ('"
                                              << zone->GetGameObject().GetName() << "') is ignored");
            continue;
        }
        zone->OnTryRegisterById.AddOnce(this, &MissionManagerController::TryRegister);
        listRegisterAvaliable[zone->idMission] = &zone->GetGameObject();
    }
}

void MissionManagerController::TryRegister(const std::string& id) {
    MissionSystem* ms = Service();
    // An unknown id overwrites the earlier offer with null, so a following AcceptMission does
    // nothing.
    currentMissionTryRegister = ms ? ms->TryGetMissionById(id) : nullptr;
    if (currentMissionTryRegister)
        OnTryRegister.Raise(currentMissionTryRegister->Name, currentMissionTryRegister->Description);
}

void MissionManagerController::AcceptMission() {
    MissionSystem* ms = Service();
    if (!currentMissionTryRegister || !ms) return;
    const std::string id = currentMissionTryRegister->Id;
    ms->RegisterMission(id);
    // The offer stays remembered after acceptance, which lets a later ExitMission show the hidden
    // zone again.
    const auto it = listRegisterAvaliable.find(id);
    if (it != listRegisterAvaliable.end())
        if (engine::GameObject* go = it->second.Get(); go && go->ActiveSelf()) go->SetActive(false);
}

void MissionManagerController::ExitMission() {
    if (!currentMissionTryRegister) return;
    const auto it = listRegisterAvaliable.find(currentMissionTryRegister->Id);
    if (it != listRegisterAvaliable.end())
        if (engine::GameObject* go = it->second.Get(); go && !go->ActiveSelf()) go->SetActive(true);
    currentMissionTryRegister = nullptr;
}

void MissionManagerController::AnswerEndRequest(bool completed) {
    MissionSystem* ms = Service();
    if (!ms || !ms->GetCurrentMission()) return;
    if (completed) ms->allCompleted = true;
    // The first argument is true for both outcomes; only the end type tells them apart. The
    // mission stays current until the service's one-second delay has passed.
    ms->EndMission(true, ms->sumTask, completed ? MissionEndType::COMPLETED : MissionEndType::FAILED);
}

/*
 * Polls until the player and its control component are both found, then answers trigger entries by
 * raising OnTryRegisterById with the zone's mission id. An entry raises nothing while the player
 * is unknown, the id is empty, the player controls an entity or a mission is flagged active.
 */
#include "game/missions/story/RegisterMissionByZoneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(RegisterMissionByZoneController, "RegisterMissionByZoneController") {
    t.Field("idMission", &RegisterMissionByZoneController::idMission);
}

void RegisterMissionByZoneController::Update() {
    // The service lookup is repeated each tick only while one of the two references is still
    // unset.
    if (player && _characterControl) return;
    MissionSystem* service = StoryService::Find();
    if (!player && service) player = service->player();
    if (!_characterControl) _characterControl = StoryService::PlayerControl(service);
}

void RegisterMissionByZoneController::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    if (!player || idMission.empty()) return;
    // A missing control component does not block the offer; only one that reports a controlled
    // entity does.
    if (CharacterControlEntity* control = _characterControl.Get(); control && control->IsControlEntity())
        return;
    if (isHaveMissionActive) {
        GT_CLOG_INFO("Can't Register Because Have A Mission Active Now.");
        return;
    }
    OnTryRegisterById.Raise(idMission);
    GT_CLOG_INFO("offers '" << idMission << "'");
}

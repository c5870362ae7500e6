/*
 * Turns a trigger exit into SetMissionFailed on the side-mission service. An empty nameTag
 * switches the trigger off, and an exit while no service instance exists is ignored.
 */
#include "game/missions/story/EndCallForMissionController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/missions/side/ISystemOfMission.h"

GT_DEFINE_TYPE(EndCallForMissionController, "EndCallForMissionController") {
    t.Field("nameTag", &EndCallForMissionController::nameTag);
}

void EndCallForMissionController::OnTriggerExit(engine::Collider& other) {
    if (nameTag.empty() || !other.GetGameObject().CompareTag(nameTag)) return;
    if (MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance()) service->SetMissionFailed();
}

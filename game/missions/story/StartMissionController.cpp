/*
 * Starts the mission clock when a collider with the configured tag enters, then deactivates its
 * own game object so that the trigger does its work a single time.
 */
#include "game/missions/story/StartMissionController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(StartMissionController, "StartMissionController") {
    t.Field("tagCollider", &StartMissionController::tagCollider);
}

void StartMissionController::OnTriggerEnter(engine::Collider& other) {
    // An empty tag switches the trigger off before any comparison is made.
    if (tagCollider.empty() || !other.GetGameObject().CompareTag(tagCollider)) return;
    if (MissionSystem* service = StoryService::Find()) service->StartTickingTimeOfMission();
    GetGameObject().SetActive(false);
}

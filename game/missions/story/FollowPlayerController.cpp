/*
 * Copies the player's position onto this object on each Update while isFollow is on. The service
 * is searched for until found and then kept; without a service or player the object stays where it
 * is.
 */
#include "game/missions/story/FollowPlayerController.h"

#include "engine/core/Transform.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(FollowPlayerController, "FollowPlayerController") {
    t.Field("isFollow", &FollowPlayerController::isFollow);
}

void FollowPlayerController::Update() {
    if (!_missionSystem) _missionSystem = StoryService::Find();
    MissionSystem* service = _missionSystem.Get();
    engine::Transform* player = service ? service->player() : nullptr;
    if (isFollow && player) GetTransform().SetPosition(player->GetPosition());
}

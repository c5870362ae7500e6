/*
 * Polls in Update until both the mission service and the player's health are found, then
 * subscribes to the death event. The handler raises OnEndMission with false, which
 * MissionManagerController turns into a failed end.
 */
#include "game/missions/story/MissionModuleCheckConditionHealthPlayerController.h"

#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(MissionModuleCheckConditionHealthPlayerController,
               "MissionModuleCheckConditionHealthPlayerController") {}

void MissionModuleCheckConditionHealthPlayerController::Update() {
    if (_missionSystem && _characterHealth) return;
    if (!_missionSystem) _missionSystem = StoryService::Find();
    Character* player = StoryService::PlayerCharacter(_missionSystem.Get());
    EntityHealth* health = player ? player->CharacterHealth() : nullptr;
    // The player may appear later than this component, so the search simply resumes on the next
    // frame.
    if (!health) return;
    _characterHealth = health;
    deathToken_ = health->OnDeathEvt().Add(this, [this] { OnPlayerDeath(); });
}

void MissionModuleCheckConditionHealthPlayerController::OnPlayerDeath() {
    if (MissionManagerController* manager = MissionManagerController::Instance())
        manager->OnEndMission.Raise(false);
    // Dropping the subscription after the first death keeps a later one from requesting another
    // end.
    if (EntityHealth* health = _characterHealth.Get()) health->OnDeathEvt().Remove(deathToken_);
}

void MissionModuleCheckConditionHealthPlayerController::OnDestroy() {
    // The subscribed lambda captures this, so it must not outlive the component.
    if (EntityHealth* health = _characterHealth.Get()) health->OnDeathEvt().Remove(deathToken_);
}

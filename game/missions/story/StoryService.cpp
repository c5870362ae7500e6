/*
 * Resolves the mission service and the player's parts, starting from the activity singleton and
 * going one link at a time. Each lookup passes a null on instead of failing, so callers can chain
 * them and test only the last result.
 */
#include "game/missions/story/StoryService.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/ActivitySystem.h"

namespace StoryService {

MissionSystem* Find() {
    ActivitySystem* activity = ActivitySystem::Instance();
    return activity ? activity->missionSystem.Get() : nullptr;
}

Character* PlayerCharacter(const MissionSystem* service) {
    return service ? service->_characterPlayer.Get() : nullptr;
}

CharacterControlEntity* PlayerControl(const MissionSystem* service) {
    // A null service comes back from PlayerCharacter as a null character, so it needs no test of
    // its own here.
    Character* character = PlayerCharacter(service);
    return character ? character->GetGameObject().GetComponent<CharacterControlEntity>() : nullptr;
}

}  // namespace StoryService

/*
 * Reads the player's id from the Character on its object at each call; a missing player and a
 * missing Character both give -1.
 */
#include "game/framework/MissionSystem.h"

#include "engine/core/GameObject.h"
#include "game/framework/entity/Character.h"

GT_DEFINE_TYPE(MissionSystem, "MissionSystem") {}

int MissionSystem::playerID() const {
    const engine::Transform* t = player.Get();
    const Character* character = t ? t->GetGameObject().GetComponent<Character>() : nullptr;
    return character ? character->id : -1;
}

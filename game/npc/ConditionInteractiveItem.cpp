/*
 * Sets the player interactor's CanInteract flag each frame from its distance to this object. The
 * interactor is found through the story mission hook and cached, and looked up again whenever the
 * cached reference is empty.
 */
#include "game/npc/ConditionInteractiveItem.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/entity/Character.h"

GT_DEFINE_TYPE(ConditionInteractiveItem, "ConditionInteractiveItem") {
    t.Field("disInteractive", &ConditionInteractiveItem::disInteractive);
}

// Any missing link, from the hook to the Character component, gives null, and Update then tries
// again next frame.
CharacterInteractor* ConditionInteractiveItem::FindPlayerInteractor() {
    engine::Transform* player = StoryMissionHooks::player ? StoryMissionHooks::player() : nullptr;
    const Character* character = player ? player->GetGameObject().GetComponent<Character>() : nullptr;
    return character ? character->InteractorController() : nullptr;
}

void ConditionInteractiveItem::Start() {
    _playerInteractor = FindPlayerInteractor();
}

void ConditionInteractiveItem::Update() {
    // No player yet (or a respawned one): look again rather than never gating.
    if (!_playerInteractor) _playerInteractor = FindPlayerInteractor();
    CharacterInteractor* interactor = _playerInteractor.Get();
    if (!interactor) return;
    const float distance =
        glm::distance(GetTransform().GetPosition(), interactor->GetTransform().GetPosition());
    // The limit is inclusive: at the default of 3, a distance of exactly 3 still allows
    // interaction.
    const bool near = distance <= disInteractive;
    if (near != interactor->CanInteract) interactor->CanInteract = near;
}

// Lasts until the next Update, which recomputes the flag from the distance.
void ConditionInteractiveItem::SetInteractor(bool value) {
    if (CharacterInteractor* interactor = _playerInteractor.Get();
        interactor && interactor->CanInteract != value)
        interactor->CanInteract = value;
}

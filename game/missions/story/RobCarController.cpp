/*
 * Ends the running mission as completed once the player comes near the HUD object. Update binds
 * the mission service first, then finds the player's interactor, and from then on measures the
 * distance until flag latches the end.
 */
#include "game/missions/story/RobCarController.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(RobCarController, "RobCarController") {
    t.Field("HUD", &RobCarController::HUD);
}

void RobCarController::Update() {
    // Retried each tick until a service exists; after that the cached reference is used and Find
    // is not called again.
    if (!flagInit) {
        MissionSystem* service = StoryService::Find();
        if (!service) return;
        _missionSystem = service;
        player = StoryService::PlayerControl(service);
        flag = false;
        flagInit = true;
    }
    MissionSystem* service = _missionSystem.Get();
    engine::GameObject* hud = HUD.Get();
    if (!hud || !service) return;
    // Kept outside the init block because the character may still be missing when the service is
    // bound; a null result is tried again next tick.
    if (!characterInteractor)
        if (Character* character = StoryService::PlayerCharacter(service))
            characterInteractor = character->InteractorController();
    CharacterInteractor* interactor = characterInteractor.Get();
    engine::Transform* target = service->player();
    if (!interactor || !target || flag) return;
    // The distance is in three dimensions, so height counts: a player 2 aside and 3 above is about
    // 3.6 away and does not finish the mission.
    if (glm::distance(hud->GetTransform().GetPosition(), target->GetPosition()) > kReach) return;
    interactor->CanInteract = true;
    hud->SetActive(false);
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    service->allCompleted = true;
    // Latched so that later ticks cannot end the mission again while the player stays in reach.
    flag = true;
}

/*
 * Runs a route goal: Begin places the player at the start point and copies the authored nodes,
 * then FixedUpdate compares the player's distance with the current node, advances on arrival and
 * ends the mission after the last node. FixedUpdate returns early until Begin has supplied the
 * service and the node list. Along the way the HUD transform follows the current node, and two
 * marker objects swap between walking and driving.
 */
#include "game/missions/story/NodeInMissionDestinationManager.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(NodeInMissionDestinationManager, "NodeInMissionDestinationManager") {
    t.Field("HUD", &NodeInMissionDestinationManager::HUD)
        .Field("litterHUD", &NodeInMissionDestinationManager::litterHUD)
        .Field("bigHUD", &NodeInMissionDestinationManager::bigHUD)
        .Field("startPoint", &NodeInMissionDestinationManager::startPoint)
        .Field("disInteractiveInCar", &NodeInMissionDestinationManager::disInteractiveInCar)
        .Field("disInteractiveOutCar", &NodeInMissionDestinationManager::disInteractiveOutCar)
        .Field("unloadMissionByUI", &NodeInMissionDestinationManager::unloadMissionByUI)
        .Field("dontCallVehicle", &NodeInMissionDestinationManager::dontCallVehicle)
        .Field("listNodeToCome", &NodeInMissionDestinationManager::listNodeToCome);
}

bool NodeInMissionDestinationManager::onCar() const {
    const CharacterControlEntity* control = _characterControlEntity.Get();
    return control && control->IsControlEntity();
}

engine::Routine NodeInMissionDestinationManager::Begin() {
    co_await engine::WaitUntil([] { return ActivitySystem::Instance() != nullptr; });
    _missionSystem = StoryService::Find();
    _characterControlEntity = StoryService::PlayerControl(_missionSystem.Get());
    if (engine::Transform* start = startPoint.Get())
        if (Character* character = StoryService::PlayerCharacter(_missionSystem.Get()))
            if (CharacterController* motor = character->MoveController())
                motor->SetPositionAndRotation(start->GetPosition(), start->GetLocalRotation());
    listCome = listNodeToCome;
    indexNode = 0;
    currentNode = listCome.empty() ? engine::Ref<engine::Transform>() : listCome.front();
    if (engine::Transform* hud = HUD.Get(); hud && currentNode) hud->SetPosition(currentNode->GetPosition());
}

void NodeInMissionDestinationManager::FixedUpdate() {
    MissionSystem* service = _missionSystem.Get();
    if (listCome.empty() || !service) return;
    // Begin may have run before the player's control existed. Until it is found, onCar returns
    // false and the on-foot distance applies.
    if (!_characterControlEntity) _characterControlEntity = StoryService::PlayerControl(service);
    const bool driving = onCar();
    distanceInteraction = driving ? disInteractiveInCar : disInteractiveOutCar;
    // Once the route is done its markers stay hidden.
    if (!flag) {
        // The small marker belongs to walking and the big one to driving; comparing first means
        // SetActive is called only on a change.
        if (engine::GameObject* small = litterHUD.Get(); small && small->ActiveSelf() == driving)
            small->SetActive(!driving);
        if (engine::GameObject* big = bigHUD.Get(); big && big->ActiveSelf() != driving)
            big->SetActive(driving);
    }
    engine::Transform* player = service->player();
    engine::Transform* node = currentNode.Get();
    // With the default distances, a player 5 units away reaches the node when driving (limit 6)
    // but not on foot (limit 2). At most one node is taken per step; with three nodes, indexNode
    // goes 1, 2, and at 3 the route is done.
    if (player && node && glm::distance(player->GetPosition(), node->GetPosition()) <= distanceInteraction) {
        ++indexNode;
        if (indexNode < static_cast<int>(listCome.size())) {
            currentNode = listCome[static_cast<size_t>(indexNode)];
        } else if (!flag) {
            // currentNode stays on the last node, so the distance test can pass again on later
            // steps; flag keeps the mission from being ended twice.
            flag = true;
            if (engine::GameObject* small = litterHUD.Get()) small->SetActive(false);
            if (engine::GameObject* big = bigHUD.Get()) big->SetActive(false);
            if (unloadMissionByUI) {
                // Going through the event lets other subscribers take part, and AnswerEndRequest
                // then sets allCompleted and ends the mission. The other branch does both
                // directly, with a task count of 0.
                if (MissionManagerController* manager = MissionManagerController::Instance())
                    manager->OnEndMission.Raise(true);
            } else {
                service->allCompleted = true;
                service->EndMission(true, 0, MissionEndType::COMPLETED);
            }
        }
    }
    // Checked on every step, so the HUD also follows a node that moves; offsets up to 0.1 are left
    // alone.
    if (engine::Transform* hud = HUD.Get();
        hud && currentNode && glm::distance(hud->GetPosition(), currentNode->GetPosition()) > 0.1f)
        hud->SetPosition(currentNode->GetPosition());
}

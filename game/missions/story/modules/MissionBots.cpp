/*
 * Helpers that send a mission bot walking, find its health and put it at a point, each checking
 * which components the bot has.
 */
#include "game/missions/story/modules/MissionBots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/pedestrians/PedestrianAgent.h"

namespace MissionBots {

bool WalkTo(engine::GameObject& bot, const glm::vec3& goal) {
    auto* agent = bot.GetComponent<PedestrianAgent>();
    NPCBrainStateMachine* brain = agent ? agent->BrainState() : nullptr;
    NPCNavmeshSystem* navigation = brain ? brain->NavigationSystem() : nullptr;
    if (!navigation) return false;
    if (BotMovementController* move = brain->MoveSystem()) {
        // A speed already above zero is kept.
        if (move->_speed <= 0) move->SetSpeed(kWalkSpeed);
        // The navigation stops the controller at each goal; a new goal sets it going again.
        if (move->IsStopRequested() && !move->IsAtDestination(goal)) move->Stop(false);
    }
    // The result true means the goal was handed to the navigation, not that the bot has arrived;
    // it holds without a movement controller too.
    navigation->SetTargetPosition(goal, true);
    return true;
}

EntityHealth* HealthOf(engine::GameObject& bot) {
    // A Character's answer is final, even when null; only bots without one have their children
    // searched.
    if (Character* character = bot.GetComponent<Character>()) return character->CharacterHealth();
    return bot.GetComponentInChildren<EntityHealth>(true);
}

void PlaceAt(engine::GameObject& bot, const engine::Transform& point) {
    bot.GetTransform().SetPositionAndRotation(point.GetPosition(), point.GetRotation());
    // The motor gets the same pose as the transform, so the two agree after the jump.
    if (auto* motor = bot.GetComponent<engine::CharacterMotor>())
        motor->SetPositionAndRotation(point.GetPosition(), point.GetRotation());
}

}  // namespace MissionBots

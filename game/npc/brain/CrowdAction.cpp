/*
 * Hands the NPC to its pedestrian agent's crowd behaviour on each step, then stops the mover and
 * disables its moving physics. Both components are looked up before either is used, so when one is
 * missing the action logs it and changes nothing.
 */
#include "game/npc/brain/CrowdAction.h"

#include "engine/core/GameObject.h"
#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/pedestrians/PedestrianAgent.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(CrowdAction, "CrowdAction") {}

void CrowdAction::Execute(IStateMachine& machine, float) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    PedestrianAgent* agent = brain->GetComponent<PedestrianAgent>();
    BotMovementController* move = brain->MoveSystem();
    if (!agent || !move) {
        LogMissingOnce(*this, *brain, "PedestrianAgent or BotMovementController");
        return;
    }
    agent->CrowdAction();
    move->Stop(true);
    move->DisableMovingPhysics(true);
}

}  // namespace Core::AI::Implementation

/*
 * Reports a hit on the NPC and prepares the status record for the reaction to it.
 */
#include "game/npc/brain/OnHitDecision.h"

#include "game/characters/BotMovementController.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnHitDecision, "OnHitDecision") {}

bool OnHitDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    // Runs before the hit test, so it happens on each ask, hit or not.
    if (BotMovementController* move = brain->MoveSystem()) move->DisableMovingPhysics(false);
    EntityHealth* health = brain->HealthSystem();
    if (!health || !health->IsOnHit()) return false;
    MachineStatusState state = brain->StatusState();
    state.CurrentTransitionTime = 0.5f;
    // Keeps a path found during an earlier flight from counting as found for this hit.
    state.FoundPath = false;
    brain->SetStatusState(state);
    return true;
}

}  // namespace Core::AI::Implementation

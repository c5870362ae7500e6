/*
 * Asks the police manager whether an officer at this position should join, and assigns the NPC in
 * the same call. Asking therefore has a lasting effect when the answer is true; without a manager
 * it is false.
 */
#include "game/npc/brain/OnPoliceCalledDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/police/PoliceManager.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnPoliceCalledDecision, "OnPoliceCalledDecision") {}

bool OnPoliceCalledDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    PoliceManager* police = PoliceManager::Instance();
    if (!police || !police->ShouldPolicePedJoinToBattlefield(brain->GetTransform().GetPosition())) return false;
    police->AssignPolicePedToBattlefield(brain->GetGameObject());
    return true;
}

}  // namespace Core::AI::Implementation

/*
 * Answers true only when the NPC has a health component that reports it is not alive; a missing
 * brain or health counts as not dead.
 */
#include "game/npc/brain/OnDeadDecision.h"

#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnDeadDecision, "OnDeadDecision") {}

bool OnDeadDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    EntityHealth* health = brain->HealthSystem();
    return health && !health->IsAlive();
}

}  // namespace Core::AI::Implementation

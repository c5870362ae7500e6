/*
 * Reads the ragdoll flag, inverted when Mirror is set. The missing-avatar check comes before the
 * inversion, so an NPC without one answers false in both settings.
 */
#include "game/npc/brain/OnRagdollDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnRagdollDecision, "OnRagdollDecision") {}

bool OnRagdollDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    NPCRagdollAvatar* ragdoll = brain->RagdollController();
    if (!ragdoll) return false;
    return Mirror ? !ragdoll->IsRagdolled : ragdoll->IsRagdolled;
}

}  // namespace Core::AI::Implementation

/*
 * Reacts to an officer being hit, using IsFirstTimeHitted in the status record to separate the
 * first hit from later ones.
 */
#include "game/npc/brain/OnPoliceHittedDecision.h"

#include "game/characters/EntityHealth.h"
#include "game/framework/GameWorldEvent.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/police/PoliceManager.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnPoliceHittedDecision, "OnPoliceHittedDecision") {}

bool OnPoliceHittedDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    EntityHealth* health = brain->HealthSystem();
    if (!health || !health->IsOnHit()) return false;
    MachineStatusState state = brain->StatusState();
    // Announcing the attacker and joining the battlefield happen once while the flag stays set; a
    // later hit skips both and only restarts the half-second countdown.
    if (!state.IsFirstTimeHitted) {
        GameWorldEvent::OnHitPoliceEvent.Raise(health->LastAttackerId);
        if (PoliceManager* police = PoliceManager::Instance()) police->AssignPolicePedToBattlefield(brain->GetGameObject());
    }
    state.CurrentTransitionTime = 0.5f;
    state.IsFirstTimeHitted = true;
    // Without this write the flag would be lost and the next hit would be announced again.
    brain->SetStatusState(state);
    return true;
}

}  // namespace Core::AI::Implementation

/*
 * Turns the reaction component's high-stress report into a transition condition and starts the
 * countdown for the state that follows.
 */
#include "game/npc/brain/OnHighStressDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnHighStressDecision, "OnHighStressDecision") {}

bool OnHighStressDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    CharacterReaction* reaction = brain->ReactionSystem();
    if (!reaction) {
        LogMissingOnce(*this, *brain, "CharacterReaction");
        return false;
    }
    if (!reaction->OnHighStress()) return false;
    // Reached only under high stress, so a false answer leaves the shared countdown alone. Each
    // further true answer sets it to one second again.
    MachineStatusState state = brain->StatusState();
    state.CurrentTransitionTime = 1.0f;
    brain->SetStatusState(state);
    return true;
}

}  // namespace Core::AI::Implementation

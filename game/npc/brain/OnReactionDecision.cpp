/*
 * Asks the reaction component whether a reaction is playing, after preparing both the component
 * and the status record.
 */
#include "game/npc/brain/OnReactionDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnReactionDecision, "OnReactionDecision") {}

bool OnReactionDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    CharacterReaction* reaction = brain->ReactionSystem();
    if (!reaction) {
        LogMissingOnce(*this, *brain, "CharacterReaction");
        return false;
    }
    // The skip flag is cleared before the question below is put. This and the timer writes happen
    // whatever the answer: two seconds of countdown, zero stationary time.
    reaction->SetIsSkipReaction(false);
    MachineStatusState state = brain->StatusState();
    state.CurrentTransitionTime = 2.0f;
    state.StationaryTime = 0;
    brain->SetStatusState(state);
    return reaction->OnReaction();
}

}  // namespace Core::AI::Implementation

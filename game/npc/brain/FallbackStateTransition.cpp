/*
 * Sends a machine back to its initial state once the decision holds, and otherwise returns false
 * with nothing changed.
 */
#include "game/npc/brain/FallbackStateTransition.h"

#include "game/npc/brain/IStateMachine.h"
#include "game/npc/brain/MachineStatusState.h"
#include "game/npc/brain/StateDecision.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(FallbackStateTransition, "FallbackStateTransition") {
    t.Field("decision", &FallbackStateTransition::decision);
}

bool FallbackStateTransition::Execute(IStateMachine& machine) {
    if (!Holds(decision.get(), machine)) return false;
    // The cleared time is stored before the switch, so SetCurrentState already finds it at zero.
    // Storing this copy afterwards could overwrite status changes made by the switch.
    MachineStatusState status = machine.StatusState();
    status.StationaryTime = 0;
    machine.SetStatusState(status);
    machine.SetCurrentState(machine.InitialState());
    // Back at rest: the stress countdowns the flee and attack actions paused run again.
    if (auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine))
        if (CharacterReaction* reaction = brain->ReactionSystem()) reaction->isInternalUpdate = true;
    return true;
}

}  // namespace Core::AI::Implementation

/*
 * Evaluates a list of decisions and switches the machine's state by the result.
 */
#include "game/npc/brain/StateTransition.h"

#include "game/npc/brain/AIRemainInState.h"
#include "game/npc/brain/IStateMachine.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/brain/StateDecision.h"

namespace Core::AI {

GT_DEFINE_TYPE(StateTransition, "StateTransition") {
    t.Field("Decisions", &StateTransition::Decisions)
        .Field("TrueState", &StateTransition::TrueState)
        .Field("FalseState", &StateTransition::FalseState);
}

bool StateTransition::IsAllConditionsMet(IStateMachine& machine) const {
    for (const auto& decision : Decisions)
        if (!Holds(decision.get(), machine)) return false;
    return true;
}

bool StateTransition::Execute(IStateMachine& machine) {
    // The decisions run even when TrueState is the remain marker.
    if (IsAllConditionsMet(machine) && !AIRemainInState::Is(TrueState.get())) {
        machine.SetCurrentState(TrueState);
        return true;
    }
    return ApplyFalseBranch(machine, FalseState);
}

}  // namespace Core::AI

/*
 * Lets a failed transition redirect the machine without ending the tick: the caller passes the
 * false on, and AIState tries the next transition.
 */
#include "game/npc/brain/BaseStateTransition.h"

#include "game/npc/brain/AIRemainInState.h"
#include "game/npc/brain/IStateMachine.h"

namespace Core::AI {

GT_DEFINE_TYPE(BaseStateTransition, "BaseStateTransition") {}

bool BaseStateTransition::ApplyFalseBranch(IStateMachine& machine, const std::shared_ptr<AIBaseState>& falseState) {
    if (!AIRemainInState::Is(falseState.get())) machine.SetCurrentState(falseState);
    return false;
}

}  // namespace Core::AI

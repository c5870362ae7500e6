/*
 * Runs one tick of a state, handing the same machine to its transitions and then its actions.
 */
#include "game/npc/brain/AIState.h"

#include "game/npc/brain/BaseStateTransition.h"
#include "game/npc/brain/StateAction.h"

namespace Core::AI {

GT_DEFINE_TYPE(TransitionPriority, "TransitionPriority") {
    t.Field("Transitions", &TransitionPriority::Transitions);
}

GT_DEFINE_TYPE(AIState, "AIState") {
    t.Field("Action", &AIState::Action).Field("TransitionLayers", &AIState::TransitionLayers);
}

void AIState::Execute(IStateMachine& machine, float delta) {
    // A false branch may already have changed the current state here, yet the loop goes on, so a
    // later transition can overwrite it and this state's actions can still run.
    for (size_t layer = 0; layer < TransitionLayers.size(); ++layer)
        for (const auto& transition : TransitionLayers[layer].Transitions)
            if (transition && transition->Execute(machine)) return;
    for (const auto& action : Action)
        if (action) action->Execute(machine, delta);
}

}  // namespace Core::AI

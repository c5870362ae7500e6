#pragma once
#include <memory>
#include <vector>

#include "game/npc/brain/AIBaseState.h"

namespace Core::AI {

class BaseStateTransition;
class StateAction;

// One transition layer of a state; its transitions are tried in order.
struct TransitionPriority {
    GT_RECORD(TransitionPriority)
public:
    std::vector<std::shared_ptr<BaseStateTransition>> Transitions;
};

// A runnable state: transition layers in priority order, then its actions.
class AIState : public AIBaseState {
    GT_TYPE(AIState, AIBaseState)
public:
    std::vector<std::shared_ptr<StateAction>> Action;
    std::vector<TransitionPriority> TransitionLayers;

    // The first transition that fires ends the tick; otherwise every action runs once. A state
    // written by a false branch runs from the next physics step.
    void Execute(IStateMachine& machine, float delta) override;
};

}  // namespace Core::AI

#pragma once
#include <memory>

#include "game/npc/brain/BaseStateTransition.h"

namespace Core::AI {
class StateDecision;
}

namespace Core::AI::Implementation {

// Back to the machine's initial state, with the stationary time cleared, when the decision holds.
class FallbackStateTransition : public BaseStateTransition {
    GT_TYPE(FallbackStateTransition, BaseStateTransition)
public:
    std::shared_ptr<StateDecision> decision;

    bool Execute(IStateMachine& machine) override;
};

}  // namespace Core::AI::Implementation

#pragma once
#include <memory>
#include <vector>

#include "game/npc/brain/BaseStateTransition.h"

namespace Core::AI {

class StateDecision;

// Moves to TrueState when every decision holds, else to FalseState. A remain marker as
// TrueState sends a holding transition down the false branch.
class StateTransition : public BaseStateTransition {
    GT_TYPE(StateTransition, BaseStateTransition)
public:
    std::vector<std::shared_ptr<StateDecision>> Decisions;
    std::shared_ptr<AIBaseState> TrueState;
    std::shared_ptr<AIBaseState> FalseState;

    bool Execute(IStateMachine& machine) override;
    // Asked in order, stopping at the first that fails; none holds.
    bool IsAllConditionsMet(IStateMachine& machine) const;
};

}  // namespace Core::AI

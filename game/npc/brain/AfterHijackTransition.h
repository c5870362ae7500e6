#pragma once
#include <memory>
#include <vector>

#include "game/npc/brain/BaseStateTransition.h"

namespace Core::AI {

class StateDecision;

// Picks one of TrueStates by the after-hijack behaviour a thrown-out driver drew.
class AfterHijackTransition : public BaseStateTransition {
    GT_TYPE(AfterHijackTransition, BaseStateTransition)
public:
    std::shared_ptr<StateDecision> Decision;
    std::vector<std::shared_ptr<AIBaseState>> TrueStates;
    std::shared_ptr<AIBaseState> FalseState;

    bool Execute(IStateMachine& machine) override;
};

}  // namespace Core::AI

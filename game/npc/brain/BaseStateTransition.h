#pragma once
#include <memory>

#include "engine/core/Asset.h"

namespace Core::AI {

class AIBaseState;
class IStateMachine;

// One transition of a state. True means it fired and the state's tick ends; a transition may
// still write the current state and return false (a false branch).
class BaseStateTransition : public engine::Asset {
    GT_TYPE(BaseStateTransition, engine::Asset)
public:
    virtual bool Execute(IStateMachine& machine) = 0;

protected:
    // The false branch every transition shares: the remain marker changes nothing, anything
    // else (an empty target included) becomes the current state. Always false.
    static bool ApplyFalseBranch(IStateMachine& machine, const std::shared_ptr<AIBaseState>& falseState);
};

}  // namespace Core::AI

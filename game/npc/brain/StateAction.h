#pragma once
#include "engine/core/Asset.h"

namespace Core::AI {

class IStateMachine;

// One thing a state does every tick; delta is the physics step being executed.
class StateAction : public engine::Asset {
    GT_TYPE(StateAction, engine::Asset)
public:
    virtual void Execute(IStateMachine& machine, float delta) = 0;
};

}  // namespace Core::AI

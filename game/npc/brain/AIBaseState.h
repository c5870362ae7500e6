#pragma once
#include "engine/core/Asset.h"

namespace Core::AI {

class IStateMachine;

// A brain state: a shared asset of a state graph, known outside the graph by runtimeID.
class AIBaseState : public engine::Asset {
    GT_TYPE(AIBaseState, engine::Asset)
public:
    // Talk lines fix four numbers: 3 attack-last-enemy, 9 aggressive crowd, 12 flee, 13 patrol.
    int runtimeID = 0;

    int StateID() const { return runtimeID; }
    // An editor aid; play never calls it.
    void SetStateID(int target) { runtimeID = target; }
    virtual void Execute(IStateMachine& machine, float delta) {}
};

}  // namespace Core::AI

#pragma once
#include "engine/core/Asset.h"

namespace Core::AI {

class IStateMachine;

// A condition of a transition. It may write the machine's status record as a side effect.
class StateDecision : public engine::Asset {
    GT_TYPE(StateDecision, engine::Asset)
public:
    // Inverts the answer; only decisions that say so honour it.
    bool Mirror = false;

    virtual bool Decide(IStateMachine& machine) = 0;
};

// A decision entry left empty in content never holds.
inline bool Holds(StateDecision* decision, IStateMachine& machine) {
    return decision && decision->Decide(machine);
}

}  // namespace Core::AI

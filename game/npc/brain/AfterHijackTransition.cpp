#include "game/npc/brain/AfterHijackTransition.h"

#include <algorithm>

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/brain/StateDecision.h"

namespace Core::AI {

GT_DEFINE_TYPE(AfterHijackTransition, "AfterHijackTransition") {
    t.Field("Decision", &AfterHijackTransition::Decision)
        .Field("TrueStates", &AfterHijackTransition::TrueStates)
        .Field("FalseState", &AfterHijackTransition::FalseState);
}

bool AfterHijackTransition::Execute(IStateMachine& machine) {
    // With nothing to pick from, the branch cannot fire.
    if (!Holds(Decision.get(), machine) || TrueStates.empty()) return ApplyFalseBranch(machine, FalseState);
    // An NPC that never drove has drawn nothing: the first behaviour.
    int k = 0;
    if (auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine))
        if (NPCTrafficDriver* driver = brain->TrafficDriver()) {
            k = driver->AfterHijackIndex;
            // One reaction per theft: back at rest the driver's initial state must not pick again,
            // and an argument left on from an earlier theft ends, so a new one shows.
            driver->IsCarHijacking = false;
            driver->PlayArgueState(false);
        }
    const size_t index = std::min(static_cast<size_t>(std::max(k, 0)), TrueStates.size() - 1);
    machine.SetCurrentState(TrueStates[index]);
    return true;
}

}  // namespace Core::AI

#pragma once
#include "engine/core/GameObject.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/pedestrians/PedestrianAgent.h"

namespace Core::AI::Implementation {

constexpr float kWalkSpeed = 1.2f;

// A record without patrol points borrows its agent's path; false when neither has any.
inline bool BorrowAgentPath(NPCBrainStateMachine& brain, MachineStatusState& state) {
    if (state.PatrolPositions.Length() > 0) return true;
    if (const PedestrianAgent* agent = brain.GetComponent<PedestrianAgent>()) state.PatrolPositions = agent->Positions();
    return state.PatrolPositions.Length() > 0;
}

}  // namespace Core::AI::Implementation

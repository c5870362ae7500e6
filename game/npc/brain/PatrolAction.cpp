/*
 * Walks the NPC along its path in order. Each tick borrows a path into a copy of the status
 * record, puts movement back to an unsprinted walk, advances the index on arrival and hands the
 * point to navigation. Writing the record back keeps the progress.
 */
#include "game/npc/brain/PatrolAction.h"

#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/brain/WalkPath.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(PatrolAction, "PatrolAction") {}

void PatrolAction::Execute(IStateMachine& machine, float) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    BotMovementController* move = brain->MoveSystem();
    NPCNavmeshSystem* nav = brain->NavigationSystem();
    if (!move || !nav) {
        LogMissingOnce(*this, *brain, "BotMovementController or NPCNavmeshSystem");
        return;
    }
    MachineStatusState state = brain->StatusState();
    if (!BorrowAgentPath(*brain, state)) return;
    move->SetIsSprint(false);
    move->_speed = kWalkSpeed;
    move->Stop(false);
    const int count = static_cast<int>(state.PatrolPositions.Length());
    if (state.PatrolIndex >= 0 && state.PatrolIndex < count) {
        // Advancing before the target is set means navigation gets the next point in the same
        // tick. With 4 points, index 2 becomes 3 and index 3 becomes 0.
        if (move->IsAtDestination(state.PatrolPositions[static_cast<size_t>(state.PatrolIndex)]))
            state.PatrolIndex = state.PatrolIndex + 1 < count ? state.PatrolIndex + 1 : 0;
        nav->SetTargetPosition(state.PatrolPositions[static_cast<size_t>(state.PatrolIndex)], true);
    } else {
        // An index out of range (a record from a longer path) restarts from the last point.
        state.PatrolIndex = count - 1;
    }
    // After an index repair no target has been set yet; the next tick does that from the stored
    // index.
    brain->SetStatusState(state);
}

}  // namespace Core::AI::Implementation

/*
 * Steers a walking NPC between randomly picked points of its path. Each tick works on a copy of
 * the status record: it repairs the index, picks a new point on arrival, sends that point to
 * navigation and turns the body towards it. The new index lasts only because the record is written
 * back at the end.
 */
#include "game/npc/brain/MoveRandomAction.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/brain/WalkPath.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(MoveRandomAction, "MoveRandomAction") {}

void MoveRandomAction::Execute(IStateMachine& machine, float delta) {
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
    move->_speed = kWalkSpeed;
    const int count = static_cast<int>(state.PatrolPositions.Length());
    // The record may come from a longer path: index 7 with 5 points becomes 0 before it is used.
    if (state.PatrolIndex < 0 || state.PatrolIndex >= count) state.PatrolIndex = 0;
    if (move->IsAtDestination(state.PatrolPositions[static_cast<size_t>(state.PatrolIndex)]))
        state.PatrolIndex = engine::Random::Range(0, count);
    const glm::vec3 point = state.PatrolPositions[static_cast<size_t>(state.PatrolIndex)];
    nav->SetTargetPosition(point, false);
    engine::Transform& self = brain->GetTransform();
    glm::vec3 dir = SafeNormalize(point - self.GetPosition());
    dir.y = 0;
    // Caps the turn per tick: a delta of 0.02 allows a step of 0.08.
    const glm::vec3 forward = MoveTowards(self.Forward(), dir, 4 * delta);
    // Opposite directions can cancel out to almost zero, which gives no heading to face.
    if (glm::length(forward) > 1e-5f) self.SetForward(forward);
    brain->SetStatusState(state);
}

}  // namespace Core::AI::Implementation
